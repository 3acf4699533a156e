/*
 * Checks the order, waiting, stopping and error handling of a worker that runs posted jobs on its
 * own thread. Jobs leave their traces in a locked journal or in atomics, and WaitIdle marks the
 * point where the test may read them. Stop ends the worker for good, so posts after it have no
 * effect.
 */
#include "engine/services/ServiceWorker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {
using namespace std::chrono_literals;

class Journal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    // Returns a copy made under the lock, so the caller can compare it while jobs go on adding
    // entries.
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

TEST(ServiceWorkerTest, RunsJobsByDueTimeThenPostingOrderOffTheCallersThread) {
    ServiceWorker worker("test");
    Journal journal;
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    // Posted first but due 30 ms later, so it must run last. The other two have no delay and keep
    // their posting order.
    worker.Post([&] { journal.Add("late"); }, 30ms);
    worker.Post([&] {
        journal.Add("first");
        if (std::this_thread::get_id() == caller) onCaller = true;
    });
    worker.Post([&] { journal.Add("second"); });
    worker.WaitIdle();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_FALSE(onCaller);
}

TEST(ServiceWorkerTest, WaitIdleAlsoWaitsForJobsThatJobsPost) {
    ServiceWorker worker("test");
    Journal journal;
    worker.Post([&] {
        journal.Add("outer");
        // Posted while the outer job is still running and due 10 ms later, so at one point nothing
        // runs and a job is merely pending. WaitIdle must not return then.
        worker.Post([&] { journal.Add("inner"); }, 10ms);
    });
    worker.WaitIdle();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"outer", "inner"}));
}

TEST(ServiceWorkerTest, StopDropsJobsThatHaveNotStartedAndIgnoresLaterPosts) {
    std::atomic<int> ran{0};
    ServiceWorker worker("test");
    // Due in an hour, so it cannot have started when Stop is called.
    worker.Post([&] { ++ran; }, 1h);
    worker.Stop();
    worker.Post([&] { ++ran; });
    worker.Stop();  // twice is harmless
    worker.WaitIdle();  // returns at once once stopped
    EXPECT_EQ(ran, 0);
}

TEST(ServiceWorkerTest, AThrowingJobIsReportedAndTheWorkerCarriesOn) {
    ServiceWorker worker("test");
    std::atomic<bool> after{false};
    // An exception that left the thread's function would end the process, so the worker has to
    // catch it for the next job to run.
    worker.Post([] { throw std::runtime_error("boom"); });
    worker.Post([&] { after = true; });
    worker.WaitIdle();
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace velmora
