#pragma once
// Reads a store's write-ahead log (the "-wal" beside it) the way SQLite does when it opens the
// store, to tell a damaged log from a healthy one before SQLite quietly drops what follows the
// first bad frame. SQLite itself cannot say: to it a frame that fails its checksum simply marks
// the end of the log.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct WalDamage {
    std::size_t goodFrames = 0;  // frames before the damage, which SQLite still uses
    std::string what;            // "frame 7 fails its checksum", "its header is damaged" ...
};

// Nothing when the log is healthy, empty or missing. Frames of an earlier round of the log (left
// behind after SQLite started it afresh: other salts) are not damage; a frame of this round that
// fails its checksum, is cut short, or a header that fails its own is.
std::optional<WalDamage> FindWalDamage(const std::filesystem::path& wal);

}  // namespace velmora
