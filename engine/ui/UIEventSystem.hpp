#pragma once
// Delivers pointer input to the UI and draws the overlay canvases. Each frame, in the
// input phase, it takes the queued pointer events and, for each, finds the topmost raycast
// target under the pointer (the last drawn: overlays above camera canvases, higher sort
// order above lower, later in the hierarchy above earlier) and tells the elements:
//   down   -> the first object from the hit upwards with a pointer-down handler (or,
//             failing that, a click handler) takes the press;
//   move   -> once the press has moved `dragThreshold` pixels, begin-drag, then every move
//             goes to the first drag handler above the pressed element, wherever the
//             pointer is; a drag taken by another object than the press cancels the
//             press (it gets its pointer-up, and no click follows);
//   up     -> pointer-up to the press, a click if released over it without a drag,
//             end-drag if dragging;
//   hover  -> exit and enter to the objects left and entered, the parents included
//             (fingers leave everything when lifted); a resting mouse is checked again
//             once a frame, in runs whose frames are drawn (hover is only a look).
// While it handles an event the hit test walks each canvas's element list, built once for the
// event and again after any handler has run (a click may close a card); a Raycast from
// outside builds them for itself.
// Add it after the render system, so events pumped from the window this frame are seen.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/CanvasDrawList.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace velmora {

class Canvas;
class Graphic;
class RenderContext;

class UIEventSystem : public EngineSystem {
public:
    float dragThreshold = 5;  // canvas pixels a press must move before it is a drag

    UIEventSystem();
    ~UIEventSystem() override;

    static UIEventSystem* Current();

    void ProcessInput() override;
    // Handles one event at once (ProcessInput feeds it the queued ones).
    void HandlePointer(const PointerEvent& event);

    // The topmost raycast target at a screen position, if any.
    GameObject* Raycast(Vector2 screenPosition) const;
    // Whether a pointer is over a raycast target, or pressed on one.
    bool IsPointerOverUI(int pointerId = 0) const;

    // Sorting-root canvases in draw order: camera canvases, then overlays.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    void DrawOverlays(RenderContext& context);

    void Track(Canvas& canvas);
    void Untrack(Canvas& canvas);

private:
    struct PointerState {
        Vector2 position;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 pressPosition;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Ref<GameObject> enter;                 // the hovered target
        std::vector<Ref<GameObject>> hovered;  // it and its parents, upwards
    };

    void HandlePointerWithLists(const PointerEvent& event);
    void PointerDown(PointerState& state, int pointerId, Vector2 position);
    void PointerMove(PointerState& state, int pointerId, Vector2 position);
    void PointerUp(PointerState& state, int pointerId, Vector2 position);
    void UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& data);
    PointerEventData MakeData(const PointerState& state, int pointerId, Vector2 delta, GameObject* hit) const;
    void EnsureDrawPass();

    // The sorting-root canvases in draw order with their element lists, as the hit test sees them.
    struct HitList {
        Canvas* canvas = nullptr;
        std::vector<CanvasDrawItem> items;
    };
    const std::vector<HitList>& HitLists() const;
    // Every handler may change what is under the pointer: the lists are built again after one.
    void ForgetHitLists() { hitListsBuilt_ = false; }
    template <typename I, typename Call> bool Execute(GameObject* object, Call call);
    template <typename I, typename Call> GameObject* ExecuteHierarchy(GameObject* object, Call call);

    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<HitList> hitLists_;
    mutable bool hitListsBuilt_ = false;
    bool handlingEvent_ = false;  // the lists are kept only while an event is handled
    std::map<int, PointerState> pointers_;
    bool passAdded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmora
