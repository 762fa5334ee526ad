#include "cmn/TraceLevel.h"

#include <utility>

namespace veskl {

const TraceLevel TraceLevel::ENTRY("ENTRY", 300);
const TraceLevel TraceLevel::EXIT("EXIT", 300);
const TraceLevel TraceLevel::INFO("INFO", 300);
const TraceLevel TraceLevel::WARNING("WARNING", 900);
const TraceLevel TraceLevel::SEVERE("SEVERE", 1000);
const TraceLevel TraceLevel::OFF("OFF", 2000);
const TraceLevel TraceLevel::DEBUGINFO("DEBUGINFO", 500);

TraceLevel::TraceLevel(std::string name, int value) : name(std::move(name)), value(value) {}

const TraceLevel* TraceLevel::toLevel(const std::string& name) {
  for (const TraceLevel* level : {&ENTRY, &EXIT, &INFO, &WARNING, &SEVERE, &OFF, &DEBUGINFO})
    if (level->name == name) return level;
  return &SEVERE;
}

}  // namespace veskl
