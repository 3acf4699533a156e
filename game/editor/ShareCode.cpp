/*
 * Turns a level into a line of text and back. Make lays out a version byte, the deflated level
 * text and a four-byte checksum, then encodes the whole. Read undoes these steps in reverse, from
 * the cheapest check to the dearest, and stops at the first that fails with a one-line reason.
 * Nothing is unpacked before the checksum and the version have matched.
 */
#include "game/editor/ShareCode.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Compression.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

constexpr const char* kWhat = "share code";

std::string Checksum(std::string_view bytes) {
    const std::uint32_t crc = Compression::Crc32(bytes);
    // Highest byte first, whatever the machine's own order: 0x12345678 is written as 12 34 56 78.
    return {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8), static_cast<char>(crc)};
}

ShareCodeImport Refused(const std::string& why) { return {std::nullopt, std::string(kWhat) + ": " + why}; }

std::string_view Trimmed(std::string_view text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ShareCode::Make(const EditorLevel& level) {
    std::string bytes(1, static_cast<char>(kVersion));
    bytes += Compression::Deflate(level.Text());
    // Taken over the version byte and the packed level, so a change in either shows in Read.
    bytes += Checksum(bytes);
    return Compression::ToUrlSafeText(bytes);
}

ShareCodeImport ShareCode::Read(std::string_view code) {
    code = Trimmed(code);  // a pasted code often brings a line break along
    if (code.empty()) return Refused("empty; paste the code the level's maker shared");
    if (code.size() > kLongestCode) {
        return Refused("too long (" + std::to_string(code.size()) + " characters; a code has at most " + std::to_string(kLongestCode) + ")");
    }
    const std::optional<std::string> bytes = Compression::FromUrlSafeText(code);
    if (!bytes) return Refused("not a code (it has characters other than A-Z, a-z, 0-9, '-' and '_', or is cut short)");
    // One version byte, four of checksum and at least two of packed data. This also keeps the
    // subtraction of 4 below from wrapping round.
    if (bytes->size() < 1 + 4 + 2) return Refused("too short to hold a level; it may be cut short");
    const std::string_view body(bytes->data(), bytes->size() - 4);
    if (Checksum(body) != std::string_view(*bytes).substr(bytes->size() - 4)) {
        return Refused("damaged (its checksum does not match); it may be cut short or mistyped");
    }
    const auto version = static_cast<unsigned char>(body.front());
    if (version != kVersion) {
        return Refused("made by another version of the game (code version " + std::to_string(version) + "; this game reads " +
                       std::to_string(kVersion) + ")");
    }
    std::string error;
    // The limit is on the unpacked size, because a short code can still unpack to something huge.
    const std::optional<std::string> text = Compression::Inflate(body.substr(1), kLargestLevel, error);
    if (!text) return Refused("its level " + error);
    const LevelLoadResult read = LevelLoader::Parse(*text, kWhat, LevelPieceTable());
    if (!read) return {std::nullopt, read.error};
    return {EditorLevel::FromFile(*read.level), {}};
}

}  // namespace velmora
