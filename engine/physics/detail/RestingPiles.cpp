/*
 * Sends whole groups of slow bodies to sleep after a physics step. AfterStep ages each awake
 * body's restTime and numbers the awake bodies, then on some steps merges those numbers along
 * contacts and joints and sleeps the groups in which every member rests. The groups are a
 * union-find forest in parent_, indexed by BodyState::node, so both hold for one pass only.
 */
#include "engine/physics/detail/RestingPiles.hpp"

#include <cmath>

#include "engine/math/Vector.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora::detail {

namespace {

BodyState* StateOf(const b2Body& body) {
    return reinterpret_cast<BodyState*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

bool Awake(const b2Body& body) { return body.GetType() != b2_staticBody && body.IsAwake(); }

// A body without a threshold lets its group sleep only if nothing can move it by itself:
// a kinematic body standing still. A dynamic one is left to Box2D's rule, and so its group.
bool Rests(const BodyState& state) {
    const b2Body& body = *state.body;
    if (state.owner->sleepThreshold() > 0) return state.restTime >= RestingPiles::kTimeToSleep;
    return body.GetType() == b2_kinematicBody && body.GetLinearVelocity().LengthSquared() == 0 && body.GetAngularVelocity() == 0;
}

}  // namespace

void RestingPiles::AfterStep(const std::vector<BodyState*>& bodies, b2World& world, float dt) {
    bool anyReady = false;
    nodes_.clear();
    for (BodyState* state : bodies) {
        // Cleared first, so a body skipped below keeps no index from an earlier pass; Join turns
        // away negative nodes.
        state->node = -1;
        if (!state->body || !Awake(*state->body)) {
            state->restTime = 0;
            continue;
        }
        if (const float threshold = state->owner->sleepThreshold(); threshold > 0) {
            const b2Body& body = *state->body;
            const bool still = body.GetLinearVelocity().Length() < threshold &&
                               std::fabs(body.GetAngularVelocity()) * Mathf::Rad2Deg < kStillTurning;
            // One step at or above either limit starts the count again. With dt 0.02, about 25
            // slow steps in a row are needed to reach 0.5 seconds.
            state->restTime = still ? state->restTime + dt : 0;
            anyReady = anyReady || state->restTime >= kTimeToSleep;
        }
        state->node = static_cast<int>(nodes_.size());
        nodes_.push_back(state);
    }
    // The countdown moves only on steps where some body is ready. It starts at 0, so the first
    // such step groups at once and the next grouping comes on the fifth ready step after it.
    if (!anyReady || --stepsToGrouping_ > 0) return;
    stepsToGrouping_ = kStepsBetweenGroupings;

    parent_.resize(nodes_.size());
    for (std::size_t i = 0; i < parent_.size(); ++i) parent_[i] = static_cast<int>(i);
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        Join(*c->GetFixtureA()->GetBody(), *c->GetFixtureB()->GetBody());
    }
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) Join(*j->GetBodyA(), *j->GetBodyB());

    groupRests_.assign(nodes_.size(), 1);
    groupHasThreshold_.assign(nodes_.size(), 0);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const int root = Root(static_cast<int>(i));
        groupRests_[root] = groupRests_[root] && Rests(*nodes_[i]);
        groupHasThreshold_[root] = groupHasThreshold_[root] || nodes_[i]->owner->sleepThreshold() > 0;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const int root = Root(static_cast<int>(i));
        // A group in which no body has a threshold is left to Box2D's own rule.
        if (!groupRests_[root] || !groupHasThreshold_[root]) continue;
        nodes_[i]->body->SetAwake(false);
        // Once woken, the body must be slow for the full time again.
        nodes_[i]->restTime = 0;
    }
}

int RestingPiles::Root(int node) {
    while (parent_[node] != node) {
        // Halves the path while climbing: in the chain 0, 1, 2, 3, node 0 is hung on 2 and the
        // walk goes on from there.
        parent_[node] = parent_[parent_[node]];
        node = parent_[node];
    }
    return node;
}

void RestingPiles::Join(const b2Body& a, const b2Body& b) {
    if (!Awake(a) || !Awake(b)) return;  // Box2D's groups do not reach across static bodies either
    const BodyState* sa = StateOf(a);
    const BodyState* sb = StateOf(b);
    if (!sa || !sb || sa->node < 0 || sb->node < 0) return;
    parent_[Root(sa->node)] = Root(sb->node);
}

}  // namespace velmora::detail
