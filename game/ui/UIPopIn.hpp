#pragma once
// Pops its panel in each time it is shown: the scale tween on the same object plays from nothing.
#include "engine/core/Component.hpp"

namespace velmora {

class UIPopIn : public Component {
public:
    void OnEnable() override;
};

}  // namespace velmora
