/*
 * Measures what a path debug renderer leaves on an offscreen canvas. The fixture scans the graph
 * once the floor exists, then adds a walker with its target and runs two frames, so the follower
 * has searched before a test draws. Pixels are counted after the frame has ended.
 */
#include <gtest/gtest.h>

#include "PathWorld.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/PathDebugRenderer.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/render/RenderFixture.hpp"

using namespace velmora;

namespace {

class PathDebugDraw : public velmora::testing::OffscreenFrame {
protected:
    PathDebugDraw() {
        world.Floor();
        world.Graph().Scan();
        Transform& target = world.scene().CreateObject("Princess").transform();
        target.SetPosition({20, 5, 0});
        GameObject& hero = world.scene().CreateObject("Stickman");
        hero.SetLayer(velmora::testing::kStickmanLayer);
        hero.transform().SetPosition({-20, 5, 0});
        hero.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
        hero.AddComponent<BoxCollider2D>().SetSize({3, 10});
        follower = &hero.AddComponent<PathFollower>();
        follower->target = &target;
        renderer = &hero.AddComponent<PathDebugRenderer>();
        world.engine.RunFrames(2);
    }

    int DrawnPixels() {
        Begin();
        context.UseWorldSpace(Vector2{0, 10}, 31);
        renderer->Draw(context);
        End();
        return CountDrawn();
    }

    velmora::testing::PathWorld world;
    PathFollower* follower = nullptr;
    PathDebugRenderer* renderer = nullptr;
};

TEST_F(PathDebugDraw, DrawsThePathOnlyWhileAskedTo) {
    ASSERT_TRUE(follower->hasPath());
    // The path was asserted first, so a count of zero comes from the flag and not from a missing
    // path.
    EXPECT_EQ(DrawnPixels(), 0);

    follower->drawDebug = true;
    EXPECT_GT(DrawnPixels(), 0);
    Begin();
    context.UseWorldSpace(Vector2{0, 10}, 31);
    renderer->Draw(context);
    const Vector2 end = follower->path().back().position;
    const Vector2 onLine = context.ToCanvas({end.x - 5, end.y + 0.3f});
    End();
    EXPECT_TRUE(velmora::testing::SameColor(At(onLine), renderer->walkColor, 10));
}

TEST_F(PathDebugDraw, MarksTheStandingCellsOfTheGraph) {
    // drawDebug stays off here, so the pixels counted belong to the graph's cells and not to the
    // path line.
    renderer->showGraph = true;
    EXPECT_GT(DrawnPixels(), 100);
}

}  // namespace
