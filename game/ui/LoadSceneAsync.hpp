#pragma once
// The scene change of the result screens and the level select: the next scene loads in the
// background and is switched in only once the fade covers the screen (at once when the scene has
// no fade). A sequence started on the caller's component, which goes with the old scene.
#include <string>

#include "engine/core/Sequence.hpp"

namespace velmora {

Sequence LoadSceneAsync(std::string name);

}  // namespace velmora
