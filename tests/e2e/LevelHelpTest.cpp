// The help a level gives in the shipped scenes: the tutorial hand on a mode's first level until
// the mode's first win, and the hints: paid once per level (a video or 100 coins), then the
// recorded solution shown shot by shot until the level is won.
// Set VELMORA_UI_SCREENSHOT=folder to keep the screens as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameplayFixture.hpp"
#include "engine/tween/TweenScale.hpp"
#include "game/level/RecordedInputs.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/UIDragGesture.hpp"
#include "game/ui/UIHint.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UITutorialHand.hpp"

namespace velmora {
namespace {

using MODE = PlayerData::MODE_GAME;

class LevelHelpTest : public testing::GameplayTest {
protected:
    static UIDragGesture* Gesture(const char* name) {
        for (UIDragGesture* gesture : Scene::FindObjectsOfType<UIDragGesture>(true)) {
            if (gesture->gameObject().name() == name) return gesture;
        }
        return nullptr;
    }
    static bool Showing(const char* name) {
        const UIDragGesture* gesture = Gesture(name);
        return gesture && gesture->gameObject().activeInHierarchy();
    }
    static std::vector<RecordedShot> SolutionShots(const std::string& level) {
        std::string error;
        auto shots = LoadRecordedShots(Paths::GameDataDir() / "levels" / (level + ".solution.json"), error);
        EXPECT_TRUE(shots) << error;
        return shots.value_or(std::vector<RecordedShot>{});
    }
    // A drag as a player makes it: press, three moves, release, a few frames apart.
    void Shoot(Vector2 press, Vector2 release) {
        Press(PointerEvent::Type::Down, press);
        engine->RunFrames(3);
        for (int i = 1; i <= 3; ++i) {
            Press(PointerEvent::Type::Move, press + (release - press) * (static_cast<float>(i) / 3));
            engine->RunFrames(3);
        }
        Press(PointerEvent::Type::Up, release);
        engine->Step();
    }
    UIHintButton& HintButton() {
        UIHintButton* button = Scene::FindObjectOfType<UIHintButton>();
        EXPECT_NE(button, nullptr) << "the level shows a hint button";
        return *button;
    }
    Button& OfferButton(const char* name) {
        for (Button* button : HintButton().offer->GetComponentsInChildren<Button>(true)) {
            if (button->gameObject().name() == name) return *button;
        }
        ADD_FAILURE() << "no " << name << " on the hint card";
        return *Scene::FindObjectOfType<Button>();
    }
    // Ads that always fill, watched to their end at once.
    static void AdsThatFill() {
        AdSettings ads;
        ads.fillRate = 1;
        ads.loadDelay = std::chrono::milliseconds(0);
        ads.seed = 1;
        PlatformServices::SetAds(std::make_shared<DesktopAdNetwork>(ads));
    }
};

// A fresh profile meets the hand on the first level; it goes with the first shot, and after
// the first win it never shows again.
TEST_F(LevelHelpTest, TheTutorialHandShowsOnTheFirstLevelUntilTheFirstShotAndNeverAfterAWin) {
    const ReplayFile solution = Replay("01.solution.json");
    OpenLevel(solution);
    engine->RunFrames(40);
    ASSERT_TRUE(Showing("UITutorialHand")) << "the hand shows on a fresh profile";
    const RecordedShot first = SolutionShots("save_people/01").front();
    EXPECT_EQ(Gesture("UITutorialHand")->press(), first.press) << "it shows the level's first shot";
    EXPECT_EQ(Gesture("UITutorialHand")->release(), first.release);
    MaybeSave("e2e_tutorial_hand");

    OpenLevel(solution);
    PlayUntilResultScreen(solution);
    EXPECT_FALSE(Showing("UITutorialHand")) << "gone with the first shot";
    ASSERT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());

    OpenLevel(solution);
    engine->RunFrames(40);
    EXPECT_EQ(Gesture("UITutorialHand"), nullptr) << "never after the first win";
    EXPECT_TRUE(PlayerData::TutorialDone(MODE::SAVE_PEOPLE));
    EXPECT_FALSE(PlayerData::TutorialDone(MODE::GET_GOLD)) << "each mode has its own";

    OpenLevel(Replay("get_gold/01.solution.json"));
    engine->RunFrames(40);
    EXPECT_TRUE(Showing("UITutorialHand")) << "the chest mode's first level has its own hand";
    OpenLevel(Replay("get_gold/02.solution.json"));
    engine->RunFrames(40);
    EXPECT_EQ(Gesture("UITutorialHand"), nullptr) << "and only the first level";
}

// The first hint of a level is paid with coins (or a video); the level restarts in hint mode
// and shows the solution's shots one by one; a player who follows them wins, and the next hint
// of that level costs again.
TEST_F(LevelHelpTest, FollowingTheHintsShotByShotWinsTheLevel) {
    const ReplayFile level = Replay("03.solution.json");
    const std::vector<RecordedShot> solution = SolutionShots("save_people/03");
    ASSERT_GE(solution.size(), 1u);
    OpenLevel(level);
    engine->RunFrames(30);
    EXPECT_EQ(Gesture("UIHintGhost"), nullptr) << "no ghost before a hint is asked for";

    PlayerData::gold = 60;
    Tap(HintButton());
    StepSeconds(0.5f);  // the card pops in, in real time over the paused level
    UIHintButton& hint = HintButton();
    ASSERT_TRUE(hint.offer && hint.offer->activeInHierarchy()) << "the offer card";
    EXPECT_TRUE(Time::IsPausedBy("hint card")) << "the level stands still behind it";
    const TweenScale* popIn = hint.offer->GetComponentInChildren<TweenScale>();
    ASSERT_NE(popIn, nullptr);
    EXPECT_NEAR(popIn->transform().localScale().x, 1, 1e-3f) << "the card popped in all the same";
    // 60 coins are not enough: the tap answers, and charges nothing.
    const Vector3 rest = hint.coinsButton->transform().localPosition();
    Tap(OfferButton("Coins"));
    EXPECT_EQ(PlayerData::gold, 60);
    EXPECT_FALSE(PlayerData::HintPaid(MODE::SAVE_PEOPLE, 3));
    EXPECT_EQ(hint.offerNote->text, "You need 40 more coins - or watch the video");
    EXPECT_TRUE(hint.getCoins->activeInHierarchy()) << "the shop's coins are one tap away";
    StepSeconds(0.1f);
    EXPECT_GT(std::abs(hint.coinsButton->transform().localPosition().x - rest.x), 4) << "the price shakes over the paused level";
    StepSeconds(0.5f);
    EXPECT_NEAR(hint.coinsButton->transform().localPosition().x, rest.x, 1e-3f);
    MaybeSave("e2e_hint_short_of_coins");
    Tap(OfferButton("Close"));
    EXPECT_FALSE(hint.offer->activeInHierarchy());
    EXPECT_FALSE(Time::isPaused());

    PlayerData::gold = 150;
    Tap(HintButton());
    StepSeconds(0.5f);
    MaybeSave("e2e_hint_offer");
    Tap(OfferButton("Coins"));
    engine->Step();  // the level restarts in hint mode
    EXPECT_EQ(PlayerData::gold, 50);
    EXPECT_TRUE(PlayerData::HintPaid(MODE::SAVE_PEOPLE, 3));

    const UIHintGhost* ghost = Scene::FindObjectOfType<UIHintGhost>();
    ASSERT_NE(ghost, nullptr) << "the level restarted in hint mode";
    const LevelReport* report = LevelReport::Find();
    ASSERT_NE(report, nullptr);
    std::vector<RecordedShot> drawn;
    for (int frame = 0; frame < 60 * 40 && !ResultScreenUp(); ++frame) {
        engine->Step();
        const UIDragGesture* gesture = Gesture("UIHintGhost");
        if (!gesture || !gesture->showing() || ghost->shownShot() != static_cast<int>(drawn.size())) continue;
        drawn.push_back({report->levelTime(), gesture->press(), gesture->release()});
        engine->RunFrames(10);  // the player looks a moment: the ghost's guide line stays up
        int dots = 0;
        for (const Ref<Transform>& dot : ghost->guide->dots) dots += dot && dot->gameObject().activeInHierarchy();
        EXPECT_GT(dots, 0) << "shot " << drawn.size() << ": the guide line the drag makes";
        if (drawn.size() == 1) MaybeSave("e2e_hint_ghost");
        Shoot(gesture->press(), gesture->release());
        EXPECT_FALSE(gesture->showing()) << "a shot taken hides the ghost";
    }
    ASSERT_TRUE(ResultScreenUp());
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy()) << "the hints win the level";
    ASSERT_EQ(drawn.size(), solution.size()) << "every shot of the solution was drawn";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].press, solution[i].press) << i;
        EXPECT_EQ(drawn[i].release, solution[i].release) << i;
        if (i > 0) {
            EXPECT_GE(drawn[i].t + 1e-3f, solution[i].t) << i << ": not before the solution took it";
        }
    }
    EXPECT_FALSE(PlayerData::HintPaid(MODE::SAVE_PEOPLE, 3)) << "won: the next hint costs again";
}

// A watched video pays for the hint and counts like every rewarded video; further hints of the
// level cost nothing until it is won.
TEST_F(LevelHelpTest, ShortOfCoinsTheHintCardLeadsToTheShopsCoinPage) {
    OpenLevel(Replay("03.solution.json"));
    engine->RunFrames(30);
    PlayerData::gold = 99;
    Tap(HintButton());
    StepSeconds(0.5f);
    Tap(OfferButton("Coins"));
    EXPECT_EQ(HintButton().offerNote->text, "You need 1 more coin - or watch the video");
    Tap(OfferButton("GetCoins"));
    engine->RunFrames(3);
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), "menu");
    EXPECT_FALSE(Time::isPaused()) << "the level's pause went with its card";
    const UIShop* shop = Scene::FindObjectOfType<UIShop>();
    ASSERT_NE(shop, nullptr) << "the shop is open";
    EXPECT_EQ(shop->currentTab(), UIShop::kTabCoins);
    EXPECT_EQ(PlayerData::gold, 99);
}

TEST_F(LevelHelpTest, AVideoPaysForTheHintAndFurtherHintsAreFree) {
    AdsThatFill();
    OpenLevel(Replay("04.solution.json"));
    // The network loads the video on a thread of its own.
    for (int frame = 0; frame < 600 && !(QNAD::instance && QNAD::instance->IsRewardedReady()); ++frame) {
        engine->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(QNAD::instance && QNAD::instance->IsRewardedReady());
    Tap(HintButton());
    StepSeconds(0.5f);
    Tap(OfferButton("Video"));
    for (int frame = 0; frame < 600 && !Scene::FindObjectOfType<UIHintGhost>(); ++frame) {
        engine->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the video ends on the network's thread
    }
    ASSERT_NE(Scene::FindObjectOfType<UIHintGhost>(), nullptr) << "the video paid for the hint";
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 1);
    EXPECT_EQ(PlayerData::gold, 0);

    engine->RunFrames(30);
    Tap(HintButton());
    engine->Step();
    EXPECT_FALSE(HintButton().offer->activeInHierarchy()) << "no card: the hint is paid";
    EXPECT_NE(Scene::FindObjectOfType<UIHintGhost>(), nullptr);
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 1);
}

// A level without a recorded solution has no hint to give.
TEST_F(LevelHelpTest, ALevelWithoutASolutionShowsNoHintButton) {
    const std::filesystem::path fixture = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels" / "sp_one_gate.json";
    ASSERT_FALSE(std::filesystem::exists(fixture.parent_path() / "sp_one_gate.solution.json"));
    LevelTemplates::OverrideMode(MODE::SAVE_PEOPLE, fixture);
    OpenLevel(Replay("02.solution.json"));
    engine->RunFrames(10);
    EXPECT_NE(LevelReport::Find(), nullptr);
    EXPECT_EQ(Scene::FindObjectOfType<UIHintButton>(true), nullptr);
    LevelTemplates::OverrideMode(MODE::SAVE_PEOPLE, {});
}

}  // namespace
}  // namespace velmora
