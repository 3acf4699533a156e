/*
 * Shows two stored switches, effects and music, as pairs of on and off icons and flips them on a
 * click. Enabling the panel copies the stored values to the icons, and a click then reads the
 * current state from the icon, so the icons must be set first.
 */
#include "game/ui/UISetting.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

void ShowSwitch(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

bool Showing(const Ref<GameObject>& icon) { return icon && icon->activeSelf(); }

}  // namespace

void UISetting::OnEnable() {
    ShowSwitch(sound_on, sound_off, PlayerData::isSound > 0);
    ShowSwitch(music_on, music_off, PlayerData::isTheme > 0);
}

void UISetting::OnClickSound() {
    // Before the change: switching the effects off still clicks, switching them on is silent.
    ui_sounds::Click();
    const bool nowOn = !Showing(sound_on);
    ShowSwitch(sound_on, sound_off, nowOn);
    PlayerData::isSound = nowOn ? 1 : 0;
}

void UISetting::OnClickMusic() {
    ui_sounds::Click();
    const bool nowOn = !Showing(music_on);
    ShowSwitch(music_on, music_off, nowOn);
    PlayerData::isTheme = nowOn ? 1 : 0;
    // Writing the setting doesn't touch the theme here, so it is started or stopped directly.
    if (SoundAndMusic* music = SoundAndMusic::instance.get()) {
        if (nowOn) {
            music->PlayTheme();
        } else {
            music->StopPlayTheme();
        }
    }
}

void UISetting::OnClickExit() {
    ui_sounds::Click();
    gameObject().SetActive(false);
}

}  // namespace velmora
