#pragma once
// The fade's cover as a UI graphic over the whole screen: a soft iris closing on the centre of
// the screen as Range goes to 1 (or a diagonal wipe). At Range 0 the graphic switches itself off,
// so a clear screen draws nothing and catches no clicks; while it covers, clicks stop at it.
#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/ui/IFade.hpp"

namespace velmora {

// The shape of the cut-out that stays clear while the screen covers.
enum class FadeMask { Iris, Wipe };

class FadeImage : public Graphic, public IFade {
public:
    FadeMask maskTexture = FadeMask::Iris;
    float cutoutRange = 0;
    float softEdge = 120;  // canvas pixels over which the edge of the cut-out shades in
    Vector2 centre{};      // of the iris, in the image's own space

    float Range() const override { return cutoutRange; }
    void SetRange(float range) override;
    // Changes the mask; the next frame draws with it.
    void UpdateMaskTexture(FadeMask mask) { maskTexture = mask; }

    void Draw(RenderContext& context) override;

private:
    void DrawIris(RenderContext& context, const Rect& area, Color cover) const;
    void DrawWipe(RenderContext& context, const Rect& area, Color cover) const;
};

}  // namespace velmora
