#pragma once
// Hints. The hint button beside the level's reload button restarts the level in hint mode; the
// first hint of a level costs a rewarded video or 100 coins (asked on a small card), further
// hints of that level are free until it is won. With too few coins the price shakes, the card
// says how many are missing and offers the shop's coin page (leaving the level). In hint mode the ghost shows the level's
// recorded solution one shot at a time, each at the time the solution took it and, after the
// first, once the player has taken the one before: where to press, where to let go, and the
// guide line that drag makes. A level with no recorded solution shows no button.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/RecordedInputs.hpp"

namespace velmora {

class Button;
class Game;
class GuideLineDrawer;
class PlayerController;
class Stickman;
class Text;
class TweenPosition;
class UIDragGesture;
class UIPopupComplete;

class UIHintButton : public Component {
public:
    static constexpr int kHintPrice = 100;  // coins, when no video is watched instead

    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::NONE;
    int level = 0;
    Ref<GameObject> offer;         // the card: a video or the coins
    Ref<Button> coinsButton;       // pays the hint; with too few coins it shakes instead
    Ref<TweenPosition> priceShake; // on the coins button
    Ref<GameObject> getCoins;      // shown when the coins fall short: to the shop's coin page
    Ref<Text> offerNote;           // says when no video is ready, or how many coins are missing
    Ref<UIPopupComplete> ui_popup; // the toast at the video achievement

    // Whether the level now open plays in hint mode: it was opened from its hint button and
    // the hint is still paid for.
    static bool HintModeOn(PlayerData::MODE_GAME mode, int level);

    void OnClickHint();
    void OnClickVideo();
    void OnClickCoins();
    void OnClickGetCoins();
    void OnClickClose();

private:
    void OnVideoWatched();
    void Paid();
    void RestartInHintMode();
};

class UIHintGhost : public Component {
public:
    std::vector<RecordedShot> shots;  // the solution's
    Ref<UIDragGesture> gesture;
    Ref<GuideLineDrawer> guide;       // a ghost guide line of its own
    Ref<PlayerController> aim;        // its archer is the hero
    Ref<Game> level;                  // the level's controller, for its clock and its ending
    Event<int> OnHintShown;           // the index of the shot now shown

    int shotsTaken() const { return taken_; }
    int shownShot() const { return shown_; }

    void Update() override;
    void OnDestroy() override;

private:
    void ShowShot(int index);
    void HideShot();
    void OnShot();

    Ref<Stickman> hero_;
    int taken_ = 0;
    int shown_ = -1;
};

}  // namespace velmora
