#pragma once
// The background thread of a platform service: runs posted jobs one at a time, in order of
// their due time (posting order among equals). Real SDKs answer on threads of their own; the
// desktop services answer here so the game never relies on being called on the main thread.
// Where the program has no threads of its own (the browser page), the jobs wait in the same queue
// and run on the frame's thread, from RunDueJobs after each frame.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace velmora {

class ServiceWorker {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    explicit ServiceWorker(std::string name);
    ~ServiceWorker() { Stop(); }
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Runs the jobs that are due of every worker without a thread, in due order per worker
    // (the host calls it after every frame).
    static void RunDueJobs();

    // Safe from any thread, the worker's own included.
    void Post(Job job, Clock::duration delay = Clock::duration::zero());
    // Blocks until every posted job, and every job those posted, has run. Not from the worker.
    void WaitIdle();
    // Stops the thread after the job it runs; jobs that have not started are dropped, later posts
    // ignored. Safe to call twice; not from the worker.
    void Stop();
    bool OnWorkerThread() const { return runningHere_ || std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Run();
    // Without a thread: runs queued jobs on the caller's thread, those due by `until` (all when empty).
    void RunHere(std::optional<Clock::time_point> until);

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Job> queue_;
    std::uint64_t nextSerial_ = 0;
    bool running_ = false;  // a job is running now
    bool stopping_ = false;
    bool runningHere_ = false;  // a job runs on the caller's thread now (no thread of its own)
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace velmora
