/*
 * Checks the render system through its results: a test puts objects into the active scene, steps
 * the engine and reads pixels of the offscreen window back. World points find their pixel through
 * the main camera, while passes draw in canvas coordinates and are checked at window pixels. A
 * pixel shows the last drawn frame, so a change to the scene needs another step before it can be
 * read. The tests of camera choice and point conversion step no frame, since they ask the cameras
 * directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/Render.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace velmora;
using velmora::testing::SameColor;

namespace {

constexpr Color kSky = Color::FromBytes(90, 160, 220);
constexpr Color kRed = Color::FromBytes(220, 40, 40);
constexpr Color kGreen = Color::FromBytes(40, 200, 60);

// An engine with an offscreen render system and a main camera at the origin.
class RenderSystemTest : public ::testing::Test {
protected:
    // Binds the reference while the members are being set up, so engine has to stay declared above
    // render.
    RenderSystemTest() : render(engine.AddSystem<RenderSystem>(velmora::testing::MakeOffscreenWindow())) {
        GameObject& eye = Scene().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kSky;
    }

    velmora::Scene& Scene() { return engine.scenes().GetActiveScene(); }

    // The circle is centred on its object, so the object's position alone places it. Later calls
    // create later objects, which decides where layer and order tie.
    ShapeRenderer& Disc(Vector2 at, float radius, Color color, int order = 0, const char* layer = "Default") {
        GameObject& object = Scene().CreateObject("disc");
        object.transform().SetPosition({at.x, at.y, 0});
        auto& shape = object.AddComponent<ShapeRenderer>();
        shape.Add(Shape::MakeCircle({0, 0}, radius, color));
        shape.sortingOrder = order;
        shape.sortingLayerName = layer;
        return shape;
    }

    // The pixel under a world point, through the main camera.
    Color AtWorld(Vector2 world) const {
        // Screen points count y upwards and ReadPixel counts rows downwards, hence the flip. The
        // point must lie inside the view: a y on the bottom edge gives row 1080, one past the
        // last.
        const Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
        return render.window().ReadPixel(static_cast<int>(screen.x), static_cast<int>(1080 - screen.y));
    }

    Engine engine;
    RenderSystem& render;
    Camera* camera = nullptr;
};

// The samples sit close to the edges on both sides. The disc's top is at 10 + 6 = 16, so 15.5 is
// red and 16.5 is sky. The line is 2 wide, so its lower edge is at -10 - 1 = -11: -10.8 is green
// and -11.5 is sky.
TEST_F(RenderSystemTest, FrameShowsBackgroundShapesAndLines) {
    Disc({-20, 10}, 6, kRed);
    GameObject& lineObject = Scene().CreateObject("line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {0, -10, 0});
    line.SetPosition(1, {20, -10, 0});
    line.SetPosition(2, {20, 10, 0});
    line.SetWidth(2);
    line.SetColors(kGreen, kGreen);
    engine.Step();

    EXPECT_TRUE(SameColor(AtWorld({40, 25}), kSky));
    EXPECT_TRUE(SameColor(AtWorld({-20, 10}), kRed));
    EXPECT_TRUE(SameColor(AtWorld({-20, 15.5f}), kRed));
    EXPECT_TRUE(SameColor(AtWorld({-20, 16.5f}), kSky));
    EXPECT_TRUE(SameColor(AtWorld({10, -10}), kGreen));
    EXPECT_TRUE(SameColor(AtWorld({10, -10.8f}), kGreen));
    EXPECT_TRUE(SameColor(AtWorld({10, -11.5f}), kSky));
    EXPECT_TRUE(SameColor(AtWorld({20, 0}), kGreen));
}

struct OrderCase {
    const char* what;
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstOnTop;
};

// The frame counter shows what the renderer sent for the last whole frame, its own text and
// backing included, and costs nothing while it is hidden.
TEST_F(RenderSystemTest, TheFrameCounterShowsTheRenderersOwnCounts) {
    Disc({-20, 10}, 6, kRed);
    Disc({20, -10}, 4, kGreen, 1);
    engine.Step();
    const std::uint64_t hiddenTriangles = render.context().trianglesDrawn();
    ASSERT_GT(hiddenTriangles, 0u);
    EXPECT_EQ(render.frameStats().figures().triangles, hiddenTriangles) << "counted while hidden too";

    render.ShowFrameStats(true);
    // The scene stays the same, so extra triangles come from the overlay. A count taken before the
    // overlay was drawn would fall short of the context's totals.
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step();
        const FrameStatsOverlay::Figures& shown = render.frameStats().figures();
        EXPECT_EQ(shown.drawCalls, render.context().drawCalls()) << "frame " << frame;
        EXPECT_EQ(shown.triangles, render.context().trianglesDrawn()) << "frame " << frame;
        EXPECT_GT(shown.triangles, hiddenTriangles) << "the overlay's own triangles are in the count";
        const std::string line = render.frameStats().Line();
        EXPECT_NE(line.find(std::to_string(shown.drawCalls) + " draw calls"), std::string::npos) << line;
    }
    render.ShowFrameStats(false);
    engine.Step();
    EXPECT_EQ(render.context().trianglesDrawn(), hiddenTriangles);
}

TEST_F(RenderSystemTest, SortingLayerThenOrderThenCreationDecidesWhatShows) {
    // Where layer and order both tie, the second disc wins because it was created later.
    const std::vector<OrderCase> cases = {
        {"higher order on top", "Default", 5, "Default", 1, true},
        {"lower order below", "Default", -100, "Default", 0, false},
        {"equal: the later one on top", "Default", 0, "Default", 0, false},
        {"layer beats order", "Characters", -50, "Default", 50, true},
        {"background under everything", "Background", 999, "Liquid", -999, false},
        {"unknown layer counts as Default", "NoSuchLayer", 1, "Default", 0, true},
    };
    for (const OrderCase& c : cases) {
        ShapeRenderer& first = Disc({0, 0}, 5, kRed, c.firstOrder, c.firstLayer);
        ShapeRenderer& second = Disc({0, 0}, 5, kGreen, c.secondOrder, c.secondLayer);
        engine.Step();
        EXPECT_TRUE(SameColor(AtWorld({0, 0}), c.firstOnTop ? kRed : kGreen)) << c.what;
        // The discs share one spot, so a pair left over could cover the next case's.
        Destroy(&first.gameObject());
        Destroy(&second.gameObject());
        engine.Step();
    }
}

TEST_F(RenderSystemTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    ShapeRenderer& hidden = Disc({-10, 0}, 4, kRed);
    ShapeRenderer& off = Disc({10, 0}, 4, kRed);
    hidden.gameObject().SetActive(false);
    off.SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(SameColor(AtWorld({-10, 0}), kSky));
    EXPECT_TRUE(SameColor(AtWorld({10, 0}), kSky));
    // Turning the renderer back on shows that the disc was in view and the flag alone hid it.
    off.SetEnabled(true);
    engine.Step();
    EXPECT_TRUE(SameColor(AtWorld({10, 0}), kRed));
}

TEST_F(RenderSystemTest, CameraDrawsOnlyTheLayersInItsMask) {
    constexpr int kDisplayLayer = 10;
    Disc({-10, 0}, 4, kRed);
    ShapeRenderer& preview = Disc({10, 0}, 4, kGreen);
    preview.gameObject().SetLayer(kDisplayLayer);
    // Every bit but bit 10, so the main camera drops the preview disc and keeps the red one.
    camera->cullingMask = ~(1 << kDisplayLayer);
    // A second camera shows only the preview layer, drawn by a pass over the main view.
    GameObject& previewEye = Scene().CreateObject("preview camera");
    Camera& previewCamera = previewEye.AddComponent<Camera>();
    previewCamera.cullingMask = 1 << kDisplayLayer;
    previewCamera.SetEnabled(false);  // drawn only by the pass
    engine.Step();
    EXPECT_TRUE(SameColor(AtWorld({-10, 0}), kRed));
    EXPECT_TRUE(SameColor(AtWorld({10, 0}), kSky));
    // Both cameras keep their default placement and size, so the preview disc lands on the pixel
    // that AtWorld finds through the main camera.
    render.AddPass(RenderSystem::kUiPassOrder + 1, [&](RenderContext&) { render.DrawCameraView(previewCamera); });
    engine.Step();
    EXPECT_TRUE(SameColor(AtWorld({10, 0}), kGreen));
}

TEST_F(RenderSystemTest, PassesDrawAfterTheWorldInTheirOrder) {
    std::vector<int> drawn;
    Disc({0, 0}, 10, kRed);
    // Added first but expected to run last: the order number decides, not the order of the calls.
    // Both callbacks refer to the local list, so no frame may run after the test body ends.
    render.AddPass(RenderSystem::kOverlayPassOrder, [&](RenderContext& ctx) {
        drawn.push_back(1000);
        ctx.FillRect({-20, -20, 20, 40}, kGreen);  // the left half of the centre
    });
    const int ui = render.AddPass(RenderSystem::kUiPassOrder, [&](RenderContext& ctx) {
        drawn.push_back(100);
        EXPECT_EQ(ctx.space(), RenderSpace::Canvas);
        ctx.FillRect({-20, -20, 40, 40}, Color::White());
    });
    engine.Step();
    EXPECT_EQ(drawn, (std::vector<int>{100, 1000}));
    // Pixel 950 is canvas x = -10, inside the green half drawn last; pixel 970 is x = 10, where
    // the white square stays visible.
    EXPECT_TRUE(SameColor(render.window().ReadPixel(960 - 10, 540), kGreen));
    EXPECT_TRUE(SameColor(render.window().ReadPixel(960 + 10, 540), Color::White()));
    render.RemovePass(ui);
    engine.Step();
    // The list grows over both frames, so its one new entry is the overlay's.
    EXPECT_EQ(drawn, (std::vector<int>{100, 1000, 1000}));
    EXPECT_TRUE(SameColor(render.window().ReadPixel(960 + 10, 540), kRed));
}

TEST_F(RenderSystemTest, NoCameraStillClearsAndDrawsPasses) {
    // Without a usable camera the world isn't drawn: the centre is black, neither kSky nor the
    // disc's red. The pass still paints canvas (305, 305), which is pixel (1265, 235).
    camera->gameObject().SetActive(false);
    Disc({0, 0}, 10, kRed);
    render.AddPass(RenderSystem::kUiPassOrder, [](RenderContext& ctx) { ctx.FillRect({300, 300, 10, 10}, kGreen); });
    engine.Step();
    EXPECT_TRUE(SameColor(render.window().ReadPixel(960, 540), Color::Black()));
    EXPECT_TRUE(SameColor(render.window().ReadPixel(960 + 305, 540 - 305), kGreen));
}

TEST_F(RenderSystemTest, ScreenshotAtFrameWritesThatFrameOnce) {
    // The process id keeps parallel runs apart. The test doesn't create the folder, so saving has
    // to.
    const auto path = std::filesystem::path(::testing::TempDir()) / ("velmora-render-test-" + std::to_string(getpid())) / "frame3.png";
    std::filesystem::remove(path);
    render.ScreenshotAtFrame(path, 3);
    // Frames count from 1: two steps write nothing and the third writes the file.
    engine.Step();
    engine.Step();
    EXPECT_FALSE(std::filesystem::exists(path));
    engine.Step();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    EXPECT_EQ(render.lastScreenshot(), path);
    std::filesystem::remove(path);
    engine.Step();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RenderSystemTest, SkippedFramesAreDrawnOnlyForScreenshots) {
    // The offscreen window counts as unseen, so the second step leaves the new disc out of the
    // pixels. SaveScreenshot has to draw the scene itself before it writes.
    render.SetSkipUnseenFrames(true);
    engine.Step();
    Disc({0, 0}, 5, kRed);
    engine.Step();
    EXPECT_FALSE(SameColor(AtWorld({0, 0}), kRed));  // nothing drawn since
    const auto path = std::filesystem::path(::testing::TempDir()) / ("velmora-render-test-" + std::to_string(getpid())) / "skipped.png";
    ASSERT_TRUE(render.SaveScreenshot(path));
    EXPECT_TRUE(SameColor(AtWorld({0, 0}), kRed));
    std::filesystem::remove(path);
    // One past the current count names the next step's frame, which is then drawn despite the
    // skipping.
    render.ScreenshotAtFrame(path, engine.clock().frameCount + 1);
    engine.Step();
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST_F(RenderSystemTest, ScreenshotToAnUnwritablePlaceFailsWithoutCrashing) {
    // /proc takes no new folders, even from root, so this fails whoever runs the tests.
    EXPECT_FALSE(render.SaveScreenshot("/proc/velmora/none.png"));
}

// Like the profile and the log, even over an older file that others could read.
TEST_F(RenderSystemTest, ScreenshotsAreReadableByTheirOwnerOnly) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("velmora-render-mode-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path fresh = folder / "fresh.png", older = folder / "older.png";
    std::ofstream(older) << "old";
    // Sets the mode outright, since the one a new file gets depends on the umask. Saving must
    // narrow it to 0600.
    fs::permissions(older, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    for (const fs::path& path : {fresh, older}) {
        ASSERT_TRUE(render.SaveScreenshot(path)) << path;
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << path;
    }
    // Opening a pipe for writing normally blocks until a reader comes, so a save that didn't look
    // at the file type first would hang here.
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(render.SaveScreenshot(folder / "fifo.png")) << "refused, not waited on";
    EXPECT_NE(Log::LastLine().find("not a regular file"), std::string::npos) << Log::LastLine();
    fs::remove_all(folder);
}

TEST_F(RenderSystemTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    GameObject& other = Scene().CreateObject("side camera");
    Camera& side = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), camera);  // first created
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), &side);
    other.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderSystemTest, ScreenAndWorldPointsRoundTrip) {
    camera->transform().SetPosition({12, -3, -10});
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    const Vector2 half = camera->halfSize();
    // The view is 62 units high, and 16:9 makes the half width 31 x 16 / 9 = 55.11.
    EXPECT_NEAR(half.y, 31, 1e-4f);
    EXPECT_NEAR(half.x, 31 * 16.0f / 9.0f, 1e-3f);  // about 110 x 62 units in view
    // The last point is just inside the lower right corner, which lies at (12 + 55.11, -3 - 31) =
    // (67.11, -34). The differing z values check that a screen point carries the depth.
    const std::vector<Vector3> worldPoints = {{12, -3, 0}, {0, 0, 0}, {-40, 25, 5}, {67.1f, -33.9f, 10}};
    for (const Vector3& w : worldPoints) {
        const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
        EXPECT_NEAR(back.z, w.z, 1e-3f);
    }
    const Vector3 corner = camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(corner.x, 12 - half.x, 1e-3f);
    EXPECT_NEAR(corner.y, -3 - half.y, 1e-3f);
    const Vector3 centre = camera->WorldToScreenPoint({12, -3, 0});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
}

TEST_F(RenderSystemTest, WorldTextRendererDrawsAtItsObject) {
    GameObject& label = Scene().CreateObject("label");
    label.transform().SetPosition({-30, 20, 0});
    auto& text = label.AddComponent<TextRenderer>();
    text.text = "+ 3";
    text.fontSize = 6;
    text.color = kRed;
    engine.Step();
    // Samples a box of 12 by 6 units around the label, 48 x 24 = 1152 points, rather than
    // expecting exact glyph shapes. The tolerance of 40 lets in partly covered edge pixels but not
    // the sky, whose red is 130 bytes lower.
    int red = 0;
    for (float x = -36; x < -24; x += 0.25f) {
        for (float y = 17; y < 23; y += 0.25f) red += SameColor(AtWorld({x, y}), kRed, 40);
    }
    EXPECT_GT(red, 20);
}

}  // namespace
