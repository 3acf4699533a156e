#include "game/ui/UICampain.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/LevelStats.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LevelSelect.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

constexpr Vector3 kBackgroundOut{-580, -1000, 0};  // below the screen, before its entrance
constexpr Vector3 kBackgroundIn{-580, -142, 0};
constexpr float kButtonGap = 0.05f;  // seconds between the buttons popping in

// The result is an index into list_bg_mode, and ModeTitleOf switches on the same number, so
// reordering the backgrounds means changing both. For -1, OnEnable leaves the background and title
// as they are.
int BackgroundOf(PlayerData::MODE_GAME mode) {
    using MODE = PlayerData::MODE_GAME;
    switch (mode) {
        case MODE::SAVE_PEOPLE: return 0;
        case MODE::GET_GOLD: return 1;
        case MODE::KILL_ENEMY: return 2;
        default: return -1;
    }
}

}  // namespace

const char* UICampain::ModeTitleOf(PlayerData::MODE_GAME mode) {
    switch (BackgroundOf(mode)) {
        case 0: return "Save Princess";
        case 1: return "Loot Treasure";
        case 2: return "The Hunt";
        default: return "";
    }
}

// Positions fall as pages rise, so a smaller x is a later page. There is no minimum distance: a
// strip let go at -400 after starting at -320 goes on to page 1, and one let go at -1500 after
// starting at -1620 goes back to page 0.
std::optional<int> UICampain::SnapPage(float x, float xBegin) {
    for (const float position : kPagePositions) {
        if (x == position) return std::nullopt;
    }
    // These two exits also bound the search below: past them x lies above the last position, so p
    // + 1 stays inside the array.
    if (x > kPagePositions.front()) return 0;
    if (x < kPagePositions.back()) return static_cast<int>(kPagePositions.size()) - 1;
    // Between page p and page p + 1: back to p when the strip moved right, on to p + 1 otherwise
    // (a drag that ends where it began counts as a move to the left).
    int p = 0;
    while (x < kPagePositions[p + 1]) ++p;
    return x > xBegin ? p : p + 1;
}

void UICampain::OnEnable() {
    // 1. The background rises into place.
    if (rect_bg_mode) rect_bg_mode->SetAnchoredPosition({kBackgroundOut.x, kBackgroundOut.y});
    if (tween_pos_bg_mode) {
        tween_pos_bg_mode->from = kBackgroundOut;
        tween_pos_bg_mode->to = kBackgroundIn;
        tween_pos_bg_mode->SetEnabled(true);
        tween_pos_bg_mode->ResetToBeginning();
        tween_pos_bg_mode->PlayForward();
    }
    // 2. The balances.
    if (gold) gold->SetText(std::to_string(PlayerData::gold));
    if (diamond) diamond->SetText(std::to_string(PlayerData::diamond));
    // 3. The mode's background and name.
    if (const int shown = BackgroundOf(PlayerData::mode); shown >= 0) {
        for (int i = 0; i < static_cast<int>(list_bg_mode.size()); ++i) {
            if (list_bg_mode[i]) list_bg_mode[i]->SetActive(i == shown);
        }
        if (mode) mode->SetText(ModeTitleOf(PlayerData::mode));
    }
    if (coming_soon) {
        const std::string_view scene = LevelFlow::GameplaySceneOf(PlayerData::mode);
        coming_soon->SetActive(!Engine::Instance().scenes().HasScene(scene) || LevelCount(PlayerData::mode) == 0);
    }
    // 4. The buttons pop in one after another.
    StartSequence(ButtonsEntrance());
    // 5. The page of the mode's selected level: page 0 in a new run, and the page of the level
    // just played when the player comes back from it.
    GoToPage(PageOfLevel(LevelFlow::SelectedLevelOf(PlayerData::mode)));
    // 6. The locks, and the stars of the levels won.
    ShowLocks();
    Input::OnPageTurn().Subscribe(this, &UICampain::TurnPage);
}

void UICampain::OnDisable() { Input::OnPageTurn().Unsubscribe(this, &UICampain::TurnPage); }

Sequence UICampain::ButtonsEntrance() {
    // All buttons shrink to nothing before the first wait; otherwise the later ones could stand at
    // full size until their turn. Empty slots are skipped without a pause.
    for (const Ref<LevelSelect>& button : list_level_select) {
        if (button) button->transform().SetLocalScale({0, 0, 0});
    }
    for (const Ref<LevelSelect>& button : list_level_select) {
        if (!button) continue;
        button->transform().SetLocalScale({0, 0, 0});
        button->PlayEntrance();
        co_await Wait(kButtonGap);
    }
}

void UICampain::ShowLocks() {
    const int current = LevelFlow::CurrentLevelOf(PlayerData::mode);
    // A level whose file is not in the game yet stays locked, whatever the profile says.
    const int last = LevelCount(PlayerData::mode);
    int level = 1;
    for (const Ref<LevelSelect>& button : list_full_level) {
        if (button) {
            button->level = level;
            if (level > current || level > last) {
                button->SetLockLevel();
                button->SetStars(LevelSelect::kStarsHidden);
            } else {
                button->SetUnlockLevel(level);
                button->SetID(level);
                button->SetStars(level_stats::Stars(PlayerData::mode, level));
            }
        }
        ++level;
    }
}

void UICampain::ShowPage(int page) {
    // The page shown has the bigger dot as well as the orange one, so its place does not rest
    // on colour alone.
    for (int i = 0; i < static_cast<int>(list_white_slip.size()); ++i) {
        if (!list_white_slip[i]) continue;
        list_white_slip[i]->SetActive(i != page);
        if (Transform* dot = list_white_slip[i]->transform().parent()) {
            const float scale = i == page ? 1.35f : 1.0f;
            dot->SetLocalScale({scale, scale, 1});
        }
    }
}

// Exact float comparison works here because OnEnable and OnEndDrag place the strip with these same
// constants.
int UICampain::page() const {
    if (!rect_list_level) return -1;
    const float x = rect_list_level->anchoredPosition().x;
    for (int p = 0; p < static_cast<int>(kPagePositions.size()); ++p) {
        if (x == kPagePositions[p]) return p;
    }
    return -1;
}

void UICampain::GoToPage(int page) {
    page = std::clamp(page, 0, static_cast<int>(kPagePositions.size()) - 1);
    if (rect_list_level) rect_list_level->SetAnchoredPosition({kPagePositions[page], kStripY});
    ShowPage(page);
}

void UICampain::TurnPage(int step) {
    // Between two pages (a finger still on the strip) the turn starts from the nearer one.
    int from = page();
    if (from < 0 && rect_list_level) {
        const float x = rect_list_level->anchoredPosition().x;
        from = 0;
        for (int p = 1; p < static_cast<int>(kPagePositions.size()); ++p) {
            if (std::abs(kPagePositions[p] - x) < std::abs(kPagePositions[from] - x)) from = p;
        }
    }
    GoToPage(from + (step > 0 ? 1 : -1));
}

int UICampain::PageOfLevel(int level) const {
    const int perPage = std::max(1, static_cast<int>(list_full_level.size() / kPagePositions.size()));
    return std::max(0, level - 1) / perPage;
}

void UICampain::OnClickMyLevels() {
    SceneManager& scenes = Engine::Instance().scenes();
    if (scenes.HasScene(LevelFlow::kMyLevelsScene)) scenes.LoadScene(LevelFlow::kMyLevelsScene);
}

void UICampain::OnClickBack() {
    ui_sounds::Click();
    if (start_game) start_game->SetActive(true);
    gameObject().SetActive(false);
}

void UICampain::OnClickGold() {
    if (UIRootGame* root = UIRootGame::instance.get()) root->ToShopGame(0);
}

void UICampain::OnClickDiamond() {
    if (UIRootGame* root = UIRootGame::instance.get()) root->ToShopGame(1);
}

void UICampain::OnBeginDrag() {
    if (rect_list_level) x_begin_drag = rect_list_level->anchoredPosition().x;
}

void UICampain::OnEndDrag() {
    if (!rect_list_level) return;
    const std::optional<int> snapped = SnapPage(rect_list_level->anchoredPosition().x, x_begin_drag);
    if (!snapped) return;
    rect_list_level->SetAnchoredPosition({kPagePositions[*snapped], kStripY});
    ShowPage(*snapped);
}

}  // namespace velmora
