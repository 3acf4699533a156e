/*
 * Tests the four static walls that GameBounder places around the main camera's view, and the half
 * view size from GameUtils on which the expected positions rest. The fixture sets up physics and a
 * tagged main camera away from the origin. The tests check the size first, then the geometry of
 * the walls, and finally let physics run to see a body stopped by one of them.
 */
#include "game/level/GameBounder.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/level/GameUtils.hpp"

namespace velmora {
namespace {

class GameBounderTest : public ::testing::Test {
protected:
    GameBounderTest() {
        engine.AddSystem<PhysicsSystem>();
        GameObject& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        // Off the origin on both axes, so walls placed around (0, 0) instead of around the camera
        // would fail the checks.
        cameraObject.transform().SetPosition({6, -2, -10});
        camera = &cameraObject.AddComponent<Camera>();
    }
    Scene& scene() { return engine.scenes().GetActiveScene(); }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(GameBounderTest, TheScreenWorldSizeIsHalfOfWhatTheMainCameraShows) {
    const Vector2 half = GameUtils::GetScreenWorldSize();
    EXPECT_NEAR(half.y, 31, 1e-3f);
    // The camera's half height is 31 and the aspect is 16:9, so the half width is 31 * 16 / 9,
    // about 55.11.
    EXPECT_NEAR(half.x, 31 * 16.0f / 9.0f, 1e-3f);
    // The size is asked for again after this change, so a value cached from the first call would
    // fail.
    camera->orthographicSize = 10;
    EXPECT_NEAR(GameUtils::GetScreenWorldSize().y, 10, 1e-3f);
    EXPECT_EQ(GameUtils::BlueTeam, Color::FromBytes(19, 46, 163, 255));
}

TEST_F(GameBounderTest, TheFourWallsStandFourteenUnitsOutsideTheView) {
    GameObject& object = scene().CreateObject("Bounder");
    // The walls are checked without an engine step, so they must exist as soon as AddComponent
    // returns.
    auto& bounder = object.AddComponent<GameBounder>();
    const Vector2 half = GameUtils::GetScreenWorldSize();
    EXPECT_EQ(bounder.cameraPos, (Vector3{6, -2, -10}));
    EXPECT_EQ(bounder.screenSize, half);

    struct Row {
        const char* name;
        Transform* wall;
        Vector3 scale;
        Vector2 centre;
    };
    // The offset of 16 is the gap of 14 plus half the wall's thickness of 4. On the right the
    // centre is at 6 + 55.11 + 16 = 77.11, and on top at -2 + 31 + 16 = 45. Each wall is as long
    // as the full view, twice the half size.
    for (const Row& row : {Row{"right", bounder.rightCollider, {4, half.y * 2, 4}, {6 + half.x + 16, -2}},
                           Row{"left", bounder.leftCollider, {4, half.y * 2, 4}, {6 - half.x - 16, -2}},
                           Row{"top", bounder.topCollider, {half.x * 2, 4, 4}, {6, -2 + half.y + 16}},
                           Row{"bottom", bounder.bottomCollider, {half.x * 2, 4, 4}, {6, -2 - half.y - 16}}}) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.wall, nullptr);
        const GameObject& wall = row.wall->gameObject();
        EXPECT_EQ(row.wall->parent(), &object.transform());
        EXPECT_EQ(wall.tag(), "Wall");
        EXPECT_EQ(wall.layer(), 15);
        EXPECT_EQ(wall.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
        // With a collider of 1 by 1, the wall's scale alone gives its extent in world units.
        EXPECT_EQ(wall.GetComponent<BoxCollider2D>()->size(), (Vector2{1, 1}));
        EXPECT_EQ(row.wall->localScale(), row.scale);
        EXPECT_NEAR(row.wall->position().x, row.centre.x, 1e-3f);
        EXPECT_NEAR(row.wall->position().y, row.centre.y, 1e-3f);
        EXPECT_FLOAT_EQ(row.wall->position().z, 0);
    }
    // The inner face of each wall, 2 units in from its centre.
    const Bounds right = bounder.rightCollider->gameObject().GetComponent<BoxCollider2D>()->bounds();
    // The bounds include the scale: 77.11 - 2 = 75.11, which is 14 beyond the view's edge at
    // 61.11.
    EXPECT_NEAR(right.min.x - (6 + half.x), 14, 1e-3f);
    const Bounds top = bounder.topCollider->gameObject().GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(top.min.y - (-2 + half.y), 14, 1e-3f);
}

TEST_F(GameBounderTest, SomethingFlyingOffTheScreenComesToRestAgainstAWall) {
    scene().CreateObject("Bounder").AddComponent<GameBounder>();
    const Vector2 half = GameUtils::GetScreenWorldSize();
    GameObject& stray = scene().CreateObject("Stray");
    // Starts 5 units inside the right edge, level with the camera, so it flies straight at the
    // right wall.
    stray.transform().SetPosition({6 + half.x - 5, -2, 0});
    auto& body = stray.AddComponent<Rigidbody2D>();
    // Without gravity the body keeps its height and cannot drop towards the bottom wall instead.
    body.SetGravityScale(0);
    body.SetVelocity({60, 0});
    stray.AddComponent<CircleCollider2D>();
    // The wall's face is 5 + 14 = 19 units away, about a third of a second at 60 units per second;
    // the remaining steps let the body settle.
    for (int i = 0; i < 90; ++i) engine.Step();
    // The centre must end between 13 and 14.01 units beyond the view. Going through the wall,
    // whose face is at 14, or bouncing back would both fall outside that range.
    EXPECT_GT(stray.transform().position().x, 6 + half.x + 13) << "it left the view";
    EXPECT_LT(stray.transform().position().x, 6 + half.x + 14.01f) << "and stopped at the wall";
}

}  // namespace
}  // namespace velmora
