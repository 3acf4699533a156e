#pragma once
// The help a level offers on its screen: the hint button with its offer card, the hints' ghost
// drag and guide line, and the tutorial hand of a mode's first level, built with their
// references set. Which of them a level gets depends on its recorded solution and the profile.
#include <filesystem>

#include "game/core/PlayerData.hpp"

namespace velmora {

class GameObject;
class GuideLineDrawer;
class PlayerController;
class UIHintButton;
class UIHintGhost;
class UIPopupComplete;
class UITutorialHand;

struct LevelHelp {
    UIHintButton* hintButton = nullptr;  // none when the level has no recorded solution
    UIHintGhost* ghost = nullptr;        // only in hint mode
    UITutorialHand* tutorial = nullptr;  // only on a mode's first level, before its first win
};

// The recorded solution beside a level's file: "03.json" -> "03.solution.json".
std::filesystem::path SolutionFileOf(const std::filesystem::path& levelFile);

// Builds the level's help on `canvasRoot`; `ghostGuide` is a guide line of its own for the
// ghost (tinted here), destroyed when the level shows no ghost.
LevelHelp BuildLevelHelp(GameObject& canvasRoot, PlayerData::MODE_GAME mode, int level,
                         const std::filesystem::path& solutionFile, PlayerController& aim, GuideLineDrawer* ghostGuide,
                         UIPopupComplete* toast);

}  // namespace velmora
