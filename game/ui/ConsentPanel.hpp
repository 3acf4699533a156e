#pragma once
// The ad-consent card over the first scene a player sees (the menu, or a level opened straight
// from the command line). Built only while the question is open, so a later start shows nothing;
// replays start from a profile that holds an answer, so the card never covers the level they
// play. It catches clicks on itself only: the scene below stays playable.
namespace velmora {

class GameObject;
class UIAdConsent;

// The card on a layer of its own above the result screens and below the fade; none (null) once
// the player has answered.
UIAdConsent* BuildAdConsentPanel(GameObject& canvasRoot);

}  // namespace velmora
