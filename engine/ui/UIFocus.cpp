#include "engine/ui/UIFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIEventSystem.hpp"

namespace velmora {

namespace {

constexpr float kSameRow = 30;  // canvas pixels: buttons whose middles are this close in height share a row

// Whether a tap would click `object` now: it has an enabled click handler, and a Button among
// them takes taps.
bool TakesTaps(const GameObject& object) {
    bool clickable = false;
    for (IPointerClickHandler* handler : object.GetComponents<IPointerClickHandler>()) {
        const auto* component = dynamic_cast<const Component*>(handler);
        if (!component || !component->isActiveAndEnabled()) continue;
        if (const auto* button = dynamic_cast<const Button*>(component); button && !button->interactable) return false;
        clickable = true;
    }
    return clickable;
}

bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) return true;
    }
    return false;
}

}  // namespace

UIFocusSystem::UIFocusSystem() {
    Input::OnKeyPressed().Subscribe([this, alive = alive_](Key key, bool shift) {
        if (*alive) OnKey(key, shift);
    });
}

UIFocusSystem::~UIFocusSystem() { *alive_ = false; }

UIFocusSystem* UIFocusSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UIFocusSystem>() : nullptr;
}

void UIFocusSystem::ClaimArrows(const void* owner) {
    if (std::find(claims_.begin(), claims_.end(), owner) == claims_.end()) claims_.push_back(owner);
}

void UIFocusSystem::ReleaseArrows(const void* owner) {
    std::erase(claims_, owner);
    if (claims_.empty()) ClearFocus();
}

GameObject* UIFocusSystem::focused() const {
    GameObject* button = focused_.get();
    return button && button->activeInHierarchy() && TakesTaps(*button) ? button : nullptr;
}

Rect UIFocusSystem::ScreenRectOf(const GameObject& button) {
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return {};
    const Rect local = rect->rect();
    const Affine2D toCanvas = rect->localToCanvasMatrix();
    const Vector3 a = toCanvas.Apply(Vector3{local.xMin(), local.yMin(), 0});
    const Vector3 b = toCanvas.Apply(Vector3{local.xMax(), local.yMax(), 0});
    return Rect::FromMinMax(Canvas::CanvasToScreen({std::min(a.x, b.x), std::min(a.y, b.y)}),
                            Canvas::CanvasToScreen({std::max(a.x, b.x), std::max(a.y, b.y)}));
}

std::vector<GameObject*> UIFocusSystem::Reachable() const {
    const UIEventSystem* events = UIEventSystem::Current();
    std::vector<GameObject*> reachable;
    if (!events) return reachable;
    for (IPointerClickHandler* handler : Scene::FindObjectsOfType<IPointerClickHandler>()) {
        auto* component = dynamic_cast<Component*>(handler);
        if (!component) continue;
        GameObject& button = component->gameObject();
        if (std::find(reachable.begin(), reachable.end(), &button) != reachable.end() || !TakesTaps(button)) continue;
        const Rect rect = ScreenRectOf(button);
        if (rect.width < 1 || rect.height < 1) continue;
        // Only what a finger could tap now, and only what the tap would click: a card over a
        // screen hides the screen's buttons, and a button inside another is reached as itself.
        GameObject* hit = events->Raycast(rect.center());
        if (!hit || !IsWithin(*hit, button)) continue;
        const IPointerClickHandler* taker = nullptr;
        for (const Transform* t = &hit->transform(); t && !taker; t = t->parent()) {
            if (TakesTaps(t->gameObject())) taker = t->gameObject().GetComponent<IPointerClickHandler>();
        }
        if (taker && &dynamic_cast<const Component*>(taker)->gameObject() == &button) reachable.push_back(&button);
    }
    std::sort(reachable.begin(), reachable.end(), [](const GameObject* a, const GameObject* b) {
        const Vector2 pa = ScreenRectOf(*a).center(), pb = ScreenRectOf(*b).center();
        if (std::abs(pa.y - pb.y) > kSameRow) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return reachable;
}

void UIFocusSystem::OnKey(Key key, bool shift) {
    const bool focusKey = key == Key::FocusUp || key == Key::FocusDown || key == Key::FocusLeft || key == Key::FocusRight;
    // Over a level the arrows and Space aim until Tab (or the D-pad) brings the focus up.
    if (!focusShown() && arrowsClaimed() && key != Key::Tab && !focusKey) return;
    switch (key) {
        case Key::Tab: Step(shift ? -1 : 1); break;
        case Key::FocusUp: Move({0, 1}); break;
        case Key::FocusDown: Move({0, -1}); break;
        case Key::FocusLeft: Move({-1, 0}); break;
        case Key::FocusRight: Move({1, 0}); break;
        case Key::Left: Move({-1, 0}); break;
        case Key::Right: Move({1, 0}); break;
        case Key::Up: Move({0, 1}); break;
        case Key::Down: Move({0, -1}); break;
        case Key::Enter:
        case Key::Space:
            if (GameObject* button = focused()) Press(*button);
            break;
        default: break;
    }
}

bool UIFocusSystem::TakeBack() {
    if (!focusShown() || !arrowsClaimed()) return false;
    ClearFocus();
    return true;
}

void UIFocusSystem::Step(int by) {
    const std::vector<GameObject*> reachable = Reachable();
    if (reachable.empty()) return;
    const auto at = std::find(reachable.begin(), reachable.end(), focused());
    if (at == reachable.end()) {
        focused_ = by > 0 ? reachable.front() : reachable.back();
        return;
    }
    const auto count = static_cast<long>(reachable.size());
    const long next = ((at - reachable.begin()) + by % count + count) % count;
    focused_ = reachable[static_cast<std::size_t>(next)];
}

void UIFocusSystem::Move(Vector2 direction) {
    const std::vector<GameObject*> reachable = Reachable();
    GameObject* from = focused();
    if (!from || std::find(reachable.begin(), reachable.end(), from) == reachable.end()) {
        if (!reachable.empty()) focused_ = reachable.front();
        return;
    }
    // The nearest button that way (within 45 degrees of it), a button off to the side counting
    // twice its sideways gap.
    const Vector2 start = ScreenRectOf(*from).center();
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* candidate : reachable) {
        if (candidate == from) continue;
        const Vector2 gap = ScreenRectOf(*candidate).center() - start;
        const float along = gap.x * direction.x + gap.y * direction.y;
        if (along <= 1) continue;
        const float sideways = std::abs(gap.x * direction.y - gap.y * direction.x);
        if (sideways >= along) continue;
        const float score = along + 2 * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) focused_ = best;
}

void UIFocusSystem::Press(const GameObject& button) const {
    // A tap at the button's middle, through the same path as a finger's, so the press looks,
    // sounds and is recorded as a tap. Not while a drag holds the pointer (a keyboard aim half
    // made): its release would be the shot.
    if (Input::pointerDown()) return;
    const Vector2 middle = ScreenRectOf(button).center();
    Input::PushPointer({PointerEvent::Type::Down, 0, middle});
    Input::PushPointer({PointerEvent::Type::Up, 0, middle});
}

void UIFocusSystem::ProcessInput() {
    if (!passAdded_) {
        if (RenderSystem* render = RenderSystem::Current()) {
            render->AddPass(kRingPassOrder, [this, alive = alive_](RenderContext& context) {
                if (*alive) DrawRing(context);
            });
            passAdded_ = true;
        }
    }
    // A finger or the mouse pressed: the player is pointing again.
    const bool down = Input::pointerDown();
    if (down && !pointerWasDown_ && focusShown()) ClearFocus();
    pointerWasDown_ = down;
    if (focused_ && !focused()) ClearFocus();
}

void UIFocusSystem::DrawRing(RenderContext& context) const {
    const GameObject* button = focused();
    if (!button) return;
    const Rect screen = ScreenRectOf(*button);
    const Vector2 min = Canvas::ScreenToCanvas(screen.min()), max = Canvas::ScreenToCanvas(screen.max());
    const Rect ring = Rect::FromMinMax(min - Vector2{10, 10}, max + Vector2{10, 10});
    context.UseCanvasSpace();
    // Dark under light, so the ring shows on any colour.
    context.StrokeRoundedRect(ring, 24, kRingWidth + 6, Color{0.05f, 0.05f, 0.12f, 0.9f});
    context.StrokeRoundedRect(ring, 24, kRingWidth, Color{1, 0.92f, 0.3f, 1});
}

}  // namespace velmora
