#pragma once
// Inside the render module: the built-in letters used when no font file is found, drawn as
// strokes. Each glyph sits on a 4 x 6 grid (baseline at 0) and advances 6 units.
#include <string_view>

namespace velmora::StrokeFont {

inline constexpr int kAdvance = 6;
inline constexpr int kCapHeight = 6;

// The glyph as polylines separated by spaces, each a run of two-digit points "xy".
// Lower case reads as upper case; a character without a glyph gives a box.
std::string_view Glyph(char c);

}  // namespace velmora::StrokeFont
