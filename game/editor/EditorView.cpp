/*
 * Turns a level into a list of flat shapes and answers which piece or handle lies under a point.
 * Drawing and hit-testing share the same geometry: BoxOf gives a block's or bar's rectangle and
 * HandlesOf the grips round it, so what is seen and what is pressed move together when either
 * changes. StageShapes adds shapes from back to front to a ShapeList, which converts world units
 * to fractions of the stage image. Markers have no box and are treated as discs throughout.
 * Nothing is remembered between calls.
 */
#include "game/editor/EditorView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.hpp"

namespace velmora {

namespace {

// In world units this is 16 / 11.5, about 1.39; the code divides by kPixelsPerUnit wherever it
// compares with or draws in the world.
constexpr float kHandlePixels = 16;     // a handle's radius on the canvas
constexpr float kMarkerRadius = 1.6f;   // units: what a marker is drawn and taken as
constexpr float kTurnKnobGap = 2.5f;    // units above a block's top edge

// Turns from the x axis towards the y axis for positive degrees: (1, 0) by 90 gives (0, 1).
Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

Vector2 Along(float degrees) { return Rotated({1, 0}, degrees); }

bool IsMarker(const PieceDesc& desc) { return desc.marker != MarkerKind::None; }

// A rotating pin's bar runs out from its pivot, past a short gap, for its length.
Vector2 RotatingPinTip(const PieceDesc& desc, float angle) {
    // Here size.x is the bar's length and size.y its thickness. A 10 by 1 bar starts 1.1 units
    // from the pivot and ends 11.1 from it.
    return desc.at + Along(angle) * (desc.size.y * 1.1f + desc.size.x);
}

PieceBox RotatingPinBar(const PieceDesc& desc, float angle) {
    const float from = desc.size.y * 1.1f;
    // The box is placed by its centre, so half the length is added: for a 10 by 1 bar, 1.1 + 5 =
    // 6.1. Its far end then falls at 11.1, the same point RotatingPinTip gives; keep the two gaps
    // equal or the handles leave the bar's end.
    return {desc.at + Along(angle) * (from + desc.size.x / 2), desc.size, angle};
}

// Turning the point back by the box's angle lets a tilted box be tested as an upright one. The pad
// widens each side: a 4 by 2 box with a pad of 0.5 takes local x up to 2.5 and y up to 1.5 either
// way.
bool InBox(const PieceBox& box, Vector2 world, float pad) {
    const Vector2 local = Rotated(world - box.centre, -box.angle);
    return std::abs(local.x) <= box.size.x / 2 + pad && std::abs(local.y) <= box.size.y / 2 + pad;
}

// Collects shapes in world units and writes them in the stage image's units.
class ShapeList {
public:
    void Polygon(std::vector<Vector2> world, Color colour) { shapes_.push_back(UIShape::Polygon(Mapped(std::move(world)), colour)); }
    // Line widths come in canvas pixels and go out as a fraction of the image's shorter side, so 2
    // pixels become 2 / 736. Pass closed as false for a plain line between points.
    void Outline(std::vector<Vector2> world, float widthPixels, Color colour, bool closed = true) {
        shapes_.push_back(UIShape::Line(Mapped(std::move(world)), widthPixels / Shorter(), colour, closed));
    }
    void Circle(Vector2 world, float radius, Color colour) {
        // The radius comes in world units, so it goes to pixels first: a marker's 1.6 units are
        // 18.4 pixels, and 18.4 / 736 is 0.025.
        shapes_.push_back(UIShape::Circle(Mapped(world), radius * StageFrame::kPixelsPerUnit / Shorter(), colour));
    }
    void Ring(Vector2 world, float radius, float widthPixels, Color colour) {
        shapes_.push_back(UIShape::Ring(Mapped(world), radius * StageFrame::kPixelsPerUnit / Shorter(), widthPixels / Shorter(), colour));
    }
    void Box(const PieceBox& box, Color fill, Color edge, float edgePixels = 2) {
        const std::vector<Vector2> corners = Corners(box);
        Polygon(corners, fill);
        // A width of zero leaves the edge out, and the edge colour is then unused.
        if (edgePixels > 0) Outline(corners, edgePixels, edge);
    }
    // Moves the shapes out, so it is the last call on a list.
    std::vector<UIShape> Take() { return std::move(shapes_); }

    // Goes round the box from the low x, low y corner, so the points can be joined as an outline.
    // HandlesOf passes the position in this list on as Handle::corner, so the order is part of
    // what a resize relies on.
    static std::vector<Vector2> Corners(const PieceBox& box) {
        const Vector2 h = box.size / 2;
        std::vector<Vector2> corners;
        for (const Vector2 c : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}}) {
            corners.push_back(box.centre + Rotated(c, box.angle));
        }
        return corners;
    }

private:
    // The stage is 1288 by 736 pixels, which makes this 736.
    static float Shorter() { return std::min(StageFrame::PixelSize().x, StageFrame::PixelSize().y); }
    // Each axis is divided by its own length, with the origin staying in the middle: the world's
    // corner (56, 32) becomes (0.5, 0.5).
    static Vector2 Mapped(Vector2 world) { return {world.x / StageFrame::kWorldSize.x, world.y / StageFrame::kWorldSize.y}; }
    static std::vector<Vector2> Mapped(std::vector<Vector2> world) {
        for (Vector2& p : world) p = Mapped(p);
        return world;
    }

    std::vector<UIShape> shapes_;
};

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Dark(Color c) { return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a}; }

void DrawMarker(ShapeList& shapes, const PieceDesc& desc, Color colour) {
    const Vector2 at = desc.at;
    shapes.Circle(at, kMarkerRadius, colour);
    shapes.Ring(at, kMarkerRadius, 2, Dark(colour));
    switch (desc.marker) {
        case MarkerKind::Hero:  // a head over a body
            shapes.Circle(at + Vector2{0, 0.55f}, 0.45f, Color::White());
            shapes.Polygon({at + Vector2{-0.5f, -0.9f}, at + Vector2{0.5f, -0.9f}, at + Vector2{0, 0.1f}}, Color::White());
            break;
        case MarkerKind::Goal:  // a star
        {
            std::vector<Vector2> star;
            // Ten points 36 degrees apart, even ones 1.05 units out and odd ones 0.45, starting
            // straight above the centre, make five tips with notches between.
            for (int i = 0; i < 10; ++i) star.push_back(at + Rotated({0, i % 2 ? 0.45f : 1.05f}, 36.0f * static_cast<float>(i)));
            shapes.Polygon(star, Color::White());
            break;
        }
        case MarkerKind::Monster:  // two eyes
            shapes.Circle(at + Vector2{-0.5f, 0.3f}, 0.3f, Color::White());
            shapes.Circle(at + Vector2{0.5f, 0.3f}, 0.3f, Color::White());
            break;
        case MarkerKind::Bomb:  // a fuse
            shapes.Outline({at + Vector2{0.9f, 1.0f}, at + Vector2{1.5f, 1.8f}}, 3, Color::FromBytes(255, 200, 60), false);
            break;
        case MarkerKind::Lava:
        case MarkerKind::Water:  // a drop
            // Lava and water share this drop; only the disc's colour tells them apart.
            shapes.Polygon({at + Vector2{0, 1.0f}, at + Vector2{-0.6f, -0.2f}, at + Vector2{0.6f, -0.2f}}, WithAlpha(Color::White(), 0.8f));
            shapes.Circle(at + Vector2{0, -0.3f}, 0.6f, WithAlpha(Color::White(), 0.8f));
            break;
        default: break;
    }
}

void DrawPiece(ShapeList& shapes, const PieceDesc& desc, bool blocking) {
    const Color colour = PieceColour(desc.piece, desc.style);
    // Markers must leave here, because BoxOf gives them nothing and the branches below dereference
    // its result unchecked.
    if (IsMarker(desc)) return DrawMarker(shapes, desc, colour);
    if (desc.piece == "nail") {
        // The ghost where it slides to, the way there, the bar and its ring.
        PieceBox ghost{desc.target, desc.size, desc.angle};
        shapes.Box(ghost, WithAlpha(colour, 0.3f), WithAlpha(Dark(colour), 0.5f));
        shapes.Outline({desc.start, desc.target}, 2, WithAlpha(Color::White(), 0.6f), false);
        const PieceBox bar = *BoxOf(desc);
        shapes.Box(bar, colour, Dark(colour));
        // The ring sits beyond the bar's end on the side its angle points to: for a 10 by 1 bar, 5
        // + 1.1 = 6.1 units from the start, with a radius of 1.35.
        const Vector2 ring = desc.start + Along(desc.angle) * (desc.size.x / 2 + desc.size.y * 1.1f);
        shapes.Ring(ring, desc.size.y * 1.35f, 3, blocking ? Color::FromBytes(230, 40, 40) : Dark(colour));
        return;
    }
    if (desc.piece == "nail_rotate") {
        // The target position is drawn first so that the solid bar covers it where the two cross.
        shapes.Box(RotatingPinBar(desc, desc.targetAngle), WithAlpha(colour, 0.3f), WithAlpha(Dark(colour), 0.5f));
        shapes.Box(RotatingPinBar(desc, desc.startAngle), colour, Dark(colour));
        shapes.Circle(desc.at, desc.size.y * 0.9f, Dark(colour));
        return;
    }
    const PieceBox box = *BoxOf(desc);
    if (desc.piece == "wall_bounce") {
        shapes.Box({desc.to, box.size, box.angle}, WithAlpha(colour, 0.3f), WithAlpha(Dark(colour), 0.5f));
        shapes.Outline({desc.at, desc.to}, 2, WithAlpha(Color::FromBytes(236, 186, 48), 0.8f), false);
        shapes.Box(box, colour, Color::FromBytes(236, 186, 48), 3);
        return;
    }
    shapes.Box(box, colour, Dark(colour));
    if (desc.style == "grass" && desc.piece != "hole") {
        // The grass along the block's top edge.
        const float band = std::min(0.8f, box.size.y * 0.35f);
        // The offset is turned with the block, keeping the band on its own top edge. At height 4
        // the band's centre is 2 - 0.4 = 1.6 from the block's centre.
        shapes.Box({box.centre + Rotated({0, box.size.y / 2 - band / 2}, box.angle), {box.size.x, band}, box.angle},
                   Color::FromBytes(96, 186, 70), Color::FromBytes(96, 186, 70), 0);
    }
}

}  // namespace

bool StageFrame::Contains(Vector2 canvas) {
    const Vector2 half = PixelSize() / 2;
    // Points on the border count as inside. The stage spans -714 to 574 across and -378 to 358 up
    // the canvas.
    return std::abs(canvas.x - kCentre.x) <= half.x && std::abs(canvas.y - kCentre.y) <= half.y;
}

// Style changes the colour of walls and ledges only. A piece not listed here comes out light grey.
Color PieceColour(const std::string& piece, const std::string& style) {
    if (piece == "wall" || piece == "ledge") {
        if (style == "earth") return Color::FromBytes(150, 104, 66);
        if (style == "grass") return Color::FromBytes(132, 96, 60);
        if (style == "wood") return Color::FromBytes(184, 128, 74);
        return piece == "ledge" ? Color::FromBytes(150, 156, 172) : Color::FromBytes(112, 120, 136);
    }
    if (piece == "wall_bounce") return Color::FromBytes(120, 128, 146);
    if (piece == "hole") return Color::FromBytes(30, 22, 22);
    if (piece == "nail") return Color::FromBytes(236, 190, 90);
    if (piece == "nail_rotate") return Color::FromBytes(220, 150, 70);
    if (piece == "lava") return Color::FromBytes(240, 90, 30);
    if (piece == "water") return Color::FromBytes(50, 140, 230);
    if (piece == "hero") return Color::FromBytes(60, 90, 200);
    if (piece == "goal") return Color::FromBytes(240, 110, 170);
    if (piece == "monster") return Color::FromBytes(70, 160, 70);
    if (piece == "bomb") return Color::FromBytes(40, 40, 48);
    return Color::FromBytes(200, 200, 200);
}

Vector2 AnchorOf(const PieceDesc& desc) { return desc.piece == "nail" ? desc.start : desc.at; }

std::optional<PieceBox> BoxOf(const PieceDesc& desc) {
    if (IsMarker(desc)) return std::nullopt;
    if (desc.piece == "nail") return PieceBox{desc.start, desc.size, desc.angle};
    if (desc.piece == "nail_rotate") return RotatingPinBar(desc, desc.startAngle);
    // A hole is kept upright whatever angle its description holds, which is also why HandlesOf
    // gives it no turning knob.
    return PieceBox{desc.at, desc.size, desc.piece == "hole" ? 0 : desc.angle};
}

std::vector<Handle> HandlesOf(const PieceDesc& desc) {
    std::vector<Handle> handles;
    if (IsMarker(desc)) return handles;
    // A rotating pin has no corner handles: one grip sets the angle it starts at, the other the
    // angle it ends at.
    if (desc.piece == "nail_rotate") {
        handles.push_back({Grip::Turn, RotatingPinTip(desc, desc.startAngle)});
        handles.push_back({Grip::Ghost, RotatingPinTip(desc, desc.targetAngle)});
        return handles;
    }
    const PieceBox box = *BoxOf(desc);
    const std::vector<Vector2> corners = ShapeList::Corners(box);
    for (int i = 0; i < 4; ++i) handles.push_back({Grip::Corner, corners[static_cast<std::size_t>(i)], i});
    // The knob is placed in the box's own frame and turned with it, so for a block 4 units high it
    // stays 2 + 2.5 = 4.5 units from the centre at any angle.
    if (desc.piece != "hole") handles.push_back({Grip::Turn, box.centre + Rotated({0, box.size.y / 2 + kTurnKnobGap}, box.angle)});
    if (desc.piece == "nail") handles.push_back({Grip::Ghost, desc.target});
    if (desc.piece == "wall_bounce") handles.push_back({Grip::Ghost, desc.to});
    return handles;
}

std::optional<Handle> HandleAt(const PieceDesc& desc, Vector2 world) {
    // Wider than the handle is drawn: 22.4 pixels, about 1.95 units, against 1.39, so a press just
    // outside the circle still takes it.
    const float reach = kHandlePixels * 1.4f / StageFrame::kPixelsPerUnit;
    std::optional<Handle> best;
    float bestDistance = reach;
    for (const Handle& handle : HandlesOf(desc)) {
        const float d = (handle.at - world).magnitude();
        // Starting from the reach itself lets a press exactly that far away count. On a tie the
        // later handle wins, which is also the one drawn over the other.
        if (d <= bestDistance) {
            bestDistance = d;
            best = handle;
        }
    }
    return best;
}

std::optional<int> PieceAt(const EditorLevel& level, Vector2 world) {
    const float pad = 6 / StageFrame::kPixelsPerUnit;  // a few pixels round a thin bar
    for (auto it = level.pieces.rbegin(); it != level.pieces.rend(); ++it) {
        const PieceDesc& desc = it->desc;
        if (IsMarker(desc)) {
            // A marker answers within 1.6 + 0.52, about 2.12 units of its centre.
            if ((desc.at - world).magnitude() <= kMarkerRadius + pad) return it->id;
        } else if (InBox(*BoxOf(desc), world, pad)) {
            return it->id;
        }
    }
    return std::nullopt;
}

std::vector<UIShape> StageShapes(const EditorLevel& level, const StageLook& look) {
    ShapeList shapes;
    if (look.grid) {
        // A line every 4 units, the axes a little stronger; the play camera's view framed.
        const Vector2 half = StageFrame::kWorldSize / 2;
        // The start is a whole multiple of 4, so the steps land exactly on 0 and the axis test
        // holds without a tolerance. Half the width is 56, giving lines from -56 to 56.
        for (float x = -std::floor(half.x / 4) * 4; x <= half.x; x += 4) {
            shapes.Outline({{x, -half.y}, {x, half.y}}, x == 0 ? 2 : 1, Color{1, 1, 1, x == 0 ? 0.3f : 0.12f}, false);
        }
        for (float y = -std::floor(half.y / 4) * 4; y <= half.y; y += 4) {
            shapes.Outline({{-half.x, y}, {half.x, y}}, y == 0 ? 2 : 1, Color{1, 1, 1, y == 0 ? 0.3f : 0.12f}, false);
        }
    }
    // Stands outside the grid test, so this frame and the graph's below it show even with the grid
    // off.
    shapes.Outline({{-55, -31}, {55, -31}, {55, 31}, {-55, 31}}, 2, Color{1, 1, 0.7f, 0.5f});
    const GraphRect& graph = level.settings.graph;
    const Vector2 g = graph.size / 2;
    shapes.Outline({graph.center + Vector2{-g.x, -g.y}, graph.center + Vector2{g.x, -g.y}, graph.center + Vector2{g.x, g.y},
                    graph.center + Vector2{-g.x, g.y}},
                   1.5f, Color{0.6f, 1, 0.6f, 0.35f});

    // Holes under everything, then the rest in the order placed.
    for (const bool holes : {true, false}) {
        for (const EditorPiece& piece : level.pieces) {
            // The first pass skips all that isn't a hole, the second skips the holes; each keeps
            // the level's own order.
            if ((piece.desc.piece == "hole") != holes) continue;
            // The test for an empty id keeps unnamed pieces from matching an empty entry in the
            // list.
            const bool blocking = std::find(look.blockingPins.begin(), look.blockingPins.end(), piece.desc.id) != look.blockingPins.end() &&
                                  !piece.desc.id.empty();
            DrawPiece(shapes, piece.desc, blocking);
        }
    }

    const auto outline = [&](int id, Color colour, float width) {
        const EditorPiece* piece = level.Find(id);
        // An id the level no longer holds, such as that of a deleted piece, draws nothing.
        if (!piece) return;
        if (const std::optional<PieceBox> box = BoxOf(piece->desc)) {
            PieceBox around = *box;
            // Adds 0.8 to the whole width and height, so the outline stands 0.4 units off each
            // side.
            around.size = around.size + Vector2{0.8f, 0.8f};
            shapes.Outline(ShapeList::Corners(around), width, colour);
        } else {
            shapes.Ring(piece->desc.at, kMarkerRadius + 0.5f, width, colour);
        }
    };
    // Drawn before the selection: when both are the same piece, the red line of 5 still shows on
    // either side of the blue one of 3.
    if (look.fault) outline(*look.fault, Color::FromBytes(255, 50, 50), 5);
    if (look.selected) {
        outline(look.selected, Color::FromBytes(80, 220, 255), 3);
        if (const EditorPiece* piece = level.Find(look.selected)) {
            const float r = kHandlePixels / StageFrame::kPixelsPerUnit;
            for (const Handle& handle : HandlesOf(piece->desc)) {
                const Color colour = handle.grip == Grip::Turn    ? Color::FromBytes(255, 210, 60)
                                     : handle.grip == Grip::Ghost ? Color::FromBytes(200, 120, 255)
                                                                  : Color::White();
                shapes.Circle(handle.at, r, colour);
                shapes.Ring(handle.at, r, 2, Color::FromBytes(30, 40, 60));
            }
        }
    }
    return shapes.Take();
}

}  // namespace velmora
