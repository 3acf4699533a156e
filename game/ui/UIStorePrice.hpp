#pragma once
// A pack's price as the store lists it, shown once the store has started ("..." until then).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Text;

class UIStorePrice : public Component {
public:
    std::string productId;
    Ref<Text> label;

    void OnEnable() override;
    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace velmora
