#include "game/screens/MenuArt.hpp"

#include <cmath>
#include <numbers>

#include "engine/render/Rect.hpp"

namespace velmora::menu_art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// Points on an arc of a circle, angles in degrees.
std::vector<Vector2> Arc(Vector2 centre, float radius, float fromDegrees, float toDegrees, int steps = 16) {
    std::vector<Vector2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps) * kPi / 180;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
}

UIShape Box(float x0, float y0, float x1, float y1, float corner, Color color) {
    return UIShape::Box(Rect::FromMinMax({x0, y0}, {x1, y1}), corner, color);
}

}  // namespace

std::vector<UIShape> Gear(Color color) {
    std::vector<UIShape> gear;
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * i / 4;
        const Vector2 d{std::cos(a), std::sin(a)};
        gear.push_back(UIShape::Line({d * 0.2f, d * 0.44f}, 0.16f, color));
    }
    gear.push_back(UIShape::Circle({0, 0}, 0.33f, color));
    gear.push_back(UIShape::Circle({0, 0}, 0.13f, Darker(color, 0.55f)));
    return gear;
}

std::vector<UIShape> Calendar() {
    const Color page = Color::FromBytes(255, 252, 244);
    const Color red = Color::FromBytes(230, 74, 60);
    const Color ink = Color::FromBytes(70, 160, 80);
    return {
        Box(-0.42f, -0.44f, 0.42f, 0.36f, 0.08f, Color::FromBytes(170, 150, 130)),
        Box(-0.4f, -0.4f, 0.4f, 0.36f, 0.08f, page),
        Box(-0.4f, 0.14f, 0.4f, 0.36f, 0.08f, red),
        UIShape::Line({{-0.2f, 0.44f}, {-0.2f, 0.26f}}, 0.08f, Color::FromBytes(90, 90, 100)),
        UIShape::Line({{0.2f, 0.44f}, {0.2f, 0.26f}}, 0.08f, Color::FromBytes(90, 90, 100)),
        UIShape::Line({{-0.2f, -0.12f}, {-0.05f, -0.26f}, {0.22f, 0.02f}}, 0.09f, ink),
    };
}

std::vector<UIShape> Trophy() {
    const Color gold = Color::FromBytes(255, 200, 50);
    const Color dark = Color::FromBytes(214, 140, 20);
    std::vector<Vector2> cup = Arc({0, 0.12f}, 0.28f, 180, 360);
    cup.insert(cup.begin(), Vector2{-0.28f, 0.4f});
    cup.push_back({0.28f, 0.4f});
    return {
        UIShape::Line(Arc({-0.28f, 0.2f}, 0.12f, 90, 270), 0.06f, dark),
        UIShape::Line(Arc({0.28f, 0.2f}, 0.12f, -90, 90), 0.06f, dark),
        UIShape::Polygon(cup, gold),
        UIShape::Box(Rect::FromMinMax({-0.06f, -0.3f}, {0.06f, -0.14f}), 0.02f, dark),
        Box(-0.22f, -0.44f, 0.22f, -0.3f, 0.04f, dark),
        UIShape::Polygon({{-0.1f, 0.34f}, {-0.04f, 0.34f}, {-0.1f, 0.0f}}, Color{1, 1, 1, 0.5f}),
    };
}

std::vector<UIShape> Shirt() {
    const Color cloth = Color::FromBytes(90, 170, 255);
    return {
        UIShape::Polygon({{-0.14f, 0.4f}, {-0.44f, 0.26f}, {-0.34f, 0.04f}, {-0.24f, 0.1f}, {-0.24f, -0.42f},
                          {0.24f, -0.42f}, {0.24f, 0.1f}, {0.34f, 0.04f}, {0.44f, 0.26f}, {0.14f, 0.4f},
                          {0, 0.3f}},
                         cloth),
        UIShape::Line({{-0.14f, 0.4f}, {0, 0.3f}, {0.14f, 0.4f}}, 0.05f, Darker(cloth, 0.7f)),
        UIShape::Circle({0, 0}, 0.09f, Color::FromBytes(255, 220, 90)),
    };
}

std::vector<UIShape> NoAds() {
    const Color red = Color::FromBytes(235, 60, 60);
    return {
        UIShape::Circle({0, 0}, 0.44f, Color::White()),
        Box(-0.28f, -0.16f, 0.28f, 0.16f, 0.05f, Color::FromBytes(60, 70, 100)),
        UIShape::Polygon({{-0.08f, 0.09f}, {-0.08f, -0.09f}, {0.1f, 0}}, Color::White()),
        UIShape::Ring({0, 0}, 0.4f, 0.09f, red),
        UIShape::Line({{-0.28f, -0.28f}, {0.28f, 0.28f}}, 0.09f, red),
    };
}

std::vector<UIShape> Pencil() {
    const Color wood = Color::FromBytes(255, 206, 84);
    const Color lead = Color::FromBytes(60, 56, 70);
    return {
        // A pencil drawn from its tip at the lower left up to its eraser, over a ruled line.
        UIShape::Line({{-0.4f, -0.4f}, {0.4f, -0.4f}}, 0.06f, Color::White()),
        UIShape::Polygon({{-0.36f, -0.3f}, {-0.26f, -0.06f}, {-0.12f, -0.2f}}, Color::FromBytes(250, 226, 180)),
        UIShape::Polygon({{-0.36f, -0.3f}, {-0.31f, -0.18f}, {-0.24f, -0.25f}}, lead),
        UIShape::Polygon({{-0.26f, -0.06f}, {0.18f, 0.38f}, {0.32f, 0.24f}, {-0.12f, -0.2f}}, wood),
        UIShape::Polygon({{0.18f, 0.38f}, {0.26f, 0.46f}, {0.4f, 0.32f}, {0.32f, 0.24f}}, Color::FromBytes(240, 120, 140)),
    };
}

std::vector<UIShape> LevelStack() {
    // Three level cards fanned out, the front one with a little landscape.
    const Color edge = Color::FromBytes(90, 60, 30);
    return {
        Box(-0.3f, -0.14f, 0.22f, 0.3f, 0.05f, Color::FromBytes(250, 226, 180)),
        Box(-0.26f, -0.22f, 0.3f, 0.24f, 0.05f, Color::FromBytes(255, 240, 210)),
        Box(-0.22f, -0.32f, 0.38f, 0.16f, 0.05f, Color::White()),
        UIShape::Polygon({{-0.18f, -0.28f}, {0.0f, -0.06f}, {0.12f, -0.18f}, {0.34f, -0.28f}}, Color::FromBytes(96, 176, 84)),
        UIShape::Circle({0.22f, 0.06f}, 0.05f, Color::FromBytes(255, 200, 60)),
        UIShape::Line({{-0.22f, -0.32f}, {0.38f, -0.32f}, {0.38f, 0.16f}, {-0.22f, 0.16f}}, 0.03f, edge, true),
    };
}

std::vector<UIShape> Speaker(Color color, bool on) {
    std::vector<UIShape> speaker{
        UIShape::Polygon({{-0.38f, 0.13f}, {-0.2f, 0.13f}, {0.04f, 0.36f}, {0.04f, -0.36f}, {-0.2f, -0.13f},
                          {-0.38f, -0.13f}},
                         color),
    };
    if (on) {
        speaker.push_back(UIShape::Line(Arc({0.04f, 0}, 0.16f, -45, 45, 8), 0.06f, color));
        speaker.push_back(UIShape::Line(Arc({0.04f, 0}, 0.3f, -50, 50, 10), 0.06f, color));
    } else {
        const Color red = Color::FromBytes(235, 70, 60);
        speaker.push_back(UIShape::Line({{0.14f, 0.16f}, {0.42f, -0.16f}}, 0.08f, red));
        speaker.push_back(UIShape::Line({{0.14f, -0.16f}, {0.42f, 0.16f}}, 0.08f, red));
    }
    return speaker;
}

std::vector<UIShape> Target(Color color, bool on) {
    std::vector<UIShape> target{
        UIShape::Ring({-0.04f, -0.04f}, 0.34f, 0.07f, color),
        UIShape::Ring({-0.04f, -0.04f}, 0.2f, 0.07f, color),
        UIShape::Circle({-0.04f, -0.04f}, 0.07f, color),
        UIShape::Line({{-0.04f, -0.04f}, {0.36f, 0.36f}}, 0.06f, color),
        UIShape::Polygon({{0.28f, 0.28f}, {0.46f, 0.32f}, {0.38f, 0.4f}}, color),
        UIShape::Polygon({{0.28f, 0.28f}, {0.32f, 0.46f}, {0.4f, 0.38f}}, color),
    };
    if (!on) target.push_back(UIShape::Line({{-0.42f, -0.42f}, {0.44f, 0.44f}}, 0.08f, Color::FromBytes(235, 70, 60)));
    return target;
}

// A bow's arc of guide dots, growing towards the target.
std::vector<UIShape> GuideDots(Color color, bool on) {
    std::vector<UIShape> dots;
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        const Vector2 at{-0.38f + 0.76f * t, -0.3f + 0.9f * t - 0.62f * t * t};
        dots.push_back(UIShape::Circle(at, 0.05f + 0.035f * t, color));
    }
    if (!on) dots.push_back(UIShape::Line({{-0.42f, -0.42f}, {0.44f, 0.44f}}, 0.08f, Color::FromBytes(235, 70, 60)));
    return dots;
}

// Two calm waves: motion, struck through when the player asked for less of it.
std::vector<UIShape> Waves(Color color, bool on) {
    std::vector<UIShape> waves;
    for (const float y : {0.14f, -0.14f}) {
        std::vector<Vector2> line;
        for (int i = 0; i <= 8; ++i) {
            const float x = -0.4f + 0.1f * static_cast<float>(i);
            line.push_back({x, y + ((i % 2) ? 0.08f : -0.08f)});
        }
        waves.push_back(UIShape::Line(line, 0.07f, color));
    }
    if (!on) waves.push_back(UIShape::Line({{-0.42f, -0.42f}, {0.44f, 0.44f}}, 0.08f, Color::FromBytes(235, 70, 60)));
    return waves;
}

std::vector<UIShape> Letters(Color color, bool) {
    const auto letterA = [&](Vector2 foot, float height, float width) {
        const float half = height * 0.38f;
        return std::vector<UIShape>{
            UIShape::Line({{foot.x - half, foot.y}, {foot.x, foot.y + height}, {foot.x + half, foot.y}}, width, color),
            UIShape::Line({{foot.x - half * 0.55f, foot.y + height * 0.38f}, {foot.x + half * 0.55f, foot.y + height * 0.38f}}, width * 0.8f,
                          color)};
    };
    std::vector<UIShape> letters = letterA({-0.24f, -0.3f}, 0.42f, 0.06f);
    for (UIShape& stroke : letterA({0.16f, -0.36f}, 0.76f, 0.09f)) letters.push_back(std::move(stroke));
    return letters;
}

// A speed dial: its arc, the needle and the hub.
std::vector<UIShape> Gauge(Color color, bool on) {
    std::vector<Vector2> arc;
    for (int i = 0; i <= 10; ++i) {
        const float angle = Mathf::Deg2Rad * (200 - 22 * static_cast<float>(i));
        arc.push_back({0.38f * std::cos(angle), -0.08f + 0.38f * std::sin(angle)});
    }
    std::vector<UIShape> gauge{
        UIShape::Line(arc, 0.08f, color),
        UIShape::Line({{0, -0.08f}, {0.2f, 0.16f}}, 0.08f, color),
        UIShape::Circle({0, -0.08f}, 0.08f, color),
    };
    if (!on) gauge.push_back(UIShape::Line({{-0.42f, -0.42f}, {0.44f, 0.44f}}, 0.08f, Color::FromBytes(235, 70, 60)));
    return gauge;
}

std::vector<UIShape> Note(Color color, bool on) {
    std::vector<UIShape> note{
        UIShape::Circle({-0.2f, -0.26f}, 0.13f, color),
        UIShape::Circle({0.24f, -0.18f}, 0.13f, color),
        UIShape::Line({{-0.09f, -0.24f}, {-0.09f, 0.34f}}, 0.07f, color),
        UIShape::Line({{0.35f, -0.16f}, {0.35f, 0.42f}}, 0.07f, color),
        UIShape::Line({{-0.09f, 0.3f}, {0.35f, 0.38f}}, 0.12f, color),
    };
    if (!on) note.push_back(UIShape::Line({{-0.42f, -0.42f}, {0.44f, 0.44f}}, 0.08f, Color::FromBytes(235, 70, 60)));
    return note;
}

std::vector<UIShape> Crown() {
    const Color gold = Color::FromBytes(255, 206, 60);
    const Color dark = Color::FromBytes(210, 140, 30);
    return {
        UIShape::Polygon({{-0.42f, -0.22f}, {-0.46f, 0.3f}, {-0.22f, 0.06f}, {0, 0.4f}, {0.22f, 0.06f}, {0.46f, 0.3f},
                          {0.42f, -0.22f}},
                         gold),
        Box(-0.44f, -0.38f, 0.44f, -0.2f, 0.05f, dark),
        UIShape::Circle({0, -0.29f}, 0.06f, Color::FromBytes(230, 60, 90)),
        UIShape::Circle({-0.26f, -0.29f}, 0.045f, Color::FromBytes(80, 200, 240)),
        UIShape::Circle({0.26f, -0.29f}, 0.045f, Color::FromBytes(80, 200, 240)),
        UIShape::Circle({-0.46f, 0.32f}, 0.06f, gold),
        UIShape::Circle({0, 0.42f}, 0.06f, gold),
        UIShape::Circle({0.46f, 0.32f}, 0.06f, gold),
    };
}

std::vector<UIShape> Chest() {
    const Color wood = Color::FromBytes(170, 96, 44);
    const Color dark = Color::FromBytes(110, 60, 28);
    const Color band = Color::FromBytes(250, 200, 60);
    return {
        Box(-0.44f, -0.38f, 0.44f, 0.06f, 0.05f, wood),
        UIShape::Polygon(Arc({0, 0.06f}, 0.44f, 0, 180, 18), Darker(wood, 1.1f)),
        UIShape::Line({{-0.44f, 0.06f}, {0.44f, 0.06f}}, 0.05f, dark),
        UIShape::Line({{-0.26f, -0.38f}, {-0.26f, 0.4f}}, 0.07f, band),
        UIShape::Line({{0.26f, -0.38f}, {0.26f, 0.4f}}, 0.07f, band),
        Box(-0.08f, -0.12f, 0.08f, 0.12f, 0.03f, band),
        UIShape::Circle({0, 0}, 0.03f, dark),
        UIShape::Circle({-0.12f, 0.3f}, 0.06f, Color::FromBytes(255, 236, 120)),
        UIShape::Circle({0.1f, 0.36f}, 0.05f, Color::FromBytes(255, 236, 120)),
    };
}

std::vector<UIShape> Skull() {
    const Color bone = Color::FromBytes(245, 240, 226);
    const Color ink = Color::FromBytes(60, 40, 50);
    return {
        UIShape::Line({{-0.42f, -0.42f}, {0.42f, 0.42f}}, 0.08f, Color::FromBytes(150, 96, 50)),
        UIShape::Line({{0.42f, -0.42f}, {-0.42f, 0.42f}}, 0.08f, Color::FromBytes(150, 96, 50)),
        UIShape::Circle({0, 0.06f}, 0.3f, bone),
        Box(-0.17f, -0.3f, 0.17f, -0.08f, 0.05f, bone),
        UIShape::Circle({-0.12f, 0.06f}, 0.08f, ink),
        UIShape::Circle({0.12f, 0.06f}, 0.08f, ink),
        UIShape::Polygon({{0, -0.04f}, {-0.04f, -0.12f}, {0.04f, -0.12f}}, ink),
        UIShape::Line({{-0.06f, -0.3f}, {-0.06f, -0.2f}}, 0.03f, ink),
        UIShape::Line({{0.06f, -0.3f}, {0.06f, -0.2f}}, 0.03f, ink),
    };
}

std::vector<UIShape> Home(Color color) {
    return {
        UIShape::Polygon({{-0.44f, 0.04f}, {0, 0.42f}, {0.44f, 0.04f}}, color),
        Box(-0.3f, -0.4f, 0.3f, 0.06f, 0.03f, color),
        Box(-0.09f, -0.4f, 0.09f, -0.1f, 0.02f, Darker(color, 0.6f)),
    };
}

std::vector<UIShape> Hourglass() {
    const Color frame = Color::FromBytes(150, 96, 50);
    const Color sand = Color::FromBytes(250, 200, 80);
    const Color glass = Color{1, 1, 1, 0.6f};
    return {
        UIShape::Polygon({{-0.26f, 0.36f}, {0.26f, 0.36f}, {0.04f, 0}, {0.26f, -0.36f}, {-0.26f, -0.36f}, {-0.04f, 0}},
                         glass),
        UIShape::Polygon({{-0.14f, 0.18f}, {0.14f, 0.18f}, {0, 0.02f}}, sand),
        UIShape::Polygon({{-0.22f, -0.34f}, {0.22f, -0.34f}, {0, -0.16f}}, sand),
        Box(-0.34f, 0.36f, 0.34f, 0.46f, 0.03f, frame),
        Box(-0.34f, -0.46f, 0.34f, -0.36f, 0.03f, frame),
    };
}

std::vector<UIShape> Cloud(Color color) {
    return {
        UIShape::Circle({-0.25f, -0.08f}, 0.2f, color),
        UIShape::Circle({0.02f, 0.06f}, 0.28f, color),
        UIShape::Circle({0.28f, -0.08f}, 0.19f, color),
        Box(-0.42f, -0.28f, 0.44f, -0.06f, 0.11f, color),
    };
}

std::vector<UIShape> Landscape(Color sun, Color far, Color near) {
    const Vector2 at{0.3f, 0.28f};
    std::vector<UIShape> land{
        UIShape::Circle(at, 0.2f, Color{sun.r, sun.g, sun.b, 0.18f}),
        UIShape::Circle(at, 0.13f, Color{sun.r, sun.g, sun.b, 0.35f}),
        UIShape::Circle(at, 0.085f, sun),
    };
    land.push_back(UIShape::Polygon({{-0.5f, -0.5f}, {-0.5f, -0.08f}, {-0.36f, 0.02f}, {-0.2f, -0.06f}, {-0.04f, 0.06f},
                                     {0.12f, -0.04f}, {0.28f, 0.04f}, {0.42f, -0.05f}, {0.5f, 0.0f}, {0.5f, -0.5f}},
                                    far));
    land.push_back(UIShape::Polygon({{-0.5f, -0.5f}, {-0.5f, -0.22f}, {-0.3f, -0.14f}, {-0.1f, -0.24f}, {0.1f, -0.15f},
                                     {0.3f, -0.24f}, {0.5f, -0.16f}, {0.5f, -0.5f}},
                                    near));
    return land;
}

std::vector<UIShape> Castle(Color color) {
    std::vector<UIShape> castle{
        Box(-0.3f, -0.5f, 0.3f, 0.05f, 0, color),
        Box(-0.42f, -0.5f, -0.24f, 0.25f, 0, color),
        Box(0.24f, -0.5f, 0.42f, 0.25f, 0, color),
        Box(-0.09f, -0.5f, 0.09f, 0.38f, 0, color),
        UIShape::Polygon({{-0.46f, 0.25f}, {-0.33f, 0.45f}, {-0.2f, 0.25f}}, Darker(color, 0.8f)),
        UIShape::Polygon({{0.2f, 0.25f}, {0.33f, 0.45f}, {0.46f, 0.25f}}, Darker(color, 0.8f)),
        UIShape::Polygon({{-0.12f, 0.38f}, {0, 0.5f}, {0.12f, 0.38f}}, Darker(color, 0.8f)),
    };
    for (float x = -0.28f; x < 0.3f; x += 0.12f) castle.push_back(Box(x, 0.05f, x + 0.06f, 0.11f, 0, color));
    castle.push_back(UIShape::Polygon(Arc({0, -0.36f}, 0.08f, 0, 180, 10), Darker(color, 0.6f)));
    castle.push_back(Box(-0.08f, -0.5f, 0.08f, -0.36f, 0, Darker(color, 0.6f)));
    return castle;
}

std::vector<UIShape> GoldPile() {
    const Color gold = Color::FromBytes(250, 196, 50);
    const Color rim = Color::FromBytes(205, 140, 30);
    std::vector<UIShape> pile{UIShape::Polygon(Arc({0, -0.5f}, 0.5f, 0, 180, 24), rim),
                              UIShape::Polygon(Arc({0, -0.5f}, 0.46f, 0, 180, 24), gold)};
    for (const Vector2 c : {Vector2{-0.22f, -0.2f}, Vector2{0.05f, -0.1f}, Vector2{0.25f, -0.25f}, Vector2{-0.05f, -0.32f}}) {
        pile.push_back(UIShape::Circle(c, 0.06f, Color::FromBytes(255, 240, 140)));
    }
    return pile;
}

std::vector<UIShape> Pines(Color color) {
    std::vector<UIShape> pines;
    const float xs[] = {-0.42f, -0.26f, -0.1f, 0.08f, 0.24f, 0.4f};
    const float hs[] = {0.7f, 0.9f, 0.6f, 0.85f, 0.65f, 0.8f};
    for (int i = 0; i < 6; ++i) {
        const float x = xs[i], top = -0.5f + hs[i];
        pines.push_back(UIShape::Polygon({{x - 0.1f, -0.5f}, {x, top}, {x + 0.1f, -0.5f}}, i % 2 ? color : Darker(color, 0.85f)));
    }
    return pines;
}

}  // namespace velmora::menu_art
