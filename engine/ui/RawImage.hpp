#pragma once
// A UI element that shows a bitmap stretched over its rect (a banner, a photo), tinted by its
// colour. Nothing is drawn without a bitmap.
#include <memory>

#include "engine/render/Bitmap.hpp"
#include "engine/ui/Graphic.hpp"

namespace velmora {

class RawImage : public Graphic {
public:
    std::shared_ptr<const Bitmap> bitmap;

    void Draw(RenderContext& context) override;
};

}  // namespace velmora
