#pragma once
// The lose screen: pays nothing; says why the level was lost, shows the balances and offers a
// retry, a skip to the next level, the menu, and a rewarded video worth a few coins (once per
// showing).
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Button;
class Text;
class TweenScale;
class UIPopupComplete;

class UILoseGame : public Component {
public:
    Ref<TweenScale> tween_scale_next;  // the next-level button's entrance
    Ref<Text> gold;
    Ref<Text> diamond;
    Ref<TweenScale> tween_panel;       // the panel's pop-in
    Ref<Text> reason;                  // why the level was lost, from the level's outcome
    Ref<UIPopupComplete> ui_popup;     // the toast at the video achievement
    Ref<Button> videoButton;           // greyed out once the video was asked for
    int video_reward = 50;             // coins for a video watched to its end
    bool isGetVideoReward = false;     // the video was asked for on this showing

    void OnEnable() override;

    // The line the screen shows for an ending's reason ("arrows", "lava", "princess",
    // "monster", "bomb", "chest_burnt"); empty for a reason it does not know.
    static std::string ReasonLine(std::string_view reason);

    void NextLevel();
    void OnClickReloadLevel();
    void OnClickBack();
    void OnClickDouble();
    void SetNonActive();

private:
    Sequence Entrance();
    Sequence ReloadLevel();
    void OnVideoWatched();

    SequenceHandle loading_;  // the next level's load, once asked for
};

}  // namespace velmora
