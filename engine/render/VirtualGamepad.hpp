#pragma once
// A gamepad made in software (SDL's virtual joystick, laid out as a standard controller), for
// tests and demos that play with a pad nobody holds: it is plugged in while it lives and pulled
// out when it goes, and its buttons and sticks reach the game as a real pad's would.
#include <string>

struct _SDL_Joystick;

namespace velmora {

class VirtualGamepad {
public:
    enum class Button { A, B, DpadUp, DpadDown, DpadLeft, DpadRight };
    enum class Axis { LeftX, LeftY, RightTrigger };

    VirtualGamepad();  // needs the gamepads opened first (GamepadInput)
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    const std::string& error() const { return error_; }

    void Set(Button button, bool down);
    // -1..1 (a stick, y down as a pad reports it) or 0..1 (a trigger).
    void Set(Axis axis, float value);
    // Down, then up.
    void Tap(Button button);

private:
    int deviceIndex_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
    std::string error_;
};

}  // namespace velmora
