// Esc as the back button: the holder shown last takes each press, one holder per press, and
// hiding it hands the key back to the one below.
#include "engine/ui/UIBackKey.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

namespace velmora {
namespace {

TEST(UIBackKeyTest, TheHolderShownLastTakesEachPress) {
    Engine engine;
    Scene& scene = engine.scenes().GetActiveScene();
    EXPECT_FALSE(UIBackKey::Press()) << "nobody listens";

    int screenPresses = 0, cardPresses = 0;
    GameObject& screen = scene.CreateObject("Screen");
    screen.AddComponent<UIBackKey>().onBack.Subscribe([&] { ++screenPresses; });
    GameObject& card = scene.CreateObject("Card");
    // The card closes itself on Esc: the same press must not reach the screen too.
    card.AddComponent<UIBackKey>().onBack.Subscribe([&] {
        ++cardPresses;
        card.SetActive(false);
    });

    Input::OnBack().Raise();  // as the window reports the key
    EXPECT_EQ(cardPresses, 1);
    EXPECT_EQ(screenPresses, 0);
    Input::OnBack().Raise();
    EXPECT_EQ(screenPresses, 1) << "the card gone, the screen takes Esc";

    card.SetActive(true);
    EXPECT_TRUE(UIBackKey::Press());
    EXPECT_EQ(cardPresses, 2) << "shown again, the card is on top again";

    Destroy(&card);
    engine.Step();
    screen.SetActive(false);
    EXPECT_FALSE(UIBackKey::Press());
}

}  // namespace
}  // namespace velmora
