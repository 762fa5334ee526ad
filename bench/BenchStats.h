// Timing and summary helpers shared by the benchmark drivers, and the timed run of a
// program beside the reference it is compared with.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vbench {

constexpr double MIB = 1024.0 * 1024.0;

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

struct Run {
  double wallSeconds = -1;      // the whole process
  double transferSeconds = -1;  // the transfer as the program itself times it
  double peakMiB = 0;
  double cpuSeconds = -1;  // user and system time of the process: what load on the machine hardly changes
};

// Runs argv with its output captured; the time, the peak resident size and the seconds it printed.
inline Run runTimed(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  Run run;
  run.wallSeconds = secondsSince(start);
  run.transferSeconds = std::atof(printed.c_str());
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

// Runs ours and the reference once each, the first place taken in turn by round.
inline std::pair<Run, Run> runAlternating(const std::vector<std::string>& ours,
                                          const std::vector<std::string>& reference, int round) {
  if (round % 2 == 0) {
    Run a = runTimed(ours);
    return {a, runTimed(reference)};
  }
  Run b = runTimed(reference);
  return {runTimed(ours), b};
}

}  // namespace vbench
