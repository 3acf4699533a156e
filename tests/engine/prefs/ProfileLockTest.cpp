/*
 * Checks that a profile has one ProfileLock at a time, that the lock follows its object through a
 * move and ends with it, and that a failed Acquire returns an empty optional and explains itself
 * in the error text.
 */
#include "engine/prefs/ProfileLock.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Paths.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

TEST(ProfileLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    const fs::path folder = Paths::UserDataDir() / "profile-lock-tests";
    fs::remove_all(folder);
    const fs::path profile = folder / "prefs.sqlite";
    std::string error;
    std::optional<ProfileLock> first = ProfileLock::Acquire(profile, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(fs::status(ProfileLock::LockFileOf(profile)).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    // Both attempts come from this one process, so the lock must also keep apart two holders
    // within the same program.
    EXPECT_FALSE(ProfileLock::Acquire(profile, error));
    EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    EXPECT_NE(error.find(profile.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(profile)) << "the store itself is not touched";

    std::optional<ProfileLock> moved = std::move(first);
    // Destroys the moved-from object; its destructor must not release the lock that "moved" now
    // holds.
    first.reset();
    EXPECT_FALSE(ProfileLock::Acquire(profile, error)) << "a moved lock is still held";
    moved.reset();
    // The temporary lock is released at the end of this statement.
    EXPECT_TRUE(ProfileLock::Acquire(profile, error)) << error;

    std::string otherError;
    EXPECT_TRUE(ProfileLock::Acquire(folder / "other.sqlite", otherError)) << "each profile has a lock of its own";
}

TEST(ProfileLockTest, AnUnmakeableLockFileIsReportedNotIgnored) {
    // With a plain file in place of the folder, no lock file can be made beneath it.
    const fs::path blocker = Paths::UserDataDir() / "profile-lock-blocker";
    fs::remove_all(blocker);
    fs::create_directories(blocker.parent_path());
    { std::ofstream(blocker) << "a file, not a folder"; }
    std::string error;
    EXPECT_FALSE(ProfileLock::Acquire(blocker / "prefs.sqlite", error));
    EXPECT_NE(error.find("cannot make the lock file"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
