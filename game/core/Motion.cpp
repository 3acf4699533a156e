#include "game/core/Motion.hpp"

#include "engine/tween/Tweener.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora::motion {

namespace {
constexpr float kShortFade = 1.0f / 3.0f;  // of a fade's time, with less motion
}  // namespace

bool Less() { return PlayerData::lessMotion > 0; }

void Apply() { Tweener::reduceDecoration = Less(); }

float FadeSeconds(float seconds) { return Less() ? seconds * kShortFade : seconds; }

}  // namespace velmora::motion
