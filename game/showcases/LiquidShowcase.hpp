#pragma once
// A test scene for looking at the liquids: a lava pool and a water pool resting on pins in
// their shafts, a third shaft with lava held on a pin above a water basin, and the hero and
// the princess for scale. With `afterContact` the middle pin is already gone: the lava falls
// into the water and, 0.7 s after they meet, goes up in smoke while the water vanishes.
// Wired to `velmora --showcase liquids` (and `liquids-contact`).
namespace velmora {

class Scene;

void BuildLiquidShowcase(Scene& scene, bool afterContact);

}  // namespace velmora
