/*
 * Draws a crowded frame through the canvas drawing calls and saves it as a PNG. The drawing
 * happens between Begin and End of the shared offscreen fixture, and a later call paints over an
 * earlier one, so the order of the calls decides what stays visible. The checks look at the size
 * of the file and at how many pixels differ from the background.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>
#include <vector>

#include "tests/engine/render/RenderFixture.hpp"

using namespace velmora;

namespace {

using ShowcaseTest = velmora::testing::OffscreenFrame;

// One frame of every kind of drawing, written as a PNG (in the test temp folder) for a
// person to look at; the checks only make sure it was written and is not blank.
TEST_F(ShowcaseTest, EveryKindOfDrawingInOnePicture) {
    Begin(Color::FromBytes(49, 77, 121));
    context.FillRectGradient({-960, -540, 1920, 300}, Color::FromBytes(120, 90, 60), Color::FromBytes(60, 40, 30));
    // The glow goes first so that the smaller solid circle covers its middle; its outer colour has
    // alpha 0 and fades into the background.
    context.FillRadialGradient({-700, 300}, 160, Color(1, 0.9f, 0.5f, 0.9f), Color(1, 0.6f, 0.2f, 0));
    context.FillCircle({-700, 300}, 60, Color::FromBytes(255, 220, 120));
    context.FillEllipse({-400, 300}, {120, 50}, Color::FromBytes(240, 240, 250));
    context.FillRoundedRect({-200, 220, 260, 150}, 36, Color::FromBytes(250, 170, 40));
    context.StrokeRoundedRect({-200, 220, 260, 150}, 36, 8, Color::FromBytes(120, 60, 10));
    context.FillArc({300, 300}, 50, 90, 90, 330, Color::FromBytes(80, 220, 120));
    context.StrokeCircle({550, 300}, 70, 12, Color::White());
    const std::vector<Vector2> star = {{800, 380}, {825, 320}, {890, 320}, {840, 280}, {860, 215},
                                       {800, 255}, {740, 215}, {760, 280}, {710, 320}, {775, 320}};
    context.FillPolygon(star, Color::FromBytes(255, 210, 0));
    const std::vector<Vector2> zigzag = {{-850, 0}, {-700, 120}, {-550, -20}, {-400, 100}, {-250, 0}};
    // At alpha 0.6, a joint painted twice would stand out as a brighter patch.
    context.StrokePolyline(zigzag, 36, Color(1, 1, 1, 0.6f));
    context.StrokeLine({-850, -150}, {-250, -100}, 12, Color::FromBytes(30, 30, 30));
    const std::vector<Vector2> spiral = [] {
        std::vector<Vector2> points;
        for (int i = 0; i < 60; ++i) {
            const float a = i * 0.25f;
            // The angle ends at 59 x 0.25 = 14.75 radians, about 2.3 turns, while the radius grows
            // from 10 to 157.5.
            points.push_back(Vector2{250, 0} + Vector2{std::cos(a), std::sin(a)} * (10.0f + i * 2.5f));
        }
        return points;
    }();
    std::vector<float> widths;
    std::vector<Color> colors;
    for (std::size_t i = 0; i < spiral.size(); ++i) {
        // Runs from 0 at the first point to 1 at the last, so the width grows from 4 to 24. The
        // division needs at least two points.
        const float t = static_cast<float>(i) / static_cast<float>(spiral.size() - 1);
        widths.push_back(4 + 20 * t);
        colors.push_back(Color::Lerp(Color(0.2f, 0.5f, 1, 0.1f), Color(0.2f, 0.9f, 1, 0.9f), t));
    }
    context.StrokePolylineGradient(spiral, widths, colors);
    const std::vector<Vector2> terrain = {{500, -300}, {900, -300}, {900, 50}, {800, 50},  {800, -120},
                                          {650, -120}, {650, 80},   {500, 80}};
    context.FillPolygon(terrain, Color::FromBytes(90, 140, 60));
    context.DrawText("Velmora 1234567890", {0, -250}, 72, Color::White());
    context.DrawText("upper left\nsecond line", {-940, 520}, 32, Color::FromBytes(255, 240, 200), TextAnchor::UpperLeft);
    context.PushMatrix(RenderContext::TRS({-500, -380}, 20, {1, 1}));
    context.DrawText("turned", {0, 0}, 48, Color::FromBytes(255, 120, 120));
    context.PopMatrix();
    End();
    const auto path = std::filesystem::path(::testing::TempDir()) / ("velmora-render-showcase-" + std::to_string(::getpid()) + ".png");
    // Asserted, because file_size throws for a missing file.
    ASSERT_TRUE(window->SavePNG(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    // Every 8th pixel both ways makes 240 x 135 = 32400 samples.
    EXPECT_GT(CountDrawn(Color::FromBytes(49, 77, 121), 8), 5000);
}

}  // namespace
