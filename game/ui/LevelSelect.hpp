#pragma once
// One level button of the campaign map: locked (the key shows) or open (its number shows). The
// first tap on it, locked or not, is the only one it takes while the menu is loaded; an open
// level's tap selects it for the mode in play and loads the mode's gameplay scene under the fade.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace velmora {

class GameObject;
class Text;
class TweenScale;

class LevelSelect : public Component, public IPointerClickHandler {
public:
    int ID = 0;
    bool isLock = false;
    bool isClicked = false;
    Ref<GameObject> keyImage;
    Ref<Text> number;
    Ref<TweenScale> tween_scale;  // the button's entrance

    void SetID(int id) { ID = id; }
    int GetID() const { return ID; }
    void SetLockLevel();
    void SetUnlockLevel(int level);
    void PlayEntrance();

    void OnPointerClick(const PointerEventData&) override { OnClick(); }
    // The tap: as a click on the button gives it.
    void OnClick();
    // The scene, loaded in the background and switched in under the fade.
    void LoadSceneAsync(std::string name);
};

}  // namespace velmora
