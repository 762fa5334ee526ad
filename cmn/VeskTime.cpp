#include "cmn/VeskTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>

#include "cmn/VeskException.h"

namespace veskl {
namespace {

const std::string UTIL_CLASS = "VeskUtil";
const char* const TIME_FORMAT = "%d-%02d-%02dT%02d:%02d:%02d.000Z";
const char* const PRINT_FORMAT = "%lld-%02d-%02dT%02d:%02d:%02d.000Z";
constexpr int YEAR_BASE = 1900;
constexpr int HALF_DAY_MINUTES = 720;

struct Designator {
  char letter;
  long seconds;
};
constexpr Designator DATE_DESIGNATORS[] = {{'Y', 31536000}, {'M', 2592000}, {'D', 86400}};
constexpr Designator TIME_DESIGNATORS[] = {{'H', 3600}, {'M', 60}, {'S', 1}};

// Digits only, no sign, no leading zero other than "0" itself, at most 2147483647.
bool isCanonicalNumber(const std::string& text) {
  if (text.empty() || text.size() > 10) return false;
  if (text.find_first_not_of("0123456789") != std::string::npos) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  return std::strtoll(text.c_str(), nullptr, 10) <= 2147483647LL;
}

// Adds the seconds of one part of a duration; false when the part is malformed.
template <size_t N>
bool addPart(std::string part, const Designator (&designators)[N], long* sum) {
  for (const Designator& designator : designators) {
    if (part.empty()) return true;
    const size_t pos = part.find(designator.letter);
    if (pos == std::string::npos) continue;
    const std::string number = part.substr(0, pos);
    if (!isCanonicalNumber(number)) return false;
    *sum += std::strtol(number.c_str(), nullptr, 10) * designator.seconds;
    part = part.substr(pos + 1);
  }
  return part.empty();
}

}  // namespace

long Duration2Long(std::string* text) {
  static const std::string METHOD = "Duration2Long";
  if (text == nullptr) throwVeskException(UTIL_CLASS, METHOD, VeskMessage::GenParameterError, "NULL pointer passed in");
  const std::string& duration = *text;
  const size_t p = duration.find('P');
  const bool negative = p == 1 && duration[0] == '-';
  if (p != 0 && !negative)
    throwVeskException(UTIL_CLASS, METHOD, VeskMessage::GenParameterError, "Wrong Duration format " + duration);
  const std::string rest = duration.substr(p + 1);
  const size_t t = rest.find('T');
  const std::string datePart = rest.substr(0, t);
  const std::string timePart = t == std::string::npos ? std::string() : rest.substr(t + 1);
  long sum = 0;
  if (!addPart(datePart, DATE_DESIGNATORS, &sum) || !addPart(timePart, TIME_DESIGNATORS, &sum))
    throwVeskException(UTIL_CLASS, METHOD, VeskMessage::GenParameterError, "Wrong Duration format " + duration);
  return negative ? -sum : sum;
}

std::string Long2Duration(long seconds) {
  if (seconds == 0) return "PT0S";
  std::string digits = std::to_string(seconds);
  if (seconds < 0) return "-PT" + digits.substr(1) + "S";
  return "PT" + digits + "S";
}

std::string convertLongtoString(long n) { return std::to_string(n); }

double convertStringtoDouble(std::string text) {
  std::istringstream in(text);
  double value = 0;
  if (!(in >> value)) return 0;
  return value;
}

long ConvertStringtoTime(std::string text) {
  std::tm fields{};
  int year = 0;
  int month = 0;
  std::sscanf(text.c_str(), TIME_FORMAT, &year, &month, &fields.tm_mday, &fields.tm_hour, &fields.tm_min,
              &fields.tm_sec);
  // A year within 1900 of the int limit has no tm_year: unrepresentable, as timegm reports it.
  if (year < std::numeric_limits<int>::min() + YEAR_BASE) return -1;
  fields.tm_year = year - YEAR_BASE;
  fields.tm_mon = month - 1;
  return timegm(&fields);
}

std::string convertTimetoString(long time) {
  const std::time_t value = time;
  std::tm fields{};
  if (gmtime_r(&value, &fields) == nullptr) return "";
  // The year of a far time may lie past the int range although tm_year does not.
  char text[64] = {};
  std::snprintf(text, sizeof(text), PRINT_FORMAT, static_cast<long long>(fields.tm_year) + YEAR_BASE, fields.tm_mon + 1,
                fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
  return text;
}

std::string getDateTime() { return convertTimetoString(std::time(nullptr)); }

int getCurrentTimeZone() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  const int minutes = static_cast<int>(local.tm_gmtoff / 60);
  if (minutes == -HALF_DAY_MINUTES) return HALF_DAY_MINUTES;
  return minutes;
}

}  // namespace veskl
