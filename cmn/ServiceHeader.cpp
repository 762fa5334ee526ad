// The SOAP header of every request: credentials, date and time, version items; its trace; the
// stored flag of an updated profile product.
#include <memory>
#include <sstream>

#include "cmn/Config.h"
#include "cmn/Guard.h"
#include "cmn/Service.h"
#include "cmn/SystemContext.h"
#include "cmn/SystemContextException.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskSoapUtil.h"
#include "cmn/VeskTime.h"
#include "cmn/internal/ServicePolicy.h"
#include "cmn/internal/SoapContext.h"

namespace veskl {
namespace {

const char* const CLIENT_TYPE = "C++";

struct CredentialsRelease {
  void operator()(protocol__Credentials* credentials) const { veskDestroy(credentials); }
};

protocol__Version* versionItem(const std::string& item, const std::string& value) {
  auto version = std::make_unique<protocol__Version>();
  version->item = std::make_unique<std::string>(item).release();
  version->value = std::make_unique<std::string>(value).release();
  return version.release();
}

std::string protocolVersionText() {
  SoapContext context;
  const char* text = soap_protocol__ProtocolWsdlVersion2s(context.get(), static_cast<protocol__ProtocolWsdlVersion>(0));
  return text == nullptr ? std::string() : std::string(text);
}

void appendHeader(std::ostringstream& text, const protocol__Header* header) {
  text << "\n\tHeader target URI: " << getStringFromPointer(header->targetURI);
  if (!header->credentials.empty())
    text << Service::traceCredentials("Header credentials", header->credentials.front());
  text << "\n\tHeader transaction id: " << getStringFromPointer(header->transactionId)
       << "\n\tHeader sequence id: " << getStringFromPointer(header->sequenceId)
       << "\n\tHeader date time: " << getStringFromPointer(header->dateTime)
       << "\n\tHeader priority: " << getStringFromPointer(header->priority) << "\n\tHeader reciprocity: "
       << "\n\tReciprocity number: " << header->reciprocity.size();
  for (std::size_t i = 0; i < header->reciprocity.size(); ++i)
    text << "\n\tReciprocity[" << i << "]: " << static_cast<int>(header->reciprocity[i]);
  text << "\n\tHeader version: "
       << "\n\tVersions number: " << header->version.size();
  for (std::size_t i = 0; i < header->version.size(); ++i) {
    text << "\n\tVersions[" << i << "]: ";
    const protocol__Version* version = header->version[i];
    if (version == nullptr) continue;
    text << "\n\tVersions[" << i << "] item: " << getStringFromPointer(version->item) << "\n\tVersions[" << i
         << "] value: " << getStringFromPointer(version->value);
  }
  text << "\n\tHeader connection information: ";
  if (const protocol__ConnectionInformation* information = header->connectionInformation) {
    text << "\n\tConnection information type: " << getStringFromPointer(information->type)
         << "\n\tConnection information ISP: " << getStringFromPointer(information->isp)
         << "\n\tConnection information account: " << getStringFromPointer(information->account)
         << "\n\tConnection information username: " << getStringFromPointer(information->username)
         << "\n\tConnection information login: " << getStringFromPointer(information->login);
  }
  text << "\n\tHeader notes: "
       << "\n\tNotes number: " << header->notes.size();
  for (std::size_t i = 0; i < header->notes.size(); ++i) text << "\n\tNote[" << i << "]: " << header->notes[i];
}

}  // namespace

protocol__Header* Service::createHeader(std::vector<protocol__Contact*> contacts, ServiceDestination* destination,
                                        std::vector<protocol__Credentials*> extraCredentials) {
  std::unique_ptr<protocol__Credentials, CredentialsRelease> current;
  {
    Guard guard(&credentialLock_);
    current.reset(retrieveCredentials(std::move(contacts), destination));
  }
  std::vector<protocol__Credentials*> list;
  if (current) list.push_back(current.get());
  list.insert(list.end(), extraCredentials.begin(), extraCredentials.end());
  return createHeader(getDateTime(), list);
}

protocol__Header* Service::createHeader(std::string dateTime, std::vector<protocol__Credentials*> credentials) {
  struct HeaderRelease {
    void operator()(protocol__Header* header) const { veskDestroy(header); }
  };
  std::unique_ptr<protocol__Header, HeaderRelease> header(std::make_unique<protocol__Header>().release());
  for (const protocol__Credentials* given : credentials) header->credentials.push_back(veskCreate(given));
  header->dateTime = std::make_unique<std::string>(dateTime).release();
  header->version = getProtocolVersion();
  return header.release();
}

std::vector<protocol__Version*> Service::getProtocolVersion() {
  static const std::string METHOD = "getProtocolVersion";
  SystemContext* context = getSystemContext();
  if (context == nullptr) return {};
  struct VersionsRelease {
    std::vector<protocol__Version*> items;
    ~VersionsRelease() {
      for (protocol__Version* item : items) veskDestroy(item);
    }
  } versions;
  std::ostringstream clientVersion;
  clientVersion << Config::getVersion();
  versions.items.push_back(versionItem("veskClientVersion", clientVersion.str()));
  versions.items.push_back(versionItem("veskProtocolVersion", protocolVersionText()));
  std::string osName;
  try {
    osName = context->getOperatingSystemType();
  } catch (const SystemContextException& e) {
    VESK_TRACE(WARNING, CLASS, METHOD, e.getDefinedMessage().getMessageText(), nullptr);
  }
  versions.items.push_back(versionItem("OSName", osName));
  versions.items.push_back(versionItem("OSVersion", context->getOperatingSystemVersion()));
  versions.items.push_back(versionItem("veskClientType", CLIENT_TYPE));
  std::vector<protocol__Version*> result;
  result.swap(versions.items);
  return result;
}

void Service::traceHeader(std::string prefix, protocol__Header* header) {
  static const std::string METHOD = "traceHeader";
  if (header == nullptr || !traceEnabled(TraceLevel::INFO)) return;
  std::ostringstream text;
  try {
    text << prefix << ": ";
    appendHeader(text, header);
  } catch (...) {
    VESK_TRACE(WARNING, CLASS, METHOD, "Exception from tracing routine:", nullptr);
    text << "\n\tTrace failed.";
  }
  VESK_TRACE(INFO, CLASS, METHOD, text.str(), nullptr);
}

void Service::storeProfileProductUpdated() {
  static const std::string METHOD = "storeProfileProductUpdated";
  VESK_ENTRY(CLASS, METHOD);
  runServiceOperation(METHOD, "Error storing profile product updated", [&] {
    Config base;
    base.load(Config::BASE, true, true);
    base.setProperty(Config::PROFILE_PRODUCT_UPDATED, Config::YES);
    base.store(true);
  });
  VESK_EXIT(CLASS, METHOD);
}

}  // namespace veskl
