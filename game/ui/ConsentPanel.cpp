#include "game/ui/ConsentPanel.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/core/PauseWhileActive.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "engine/ui/UIBackKey.hpp"

namespace velmora {

namespace {

// Above the result screens and the toast, below the fade and the ads themselves.
constexpr int kConsentSortOrder = 80;

// Low on the screen, so a menu's title stays in sight above it.
constexpr Vector2 kCardSize{1160, 400};
constexpr Vector2 kCardPosition{0, -170};
constexpr float kTextColumn = 130;  // the middle of the words and the buttons, right of the target

constexpr Color kCardTop = Color::FromBytes(255, 250, 238);
constexpr Color kCardBottom = Color::FromBytes(244, 226, 192);
constexpr Color kCardEdge = Color::FromBytes(128, 84, 44);
constexpr Color kInk = Color::FromBytes(96, 60, 30);
constexpr Color kSoftInk = Color::FromBytes(138, 100, 66);
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kShade{0.02f, 0.04f, 0.12f, 0.4f};
constexpr Color kGreenTop = Color::FromBytes(110, 220, 100);
constexpr Color kGreenBottom = Color::FromBytes(40, 160, 70);
constexpr Color kSlateTop = Color::FromBytes(150, 164, 196);
constexpr Color kSlateBottom = Color::FromBytes(96, 110, 150);

Color Darker(Color c, float by) { return Color{c.r * by, c.g * by, c.b * by, c.a}; }


// An archery target with an arrow in the gold: ads "aimed" at the player, in the game's own terms.
std::vector<UIShape> TargetIcon() {
    const Color red = Color::FromBytes(226, 70, 56);
    const Color white = Color::FromBytes(255, 252, 244);
    const Color gold = Color::FromBytes(255, 200, 50);
    const Color shaft = Color::FromBytes(150, 96, 48);
    const Color feather = Color::FromBytes(70, 170, 230);
    return {
        UIShape::Circle({0, -0.02f}, 0.47f, Darker(red, 0.6f)),
        UIShape::Circle({0, 0}, 0.46f, red),
        UIShape::Circle({0, 0}, 0.36f, white),
        UIShape::Circle({0, 0}, 0.26f, red),
        UIShape::Circle({0, 0}, 0.16f, white),
        UIShape::Circle({0, 0}, 0.08f, gold),
        UIShape::Line({{0.02f, 0.02f}, {0.4f, 0.4f}}, 0.06f, shaft),
        UIShape::Polygon({{0.32f, 0.32f}, {0.5f, 0.36f}, {0.42f, 0.44f}}, feather),
        UIShape::Polygon({{0.32f, 0.32f}, {0.36f, 0.5f}, {0.44f, 0.42f}}, feather),
    };
}

Text& Label(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size, Vector2 position,
            Color color) {
    Text& label = UIFactory::CreateText(parent, std::move(name), std::move(text), fontSize, size, position, color);
    label.shrinkToFit = true;
    return label;
}

// A rounded two-shade button with a white outlined label, like the result screens' buttons.
Button& AnswerButton(GameObject& parent, std::string name, std::string label, Vector2 position, Color top,
                     Color bottom, std::vector<UIShape> icon = {}) {
    constexpr Vector2 size{360, 112};
    Button& button = UIFactory::CreateButton(parent, std::move(name), std::move(label), size, position, top);
    Image& face = *button.GetComponent<Image>();
    face.bottomColor = bottom;
    face.outlineWidth = 4;
    face.outlineColor = Darker(bottom, 0.7f);
    face.shadowColor = kShadow;
    face.shadowOffset = {0, -9};
    if (Transform* labelObject = button.transform().Find("Label")) {
        Text& text = *labelObject->gameObject().GetComponent<Text>();
        text.fontSize = 52;
        text.outlineColor = Color{bottom.r * 0.5f, bottom.g * 0.5f, bottom.b * 0.5f, 0.9f};
        text.outlineWidth = 3;
        text.rectTransform().size = {size.x * 0.8f, size.y * 0.8f};
        if (!icon.empty()) {
            // The icon to the left, the label centred in the room right of it.
            constexpr float iconSize = 64, iconX = -size.x * 0.5f + 62;
            Image& glyph = UIFactory::CreateImage(button.gameObject(), "Icon", {iconSize, iconSize}, {iconX, 0});
            glyph.drawBackground = false;
            glyph.raycastTarget = false;
            glyph.shapes = std::move(icon);
            const float left = iconX + iconSize * 0.5f + 4, right = size.x * 0.5f - 24;
            text.rectTransform().size = {right - left, size.y * 0.8f};
            text.rectTransform().SetAnchoredPosition({(left + right) * 0.5f, 0});
        }
    }
    return button;
}

}  // namespace

UIAdConsent* BuildAdConsentPanel(GameObject& canvasRoot) {
    if (!UIAdConsent::ShouldAsk()) return nullptr;

    // A full-screen layer that sorts on its own. Built hidden, shown once every reference is set.
    RectTransform& layerRect = UIFactory::CreateElement(canvasRoot, "UIAdConsent", {Canvas::kWidth, Canvas::kHeight});
    GameObject& layer = layerRect.gameObject();
    layer.SetActive(false);
    Canvas& canvas = layer.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortOrder = kConsentSortOrder;
    auto& consent = layer.AddComponent<UIAdConsent>();
    // The level behind stands still while the question is open, so its clock counts none of it.
    layer.AddComponent<PauseWhileActive>().holder = "consent card";

    // A soft shade that puts the card in front and catches every click beside it: the start
    // screen takes no click until the player answers, so no level ever opens under the card.
    UIFactory::CreateScreenPanel(layer, "Shade", kShade);

    Image& card = UIFactory::CreateImage(layer, "Panel", kCardSize, kCardPosition, kCardTop);
    card.bottomColor = kCardBottom;
    card.cornerRadius = 44;
    card.outlineWidth = 6;
    card.outlineColor = kCardEdge;
    card.shadowColor = kShadow;
    card.shadowOffset = {0, -16};
    auto& popIn = card.gameObject().AddComponent<TweenScale>();
    popIn.from = {0, 0, 0};
    popIn.to = {1, 1, 1};
    popIn.duration = 0.4f;
    popIn.curve = AnimationCurve::BackOut();
    popIn.ignoreTimeScale = true;  // it pops in over the paused game
    popIn.SetEnabled(false);
    consent.tween_panel = &popIn;

    // The target in a round frame on the left, the words and the answers on the right.
    Image& badge = UIFactory::CreateImage(card.gameObject(), "Badge", {236, 236}, {-410, 0}, Color{1, 1, 1, 0.7f});
    badge.cornerRadius = 118;
    badge.outlineWidth = 4;
    badge.outlineColor = Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.35f};
    badge.raycastTarget = false;
    Image& target = UIFactory::CreateImage(badge.gameObject(), "Target", {184, 184});
    target.drawBackground = false;
    target.raycastTarget = false;
    target.shapes = TargetIcon();

    Label(card.gameObject(), "Title", "A quick question", 42, {800, 56}, {kTextColumn, 150}, kSoftInk);
    Text& question = Label(card.gameObject(), "Question", "Can we show ads picked for you?", 56, {800, 76},
                           {kTextColumn, 95}, kInk);
    question.shadowColor = Color{1, 1, 1, 0.7f};
    question.shadowOffset = {0, -3};
    Label(card.gameObject(), "Reassurance", "And send how your levels go. Play either way;", 38, {800, 50},
          {kTextColumn, 40}, kSoftInk);
    Label(card.gameObject(), "Settings", "you can change it in Settings.", 38, {800, 50}, {kTextColumn, 0}, kSoftInk);

    Button& decline = AnswerButton(card.gameObject(), "NoThanks", "No thanks", {kTextColumn - 195, -108}, kSlateTop,
                                   kSlateBottom);
    decline.onClick.Subscribe(&consent, &UIAdConsent::OnClickNoThanks);
    Button& allow = AnswerButton(card.gameObject(), "Allow", "Allow", {kTextColumn + 195, -108}, kGreenTop,
                                 kGreenBottom, UIIcons::Check());
    allow.onClick.Subscribe(&consent, &UIAdConsent::OnClickAllow);
    consent.allowButton = &allow;
    consent.declineButton = &decline;
    // The back key puts the question off: asked again at the next launch.
    layer.AddComponent<UIBackKey>().onBack.Subscribe(&consent, &UIAdConsent::OnClickLater);

    layer.SetActive(true);
    return &consent;
}

}  // namespace velmora
