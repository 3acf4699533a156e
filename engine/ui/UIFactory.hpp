#pragma once
// Builds the common UI pieces in one call each, as scene builders need them: a canvas, a
// plain element, an image, a text label, a button with its label, a screen-covering panel
// and a horizontal scroll strip. Positions are anchored positions in canvas pixels.
#include <string>

#include "engine/math/Vector.hpp"

namespace velmora {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class ScrollStrip;
class Text;

class UIFactory {
public:
    static Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
    static RectTransform& CreateElement(GameObject& parent, std::string name, Vector2 size, Vector2 position = {});
    static Image& CreateImage(GameObject& parent, std::string name, Vector2 size, Vector2 position = {},
                              Color color = Color::White());
    // A panel over the whole canvas; clear by default, yet it still catches the pointer.
    static Image& CreateScreenPanel(GameObject& parent, std::string name, Color color = Color::Clear());
    static Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize, Vector2 size,
                            Vector2 position = {}, Color color = Color::White());
    // A rounded button; its label is a child text named "Label" (empty text: none).
    static Button& CreateButton(GameObject& parent, std::string name, std::string label, Vector2 size,
                                Vector2 position = {}, Color color = Color::FromBytes(255, 183, 51));
    // A viewport (a clear raycast target that clips what it holds) with a "Content" child
    // that the strip moves.
    static ScrollStrip& CreateScrollStrip(GameObject& parent, std::string name, Vector2 viewportSize,
                                          Vector2 position = {});
};

}  // namespace velmora
