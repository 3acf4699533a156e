// The small parts of the menus: the hover growth of a button, the idle wobble of decorations,
// the object kept across scene loads, the direct scene buttons, the panel cover, and the way
// home from a level by its button and by Esc.
#include <gtest/gtest.h>

#include "engine/tween/Tween.hpp"
#include "game/ui/ButtonBack.hpp"
#include "game/ui/ButtonScaleEnterExit.hpp"
#include "game/ui/DontDestroy.hpp"
#include "game/ui/FadeScreen.hpp"
#include "game/ui/MenuFixture.hpp"
#include "game/ui/StartGameUI.hpp"
#include "game/ui/UIWinGame.hpp"
#include "game/ui/WingAnimation.hpp"

namespace velmora {
namespace {

// The fixture registers the scenes but opens none, so each test first opens the menu or loads a
// level itself. Pointer events are pushed before a frame and judged after it, so every check on
// them follows a step.
class MenuPartsTest : public testing_ui::MenuFixture {
protected:
    // The object belongs to the active scene and goes with it on the next load unless something
    // keeps it, which the DontDestroy test relies on.
    GameObject& Object(const char* name) { return engine->scenes().GetActiveScene().CreateObject(name); }
    // The mouse moved to a screen point, with no button down.
    void MouseTo(Vector2 screen) {
        // Pointer 0 is the mouse here, while fingers use pointer 1.
        Input::PushPointer({PointerEvent::Type::Move, 0, screen});
        engine->Step();
    }
};

TEST_F(MenuPartsTest, AButtonGrowsByATenthUnderTheMouseOrAFinger) {
    OpenMenu();
    GameObject& card = *Find("SavePeople", Root().star_game.get());
    ASSERT_NE(card.GetComponent<ButtonScaleEnterExit>(), nullptr);
    // Read before any pointer comes near, since the growth is measured against it: a rest of 1
    // must become 1.1.
    const Vector3 rest = card.transform().localScale();
    MouseTo(ScreenCentreOf(card));
    EXPECT_NEAR(card.transform().localScale().x, rest.x * 1.1f, 1e-4f);
    EXPECT_NEAR(card.transform().localScale().y, rest.y * 1.1f, 1e-4f);
    MouseTo({20, 20});
    EXPECT_EQ(card.transform().localScale(), rest);

    // A finger grows it while pressed; lifted, it rests again.
    Input::PushPointer({PointerEvent::Type::Down, 1, ScreenCentreOf(card) + Vector2{0, -60}});
    engine->Step();
    EXPECT_NEAR(card.transform().localScale().x, rest.x * 1.1f, 1e-4f);
    // The finger lifts away from the card with no Move before it, so the release itself has to
    // bring the card back to rest.
    Input::PushPointer({PointerEvent::Type::Up, 1, {20, 20}});
    engine->Step();
    EXPECT_EQ(card.transform().localScale(), rest);
}

// A button that waits at scale 0 for its entrance rests at full size.
TEST_F(MenuPartsTest, AButtonThatStartsAtScaleZeroRestsAtFullSize) {
    OpenMenu();
    GameObject& button = Object("Popping");
    // The zero has to be in place before the component is added, or it would find the normal scale
    // and this case would go untested.
    button.transform().SetLocalScale({0, 0, 0});
    auto& hover = button.AddComponent<ButtonScaleEnterExit>();
    engine->Step();
    // Had zero been taken as the rest scale, growing by a tenth would give 0 * 1.1 = 0 and the
    // button would stay invisible.
    EXPECT_EQ(hover.localScale, (Vector3{1, 1, 1}));
    // Called directly with no frame after it, so the growth has to happen within the call.
    hover.PointerEnter();
    EXPECT_NEAR(button.transform().localScale().x, 1.1f, 1e-5f);
}

TEST_F(MenuPartsTest, TheWobbleOfEachDecorationIsDrawnWithinItsRanges) {
    OpenMenu();
    for (int seed = 1; seed <= 20; ++seed) {
        // A fixed seed per round, set before the drawing components are added, makes a failing
        // draw repeat on the next run.
        Random::InitState(static_cast<std::uint64_t>(seed));
        GameObject& cloud = Object("Cloud");
        // The start is away from zero to prove the ranges are relative: a drift of 0.2 must give
        // 10.2, while an absolute 0.2 would read as a drift of -9.8 and fail.
        cloud.transform().SetLocalPosition({10, 20, 0});
        cloud.transform().SetLocalEulerAngles({0, 0, 30});
        auto& scale = cloud.AddComponent<TweenScale>();
        auto& position = cloud.AddComponent<TweenPosition>();
        auto& rotation = cloud.AddComponent<TweenRotation>();
        // Switched off so that the enabled check below shows the wobble components turned them on.
        // The list type is spelled out because three different pointer types can't be deduced as
        // one.
        for (Tweener* tween : std::initializer_list<Tweener*>{&scale, &position, &rotation}) tween->SetEnabled(false);
        cloud.AddComponent<WingAnimation>();
        cloud.AddComponent<WingAnimation2>();
        engine->Step();

        for (const Tweener* tween : std::initializer_list<const Tweener*>{&scale, &position, &rotation}) {
            EXPECT_GE(tween->duration, 1.2f);
            EXPECT_LE(tween->duration, 2.5f);
            EXPECT_EQ(tween->style, TweenStyle::PingPong);
            EXPECT_TRUE(tween->enabled());
        }
        EXPECT_GE(scale.to.x, 0.95f);
        EXPECT_LE(scale.to.x, 0.98f);
        EXPECT_GE(scale.to.y, 0.95f);
        EXPECT_LE(scale.to.y, 0.98f);
        EXPECT_EQ(scale.to.z, 1);
        // The drift may go either way, so its size is tested: 9.8 is a drift of -0.2. The small
        // allowance absorbs float rounding from adding to 10 or 20 and subtracting again.
        for (const float drift : {position.to.x - 10, position.to.y - 20}) {
            EXPECT_GE(std::abs(drift), 0.1f - 1e-5f);
            EXPECT_LE(std::abs(drift), 0.25f + 1e-5f);
        }
        // Measured from the resting 30 degrees: a swing from 27 to 32 gives back 3 and forth 2.
        const float back = 30 - rotation.from.z, forth = rotation.to.z - 30;
        EXPECT_TRUE(back == 2 || back == 3 || back == 4) << back;
        EXPECT_TRUE(forth == 1 || forth == 2 || forth == 3) << forth;
    }
}

TEST_F(MenuPartsTest, TheFirstDontDestroyOutlivesItsSceneALaterCopyStaysPut) {
    OpenMenu();
    GameObject& first = Object("Keeper");
    auto& keeper = first.AddComponent<DontDestroy>();
    // No frame has run yet, so the first component must claim the instance while it is being
    // added.
    EXPECT_EQ(DontDestroy::instance.get(), &keeper);
    GameObject& second = Object("Keeper (2)");
    auto& copy = second.AddComponent<DontDestroy>();
    EXPECT_EQ(DontDestroy::instance.get(), &keeper);

    // A Ref reads as false once its object is destroyed, so it can still be asked after the load,
    // when a plain reference to the copy would dangle.
    const Ref<DontDestroy> kept(&keeper), later(&copy);
    engine->scenes().LoadSceneNow("menu");
    engine->Step();
    EXPECT_TRUE(kept) << "kept across the load";
    EXPECT_FALSE(later) << "the copy went with its scene";
}

TEST_F(MenuPartsTest, TheDirectSceneButtonsSelectALevelAndLoadItsModeAtOnce) {
    OpenMenu();
    auto& buttons = Object("Direct").AddComponent<StartGameUI>();
    buttons.SelectLevelSavePeople(3);
    EXPECT_EQ(PlayerData::level_select_save_people, 3);
    // The level number is stored during the call, but the scene switch gets this one frame, too
    // short for any fade.
    engine->Step();
    EXPECT_EQ(ActiveScene(), "gameplay_savepeople") << "no fade, no wait";
}

TEST_F(MenuPartsTest, ThePanelCoverScalesInAndOut) {
    OpenMenu();
    GameObject& holder = Object("FadeScreen");
    auto& screen = holder.AddComponent<FadeScreen>();
    GameObject& cover = Object("Cover");
    auto& scale = cover.AddComponent<TweenScale>();
    scale.SetEnabled(false);
    // Hidden beforehand, so the check right after StartSequence shows that the sequence turns the
    // cover on without waiting for a frame.
    cover.SetActive(false);
    screen.tween_scale_fade = &scale;
    screen.StartSequence(screen.ChangeScreen(0.4f));
    EXPECT_TRUE(cover.activeSelf());
    // The three checks fall about 0.45, 1.05 and 1.55 seconds after the start: just past the 0.4
    // passed in, near the end of the shrinking, and after it.
    StepSeconds(0.45f);
    EXPECT_NEAR(cover.transform().localScale().x, 1, 1e-3f) << "covering";
    StepSeconds(0.6f);
    EXPECT_LT(cover.transform().localScale().x, 0.2f) << "uncovering";
    StepSeconds(0.5f);
    EXPECT_FALSE(cover.activeSelf()) << "and gone";
}

// Leaving a level for the menu: the home button, and Esc, in the level (after the "Leave the
// level?" card) and over its result screen (at once); the menu opens on the mode's map.
TEST_F(MenuPartsTest, TheHomeButtonAndEscLeaveALevelForTheModesMap) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc over the win screen" : "home button, then Leave");
        // Loading the level by name bypasses the menu's buttons, so the mode that picks the map
        // has to be set by hand.
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        engine->scenes().LoadSceneNow("gameplay_savepeople");
        StepSeconds(0.5f);
        ASSERT_NE(Scene::FindObjectOfType<ButtonBack>(), nullptr);
        if (byKey) {
            // The true argument includes inactive objects, needed because the win screen is hidden
            // until it is switched on here.
            Scene::FindObjectOfType<UIWinGame>(true)->gameObject().SetActive(true);
            engine->Step();
            PressBack();
        } else {
            Tap("Home");
            ASSERT_EQ(ActiveScene(), "gameplay_savepeople") << "the card asks first";
            StepSeconds(0.5f);  // it pops in
            // A missing element fails inside Tap but only returns from that helper, so the scene
            // checks below still run.
            Tap("Leave");
        }
        engine->Step();
        EXPECT_EQ(ActiveScene(), "menu");
        EXPECT_TRUE(Showing(Root().campain));
        // Checked as well as the map, because the menu could otherwise have both screens showing
        // at once.
        EXPECT_FALSE(Showing(Root().star_game));
    }
}

}  // namespace
}  // namespace velmora
