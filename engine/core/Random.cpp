/*
 * Draws uniform numbers from one shared 64-bit Mersenne Twister, so the same seed and the same
 * order of calls repeat the same results. Integer and float draws advance that one generator, and
 * its state can be saved as text and read back.
 */
#include "engine/core/Random.hpp"

#include <random>
#include <sstream>

namespace velmora {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{0};
    return generator;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

std::string Random::SaveState() {
    std::ostringstream out;
    out << Generator();
    return out.str();
}

void Random::RestoreState(const std::string& state) {
    std::istringstream in(state);
    in >> Generator();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives its minimum and uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the span of two ints can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % span;
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    // For Range(3, 7) the span is 4, so a draw of 10 leaves 2 and gives 5.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    // 24 bits: every float step between 0 and 1, both ends reachable.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    const std::uint64_t draw = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(draw) / static_cast<double>(kSteps) > 1.0 ? 1.0 : static_cast<double>(draw) / kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace velmora
