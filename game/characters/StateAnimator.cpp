/*
 * Lays extra animation over a chosen set of bones. Play records a state and a time in a layer
 * slot, Update advances those times, and ApplyPose, called through the rig's UpdateLocal event,
 * writes the layers onto the skeleton. The clips come from Masked, which cuts an animation down to
 * the listed bones and caches the cut until the skeleton data changes. Slots hold indices into
 * `states`, so that list must keep its order once something plays.
 */
#include "game/characters/StateAnimator.hpp"

#include <algorithm>
#include <set>

namespace velmora {

namespace {
const std::string kNoState;
}

int StateAnimator::FindState(std::string_view name, int layer) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name && (layer < 0 || states[i].layer == layer)) return static_cast<int>(i);
    }
    return -1;
}

bool StateAnimator::HasState(std::string_view state) const { return FindState(state, -1) >= 0; }

bool StateAnimator::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = FindState(state, layer);
    if (index < 0) {
        Log::Warning("animator on \"", gameObject().name(), "\": no state \"", state, "\"",
                     layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
        return false;
    }
    const State& chosen = states[static_cast<std::size_t>(index)];
    // Slots grow on demand: a first play on layer 2 makes slots 0 to 2, and the unplayed ones keep
    // state -1, which the readers below skip.
    const auto slot = static_cast<std::size_t>(std::max(0, chosen.layer));
    if (layers_.size() <= slot) layers_.resize(slot + 1);
    Playing& playing = layers_[slot];
    // NaN, the default, equals nothing, itself included, so it needs isnan. It lets a state
    // already playing go on; a number moves even that state to the given point.
    if (std::isnan(normalizedTime)) {
        if (playing.state != index) playing = {index, 0};
    } else {
        // 0.25 of a 2 s clip starts at 0.5 s. While there is no rig or clip the duration is 0, so
        // the state starts at 0 whatever was asked.
        playing = {index, normalizedTime * Duration(chosen)};
    }
    return true;
}

const std::string& StateAnimator::CurrentState(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return kNoState;
    const int index = layers_[static_cast<std::size_t>(layer)].state;
    return index < 0 ? kNoState : states[static_cast<std::size_t>(index)].name;
}

float StateAnimator::NormalizedTime(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return 0;
    const Playing& playing = layers_[static_cast<std::size_t>(layer)];
    if (playing.state < 0) return 0;
    const State& state = states[static_cast<std::size_t>(playing.state)];
    const Animation* animation = const_cast<StateAnimator*>(this)->Masked(state);
    if (!animation || animation->duration <= 0) return 0;
    // At 2.5 s of a 2 s clip t is 1.25: a loop reports 0.25, a single run stays at 1.
    const float t = playing.time / animation->duration;
    return state.loop ? t - std::floor(t) : std::min(t, 1.0f);
}

float StateAnimator::Duration(const State& state) {
    const Animation* animation = Masked(state);
    return animation ? animation->duration : 0;
}

// The state's animation (or held pose) cut down to this animator's bones, made once per rig.
const Animation* StateAnimator::Masked(const State& state) {
    if ((state.animation.empty() && state.pose.empty()) || !skeletonAnimation || !skeletonAnimation->valid()) return nullptr;
    const SkeletonData& data = skeletonAnimation->skeleton().data();
    // Bone indices belong to one SkeletonData, so cuts made for other data would address the wrong
    // bones. A change to `bones` alone does not clear them.
    if (maskedFor_ != &data) {
        masked_.clear();
        maskedFor_ = &data;
    }
    // States that share an animation share one cut, while poses are kept by state name. Returned
    // pointers stay good as the map grows, because std::map does not move its elements.
    const std::string key = state.animation.empty() ? "pose:" + state.name : state.animation;
    if (auto found = masked_.find(key); found != masked_.end()) return &found->second;

    std::set<int> mask;
    for (const std::string& name : bones) {
        const int index = data.FindBoneIndex(name);
        if (index >= 0) mask.insert(index);
    }
    Animation cut;
    if (state.animation.empty()) {
        cut.name = key;
        for (const HeldBone& held : state.pose) {
            const int index = data.FindBoneIndex(held.bone);
            if (index < 0 || !mask.count(index)) continue;
            BoneTimelines timeline;
            timeline.bone = index;
            timeline.rotate.push_back({0, held.degrees, Curve::Linear});
            cut.bones.push_back(std::move(timeline));
        }
        return &masked_.emplace(key, std::move(cut)).first->second;
    }

    const Animation* source = data.FindAnimation(state.animation);
    if (!source) {
        if (std::find(missingReported_.begin(), missingReported_.end(), state.animation) == missingReported_.end()) {
            missingReported_.push_back(state.animation);
            Log::Warning("animator on \"", gameObject().name(), "\": the rig \"", data.name, "\" has no animation \"",
                         state.animation, "\" for the state \"", state.name, "\"");
        }
        return nullptr;
    }
    cut.name = source->name;
    cut.duration = source->duration;
    for (const BoneTimelines& timeline : source->bones) {
        if (mask.count(timeline.bone)) cut.bones.push_back(timeline);
    }
    for (const IkTimeline& timeline : source->ik) {
        const IkData& chain = data.ik[static_cast<std::size_t>(timeline.ik)];
        // A chain with just one bone in the mask is dropped, as solving it would turn a bone
        // outside the mask.
        if (mask.count(chain.parentBone) && mask.count(chain.childBone)) cut.ik.push_back(timeline);
    }
    return &masked_.emplace(key, std::move(cut)).first->second;
}

void StateAnimator::OnEnable() { Subscribe(); }

// Again at Start: builders fill the fields after adding the component.
void StateAnimator::Start() { Subscribe(); }

void StateAnimator::OnDisable() {
    if (subscribed_) subscribed_->UpdateLocal.Unsubscribe(this, &StateAnimator::ApplyPose);
    subscribed_.reset();
}

void StateAnimator::Subscribe() {
    if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponentInParent<SkeletonAnimation>();
    // A repeated call with the same rig ends here. For a changed rig OnDisable first detaches
    // ApplyPose from the old one.
    if (subscribed_ == skeletonAnimation) return;
    OnDisable();
    if (!skeletonAnimation) return;
    subscribed_ = skeletonAnimation;
    subscribed_->UpdateLocal.Subscribe(this, &StateAnimator::ApplyPose);
}

void StateAnimator::Update() {
    const float dt = Time::deltaTime();
    for (Playing& playing : layers_) {
        if (playing.state >= 0) playing.time += dt * states[static_cast<std::size_t>(playing.state)].speed;
    }
}

void StateAnimator::ApplyPose(Skeleton& skeleton) {
    if (!isActiveAndEnabled()) return;
    for (const Playing& playing : layers_) {
        if (playing.state < 0) continue;
        const State& state = states[static_cast<std::size_t>(playing.state)];
        const Animation* animation = Masked(state);
        if (!animation) continue;
        float time = playing.time;
        // 2.5 s into a 2 s clip shows 0.5 s when looping and 2 s otherwise. A held pose has
        // duration 0 and skips this, since fmod by 0 gives NaN.
        if (animation->duration > 0) {
            time = state.loop ? std::fmod(time, animation->duration) : std::min(time, animation->duration);
        }
        ApplyAnimation(*animation, skeleton, time);
    }
}

}  // namespace velmora
