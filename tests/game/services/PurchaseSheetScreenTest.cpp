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
    PurchaseSheetScreen().Present(
        std::make_shared<PurchaseSheet>("Pouch of 5,000 Coins", "$0.99", [&](PurchaseSheetAnswer a) { answer = a; }));
    engine->Step();
    EXPECT_TRUE(Time::isPaused());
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
    engine.reset();  // the program closes
    EXPECT_EQ(answer, PurchaseSheetAnswer::Cancel);
    engine = std::make_unique<Engine>();
}

}  // namespace
}  // namespace velmora
