#include "cmn/VeskLog.h"

#include "Holmrak/Log.h"
#include "cmn/TextUtil.h"

std::string vesk_log_format(const std::string& /*className*/, const std::string& /*methodName*/,
                            const veskl::TraceLevel* level, const std::string& msg,
                            const veskl::VeskException* exception) {
  std::string line = "vesk:[" + level->getName() + "]";
  if (!msg.empty()) line += " msg:" + msg;
  if (exception != nullptr) line += " exception:" + exception->toString();
  return line;
}

namespace veskl {

unsigned int hostLevelOf(const TraceLevel& level) {
  if (&level == &TraceLevel::OFF) return 0;
  if (&level == &TraceLevel::SEVERE) return 1;
  if (&level == &TraceLevel::WARNING) return 2;
  return 4;
}

bool traceEnabled(const TraceLevel& level) {
  const unsigned int hostLevel = hostLevelOf(level);
  return hostLevel != 0 && Holmrak::Log::GetMinLogLevel() >= hostLevel;
}

void writeTrace(const TraceLevel& level, const char* file, int line, const std::string& className,
                const std::string& methodName, const std::string& msg, const VeskException* exception) {
  // Every line is masked here, text and exception alike, so that no call site can forget it.
  const std::string text = maskUrlUserInfo(vesk_log_format(className, methodName, &level, msg, exception));
  Holmrak::Log record(hostLevelOf(level), file, line);
  record.Stream() << text;
}

}  // namespace veskl
