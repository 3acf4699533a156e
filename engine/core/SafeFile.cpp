/*
 * Replaces a file's contents in one step: the text is written to a hidden temporary file, flushed,
 * closed and then renamed over the target. A failure along the way returns false with the reason
 * in `error`.
 */
#include "engine/core/SafeFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

bool WriteFileReplacing(const fs::path& file, std::string_view text, std::string& error) {
    // "save.json" gets ".save.json.tmp" in the same folder, since rename cannot cross file
    // systems.
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    const auto fail = [&](const std::string& what) {
        error = file.string() + ": " + what + " (" + std::strerror(errno) + ")";
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = file.string() + ": cannot write beside it (" + std::strerror(errno) + ")";
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A write may be interrupted or take only part of the text, so the loop goes on from
        // `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return fail("could not be written in full");
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the new name never points at data not yet on disk.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("could not be flushed to the disk");
    }
    if (::close(fd) != 0) return fail("could not be closed");
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("could not take the new version's place");
    return true;
}

}  // namespace velmora
