#pragma once
// The settings card over the start screen: a list of rows, each one setting the player changes
// with one tap and sees as it is each time the card opens. A row is a switch (on or off) or a
// choice (a few values; a tap moves on to the next). The rows themselves are listed, with their
// look, in game/screens/SettingsRows.cpp: that table is the one place to add a row.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class Text;

// What a row sets, and how it reads and changes it. Give `isOn` and `setOn` for a switch; give
// `choices`, `chosen` and `choose` for a choice.
struct SettingsRow {
    std::string name = {};   // the row's object name: "Sound", "Music", "Privacy" ...
    std::string label = {};  // what the player reads beside the control
    std::function<bool()> isOn = {};
    std::function<void(bool on)> setOn = {};
    std::vector<std::string> choices = {};  // the values a choice row shows, in tap order
    std::function<int()> chosen = {};       // the index of the value in force
    std::function<void(int index)> choose = {};

    bool isChoice() const { return !choices.empty(); }
};

class UISetting : public Component {
public:
    // One row as built: its setting and what shows its value.
    struct Row {
        SettingsRow setting;
        Ref<GameObject> on;   // a switch's two faces
        Ref<GameObject> off;
        Ref<Text> value;      // a choice's value
    };
    std::vector<Row> rows;

    // The row called `name`, if the card has one.
    Row* RowNamed(std::string_view name);

    // Shows every row as it is now: a level, the consent card or another screen may have changed
    // a setting since the card was built.
    void OnEnable() override;

    // A tap on row `index`: the click first (so switching the effects off still clicks and
    // switching them on is silent), then the switch flips or the choice moves on.
    void OnClickRow(int index);
    void OnClickExit();

private:
    void Show(Row& row) const;
};

}  // namespace velmora
