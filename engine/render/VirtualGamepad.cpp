/*
 * Registers a virtual joystick with SDL and turns button and axis calls into raw joystick state.
 * The constructor attaches the device, then opens it; the setters write through that open handle
 * and do nothing without it. Values written wait in SDL until its next joystick update, which
 * turns changes into events.
 */
#include "engine/render/VirtualGamepad.hpp"

#include <SDL.h>

#include <algorithm>

namespace velmora {

namespace {

SDL_GameControllerButton SdlButton(VirtualGamepad::Button button) {
    switch (button) {
        case VirtualGamepad::Button::A: return SDL_CONTROLLER_BUTTON_A;
        case VirtualGamepad::Button::B: return SDL_CONTROLLER_BUTTON_B;
        case VirtualGamepad::Button::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case VirtualGamepad::Button::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case VirtualGamepad::Button::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case VirtualGamepad::Button::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

SDL_GameControllerAxis SdlAxis(VirtualGamepad::Axis axis) {
    switch (axis) {
        case VirtualGamepad::Axis::LeftX: return SDL_CONTROLLER_AXIS_LEFTX;
        case VirtualGamepad::Axis::LeftY: return SDL_CONTROLLER_AXIS_LEFTY;
        case VirtualGamepad::Axis::RightTrigger: return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

}  // namespace

VirtualGamepad::VirtualGamepad() {
    // A standard controller's buttons and axes in SDL's own order, so SDL maps it as one.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Velmora virtual gamepad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0) {
        error_ = SDL_GetError();
        return;
    }
    // A failure here leaves a valid index with a null handle, so the destructor checks the two
    // separately.
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    if (!joystick_) error_ = SDL_GetError();
}

VirtualGamepad::~VirtualGamepad() {
    // The handle is closed before the device behind it is detached.
    if (joystick_) SDL_JoystickClose(joystick_);
    if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualGamepad::Set(Button button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), down ? 1 : 0);
}

void VirtualGamepad::Set(Axis axis, float value) {
    if (!joystick_) return;
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // A trigger at rest reads the lowest value, fully pulled the highest.
    const float raw = axis == Axis::RightTrigger ? clamped * 65535.0f - 32768.0f : clamped * 32767.0f;
    SDL_JoystickSetVirtualAxis(joystick_, SdlAxis(axis), static_cast<Sint16>(std::clamp(raw, -32768.0f, 32767.0f)));
}

void VirtualGamepad::Tap(Button button) {
    Set(button, true);
    // Without this update the release would overwrite the press before SDL saw it, and no event
    // would come. The release itself waits for the next update.
    SDL_JoystickUpdate();
    Set(button, false);
}

}  // namespace velmora
