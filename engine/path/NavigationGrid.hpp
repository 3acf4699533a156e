#pragma once
// The occupancy of a side-view grid and what a character of given size can do on it:
// where its body fits, where it can stand (fits, with ground under its feet) and which
// moves (walk, step, drop, jump) lead from one standing cell to the next. Ground may stand
// anywhere inside its top cell: each blocked cell can be told where its top really is, and
// the moves are judged by the real rise between the grounds, not by the rows.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/path/GridCell.hpp"
#include "engine/path/MovementRules.hpp"
#include "engine/path/Path.hpp"

namespace velmora {

class NavigationGrid {
public:
    struct Move {
        Cell to;
        PathMove kind;
        float cost;  // in cells
    };

    NavigationGrid() = default;
    NavigationGrid(int width, int height, MovementRules rules);

    int width() const { return width_; }
    int height() const { return height_; }
    const MovementRules& rules() const { return rules_; }
    bool Contains(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }
    int IndexOf(Cell c) const { return c.y * width_ + c.x; }
    Cell CellAt(int index) const { return {index % width_, index / width_}; }

    // Sets every cell from `isBlocked` and rebuilds the standing tables.
    void Fill(const std::function<bool(Cell)>& isBlocked);
    // Single edits; call Rebuild() once they are done, before any query below.
    void SetBlocked(Cell c, bool blocked);
    void Rebuild();
    // Where the top of what blocks `c` really is, in cells above the cell's own top (from -1,
    // its bottom, to a little above); 0, flush with the cell, until told otherwise.
    void SetSurfaceTop(Cell c, float top);

    // Outside the grid nothing is known to be there: not blocked, but nobody fits or stands there.
    bool IsBlocked(Cell c) const { return Contains(c) && blocked_[Index(c)]; }
    // The body, feet in this cell (the footprint's centre column), is clear of obstacles.
    bool Fits(Cell c) const;
    // Fits, and some column of the footprint has a blocked cell under it.
    bool IsStandable(Cell c) const;
    // Row where a body let go at `c` comes to stand, falling straight down; -1 if it never does.
    int LandingRow(Cell c) const;
    // Rows, from `c` upward, in which the body keeps fitting (large under an open top); 0 outside.
    int FreeRise(Cell c) const;
    // Height, in rows, of the ground under a body standing at `c`: the highest top under its
    // footprint (c.y exactly when that ground is flush with the row); c.y if it has none.
    float GroundHeight(Cell c) const;
    // Leftmost column covered by a body whose feet are in column x.
    int FootprintLeft(int x) const { return x - (rules_.clearanceWidth - 1) / 2; }

    // The moves from a standable cell, left ones first; `out` is cleared first.
    void MovesFrom(Cell from, std::vector<Move>& out) const;

private:
    std::size_t Index(Cell c) const { return static_cast<std::size_t>(c.y) * width_ + c.x; }
    void AddMovesToward(Cell from, int direction, std::vector<Move>& out) const;

    int width_ = 0;
    int height_ = 0;
    MovementRules rules_;
    bool dirty_ = false;
    std::vector<std::uint8_t> blocked_;
    std::vector<std::uint8_t> fits_;
    std::vector<std::uint8_t> standable_;
    std::vector<int> freeRise_;
    std::vector<int> landing_;
    std::vector<float> surfaceTop_;
};

}  // namespace velmora
