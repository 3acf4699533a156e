/*
 * Runs delayed jobs on one thread, with a single mutex guarding the queue and both flags. Post
 * files a job and signals wake_, Run takes the earliest due one, and idle_ releases the callers of
 * WaitIdle.
 */
#include "engine/services/ServiceWorker.hpp"

#include <cassert>
#include <exception>

#include "engine/core/Log.hpp"

namespace velmora {

ServiceWorker::ServiceWorker(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {}

void ServiceWorker::Stop() {
    assert(!OnWorkerThread() && "a worker cannot stop itself");
    decltype(queue_) dropped;  // destroyed outside the lock: a job's captures may post again
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    idle_.notify_all();
    // A second Stop finds the thread already joined and skips this.
    if (thread_.joinable()) thread_.join();
}

void ServiceWorker::Post(Job job, Clock::duration delay) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // The map sorts by due time, then serial: a job posted with no delay overtakes one posted
        // just before with 400 ms. The serial also keeps keys unique, so emplace cannot discard a
        // job due at the same instant.
        queue_.emplace(std::pair{Clock::now() + delay, nextSerial_++}, std::move(job));
    }
    wake_.notify_all();
}

void ServiceWorker::WaitIdle() {
    assert(!OnWorkerThread() && "a worker cannot wait for itself");
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the last job has left it while still running and may
    // post more.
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
        // Released during the job so that it can call Post itself.
        lock.unlock();
        try {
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
