/*
 * Measures the main camera's view by mapping screen corners into the world and halving the
 * distances between them.
 */
#include "game/level/GameUtils.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace velmora {

Vector2 GameUtils::GetScreenWorldSize() {
    const Camera* camera = Camera::main();
    if (!camera) {
        constexpr float kDefaultHalfHeight = 31;  // a fresh camera's orthographic size
        // The float comes first, so the division keeps its fraction: a 1080 x 1920 screen gives 31
        // * 1080 / 1920 = 17.4375.
        return {kDefaultHalfHeight * Screen::width() / Screen::height(), kDefaultHalfHeight};
    }
    const Vector3 origin = camera->ScreenToWorldPoint({0, 0, 0});
    const Vector3 acrossRight = camera->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0});
    const Vector3 acrossUp = camera->ScreenToWorldPoint({0, static_cast<float>(Screen::height()), 0});
    return {Vector2::Distance(origin.xy(), acrossRight.xy()) * 0.5f, Vector2::Distance(origin.xy(), acrossUp.xy()) * 0.5f};
}

}  // namespace velmora
