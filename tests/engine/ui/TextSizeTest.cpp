// The player's text size on one label: small print grows by the chosen share where its box has
// room, as far as the box allows where it has not, never past the size anyone reads and never
// below its own; a shrink-to-fit label too long for its box is drawn as it always was.
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {
namespace {

class TextSizeTest : public testing::OffscreenFrame {
protected:
    ~TextSizeTest() override { Text::scale = 1; }

    float DrawnAt(float scale, const std::string& words, float fontSize, Vector2 box, bool shrinkToFit = true) {
        Text::scale = scale;
        Text& text = UIFactory::CreateText(canvas.gameObject(), "Label", words, fontSize, box, {}, Color::White());
        text.shrinkToFit = shrinkToFit;
        const float size = text.DrawnSize(context);
        const Rect letters = text.DrawnBox(context);
        const Rect own = text.rectTransform().rect();
        // (a font's sizes are whole pixels: a shrunk line may be a pixel or two wider than its box)
        EXPECT_LE(letters.width, own.width * 1.01f) << words << " at " << scale;
        Destroy(&text.gameObject());
        return size;
    }

    Engine engine;
    Canvas& canvas = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Canvas");
};

TEST_F(TextSizeTest, SmallPrintGrowsWhereItHasRoomAndTitlesStay) {
    struct Case {
        float scale;
        const char* words;
        float fontSize;
        Vector2 box;
        float expected;  // the size drawn
        bool shrinkToFit = true;
    };
    for (const Case& c : std::initializer_list<Case>{
             {1.0f, "Sound", 40, {400, 80}, 40},      // as laid out
             {1.25f, "Sound", 40, {400, 80}, 50},
             {1.5f, "Sound", 40, {400, 80}, 60},
             {1.5f, "Sound", 40, {400, 40}, 50, false},  // only as high as the box: 40 / 0.8
             {1.5f, "Sound", 56, {400, 100}, 64},     // no larger than anyone reads
             {1.5f, "SETTINGS", 76, {800, 120}, 76},  // a title stays
         }) {
        EXPECT_NEAR(DrawnAt(c.scale, c.words, c.fontSize, c.box, c.shrinkToFit), c.expected, 0.5f) << c.words << " " << c.fontSize << " at " << c.scale;
    }
    // Too long for its box at its own size: drawn smaller to fit, larger text or not.
    const float tight = DrawnAt(1.0f, "Make lava contact water 0/5 times", 40, {300, 50});
    EXPECT_LT(tight, 40);
    EXPECT_FLOAT_EQ(DrawnAt(1.5f, "Make lava contact water 0/5 times", 40, {300, 50}), tight);
    // A wide box lets a word grow until its letters meet the sides.
    const float wide = DrawnAt(1.5f, "Complete 15 levels", 40, {380, 80});
    EXPECT_GT(wide, 40);
    EXPECT_LT(wide, 60);
}

}  // namespace
}  // namespace velmora
