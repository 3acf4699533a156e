#pragma once
// The look every screen of the game shares: its palette, the cream card with a ribbon title,
// the two-shade buttons with an icon, the dark balance pills, outlined titles, labels, icons and
// the pop-in entrance. The result screens and the menu's screens are built from these.
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class TweenPosition;
class TweenScale;
enum class TextAnchor;

namespace ui_kit {

// Palette.
inline constexpr Color kCardTop = Color::FromBytes(255, 250, 238);
inline constexpr Color kCardBottom = Color::FromBytes(244, 226, 192);
inline constexpr Color kCardEdge = Color::FromBytes(128, 84, 44);
inline constexpr Color kInk = Color::FromBytes(96, 60, 30);
inline constexpr Color kCoinInk = Color::FromBytes(214, 128, 8);
inline constexpr Color kShadow{0, 0, 0, 0.35f};
inline constexpr Color kOrangeTop = Color::FromBytes(255, 190, 60);
inline constexpr Color kOrangeBottom = Color::FromBytes(240, 120, 24);
inline constexpr Color kGreenTop = Color::FromBytes(110, 220, 100);
inline constexpr Color kGreenBottom = Color::FromBytes(40, 160, 70);
inline constexpr Color kSlateTop = Color::FromBytes(112, 132, 176);
inline constexpr Color kSlateBottom = Color::FromBytes(66, 82, 122);
inline constexpr Color kTealTop = Color::FromBytes(70, 200, 220);
inline constexpr Color kTealBottom = Color::FromBytes(30, 130, 175);
inline constexpr Color kNight = Color::FromBytes(16, 20, 38);
inline constexpr Color kSoftInk = Color::FromBytes(138, 100, 66);
inline constexpr Color kRedTop = Color::FromBytes(255, 110, 96);
inline constexpr Color kRedBottom = Color::FromBytes(206, 50, 50);
inline constexpr Color kPurpleTop = Color::FromBytes(190, 130, 255);
inline constexpr Color kPurpleBottom = Color::FromBytes(118, 64, 200);

// `c` with its red, green and blue scaled by `by` (an edge or an outline of a face colour).
Color Darker(Color c, float by);



// A hidden full-screen layer with a canvas that sorts on its own, so it draws above the level's
// interface whatever the order of the siblings. Hidden from the start, so nothing on it wakes
// before it is shown, even when built into a running scene.
GameObject& Layer(GameObject& parent, std::string name, int sortOrder);
// Vector art only: no background and no pointer.
Image& Icon(GameObject& parent, std::string name, std::vector<UIShape> shapes, Vector2 size, Vector2 position);
// A label that shrinks its text to fit.
Text& Label(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size, Vector2 position,
            Color color, TextAnchor alignment);
Text& Label(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size, Vector2 position,
            Color color);
// A title in white with a dark outline and a drop shadow, readable on any ribbon.
Text& Title(GameObject& parent, std::string text, float fontSize, Vector2 size, Vector2 position, Color outline);
// A rounded button in two shades, with an optional icon to the left of its label.
Button& StyledButton(GameObject& parent, std::string name, std::string label, Vector2 size, Vector2 position,
                     Color top, Color bottom, std::vector<UIShape> icon = {});
// A round button with an icon and no label (settings, back, close).
Button& RoundButton(GameObject& parent, std::string name, float diameter, Vector2 position, Color top, Color bottom,
                    std::vector<UIShape> icon);
// The cream panel with a brown edge that result and reward screens stand on.
Image& Card(GameObject& parent, Vector2 size, Vector2 position);
// The card's look given to a face already built (a button's, for a card the player taps).
Image& CardFace(Image& face);
// A coloured band across the top of a card, with its title.
Image& Ribbon(GameObject& card, std::string title, Vector2 size, float y, Color top, Color bottom);
// The dark screen behind a panel; it also keeps clicks off what lies below.
Image& Backdrop(GameObject& screen, Color top, Color bottom);
// Scale zero to one with a little overshoot, off until played.
TweenScale& PopIn(GameObject& object, float duration);
// The same, played each time the object is shown.
TweenScale& PlayEntranceOnShow(GameObject& object, float duration = 0.35f);
// A price (a button) that shakes from side to side and settles where it stands, off until
// played: the balance does not cover it.
TweenPosition& PriceShake(GameObject& button);

struct Balance {
    Text& value;
    RectTransform& icon;
    Image& pill;  // the whole pill, to make a button of
};
// A dark pill with an icon and a number (coins, diamonds).
Balance BalancePill(GameObject& screen, std::string name, std::vector<UIShape> icon, Vector2 position);

}  // namespace ui_kit
}  // namespace velmora
