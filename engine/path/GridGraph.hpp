#pragma once
// The path-finding graph of a level: a grid of square cells over a rectangle of the world,
// blocked where colliders of the obstacle layers stand, searched with A* for a walking
// character (walk, step, drop off a ledge, short jump). Scan() rescans everything; the
// sliding pins call ScanAll() once they have moved out of the way.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"
#include "engine/path/GridCell.hpp"
#include "engine/path/GridPathSearch.hpp"
#include "engine/path/MovementRules.hpp"
#include "engine/path/NavigationGrid.hpp"
#include "engine/path/Path.hpp"

namespace velmora {

class GridGraph : public Component {
public:
    Vector2 center{};                // world centre of the covered rectangle
    float cellSize = 1;              // world units per cell side
    int width = 120;                 // cells across
    int height = 70;                 // cells up
    std::uint32_t obstacleMask = 0;  // layers whose colliders block cells
    MovementRules movement;          // the walking character's size and moves, in cells
    bool scanOnStart = true;

    // The graph the scene's walkers use: the first enabled one on an active object.
    static GridGraph* active();
    // Rescans every graph of the loaded scenes.
    static void ScanAll();

    void Start() override;

    // Rebuilds the cells from the physics world: a cell is blocked when a non-trigger
    // collider on the obstacle layers overlaps it.
    void Scan();
    // Rebuilds the cells from an occupancy function instead (tools and tests).
    void Fill(const std::function<bool(Cell)>& isBlocked);
    bool scanned() const { return scanned_; }
    const NavigationGrid& grid() const { return grid_; }

    bool IsWalkable(Cell c) const;   // inside the graph and not blocked
    bool IsStandable(Cell c) const;  // a character can stand with its feet in it
    bool Contains(Cell c) const { return grid_.Contains(c); }

    Vector2 minCorner() const;
    Cell WorldToCell(Vector2 world) const;
    Vector2 CellCenter(Cell c) const;
    // Where the feet of a character standing at `c` are: on the ground under its footprint
    // (at the cell's bottom when that ground is flush with the row), under the footprint's middle.
    Vector2 FeetPosition(Cell c) const;
    // The standing cell a body with its feet (or centre) at `world` comes to: at or below
    // the point, in its own column or, failing that, the nearest one beside it.
    std::optional<Cell> SnapToStandable(Vector2 world) const;

    // A path from the feet at `from` to the point `to` (a target standing on the ground:
    // its feet or its centre); empty when either end finds no ground or no way leads there.
    Path FindPath(Vector2 from, Vector2 to) const;
    // The same, between two standing cells.
    Path FindPath(Cell from, Cell to) const;

private:
    bool ValidateSettings() const;
    void FindSurfaceTops();

    NavigationGrid grid_;
    bool scanned_ = false;
    mutable GridPathSearch search_;
};

}  // namespace velmora
