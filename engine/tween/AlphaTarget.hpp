#pragma once
// Something whose opacity can be read and written, so an alpha tween can fade it
// without knowing what it draws (UI images and texts, renderer adapters).
namespace velmora {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace velmora
