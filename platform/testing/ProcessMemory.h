#pragma once
#include <sys/types.h>

#include <map>
#include <string>

// A running process's memory as the kernel counts it, from /proc/PID/status (pid 0: this very
// process). getrusage's ru_maxrss would not do for a spawned child: Linux keeps the parent's peak
// in it across the exec.

// Every line counted in kB, by its name without the colon (VmHWM, VmRSS, RssAnon, ...); empty
// when the process is gone.
std::map<std::string, long long> memoryKilobytes(pid_t pid = 0);
// The peak resident memory (VmHWM) in kB; 0 when the process is gone.
long long peakKilobytes(pid_t pid = 0);
