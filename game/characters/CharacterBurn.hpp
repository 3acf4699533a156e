#pragma once
// The burning the princess and the monsters share when they die: the charred skin shows at
// once, and the flames play over the character for 0.7 s.
#include <string>

#include "engine/core/Core.hpp"

namespace velmora {

class SkeletonAnimation;

// Switches `rig` to `burntSkin` (slots back to the setup pose, the current animation applied
// again so the skin shows in this frame), then shows `flames` for 0.7 s of game time.
Sequence BurnCharacter(Ref<SkeletonAnimation> rig, std::string burntSkin, Ref<SkeletonAnimation> flames);

}  // namespace velmora
