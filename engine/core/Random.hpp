#pragma once
// The seedable random source: uniform integers in [min, max) and floats in [min, max]
// with both ends included.
#include <cstdint>

namespace velmora {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included
};

}  // namespace velmora
