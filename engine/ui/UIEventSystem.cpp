/*
 * Turns queued mouse and finger events into handler calls on UI objects, and draws the overlay
 * canvases through a pass added to the render system. An event updates its pointer's state, a hit
 * test walks the canvases from front to back, and the press, drag, click and hover steps send
 * calls to the object hit or to a parent of it. Drawing and hit testing share one canvas order, so
 * what is drawn last is hit first. Hit lists are kept only while one event is handled, and are
 * dropped whenever handlers have run, since those may change the UI.
 */
#include "engine/ui/UIEventSystem.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDrawList.hpp"
#include "engine/ui/Graphic.hpp"

namespace velmora {
namespace {

// Enabled components of `object` implementing I, taken before any of them runs.
template <typename I> std::vector<std::pair<Component*, I*>> HandlersOn(const GameObject& object) {
    // The interfaces don't derive from Component, so each is found by a cross cast and kept beside
    // its component, which callers ask whether it is still enabled.
    std::vector<std::pair<Component*, I*>> found;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(component.get())) found.emplace_back(component.get(), handler);
    }
    return found;
}

// The first object from `object` upwards with an enabled handler of I.
template <typename I> GameObject* FindHandler(GameObject* object) {
    // Starts at the object itself, so its own handler wins over a parent's. A null object gives
    // null.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (!HandlersOn<I>(t->gameObject()).empty()) return &t->gameObject();
    }
    return nullptr;
}

// Where the object sits in the loaded scenes' hierarchies, for ordering canvases whose
// sort orders tie: scene, root, then sibling indices down to it.
std::vector<int> HierarchyKey(const GameObject& object) {
    // Built from the leaf up and then reversed: an object with sibling index 2, under one with
    // index 1, under root 0 of scene 0, collects 2, 1, 0, 0 and ends as {0, 0, 1, 2}. Compared as
    // vectors, a parent's key is a prefix of its child's and so sorts before it.
    std::vector<int> key;
    for (const Transform* t = &object.transform(); t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    const Transform* top = &object.transform();
    while (top->parent()) top = top->parent();
    const GameObject& root = top->gameObject();
    const std::vector<GameObject*> roots = root.scene().GetRootGameObjects();
    // A root that isn't in the list gets the list's size as its index, which places it after those
    // that are.
    key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin()));
    const std::vector<Scene*> scenes = Scene::LoadedScenes();
    key.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), &root.scene()) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// The canvas-space point under a screen position, for this canvas.
std::optional<Vector2> ScreenToCanvasOf(const Canvas& canvas, Vector2 screen) {
    if (canvas.drawsAsOverlay()) return Canvas::ScreenToCanvas(screen);
    // Camera canvases are seen through the camera the world is drawn with.
    const Camera* viewer = Camera::main();
    if (viewer == nullptr) viewer = canvas.worldCamera();
    const Vector3 world = viewer->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Affine2D placement = canvas.cameraPlacement();
    // A placement squashed to nothing has no inverse; with no point to test, Raycast passes over
    // this canvas.
    if (std::abs(placement.Determinant()) < 1e-12f) return std::nullopt;
    return placement.Inverse().Apply(world).xy();
}

}  // namespace

template <typename I, typename Call> bool UIEventSystem::Execute(GameObject* object, Call call) {
    if (object == nullptr) return false;
    const auto handlers = HandlersOn<I>(*object);
    for (const auto& [component, handler] : handlers) {
        // An earlier handler may have switched this one off (a click that closes its screen).
        if (component->isActiveAndEnabled()) call(*handler);
    }
    // Handlers may have moved, hidden or added elements, so a later Raycast in the same event must
    // not use the old lists.
    if (!handlers.empty()) ForgetHitLists();
    return !handlers.empty();
}

template <typename I, typename Call> GameObject* UIEventSystem::ExecuteHierarchy(GameObject* object, Call call) {
    GameObject* target = FindHandler<I>(object);
    Execute<I>(target, call);
    return target;
}

// Canvases enabled before this system existed are picked up here. Without an engine there is
// nothing to search, and the system starts empty.
UIEventSystem::UIEventSystem() {
    if (Engine::Current() == nullptr) return;
    for (Canvas* canvas : Scene::FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) Track(*canvas);
    }
    EnsureDrawPass();
}

// The draw pass holds its own copy of this shared flag, so it can still read it after the system
// is gone and then draws nothing.
UIEventSystem::~UIEventSystem() { *alive_ = false; }

UIEventSystem* UIEventSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UIEventSystem>() : nullptr;
}

// Called from the constructor and again on every ProcessInput, so the pass is added once a render
// system exists, and only once.
void UIEventSystem::EnsureDrawPass() {
    if (passAdded_) return;
    RenderSystem* renderer = RenderSystem::Current();
    if (renderer == nullptr) return;
    // The render system outlives no engine, but may outlive this system at shutdown.
    renderer->AddPass(RenderSystem::kUiPassOrder, [this, alive = alive_](RenderContext& context) {
        if (*alive) DrawOverlays(context);
    });
    passAdded_ = true;
}

// A canvas listed twice would be drawn twice, doubling up its translucent parts, so a known one is
// not added again.
void UIEventSystem::Track(Canvas& canvas) {
    const bool known = std::any_of(canvases_.begin(), canvases_.end(),
                                   [&canvas](const Ref<Canvas>& c) { return c.get() == &canvas; });
    if (!known) canvases_.emplace_back(&canvas);
    ForgetHitLists();
}

void UIEventSystem::Untrack(Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
    ForgetHitLists();
}

// Reuses the lists only within one event. Outside of one, as for IsPointerOverUI or a resting
// mouse, each call rebuilds them, because elements may have moved since. The returned reference
// holds its contents only until the next rebuild.
const std::vector<UIEventSystem::HitList>& UIEventSystem::HitLists() const {
    if (hitListsBuilt_ && handlingEvent_) return hitLists_;
    hitLists_.clear();
    for (Canvas* canvas : CanvasesInDrawOrder()) hitLists_.push_back({canvas, BuildCanvasDrawList(*canvas)});
    hitListsBuilt_ = true;
    return hitLists_;
}

// Orders from back to front: camera canvases first, then overlays, which therefore lie above them
// whatever their sort orders.
std::vector<Canvas*> UIEventSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> cameraCanvases;
    std::vector<std::pair<std::vector<int>, Canvas*>> overlays;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->isSortingRoot()) continue;
        if (canvas->drawsAsOverlay()) {
            overlays.emplace_back(HierarchyKey(canvas->gameObject()), canvas);
        } else {
            cameraCanvases.push_back(canvas);
        }
    }
    std::stable_sort(cameraCanvases.begin(), cameraCanvases.end(),
                     [](const Canvas* a, const Canvas* b) { return Renderer::DrawsBefore(*a, *b); });
    // Overlays with sort orders 5, 0 and 0 come out as the two zeros, in hierarchy order, and then
    // the 5. The keys decide only between equal sort orders.
    std::stable_sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& b) {
        if (a.second->sortOrder != b.second->sortOrder) return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> ordered = std::move(cameraCanvases);
    for (const auto& entry : overlays) ordered.push_back(entry.second);
    return ordered;
}

// Builds fresh draw lists on each call instead of taking the hit lists. Camera canvases are passed
// over here, and the canvas's own alpha multiplies everything in its list.
void UIEventSystem::DrawOverlays(RenderContext& context) {
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        if (!canvas->drawsAsOverlay()) continue;
        context.UseCanvasSpace();
        context.PushAlpha(canvas->color.a);
        DrawCanvasList(context, Affine2D{}, BuildCanvasDrawList(*canvas));
        context.PopAlpha();
    }
}

GameObject* UIEventSystem::Raycast(Vector2 screenPosition) const {
    const std::vector<HitList>& lists = HitLists();
    // Walks the draw order backwards, so the topmost canvas with a hit wins and those behind it
    // are not tested.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        const std::optional<Vector2> point = ScreenToCanvasOf(*it->canvas, screenPosition);
        if (!point) continue;
        if (Graphic* hit = RaycastDrawList(it->items, *point)) return &hit->gameObject();
    }
    return nullptr;
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) return false;
    // A pointer whose press is still held by an object counts as over the UI even after it has
    // slid off that object.
    return found->second.press || Raycast(found->second.position) != nullptr;
}

void UIEventSystem::ProcessInput() {
    EnsureDrawPass();
    bool mouseMoved = false;
    for (const PointerEvent& event : Input::TakePointerEvents()) {
        HandlePointer(event);
        mouseMoved = mouseMoved || event.pointerId == 0;
    }
    // Elements may slide in or out under a resting mouse; a run whose frames nobody sees
    // (a replay, a level check) has no hover to show, and skips the hit test.
    const RenderSystem* renderer = RenderSystem::Current();
    const bool framesSeen = renderer == nullptr || !renderer->skipUnseenFrames();
    // Needs a mouse state from an earlier event: until the mouse has sent one, its position is
    // unknown and nothing is hovered.
    if (const auto mouse = pointers_.find(0); framesSeen && !mouseMoved && mouse != pointers_.end()) {
        PointerState& state = mouse->second;
        GameObject* hit = Raycast(state.position);
        UpdateHover(state, hit, MakeData(state, 0, {}, hit));
    }
}

// The lists are dropped before the event, as the UI may have changed since the last one, and again
// after it, so that none outlive it.
void UIEventSystem::HandlePointer(const PointerEvent& event) {
    handlingEvent_ = true;
    ForgetHitLists();
    HandlePointerWithLists(event);
    handlingEvent_ = false;
    ForgetHitLists();
}

void UIEventSystem::HandlePointerWithLists(const PointerEvent& event) {
    PointerState& state = pointers_[event.pointerId];
    switch (event.type) {
        case PointerEvent::Type::Down:
            // The unfinished press gets its full release first, at the new position, so its object
            // hears an up before the next down.
            if (state.pressed) PointerUp(state, event.pointerId, event.position);  // a lost release
            PointerDown(state, event.pointerId, event.position);
            break;
        case PointerEvent::Type::Move:
            PointerMove(state, event.pointerId, event.position);
            break;
        case PointerEvent::Type::Up:
            PointerUp(state, event.pointerId, event.position);
            // `state` refers into this map, so nothing may touch it after the erase. The mouse
            // keeps its entry, which the resting hover test relies on.
            if (event.pointerId != 0) pointers_.erase(event.pointerId);  // fingers come and go
            break;
    }
}

// Copies the state as it is now, so callers set the position and the drag flag before calling it.
PointerEventData UIEventSystem::MakeData(const PointerState& state, int pointerId, Vector2 delta, GameObject* hit) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = state.position;
    data.delta = delta;
    data.pressPosition = state.pressPosition;
    data.dragging = state.dragging;
    data.hit = Ref<GameObject>(hit);
    data.pressed = state.press;
    return data;
}

void UIEventSystem::PointerDown(PointerState& state, int pointerId, Vector2 position) {
    state.position = position;
    GameObject* hit = Raycast(position);
    // Hover comes before the press, so a finger that lands without a prior move still sends enter
    // before down.
    UpdateHover(state, hit, MakeData(state, pointerId, {}, hit));

    state.pressed = true;
    state.dragging = false;
    state.eligibleForClick = true;
    state.pressPosition = position;
    const PointerEventData data = MakeData(state, pointerId, {}, hit);
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles only clicks must still own the press, or the release would find
    // nothing to click.
    if (press == nullptr) press = FindHandler<IPointerClickHandler>(hit);
    state.press = Ref<GameObject>(press);
    // Looked up apart from the press: on a button inside a scroll strip, the button takes the
    // press and the strip the drag. Only an IDragHandler is sought, so begin and end reach an
    // object only if it also implements that one.
    state.drag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
}

void UIEventSystem::PointerMove(PointerState& state, int pointerId, Vector2 position) {
    const Vector2 delta = position - state.position;
    state.position = position;
    GameObject* hit = Raycast(position);
    UpdateHover(state, hit, MakeData(state, pointerId, delta, hit));
    if (!state.pressed) return;
    GameObject* drag = state.drag.get();
    // With nothing to drag, the press never becomes a drag, and a release over the same object
    // clicks however far the pointer wandered.
    if (drag == nullptr) return;

    // Measured from where the press went down, not per move. With a threshold of 10, a press at
    // (100, 100) that moves to (106, 100) and then (106, 108) begins its drag on the second move,
    // at distance 10, though neither step was that long.
    if (!state.dragging && (position - state.pressPosition).magnitude() >= dragThreshold) {
        state.dragging = true;
        state.eligibleForClick = false;  // a drag is never a click
        const PointerEventData data = MakeData(state, pointerId, delta, hit);
        Execute<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that crosses the threshold goes on from here, so it sends both a begin and a first
    // drag.
    if (!state.dragging) return;
    if (GameObject* press = state.press.get(); press && press != drag) {
        // The drag belongs to something else (a strip under a button): the press is off.
        const PointerEventData data = MakeData(state, pointerId, delta, hit);
        Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Cleared so that the real release does not send this object a second up.
        state.press.reset();
    }
    const PointerEventData data = MakeData(state, pointerId, delta, hit);
    // Read again from the Ref, since the handlers just run may have destroyed the object; Execute
    // ignores null.
    Execute<IDragHandler>(state.drag.get(), [&data](IDragHandler& h) { h.OnDrag(data); });
}

void UIEventSystem::PointerUp(PointerState& state, int pointerId, Vector2 position) {
    const Vector2 delta = position - state.position;
    state.position = position;
    GameObject* hit = Raycast(position);
    const PointerEventData data = MakeData(state, pointerId, delta, hit);
    if (state.pressed) {
        GameObject* press = state.press.get();
        Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // A click needs the press object to have survived its own up handler, and to be the
        // nearest click handler from the release point upwards. Releasing on a button's label
        // therefore still clicks the button.
        if (press && state.eligibleForClick && state.press.get() == press &&
            FindHandler<IPointerClickHandler>(hit) == press) {
            Execute<IPointerClickHandler>(press, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (state.dragging) {
            // `data` was made before the flags are cleared, so the end event still reports a drag.
            Execute<IEndDragHandler>(state.drag.get(), [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    // Cleared before the last hover update, whose event then shows no press and no drag. The mouse
    // is hit tested anew there, as the up or click may have closed what lay under it.
    state.pressed = false;
    state.dragging = false;
    state.eligibleForClick = false;
    state.press.reset();
    state.drag.reset();
    // A lifted finger hovers nothing; the mouse stays where it is.
    UpdateHover(state, pointerId == 0 ? Raycast(position) : nullptr, MakeData(state, pointerId, delta, hit));
}

void UIEventSystem::UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& data) {
    // When the entered object is destroyed its Ref reads null and matches a null hit, yet its
    // parents may still be waiting for their exit; the check on `hovered` lets that case through.
    if (state.enter.get() == hit && (hit != nullptr || state.hovered.empty())) return;

    std::vector<GameObject*> entered;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) entered.push_back(&t->gameObject());
    const auto stillHovered = [&entered](GameObject* object) {
        return std::find(entered.begin(), entered.end(), object) != entered.end();
    };

    // Leave what is no longer under the pointer, from the old target upwards to the part
    // both chains share; then enter the new ones the same way.
    const std::vector<Ref<GameObject>> left = std::move(state.hovered);
    // Moving from button A to button B in one panel, the chains are A, panel and B, panel: A gets
    // an exit, B an enter, and the panel, the first shared object, hears neither.
    GameObject* commonRoot = nullptr;
    for (const Ref<GameObject>& ref : left) {
        GameObject* object = ref.get();
        if (object == nullptr) continue;
        if (stillHovered(object)) {
            commonRoot = object;
            break;
        }
        Execute<IPointerExitHandler>(object, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // The new chain is stored before any enter handler runs, so the state is already up to date
    // while they do.
    state.hovered.clear();
    for (GameObject* object : entered) state.hovered.emplace_back(object);
    state.enter = Ref<GameObject>(hit);
    for (GameObject* object : entered) {
        if (object == commonRoot) break;
        Execute<IPointerEnterHandler>(object, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

}  // namespace velmora
