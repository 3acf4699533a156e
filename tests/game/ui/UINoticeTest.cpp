// The notice above every screen, as the menu holds it: a purchase paid in an earlier run and
// credited as the game starts says so, and what it paid.
#include "game/ui/UINotice.hpp"

#include <string>

#include "engine/prefs/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

struct EarlierPurchase {
    const char* name;
    const char* product;
    const char* line;
    int gold, diamond;
};

class UINoticeTest : public testing_ui::MenuFixture, public testing::WithParamInterface<EarlierPurchase> {};

TEST_P(UINoticeTest, APurchasePaidInAnEarlierRunSaysSoWhenItIsCreditedAtLaunch) {
    const EarlierPurchase& c = GetParam();
    // Paid on the store's sheet; the process ended before the game heard of it.
    Prefs::Instance().RecordPurchase({std::string("DT.earlier.") + c.product, c.product, PurchaseState::Paid});
    InstallStore();
    engine->scenes().LoadSceneNow("menu");  // the game starts, on its splash
    engine->Step();                         // the store is asked to start
    SettleStore();                          // ready: the pending purchase comes in
    SettleStore();
    EXPECT_EQ(PlayerData::gold, c.gold);
    EXPECT_EQ(PlayerData::diamond, c.diamond);
    UINotice& notice = *Scene::FindObjectOfType<UINotice>(true);
    ASSERT_TRUE(notice.banner && notice.label);
    EXPECT_TRUE(notice.banner->activeInHierarchy());
    EXPECT_EQ(notice.label->text, c.line);
    StepSeconds(UINotice::kPurchaseSeconds + 0.2f);
    EXPECT_FALSE(notice.banner->activeInHierarchy()) << "and goes by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Products, UINoticeTest,
    testing::Values(EarlierPurchase{"Coins", "quenor_velmora_coin5000_099", "Purchase from an earlier visit credited: +5,000 coins", 5000, 0},
                    EarlierPurchase{"Diamonds", "quenor_velmora_diamond1300_999",
                                    "Purchase from an earlier visit credited: +1,300 diamonds", 0, 1300},
                    EarlierPurchase{"RemoveAds", "velmora_game_no_ads", "Purchase from an earlier visit credited: ads removed", 0, 0}),
    [](const testing::TestParamInfo<EarlierPurchase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
