#pragma once
#include <poll.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/Child.h"
#include "bench/LearnerChild.h"
#include "bench/XObserver.h"

inline constexpr int kTimeoutMs = 20000;

struct ScreenPoint {
    int x = 0, y = 0;
};

// One program on the X server with the observer's eyes on it: the ways to wait for what it does
// and says, and the learner's hands.
class XSession {
public:
    XSession(XObserver& x, LearnerChild& child) : x_(x), child_(child) {}

    // Reads from both until done() holds; throws after the time-out, or when the program ends.
    template <typename Done>
    void waitFor(Done done, const std::string& what, int timeoutMs = kTimeoutMs) {
        const long long until = monotonicNanos() + static_cast<long long>(timeoutMs) * 1000000;
        for (;;) {
            x_.drain();
            const bool open = child_.drain();
            if (done()) return;
            const long long now = monotonicNanos();
            if (now >= until) throw std::runtime_error("timed out waiting for " + what);
            if (!open) throw std::runtime_error("the program ended while waiting for " + what);
            pollfd fds[2] = {{x_.fd(), POLLIN, 0}, {child_.fd(), POLLIN, 0}};
            ::poll(fds, 2, static_cast<int>(std::min<long long>((until - now) / 1000000 + 1, 5)));
        }
    }

    // The first line the program says that starts with the prefix.
    std::string expect(const std::string& prefix);
    // The command sent, and the first line of the answer that starts with the prefix.
    std::string ask(const std::string& command, const std::string& prefix);

    // Until nothing was drawn or mapped for the time.
    void quiet(int quietMs);
    // The learner points at the place, presses and lets go; the time of the release, when the
    // click is complete and the program acts on it. What the server did before it is forgotten.
    long long clickAt(ScreenPoint p);
    // The first mapping of the window with that title after the time.
    XObserver::Record mapped(const std::string& title, long long after);
    // The same, and the first drawing in it.
    std::pair<XObserver::Record, XObserver::Record> shownAndDrawn(const std::string& title, long long after);

    XObserver& x() { return x_; }
    LearnerChild& child() { return child_; }

private:
    XObserver& x_;
    LearnerChild& child_;
};

// The centre of a control that a session clicks, as its window lays it out (the window found on
// the screen by its title, once it is mapped). Works for the program itself, which says nothing.
ScreenPoint laidOutPlace(XSession& s, const std::string& control);
// The centre of a control as the bench's instrumented program says it is, once a visible window
// shows it.
ScreenPoint reportedPlace(XSession& s, const std::string& control);
// The names of the controls laidOutPlace knows.
const char* const* laidOutControls();
