#pragma once
// A screen cover driven by one number: Range 0 leaves the screen clear, 1 covers it whole.
// Fade drives whichever implementation sits on its object (FadeImage, FadeUI).
namespace velmora {

class IFade {
public:
    virtual ~IFade();
    virtual float Range() const = 0;
    virtual void SetRange(float range) = 0;
};

}  // namespace velmora
