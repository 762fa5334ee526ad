// A small host: sets up a root data directory, hands it to the library and prints what the
// library learns about the machine, tracing through the host's log class.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <string>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/SystemContext.h"
#include "cmn/SystemContextException.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskSoapUtil.h"
#include "conn/Messages.h"
#include "conn/URL.h"

namespace {

// The host's own trace line, at its detail level 4, written only when the host asks for that level.
void hostTrace(const char* text) {
  if (Holmrak::Log::GetMinLogLevel() >= 4) Holmrak::Log(4, __FILE__, __LINE__).Stream() << "ExampleHost: " << text;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::trunc);
  out << content;
}

// The library never creates its property files: the host ships them.
void prepareRootDataDirectory(const std::string& root) {
  mkdir(root.c_str(), 0755);
  mkdir((root + "/conn").c_str(), 0755);
  writeFile(root + "/" + veskl::Config::BASE, "CONNECTIVITY_CONFIG_DIR = " + root + "/conn\n");
  writeFile(root + "/" + veskl::Config::CONNECT, "COUNTRY_REGION = US\nSTATE_PROVINCE = MN\n");
  writeFile(root + "/InventoryCollectionConfig.properties", std::string("BinDirectory = ") + VESK_BIOSINFO_DIR + "\n");
}

void printIdentity() {
  veskl::PlatformExtensionIfc* extension = veskl::PlatformExtensionIfc::getPlatformExtension();
  const veskl::SystemIdentity identity = extension->retrieveSystemIdentityInfo();
  std::cout << "manufacturer:  " << identity.getManufacturer() << "\n"
            << "machine type:  " << identity.getMachineType() << "\n"
            << "model:         " << identity.getModel() << "\n"
            << "serial number: " << identity.getSerialNumber() << "\n"
            << "partition:     " << identity.getPartitionId() << "\n"
            << "host name:     " << identity.getHostName() << "\n"
            << "host address:  " << identity.getHostAddress() << "\n";
  const veskl::SystemLocale locale = extension->retrieveSystemLocaleInfo();
  std::cout << "locale:        " << locale.getCountryRegion() << " " << locale.getStateProvince() << "\n";
}

// Each value on its own, as the library's own callers read them: one missing value spoils no other.
void printSystem() {
  veskl::SystemContext* context = veskl::SystemContext::getContext(veskl::getConfigurationProperties());
  std::cout << "os:            " << context->getOperatingSystemType() << " " << context->getOperatingSystemVersion()
            << "\n";
  try {
    std::cout << "architecture:  " << context->getSystemArchitecture() << "\n";
  } catch (const veskl::SystemContextException& e) {
    std::cout << "architecture:  unknown (" << e.getDefinedMessage().getMessageText() << ")\n";
  }
  std::cout << "local time:    " << context->getLocalDateTime();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : "./example-data";
  Holmrak::Log::SetMinLogLevel(argc > 2 ? static_cast<unsigned int>(std::stoul(argv[2])) : 2);
  hostTrace("start");
  try {
    prepareRootDataDirectory(root);
    veskl::Config::setRootDataDirectory(root);
    std::cout << "root data directory: " << veskl::Config::getRootDataDirectory() << "\n";
    printIdentity();
    printSystem();
    const veskl::URL url("https://[::1]:8443/profile?x=1");
    std::cout << "url:           " << url.getHost() << " port " << url.getPort() << " path " << url.getPath() << "\n";
  } catch (const veskl::VeskException& e) {
    std::cout << "failed: " << e.toString() << "\n";
  } catch (const veskl::SystemContextException& e) {
    std::cout << "failed: " << e.getDefinedMessage().getMessageText() << "\n";
  }
  for (int id : {veskl::VeskMessage::CmnConfigFileLocked, veskl::VeskMessage::ConnPathNotAvailable,
                 veskl::VeskMessage::UpdDeliveryUnavaiable, veskl::VeskMessage::PrsServiceProviderFault})
    std::cout << "message " << id << ": " << veskl::VeskMessage::convertIdToString(id) << " / "
              << veskl::Messages::getString(id) << "\n";
  hostTrace("end");
  return 0;
}
