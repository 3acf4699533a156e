#pragma once
// The scene "menu": the title, the balances and the way into the levels.
namespace velmora {

class Scene;

inline constexpr const char* kMenuScene = "menu";
inline constexpr int kMenuSceneIndex = 0;

void BuildMenuScene(Scene& scene);

}  // namespace velmora
