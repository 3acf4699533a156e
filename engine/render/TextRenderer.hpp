#pragma once
// A line (or lines, split at '\n') of text in the world, at the object's position;
// `fontSize` is in world units.
#include <string>

#include "engine/render/RenderContext.hpp"
#include "engine/render/Renderer.hpp"

namespace velmora {

class TextRenderer : public Renderer {
public:
    std::string text;
    float fontSize = 3;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    void Draw(RenderContext& context) override;
};

}  // namespace velmora
