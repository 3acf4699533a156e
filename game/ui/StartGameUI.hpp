#pragma once
// Buttons straight into a mode's gameplay scene, without a sound or a fade: the mode's scene as
// it stands, or a given level of it.
#include "engine/core/Component.hpp"

namespace velmora {

class StartGameUI : public Component {
public:
    void OnClickSavePeople();
    void OnClickGetGold();
    void OnClickKillEnemy();
    void SelectLevelSavePeople(int level);
    void SelectLevelGetGold(int level);
    void SelectLevelKillEnemy(int level);
};

}  // namespace velmora
