#pragma once
// One level button of the campaign map: locked (the key shows) or open (its number shows). The
// first tap on it, locked or not, is the only one it takes while the menu is loaded; an open
// level's tap selects it for the mode in play and loads the mode's gameplay scene under the fade.
// A locked level answers every tap with a toast naming the level that opens it; a won level shows
// its best stars.
#include <array>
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
    int level = 0;                               // the level it stands for, set with the locks
    std::array<Ref<GameObject>, 3> stars;        // the filled stars of the level's best win
    std::array<Ref<GameObject>, 3> starSlots;    // the places of the three, shown once it is won
    static constexpr int kStarsHidden = 0;

    // Shows the first `count` stars filled (0 to 3), the others as empty slots; none at all on a
    // level never won.
    void SetStars(int count);
    // What a tap on the locked level says: "Win level 4 to open level 5".
    static std::string LockedMessage(int level, int levelCount);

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
