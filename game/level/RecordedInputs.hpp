#pragma once
// The presses, drags and releases a replay or a level's recorded solution holds, and the shots
// they make: one reader for the "inputs" list, shared by the replay player and the hints.
//   "inputs": [{"t": 0.50, "down": [x, y]}, {"t": 0.60, "drag": [x, y]}, {"t": 0.90, "up": true}]
// `t` is in scaled seconds since the level's first frame; points are canvas pixels of the
// 1920 x 1080 canvas, origin at the top left, y down.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"

namespace velmora {

class ObjectReader;

struct ReplayInput {
    enum class Kind { Down, Drag, Up };
    float t = 0;
    Kind kind = Kind::Down;
    Vector2 point;  // canvas pixels, origin top left, y down; Up: where the pointer last was
};

// One shot of a recording: where the finger pressed, where it let go, and when it pressed.
struct RecordedShot {
    float t = 0;
    Vector2 press;    // canvas pixels, origin top left, y down
    Vector2 release;  // the last point the finger was dragged to
};

// The "inputs" list of a recording's top object, checked (time order, one press at a time,
// points on the canvas); a fault fails the read naming the field.
std::vector<ReplayInput> ReadRecordedInputs(const ObjectReader& top);

// The shots the inputs make: each press with the last point dragged to before its release. A
// press released where it was pressed is no shot (the hero only aims once dragged).
std::vector<RecordedShot> ShotsOf(const std::vector<ReplayInput>& inputs);

// The shots of the recording in `file` (a level's NN.solution.json); nothing, with `error`
// holding one line naming the file and the field, when it cannot be read.
std::optional<std::vector<RecordedShot>> LoadRecordedShots(const std::filesystem::path& file, std::string& error);

}  // namespace velmora
