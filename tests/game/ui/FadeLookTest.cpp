// The scene's fades as the player sees them, drawn offscreen over a stand-in level: the iris
// half open and nearly closed, the wipe from the left and the shutters closing from both sides.
// Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files and look at them.
#include "game/ui/Fade.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"
#include "game/screens/StandInLevelFixture.hpp"
#include "game/ui/FadeImage.hpp"
#include "game/ui/FadeUI.hpp"

namespace velmora {
namespace {

class FadeLookTest : public testing_ui::StandInLevelLook {};

TEST_F(FadeLookTest, IrisFade) {
    const Color clear = At({0, 0});
    for (const auto& [range, name] : {std::pair{0.5f, "fade_iris_half"}, std::pair{0.85f, "fade_iris_closing"}}) {
        Fade::instance->GetComponent<FadeImage>()->SetRange(range);
        engine.Step();
        MaybeSave(name);
        EXPECT_NEAR(Brightness(At({0, 0})), Brightness(clear), 0.05f) << "the middle is still clear at " << range;
        EXPECT_LT(Brightness(At({-950, 530})), 0.1f) << "the corners are covered at " << range;
    }
}

TEST_F(FadeLookTest, WipeAndShutterCovers) {
    FadeImage& image = *Fade::instance->GetComponent<FadeImage>();
    image.UpdateMaskTexture(FadeMask::Wipe);
    image.SetRange(0.5f);
    engine.Step();
    MaybeSave("fade_wipe");
    EXPECT_LT(Brightness(At({-900, 0})), 0.1f) << "the wipe comes from the left";
    EXPECT_GT(Brightness(At({900, 0})), 0.3f);
    image.SetRange(0);

    Canvas& canvas = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Shutters", 901);
    Image& shutters = UIFactory::CreateScreenPanel(canvas.gameObject(), "Cover", Color::FromBytes(16, 20, 38));
    FadeUI& cover = shutters.gameObject().AddComponent<FadeUI>();
    cover.SetRange(0.5f);
    engine.Step();
    MaybeSave("fade_shutters");
    EXPECT_LT(Brightness(At({-900, 0})), 0.1f);
    EXPECT_LT(Brightness(At({900, 0})), 0.1f);
    EXPECT_GT(Brightness(At({0, 300})), 0.3f) << "open in the middle";
    cover.SetRange(0);
    EXPECT_FALSE(shutters.enabled()) << "a clear screen draws nothing";
}

}  // namespace
}  // namespace velmora
