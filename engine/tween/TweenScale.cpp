/*
 * Blends the local scale per axis without clamping: from 0 to 1, a factor of 1.2 writes 1.2.
 */
#include "engine/tween/TweenScale.hpp"

#include "engine/core/Transform.hpp"

namespace velmora {

Vector3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::SetValue(Vector3 scale) { transform().SetLocalScale(scale); }

void TweenScale::OnUpdate(float factor) { SetValue(from + (to - from) * factor); }

}  // namespace velmora
