// Packing bytes with zlib and writing them as URL-safe text: every length round-trips, and a
// stream that is cut, padded or would unpack past its cap is refused, not half-read.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Compression.hpp"

namespace velmora {
namespace {

// Repeatable bytes that hardly compress: 7, 138, 13 and so on. Since 131 is odd, the sequence goes
// through all 256 values before repeating, zero and those above 127 included.
std::string SomeBytes(std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

TEST(Compression, UrlSafeTextRoundTripsEveryLengthInItsAlphabet) {
    // Text of this kind packs three bytes into four characters, so lengths 0 to 39 cover the empty
    // input and each possible remainder many times.
    for (std::size_t n = 0; n < 40; ++n) {
        const std::string bytes = SomeBytes(n);
        const std::string text = Compression::ToUrlSafeText(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
        EXPECT_EQ(Compression::FromUrlSafeText(text), bytes) << n;
    }
}

TEST(Compression, UrlSafeTextRefusesWhatNoBytesWouldGive) {
    // "abcde" leaves one character over, whose 6 bits cannot fill a byte. "AB" carries 12 bits for
    // one byte, and its last 4 are not zero.
    for (const char* text : {"ab+c", "ab/c", "abc=", "abcde", "ab c", "AB"}) {
        EXPECT_FALSE(Compression::FromUrlSafeText(text)) << text;  // "AB" leaves stray bits
    }
}

TEST(Compression, DeflateAndInflateRoundTrip) {
    const std::string text(5000, 'x');
    const std::string packed = Compression::Deflate(text + SomeBytes(300));
    // The run of 5000 equal letters shrinks to almost nothing, so the limit mostly leaves room for
    // the 300 bytes that follow.
    EXPECT_LT(packed.size(), 600u);
    std::string error;
    EXPECT_EQ(Compression::Inflate(packed, 1 << 20, error), text + SomeBytes(300)) << error;
}

TEST(Compression, InflateRefusesCutPaddedDamagedAndOversizedStreams) {
    const std::string packed = Compression::Deflate(std::string(100000, ' ') + SomeBytes(1000));
    struct Case {
        std::string stream;
        std::size_t largest;
        std::string reason;
    };
    std::string flipped = packed;
    // Flips a single bit in the middle, leaving the length as it was, so only the content can give
    // the damage away.
    flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x40);
    // The whole stream unpacks to 101000 bytes: well within 1 << 20, but past the cap of 50000 in
    // the fourth case.
    const Case cases[] = {
        {packed.substr(0, packed.size() / 2), 1 << 20, "is cut short"},
        {packed + "extra", 1 << 20, "has bytes after its end"},
        {flipped, 1 << 20, "is damaged"},
        {packed, 50000, "unpacks to more than 50000 bytes"},
        {"", 1 << 20, "is cut short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Compression::Inflate(c.stream, c.largest, error)) << c.reason;
        EXPECT_EQ(error, c.reason);
    }
}

// 0xCBF43926 is the published check value of CRC-32 for these nine digits.
TEST(Compression, Crc32IsTheStandardOne) { EXPECT_EQ(Compression::Crc32("123456789"), 0xCBF43926u); }

}  // namespace
}  // namespace velmora
