#pragma once
#include <functional>
#include <utility>

#include "platform/ProgramEnd.h"

// Ends the process with the exit status given after flushing standard output and error. What must reach
// the disk before the end (a replacement still being flushed) is finished first.
class ProcessEnd : public ProgramEnd {
public:
    ProcessEnd() = default;
    explicit ProcessEnd(std::function<void()> beforeEnd) : beforeEnd_(std::move(beforeEnd)) {}
    [[noreturn]] void endWith(int status) override;

private:
    std::function<void()> beforeEnd_;
};
