/*
 * Exercises the start of the social SDK, the activation report and the pause held while the SDK
 * covers the game. Each test installs its own SDK before it adds the component, because Start, run
 * by the first step, already uses it. The SDK answers away from the frame, so checks come after
 * Settle.
 */
#include "game/services/QNFB.hpp"

#include "engine/services/DesktopSocialSdk.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;

class QNFBTest : public ServicesFixture {
protected:
    // The SDK's answers reach the component on the next frame.
    void Settle() {
        // The wait comes first: a step taken before the answer is in would leave it for a later
        // frame.
        sdk->WaitIdle();
        engine->Step();
    }

    std::shared_ptr<DesktopSocialSdk> sdk;
};

TEST_F(QNFBTest, StartsTheSdkInEnglishAndReportsTheActivation) {
    sdk = std::make_shared<DesktopSocialSdk>();
    PlatformServices::SetSocial(sdk);
    CreateObject("Social").AddComponent<QNFB>();
    engine->Step();
    Settle();
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->locale(), "en_US");
    EXPECT_EQ(sdk->activations(), 1);

    // A later scene's copy finds the SDK started and only reports the activation.
    CreateObject("Social again").AddComponent<QNFB>();
    engine->Step();
    EXPECT_EQ(sdk->activations(), 2);
}

TEST_F(QNFBTest, AnSdkThatCannotStartIsLogged) {
    LogCapture log(folder / "log.txt");
    sdk = std::make_shared<DesktopSocialSdk>(SocialSettings{"", ""});
    PlatformServices::SetSocial(sdk);
    CreateObject("Social").AddComponent<QNFB>();
    engine->Step();
    Settle();
    // A failed start also reports no activation.
    EXPECT_NE(log.text().find("The social-network SDK failed to initialize"), std::string::npos);
    EXPECT_EQ(sdk->activations(), 0);
}

TEST_F(QNFBTest, ItsCoverPausesTheGameWithoutUndoingAnotherPause) {
    sdk = std::make_shared<DesktopSocialSdk>();
    PlatformServices::SetSocial(sdk);
    CreateObject("Social").AddComponent<QNFB>();
    engine->Step();
    Settle();

    // The argument tells whether the game is shown: false puts it under the cover and pauses it,
    // true brings it back.
    sdk->DeliverHide(false);
    Settle();
    EXPECT_TRUE(Time::isPaused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the scale the game set is left alone";

    // Pauses are held by name. With two holders the game stays paused until both have let go, in
    // whichever order.
    Time::HoldPause("modal card");  // a card comes up under the SDK's cover
    sdk->DeliverHide(true);
    Settle();
    EXPECT_TRUE(Time::isPaused()) << "showing the game again does not end the card's pause";
    Time::ReleasePause("modal card");
    EXPECT_FALSE(Time::isPaused());

    // A second cover after the first has ended must pause again.
    sdk->DeliverHide(false);
    Settle();
    const double before = Time::timeAsDouble();
    engine->RunFrames(30);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), before) << "time stands still under the cover";
    sdk->DeliverHide(true);
    Settle();
    EXPECT_FALSE(Time::isPaused());
}

}  // namespace
}  // namespace velmora
