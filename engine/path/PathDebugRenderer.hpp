#pragma once
// A debugging aid: draws the path of the PathFollower on its object while the follower's
// `drawDebug` is set (a line along the waypoints, a dot on each, coloured by how it is
// reached), and, when `showGraph` is set, a mark on every standing cell of the active graph.
#include "engine/render/Renderer.hpp"

namespace velmora {

class PathDebugRenderer : public Renderer {
public:
    bool showGraph = false;
    float lineWidth = 0.25f;  // world units
    Color walkColor = Color::FromBytes(80, 220, 120);
    Color jumpColor = Color::FromBytes(255, 170, 40);
    Color dropColor = Color::FromBytes(80, 160, 255);
    Color cellColor = Color::FromBytes(255, 255, 255, 70);

    PathDebugRenderer() { sortingOrder = 1000; }  // over the level it explains

    void Draw(RenderContext& context) override;
};

}  // namespace velmora
