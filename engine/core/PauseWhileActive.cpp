/*
 * Pairs each pause hold with one release: clearing held_ makes OnDestroy after OnDisable do
 * nothing more.
 */
#include "engine/core/PauseWhileActive.hpp"

#include "engine/core/Time.hpp"

namespace velmora {

void PauseWhileActive::OnEnable() {
    held_ = holder;
    Time::HoldPause(held_);
}

void PauseWhileActive::OnDisable() {
    if (held_.empty()) return;
    Time::ReleasePause(held_);
    held_.clear();
}

void PauseWhileActive::OnDestroy() { OnDisable(); }

}  // namespace velmora
