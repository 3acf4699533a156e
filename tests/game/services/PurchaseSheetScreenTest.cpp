/*
 * Presents purchase sheets inside a running engine and checks that each one ends in an answer,
 * holds the game paused meanwhile and keeps Esc to itself. An answer arrives through the callback
 * given to the sheet, from a button, from Esc or from the engine shutting down. Frames are stepped
 * after each action so that the sheet can appear or go.
 */
#include "game/services/PurchaseSheetScreen.hpp"

#include "engine/ui/UI.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::ServicesFixture;

class PurchaseSheetScreenTest : public ServicesFixture {
protected:
    Button* ButtonNamed(std::string_view name) {
        for (Button* button : Scene::FindObjectsOfType<Button>())
            if (button->gameObject().name() == name) return button;
        return nullptr;
    }
};

TEST_F(PurchaseSheetScreenTest, TheGameStandsStillUnderTheSheetUntilItIsAnswered) {
    std::optional<PurchaseSheetAnswer> answer;
    // The screen object is a temporary that is gone after this statement, so the sheet on display
    // must not depend on it.
    PurchaseSheetScreen().Present(
        std::make_shared<PurchaseSheet>("Pouch of 5,000 Coins", "$0.99", [&](PurchaseSheetAnswer a) { answer = a; }));
    engine->Step();
    EXPECT_TRUE(Time::isPaused());
    // Pauses are held by name. The sheet may release only its own, so the game must still stand
    // after the sheet has closed.
    Time::HoldPause("modal card");  // another pause meanwhile
    ASSERT_NE(ButtonNamed("Buy"), nullptr);
    ButtonNamed("Cancel")->Click();
    engine->Step();
    engine->Step();
    EXPECT_EQ(answer, PurchaseSheetAnswer::Cancel);
    EXPECT_EQ(ButtonNamed("Buy"), nullptr) << "the sheet has gone";
    EXPECT_TRUE(Time::isPaused()) << "the other pause is kept";
    Time::ReleasePause("modal card");
    EXPECT_FALSE(Time::isPaused());
}

TEST_F(PurchaseSheetScreenTest, ASheetThatGoesUnansweredCountsAsCancelled) {
    std::optional<PurchaseSheetAnswer> answer;
    PurchaseSheetScreen().Present(std::make_shared<PurchaseSheet>("No More Ads", "$2.99", [&](PurchaseSheetAnswer a) { answer = a; }));
    engine->Step();
    // Destroying the engine takes the sheet down with it, which must still answer, or the buyer's
    // callback would wait forever.
    engine.reset();  // the program closes
    EXPECT_EQ(answer, PurchaseSheetAnswer::Cancel);
    // Leaves the fixture with a live engine again instead of an empty pointer.
    engine = std::make_unique<Engine>();
}

// Esc over the sheet is its Cancel; the screen under it never hears that press.
TEST_F(PurchaseSheetScreenTest, EscIsTheSheetsCancel) {
    int backUnder = 0;
    CreateObject("Shop").AddComponent<UIBackKey>().onBack.Subscribe([&] { ++backUnder; });
    std::optional<PurchaseSheetAnswer> answer;
    PurchaseSheetScreen().Present(
        std::make_shared<PurchaseSheet>("550 Diamonds", "$4.99", [&](PurchaseSheetAnswer a) { answer = a; }));
    engine->Step();
    Input::OnBack().Raise();
    engine->Step();
    engine->Step();
    EXPECT_EQ(answer, PurchaseSheetAnswer::Cancel);
    EXPECT_EQ(backUnder, 0);
    EXPECT_EQ(ButtonNamed("Buy"), nullptr) << "the sheet has gone";
    Input::OnBack().Raise();
    EXPECT_EQ(backUnder, 1) << "and Esc is the screen's again";
}

}  // namespace
}  // namespace velmora
