#pragma once
// The use button of an owned outfit: equips it. Shown for every owned outfit but the one worn.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class TweenScale;
class UIShop;

class ButtonUse : public Component {
public:
    int id = 0;  // the outfit
    Ref<UIShop> ui_shop;
    Ref<TweenScale> tween_scale;
    bool isCanUse = false;  // the outfit is owned

    void Start() override;
    void OnClickUseButton();

    int GetId() const { return id; }
    bool GetCanUse() const { return isCanUse; }
    void SetCanUse(bool canUse) { isCanUse = canUse; }
};

}  // namespace velmora
