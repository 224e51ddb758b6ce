#include "bench/ReadBaseline.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/BenchWorld.h"
#include "platform/testing/ChildProcess.h"

std::size_t ReadBaseline::run(int passes) {
    // The key stream laid out over a block of whole key periods, so the loop needs no modulo.
    unsigned char stream[240];
    for (std::size_t i = 0; i < sizeof stream; ++i) stream[i] = static_cast<unsigned char>(kBenchKey[(i + 1) % 3]);
    std::size_t lines = 0;
    for (int pass = 0; pass < passes; ++pass) {
        lines = 0;
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open the unit");
        struct stat st {};
        ::fstat(fd, &st);
        buffer_.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < buffer_.size()) {
            ssize_t n = ::read(fd, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        auto* p = reinterpret_cast<unsigned char*>(buffer_.data());
        auto* end = p + done;
        while (p < end) {
            auto* stop = static_cast<unsigned char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
            if (!stop) stop = end;
            std::size_t n = static_cast<std::size_t>(stop - p);
            for (std::size_t base = 0; base < n; base += sizeof stream) {
                std::size_t m = n - base < sizeof stream ? n - base : sizeof stream;
                unsigned char* __restrict q = p + base;
                for (std::size_t i = 0; i < m; ++i) q[i] = static_cast<unsigned char>(q[i] - stream[i]);
            }
            ++lines;
            p = stop + 2;
        }
        benchmark::DoNotOptimize(buffer_.data());
        benchmark::ClobberMemory();
    }
    return lines;
}

long long ReadBaseline::medianNanos(int passes, int rounds) {
    run(passes);
    std::vector<long long> times;
    for (int i = 0; i < rounds; ++i) {
        const long long start = monotonicNanos();
        run(passes);
        times.push_back(monotonicNanos() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
