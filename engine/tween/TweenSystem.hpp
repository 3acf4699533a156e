#pragma once
// Moves every enabled tween of the running scenes once per frame, after Update and the
// sequence resumes and before LateUpdate. Tweens sign themselves in when enabled.
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Tweener;

class TweenSystem : public EngineSystem {
public:
    // Picks up the tweens already enabled in the loaded scenes.
    TweenSystem();

    void UpdateTweens() override;

    void Track(Tweener& tween);
    void Untrack(Tweener& tween);
    std::size_t trackedCount() const { return tracked_.size(); }

private:
    std::vector<Ref<Tweener>> tracked_;
};

}  // namespace velmora
