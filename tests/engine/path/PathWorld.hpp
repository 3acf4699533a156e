#pragma once
// A small physics level for the path tests: an engine with physics, boxes on the map
// layer, a graph over them and a walking body the size of the hero.
#include <string>

#include "engine/core/Core.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace velmora::testing {

inline constexpr int kMapLayer = 8;
inline constexpr int kStickmanLayer = 12;

class PathWorld {
public:
    PathWorld() { engine.AddSystem<PhysicsSystem>(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // A box of the level, centred at `center`, on the map layer unless told otherwise.
    BoxCollider2D& Box(const std::string& name, Vector2 center, Vector2 size, int layer = kMapLayer) {
        GameObject& object = scene().CreateObject(name);
        object.SetLayer(layer);
        object.transform().SetPosition({center.x, center.y, 0});
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }

    // A floor 120 wide whose top is at y = 0.
    BoxCollider2D& Floor() { return Box("Floor", {0, -5}, {120, 10}); }

    // A graph of 1-unit cells over x -60..60, y -15..55, for a body 10 tall and 3 wide.
    GridGraph& Graph() {
        GameObject& object = scene().CreateObject("Path");
        GridGraph& graph = object.AddComponent<GridGraph>();
        graph.center = {0, 20};
        graph.cellSize = 1;
        graph.width = 120;
        graph.height = 70;
        graph.obstacleMask = LayerBit(kMapLayer);
        graph.movement.clearanceHeight = 10;
        graph.movement.clearanceWidth = 3;
        graph.movement.maxStepUp = 1;
        graph.movement.maxDrop = 30;
        graph.movement.maxJumpGap = 3;
        graph.movement.maxJumpRise = 4;
        graph.scanOnStart = false;
        return graph;
    }

    Engine engine;
};

}  // namespace velmora::testing
