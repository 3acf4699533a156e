#pragma once
// A small particle effect: bursts and continuous emission from the object, each particle
// flying with a start speed inside a cone, pulled by gravity, changing colour and size over
// its life, drawn as a soft (or solid) circle. Simulated in scaled time.
#include <cstdint>
#include <vector>

#include "engine/render/Gradient.hpp"
#include "engine/render/Renderer.hpp"

namespace velmora {

// A value picked uniformly between min and max for each particle.
struct RandomRange {
    float min = 0, max = 0;
    constexpr RandomRange() = default;
    constexpr RandomRange(float value) : min(value), max(value) {}  // implicit: `startSpeed = 5` reads naturally
    constexpr RandomRange(float min_, float max_) : min(min_), max(max_) {}
};

class ParticleSystem : public Renderer {
public:
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };

    // Main.
    float duration = 1;  // length of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // starts at the first update after its object becomes active
    RandomRange startLifetime{1};
    RandomRange startSpeed{5};
    RandomRange startSize{1};
    RandomRange startRotation{0};  // degrees; only seen with `shape` set to a square
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle picks between the two
    float gravityModifier = 0;           // times the world's 9.81 downward pull
    float drag = 0;                      // fraction of speed lost per second
    bool simulateInWorldSpace = true;    // particles stay where they were born when the object moves
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10;  // particles per second while playing
    std::vector<Burst> bursts;

    // Shape: particles leave from a disc of `shapeRadius` around the object, in
    // `direction` (local, default up) spread over `spreadAngle` degrees in total.
    Vector2 direction{0, 1};
    float spreadAngle = 30;
    float shapeRadius = 0;

    // Over lifetime (times startColor / startSize).
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;

    enum class Look { SoftCircle, Circle, Square };
    Look look = Look::SoftCircle;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Where a live particle is (world, or local when not simulating in world space), oldest first.
    Vector2 GetParticlePosition(int index) const { return particles_.at(static_cast<std::size_t>(index)).position; }

    // Advances the simulation; Update calls it with the frame's scaled time.
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    struct Particle {
        Vector2 position;  // world, or local when not simulating in world space
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        Color color;
    };
    void SpawnOne();
    float NextRandom();  // [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool playOnNextUpdate_ = false;  // set when enabled, so fields set right after still count
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    std::uint64_t randomState_ = 0;
};

}  // namespace velmora
