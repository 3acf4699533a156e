#pragma once
// The ad-consent card over the first scene a player sees (the menu, or a level opened straight
// from the command line). Built only while the question is open, so a later start shows nothing;
// replays start from a profile that holds an answer, so the card never covers the level they
// play. A modal card: it catches every click and holds the game paused while it is up, so the
// level's clock and the play-time counters count none of the time under it.
namespace velmora {

class GameObject;
class UIAdConsent;

// The card on a layer of its own above the result screens and below the fade; none (null) once
// the player has answered.
UIAdConsent* BuildAdConsentPanel(GameObject& canvasRoot);

}  // namespace velmora
