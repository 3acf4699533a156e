#pragma once
// Piecewise-linear curves over 0..1 (lifetime, length): colours and plain values.
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"

namespace velmora {

// Keys at times in 0..1, sorted; no key means white, one key means that colour throughout.
struct ColorGradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;

    ColorGradient() = default;
    ColorGradient(Color from, Color to) : keys{{0, from}, {1, to}} {}
    Color Evaluate(float t) const;
};

// Keys (time, value) at times in 0..1, sorted; no key means 1 throughout.
struct FloatCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;

    FloatCurve() = default;
    FloatCurve(float from, float to) : keys{{0, from}, {1, to}} {}
    float Evaluate(float t) const;
};

// Component-wise product: how a renderer's `color` tints what it draws.
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace velmora
