#include "game/scenes/GameScenes.hpp"

#include "engine/core/Log.hpp"

namespace velmora {

namespace {
int exitCode = 0;

// The start scene: empty until the menus exist.
void BuildMenu(Scene& scene) { scene.CreateObject("UIRootGame"); }
}  // namespace

std::optional<std::string> RegisterGameScenes(SceneManager& scenes, const GameLaunch& launch) {
    scenes.Register("menu", 0, BuildMenu);
    if (!launch.showcase.empty()) {
        Log::Error("--showcase: no test scene named \"", launch.showcase, "\"");
        return std::nullopt;
    }
    return "menu";
}

int ExitCodeOfRun() { return exitCode; }

}  // namespace velmora
