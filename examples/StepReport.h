// What the example host prints: each step's title and purpose, the lines it reports, whether it
// passed, and at the end a summary of all steps. A step fails by throwing; the report says why
// in the library's words. Used by one thread.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace veskexample {

class StepReport {
 public:
  explicit StepReport(std::ostream& out) : out_(out) {}

  // Runs a step; false when it failed.
  bool run(const std::string& title, const std::string& purpose, const std::function<void()>& step);
  // One line of the running step.
  void line(const std::string& text);
  // One labelled line: the label padded so that values line up.
  void fact(const std::string& label, const std::string& value);
  void printSummary();
  bool allPassed() const;

 private:
  struct Outcome {
    std::string title;
    bool passed;
    std::string why;
  };

  std::ostream& out_;
  std::vector<Outcome> outcomes_;
};

}  // namespace veskexample
