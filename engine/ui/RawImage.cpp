/*
 * Draws the bitmap across the element's own rect, and skips drawing while none is set.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

void RawImage::Draw(RenderContext& context) {
    if (bitmap) context.DrawBitmap(*bitmap, rectTransform().rect(), drawColor());
}

}  // namespace velmora
