/*
 * Animates a burst as a list of coins whose paths are fixed when Play runs. Update advances one
 * shared clock and removes coins whose time is up; Draw works out every position afresh from that
 * clock. The paths are kept in this element's own space and the two end elements are read once, so
 * moving them in mid-flight does not bend the arcs. The landing bounce runs on its own timer and
 * borrows the target's scale, which has to be given back.
 */
#include "game/ui/UICoinBurst.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

namespace {

constexpr float kBounceTime = 0.18f;
constexpr float kFallDistance = 520;

constexpr Color kGold = Color::FromBytes(255, 206, 58);
constexpr Color kRim = Color::FromBytes(206, 140, 20);
constexpr Color kShine = Color::FromBytes(255, 245, 190);
constexpr Color kGem = Color::FromBytes(90, 200, 255);
constexpr Color kGemDark = Color::FromBytes(30, 110, 210);
constexpr Color kGemShine = Color::FromBytes(220, 248, 255);

float EaseIn(float t) { return t * t; }

Vector2 Bezier(Vector2 a, Vector2 b, Vector2 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

}  // namespace

// Goes up to canvas space and back down through this element's inverse, so the two may sit under
// different parents. With no rect of its own the canvas point is used as it is.
Vector2 UICoinBurst::LocalPointOf(const RectTransform& element) const {
    const Vector3 canvasPoint = element.localToCanvasMatrix().Apply({0, 0, 0});
    const RectTransform* own = rectTransformIfAny();
    if (!own) return canvasPoint.xy();
    return own->localToCanvasMatrix().Inverse().Apply(canvasPoint).xy();
}

void UICoinBurst::Play() {
    const Vector2 start = flyFrom ? LocalPointOf(*flyFrom) : Vector2{};
    const bool lands = static_cast<bool>(flyTo);
    const Vector2 end = lands ? LocalPointOf(*flyTo) : start;
    coins_.clear();
    for (int i = 0; i < count; ++i) {
        Coin coin;
        coin.start = start;
        // Out and mostly upwards, so the arcs fan before they gather.
        const float angle = Random::Range(-20.0f, 200.0f) * std::numbers::pi_v<float> / 180;
        const float reach = spread * Random::Range(0.55f, 1.0f);
        coin.turn = start + Vector2{std::cos(angle), std::sin(angle)} * reach;
        coin.end = lands ? end : coin.turn + Vector2{Random::Range(-80.0f, 80.0f), -kFallDistance};
        // Spreads the starts evenly: with 16 coins over 0.3 s, coin i waits i times 0.02 s. A
        // single coin would divide by zero, hence the guard.
        coin.delay = count > 1 ? stagger * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        coin.spin = Random::Range(0.0f, 6.28f);
        coin.spinSpeed = Random::Range(7.0f, 12.0f);
        coin.lands = lands;
        coins_.push_back(coin);
    }
    age_ = 0;
    // Taken only while no bounce is running; a replay in mid-bounce would otherwise store the
    // swollen scale as the resting one, and the target could grow with each burst.
    if (flyTo && bounce_ <= 0) restingScale_ = flyTo->transform().localScale();
}

void UICoinBurst::OnDisable() {
    coins_.clear();
    // Ends the bounce here, since a half-finished one would leave the target swollen.
    if (flyTo && bounce_ > 0) flyTo->transform().SetLocalScale(restingScale_);
    bounce_ = 0;
}

// The first part of the flight springs out to the turning point, slowing down; the rest swoops
// on (a little further out first) and speeds into the balance, or falls away.
Vector2 UICoinBurst::PositionOf(const Coin& coin, float t) const {
    constexpr float kSpring = 0.3f;
    if (t < kSpring) {
        const float u = t / kSpring;
        // Halfway through the spring, at u = 0.5, the coin has covered 0.75 of the way out.
        return coin.start + (coin.turn - coin.start) * (1 - (1 - u) * (1 - u));
    }
    const float u = (t - kSpring) / (1 - kSpring);
    const Vector2 onwards = coin.turn + (coin.turn - coin.start) * 0.35f;
    return Bezier(coin.turn, onwards, coin.end, EaseIn(u));
}

void UICoinBurst::Update() {
    const float dt = Time::deltaTime();
    // The timer counts down to exactly 0, where the sine is 0 too, so the last step puts the
    // resting scale back. Halfway, at 0.09 s, the target is at 1.18 times its size.
    if (bounce_ > 0) {
        bounce_ = std::max(0.0f, bounce_ - dt);
        if (flyTo) {
            const float pop = std::sin(std::numbers::pi_v<float> * bounce_ / kBounceTime) * 0.18f;
            flyTo->transform().SetLocalScale(restingScale_ * (1 + pop));
        }
    }
    if (coins_.empty()) return;
    age_ += dt;
    std::erase_if(coins_, [&](Coin& coin) {
        coin.spin += coin.spinSpeed * dt;
        if (age_ - coin.delay < flightTime) return false;
        if (coin.lands) bounce_ = kBounceTime;
        return true;
    });
}

void UICoinBurst::Draw(RenderContext& context) {
    const float alpha = drawColor().a;
    for (const Coin& coin : coins_) {
        const float t = (age_ - coin.delay) / flightTime;
        if (t < 0) continue;
        const Vector2 at = PositionOf(coin, t);
        // Pops up to full size out of the burst and shrinks a little into the balance.
        const float grow = std::min(1.0f, t * 6);
        // For a landing coin of 64 the size runs from 28.8 at t = 0 through 60.8 at t = 1/6 to
        // 44.8 at the end.
        const float size = coinSize * (0.45f + 0.55f * grow) * (coin.lands ? 1 - 0.3f * t : 1);
        const float fade = coin.lands ? 1 : 1 - EaseIn(t);
        const float face = std::max(0.18f, std::abs(std::cos(coin.spin)));  // the coin turning edge-on
        const Vector2 radii{size * 0.5f * face, size * 0.5f};
        if (diamonds) {
            const Vector2 top = at + Vector2{0, radii.y}, bottom = at + Vector2{0, -radii.y};
            const Vector2 left = at + Vector2{-radii.x, radii.y * 0.3f}, right = at + Vector2{radii.x, radii.y * 0.3f};
            const Vector2 gem[] = {top, right, bottom, left};
            // Dark shape first: the lighter facets drawn over it leave part of the upper right
            // uncovered as shading.
            context.FillPolygon(gem, kGemDark.WithAlpha(alpha * fade));
            context.FillTriangle(top, right * 0.5f + at * 0.5f, left, kGem.WithAlpha(alpha * fade));
            context.FillTriangle(left, right, bottom, kGem.WithAlpha(alpha * fade * 0.85f));
            context.FillEllipse(at + Vector2{-radii.x * 0.3f, radii.y * 0.45f}, radii * 0.14f,
                                kGemShine.WithAlpha(alpha * fade));
            continue;
        }
        context.FillEllipse(at + Vector2{0, -size * 0.05f}, radii, kRim.WithAlpha(alpha * fade));
        context.FillEllipse(at, radii * 0.9f, kGold.WithAlpha(alpha * fade));
        context.FillEllipse(at, radii * 0.62f, kRim.WithAlpha(alpha * fade * 0.55f));
        context.FillEllipse(at, radii * 0.52f, kGold.WithAlpha(alpha * fade));
        context.FillEllipse(at + Vector2{-radii.x * 0.35f, radii.y * 0.35f}, radii * 0.16f,
                            kShine.WithAlpha(alpha * fade * 0.9f));
    }
}

}  // namespace velmora
