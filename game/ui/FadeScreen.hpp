#pragma once
// The panel transition of the menu: the splash that covers the menu while it opens and then
// gives way to the start screen, and a scale-in / scale-out cover for changing panels.
// `anim` plays the cover's "fadePanel" animation.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class Tweener;
class TweenScale;

class FadeScreen : public Component {
public:
    static inline Ref<FadeScreen> instance;

    Ref<TweenScale> tween_scale_fade;
    Ref<Tweener> anim;  // the "fadePanel" animation
    Ref<GameObject> fade;
    Ref<GameObject> panel_start;
    bool playOnStart = false;  // the splash of the menu's first opening

    void Start() override;

    // The splash: "fadePanel" from a tenth of its length; 3.05 s later the start panel shows
    // and the splash goes.
    Sequence PlayAnim();
    Sequence ChangeScreen(float t);
    Sequence FadeScreenInToOut(float t);
    Sequence FadeScreenOutToIn(float t);

private:
    void PlayFadePanel();
    void ScaleCover(float t, float from, float to);
};

}  // namespace velmora
