#pragma once
// Keeps its object across scene loads: the first one registers and survives; a later copy
// (the same object built again with a reloaded scene) stays as it is, neither registered nor
// destroyed.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class DontDestroy : public Component {
public:
    static inline Ref<DontDestroy> instance;

    void Awake() override;
};

}  // namespace velmora
