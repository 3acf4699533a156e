#pragma once
// Fades and mutes a whole UI subtree: its alpha multiplies with everything drawn below it,
// and with `blocksRaycasts` off nothing below it catches the pointer.
#include "engine/core/Component.hpp"
#include "engine/tween/AlphaTarget.hpp"

namespace velmora {

class CanvasGroup : public Component, public AlphaTarget {
public:
    float groupAlpha = 1;
    bool blocksRaycasts = true;

    float alpha() const override { return groupAlpha; }
    void SetAlpha(float alpha) override { groupAlpha = alpha; }
};

}  // namespace velmora
