/*
 * Talks to a child process over pipes without blocking on its output. drain() moves whatever has
 * arrived into partial_ and cuts finished lines from it into lines_, and take() hands these out in
 * order of arrival. take() never reads, so a caller waits on fd(), drains, then takes until it
 * returns false.
 */
#include "bench/LearnerChild.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

EnvironmentChange changed(const std::map<std::string, std::string>& env) {
    EnvironmentChange change;
    for (const auto& [name, value] : env) change[name] = value;
    return change;
}

}  // namespace

LearnerChild::LearnerChild(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env)
    : child_(program, args, changed(env), ChildProcess::Errors::Inherited) {
    ::fcntl(fd(), F_SETFL, ::fcntl(fd(), F_GETFL) | O_NONBLOCK);
}

// Reads until the pipe is empty for now or closed. Only a read of 0 bytes counts as closed; a read
// that would block just ends the loop with the result still true.
bool LearnerChild::drain() {
    bool open = true;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd(), chunk, sizeof chunk);
        if (n > 0) {
            partial_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) open = false;
        else if (errno == EINTR) continue;
        break;
    }
    // One stamp serves all lines completed by this call, so their times are only as fine as the
    // calls are frequent.
    const long long now = monotonicNanos();
    // A tail without a line end waits for the next call: "a 1\nb" yields the line "a 1" and keeps
    // "b".
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back({now, partial_.substr(0, end)});
        partial_.erase(0, end + 1);
    }
    return open;
}

bool LearnerChild::take(Line& line) {
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    return true;
}

void LearnerChild::send(const std::string& command) {
    std::string text = command + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    // A pipe may accept only part of the text, so the rest is offered again from where the write
    // stopped.
    while (left > 0) {
        ssize_t n = ::write(child_.inputFd(), p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the child does not take commands");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// A child that ended by a signal has no exit status and gives -1, as does one without a valid pid.
int LearnerChild::wait() {
    if (child_.pid() <= 0) return -1;
    const int status = child_.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
