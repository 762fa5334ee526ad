#include "StepReport.h"

#include <exception>

#include "cmn/SystemContextException.h"
#include "cmn/VeskException.h"

namespace veskexample {

namespace {

// The failure in words: the library's message id and text, with its causes.
std::string describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const veskl::VeskException& e) {
    return e.toString();
  } catch (const veskl::SystemContextException& e) {
    return e.getDefinedMessage().getMessageText();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown failure";
  }
}

}  // namespace

bool StepReport::run(const std::string& title, const std::string& purpose, const std::function<void()>& step) {
  out_ << "\n" << outcomes_.size() + 1 << ". " << title << "\n   " << purpose << "\n";
  Outcome outcome{title, true, ""};
  try {
    step();
  } catch (...) {
    outcome.passed = false;
    outcome.why = describe(std::current_exception());
  }
  out_ << (outcome.passed ? "   PASSED" : "   FAILED: " + outcome.why) << "\n";
  out_.flush();
  outcomes_.push_back(outcome);
  return outcome.passed;
}

void StepReport::line(const std::string& text) { out_ << "   - " << text << "\n"; }

void StepReport::fact(const std::string& label, const std::string& value) {
  const std::size_t width = 24;
  out_ << "   " << label << ":" << std::string(label.size() + 1 < width ? width - label.size() - 1 : 1, ' ') << value
       << "\n";
}

void StepReport::printSummary() {
  std::size_t passed = 0;
  out_ << "\nSummary\n";
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    const Outcome& outcome = outcomes_[i];
    passed += outcome.passed ? 1 : 0;
    out_ << "   " << (outcome.passed ? "passed " : "FAILED ") << i + 1 << ". " << outcome.title << "\n";
  }
  if (passed == outcomes_.size())
    out_ << "All " << passed << " steps passed.\n";
  else
    out_ << passed << " of " << outcomes_.size() << " steps passed.\n";
  out_.flush();
}

bool StepReport::allPassed() const {
  for (const Outcome& outcome : outcomes_)
    if (!outcome.passed) return false;
  return !outcomes_.empty();
}

}  // namespace veskexample
