#pragma once
// The objects that live from the first scene to the end of the process: the game data hub
// with its catalogues, the audio player, the services facade with its advertising and
// analytics services, the notice that says when progress cannot be saved, and the one that says
// where a screenshot went or that a purchase from an earlier run was credited. Every scene
// builder calls this first; the first copy survives every
// later load, so once it exists later calls add nothing.
namespace velmora {

class Scene;

void BuildServicesHub(Scene& scene);

}  // namespace velmora
