/*
 * Turns a store's path into a lock file beside it and holds a kernel lock on that file through an
 * open descriptor. A ProfileLock exists only once Acquire has the lock; moves hand the descriptor
 * on, and the last owner closes it.
 */
#include "engine/prefs/ProfileLock.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;

fs::path ProfileLock::LockFileOf(const fs::path& profile) {
    fs::path lock = profile;
    lock += ".lock";
    return lock;
}

std::optional<ProfileLock> ProfileLock::Acquire(const fs::path& profile, std::string& error) {
    const fs::path file = LockFileOf(profile);
    std::error_code ignored;
    // A failure here needs no check of its own: the open below then fails and reports the reason.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // game to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another copy of the game is running with the profile " + profile.string()
                                   : "cannot lock " + file.string() + " (" + std::strerror(why) + ")";
        return std::nullopt;
    }
    return ProfileLock(fd);
}

// -1 marks the moved-from object as owning nothing, so its destructor leaves the descriptor alone.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace velmora
