#include "game/shooting/GuideLineDrawer.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "game/shooting/TrajectoryPredictor.hpp"

namespace velmora {

namespace {
// The last dot of a line is drawn this much smaller and fainter than the first, so the
// row reads as a line that runs out, whatever its length.
constexpr float kFarDotScale = 0.5f;
constexpr float kFarDotAlpha = 0.6f;
}  // namespace

void GuideLineDrawer::Start() { HideShootLine(); }

void GuideLineDrawer::ShowShootLine(Vector2 dir, Vector2 start, float maxVelocity, float multiplier, int length) {
    const Vector2 velocity = dir.normalized() * (maxVelocity * multiplier);
    const int count = std::min(length, static_cast<int>(dots.size()));
    for (int i = 0; i < count; ++i) {
        Transform* dot = dots[static_cast<std::size_t>(i)].get();
        if (!dot) continue;
        const Vector2 p = TrajectoryPredictor::CalculatePosition(static_cast<float>(i) * kDotInterval, velocity, start);
        const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        dot->gameObject().SetActive(true);
        dot->SetPosition({p.x, p.y, 0});
        const float scale = Mathf::Lerp(1.0f, kFarDotScale, along);
        dot->SetLocalScale({scale, scale, 1});
        if (auto* look = dot->gameObject().GetComponent<Renderer>()) look->color = look->color.WithAlpha(Mathf::Lerp(1.0f, kFarDotAlpha, along));
    }
}

void GuideLineDrawer::HideShootLine() {
    const int count = std::min(kHiddenDots, static_cast<int>(dots.size()));
    for (int i = 0; i < count; ++i) {
        if (Transform* dot = dots[static_cast<std::size_t>(i)].get()) dot->gameObject().SetActive(false);
    }
}

}  // namespace velmora
