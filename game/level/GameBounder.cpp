/*
 * Creates four static box walls as children of this object, then measures the main camera's view
 * once and sizes and places the walls around it. Nothing here runs after Awake, so a camera that
 * later moves or zooms does not take the walls along.
 */
#include "game/level/GameBounder.hpp"

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/level/GameUtils.hpp"

namespace velmora {

Transform& GameBounder::CreateWall(const char* name) {
    GameObject& wall = gameObject().CreateChild(name);
    wall.AddComponent<BoxCollider2D>();
    wall.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    wall.SetLayer(kWallLayer);
    wall.SetTag("Wall");
    return wall.transform();
}

void GameBounder::Awake() {
    Transform& top = CreateWall("TopCollider");
    Transform& bottom = CreateWall("BottomCollider");
    Transform& right = CreateWall("RightCollider");
    Transform& left = CreateWall("LeftCollider");
    topCollider = &top;
    bottomCollider = &bottom;
    rightCollider = &right;
    leftCollider = &left;

    // Without a main camera the walls are centred on the world origin, and the size comes from the
    // default view.
    const Camera* camera = Camera::main();
    cameraPos = camera ? camera->transform().position() : Vector3{};
    screenSize = GameUtils::GetScreenWorldSize();

    // Each wall sits four thicknesses beyond the edge: with the default thickness its inner
    // face is 14 units outside the view, so an arrow is off screen well before it stops.
    right.SetLocalScale({colDepth, screenSize.y * 2, colDepth});
    // The scale has to be set before the position, which reads it: with a thickness of 4 the
    // centre lies 4 * 4 = 16 beyond the edge, and half the thickness brings the inner face to 14.
    right.SetPosition({cameraPos.x + screenSize.x + right.localScale().x * 4, cameraPos.y, zPosition});
    left.SetLocalScale({colDepth, screenSize.y * 2, colDepth});
    left.SetPosition({cameraPos.x - screenSize.x - left.localScale().x * 4, cameraPos.y, zPosition});
    top.SetLocalScale({screenSize.x * 2, colDepth, colDepth});
    top.SetPosition({cameraPos.x, cameraPos.y + screenSize.y + top.localScale().y * 4, zPosition});
    bottom.SetLocalScale({screenSize.x * 2, colDepth, colDepth});
    bottom.SetPosition({cameraPos.x, cameraPos.y - screenSize.y - bottom.localScale().y * 4, zPosition});
}

}  // namespace velmora
