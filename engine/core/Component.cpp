/*
 * Decides when a component's lifecycle hooks fire and keeps hold of the sequences it has started.
 * Changes of the enabled flag and of the object's active state both end in RefreshEnabledState,
 * which compares the wanted state with what the hooks were last told and calls just the missing
 * ones. The component owns its sequences through sequences_; callers get handles that have to be
 * locked before use.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace velmora {

Component::~Component() {
    for (auto& state : sequences_) state->Stop();
}

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    if (!registered_ || destroying_) return;
    GameObject& object = *gameObject_;
    if (!object.activeInHierarchy()) {
        if (onEnableCalled_) {
            onEnableCalled_ = false;
            OnDisable();
        }
        return;
    }
    if (!awoken_) {
        if (Engine::Instance().constructing()) return;  // the tree is woken once it is complete
        awoken_ = true;
        // Queued before Awake runs, so a component that Awake wakes in turn lands behind this one
        // and gets its Start later.
        Engine::Instance().QueueStart(*this);
        Awake();
        if (destroying_ || !object.activeInHierarchy()) return;
    }
    const bool wanted = enabled_;
    if (wanted && !onEnableCalled_) {
        onEnableCalled_ = true;
        OnEnable();
    } else if (!wanted && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

void Component::ForgetFinishedSequences() {
    std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return s->finished(); });
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!sequence.valid()) return {};
    if (destroying_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("a sequence could not start: object \"", gameObject_ ? gameObject_->name() : std::string("?"),
                     "\" is inactive");
        return {};
    }
    ForgetFinishedSequences();
    std::shared_ptr<SequenceState> state = sequence.StartOn(this);
    sequences_.push_back(state);
    // In the list before its first run, so a StopAllSequences called from the body finds it too.
    state->Resume();
    return SequenceHandle(state);
}

void Component::StopSequence(const SequenceHandle& handle) {
    if (auto state = handle.lock(); state && state->owner() == this) state->Stop();
}

void Component::StopAllSequences() {
    // Works on a copy, so that sequences_ may change while a sequence is being stopped.
    auto running = sequences_;
    for (auto& state : running) state->Stop();
    ForgetFinishedSequences();
}

}  // namespace velmora
