#include "bench/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The program's path as the shell would find it, looked up before the fork.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t from = 0; from <= folders.size();) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(from, end - from) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return {};
}

}  // namespace

XServer::XServer(const std::string& logPath) {
    const std::string program = onPath("Xvfb");
    if (program.empty()) throw std::runtime_error("Xvfb is not installed");
    int number[2];
    if (::pipe2(number, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
    int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The server writes its display number on fd 3 once it takes clients. It stays as it is when
    // its last client goes (-noreset), so that the next benchmark's clients find it.
    std::vector<std::string> args = {program,        "-displayfd", "3",   "-screen", "0",
                                     "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only calls that are safe between fork and exec. The server ends with the bench, also
        // when the bench dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::dup2(number[1], 3);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (log >= 0) ::close(log);
    ::close(number[1]);
    if (pid_ < 0) {
        ::close(number[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    std::string digits;
    pollfd p{number[0], POLLIN, 0};
    while (digits.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
        char chunk[32];
        ssize_t n = ::read(number[0], chunk, sizeof chunk);
        if (n <= 0) break;
        digits.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(number[0]);
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not come up; see " + logPath);
    }
    display_ = ":" + digits.substr(0, digits.find('\n'));
}

XServer::~XServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

XServer* benchXServer() {
    static std::unique_ptr<XServer> server = [] {
        const std::string log = (std::filesystem::temp_directory_path() / "bench-xvfb.log").string();
        try {
            return std::make_unique<XServer>(log);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "No X server for the X figures: %s\n", e.what());
            return std::unique_ptr<XServer>();
        }
    }();
    return server.get();
}
