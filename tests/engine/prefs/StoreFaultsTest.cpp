// Faults of the profile's file met by the store the game plays from, opened as the program opens
// it (the profile's lock first, then the store behind it). Whatever the fault, the saved values
// are played from, no store call waits on another program, and everything the play session wrote
// reaches the file once the fault goes (or, where the file cannot take writes at all, the file is
// left exactly as it was).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/prefs/ProfileLock.hpp"
#include "engine/prefs/StoreFaultMakers.hpp"
#include "engine/prefs/Unwritable.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace store_faults;




struct StoreFault {
    const char* name;
    // Puts the fault in place for the profile `file`; it lasts as long as what this returns (null:
    // the fault cannot be made here).
    std::function<std::shared_ptr<void>(const fs::path& file)> make;
    bool beforeTheGameStarts;
    // What the save notice says while the fault lasts; empty when saving works.
    std::string notice;
    // Whether the session's writes reach the file once the fault goes (else the file stays as found).
    bool sessionSaved;
    bool meetsALock = false;
    // The name the game is given for the profile, in the profile's folder.
    const char* given = "prefs.sqlite";
    // Anything else that must hold while the fault lasts.
    std::function<void(const fs::path& file)> alsoHolds = [](const fs::path&) {};
};

std::ostream& operator<<(std::ostream& out, const StoreFault& fault) { return out << fault.name; }

const StoreFault kFaults[] = {
    {"LockHeldAtStart", [](const fs::path& file) { return std::make_shared<WriteLockHolder>(file); }, true,
     "the profile is in use by another program", true, true},
    {"LockHeldMidRun", [](const fs::path& file) { return std::make_shared<WriteLockHolder>(file); }, false,
     "the profile is in use by another program", true, true},
    {"ReadOnlyFolder",
     [](const fs::path& file) -> std::shared_ptr<void> {
         auto folder = std::make_shared<Unwritable>(file.parent_path());
         return folder->ok() ? folder : nullptr;
     },
     true, "the profile is read-only", false},
    // Two copies, one given the link and one the file, must meet at one lock.
    {"SymlinkedProfile",
     [](const fs::path& file) {
         fs::create_symlink(file.filename(), file.parent_path() / "link.sqlite");
         return std::make_shared<int>(0);
     },
     true, "", true, false, "link.sqlite",
     [](const fs::path& file) {
         std::string error;
         EXPECT_FALSE(ProfileLock::Acquire(file, error)) << "a second copy given the file itself is refused";
         EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
     }},
    // The last play session's last commit sits in the log, and one of its frames is damaged.
    {"DamagedLogFrame", [](const fs::path& file) { return DamageTheLastLogFrame(file); }, true, "", true, false,
     "prefs.sqlite",
     [](const fs::path& file) {
         EXPECT_FALSE(Prefs::Instance().HasKey("Lost")) << "SQLite rolls the damaged commit back";
         int kept = 0;
         for (const auto& entry : fs::directory_iterator(file.parent_path()))
             if (entry.path().filename().string().rfind("prefs.sqlite-wal.damaged-", 0) == 0) {
                 ++kept;
                 EXPECT_EQ(ReadAll(entry.path()), ReadAll(file.parent_path() / "damaged-log-as-found"));
             }
         EXPECT_EQ(kept, 1) << "the damaged log is kept beside the store";
     }},
};

class StoreFaultTest : public testing::TestWithParam<StoreFault> {
protected:
    void SetUp() override {
        dir_ = Paths::UserDataDir() / "store-faults" / GetParam().name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Prefs::Open(File());  // a healthy profile from an earlier play session
        Prefs::Instance().SetInt("Gold", 1234);
        Prefs::OpenInMemory();
    }
    void TearDown() override { Prefs::OpenInMemory(); }
    fs::path File() const { return dir_ / "prefs.sqlite"; }

    fs::path dir_;
};

TEST_P(StoreFaultTest, TheSavedValuesPlayNoCallWaitsAndNoWriteIsLost) {
    const StoreFault& fault = GetParam();
    std::shared_ptr<void> held;
    if (fault.beforeTheGameStarts) {
        held = fault.make(File());
        if (!held) GTEST_SKIP() << "cannot make this fault here";
    }

    std::string error;
    std::optional<ProfileLock> lock = ProfileLock::Acquire(dir_ / fault.given, error);
    ASSERT_TRUE(lock) << error;
    EXPECT_EQ(lock->store(), fs::weakly_canonical(File())) << "the store behind every link";
    Prefs::Open(lock->store());
    Prefs& prefs = Prefs::Instance();
    EXPECT_EQ(prefs.GetInt("Gold"), 1234) << "the saved values are read";
    if (!fault.beforeTheGameStarts) held = fault.make(File());
    fault.alsoHolds(File());

    // A play session's writes: a plain one, a credit with its purchase, a text.
    prefs.SetInt("Gold", 1300);
    prefs.WriteTogether([&] {
        prefs.SetInt("Diamond", 5);
        prefs.RecordPurchase({"T1", "diamonds", PurchaseState::Credited});
    });
    prefs.SetString("Name", "Ann");
    EXPECT_EQ(prefs.GetInt("Gold"), 1300) << "this run sees its own writes";
    EXPECT_EQ(prefs.saveProblem(), fault.notice);
    if (fault.meetsALock) {
        EXPECT_GT(prefs.lockWaits().refused, 0) << "the writes met the lock";
    }
    EXPECT_LT(prefs.lockWaits().longest, 5ms) << "and did not wait for it";

    held.reset();
    prefs.SaveBeforeExit(2s);
    EXPECT_EQ(prefs.savingWorks(), fault.sessionSaved) << prefs.saveProblem();
    Prefs::OpenInMemory();
    lock.reset();

    Prefs::Open(File());
    if (fault.sessionSaved) {
        EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 1300);
        EXPECT_EQ(Prefs::Instance().GetInt("Diamond"), 5);
        ASSERT_TRUE(Prefs::Instance().FindPurchase("T1"));
        EXPECT_EQ(Prefs::Instance().FindPurchase("T1")->state, PurchaseState::Credited);
        EXPECT_EQ(Prefs::Instance().GetString("Name"), "Ann");
    } else {
        EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 1234);
        EXPECT_FALSE(Prefs::Instance().HasKey("Name"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<StoreFault>& info) { return std::string(info.param.name); });

// The retry needs no further write: the frames going by are enough once the lock goes.
TEST(StoreFaultRetryTest, QueuedWritesReachTheFileSoonAfterTheLockGoesWithoutAnotherWrite) {
    const fs::path dir = Paths::UserDataDir() / "store-faults" / "RetryWithoutAWrite";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite";
    Prefs::Open(file);
    std::vector<std::string> changes;
    const auto token = Prefs::OnSavingChanged.Subscribe([&](std::string problem) { changes.push_back(problem); });
    {
        WriteLockHolder holder(file);
        ASSERT_TRUE(holder.ok());
        Prefs::Instance().SetInt("Gold", 7);
        Prefs::Instance().RetryIfLocked();
        EXPECT_EQ(Prefs::Instance().unsavedCount(), 1u);
    }
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (Prefs::Instance().unsavedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        Prefs::Instance().RetryIfLocked();  // once a frame, as the engine does
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(Prefs::Instance().unsavedCount(), 0u);
    EXPECT_TRUE(Prefs::Instance().savingWorks());
    EXPECT_EQ(changes, (std::vector<std::string>{"the profile is in use by another program", ""}));
    Prefs::OnSavingChanged.Unsubscribe(token);
    Prefs::OpenInMemory();
}

}  // namespace
}  // namespace velmora
