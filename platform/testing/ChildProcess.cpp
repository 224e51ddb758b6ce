/*
 * Starts a program with pipes on its standard streams, and on top of that runs one to its end
 * while collecting what it writes. The constructor prepares pipes, environment and arguments,
 * spawns, and keeps only the parent's pipe ends. runProcess closes the input, polls the output
 * pipes until both end or time runs out, and only then waits. Code that uses ChildProcess directly
 * needs the same order: a child blocked on a full output pipe never ends, so its output must be
 * read before wait().
 */
#include "platform/testing/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

// Leaves -1 behind, so closing twice does nothing and cannot hit a descriptor number used again
// since.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        // O_CLOEXEC keeps these ends out of the child, which gets only the copies dup2 makes.
        // Otherwise it would hold the write end of its own input and never see that input end.
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        closeFd(read);
        closeFd(write);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

std::vector<std::string> environmentWith(const EnvironmentChange& env) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // Every changed name is dropped here, and those with a value are added below, so no name
        // appears twice. With LANG set to "C" and HOME unset, the old LANG and HOME both go and
        // only LANG=C comes back.
        if (!env.count(v.substr(0, v.find('=')))) variables.push_back(v);
    }
    for (const auto& [name, value] : env)
        if (value) variables.push_back(name + "=" + *value);
    return variables;
}

// The pointers lead into the strings of words, which must outlive them unchanged. The closing null
// is how the spawn call finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (auto& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

long long monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string selfProgram() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) throw std::runtime_error("cannot find this program's own file");
    // readlink writes no terminating zero, so the length has to come from its result.
    return std::string(path, static_cast<std::size_t>(n));
}

std::string siblingProgram(const std::string& name) {
    std::string self = selfProgram();
    // Keeps the slash: "/build/tests" and "bench" give "/build/bench".
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const EnvironmentChange& env, Errors errors) {
    Pipe in, out;
    std::optional<Pipe> err;
    if (errors == Errors::Apart) err.emplace();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    // Both streams share one pipe end here, which keeps their output in the order written.
    if (errors == Errors::WithOutput) posix_spawn_file_actions_adddup2(&actions, out.write, STDERR_FILENO);
    if (err) posix_spawn_file_actions_adddup2(&actions, err->write, STDERR_FILENO);

    std::vector<std::string> variables = environmentWith(env);
    std::vector<char*> envp = pointersTo(variables);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(words);

    startedAt_ = monotonicNanos();
    // The spawn call returns the error number itself and does not report through errno.
    int failed = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    }
    // Each swap takes the parent's end and leaves -1 in the Pipe, whose destructor then closes
    // just the child's end. If the parent kept out.write open, reading the output would never
    // reach its end.
    std::swap(in_, in.write);
    std::swap(out_, out.read);
    if (err) std::swap(err_, err->read);
}

ChildProcess::~ChildProcess() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
    // After wait() pid_ is -1, so a child already taken is not signalled; its number may belong to
    // another process by then.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::closeInput() { closeFd(in_); }

int ChildProcess::wait() {
    // A child that reads its input to the end would otherwise wait for the parent while the parent
    // waits for it.
    closeInput();
    int status = 0;
    if (pid_ > 0) {
        // A signal to the parent can interrupt the wait, which is then simply begun again.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    return status;
}

void ChildProcess::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

bool ChildEnd::exitedWith(int code) const { return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code; }
bool ChildEnd::signalled() const { return timedOut || WIFSIGNALED(status); }

ChildEnd runProcess(const std::string& program, const std::vector<std::string>& args, const EnvironmentChange& env,
                    ChildProcess::Errors errors, int timeoutMs) {
    ChildProcess child(program, args, env, errors);
    child.closeInput();
    ChildEnd end;
    end.startedAt = child.startedAt();
    const long long until = monotonicNanos() + static_cast<long long>(timeoutMs) * 1000000;
    // One entry for each pipe to read; fd is -1 when the stream has ended or, for errors, was
    // never set apart.
    struct Stream {
        int fd;
        std::string& text;
    } streams[] = {{child.outputFd(), end.out}, {child.errorFd(), end.err}};
    for (;;) {
        pollfd fds[2];
        Stream* of[2];
        nfds_t open = 0;
        for (Stream& s : streams)
            if (s.fd >= 0) {
                // Open streams are packed to the front, so of[i] tells whose slot i is: once the
                // output has ended, errors sit in slot 0.
                fds[open] = {s.fd, POLLIN, 0};
                of[open++] = &s;
            }
        if (open == 0) break;
        int wait = -1;
        if (timeoutMs >= 0) {
            const long long left = until - monotonicNanos();
            if (left <= 0) {
                end.timedOut = true;
                break;
            }
            // Rounded up: with 0.4 ms left this waits 1 ms, where 0 would make the loop spin until
            // the deadline.
            wait = static_cast<int>(left / 1000000 + 1);
        }
        if (::poll(fds, open, wait) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < open; ++i) {
            // A closed pipe also reports here, as a hang-up; the read then returns 0 and the
            // stream is done.
            if (!fds[i].revents) continue;
            char chunk[4096];
            ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) of[i]->text.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) of[i]->fd = -1;
        }
    }
    if (end.timedOut) child.kill();
    end.status = child.wait();
    return end;
}
