/*
 * Turns the "inputs" list of a recording into shots in two passes. The first checks each entry
 * against the time and the pointer state left by the entries before it, and the second folds every
 * press, its drags and its release into at most one shot. The second pass checks no order or range
 * itself, so LoadRecordedShots runs it on the output of the first.
 */
#include "game/level/RecordedInputs.hpp"

#include "engine/core/DataReader.hpp"

namespace velmora {

namespace {

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;
// A recording lasts at most this long: a typo of 1e30 must not run for ever.
constexpr double kMaxRecordingSeconds = 3600;

Vector2 ReadCanvasPoint(const ObjectReader& entry, const char* key) {
    const Vector2 p = entry.Point(key);
    // Written as "not inside" so that a NaN coordinate fails as well. The borders belong to the
    // canvas: x = 1920 passes, 1921 does not.
    if (!(p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight)) {
        FailData(entry.FieldName(key), "lies outside the 1920 x 1080 canvas");
    }
    return p;
}

}  // namespace

std::vector<ReplayInput> ReadRecordedInputs(const ObjectReader& top) {
    std::vector<ReplayInput> recorded;
    const Json& inputs = top.List("inputs");
    float last = 0;
    bool pressed = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ObjectReader entry(inputs[i], ItemName("inputs", i));
        ReplayInput input;
        input.t = entry.Number("t", 0, kMaxRecordingSeconds);
        // Equal times are allowed, so a press and its first drag may both carry 0.5; a 0.4 after
        // them fails.
        if (!(input.t >= last)) FailData(entry.FieldName("t"), "inputs must come in time order");
        last = input.t;
        // Counts the action keys present: an entry with both "down" and "up" gives 2 and one with
        // only "t" gives 0, and both are refused.
        const int kinds = static_cast<int>(entry.Has("down")) + static_cast<int>(entry.Has("drag")) +
                          static_cast<int>(entry.Has("up"));
        if (kinds != 1) FailData(entry.path(), "expected \"t\" and one of \"down\", \"drag\" or \"up\"");
        if (entry.Has("down")) {
            if (pressed) FailData(entry.FieldName("down"), "the pointer is already down");
            input.kind = ReplayInput::Kind::Down;
            input.point = ReadCanvasPoint(entry, "down");
            pressed = true;
        } else if (entry.Has("drag")) {
            if (!pressed) FailData(entry.FieldName("drag"), "a drag needs a press before it");
            input.kind = ReplayInput::Kind::Drag;
            input.point = ReadCanvasPoint(entry, "drag");
        } else {
            // The value must be true: "up": false is refused rather than read as no release.
            if (!entry.Flag("up", false)) FailData(entry.FieldName("up"), "expected true");
            if (!pressed) FailData(entry.FieldName("up"), "a release needs a press before it");
            input.kind = ReplayInput::Kind::Up;
            pressed = false;
        }
        entry.RejectUnknown("an input");
        recorded.push_back(input);
    }
    // A list may end with the pointer still down; ShotsOf makes no shot of such a press.
    return recorded;
}

std::vector<RecordedShot> ShotsOf(const std::vector<ReplayInput>& inputs) {
    std::vector<RecordedShot> shots;
    std::optional<RecordedShot> open;
    bool dragged = false;
    for (const ReplayInput& input : inputs) {
        switch (input.kind) {
            case ReplayInput::Kind::Down:
                // The release starts at the press point and each drag overwrites it. Down at (100,
                // 200), drags to (150, 260) and (180, 300), then up give one shot from (100, 200)
                // to (180, 300), timed at the press.
                open = RecordedShot{input.t, input.point, input.point};
                dragged = false;
                break;
            case ReplayInput::Kind::Drag:
                if (open) open->release = input.point;
                dragged = true;
                break;
            case ReplayInput::Kind::Up:
                // What counts is that a drag came, not how far it went: a drag that returns to the
                // press point still makes a shot.
                if (open && dragged) shots.push_back(*open);
                open.reset();
                break;
        }
    }
    return shots;
}

// Both passes run inside the reader's callback, so a fault in one input gives no list at all
// instead of the shots before it.
std::optional<std::vector<RecordedShot>> LoadRecordedShots(const std::filesystem::path& file, std::string& error) {
    // Only the inputs matter here; the replay player checks the rest of the file.
    return ReadDataFile<std::vector<RecordedShot>>(
        file, [](const Json& doc) { return ShotsOf(ReadRecordedInputs(ObjectReader(doc, ""))); }, error);
}

}  // namespace velmora
