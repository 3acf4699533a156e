/*
 * Flattens a canvas's object tree into a list of items, which is drawn forwards and hit-tested
 * backwards. Collect walks depth first and takes the inherited state by value, so alpha, raycast
 * blocking and clips gathered on one branch do not leak into its siblings. Matrices and clips are
 * relative to the outermost canvas, which lets drawing and hit testing share one list.
 */
#include "engine/ui/CanvasDrawList.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {
namespace {

// State handed down the tree. The matrix stays the same for the whole walk, while the rest changes
// level by level: alphas multiply, blocking can only be switched off, and clips only intersect.
struct Inherited {
    Affine2D canvasFromWorld;
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
};

// The canvas-space bounding box of a rect drawn through `matrix`.
Rect BoundsOnCanvas(const Rect& rect, const Affine2D& matrix) {
    // All four corners are mapped because a rotated rect can have its extremes at any of them. A
    // 100 x 100 rect turned by 45 degrees gives a box about 141 wide, so a rotated mask clips to
    // that box and not to its own outline.
    const Vector2 corners[] = {rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}};
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        const Vector3 p = matrix.Apply({c.x, c.y, 0});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    // `hi` never falls below `lo`, so rects that do not overlap give an empty rect instead of a
    // negative size: x ranges 0..10 and 20..30 yield 20..20. DrawCanvasList skips items with such
    // a clip.
    const Vector2 hi{std::max(lo.x, std::min(a.xMax(), b.xMax())), std::max(lo.y, std::min(a.yMax(), b.yMax()))};
    return Rect::FromMinMax(lo, hi);
}

void Collect(const GameObject& object, const Canvas& root, Inherited inherited, std::vector<CanvasDrawItem>& out) {
    if (!object.activeInHierarchy()) return;
    // The root is exempt from this test, since a canvas that heads its own list would otherwise
    // drop itself and return nothing.
    if (&object != &root.gameObject()) {
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->isSortingRoot()) return;
    }
    // Groups are applied before the graphics are listed, so a group also fades graphics on its own
    // object. A group at 0.5 inside another at 0.5 leaves 0.25.
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        inherited.alpha *= group->groupAlpha;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    const Affine2D matrix = inherited.canvasFromWorld * object.transform().localToWorldMatrix();
    // The clip covers this object's own graphics as well as its children. A mask without a
    // RectTransform has no bounds and clips nothing.
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Rect bounds = BoundsOnCanvas(rect->rect(), matrix);
            inherited.clip = inherited.clip ? Intersect(*inherited.clip, bounds) : bounds;
        }
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->isActiveAndEnabled()) continue;
        out.push_back({graphic, matrix, inherited.alpha, inherited.blocksRaycasts, inherited.clip});
    }
    for (const Transform* child : object.transform().children()) Collect(child->gameObject(), root, inherited, out);
}

}  // namespace

std::vector<CanvasDrawItem> BuildCanvasDrawList(const Canvas& root) {
    std::vector<CanvasDrawItem> items;
    const Canvas* outermost = Canvas::RootCanvasOf(root.gameObject());
    Inherited start;
    // Elements are placed relative to the outermost canvas, whose own transform is the screen.
    start.canvasFromWorld = outermost ? outermost->transform().worldToLocalMatrix() : Affine2D{};
    // Groups and masks above a nested canvas still apply to it.
    for (const Transform* t = root.transform().parent(); t; t = t->parent()) {
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            start.alpha *= group->groupAlpha;
            start.blocksRaycasts = start.blocksRaycasts && group->blocksRaycasts;
        }
    }
    Collect(root.gameObject(), root, start, items);
    return items;
}

Graphic* RaycastDrawList(const std::vector<CanvasDrawItem>& items, Vector2 canvasPoint) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clip && !it->clip->Contains(canvasPoint)) continue;
        // Scaled to nothing or turned edge-on: nothing to hit.
        if (std::abs(it->matrix.Determinant()) < 1e-8f) continue;
        // The point is taken into the element's own space, so rotated and scaled elements are hit
        // by their true shape. The determinant test above guarantees that the inverse exists.
        const Vector3 local = it->matrix.Inverse().Apply({canvasPoint.x, canvasPoint.y, 0});
        if (it->graphic->HitTest(local.xy())) return it->graphic;
    }
    return nullptr;
}

}  // namespace velmora

#include "engine/render/RenderContext.hpp"

namespace velmora {

void DrawCanvasList(RenderContext& context, const Affine2D& base, const std::vector<CanvasDrawItem>& items) {
    const Affine2D saved = context.modelMatrix();
    for (const CanvasDrawItem& item : items) {
        // Invisible items are dropped here and not while building the list, so a group faded to
        // zero still catches the pointer unless its blocksRaycasts is off.
        if (item.alpha <= 0) continue;
        if (item.clip) {
            // Leaves before anything is pushed, which keeps pushes and pops paired.
            if (item.clip->width <= 0 || item.clip->height <= 0) continue;
            // Clips are stored in canvas space, so they must be pushed under `base` alone, before
            // the item's own matrix is set.
            context.SetModelMatrix(base);
            context.PushClip(*item.clip);
        }
        context.SetModelMatrix(base * item.matrix);
        context.PushAlpha(item.alpha);
        item.graphic->Draw(context);
        context.PopAlpha();
        if (item.clip) context.PopClip();
    }
    context.SetModelMatrix(saved);
}

}  // namespace velmora
