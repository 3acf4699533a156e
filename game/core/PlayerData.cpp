/*
 * Reads and writes the profile through the preference store, holding in memory only the seconds a
 * SecondsPref has not yet written. IntPref writes pass through the int assignment, which also
 * decides whether to sync. Clock time gathers in unsaved_ and goes out through Save. The numbered
 * lookups turn a 1-based outfit or slot into its handle, while hint and tutorial flags build their
 * keys from the mode at each call.
 */
#include "game/core/PlayerData.hpp"

#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/prefs/Prefs.hpp"

namespace velmora {

// No copy of the value is kept here: the store's own memory copy answers reads, and going to it
// every time means a reopened profile is seen at once.
IntPref::operator int() const { return Prefs::Instance().GetInt(key_, def_); }

IntPref& IntPref::operator=(int value) {
    Prefs& prefs = Prefs::Instance();
    prefs.SetInt(key_, value);
    if (durability_ == Durability::Synced) prefs.Sync();
    return *this;
}

// Goes through the int overload so that this handle keeps its own key, default and durability; a
// memberwise assignment would bind it to the other's key.
IntPref& IntPref::operator=(const IntPref& other) { return *this = static_cast<int>(other); }

SecondsPref::operator float() const { return Prefs::Instance().GetFloat(key_, 0) + unsaved_; }

SecondsPref& SecondsPref::operator=(float seconds) {
    unsaved_ = 0;
    Prefs::Instance().SetFloat(key_, seconds);
    return *this;
}

SecondsPref& SecondsPref::operator+=(float dt) {
    const float stored = Prefs::Instance().GetFloat(key_, 0);
    unsaved_ += dt;
    // Compares whole seconds: with 12.75 stored and 0.125 unsaved, a dt of 0.25 gives 13.125, so
    // 13 differs from 12 and the full 13.125 is written.
    if (std::floor(stored + unsaved_) != std::floor(stored)) Save();
    return *this;
}

void SecondsPref::Save() {
    // The sum is read before the assignment clears unsaved_, so the pending seconds are counted
    // once.
    if (unsaved_ != 0) *this = static_cast<float>(*this);
}

namespace {
template <size_t N> IntPref& Numbered(const std::array<IntPref*, N>& family, int number) {
    // Numbers start at 1, so number 1 is index 0. The assert is compiled out under NDEBUG; callers
    // must keep to 1..N.
    assert(number >= 1 && number <= static_cast<int>(N));
    return *family[static_cast<size_t>(number - 1)];
}
}  // namespace

IntPref& PlayerData::stick_man(int number) {
    static const std::array<IntPref*, 20> family{
        &stick_man1,  &stick_man2,  &stick_man3,  &stick_man4,  &stick_man5,  &stick_man6,  &stick_man7,
        &stick_man8,  &stick_man9,  &stick_man10, &stick_man11, &stick_man12, &stick_man13, &stick_man14,
        &stick_man15, &stick_man16, &stick_man17, &stick_man18, &stick_man19, &stick_man20,
    };
    return Numbered(family, number);
}

IntPref& PlayerData::ID_Mission(int slot) {
    static const std::array<IntPref*, 6> family{&ID_Mission1, &ID_Mission2, &ID_Mission3,
                                                &ID_Mission4, &ID_Mission5, &ID_Mission6};
    return Numbered(family, slot);
}

IntPref& PlayerData::GetMission(int slot) {
    static const std::array<IntPref*, 6> family{&GetMission1, &GetMission2, &GetMission3,
                                                &GetMission4, &GetMission5, &GetMission6};
    return Numbered(family, slot);
}

void PlayerData::ResetPlayState() {
    playState_ = PlayState{};
    time_online_300s.Forget();
    number_online_in_life.Forget();
}

void PlayerData::SavePlayClock() {
    time_online_300s.Save();
    number_online_in_life.Save();
}

namespace {
// "Hint_Paid_1_3": a paid hint of level 3 of the save-the-princess mode.
std::string HintPaidKey(PlayerData::MODE_GAME mode, int level) {
    return "Hint_Paid_" + std::to_string(static_cast<int>(mode)) + "_" + std::to_string(level);
}
std::string TutorialDoneKey(PlayerData::MODE_GAME mode) { return "Tutorial_Done_" + std::to_string(static_cast<int>(mode)); }
}  // namespace

// A key never written reads as 0, which means unpaid.
bool PlayerData::HintPaid(MODE_GAME mode, int level) { return Prefs::Instance().GetInt(HintPaidKey(mode, level), 0) == 1; }

void PlayerData::SetHintPaid(MODE_GAME mode, int level, bool paid) {
    Prefs::Instance().SetInt(HintPaidKey(mode, level), paid ? 1 : 0);
}

bool PlayerData::TutorialDone(MODE_GAME mode) { return Prefs::Instance().GetInt(TutorialDoneKey(mode), 0) == 1; }

void PlayerData::SetTutorialDone(MODE_GAME mode) { Prefs::Instance().SetInt(TutorialDoneKey(mode), 1); }

}  // namespace velmora
