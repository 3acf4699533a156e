// The lose screen says why the level was lost, in every mode, from the ending its controller
// recorded. Set VELMORA_UI_SCREENSHOT=folder to keep the screens as PNG files.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameplayFixture.hpp"

namespace velmora {
namespace {

struct ReasonCase {
    const char* replay;
    const char* line;
};

class LoseReasonTest : public testing::GameplayTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(LoseReasonTest, TheLoseScreenSaysWhy) {
    const ReasonCase& c = GetParam();
    const ReplayFile replay = Replay(c.replay);
    OpenLevel(replay);
    PlayUntilResultScreen(replay);
    const UILoseGame* lose = Scene::FindObjectOfType<UILoseGame>(true);
    ASSERT_TRUE(lose && lose->gameObject().activeInHierarchy()) << "the lose screen";
    ASSERT_TRUE(lose->reason);
    EXPECT_EQ(lose->reason->text, c.line);
    StepSeconds(1.5f);
    std::string name = c.replay;
    for (char& ch : name) {
        if (ch == '/' || ch == '.') ch = '_';
    }
    MaybeSave("e2e_lose_reason_" + name);
}

INSTANTIATE_TEST_SUITE_P(Endings, LoseReasonTest,
                         ::testing::Values(ReasonCase{"01.lose.json", "Out of arrows."},
                                           ReasonCase{"03.lose.json", "The hero burnt in the lava."},
                                           ReasonCase{"07.lose.json", "The princess burnt."},
                                           ReasonCase{"get_gold/03.lose.json", "The chest burnt."},
                                           ReasonCase{"kill_enemy/01.lose.json", "Out of arrows."},
                                           ReasonCase{"kill_enemy/11.lose.json", "A monster got the hero."}),
                         [](const auto& info) {
                             std::string name = info.param.replay;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A reason the screen does not know leaves the line empty rather than saying something wrong.
TEST(LoseReasonLineTest, EveryKnownEndingHasItsLineAndAnUnknownOneNone) {
    EXPECT_EQ(UILoseGame::ReasonLine("monster"), "A monster got the hero.");
    EXPECT_EQ(UILoseGame::ReasonLine("bomb"), "A bomb blew the hero up.");
    EXPECT_EQ(UILoseGame::ReasonLine("meet"), "");
    EXPECT_EQ(UILoseGame::ReasonLine(""), "");
}

}  // namespace
}  // namespace velmora
