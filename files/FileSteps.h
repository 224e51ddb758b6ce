#pragma once
#include <functional>

// How a reader or writer runs each of its disk steps. The caller decides what a failing step
// does: the drill program asks for the disk and may skip the step; the plain form lets the
// error through.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    // Runs one step. True when it ran to its end, false when it was skipped.
    virtual bool step(const std::function<void()>& action) = 0;
    // Runs a test. When it is skipped, the result is whenSkipped.
    virtual bool test(const std::function<bool()>& condition, bool whenSkipped) = 0;
};

// Every step runs once; an error goes to the caller.
class PlainSteps final : public FileSteps {
public:
    bool step(const std::function<void()>& action) override {
        action();
        return true;
    }
    bool test(const std::function<bool()>& condition, bool) override { return condition(); }
};
