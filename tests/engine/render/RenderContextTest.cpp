#include <gtest/gtest.h>

#include "engine/render/PixelImage.hpp"

#include <cstdlib>
#include <vector>

#include "tests/engine/render/RenderFixture.hpp"

using namespace velmora;
using velmora::testing::OffscreenFrame;
using velmora::testing::SameColor;

namespace {

constexpr Color kRed = Color::FromBytes(220, 40, 40);
constexpr Color kYellow = Color::FromBytes(250, 210, 40);
constexpr Color kWhite = Color::White();

using RenderContextTest = OffscreenFrame;

// A painted image lands one pixel to a canvas pixel, its clear pixels show what is under it,
// and painting it again shows the new pixels (its copy on the renderer's side is refreshed).
TEST_F(RenderContextTest, PaintedPixelsLandOneToOneAndAreRefreshedWhenRepainted) {
    constexpr Color kRed = Color::FromBytes(220, 40, 40), kGreen = Color::FromBytes(40, 200, 60);
    PixelImage image;
    for (const Color paint : {kRed, kGreen}) {
        image.Reset(10, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) image.row(y)[x] = PixelImage::Pack(paint.r * 255, paint.g * 255, paint.b * 255, 255);
        }
        Begin();
        context.UseCanvasSpace();
        context.DrawPixels(image, {10, 4}, Rect{100, 200, 10, 4});
        End();
        EXPECT_TRUE(SameColor(At({100.5f, 203.5f}), paint)) << "the image's top left pixel";
        EXPECT_TRUE(SameColor(At({104.5f, 200.5f}), paint)) << "its bottom row, fifth pixel";
        EXPECT_TRUE(SameColor(At({105.5f, 201.5f}), kBackground)) << "its clear half";
        EXPECT_TRUE(SameColor(At({99.5f, 201.5f}), kBackground)) << "nothing outside it";
    }
}

TEST_F(RenderContextTest, ClearsToTheBackgroundColour) {
    Begin();
    End();
    for (Vector2 p : {Vector2{-959, 539}, Vector2{0, 0}, Vector2{959, -539}}) EXPECT_TRUE(SameColor(At(p), kBackground));
}

TEST_F(RenderContextTest, FilledCircleIsRoundAndStopsAtItsRadius) {
    Begin();
    context.FillCircle({100, 50}, 80, kRed);
    End();
    EXPECT_TRUE(SameColor(At({100, 50}), kRed));
    // Just inside and just outside the rim, along the axes and the diagonals.
    for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f, 200.0f, 300.0f}) {
        const float r = degrees * Mathf::Deg2Rad;
        const Vector2 direction{std::cos(r), std::sin(r)};
        EXPECT_TRUE(SameColor(At(Vector2{100, 50} + direction * 77), kRed)) << degrees;
        EXPECT_TRUE(SameColor(At(Vector2{100, 50} + direction * 83), kBackground)) << degrees;
    }
}

TEST_F(RenderContextTest, ThickLineCoversItsWidthWithRoundCapsAndJoins) {
    const std::vector<Vector2> bent = {{-300, 0}, {0, 0}, {0, 300}};
    Begin();
    context.StrokePolyline(bent, 40, kYellow);
    End();
    EXPECT_TRUE(SameColor(At({-150, 0}), kYellow));
    EXPECT_TRUE(SameColor(At({-150, 18}), kYellow));
    EXPECT_TRUE(SameColor(At({-150, 23}), kBackground));
    EXPECT_TRUE(SameColor(At({0, 150}), kYellow));
    // The outside of the bend is rounded: inside the radius it is filled, the square corner is not.
    EXPECT_TRUE(SameColor(At({12, -12}), kYellow));
    EXPECT_TRUE(SameColor(At({18, -18}), kBackground));
    // Round caps reach beyond the end points by half the width, but not at the corners.
    EXPECT_TRUE(SameColor(At({-317, 0}), kYellow));
    EXPECT_TRUE(SameColor(At({-318, 18}), kBackground));
    EXPECT_TRUE(SameColor(At({0, 317}), kYellow));
}

TEST_F(RenderContextTest, TranslucentLineBlendsEvenlyAcrossItsBends) {
    // Pieces that overlapped would blend twice and show darker joints.
    const std::vector<Vector2> zigzag = {{-400, 0}, {-200, 100}, {0, 0}, {200, 100}, {400, 0}};
    Begin(Color::Black());
    context.StrokePolyline(zigzag, 30, kWhite.WithAlpha(0.5f));
    End();
    const Color mid = At({-300, 50});
    for (Vector2 p : {Vector2{-200, 95}, Vector2{-200, 105}, Vector2{0, 5}, Vector2{0, -5}, Vector2{200, 100}}) {
        EXPECT_TRUE(SameColor(At(p), mid, 4)) << p.x << ", " << p.y;
    }
    EXPECT_NEAR(mid.r, 0.5f, 0.02f);
}

TEST_F(RenderContextTest, ConcavePolygonLeavesItsNotchEmpty) {
    // An L: the top right quarter of the square is cut away.
    const std::vector<Vector2> shape = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};
    std::vector<Vector2> clockwise(shape.rbegin(), shape.rend());
    for (const auto& outline : {shape, clockwise}) {
        Begin();
        context.FillPolygon(outline, kRed);
        End();
        EXPECT_TRUE(SameColor(At({50, 50}), kRed));
        EXPECT_TRUE(SameColor(At({150, 50}), kRed));
        EXPECT_TRUE(SameColor(At({50, 150}), kRed));
        EXPECT_TRUE(SameColor(At({150, 150}), kBackground));
    }
}

TEST_F(RenderContextTest, ModelMatrixMovesRotatesAndMirrors) {
    Begin();
    // Mirrored first (local +x now points left), then turned a quarter: local +x points down.
    context.PushMatrix(RenderContext::TRS({300, 0}, 90, {-1, 1}));
    context.FillRect({0, 0, 100, 20}, kRed);
    context.PopMatrix();
    context.FillCircle({-300, 0}, 10, kYellow);  // popped: back in plain canvas space
    End();
    EXPECT_TRUE(SameColor(At({290, -50}), kRed));
    EXPECT_TRUE(SameColor(At({310, -50}), kBackground));
    EXPECT_TRUE(SameColor(At({290, 50}), kBackground));
    EXPECT_TRUE(SameColor(At({-300, 0}), kYellow));
}

TEST_F(RenderContextTest, ClipKeepsDrawingInsideTheRectAndNests) {
    Begin();
    context.PushClip({-100, -100, 200, 200});
    context.PushClip({0, -300, 300, 600});  // only the right half of the first stays
    context.FillRect({-500, -500, 1000, 1000}, kRed);
    context.PopClip();
    context.FillRect({-500, 150, 1000, 10}, kYellow);  // outside the remaining clip
    context.PopClip();
    End();
    EXPECT_TRUE(SameColor(At({50, 0}), kRed));
    EXPECT_TRUE(SameColor(At({-50, 0}), kBackground));
    EXPECT_TRUE(SameColor(At({150, 0}), kBackground));
    EXPECT_TRUE(SameColor(At({0, 155}), kBackground));
}

TEST_F(RenderContextTest, DisjointClipsDrawNothing) {
    Begin();
    context.PushClip({-300, -300, 100, 100});
    context.PushClip({200, 200, 100, 100});
    context.FillRect({-500, -500, 1000, 1000}, kRed);
    context.PopClip();
    context.PopClip();
    End();
    EXPECT_EQ(CountDrawn(), 0);
}

TEST_F(RenderContextTest, AlphaMultipliesThroughPushes) {
    Begin(Color::Black());
    context.PushAlpha(0.5f);
    context.PushAlpha(0.5f);
    context.FillRect({-50, -50, 100, 100}, kWhite);
    context.PopAlpha();
    context.PopAlpha();
    End();
    EXPECT_NEAR(At({0, 0}).r, 0.25f, 0.02f);
}

TEST_F(RenderContextTest, WorldSpaceFollowsTheCameraView) {
    Begin();
    context.UseWorldSpace({10, 5}, 31);  // 1080 / 62 pixels per unit
    context.FillCircle({10, 5}, 2, kRed);
    context.FillCircle({20, 5}, 2, kYellow);
    End();
    const float ppu = 1080.0f / 62.0f;
    EXPECT_TRUE(SameColor(At({0, 0}), kRed));
    EXPECT_TRUE(SameColor(At({10 * ppu, 0}), kYellow));
}

TEST_F(RenderContextTest, GradientsShadeFromOneColourToTheOther) {
    Begin(Color::Black());
    context.FillRectGradient({-100, -100, 200, 200}, kWhite, Color::Black());
    context.FillRadialGradient({400, 0}, 100, kWhite, Color::Black());
    End();
    EXPECT_GT(At({0, 90}).r, 0.9f);
    EXPECT_NEAR(At({0, 0}).r, 0.5f, 0.03f);
    EXPECT_LT(At({0, -90}).r, 0.1f);
    EXPECT_GT(At({400, 0}).r, 0.95f);
    EXPECT_NEAR(At({450, 0}).r, 0.5f, 0.05f);
}

TEST_F(RenderContextTest, TextDrawsAndMeasuresWhenAFontIsInstalled) {
    if (!context.hasFont()) GTEST_SKIP() << "no system font installed";
    const Vector2 size = context.MeasureText("Level 12", 60);
    EXPECT_GT(size.x, 150);
    EXPECT_NEAR(size.y, 70, 15);
    EXPECT_GT(context.MeasureText("Level 12\nSecond line", 60).y, size.y * 1.9f);
    Begin();
    context.DrawText("Level 12", {0, 0}, 60, kWhite, TextAnchor::MiddleCenter);
    End();
    EXPECT_GT(CountDrawn(kBackground, 2), 200);
    // Centred on the point: nothing far to the left or the right of the measured block.
    for (float x = -size.x * 0.5f - 20; x > -size.x * 0.5f - 60; x -= 4) EXPECT_TRUE(SameColor(At({x, 0}), kBackground));
}

TEST_F(RenderContextTest, EmptyAndTinyTextDrawNothing) {
    Begin();
    context.DrawText("", {0, 0}, 60, kWhite);
    context.DrawText("tiny", {0, 0}, 0.2f, kWhite);
    context.DrawText("gone", {0, 0}, -5, kWhite);
    End();
    EXPECT_EQ(CountDrawn(), 0);
    EXPECT_EQ(context.MeasureText("", 40).x, 0);
}

// Without any font file the built-in stroke letters stand in, so labels still show.
TEST(RenderContextWithoutFont, FallsBackToStrokeLetters) {
    const char* before = std::getenv("VELMORA_FONT");
    const std::string saved = before ? before : "";
    setenv("VELMORA_FONT", "none", 1);
    {
        auto window = velmora::testing::MakeOffscreenWindow();
        RenderContext context(window->backend());
        EXPECT_FALSE(context.hasFont());
        window->BeginFrame(Color::Black());
        context.BeginFrame();
        context.DrawText("Win! 250 coins\nnext: \xC3\xA9t\xC3\xA9", {0, 0}, 80, kWhite);
        const Vector2 size = context.MeasureText("ABC", 90);
        context.EndFrame();
        window->Present();
        EXPECT_NEAR(size.x, (3 * 6 - 2) * 10, 1);
        int lit = 0;
        for (int y = 400; y < 680; y += 2) {
            for (int x = 300; x < 1620; x += 2) lit += window->ReadPixel(x, y).r > 0.5f;
        }
        EXPECT_GT(lit, 500);
    }
    if (before) {
        setenv("VELMORA_FONT", saved.c_str(), 1);
    } else {
        unsetenv("VELMORA_FONT");
    }
}

}  // namespace
