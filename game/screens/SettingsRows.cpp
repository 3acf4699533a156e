#include "game/screens/SettingsRows.hpp"

#include <algorithm>
#include <string>

#include "engine/render/RenderSystem.hpp"
#include "game/core/Motion.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/core/TextSize.hpp"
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

// The guide line's every dot, for a player who needs to see where a shot goes.
SettingsRow AimAssist() {
    return {.name = "AimAssist",
            .label = "Aim assist",
            .isOn = [] { return PlayerData::aimAssist > 0; },
            .setOn = [](bool on) { PlayerData::aimAssist = on ? 1 : 0; }};
}

SettingsRow LessMotion() {
    return {.name = "LessMotion",
            .label = "Less motion",
            .isOn = [] { return motion::Less(); },
            .setOn =
                [](bool on) {
                    PlayerData::lessMotion = on ? 1 : 0;
                    motion::Apply();
                }};
}

// Every label up to half as large again, for a player who reads small print with difficulty.
SettingsRow TextSize() {
    std::vector<std::string> words;
    for (int percent : text_size::kPercents) words.push_back(std::to_string(percent) + " %");
    return {.name = "TextSize",
            .label = "Text size",
            .choices = words,
            .chosen =
                [] {
                    const auto& all = text_size::kPercents;
                    return static_cast<int>(std::find(all.begin(), all.end(), text_size::Percent()) - all.begin());
                },
            .choose = [](int index) { text_size::Choose(text_size::kPercents[static_cast<std::size_t>(index)]); }};
}

// The frame counter, for a player who wonders why a level stutters (and for us).
SettingsRow ShowFps() {
    return {.name = "ShowFps",
            .label = "Show FPS",
            .isOn =
                [] {
                    const RenderSystem* render = RenderSystem::Current();
                    return render ? render->frameStatsShown() : PlayerData::showFps > 0;
                },
            .setOn =
                [](bool on) {
                    PlayerData::showFps = on ? 1 : 0;
                    if (RenderSystem* render = RenderSystem::Current()) render->ShowFrameStats(on);
                }};
}

}  // namespace

std::vector<SettingsRowLook> SettingsRows() {
    return {
        {Sound(), menu_art::Speaker},
        {Music(), menu_art::Note},
        {Privacy(), menu_art::Target},
        {AimAssist(), menu_art::GuideDots},
        {LessMotion(), menu_art::Waves},
        {TextSize(), menu_art::Letters},
        {ShowFps(), menu_art::Gauge},
    };
}

}  // namespace velmora
