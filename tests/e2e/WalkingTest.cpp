// The hero a level spawns walks to the princess over ground at any height: a bridge whose
// top stands between two whole units, and steps up of every size he can hop. Each level is
// the first level's corridor (one flat shot lifts the gate) with its ground changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/replay/LevelCheck.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Wall(float x0, float x1, float top, float bottom = -31) {
    return "{\"piece\": \"wall\", \"at\": [" + std::to_string((x0 + x1) / 2) + ", " + std::to_string((top + bottom) / 2) +
           "], \"size\": [" + std::to_string(x1 - x0) + ", " + std::to_string(top - bottom) + "]}";
}

// The corridor with `terrain` for its ground: the hero at x -42, the gate at x 4, the princess at x 40.
ReplayFile Corridor(const std::string& name, const std::string& terrain) {
    // Named per process: other checkouts on this machine may run the same test at the same time.
    const fs::path file = fs::temp_directory_path() / ("velmora-walk-" + std::to_string(getpid()) + "-" + name + ".json");
    std::ofstream(file) << R"({"version": 1, "mode": "save_people", "side": "Right", "side_people": "Left", "number_arrow": 1,
        "terrain": [)" << terrain << R"(],
        "pins": [{"piece": "nail", "id": "gate", "start": [4, -9], "target": [4, 8], "size": [26, 1.2], "angle": 90, "duration": 0.8}],
        "markers": [{"piece": "hero", "at": [-42, -15]}, {"piece": "goal", "at": [40, -10]}],
        "nailFinal": ["gate"]})";
    ReplayFile replay;
    replay.levelFile = file;
    replay.level = name;
    replay.seed = 1;
    replay.maxSeconds = 25;
    replay.expect = "win";
    // A flat shot towards +x, as the first level's solution makes it.
    replay.inputs = {{0.5f, ReplayInput::Kind::Down, {960, 540}},
                     {0.55f, ReplayInput::Kind::Drag, {893, 540}},
                     {0.6f, ReplayInput::Kind::Drag, {827, 540}},
                     {0.65f, ReplayInput::Kind::Drag, {760, 540}},
                     {0.8f, ReplayInput::Kind::Up, {}}};
    return replay;
}

struct Ground {
    const char* name;
    std::string terrain;
};
void PrintTo(const Ground& ground, std::ostream* out) { *out << ground.name; }

class WalkingTest : public testing::TestWithParam<Ground> {};

TEST_P(WalkingTest, TheHeroReachesThePrincess) {
    const ReplayFile replay = Corridor(GetParam().name, GetParam().terrain);
    const ReplayResult result = ReplayRunner::Play(replay);
    EXPECT_TRUE(result.matches) << result.ToJsonLine();
    fs::remove(replay.levelFile);
}

// A bridge over a pit, between two floors whose tops stand at -21.
Ground Bridge(const char* name, float top) { return {name, Wall(-57, -10, -21) + ", " + Wall(20, 57, -21) + ", " + Wall(-10.5f, 20.5f, top, top - 1)}; }
// A floor with its top at `floor`, rising by `rise` from x 15 on.
Ground Step(const char* name, float floor, float rise) { return {name, Wall(-57, 57, floor) + ", " + Wall(15, 57, floor + rise)}; }

INSTANTIATE_TEST_SUITE_P(Bridges, WalkingTest,
                         testing::Values(Bridge("At_21_00", -21.0f), Bridge("At_20_95", -20.95f), Bridge("At_20_80", -20.8f),
                                         Bridge("At_20_50", -20.5f), Bridge("At_20_20", -20.2f)),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(StepsUp, WalkingTest,
                         testing::Values(Step("Lip_0_05", -21, 0.05f), Step("Rise_0_3", -21, 0.3f), Step("Rise_0_5", -21, 0.5f),
                                         Step("Rise_1", -21, 1), Step("Rise_2", -21, 2), Step("Rise_4", -21, 4),
                                         // The same from a floor between two whole units.
                                         Step("OffGrid_Lip_0_05", -21.3f, 0.05f), Step("OffGrid_Rise_0_3", -21.3f, 0.3f),
                                         Step("OffGrid_Rise_4", -21.7f, 4)),
                         [](const auto& info) { return std::string(info.param.name); });

// Too high to hop, even by a hair over four rows: the path search says so, and the level
// check names it, rather than the hero running into the cliff for ever.
TEST(WalkingLimitsTest, ARiseAboveFourHasNoPath) {
    for (const Ground& ground : {Step("Rise_4_5", -21, 4.5f), Step("Rise_4_9_OverFourRows", -21.95f, 4.9f)}) {
        SCOPED_TRACE(ground.name);
        const ReplayFile replay = Corridor(ground.name, ground.terrain);
        const LevelCheckReport report = LevelCheck::Run(replay.levelFile);
        EXPECT_NE(report.error.find(": markers: no path from the hero"), std::string::npos) << report.error;
        fs::remove(replay.levelFile);
    }
}

}  // namespace
}  // namespace velmora
