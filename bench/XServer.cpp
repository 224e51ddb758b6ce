#include "bench/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

extern char** environ;

XServer::XServer(const std::string& logPath) {
    int number[2];
    if (::pipe2(number, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The server writes its display number on fd 3 once it takes clients.
    posix_spawn_file_actions_adddup2(&actions, number[1], 3);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int failed = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(number[1]);
    if (failed != 0) {
        ::close(number[0]);
        pid_ = -1;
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
