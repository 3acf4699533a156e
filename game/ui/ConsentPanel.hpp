#pragma once
// The ad-consent card on the start screen. Built only while the question is open, so a later
// start shows nothing. It is modal: the screen below takes no click until the player answers,
// so no level ever opens under the card (a level opened straight from the command line never
// shows it).
namespace velmora {

class GameObject;
class UIAdConsent;

// The card on a layer of its own above the result screens and below the fade; none (null) once
// the player has answered.
UIAdConsent* BuildAdConsentPanel(GameObject& canvasRoot);

}  // namespace velmora
