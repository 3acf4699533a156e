#pragma once
// One running game per profile: a lock file beside the store ("prefs.sqlite.lock"), held for as
// long as the game runs. Without it a second copy would hold SQLite's write lock and freeze the
// first one's main thread on every save. The lock is the kernel's (flock), so it goes with the
// process, however that ends: a crash never leaves a profile locked.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

class ProfileLock {
public:
    // Takes the lock of the store `profile`; nothing when another process holds it or the lock
    // file cannot be made, with `error` saying which.
    static std::optional<ProfileLock> Acquire(const std::filesystem::path& profile, std::string& error);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    static std::filesystem::path LockFileOf(const std::filesystem::path& profile);

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace velmora
