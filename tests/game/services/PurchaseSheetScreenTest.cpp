// The store's purchase sheet in the window takes Esc as its Cancel; the screen under it never
// hears that press.
#include "game/services/PurchaseSheetScreen.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {
namespace {

TEST(PurchaseSheetScreenTest, EscIsTheSheetsCancel) {
    Engine engine;
    engine.AddSystem<UIEventSystem>();
    engine.AddSystem<TweenSystem>();
    int backUnder = 0;
    engine.scenes().GetActiveScene().CreateObject("Shop").AddComponent<UIBackKey>().onBack.Subscribe([&] { ++backUnder; });

    std::optional<PurchaseSheetAnswer> answer;
    auto sheet = std::make_shared<PurchaseSheet>("550 Diamonds", "$4.99", [&](PurchaseSheetAnswer a) { answer = a; });
    PurchaseSheetScreen screen;
    screen.Present(sheet);
    engine.Step();

    Input::OnBack().Raise();
    engine.Step();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, PurchaseSheetAnswer::Cancel);
    EXPECT_EQ(backUnder, 0);
    engine.RunFrames(30);
    Input::OnBack().Raise();
    EXPECT_EQ(backUnder, 1) << "the sheet gone, Esc is the screen's again";
}

}  // namespace
}  // namespace velmora
