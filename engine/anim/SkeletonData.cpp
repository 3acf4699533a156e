/*
 * Turns a rig's JSON text into a `SkeletonData` and hands out one shared copy per file.
 * `SkeletonData::Parse` walks the document through `Field` wrappers, turns names into indexes as
 * it goes and throws `SkeletonDataError` at the first problem, so a half-read rig never comes out.
 * `LoadFile` puts file reading in front of it. `SkeletonDataCache::Get` sits on top: it resolves a
 * short name to a path, loads on first use and keeps either the rig or the refusal in a map
 * guarded by one mutex, turning the exception into a logged line and a null result.
 */
#include "engine/anim/SkeletonData.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/DataReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Compared for equality in `Parse`, so a file with a lower number is refused just like one with a
// higher number.
constexpr int kFormatVersion = 1;
// An ellipse becomes a polygon with this many corners, about 12.9 degrees apart.
constexpr int kEllipseSegments = 28;
// Our rigs have a few dozen bones and slots; a skeleton is built, posed and drawn per spawn and
// per frame, so a rig past these is refused rather than slowing every frame down.
constexpr std::size_t kMostBones = 500;
// The limits are inclusive: 500 slots pass and 501 are refused.
constexpr std::size_t kMostSlots = 500;
constexpr std::size_t kMostChains = 50;

// The rig's names as it is read, so each lookup costs the same however many bones came before.
struct NameIndex {
    // Each maps a name to its position in the matching vector of the `SkeletonData` being built,
    // so an index stays right only while those vectors are appended to and never reordered.
    std::unordered_map<std::string, int> bones, slots, chains;

    // Gives -1 for an unknown name, which callers must test before using the result as an index.
    // The key is copied into a `std::string` because these maps have no look-up by view.
    static int Find(const std::unordered_map<std::string, int>& names, std::string_view name) {
        const auto found = names.find(std::string(name));
        return found == names.end() ? -1 : found->second;
    }
};

// Reads one JSON node; every failure names the file and the path of the field.
class Field {
public:
    // Keeps a reference to the node and a view of the source name, copying neither: the parsed
    // document and the source text must outlive every `Field` made from them. Only the path is
    // owned.
    Field(const Json& node, std::string path, std::string_view source)
        : node_(node), path_(std::move(path)), source_(source) {}

    const Json& json() const { return node_; }

    // Never returns, which is why callers can use a value straight after their check and why
    // `ReadCurve` needs no final return.
    [[noreturn]] void Fail(std::string_view problem) const {
        std::ostringstream out;
        out << source_ << ": " << (path_.empty() ? "(top level)" : path_) << ": " << problem;
        throw SkeletonDataError(out.str());
    }

    // True for a key that is present with a null value too. The readers with a fallback then fail
    // on the null instead of taking the fallback, so places that accept null test for it
    // themselves.
    bool Has(std::string_view key) const { return node_.is_object() && node_.contains(key); }
    Field operator[](std::string_view key) const {
        if (!node_.is_object()) Fail("should be an object");
        const auto found = node_.find(key);
        if (found == node_.end()) Child(key, node_).Fail("is missing");  // names the absent field
        return Child(key, *found);
    }
    // Adds the position to the path, so that together with `Child` a message can point at
    // something like `animations.run.bones.Spine.rotate[2].time`. The index must be below the
    // list's size.
    Field At(std::size_t index) const { return Field(node_.at(index), path_ + "[" + std::to_string(index) + "]", source_); }

    float Number() const {
        if (!node_.is_number()) Fail("should be a number");
        // Checked at full width: a value past a float's range has no float to become.
        const double value = node_.get<double>();
        if (!std::isfinite(value)) Fail("should be a finite number");
        if (std::abs(value) > ObjectReader::kLargest)
            Fail(FormatNumber(value) + " is too large (at most " + FormatNumber(ObjectReader::kLargest) + " either way)");
        return static_cast<float>(value);
    }
    float Number(std::string_view key, float fallback) const { return Has(key) ? (*this)[key].Number() : fallback; }
    // The fallback should not be negative itself: the failure looks the key up again, and for an
    // absent key that would report it as missing. The callers here pass 0.
    float NonNegative(std::string_view key, float fallback) const {
        const float value = Number(key, fallback);
        if (value < 0) (*this)[key].Fail("should not be negative");
        return value;
    }
    std::string String() const {
        if (!node_.is_string()) Fail("should be a string");
        return node_.get<std::string>();
    }
    std::string String(std::string_view key, std::string fallback) const {
        return Has(key) ? (*this)[key].String() : std::move(fallback);
    }
    // Takes only a JSON true or false; 0, 1 or "true" in quotes fail instead of being converted.
    bool Bool(std::string_view key, bool fallback) const {
        if (!Has(key)) return fallback;
        const Field f = (*this)[key];
        if (!f.node_.is_boolean()) f.Fail("should be true or false");
        return f.node_.get<bool>();
    }
    // Checks the type and hands back the document's own node, not a copy. Iterating over the
    // result is therefore fine even when the `Field` was a temporary.
    const Json& Array() const {
        if (!node_.is_array()) Fail("should be a list");
        return node_;
    }
    const Json& Object() const {
        if (!node_.is_object()) Fail("should be an object");
        return node_;
    }

    Vector2 Point() const {
        if (!node_.is_array() || node_.size() != 2) Fail("should be a pair [x, y]");
        return {At(0).Number(), At(1).Number()};
    }

    // Reads two hex digits per channel, with alpha 255 when it is left out: "#ff8000" gives 255,
    // 128, 0, 255, and "#ff800040" gives the same colour with alpha 64.
    Color ParseColor() const {
        const std::string text = String();
        // Both digits are tested before `std::stoi` because it would accept a sign or leading
        // blanks, reading "+f" as 15. The cast to unsigned char is needed because `std::isxdigit`
        // is undefined for negative char values, which bytes outside ASCII can be.
        const auto hex = [&](std::size_t at) {
            const std::string digits = text.substr(at, 2);
            if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[1])))
                Fail("should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return std::stoi(digits, nullptr, 16);
        };
        // The length is settled before the first `hex` call, since `substr` throws its own
        // exception when it starts past the end of the text.
        if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
            Fail("should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return Color::FromBytes(hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 255);
    }

    Field Child(std::string_view key, const Json& node) const {
        // The key may be the author's (a bone's or an animation's name): shown, never whole.
        const std::string shown = Shown(key, 60);
        return Field(node, path_.empty() ? shown : path_ + "." + shown, source_);
    }

private:
    const Json& node_;
    std::string path_;
    std::string_view source_;
};

// Fails on the list itself when it is too short, and on the single point when one of its entries
// is not a pair. Points keep the order of the file.
std::vector<Vector2> ReadPoints(const Field& list, std::size_t minimum) {
    std::vector<Vector2> points;
    const Json& array = list.Array();
    if (array.size() < minimum) list.Fail("needs at least " + std::to_string(minimum) + " points");
    for (std::size_t i = 0; i < array.size(); ++i) points.push_back(list.At(i).Point());
    return points;
}

// Reads the fields common to all shapes first, then those of the given type. The type decides
// which sizes are required: a missing radius or width fails here, while a missing centre is 0, 0.
Attachment ReadAttachment(const Field& f) {
    f.Object();
    Attachment a;
    const std::string type = f["type"].String();
    if (f.Has("color")) a.color = f["color"].ParseColor();
    a.outlineWidth = f.NonNegative("outline", 0);
    if (f.Has("outlineColor")) a.outlineColor = f["outlineColor"].ParseColor();
    if (type == "stroke") {
        a.kind = Attachment::Kind::Stroke;
        a.points = ReadPoints(f["points"], 1);
        a.width = f["width"].Number();
        if (a.width <= 0) f["width"].Fail("should be above 0");
        a.closed = f.Bool("closed", false);
    } else if (type == "circle") {
        a.kind = Attachment::Kind::Circle;
        a.center = {f.Number("x", 0), f.Number("y", 0)};
        a.radius = f["radius"].Number();
        if (a.radius <= 0) f["radius"].Fail("should be above 0");
    } else if (type == "glow") {
        a.kind = Attachment::Kind::Glow;
        a.center = {f.Number("x", 0), f.Number("y", 0)};
        a.radius = f["radius"].Number();
        if (a.radius <= 0) f["radius"].Fail("should be above 0");
        // Without an outer colour the rim is the shape's own colour at alpha 0, so the glow fades
        // without shifting hue. This relies on `color` having been read above.
        a.outerColor = f.Has("outerColor") ? f["outerColor"].ParseColor() : a.color.WithAlpha(0);
    } else if (type == "polygon") {
        a.kind = Attachment::Kind::Polygon;
        a.points = ReadPoints(f["points"], 3);
    } else if (type == "ellipse") {
        // There is no ellipse kind to draw: the outline is worked out once here and from then on
        // the shape is an ordinary polygon.
        a.kind = Attachment::Kind::Polygon;
        const Vector2 centre{f.Number("x", 0), f.Number("y", 0)};
        const float rx = f["rx"].Number(), ry = f["ry"].Number();
        if (rx <= 0) f["rx"].Fail("should be above 0");
        if (ry <= 0) f["ry"].Fail("should be above 0");
        const float turn = f.Number("rotation", 0) * Mathf::Deg2Rad;
        const float ct = std::cos(turn), st = std::sin(turn);
        // Each corner is found on the unturned ellipse, then rotated by `turn` and moved to the
        // centre. With rx 10, ry 5 and a rotation of 90, i = 0 gives (10, 0), which lands 10 above
        // the centre on the y axis; i = 7 is a quarter of the way round and gives (0, 5), which
        // lands at x - 5. The start point is not repeated at the end.
        for (int i = 0; i < kEllipseSegments; ++i) {
            const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseSegments;
            const float ex = rx * std::cos(t), ey = ry * std::sin(t);
            a.points.push_back({centre.x + ex * ct - ey * st, centre.y + ex * st + ey * ct});
        }
    } else {
        f["type"].Fail(Quoted(type) + " is not one of stroke, circle, polygon, ellipse, glow");
    }
    return a;
}

// Adds to `into` and replaces a shape already held there under the same name. The child `Field`
// carries the shape's name into any message.
void ReadAttachments(const Field& f, std::map<std::string, Attachment, std::less<>>& into) {
    for (const auto& [name, node] : f.Object().items()) into[name] = ReadAttachment(f.Child(name, node));
}

Curve ReadCurve(const Field& key) {
    const std::string curve = key.String("curve", "linear");
    if (curve == "linear") return Curve::Linear;
    if (curve == "stepped") return Curve::Stepped;
    if (curve == "smooth") return Curve::Smooth;
    key["curve"].Fail(Quoted(curve) + " is not one of linear, stepped, smooth");
}

// Keys must come in time order; the animation lasts at least until its last key.
template <typename V, typename ReadValue>
std::vector<Keyframe<V>> ReadKeys(const Field& list, float& duration, ReadValue readValue) {
    // Works for any value type: `readValue` turns the key's "value" node into a `V`. `duration` is
    // only ever raised, so one variable passed through many calls ends up with the latest key time
    // of them all.
    std::vector<Keyframe<V>> keys;
    const Json& array = list.Array();
    if (array.empty()) list.Fail("needs at least one key");
    for (std::size_t i = 0; i < array.size(); ++i) {
        const Field key = list.At(i);
        Keyframe<V> k;
        k.time = key.NonNegative("time", 0);
        // Equal times are allowed, so 0, 0.5, 0.5 passes and 0, 0.5, 0.4 fails. A key without a
        // time counts as 0; after a later key it also fails here, and the message then says that
        // its time is missing.
        if (!keys.empty() && k.time < keys.back().time) key["time"].Fail("keys should be in time order");
        k.value = readValue(key["value"]);
        k.curve = ReadCurve(key);
        duration = std::max(duration, k.time);
        keys.push_back(k);
    }
    return keys;
}

int ResolveBone(const NameIndex& names, const Field& f) {
    const std::string name = f.String();
    const int index = NameIndex::Find(names.bones, name);
    if (index < 0) f.Fail("no bone named " + Quoted(name));
    return index;
}

// Reads the timelines of one animation and stores bones, slots and chains as indexes, so playing
// it needs no name look-ups. `names` must already be complete, and the indexes fit only the rig it
// was filled from.
Animation ReadAnimation(const NameIndex& names, const std::string& name, const Field& f) {
    f.Object();
    Animation anim;
    anim.name = name;
    float lastKey = 0;
    if (f.Has("bones")) {
        const Field bones = f["bones"];
        for (const auto& [boneName, node] : bones.Object().items()) {
            const Field b = bones.Child(boneName, node);
            BoneTimelines t;
            t.bone = NameIndex::Find(names.bones, boneName);
            if (t.bone < 0) b.Fail("no bone by this name");
            // Goes through the keys that are there before reading the ones it knows, so a misspelt
            // "rotation" is reported instead of leaving the bone quietly still.
            for (const auto& [kind, _] : b.Object().items()) {
                if (kind != "rotate" && kind != "translate" && kind != "scale")
                    b.Child(kind, _).Fail("is not one of rotate, translate, scale");
            }
            if (b.Has("rotate")) t.rotate = ReadKeys<float>(b["rotate"], lastKey, [](const Field& v) { return v.Number(); });
            if (b.Has("translate"))
                t.translate = ReadKeys<Vector2>(b["translate"], lastKey, [](const Field& v) { return v.Point(); });
            if (b.Has("scale")) t.scale = ReadKeys<Vector2>(b["scale"], lastKey, [](const Field& v) { return v.Point(); });
            anim.bones.push_back(std::move(t));
        }
    }
    if (f.Has("slots")) {
        const Field slots = f["slots"];
        for (const auto& [slotName, node] : slots.Object().items()) {
            const Field s = slots.Child(slotName, node);
            SlotTimelines t;
            t.slot = NameIndex::Find(names.slots, slotName);
            if (t.slot < 0) s.Fail("no slot by this name");
            if (s.Has("color"))
                t.color = ReadKeys<Color>(s["color"], lastKey, [](const Field& v) { return v.ParseColor(); });
            if (s.Has("attachment")) {
                const Field list = s["attachment"];
                // Read by hand instead of through `ReadKeys`, because these keys have a name in
                // place of a value and no curve. An empty list is accepted here and gives an empty
                // timeline.
                for (std::size_t i = 0; i < list.Array().size(); ++i) {
                    const Field key = list.At(i);
                    AttachmentKey k;
                    k.time = key.NonNegative("time", 0);
                    if (!t.attachment.empty() && k.time < t.attachment.back().time)
                        key["time"].Fail("keys should be in time order");
                    // A null or absent name is stored as an empty string, the same form a slot
                    // without a shape uses.
                    k.name = key.Has("name") && !key["name"].json().is_null() ? key["name"].String() : "";
                    lastKey = std::max(lastKey, k.time);
                    t.attachment.push_back(std::move(k));
                }
            }
            anim.slots.push_back(std::move(t));
        }
    }
    if (f.Has("ik")) {
        const Field iks = f["ik"];
        for (const auto& [ikName, node] : iks.Object().items()) {
            IkTimeline t;
            t.ik = NameIndex::Find(names.chains, ikName);
            if (t.ik < 0) iks.Child(ikName, node).Fail("no ik chain by this name");
            t.mix = ReadKeys<float>(iks.Child(ikName, node), lastKey, [](const Field& v) { return Mathf::Clamp01(v.Number()); });
            anim.ik.push_back(std::move(t));
        }
    }
    // Without a written duration the latest key over all timelines counts: bone keys ending at 0.8
    // and a slot key at 1.2 give 1.2. With no keys at all it is 0.
    anim.duration = f.Has("duration") ? f.NonNegative("duration", 0) : lastKey;
    return anim;
}

}  // namespace

// Walks the list from the front and compares names, giving -1 when nothing matches. `Parse` uses
// its `NameIndex` instead, which keeps large rigs from costing bones times timelines.
int SkeletonData::FindBoneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the `skins` vector, so it holds only while this `SkeletonData` lives and
// its skins are not added to or removed. Null means there is no such skin.
const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const SkinData& skin : skins) {
        if (skin.name == skinName) return &skin;
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& animation : animations) {
        if (animation.name == animationName) return &animation;
    }
    return nullptr;
}

// The sections are read in the order of their dependencies: slots and chains name bones, skins
// name slots and their shapes, and animations name all three. Moving a section up would make valid
// names look unknown. Objects come out of the JSON library sorted by key, so skins and animations
// are stored in name order, whatever their order in the file.
SkeletonData SkeletonData::Parse(std::string_view jsonText, std::string_view sourceName) {
    Json json;
    try {
        json = ParseData(jsonText);
    } catch (const DataError& e) {
        // Gives unreadable JSON the same exception type as a wrong field, so callers need to catch
        // only `SkeletonDataError`.
        throw SkeletonDataError(std::string(sourceName) + ": " + e.message);
    }
    const Field top(json, "", sourceName);
    top.Object();

    SkeletonData data;
    data.source = std::string(sourceName);
    // The file name without folder and extension: "skeletons/stickman.json" gives "stickman".
    data.name = std::filesystem::path(std::string(sourceName)).stem().string();

    const Field version = top["version"];
    // The type is tested first, so 1.0 or "1" is refused with the same message as another version.
    if (!version.json().is_number_integer() || version.json().get<std::int64_t>() != kFormatVersion)
        version.Fail("this game reads version " + std::to_string(kFormatVersion));
    data.defaultMix = top.NonNegative("defaultMix", 0);

    NameIndex names;
    // Counts before the entries are read, so an oversized list is refused without the cost of
    // building it.
    const auto checkCount = [](const Field& list, std::size_t most, const char* what) {
        if (list.Array().size() > most)
            list.Fail("holds " + std::to_string(list.Array().size()) + " " + what + "; a rig has at most " + std::to_string(most));
    };
    const Field bones = top["bones"];
    if (bones.Array().empty()) bones.Fail("needs at least one bone");
    checkCount(bones, kMostBones, "bones");
    for (std::size_t i = 0; i < bones.Array().size(); ++i) {
        const Field b = bones.At(i);
        b.Object();
        BoneData bone;
        bone.name = b["name"].String();
        if (names.bones.contains(bone.name)) b["name"].Fail(Quoted(bone.name) + " is used twice");
        if (b.Has("parent")) {
            // Only bones already read are in `names`, so a parent's index is always below its
            // child's. World transforms can then be computed in one forward pass, and no bone can
            // be its own ancestor. The first bone finds nothing to name, which makes it the one
            // root.
            bone.parent = NameIndex::Find(names.bones, b["parent"].String());
            if (bone.parent < 0) b["parent"].Fail("should name a bone listed before this one");
        } else if (i > 0) {
            b.Fail("only the first bone may be without a parent");
        }
        bone.length = b.NonNegative("length", 0);
        bone.x = b.Number("x", 0);
        bone.y = b.Number("y", 0);
        bone.rotation = b.Number("rotation", 0);
        bone.scaleX = b.Number("scaleX", 1);
        bone.scaleY = b.Number("scaleY", 1);
        // Entered only after the parent look-up; done earlier, a bone naming itself as its parent
        // would be accepted.
        names.bones.emplace(bone.name, static_cast<int>(i));
        data.bones.push_back(std::move(bone));
    }

    if (top.Has("slots")) {
        const Field slots = top["slots"];
        checkCount(slots, kMostSlots, "slots");
        for (std::size_t i = 0; i < slots.Array().size(); ++i) {
            const Field s = slots.At(i);
            s.Object();
            SlotData slot;
            slot.name = s["name"].String();
            // `emplace` leaves an existing name alone and returns false in `second`, so one call
            // both registers the slot and detects a repeated name.
            if (!names.slots.emplace(slot.name, static_cast<int>(i)).second) s["name"].Fail(Quoted(slot.name) + " is used twice");
            slot.bone = ResolveBone(names, s["bone"]);
            if (s.Has("color")) slot.color = s["color"].ParseColor();
            if (s.Has("attachments")) ReadAttachments(s["attachments"], slot.attachments);
            if (s.Has("attachment") && !s["attachment"].json().is_null()) slot.attachment = s["attachment"].String();
            // The starting shape must be one of the slot's own; one that only a skin brings does
            // not count. An empty name is let through and means that no shape is shown.
            if (!slot.attachment.empty() && !slot.attachments.contains(slot.attachment))
                s["attachment"].Fail("no attachment " + Quoted(slot.attachment) + " in this slot");
            data.slots.push_back(std::move(slot));
        }
    }

    if (top.Has("ik")) {
        const Field iks = top["ik"];
        checkCount(iks, kMostChains, "ik chains");
        for (std::size_t i = 0; i < iks.Array().size(); ++i) {
            const Field k = iks.At(i);
            k.Object();
            IkData ik;
            ik.name = k["name"].String();
            const Field chain = k["bones"];
            if (chain.Array().size() != 2) chain.Fail("should name two bones: the upper and the lower one");
            ik.parentBone = ResolveBone(names, chain.At(0));
            ik.childBone = ResolveBone(names, chain.At(1));
            // The two bones must be directly linked: a grandchild is refused even though it lies
            // on the same limb. The indexes are valid here because every bone has been read.
            if (data.bones[static_cast<std::size_t>(ik.childBone)].parent != ik.parentBone)
                chain.At(1).Fail("should be a child of the first bone");
            ik.target = ResolveBone(names, k["target"]);
            const std::string bend = k.String("bend", "positive");
            if (bend != "positive" && bend != "negative") k["bend"].Fail("should be \"positive\" or \"negative\"");
            ik.bendPositive = bend == "positive";
            // Values outside 0 to 1 are pulled in rather than refused, so 1.4 becomes 1. The mix
            // keys of animations are treated alike.
            ik.mix = Mathf::Clamp01(k.Number("mix", 1));
            ik.maxReach = k.NonNegative("maxReach", 0);
            names.chains.emplace(ik.name, static_cast<int>(data.ik.size()));  // the first of a name, as before
            data.ik.push_back(std::move(ik));
        }
    }

    if (top.Has("skins")) {
        const Field skins = top["skins"];
        for (const auto& [skinName, node] : skins.Object().items()) {
            const Field sk = skins.Child(skinName, node);
            SkinData skin;
            skin.name = skinName;
            for (const auto& [slotName, slotNode] : sk.Object().items()) {
                const Field entry = sk.Child(slotName, slotNode);
                const int slot = NameIndex::Find(names.slots, slotName);
                if (slot < 0) entry.Fail("no slot by this name");
                entry.Object();
                SkinSlot change;
                if (entry.Has("color")) change.color = entry["color"].ParseColor();
                if (entry.Has("attachments")) ReadAttachments(entry["attachments"], change.attachments);
                // Three cases are kept apart: without the key `change.attachment` stays unset,
                // null stores an empty name, and a string stores that shape's name. Merging the
                // first two would lose the difference between saying nothing about a slot and
                // emptying it.
                if (entry.Has("attachment"))
                    change.attachment = entry["attachment"].json().is_null() ? "" : entry["attachment"].String();
                // A skin may pick a shape it brings itself or one the slot already has, so both
                // maps are searched. This slot's entry in `data.slots` must therefore be filled by
                // now.
                if (change.attachment && !change.attachment->empty() && !change.attachments.contains(*change.attachment) &&
                    !data.slots[static_cast<std::size_t>(slot)].attachments.contains(*change.attachment))
                    entry["attachment"].Fail("no attachment \"" + *change.attachment + "\" in the skin or the slot");
                skin.slots[slot] = std::move(change);
            }
            data.skins.push_back(std::move(skin));
        }
    }
    if (top.Has("defaultSkin")) {
        data.defaultSkin = top["defaultSkin"].String();
        // Checked only after all skins are in, so code that loads the rig can count on a named
        // default skin being there.
        if (!data.FindSkin(data.defaultSkin)) top["defaultSkin"].Fail("no skin named " + Quoted(data.defaultSkin));
    }

    if (top.Has("animations")) {
        const Field animations = top["animations"];
        for (const auto& [animName, node] : animations.Object().items())
            data.animations.push_back(ReadAnimation(names, animName, animations.Child(animName, node)));
    }
    return data;
}

// A failed read is rethrown with the path in front. Errors from `Parse` already carry the path, as
// it is passed in as the source name, and go through unchanged.
SkeletonData SkeletonData::LoadFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadDataFileText(file);
    } catch (const DataError& e) {
        throw SkeletonDataError(file.string() + ": " + e.message);
    }
    return Parse(text, file.string());
}

// Built on the first call and shared by all later ones; initialising a local static is
// thread-safe. It has a name but no bones, so it can stand where a non-null rig is required.
std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
    static const std::shared_ptr<const SkeletonData> none = [] {
        auto data = std::make_shared<SkeletonData>();
        data->name = "(no rig)";
        return data;
    }();
    return none;
}

namespace {

// What the file looked like when it was read: a refused rig is read again only once it has
// changed, so a fixed file loads without a restart and a broken one costs one parse, not one
// per spawn.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    // Never throws: the error codes turn a file that cannot be examined into a stamp with `exists`
    // false. Two stamps of a missing file are equal, so its absence is reported once and the load
    // is tried again when the file appears.
    static FileStamp Of(const std::filesystem::path& file) {
        std::error_code error;
        FileStamp stamp;
        stamp.size = std::filesystem::file_size(file, error);
        if (error) return {};
        stamp.modified = std::filesystem::last_write_time(file, error);
        stamp.exists = !error;
        return stamp;
    }
    bool operator==(const FileStamp&) const = default;
};

// For a loaded rig `refusedAs` stays at its defaults and is not looked at; it matters only while
// `data` is null.
struct CachedRig {
    std::shared_ptr<const SkeletonData> data;  // null: refused
    FileStamp refusedAs;
};

// Guards `cache`, and is held while a rig is read and parsed. Two threads asking for the same new
// rig therefore load it once, and the second waits for the result.
std::mutex cacheMutex;
std::map<std::string, CachedRig, std::less<>> cache;
}  // namespace

// A bare name is looked for among the game's rigs: "stickman" becomes skeletons/stickman.json in
// the game data folder. A name with a folder in it, such as "test/rig", only gets the extension
// and stays relative to the working directory.
std::filesystem::path SkeletonDataCache::Resolve(std::string_view file) {
    std::filesystem::path path{std::string(file)};
    if (!path.has_extension()) path += ".json";
    if (path.is_absolute() || path.has_parent_path()) return path;
    return Paths::GameDataDir() / "skeletons" / path;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Get(std::string_view file) {
    // Normalising makes different spellings share one entry: "a/../b.json" and "b.json" give the
    // same key. It works on the text alone and does not follow symbolic links.
    const std::string key = Resolve(file).lexically_normal().string();
    std::lock_guard lock(cacheMutex);
    const auto found = cache.find(key);
    // A loaded rig is returned without looking at the disk, so later edits to its file show only
    // after `Clear`.
    if (found != cache.end() && found->second.data) return found->second.data;
    // Taken before the file is read. If the file is changed during a failing read, the stored
    // stamp is the older one, and the next call sees a difference and tries again.
    const FileStamp stamp = FileStamp::Of(key);
    if (found != cache.end() && found->second.refusedAs == stamp) return nullptr;  // said once already
    try {
        auto data = std::make_shared<const SkeletonData>(SkeletonData::LoadFile(key));
        cache.insert_or_assign(key, CachedRig{data, {}});
        return data;
    } catch (const SkeletonDataError& e) {
        Log::Error("skeleton: ", e.what());
        // Replaces an earlier refusal with the new stamp. Plain `insert` would keep the old stamp,
        // and the broken file would be parsed and logged on each call.
        cache.insert_or_assign(key, CachedRig{nullptr, stamp});
        return nullptr;
    }
}

// Forgets refusals as well as rigs, so a broken file is read and reported anew. Skeletons still
// holding a rig keep it alive through their `shared_ptr`, while the next `Get` builds a separate
// copy.
void SkeletonDataCache::Clear() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

}  // namespace velmora
