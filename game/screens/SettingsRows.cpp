#include "game/screens/SettingsRows.hpp"

#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/screens/MenuArt.hpp"
#include "game/services/QNAD.hpp"

namespace velmora {

namespace {

SettingsRow Sound() {
    return {.name = "Sound",
            .label = "Sound",
            .isOn = [] { return PlayerData::isSound > 0; },
            .setOn = [](bool on) { PlayerData::isSound = on ? 1 : 0; }};
}

SettingsRow Music() {
    return {.name = "Music",
            .label = "Music",
            .isOn = [] { return PlayerData::isTheme > 0; },
            .setOn =
                [](bool on) {
                    PlayerData::isTheme = on ? 1 : 0;
                    if (SoundAndMusic* music = SoundAndMusic::instance.get()) {
                        if (on) {
                            music->PlayTheme();
                        } else {
                            music->StopPlayTheme();
                        }
                    }
                }};
}

// The answer to the first start's question, changed as easily as it was given: one tap. An open
// question reads as "off", and a tap answers it.
SettingsRow Privacy() {
    return {.name = "Privacy",
            .label = "Ads & stats",
            .isOn = [] { return QNAD::ConsentGranted(); },
            .setOn = [](bool on) { QNAD::SetConsent(on); }};
}

}  // namespace

std::vector<SettingsRowLook> SettingsRows() {
    return {
        {Sound(), menu_art::Speaker},
        {Music(), menu_art::Note},
        {Privacy(), menu_art::Target},
    };
}

}  // namespace velmora
