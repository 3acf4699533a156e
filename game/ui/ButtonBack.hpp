#pragma once
// A level's way home: the Home button and Esc. While the level is still being played it asks
// first, on the "Leave the level?" card (`confirm`); once the level has ended, or with no card,
// it goes at once. Home is the mode's campaign map, at the page of the level just played.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;

class ButtonBack : public Component {
public:
    Ref<GameObject> confirm;  // the "Leave the level?" card, hidden until asked

    void LoadStartScene();
};

}  // namespace velmora
