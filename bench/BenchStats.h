// Timing and summary helpers shared by the benchmark drivers.
#pragma once

#include <algorithm>
#include <chrono>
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

}  // namespace vbench
