#pragma once
// The end-of-level screens as a gameplay scene holds them: the win and the lose screen (both
// inactive until the level controller shows one), the toast, the level's reload button and the
// scene's fade, built with every reference set so a scene builder adds them in one call.
#include "engine/math/Vector.hpp"

namespace velmora {

class ButtonBack;
class Fade;
class GameObject;
class Scene;
class UIButtonReloadGame;
class UILoseGame;
class UIPopupComplete;
class UIWinGame;

// The toast, above the screens; hidden until a Popup.
UIPopupComplete& BuildToast(GameObject& canvasRoot);
// The screens use `toast` for their achievement notices; without one they show none.
UIWinGame& BuildWinScreen(GameObject& canvasRoot, UIPopupComplete* toast = nullptr);
UILoseGame& BuildLoseScreen(GameObject& canvasRoot, UIPopupComplete* toast = nullptr);
// A round reload button in the top left corner of the level's screen.
UIButtonReloadGame& BuildReloadButton(GameObject& canvasRoot, GameObject* win, GameObject* lose);

// A round home button in the top right corner of the level's screen; it and the back key lead
// to the menu.
ButtonBack& BuildHomeButton(GameObject& canvasRoot);

struct ResultScreens {
    UIWinGame& win;
    UILoseGame& lose;
    UIPopupComplete& toast;
    UIButtonReloadGame& reload;
};
// All four on `canvasRoot`, wired to each other.
ResultScreens BuildResultScreens(GameObject& canvasRoot);

// The fade this scene's loads run under, on a canvas of its own above everything else. It starts
// clear, or covered when the load that opened the scene switched under a fade (it then uncovers).
Fade& BuildFade(Scene& scene);

}  // namespace velmora
