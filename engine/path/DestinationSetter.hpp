#pragma once
// Holds the transform a path follower on the same object walks to. Empty: the follower
// has nowhere to go and moves nothing.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace velmora {

class DestinationSetter : public Component {
public:
    Ref<Transform> target;
};

}  // namespace velmora
