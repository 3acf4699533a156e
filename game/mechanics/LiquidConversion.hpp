#pragma once
// The lava put out: what every mode controller does 0.7 s after lava first meets water. The
// whole lava pool turns to smoke and the whole water pool goes; the lava loop stops once no
// lava is left, and the lifetime counter may earn the achievement toast.
#include "engine/core/Core.hpp"

namespace velmora {

class AudioSource;
class UIPopupComplete;

// What the conversion needs from the controller that runs it.
struct LiquidConversionContext {
    Component& owner;               // the controller: the toast runs as its sequence
    Ref<AudioSource> sourceLava;    // its looping lava sound
    Ref<UIPopupComplete> popup;     // its achievement toast
};

class LiquidConversion {
public:
    static void LavaChangeToRock(Transform& childLiquid, Transform& childWater, const LiquidConversionContext& context);
};

}  // namespace velmora
