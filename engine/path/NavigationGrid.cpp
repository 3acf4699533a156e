#include "engine/path/NavigationGrid.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace velmora {
namespace {

// Above the grid's top is open sky: a body fits there however tall it is.
constexpr int kOpenSky = 1 << 24;

}  // namespace

NavigationGrid::NavigationGrid(int width, int height, MovementRules rules)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), rules_(rules) {
    rules_.clearanceHeight = std::max(rules_.clearanceHeight, 1);
    rules_.clearanceWidth = std::max(rules_.clearanceWidth, 1);
    rules_.maxStepUp = std::max(rules_.maxStepUp, 0);
    rules_.maxDrop = std::max(rules_.maxDrop, 0);
    rules_.maxJumpGap = std::max(rules_.maxJumpGap, 0);
    rules_.maxJumpRise = std::max(rules_.maxJumpRise, 0);
    const auto cells = static_cast<std::size_t>(width_) * height_;
    blocked_.assign(cells, 0);
    fits_.assign(cells, 0);
    standable_.assign(cells, 0);
    freeRise_.assign(cells, 0);
    landing_.assign(cells, -1);
    surfaceTop_.assign(cells, 0.0f);
    Rebuild();
}

void NavigationGrid::Fill(const std::function<bool(Cell)>& isBlocked) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) blocked_[Index({x, y})] = isBlocked({x, y}) ? 1 : 0;
    }
    Rebuild();
}

void NavigationGrid::SetBlocked(Cell c, bool blocked) {
    if (!Contains(c)) return;
    blocked_[Index(c)] = blocked ? 1 : 0;
    dirty_ = true;
}

void NavigationGrid::Rebuild() {
    const int tall = rules_.clearanceHeight;
    const int wide = rules_.clearanceWidth;

    // Free cells above each cell of a column, counting the sky above the top as free.
    std::vector<int> freeAbove(blocked_.size(), 0);
    for (int x = 0; x < width_; ++x) {
        int run = kOpenSky;
        for (int y = height_ - 1; y >= 0; --y) {
            run = blocked_[Index({x, y})] ? 0 : std::min(run + 1, kOpenSky);
            freeAbove[Index({x, y})] = run;
        }
    }

    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int left = FootprintLeft(x);
            bool fits = left >= 0 && left + wide <= width_;
            bool supported = false;
            for (int c = left; fits && c < left + wide; ++c) {
                fits = freeAbove[Index({c, y})] >= tall;
                supported = supported || (y > 0 && blocked_[Index({c, y - 1})]);
            }
            fits_[Index({x, y})] = fits ? 1 : 0;
            standable_[Index({x, y})] = (fits && supported) ? 1 : 0;
        }
    }

    for (int x = 0; x < width_; ++x) {
        int rise = kOpenSky;
        for (int y = height_ - 1; y >= 0; --y) {
            rise = fits_[Index({x, y})] ? std::min(rise + 1, kOpenSky) : 0;
            freeRise_[Index({x, y})] = rise;
        }
        // A falling body passes through cells where it fits but has no ground, and stops
        // at the first one that has ground.
        int landing = -1;
        for (int y = 0; y < height_; ++y) {
            const std::size_t i = Index({x, y});
            if (standable_[i]) landing = y;
            else if (!fits_[i]) landing = -1;
            landing_[i] = landing;
        }
    }
    dirty_ = false;
}

void NavigationGrid::SetSurfaceTop(Cell c, float top) {
    if (Contains(c)) surfaceTop_[Index(c)] = top;
}

float NavigationGrid::GroundHeight(Cell c) const {
    float ground = -kOpenSky;
    const int left = FootprintLeft(c.x);
    for (int x = left; x < left + rules_.clearanceWidth; ++x) {
        const Cell below{x, c.y - 1};
        if (IsBlocked(below)) ground = std::max(ground, static_cast<float>(c.y) + surfaceTop_[Index(below)]);
    }
    return ground > -kOpenSky ? ground : static_cast<float>(c.y);
}

bool NavigationGrid::Fits(Cell c) const {
    assert(!dirty_ && "Rebuild() after SetBlocked()");
    return Contains(c) && fits_[Index(c)];
}

bool NavigationGrid::IsStandable(Cell c) const {
    assert(!dirty_ && "Rebuild() after SetBlocked()");
    return Contains(c) && standable_[Index(c)];
}

int NavigationGrid::LandingRow(Cell c) const {
    assert(!dirty_ && "Rebuild() after SetBlocked()");
    return Contains(c) ? landing_[Index(c)] : -1;
}

int NavigationGrid::FreeRise(Cell c) const {
    assert(!dirty_ && "Rebuild() after SetBlocked()");
    return Contains(c) ? freeRise_[Index(c)] : 0;
}

void NavigationGrid::MovesFrom(Cell from, std::vector<Move>& out) const {
    out.clear();
    if (!IsStandable(from)) return;
    AddMovesToward(from, -1, out);
    AddMovesToward(from, +1, out);
}

void NavigationGrid::AddMovesToward(Cell from, int direction, std::vector<Move>& out) const {
    const Cell ahead{from.x + direction, from.y};
    if (!Contains(ahead)) return;

    const float ground = GroundHeight(from);
    if (IsStandable(ahead)) {
        // Ground in the same row can still stand a little higher: a box catches on any lip
        // it would walk into, so one above the lip allowance is hopped.
        const float rise = GroundHeight(ahead) - ground;
        if (rise > rules_.maxLip) {
            out.push_back({ahead, PathMove::StepUp, std::hypot(1.0f, rise)});
        } else {
            out.push_back({ahead, PathMove::Walk, 1.0f});
        }
        return;  // ground ahead in the same row: no reason to jump
    }

    if (Fits(ahead)) {
        // Nothing under the feet ahead: the body walks off and falls.
        const int landing = LandingRow(ahead);
        const int fall = from.y - landing;
        if (landing >= 0 && fall <= rules_.maxDrop) {
            if (fall <= rules_.maxStepUp) {
                out.push_back({{ahead.x, landing}, PathMove::StepDown, std::hypot(1.0f, float(fall))});
            } else {
                out.push_back({{ahead.x, landing}, PathMove::Drop, std::hypot(1.0f, float(fall)) + rules_.dropPenalty});
            }
        }
    } else {
        // Something in the way: a step small enough to take in stride, lowest first.
        const int rise = FreeRise(from);
        for (int k = 1; k <= rules_.maxStepUp && k < rise; ++k) {
            const Cell up{ahead.x, from.y + k};
            if (IsStandable(up)) {
                out.push_back({up, PathMove::StepUp, std::hypot(1.0f, float(k))});
                break;
            }
        }
    }

    // Jumps: up in place to an apex, across at that height, then straight down to the
    // first ground. The lowest apex that reaches a landing is kept for it.
    const std::size_t firstJump = out.size();
    const int rise = FreeRise(from);
    for (int apex = 1; apex <= rules_.maxJumpRise && apex < rise; ++apex) {
        for (int d = 1; d <= rules_.maxJumpGap + 1; ++d) {
            const Cell over{from.x + direction * d, from.y + apex};
            if (!Fits(over)) break;
            const int landing = LandingRow(over);
            if (landing < 0 || from.y - landing > rules_.maxDrop) continue;
            if (d == 1 && landing <= from.y) continue;  // that is a step or a drop, not a jump
            const Cell to{over.x, landing};
            // The hop lifts the feet by the rules' highest jump: ground higher than that
            // (rows round a rise of up to one cell less) is out of reach.
            if (GroundHeight(to) - ground > static_cast<float>(rules_.maxJumpRise)) continue;
            const bool known = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(firstJump), out.end(),
                                           [&](const Move& m) { return m.to == to; });
            if (known) continue;
            const float cost = std::hypot(float(d), float(landing - from.y)) + rules_.jumpPenalty;
            out.push_back({to, PathMove::Jump, cost});
        }
    }
}

}  // namespace velmora
