#include "game/ui/LoadSceneAsync.hpp"

#include "engine/core/Engine.hpp"
#include "game/ui/Fade.hpp"

namespace velmora {

namespace {
constexpr float kFadeTime = 0.8f;
}

Sequence LoadSceneAsync(std::string name) {
    auto operation = Engine::Instance().scenes().LoadSceneAsync(name);
    operation->allowSceneActivation = false;
    while (!operation->isDone) {
        if (operation->progress < 0.9f) {
            co_await NextFrame();
            continue;
        }
        if (Fade* fade = Fade::instance) {
            co_await fade->FadeInToOut(kFadeTime);
            // The cover goes with this scene: the next scene's fade takes the uncovering on.
            Fade::HandOverToNextScene(name, kFadeTime);
        }
        operation->allowSceneActivation = true;
        co_await NextFrame();
    }
}

}  // namespace velmora
