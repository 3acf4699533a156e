#pragma once
// The scene "editor", where a player makes a level of their own. It lives here rather than in
// game/scenes/ because it is built on the editor's core, which sits below the scenes; the program
// registers it beside the game's scenes (RegisterEditorScene).
#include "engine/core/SceneManager.hpp"

namespace velmora {

class Scene;

inline constexpr int kEditorSceneIndex = 10;

void BuildEditorScene(Scene& scene);
// Registers the editor and "My levels".
void RegisterEditorScene(SceneManager& scenes);

}  // namespace velmora
