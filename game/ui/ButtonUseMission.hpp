#pragma once
// The use button of an outfit won through the daily missions: dimmed and deaf until it is won.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Image;
class TweenScale;
class UIShop;

class ButtonUseMission : public Component {
public:
    static constexpr float kOwnedAlpha = 255.0f / 255.0f;
    static constexpr float kLockedAlpha = 145.0f / 255.0f;

    int id = 0;  // the mission outfit, 16 to 19
    Ref<TweenScale> tween_scale;
    Ref<Image> image;
    bool isCanUse = false;  // owned
    // Told when this outfit is equipped, so the outfit worn before offers its use button again.
    Ref<UIShop> uiShop;

    void SetFlagCanUse();
    void OnClickUseButton();

    int GetId() const { return id; }
    bool GetCanUse() const { return isCanUse; }
    void SetCanUse(bool canUse) { isCanUse = canUse; }
};

}  // namespace velmora
