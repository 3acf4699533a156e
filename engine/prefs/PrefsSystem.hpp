#pragma once
// Plugs the preference store into the frame loop: writes held back by another program's lock
// are tried again as the frames go by, so they reach the file soon after the lock goes even if
// the game writes nothing more.
#include "engine/core/Engine.hpp"
#include "engine/prefs/Prefs.hpp"

namespace velmora {

class PrefsSystem : public EngineSystem {
public:
    void EndOfFrame() override { Prefs::Instance().RetryIfLocked(); }
};

}  // namespace velmora
