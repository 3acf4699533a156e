/*
 * Runs as a sequence holding its own copies of the arguments, because it outlives the call that
 * started it.
 */
#include "game/characters/CharacterBurn.hpp"

#include "engine/anim/SkeletonAnimation.hpp"

namespace velmora {

namespace {
constexpr float kBurnSeconds = 0.7f;
}

Sequence BurnCharacter(Ref<SkeletonAnimation> rig, std::string burntSkin, Ref<SkeletonAnimation> flames) {
    if (rig) {
        Skeleton& skeleton = rig->skeleton();
        skeleton.SetSkin(burntSkin);
        skeleton.SetSlotsToSetupPose();
        rig->state().Apply(skeleton);
    }
    if (flames) flames->gameObject().SetActive(true);
    co_await Wait(kBurnSeconds);
    // Tested again, since the flames may have been destroyed during the wait.
    if (flames) flames->gameObject().SetActive(false);
}

}  // namespace velmora
