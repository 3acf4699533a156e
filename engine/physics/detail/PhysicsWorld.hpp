#pragma once
// Inside the physics module only: the Box2D world behind PhysicsSystem, and the records
// that tie the components to their Box2D bodies, fixtures and joints. The components are
// the truth; this world is rebuilt from what they say.
#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/detail/RestingPiles.hpp"

namespace velmora {
class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
}  // namespace velmora

namespace velmora::detail {

class PhysicsWorld;

// World position and angle (degrees, wrapped) of a transform, as a body sees it.
struct Pose {
    Vector2 position{};
    float angle = 0;
};

inline constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

struct ColliderState;

struct BodyState {
    explicit BodyState(Rigidbody2D& owner_) : owner(&owner_) {}

    Rigidbody2D* owner;
    PhysicsWorld* world = nullptr;  // set while the component takes part
    b2Body* body = nullptr;
    std::size_t index = kNotListed;
    std::vector<ColliderState*> colliders;  // the colliders whose fixtures sit on this body

    // What the world last knew of the transform: pushed when it differs.
    unsigned long long seenVersion = 0;
    const Transform* seenParent = nullptr;
    Pose lastPose{};
    int depth = 0;

    // Requests for the next step.
    bool hasAction = false;
    Vector2 pendingForce{};
    std::optional<Vector2> movePosition;
    std::optional<float> moveRotation;

    // Set during one step: the body is swept (kinematic to its transform, or by a move).
    bool sweeping = false;
    bool followedTransform = false;
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;

    // Kept by RestingPiles: how long the body has been slower than its sleep threshold, and
    // its place in the pass that groups the awake bodies.
    float restTime = 0;
    int node = -1;

    bool massDirty = true;
    bool stepped = false;  // has been through at least one step
    bool isNew = false;    // registered, body not made yet
};

struct ColliderState {
    explicit ColliderState(Collider2D& owner_) : owner(&owner_) {}

    Collider2D* owner;
    PhysicsWorld* world = nullptr;
    std::size_t index = kNotListed;
    BodyState* hostBody = nullptr;  // the Rigidbody2D it moves with, or null
    b2Body* ownStatic = nullptr;    // its own static body when it has no Rigidbody2D
    b2Fixture* fixture = nullptr;
    int layer = 0;
    unsigned long long seenVersion = 0;
    const Transform* seenParent = nullptr;
    Pose staticPose{};
    bool pending = false;       // waits in the world's list to be (re)attached
    std::size_t pendingSlot = kNotListed;  // its place in that list, cleared when it leaves
    bool forceRebuild = false;  // a setting changed: the fixture is made anew

    b2Body* host() const;
};

struct JointState {
    explicit JointState(HingeJoint2D& owner_) : owner(&owner_) {}

    HingeJoint2D* owner;
    PhysicsWorld* world = nullptr;
    std::size_t index = kNotListed;
    b2RevoluteJoint* joint = nullptr;
    bool dirty = true;  // to be (re)made when both bodies exist
    bool warnedNoBody = false;
};

class PhysicsWorld final : private b2ContactListener, private b2ContactFilter, private b2DestructionListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Components joining and leaving.
    void Add(BodyState& body);
    void Remove(BodyState& body);
    void Add(ColliderState& collider);
    void Remove(ColliderState& collider);
    void Add(JointState& joint);
    void Remove(JointState& joint);

    // Component settings that the world must pick up.
    void ColliderChanged(ColliderState& collider);
    void JointChanged(JointState& joint);
    void BodyTypeChanged(BodyState& body);
    void MassChanged(BodyState& body);
    void RequestAction(BodyState& body);
    void TeleportBody(BodyState& body, Vector2 position);

    // Makes what is waiting (bodies, fixtures, masses, joints); cheap when nothing is.
    void Prepare();
    // Pushes moved transforms into the bodies; with a step length, kinematic bodies are
    // swept to their transforms during that step instead of teleported.
    void SyncTransforms(std::optional<float> dt);
    void Step(float dt);
    void DispatchContacts();

    bool stepping() const { return stepping_; }
    int bodyCount() const { return world_.GetBodyCount() - 1; }  // less the ground
    int colliderCount() const;

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    const CollisionMatrix& matrix() const { return matrix_; }
    void SetLayerCollision(int a, int b, bool collide);
    bool queriesStartInColliders() const { return queriesStartInColliders_; }
    void SetQueriesStartInColliders(bool value) { queriesStartInColliders_ = value; }

    struct RayResult {
        Collider2D* collider = nullptr;
        Vector2 point{};
        Vector2 normal{};
        float fraction = 0;
    };
    RayResult Raycast(Vector2 from, Vector2 to, int layerMask);
    enum class QueryShape { Box, Circle };
    // Collects the colliders overlapping the shape; stops at the first when `firstOnly`.
    std::vector<Collider2D*> Overlap(QueryShape shape, Vector2 center, Vector2 halfSize, float angleDeg, int layerMask,
                                     bool firstOnly);
    Collider2D* OverlapPoint(Vector2 point, int layerMask);

    // The record of the Rigidbody2D a collider's fixture belongs on right now.
    BodyState* ResolveHost(const ColliderState& collider) const;

private:
    struct ContactEvent {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool trigger = false;
        Vector2 normal{};  // from a towards b
        Vector2 point{};
    };

    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void Adopt();
    void CreateBody(BodyState& body);
    void DestroyBody(BodyState& body);
    void Attach(ColliderState& collider);
    void Detach(ColliderState& collider);
    void RebuildFixture(ColliderState& collider, bool force);
    void DestroyFixture(ColliderState& collider);
    void MarkPending(ColliderState& collider);
    void ApplyMass(BodyState& body);
    void UpdateJoint(JointState& joint);
    void PushBody(BodyState& body, const Pose& pose, std::optional<float> dt);
    void ApplyActions(float dt);
    void FinishStep();
    void WriteBack(BodyState& body);
    void SortBodiesByDepth();
    void WakeAround(b2Body& body);
    bool Accepts(const b2Fixture& fixture, int layerMask) const;

    b2World world_;
    b2Body* ground_ = nullptr;  // the fixed point that joints without a connected body hold on to
    CollisionMatrix matrix_;
    bool queriesStartInColliders_ = true;
    bool stepping_ = false;
    bool adopted_ = false;
    bool dirty_ = true;
    bool jointsDirty_ = false;
    bool orderDirty_ = false;

    std::vector<BodyState*> bodies_;
    std::vector<ColliderState*> colliders_;
    std::vector<JointState*> joints_;
    std::vector<BodyState*> newBodies_;
    std::vector<ColliderState*> pendingColliders_;
    std::vector<BodyState*> actions_;
    std::vector<ContactEvent> contacts_;
    RestingPiles restingPiles_;
};

}  // namespace velmora::detail
