/*
 * Poses a skeleton once per skin and draws it scaled to the element's rect, with an optional arrow
 * in a band below. Drawing first makes sure the pose matches the current skin, so changing the
 * skin field is enough to rebuild it at the next draw.
 */
#include "game/ui/UIOutfitLook.hpp"

#include <algorithm>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

namespace {
constexpr const char* kRig = "stickman";
constexpr const char* kPose = "idle";
// The rig stands about 11 units tall with its origin this far above the soles.
constexpr float kFigureHeight = 11.5f;
constexpr float kOriginAboveFeet = 5.3f;
constexpr float kArrowTilt = 18;  // degrees: a flat arrow reads as a line
}  // namespace

void UIOutfitLook::EnsurePosed() {
    if (posed_ && posedSkin_ == skin) return;
    posed_ = true;
    posedSkin_ = skin;
    skeleton_ = Skeleton(SkeletonDataCache::Get(kRig));
    // An empty name leaves the skeleton with the skin it was built with.
    if (!skin.empty()) skeleton_.SetSkin(skin);
    skeleton_.SetToSetupPose();
    if (const Animation* idle = skeleton_.data().FindAnimation(kPose)) ApplyAnimation(*idle, skeleton_, 0);
    skeleton_.UpdateWorldTransform();
}

void UIOutfitLook::Draw(RenderContext& context) {
    EnsurePosed();
    const Rect rect = rectTransform().rect();
    const Color tint = drawColor();
    const float arrowBand = arrow.empty() ? 0 : rect.height * 0.2f;

    const float figureHeight = rect.height - arrowBand;
    // The tighter of height and width wins, taking the figure as 0.7 times as wide as tall. A 161
    // by 230 rect with an arrow leaves 184 of height: 184 / 11.5 = 16 against 161 / 8.05 = 20, so
    // the unit is 16.
    const float unit = std::min(figureHeight / kFigureHeight, rect.width / (kFigureHeight * 0.7f));
    const Vector2 origin{rect.x + rect.width * 0.5f, rect.y + arrowBand + kOriginAboveFeet * unit};
    {
        ScopedMatrix figure(context, RenderContext::TRS(origin, 0, {unit, unit}));
        // The shade darkens the figure alone; the arrow below gets the plain tint.
        DrawSkeleton(context, skeleton_, tint * shade, scratch_);
    }
    if (!arrow.empty()) {
        const float arrowUnit = std::min(rect.width * 0.16f, arrowBand * 0.9f);
        ScopedMatrix flight(context, RenderContext::TRS({origin.x, rect.y + arrowBand * 0.5f}, kArrowTilt, {arrowUnit, arrowUnit}));
        arrowPainter_.Draw(context, arrow, tint);
    }
}

}  // namespace velmora
