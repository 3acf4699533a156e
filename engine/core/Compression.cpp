/*
 * Packs bytes into zlib streams and back, checksums them, and codes bytes as text six bits at a
 * time. The functions share no state and do not call each other: a sender chains deflate and then
 * text, a receiver text and then inflate. Failures come back as an empty string or an empty
 * optional.
 */
#include "engine/core/Compression.hpp"

#include <zlib.h>

#include <array>

namespace velmora {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The inverse of kAlphabet, so the two must change together; -1 marks a character outside it.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string Compression::Deflate(std::string_view bytes) {
    // compressBound gives the worst case, so the buffer cannot be too small. `size` goes in as the
    // capacity and comes back as the length written.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                                 static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (result != Z_OK) return {};  // only when out of memory
    out.resize(size);
    return out;
}

std::optional<std::string> Compression::Inflate(std::string_view stream, std::size_t largest, std::string& error) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot unpack (out of memory)";
        return std::nullopt;
    }
    std::string out;
    std::array<char, 16384> chunk{};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        // Only the part of the chunk that inflate filled is kept.
        out.append(chunk.data(), chunk.size() - z.avail_out);
        // Tested after each chunk, so `out` passes the cap by at most one chunk before the stream
        // is refused.
        if (out.size() > largest) {
            inflateEnd(&z);
            error = "unpacks to more than " + std::to_string(largest) + " bytes";
            return std::nullopt;
        }
        // Input used up with room left in the chunk means nothing is pending. A full chunk may
        // have more behind it, so that case goes round again.
        if (result == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            result = Z_BUF_ERROR;  // the stream stops before its end
            break;
        }
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) {
        error = result == Z_STREAM_END ? "has bytes after its end" : result == Z_BUF_ERROR ? "is cut short" : "is damaged";
        return std::nullopt;
    }
    return out;
}

std::uint32_t Compression::Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Compression::ToUrlSafeText(std::string_view bytes) {
    std::string out;
    // Rounds up: 4 bytes need (16 + 2) / 3 = 6 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kAlphabet[(bits >> held) & 63];
        }
    }
    // The last bits are padded with zeros on the right: the byte 0xFF gives '_' for its top six
    // bits, then 11 becomes 110000, which is 'w'.
    if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
    return out;
}

std::optional<std::string> Compression::FromUrlSafeText(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;  // no byte count gives that length
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int value = ValueOf(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // The padding must be zero, so "_w" reads as 0xFF while "_x", with a 1 in its padding, is
    // refused.
    if (held > 0 && (bits & ((1u << held) - 1)) != 0) return std::nullopt;  // stray bits past the last byte
    return out;
}

}  // namespace velmora
