#pragma once
// The win screen: on every showing it settles the win (the next level unlocked, the tutorial
// done, the level's hint to be paid again) and pays the level's coins once (the win, and the
// bonuses for a quick level and for every arrow on a pin), shows what was paid and the
// balances, and offers a rewarded video that pays twice as much again, a way on to the next
// level and back to the menu.
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

class Button;
class Image;
class Text;
class TweenScale;
class UICoinBurst;
class UIPopupComplete;

class UIWinGame : public Component {
public:
    Ref<TweenScale> tween_scale_next;  // the next-level button's entrance
    Ref<Text> gold;
    Ref<Text> diamond;
    Ref<Text> coin_plus;          // "+" and the coins paid by this win
    Ref<TweenScale> tween_coin;   // the reward panel's entrance
    Ref<Text> coin_win_level;
    Ref<Text> coin_40s;
    Ref<Text> coin_full_nail;
    Ref<UICoinBurst> goldParticle;
    Ref<UIPopupComplete> ui_popup;
    int gold_plus = 0;             // the coins paid by this win
    bool isGetDoubleGold = false;  // the doubling was used on this showing
    Ref<Button> doubleButton;      // greyed out once the doubling is used
    Ref<Text> doubleLabel;         // the offer, then what the video paid
    static constexpr const char* kDoubleOffer = "x2 Coins";
    // A level tried out from the editor or "My levels" plays on a stand-in profile and pays nothing.
    static constexpr const char* kNoCoinsHere = "No coins: own level";
    // This win's stars: one for the win, one when every arrow struck a pin, one for the time
    // bonus; the ones not earned show as dim shapes. `starsShown` is how many are lit.
    std::array<Ref<Image>, 3> stars;
    int starsShown = 0;
    // The ribbon's title and the next button's label: after the mode's last level they say the
    // campaign is done and lead back to the map.
    Ref<Text> title;
    Ref<Text> nextLabel;

    void OnEnable() override;

    void NextLevel();
    void OnClickBack();
    void OnClickDouble();
    void SetNonActive();

    static constexpr const char* kLevelTitle = "LEVEL COMPLETE!";
    static constexpr const char* kCampaignTitle = "CAMPAIGN COMPLETE!";

private:
    void ShowStars();
    void ShowWhereNext();
    Sequence Reward();
    Sequence Entrance();
    void OnDoubleWatched();

    SequenceHandle loading_;  // the next level's load, once asked for
    std::array<std::vector<UIShape>, 3> litShapes_;  // each star as built, lit
};

}  // namespace velmora
