#pragma once
// The coin burst of the result and reward screens: a handful of spinning coins (or gems) that spring out of a point
// and fly in an arc to the coin balance, which gives a little bounce as they land (without a
// balance to fly to they fall away and fade). One graphic draws every coin.
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Graphic.hpp"

namespace velmora {

class RectTransform;

class UICoinBurst : public Graphic {
public:
    UICoinBurst() { raycastTarget = false; }

    int count = 16;
    bool diamonds = false;       // blue gems instead of coins
    float coinSize = 64;         // canvas pixels across
    float spread = 260;          // how far the coins spring out before they turn
    float flightTime = 0.75f;    // seconds from the burst to the landing, per coin
    float stagger = 0.3f;        // seconds between the first coin and the last
    Ref<RectTransform> flyFrom;  // where they spring out; this element's origin when unset
    Ref<RectTransform> flyTo;    // where they land

    void Play();
    bool isPlaying() const { return !coins_.empty(); }
    int coinsInFlight() const { return static_cast<int>(coins_.size()); }

    void Update() override;
    void Draw(RenderContext& context) override;
    void OnDisable() override;

private:
    struct Coin {
        Vector2 start, turn, end;  // a quadratic arc through the turning point
        float delay = 0;
        float spin = 0;       // radians
        float spinSpeed = 0;  // radians per second
        bool lands = true;
    };
    Vector2 LocalPointOf(const RectTransform& element) const;
    Vector2 PositionOf(const Coin& coin, float t) const;

    std::vector<Coin> coins_;
    float age_ = 0;
    float bounce_ = 0;  // seconds left of the landing bounce of `flyTo`
    Vector3 restingScale_{1, 1, 1};
};

}  // namespace velmora
