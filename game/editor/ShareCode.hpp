#pragma once
// A level as a short text to paste anywhere: a version byte, the level file packed with zlib and
// a CRC-32 of both, written in a URL-safe alphabet (A-Z a-z 0-9 - _). Taking a code back checks
// it as a level file is checked; a damaged code is refused in one line and never reaches the disk.
#include <optional>
#include <string>
#include <string_view>

#include "game/editor/EditorLevel.hpp"

namespace velmora {

struct ShareCodeImport {
    std::optional<EditorLevel> level;
    std::string error;  // one line; empty when the code gave a level
    explicit operator bool() const { return level.has_value(); }
};

class ShareCode {
public:
    ShareCode() = delete;

    static constexpr unsigned char kVersion = 1;
    // Far past any level the loader takes (a level of a thousand pieces packs to a few dozen kB).
    static constexpr std::size_t kLongestCode = 256 * 1024;      // characters
    static constexpr std::size_t kLargestLevel = 4u << 20;        // bytes of level file unpacked

    static std::string Make(const EditorLevel& level);
    static ShareCodeImport Read(std::string_view code);
};

}  // namespace velmora
