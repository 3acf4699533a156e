#pragma once
// Sequences: routines that run over several frames on C++20 coroutines.
//
//   Sequence Blink() { Show(); co_await Wait(0.5f); Hide(); }
//   StartSequence(Blink());
//
// A sequence is started on a component, which owns it: starting runs the body at once up
// to its first wait; the sequence stops when its component is destroyed or its object
// deactivated, or when stopped through its handle. Never capture locals by reference in a
// coroutine lambda: the frame outlives the caller's stack.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

class Component;
class Sequence;

// The running state of one started sequence.
class SequenceState {
public:
    ~SequenceState();
    bool finished() const { return finished_; }
    Component* owner() const { return owner_; }

    void Resume();
    void Stop();

private:
    friend class Sequence;
    friend class Component;
    friend struct SequenceAwaiter;
    friend struct StartedSequenceAwaiter;
    friend struct NestedSequenceAwaiter;
    void Finish();

    std::coroutine_handle<> handle_;
    Component* owner_ = nullptr;
    bool finished_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    std::vector<std::weak_ptr<SequenceState>> waiters_;
};

// What a sequence function returns; hand it to Component::StartSequence or co_await it.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }

    // Starts this sequence on `owner`; returns its state.
    std::shared_ptr<SequenceState> StartOn(Component* owner);

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A weak handle to a started sequence: to stop it or to wait for it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}

    bool running() const {
        auto s = state_.lock();
        return s && !s->finished();
    }
    explicit operator bool() const { return running(); }
    void Stop() const {
        if (auto s = state_.lock()) s->Stop();
    }
    std::shared_ptr<SequenceState> lock() const { return state_.lock(); }
    bool operator==(const SequenceHandle& other) const { return state_.lock() == other.state_.lock(); }

private:
    std::weak_ptr<SequenceState> state_;
};

// ---- waits ----------------------------------------------------------------------------

enum class WaitKind { ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until };

struct SequenceAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

// Scaled seconds; stands still while the time scale is 0. Wait(0) resumes next frame.
inline SequenceAwaiter Wait(float seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
inline SequenceAwaiter WaitRealtime(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline SequenceAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// After this frame has been rendered.
inline SequenceAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// After the next physics step and its contact dispatch.
inline SequenceAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
// Checked once per frame, from the next frame on.
inline SequenceAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

// co_await handle: resumes when that sequence ends (or is stopped).
struct StartedSequenceAwaiter {
    std::shared_ptr<SequenceState> target;
    bool await_ready() const noexcept { return !target || target->finished(); }
    bool await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};
inline StartedSequenceAwaiter operator co_await(const SequenceHandle& handle) { return {handle.lock()}; }

// co_await Child(): runs the child on the same owner and resumes when it ends.
struct NestedSequenceAwaiter {
    Sequence child;
    std::shared_ptr<SequenceState> started;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};
inline NestedSequenceAwaiter operator co_await(Sequence&& child) { return {std::move(child), nullptr}; }

// The scheduler of waiting sequences; one per engine. Each phase resumes the sequences
// that were waiting when the phase began, in the order they started waiting.
class SequenceScheduler {
public:
    void Add(const std::shared_ptr<SequenceState>& state, const SequenceAwaiter& wait);
    void ResumeFrameWaits();      // after Update: scaled, real, next-frame and until waits
    void ResumeFixedStepWaits();  // after each physics step
    void ResumeEndOfFrameWaits();
    void Clear();
    std::size_t waitingCount() const;

private:
    struct Entry {
        std::weak_ptr<SequenceState> state;
        WaitKind kind;
        double resumeAt;
        std::function<bool()> until;
        unsigned long long frame;
    };
    static void ResumeDue(std::vector<Entry>& list, const std::function<bool(const Entry&)>& due);

    std::vector<Entry> frameWaits_;
    std::vector<Entry> fixedWaits_;
    std::vector<Entry> endOfFrameWaits_;
};

}  // namespace velmora
