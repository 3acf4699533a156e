// `velmora --replay FILE --seed N` plays the replay with seed N instead of the file's own: the
// program's line is the one the replay gives in-process with that seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ProgramLine(const std::string& arguments) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(VELMORA_PROGRAM) + "' " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(ReplaySeedTest, TheSeedGivenOnTheCommandLineIsTheOnePlayed) {
    Log::SetQuiet(true);
    // A monster level: its monster's facing is drawn from the seed, so some seed plays differently.
    const fs::path file = Paths::GameDataDir() / "levels" / "kill_enemy" / "02.solution.json";
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Load(file, error);
    ASSERT_TRUE(replay) << error;
    const std::string own = ReplayRunner::Play(*replay).ToJsonLine();
    std::uint64_t other = 0;
    std::string otherLine;
    for (std::uint64_t seed = 1; seed <= 16 && !other; ++seed) {
        replay->seed = seed;
        otherLine = ReplayRunner::Play(*replay).ToJsonLine();
        if (otherLine != own) other = seed;
    }
    ASSERT_NE(other, 0u) << "no seed from 1 to 16 plays this level differently";

    EXPECT_EQ(ProgramLine("--headless --replay '" + file.string() + "'"), own);
    EXPECT_EQ(ProgramLine("--headless --replay '" + file.string() + "' --seed " + std::to_string(other)), otherLine);
}

}  // namespace
}  // namespace velmora
