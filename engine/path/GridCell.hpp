#pragma once
// A cell of a grid graph: column x from the left, row y from the bottom.
#include <compare>

namespace velmora {

struct Cell {
    int x = 0;
    int y = 0;

    constexpr auto operator<=>(const Cell&) const = default;
};

}  // namespace velmora
