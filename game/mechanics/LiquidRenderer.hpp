#pragma once
// Draws one pool of liquid particles (the particles under its object) as a single blobby
// surface rather than as loose balls: the drops merged into one shape (metaballs), lava with
// a soft glow, a bright edge and hot streaks, water with a lighter rim, both lighter towards
// the top with a sheen along the surface; rock as stones and smoke as grey puffs that fade.
// The generator puts one on each pool's container.
#include <vector>

#include "engine/render/PixelImage.hpp"
#include "engine/render/Renderer.hpp"
#include "game/mechanics/DynamicParticle.hpp"

namespace velmora {

class MetaballField;  // the pool's field, inside LiquidRenderer.cpp

class LiquidRenderer : public Renderer {
public:
    // How one liquid is painted.
    struct LiquidLook {
        Color edge;       // the outline of the merged shape
        Color top;        // the body at the surface
        Color deep;       // the body at the bottom of the pool
        Color highlight;  // the sheen line just under the surface
        Color glow;       // a halo around the pool; clear for none
        Color streak;     // hot patches drifting inside; clear for none
    };

    LiquidLook lava{Color::FromBytes(255, 206, 84), Color::FromBytes(255, 136, 28), Color::FromBytes(196, 38, 12),
                    Color::FromBytes(255, 232, 140), Color::FromBytes(255, 104, 20, 70),
                    Color::FromBytes(255, 214, 96, 110)};
    LiquidLook water{Color::FromBytes(176, 230, 255), Color::FromBytes(64, 166, 244), Color::FromBytes(24, 84, 196),
                     Color::FromBytes(214, 240, 255), Color::Clear(), Color::Clear()};
    float smokeFadeSeconds = 2.4f;
    float smokeRise = 1.6f;  // world units a puff drifts up while it fades

    LiquidRenderer();

    // The pool's renderer on `container`, added when it has none.
    static LiquidRenderer& EnsureOn(GameObject& container);

    void Draw(RenderContext& context) override;

private:
    struct Drop {
        Vector2 centre;
        float radius;  // collider radius in world units
        float phase;   // a steady per-particle offset for the ripple
        float age;     // seconds in its state
        Vector2 origin;  // where it entered its state
        bool marked;     // a marked lava drop: one of the hot streaks
    };

    void Collect();
    void DrawLiquid(RenderContext& context, const std::vector<Drop>& drops, const LiquidLook& look, float time,
                    PixelImage& image);
    void PaintLiquid(RenderContext& context, const MetaballField& field, const std::vector<Drop>& drops,
                     const LiquidLook& look, float top, float depth, PixelImage& image) const;
    void DrawRock(RenderContext& context, const std::vector<Drop>& drops) const;
    void DrawGas(RenderContext& context, const std::vector<Drop>& drops) const;
    void DrawSmoke(RenderContext& context, const std::vector<Drop>& drops) const;

    std::vector<Drop> lavaDrops_, waterDrops_, rockDrops_, gasDrops_, smokeDrops_;
    // Each liquid's picture, painted afresh every frame.
    PixelImage lavaPixels_, waterPixels_;
};

}  // namespace velmora
