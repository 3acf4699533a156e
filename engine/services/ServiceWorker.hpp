#pragma once
// The background thread of a platform service: runs posted jobs one at a time, in order of
// their due time (posting order among equals). Real SDKs answer on threads of their own; the
// desktop services answer here so the game never relies on being called on the main thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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

    // Safe from any thread, the worker's own included.
    void Post(Job job, Clock::duration delay = Clock::duration::zero());
    // Blocks until every posted job, and every job those posted, has run. Not from the worker.
    void WaitIdle();
    // Stops the thread after the job it runs; jobs that have not started are dropped, later posts
    // ignored. Safe to call twice; not from the worker.
    void Stop();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Job> queue_;
    std::uint64_t nextSerial_ = 0;
    bool running_ = false;  // a job is running now
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace velmora
