/*
 * Spawns, moves and draws short-lived particles. Update starts a pending automatic play and passes
 * the frame time to Simulate, which ages and moves the live particles first and emits new ones
 * after, so a newborn is first drawn where it was born. Play, bursts and the steady rate all spawn
 * through Emit and SpawnOne, where the particle limit is applied. Playing and emitting are
 * separate states, because an effect may outlast its emission.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {
namespace {
constexpr float kGravity = 9.81f;

// Spreads neighbouring creation indices into unrelated seeds, so effects made one after another do
// not look alike.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Each effect draws its own random numbers, so effects never shift the game's random sequence.
float ParticleSystem::NextRandom() {
    // Seeded on first use. The | 1 keeps the state from being 0, which the shifts below could
    // never leave.
    if (randomState_ == 0) randomState_ = SplitMix(creationIndex()) | 1;
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>((randomState_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::OnEnable() { playOnNextUpdate_ = true; }

// Does nothing while already emitting, but starts a new cycle if emission has ended and old
// particles are still flying. Bursts at time 0 fire here, since Simulate only fires those later
// than the cycle time it starts from.
void ParticleSystem::Play() {
    playOnNextUpdate_ = false;
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    for (const Burst& burst : bursts) {
        if (burst.time <= 0) Emit(burst.count);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the effect is playing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit new particles are dropped; live ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    auto pick = [this](RandomRange range) { return Mathf::Lerp(range.min, range.max, NextRandom()); };
    // Centred on the direction: a spread of 30 gives angles from -15 to 15 degrees.
    const Vector2 localDirection = Rotate(direction.normalized(), (NextRandom() - 0.5f) * spreadAngle);
    // The square root spreads births evenly over the disc's area. Without it they would crowd the
    // centre: half the radius holds only a quarter of the area, and sqrt(0.25) = 0.5 matches that.
    const float radius = shapeRadius * std::sqrt(NextRandom());
    const float theta = NextRandom() * 360.0f;
    const Vector2 localOffset = Rotate({radius, 0}, theta);

    Particle p;
    const float speed = pick(startSpeed);
    if (simulateInWorldSpace) {
        const Transform& t = transform();
        p.position = t.position().xy() + t.TransformVector(localOffset);
        // Normalized again, so the object's scale does not change the speed.
        p.velocity = t.TransformVector(localDirection).normalized() * speed;
    } else {
        p.position = localOffset;
        p.velocity = localDirection * speed;
    }
    // Kept above zero because Draw divides the age by it.
    p.lifetime = std::max(1e-3f, pick(startLifetime));
    p.size = pick(startSize);
    p.rotation = pick(startRotation);
    p.color = Color::Lerp(startColor, startColor2, NextRandom());
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    if (playOnNextUpdate_ && playOnAwake) Play();
    playOnNextUpdate_ = false;
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    const Vector2 pull{0, -kGravity * gravityModifier * dt};
    // Stops at 0, so strong drag or a long step halts a particle instead of throwing it backwards.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + pull) * keep;
        p.position += p.velocity * dt;
    }

    if (emitting_) {
        const float before = cycleTime_;
        cycleTime_ += dt;
        // The window leaves out its start and includes its end, so a burst on the border of two
        // steps fires in the first and not again in the second.
        auto fireBursts = [this](float after, float upTo) {
            for (const Burst& burst : bursts) {
                if (burst.time > after && burst.time <= upTo) Emit(burst.count);
            }
        };
        fireBursts(before, std::min(cycleTime_, duration));
        // The fraction is carried over, or low rates would never emit: 10 per second at 0.016 s
        // adds 0.16 a step, so one particle is due on the seventh step (1.12) and 0.12 remains.
        emitCarry_ += rateOverTime * dt;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
        if (cycleTime_ >= duration) {
            if (loop && duration > 0) {
                // Keeps the overshoot, so cycles do not drift: with a duration of 1, a time of
                // 1.03 becomes 0.03.
                cycleTime_ = std::fmod(cycleTime_ - duration, duration);
                fireBursts(-1, 0);  // the new cycle's opening bursts
                fireBursts(0, cycleTime_);
            } else {
                emitting_ = false;
            }
        }
    }
    // A one-shot effect counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty()) return;
    if (simulateInWorldSpace) context.SetModelMatrix({});
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate removes particles whose age has reached their lifetime.
        const float t = p.age / p.lifetime;
        const Color c = p.color * colorOverLifetime.Evaluate(t) * color;
        const float half = 0.5f * p.size * sizeOverLifetime.Evaluate(t);
        if (half <= 0 || c.a <= 0) continue;
        switch (look) {
            case Look::SoftCircle: context.FillRadialGradient(p.position, half, c, c.WithAlpha(0)); break;
            case Look::Circle: context.FillCircle(p.position, half, c); break;
            case Look::Square: {
                // The corners are turned about the particle's own centre, then moved to its
                // position.
                const Vector2 corners[4] = {p.position + Rotate({-half, -half}, p.rotation), p.position + Rotate({half, -half}, p.rotation),
                                            p.position + Rotate({half, half}, p.rotation), p.position + Rotate({-half, half}, p.rotation)};
                context.FillPolygon(corners, c);
                break;
            }
        }
    }
}

}  // namespace velmora
