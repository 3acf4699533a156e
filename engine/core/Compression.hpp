#pragma once
// zlib underneath, for things the game packs small (a level shared as a text code): a zlib
// stream of some bytes and back, with the unpacked size capped so that a tiny hostile stream
// cannot unpack to gigabytes; the CRC-32 that checks such bytes; and a URL-safe text form of
// bytes (base64url without padding: A-Z a-z 0-9 '-' '_').
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class Compression {
public:
    Compression() = delete;

    static std::string Deflate(std::string_view bytes);
    // Nothing, with `error` set to a short reason, when the stream is damaged, cut short, has
    // bytes after its end, or unpacks to more than `largest` bytes.
    static std::optional<std::string> Inflate(std::string_view stream, std::size_t largest, std::string& error);

    static std::uint32_t Crc32(std::string_view bytes);

    static std::string ToUrlSafeText(std::string_view bytes);
    // Nothing when the text holds a character outside the alphabet or has an impossible length.
    static std::optional<std::string> FromUrlSafeText(std::string_view text);
};

}  // namespace velmora
