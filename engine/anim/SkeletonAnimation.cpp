/*
 * Plays a rig on an object and paints it. Load builds the skeleton and the animation state from
 * the same cached data, Advance moves time and hands over to Refresh for posing, and drawing uses
 * the world transforms Refresh left behind. Whichever of these is reached first triggers the load.
 * A failed load leaves an empty skeleton and clears valid_, which turns posing and drawing into
 * no-ops.
 */
#include "engine/anim/SkeletonAnimation.hpp"

#include <cmath>

#include "engine/anim/SkeletonData.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {
namespace {

// Multiplies channel by channel, so white leaves the other colour unchanged and alphas combine.
Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SkeletonAnimation::Awake() { EnsureLoaded(); }

// Loads on first use once a file is named, so code that adds the component and then
// fills its fields (as builders do) gets the rig it asked for.
void SkeletonAnimation::EnsureLoaded() {
    // loaded_ is also set after a failed load, so a missing rig is not tried again every frame.
    if (loaded_ || skeletonFile.empty()) return;
    Load(skeletonFile);
}

void SkeletonAnimation::Load(std::string_view file) {
    // Set first because Refresh at the end calls EnsureLoaded, which would otherwise start Load
    // over again.
    loaded_ = true;
    // Counted on failure too, since the old skeleton is replaced in that case as well.
    ++generation_;
    std::string name(file);  // `file` may be a view of skeletonFile itself
    auto data = SkeletonDataCache::Get(name);
    skeletonFile = std::move(name);
    valid_ = data != nullptr;
    if (!data) {
        skeleton_ = Skeleton();
        state_ = AnimationState();
        return;
    }
    skeleton_ = Skeleton(data);
    state_ = AnimationState(data);
    // The skin goes on before the animation is applied, because setting it resets the slots and
    // would wipe out slot changes already made.
    if (!initialSkin.empty()) skeleton_.SetSkin(initialSkin);
    if (!initialAnimation.empty()) state_.SetAnimation(0, initialAnimation, loop);
    // Poses the rig at once, so bone positions can be read before the first Update.
    Refresh();
}

Skeleton& SkeletonAnimation::skeleton() {
    EnsureLoaded();
    return skeleton_;
}

AnimationState& SkeletonAnimation::state() {
    EnsureLoaded();
    return state_;
}

bool SkeletonAnimation::valid() {
    EnsureLoaded();
    return valid_;
}

void SkeletonAnimation::Advance(float delta) {
    EnsureLoaded();
    if (!valid_) return;
    // A delta of 0.02 at a timeScale of 0.5 advances the state by 0.01.
    state_.Update(delta * timeScale);
    Refresh();
}

void SkeletonAnimation::Refresh() {
    EnsureLoaded();
    if (!valid_) return;
    state_.Apply(skeleton_);
    // Placed between the two steps so that listeners override the animated pose and their changes
    // still reach the world transforms.
    UpdateLocal.Raise(skeleton_);
    skeleton_.UpdateWorldTransform();
    UpdateWorld.Raise(skeleton_);
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

Vector3 SkeletonAnimation::BoneWorldPosition(const Bone& bone) const {
    return transform().TransformPoint({bone.worldX(), bone.worldY(), 0});
}

Vector2 SkeletonAnimation::BoneWorldDirection(const Bone& bone) const {
    // Transformed as a vector, so the object's position has no part in it.
    return transform().TransformVector({bone.a(), bone.b()}).normalized();
}

void SkeletonAnimation::Draw(RenderContext& context) {
    if (!valid()) return;
    DrawSkeleton(context, skeleton_, color, scratch_);
}

// Slots are painted in list order, later ones over earlier ones.
void DrawSkeleton(RenderContext& context, const Skeleton& skeleton, Color color, std::vector<Vector2>& scratch) {
    for (const Slot& slot : skeleton.slots()) {
        const Attachment* shape = slot.attachment;
        if (!shape) continue;
        const Color fill = Tint(Tint(color, slot.color), shape->color);
        // A glow with a transparent centre can still have a visible outer colour, so it is exempt.
        if (fill.a <= 0.001f && shape->kind != Attachment::Kind::Glow) continue;
        const Bone& bone = slot.bone();
        // Widths and radii follow the bone's scale (the object's scale is in the model matrix).
        const Vector2 scale = bone.worldScale();
        // Geometric mean of both axes: a bone scaled 4 by 1 gives 2, and a stroke 3 wide is drawn
        // 6 wide.
        const float sizeScale = std::sqrt(std::fabs(scale.x * scale.y));
        switch (shape->kind) {
            case Attachment::Kind::Stroke: {
                scratch.clear();
                for (Vector2 p : shape->points) scratch.push_back(bone.LocalToWorld(p));
                // A single point has no line to stroke and becomes a dot as wide as the stroke.
                if (scratch.size() == 1) {
                    context.FillCircle(scratch.front(), shape->width * sizeScale * 0.5f, fill);
                } else {
                    context.StrokePolyline(scratch, shape->width * sizeScale, fill, shape->closed);
                }
                break;
            }
            case Attachment::Kind::Circle: {
                const Vector2 centre = bone.LocalToWorld(shape->center);
                const float radius = shape->radius * sizeScale;
                context.FillCircle(centre, radius, fill);
                if (shape->outlineWidth > 0)
                    context.StrokeCircle(centre, radius, shape->outlineWidth * sizeScale,
                                         Tint(Tint(color, slot.color), shape->outlineColor));
                break;
            }
            case Attachment::Kind::Polygon: {
                scratch.clear();
                for (Vector2 p : shape->points) scratch.push_back(bone.LocalToWorld(p));
                context.FillPolygon(scratch, fill);
                if (shape->outlineWidth > 0)
                    context.StrokePolyline(scratch, shape->outlineWidth * sizeScale,
                                           Tint(Tint(color, slot.color), shape->outlineColor), true);
                break;
            }
            case Attachment::Kind::Glow: {
                // Not tinted by the shape's own colour, which belongs to the centre alone.
                const Color outer = Tint(Tint(color, slot.color), shape->outerColor);
                context.FillRadialGradient(bone.LocalToWorld(shape->center), shape->radius * sizeScale, fill, outer);
                break;
            }
        }
    }
}

}  // namespace velmora
