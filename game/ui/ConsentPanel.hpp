#pragma once
// The ad-consent card on the start screen. Built only while the question is open, so a later
// start shows nothing. A modal card: it catches every click and holds the game paused while it
// is up, so no level ever opens under it and the play-time counters count none of the time under
// it. A level opened straight from the command line never shows it.
namespace velmora {

class GameObject;
class UIAdConsent;

// The card on a layer of its own above the result screens and below the fade; none (null) once
// the player has answered.
UIAdConsent* BuildAdConsentPanel(GameObject& canvasRoot);

}  // namespace velmora
