#pragma once
// The settings a level is drawn in: one per page of the campaign map (a meadow by day, dusk in
// the hills, a desert, snow, a night cave), the same five in every mode. A setting is only a
// look (sky, hills, light, the top of the ground and the map's page); it never changes how a
// level plays.
#include <span>
#include <string_view>

#include "engine/math/Vector.hpp"

namespace velmora {

struct LevelTheme {
    std::string_view id;     // the name a level file's "theme" gives: "meadow", "dusk", ...
    std::string_view title;  // the page's name on the campaign map
    Color skyTop, skyBottom;
    Color glow;              // the sun, or the moon at night
    bool night = false;      // stars instead of clouds
    Color cloud;
    Color farHills, nearHills;
    Color grass, grassLight;  // the top of "grass" blocks
    Color leaf, leafLight;    // the bushes on it
    bool flowers = true;
    Color earthTop, earthBottom;  // the body of "earth" and "grass" blocks
    Color mapTop, mapBottom;      // the campaign map's page
};

// The five settings, in page order.
std::span<const LevelTheme> LevelThemes();
// The setting with that id, or null.
const LevelTheme* FindLevelTheme(std::string_view id);
// The setting of a page of the map (0 for the first; clamped to the last).
const LevelTheme& LevelThemeOfPage(int page);
// The setting of a campaign level by its number: its page's (eight levels a page).
const LevelTheme& LevelThemeOfLevel(int levelNumber);
// "meadow, dusk, desert, snow, cave", for messages.
std::string_view LevelThemeNames();

}  // namespace velmora
