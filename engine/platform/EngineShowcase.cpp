/*
 * Fills a scene with one sample of each drawing feature plus three bodies that drop onto a static
 * floor. BuildEngineShowcase places everything once with fixed coordinates; after that the
 * engine's own systems animate it, except for the comet, which Orbit moves each Update. Shaped is
 * the common base for drawn objects, and FallingBody adds physics on top of it. Sorting orders run
 * from -100 for the sky to 12 for the comet.
 */
#include "engine/platform/EngineShowcase.hpp"

#include <cmath>

#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Render.hpp"

namespace velmora {

namespace {

// Swings its object on a circle so that its trail draws a loop.
class Orbit : public Component {
public:
    Vector2 centre;
    float radius = 6;
    float speed = 3;  // radians per second

    void Update() override {
        const float a = Time::time() * speed;
        // The position is worked out from the clock rather than added up per frame, so the path
        // does not drift with the frame rate. At speed 3 a full turn takes 2π / 3, about 2.1
        // seconds.
        transform().SetPosition({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0});
    }
};

// Shape coordinates are relative to the object, so `at` moves the whole drawing. The returned
// reference lets the caller add further components.
GameObject& Shaped(Scene& scene, const char* name, Vector2 at, std::initializer_list<Shape> shapes, int order = 0) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition({at.x, at.y, 0});
    auto& renderer = object.AddComponent<ShapeRenderer>();
    for (const Shape& shape : shapes) renderer.Add(shape);
    renderer.sortingOrder = order;
    return object;
}

// The collider sizes repeat the drawn sizes, radius 2 or 4 by 4, and must be changed together with
// them. The crate's rounded corners are only drawn; its collider is a plain box.
void FallingBody(Scene& scene, Vector2 at, bool round, Color colour, float spin) {
    GameObject& body = round ? Shaped(scene, "Ball", at, {Shape::MakeCircle({0, 0}, 2, colour),
                                                          Shape::MakeCircle({-0.6f, 0.6f}, 0.6f, colour.WithAlpha(0.5f))}, 5)
                             : Shaped(scene, "Crate", at, {Shape::MakeRoundedRect(Rect::FromCenter({0, 0}, {4, 4}), 0.5f, colour),
                                                           Shape::MakeRect(Rect::FromCenter({0, 0}, {3, 0.5f}), Color{0, 0, 0, 0.25f})}, 5);
    auto& rigidbody = body.AddComponent<Rigidbody2D>();
    rigidbody.SetAngularVelocity(spin);
    if (round) {
        body.AddComponent<CircleCollider2D>().SetRadius(2);
    } else {
        body.AddComponent<BoxCollider2D>().SetSize({4, 4});
    }
}

}  // namespace

void BuildEngineShowcase(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(30, 40, 70);

    Shaped(scene, "Sky", {0, 0}, {Shape::MakeRectGradient(Rect::FromCenter({0, 0}, {120, 70}), Color::FromBytes(90, 160, 235),
                                                           Color::FromBytes(250, 210, 160))}, -100);
    Shaped(scene, "Sun", {38, 20}, {Shape::MakeRadialGradient({0, 0}, 9, Color::FromBytes(255, 240, 180), Color::FromBytes(255, 200, 120, 0)),
                                    Shape::MakeCircle({0, 0}, 4, Color::FromBytes(255, 236, 150))}, -90);

    // Both rectangles end at local y 4, so the drawn surface lies at -26 + 4 = -22. The collider
    // is 8 high, and half of that above the object's centre gives the same -22, so bodies come to
    // rest on the visible edge. Having no Rigidbody2D, the floor gets a static body and does not
    // fall.
    GameObject& floor = Shaped(scene, "Floor", {0, -26}, {Shape::MakeRect(Rect::FromCenter({0, -1}, {120, 10}), Color::FromBytes(92, 64, 44)),
                                                         Shape::MakeRect(Rect::FromCenter({0, 3.4f}, {120, 1.2f}), Color::FromBytes(96, 170, 70))});
    floor.AddComponent<BoxCollider2D>().SetSize({110, 8});

    // Offsets here count from (-38, 6): the circle at (12, 0), for example, appears around (-26,
    // 6).
    Shaped(scene, "Shapes", {-38, 6}, {
        Shape::MakeRoundedRect(Rect::FromCenter({0, 0}, {14, 9}), 2, Color::FromBytes(240, 120, 60)),
        Shape::MakeCircle({12, 0}, 4.5f, Color::FromBytes(70, 200, 120)),
        Shape::MakePolygon({{20, -4}, {28, -4}, {30, 2}, {24, 6}, {18, 2}}, Color::FromBytes(160, 100, 230)),
        Shape::MakeEllipse({0, -10}, {7, 2.5f}, Color::FromBytes(250, 220, 80)),
        Shape::MakeCircleOutline({12, -10}, 3, 0.6f, Color::White()),
    });

    GameObject& lineObject = scene.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    const Vector3 points[] = {{-50, -14, 0}, {-30, -6, 0}, {-12, -16, 0}, {6, -8, 0}};
    line.SetPositions(points);
    line.SetWidth(1.2f);
    line.SetColors(Color::FromBytes(30, 30, 40), Color::FromBytes(230, 60, 60));

    GameObject& label = scene.CreateObject("Title");
    label.transform().SetPosition({0, 24, 0});
    auto& text = label.AddComponent<TextRenderer>();
    text.text = "Velmora engine";
    text.fontSize = 5;
    text.color = Color::FromBytes(25, 35, 70);

    GameObject& fountain = scene.CreateObject("Fountain");
    // Level with the floor's surface at y -22, so the particles seem to spring from the ground.
    fountain.transform().SetPosition({40, -22, 0});
    auto& particles = fountain.AddComponent<ParticleSystem>();
    particles.rateOverTime = 60;
    particles.startSpeed = RandomRange(14, 20);
    particles.startSize = RandomRange(0.8f, 1.6f);
    // With 60 particles a second and lives of 1.2 to 1.8 seconds, between about 72 and 108 are
    // alive at once.
    particles.startLifetime = RandomRange(1.2f, 1.8f);
    particles.gravityModifier = 1.5f;
    particles.spreadAngle = 18;
    particles.startColor = Color::FromBytes(120, 200, 255);
    particles.startColor2 = Color::FromBytes(230, 250, 255);
    // Fades each particle out over its life, so it does not vanish abruptly at the end.
    particles.colorOverLifetime = ColorGradient(Color::White(), Color::White().WithAlpha(0));
    particles.sortingOrder = 10;

    GameObject& comet = Shaped(scene, "Comet", {12, 8}, {Shape::MakeCircle({0, 0}, 1, Color::FromBytes(255, 250, 220))}, 12);
    auto& orbit = comet.AddComponent<Orbit>();
    // Must match the intended middle of the loop, since Orbit overwrites the position given to
    // Shaped. Radius and speed keep their defaults of 6 and 3.
    orbit.centre = {12, 8};
    auto& trail = comet.AddComponent<TrailRenderer>();
    // In 0.8 seconds the comet turns 3 * 0.8 = 2.4 radians, so the trail covers a little over a
    // third of the circle. Reaching the full loop would take about 2.1 seconds.
    trail.time = 0.8f;
    trail.startWidth = 1.6f;
    trail.startColor = Color::FromBytes(255, 210, 90);
    trail.endColor = Color::FromBytes(255, 120, 40, 0);

    // The different heights make the bodies land one after another, and the x positions all lie
    // well within the floor collider, which reaches 55 to each side.
    FallingBody(scene, {-6, 18}, false, Color::FromBytes(200, 140, 70), 40);
    FallingBody(scene, {2, 26}, true, Color::FromBytes(230, 80, 90), 0);
    FallingBody(scene, {22, 22}, false, Color::FromBytes(90, 130, 220), -90);
}

}  // namespace velmora
