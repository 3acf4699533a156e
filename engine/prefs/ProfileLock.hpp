#pragma once
// One running game per profile: a lock file beside the store ("prefs.sqlite.lock"), held for as
// long as the game runs. Without it a second copy would hold SQLite's write lock and freeze the
// first one's main thread on every save. The lock is the kernel's (flock), so it goes with the
// process, however that ends: a crash never leaves a profile locked.
//
// A profile given as a symlink is locked (and played) where the link points, so two copies can
// never share one store through a link. Where no lock file can be made (a read-only folder or
// file system) the store file itself is locked, read-only; where even that is impossible (no
// store yet in a folder that cannot take one) the game plays unlocked, since nothing it does can
// reach that folder anyway.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

class ProfileLock {
public:
    // Takes the lock of the store `profile`; nothing when another process holds it, with `error`
    // saying so.
    static std::optional<ProfileLock> Acquire(const std::filesystem::path& profile, std::string& error);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // The store this lock guards: the profile with its symlinks followed.
    const std::filesystem::path& store() const { return store_; }
    // How the lock was taken when it is not the usual lock file (one line for the log); empty otherwise.
    const std::string& note() const { return note_; }

    static std::filesystem::path LockFileOf(const std::filesystem::path& profile);

private:
    ProfileLock(int fd, std::filesystem::path store, std::string note)
        : fd_(fd), store_(std::move(store)), note_(std::move(note)) {}
    int fd_ = -1;
    std::filesystem::path store_;
    std::string note_;
};

}  // namespace velmora
