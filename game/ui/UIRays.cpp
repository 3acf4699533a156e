#include "game/ui/UIRays.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/render/RenderContext.hpp"
#include "game/core/Motion.hpp"

namespace velmora {

void UIRays::Update() {
    if (motion::Less()) return;  // the rays stand still for a player who asked for less motion
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::deltaTime(), 360.0f);
}

void UIRays::Draw(RenderContext& context) {
    const Color ray = drawColor();
    const Color tip = ray.WithAlpha(0);
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(rays);
    const float start = angle_ * std::numbers::pi_v<float> / 180;
    std::vector<Vector2> vertices;
    std::vector<Color> colors;
    for (int i = 0; i < rays; ++i) {
        // Each ray takes half of its slice and fades out towards its end.
        const float a0 = start + step * static_cast<float>(i), a1 = a0 + step * 0.5f;
        // Vertices and colours run in parallel, three per ray, so 14 rays make 42 of each.
        vertices.insert(vertices.end(), {Vector2{0, 0}, Vector2{std::cos(a0), std::sin(a0)} * radius,
                                         Vector2{std::cos(a1), std::sin(a1)} * radius});
        colors.insert(colors.end(), {ray, tip, tip});
    }
    context.FillTriangles(vertices, colors);
    // Scaled by the element's own alpha, so the glow fades together with the rays.
    const Color heart = Color{glow.r, glow.g, glow.b, glow.a * ray.a};
    context.FillRadialGradient({0, 0}, radius * 0.6f, heart, heart.WithAlpha(0));
}

}  // namespace velmora
