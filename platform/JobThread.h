#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One thread of its own that runs jobs one after another, started with the first job and kept
// for the next ones: starting a thread costs more than a job waits to be picked up. Where no
// thread can be had, and in a process forked from the one that started it (the thread did not
// come along), a job runs at once, in the caller.
class JobThread {
public:
    JobThread() = default;
    // Runs what is queued, then ends the thread.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // The job's result, once it has run.
    std::future<int> run(std::function<int()> job);

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<int()>> jobs_;
    bool stopping_ = false;
    std::unique_ptr<std::thread> thread_;
    pid_t owner_ = 0;  // the process the thread runs in
};
