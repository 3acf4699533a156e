/*
 * Draws the text from the local origin, skipping empty strings.
 */
#include "engine/render/TextRenderer.hpp"

namespace velmora {

void TextRenderer::Draw(RenderContext& context) {
    if (text.empty()) return;
    context.DrawText(text, {0, 0}, fontSize, color, anchor);
}

}  // namespace velmora
