#include "engine/path/GridGraph.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"

namespace velmora {
namespace {

// Beyond this a graph is surely a typo (a cell size of 0.001), not a level.
constexpr long long kMaxCells = 4'000'000;
// Each cell is tested a little smaller than it is, so a floor whose top lies on a cell
// boundary does not block the row above it through rounding.
constexpr float kCellInset = 0.02f;

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

GridGraph* GridGraph::active() {
    for (GridGraph* graph : Scene::FindObjectsOfType<GridGraph>()) {
        if (graph->isActiveAndEnabled()) return graph;
    }
    return nullptr;
}

void GridGraph::ScanAll() {
    for (GridGraph* graph : Scene::FindObjectsOfType<GridGraph>()) graph->Scan();
}

void GridGraph::Start() {
    if (scanOnStart && !scanned_) Scan();
}

bool GridGraph::ValidateSettings() const {
    const auto reject = [&](const char* field, auto value, const char* rule) {
        Log::Error("GridGraph '", gameObject().name(), "': ", field, " ", rule, " (got ", value, "); the graph stays empty");
        return false;
    };
    if (!(cellSize > 0) || !std::isfinite(cellSize)) return reject("cellSize", cellSize, "must be above 0");
    if (width <= 0) return reject("width", width, "must be at least 1 cell");
    if (height <= 0) return reject("height", height, "must be at least 1 cell");
    if (static_cast<long long>(width) * height > kMaxCells) return reject("width x height", static_cast<long long>(width) * height, "is too many cells");
    if (movement.clearanceHeight < 1) return reject("movement.clearanceHeight", movement.clearanceHeight, "must be at least 1 cell");
    if (movement.clearanceWidth < 1) return reject("movement.clearanceWidth", movement.clearanceWidth, "must be at least 1 cell");
    return true;
}

void GridGraph::Scan() {
    if (!ValidateSettings()) {
        grid_ = NavigationGrid();
        scanned_ = true;
        return;
    }
    // Pins moved by their tweens since the last step must be seen where they are now.
    Physics2D::SyncTransforms();
    const int mask = static_cast<int>(obstacleMask);
    const Vector2 lo = minCorner();

    // Only cells under some obstacle's extent can be blocked: find those first with one
    // query over the whole graph, then test just them cell by cell.
    std::vector<std::uint8_t> candidate(static_cast<std::size_t>(width) * height, 0);
    const Vector2 whole{width * cellSize, height * cellSize};
    for (const Collider2D* collider : Physics2D::OverlapBoxAll(center, whole, 0, mask)) {
        const Bounds b = collider->bounds();
        const int x0 = std::max(0, FloorToInt((b.min.x - lo.x) / cellSize));
        const int y0 = std::max(0, FloorToInt((b.min.y - lo.y) / cellSize));
        const int x1 = std::min(width - 1, FloorToInt((b.max.x - lo.x) / cellSize));
        const int y1 = std::min(height - 1, FloorToInt((b.max.y - lo.y) / cellSize));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) candidate[static_cast<std::size_t>(y) * width + x] = 1;
        }
    }
    const Vector2 probe{cellSize * (1 - 2 * kCellInset), cellSize * (1 - 2 * kCellInset)};
    Fill([&](Cell c) {
        if (!candidate[static_cast<std::size_t>(c.y) * width + c.x]) return false;
        return Physics2D::OverlapBox(CellCenter(c), probe, 0, mask) != nullptr;
    });
    FindSurfaceTops();
}

// A floor whose top lies 0.3 above a row boundary blocks that row's cell like a full one; the
// walker must still know where the feet will be. Rays down each column's edges and middle,
// from the free cell above, find the real top of every blocked cell that has room above it.
void GridGraph::FindSurfaceTops() {
    const int mask = static_cast<int>(obstacleMask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!grid_.IsBlocked({x, y}) || grid_.IsBlocked({x, y + 1})) continue;
            const Vector2 cellTop = CellCenter({x, y}) + Vector2{0, cellSize * 0.5f};
            std::optional<float> top;
            for (float across : {kCellInset, 0.5f, 1 - kCellInset}) {
                const Vector2 from{cellTop.x + (across - 0.5f) * cellSize, cellTop.y + cellSize * 0.5f};
                const RaycastHit2D hit = Physics2D::Raycast(from, {0, -1}, cellSize * 1.5f, mask);
                if (hit) top = std::max(top.value_or(hit.point.y), hit.point.y);
            }
            if (top) grid_.SetSurfaceTop({x, y}, std::clamp((*top - cellTop.y) / cellSize, -1.0f, kCellInset));
        }
    }
}

void GridGraph::Fill(const std::function<bool(Cell)>& isBlocked) {
    scanned_ = true;
    if (!ValidateSettings()) {
        grid_ = NavigationGrid();
        return;
    }
    grid_ = NavigationGrid(width, height, movement);
    grid_.Fill(isBlocked);
}

bool GridGraph::IsWalkable(Cell c) const { return grid_.Contains(c) && !grid_.IsBlocked(c); }

bool GridGraph::IsStandable(Cell c) const { return grid_.IsStandable(c); }

Vector2 GridGraph::minCorner() const { return center - Vector2{width * cellSize, height * cellSize} * 0.5f; }

Cell GridGraph::WorldToCell(Vector2 world) const {
    const Vector2 local = (world - minCorner()) / cellSize;
    return {FloorToInt(local.x), FloorToInt(local.y)};
}

Vector2 GridGraph::CellCenter(Cell c) const {
    return minCorner() + Vector2{(c.x + 0.5f) * cellSize, (c.y + 0.5f) * cellSize};
}

Vector2 GridGraph::FeetPosition(Cell c) const {
    const int wide = std::max(movement.clearanceWidth, 1);
    const float left = static_cast<float>(c.x - (wide - 1) / 2);
    const float ground = grid_.Contains(c) ? grid_.GroundHeight(c) : static_cast<float>(c.y);
    return minCorner() + Vector2{(left + wide * 0.5f) * cellSize, ground * cellSize};
}

std::optional<Cell> GridGraph::SnapToStandable(Vector2 world) const {
    if (grid_.width() == 0) return std::nullopt;
    const int wide = std::max(movement.clearanceWidth, 1);
    const Vector2 local = (world - minCorner()) / cellSize;
    // The column whose footprint is centred nearest the point, and the row above the cell the
    // point is in: feet resting on ground anywhere inside a cell stand in the row above it.
    const int column = FloorToInt(local.x - wide * 0.5f + 0.5f) + (wide - 1) / 2;
    const int top = std::min(FloorToInt(local.y) + 1, grid_.height() - 1);
    if (top < 0) return std::nullopt;
    for (int offset = 0; offset <= wide; ++offset) {
        for (int side : {-1, 1}) {
            if (offset == 0 && side == 1) continue;
            const int x = column + side * offset;
            if (x < 0 || x >= grid_.width()) continue;
            for (int y = top; y >= 0; --y) {
                if (grid_.IsStandable({x, y})) return Cell{x, y};
            }
        }
    }
    return std::nullopt;
}

Path GridGraph::FindPath(Vector2 from, Vector2 to) const {
    const std::optional<Cell> start = SnapToStandable(from);
    const std::optional<Cell> goal = SnapToStandable(to);
    if (!start || !goal) return {};
    return FindPath(*start, *goal);
}

Path GridGraph::FindPath(Cell from, Cell to) const {
    Path path;
    for (const PathStep& step : GridPathSearch::MergeWalks(search_.Find(grid_, from, to))) {
        path.waypoints.push_back({FeetPosition(step.cell), step.cell, step.move});
    }
    return path;
}

}  // namespace velmora
