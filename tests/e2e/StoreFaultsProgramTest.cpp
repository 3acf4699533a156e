// Faults of the profile's file as the player meets them: the shipped program started on a
// profile that is locked, read-only, reached through a link while another copy plays it, or
// damaged. It plays (or, for a second copy, says why not), says what happened in one line, and
// keeps every saved value; the play session's own writes reach the file where the file can take them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/Prefs.hpp"
#include "engine/prefs/ProfileLock.hpp"
#include "engine/prefs/StoreFaultMakers.hpp"
#include "engine/prefs/Unwritable.hpp"
#include "e2e/GameplayFixture.hpp"

extern char** environ;

namespace velmora {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace store_faults;

struct ProgramFault {
    const char* name;
    // Puts the fault in place for the profile `file` (null: cannot be made here); it lasts as
    // long as what this returns.
    std::function<std::shared_ptr<void>(const fs::path& file)> make;
    int exitCode;
    std::string line;  // what the program says about it (on stderr, as in its log)
    bool sessionSaved;  // the run's own writes are in the file afterwards; else the file is untouched
    const char* given = "prefs.sqlite";
    // While the program runs, given its output so far: whether to let the fault go now.
    std::function<bool(const std::string& output)> releaseWhen = [](const std::string&) { return false; };
};

std::ostream& operator<<(std::ostream& out, const ProgramFault& fault) { return out << fault.name; }

const ProgramFault kFaults[] = {
    {"LockHeldAtStart", [](const fs::path& file) { return std::make_shared<WriteLockHolder>(file); }, 0,
     "is locked by another program; playing from its", true, "prefs.sqlite",
     [](const std::string& output) { return output.find("is locked by another program") != std::string::npos; }},
    {"ReadOnlyFolder",
     [](const fs::path& file) -> std::shared_ptr<void> {
         auto folder = std::make_shared<Unwritable>(file.parent_path());
         return folder->ok() ? folder : nullptr;
     },
     0, "cannot be written (the profile is read-only)", false},
    // Another copy plays the file; this one is given a link to it.
    {"SymlinkedProfile",
     [](const fs::path& file) -> std::shared_ptr<void> {
         fs::create_symlink(file.filename(), file.parent_path() / "link.sqlite");
         std::string error;
         std::optional<ProfileLock> lock = ProfileLock::Acquire(file, error);
         return lock ? std::make_shared<ProfileLock>(std::move(*lock)) : nullptr;
     },
     3, "another copy of the game is running with the profile", false, "link.sqlite"},
    {"DamagedLogFrame", [](const fs::path& file) { return DamageTheLastLogFrame(file); }, 0,
     "is damaged (frame 2 fails its checksum); only the 1 frame before it can be read, and the whole journal was kept as",
     true},
};

class StoreFaultProgramTest : public ::testing::TestWithParam<ProgramFault> {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("velmora-store-faults-" + std::to_string(::getpid())) / GetParam().name;
        fs::remove_all(home_);
        fs::create_directories(home_ / "profile");
        Prefs::Open(File());  // an earlier play session's profile
        Prefs::Instance().SetInt("Gold", 1234);
        Prefs::OpenInMemory();
    }
    void TearDown() override { fs::remove_all(home_); }
    fs::path File() const { return home_ / "profile" / "prefs.sqlite"; }

    // Runs the program headless on the profile; its output goes to `output`.
    pid_t Start(const fs::path& profile, const fs::path& output) {
        const std::string home = "XDG_DATA_HOME=" + home_.string();
        const std::string program = VELMORA_PROGRAM;
        std::vector<std::string> args = {program, "--headless", "--frames", "30", "--profile", profile.string()};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {home, "SDL_AUDIODRIVER=dummy"};
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    fs::path home_;
};

TEST_P(StoreFaultProgramTest, TheProgramSaysWhatHappenedAndKeepsEverySavedValue) {
    const ProgramFault& fault = GetParam();
    std::shared_ptr<void> held = fault.make(File());
    if (!held) GTEST_SKIP() << "cannot make this fault here";
    const std::string before = ReadAll(File());

    const fs::path output = home_ / "output.txt";
    const pid_t program = Start(File().parent_path() / fault.given, output);
    ASSERT_GT(program, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (::waitpid(program, &status, WNOHANG) == 0) {
        if (held && fault.releaseWhen(ReadAll(output))) held.reset();
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(program, SIGKILL);
            ::waitpid(program, &status, 0);
            FAIL() << "the program did not end";
        }
        std::this_thread::sleep_for(20ms);
    }
    held.reset();
    const std::string said = ReadAll(output);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), fault.exitCode) << said;
    EXPECT_NE(said.find(fault.line), std::string::npos) << said;

    if (fault.sessionSaved) {
        EXPECT_EQ(said.find("were not saved"), std::string::npos) << said;
        Prefs::Open(File());
        EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 1234) << "the saved coins are still there";
        EXPECT_TRUE(Prefs::Instance().HasKey("Date_game_full")) << "and what the run wrote reached the file";
        Prefs::OpenInMemory();
    } else {
        EXPECT_EQ(ReadAll(File()), before) << "the file is as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultProgramTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<ProgramFault>& info) { return std::string(info.param.name); });

// The lock taken in the middle of a level, in the shipped scenes: the frames go on without
// waiting, and the level's end (its unlock, its coins) reaches the file once the lock goes.
class LockMidLevelTest : public testing::GameplayTest {};

TEST_F(LockMidLevelTest, NoFrameWaitsOnTheLockAndTheWinIsSavedOnceItGoes) {
    const fs::path folder = Paths::UserDataDir() / "lock-mid-level";
    fs::remove_all(folder);
    const fs::path file = folder / "prefs.sqlite";
    Prefs::Open(file);
    const ReplayFile replay = Replay("01.solution.json");
    OpenLevel(replay);
    {
        WriteLockHolder holder(file);
        ASSERT_TRUE(holder.ok());
        PlayUntilResultScreen(replay);
        StepSeconds(3);  // the reward counted in
        EXPECT_EQ(Prefs::Instance().GetInt("Level_Save_People", 0), 2) << "the game sees its own writes";
        EXPECT_GT(Prefs::Instance().lockWaits().refused, 0) << "the level's end met the lock";
        EXPECT_LT(Prefs::Instance().lockWaits().longest, 5ms) << "and no frame waited for it";
        EXPECT_GT(Prefs::Instance().unsavedCount(), 0u);
    }
    // The frames' retry (a few times a second of real time), with no write of the game's own.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (Prefs::Instance().unsavedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine->Step();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(Prefs::Instance().unsavedCount(), 0u);
    EXPECT_TRUE(Prefs::Instance().savingWorks());
    const int gold = Prefs::Instance().GetInt("Gold");
    Prefs::Open(file);
    EXPECT_EQ(Prefs::Instance().GetInt("Level_Save_People", 0), 2);
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), gold);
    Prefs::OpenInMemory();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
