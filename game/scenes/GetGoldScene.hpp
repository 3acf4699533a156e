#pragma once
// The scene "gameplay_getgold": the gameplay stage every mode shares and the GetGold
// controller with every reference set, the chest template included. The controller lays out
// the level selected in the play state when the scene starts.
namespace velmora {

class Scene;

inline constexpr const char* kGetGoldScene = "gameplay_getgold";
inline constexpr int kGetGoldSceneIndex = 2;

void BuildGetGoldScene(Scene& scene);

}  // namespace velmora
