/*
 * Blends Euler angles per axis without clamping: from 0 to 90, a factor of 1.1 writes 99 degrees.
 */
#include "engine/tween/TweenRotation.hpp"

#include "engine/core/Transform.hpp"

namespace velmora {

Vector3 TweenRotation::value() const { return transform().localEulerAngles(); }
void TweenRotation::SetValue(Vector3 eulerAngles) { transform().SetLocalEulerAngles(eulerAngles); }

void TweenRotation::OnUpdate(float factor) { SetValue(from + (to - from) * factor); }

}  // namespace velmora
