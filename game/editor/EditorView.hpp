#pragma once
// How the editor shows a level and what a finger on it means: the stage (the level's world drawn
// on one image, 11.5 canvas pixels to a unit), each piece drawn as a flat shape in its own
// colours, the selected piece's handles (its corners to resize, a knob to turn, the ghost of
// where a pin goes), and which piece or handle is under a point. Plain geometry, no state.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/ui/UIShape.hpp"
#include "game/editor/EditorLevel.hpp"

namespace velmora {

// Where the stage stands on the canvas and how the world maps onto it.
struct StageFrame {
    static constexpr Vector2 kWorldSize{112, 64};       // units shown: a little more than the play camera's 110 x 62
    static constexpr float kPixelsPerUnit = 11.5f;
    static constexpr Vector2 kCentre{-70, -10};         // canvas pixels, origin at the canvas centre

    static Vector2 PixelSize() { return kWorldSize * kPixelsPerUnit; }
    // Canvas pixels (origin at the centre) from world units and back.
    static Vector2 ToCanvas(Vector2 world) { return kCentre + world * kPixelsPerUnit; }
    static Vector2 ToWorld(Vector2 canvas) { return (canvas - kCentre) / kPixelsPerUnit; }
    static bool Contains(Vector2 canvas);
};

// What part of a piece a press took hold of.
enum class Grip { None, Body, Corner, Turn, Ghost };

struct Handle {
    Grip grip = Grip::None;
    Vector2 at;      // world units
    int corner = 0;  // Corner: which one, 0..3
};

// The handles the selected piece shows, in the order they are drawn.
std::vector<Handle> HandlesOf(const PieceDesc& desc);
// The handle within reach of `world` (handles sit over the pieces), if any.
std::optional<Handle> HandleAt(const PieceDesc& desc, Vector2 world);
// The topmost piece under `world` (the last drawn first), if any.
std::optional<int> PieceAt(const EditorLevel& level, Vector2 world);

// Where a piece is held by its body: a sliding pin by its start, the rest by "at".
Vector2 AnchorOf(const PieceDesc& desc);
// A block's or pin bar's centre, size and turn, in world units and degrees.
struct PieceBox {
    Vector2 centre;
    Vector2 size;
    float angle = 0;
};
std::optional<PieceBox> BoxOf(const PieceDesc& desc);

// What the stage draws, in the stage image's own units.
struct StageLook {
    int selected = 0;                  // 0: none
    std::optional<int> fault;          // outlined in red
    std::vector<std::string> blockingPins;  // the level's nailFinal, marked on their pins
    bool grid = true;
};
std::vector<UIShape> StageShapes(const EditorLevel& level, const StageLook& look);

// The colours a piece is drawn in on the palette and on the stage.
Color PieceColour(const std::string& piece, const std::string& style);

}  // namespace velmora
