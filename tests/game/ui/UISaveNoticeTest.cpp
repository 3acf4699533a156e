// The notice that tells the player their progress is not being saved: up while saving fails,
// the all-clear for a few seconds once it works again, and there in every scene.
#include "game/ui/UISaveNotice.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/ServicesFixture.hpp"

namespace velmora {
namespace {

class UISaveNoticeTest : public testing_services::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerData::ResetPlayState();
        engine->AddSystem<UIEventSystem>();
        RegisterGameScenes(engine->scenes());
        engine->scenes().LoadSceneNow("menu");
        engine->RunFrames(2);
        notice = Scene::FindObjectOfType<UISaveNotice>(true);
        ASSERT_NE(notice, nullptr) << "the scene's services hub builds the notice";
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        PlayerData::ResetPlayState();
    }

    bool Shown() const { return notice->banner && notice->banner->activeInHierarchy(); }

    UISaveNotice* notice = nullptr;
};

TEST_F(UISaveNoticeTest, StaysUpWhileSavingFailsAndClearsAFewSecondsAfterItWorksAgain) {
    EXPECT_FALSE(Shown());
    Prefs::OnSavingChanged.Raise("disk full");
    engine->RunFrames(600);  // ten seconds of a failing disk: the notice does not go away by itself
    ASSERT_TRUE(Shown());
    EXPECT_EQ(notice->label->text, "Progress can't be saved: disk full");

    Prefs::OnSavingChanged.Raise("");
    engine->RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(notice->label->text, "Progress is saved again");
    engine->RunFrames(static_cast<int>(UISaveNotice::kRecoveredSeconds * 60) + 10);
    EXPECT_FALSE(Shown());
}

TEST_F(UISaveNoticeTest, OutlastsSceneLoadsAndIsBuiltOnce) {
    engine->scenes().LoadSceneNow("menu");
    engine->RunFrames(2);
    EXPECT_EQ(Scene::FindObjectOfType<UISaveNotice>(true), notice) << "the first notice survives, no second one";
    Prefs::OnSavingChanged.Raise("the profile is read-only");
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace velmora
