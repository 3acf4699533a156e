// The key focus over a grid of buttons as a player without a pointer walks it: Tab in reading
// order, the arrows to the nearest button that way, Enter taps; a card over the grid keeps the
// focus on the card's own buttons; a level that claims the arrows keeps them until Tab, and Esc
// gives them back rather than leaving.
#include "engine/ui/UIFocus.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {
namespace {

// The event system and the focus system run on a real engine, so a key goes in through Input and
// the result is read back after a step. Each button appends its own letter to `clicks` when
// tapped, which records both which buttons were tapped and in what order.
class UIFocusTest : public ::testing::Test {
protected:
    // Input is static and outlives the engine of one test, so it is cleared here and again in the
    // destructor. The closing step lets the systems see the four buttons before a test sends its
    // first key.
    UIFocusTest() {
        Input::Clear();
        engine.AddSystem<UIEventSystem>();
        focus = &engine.AddSystem<UIFocusSystem>();
        Canvas& canvas = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Canvas");
        // A B
        // C D      (200 px apart, the middle of the screen)
        for (const auto& [name, at] : std::map<std::string, Vector2>{{"A", {-100, 100}}, {"B", {100, 100}}, {"C", {-100, -100}}, {"D", {100, -100}}}) {
            buttons[name] = &AddButton(canvas.gameObject(), name, at, {120, 80});
        }
        engine.Step();
    }
    ~UIFocusTest() override { Input::Clear(); }

    Button& AddButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
        Image& image = UIFactory::CreateImage(parent, name, size, at, Color::White());
        Button& button = image.gameObject().AddComponent<Button>();
        // The name is captured by value because the handler runs long after the caller's loop
        // variable is gone.
        button.onClick.Subscribe([this, name] { clicks += name; });
        return button;
    }

    std::string Focused() const {
        const GameObject* b = focus->focused();
        return b ? b->name() : "-";
    }
    // All the keys are raised before a single step, and `shift` applies to each of them. The
    // returned name is therefore the focus after the last key, not after each one.
    std::string Keys(std::initializer_list<Key> keys, bool shift = false) {
        for (Key key : keys) Input::OnKeyPressed().Raise(key, shift);
        engine.Step();
        return Focused();
    }

    Engine engine;
    UIFocusSystem* focus = nullptr;
    std::map<std::string, Button*> buttons;
    std::string clicks;
};

TEST_F(UIFocusTest, TabWalksInReadingOrderAndTheArrowsGoToTheNearestThatWay) {
    EXPECT_EQ(Focused(), "-");
    EXPECT_EQ(Keys({Key::Tab}), "A");
    EXPECT_EQ(Keys({Key::Tab}), "B");
    EXPECT_EQ(Keys({Key::Tab}), "C");
    // From C the first Tab reaches D and the second wraps round to A.
    EXPECT_EQ(Keys({Key::Tab, Key::Tab}), "A") << "round from the last to the first";
    EXPECT_EQ(Keys({Key::Tab}, true), "D") << "Shift+Tab goes back";
    EXPECT_EQ(Keys({Key::Up}), "B");
    EXPECT_EQ(Keys({Key::Left}), "A");
    EXPECT_EQ(Keys({Key::Left}), "A") << "nothing further left";
    EXPECT_EQ(Keys({Key::Down}), "C");

    EXPECT_EQ(Keys({Key::Enter}), "C");
    EXPECT_EQ(clicks, "C") << "Enter taps the focused button";
    // Right moves from C to D and Space taps D, both within one step, so the letters read "CD".
    Keys({Key::Right, Key::Space});
    EXPECT_EQ(clicks, "CD");

    buttons["D"]->interactable = false;
    engine.Step();
    EXPECT_EQ(Focused(), "-") << "a button that cannot be tapped loses the focus";
    EXPECT_EQ(Keys({Key::Right}), "A") << "an arrow with no focus starts at the first";
    // From A, Down reaches C; Right would reach D, but D is still not interactable, so the focus
    // stays on C.
    EXPECT_EQ(Keys({Key::Down, Key::Right}), "C") << "D is passed over";

    Input::PushPointer({PointerEvent::Type::Down, 0, {10, 10}});
    engine.Step();
    Input::PushPointer({PointerEvent::Type::Up, 0, {10, 10}});
    engine.Step();
    EXPECT_EQ(Focused(), "-") << "a pointer press hides the focus";
}

TEST_F(UIFocusTest, ACardOverTheGridKeepsTheFocusOnItsOwnButtons) {
    Canvas& card = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Card");
    // The higher order puts the card's canvas above the grid, and the cover spans the screen
    // between them.
    card.sortingOrder = 10;
    UIFactory::CreateImage(card.gameObject(), "Cover", {1920, 1080}, {}, Color{0, 0, 0, 0.5f});
    AddButton(card.gameObject(), "Ok", {0, -300}, {200, 90});
    engine.Step();
    EXPECT_EQ(Keys({Key::Tab}), "Ok");
    EXPECT_EQ(Keys({Key::Tab}), "Ok") << "the grid under the card cannot be tapped";
    EXPECT_EQ(Keys({Key::Up}), "Ok");
}

TEST_F(UIFocusTest, ALevelThatClaimsTheArrowsKeepsThemUntilTabAndEscGivesThemBack) {
    int backs = 0;
    GameObject& screen = engine.scenes().GetActiveScene().CreateObject("Level");
    screen.AddComponent<UIBackKey>().onBack.Subscribe([&] { ++backs; });
    // The address of `owner` identifies the claimant: the same one goes to the claim and to the
    // release, and the value 0 plays no part.
    const int owner = 0;
    focus->ClaimArrows(&owner);
    EXPECT_EQ(Keys({Key::Right, Key::Down, Key::Space}), "-") << "the arrows and Space aim";
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(Keys({Key::Tab}), "A");
    EXPECT_EQ(Keys({Key::Right}), "B");
    Input::OnBack().Raise();
    EXPECT_EQ(Focused(), "-") << "Esc takes the focus away";
    EXPECT_EQ(backs, 0) << "and does not leave the level";
    Input::OnBack().Raise();
    EXPECT_EQ(backs, 1) << "with no focus, Esc is back";
    // The claim was never released, only overridden by the focus, so once Esc has removed the
    // focus the arrows belong to the level again.
    EXPECT_EQ(Keys({Key::Right}), "-");
    focus->ReleaseArrows(&owner);
    EXPECT_EQ(Keys({Key::Right}), "A") << "nothing claims them: the arrows move the focus";
}

}  // namespace
}  // namespace velmora
