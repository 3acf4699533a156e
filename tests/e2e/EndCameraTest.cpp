// The camera at the end of a level swings to the hero and closes in; what it shows stays on
// the level's world, never past the ground's ends or below it.
// Set VELMORA_UI_SCREENSHOT=folder to keep the end views as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.hpp"
#include "e2e/GameplayFixture.hpp"

namespace velmora {
namespace {

class EndCameraTest : public testing::GameplayTest, public ::testing::WithParamInterface<const char*> {
protected:
    static Camera& CameraNamed(const char* name) {
        for (Camera* camera : Scene::FindObjectsOfType<Camera>(true)) {
            if (camera->gameObject().name() == name) return *camera;
        }
        ADD_FAILURE() << "no camera " << name;
        return *Scene::FindObjectOfType<Camera>(true);
    }
};

// The play camera shows the whole level, the world it is made for: the end view closes in on
// the hero inside it, all the way through the swing.
TEST_P(EndCameraTest, TheEndViewStaysInsideTheLevelsView) {
    const ReplayFile replay = Replay(GetParam());
    OpenLevel(replay);
    const Camera& play = CameraNamed("Main Camera");
    const Camera& end = CameraNamed("Zoom Camera");
    const Vector2 world = play.halfSize();
    const Vector3 centre = play.transform().position();
    PlayUntilResultScreen(replay);
    for (int frame = 0; frame < 150; ++frame) {
        engine->Step();
        ASSERT_TRUE(end.gameObject().activeInHierarchy());
        const Vector3 at = end.transform().position();
        const Vector2 half = end.halfSize();
        ASSERT_LE(std::fabs(at.x - centre.x) + half.x, world.x + 1e-3f) << "frame " << frame << " at x " << at.x;
        ASSERT_LE(std::fabs(at.y - centre.y) + half.y, world.y + 1e-3f) << "frame " << frame << " at y " << at.y;
    }
    std::string name = GetParam();
    name = "e2e_end_camera_" + name.substr(0, name.size() - std::string(".json").size());
    MaybeSave(name);
}

INSTANTIATE_TEST_SUITE_P(Levels, EndCameraTest,
                         ::testing::Values("03.solution.json", "07.solution.json", "10.solution.json", "07.lose.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace velmora
