#pragma once
// The level funnel: how each try of a level goes. It sits beside the level's controller and
// notes the start, the ending (a win, or a loss with its reason) and what the player does about
// it (a retry, a hint, a skip to the next level). The profile keeps the counts of every level on
// the device, always (level_stats); the analytics service gets each step as an event with the
// level, the mode, the time and the arrows left, only while the player allows analytics.
#include <iosfwd>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

class LevelReport;

class LevelFunnel : public Component {
public:
    // The funnel of the level being played, if any.
    static inline Ref<LevelFunnel> current;

    LevelReport* level = nullptr;  // the controller it watches
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::NONE;
    int levelNumber = 0;

    // What the result screens and the hint button tell it; nothing when no level is playing.
    static void Retried();
    static void HintTaken();
    static void Skipped();

    // The profile's counts as a table, one row per level tried, by mode and level (`velmora
    // --funnel`). Returns how many rows it printed.
    static int PrintTable(std::ostream& out);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Send(std::string_view event, std::string_view reason = {}) const;
    bool counted() const { return mode != PlayerData::MODE_GAME::NONE && levelNumber > 0; }

    bool ended_ = false;
};

}  // namespace velmora
