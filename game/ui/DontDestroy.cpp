/*
 * The static reference decides: while it holds an object, later copies return early.
 */
#include "game/ui/DontDestroy.hpp"

#include "engine/core/Engine.hpp"

namespace velmora {

void DontDestroy::Awake() {
    if (instance) return;
    instance = this;
    DontDestroyOnLoad(gameObject());
}

}  // namespace velmora
