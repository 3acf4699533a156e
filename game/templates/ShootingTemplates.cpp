/*
 * Builds the objects of shooting in code: arrows, the pins they strike, the dots of the guide
 * line, the drag line and the aim control. The Make...Prefab functions only store their settings;
 * the building runs when the prefab is given a root. A pin's settings become one PinOutline, from
 * which both its look and its struck shape are made, while a plainer box serves as its body; a
 * disabled tween is then handed to the pin's component. MakeAimControl needs no prefab: it creates
 * its objects in the scene and wires them to the controller.
 */
#include "game/templates/ShootingTemplates.hpp"

#include "game/shooting/KeyboardAim.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/TweenRotation.hpp"
#include "engine/ui/UI.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/DragScreen.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/shooting/TrajectoryPredictor.hpp"

namespace velmora {

namespace {

constexpr int kMapLayer = 8;
constexpr int kGuideDots = 20;
constexpr float kDotRadius = 0.5f;

// Pins are brass bars with a ring to pull them by.
constexpr Color kPinBar = Color::FromBytes(236, 178, 46);
constexpr Color kPinEdge = Color::FromBytes(150, 98, 18);
constexpr Color kPinShine = Color::FromBytes(255, 231, 150);

// The pin as drawn, in its own space: a bar with a dark edge all round (its ends rounded) and a
// ring to pull it by. The look and the shape arrows strike are both made from it.
struct PinOutline {
    float barFrom, barTo;  // the bar's ends along local x
    float handleAt;        // the ring's centre along local x
    float thickness;

    // For a thickness of 1 the edge is 0.18, the gold ring reaches 1.35, the ring with its edge
    // 1.53, and the bar with its edge is 0.68 to either side of its axis.
    float Edge() const { return thickness * 0.18f; }
    float Ring() const { return thickness * 1.35f; }                 // the gold ring's outer radius
    float RingOutside() const { return Ring() + Edge(); }            // with its dark edge
    float BarHalfHeight() const { return thickness * 0.5f + Edge(); }  // with its dark edge; also the ends' radius
};

void AddPinLook(GameObject& root, const PinOutline& pin) {
    auto& look = root.AddComponent<ShapeRenderer>();
    look.sortingLayerName = "Foreground";
    const float thickness = pin.thickness, edge = pin.Edge();
    const Rect bar{pin.barFrom, -thickness * 0.5f, pin.barTo - pin.barFrom, thickness};
    // Shapes are added from back to front: the dark edge, the bar, then the shine. The dark
    // rectangle is twice BarHalfHeight tall, so using that as its corner radius turns its ends
    // into half circles.
    look.Add(Shape::MakeRoundedRect({bar.x - edge, bar.y - edge, bar.width + 2 * edge, bar.height + 2 * edge}, pin.BarHalfHeight(),
                                    kPinEdge));
    look.Add(Shape::MakeRoundedRect(bar, thickness * 0.5f, kPinBar));
    look.Add(Shape::MakeLine({pin.barFrom + thickness * 0.5f, thickness * 0.18f}, {pin.barTo - thickness * 0.5f, thickness * 0.18f},
                             thickness * 0.22f, kPinShine));
    const float ring = pin.Ring();
    const float hole = ring * 0.48f;
    // The dark ring is wider than the gold one on both sides, so an edge shows around the hole
    // too. At thickness 1 it spans 0.468 to 1.53 and the gold 0.648 to 1.35.
    look.Add(Shape::MakeArc({pin.handleAt, 0}, hole - edge, pin.RingOutside(), 0, 360, kPinEdge));
    look.Add(Shape::MakeArc({pin.handleAt, 0}, hole, ring, 0, 360, kPinBar));
    look.Add(Shape::MakeArc({pin.handleAt, 0}, ring * 0.62f, ring * 0.86f, 100, 170, kPinShine));
}

// What an arrow strikes of a pin is all that is drawn of it: the bar with its edge and rounded
// ends, and the ring (its small hole included). These shapes stand on a layer only arrows
// meet, so liquids, chests, monsters and the path still meet the bar alone. Returns the bar's
// shapes and the ring's.
struct PinStruckShape {
    std::vector<Ref<Collider2D>> bar;
    Ref<Collider2D> ring;
};

// Rebuilds the drawn outline from a box and two end circles. A bar from -5 to 5 with thickness 1
// gets circles of radius 0.68 at -4.5 and 4.5, which reach 5.18 either way, just as the dark edge
// does, and a 9 by 1.36 box between them.
PinStruckShape AddPinStruckShape(GameObject& root, const PinOutline& pin) {
    GameObject& outline = root.CreateChild("Outline");
    outline.SetTag("Nail");
    outline.SetLayer(LayerMask::NameToLayer("PinShape"));
    PinStruckShape shape;
    const float cap = pin.BarHalfHeight();
    const float capFrom = pin.barFrom + pin.thickness * 0.5f, capTo = pin.barTo - pin.thickness * 0.5f;
    // A bar no longer than it is thick has no straight middle, and a box there would have no width
    // or a negative one; the end circles cover it alone.
    if (capTo > capFrom) {
        auto& middle = outline.AddComponent<BoxCollider2D>();
        middle.SetSize({capTo - capFrom, 2 * cap});
        middle.SetOffset({(capFrom + capTo) * 0.5f, 0});
        shape.bar.emplace_back(&middle);
    }
    for (const float end : {capFrom, capTo}) {
        auto& round = outline.AddComponent<CircleCollider2D>();
        round.SetRadius(cap);
        round.SetOffset({end, 0});
        shape.bar.emplace_back(&round);
    }
    auto& ring = outline.AddComponent<CircleCollider2D>();
    ring.SetRadius(pin.RingOutside());
    ring.SetOffset({pin.handleAt, 0});
    // Kept apart from the bar because BuildNail lets the ring go in one case and keeps it solid in
    // the other.
    shape.ring = &ring;
    return shape;
}

// The box is the bare bar, without dark edge or ring. Being kinematic, the body is not pushed by
// gravity or by what leans on it, so the pin moves only when something moves it.
void AddPinBody(GameObject& root, Vector2 size, Vector2 offset) {
    root.SetTag("Nail");
    root.SetLayer(kMapLayer);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetOffset(offset);
}

// TweenT is TweenPosition for sliding pins and TweenRotation for turning ones, and rest is a
// position or angles to match. Both ends begin at rest, so the tween as built leads nowhere; the
// real end is passed to the pin's component as its target.
template <typename TweenT>
TweenT& AddPinTween(GameObject& root, const PinSettings& settings, Vector3 rest) {
    auto& tween = root.AddComponent<TweenT>();
    tween.duration = settings.duration;
    tween.curve = settings.curve;
    tween.from = rest;
    tween.to = rest;
    tween.SetEnabled(false);  // the pin starts it when struck
    return tween;
}

}  // namespace

std::shared_ptr<const Prefab> MakeGuideLineDrawerPrefab() {
    return std::make_shared<Prefab>("GuideLineDrawer", [](GameObject& root) {
        auto& drawer = root.AddComponent<GuideLineDrawer>();
        for (int i = 0; i < kGuideDots; ++i) {
            GameObject& dot = root.CreateChild("Dot" + std::to_string(i));
            auto& look = dot.AddComponent<ShapeRenderer>();
            look.sortingLayerName = "Foreground";
            look.sortingOrder = 50;
            // Drawn first and 0.09 larger, so it shows as a dark rim that keeps the white dot
            // visible on a bright background.
            look.Add(Shape::MakeCircle({}, kDotRadius + 0.09f, Color::FromBytes(40, 40, 48, 90)));
            look.Add(Shape::MakeCircle({}, kDotRadius, Color::White()));
            dot.SetActive(false);
            drawer.dots.emplace_back(&dot.transform());
        }
    });
}

// Builds what an arrow has apart from its behaviour component, which the caller adds. The arrow
// points along local x with its centre at the origin, so its tip is at half its length. The impact
// effect is returned so that the caller can give it to that component.
ParticleSystem& BuildArrowBody(GameObject& root, const ArrowBody& look) {
    const float half = look.length * 0.5f;
    root.SetLayer(LayerMask::NameToLayer("Arrow"));
    auto& drawn = root.AddComponent<ShapeRenderer>();
    drawn.sortingLayerName = "Characters";
    drawn.shapes = look.skin;

    // Only the front part touches things: the arrow leaves the hero's hand with its
    // nock still inside the hero, and sticks in what it strikes with the shaft out.
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(look.tipSize);
    // Puts the front of the box at the tip: with a length of 4 and a tip size of 1.6 the offset is
    // 1.2 and the box covers x from 0.4 to 2.
    box.SetOffset({half - look.tipSize.x * 0.5f, 0});
    auto& body = root.AddComponent<Rigidbody2D>();
    // The scale is the predictor's own constant; change it there, so that the guide and the flight
    // keep the same gravity. Any drag here would bend the arrow off a plain parabola.
    body.SetGravityScale(TrajectoryPredictor::kArrowGravityScale);
    body.SetDrag(0);
    body.SetAngularDrag(0);
    body.SetFreezeRotation(true);
    body.SetMass(0.1f);

    GameObject& trailObject = root.CreateChild("Trail");
    trailObject.transform().SetLocalPosition({-half * 0.5f, 0, 0});
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    trail.sortingLayerName = "Characters";
    trail.sortingOrder = -101;
    trail.time = look.trailTime;
    trail.startWidth = look.trailWidth;
    trail.endWidth = 0;
    trail.minVertexDistance = 0.2f;

    GameObject& impactObject = root.CreateChild("Impact");
    impactObject.transform().SetLocalPosition({half, 0, 0});
    auto& impact = impactObject.AddComponent<ParticleSystem>();
    impact.sortingLayerName = "Foreground";
    impact.loop = false;
    // The effect neither loops nor starts by itself, and its object is inactive, so it has to be
    // switched on and played at a hit. All its particles then come at time 0, as the steady rate
    // is zero.
    impact.playOnAwake = false;
    impact.duration = 0.3f;
    impact.rateOverTime = 0;
    impact.bursts = {{0, look.impactBurst}};
    impact.startLifetime = {0.2f, 0.45f};
    impact.startSpeed = {4, 9};
    impact.startSize = {0.2f, 0.5f};
    impact.spreadAngle = 360;
    impact.startColor = Color::FromBytes(255, 240, 190);
    impact.startColor2 = look.impactColour;
    impactObject.SetActive(false);
    return impact;
}

std::shared_ptr<const Prefab> MakeArrowPrefab(const std::string& name, const ArrowLook& look) {
    return std::make_shared<Prefab>(name, [look](GameObject& root) {
        const float half = look.length * 0.5f;
        ArrowBody body;
        body.length = look.length;
        // The head and fletching have fixed sizes, so a longer arrow only gets a longer shaft. At
        // a length of 4 the shaft runs from -1.9 to 1.5 and the head's notch is at 1.42, so the
        // shaft's end is hidden under the head.
        body.skin.push_back(Shape::MakeLine({-half + 0.1f, 0}, {half - 0.5f, 0}, 0.16f, look.shaft));
        body.skin.push_back(Shape::MakePolygon({{half, 0}, {half - 0.7f, 0.3f}, {half - 0.58f, 0}, {half - 0.7f, -0.3f}}, look.head));
        body.skin.push_back(Shape::MakePolygon({{-half, 0.34f}, {-half + 0.7f, 0.34f}, {-half + 0.95f, 0.04f}, {-half + 0.25f, 0.04f}},
                                               look.fletching));
        body.skin.push_back(Shape::MakePolygon({{-half, -0.34f}, {-half + 0.7f, -0.34f}, {-half + 0.95f, -0.04f}, {-half + 0.25f, -0.04f}},
                                               look.fletching));
        body.tipSize = {look.length * 0.4f, 0.3f};
        body.impactBurst = 10;
        body.impactColour = look.head;
        ParticleSystem& impact = BuildArrowBody(root, body);

        auto& arrow = root.AddComponent<Arrow>();
        // These lists hold one entry each, for the single look this prefab has. The skin and tip
        // size are the same values the body was built from, so the two agree.
        arrow.skins = {body.skin};
        arrow.boxsize = {body.tipSize};
        arrow.destroyTimeOnContact = {look.stayAfterContact};
        arrow.impact_hit = {Ref<ParticleSystem>(&impact)};
    });
}

void BuildNail(GameObject& root, const PinSettings& settings) {
    const float half = settings.length * 0.5f;
    root.transform().SetLocalPosition(settings.start);
    root.transform().SetLocalEulerAngles({0, 0, settings.angle});
    // The ring sits just past the bar's right end and overlaps it. With length 10 and thickness 1
    // the bar ends at 5, the ring's centre is at 6.1 and its gold starts at 4.75.
    const float handleAt = half + settings.thickness * 1.1f;
    const PinOutline outline{-half, half, handleAt, settings.thickness};
    AddPinLook(root, outline);
    AddPinBody(root, {settings.length, settings.thickness}, {});
    const PinStruckShape struck = AddPinStruckShape(root, outline);
    if (settings.moveBack) {
        // The bar lets go of everything at its first hit; the ring stays solid, so the pin
        // can be struck again and slide back.
        GameObject& handle = root.CreateChild("Handle");
        handle.SetTag("Nail");
        handle.SetLayer(kMapLayer);
        handle.transform().SetLocalPosition({handleAt, 0, 0});
        // The gold ring's diameter plus 0.3: a side of 3 at thickness 1.
        const float ring = settings.thickness * 1.35f * 2 + 0.3f;
        handle.AddComponent<BoxCollider2D>().SetSize({ring, ring});
    }
    auto& tween = AddPinTween<TweenPosition>(root, settings, settings.start);
    auto& nail = root.AddComponent<Nail>();
    nail.tween = &tween;
    nail.start = settings.start;
    nail.target = settings.target;
    nail.isMoveBack = settings.moveBack;
    nail.isNotSetAstar = settings.notSetAstar;
    // The drawn bar lets arrows through with the bar; a back-and-forth pin's ring stays to
    // be struck again, with its handle.
    nail.outline = struck.bar;
    if (!settings.moveBack) nail.outline.push_back(struck.ring);
}

void BuildNailRotate(GameObject& root, const PinSettings& settings) {
    root.transform().SetLocalPosition(settings.position);
    // Here start and target are angles and the place comes from position, whereas BuildNail takes
    // start and target as places and its tilt from angle.
    root.transform().SetLocalEulerAngles(settings.start);
    // The ring is at the origin, so the pin turns about it. With length 8 and thickness 1 the bar
    // runs from 1.1 to 9.1, and its box is centred at 5.1.
    const float from = settings.thickness * 1.1f;
    const PinOutline outline{from, from + settings.length, 0, settings.thickness};
    AddPinLook(root, outline);
    AddPinBody(root, {settings.length, settings.thickness}, {from + settings.length * 0.5f, 0});
    AddPinStruckShape(root, outline);  // it swings whole and never lets arrows through
    auto& tween = AddPinTween<TweenRotation>(root, settings, settings.start);
    auto& pin = root.AddComponent<NailRotate>();
    pin.tween = &tween;
    pin.start = settings.start;
    pin.target = settings.target;
    pin.isRotateBack = settings.moveBack;
}

// The settings are captured by value, so later changes to the caller's copy do not reach pins made
// from this prefab.
std::shared_ptr<const Prefab> MakeNailPrefab(const PinSettings& settings) {
    return std::make_shared<Prefab>("Nail", [settings](GameObject& root) { BuildNail(root, settings); });
}

std::shared_ptr<const Prefab> MakeNailRotatePrefab(const PinSettings& settings) {
    return std::make_shared<Prefab>("NailRotate", [settings](GameObject& root) { BuildNailRotate(root, settings); });
}

// The circles are children of the line's object, so switching that one object on or off shows or
// hides all three together. The scene owns them; the result only refers to them.
DragLine MakeDragLine(Scene& scene) {
    GameObject& lineObject = scene.CreateObject("DragLine");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.sortingLayerName = "UpOfUp";
    line.useWorldSpace = true;
    line.startWidth = 0.45f;
    line.endWidth = 0.2f;
    line.SetColors(Color(1, 1, 1, 0.75f), Color(1, 1, 1, 0.45f));
    line.SetPositionCount(1);

    auto makeCircle = [&](const char* name, float radius) -> Transform& {
        GameObject& circle = lineObject.CreateChild(name);
        auto& look = circle.AddComponent<ShapeRenderer>();
        look.sortingLayerName = "UpOfUp";
        look.sortingOrder = 1;
        look.Add(Shape::MakeCircle({}, radius, Color(1, 1, 1, 0.25f)));
        look.Add(Shape::MakeCircleOutline({}, radius, 0.18f, Color::White()));
        look.Add(Shape::MakeCircle({}, radius * 0.3f, Color::White()));
        return circle.transform();
    };
    Transform& startCircle = makeCircle("StartCircle", 1.1f);
    Transform& endCircle = makeCircle("EndCircle", 0.8f);
    lineObject.SetActive(false);  // shown from a press to its release
    return {line, startCircle, endCircle};
}

// With a null canvas it makes one of its own at order -100; a canvas passed in keeps its own
// order, so the caller must see that buttons still come before the drag panel.
PlayerController& MakeAimControl(Scene& scene, Canvas* canvas) {
    // Behind every other canvas, so buttons take their presses first.
    Canvas& host = canvas ? *canvas : UIFactory::CreateCanvas(scene, "AimCanvas", -100);
    Image& panel = UIFactory::CreateScreenPanel(host.gameObject(), "DragScreen");
    auto& dragger = panel.gameObject().AddComponent<DragScreen>();
    const DragLine drag = MakeDragLine(scene);
    auto& controller = scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    controller.dragger = &dragger;
    controller.line = &drag.line;
    controller.startCircle = &drag.startCircle;
    controller.endCircle = &drag.endCircle;
    controller.gameObject().AddComponent<KeyboardAim>();
    return controller;
}

}  // namespace velmora
