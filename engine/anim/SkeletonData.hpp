#pragma once
// What a rig file in data/skeletons/ holds, read once and shared by every skeleton built
// from it: bones, slots with their drawn shapes, skins, two-bone aim chains and animations.
// The file format is described in data/skeletons/README.md.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.hpp"

namespace velmora {

// A rig file that cannot be used; the message names the file and the field.
class SkeletonDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, always before this bone
    float length = 0;
    // Setup pose, in the parent bone's space.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A drawn shape, in its bone's space (x along the bone).
struct Attachment {
    enum class Kind { Stroke, Circle, Polygon, Glow };
    Kind kind = Kind::Stroke;
    std::vector<Vector2> points;  // stroke path or polygon outline (ellipses arrive as polygons)
    Vector2 center{};             // circle, glow
    float radius = 0;             // circle, glow
    float width = 0;              // stroke width
    bool closed = false;          // stroke drawn as a loop
    Color color = Color::White();  // multiplied by the slot's colour
    float outlineWidth = 0;        // filled shapes: a border of this width when > 0
    Color outlineColor = Color::Black();
    Color outerColor = Color::Clear();  // glow: the rim colour, shading from `color` at the centre
};

struct SlotData {
    std::string name;
    int bone = -1;
    Color color = Color::White();
    std::string attachment;  // shown in the setup pose; empty shows nothing
    std::map<std::string, Attachment, std::less<>> attachments;
};

// What a skin changes on one slot.
struct SkinSlot {
    std::optional<Color> color;
    std::optional<std::string> attachment;  // set: replaces the setup attachment ("" hides)
    std::map<std::string, Attachment, std::less<>> attachments;  // looked up before the slot's own
};

struct SkinData {
    std::string name;
    std::map<int, SkinSlot> slots;  // by slot index
};

// Two bones bent so that the end of the second reaches toward a target bone.
struct IkData {
    std::string name;
    int parentBone = -1;   // upper arm
    int childBone = -1;    // forearm; its far end is the hand
    int target = -1;
    bool bendPositive = true;  // the elbow sits counter-clockwise of the line to the target
    float mix = 1;             // 0 leaves the animated pose, 1 reaches fully
    float maxReach = 0;        // > 0: the hand stops this far from the shoulder at most
};

enum class Curve { Linear, Stepped, Smooth };

template <typename V> struct Keyframe {
    float time = 0;
    V value{};
    Curve curve = Curve::Linear;  // how the value moves from this key to the next
};

struct BoneTimelines {
    int bone = -1;
    std::vector<Keyframe<float>> rotate;       // degrees added to the setup rotation
    std::vector<Keyframe<Vector2>> translate;  // added to the setup position
    std::vector<Keyframe<Vector2>> scale;      // multiplies the setup scale
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty hides the slot
};

struct SlotTimelines {
    int slot = -1;
    std::vector<Keyframe<Color>> color;  // replaces the slot colour
    std::vector<AttachmentKey> attachment;
};

struct IkTimeline {
    int ik = -1;
    std::vector<Keyframe<float>> mix;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
    std::vector<IkTimeline> ik;
};

class SkeletonData {
public:
    std::string name;       // the file's stem, used in log lines
    std::string source;     // the file it came from
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order, back to front
    std::vector<SkinData> skins;
    std::vector<IkData> ik;
    std::vector<Animation> animations;
    std::string defaultSkin;  // applied when a skeleton is built; empty: the setup look
    float defaultMix = 0;     // crossfade seconds given to every new track entry

    int FindBoneIndex(std::string_view boneName) const;
    int FindSlotIndex(std::string_view slotName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    const Animation* FindAnimation(std::string_view animationName) const;

    // Parses a rig; throws SkeletonDataError naming `sourceName` and the field.
    static SkeletonData Parse(std::string_view jsonText, std::string_view sourceName);
    static SkeletonData LoadFile(const std::filesystem::path& file);
    // A rig of nothing, named "(no rig)", for skeletons whose file could not be loaded.
    static std::shared_ptr<const SkeletonData> Empty();
};

// Loaded rigs, shared per file so that twenty monsters parse one file once.
class SkeletonDataCache {
public:
    // `file` is a name under Paths::GameDataDir()/skeletons ("stickman" or "stickman.json")
    // or a path. A file that fails to load logs one line and gives nullptr; later calls give
    // nullptr at once while the file stays as it was, and read it again once it has changed (so
    // a fixed file loads without a restart).
    static std::shared_ptr<const SkeletonData> Get(std::string_view file);
    static std::filesystem::path Resolve(std::string_view file);
    static void Clear();
};

}  // namespace velmora
