#pragma once
// The toast: a one-line notice ("Watch reward video 3 times") that slides in and goes away. A
// toast may lead somewhere: while it shows, a tap on it runs its action and it goes at once.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Button;
class Text;
class TweenPosition;

class UIPopupComplete : public Component {
public:
    static constexpr float kShownSeconds = 1.5f;
    // A toast that leads somewhere stays long enough to be read and tapped.
    static constexpr float kShownSecondsWithAction = 3;

    Ref<Text> label;
    Ref<TweenPosition> tween_pos;  // the slide-in
    Ref<Button> tapTarget;         // the toast's face; answers only while its toast has an action

    // Shows `t` and hides the toast 1.5 s later; a sequence the caller starts on its own
    // component. A second toast within that time only changes the text: the first one's
    // hiding still comes on time.
    Sequence Popup(std::string t);
    // As above, kept 3 s; a tap on it meanwhile runs `onTap`.
    Sequence Popup(std::string t, Action onTap);
    // The same on the toast's own clock, so it goes on time even when the screen that asked for
    // it closes first.
    void Show(std::string t, Action onTap = {});

    bool leadsSomewhere() const { return static_cast<bool>(onTap_); }
    // The toast's face was tapped: its action runs and it goes.
    void OnTap();

private:
    Sequence Run(std::string t, Action onTap, float seconds);
    void SetAction(Action onTap);

    Action onTap_;
};

}  // namespace velmora
