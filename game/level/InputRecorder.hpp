#pragma once
// Writes down a level's pointer input as it is made, at the level's clock, in the recording
// format's terms (canvas pixels, y down): a finger's drag, the keys' or a gamepad's aim (which
// are made as that same drag) and a tap on a button alike. A move with nothing pressed (a mouse
// passing over) is not an input and is left out; only the first finger down is followed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Input.hpp"
#include "game/level/RecordedInputs.hpp"

namespace velmora {

class InputRecorder {
public:
    // `clock` gives the level's time (scaled seconds since its first frame).
    explicit InputRecorder(std::function<float()> clock);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    const std::vector<ReplayInput>& inputs() const { return inputs_; }

private:
    void Heard(const PointerEvent& event);

    std::function<float()> clock_;
    std::vector<ReplayInput> inputs_;
    Delegate<PointerEvent> listener_;
    int pressedBy_ = -1;  // the pointer that is down, if any
};

// The "inputs" list as the recording format writes it, one input a line.
std::string RecordedInputsJson(const std::vector<ReplayInput>& inputs);

}  // namespace velmora
