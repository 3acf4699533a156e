#pragma once
// Game controllers (SDL's game controller API), plugged in before or during the game, as the
// same input the keys give: the left stick aims and sets the force (Input::OnStick), A or the
// right trigger shoots or taps the focused button (Space), B is back (Esc), the D-pad moves the
// button focus. Owned by the render system, which pumps the window's events.
#include <map>
#include <memory>

union SDL_Event;
struct _SDL_GameController;

namespace velmora {

class GamepadInput {
public:
    static constexpr float kStickDeadZone = 0.25f;   // of full tilt: a resting stick drifts
    static constexpr float kTriggerPressed = 0.5f;   // of full pull

    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    bool started() const { return started_; }
    int connected() const { return static_cast<int>(controllers_.size()); }

    // One of the window's events; true when it was a controller's.
    bool Handle(const SDL_Event& event);

private:
    struct Closer {
        void operator()(_SDL_GameController* controller) const;
    };
    void Open(int deviceIndex);
    void StickMoved(_SDL_GameController* controller);

    bool started_ = false;
    std::map<int, std::unique_ptr<_SDL_GameController, Closer>> controllers_;  // by instance id
    bool triggerHeld_ = false;
    bool stickOut_ = false;
};

}  // namespace velmora
