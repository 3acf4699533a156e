#pragma once
// The hero's walk to the goal around the path follower: it switches the follower on once the
// hero stands on solid ground, picks the running or the jumping animation from what lies
// under and ahead of the hero, holds it on rising slopes, nudges it when it is stuck, and
// reports reaching the princess or the chest, a death in lava or by a bomb, and a fall into
// a hole.
#include "engine/core/Core.hpp"

namespace velmora {

class Stickman;
class StickmanAnim;
class Rigidbody2D;
class BoxCollider2D;

class StickmanFindPath : public Component {
public:
    Ref<Stickman> s;
    Ref<StickmanAnim> anim;
    Ref<Rigidbody2D> rigidbodyStickman;
    Ref<BoxCollider2D> bodyCollider;
    bool isStartMoving = false;  // the walk is on
    bool isSetAstar = false;     // ground was found and the follower switched on
    bool isCollision = true;     // lava and bombs count even for a hero marked not alive
    bool isMap = false;          // standing on a wall or a pin
    bool isRock = false;         // standing on rock
    bool isNotObject = false;    // a wall ahead while standing on nothing solid
    int layerMask = 0;           // Map, Wall, Metaballs
    int layerWall = 0;           // Map, Metaballs
    Vector3 currentPos;
    Vector3 lastPos;
    float timeForce = 0.3f;  // countdown of the stuck test, seconds

    Event<> OnStickmanMeet;
    Event<> OnStickmanDie;
    Event<> OnStickmanDieBomb;

    void SetStart(bool start) { isStartMoving = start; }
    void SetCollision(bool collision) { isCollision = collision; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(const Collider2D& other) override;

private:
    // +x when the hero's x scale is exactly 1, else -x.
    Vector2 Forward() const;
    void CheckGround(Vector2 center, Vector2 half);
    void ClassifyGround(Vector2 center, Vector2 half, Vector2 lowerLeft);
    void FollowSlope(Vector2 center, Vector2 half);
    void PickAnimation();
    void PushWhenStuck();
    void StopWalk();
    void DieOnContact();
};

}  // namespace velmora
