#pragma once
// A small state machine for one part of a figure's pose (the arms holding a weapon, the legs):
// named states on layers, each an animation of the rig applied to this animator's bones only,
// over whatever the body animation has just put there. A state starts at a normalized point
// of its timeline and plays on from there; while disabled the animator leaves the pose alone.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"

namespace velmora {

class StateAnimator : public Component {
public:
    // Play from the start, unless that state is already playing: then it goes on.
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

    // A bone held turned by `degrees` from its setup pose for as long as its state plays.
    struct HeldBone {
        std::string bone;
        float degrees = 0;
    };
    struct State {
        std::string name;
        std::string animation;  // of the rig; empty: the state holds `pose`, or leaves the body's
        int layer = 0;
        bool loop = true;
        std::vector<HeldBone> pose;
        float speed = 1;  // 0 holds the state at the point it was played at
    };

    Ref<SkeletonAnimation> skeletonAnimation;
    std::vector<State> states;
    std::vector<std::string> bones;  // the bones it poses, with the aim chains among them

    // Starts `state` on `layer` (-1: the layer that holds it) at `normalizedTime` of its
    // timeline, 0 its start and 1 its end. False, with a logged line, for an unknown state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    bool HasState(std::string_view state) const;
    // The state playing on `layer`, or "" when none has been played there.
    const std::string& CurrentState(int layer = 0) const;
    // Where the state of `layer` is in its timeline, 0..1 (wrapping for a loop).
    float NormalizedTime(int layer = 0) const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;  // index into `states`
        float time = 0;  // seconds since the state's start
    };

    int FindState(std::string_view name, int layer) const;
    const Animation* Masked(const State& state);
    float Duration(const State& state);
    void Subscribe();
    void ApplyPose(Skeleton& skeleton);

    std::vector<Playing> layers_;
    std::map<std::string, Animation, std::less<>> masked_;  // by animation name, or "pose:" and the state's
    std::vector<std::string> missingReported_;
    const SkeletonData* maskedFor_ = nullptr;
    Ref<SkeletonAnimation> subscribed_;
};

}  // namespace velmora
