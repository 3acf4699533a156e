#pragma once
// One arrow in flight: nose along its velocity, gone once off the play area for 2 s, and
// a landing in a pin, rock, liquid, wall or moving wall reported to the hero; an arrow gone
// off the play area is reported as a miss.
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace velmora {

class Stickman;
class ParticleSystem;
class BoxCollider2D;
class Rigidbody2D;
class TrailRenderer;

class Arrow : public Component {
public:
    bool flying = false;
    Ref<Stickman> shooter;
    std::vector<ShapeList> skins;  // the drawn look of each skin, nose along +x
    std::vector<Ref<ParticleSystem>> impact_hit;
    std::vector<Vector2> boxsize;
    std::vector<float> destroyTimeOnContact;
    float aliveTime = 0;
    int skinid = 0;
    bool isNail = false;
    bool isWall = false;
    bool isMoving = true;
    bool isCollision = false;

    void Shoot(Vector3 position, Vector3 direction, float maxVelocity, float multiplier, Color color, Stickman* by);
    void SetArrowSkin(int id);
    bool CheckOutOfBox() const;
    void CheckOverArrow(bool nail, bool wall);
    void ImpactHit();

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void LandInPin(GameObject& pin);
    // A pin (a piece tagged "Nail") the arrow's tip touches now, if any.
    GameObject* PinAtTip() const;
    void Stop();
    void StickInWall(GameObject& wall, bool moving);
    void DestroyAfterContact();
    Rigidbody2D* body() const;
    void DisableCollider();
};

}  // namespace velmora
