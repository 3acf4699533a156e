/*
 * Shows settings rows and changes them on a tap, reading and writing through the callbacks each
 * row carries. OnEnable refreshes every row when the panel opens, and OnClickRow ends by reading
 * its row back, so the display follows what the callback reports and not what was requested.
 */
#include "game/ui/UISetting.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

UISetting::Row* UISetting::RowNamed(std::string_view name) {
    for (Row& row : rows) {
        if (row.setting.name == name) return &row;
    }
    return nullptr;
}

void UISetting::OnEnable() {
    for (Row& row : rows) Show(row);
}

void UISetting::Show(Row& row) const {
    const SettingsRow& setting = row.setting;
    if (setting.isChoice()) {
        const int index = setting.chosen ? setting.chosen() : 0;
        // An index outside the choices leaves the old text standing.
        if (row.value && index >= 0 && index < static_cast<int>(setting.choices.size())) {
            row.value->SetText(setting.choices[static_cast<std::size_t>(index)]);
        }
        return;
    }
    // A row without an isOn callback shows as off.
    const bool on = setting.isOn && setting.isOn();
    if (row.on) row.on->SetActive(on);
    if (row.off) row.off->SetActive(!on);
}

void UISetting::OnClickRow(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    Row& row = rows[static_cast<std::size_t>(index)];
    const SettingsRow& setting = row.setting;
    ui_sounds::Click();
    if (setting.isChoice()) {
        const int count = static_cast<int>(setting.choices.size());
        // Steps to the next choice and wraps: of 3 choices, index 2 gives (2 + 1) % 3 = 0. The
        // list must not be empty, since its size is the divisor.
        const int next = ((setting.chosen ? setting.chosen() : 0) + 1) % count;
        if (setting.choose) setting.choose(next);
    } else {
        // The face showing says what the player sees, so a tap always turns it the other way.
        const bool nowOn = !(row.on && row.on->activeSelf());
        if (setting.setOn) setting.setOn(nowOn);
    }
    Show(row);
}

void UISetting::OnClickExit() {
    ui_sounds::Click();
    gameObject().SetActive(false);
}

}  // namespace velmora
