#pragma once
// The scene "gameplay_savepeople": the play camera and the end-of-level camera, the sky,
// the screen-edge walls, the touch area with the aim controller and its drag line, the
// liquid generator, the arrow counters, the result screens with the toast and the fade, and
// the SavePeopleMode controller with every reference set. The controller lays out the level
// selected in the play state when the scene starts.
namespace velmora {

class Scene;

inline constexpr const char* kSavePeopleScene = "gameplay_savepeople";
inline constexpr int kSavePeopleSceneIndex = 1;

void BuildSavePeopleScene(Scene& scene);

}  // namespace velmora
