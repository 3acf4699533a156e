// The level descriptors: the markers read by index, and the path-open rule over the pins
// that block the way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/level/LevelMapGetGold.hpp"
#include "game/level/LevelMapKillEnemy.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/mechanics/Nail.hpp"

namespace velmora {
namespace {

// Runs the pins' slides, as the arrows that strike them do.
class Striker : public Component {};

// Each test gets a fresh engine. Pins come from MakePin, a map lists some of them in nailFinal,
// and Strike runs a pin's slide without any arrow flying.
class LevelMapTest : public testing::Test {
protected:
    LevelMapTest() : striker(engine.scenes().GetActiveScene().CreateObject("Arrow").AddComponent<Striker>()) {}

    // The collider is added before the Nail, so it is already on the object when the Nail arrives.
    Nail& MakePin(const char* name, bool moveBack = false) {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject(name);
        object.SetTag("Nail");
        object.AddComponent<BoxCollider2D>();
        auto& nail = object.AddComponent<Nail>();
        nail.isMoveBack = moveBack;
        nail.isNotSetAstar = true;  // no graph in these tests
        return nail;
    }
    // The slide runs as a sequence on the striker. Its first part runs inside this call, which is
    // why the tests can ask the map right after a strike, with no engine step between.
    void Strike(Nail& pin) { striker.StartSequence(pin.MoveWhenCollider()); }
    // Counts 60 steps to the second and cuts off a fraction of a step: 1.5 gives 90 steps.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Step();
    }

    // The order of the two children matters, as the map finds its markers by index: PosStick must
    // be child 0 and PosGoal child 1. An empty list makes a level that nothing blocks.
    LevelMapSavePeople& SavePeopleMap(std::vector<Nail*> blocking) {
        GameObject& root = engine.scenes().GetActiveScene().CreateObject("Level");
        root.CreateChild("PosStick").transform().SetLocalPosition({-30, 2, 0});
        root.CreateChild("PosGoal").transform().SetLocalPosition({30, 2, 0});
        auto& map = root.AddComponent<LevelMapSavePeople>();
        for (Nail* pin : blocking) map.nailFinal.emplace_back(pin);
        return map;
    }

    // Must stay declared above striker. Members are built in the order they are declared, and
    // striker is taken from this engine's active scene.
    Engine engine;
    Striker& striker;
};

TEST_F(LevelMapTest, MarkersAreTheFirstTwoChildrenReadEachTime) {
    LevelMapSavePeople& map = SavePeopleMap({});
    EXPECT_EQ(map.GetPosStick()->position(), (Vector3{-30, 2, 0}));
    EXPECT_EQ(map.GetPosStickPeople()->position(), (Vector3{30, 2, 0}));
    EXPECT_EQ(map.posStick.get(), map.GetPosStick());

    // The getters read the child again: a moved marker is seen where it is now.
    map.transform().GetChild(1)->SetLocalPosition({12, 0, 0});
    // The root was never moved, so the marker's local position is also its world position.
    EXPECT_EQ(map.GetPosStickPeople()->position(), (Vector3{12, 0, 0}));

    // PosStick is not asked for here, but it has to come first: without it PosGold would be child
    // 0 instead of child 1.
    GameObject& treasure = engine.scenes().GetActiveScene().CreateObject("Treasure");
    treasure.CreateChild("PosStick");
    treasure.CreateChild("PosGold").transform().SetLocalPosition({5, 5, 0});
    EXPECT_EQ(treasure.AddComponent<LevelMapGetGold>().GetPosGold()->position(), (Vector3{5, 5, 0}));

    GameObject& monsters = engine.scenes().GetActiveScene().CreateObject("Monsters");
    monsters.CreateChild("PosStick").transform().SetLocalPosition({-1, -1, 0});
    EXPECT_EQ(monsters.AddComponent<LevelMapKillEnemy>().GetPosStick()->position(), (Vector3{-1, -1, 0}));
}

// The Gold object has no marker children at all, so the answer rests on the empty pin list alone.
TEST_F(LevelMapTest, NoBlockingPinsIsOpenFromTheStart) {
    EXPECT_TRUE(SavePeopleMap({}).isReadyFindPath());
    EXPECT_TRUE(engine.scenes().GetActiveScene().CreateObject("Gold").AddComponent<LevelMapGetGold>().isReadyFindPath());
}

// Strikes b before a, the reverse of the list, and first a pin that is not in the list, which
// neither opens the way nor calls the handler.
TEST_F(LevelMapTest, OpensAtTheHitOfTheLastBlockingPinInAnyOrder) {
    Nail& a = MakePin("a");
    Nail& b = MakePin("b");
    Nail& other = MakePin("other");
    LevelMapSavePeople& map = SavePeopleMap({&a, &b});
    int told = 0;
    bool openWhenTold = false;
    // The handler asks the map from inside the call, so a pin must already count as moved when its
    // handlers run. After b the answer is still false because a blocks; after a it is true.
    map.ActionNail(Action([&] {
        ++told;
        openWhenTold = map.isReadyFindPath();
    }));

    Strike(other);
    EXPECT_FALSE(map.isReadyFindPath());
    EXPECT_EQ(told, 0);
    Strike(b);
    EXPECT_FALSE(map.isReadyFindPath());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(openWhenTold);
    Strike(a);  // the pin counts as moved in the frame it is hit, before it has slid away
    EXPECT_TRUE(map.isReadyFindPath());
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(openWhenTold);
}

// The pin differs from those that open the way only in isMoveBack. The 90 steps let its slide run,
// so the check covers more than the moment of the hit.
TEST_F(LevelMapTest, ABackAndForthPinNeverOpensTheWay) {
    Nail& door = MakePin("door", true);
    LevelMapSavePeople& map = SavePeopleMap({&door});
    Strike(door);
    Seconds(1.5f);
    EXPECT_FALSE(map.isReadyFindPath());
}

TEST_F(LevelMapTest, RemovedHandlersHearNoMoreSlides) {
    Nail& a = MakePin("a");
    Nail& b = MakePin("b");
    LevelMapGetGold& map = engine.scenes().GetActiveScene().CreateObject("Gold").AddComponent<LevelMapGetGold>();
    map.nailFinal = {&a, &b};
    int told = 0;
    // The same Action object goes to both ActionNail and RemoveActionNail, so that the removal can
    // find what was added.
    const Action handler([&told] { ++told; });
    map.ActionNail(handler);
    Strike(a);
    map.RemoveActionNail(handler);
    Strike(b);
    EXPECT_EQ(told, 1);
    // Handlers only listen: b's slide still opens the way after the removal, though told stays at
    // 1.
    EXPECT_TRUE(map.isReadyFindPath());
}

// The step carries out the destruction, after which the list still holds an entry for a pin that
// no longer exists. Such an entry counts as blocking, not as moved.
TEST_F(LevelMapTest, APinThatIsGoneKeepsTheWayShut) {
    Nail& a = MakePin("a");
    LevelMapSavePeople& map = SavePeopleMap({&a});
    Destroy(&a.gameObject());
    engine.Step();
    EXPECT_FALSE(map.isReadyFindPath());
}

}  // namespace
}  // namespace velmora
