// A small host: loads the library, traces through the host log and prints what it learns.
#include <iostream>
#include <string>

#include "Holmrak/Log.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"

namespace {

const std::string CLASS = "ExampleHost";

}  // namespace

int main(int argc, char** argv) {
  static const std::string METHOD = "main";
  const std::string rootDataDirectory = argc > 1 ? argv[1] : "./example-data";
  Holmrak::Log::SetMinLogLevel(4);
  VESK_ENTRY(CLASS, METHOD);
  std::cout << "root data directory: " << rootDataDirectory << "\n";
  for (int id : {veskl::VeskMessage::CmnConfigFileLocked, veskl::VeskMessage::ConnPathNotAvailable,
                 veskl::VeskMessage::UpdDeliveryUnavaiable, veskl::VeskMessage::PrsServiceProviderFault})
    std::cout << "message " << id << ": " << veskl::VeskMessage::convertIdToString(id) << "\n";
  VESK_TRACE(INFO, CLASS, METHOD, "example host done", nullptr);
  VESK_EXIT(CLASS, METHOD);
  return 0;
}
