/*
 * Gives the screens their shared look: small builders that create an element through UIFactory,
 * set its colours, outline and shadow, and return it for further changes. The larger ones rest on
 * the smaller, so a change to StyledButton also reaches RoundButton, and one to CardFace reaches
 * Card. Decorative parts such as icons and ribbons ignore taps, which leaves them to the button or
 * card beneath. The tween helpers add their animation switched off, to be started by whoever holds
 * it.
 */
#include "game/screens/UIKit.hpp"

#include <utility>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/ui/UIPopIn.hpp"

namespace velmora::ui_kit {

// Scales the three colour channels and keeps the alpha. The result is not clamped, so a factor
// above 1 can push a channel past 1.
Color Darker(Color c, float by) { return Color{c.r * by, c.g * by, c.b * by, c.a}; }

GameObject& Layer(GameObject& parent, std::string name, int sortOrder) {
    RectTransform& rect = UIFactory::CreateElement(parent, std::move(name), {Canvas::kWidth, Canvas::kHeight});
    // Switched off before the Canvas is added, so the layer stays hidden until a caller activates
    // it.
    rect.gameObject().SetActive(false);
    Canvas& canvas = rect.gameObject().AddComponent<Canvas>();
    // Lets the layer sort by its own number and not by its parent's.
    canvas.overrideSorting = true;
    canvas.sortOrder = sortOrder;
    return rect.gameObject();
}

Image& Icon(GameObject& parent, std::string name, std::vector<UIShape> shapes, Vector2 size, Vector2 position) {
    Image& icon = UIFactory::CreateImage(parent, std::move(name), size, position);
    // Leaves just the shapes visible, without a filled rectangle behind them.
    icon.drawBackground = false;
    icon.raycastTarget = false;
    icon.shapes = std::move(shapes);
    return icon;
}

Text& Label(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size, Vector2 position,
            Color color) {
    return Label(parent, std::move(name), std::move(text), fontSize, size, position, color, TextAnchor::MiddleCenter);
}

Text& Label(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size, Vector2 position,
            Color color, TextAnchor alignment) {
    Text& label = UIFactory::CreateText(parent, std::move(name), std::move(text), fontSize, size, position, color);
    label.alignment = alignment;
    // The font size is an upper limit: longer words shrink to stay inside the given box.
    label.shrinkToFit = true;
    return label;
}

Text& Title(GameObject& parent, std::string text, float fontSize, Vector2 size, Vector2 position, Color outline) {
    Text& title = Label(parent, "Title", std::move(text), fontSize, size, position, Color::White());
    title.outlineColor = outline;
    title.outlineWidth = 4;
    title.shadowColor = Color{0, 0, 0, 0.3f};
    title.shadowOffset = {0, -5};
    return title;
}

// Shades the factory's button and fits its label, beside the icon if there is one. The outline
// colours are darkened from the bottom shade, so a caller picks just two colours.
Button& StyledButton(GameObject& parent, std::string name, std::string label, Vector2 size, Vector2 position,
                     Color top, Color bottom, std::vector<UIShape> icon) {
    Button& button = UIFactory::CreateButton(parent, std::move(name), std::move(label), size, position, top);
    Image& face = *button.GetComponent<Image>();
    face.bottomColor = bottom;
    face.outlineWidth = 4;
    face.outlineColor = Color{bottom.r * 0.7f, bottom.g * 0.7f, bottom.b * 0.7f, 1};
    face.shadowColor = kShadow;
    face.shadowOffset = {0, -9};
    // The label is found by its object name. The icon is placed inside this branch too, since the
    // room for the words is measured from it.
    if (Transform* labelObject = button.transform().Find("Label")) {
        Text& text = *labelObject->gameObject().GetComponent<Text>();
        text.fontSize = size.y * 0.42f;
        text.outlineColor = Color{bottom.r * 0.5f, bottom.g * 0.5f, bottom.b * 0.5f, 0.9f};
        text.outlineWidth = 3;
        RectTransform& rect = text.rectTransform();
        if (!icon.empty()) {
            // The icon near the left end; the label centred in the room to its right.
            const float iconSize = size.y * 0.56f;
            const float iconX = -size.x * 0.5f + size.y * 0.5f;
            Icon(button.gameObject(), "Icon", std::move(icon), {iconSize, iconSize}, {iconX, 0});
            // For a button of 300 by 92 the icon is 51.52 wide at x = -104. The words get the room
            // from -72.24 to 129.76, which is 202 wide and centred on 28.76.
            const float left = iconX + iconSize * 0.5f + 6, right = size.x * 0.5f - size.y * 0.22f;
            rect.size = {right - left, size.y * 0.8f};
            rect.SetAnchoredPosition({(left + right) * 0.5f, 0});
        } else {
            rect.size = {size.x * 0.85f, size.y * 0.8f};
        }
    }
    return button;
}

Button& RoundButton(GameObject& parent, std::string name, float diameter, Vector2 position, Color top, Color bottom,
                    std::vector<UIShape> icon) {
    // Passes no words and no icon, because StyledButton would push an icon to the left end; the
    // round face needs it in the centre.
    Button& button = StyledButton(parent, std::move(name), "", {diameter, diameter}, position, top, bottom);
    button.GetComponent<Image>()->cornerRadius = diameter * 0.5f;
    Icon(button.gameObject(), "Icon", std::move(icon), {diameter * 0.62f, diameter * 0.62f}, {});
    return button;
}

Image& Card(GameObject& parent, Vector2 size, Vector2 position) {
    return CardFace(UIFactory::CreateImage(parent, "Panel", size, position, kCardTop));
}

// Restyles a face in place and returns the same one. It leaves raycastTarget alone, so a button's
// face stays tappable.
Image& CardFace(Image& face) {
    face.color = kCardTop;
    face.bottomColor = kCardBottom;
    face.cornerRadius = 44;
    face.outlineWidth = 6;
    face.outlineColor = kCardEdge;
    face.shadowColor = kShadow;
    face.shadowOffset = {0, -16};
    return face;
}

Image& Ribbon(GameObject& card, std::string title, Vector2 size, float y, Color top, Color bottom) {
    Image& ribbon = UIFactory::CreateImage(card, "Ribbon", size, {0, y}, top);
    ribbon.bottomColor = bottom;
    ribbon.cornerRadius = 34;
    ribbon.outlineWidth = 5;
    ribbon.outlineColor = Color{bottom.r * 0.6f, bottom.g * 0.6f, bottom.b * 0.6f, 1};
    ribbon.shadowColor = kShadow;
    // Keeps the ribbon from taking taps meant for a card that is itself a button.
    ribbon.raycastTarget = false;
    Title(ribbon.gameObject(), std::move(title), 76, {size.x - 80, size.y - 20}, {0, 2},
          Color{bottom.r * 0.45f, bottom.g * 0.45f, bottom.b * 0.45f, 1});
    return ribbon;
}

Image& Backdrop(GameObject& screen, Color top, Color bottom) {
    Image& backdrop = UIFactory::CreateScreenPanel(screen, "Backdrop", top);
    backdrop.bottomColor = bottom;
    return backdrop;
}

TweenScale& PopIn(GameObject& object, float duration) {
    TweenScale& tween = object.AddComponent<TweenScale>();
    tween.from = {0, 0, 0};
    tween.to = {1, 1, 1};
    tween.duration = duration;
    // The curve runs a little past full size before it settles, which gives the spring.
    tween.curve = AnimationCurve::BackOut();
    tween.decorative = true;
    // The tween must not run on its own; the object keeps its present scale until someone enables
    // it.
    tween.SetEnabled(false);
    return tween;
}

TweenPosition& PriceShake(GameObject& button) {
    auto& shake = button.AddComponent<TweenPosition>();
    // The shake is measured from where the button stands now, so place the button before calling
    // this.
    shake.SetStartToCurrentValue();
    shake.to = shake.from + Vector3{18, 0, 0};
    shake.duration = 0.45f;
    // The samples are shares of the 18 pixels: 1 is 18 to the right, -1 is 18 to the left, 0.8 is
    // 14.4 to the right. The swings shrink and the last sample is 0, which puts the button back on
    // its place.
    shake.curve = AnimationCurve::Sampled(
        {{0, 0}, {0.1f, 1}, {0.25f, -1}, {0.4f, 0.8f}, {0.55f, -0.6f}, {0.7f, 0.35f}, {0.85f, -0.15f}, {1, 0}});
    shake.SetEnabled(false);
    return shake;
}

TweenScale& PlayEntranceOnShow(GameObject& object, float duration) {
    TweenScale& tween = PopIn(object, duration);
    object.AddComponent<UIPopIn>();
    return tween;
}

Balance BalancePill(GameObject& screen, std::string name, std::vector<UIShape> icon, Vector2 position) {
    Image& pill = UIFactory::CreateImage(screen, std::move(name), {230, 80}, position, Color{0, 0, 0, 0.5f});
    pill.cornerRadius = 42;
    pill.outlineWidth = 3;
    pill.outlineColor = Color{1, 1, 1, 0.18f};
    pill.raycastTarget = false;
    // The icon reaches from -146 to -62 while the pill begins at -115, so it hangs 31 pixels over
    // the left end. The value's box starts at -59, just clear of it.
    Image& symbol = Icon(pill.gameObject(), "Icon", std::move(icon), {84, 84}, {-104, 0});
    Text& value = Label(pill.gameObject(), "Value", "0", 50, {150, 80}, {16, 0}, Color::White(), TextAnchor::MiddleLeft);
    value.shadowColor = Color{0, 0, 0, 0.5f};
    // These are references to objects in the scene, not copies: the caller writes the balance
    // through the text and can aim a burst at the icon's rectangle.
    return {value, symbol.rectTransform(), pill};
}


}  // namespace velmora::ui_kit
