#pragma once
// Lets an alpha tween fade a world renderer: forwards the alpha to the colour of the
// chosen renderer, or of the first renderer on the same object.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tween/AlphaTarget.hpp"

namespace velmora {

class RendererAlpha : public Component, public AlphaTarget {
public:
    Ref<Renderer> renderer;

    float alpha() const override;
    void SetAlpha(float alpha) override;

private:
    Renderer* target() const;
};

}  // namespace velmora
