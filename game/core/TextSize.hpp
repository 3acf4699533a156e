#pragma once
// The player's text size: 100, 125 or 150 % of every label's own size, as far as its box has
// room (kept in the profile; the labels read it as they draw).
#include <array>

namespace velmora::text_size {

inline constexpr std::array<int, 3> kPercents{100, 125, 150};

// The choice in force, one of kPercents (a stored value that is none of them reads as 100).
int Percent();
void Choose(int percent);
// Hands the choice to the labels; called at start and whenever it changes.
void Apply();

}  // namespace velmora::text_size
