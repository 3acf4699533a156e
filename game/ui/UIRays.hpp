#pragma once
// A slowly turning sunburst with a soft glow at its heart, behind a winner's panel.
#include "engine/ui/Graphic.hpp"

namespace velmora {

class UIRays : public Graphic {
public:
    UIRays() { raycastTarget = false; }

    int rays = 14;
    float radius = 700;             // canvas pixels
    float degreesPerSecond = 10;
    Color glow = Color{1, 0.93f, 0.6f, 0.55f};

    void Update() override;
    void Draw(RenderContext& context) override;

private:
    float angle_ = 0;
};

}  // namespace velmora
