#pragma once
// The seedable random source: uniform integers in [min, max) and floats in [min, max]
// with both ends included.
#include <cstdint>
#include <string>

namespace velmora {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included
    // The generator's whole state, to put back after a run that reseeds it (an engine made inside
    // another one: the outer engine's draws go on as if the inner run had not happened).
    static std::string SaveState();
    static void RestoreState(const std::string& state);
};

}  // namespace velmora
