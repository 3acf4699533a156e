#pragma once
// The set-ups several screens repeat, each built by one function so the screens keep one look:
// the card with a ribbon title, the round close and back buttons, the coin and diamond balances
// along the top, and the list rows with a claim button (daily missions, achievements).
#include <string>

#include "engine/math/Vector.hpp"
#include "game/screens/UIKit.hpp"

namespace velmora {

class Button;
class GameObject;
class Image;
class RectTransform;
class UICoinBurst;

namespace ui_kit {

// ---- cards -----------------------------------------------------------------------------------

// The ribbon across the top of a card: its title, its size, its height over the card's centre and
// its two shades.
struct RibbonTitle {
    std::string text;
    Vector2 size;
    float y;
    Color top;
    Color bottom;
};

struct TitledCard {
    Image& card;
    Image& ribbon;
};
// The cream card with a ribbon title, standing on `parent`.
TitledCard RibbonCard(GameObject& parent, Vector2 size, Vector2 position, RibbonTitle title);
// The same look given to a face already built, such as a button's (a card the player taps).
TitledCard RibbonCard(Image& face, RibbonTitle title);

// ---- buttons ---------------------------------------------------------------------------------

// The red round button with a cross that closes a card.
Button& CloseButton(GameObject& card, float diameter, Vector2 position);
// The slate round button with an arrow that leads back from a screen.
Button& BackButton(GameObject& screen, float diameter, Vector2 position, float iconSize);

// ---- balances --------------------------------------------------------------------------------

struct Balances {
    Balance gold;
    Balance diamond;
};
// The player's coins and diamonds, two pills side by side.
Balances BalanceRow(GameObject& screen, Vector2 goldAt, Vector2 diamondAt);
// Coins (or diamonds) that fly over the whole screen into `to`'s icon when a reward is paid.
UICoinBurst& BurstInto(GameObject& screen, std::string name, const Balance& to, bool diamonds);

// ---- lists of rows with a claim button -------------------------------------------------------

// The list's holder: its parent's origin is set so that the holder, at its top position, stands
// centred on `centre` of the card.
RectTransform& ListHolder(GameObject& card, Vector2 topPosition, Vector2 size, Vector2 centre);
// A light band behind one row of a list.
Image& RowBand(GameObject& list, std::string name, Vector2 size, Vector2 position);

// A row's claim button with, in its place, the lock while there is nothing to claim and the
// "DONE" stamp once claimed; the row's screen shows the one that fits.
struct ClaimButton {
    Button& button;
    GameObject& mask;
    GameObject& claimedStamp;
};
ClaimButton Claim(GameObject& row, Vector2 size, Vector2 position);

}  // namespace ui_kit
}  // namespace velmora
