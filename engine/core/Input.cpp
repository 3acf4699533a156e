/*
 * Gathers pointer and key input in one process-wide state that pushers fill and a consumer drains.
 * Pushing queues an event, and a pointer push also updates the last position and the down flag.
 * Taking hands over the whole queue and leaves it empty. One mutex guards the queues, position and
 * flag, while the event accessors return references without locking.
 */
#include "engine/core/Input.hpp"

#include <mutex>
#include <utility>

namespace velmora {
namespace {
struct InputState {
    std::mutex mutex;
    std::vector<PointerEvent> pointers;
    std::vector<Key> keys;
    Vector2 position;
    bool down = false;
    Event<> onBack;
    Event<int> onPageTurn;
    Event<Key, bool> onKeyPressed;
    Event<std::string> onFileDropped;
    Event<std::string> onTextTyped;
    Event<Vector2> onStick;
    Event<PointerEvent> onPointerPushed;
};
// Built on the first call, so code running during static initialisation can use it too.
InputState& State() {
    static InputState state;
    return state;
}
}  // namespace

void Input::PushPointer(const PointerEvent& event) {
    InputState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.pointers.push_back(event);
        s.position = event.position;
        if (event.type == PointerEvent::Type::Down) s.down = true;
        if (event.type == PointerEvent::Type::Up) s.down = false;
    }
    // Raised after the lock is released: the mutex is not recursive, so a listener calling
    // pointerPosition() or pushing again would otherwise deadlock.
    s.onPointerPushed.Raise(event);
}

void Input::PushKey(Key key) {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    s.keys.push_back(key);
}

std::vector<PointerEvent> Input::TakePointerEvents() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    // Swapping under the lock means an event pushed meanwhile lands in this batch or the next,
    // never in both or neither.
    return std::exchange(s.pointers, {});
}

std::vector<Key> Input::TakeKeys() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.keys, {});
}

void Input::Clear() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    // The position survives a clear; only queued input and the down flag go.
    s.pointers.clear();
    s.keys.clear();
    s.down = false;
}

Vector2 Input::pointerPosition() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    return s.position;
}

bool Input::pointerDown() {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    return s.down;
}

Event<>& Input::OnBack() { return State().onBack; }
Event<int>& Input::OnPageTurn() { return State().onPageTurn; }
Event<Key, bool>& Input::OnKeyPressed() { return State().onKeyPressed; }
Event<std::string>& Input::OnFileDropped() { return State().onFileDropped; }
Event<std::string>& Input::OnTextTyped() { return State().onTextTyped; }
Event<Vector2>& Input::OnStick() { return State().onStick; }
Event<PointerEvent>& Input::OnPointerPushed() { return State().onPointerPushed; }

}  // namespace velmora
