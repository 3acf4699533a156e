/*
 * Assembles the larger widgets that several screens share out of basic images, labels and buttons.
 * The functions create the parts, place them under the given parent and return references, and the
 * caller does the rest: no click handler is attached here, and beyond the colour constants there
 * is no shared state.
 */
#include "game/screens/ScreenParts.hpp"

#include <utility>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"
#include "game/ui/UICoinBurst.hpp"

namespace velmora::ui_kit {

namespace {

// White at 0.65 lets the card's colour show through the row.
constexpr Color kRowTint{1, 1, 1, 0.65f};
constexpr Color kMaskTop = Color::FromBytes(186, 186, 194);
constexpr Color kMaskBottom = Color::FromBytes(146, 146, 156);
constexpr Color kDoneTop = Color::FromBytes(255, 250, 236);
constexpr Color kDoneInk = Color::FromBytes(40, 150, 70);

// What covers a claim button while there is nothing to claim: the button greyed out under a lock.
GameObject& ClaimMask(GameObject& parent, Vector2 size, Vector2 position) {
    // The mask is left active, so a new claim button starts out locked until the caller hides it.
    Image& mask = UIFactory::CreateImage(parent, "Mask", size, position, kMaskTop);
    mask.bottomColor = kMaskBottom;
    mask.cornerRadius = 22;
    mask.outlineWidth = 3;
    mask.outlineColor = Color::FromBytes(110, 110, 120);
    Icon(mask.gameObject(), "Lock", UIIcons::Lock(Color::FromBytes(236, 236, 240)), {size.y * 0.62f, size.y * 0.62f}, {});
    return mask.gameObject();
}

// The stamp over a claimed reward: a green tick and "DONE".
GameObject& ClaimedStamp(GameObject& parent, Vector2 size, Vector2 position) {
    Image& stamp = UIFactory::CreateImage(parent, "Claimed", size, position, kDoneTop);
    stamp.cornerRadius = 22;
    stamp.outlineWidth = 4;
    stamp.outlineColor = kDoneInk;
    stamp.raycastTarget = false;
    // The side is 0.64 of the height and the radius 0.32, which makes a circle. On a 210 by 84
    // stamp it centres at x -63 and ends near -36, while the text's box starts near -29, so the
    // two don't touch.
    Image& tick = UIFactory::CreateImage(stamp.gameObject(), "Tick", {size.y * 0.64f, size.y * 0.64f},
                                         {-size.x * 0.5f + size.y * 0.5f, 0}, kDoneInk);
    tick.cornerRadius = size.y * 0.32f;
    tick.shapes = UIIcons::Check();
    tick.raycastTarget = false;
    Label(stamp.gameObject(), "Text", "DONE", size.y * 0.46f, {size.x - size.y, size.y * 0.8f}, {size.y * 0.4f, 0}, kDoneInk);
    // Hidden from the start, the reverse of the mask; the caller shows it once the reward is
    // claimed.
    stamp.gameObject().SetActive(false);
    return stamp.gameObject();
}

}  // namespace

TitledCard RibbonCard(GameObject& parent, Vector2 size, Vector2 position, RibbonTitle title) {
    return RibbonCard(Card(parent, size, position), std::move(title));
}

// Turns an image that already exists into a card, and the returned `card` is that same image. Only
// the title's text is moved out, so its size and colours can still be read in the same call.
TitledCard RibbonCard(Image& face, RibbonTitle title) {
    CardFace(face);
    Image& ribbon = Ribbon(face.gameObject(), std::move(title.text), title.size, title.y, title.top, title.bottom);
    return {face, ribbon};
}

Button& CloseButton(GameObject& card, float diameter, Vector2 position) {
    return RoundButton(card, "Close", diameter, position, kRedTop, kRedBottom, UIIcons::Close());
}

Button& BackButton(GameObject& screen, float diameter, Vector2 position, float iconSize) {
    Button& back = StyledButton(screen, "Back", "", {diameter, diameter}, position, kSlateTop, kSlateBottom);
    // Half the diameter turns the square button into a circle, 55 for one of 110. The icon is a
    // separate child so that its size can be chosen on its own.
    back.GetComponent<Image>()->cornerRadius = diameter * 0.5f;
    Icon(back.gameObject(), "Icon", UIIcons::Back(), {iconSize, iconSize}, {});
    return back;
}

Balances BalanceRow(GameObject& screen, Vector2 goldAt, Vector2 diamondAt) {
    const Balance gold = BalancePill(screen, "Gold", UIIcons::Coin(), goldAt);
    const Balance diamond = BalancePill(screen, "Diamond", UIIcons::Diamond(), diamondAt);
    return {gold, diamond};
}

UICoinBurst& BurstInto(GameObject& screen, std::string name, const Balance& to, bool diamonds) {
    // The area covers the whole canvas, so the flight isn't tied to the pill's small rectangle.
    // The burst keeps a pointer to the icon, which must therefore outlive it.
    RectTransform& area = UIFactory::CreateElement(screen, std::move(name), {Canvas::kWidth, Canvas::kHeight});
    auto& burst = area.gameObject().AddComponent<UICoinBurst>();
    burst.flyTo = &to.icon;
    burst.diamonds = diamonds;
    return burst;
}

// `topPosition` is the list's position inside its holder, and `centre` is where that puts it on
// the card. The holder has no size and stands at their difference, so a controller can work with
// `topPosition` as the resting place wherever the card layout puts the list.
RectTransform& ListHolder(GameObject& card, Vector2 topPosition, Vector2 size, Vector2 centre) {
    RectTransform& frame = UIFactory::CreateElement(card, "ListFrame", {0, 0}, centre - topPosition);
    return UIFactory::CreateElement(frame.gameObject(), "List", size, topPosition);
}

Image& RowBand(GameObject& list, std::string name, Vector2 size, Vector2 position) {
    Image& band = UIFactory::CreateImage(list, std::move(name), size, position, kRowTint);
    band.cornerRadius = 26;
    band.outlineWidth = 2;
    band.outlineColor = Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.3f};
    band.raycastTarget = false;
    return band;
}

// Button, mask and stamp share one size and position, so switching the covers shows the three
// states, ready, locked and done, without moving anything.
ClaimButton Claim(GameObject& row, Vector2 size, Vector2 position) {
    Button& button = StyledButton(row, "Claim", "CLAIM", size, position, kGreenTop, kGreenBottom);
    GameObject& mask = ClaimMask(row, size, position);
    GameObject& stamp = ClaimedStamp(row, size, position);
    return {button, mask, stamp};
}

}  // namespace velmora::ui_kit
