#pragma once
// How a level ended, as its mode controller decided it, and the little a controller tells
// about the level being played: replays, benchmarks and tools read it; the game itself
// reacts to the endings through the result screens.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"

namespace velmora {

struct LevelOutcome {
    enum class Kind { None, Win, Lose };

    Kind kind = Kind::None;
    std::string reason;  // "meet"; "lava", "princess", "arrows", ...
    float time = 0;      // the controller's play time when the ending was reached

    bool ended() const { return kind != Kind::None; }
    const char* kindName() const { return kind == Kind::Win ? "win" : kind == Kind::Lose ? "lose" : "none"; }
};

class LevelReport {
public:
    virtual ~LevelReport() = default;

    virtual const LevelOutcome& levelOutcome() const = 0;
    virtual float levelTime() const = 0;  // scaled seconds since the level's first frame
    virtual int arrowsLeft() const = 0;

    // The controller of the level being played, if any. A search of the whole scene, for
    // one-off use: whoever asks every frame holds the answer.
    static LevelReport* Find() {
        for (Component* component : Scene::FindObjectsOfType<Component>()) {
            if (auto* report = dynamic_cast<LevelReport*>(component)) return report;
        }
        return nullptr;
    }
};

}  // namespace velmora
