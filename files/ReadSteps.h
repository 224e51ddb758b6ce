#pragma once
#include <functional>

// How a reader runs the steps it may have to repeat or skip: straight through, every failure
// thrown, or under the drill program's policy for disk errors, which asks the learner.
class ReadSteps {
public:
    virtual ~ReadSteps() = default;
    // Runs one step. True when it ran to its end, false when it was skipped.
    virtual bool step(const std::function<void()>& action) = 0;
    // Runs a test. When it is skipped, the result is whenSkipped.
    virtual bool test(const std::function<bool()>& condition, bool whenSkipped) = 0;
};

// Every step run once; a failure is thrown.
class StraightSteps : public ReadSteps {
public:
    bool step(const std::function<void()>& action) override {
        action();
        return true;
    }
    bool test(const std::function<bool()>& condition, bool /*whenSkipped*/) override { return condition(); }
};
