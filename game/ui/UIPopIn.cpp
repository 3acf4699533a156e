/*
 * Finds the scale tween on its own object at each enabling, prepares it hidden, then plays it.
 */
#include "game/ui/UIPopIn.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenScale.hpp"
#include "game/ui/ResultScreenParts.hpp"

namespace velmora {

void UIPopIn::OnEnable() {
    const Ref<TweenScale> entrance = gameObject().GetComponent<TweenScale>();
    result_screen::HideForEntrance(entrance);
    result_screen::PlayEntrance(entrance);
}

}  // namespace velmora
