/*
 * Blends the local position linearly and without clamping, so an overshooting curve carries the
 * object past `to`.
 */
#include "engine/tween/TweenPosition.hpp"

#include "engine/core/Transform.hpp"

namespace velmora {

Vector3 TweenPosition::value() const { return transform().localPosition(); }
void TweenPosition::SetValue(Vector3 position) { transform().SetLocalPosition(position); }

void TweenPosition::OnUpdate(float factor) { SetValue(from + (to - from) * factor); }

}  // namespace velmora
