/*
 * Builds small icons out of flat shapes, in units where the image's centre is (0, 0) and its edges
 * lie at 0.5. Each call returns a fresh list by value and keeps no state, so a caller may change
 * its copy freely. The order of a list matters: later shapes are meant to cover earlier ones, as a
 * coin's face covers its rim.
 */
#include "engine/ui/UIIcons.hpp"

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Scales the colour channels only; alpha is kept, so a see-through icon stays evenly see-through.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

std::vector<UIShape> UIIcons::Coin() {
    const Color gold = Color::FromBytes(247, 197, 49);
    const Color rim = Color::FromBytes(214, 150, 24);
    return {
        UIShape::Circle({0, -0.03f}, 0.47f, rim),
        UIShape::Circle({0, 0}, 0.45f, gold),
        UIShape::Ring({0, 0}, 0.33f, 0.06f, rim),
        UIShape::Line({{-0.05f, 0.2f}, {-0.05f, -0.2f}}, 0.08f, rim),
        UIShape::Line({{-0.2f, 0.24f}, {-0.3f, 0.08f}}, 0.06f, Color{1, 1, 1, 0.7f}),
    };
}

std::vector<UIShape> UIIcons::Diamond() {
    const Color body = Color::FromBytes(80, 214, 240);
    const Color light = Color::FromBytes(186, 244, 255);
    const Color shade = Color::FromBytes(40, 160, 210);
    return {
        UIShape::Polygon({{-0.46f, 0.14f}, {-0.26f, 0.4f}, {0.26f, 0.4f}, {0.46f, 0.14f}, {0, -0.45f}}, body),
        UIShape::Polygon({{-0.26f, 0.4f}, {0.26f, 0.4f}, {0.16f, 0.14f}, {-0.16f, 0.14f}}, light),
        UIShape::Polygon({{0.16f, 0.14f}, {0.46f, 0.14f}, {0, -0.45f}}, shade),
    };
}

std::vector<UIShape> UIIcons::Key(Color color) {
    const Color dark = Darker(color, 0.75f);
    // The shaft starts at x = -0.08, which is the ring's centre plus its radius (-0.25 + 0.17), so
    // bow and shaft join without a gap.
    return {
        UIShape::Line({{-0.08f, 0}, {0.46f, 0}}, 0.11f, color),
        UIShape::Line({{0.3f, 0}, {0.3f, -0.17f}}, 0.09f, color),
        UIShape::Line({{0.43f, 0}, {0.43f, -0.2f}}, 0.09f, color),
        UIShape::Ring({-0.25f, 0}, 0.17f, 0.1f, color),
        UIShape::Circle({-0.25f, 0}, 0.05f, dark),
    };
}

std::vector<UIShape> UIIcons::Lock(Color color) {
    std::vector<Vector2> shackle;
    // Thirteen points trace the upper half of an ellipse from right to left: i = 0 gives (0.22,
    // 0.08), i = 6 the top at (0, 0.34), i = 12 (-0.22, 0.08).
    for (int i = 0; i <= 12; ++i) {
        const float a = kPi * i / 12;
        shackle.push_back({0.22f * std::cos(a), 0.08f + 0.26f * std::sin(a)});
    }
    // Straight legs carry both ends down to -0.02, below the body's top edge at 0.1, so the body,
    // listed after the shackle, hides them.
    shackle.insert(shackle.begin(), Vector2{0.22f, -0.02f});
    shackle.push_back({-0.22f, -0.02f});
    return {
        UIShape::Line(shackle, 0.09f, Darker(color, 0.8f)),
        UIShape::Box(Rect::FromMinMax({-0.36f, -0.46f}, {0.36f, 0.1f}), 0.08f, color),
        UIShape::Circle({0, -0.16f}, 0.07f, Darker(color, 0.55f)),
        UIShape::Line({{0, -0.16f}, {0, -0.3f}}, 0.05f, Darker(color, 0.55f)),
    };
}

namespace {

std::vector<Vector2> StarPoints(float outer, float inner) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and turns 36 degrees a step, even steps on the outer radius and odd
        // ones on the inner.
        const float a = kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        // Five points reach higher than they hang, so the star is lowered: with outer 0.48 it
        // spans about -0.42 to 0.45.
        points.push_back({r * std::cos(a), r * std::sin(a) - 0.03f});
    }
    return points;
}

}  // namespace

std::vector<UIShape> UIIcons::Star(Color color) { return {UIShape::Polygon(StarPoints(0.48f, 0.2f), color)}; }

std::vector<UIShape> UIIcons::EmptyStar(Color outline, Color fill) {
    std::vector<UIShape> shapes;
    if (fill.a > 0) shapes.push_back(UIShape::Polygon(StarPoints(0.44f, 0.18f), fill));
    // The points don't repeat the first one, so the closed flag has to draw the last edge.
    shapes.push_back(UIShape::Line(StarPoints(0.44f, 0.18f), 0.06f, outline, true));
    return shapes;
}

std::vector<UIShape> UIIcons::Play(Color color) {
    // The tip reaches further right than the base does left, which keeps the centroid near the
    // middle: (-0.25 + 0.38 - 0.25) / 3 = -0.04.
    return {UIShape::Polygon({{-0.25f, 0.35f}, {0.38f, 0}, {-0.25f, -0.35f}}, color)};
}

std::vector<UIShape> UIIcons::Back(Color color) {
    return {UIShape::Line({{0.32f, 0}, {-0.3f, 0}}, 0.12f, color),
            UIShape::Line({{-0.02f, 0.3f}, {-0.32f, 0}, {-0.02f, -0.3f}}, 0.12f, color)};
}

std::vector<UIShape> UIIcons::Close(Color color) {
    return {UIShape::Line({{-0.3f, 0.3f}, {0.3f, -0.3f}}, 0.12f, color),
            UIShape::Line({{-0.3f, -0.3f}, {0.3f, 0.3f}}, 0.12f, color)};
}

std::vector<UIShape> UIIcons::Check(Color color) {
    return {UIShape::Line({{-0.32f, 0}, {-0.08f, -0.26f}, {0.34f, 0.26f}}, 0.12f, color)};
}

}  // namespace velmora
