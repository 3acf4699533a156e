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

namespace {

// A folder or file system that refuses new files: the lock has to be taken another way.
bool CannotMakeFilesThere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

fs::path ProfileLock::LockFileOf(const fs::path& profile) {
    fs::path lock = profile;
    lock += ".lock";
    return lock;
}

std::optional<ProfileLock> ProfileLock::Acquire(const fs::path& profile, std::string& error) {
    // Followed through every link, so every name of one store leads to the same lock.
    std::error_code unresolved;
    fs::path store = fs::weakly_canonical(profile, unresolved);
    if (unresolved || store.empty()) store = profile;

    const fs::path file = LockFileOf(store);
    std::error_code ignored;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
    std::string note;
    // O_NOFOLLOW: a link planted as the lock file must not make us create or lock another file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0 && CannotMakeFilesThere(errno)) {
        // A read-only folder or file system: flock needs no write access, so an existing lock file
        // or the store itself can still be locked.
        const int why = errno;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            fd = ::open(store.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) note = "cannot make the lock file " + file.string() + " (" + std::strerror(why) + "); locked the profile itself";
        }
        if (fd < 0) {
            // No store and no way to make one: nothing this run does can reach the folder, so
            // there is nothing two copies could spoil.
            return ProfileLock(-1, store,
                               "cannot make the lock file " + file.string() + " (" + std::strerror(why) +
                                   ") and there is no profile to lock; playing without a lock");
        }
    }
    if (fd < 0) {
        error = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another copy of the game is running with the profile " + profile.string() +
                                         (store != profile ? " (" + store.string() + ")" : "")
                                   : "cannot lock " + file.string() + " (" + std::strerror(why) + ")";
        return std::nullopt;
    }
    return ProfileLock(fd, std::move(store), std::move(note));
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), store_(std::move(other.store_)), note_(std::move(other.note_)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        store_ = std::move(other.store_);
        note_ = std::move(other.note_);
    }
    return *this;
}

// Closing lets the lock go. When the lock is on the store itself, this must come after the store
// is closed: closing any descriptor of a file drops the process's fcntl locks on it, SQLite's too.
ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmora
