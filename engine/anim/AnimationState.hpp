#pragma once
// Which animations play on a skeleton: numbered tracks, each with a current entry and a
// queue. Higher tracks are applied over lower ones; a new entry crossfades from the pose
// its track showed last for `mixDuration` seconds.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Event.hpp"

namespace velmora {

// The pose values an animation writes, kept to crossfade from.
struct SkeletonPose {
    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    std::vector<BonePose> bones;
    std::vector<Color> slotColors;
    std::vector<std::string> slotAttachments;
    std::vector<float> ikMix;

    void Capture(const Skeleton& skeleton);
    void Restore(Skeleton& skeleton) const;
};

// One animation playing on a track. Valid until the track has moved past it and the
// state has been updated once more.
class TrackEntry {
public:
    TrackEntry(const Animation& animation, int trackIndex, bool loop, float mixDuration)
        : loop(loop), mixDuration(mixDuration), animation_(&animation), trackIndex_(trackIndex) {}

    bool loop;
    float mixDuration;               // seconds of crossfade from the previous pose; 0 cuts
    float attachmentThreshold = 0;   // while crossfading, its shapes show once the mix passes this
    float timeScale = 1;
    float trackTime = 0;             // seconds since it started, time scale applied

    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return trackIndex_; }
    float duration() const { return animation_->duration; }
    // Where in the animation it is: wrapped when looping, held at the end when not.
    float animationTime() const;
    // A one-shot reached its end, or a loop finished a cycle.
    bool isComplete() const { return completed_; }
    bool isMixing() const { return hasFromPose_ && mixTime_ < mixDuration; }

    // Raised after the state's update in which it reached its end (each cycle for loops).
    Event<TrackEntry&> OnComplete;

private:
    friend class AnimationState;
    const Animation* animation_;
    int trackIndex_;
    float mixTime_ = 0;
    bool completed_ = false;
    bool completionReported_ = false;  // one-shots report once
    float startAfter_ = 0;             // queued: seconds into the entry before it
    SkeletonPose fromPose_;
    bool hasFromPose_ = false;
};

class AnimationState {
public:
    AnimationState();
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    AnimationState(AnimationState&&) = default;
    AnimationState& operator=(AnimationState&&) = default;

    // Starts `animationName` from its beginning on `track`, dropping what was queued there;
    // the same name again restarts it. An unknown name logs one line and gives nullptr.
    TrackEntry* SetAnimation(int track, std::string_view animationName, bool loop);
    // Plays after the track's last entry: `delay` seconds after that one starts, or when
    // it ends (the end of its cycle in progress, for a loop) when `delay` is 0 or less.
    TrackEntry* AddAnimation(int track, std::string_view animationName, bool loop, float delay = 0);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    float timeScale = 1;

    // Advances every track by `delta` seconds and reports completions.
    void Update(float delta);
    // Puts the skeleton in the setup pose, then poses it from the tracks in order.
    void Apply(Skeleton& skeleton);

    // Raised for every entry's completion, after the entry's own event.
    Event<TrackEntry&> OnComplete;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        SkeletonPose lastPose;
        bool hasLastPose = false;
    };

    const Animation* Find(std::string_view animationName) const;
    Track* TrackAt(int track);
    void Begin(Track& track, std::unique_ptr<TrackEntry> entry);
    void Retire(std::unique_ptr<TrackEntry> entry);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;  // kept alive one more update
    SkeletonPose scratch_;
};

// Poses the skeleton at `time` seconds into `animation`, over what it holds now.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time);

}  // namespace velmora
