/*
 * Runs queued jobs in due order, either on a thread of its own in Run or, where the host has no
 * threads, on the caller's thread through RunHere. Both take a job out under the mutex and run it
 * with the mutex free, so a job may post more.
 */
#include "engine/services/ServiceWorker.hpp"

#include <algorithm>
#include <cassert>
#include <exception>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/host/Host.hpp"

namespace velmora {

namespace {
std::vector<ServiceWorker*> workersWithoutThread;  // only ever touched by the one thread there is
}  // namespace

ServiceWorker::ServiceWorker(std::string name) : name_(std::move(name)) {
    if (host::HasThreads()) {
        thread_ = std::thread([this] { Run(); });
        return;
    }
    // The static initialiser registers the frame hook once, however many workers are made.
    static const bool pumped = (host::EveryFrame(&ServiceWorker::RunDueJobs), true);
    (void)pumped;
    workersWithoutThread.push_back(this);
}

void ServiceWorker::RunDueJobs() {
    const auto now = Clock::now();
    // A job may make or end a worker: walk a copy, and skip workers gone meanwhile.
    const std::vector<ServiceWorker*> workers = workersWithoutThread;
    for (ServiceWorker* worker : workers) {
        if (std::find(workersWithoutThread.begin(), workersWithoutThread.end(), worker) != workersWithoutThread.end()) {
            worker->RunHere(now);
        }
    }
}

void ServiceWorker::RunHere(std::optional<Clock::time_point> until) {
    // The flag keeps a job from starting another one inside itself if it leads back here.
    while (!runningHere_) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            // The first entry is the earliest, so if it is not due, none is.
            if (stopping_ || queue_.empty() || (until && queue_.begin()->first.first > *until)) return;
            job = std::move(queue_.begin()->second);
            queue_.erase(queue_.begin());
        }
        runningHere_ = true;
        try {
            job();
        } catch (const std::exception& error) {
            Log::Error(name_, ": a background task failed: ", error.what());
        }
        runningHere_ = false;
    }
}

void ServiceWorker::Stop() {
    assert(!OnWorkerThread() && "a worker cannot stop itself");
    decltype(queue_) dropped;  // destroyed outside the lock: a job's captures may post again
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Swapping empties the queue, so jobs that have not started never run.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    idle_.notify_all();
    // After the first Stop the thread is no longer joinable, so a second call passes over this.
    if (thread_.joinable()) thread_.join();
    std::erase(workersWithoutThread, this);
}

void ServiceWorker::Post(Job job, Clock::duration delay) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // The serial breaks ties: of two jobs due at the same moment, serial 4 runs before serial
        // 5. It also keeps their keys distinct, so neither is lost.
        queue_.emplace(std::pair{Clock::now() + delay, nextSerial_++}, std::move(job));
    }
    wake_.notify_all();
}

void ServiceWorker::WaitIdle() {
    assert(!OnWorkerThread() && "a worker cannot wait for itself");
    if (!thread_.joinable()) {
        RunHere(std::nullopt);  // nobody else would run them: every job now, later ones included
        return;
    }
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as the last job may still be running and may post another. A
    // delayed job counts as well, so this waits out its delay.
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !running_); });
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        const auto due = queue_.begin()->first.first;
        if (Clock::now() < due) {
            // A job posted meanwhile may be due sooner, so wake on any post too.
            wake_.wait_until(lock, due);
            continue;
        }
        Job job = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        running_ = true;
        lock.unlock();
        try {
            // An exception leaving the thread function would end the program, so a failed job is
            // logged and the loop goes on.
            job();
        } catch (const std::exception& error) {
            Log::Error(name_, ": a background task failed: ", error.what());
        }
        lock.lock();
        running_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace velmora
