/*
 * Runs A* on cell indices and rebuilds the route from parent links, then thins straight walks out
 * of it. Per-cell arrays outlive a search; an entry counts only if its stamp equals the current
 * search number, so nothing is cleared between searches.
 */
#include "engine/path/GridPathSearch.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Straight-line distance never exceeds what a move costs, so A* stays exact.
float Estimate(Cell a, Cell b) { return std::hypot(float(a.x - b.x), float(a.y - b.y)); }

}  // namespace

void GridPathSearch::Prepare(std::size_t cells) {
    // Only the cell count matters here: a grid of another shape but equal count can reuse the
    // arrays, as old stamps no longer match.
    if (cost_.size() != cells) {
        cost_.assign(cells, 0);
        parent_.assign(cells, -1);
        move_.assign(cells, PathMove::Start);
        seen_.assign(cells, 0);
        closed_.assign(cells, 0);
        search_ = 0;
    }
    if (++search_ == 0) {  // the stamps wrapped: start them over
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        search_ = 1;
    }
    open_.clear();
}

std::vector<PathStep> GridPathSearch::Find(const NavigationGrid& grid, Cell start, Cell goal) {
    lastCost_ = 0;
    lastExpanded_ = 0;
    if (!grid.IsStandable(start) || !grid.IsStandable(goal)) return {};
    Prepare(static_cast<std::size_t>(grid.width()) * grid.height());

    // Min-heap on (f, h, index): the whole order is fixed, so equal paths always resolve alike.
    const auto later = [](const Open& a, const Open& b) {
        // The standard heap keeps its largest element on top, so "greater" here means "comes out
        // later" and the smallest f is popped first.
        if (a.f != b.f) return a.f > b.f;
        if (a.h != b.h) return a.h > b.h;
        return a.index > b.index;
    };
    const int startIndex = grid.IndexOf(start);
    const int goalIndex = grid.IndexOf(goal);
    cost_[startIndex] = 0;
    parent_[startIndex] = -1;
    move_[startIndex] = PathMove::Start;
    seen_[startIndex] = search_;
    const float h0 = Estimate(start, goal);
    open_.push_back({h0, h0, startIndex});

    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const Open current = open_.back();
        open_.pop_back();
        if (closed_[current.index] == search_) continue;  // a stale, costlier entry
        closed_[current.index] = search_;
        ++lastExpanded_;
        if (current.index == goalIndex) {
            found = true;
            break;
        }
        const Cell here = grid.CellAt(current.index);
        grid.MovesFrom(here, moves_);
        for (const NavigationGrid::Move& move : moves_) {
            const int next = grid.IndexOf(move.to);
            // Closed cells are never reopened. That holds only while no move costs less than the
            // straight-line distance it covers.
            if (closed_[next] == search_) continue;
            const float cost = cost_[current.index] + move.cost;
            // The stamp is tested first because cost_ may hold an older search's value. On equal
            // cost the first parent found stays.
            if (seen_[next] == search_ && cost >= cost_[next]) continue;
            seen_[next] = search_;
            cost_[next] = cost;
            parent_[next] = current.index;
            move_[next] = move.kind;
            const float h = Estimate(move.to, goal);
            open_.push_back({cost + h, h, next});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (!found) return {};

    std::vector<PathStep> steps;
    // The start's parent of -1 ends this walk back from the goal.
    for (int i = goalIndex; i != -1; i = parent_[i]) steps.push_back({grid.CellAt(i), move_[i]});
    std::reverse(steps.begin(), steps.end());
    lastCost_ = cost_[goalIndex];
    return steps;
}

std::vector<PathStep> GridPathSearch::MergeWalks(const std::vector<PathStep>& steps) {
    std::vector<PathStep> merged;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        // A cell is dropped only if it is both entered and left by walking. Walking x = 0, 1, 2, 3
        // keeps 0 and 3; a turn back, as in 3, 4, 3, keeps the 4.
        if (!last && i > 0 && steps[i].move == PathMove::Walk && steps[i + 1].move == PathMove::Walk) {
            const int before = steps[i].cell.x - steps[i - 1].cell.x;
            const int after = steps[i + 1].cell.x - steps[i].cell.x;
            if (before == after) continue;  // mid-run: the next waypoint lies straight on
        }
        merged.push_back(steps[i]);
    }
    return merged;
}

}  // namespace velmora
