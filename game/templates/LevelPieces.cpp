/*
 * Turns the piece descriptions of a level file into game objects under a layout object. The table
 * at the end ties a piece name to the fields it needs, the fields it may have and a builder, and
 * the rest of the program reaches it through LevelPieceTable. A builder creates a child of the
 * layout and sets up what that piece needs of tag, layer, collider and motion. Terrain then gets
 * its look from the drawing helpers, which work in the object's own space with the origin at its
 * centre, while pins are handed on to the shared nail builders as PinSettings.
 */
#include "game/templates/LevelPieces.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/physics/Physics.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/templates/ShootingTemplates.hpp"

namespace velmora {

namespace {

// ---- looks --------------------------------------------------------------------------

struct BlockPalette {
    Color top, bottom;  // the body's gradient
    Color grain;        // stones, pebbles or plank lines set into the body
    Color rim;          // the lit top edge
    Color shade;        // the shadowed bottom edge
    Color outline;
};

// Earth takes the setting's soil (sand in the desert, dark rock in the cave); stone and wood
// look the same everywhere.
BlockPalette PaletteOf(const std::string& style, const LevelTheme& theme) {
    // Grass blocks have the same soil as earth; their turf and plants are added on top later, in
    // AddBlockLook. Grain, rim, shade and outline are mixed from the two soil colours, so a new
    // theme needs to supply just those two for the body.
    if (style == "earth" || style == "grass") {
        const Color top = theme.earthTop, bottom = theme.earthBottom;
        return {top, bottom, Color::Lerp(top, bottom, 0.55f), Color::Lerp(top, Color::White(), 0.25f),
                Color::Lerp(bottom, Color::Black(), 0.25f), Color::Lerp(bottom, Color::Black(), 0.42f)};
    }
    if (style == "wood") {
        return {Color::FromBytes(184, 128, 74), Color::FromBytes(140, 92, 52), Color::FromBytes(116, 74, 40),
                Color::FromBytes(222, 170, 108), Color::FromBytes(96, 62, 34), Color::FromBytes(70, 44, 24)};
    }
    // Every style not matched above ends here, so these greys are also the fallback.
    return {Color::FromBytes(132, 140, 156), Color::FromBytes(82, 88, 104), Color::FromBytes(104, 111, 127),
            Color::FromBytes(196, 204, 216), Color::FromBytes(58, 62, 74), Color::FromBytes(44, 47, 58)};
}

// A small deterministic hash, so the same block always gets the same stones.
float Noise(Vector2 seed, int i) {
    // Coordinates are rounded to whole steps before hashing, so tiny float differences in a
    // position seldom change the look. Negative values wrap when cast to unsigned, which is well
    // defined, as is the overflow of the multiplications.
    std::uint32_t h = static_cast<std::uint32_t>(std::lround(seed.x * 73.0f)) * 2654435761u;
    h ^= static_cast<std::uint32_t>(std::lround(seed.y * 91.0f)) * 2246822519u;
    // The + 1 lets index 0 count too: for a block at (0, 0) the first two lines give 0, and with a
    // plain i of 0 the hash would stay 0 through all the mixing below.
    h ^= static_cast<std::uint32_t>(i + 1) * 3266489917u;
    // The result is taken from the low 16 bits alone, so the shifts fold the high bits down into
    // them.
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Both ends of the range 0 to 1 can occur, which matters to callers that turn the value into
    // an array index.
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Stones or pebbles set into the body, kept clear of the edges.
void AddGrain(ShapeRenderer& look, const Rect& body, const BlockPalette& palette, Vector2 seed, bool rounded) {
    const float area = body.width * body.height;
    // One stone for every 10 square units, from 1 to 60: a 30 by 2 block gets 6, and a 20 by 40
    // block would get 80 but stops at 60.
    const int count = std::clamp(static_cast<int>(area / 10.0f), 1, 60);
    // On thin blocks the margin shrinks with the shorter side: 30 by 2 gives min(0.8, 6, 0.4) =
    // 0.4.
    const float margin = std::min({0.8f, body.width * 0.2f, body.height * 0.2f});
    for (int i = 0; i < count; ++i) {
        // Half the stone's width, at most a quarter of the body's. std::clamp needs its lower
        // bound not to exceed the upper one, which holds here from a body width of 0.8 and on the
        // next line from a height of 0.6.
        const float rx = std::clamp(0.35f + Noise(seed, i * 3) * 0.9f, 0.2f, body.width * 0.25f);
        const float ry = std::clamp(rx * (0.55f + Noise(seed, i * 3 + 1) * 0.3f), 0.15f, body.height * 0.25f);
        // The centre stays a margin plus half a stone from both sides: with width 10, margin 0.8
        // and rx 1 it falls between 1.8 and 8.2 from the left. When no room is left, max makes the
        // range 0 instead of negative.
        const float x = body.x + margin + rx + Noise(seed, i * 3 + 2) * std::max(0.0f, body.width - 2 * (margin + rx));
        // The extra 0.6 is taken off the upper end of the range, which leaves more room under the
        // lit top edge than above the bottom one.
        const float y = body.y + margin + ry + Noise(seed, i * 7 + 5) * std::max(0.0f, body.height - 2 * (margin + ry) - 0.6f);
        if (rounded) {
            look.Add(Shape::MakeEllipse({x, y}, {rx, ry}, palette.grain));
            look.Add(Shape::MakeEllipse({x - rx * 0.2f, y + ry * 0.25f}, {rx * 0.55f, ry * 0.4f}, palette.rim.WithAlpha(0.3f)));
        } else {
            look.Add(Shape::MakeRoundedRect({x - rx, y - ry, 2 * rx, 2 * ry}, std::min(rx, ry) * 0.5f, palette.grain));
            look.Add(Shape::MakeLine({x - rx * 0.7f, y + ry * 0.55f}, {x + rx * 0.5f, y + ry * 0.55f}, 0.12f,
                                     palette.rim.WithAlpha(0.45f)));
        }
    }
}

void AddPlanks(ShapeRenderer& look, const Rect& body, const BlockPalette& palette) {
    // Planks are about 1.1 units high and stretched to fill the body exactly: a height of 4 gives
    // round(3.64) = 4 rows of 1 unit. A very low block still gets one row, with pegs but no seam.
    const int rows = std::max(1, static_cast<int>(std::round(body.height / 1.1f)));
    const float rowHeight = body.height / static_cast<float>(rows);
    // Starts at 1 because seam 0 would lie on the bottom edge of the body.
    for (int r = 1; r < rows; ++r) {
        const float y = body.y + rowHeight * static_cast<float>(r);
        look.Add(Shape::MakeLine({body.x + 0.2f, y}, {body.x + body.width - 0.2f, y}, 0.12f, palette.grain));
    }
    // Pegs at the ends of each plank.
    for (int r = 0; r < rows; ++r) {
        const float y = body.y + rowHeight * (static_cast<float>(r) + 0.5f);
        for (const float x : {body.x + 0.6f, body.x + body.width - 0.6f}) {
            look.Add(Shape::MakeCircle({x, y}, 0.16f, palette.shade));
        }
    }
}

// A block of terrain: a shaded body with stones set in it, a lit top edge (grass on
// "grass"), a dark bottom edge and an outline. Drawn in the block's own space, centred.
void AddBlockLook(GameObject& object, Vector2 size, const std::string& style, const LevelTheme& theme, Vector2 seed) {
    const BlockPalette palette = PaletteOf(style, theme);
    auto& look = object.AddComponent<ShapeRenderer>();
    look.sortingLayerName = "Default";
    const Rect body{-size.x / 2, -size.y / 2, size.x, size.y};
    // At most 0.45, and 18% of the height on low blocks: a block 2 units high gets edges of 0.36.
    const float rim = std::min(0.45f, size.y * 0.18f);

    // The order of the Add calls is the order of painting: the body, what is set into it, the
    // edges over that, then the outline, and the plants last.
    look.Add(Shape::MakeRectGradient(body, palette.top, palette.bottom));
    if (style == "wood") {
        AddPlanks(look, body, palette);
    } else {
        AddGrain(look, body, palette, seed, style != "stone");
    }
    look.Add(Shape::MakeRect({body.x, body.y, body.width, rim}, palette.shade));
    look.Add(Shape::MakeRect({body.x, body.y + body.height - rim, body.width, rim}, palette.rim));
    look.Add(Shape::MakePolyline({{body.x, body.y}, {body.x + body.width, body.y}, {body.x + body.width, body.y + body.height},
                                  {body.x, body.y + body.height}},
                                 0.22f, palette.outline, true));
    if (style == "grass") {
        const Color grass = theme.grass;
        const Color grassLight = theme.grassLight;
        const float top = body.y + body.height;
        // The turf hangs 0.15 over both sides and reaches from 0.55 below the top edge to 0.4
        // above it. It is look alone: the collider made in BuildBlock ends at the top edge, so
        // whoever stands there has their feet in the grass.
        look.Add(Shape::MakeRoundedRect({body.x - 0.15f, top - 0.55f, body.width + 0.3f, 0.95f}, 0.4f, grass));
        look.Add(Shape::MakeLine({body.x + 0.3f, top + 0.2f}, {body.x + body.width - 0.3f, top + 0.2f}, 0.18f, grassLight));
        // Bushes and flowers along the top, where the block is wide enough to walk on.
        const int bushes = static_cast<int>(body.width / 16.0f);
        // There is one bush per full 16 units of width. A narrower block has a count of 0, so the
        // loop, and with it the division by the count, does not run.
        for (int i = 0; i < bushes; ++i) {
            // The width is split into equal slots and the bush falls in the middle half of its
            // own, so bushes spread out without looking regular. On a block 40 wide there are 2
            // slots of 20, and the first bush stands 5 to 15 units from the left end.
            const float x = body.x + (static_cast<float>(i) + 0.25f + Noise(seed, 300 + i) * 0.5f) * body.width / static_cast<float>(bushes);
            const float r = 1.1f + Noise(seed, 310 + i) * 0.5f;
            const Color leaf = theme.leaf;
            const Color leafLight = theme.leafLight;
            look.Add(Shape::MakeCircle({x - r * 0.9f, top + r * 0.55f}, r * 0.75f, leaf));
            look.Add(Shape::MakeCircle({x + r * 0.9f, top + r * 0.5f}, r * 0.7f, leaf));
            look.Add(Shape::MakeCircle({x, top + r * 0.85f}, r, leaf));
            look.Add(Shape::MakeCircle({x - r * 0.25f, top + r * 1.1f}, r * 0.45f, leafLight));
        }
        // Flowers follow the same slot scheme as the bushes, one per 7 units, and a theme can
        // switch them off.
        const int flowers = theme.flowers ? static_cast<int>(body.width / 7.0f) : 0;
        const Color petals[] = {Color::FromBytes(255, 120, 160), Color::FromBytes(255, 214, 80), Color::FromBytes(250, 250, 250)};
        for (int i = 0; i < flowers; ++i) {
            const float x = body.x + (static_cast<float>(i) + 0.2f + Noise(seed, 400 + i) * 0.6f) * body.width / static_cast<float>(flowers);
            const float h = 0.7f + Noise(seed, 410 + i) * 0.5f;
            look.Add(Shape::MakeLine({x, top + 0.2f}, {x, top + h}, 0.12f, Color::FromBytes(60, 130, 50)));
            // The factor is 2.99 and not 3 because Noise can return exactly 1: that gives index 2,
            // the last petal colour, where 3 would read past the array.
            const Color petal = petals[static_cast<int>(Noise(seed, 420 + i) * 2.99f)];
            for (int p = 0; p < 5; ++p) {
                const float a = static_cast<float>(p) * 72.0f * Mathf::Deg2Rad;
                look.Add(Shape::MakeCircle({x + std::cos(a) * 0.22f, top + h + std::sin(a) * 0.22f}, 0.16f, petal));
            }
            look.Add(Shape::MakeCircle({x, top + h}, 0.12f, Color::FromBytes(250, 190, 40)));
        }
        // Tufts along the edge.
        const int tufts = std::max(1, static_cast<int>(body.width / 2.5f));
        // At least one tuft is drawn, so the division by the count holds on the narrowest block
        // too. The base of a tuft sits at 0.3, below the turf's upper edge at 0.4, which hides the
        // join.
        for (int i = 0; i < tufts; ++i) {
            const float x = body.x + (static_cast<float>(i) + 0.3f + Noise(seed, 100 + i) * 0.4f) * body.width / static_cast<float>(tufts);
            look.Add(Shape::MakePolygon({{x - 0.35f, top + 0.3f}, {x, top + 0.95f + Noise(seed, 200 + i) * 0.4f}, {x + 0.35f, top + 0.3f}},
                                        grass));
        }
    }
}

// Paints a dark rounded frame, a lighter face inset by the rim, slanted stripes and a thin outline
// last, over the stripe ends. A 2 by 12 wall has a rim of 0.3, a face of 1.4 by 11.4 and stripes
// 0.7 wide.
void AddMovingWallLook(GameObject& object, Vector2 size) {
    auto& look = object.AddComponent<ShapeRenderer>();
    look.sortingLayerName = "Default";
    const Rect body{-size.x / 2, -size.y / 2, size.x, size.y};
    const float rim = std::min(0.35f, std::min(size.x, size.y) * 0.15f);
    look.Add(Shape::MakeRoundedRect(body, rim * 1.5f, Color::FromBytes(54, 58, 70)));
    const Rect face{body.x + rim, body.y + rim, body.width - 2 * rim, body.height - 2 * rim};
    look.Add(Shape::MakeRectGradient(face, Color::FromBytes(140, 148, 166), Color::FromBytes(96, 104, 122)));
    // Hazard stripes across the long side tell the player this one moves.
    const bool tall = face.height > face.width;
    const float along = tall ? face.height : face.width;
    const float across = tall ? face.width : face.height;
    const float stripe = std::max(0.6f, across * 0.5f);
    const Color yellow = Color::FromBytes(236, 186, 48);
    // Stripe and gap are equally wide, hence the step of two stripes. The minimum stripe of 0.6
    // keeps the step above 0, so the loop ends even on a very thin wall.
    for (float s = stripe * 0.5f; s + stripe < along; s += 2 * stripe) {
        std::vector<Vector2> band;
        // Each band is a parallelogram whose far side is shifted by 0.6 of a stripe along the
        // wall. The two branches are the same figure with x and y swapped.
        if (tall) {
            band = {{face.x, face.y + s}, {face.x + face.width, face.y + s + stripe * 0.6f},
                    {face.x + face.width, face.y + s + stripe * 1.6f}, {face.x, face.y + s + stripe}};
        } else {
            band = {{face.x + s, face.y}, {face.x + s + stripe, face.y}, {face.x + s + stripe * 1.6f, face.y + face.height},
                    {face.x + s + stripe * 0.6f, face.y + face.height}};
        }
        look.Add(Shape::MakePolygon(std::move(band), yellow));
    }
    look.Add(Shape::MakePolyline({{face.x, face.y}, {face.x + face.width, face.y}, {face.x + face.width, face.y + face.height},
                                  {face.x, face.y + face.height}},
                                 0.14f, Color::FromBytes(40, 42, 50), true));
}

void AddHoleLook(GameObject& object, Vector2 size) {
    auto& look = object.AddComponent<ShapeRenderer>();
    // The pit goes in a different sorting layer from the blocks, which use "Default".
    look.sortingLayerName = "Background";
    const Rect pit{-size.x / 2, -size.y / 2, size.x, size.y};
    look.Add(Shape::MakeRectGradient(pit, Color::FromBytes(40, 30, 28), Color::FromBytes(8, 6, 8)));
    look.Add(Shape::MakeRect({pit.x, pit.y + pit.height - 0.4f, pit.width, 0.4f}, Color::FromBytes(70, 52, 40)));
}

// Two small arrowheads beside a pin that slides back and forth, one each way along its
// slide, so the player can tell it from a one-way pin. Drawn in the pin's own space.
void AddBackAndForthMarks(GameObject& pin, Vector2 slide, float thickness) {
    // The marks hang on a child of the pin, so they travel with it and have a sorting order of
    // their own.
    auto& marks = pin.CreateChild("BackAndForth").AddComponent<ShapeRenderer>();
    marks.sortingLayerName = "Foreground";
    marks.sortingOrder = 1;
    const Vector2 along = slide.normalized();
    // The slide direction turned a quarter to the left, used to move the marks off the pin and to
    // give the arrowheads their width.
    const Vector2 side{-along.y, along.x};
    const float size = std::max(0.5f, thickness * 0.7f);
    // For a pin of thickness 1 sliding along its length, the marks are centred 1.6 from its axis
    // and reach 0.85 to either side, so they begin at 0.75, clear of the pin's own edge at 0.5.
    const Vector2 centre = side * (thickness * 1.6f);
    const Color fill = Color::FromBytes(255, 255, 255, 230);
    const Color edge = Color::FromBytes(60, 40, 20, 200);
    for (const float way : {1.0f, -1.0f}) {
        const Vector2 tip = centre + along * (way * size * 1.6f);
        const Vector2 base = centre + along * (way * size * 0.4f);
        // The darker triangle is larger by 0.15 at the tip and the sides and is added first, so it
        // shows as a border around the light one.
        marks.Add(Shape::MakePolygon({tip + along * (way * 0.15f), base + side * (size + 0.15f), base - side * (size + 0.15f)}, edge));
        marks.Add(Shape::MakePolygon({tip, base + side * size, base - side * size}, fill));
    }
}

// ---- builders -----------------------------------------------------------------------

GameObject& PlaceChild(GameObject& layout, std::string name, Vector2 at, float angle) {
    GameObject& object = layout.CreateChild(std::move(name));
    object.transform().SetLocalPosition({at.x, at.y, 0});
    object.transform().SetLocalEulerAngles({0, 0, angle});
    return object;
}

// Pieces without an id share the fallback name, so names within a layout need not be unique.
std::string NameOf(const PieceDesc& desc, const char* fallback) { return desc.id.empty() ? fallback : desc.id; }

// Shared by walls and ledges, which differ in nothing but the fallback name; both carry the tag
// "Wall".
GameObject& BuildBlock(GameObject& layout, const PieceDesc& desc, const char* name) {
    GameObject& block = PlaceChild(layout, NameOf(desc, name), desc.at, desc.angle);
    block.SetTag("Wall");
    block.SetLayer(LayerMask::NameToLayer("Map"));
    block.AddComponent<BoxCollider2D>().SetSize(desc.size);
    const LevelTheme* theme = FindLevelTheme(desc.theme);
    // An unknown theme name falls back to the first theme, so that list must not be empty. The
    // position serves as the seed: moving a block in the level file also rearranges its stones and
    // plants.
    AddBlockLook(block, desc.size, desc.style, theme ? *theme : LevelThemes().front(), desc.at);
    return block;
}

GameObject& BuildWall(GameObject& layout, const PieceDesc& desc) { return BuildBlock(layout, desc, "Wall"); }
GameObject& BuildLedge(GameObject& layout, const PieceDesc& desc) { return BuildBlock(layout, desc, "Ledge"); }

// A wall that runs back and forth between `at` and `to` for ever; arrows stop on it.
GameObject& BuildWallBounce(GameObject& layout, const PieceDesc& desc) {
    GameObject& wall = PlaceChild(layout, NameOf(desc, "WallBounce"), desc.at, desc.angle);
    wall.SetTag("WallBounce");
    wall.SetLayer(LayerMask::NameToLayer("Wall"));
    auto& body = wall.AddComponent<Rigidbody2D>();
    // Kinematic, so that the tween below moves the wall and neither gravity nor a hit pushes it
    // away.
    body.SetBodyType(RigidbodyType2D::Kinematic);
    wall.AddComponent<BoxCollider2D>().SetSize(desc.size);
    AddMovingWallLook(wall, desc.size);
    auto& tween = wall.AddComponent<TweenPosition>();
    // The tween starts where PlaceChild has just put the wall, so there is no jump on the first
    // step.
    tween.from = {desc.at.x, desc.at.y, 0};
    tween.to = {desc.to.x, desc.to.y, 0};
    tween.duration = desc.duration;
    tween.style = TweenStyle::PingPong;
    tween.curve = desc.curve == TweenCurve::Linear ? AnimationCurve::Linear() : AnimationCurve::EaseInOut();
    return wall;
}

// A pit the hero falls into: a trigger tagged "Hole" over the gap left in the floor.
GameObject& BuildHole(GameObject& layout, const PieceDesc& desc) {
    // The angle is fixed at 0, in keeping with the table, where a hole has no Angle field.
    GameObject& hole = PlaceChild(layout, NameOf(desc, "Hole"), desc.at, 0);
    hole.SetTag("Hole");
    auto& trigger = hole.AddComponent<BoxCollider2D>();
    trigger.SetSize(desc.size);
    // As a trigger it reports what enters it but does not hold it up, so things can fall through.
    trigger.SetTrigger(true);
    AddHoleLook(hole, desc.size);
    return hole;
}

// Fills in what both kinds of pin share. Start, target and position are left to the caller,
// because a sliding pin stores places in start and target and a rotating one stores angles. Length
// runs along the pin's own x axis.
PinSettings PinSettingsOf(const PieceDesc& desc) {
    PinSettings settings;
    settings.moveBack = desc.moveBack;
    settings.notSetAstar = desc.notSetAstar;
    settings.duration = desc.duration;
    settings.curve = desc.curve == TweenCurve::Linear ? AnimationCurve::Linear() : AnimationCurve::EaseInOut();
    settings.length = desc.size.x;
    settings.thickness = desc.size.y;
    return settings;
}

GameObject& BuildSlidingPin(GameObject& layout, const PieceDesc& desc) {
    GameObject& pin = layout.CreateChild(NameOf(desc, "Nail"));
    PinSettings settings = PinSettingsOf(desc);
    settings.start = {desc.start.x, desc.start.y, 0};
    settings.target = {desc.target.x, desc.target.y, 0};
    // The pin has to stand at the start of its slide, so its position is copied after start is
    // set.
    settings.position = settings.start;
    settings.angle = desc.angle;
    BuildNail(pin, settings);
    // The pin's own collider goes at its first hit; a pin that slides back and forth keeps a
    // second one, so it still stops arrows, liquids and the hero, and can be struck again.
    if (desc.moveBack) {
        pin.AddComponent<BoxCollider2D>().SetSize(desc.size);
        // The slide in the pin's own (turned) space.
        const float rad = -desc.angle * Mathf::Deg2Rad;
        const Vector2 slide = desc.target - desc.start;
        // Turns the slide back by the pin's angle, since the marks are drawn inside the turned
        // pin. With an angle of 90 and a slide of (0, 5) this gives (5, 0): the pin slides along
        // its own length.
        AddBackAndForthMarks(pin, {slide.x * std::cos(rad) - slide.y * std::sin(rad), slide.x * std::sin(rad) + slide.y * std::cos(rad)},
                             desc.size.y);
    }
    return pin;
}

GameObject& BuildRotatingPin(GameObject& layout, const PieceDesc& desc) {
    GameObject& pin = layout.CreateChild(NameOf(desc, "NailRotate"));
    PinSettings settings = PinSettingsOf(desc);
    settings.position = {desc.at.x, desc.at.y, 0};
    // Here start and target are rotations in degrees about z, while the position stays fixed at
    // `at`.
    settings.start = {0, 0, desc.startAngle};
    settings.target = {0, 0, desc.targetAngle};
    BuildNailRotate(pin, settings);
    return pin;
}

// A marker is an empty point of the layout; the level controller reads its world position.
GameObject& BuildMarker(GameObject& layout, const PieceDesc& desc) {
    static constexpr std::array<const char*, 7> kNames{"Marker", "PosStick", "PosGoal", "PosLava", "PosWater", "PosBomb", "PosEnemy"};
    // The kind's numeric value is the index, so kNames must keep the order of MarkerKind and needs
    // an entry for any kind added to it. An id plays no part in the name.
    GameObject& marker = PlaceChild(layout, kNames[static_cast<std::size_t>(desc.marker)], desc.at, 0);
    return marker;
}

using F = PieceField;
// Fields are bit flags joined with |, so a row can add its own to a shared set, as the two pins
// do.
constexpr F kBlockOptional = F::Angle | F::Style | F::Id;
constexpr F kPinOptional = F::Duration | F::Curve | F::NotSetAstar | F::Id;

// Trailing columns that a row leaves out take their defaults; "nail" spells out MarkerKind::None
// just to reach the flag after it. A builder should read no field that its row does not list.
constexpr PieceRow kPieces[] = {
    // name          list               required                        optional                              builder
    {"wall",        PieceList::Terrain, F::At | F::Size,                 kBlockOptional,                       BuildWall},
    {"ledge",       PieceList::Terrain, F::At | F::Size,                 kBlockOptional,                       BuildLedge},
    {"wall_bounce", PieceList::Terrain, F::At | F::Size | F::To,         F::Angle | F::Duration | F::Curve | F::Id, BuildWallBounce},
    {"hole",        PieceList::Terrain, F::At | F::Size,                 F::Id,                                BuildHole},
    {"nail",        PieceList::Pins,    F::Start | F::Target | F::Size,  kPinOptional | F::Angle | F::MoveBack, BuildSlidingPin,
     MarkerKind::None, true},
    {"nail_rotate", PieceList::Pins,    F::At | F::Size | F::StartAngle | F::TargetAngle, kPinOptional | F::RotateBack, BuildRotatingPin},
    {"hero",        PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Hero},
    {"goal",        PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Goal},
    {"lava",        PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Lava},
    {"water",       PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Water},
    {"bomb",        PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Bomb},
    {"monster",     PieceList::Markers, F::At, F::None, BuildMarker, MarkerKind::Monster},
};

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run, and its
// length follows the number of rows.
std::span<const PieceRow> LevelPieceTable() { return kPieces; }

}  // namespace velmora
