#pragma once
// The rows of the settings card, top to bottom, each with its icon.
//
// To add a row (a "Show FPS" switch, larger text, less motion, aim assist, colours ...), append one
// entry to the table in SettingsRows.cpp:
//   - `row.name` names the row's object (tests and looks find it by it); `row.label` is its words;
//   - a switch gives `row.isOn` (read the setting) and `row.setOn` (write it, and apply it at once);
//   - a choice gives `row.choices` (the values' words), `row.chosen` (the index in force) and
//     `row.choose` (write the index, and apply it);
//   - `icon` draws the row's picture, lit (on) or dim (off); a choice row shows it lit.
// Keep the value itself in the profile (an IntPref in PlayerData, say) so it outlives a restart.
// The card lays the rows out in a column and grows with them (a second column from the fifth
// row on); nothing else needs to change.
#include <vector>

#include "engine/ui/UIShape.hpp"
#include "game/ui/UISetting.hpp"

namespace velmora {

struct SettingsRowLook {
    SettingsRow row;
    std::vector<UIShape> (*icon)(Color color, bool on);
};

std::vector<SettingsRowLook> SettingsRows();

}  // namespace velmora
