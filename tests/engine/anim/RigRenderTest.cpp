/*
 * Draws rigs through the real render system in a headless window and judges them by reading pixels
 * back. The fixture opens the window, makes cameras and counts the sampled pixels that differ from
 * a known background colour. Two tests check such counts, for the showcase scene and for a
 * mirrored hero. The third saves pictures for a person to look at, and is skipped unless a folder
 * is given. Objects are set up first and drawn by a later engine step, so each reading or
 * screenshot follows a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RigShowcase.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"

using namespace velmora;

namespace {

// Pictures go to $VELMORA_RIG_SHOTS when it is set, for a person to look at.
std::filesystem::path ShotsFolder() {
    // An unset variable and an empty one both give an empty path, which callers take as "no
    // pictures wanted".
    const char* dir = std::getenv("VELMORA_RIG_SHOTS");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

class RigRenderTest : public ::testing::Test {
protected:
    RigRenderTest() {
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        // ASSERT macros return from the function, which a constructor does not allow, so a failed
        // window is recorded as a non-fatal failure with its reason.
        if (!window) ADD_FAILURE() << error;
        // The system takes over the window; the fixture keeps a plain pointer to reach it for
        // pixels and screenshots.
        render = &engine.AddSystem<RenderSystem>(std::move(window));
    }

    // Makes a main camera 10 units in front of the z = 0 plane where the figures stand. `size` is
    // half the height of the view: 8 shows 16 units, or 67.5 pixels a unit in a window 1080 high.
    // A test that needs another view destroys this object first.
    Camera& MakeCamera(Vector2 at, float size) {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition({at.x, at.y, -10});
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = size;
        camera.backgroundColor = kBackground;
        return camera;
    }

    // How many sampled pixels around a world point are not the background.
    int DrawnAround(const Camera& camera, Vector2 world, float halfWidth, float halfHeight) {
        int drawn = 0;
        const Vector3 lo = camera.WorldToScreenPoint({world.x - halfWidth, world.y - halfHeight, 0});
        const Vector3 hi = camera.WorldToScreenPoint({world.x + halfWidth, world.y + halfHeight, 0});
        // Tests each third pixel both ways, about one in nine. At size 8 a box of 2.4 by 2.4 units
        // is 162 pixels wide and gives about 54 by 54 samples.
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); y += 3) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); x += 3) {
                // Points outside the window are skipped and count as not drawn, so a box wholly
                // out of view returns 0.
                if (x < 0 || x >= 1920 || y < 0 || y >= 1080) continue;
                // Screen points count y upward from the bottom while pixel rows count from the
                // top, so y 0 reads row 1079.
                const Color c = render->window().ReadPixel(x, 1079 - y);
                // The three channel differences are added up, and the small allowance keeps
                // rounding in the background from counting as drawing.
                if (std::fabs(c.r - kBackground.r) + std::fabs(c.g - kBackground.g) + std::fabs(c.b - kBackground.b) > 0.05f)
                    ++drawn;
            }
        }
        return drawn;
    }

    // Must match what the camera clears to. MakeCamera sets it; the showcase brings its own
    // camera, which has to clear to this colour too or its empty-sky check fails.
    static constexpr Color kBackground = Color::FromBytes(58, 92, 140);
    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(RigRenderTest, TheShowcaseDrawsEveryFigure) {
    BuildRigShowcase(engine.scenes().GetActiveScene());
    for (int i = 0; i < 45; ++i) engine.Step();
    // This test makes no camera, so the one found here comes from the showcase.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The hero idle, aiming and running; the princess; the monster walking; the open chest.
    const Vector2 figures[] = {{-47, 8}, {-33, 8}, {-19, 8}, {-46, -20}, {-22, -20}, {6, -23}};
    for (Vector2 at : figures) EXPECT_GT(DrawnAround(*camera, at, 3, 4), 40) << at.x << ", " << at.y;
    // Nothing is drawn where no figure stands (the sky between the rows).
    EXPECT_EQ(DrawnAround(*camera, {-40, 18}, 2, 2), 0);
    if (const auto dir = ShotsFolder(); !dir.empty()) {
        EXPECT_TRUE(render->SaveScreenshot(dir / "showcase.png"));
    }
}

TEST_F(RigRenderTest, AMirroredHeroDrawsMirrored) {
    Camera& camera = MakeCamera({0, 0}, 8);
    // Both probe boxes are multiplied by the side, so "ahead" is x 1.8 to 4.2 for the first hero
    // and -4.2 to -1.8 for the mirrored one.
    for (float side : {1.0f, -1.0f}) {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject("hero");
        object.transform().SetLocalScale({side, 1, 1});
        auto& hero = object.AddComponent<SkeletonAnimation>();
        hero.skeletonFile = "stickman";
        hero.initialAnimation = "fire";
        engine.Step();
        // The bow arm reaches forward: more is drawn ahead of the body than behind it.
        const int ahead = DrawnAround(camera, {side * 3.0f, 2.5f}, 1.2f, 1.2f);
        const int behind = DrawnAround(camera, {-side * 3.0f, 2.5f}, 1.2f, 1.2f);
        EXPECT_GT(ahead, 10) << side;
        EXPECT_EQ(behind, 0) << side;
        // The first hero must be gone before the mirrored one is drawn: left standing, his bow arm
        // would be counted behind the second.
        Destroy(&object);
        engine.Step();
    }
}

// Every animation of every rig at a few moments, one picture per rig. Only when asked.
TEST_F(RigRenderTest, GalleryOfEveryRig) {
    const auto dir = ShotsFolder();
    if (dir.empty()) GTEST_SKIP() << "set VELMORA_RIG_SHOTS to a folder to get the pictures";
    struct Rig {
        const char* file;
        float cell;   // world units per figure
        float scale;  // object scale
        Vector2 offset;
        const char* skin;
    };
    const Rig rigs[] = {{"stickman", 13, 1, {0, 0}, "outfit 0"}, {"princess", 13, 1, {0, 0}, ""},
                        {"monster", 13, 5, {0, 0}, ""},          {"chest", 9, 1, {0, 0}, ""},
                        {"fire", 13, 1, {0, 0}, ""},              {"stars", 7, 1, {0, 0}, ""},
                        {"blast", 20, 1, {0, 0}, ""}};
    // The draw pose, up close, at a few aim angles, with the upper body bent by the angle.
    {
        Camera& camera = MakeCamera({9, 0}, 9);
        // The camera's object is in the list too, so each picture takes its view away with its
        // figures and the next can set up its own main camera.
        std::vector<GameObject*> made{&camera.gameObject()};
        const float angles[] = {-40, 0, 35, 70};
        for (int i = 0; i < 4; ++i) {
            GameObject& object = engine.scenes().GetActiveScene().CreateObject("archer");
            // The four archers stand at x -1.5, 5.5, 12.5 and 19.5, evenly around the camera's x
            // of 9.
            object.transform().SetPosition({i * 7.0f - 1.5f, 0, 0});
            auto& figure = object.AddComponent<SkeletonAnimation>();
            figure.skeletonFile = "stickman";
            figure.initialSkin = "outfit 3";
            figure.initialAnimation = "fire";
            const float r = angles[i] * Mathf::Deg2Rad;
            // The angle is captured by value because the handler runs during the later step, when
            // this loop's variable is gone.
            figure.UpdateLocal.Subscribe([r](Skeleton& skeleton) {
                for (const char* name : {"Aim", "Aim 2"}) {
                    // Both aim bones go 30 units out along the angle: 70 degrees puts them at
                    // about (10.3, 28.2).
                    skeleton.FindBone(name)->x = 30 * std::cos(r);
                    skeleton.FindBone(name)->y = 30 * std::sin(r);
                }
                // Added to the animated rotation, a quarter at each joint: an aim of 70 degrees
                // leans spine and chest 17.5 each, 35 together. SpawnedHeroTest expects the same
                // share of the hero in play.
                skeleton.FindBone("spine")->rotation += r * Mathf::Rad2Deg * 0.25f;
                skeleton.FindBone("chest")->rotation += r * Mathf::Rad2Deg * 0.25f;
            });
            made.push_back(&object);
        }
        engine.Step();
        EXPECT_TRUE(render->SaveScreenshot(dir / "stickman-aim.png"));
        for (GameObject* object : made) Destroy(object);
        engine.Step();
    }

    // Every skin of the hero, standing.
    {
        auto data = SkeletonDataCache::Get("stickman");
        ASSERT_NE(data, nullptr);
        const int count = static_cast<int>(data->skins.size());
        Camera& camera = MakeCamera({24, -6}, 17);
        std::vector<GameObject*> made{&camera.gameObject()};
        for (int i = 0; i < count; ++i) {
            GameObject& object = engine.scenes().GetActiveScene().CreateObject("outfit");
            // Eight to a row, rows 12 units apart from y 6 down: skin 9 stands at (7, -6). The
            // view reaches from y -23 to 11, which holds three rows, so a 25th skin would fall
            // below the picture.
            object.transform().SetPosition({(i % 8) * 7.0f, -(i / 8) * 12.0f + 6, 0});
            auto& figure = object.AddComponent<SkeletonAnimation>();
            figure.skeletonFile = "stickman";
            figure.initialSkin = data->skins[static_cast<std::size_t>(i)].name;
            // Alternating poses show the outfits both at rest and in stride.
            figure.initialAnimation = i % 2 ? "run up" : "idle";
            made.push_back(&object);
        }
        engine.Step();
        EXPECT_TRUE(render->SaveScreenshot(dir / "stickman-outfits.png"));
        for (GameObject* object : made) Destroy(object);
        engine.Step();
    }

    constexpr int kMoments = 6;
    constexpr int kRowsPerPicture = 3;
    for (const Rig& rig : rigs) {
        auto data = SkeletonDataCache::Get(rig.file);
        ASSERT_NE(data, nullptr) << rig.file;
        const int animations = static_cast<int>(data->animations.size());
        // Three animations to a picture, one per row, with the moments running from left to right.
        for (int first = 0; first < animations; first += kRowsPerPicture) {
            const int rows = std::min(kRowsPerPicture, animations - first);
            // Sized for full rows even when the last picture has fewer, so a rig keeps one scale
            // in all its pictures.
            const float height = rig.cell * static_cast<float>(kRowsPerPicture);
            const float width = rig.cell * kMoments;
            // Centres the view on the grid and takes whichever half height fits both ways at 16:9,
            // plus a margin. For a cell of 13 the grid is 78 by 39: 19.5 is needed for the height
            // and 21.9 for the width, so the size is 22.9.
            Camera& camera = MakeCamera({width / 2 - rig.cell / 2, -height / 2 + rig.cell / 2},
                                        std::max(height / 2, width / 2 * 9 / 16) + 1);
            std::vector<GameObject*> made{&camera.gameObject()};
            for (int row = 0; row < rows; ++row) {
                const Animation& animation = data->animations[static_cast<std::size_t>(first + row)];
                for (int k = 0; k < kMoments; ++k) {
                    GameObject& object = engine.scenes().GetActiveScene().CreateObject(animation.name);
                    object.transform().SetPosition({rig.cell * k + rig.offset.x, -rig.cell * row + rig.offset.y, 0});
                    object.transform().SetLocalScale({rig.scale, rig.scale, 1});
                    auto& figure = object.AddComponent<SkeletonAnimation>();
                    figure.skeletonFile = rig.file;
                    figure.initialSkin = rig.skin;
                    // Stops the figure's own clock, so the step that draws it does not move it off
                    // the chosen moment.
                    figure.timeScale = 0;
                    // Not looped, so the last moment shows the end pose and does not wrap to the
                    // start; no mix, so nothing blends into it.
                    figure.state().SetAnimation(0, animation.name, false)->mixDuration = 0;
                    // Six moments from start to end: a 1 s animation is shown at 0, 0.2, 0.4, 0.6,
                    // 0.8 and 1 s.
                    figure.state().Update(animation.duration * static_cast<float>(k) / (kMoments - 1));
                    figure.Refresh();
                    made.push_back(&object);
                }
            }
            engine.Step();
            const std::string name = std::string(rig.file) + "-" + std::to_string(first / kRowsPerPicture) + ".png";
            EXPECT_TRUE(render->SaveScreenshot(dir / name));
            for (GameObject* object : made) Destroy(object);
            engine.Step();
        }
    }
}

}  // namespace
