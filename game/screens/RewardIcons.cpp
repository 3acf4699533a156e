/*
 * Draws small pictures as lists of flat shapes. The coordinates centre on the origin with y
 * upwards and reach about half a unit each way, and a later shape lies over an earlier one, so the
 * order of a list is part of the drawing. Helpers make arcs, arrows and joined lists, the picture
 * functions use them, and the exported functions gather the results in the order callers index by.
 * No picture is kept between calls: each call builds its shapes again.
 */
#include "game/screens/RewardIcons.hpp"

#include <cmath>
#include <numbers>

#include "engine/ui/UIIcons.hpp"

namespace velmora::reward_icons {

namespace {

// Held as a float so the angle arithmetic in ArcPoints stays in single precision.
constexpr float kPi = std::numbers::pi_v<float>;

// Where a colour has a dark partner, the dark one mostly serves as a rim or a shaded part: a
// larger or shifted copy of the shape goes underneath in the dark colour.
constexpr Color kWood = Color::FromBytes(150, 96, 52);
constexpr Color kWoodDark = Color::FromBytes(104, 62, 30);
constexpr Color kSteel = Color::FromBytes(196, 206, 220);
constexpr Color kFeather = Color::FromBytes(232, 64, 64);
constexpr Color kGold = Color::FromBytes(255, 200, 50);
constexpr Color kGoldDark = Color::FromBytes(214, 140, 20);
constexpr Color kInk = Color::FromBytes(60, 42, 30);
constexpr Color kLava = Color::FromBytes(255, 110, 30);
constexpr Color kLavaDark = Color::FromBytes(200, 50, 20);
constexpr Color kWater = Color::FromBytes(70, 170, 255);
constexpr Color kGreen = Color::FromBytes(80, 200, 90);
constexpr Color kGreenDark = Color::FromBytes(34, 140, 60);
constexpr Color kMonster = Color::FromBytes(130, 200, 80);
constexpr Color kMonsterDark = Color::FromBytes(70, 130, 40);
constexpr Color kPink = Color::FromBytes(255, 140, 190);
constexpr Color kWhite = Color::White();

// Points along a circle, with angles counter-clockwise from the positive x axis. Both ends are
// included, so the default 16 steps give 17 points. `steps` is a divisor and has to be at least 1;
// a `toDegrees` below `fromDegrees` runs the arc clockwise.
std::vector<Vector2> ArcPoints(Vector2 centre, float radius, float fromDegrees, float toDegrees, int steps = 16) {
    std::vector<Vector2> points;
    for (int i = 0; i <= steps; ++i) {
        // The product is already a float when it is divided by the int `steps`, so no fraction is
        // lost. From 90 to 270 in 16 steps, i = 1 gives 101.25 degrees and i = 8 gives 180.
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps) * kPi / 180;
        points.push_back(centre + Vector2{radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// Copies `more` to the end, which puts it on top of the shapes already there. The two must be
// different vectors, since a vector can't insert a range of its own elements.
void Append(Sprite& into, const Sprite& more) { into.insert(into.end(), more.begin(), more.end()); }

// An arrow from `tail` to `tip`, its head and fletching in proportion.
void Arrow(Sprite& s, Vector2 tail, Vector2 tip, float scale = 1) {
    // The ends must differ, as equal points give no direction. `side` is `along` turned a quarter
    // counter-clockwise, so the offsets below hold for an arrow at an angle.
    const Vector2 along = (tip - tail).normalized();
    const Vector2 side{-along.y, along.x};
    // The shaft stops 0.1 short of the tip, inside the 0.16 long head. The head is already 0.05
    // wide on either side there, so it hides the shaft's end and the point stays sharp.
    s.push_back(UIShape::Line({tail, tip - along * (0.1f * scale)}, 0.05f * scale, kWood));
    s.push_back(UIShape::Polygon({tip, tip - along * (0.16f * scale) + side * (0.08f * scale),
                                  tip - along * (0.16f * scale) - side * (0.08f * scale)},
                                 kSteel));
    // A kite that starts at the tail, is widest 0.14 along the shaft and closes at 0.2. It goes on
    // after the shaft and covers its end.
    s.push_back(UIShape::Polygon({tail, tail + along * (0.14f * scale) + side * (0.08f * scale),
                                  tail + along * (0.2f * scale), tail + along * (0.14f * scale) - side * (0.08f * scale)},
                                 kFeather));
}

Sprite Arrows() {
    Sprite s;
    Arrow(s, {-0.4f, -0.3f}, {0.4f, 0.36f});
    // The 0.8 thins the shaft and shrinks the head and fletching; the length still comes from the
    // two end points.
    Arrow(s, {-0.42f, -0.05f}, {0.3f, 0.44f}, 0.8f);
    // The bow: an arc from about (-0.36, -0.29) to (0.29, 0.36) that bulges to the lower right.
    // Added last, it crosses over the arrows.
    s.push_back(UIShape::Line(ArcPoints({-0.5f, 0.5f}, 0.8f, -80, -10), 0.06f, kWoodDark));
    return s;
}

// The dark circle is 0.02 larger and 0.04 lower than the body, so it shows as a 0.06 shadow below
// (-0.46 against -0.40) and not at all at the top (0.38 against 0.40). The pupils sit 0.02 nearer
// the middle than the whites, which makes the monster squint, and the teeth have to follow the
// mouth they lie on.
Sprite Monster() {
    return {
        UIShape::Circle({0, -0.04f}, 0.42f, kMonsterDark),
        UIShape::Circle({0, 0}, 0.4f, kMonster),
        UIShape::Polygon({{-0.3f, 0.28f}, {-0.22f, 0.5f}, {-0.12f, 0.34f}}, kMonsterDark),
        UIShape::Polygon({{0.3f, 0.28f}, {0.22f, 0.5f}, {0.12f, 0.34f}}, kMonsterDark),
        UIShape::Circle({-0.14f, 0.08f}, 0.1f, kWhite),
        UIShape::Circle({0.14f, 0.08f}, 0.1f, kWhite),
        UIShape::Circle({-0.12f, 0.06f}, 0.05f, kInk),
        UIShape::Circle({0.12f, 0.06f}, 0.05f, kInk),
        UIShape::Polygon({{-0.2f, -0.16f}, {0.2f, -0.16f}, {0, -0.3f}}, kInk),
        UIShape::Polygon({{-0.12f, -0.16f}, {-0.06f, -0.16f}, {-0.09f, -0.22f}}, kWhite),
        UIShape::Polygon({{0.06f, -0.16f}, {0.12f, -0.16f}, {0.09f, -0.22f}}, kWhite),
    };
}

// The rim uses the same shifted circle as the monster's shadow. The long hand points straight up
// and the short one to nearly four o'clock; the red hub comes after both to cover their joint. The
// four hour dots lie 0.28 out, within the 0.34 face.
Sprite Clock() {
    return {
        UIShape::Circle({0, -0.03f}, 0.44f, Color::FromBytes(70, 110, 180)),
        UIShape::Circle({0, 0}, 0.42f, Color::FromBytes(110, 160, 235)),
        UIShape::Circle({0, 0}, 0.34f, kWhite),
        UIShape::Line({{0, 0}, {0, 0.24f}}, 0.06f, kInk),
        UIShape::Line({{0, 0}, {0.17f, -0.08f}}, 0.06f, kInk),
        UIShape::Circle({0, 0}, 0.05f, kFeather),
        UIShape::Circle({0, 0.28f}, 0.025f, kInk),
        UIShape::Circle({0, -0.28f}, 0.025f, kInk),
        UIShape::Circle({0.28f, 0}, 0.025f, kInk),
        UIShape::Circle({-0.28f, 0}, 0.025f, kInk),
    };
}

// The pole's foot at -0.08 is below the dark hill's top at -0.05, and the pole is added after the
// hills, so it looks planted rather than floating. The flag's edge at x -0.08 overlaps the pole at
// -0.1, leaving no gap.
Sprite FlagOnHill() {
    return {
        UIShape::Polygon({{-0.48f, -0.42f}, {-0.1f, -0.05f}, {0.48f, -0.42f}}, kGreenDark),
        UIShape::Polygon({{-0.4f, -0.42f}, {-0.1f, -0.12f}, {0.3f, -0.42f}}, kGreen),
        UIShape::Line({{-0.1f, -0.08f}, {-0.1f, 0.46f}}, 0.05f, kWoodDark),
        UIShape::Polygon({{-0.08f, 0.46f}, {0.4f, 0.32f}, {-0.08f, 0.16f}}, kFeather),
    };
}

Sprite Checklist() {
    Sprite s{
        UIShape::Box({-0.36f, -0.46f, 0.72f, 0.92f}, 0.08f, Color::FromBytes(180, 140, 90)),
        UIShape::Box({-0.31f, -0.41f, 0.62f, 0.8f}, 0.05f, Color::FromBytes(255, 250, 236)),
        UIShape::Box({-0.14f, 0.36f, 0.28f, 0.12f}, 0.04f, kWoodDark),
    };
    // The lines sit at y 0.2, -0.02 and -0.24. A tick reaches 0.06 up and down, so the lowest ends
    // at -0.30, still on the paper, which runs from -0.41 to 0.39.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.2f - 0.22f * static_cast<float>(i);
        s.push_back(UIShape::Line({{-0.22f, y}, {-0.16f, y - 0.06f}, {-0.06f, y + 0.06f}}, 0.04f, kGreenDark));
        s.push_back(UIShape::Line({{0.0f, y}, {0.2f, y}}, 0.04f, Color::FromBytes(150, 130, 110)));
    }
    return s;
}

Sprite ThreeModes() {
    Sprite s;
    // The princess's crown, the treasure and a monster's eye: the three modes side by side.
    s.push_back(UIShape::Circle({-0.28f, 0.14f}, 0.2f, kPink));
    s.push_back(UIShape::Polygon({{-0.42f, 0.2f}, {-0.38f, 0.4f}, {-0.28f, 0.28f}, {-0.18f, 0.4f}, {-0.14f, 0.2f}}, kGold));
    s.push_back(UIShape::Box({0.06f, 0.0f, 0.38f, 0.3f}, 0.05f, kWood));
    s.push_back(UIShape::Box({0.06f, 0.18f, 0.38f, 0.06f}, 0.02f, kGoldDark));
    // The lock is centred on the chest: the box starts at 0.06 and is 0.38 wide, so its middle is
    // at 0.25.
    s.push_back(UIShape::Circle({0.25f, 0.14f}, 0.05f, kGold));
    // The monster is only a head with one eye; white and pupil share a centre 0.02 above the
    // head's.
    s.push_back(UIShape::Circle({0, -0.24f}, 0.2f, kMonster));
    s.push_back(UIShape::Circle({0, -0.22f}, 0.08f, kWhite));
    s.push_back(UIShape::Circle({0, -0.22f}, 0.04f, kInk));
    return s;
}

// The handles are half circles: 90 to 270 degrees passes through 180 and bulges left, -90 to 90
// bulges right. The cup follows them so that it covers their upper ends.
Sprite Trophy() {
    return {
        UIShape::Line(ArcPoints({-0.26f, 0.16f}, 0.14f, 90, 270), 0.06f, kGoldDark),
        UIShape::Line(ArcPoints({0.26f, 0.16f}, 0.14f, -90, 90), 0.06f, kGoldDark),
        UIShape::Polygon({{-0.3f, 0.42f}, {0.3f, 0.42f}, {0.22f, 0.02f}, {0.06f, -0.1f}, {-0.06f, -0.1f}, {-0.22f, 0.02f}},
                         kGold),
        UIShape::Polygon({{-0.18f, 0.38f}, {-0.08f, 0.38f}, {-0.12f, 0.08f}}, Color::FromBytes(255, 240, 170)),
        UIShape::Box({-0.06f, -0.26f, 0.12f, 0.18f}, 0.02f, kGoldDark),
        UIShape::Box({-0.24f, -0.44f, 0.48f, 0.18f}, 0.05f, kWoodDark),
        UIShape::Box({-0.12f, -0.39f, 0.24f, 0.07f}, 0.02f, kGold),
    };
}

// The play sign is level with the middle of the glass, which runs from -0.24 to 0.28 and so
// centres on 0.02. Its corners average about -0.01 in x, which makes it look centred although its
// extent is not.
Sprite VideoScreen() {
    return {
        UIShape::Box({-0.44f, -0.3f, 0.88f, 0.64f}, 0.1f, Color::FromBytes(60, 70, 100)),
        UIShape::Box({-0.38f, -0.24f, 0.76f, 0.52f}, 0.06f, Color::FromBytes(120, 200, 255)),
        UIShape::Polygon({{-0.1f, 0.16f}, {0.16f, 0.02f}, {-0.1f, -0.12f}}, kWhite),
        UIShape::Box({-0.2f, -0.44f, 0.4f, 0.08f}, 0.03f, Color::FromBytes(60, 70, 100)),
    };
}

// The hair is an arc at radius 0.22, just outside the 0.2 head, and the crown goes over it. The
// last three shapes share one colour and overlap, so they read as a single tilted heart.
Sprite Princess() {
    return {
        UIShape::Polygon({{-0.3f, -0.46f}, {0.3f, -0.46f}, {0.14f, -0.02f}, {-0.14f, -0.02f}}, kPink),
        UIShape::Circle({0, 0.16f}, 0.2f, Color::FromBytes(255, 220, 190)),
        UIShape::Line(ArcPoints({0, 0.16f}, 0.22f, 20, 160), 0.08f, Color::FromBytes(250, 200, 80)),
        UIShape::Polygon({{-0.16f, 0.34f}, {-0.14f, 0.5f}, {-0.06f, 0.4f}, {0, 0.52f}, {0.06f, 0.4f}, {0.14f, 0.5f}, {0.16f, 0.34f}},
                         kGold),
        UIShape::Circle({-0.07f, 0.16f}, 0.025f, kInk),
        UIShape::Circle({0.07f, 0.16f}, 0.025f, kInk),
        UIShape::Circle({0.3f, 0.3f}, 0.08f, kFeather),
        UIShape::Circle({0.38f, 0.36f}, 0.07f, kFeather),
        UIShape::Polygon({{0.24f, 0.3f}, {0.44f, 0.34f}, {0.34f, 0.16f}}, kFeather),
    };
}

// The coins come after the open lid and before the gold band. The band's top at 0.12 thereby hides
// the bottoms of the two lower coins, which reach down to 0.10, and they seem to lie inside.
Sprite Chest() {
    return {
        UIShape::Box({-0.44f, -0.4f, 0.88f, 0.5f}, 0.06f, kWoodDark),
        UIShape::Box({-0.4f, -0.36f, 0.8f, 0.42f}, 0.05f, kWood),
        UIShape::Polygon({{-0.44f, 0.12f}, {-0.3f, 0.4f}, {0.3f, 0.4f}, {0.44f, 0.12f}}, kWoodDark),
        UIShape::Circle({-0.14f, 0.2f}, 0.1f, kGold),
        UIShape::Circle({0.08f, 0.24f}, 0.1f, kGold),
        UIShape::Circle({0.24f, 0.18f}, 0.08f, kGoldDark),
        UIShape::Box({-0.44f, 0.04f, 0.88f, 0.08f}, 0.02f, kGoldDark),
        UIShape::Box({-0.07f, -0.12f, 0.14f, 0.16f}, 0.03f, kGold),
    };
}

// The lava is one outline drawn twice, the second pulled in by about 0.04 to 0.06 in the brighter
// colour, which leaves a dark rim. Cranium and jaw overlap in one colour and merge into the skull.
Sprite LavaSkull() {
    return {
        UIShape::Polygon({{-0.48f, -0.46f}, {0.48f, -0.46f}, {0.48f, -0.2f}, {0.2f, -0.1f}, {0, -0.22f}, {-0.24f, -0.08f},
                          {-0.48f, -0.2f}},
                         kLavaDark),
        UIShape::Polygon({{-0.44f, -0.42f}, {0.44f, -0.42f}, {0.44f, -0.24f}, {0.2f, -0.16f}, {0, -0.28f}, {-0.24f, -0.14f},
                          {-0.44f, -0.24f}},
                         kLava),
        UIShape::Circle({0, 0.18f}, 0.26f, Color::FromBytes(240, 236, 226)),
        UIShape::Box({-0.14f, -0.06f, 0.28f, 0.14f}, 0.04f, Color::FromBytes(240, 236, 226)),
        UIShape::Circle({-0.1f, 0.16f}, 0.07f, kInk),
        UIShape::Circle({0.1f, 0.16f}, 0.07f, kInk),
        UIShape::Polygon({{0, 0.06f}, {0.04f, 0}, {-0.04f, 0}}, kInk),
    };
}

Sprite PinHit() {
    Sprite s{
        UIShape::Box({-0.44f, -0.07f, 0.7f, 0.14f}, 0.06f, Color::FromBytes(150, 160, 176)),
        UIShape::Circle({-0.42f, 0}, 0.12f, Color::FromBytes(110, 120, 136)),
        UIShape::Circle({0.3f, 0}, 0.1f, Color::FromBytes(236, 194, 72)),
    };
    Append(s, {UIShape::Circle({0.3f, 0}, 0.05f, kGoldDark)});
    // The tip at (0.28, 0.06) is about 0.063 from the ring's centre at (0.3, 0), inside its 0.1
    // radius. The arrow is added after the ring to lie over it; the two gold strokes below start
    // outside the ring, as sparks.
    Arrow(s, {0.1f, 0.46f}, {0.28f, 0.06f}, 0.8f);
    s.push_back(UIShape::Line({{0.38f, 0.2f}, {0.46f, 0.28f}}, 0.03f, kGold));
    s.push_back(UIShape::Line({{0.42f, 0.02f}, {0.5f, 0.02f}}, 0.03f, kGold));
    return s;
}

// Each drop is a circle with a triangle on top in the same colour. Water comes second and covers
// the lava where they overlap. The steam puffs are built from 0 to 1 components because they need
// an alpha, 0.9 and 0.8, to let the drops show through.
Sprite LavaMeetsWater() {
    return {
        UIShape::Circle({-0.18f, -0.12f}, 0.26f, kLava),
        UIShape::Polygon({{-0.4f, -0.04f}, {-0.18f, 0.36f}, {0.04f, -0.04f}}, kLava),
        UIShape::Circle({0.2f, -0.16f}, 0.24f, kWater),
        UIShape::Polygon({{0.0f, -0.08f}, {0.2f, 0.28f}, {0.4f, -0.08f}}, kWater),
        UIShape::Circle({0, 0.32f}, 0.1f, Color{0.85f, 0.85f, 0.9f, 0.9f}),
        UIShape::Circle({0.12f, 0.42f}, 0.08f, Color{0.85f, 0.85f, 0.9f, 0.8f}),
        UIShape::Circle({-0.24f, -0.16f}, 0.06f, Color::FromBytes(255, 220, 120)),
        UIShape::Circle({0.14f, -0.2f}, 0.06f, Color::FromBytes(200, 235, 255)),
    };
}

// A stickman in the outfit's colours, with a mark of its own on the head.
Sprite Portrait(Color body, Color accent, Sprite mark) {
    Sprite s{
        UIShape::Circle({0, 0.24f}, 0.16f, body),
        UIShape::Line({{0, 0.08f}, {0, -0.2f}}, 0.07f, body),
        UIShape::Line({{-0.22f, -0.02f}, {0, 0.04f}, {0.22f, -0.02f}}, 0.06f, body),
        UIShape::Line({{-0.16f, -0.46f}, {0, -0.2f}, {0.16f, -0.46f}}, 0.07f, body),
        UIShape::Line({{-0.16f, 0.02f}, {0.16f, 0.02f}}, 0.08f, accent),
    };
    // The mark goes on last, over the figure, and is drawn in the same coordinates. The head spans
    // y 0.08 to 0.40 and x -0.16 to 0.16; the ninja's band, a box 0.32 wide from x -0.16, crosses
    // it exactly.
    Append(s, mark);
    return s;
}

}  // namespace

// Add new pictures at the end. One put in the middle moves the later indices, and index 3 would no
// longer be the flag.
std::vector<Sprite> MissionPictures() {
    return {Arrows(), Monster(), Clock(), FlagOnHill(), Checklist(), ThreeModes(), Trophy()};
}

// The achievements screen reads this list by row with no bounds check, so it needs at least as
// many entries as the panel has rows. Shared pictures have other indices here than in the
// missions: the monster is 5 here and 1 there.
std::vector<Sprite> AchievementPictures() {
    return {Arrows(), VideoScreen(), Clock(), Princess(), Chest(), Monster(), LavaSkull(), PinHit(), LavaMeetsWater(),
            Trophy()};
}

// The missions screen pairs these by index with its own list of names and reads four, so both
// lists have to change together.
std::vector<Sprite> RewardOutfitPortraits() {
    const Color pirate = Color::FromBytes(120, 80, 50), blaze = Color::FromBytes(240, 90, 30);
    const Color ninja = Color::FromBytes(60, 50, 110), bunny = Color::FromBytes(250, 160, 200);
    return {
        Portrait(pirate, kFeather,
                 {UIShape::Polygon({{-0.26f, 0.32f}, {0, 0.5f}, {0.26f, 0.32f}}, kInk), UIShape::Circle({0, 0.4f}, 0.03f, kWhite)}),
        Portrait(blaze, kGold,
                 {UIShape::Polygon({{-0.1f, 0.36f}, {0, 0.54f}, {0.1f, 0.36f}}, kGold),
                  UIShape::Polygon({{-0.18f, 0.3f}, {-0.14f, 0.46f}, {-0.04f, 0.36f}}, kLava)}),
        Portrait(ninja, kFeather, {UIShape::Box({-0.16f, 0.2f, 0.32f, 0.07f}, 0.03f, kFeather)}),
        Portrait(bunny, kWhite,
                 {UIShape::Line({{-0.07f, 0.36f}, {-0.12f, 0.54f}}, 0.07f, bunny),
                  UIShape::Line({{0.07f, 0.36f}, {0.12f, 0.54f}}, 0.07f, bunny)}),
    };
}

Sprite VideoBadge() {
    return {
        UIShape::Box({-0.5f, -0.5f, 1, 1}, 0.22f, Color::FromBytes(30, 130, 60)),
        UIShape::Box({-0.46f, -0.42f, 0.92f, 0.88f}, 0.2f, Color::FromBytes(90, 210, 100)),
        UIShape::Circle({-0.2f, 0.02f}, 0.17f, kWhite),
        UIShape::Polygon({{-0.26f, 0.12f}, {-0.1f, 0.02f}, {-0.26f, -0.08f}}, Color::FromBytes(40, 150, 70)),
    };
}

}  // namespace velmora::reward_icons
