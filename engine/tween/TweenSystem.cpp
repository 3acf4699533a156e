/*
 * Holds references to enabled tweens, free of duplicates, and advances them by scaled or real
 * frame time. Tweens enter through the constructor's scan or Track, and leave through Untrack or
 * once their reference is empty.
 */
#include "engine/tween/TweenSystem.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweener.hpp"

namespace velmora {

TweenSystem::TweenSystem() {
    if (Engine::Current() == nullptr) return;
    for (Tweener* tween : Scene::FindObjectsOfType<Tweener>()) {
        if (tween->isActiveAndEnabled()) Track(*tween);
    }
}

void TweenSystem::Track(Tweener& tween) {
    const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                   [&tween](const Ref<Tweener>& t) { return t.get() == &tween; });
    if (!known) tracked_.emplace_back(&tween);
}

void TweenSystem::Untrack(Tweener& tween) {
    std::erase_if(tracked_, [&tween](const Ref<Tweener>& t) { return !t || t.get() == &tween; });
}

void TweenSystem::UpdateTweens() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // A snapshot: finishing tweens may enable or disable others while we walk.
    const std::vector<Ref<Tweener>> snapshot = tracked_;
    for (const Ref<Tweener>& ref : snapshot) {
        Tweener* tween = ref.get();
        // Checked again at its turn, because a tween earlier in the snapshot may have disabled or
        // destroyed this one. A tween first tracked during the walk is not in the snapshot and
        // starts moving on the next call.
        if (tween == nullptr || !tween->isActiveAndEnabled()) continue;
        tween->Advance(tween->ignoreTimeScale ? real : scaled);
    }
    std::erase_if(tracked_, [](const Ref<Tweener>& t) { return !t; });
}

}  // namespace velmora
