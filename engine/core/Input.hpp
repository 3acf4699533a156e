#pragma once
// Pointer and key input as the engine delivers it. The window (or a test, or a replay)
// pushes events; the UI event system takes them each frame in its input phase.
// Screen positions are logical canvas pixels (1920 x 1080), origin at the bottom left, y up.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    int pointerId = 0;  // 0 for the mouse, finger ids otherwise
    Vector2 position;   // logical canvas pixels, origin bottom left
};

// FocusUp/Down/Left/Right move the button focus only (a gamepad's D-pad); the arrows also aim.
// Undo (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y), Copy (Ctrl+C), Paste (Ctrl+V), Duplicate (Ctrl+D) and
// Delete (Delete, Backspace) are the editing keys.
enum class Key { Back, ToggleFullscreen, Screenshot, PageUp, PageDown, Left, Right, Up, Down, Space, Tab, Enter,
                 FocusUp, FocusDown, FocusLeft, FocusRight, Undo, Redo, Copy, Paste, Duplicate, Delete, Other };

class Input {
public:
    static void PushPointer(const PointerEvent& event);
    static void PushKey(Key key);
    // Takes every pointer event queued so far, oldest first.
    static std::vector<PointerEvent> TakePointerEvents();
    static std::vector<Key> TakeKeys();
    static void Clear();

    // Where the pointer last was, and whether a button or finger is down.
    static Vector2 pointerPosition();
    static bool pointerDown();

    // Raised by whoever handles keys (the window's input phase) when Esc is pressed.
    static Event<>& OnBack();
    // Raised with +1 for the next page (Page Down, the wheel turned down or right) and -1 for the
    // previous one (Page Up, the wheel up or left), for whatever shows pages.
    static Event<int>& OnPageTurn();
    // Raised for the arrow keys, Space, Tab and Enter (held arrows repeat) and the editing keys,
    // with whether Shift is held, for whatever is driven by keys.
    static Event<Key, bool>& OnKeyPressed();
    // Raised with the path of a file dropped on the window (a level file to import).
    static Event<std::string>& OnFileDropped();
    // Raised with the text a key press typed (UTF-8), for a field being typed into.
    static Event<std::string>& OnTextTyped();
    // Raised for every pointer event pushed, as it is pushed (a recorder listens).
    static Event<PointerEvent>& OnPointerPushed();
    // Raised while a gamepad's stick is pushed out of its rest, with the tilt (-1..1 each way,
    // y up), for whatever aims with it.
    static Event<Vector2>& OnStick();
};

}  // namespace velmora
