/*
 * Turns keyframed animations into skeleton poses and plays them on numbered tracks with queues and
 * crossfades. Update moves the clocks, starts queued entries and raises completion events; Apply
 * then rebuilds the pose from the setup pose, track by track, and stores what each playing track
 * showed. Begin copies that stored pose into the entry it starts, so an entry fades in only on a
 * track that has been applied since it was last cleared. Replaced entries pass through retired_,
 * which keeps pointers to them valid until the next Update.
 */
#include "engine/anim/AnimationState.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace velmora {
namespace {

// Reshapes the progress between two keys, using the curve of the earlier one. Stepped gives 0,
// which holds the earlier value until the next key's time. Smooth starts and ends flat: a quarter
// of the way gives 0.0625 * 2.5 = 0.156.
float Ease(float t, Curve curve) {
    switch (curve) {
        case Curve::Stepped: return 0;
        case Curve::Smooth: return t * t * (3 - 2 * t);
        case Curve::Linear: break;
    }
    return t;
}

float Blend(float a, float b, float t) { return Mathf::Lerp(a, b, t); }
Vector2 Blend(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Color Blend(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// The value at `time`: held before the first key and after the last.
template <typename V> V Sample(const std::vector<Keyframe<V>>& keys, float time) {
    // The keys must be sorted by time and there must be at least one, since front and back are
    // read unchecked.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than `time`. The two tests above rule out both ends, so
    // `next` and the key before it exist; a time exactly on a middle key takes that key as `from`,
    // with t at 0.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<V>& key) { return t < key.time; });
    const Keyframe<V>& from = *(next - 1);
    const float span = next->time - from.time;
    // Keys at 1 and 3 with a time of 1.5 give 0.5 / 2 = 0.25.
    const float t = span > 0 ? (time - from.time) / span : 1;
    return Blend(from.value, next->value, Ease(t, from.curve));
}

}  // namespace

// Channels without keys keep what the setup pose or a lower track put there. Bone keys are
// relative to the setup pose, not the current one, so a higher track replaces a lower one's value
// instead of adding to it. The timelines index the skeleton directly, so both must belong to the
// same data.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time) {
    auto& bones = skeleton.bones();
    for (const BoneTimelines& t : animation.bones) {
        Bone& bone = bones[static_cast<std::size_t>(t.bone)];
        const BoneData& setup = bone.data();
        if (!t.rotate.empty()) bone.rotation = setup.rotation + Sample(t.rotate, time);
        if (!t.translate.empty()) {
            const Vector2 offset = Sample(t.translate, time);
            bone.x = setup.x + offset.x;
            bone.y = setup.y + offset.y;
        }
        if (!t.scale.empty()) {
            const Vector2 scale = Sample(t.scale, time);
            // Scale keys multiply: a setup scale of 2 with a key of 0.5 gives 1, and a key of 1
            // keeps the setup scale.
            bone.scaleX = setup.scaleX * scale.x;
            bone.scaleY = setup.scaleY * scale.y;
        }
    }
    auto& slots = skeleton.slots();
    for (const SlotTimelines& t : animation.slots) {
        if (!t.color.empty()) slots[static_cast<std::size_t>(t.slot)].color = Sample(t.color, time);
        // Names can't be blended, so the last key at or before `time` wins. Before the first key
        // the slot keeps its attachment, unlike the color, which takes its first key's value
        // early.
        if (!t.attachment.empty() && time >= t.attachment.front().time) {
            const auto next = std::upper_bound(t.attachment.begin(), t.attachment.end(), time,
                                               [](float at, const AttachmentKey& key) { return at < key.time; });
            skeleton.SetAttachment(t.slot, (next - 1)->name);
        }
    }
    auto& ik = skeleton.ik();
    for (const IkTimeline& t : animation.ik) ik[static_cast<std::size_t>(t.ik)].mix = Sample(t.mix, time);
}

void SkeletonPose::Capture(const Skeleton& skeleton) {
    bones.resize(skeleton.bones().size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = skeleton.bones()[i];
        // The values must follow the order of BonePose's fields; as all are floats, a swap would
        // still compile.
        bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    slotColors.resize(skeleton.slots().size());
    slotAttachments.resize(skeleton.slots().size());
    for (std::size_t i = 0; i < slotColors.size(); ++i) {
        slotColors[i] = skeleton.slots()[i].color;
        slotAttachments[i] = skeleton.slots()[i].attachmentName;
    }
    ikMix.resize(skeleton.ik().size());
    for (std::size_t i = 0; i < ikMix.size(); ++i) ikMix[i] = skeleton.ik()[i].mix;
}

void SkeletonPose::Restore(Skeleton& skeleton) const {
    // Each loop stops at the shorter of the two sizes, so a pose from a smaller skeleton leaves
    // the remaining parts as they are.
    for (std::size_t i = 0; i < bones.size() && i < skeleton.bones().size(); ++i) {
        Bone& b = skeleton.bones()[i];
        b.x = bones[i].x;
        b.y = bones[i].y;
        b.rotation = bones[i].rotation;
        b.scaleX = bones[i].scaleX;
        b.scaleY = bones[i].scaleY;
    }
    for (std::size_t i = 0; i < slotColors.size() && i < skeleton.slots().size(); ++i) {
        skeleton.slots()[i].color = slotColors[i];
        skeleton.SetAttachment(static_cast<int>(i), slotAttachments[i]);
    }
    for (std::size_t i = 0; i < ikMix.size() && i < skeleton.ik().size(); ++i) skeleton.ik()[i].mix = ikMix[i];
}

float TrackEntry::animationTime() const {
    const float length = animation_->duration;
    // Comes first because fmod by 0 gives NaN. With a length of 2 and a track time of 5, a loop is
    // at 1 and a one-shot stays at 2.
    if (length <= 0) return 0;
    if (loop) return std::fmod(trackTime, length);
    return std::min(trackTime, length);
}

AnimationState::AnimationState() : AnimationState(SkeletonData::Empty()) {}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::Find(std::string_view animationName) const {
    const Animation* animation = data_->FindAnimation(animationName);
    if (!animation) Log::Warning("skeleton ", data_->name, ": no animation \"", animationName, "\"");
    return animation;
}

// Tracks are created on first use: asking for track 3 when one exists makes four. The resize can
// move them, so don't keep a Track pointer across another call; TrackEntry pointers survive, as
// the entries are held by unique_ptr.
AnimationState::Track* AnimationState::TrackAt(int track) {
    if (track < 0) {
        Log::Warning("skeleton ", data_->name, ": no track ", track);
        return nullptr;
    }
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return &tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
    if (entry) retired_.push_back(std::move(entry));
}

void AnimationState::Begin(Track& track, std::unique_ptr<TrackEntry> entry) {
    // The copy is of what was last shown, so interrupting a crossfade continues from the
    // half-mixed pose without a jump.
    if (track.current && track.hasLastPose) {
        entry->fromPose_ = track.lastPose;
        entry->hasFromPose_ = true;
    }
    Retire(std::move(track.current));
    track.current = std::move(entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    const Animation* animation = Find(animationName);
    if (!animation) return nullptr;
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    // Queued entries are retired rather than destroyed, because AddAnimation has handed out
    // pointers to them.
    while (!t->queue.empty()) {
        Retire(std::move(t->queue.front()));
        t->queue.pop_front();
    }
    auto entry = std::make_unique<TrackEntry>(*animation, track, loop, data_->defaultMix);
    TrackEntry* started = entry.get();
    Begin(*t, std::move(entry));
    return started;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
    const Animation* animation = Find(animationName);
    if (!animation) return nullptr;
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    // With nothing playing there is no entry to wait for, so it starts at once and `delay` is
    // ignored.
    if (!t->current) return SetAnimation(track, animationName, loop);
    const TrackEntry& last = t->queue.empty() ? *t->current : *t->queue.back();
    auto entry = std::make_unique<TrackEntry>(*animation, track, loop, data_->defaultMix);
    if (delay > 0) {
        entry->startAfter_ = delay;
    } else if (&last == t->current.get() && last.loop && last.duration() > 0) {
        // A 2 second loop now at 5 is in its third cycle, so the next entry waits until (2 + 1) *
        // 2 = 6. A loop still in the queue has not begun, and the branch below gives it one full
        // cycle.
        entry->startAfter_ = (std::floor(last.trackTime / last.duration()) + 1) * last.duration();
    } else {
        entry->startAfter_ = last.duration();
    }
    TrackEntry* queued = entry.get();
    t->queue.push_back(std::move(entry));
    return queued;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    Retire(std::move(t.current));
    while (!t.queue.empty()) {
        Retire(std::move(t.queue.front()));
        t.queue.pop_front();
    }
    // Begin already cuts when no entry is current. Clearing the flag covers two starts in a row
    // before the next Apply, where the second would otherwise fade from the pose shown before the
    // clear.
    t.hasLastPose = false;
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float delta) {
    retired_.clear();
    delta *= timeScale;
    // Completions are raised after the loop, because a handler that starts an animation on a new
    // track can resize tracks_ and invalidate the iteration.
    std::vector<TrackEntry*> completed;
    for (Track& track : tracks_) {
        TrackEntry* entry = track.current.get();
        if (!entry) continue;
        const float step = delta * entry->timeScale;
        const float before = entry->trackTime;
        entry->trackTime += step;
        entry->mixTime_ += step;
        if (entry->hasFromPose_ && entry->mixTime_ >= entry->mixDuration) entry->hasFromPose_ = false;

        const float length = entry->duration();
        bool done = false;
        if (entry->loop && length > 0) {
            // Compares whole cycles before and after: with a length of 2, going from 1.9 to 2.1
            // moves the count from 0 to 1. A step across several cycles reports once.
            done = std::floor(entry->trackTime / length) > std::floor(before / length);
        } else if (!entry->completionReported_) {
            done = entry->trackTime >= length;
        }
        if (done) {
            entry->completed_ = true;
            entry->completionReported_ = true;
            completed.push_back(entry);
        }

        // Queued entries start once the one before has run long enough; the rest of
        // this update's time carries over.
        while (!track.queue.empty() && track.current->trackTime >= track.queue.front()->startAfter_) {
            // If the next entry starts after 2 and the current one is at 2.3, it begins at 0.3,
            // with its fade equally far along.
            const float carried = track.current->trackTime - track.queue.front()->startAfter_;
            auto next = std::move(track.queue.front());
            track.queue.pop_front();
            next->trackTime = carried;
            next->mixTime_ = carried;
            Begin(track, std::move(next));
        }
    }
    // Handlers may start other animations: the entries they saw stay alive in `retired_`.
    for (TrackEntry* entry : completed) {
        entry->OnComplete.Raise(*entry);
        OnComplete.Raise(*entry);
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Without the reset, channels that have no keys would keep last frame's values, and rotation
    // added afterwards, as BoneDriver does, would pile up.
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
    skeleton.SetIkToSetupPose();
    for (Track& track : tracks_) {
        TrackEntry* entry = track.current.get();
        if (!entry) continue;
        ApplyAnimation(entry->animation(), skeleton, entry->animationTime());
        if (entry->isMixing() && entry->mixDuration > 0) {
            const float alpha = Mathf::Clamp01(entry->mixTime_ / entry->mixDuration);
            // The skeleton now holds the full new pose. The blend reads its target from this copy
            // while it overwrites the skeleton.
            scratch_.Capture(skeleton);
            const SkeletonPose& from = entry->fromPose_;
            auto& bones = skeleton.bones();
            for (std::size_t i = 0; i < bones.size() && i < from.bones.size(); ++i) {
                const auto& a = from.bones[i];
                const auto& b = scratch_.bones[i];
                bones[i].x = Mathf::Lerp(a.x, b.x, alpha);
                bones[i].y = Mathf::Lerp(a.y, b.y, alpha);
                // Wrapping the difference turns the bone the short way: 170 to -170 differs by
                // -340, the same turn as 20, so halfway is 180 and not 0.
                bones[i].rotation = a.rotation + Mathf::WrapAngle(b.rotation - a.rotation) * alpha;
                bones[i].scaleX = Mathf::Lerp(a.scaleX, b.scaleX, alpha);
                bones[i].scaleY = Mathf::Lerp(a.scaleY, b.scaleY, alpha);
            }
            auto& slots = skeleton.slots();
            // At the default threshold of 0 the new shapes show at once. At 0.5 the old ones are
            // put back until the fade is half done, while colors blend throughout.
            const bool newShapes = alpha >= entry->attachmentThreshold;
            for (std::size_t i = 0; i < slots.size() && i < from.slotColors.size(); ++i) {
                slots[i].color = Color::Lerp(from.slotColors[i], scratch_.slotColors[i], alpha);
                if (!newShapes) skeleton.SetAttachment(static_cast<int>(i), from.slotAttachments[i]);
            }
            auto& ik = skeleton.ik();
            for (std::size_t i = 0; i < ik.size() && i < from.ikMix.size(); ++i)
                ik[i].mix = Mathf::Lerp(from.ikMix[i], scratch_.ikMix[i], alpha);
        }
        // Taken after the blend, so it holds the mixed pose, including lower tracks but not higher
        // ones.
        track.lastPose.Capture(skeleton);
        track.hasLastPose = true;
    }
}

}  // namespace velmora
