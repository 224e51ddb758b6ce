#pragma once
#include <sys/types.h>
#include <string>

// A private X server (Xvfb) for the figures measured on a real display. It picks a free display
// itself (-displayfd), so other servers on the machine are no obstacle; ended with SIGTERM.
class XServer {
public:
    // Starts Xvfb, its output going to logPath; throws when it does not come up.
    explicit XServer(const std::string& logPath);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", as DISPLAY takes it.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The one server of a bench run, started at its first use; nullptr when Xvfb cannot start
// (the X figures are then left out, with a note on standard error).
XServer* benchXServer();
