#pragma once
// Builders of the aiming and pin pieces that levels put together: the guide-line drawer
// with its dots, the arrow, the sliding and the rotating pin, and the drag line with the
// screen-covering touch area that drives the hero.
#include <memory>

#include "engine/core/Core.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/tween/AnimationCurve.hpp"

namespace velmora {

class Canvas;
class DragScreen;
class LineRenderer;
class ParticleSystem;
class PlayerController;

// The guide-line drawer (the level controller's `lineDrawerPrefab`): 20 round dots, hidden.
std::shared_ptr<const Prefab> MakeGuideLineDrawerPrefab();

// How an arrow template looks and how long it stays once it has landed.
struct ArrowLook {
    Color shaft = Color::FromBytes(120, 78, 40);
    Color head = Color::FromBytes(70, 74, 82);
    Color fletching = Color::FromBytes(214, 48, 49);
    float length = 3.0f;           // world units, nose to nock
    float stayAfterContact = 2.5f; // seconds; longer than a pin's 1.2 s slide, which the arrow runs
};
// An arrow: its look on a ShapeRenderer (nose along +x), a box collider, a rigid body at
// 2.5 times the world's gravity (what the guide line predicts), a trail and an impact effect.
std::shared_ptr<const Prefab> MakeArrowPrefab(const std::string& name, const ArrowLook& look = {});

// What every arrow template shares, whatever its skin.
struct ArrowBody {
    ShapeList skin;          // nose along +x
    float length = 3;        // nose to nock
    Vector2 tipSize{1.2f, 0.3f};
    float trailTime = 0.25f;
    float trailWidth = 0.22f;
    int impactBurst = 12;
    Color impactColour = Color::White();
};
// Builds the drawn arrow, its collider, body, trail and (inactive) impact effect on `root`;
// returns the impact effect for the Arrow's per-skin list.
ParticleSystem& BuildArrowBody(GameObject& root, const ArrowBody& body);

// A pin as a level places it. Positions are local to the pin's parent; angles in degrees.
struct PinSettings {
    Vector3 position;              // rotate: where the handle (the pivot) stands; slide pins stand at `start`
    Vector3 start;                 // slide: position before the move; rotate: Euler angles before the swing
    Vector3 target;                // after the move (or swing)
    bool moveBack = false;         // slides (or swings) back on the next hit, for ever
    bool notSetAstar = false;      // has nothing to do with the path graph
    float duration = 0.5f;         // seconds the tween takes
    AnimationCurve curve = AnimationCurve::EaseInOut();
    float length = 12;             // bar length, world units, along the pin's local x
    float thickness = 0.8f;
    float angle = 0;               // slide pins: the bar's turn (the handle end points along local +x)
};

// Builds a pin onto `root` (tag "Nail", layer Map, kinematic body, box collider, tween).
// Sliding pin: the bar is centred on the object, the handle at its +x end. A back-and-forth
// pin's handle keeps a collider of its own, so that it can be struck again once its bar has
// let go.
void BuildNail(GameObject& root, const PinSettings& settings);
// Rotating pin: it turns about its handle, at the object's origin; the bar runs along +x.
void BuildNailRotate(GameObject& root, const PinSettings& settings);
std::shared_ptr<const Prefab> MakeNailPrefab(const PinSettings& settings);
std::shared_ptr<const Prefab> MakeNailRotatePrefab(const PinSettings& settings);

// The drag line (hidden until a press) with its two end circles, in the world.
struct DragLine {
    LineRenderer& line;
    Transform& startCircle;
    Transform& endCircle;
};
DragLine MakeDragLine(Scene& scene);

// The whole aiming input of a level: a screen-covering touch area on `canvas` (or on a
// canvas of its own when none is given), the drag line and the controller wired to both.
// The level controller gives it its hero (`archer`) after spawning.
PlayerController& MakeAimControl(Scene& scene, Canvas* canvas = nullptr);

}  // namespace velmora
