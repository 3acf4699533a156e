#pragma once
// The start screen: the title and the panel of the three modes come in each time it shows, a
// mode button picks the mode and opens its campaign map, the other buttons open the shop, the
// daily missions, the achievements and (over this screen) the settings, and one buys the
// removal of ads. The back key asks whether to leave the game.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

class GameObject;
class RectTransform;
class Text;
class TweenPosition;
class TweenRotation;
class TweenScale;

class UIStartGame : public Component {
public:
    Ref<TweenScale> tweenScaleLabel;  // the title's entrance
    Ref<GameObject> shop;
    Ref<GameObject> daily;
    Ref<GameObject> campain;
    Ref<GameObject> achivement;
    Ref<GameObject> setting;
    Ref<Text> gold;
    Ref<Text> diamond;
    Ref<TweenRotation> tween_rotation_savepeople;
    Ref<TweenRotation> tween_rotation_getgold;
    Ref<TweenRotation> tween_rotation_killenemy;
    Ref<TweenPosition> tween_selection_list;
    Ref<RectTransform> rect_selection_list;  // the panel of the mode buttons
    Ref<GameObject> quit;                     // the "Quit?" card
    Ref<GameObject> consent;                  // the first-start question, once the entrance is over

    void OnEnable() override;
    void OnDisable() override;

    void OnClickSavePeople();
    void OnClickGetGold();
    void OnClickKillEnemy();
    void OnClickShop();
    void OnClickDaily();
    void OnClickAchivement();
    void OnClickSetting();
    void OnClickRemoveAds();
    // Opens the level editor.
    void OnClickCreate();
    // Opens the player's own levels.
    void OnClickMyLevels();
    // The back key on the start screen: the "Quit?" card.
    void OnClickQuit();

private:
    Sequence TitleEntrance();
    Sequence ModeButtonsEntrance();
    void OpenMap(PlayerData::MODE_GAME mode);
    void OpenInstead(const Ref<GameObject>& screen);
    // Shows the first-start question if it is still to be asked; whether it did.
    bool AskConsent();
};

}  // namespace velmora
