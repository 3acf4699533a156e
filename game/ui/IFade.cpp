#include "game/ui/IFade.hpp"

namespace velmora {

IFade::~IFade() = default;

}  // namespace velmora
