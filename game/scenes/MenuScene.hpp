#pragma once
// The scene "menu": the root of the menu's six screens (start, campaign map, daily missions,
// achievements, shop, settings), the "Quit?" card, the toast, the first-start consent card on the
// start screen, the splash when the game opens, and the fade its level loads run under.
namespace velmora {

class Scene;

inline constexpr const char* kMenuScene = "menu";
inline constexpr int kMenuSceneIndex = 0;

void BuildMenuScene(Scene& scene);

}  // namespace velmora
