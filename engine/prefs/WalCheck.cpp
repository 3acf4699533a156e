/*
 * Reads a write-ahead log from its header onward, one frame at a time, and reports the first place
 * where it breaks. One checksum runs through the whole file: the header starts it and each frame
 * adds to it, so a frame can be judged only after all those before it. The walk ends without
 * damage at the end of the file or at a frame whose salts differ from the header's.
 */
#include "engine/prefs/WalCheck.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr std::uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[0];
}

// SQLite's running checksum over 32-bit words, in the byte order the log's magic names.
struct Checksum {
    bool bigEndian = false;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;

    // Takes whole pairs of words. The sums wrap at 32 bits, and s1 uses the s0 just updated: from
    // zero, words 1 and 2 give s0 = 1, then s1 = 2 + 0 + 1 = 3.
    void Add(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            const std::uint32_t x0 = bigEndian ? BigEndian(bytes + i) : LittleEndian(bytes + i);
            const std::uint32_t x1 = bigEndian ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
    // Stored sums are big-endian whichever order the words were summed in, so bigEndian plays no
    // part here.
    bool Matches(const unsigned char* stored) const { return BigEndian(stored) == s0 && BigEndian(stored + 4) == s1; }
};

bool IsPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

std::optional<WalDamage> FindWalDamage(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<unsigned char, kHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;  // empty or never started

    const std::uint32_t magic = BigEndian(header.data());
    const std::uint32_t pageSize = BigEndian(header.data() + 8);
    Checksum sum;
    sum.bigEndian = magic == kMagicBigEndianSums;
    sum.Add(header.data(), 24);
    // The page size sets the frame buffer below, so it must pass here first.
    if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) || !IsPageSize(pageSize) ||
        !sum.Matches(header.data() + 24)) {
        // A header SQLite refuses makes it ignore the whole log; that matters only if frames follow.
        if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;
        return WalDamage{0, "its header is damaged"};
    }

    std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
    WalDamage found;
    for (;;) {
        in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got < kFrameHeaderBytes) return std::nullopt;  // the end (a few stray bytes say nothing)
        // Another round's frame: the log was started afresh over it, and it ends this round.
        if (BigEndian(frame.data() + 8) != BigEndian(header.data() + 16) ||
            BigEndian(frame.data() + 12) != BigEndian(header.data() + 20))
            return std::nullopt;
        const std::string number = std::to_string(found.goodFrames + 1);
        // The salts matched, so this frame belongs to the current round and its missing bytes
        // count as damage. With two good frames before it, the report says frame 3 and goodFrames
        // stays 2.
        if (got < frame.size()) {
            found.what = "frame " + number + " is cut short";
            return found;
        }
        // Only the first 8 bytes of the frame header are summed, then the page; the salts and the
        // stored sums are left out.
        sum.Add(frame.data(), 8);
        sum.Add(frame.data() + kFrameHeaderBytes, pageSize);
        if (BigEndian(frame.data()) == 0 || !sum.Matches(frame.data() + 16)) {
            found.what = "frame " + number + " fails its checksum";
            return found;
        }
        ++found.goodFrames;
    }
}

}  // namespace velmora
