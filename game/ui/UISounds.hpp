#pragma once
// The effects the screens play, through the game's audio player when one is running (a test
// scene or a tool may have none).
#include "game/core/SoundAndMusic.hpp"

namespace velmora::ui_sounds {

inline void Click() {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayClick();
}
inline void BuyGold() {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayBuyGold();
}
inline void CollectDiamond() {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayCollectDiamond();
}
inline void Victory() {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayVictory();
}
inline void Defeat() {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayDefeat();
}

}  // namespace velmora::ui_sounds
