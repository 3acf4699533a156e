/*
 * Null-tolerant helpers for result panels, which other screens can call too; apart from the video
 * count they touch nothing but the elements handed to them.
 */
#include "game/ui/ResultScreenParts.hpp"

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora::result_screen {

namespace {
constexpr float kMissedAlpha = 0.4f;
}

void ShowNumber(const Ref<Text>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

void ShowBonus(const Ref<Text>& label, int amount, bool earned) {
    if (!label) return;
    label->SetText("+" + std::to_string(earned ? amount : 0));
    label->color.a = earned ? 1 : kMissedAlpha;
}

// Touches the scale alone, so the element stays invisible until PlayEntrance runs the tween.
void HideForEntrance(const Ref<TweenScale>& entrance) {
    if (entrance) entrance->transform().SetLocalScale({0, 0, 0});
}

void PlayEntrance(const Ref<TweenScale>& entrance) {
    if (!entrance) return;
    entrance->SetEnabled(true);
    entrance->ResetToBeginning();
    entrance->PlayForward();
}

void CountRewardedVideo(Component& runner, const Ref<UIPopupComplete>& toast) {
    PlayerData::number_watch_video_in_life += 1;
    // Equality, not "at least", keeps the toast to one showing: with a target of 3 the third video
    // announces it and the fourth does not.
    if (PlayerData::number_watch_video_in_life != PlayerData::watch_video_in_life) return;
    // The video is already counted by now, so an inactive runner costs the toast and not the
    // progress.
    if (toast && runner.isActiveAndEnabled()) {
        runner.StartSequence(
            toast->Popup("Watch reward video " + std::to_string(PlayerData::watch_video_in_life) + " times"));
    }
}

}  // namespace velmora::result_screen
