#pragma once
// A test scene of the platform at work: vector shapes, a thick line, text, particles, a
// trail and bodies falling onto a floor. Wired to `velmora --showcase engine`.

namespace velmora {

class Scene;

void BuildEngineShowcase(Scene& scene);

}  // namespace velmora
