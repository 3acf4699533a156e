#pragma once
// Clips the element's children, as drawn and as hit, to the element's rect (a scrolling
// strip's window, a list that slides in).
#include "engine/core/Component.hpp"

namespace velmora {

class RectMask : public Component {};

}  // namespace velmora
