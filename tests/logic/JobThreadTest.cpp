#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "platform/JobThread.h"

TEST(JobThread, RunsJobsInOrderOnAThreadOfItsOwn) {
    JobThread jobs;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 20; ++i)
        results.push_back(jobs.run([&order, i, caller] {
            order.push_back(i);  // one thread only: no two jobs at once
            return std::this_thread::get_id() == caller ? -1 : i;
        }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)].get(), i);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected);
}

TEST(JobThread, ItsEndRunsWhatIsQueued) {
    int done = 0;
    {
        JobThread jobs;
        for (int i = 0; i < 50; ++i)
            jobs.run([&done] {
                ++done;
                return 0;
            });
    }
    EXPECT_EQ(done, 50);
}

// A forked process has no copy of the thread: its jobs run at once instead of waiting for ever.
TEST(JobThreadDeathTest, AForkedProcessRunsItsJobsItself) {
    JobThread jobs;
    EXPECT_EQ(jobs.run([] { return 7; }).get(), 7);  // the thread runs in this process
    EXPECT_EXIT(
        {
            std::future<int> result = jobs.run([] { return ::getpid(); });
            std::_Exit(result.wait_for(std::chrono::seconds(5)) == std::future_status::ready &&
                               result.get() == ::getpid()
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
