/*
 * Keeps a Box2D world matched to the scene's bodies, colliders and hinges. A component that joins
 * or changes is listed and marked, and Prepare builds its Box2D objects later, before a step or a
 * query. Step pushes edited transforms in through SyncTransforms, applies requested forces and
 * moves, runs the solver, and lets FinishStep write the resulting poses back. The version and pose
 * last seen on each state tell later syncs which transform changes came from outside and which
 * were written here. Contacts that begin are queued, and DispatchContacts delivers them
 * separately, so handlers need not run inside the solver.
 */
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/detail/Box2DConvert.hpp"

namespace velmora::detail {

namespace {

// Queries treat shapes closer than this as merely touching, not overlapping, so that a
// grid cell beside a wall is not counted as inside it.
constexpr float kTouchTolerance = 1e-4f;
// Boxes are never thinner than this, so Box2D always gets a proper polygon.
constexpr float kMinHalfExtent = b2_linearSlop;

// Gives null for a null fixture and for one whose user data was never set. RebuildFixture stores
// the ColliderState address there, so a state must drop its fixture before it dies.
ColliderState* StateOf(const b2Fixture* fixture) {
    // Box2D hands out user data through non-const access only.
    return fixture ? reinterpret_cast<ColliderState*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

// Mathf::WrapAngle without its fmod for the angles near the range, which are nearly all of
// them; the same result, but for the sign of a zero (each subtraction of 360 here is exact).
float WrapDegrees(float degrees) {
    // The range is (-180, 180]: 190 becomes -170, and -180 becomes 180. One turn is tried first,
    // so 540 lands on 180, while 900 only reaches 540 and falls through to WrapAngle.
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees > 180.0f || degrees <= -180.0f ? Mathf::WrapAngle(degrees) : degrees;
}

// The world angle about z of a transform, as Transform::eulerAngles().z has it.
float WorldAngle(const Transform& t) {
    // Sums the local z angles up the parent chain instead of reading the angle out of the matrix,
    // where scale and mirroring are mixed in. A child at 100 under a parent at 120 gives 220,
    // which wraps to -140.
    float z = t.localEulerAngles().z;
    for (const Transform* p = t.parent(); p; p = p->parent()) z += p->localEulerAngles().z;
    return WrapDegrees(z);
}

Pose WorldPose(const Transform& t) {
    const Affine2D& m = t.localToWorldMatrix();
    return {{m.tx, m.ty}, WorldAngle(t)};
}

// A pose with an infinite or NaN part must not reach Box2D: callers either put the origin in its
// place or leave the body where it was.
bool Finite(const Pose& p) { return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.angle); }

// The position tolerance grows with the distance from the origin, because float spacing does: at x
// = 999 it is 0.001, near zero about 0.000001. The angle difference is wrapped first, so poses
// just either side of the 180 seam still compare equal.
bool SamePose(const Pose& a, const Pose& b) {
    const float scale = 1 + std::max(std::fabs(a.position.x), std::fabs(a.position.y));
    return std::fabs(a.position.x - b.position.x) <= 1e-6f * scale && std::fabs(a.position.y - b.position.y) <= 1e-6f * scale &&
           std::fabs(WrapDegrees(a.angle - b.angle)) <= 1e-4f;
}

// Counts the ancestors, 0 for a root. SortBodiesByDepth orders by it, so that FinishStep reaches
// parents before their children.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// The shape of a collider in the frame of the body it sits on.
struct ShapeData {
    b2Shape::Type type = b2Shape::e_circle;
    b2PolygonShape polygon;
    b2CircleShape circle;
    // Points into this object, so the result is valid only as long as the ShapeData is. Box2D
    // clones the shape in CreateFixture, which is why a local one is enough there.
    const b2Shape* get() const { return type == b2Shape::e_polygon ? static_cast<const b2Shape*>(&polygon) : &circle; }
};

// Box2D bodies have a position and an angle but no scale, so scale and shear are baked into the
// shape's points here. Returns false when nothing usable is left, and the collider then has no
// fixture until its shape grows again.
bool BuildShape(const Collider2D& collider, const Transform& host, ShapeData& out) {
    const Transform& own = collider.transform();
    const Affine2D& m = own.localToWorldMatrix();
    const Pose hostPose = WorldPose(host);
    const float turn = -hostPose.angle * Mathf::Deg2Rad;
    const float cs = std::cos(turn), sn = std::sin(turn);
    // Takes a point from the collider's space to the world, then undoes the host's position and
    // rotation, but not its scale. With the host at (2, 0) turned 90 degrees, the world point (2,
    // 1) has the offset (0, 1), which turns back to (1, 0).
    auto toHost = [&](Vector2 local) {
        const Vector3 w = m.Apply(Vector3(local));
        const float dx = w.x - hostPose.position.x, dy = w.y - hostPose.position.y;
        return Vector2{cs * dx - sn * dy, sn * dx + cs * dy};
    };

    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        const Vector2 half{std::fabs(box->size().x) * 0.5f, std::fabs(box->size().y) * 0.5f};
        const Vector2 centre = toHost(box->offset());
        // The half-axes are taken as differences of mapped points, so they carry any rotation,
        // scale and shear between the collider and its host. A sheared box thus becomes the right
        // parallelogram rather than an upright rectangle.
        Vector2 u = toHost(box->offset() + Vector2{half.x, 0}) - centre;
        Vector2 v = toHost(box->offset() + Vector2{0, half.y}) - centre;
        const float lu = u.magnitude(), lv = v.magnitude();
        if (lu < 1e-7f || lv < 1e-7f) return false;  // scaled or sized to nothing
        // Only the length is raised to the minimum; the direction stays. This has to come after
        // the zero test above, since a vector of no length has no direction to stretch.
        if (lu < kMinHalfExtent) u *= kMinHalfExtent / lu;
        if (lv < kMinHalfExtent) v *= kMinHalfExtent / lv;
        // The cross product over both lengths is the sine of the angle between the axes: 1 for a
        // plain rectangle, near 0 when shear has folded the box almost into a line, which would
        // not make a proper polygon.
        const float sine = std::fabs(u.x * v.y - u.y * v.x) / (u.magnitude() * v.magnitude());
        if (sine < 1e-3f) return false;  // sheared flat
        // Under a mirroring scale these corners run clockwise. That does no harm, because
        // b2PolygonShape::Set builds the convex hull and orders the vertices itself.
        const b2Vec2 corners[4] = {ToB2(centre + u + v), ToB2(centre - u + v), ToB2(centre - u - v), ToB2(centre + u - v)};
        out.type = b2Shape::e_polygon;
        out.polygon.Set(corners, 4);
        return true;
    }
    const auto& circle = static_cast<const CircleCollider2D&>(collider);
    const float radius = circle.worldRadius();
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 1e-6f)) return false;
    out.type = b2Shape::e_circle;
    out.circle.m_p = ToB2(toHost(circle.offset()));
    out.circle.m_radius = radius;
    return true;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a)); }
bool Near(b2Vec2 a, b2Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Decides whether a fixture can stay. Both polygons have been through b2PolygonShape::Set, so
// their vertices are compared index by index; should rounding make the hull start at another
// corner, the only cost is a needless rebuild. Friction, restitution and the trigger flag are not
// compared, so a change to those must go through ColliderChanged, which forces the rebuild.
bool SameShape(const b2Shape& current, const ShapeData& wanted) {
    if (current.GetType() != wanted.type) return false;
    if (wanted.type == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(current);
        return Near(c.m_radius, wanted.circle.m_radius) && Near(c.m_p, wanted.circle.m_p);
    }
    const auto& p = static_cast<const b2PolygonShape&>(current);
    if (p.m_count != wanted.polygon.m_count) return false;
    for (int i = 0; i < p.m_count; ++i) {
        if (!Near(p.m_vertices[i], wanted.polygon.m_vertices[i])) return false;
    }
    return true;
}

// Exact overlap of two shapes, polygon skins left out.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    // With useRadii on, Box2D would count the thin skin it keeps around polygons. It is left off,
    // and the true radii of circles are added back below.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zero on a first call.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    const float ra = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.0f;
    const float rb = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.0f;
    // The distance is between polygon surfaces or circle centres. A circle of radius 0.5 whose
    // centre is 0.3 from a box gives 0.3 < 0.5 and overlaps. Exact contact also passes through the
    // small slack, which is why Overlap shrinks its query shape beforehand.
    return output.distance < ra + rb + 1e-6f;
}

// Lets a lambda serve as a Box2D area query callback. The lambda returns true to go on to the next
// fixture and false to end the query.
template <typename F>
class QueryAdapter final : public b2QueryCallback {
public:
    explicit QueryAdapter(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

private:
    F f_;
};

// Lets a lambda serve as a Box2D ray callback. Its return value steers the cast: -1 ignores the
// fixture, 0 ends the cast, and the hit's own fraction cuts the ray off at that point.
template <typename F>
class RayAdapter final : public b2RayCastCallback {
public:
    explicit RayAdapter(F f) : f_(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

private:
    F f_;
};

bool IsLive(const Collider2D* collider) { return collider && collider->gameObject().activeInHierarchy(); }

// Calls `deliver` on every component of the collider's object, then of its body's object
// when that is another one, for as long as `pairLive` holds: a handler that destroys or
// deactivates either side ends the delivery of this contact.
template <typename Live, typename F>
void DeliverToObjects(const Ref<Collider2D>& side, Live pairLive, F deliver) {
    // Checked before `side` is dereferenced, since handlers run for the other side of the contact
    // may have ended the pair already.
    if (!pairLive()) return;
    Collider2D& self = *side;
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    // Components on the body's object hear about contacts of child colliders too. When the
    // collider sits on that same object the second slot stays null, so nobody is told twice.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* object : objects) {
        if (!object) continue;
        const Ref<GameObject> guard(object);
        // The size is read again on each round and the components are reached by index, because a
        // handler may add or remove components, which would break an iterator.
        for (std::size_t i = 0; guard && guard->activeInHierarchy() && pairLive() && i < guard->components().size(); ++i) {
            deliver(*guard->components()[i]);
        }
    }
}

}  // namespace

// At most one of the two is set: Attach goes through Detach before it gives a collider either a
// Rigidbody2D's body or a static body of its own. The result is null while the collider is
// unattached or its body is not built yet.
b2Body* ColliderState::host() const { return hostBody ? hostBody->body : ownStatic; }

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)), matrix_(CollisionMatrix::FromTable()) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    b2BodyDef ground;
    // An empty static body that stands for the world itself: UpdateJoint ties a hinge to it when
    // the hinge names no connected body.
    ground.type = b2_staticBody;
    ground_ = world_.CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
    world_.SetDestructionListener(nullptr);
    // Components that outlive the world become inert; their Box2D objects go with it.
    for (BodyState* b : bodies_) {
        b->world = nullptr;
        b->body = nullptr;
        b->index = kNotListed;
        b->colliders.clear();
    }
    for (ColliderState* c : colliders_) {
        c->world = nullptr;
        c->fixture = nullptr;
        c->hostBody = nullptr;
        c->ownStatic = nullptr;
        c->pending = false;
        c->pendingSlot = kNotListed;
        c->index = kNotListed;
    }
    for (JointState* j : joints_) {
        j->world = nullptr;
        j->joint = nullptr;
        j->index = kNotListed;
    }
}

// ---- components joining and leaving -------------------------------------------------

void PhysicsWorld::Add(BodyState& b) {
    if (b.world == this) return;
    b.world = this;
    b.index = bodies_.size();
    bodies_.push_back(&b);
    b.isNew = true;
    // The Box2D body is not made here but by the next Prepare, so the component's settings can
    // still change until then and are read once.
    newBodies_.push_back(&b);
    // A force or move asked for before the body joined is still waiting on the state.
    // RequestAction refuses a state of another world, so this must come after `world` is set.
    if (b.pendingForce != Vector2{} || b.movePosition || b.moveRotation) RequestAction(b);
    dirty_ = true;
    orderDirty_ = true;
}

void PhysicsWorld::Remove(BodyState& b) {
    if (b.world != this) return;
    DestroyBody(b);
    // The last entry takes the freed place, which costs the same however long the list is but
    // breaks the depth order, hence orderDirty_ below. When `b` is itself the last, the assignment
    // writes to its own index, so the index is reset only afterwards.
    bodies_[b.index] = bodies_.back();
    bodies_[b.index]->index = b.index;
    bodies_.pop_back();
    if (b.isNew) std::erase(newBodies_, &b);
    if (b.hasAction) std::erase(actions_, &b);
    // The colliders that DestroyBody left waiting look for a new host at the next Prepare. With
    // `world` cleared, ResolveHost passes over this body and goes on up the hierarchy.
    b.world = nullptr;
    b.index = kNotListed;
    b.isNew = false;
    b.hasAction = false;
    orderDirty_ = true;
    jointsDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::Add(ColliderState& c) {
    if (c.world == this) return;
    c.world = this;
    c.index = colliders_.size();
    colliders_.push_back(&c);
    c.layer = c.owner->gameObject().layer();
    c.forceRebuild = true;
    MarkPending(c);
}

void PhysicsWorld::Remove(ColliderState& c) {
    if (c.world != this) return;
    Detach(c);
    colliders_[c.index] = colliders_.back();
    colliders_[c.index]->index = c.index;
    colliders_.pop_back();
    // Its place in the waiting list is blanked, not erased: a level torn down leaves every
    // collider of its bodies waiting, and erasing each from the list would cost the square.
    if (c.pending && c.pendingSlot < pendingColliders_.size() && pendingColliders_[c.pendingSlot] == &c) {
        pendingColliders_[c.pendingSlot] = nullptr;
    }
    c.pending = false;
    c.pendingSlot = kNotListed;
    c.world = nullptr;
    c.index = kNotListed;
}

void PhysicsWorld::Add(JointState& j) {
    if (j.world == this) return;
    j.world = this;
    j.index = joints_.size();
    joints_.push_back(&j);
    j.dirty = true;
    jointsDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::Remove(JointState& j) {
    if (j.world != this) return;
    if (j.joint) world_.DestroyJoint(j.joint);
    // Box2D calls SayGoodbye only for joints and fixtures that go down with a body, not for those
    // destroyed directly, so the pointer is cleared by hand.
    j.joint = nullptr;
    joints_[j.index] = joints_.back();
    joints_[j.index]->index = j.index;
    joints_.pop_back();
    j.world = nullptr;
    j.index = kNotListed;
}

void PhysicsWorld::ColliderChanged(ColliderState& c) {
    c.forceRebuild = true;
    MarkPending(c);
}

void PhysicsWorld::JointChanged(JointState& j) {
    j.dirty = true;
    jointsDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::BodyTypeChanged(BodyState& b) {
    // Box2D works the mass out again from fixture densities when a body changes type, so the
    // Rigidbody2D's own mass has to be put back by ApplyMass.
    b.massDirty = true;
    dirty_ = true;
}

void PhysicsWorld::MassChanged(BodyState& b) {
    b.massDirty = true;
    dirty_ = true;
}

void PhysicsWorld::RequestAction(BodyState& b) {
    // The flag keeps a body from being listed twice, however many forces or moves are requested
    // between two steps.
    if (b.hasAction || b.world != this) return;
    b.hasAction = true;
    actions_.push_back(&b);
}

// Places the body at once, without a sweep, and keeps its angle. lastPose takes the new position
// as well, so a transform found there by SyncTransforms counts as already known. Before the body
// is built there is nothing to do, since CreateBody starts from the transform.
void PhysicsWorld::TeleportBody(BodyState& b, Vector2 position) {
    if (!b.body) return;
    b.body->SetTransform(ToB2(position), b.body->GetAngle());
    b.body->SetAwake(true);
    if (b.body->GetType() == b2_staticBody) WakeAround(*b.body);
    b.lastPose.position = position;
}

void PhysicsWorld::MarkPending(ColliderState& c) {
    dirty_ = true;
    if (c.pending) return;
    c.pending = true;
    // The slot lets Remove find this entry without a search. It means something only while the
    // collider is pending.
    c.pendingSlot = pendingColliders_.size();
    pendingColliders_.push_back(&c);
}

// Components enabled before this world existed join it now.
void PhysicsWorld::Adopt() {
    adopted_ = true;
    for (Rigidbody2D* rb : Scene::FindObjectsOfType<Rigidbody2D>()) {
        if (rb->isActiveAndEnabled() && !rb->state_->world) Add(*rb->state_);
    }
    for (Collider2D* c : Scene::FindObjectsOfType<Collider2D>()) {
        if (c->isActiveAndEnabled() && !c->state_->world) Add(*c->state_);
    }
    for (HingeJoint2D* j : Scene::FindObjectsOfType<HingeJoint2D>()) {
        if (j->isActiveAndEnabled() && !j->state_->world) Add(*j->state_);
    }
}

// ---- building the Box2D side ----------------------------------------------------------

void PhysicsWorld::Prepare() {
    if (!adopted_) Adopt();
    if (!dirty_) return;

    const std::vector<BodyState*> fresh = std::move(newBodies_);
    newBodies_.clear();
    for (BodyState* b : fresh) {
        if (b->isNew && b->world == this) CreateBody(*b);
    }
    // Attaching can make bodies, which sends the colliders below them back here.
    while (!pendingColliders_.empty()) {
        // The list is moved out before the loop because Attach may call CreateBody, which marks
        // more colliders and would grow the vector being walked. The outer loop repeats until no
        // new ones turn up.
        const std::vector<ColliderState*> waiting = std::move(pendingColliders_);
        pendingColliders_.clear();
        for (ColliderState* c : waiting) {
            // Null entries are those blanked by Remove. A collider that left and joined again was
            // given a new slot, so it is still attached only once.
            if (!c || !c->pending) continue;
            c->pending = false;
            c->pendingSlot = kNotListed;
            if (c->world == this) Attach(*c);
        }
    }
    for (BodyState* b : bodies_) {
        if (b->massDirty) ApplyMass(*b);
    }
    if (jointsDirty_) {
        // Cleared before the loop. A hinge whose bodies are not ready stays unmade and is tried
        // again when something sets this flag, as CreateBody does.
        jointsDirty_ = false;
        for (JointState* j : joints_) {
            if (j->dirty || !j->joint) UpdateJoint(*j);
        }
    }
    dirty_ = false;
}

void PhysicsWorld::CreateBody(BodyState& b) {
    Rigidbody2D& rb = *b.owner;
    const Transform& t = rb.transform();
    Pose pose = WorldPose(t);
    if (!Finite(pose)) {
        Log::Warning("Rigidbody2D on \"", rb.gameObject().name(), "\": its transform is not a finite pose; placed at the origin");
        pose = {};
    }
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(pose.position);
    def.angle = pose.angle * Mathf::Deg2Rad;
    // A static body keeps its stored velocity on the component but does not hand it to Box2D,
    // where static bodies do not move.
    if (rb.bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = ToB2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    }
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = world_.CreateBody(&def);
    b.isNew = false;
    // The pose and version are recorded as already seen; otherwise the next sync would take the
    // starting pose for an edit and push it again.
    b.lastPose = pose;
    b.seenVersion = t.version();
    b.seenParent = t.parent();
    b.depth = Depth(t);
    b.massDirty = true;
    // Until its first step a kinematic body is placed directly by PushBody instead of being swept,
    // so positioning it during setup does not shove its neighbours.
    b.stepped = false;
    dirty_ = true;
    orderDirty_ = true;
    jointsDirty_ = true;
    // Colliders below may have been on a higher body or on static bodies of their own and now
    // belong here. Those under a nearer body resolve to the same host as before, and their
    // fixtures are only compared, not forced anew.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        if (c->state_->world == this) MarkPending(*c->state_);
    }
}

void PhysicsWorld::DestroyBody(BodyState& b) {
    if (!b.body) return;
    Rigidbody2D& rb = *b.owner;
    // During a sweep the body carries a velocity invented to reach a target. Its real velocity is
    // put back first, because the next lines store it on the component, from where a later
    // CreateBody picks it up.
    if (b.sweeping) {
        b.body->SetLinearVelocity(b.savedVelocity);
        b.body->SetAngularVelocity(b.savedAngularVelocity);
        b.sweeping = false;
    }
    rb.velocity_ = FromB2(b.body->GetLinearVelocity());
    rb.angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Its colliders move on to the next body up, or to bodies of their own.
    for (ColliderState* c : b.colliders) {
        // Box2D destroys the fixtures together with the body below, so the states let go of them
        // here and must not destroy them a second time.
        c->fixture = nullptr;
        c->hostBody = nullptr;
        c->forceRebuild = true;
        MarkPending(*c);
    }
    b.colliders.clear();
    world_.DestroyBody(b.body);
    b.body = nullptr;
    jointsDirty_ = true;
    dirty_ = true;
}

// Finds the nearest Rigidbody2D, starting at the collider's own object and walking up. One that
// has not joined this world is passed over as if it were absent. Null means the collider needs a
// static body of its own.
BodyState* PhysicsWorld::ResolveHost(const ColliderState& c) const {
    for (const Transform* t = &c.owner->transform(); t; t = t->parent()) {
        if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->state_->world == this) return rb->state_.get();
    }
    return nullptr;
}

void PhysicsWorld::Attach(ColliderState& c) {
    BodyState* want = ResolveHost(c);
    if (want && want->isNew) CreateBody(*want);
    const Transform& t = c.owner->transform();
    // The second half covers a collider that has no Rigidbody2D above it and no static body yet:
    // both hosts are null then, so comparing them alone would miss it.
    if (want != c.hostBody || (!want && !c.ownStatic)) {
        Detach(c);
        if (want) {
            c.hostBody = want;
            want->colliders.push_back(&c);
        } else {
            Pose pose = WorldPose(t);
            if (!Finite(pose)) pose = {};
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(pose.position);
            def.angle = pose.angle * Mathf::Deg2Rad;
            c.ownStatic = world_.CreateBody(&def);
            c.staticPose = pose;
        }
        c.forceRebuild = true;
    }
    // The cached layer must be current before the fixture is made, because ShouldCollide reads it
    // when Box2D pairs the new fixture.
    c.layer = c.owner->gameObject().layer();
    c.seenVersion = t.version();
    c.seenParent = t.parent();
    RebuildFixture(c, c.forceRebuild);
    c.forceRebuild = false;
}

void PhysicsWorld::Detach(ColliderState& c) {
    // The fixture goes first, while hostBody is still set, so that DestroyFixture can mark that
    // body's mass as changed.
    DestroyFixture(c);
    if (c.hostBody) {
        std::erase(c.hostBody->colliders, &c);
        c.hostBody = nullptr;
    }
    if (c.ownStatic) {
        world_.DestroyBody(c.ownStatic);
        c.ownStatic = nullptr;
    }
}

void PhysicsWorld::DestroyFixture(ColliderState& c) {
    if (!c.fixture) return;
    c.fixture->GetBody()->DestroyFixture(c.fixture);
    c.fixture = nullptr;
    if (c.hostBody) MassChanged(*c.hostBody);
}

// Replaces the fixture when forced or when the shape in the host's frame has changed. An unchanged
// one is left alone, since a new fixture loses its contacts and would report BeginContact again
// for things it was already touching. A body that moves as a whole leaves its colliders' shapes
// the same, so this check usually ends early.
void PhysicsWorld::RebuildFixture(ColliderState& c, bool force) {
    b2Body* host = c.host();
    if (!host) return;
    const Collider2D& collider = *c.owner;
    const Transform& hostTransform = c.hostBody ? c.hostBody->owner->transform() : collider.transform();
    ShapeData shape;
    const bool hasShape = BuildShape(collider, hostTransform, shape);
    if (!force) {
        if (!hasShape && !c.fixture) return;
        if (hasShape && c.fixture && SameShape(*c.fixture->GetShape(), shape)) return;
    }
    DestroyFixture(c);
    if (!hasShape) return;
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = collider.isTrigger();
    def.density = collider.isTrigger() ? 0.0f : 1.0f;  // triggers add no mass
    def.friction = collider.material().friction;
    def.restitution = collider.material().bounciness;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture = host->CreateFixture(&def);
    // CreateFixture makes Box2D recompute the mass from densities, so the Rigidbody2D's mass must
    // be applied again by the next Prepare.
    if (c.hostBody) MassChanged(*c.hostBody);
}

// The body weighs what its Rigidbody2D says, spread over its solid colliders by area.
void PhysicsWorld::ApplyMass(BodyState& b) {
    b.massDirty = false;
    if (!b.body || b.body->GetType() != b2_dynamicBody) return;
    float areaMass = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    for (const b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        // With a density of 1 the mass returned is the area, and the inertia is about the body's
        // origin, which is also what SetMassData expects.
        f->GetShape()->ComputeMass(&md, 1.0f);
        areaMass += md.mass;
        centre += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData data;
    data.mass = b.owner->mass_;
    if (areaMass > 0) {
        // The centre is the average weighted by area: solid shapes of area 1 at x = 0 and area 3
        // at x = 4 give 12 / 4 = 3. The inertia is scaled by mass over area, so a mass of 2 on
        // that area of 4 halves it.
        data.center = (1.0f / areaMass) * centre;
        data.I = inertia * (data.mass / areaMass);
    } else {
        data.center.SetZero();
        // With no solid collider there is no area to spread the mass over. Box2D treats zero
        // inertia as a body that cannot be turned, so it still moves but torques have no effect.
        data.I = 0;
    }
    b.body->SetMassData(&data);
}

void PhysicsWorld::UpdateJoint(JointState& j) {
    if (j.joint && !j.dirty) return;
    if (j.joint) {
        world_.DestroyJoint(j.joint);
        j.joint = nullptr;
    }
    HingeJoint2D& hinge = *j.owner;
    Rigidbody2D* own = hinge.GetComponent<Rigidbody2D>();
    if (!own) {
        if (!j.warnedNoBody) Log::Warning("HingeJoint2D on \"", hinge.gameObject().name(), "\" needs a Rigidbody2D on its object");
        j.warnedNoBody = true;
        // `dirty` is left set on this and the other early returns, so the hinge is tried again the
        // next time jointsDirty_ is raised.
        return;
    }
    BodyState& bodyState = *own->state_;
    if (bodyState.world != this || !bodyState.body) return;
    b2Body* connected = ground_;
    // Separates a hinge that never had a connected body, which is pinned to the ground, from one
    // whose body is gone or not ready, which gets no joint instead of being pinned by mistake.
    if (hinge.hasConnectedBody_) {
        Rigidbody2D* other = hinge.connectedBody_.get();
        if (!other || other->state_->world != this || !other->state_->body) return;  // waits for it
        connected = other->state_->body;
        if (connected == bodyState.body) return;
    }
    const Vector3 anchor = hinge.transform().TransformPoint(Vector3(hinge.anchor_));
    b2RevoluteJointDef def;
    // Initialize takes the bodies' present relative angle as zero, and the limits count from
    // there. Making the joint again in another pose therefore moves the zero.
    def.Initialize(connected, bodyState.body, b2Vec2(anchor.x, anchor.y));
    def.enableLimit = hinge.useLimits_;
    def.lowerAngle = hinge.limits_.min * Mathf::Deg2Rad;
    def.upperAngle = hinge.limits_.max * Mathf::Deg2Rad;
    def.collideConnected = hinge.enableCollision_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.joint = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
    j.dirty = false;
}

// ---- stepping -----------------------------------------------------------------------

void PhysicsWorld::PushBody(BodyState& b, const Pose& pose, std::optional<float> dt) {
    b2Body& body = *b.body;
    const float angle = pose.angle * Mathf::Deg2Rad;
    switch (body.GetType()) {
    case b2_dynamicBody:
        body.SetTransform(ToB2(pose.position), angle);
        body.SetAwake(true);
        break;
    case b2_staticBody:
        body.SetTransform(ToB2(pose.position), angle);
        WakeAround(body);
        break;
    case b2_kinematicBody:
        if (!dt || !b.stepped) {
            body.SetTransform(ToB2(pose.position), angle);
            body.SetAwake(true);
            break;
        }
        // Swept there over the step, so that what stands in the way is pushed along.
        if (!b.sweeping) {
            // Saved only when no sweep is under way; otherwise the velocity of the first sweep
            // would be kept as the body's own and restored by FinishStep.
            b.savedVelocity = body.GetLinearVelocity();
            b.savedAngularVelocity = body.GetAngularVelocity();
        }
        b.sweeping = true;
        // Tells FinishStep that the transform is the source here, so the solver's nearly equal
        // pose is not written back over it.
        b.followedTransform = true;
        // Distance over time: a target 0.1 away with dt = 0.02 gives a velocity of 5, which covers
        // 0.1 in this step. The turn is wrapped so that it takes the short way: from 170 to -170
        // is 20 degrees, not -340.
        body.SetLinearVelocity(ToB2((pose.position - FromB2(body.GetPosition())) / *dt));
        body.SetAngularVelocity(Mathf::WrapAngle(pose.angle - body.GetAngle() * Mathf::Rad2Deg) * Mathf::Deg2Rad / *dt);
        body.SetAwake(true);
        break;
    }
}

// Sleeping bodies near a static body that was moved would otherwise never notice it.
void PhysicsWorld::WakeAround(b2Body& body) {
    // The contact list still holds the neighbours from before the move, such as a box that stood
    // on the platform, while the area queries below find those at the new place. Both are needed.
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        QueryAdapter wake([](b2Fixture* other) {
            other->GetBody()->SetAwake(true);
            return true;
        });
        world_.QueryAABB(&wake, f->GetAABB(0));
    }
}

void PhysicsWorld::SyncTransforms(std::optional<float> dt) {
    // New objects are built first, so the loops compare against states that already have a body or
    // fixture.
    Prepare();
    for (BodyState* b : bodies_) {
        if (!b->body) continue;
        const Transform& t = b->owner->transform();
        const unsigned long long version = t.version();
        const Transform* parent = t.parent();
        if (version == b->seenVersion && parent == b->seenParent) continue;
        b->seenVersion = version;
        if (parent != b->seenParent) {
            b->seenParent = parent;
            if (const int depth = Depth(t); depth != b->depth) {
                b->depth = depth;
                orderDirty_ = true;
            }
        }
        const Pose pose = WorldPose(t);
        // The version can change without the world pose changing, so the poses are compared too.
        // Skipping equal ones keeps resting bodies asleep and spares kinematic ones a pointless
        // sweep.
        if (!Finite(pose) || SamePose(pose, b->lastPose)) continue;
        b->lastPose = pose;
        PushBody(*b, pose, dt);
    }
    for (ColliderState* c : colliders_) {
        const Collider2D& collider = *c->owner;
        // Looked at before the version test below, since a layer can change on an object that
        // never moves. Refilter makes Box2D ask ShouldCollide again for pairs that already exist.
        if (const int layer = collider.gameObject().layer(); layer != c->layer) {
            c->layer = layer;
            if (c->fixture) c->fixture->Refilter();
        }
        const Transform& t = collider.transform();
        const unsigned long long version = t.version();
        if (version == c->seenVersion && t.parent() == c->seenParent) continue;
        c->seenVersion = version;
        c->seenParent = t.parent();
        if (ResolveHost(*c) != c->hostBody) {
            Attach(*c);
            continue;
        }
        if (c->ownStatic) {
            const Pose pose = WorldPose(t);
            if (Finite(pose) && !SamePose(pose, c->staticPose)) {
                c->ownStatic->SetTransform(ToB2(pose.position), pose.angle * Mathf::Deg2Rad);
                c->staticPose = pose;
                WakeAround(*c->ownStatic);
            }
        }
        // Catches a collider that was moved or scaled relative to its host.
        RebuildFixture(*c, false);
    }
    // The loop may have replaced fixtures or changed hosts, which leaves masses and joints marked;
    // they have to be settled before the solver runs.
    Prepare();
}

void PhysicsWorld::SortBodiesByDepth() {
    orderDirty_ = false;
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
    // Remove finds a body through its index, so the indices must be rewritten after every sort.
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
}

void PhysicsWorld::ApplyActions(float dt) {
    for (BodyState* b : actions_) {
        b->hasAction = false;
        if (!b->body) continue;
        b2Body& body = *b->body;
        // Forces act on dynamic bodies only; on other types the pending force is dropped, not kept
        // for a later change of type.
        if (b->pendingForce != Vector2{} && body.GetType() == b2_dynamicBody) body.ApplyForceToCenter(ToB2(b->pendingForce), true);
        b->pendingForce = {};
        if ((b->movePosition || b->moveRotation) && body.GetType() != b2_staticBody) {
            // SyncTransforms may already have started a sweep in this step, and the true velocity
            // is saved then. The requested move takes over from it, and followedTransform is
            // cleared so that FinishStep writes the result to the transform.
            if (!b->sweeping) {
                b->savedVelocity = body.GetLinearVelocity();
                b->savedAngularVelocity = body.GetAngularVelocity();
            }
            b->sweeping = true;
            b->followedTransform = false;
            // Uses the velocity that covers the gap in one step. On a dynamic body gravity,
            // damping and contacts still act during that step, so it may stop short of the target
            // or off to one side.
            if (b->movePosition) body.SetLinearVelocity(ToB2((*b->movePosition - FromB2(body.GetPosition())) / dt));
            if (b->moveRotation) {
                const float turn = Mathf::WrapAngle(*b->moveRotation - body.GetAngle() * Mathf::Rad2Deg);
                body.SetAngularVelocity(turn * Mathf::Deg2Rad / dt);
            }
            body.SetAwake(true);
        }
        b->movePosition.reset();
        b->moveRotation.reset();
    }
    actions_.clear();
}

void PhysicsWorld::Step(float dt) {
    // Refuses a nested call, and also a zero, negative or NaN dt, by which the sweeps would
    // divide.
    if (stepping_ || !(dt > 0)) return;
    SyncTransforms(dt);
    // Sorted after the sync, which can change depths, and before FinishStep, which relies on the
    // order.
    if (orderDirty_) SortBodiesByDepth();
    ApplyActions(dt);
    stepping_ = true;
    // The two counts are Box2D's velocity and position iterations per step.
    world_.Step(dt, 8, 3);
    stepping_ = false;
    FinishStep();
    restingPiles_.AfterStep(bodies_, world_, dt);
}

void PhysicsWorld::FinishStep() {
    // Parents before children, so that a body under another one keeps its own pose.
    for (BodyState* b : bodies_) {
        if (!b->body) continue;
        b2Body& body = *b->body;
        bool write = false;
        switch (body.GetType()) {
        case b2_dynamicBody:
            write = body.IsAwake();
            break;
        case b2_kinematicBody:
            // A kinematic body that followed its transform is already where the transform says.
            // Others are written only if something moved them: a sweep or a velocity of their own.
            write = !b->followedTransform && body.IsAwake() &&
                    (b->sweeping || body.GetLinearVelocity().LengthSquared() > 0 || body.GetAngularVelocity() != 0);
            break;
        case b2_staticBody:
            break;
        }
        // Comes after the switch, which still needs the sweep flag to decide on writing. The
        // invented velocity lasted for one step only; without this the body would go on past its
        // target.
        if (b->sweeping) {
            body.SetLinearVelocity(b->savedVelocity);
            body.SetAngularVelocity(b->savedAngularVelocity);
            b->sweeping = false;
        }
        b->followedTransform = false;
        b->stepped = true;
        if (write) WriteBack(*b);
    }
}

void PhysicsWorld::WriteBack(BodyState& b) {
    Transform& t = b.owner->transform();
    const b2Vec2 position = b.body->GetPosition();
    // Box2D's angle keeps counting past full turns, so it is wrapped before it is compared with or
    // stored in Euler angles.
    const float angle = WrapDegrees(b.body->GetAngle() * Mathf::Rad2Deg);
    const Vector3 localEuler = t.localEulerAngles();
    float localAngle = angle;
    if (const Transform* parent = t.parent()) {
        // Box2D has no z, so the depth is taken from the transform and handed back with the new x
        // and y.
        const float z = parent->localToWorldMatrix().tz + t.localPosition().z;
        t.SetPosition({position.x, position.y, z});
        // The parent's world angle is taken off again: a body at -170 under a parent at 30 gives
        // -200, which wraps to 160.
        localAngle = WrapDegrees(angle - WorldAngle(*parent));
    } else {
        t.SetLocalPosition({position.x, position.y, t.localPosition().z});
    }
    // A body that slid without turning keeps its angle, and its children their cached poses.
    if (localAngle != localEuler.z) t.SetLocalEulerAngles({localEuler.x, localEuler.y, localAngle});
    // Recorded after the last write to the transform; a version read earlier would make the next
    // sync take this write for an outside edit.
    b.lastPose = {FromB2(position), angle};
    const unsigned long long version = t.version();
    b.seenVersion = version;
    b.seenParent = t.parent();
    // These colliders moved along with the body, so their shapes in its frame are the same.
    // Marking their versions as seen saves the next sync from rebuilding and comparing each shape.
    for (ColliderState* c : b.colliders) {
        const Transform& ct = c->owner->transform();
        c->seenVersion = &ct == &t ? version : ct.version();
        c->seenParent = ct.parent();
    }
}

// ---- contacts -----------------------------------------------------------------------

void PhysicsWorld::BeginContact(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    ColliderState* a = StateOf(fa);
    ColliderState* b = StateOf(fb);
    if (!a || !b) return;
    ContactEvent event{Ref<Collider2D>(a->owner), Ref<Collider2D>(b->owner), fa->IsSensor() || fb->IsSensor(), {}, {}};
    if (!event.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.normal = FromB2(manifold.normal);
        const int count = contact->GetManifold()->pointCount;
        Vector2 sum{};
        // The reported point is the mean of the manifold's points: a box lying flat with points at
        // x = 1 and x = 3 reports x = 2. Without points it stays at zero.
        for (int i = 0; i < count; ++i) sum += FromB2(manifold.points[i]);
        if (count > 0) event.point = sum / static_cast<float>(count);
    }
    contacts_.push_back(std::move(event));
}

// Replaces Box2D's own category filter. It reads the layers cached on the states, so a changed
// layer counts only once SyncTransforms or Attach has copied it over.
bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const ColliderState* a = StateOf(fixtureA);
    const ColliderState* b = StateOf(fixtureB);
    return a && b && matrix_.Collides(a->layer, b->layer);
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<JointState*>(joint->GetUserData().pointer)) {
        // Box2D calls this when a joint goes down with one of its bodies. The hinge is marked
        // again, so a later Prepare can rebuild it once both bodies exist.
        j->joint = nullptr;
        j->dirty = true;
        jointsDirty_ = true;
        dirty_ = true;
    }
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (ColliderState* c = StateOf(fixture)) c->fixture = nullptr;
}

void PhysicsWorld::DispatchContacts() {
    if (contacts_.empty()) return;
    // Moved out first: contacts that handlers cause are added to the emptied member and wait for
    // the next call, and the vector walked here does not change.
    const std::vector<ContactEvent> events = std::move(contacts_);
    contacts_.clear();
    for (const ContactEvent& event : events) {
        auto pairLive = [&event] { return IsLive(event.a.get()) && IsLive(event.b.get()); };
        if (!pairLive()) continue;
        // These plain pointers are used by a handler only just after pairLive has held for both
        // sides, which DeliverToObjects checks before each delivery.
        Collider2D* a = event.a.get();
        Collider2D* b = event.b.get();
        if (event.trigger) {
            DeliverToObjects(event.a, pairLive, [b](Component& c) { c.OnTriggerEnter(*b); });
            DeliverToObjects(event.b, pairLive, [a](Component& c) { c.OnTriggerEnter(*a); });
            continue;
        }
        // Box2D's normal points from A to B, so A is given the reverse and each side sees a normal
        // pointing towards itself. For a ball A on a floor B it is (0, -1), and the ball receives
        // (0, 1).
        const Collision toA{b, &b->gameObject(), b->attachedRigidbody(), -event.normal, event.point, a};
        const Collision toB{a, &a->gameObject(), a->attachedRigidbody(), event.normal, event.point, b};
        DeliverToObjects(event.a, pairLive, [&toA](Component& c) { c.OnCollisionEnter(toA); });
        DeliverToObjects(event.b, pairLive, [&toB](Component& c) { c.OnCollisionEnter(toB); });
    }
}

// ---- settings -----------------------------------------------------------------------

int PhysicsWorld::colliderCount() const {
    // Counts only colliders that have a fixture at the moment; those still waiting for Prepare or
    // shrunk to nothing are left out.
    return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(), [](const ColliderState* c) { return c->fixture; }));
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
    world_.SetGravity(ToB2(gravity));
    // A sleeping body is not simulated and would hang where it is under the new gravity until
    // something touched it.
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!CollisionMatrix::Valid(a) || !CollisionMatrix::Valid(b)) {
        Log::Warning("Physics2D.SetLayerCollision: layers must be 0..31, got ", a, " and ", b);
        return;
    }
    if (matrix_.Collides(a, b) == collide) return;
    matrix_.Set(a, b, collide);
    // Pairs that already exist were filtered under the old setting, so the fixtures on both layers
    // are put through ShouldCollide again.
    for (ColliderState* c : colliders_) {
        if (c->fixture && (c->layer == a || c->layer == b)) c->fixture->Refilter();
    }
}

// ---- queries ------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const b2Fixture& fixture, int layerMask) const {
    // Triggers are never found by queries. The layer is read from the object itself, not from the
    // cached copy, so a change counts here even before the next sync.
    if (fixture.IsSensor()) return false;
    const ColliderState* c = StateOf(&fixture);
    return c && LayerMask(layerMask).Contains(c->owner->gameObject().layer());
}

PhysicsWorld::RayResult PhysicsWorld::Raycast(Vector2 from, Vector2 to, int layerMask) {
    Prepare();
    RayResult best;
    // Box2D does not report a shape that the ray starts inside, so that case is tested separately.
    // The hit is then the start point, with a normal facing back along the ray.
    if (queriesStartInColliders_) {
        if (Collider2D* inside = OverlapPoint(from, layerMask)) {
            best.collider = inside;
            best.point = from;
            best.normal = -(to - from).normalized();
            return best;
        }
    }
    RayAdapter ray([&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        if (!Accepts(*fixture, layerMask)) return -1.0f;  // passes through
        best = {StateOf(fixture)->owner, FromB2(point), FromB2(normal), fraction};
        // Box2D reports fixtures in no particular order. Returning the fraction shortens the ray
        // to this hit, so a later report can only be nearer and the last one stored is the
        // nearest.
        return fraction;  // only nearer hits from now on
    });
    world_.RayCast(&ray, ToB2(from), ToB2(to));
    return best;
}

std::vector<Collider2D*> PhysicsWorld::Overlap(QueryShape kind, Vector2 center, Vector2 halfSize, float angleDeg, int layerMask,
                                               bool firstOnly) {
    Prepare();
    std::vector<Collider2D*> found;
    b2PolygonShape box;
    b2CircleShape circle;
    const b2Shape* query = nullptr;
    // Shrunk a hair so that shapes which only touch do not count.
    if (kind == QueryShape::Box) {
        // A box of half size 0.5 flush against a wall becomes 0.4999, leaving a gap of 0.0001,
        // more than the slack in ShapesOverlap, so it does not count. The lower bound keeps a
        // zero-sized query a valid polygon.
        const float hx = std::max(std::fabs(halfSize.x) - kTouchTolerance, kTouchTolerance * 0.5f);
        const float hy = std::max(std::fabs(halfSize.y) - kTouchTolerance, kTouchTolerance * 0.5f);
        box.SetAsBox(hx, hy);
        query = &box;
    } else {
        circle.m_radius = std::max(std::fabs(halfSize.x) - kTouchTolerance, 0.0f);
        query = &circle;
    }
    const b2Transform placed(ToB2(center), b2Rot(angleDeg * Mathf::Deg2Rad));
    b2AABB area;
    query->ComputeAABB(&area, placed, 0);
    QueryAdapter collect([&](b2Fixture* fixture) {
        if (!Accepts(*fixture, layerMask)) return true;
        // The area query works on enlarged bounding boxes and also reports near misses, so the
        // exact test decides.
        if (!ShapesOverlap(*query, placed, *fixture->GetShape(), fixture->GetBody()->GetTransform())) return true;
        found.push_back(StateOf(fixture)->owner);
        // Each collider has a single fixture with a single bounding box, so none is found twice.
        // With firstOnly the search ends at whichever match Box2D reports first, not at the
        // nearest.
        return !firstOnly;
    });
    world_.QueryAABB(&collect, area);
    return found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) {
    Prepare();
    Collider2D* found = nullptr;
    const b2Vec2 p = ToB2(point);
    b2AABB area;
    // The search area is padded slightly so that it is not a box of no size; TestPoint on the
    // exact point still decides.
    area.lowerBound = p - b2Vec2(kTouchTolerance, kTouchTolerance);
    area.upperBound = p + b2Vec2(kTouchTolerance, kTouchTolerance);
    QueryAdapter test([&](b2Fixture* fixture) {
        if (!Accepts(*fixture, layerMask) || !fixture->TestPoint(p)) return true;
        found = StateOf(fixture)->owner;
        // Ends the query at the first match, so where several colliders cover the point, which one
        // is returned is not defined.
        return false;
    });
    world_.QueryAABB(&test, area);
    return found;
}

}  // namespace velmora::detail
