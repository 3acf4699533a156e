#pragma once
// The scene "gameplay_killenemy": the gameplay stage every mode shares, and the KillEnenmy
// controller with the levels of the mode, the monster and the bomb templates. The controller
// lays out the level selected in the play state when the scene starts.
namespace velmora {

class Scene;

inline constexpr const char* kKillEnemyScene = "gameplay_killenemy";
inline constexpr int kKillEnemySceneIndex = 3;

void BuildKillEnemyScene(Scene& scene);

}  // namespace velmora
