#pragma once
// The achievements panel: ten open-ended ladders (arrows shot, princesses saved …). A row whose
// progress has reached its target pays its reward on a claim and climbs a tier (target and reward
// up by their steps); beside it a rewarded video pays twice the reward, once per tier.
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class Image;
class RectTransform;
class Text;
class UICoinBurst;
class UIPopupComplete;

class UIAchivement : public Component {
public:
    static constexpr int kRows = 10;

    // One ladder's row, 1 to 10 in panel order.
    struct Row {
        Ref<Text> award;   // the reward amount
        Ref<Text> label;   // prefix + progress + "/" + target + suffix
        Ref<Image> bonus;  // the video-bonus button's image: bright while the bonus is there
        Ref<Text> bonusLabel;
        // How far the ladder has come, and the stamp of a claim made since the panel opened.
        Ref<Image> progressFill;
        Ref<GameObject> claimedStamp;
        Ref<RectTransform> claimButton;  // where the reward flies from
        bool g = false;  // reached at the last opening, and its bonus not taken since
    };

    Ref<RectTransform> listArchivement;
    Ref<Text> coin;
    Ref<Text> diamond;
    Ref<GameObject> start_game;
    Ref<UICoinBurst> coinParticle;
    Ref<UICoinBurst> diamondParticle;
    std::array<Ref<GameObject>, kRows> mask;  // covers a row's claim button
    std::array<Row, kRows> rows;
    Ref<UIPopupComplete> ui_popup;

    void OnEnable() override;

    void Claim(int id);
    void ClaimDouble(int id);
    void OnClickBack();

    void SetPosAchivementListAndCoinDiamond();
    void LoadReward();

private:
    void ShowBalances();
    void PlayBurst(int id);
    void OnBonusWatched(int id);
};

}  // namespace velmora
