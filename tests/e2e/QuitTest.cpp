// The program run as a player runs it, in a window with a sound device (SDL's dummy drivers),
// and quit while the music plays: it ends without waiting on the device, and the store it
// wrote opens whole the next time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/Prefs.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

int RunProgram(const fs::path& home, const std::string& arguments) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + home.string() + "' '" +
                                VELMORA_PROGRAM + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuitTest, QuittingWithTheMusicOnLeavesTheStoreWhole) {
    const fs::path home = fs::temp_directory_path() / ("velmora-quit-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path profile = home / "prefs.sqlite";
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RunProgram(home, "--frames 20 --profile '" + profile.string() + "'"), 0) << "run " << run;
    }
    for (const auto& entry : fs::directory_iterator(home)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path() << " was moved aside";
    }
    Prefs::Open(profile);
    EXPECT_TRUE(Prefs::Instance().HasKey("Date_game_full")) << "what the first run wrote is there";
    Prefs::OpenInMemory();
    fs::remove_all(home);
}

}  // namespace
}  // namespace velmora
