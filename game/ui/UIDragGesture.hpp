#pragma once
// An animated hand that shows a drag on the screen: it presses at one point, pulls back to
// another and lets go, over and over, with a ring where it pressed, one where it lets go and
// the line between them. The tutorial hand and the hints' ghost drag are both this.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

class Image;
class RectTransform;

class UIDragGesture : public Component {
public:
    Ref<RectTransform> hand;  // the hand, moved over the canvas; its fingertip is at its pivot
    Ref<Image> marks;         // a full-screen image: the rings and the line
    Color markColor = Color{1, 1, 1, 0.85f};
    float pressSeconds = 0.3f;
    float dragSeconds = 0.9f;
    float holdSeconds = 0.3f;
    float restSeconds = 0.6f;

    // Shows the drag from `press` to `release` (canvas pixels, origin top left, y down).
    void Show(Vector2 press, Vector2 release);
    void Hide();
    bool showing() const;
    Vector2 press() const { return press_; }
    Vector2 release() const { return release_; }

    void Update() override;

private:
    void Place(float seconds);

    Vector2 press_, release_;
    float clock_ = 0;
};

// The hand's look, fingertip at the centre of its rect, pointing up.
std::vector<UIShape> HandShapes();

}  // namespace velmora
