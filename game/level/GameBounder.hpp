#pragma once
// Four invisible walls tagged "Wall" just outside the visible area, so that an arrow that
// misses everything still comes to rest and reports its landing.
#include "engine/core/Core.hpp"

namespace velmora {

class GameBounder : public Component {
public:
    static constexpr int kWallLayer = 15;

    float colDepth = 4;
    float zPosition = 0;
    Vector2 screenSize;
    Ref<Transform> topCollider, bottomCollider, leftCollider, rightCollider;
    Vector3 cameraPos;

    void Awake() override;

private:
    Transform& CreateWall(const char* name);
};

}  // namespace velmora
