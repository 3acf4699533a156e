/*
 * Builds every piece in layers: an element is an object with a RectTransform, images and texts add
 * a graphic to one, and panels, buttons and scroll strips start from an image. Each call attaches
 * its object to the scene or parent at once and returns its main component by reference, so
 * callers can go on setting fields.
 */
#include "engine/ui/UIFactory.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollStrip.hpp"
#include "engine/ui/Text.hpp"

namespace velmora {

Canvas& UIFactory::CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    GameObject& object = scene.CreateObject(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.size = {Canvas::kWidth, Canvas::kHeight};
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

RectTransform& UIFactory::CreateElement(GameObject& parent, std::string name, Vector2 size, Vector2 position) {
    GameObject& object = parent.CreateChild(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.size = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

Image& UIFactory::CreateImage(GameObject& parent, std::string name, Vector2 size, Vector2 position, Color color) {
    RectTransform& rect = CreateElement(parent, std::move(name), size, position);
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Image& UIFactory::CreateScreenPanel(GameObject& parent, std::string name, Color color) {
    Image& panel = CreateImage(parent, std::move(name), {Canvas::kWidth, Canvas::kHeight}, {}, color);
    panel.raycastTarget = true;
    return panel;
}

Text& UIFactory::CreateText(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size,
                            Vector2 position, Color color) {
    RectTransform& rect = CreateElement(parent, std::move(name), size, position);
    auto& label = rect.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

Button& UIFactory::CreateButton(GameObject& parent, std::string name, std::string label, Vector2 size,
                                Vector2 position, Color color) {
    Image& face = CreateImage(parent, std::move(name), size, position, color);
    // A quarter of the shorter side, so a 200 by 80 button gets corners of 20 and its ends stay
    // short of half circles.
    face.cornerRadius = std::min(size.x, size.y) * 0.25f;
    face.shadowColor = Color{0, 0, 0, 0.25f};
    face.shadowOffset = {0, -6};
    auto& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&face);
    if (!label.empty()) {
        // The label covers the whole face, with type at 0.45 of the height: 36 for a height of 80.
        // The width plays no part in that size, hence shrinkToFit for long labels on narrow
        // buttons.
        Text& text = CreateText(face.gameObject(), "Label", std::move(label), size.y * 0.45f, size);
        text.outlineColor = Color{0, 0, 0, 0.35f};
        text.outlineWidth = 2;
        text.shrinkToFit = true;
    }
    return button;
}

// The viewport carries both the mask and the strip, and Content hangs below it, so what is placed
// there is clipped as well as moved. Items therefore belong under `strip.content`, not directly
// under the viewport.
ScrollStrip& UIFactory::CreateScrollStrip(GameObject& parent, std::string name, Vector2 viewportSize, Vector2 position) {
    Image& viewport = CreateImage(parent, std::move(name), viewportSize, position, Color::Clear());
    viewport.gameObject().AddComponent<RectMask>();
    // Starts at exactly the viewport's size; nothing here enlarges it as items are added.
    RectTransform& content = CreateElement(viewport.gameObject(), "Content", viewportSize);
    auto& strip = viewport.gameObject().AddComponent<ScrollStrip>();
    strip.content = Ref<RectTransform>(&content);
    return strip;
}

}  // namespace velmora
