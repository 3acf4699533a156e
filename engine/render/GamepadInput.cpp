/*
 * Turns SDL game controller events into the engine's own key, back and stick input. Events come in
 * through Handle: device events open or drop pads in controllers_, buttons and the right trigger
 * become presses, and left stick motion is passed on as a tilt. The pads must be closed before the
 * controller subsystem is shut down, an order the destructor keeps.
 */
#include "engine/render/GamepadInput.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"

namespace velmora {

namespace {

// Scales SDL's signed 16-bit reading to about -1 to 1; a trigger reads from 0 up.
float AxisValue(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
}

void Press(Key key) {
    Input::PushKey(key);
    Input::OnKeyPressed().Raise(key, false);
}

}  // namespace

void GamepadInput::Closer::operator()(_SDL_GameController* controller) const { SDL_GameControllerClose(controller); }

GamepadInput::GamepadInput() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) {
        Log::Warning("gamepads: none can be used (", SDL_GetError(), ")");
        return;
    }
    // Those plugged in before the game started also arrive as "added" events, so nothing is
    // opened here.
}

GamepadInput::~GamepadInput() {
    // Cleared by hand because members are destroyed only after this body, which would close the
    // pads after the subsystem had quit.
    controllers_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("gamepad ", deviceIndex, " cannot be opened: ", SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same device, so this close gives back only the extra one and the
    // stored pad stays open.
    if (controllers_.contains(id)) {
        SDL_GameControllerClose(controller);  // the same pad reported twice
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info("gamepad connected: ", name ? name : "unnamed");
    controllers_.emplace(id, controller);
}

// Reads both axes whichever one moved, as the dead zone is a circle around the centre: a tilt of
// (0.2, 0.2) has length 0.28 and counts as out, though neither axis reaches 0.25.
void GamepadInput::StickMoved(SDL_GameController* controller) {
    // Up on the stick is up on the screen.
    const Vector2 tilt{AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTY)};
    const bool out = std::hypot(tilt.x, tilt.y) >= kStickDeadZone;
    // A stick let go keeps the aim it made: only a stick pushed out moves it.
    if (out) Input::OnStick().Raise(tilt);
    stickOut_ = out;
}

bool GamepadInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here the id is the instance id, the map's key, whereas an "added" event carries a
            // device index. Erasing closes the pad through Closer.
            if (controllers_.erase(event.cdevice.which) > 0) Log::Info("gamepad disconnected");
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: Press(Key::Space); break;
                case SDL_CONTROLLER_BUTTON_B:
                    Input::PushKey(Key::Back);
                    Input::OnBack().Raise();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Press(Key::FocusUp); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Press(Key::FocusDown); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Press(Key::FocusLeft); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Press(Key::FocusRight); break;
                default: break;
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.caxis.which);
            if (!controller) return true;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                StickMoved(controller);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const bool held = AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPressed;
                // The trigger sends a stream of readings while it is pulled, so only the crossing
                // from released to held presses the key.
                if (held && !triggerHeld_) Press(Key::Space);
                triggerHeld_ = held;
            }
            return true;
        }
        // A press is sent once, on the way down, so a release needs no action but is still claimed
        // as a controller's event.
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

}  // namespace velmora
