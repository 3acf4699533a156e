#pragma once
// The toast: a one-line notice ("Watch reward video 3 times") that slides in and goes away.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Text;
class TweenPosition;

class UIPopupComplete : public Component {
public:
    Ref<Text> label;
    Ref<TweenPosition> tween_pos;  // the slide-in

    // Shows `t` and hides the toast 1.5 s later; a sequence the caller starts on its own
    // component. A second toast within that time only changes the text: the first one's
    // hiding still comes on time.
    Sequence Popup(std::string t);
};

}  // namespace velmora
