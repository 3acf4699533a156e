/*
 * Runs coroutines as sequences that suspend on a wait and are resumed by the scheduler or by
 * another sequence's end. StartOn hands the coroutine frame from the Sequence to a shared state;
 * the first Resume then runs the body up to its first wait. Each wait leaves an entry or a waiter
 * that holds the state weakly, so a stopped sequence is simply passed over. Normal end, failure
 * and Stop all lead to Finish, which wakes the waiters.
 */
#include "engine/core/Sequence.hpp"

#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace velmora {

SequenceState::~SequenceState() {
    if (handle_) handle_.destroy();
}

// The caller must hold a shared_ptr to this state: the body may end inside resume(), which
// destroys the frame and the reference its promise holds, and members are still read afterwards.
void SequenceState::Resume() {
    if (finished_ || !handle_ || running_) return;
    running_ = true;
    handle_.resume();
    running_ = false;
    if (stopRequested_ && !finished_) Stop();
}

void SequenceState::Stop() {
    if (finished_) return;
    if (running_) {
        // Stopping itself: the frame goes when the body next suspends.
        stopRequested_ = true;
        return;
    }
    // The handle is emptied before the frame is destroyed, so destructors of the body's locals
    // that reach this state find no frame to resume or destroy again.
    if (handle_) std::exchange(handle_, {}).destroy();
    Finish();
}

void SequenceState::Finish() {
    // Set before the waiters run, so a waiter that awaits this sequence again goes straight on
    // instead of suspending.
    finished_ = true;
    auto waiters = std::move(waiters_);
    for (auto& weak : waiters) {
        if (auto waiter = weak.lock()) waiter->Resume();
    }
}

void Sequence::FinalAwaiter::await_suspend(Handle handle) noexcept {
    // This copy keeps the state alive past handle.destroy(), which frees the promise and its
    // reference. Nothing in the frame may be touched after that, this awaiter included.
    std::shared_ptr<SequenceState> state = handle.promise().state;
    if (state) state->handle_ = {};
    handle.destroy();
    if (state) state->Finish();
}

// Logs and swallows the exception; the coroutine then goes on to its final suspend, so a failed
// sequence finishes like any other and its waiters resume.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a sequence failed: ", e.what());
    } catch (...) {
        Log::Error("a sequence failed with an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// Only transfers ownership of the frame; the body stays at its initial suspend until Resume is
// called. An empty or already started sequence gives null.
std::shared_ptr<SequenceState> Sequence::StartOn(Component* owner) {
    if (!handle_) return nullptr;
    auto state = std::make_shared<SequenceState>();
    state->owner_ = owner;
    state->handle_ = handle_;
    handle_.promise().state = state;
    handle_ = {};
    return state;
}

void SequenceAwaiter::await_suspend(Sequence::Handle handle) {
    Engine::Instance().sequences().Add(handle.promise().state, *this);
}

bool StartedSequenceAwaiter::await_suspend(Sequence::Handle handle) {
    // Returning false resumes the awaiting coroutine at once, without a suspension.
    if (!target || target->finished()) return false;
    target->waiters_.push_back(handle.promise().state);
    return true;
}

bool NestedSequenceAwaiter::await_suspend(Sequence::Handle handle) {
    Component* owner = handle.promise().state ? handle.promise().state->owner() : nullptr;
    if (!owner) return false;
    SequenceHandle child_handle = owner->StartSequence(std::move(child));
    started = child_handle.lock();
    // The child may run to its end inside StartSequence; registering as a waiter then would leave
    // the parent suspended for good.
    if (!started || started->finished()) return false;
    started->waiters_.push_back(handle.promise().state);
    return true;
}

void SequenceScheduler::Add(const std::shared_ptr<SequenceState>& state, const SequenceAwaiter& wait) {
    const Clock& clock = Engine::Instance().clock();
    Entry entry{state, wait.kind, 0, wait.until, clock.frameCount};
    switch (wait.kind) {
        // Deadlines are absolute: Wait(0.5f) at scaled time 2.0 is due at 2.5.
        case WaitKind::ScaledSeconds: entry.resumeAt = clock.time + wait.seconds; break;
        case WaitKind::RealSeconds: entry.resumeAt = clock.realtime + wait.seconds; break;
        default: break;
    }
    switch (wait.kind) {
        case WaitKind::FixedStep: fixedWaits_.push_back(std::move(entry)); break;
        case WaitKind::EndOfFrame: endOfFrameWaits_.push_back(std::move(entry)); break;
        default: frameWaits_.push_back(std::move(entry)); break;
    }
}

void SequenceScheduler::ResumeDue(std::vector<Entry>& list, const std::function<bool(const Entry&)>& due) {
    // Taken out of the member list, so that a body which waits again during this pass appends to
    // an empty list. Its new entry is not visited until the next pass, and the loop's iterators
    // stay valid.
    std::vector<Entry> current = std::move(list);
    list.clear();
    std::vector<Entry> keep;
    for (Entry& entry : current) {
        auto state = entry.state.lock();
        if (!state || state->finished()) continue;
        if (due(entry)) {
            state->Resume();
        } else {
            keep.push_back(std::move(entry));
        }
    }
    // Entries added while resuming go after the ones still waiting.
    keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list = std::move(keep);
}

// Times are compared with a little slack so that 1.2 s of 1/60 s frames is 72 frames.
constexpr double kTimeSlack = 1e-6;

void SequenceScheduler::ResumeFrameWaits() {
    const Clock& clock = Engine::Instance().clock();
    ResumeDue(frameWaits_, [&clock](const Entry& e) {
        // A wait never ends in the frame it began: one added in frame 10, even Wait(0), is first
        // checked in frame 11.
        if (e.frame >= clock.frameCount) return false;
        switch (e.kind) {
            case WaitKind::ScaledSeconds: return clock.time + kTimeSlack >= e.resumeAt;
            case WaitKind::RealSeconds: return clock.realtime + kTimeSlack >= e.resumeAt;
            case WaitKind::Until: return !e.until || e.until();
            default: return true;
        }
    });
}

void SequenceScheduler::ResumeFixedStepWaits() {
    ResumeDue(fixedWaits_, [](const Entry&) { return true; });
}

void SequenceScheduler::ResumeEndOfFrameWaits() {
    ResumeDue(endOfFrameWaits_, [](const Entry&) { return true; });
}

void SequenceScheduler::Clear() {
    frameWaits_.clear();
    fixedWaits_.clear();
    endOfFrameWaits_.clear();
}

// Entries of stopped sequences count until their phase next runs and drops them.
std::size_t SequenceScheduler::waitingCount() const {
    return frameWaits_.size() + fixedWaits_.size() + endOfFrameWaits_.size();
}

}  // namespace velmora
