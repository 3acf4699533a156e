#pragma once
// The "Leave the level?" card over a level being played, which stands paused under it: leave for
// the mode's campaign map, or stay and play on. Esc stays.
#include "engine/core/Component.hpp"

namespace velmora {

class UILeaveLevel : public Component {
public:
    void OnClickLeave();
    void OnClickStay();
};

}  // namespace velmora
