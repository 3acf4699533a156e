#pragma once
// A simpler fade cover: two shutters closing from the sides to the middle as Range goes to 1,
// drawn by the Image on the same object (it rebuilds that image's shapes, the way a cover would
// be rendered into the image's texture). At Range 0 the image is switched off.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/ui/IFade.hpp"

namespace velmora {

class Image;

class FadeUI : public Component, public IFade {
public:
    float cutoutRange = 0;
    Ref<Image> image;  // the image drawn from; the one on this object when unset

    float Range() const override { return cutoutRange; }
    void SetRange(float range) override;

private:
    Image* target();
};

}  // namespace velmora
