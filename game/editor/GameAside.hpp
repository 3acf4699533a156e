#pragma once
// Sets the running game aside while a level is played in an engine of its own from inside it
// (the proof of a level's solution, the aim search): the player's profile, the platform's
// services and the game's one-per-process objects (the services hub, the fade, the menu root)
// step out of the way, so the inner run builds its own, and all of them are put back, as they
// were, when this goes. The outer engine itself is left alone by the inner one.
#include <memory>
#include <string>

namespace velmora {

class GameAside {
public:
    GameAside();
    ~GameAside();
    GameAside(const GameAside&) = delete;
    GameAside& operator=(const GameAside&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

}  // namespace velmora
