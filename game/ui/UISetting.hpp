#pragma once
// The settings panel over the start screen: the effects and the music switched on and off,
// each showing its state by which of its two icons is up.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;

class UISetting : public Component {
public:
    Ref<GameObject> music_on;
    Ref<GameObject> music_off;
    Ref<GameObject> sound_on;
    Ref<GameObject> sound_off;

    // Shows the switches as they are now: a level or another screen may have changed them
    // since the panel was built.
    void OnEnable() override;

    void OnClickSound();
    void OnClickMusic();
    void OnClickExit();
};

}  // namespace velmora
