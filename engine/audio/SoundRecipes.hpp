#pragma once
// How each stock sound is made, one function per sound; ClipLibrary is the way in.
#include "engine/audio/AudioClip.hpp"

namespace velmora::recipes {

AudioClipPtr Click();
AudioClipPtr BowDraw();
AudioClipPtr ArrowWood();
AudioClipPtr ArrowLock();
AudioClipPtr LavaHiss();
AudioClipPtr Splash();
AudioClipPtr Victory();
AudioClipPtr Defeat();
AudioClipPtr ChestOpen();
AudioClipPtr Coin();
AudioClipPtr Diamond();
AudioClipPtr Spawn();
AudioClipPtr Cry();
AudioClipPtr Growl();
AudioClipPtr Boom();  // a crate of explosives going off
AudioClipPtr HeroDie();
AudioClipPtr ChestFall();
AudioClipPtr Rescue();
AudioClipPtr LavaLoop();
AudioClipPtr MenuTheme();  // MenuTheme.cpp

}  // namespace velmora::recipes
