#pragma once
// A scene that lines up the shipped rigs so they can be looked at: the hero idle, aiming
// and running (and a few more poses and outfits), the princess, the monster walking, the
// open chest and the effects. Wired to `velmora --showcase rigs`.
namespace velmora {

class Scene;

void BuildRigShowcase(Scene& scene);

}  // namespace velmora
