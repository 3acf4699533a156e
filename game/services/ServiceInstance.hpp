#pragma once
// The services' single-instance rule: the first copy registers itself and survives scene
// loads; a later copy (from a scene loaded again) destroys its own object at once.
#include "engine/core/Core.hpp"

namespace velmora {

// True when `self` is now the registered instance.
template <typename T>
bool ClaimServiceInstance(Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace velmora
