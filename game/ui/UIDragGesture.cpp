#include "game/ui/UIDragGesture.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

namespace {

constexpr float kRingRadius = 46;  // canvas pixels
constexpr float kRingWidth = 9;
constexpr float kLineWidth = 8;
constexpr float kPressedScale = 0.82f;

// Canvas pixels (origin top left, y down) to the centred canvas the UI is laid out on.
Vector2 Centred(Vector2 pixels) { return {pixels.x - Canvas::kWidth / 2, Canvas::kHeight / 2 - pixels.y}; }
// ... and on to the units of a full-screen image.
Vector2 OnScreenImage(Vector2 pixels) { return {pixels.x / Canvas::kWidth - 0.5f, 0.5f - pixels.y / Canvas::kHeight}; }

float SmoothStep(float t) {
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

std::vector<UIShape> HandShapes() {
    const Color skin = Color::FromBytes(255, 224, 189);
    const Color edge = Color::FromBytes(150, 96, 60);
    return {
        // The pointing finger, its tip at the centre, then the palm and the folded fingers.
        UIShape::Box(Rect{-0.09f, -0.42f, 0.18f, 0.44f}, 0.09f, edge),
        UIShape::Box(Rect{-0.065f, -0.4f, 0.13f, 0.39f}, 0.065f, skin),
        UIShape::Circle({0.07f, -0.5f}, 0.2f, edge),
        UIShape::Circle({0.07f, -0.5f}, 0.175f, skin),
        UIShape::Circle({-0.12f, -0.46f}, 0.09f, edge),
        UIShape::Circle({-0.12f, -0.46f}, 0.07f, skin),
    };
}

void UIDragGesture::Show(Vector2 press, Vector2 release) {
    press_ = press;
    release_ = release;
    clock_ = 0;
    gameObject().SetActive(true);
    if (marks) {
        const Vector2 from = OnScreenImage(press), to = OnScreenImage(release);
        const float unit = 1 / Canvas::kHeight;  // widths are in units of the shorter side
        marks->shapes = {
            UIShape::Line({from, to}, kLineWidth * unit, markColor.WithAlpha(markColor.a * 0.6f)),
            UIShape::Ring(from, kRingRadius * unit, kRingWidth * unit, markColor),
            UIShape::Ring(to, kRingRadius * 0.7f * unit, kRingWidth * unit, markColor),
        };
    }
    Place(0);
}

void UIDragGesture::Hide() { gameObject().SetActive(false); }

bool UIDragGesture::showing() const { return gameObject().activeSelf(); }

void UIDragGesture::Update() {
    clock_ += Time::deltaTime();
    Place(clock_);
}

// Press, pull back to the release point, hold there a moment, let go, rest, and again.
void UIDragGesture::Place(float seconds) {
    if (!hand) return;
    const float cycle = pressSeconds + dragSeconds + holdSeconds + restSeconds;
    const float t = std::fmod(seconds, cycle);
    Vector2 at = press_;
    float scale = 1;
    if (t < pressSeconds) {
        scale = 1 - (1 - kPressedScale) * SmoothStep(t / pressSeconds);
    } else if (t < pressSeconds + dragSeconds) {
        at = press_ + (release_ - press_) * SmoothStep((t - pressSeconds) / dragSeconds);
        scale = kPressedScale;
    } else if (t < pressSeconds + dragSeconds + holdSeconds) {
        at = release_;
        scale = kPressedScale;
    } else {
        at = release_;
    }
    hand->SetAnchoredPosition(Centred(at));
    hand->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace velmora
