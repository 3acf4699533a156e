/*
 * Checks where the promotion banner sits, when it is visible, which pictures are kept and what a
 * tap opens. Setup takes the links, size and corner, a picture arrives in a later frame, and the
 * banner appears only once it has been shown and has a picture. A recording system handler stands
 * in for the desktop, so opened links end up in a list.
 */
#include "game/services/QNPROMO.hpp"

#include <cstdlib>

#include "engine/services/SystemHandler.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/RawImage.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;
namespace fs = std::filesystem;

const fs::path kPromo = fs::path(VELMORA_TEST_DATA_DIR) / "promo";

TEST(QNPROMOCornerTest, TheBannerSitsTenPixelsInFromItsCorner) {
    // The margin is counted from the nearest edges. For the bottom right, x is 1080 - 200 - 10 =
    // 870 and y is 1920 - 100 - 10 = 1810.
    const Vector2 screen{1080, 1920}, banner{200, 100};
    const std::pair<CrossPromotionPosition, Vector2> cases[] = {
        {CrossPromotionPosition::TopLeft, {10, 10}},
        {CrossPromotionPosition::BottomLeft, {10, 1810}},
        {CrossPromotionPosition::TopRight, {870, 10}},
        {CrossPromotionPosition::BottomRight, {870, 1810}},
    };
    for (const auto& [corner, expected] : cases) {
        const Vector2 at = QNPROMO::TopLeftOf(corner, screen, banner);
        EXPECT_FLOAT_EQ(at.x, expected.x) << static_cast<int>(corner);
        EXPECT_FLOAT_EQ(at.y, expected.y) << static_cast<int>(corner);
    }
}

class QNPROMOTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PlatformServices::SetSystem(system);
    }

    QNPROMO& StartPromo() {
        QNPROMO& promo = CreateObject("Services").AddComponent<QNPROMO>();
        engine->Step();
        return promo;
    }
    // Gives the picture its frame to arrive and the banner its frame to follow.
    void Settle() {
        engine->Step();
        engine->Step();
    }
    // Returns the first picture in the scene, which is the banner as long as a test adds no other
    // RawImage. A hidden banner is not found and gives null.
    RawImage* Banner() {
        for (RawImage* image : Scene::FindObjectsOfType<RawImage>()) return image;
        return nullptr;
    }

    // Created with the fixture object, so it is already there when SetUp installs it.
    std::shared_ptr<RecordingSystemHandler> system = std::make_shared<RecordingSystemHandler>();
};

TEST_F(QNPROMOTest, AShownBannerIsDrawnInItsCornerAndATapOpensItsLink) {
    QNPROMO& promo = StartPromo();
    promo.SetupCrossPromotion("https://quenor.example/arrow-keep", (kPromo / "banner.png").string(), {200, 100},
                              CrossPromotionPosition::BottomRight);
    Settle();
    EXPECT_EQ(Banner(), nullptr) << "hidden until shown";
    promo.ShowPromotion();
    Settle();
    RawImage* banner = Banner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(promo.TextureLoaded);
    EXPECT_EQ(promo.TextureLoaded->width(), 200);
    // (1710, 970) from the top left of the 1920 x 1080 canvas: centred at (850, -480) on it.
    const Vector2 centre = banner->rectTransform().anchoredPosition();
    // Moves from the top-left corner to the centre: 1710 + 100 - 960 = 850. The canvas has its
    // origin in the middle and y pointing up, so the vertical sum is 540 - 970 - 50 = -480.
    EXPECT_FLOAT_EQ(centre.x, 1710 + 100 - 960);
    EXPECT_FLOAT_EQ(centre.y, 540 - 970 - 50);
    // Goes through the button, which also proves that the banner is wired to its click handler.
    banner->GetComponent<Button>()->Click();
    EXPECT_EQ(system->opened, std::vector<std::string>{"https://quenor.example/arrow-keep"});

    promo.HidePromotion();
    Settle();
    EXPECT_EQ(Banner(), nullptr);
}

TEST_F(QNPROMOTest, NothingIsLoadedWithoutBothLinksAndOnlyASanePictureIsKept) {
    LogCapture log(folder / "log.txt");
    QNPROMO& promo = StartPromo();
    promo.SetupCrossPromotion("", (kPromo / "banner.png").string(), {200, 100}, CrossPromotionPosition::TopLeft);
    promo.ShowPromotion();
    Settle();
    EXPECT_FALSE(promo.TextureLoaded) << "an empty click link loads nothing";
    EXPECT_EQ(Banner(), nullptr);

    // ShowPromotion above still applies, so a picture that was kept would become visible. The log
    // grows across the rounds, and the file name in each message ties it to its own round.
    for (const char* file : {"huge.png", "not_an_image.png", "missing.png"}) {
        promo.SetupCrossPromotion("https://quenor.example/", (kPromo / file).string(), {200, 100}, CrossPromotionPosition::TopLeft);
        Settle();
        EXPECT_FALSE(promo.TextureLoaded) << file;
        EXPECT_NE(log.text().find(std::string("banner not kept: ") + (kPromo / file).string()), std::string::npos) << file;
    }
    EXPECT_EQ(Banner(), nullptr);
}

// The kind of link matters at the tap, not at setup: the banner still loads and shows, but nothing
// is opened.
TEST_F(QNPROMOTest, ATapOnABannerWithAnotherKindOfLinkOpensNothing) {
    QNPROMO& promo = StartPromo();
    promo.SetupCrossPromotion("file:///etc/passwd", (kPromo / "banner.png").string(), {200, 100}, CrossPromotionPosition::TopLeft);
    promo.ShowPromotion();
    Settle();
    ASSERT_NE(Banner(), nullptr);
    promo.OnClickBanner();
    EXPECT_TRUE(system->opened.empty());
}

}  // namespace
}  // namespace velmora
