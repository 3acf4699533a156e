#pragma once
// The daily missions panel: today's six missions with their picture, label, progress and reward;
// the claim of a complete one (paid once, however often it is pressed); claimed missions counted
// towards the next of the four mission-reward outfits, and a rewarded video that counts one more.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

class GameObject;
class Image;
class RectTransform;
class Text;
class UICoinBurst;
class UIPopupComplete;

class UIMissionGame : public Component {
public:
    using Sprite = std::vector<UIShape>;
    static constexpr int kSlots = 6;
    static constexpr int kUnset = -1;  // a slot that shows no mission yet

    // One of the six rows, slot 1 to 6.
    struct Slot {
        Ref<Image> mission;  // the picture
        Ref<Image> coin;     // the reward icon
        Ref<Text> gold;      // the reward amount
        Ref<Text> label;
        // How far the mission has come, and the stamp of a claimed one.
        Ref<Image> progressFill;
        Ref<Text> progressText;
        Ref<GameObject> claimedStamp;
        Ref<RectTransform> claimButton;  // where the reward flies from

        int id = kUnset;
        int g = 0;  // coins paid
        int d = 0;  // diamonds paid
        bool getDiamond = false;
        bool claim = false;  // complete and unclaimed when the panel last opened
    };

    Ref<GameObject> start_game;
    Ref<Text> gold;
    Ref<Text> diamond;
    std::vector<Sprite> list_image_mission;  // indexes 0 to 6
    std::vector<Sprite> list_image_gold;     // 0 the diamond, 1 the coin
    std::array<Slot, kSlots> slots;
    Ref<UICoinBurst> particleCoin;
    Ref<UICoinBurst> particleDiamond;
    std::array<Ref<GameObject>, kSlots> mask;  // covers a slot's claim button
    Ref<RectTransform> rect_list_mission;
    Ref<Text> mission_complete;
    Ref<Image> mission_complete_bar;  // the same progress towards the outfit, as a bar
    std::array<Ref<GameObject>, 4> list_stick_man_card;
    std::array<std::string, 4> stick_man_names;  // of the four cards, as the player reads them
    int stick_man_select = 0;
    // Says what "Get outfit" did, or what it still needs.
    Ref<UIPopupComplete> ui_popup;

    void OnEnable() override;

    void OnClickClaim(int id);
    void OnClickDoubleClaim();
    void OnClickClaimMission();
    void BackToStartGame();

    void LoadMaskMission();
    void LoadMissionOnDay();
    void SelectMissionImage(int idMission, Slot& slot);
    void MissionCompleteInGame();
    void CoinDiamond();
    void SelectStickman();

    // A mission's progress for its bar: how much of how much (mission 6 counts the other slots done today).
    struct Progress {
        int have = 0;
        int need = 1;
    };
    Progress ProgressOf(int slot) const;

private:
    bool IsComplete(int slot) const;
    // The other slots whose mission is complete or was claimed today.
    static int OtherMissionsDone(int slot);
    void ShowProgress(int slot);
    void OnVideoWatched();
    void Toast(std::string text);
};

}  // namespace velmora
