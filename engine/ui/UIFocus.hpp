#pragma once
// A focus that walks the buttons with the keys, for players without a pointer. A button here is
// anything a tap clicks (a Button, a level on the map, a tappable balance). Tab moves it to
// the next button a finger could tap now (Shift+Tab the one before), in reading order; the arrow
// keys move it to the nearest button that way; Enter (or Space) taps it, as a finger would, with
// a press and a release at its middle. A ring shows where it is. A pointer press hides it.
// Something that uses the arrows itself (a level's aim) claims them: the arrows and Space are
// then its own until Tab (or a gamepad's D-pad, which only ever moves the focus) brings the
// focus up, and Esc gives them back rather than leaving.
// Add it after the UI event system.
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"

namespace velmora {

class GameObject;
class RenderContext;

class UIFocusSystem : public EngineSystem {
public:
    static constexpr int kRingPassOrder = 110;  // over the overlays
    static constexpr float kRingWidth = 8;

    UIFocusSystem();
    ~UIFocusSystem() override;

    static UIFocusSystem* Current();

    // Keys as the window delivers them.
    void OnKey(Key key, bool shift);
    // Esc while the focus is up over something that claims the arrows: the focus goes and the
    // press is used up (true). Otherwise false, and Esc is the back key.
    bool TakeBack();

    void ClaimArrows(const void* owner);
    void ReleaseArrows(const void* owner);
    bool arrowsClaimed() const { return !claims_.empty(); }

    GameObject* focused() const;
    bool focusShown() const { return focused() != nullptr; }
    void ClearFocus() { focused_ = {}; }

    // The buttons a tap could reach now, in reading order (top row first, left to right).
    std::vector<GameObject*> Reachable() const;
    // A button's place on the screen (logical pixels, origin bottom left).
    static Rect ScreenRectOf(const GameObject& button);

    void ProcessInput() override;
    void DrawRing(RenderContext& context) const;

private:
    void Step(int by);
    void Move(Vector2 direction);
    void Press(const GameObject& button) const;

    Ref<GameObject> focused_;
    std::vector<const void*> claims_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool passAdded_ = false;
    bool pointerWasDown_ = false;
};

}  // namespace velmora
