#pragma once
// The campaign map of the mode in play: its name and background, the balances, and its level
// buttons on a strip of five pages that the finger swipes and that snaps to a page when the
// swipe ends. Rebuilt from the profile each time it shows, so the locks follow the mode's
// highest unlocked level.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

class GameObject;
class LevelSelect;
class RectTransform;
class Text;
class TweenPosition;

class UICampain : public Component {
public:
    // The strip's anchored x on each page, and its y.
    static constexpr std::array<float, 5> kPagePositions{-320, -1620, -3020, -4420, -5820};
    static constexpr float kStripY = 120;

    Ref<GameObject> start_game;
    std::vector<Ref<LevelSelect>> list_level_select;  // the buttons that play the entrance
    Ref<Text> gold;
    Ref<Text> diamond;
    std::vector<Ref<LevelSelect>> list_full_level;  // every level button, level 1 first
    Ref<RectTransform> rect_list_level;             // the strip
    std::vector<Ref<GameObject>> list_white_slip;   // the page indicators
    Ref<Text> mode;
    std::vector<Ref<GameObject>> list_bg_mode;  // save-people, get-gold, kill-enemy
    Ref<RectTransform> rect_bg_mode;
    Ref<TweenPosition> tween_pos_bg_mode;
    float x_begin_drag = 0;
    Ref<GameObject> coming_soon;  // shown over a mode whose levels are not in the game yet

    // "Save Princess", "Loot Treasure", "The Hunt"; empty for any other mode.
    static const char* ModeTitleOf(PlayerData::MODE_GAME mode);
    // The page the strip snaps to when a swipe that began at `xBegin` ends at `x`; nothing when
    // `x` is exactly a page position.
    static std::optional<int> SnapPage(float x, float xBegin);

    void OnEnable() override;
    void OnDisable() override;

    void OnClickBack();
    // Opens the player's own levels.
    void OnClickMyLevels();
    // The balances: the shop on its coin page, or its diamond page.
    void OnClickGold();
    void OnClickDiamond();
    void OnBeginDrag();
    void OnEndDrag();

    // The page the strip stands on, or -1 between pages.
    int page() const;
    // Puts the strip on `page` (kept within the five) with its indicator: a tap on a page dot.
    void GoToPage(int page);
    // One page on (+1) or back (-1) from where the strip stands: Page Down / Page Up, the wheel.
    void TurnPage(int step);
    // The page that holds `level` (1-based).
    int PageOfLevel(int level) const;

private:
    Sequence ButtonsEntrance();
    void ShowPage(int page);
    void ShowLocks();
};

}  // namespace velmora
