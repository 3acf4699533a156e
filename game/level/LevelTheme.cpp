/*
 * Holds the fixed table of settings and the lookups over it by id, page and level number. A level
 * number is turned into a page and the page into a row, so the order of the rows decides which
 * levels get which look. The table is constant and lives for the whole run, so callers may keep
 * the span, pointers and references handed out here and must not free them.
 */
#include "game/level/LevelTheme.hpp"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

constexpr int kLevelsPerPage = 8;

constexpr Color Rgb(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }

// Kept few and cheap: a gradient, a glow, a few clouds or stars and two rows of hills, all in
// the one background panel.
constexpr std::array<LevelTheme, 5> kThemes{{
    {"meadow", "Green Meadow", Rgb(112, 182, 238), Rgb(214, 236, 246), Rgb(255, 250, 222), false, Rgb(255, 255, 255, 190),
     Rgb(150, 186, 204), Rgb(120, 160, 150), Rgb(92, 168, 70), Rgb(140, 206, 96), Rgb(70, 140, 58), Rgb(104, 176, 74), true,
     Rgb(150, 102, 64), Rgb(98, 63, 40), Rgb(120, 196, 120), Rgb(70, 150, 96)},
    {"dusk", "Dusk Hills", Rgb(92, 84, 150), Rgb(250, 176, 120), Rgb(255, 196, 120), false, Rgb(255, 214, 190, 170),
     Rgb(150, 110, 140), Rgb(104, 82, 116), Rgb(104, 140, 62), Rgb(160, 184, 88), Rgb(78, 110, 56), Rgb(120, 146, 70), true,
     Rgb(140, 92, 66), Rgb(88, 56, 44), Rgb(200, 140, 150), Rgb(110, 84, 140)},
    {"desert", "Sun Desert", Rgb(96, 170, 226), Rgb(252, 230, 178), Rgb(255, 252, 214), false, Rgb(255, 255, 255, 140),
     Rgb(226, 184, 124), Rgb(204, 150, 92), Rgb(226, 190, 110), Rgb(246, 218, 148), Rgb(120, 150, 70), Rgb(150, 176, 86), false,
     Rgb(206, 150, 90), Rgb(160, 104, 60), Rgb(236, 200, 120), Rgb(204, 148, 80)},
    {"snow", "Snow Peaks", Rgb(150, 186, 226), Rgb(236, 244, 252), Rgb(250, 252, 255), false, Rgb(255, 255, 255, 200),
     Rgb(196, 212, 232), Rgb(168, 188, 214), Rgb(236, 242, 250), Rgb(255, 255, 255), Rgb(206, 222, 236), Rgb(240, 246, 252), false,
     Rgb(128, 108, 100), Rgb(84, 72, 72), Rgb(200, 222, 244), Rgb(130, 160, 206)},
    {"cave", "Night Cave", Rgb(22, 26, 54), Rgb(60, 70, 110), Rgb(230, 236, 255), true, Rgb(255, 255, 255, 200),
     Rgb(54, 60, 92), Rgb(36, 40, 66), Rgb(60, 120, 96), Rgb(96, 160, 128), Rgb(44, 92, 76), Rgb(66, 120, 98), false,
     Rgb(96, 82, 96), Rgb(54, 46, 60), Rgb(70, 80, 140), Rgb(34, 38, 80)},
}};

}  // namespace

std::span<const LevelTheme> LevelThemes() { return kThemes; }

// Compares ids exactly, case included: "snow" finds its row, "Snow" gives null.
const LevelTheme* FindLevelTheme(std::string_view id) {
    const auto found = std::find_if(kThemes.begin(), kThemes.end(), [id](const LevelTheme& theme) { return theme.id == id; });
    return found == kThemes.end() ? nullptr : &*found;
}

// The clamp comes before the cast because a negative page would turn into a huge index. Page -1
// gives the first row, page 7 the last.
const LevelTheme& LevelThemeOfPage(int page) {
    return kThemes[static_cast<std::size_t>(std::clamp(page, 0, static_cast<int>(kThemes.size()) - 1))];
}

// Level numbers count from 1: level 8 gives (8 - 1) / 8 = page 0 and level 9 gives page 1. Zero
// and negative numbers count as level 1, and levels from 33 on stay on the last row.
const LevelTheme& LevelThemeOfLevel(int levelNumber) { return LevelThemeOfPage((std::max(levelNumber, 1) - 1) / kLevelsPerPage); }

// Written out by hand, so it must change together with the ids in kThemes.
std::string_view LevelThemeNames() { return "meadow, dusk, desert, snow, cave"; }

}  // namespace velmora
