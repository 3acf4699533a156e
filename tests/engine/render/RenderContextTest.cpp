#include <gtest/gtest.h>

#include "engine/render/PixelImage.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.hpp"
#include "engine/render/RenderBackend.hpp"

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

// An image drawn larger than it is blends between its pixels; at one pixel a pixel it stays sharp.
TEST_F(RenderContextTest, PaintedPixelsDrawnLargerAreSmoothed) {
    constexpr Color kGreen = Color::FromBytes(40, 200, 60);
    PixelImage image;
    image.Reset(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) image.row(y)[x] = x < 2 ? PixelImage::Pack(220, 40, 40, 255) : PixelImage::Pack(40, 200, 60, 255);
    }
    Begin();
    context.UseCanvasSpace();
    context.DrawPixels(image, {4, 3}, Rect{100, 200, 40, 30});  // ten canvas pixels a pixel
    End();
    EXPECT_TRUE(SameColor(At({105, 215}), kRed)) << "the middle of a pixel is its own colour";
    EXPECT_TRUE(SameColor(At({133, 215}), kGreen));
    const Color between = At({120, 215});
    EXPECT_NEAR(between.r, (kRed.r + kGreen.r) / 2, 0.05f) << "where two pixels meet, half of each";
    EXPECT_NEAR(between.g, (kRed.g + kGreen.g) / 2, 0.05f);

    Begin();
    context.UseCanvasSpace();
    context.DrawPixels(image, {4, 3}, Rect{-100, 200, 4, 3});
    End();
    EXPECT_TRUE(SameColor(At({-98.5f, 201.5f}), kRed, 0)) << "one to one, each pixel is its own colour";
    EXPECT_TRUE(SameColor(At({-97.5f, 201.5f}), kGreen, 0));
}

// A text drawn in layers (a shadow, an outline's copies, the face) is flattened into one image
// where it sits still; it must look as its layers drawn one by one would, wherever it lands.
TEST_F(RenderContextTest, LayeredTextLooksLikeItsLayersDrawnOneByOne) {
    if (!context.hasFont()) GTEST_SKIP() << "no system font installed";
    const Color outline = Color::FromBytes(120, 50, 20), face = Color::FromBytes(255, 214, 70);
    std::vector<TextLayer> layers{{{0, -10}, Color{0, 0, 0, 0.3f}}};
    for (const Vector2 offset : {Vector2{-8, 0}, Vector2{8, 0}, Vector2{0, 8}, Vector2{-5.6f, -5.6f}, Vector2{5.6f, 5.6f}}) {
        layers.push_back({offset, outline});
    }
    layers.push_back({{0, 0}, face});
    struct Case {
        const char* name;
        Vector2 at;
        float size;
        Color multiply;
        float scale;  // of the model matrix: a label growing in
        int tolerance;  // bytes a channel may be off
        double offShare;  // the share of the drawn pixels allowed past it
    };
    const Case cases[] = {
        {"at rest on whole pixels", {0, 0}, 96, Color::White(), 1, 3, 0},
        {"at rest between pixels", {0.5f, 0.25f}, 96, Color::White(), 1, 3, 0},
        {"tinted", {-3.3f, 1.6f}, 96, Color::FromBytes(200, 255, 128), 1, 3, 0},
        // Shrunk to fit: its size falls between whole pixels, so its copies land between pixels
        // and the flattened ones up to half a pixel away from there.
        {"shrunk to fit", {0, 0}, 57.3f, Color::White(), 1, 12, 0.05},
        {"growing in", {0, 0}, 96, Color::White(), 0.83f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Color> pictures[2];
        for (int way = 0; way < 2; ++way) {
            Begin();
            context.UseCanvasSpace();
            const ScopedMatrix scaled(context, RenderContext::Scaling({c.scale, c.scale}));
            if (way == 0) {
                context.DrawLayeredText("Velmora go!", c.at, c.size, layers, c.multiply);
            } else {
                for (const TextLayer& layer : layers) {
                    const Color tinted{layer.color.r * c.multiply.r, layer.color.g * c.multiply.g, layer.color.b * c.multiply.b,
                                       layer.color.a * c.multiply.a};
                    context.DrawText("Velmora go!", c.at + layer.offset, c.size, tinted);
                }
            }
            End();
            for (int y = 440; y < 640; ++y) {
                for (int x = 560; x < 1360; ++x) pictures[way].push_back(window->ReadPixel(x, y));
            }
        }
        int drawn = 0, off = 0, worst = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i) {
            const Color a = pictures[0][i], b = pictures[1][i];
            if (SameColor(a, kBackground, 0) && SameColor(b, kBackground, 0)) continue;
            ++drawn;
            const int difference = static_cast<int>(std::lround(255 * std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)})));
            worst = std::max(worst, difference);
            off += difference > c.tolerance;
        }
        EXPECT_GT(drawn, 5000);
        EXPECT_LE(off, c.offShare * drawn) << "worst channel off by " << worst;
    }
}

// A label growing in is rendered at a new size every frame; the sizes it has passed through are
// let go at once, so the cache stays within its budget instead of holding them all.
TEST_F(RenderContextTest, TextGrowingInKeepsTheCacheWithinItsBudget) {
    if (!context.hasFont()) GTEST_SKIP() << "no system font installed";
    const FontLibrary& fonts = window->backend().fonts();
    std::size_t most = 0;
    for (int px = 60; px <= 250; px += 2) {
        Begin();
        context.DrawText("VELMORA", {0, 0}, static_cast<float>(px), kWhite);
        End();
        most = std::max(most, fonts.cachedImageBytes());
    }
    EXPECT_LE(most, FontLibrary::kImageBudgetBytes + 4 * 250 * 1100) << "the budget and the frame's own image";
    Begin();
    context.DrawText("VELMORA", {0, 0}, 250, kWhite);
    End();
    EXPECT_GT(CountDrawn(), 100) << "the label drawn last is still drawn";
}

TEST_F(RenderContextTest, ClearsToTheBackgroundColour) {
    Begin();
    End();
    // The outer two points map to pixels (1, 1) and (1919, 1079), so the clear is checked close to
    // opposite corners as well as at the centre.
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
        // The radius is 80, so 77 and 83 leave three units on either side for a smoothed rim and
        // for At rounding down to a whole pixel.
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
    // Half of the width of 40 is 20, so 18 from the centre line is covered and 23 is not.
    EXPECT_TRUE(SameColor(At({-150, 23}), kBackground));
    EXPECT_TRUE(SameColor(At({0, 150}), kYellow));
    // The outside of the bend is rounded: inside the radius it is filled, the square corner is not.
    EXPECT_TRUE(SameColor(At({12, -12}), kYellow));
    // The distance from the bend decides: (12, -12) is about 17 away and inside the radius of 20,
    // while (18, -18) is about 25.5 away.
    EXPECT_TRUE(SameColor(At({18, -18}), kBackground));
    // Round caps reach beyond the end points by half the width, but not at the corners.
    EXPECT_TRUE(SameColor(At({-317, 0}), kYellow));
    // This point is 18 beyond the end and 18 to the side, about 25.5 from the end point, so a
    // square cap would fill it and a round one does not.
    EXPECT_TRUE(SameColor(At({-318, 18}), kBackground));
    EXPECT_TRUE(SameColor(At({0, 317}), kYellow));
}

TEST_F(RenderContextTest, TranslucentLineBlendsEvenlyAcrossItsBends) {
    // Pieces that overlapped would blend twice and show darker joints.
    const std::vector<Vector2> zigzag = {{-400, 0}, {-200, 100}, {0, 0}, {200, 100}, {400, 0}};
    Begin(Color::Black());
    context.StrokePolyline(zigzag, 30, kWhite.WithAlpha(0.5f));
    End();
    // The middle of the first segment, far from any joint, serves as the reference for one single
    // blend.
    const Color mid = At({-300, 50});
    for (Vector2 p : {Vector2{-200, 95}, Vector2{-200, 105}, Vector2{0, 5}, Vector2{0, -5}, Vector2{200, 100}}) {
        EXPECT_TRUE(SameColor(At(p), mid, 4)) << p.x << ", " << p.y;
    }
    // Half transparent white over black gives 0.5 once; a second blend would give 0.75. This also
    // rules out that the joints match only because the whole line is wrong.
    EXPECT_NEAR(mid.r, 0.5f, 0.02f);
}

TEST_F(RenderContextTest, ConcavePolygonLeavesItsNotchEmpty) {
    // An L: the top right quarter of the square is cut away.
    const std::vector<Vector2> shape = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};
    // The outline above runs counter-clockwise with y up. Reversing it gives the same area with
    // the other winding, which must fill the same way.
    std::vector<Vector2> clockwise(shape.rbegin(), shape.rend());
    for (const auto& outline : {shape, clockwise}) {
        // Each winding gets a freshly cleared frame, so the second pass cannot succeed on pixels
        // left by the first.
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
    // Local x 0 to 100 and y 0 to 20 end up at canvas x 280 to 300 and y -100 to 0. Without the
    // mirroring the bar would point up and cover (290, 50) instead.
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
    // The two clips leave x 0 to 100 and y -100 to 100. The point (-50, 0) lies outside the second
    // clip and (150, 0) outside the first, so both must apply.
    context.FillRect({-500, -500, 1000, 1000}, kRed);
    context.PopClip();
    // After one pop the first clip is in force again and ends at y 100, below this bar at 150 to
    // 160.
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
    // The clips share no area, and that empty intersection must block everything rather than count
    // as no clip at all.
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
    // The pushes multiply to 0.5 * 0.5 = 0.25; if the inner one replaced the outer, this would
    // read 0.5.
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
    // The second circle is 10 units right of the view centre, about 174 canvas units at 17.4
    // pixels per unit.
    EXPECT_TRUE(SameColor(At({10 * ppu, 0}), kYellow));
}

TEST_F(RenderContextTest, GradientsShadeFromOneColourToTheOther) {
    Begin(Color::Black());
    context.FillRectGradient({-100, -100, 200, 200}, kWhite, Color::Black());
    context.FillRadialGradient({400, 0}, 100, kWhite, Color::Black());
    End();
    // The first colour is at the top: y 90 is 95% of the way up from -100 to 100. In the radial
    // gradient it is at the centre, and 50 of 100 units out is halfway.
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
    // A size far below one pixel and a negative size are both accepted and leave no mark, just
    // like the empty string.
    context.DrawText("tiny", {0, 0}, 0.2f, kWhite);
    context.DrawText("gone", {0, 0}, -5, kWhite);
    End();
    EXPECT_EQ(CountDrawn(), 0);
    EXPECT_EQ(context.MeasureText("", 40).x, 0);
}

// Without any font file the built-in stroke letters stand in, so labels still show.
TEST(RenderContextWithoutFont, FallsBackToStrokeLetters) {
    const char* before = std::getenv("VELMORA_FONT");
    // The value is copied before setenv runs, because the pointer from getenv may no longer hold
    // the old text afterwards. Later on, before is only compared with null.
    const std::string saved = before ? before : "";
    setenv("VELMORA_FONT", "none", 1);
    {
        // Window and context live in an inner scope, so they are destroyed before the variable is
        // restored.
        auto window = velmora::testing::MakeOffscreenWindow();
        RenderContext context(window->backend());
        EXPECT_FALSE(context.hasFont());
        window->BeginFrame(Color::Black());
        context.BeginFrame();
        // The escapes are the UTF-8 bytes of an accented e, so text beyond ASCII and a line break
        // go through the fallback too. The letter t is no hex digit and therefore ends the escape
        // before it.
        context.DrawText("Win! 250 coins\nnext: \xC3\xA9t\xC3\xA9", {0, 0}, 80, kWhite);
        const Vector2 size = context.MeasureText("ABC", 90);
        context.EndFrame();
        window->Present();
        EXPECT_NEAR(size.x, (3 * 6 - 2) * 10, 1);
        // Counts bright samples on every second pixel of a block around the centre; each true
        // comparison adds one.
        int lit = 0;
        for (int y = 400; y < 680; y += 2) {
            for (int x = 300; x < 1620; x += 2) lit += window->ReadPixel(x, y).r > 0.5f;
        }
        EXPECT_GT(lit, 500);
    }
    // A variable that was unset is removed again rather than set to an empty string, so later
    // tests see the same environment.
    if (before) {
        setenv("VELMORA_FONT", saved.c_str(), 1);
    } else {
        unsetenv("VELMORA_FONT");
    }
}

}  // namespace
