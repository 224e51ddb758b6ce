/*
 * Callers queue jobs under mutex_ for one worker thread, and futures carry results or exceptions
 * back. The worker starts when a job first needs it. On destruction it empties the queue before it
 * is joined.
 */
#include "platform/JobThread.h"

#include <unistd.h>

#include <system_error>

JobThread::~JobThread() {
    if (!thread_) return;
    if (owner_ != ::getpid()) {
        // A forked copy: the thread is not in this process, and neither join nor detach may
        // touch it.
        (void)thread_.release();
        return;
    }
    {
        // Set under the lock, or the worker could miss the wake-up between testing stopping_ and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_->join();
}

std::future<int> JobThread::run(std::function<int()> job) {
    std::packaged_task<int()> task(std::move(job));
    std::future<int> result = task.get_future();
    if (thread_ && owner_ != ::getpid()) {
        task();
        return result;
    }
    if (!thread_) {
        try {
            thread_ = std::make_unique<std::thread>(&JobThread::loop, this);
            owner_ = ::getpid();
        } catch (const std::system_error&) {
            // thread_ is still empty here, so the next call tries again to start a thread.
            task();
            return result;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
}

void JobThread::loop() {
    for (;;) {
        std::packaged_task<int()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left
            task = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so that callers can queue more jobs meanwhile.
        task();
    }
}
