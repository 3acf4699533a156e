#include "game/ui/ButtonScaleEnterExit.hpp"

#include "engine/core/Transform.hpp"

namespace velmora {

void ButtonScaleEnterExit::Start() {
    localScale = transform().localScale();
    // A button that starts popped down (scale 0, waiting for its entrance) rests at full size.
    if (localScale.x == 0) localScale = {1, 1, 1};
}

void ButtonScaleEnterExit::PointerEnter() { transform().SetLocalScale(localScale * 1.1f); }

void ButtonScaleEnterExit::PointerExit() { transform().SetLocalScale(localScale); }

}  // namespace velmora
