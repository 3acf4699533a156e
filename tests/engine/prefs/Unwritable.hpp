#pragma once
// For the store's tests: a file or folder made unwritable for as long as the object lives.
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmora {

// Makes a file or folder unwritable, even for root (tests run as root in CI): the immutable flag
// where the file system has it, plain permissions otherwise. Undone when it goes.
class Unwritable {
    using perms = std::filesystem::perms;

public:
    explicit Unwritable(std::filesystem::path path) : path_(std::move(path)) {
        if (geteuid() != 0) {
            std::filesystem::permissions(path_, perms::owner_write | perms::group_write | perms::others_write,
                                         std::filesystem::perm_options::remove);
            ok_ = true;
            return;
        }
        ok_ = SetImmutable(true);
    }
    ~Unwritable() {
        if (geteuid() != 0) std::filesystem::permissions(path_, perms::owner_write, std::filesystem::perm_options::add);
        else if (ok_) SetImmutable(false);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool ok() const { return ok_; }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    std::filesystem::path path_;
    bool ok_ = false;
};

}  // namespace velmora
