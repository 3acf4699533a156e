/*
 * Decides whether a canvas draws among the world's renderers and maps its space into the camera's
 * view. Draw leaves overlays alone, and also nested canvases that do not sort on their own,
 * because the enclosing canvas's list already holds their elements. For the rest it builds the
 * draw list anew on each call and draws it through cameraPlacement().
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/CanvasDrawList.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIEventSystem.hpp"

namespace velmora {

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = Ref<Camera>(camera);
    renderMode = camera ? CanvasRenderMode::ScreenSpaceCamera : CanvasRenderMode::ScreenSpaceOverlay;
}

bool Canvas::drawsAsOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay || !worldCamera_; }

bool Canvas::isSortingRoot() const { return overrideSorting || RootCanvasOf(gameObject()) == this; }

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The walk goes on to the top of the hierarchy, so the last canvas found is the outermost
        // one. Disabled canvases count too.
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

Affine2D Canvas::cameraPlacement() const {
    const Camera* camera = worldCamera_.get();
    if (camera == nullptr) return {};
    // At 100 pixels per unit, the 1920 canvas pixels span 19.2 world units, centred on the
    // camera's position.
    const float unitsPerPixel = 1.0f / camera->pixelsPerUnit();
    const Vector3 at = camera->transform().position();
    Affine2D m;
    m.a = unitsPerPixel;
    m.d = unitsPerPixel;
    m.tx = at.x;
    m.ty = at.y;
    return m;
}

void Canvas::Awake() {
    // A rect that is already there keeps its own size; only a newly added one gets the full canvas
    // size.
    if (GetComponent<RectTransform>() == nullptr) {
        auto& rect = gameObject().AddComponent<RectTransform>();
        rect.size = {kWidth, kHeight};
    }
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    if (auto* system = UIEventSystem::Current()) system->Track(*this);
}

void Canvas::OnDisable() {
    Renderer::OnDisable();
    if (auto* system = UIEventSystem::Current()) system->Untrack(*this);
}

void Canvas::Draw(RenderContext& context) {
    if (drawsAsOverlay() || !isSortingRoot()) return;
    context.PushAlpha(color.a);
    DrawCanvasList(context, cameraPlacement(), BuildCanvasDrawList(*this));
    context.PopAlpha();
}

}  // namespace velmora
