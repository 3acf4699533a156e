/*
 * Turns key presses and stick tilts into pointer events, as if a finger were dragging. The first
 * of them presses at kPress, later changes move the finger to PullPoint, and Space lifts it.
 * `angle` and `force` hold the aim and outlast the shot, so the next one starts from the last.
 * `aiming_` pairs each press with one release.
 */
#include "game/shooting/KeyboardAim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/UIFocus.hpp"
#include "game/characters/Stickman.hpp"
#include "game/shooting/PlayerController.hpp"

namespace velmora {

void KeyboardAim::OnEnable() {
    Input::OnKeyPressed().Subscribe(this, &KeyboardAim::OnKey);
    Input::OnStick().Subscribe(this, &KeyboardAim::OnStick);
    // The arrows and Space aim here; Tab lends them to the level's buttons until Esc.
    if (UIFocusSystem* focus = UIFocusSystem::Current()) focus->ClaimArrows(this);
}

void KeyboardAim::OnDisable() {
    Input::OnKeyPressed().Unsubscribe(this, &KeyboardAim::OnKey);
    Input::OnStick().Unsubscribe(this, &KeyboardAim::OnStick);
    if (UIFocusSystem* focus = UIFocusSystem::Current()) focus->ReleaseArrows(this);
    // Switched off in mid-aim, the pretend finger is lifted; otherwise the drag would stay open
    // with nothing left to end it.
    if (aiming_) Input::PushPointer({PointerEvent::Type::Up, 0, PullPoint()});
    aiming_ = false;
}

Vector2 KeyboardAim::PullPoint() const {
    const float rad = angle * Mathf::Deg2Rad;
    // The finger sits opposite to the shot: angle 0 and force 0.8 pull 174.4 pixels left, to
    // (785.6, 540).
    return kPress - Vector2{std::cos(rad), std::sin(rad)} * (force * kFullPull);
}

void KeyboardAim::BeginAim() {
    // The first aim of the level goes across the screen from where the hero stands, a little up.
    const PlayerController* aim = GetComponent<PlayerController>();
    if (!facingChosen_ && aim && aim->archer) {
        // A hero at x = -5 starts at 10 degrees, towards the right; one at x = 5 starts at 170,
        // towards the left.
        angle = aim->archer->transform().position().x <= 0 ? 10.0f : 170.0f;
        facingChosen_ = true;
    }
    Input::PushPointer({PointerEvent::Type::Down, 0, kPress});
    aiming_ = true;
}

void KeyboardAim::OnKey(Key key, bool shift) {
    // Under a card (the leave card, an ad, the hint card) the keys do not reach the level.
    if (Time::isPaused()) return;
    if (const UIFocusSystem* focus = UIFocusSystem::Current(); focus && focus->focusShown()) return;
    const bool turns = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
    if (!turns && key != Key::Space) return;
    if (!aiming_) {
        BeginAim();
        // Space alone shoots with the aim as it stands. The move is needed because DragScreen
        // ignores the position of a release, so without it the drag would have no length.
        if (key == Key::Space) Input::PushPointer({PointerEvent::Type::Move, 0, PullPoint()});
    }
    switch (key) {
        case Key::Left: angle += shift ? kShiftTurnStep : kTurnStep; break;
        case Key::Right: angle -= shift ? kShiftTurnStep : kTurnStep; break;
        case Key::Up: force = std::min(1.0f, force + kForceStep); break;
        // Force stops at one step, 0.05, so the pull keeps a length and with it a direction.
        case Key::Down: force = std::max(kForceStep, force - kForceStep); break;
        default:  // Space: let go
            Input::PushPointer({PointerEvent::Type::Up, 0, PullPoint()});
            aiming_ = false;
            return;
    }
    // Adding a full turn first keeps the angle in 0 to 360: -1 becomes 359, and 361 becomes 1.
    angle = std::fmod(angle + 360.0f, 360.0f);
    Input::PushPointer({PointerEvent::Type::Move, 0, PullPoint()});
}

void KeyboardAim::OnStick(Vector2 tilt) {
    if (Time::isPaused()) return;
    if (const UIFocusSystem* focus = UIFocusSystem::Current(); focus && focus->focusShown()) return;
    const float push = std::min(1.0f, std::hypot(tilt.x, tilt.y));
    // A centred stick neither starts nor ends an aim; the last one stays in force until it is let
    // go.
    if (push <= 0) return;
    if (!aiming_) BeginAim();
    // atan2 gives -180 to 180, so a stick pulled straight down, -90, becomes 270.
    angle = std::fmod(std::atan2(tilt.y, tilt.x) * Mathf::Rad2Deg + 360.0f, 360.0f);
    force = std::max(kForceStep, push);
    Input::PushPointer({PointerEvent::Type::Move, 0, PullPoint()});
}

}  // namespace velmora
