/*
 * Turns the pointer events pushed by the engine into a list of timed inputs, and prints such a
 * list as JSON. The recorder listens from construction to destruction, and each event goes through
 * Heard, which stamps it, drops it unless it belongs to the followed pointer, and appends it.
 * RecordedInputsJson needs no recorder and works on any list of inputs.
 */
#include "game/level/InputRecorder.hpp"

#include <cmath>
#include <sstream>
#include <utility>

namespace velmora {

namespace {

constexpr float kCanvasHeight = 1080;

// Recorded numbers are kept to what a finger can mean: a hundredth of a pixel, a millisecond.
std::string Short(float value, float step) {
    std::ostringstream out;
    // Rounds to a whole number of steps: 1.237 at step 0.01 is 123.7 steps, so 124, printed as
    // 1.24.
    out << std::round(value / step) * step;
    return out.str();
}

}  // namespace

InputRecorder::InputRecorder(std::function<float()> clock)
    : clock_(std::move(clock)), listener_([this](const PointerEvent& event) { Heard(event); }) {
    // The listener captures this, so the destructor must take it off the event.
    Input::OnPointerPushed().Subscribe(listener_);
}

InputRecorder::~InputRecorder() { Input::OnPointerPushed().Unsubscribe(listener_); }

void InputRecorder::Heard(const PointerEvent& event) {
    ReplayInput input;
    input.t = clock_();
    // Times never run backwards in the list, even if the clock does: after an input at 2.5, a
    // reading of 2.4 is stored as 2.5.
    if (!inputs_.empty()) input.t = std::max(input.t, inputs_.back().t);
    // Flips y to count down from the top: 1000 becomes 80.
    input.point = {event.position.x, kCanvasHeight - event.position.y};
    switch (event.type) {
        case PointerEvent::Type::Down:
            // A second finger is ignored until the first one lifts.
            if (pressedBy_ >= 0) return;
            pressedBy_ = event.pointerId;
            input.kind = ReplayInput::Kind::Down;
            break;
        case PointerEvent::Type::Move:
            if (event.pointerId != pressedBy_) return;
            input.kind = ReplayInput::Kind::Drag;
            break;
        case PointerEvent::Type::Up:
            if (event.pointerId != pressedBy_) return;
            pressedBy_ = -1;
            input.kind = ReplayInput::Kind::Up;
            break;
    }
    inputs_.push_back(input);
}

std::string RecordedInputsJson(const std::vector<ReplayInput>& inputs) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ReplayInput& input = inputs[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"t\": " << Short(input.t, 0.001f) << ", ";
        const std::string point = "[" + Short(input.point.x, 0.01f) + ", " + Short(input.point.y, 0.01f) + "]";
        switch (input.kind) {
            case ReplayInput::Kind::Down: out << "\"down\": " << point; break;
            case ReplayInput::Kind::Drag: out << "\"drag\": " << point; break;
            // A release is written without its point.
            case ReplayInput::Kind::Up: out << "\"up\": true"; break;
        }
        out << "}";
    }
    out << (inputs.empty() ? "]" : "\n  ]");
    return out.str();
}

}  // namespace velmora
