// Trace dumps of protocol objects: addresses, credentials (never the password, key or token
// text), telephones, identities, contacts, faults and profile contents.
#include <sstream>

#include "cmn/Service.h"
#include "cmn/TraceLevel.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskSoapUtil.h"

namespace veskl {
namespace {

std::string text(const std::string* value) { return getStringFromPointer(value); }

std::string head(const std::string& label) { return "\n\t" + label + ": "; }

// "\n\t" + heading, the count line, then one line per entry.
template <class T, class Write>
void appendList(std::ostringstream& out, const std::string& heading, const std::string& countLabel,
                const std::string& entryLabel, const std::vector<T>& list, Write write) {
  out << "\n\t" << heading << "\n\t" << countLabel << list.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    out << "\n\t" << entryLabel << "[" << i << "]: ";
    write(list[i]);
  }
}

template <class E>
void appendEnums(std::ostringstream& out, const std::string& heading, const std::string& countLabel,
                 const std::string& entryLabel, const std::vector<E>& list, bool countWhenEmpty) {
  if (list.empty() && !countWhenEmpty) {
    out << "\n\t" << heading;
    return;
  }
  appendList(out, heading, countLabel, entryLabel, list, [&](E value) { out << static_cast<int>(value); });
}

void appendUris(std::ostringstream& out, const std::string& kind, const std::vector<std::string>& uris) {
  appendList(out, kind + " URIs: ", kind + " URIs number: ", kind + " URI", uris,
             [&](const std::string& uri) { out << uri; });
}

void appendDeliverySupported(std::ostringstream& out, const std::vector<protocol__DeliverySupported*>& list) {
  out << "\n\tClientDeliveryIncompatibility delivery supported: "
      << "\n\tClientDeliveryIncompatibility delivery supported number: " << list.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const protocol__DeliverySupported* d = list[i];
    const std::string lead = "\n\tDelivery supported[" + std::to_string(i);
    if (d == nullptr) {
      out << lead << "]: ";
      continue;
    }
    if (d->medium != nullptr) out << lead << "] medium: " << static_cast<int>(*d->medium);
    out << lead << "] form: " << text(d->form) << lead << "] packaging: " << text(d->packaging) << lead
        << "] format: " << text(d->format) << lead << "] data port: ";
    if (d->dataPort == nullptr) continue;
    appendEnums(out, "Data port directions: ", "Data port directions number: ", "Direction", d->dataPort->direction,
                true);
    appendEnums(out, "Data port transports: ", "Data port transports number: ", "Transport", d->dataPort->transport,
                true);
    appendEnums(out, "Data port authentications: ", "Data port authentications number: ", "Authentication",
                d->dataPort->authentication, true);
  }
}

void appendFaultSubtype(std::ostringstream& out, const protocol__Fault* fault) {
  switch (fault->soap_type()) {
    case SOAP_TYPE_protocol__Client_x002eInvalidInformation_x002eDataSequenceError:
      appendUris(out, "ClientInvalidInformationDataSequenceError",
                 static_cast<const protocol__Client_x002eInvalidInformation_x002eDataSequenceError*>(fault)->uri);
      break;
    case SOAP_TYPE_protocol__Client_x002eDataPortIncompatibility: {
      const auto* f = static_cast<const protocol__Client_x002eDataPortIncompatibility*>(fault);
      appendEnums(out, "ClientDataPortIncompatibility directions: ",
                  "ClientDataPortIncompatibility directions number: ", "Direction", f->direction, false);
      appendEnums(out, "ClientDataPortIncompatibility transports: ",
                  "ClientDataPortIncompatibility transports number: ", "Transport", f->transport, false);
      appendEnums(out, "ClientDataPortIncompatibility authentications: ",
                  "tClientDataPortIncompatibility authentications number: ", "Authentication", f->authentication,
                  false);
      break;
    }
    case SOAP_TYPE_protocol__Client_x002eDeliveryIncompatibility:
      appendDeliverySupported(
          out, static_cast<const protocol__Client_x002eDeliveryIncompatibility*>(fault)->deliverySupported);
      break;
    case SOAP_TYPE_protocol__Client_x002eLanguageIncompatibility:
      appendList(out, "ClientLanguageIncompatibility languages supported: ",
                 "ClientLanguageIncompatibility languages supported number: ",
                 "ClientLanguageIncompatibility language supported",
                 static_cast<const protocol__Client_x002eLanguageIncompatibility*>(fault)->languageSupported,
                 [&](const protocol__Language* l) { out << (l == nullptr ? std::string() : l->__item); });
      break;
    case SOAP_TYPE_protocol__Client_x002eObjectNotFound:
      appendUris(out, "ClientObjectNotFound", static_cast<const protocol__Client_x002eObjectNotFound*>(fault)->uri);
      break;
    case SOAP_TYPE_protocol__Client_x002eObjectNotAvailable:
      appendUris(out, "ClientObjectNotAvailable",
                 static_cast<const protocol__Client_x002eObjectNotAvailable*>(fault)->uri);
      break;
    case SOAP_TYPE_protocol__Server_x002eRedirection: {
      const auto* f = static_cast<const protocol__Server_x002eRedirection*>(fault);
      out << "\n\tServerRedirection URI: " << f->uri << "\n\tServerRedirection term: " << f->term;
      break;
    }
    case SOAP_TYPE_protocol__Server_x002eServiceUnavailable:
      out << "\n\tServerServiceUnavailable retry after: "
          << text(static_cast<const protocol__Server_x002eServiceUnavailable*>(fault)->retryAfter);
      break;
    case SOAP_TYPE_protocol__Server_x002eDataTooLarge: {
      const auto* f = static_cast<const protocol__Server_x002eDataTooLarge*>(fault);
      out << "\n\tServerDataTooLarge result size: " << text(f->resultSize)
          << "\n\tServerDataTooLarge max size: " << text(f->maxSize);
      break;
    }
    case SOAP_TYPE_protocol__Server_x002eProcessing_x002eObjectNotAvailable:
      appendUris(out, "ServerProcessingObjectNotAvailable",
                 static_cast<const protocol__Server_x002eProcessing_x002eObjectNotAvailable*>(fault)->uri);
      break;
    default:
      break;
  }
}

void appendFault(std::ostringstream& out, const std::string& label, const protocol__Fault* fault) {
  out << head(label);
  if (fault == nullptr) return;
  out << "\n\tFault subcode: " << text(fault->subcode) << "\n\tFault description: " << text(fault->description)
      << "\n\tFault detail: ";
  if (const protocol__FaultDetail* detail = fault->detail) {
    out << "\n\tFaultDetail originator:" << text(detail->originator)
        << "\n\tFaultDetail transaction id:" << text(detail->transactionId) << "\n\tFaultDetail date time"
        << text(detail->dateTime);
    appendList(out, "FaultDetail extended data: ", "FaultDetail extended data number: ", "FaultDetail extended data",
               detail->extendedData, [&](const std::string& entry) { out << entry; });
    appendFault(out, "FaultDetail nested fault", detail->fault);
  }
  appendFaultSubtype(out, fault);
}

void appendStrings(std::ostringstream& out, const std::string& countLabel, const std::string& entryLabel,
                   const std::vector<std::string>& list) {
  out << "\n\t" << countLabel << list.size();
  for (std::size_t i = 0; i < list.size(); ++i) out << "\n\t" << entryLabel << "[" << i << "]: " << list[i];
}

void appendContact(std::ostringstream& out, std::size_t i, const protocol__Contact* contact) {
  const std::string lead = "\n\tContacts[" + std::to_string(i);
  out << lead << "]: ";
  if (contact == nullptr) return;
  out << lead << "] name: " << text(contact->name) << lead << "] organization: " << text(contact->organization) << lead
      << "] role: " << text(contact->role) << lead << "] address: "
      << "\n\tAddresses number: " << contact->address.size();
  for (std::size_t j = 0; j < contact->address.size(); ++j)
    out << Service::traceAddress("Addresses[" + std::to_string(j) + "]", contact->address[j]);
  const std::string name = "Contacts[" + std::to_string(i) + "]";
  out << Service::traceTelephones(name + " voice", contact->voice)
      << Service::traceTelephones(name + " pager", contact->pager)
      << Service::traceTelephones(name + " fax", contact->fax);
  out << lead << "] email: ";
  appendStrings(out, "Emails number: ", "Emails", contact->email);
  out << lead << "] instant message: ";
  appendStrings(out, "Instant messages number: ", "Instant messages", contact->instantMessage);
  out << lead << "] language preference: "
      << "\n\tLanguage preferences number: " << contact->languagePreference.size();
  for (std::size_t j = 0; j < contact->languagePreference.size(); ++j) {
    const protocol__Language* language = contact->languagePreference[j];
    out << "\n\tLanguage preferences[" << j << "]: " << (language == nullptr ? std::string() : language->__item);
  }
  out << lead << "] contact preference: "
      << "\n\tContact preference number: " << contact->contactPreference.size();
  for (std::size_t j = 0; j < contact->contactPreference.size(); ++j)
    out << "\n\tContact preferences[" << j << "]: " << static_cast<int>(contact->contactPreference[j]);
}

void appendProfileContent(std::ostringstream& out, const protocolProfile__ProfileContent* content) {
  for (const std::string& uri : content->thisURI) out << "\n\tProfile this URIs: " << uri;
  if (!content->thisURI.empty()) appendStrings(out, "This URIs number: ", "This URI", content->thisURI);
  if (content->state != nullptr)
    out << "\n\tProfile state: " << getStringFromProtocolProfile__ProfileState(*content->state);
  out << "\n\tProfile authority: " << text(content->authority)
      << Service::traceIdentity("Profile identity", content->identity)
      << Service::traceContacts("Profile contacts", content->contact);
  if (!content->credentials.empty()) {
    out << "\n\tCredentials number: " << content->credentials.size();
    for (std::size_t i = 0; i < content->credentials.size(); ++i)
      out << Service::traceCredentials("Credentials[" + std::to_string(i) + "]", content->credentials[i]);
  }
  out << "\n\tAssociations number: " << content->association.size();
  for (std::size_t i = 0; i < content->association.size(); ++i) {
    const protocolProfile__Association* a = content->association[i];
    if (a == nullptr) continue;
    const std::string lead = "\n\tAssociations[" + std::to_string(i);
    out << lead << "] authority: " << text(a->authority) << lead << "] id: " << text(a->id) << lead
        << "] scope: " << text(a->scope);
  }
}

}  // namespace

std::string Service::traceAddress(std::string label, const protocol__Address* address) {
  std::ostringstream out;
  out << head(label);
  if (address == nullptr) return out.str();
  if (address->addressType != nullptr) out << "\n\tAddress address type: " << static_cast<int>(*address->addressType);
  out << "\n\tAddress locale dependent lines: " << text(address->localeDependentLines)
      << "\n\tAddress city: " << text(address->city) << "\n\tAddress town: " << text(address->town)
      << "\n\tAddress locality: " << text(address->locality)
      << "\n\tAddress municipality: " << text(address->municipality) << "\n\tAddress state: " << text(address->state)
      << "\n\tAddress provice: " << text(address->province) << "\n\tAddress territory: " << text(address->territory)
      << "\n\tAddress district: " << text(address->district) << "\n\tAddress region: " << text(address->region)
      << "\n\tAddress country: " << text(address->country) << "\n\tAddress postal code: " << text(address->postalCode)
      << "\n\tAddress time zone: " << text(address->timeZone);
  return out.str();
}

std::string Service::traceCredentials(std::string label, const protocol__Credentials* credentials) {
  std::ostringstream out;
  out << head(label);
  if (credentials == nullptr) return out.str();
  if (credentials->state != nullptr) out << "\n\tCredentials state: " << static_cast<int>(*credentials->state);
  out << "\n\tCredentials name: " << text(credentials->name) << "\n\tCredentials id: " << text(credentials->id);
  appendStrings(out, "Customer numbers number: ", "Customer number", credentials->customerNumber);
  out << "\n\tCredentials country: " << text(credentials->country)
      << "\n\tCredentials username: " << text(credentials->username)
      << "\n\tCredentials token: " << (credentials->token == nullptr ? 0 : credentials->token->size())
      << "\n\tCredentials authority: " << text(credentials->authority)
      << "\n\tCredentials expiration: " << text(credentials->expiration);
  return out.str();
}

std::string Service::traceTelephones(std::string label, std::vector<protocol__Telephone*> telephones) {
  std::ostringstream out;
  out << head(label) << "\n\tTelephones number: " << telephones.size();
  for (std::size_t i = 0; i < telephones.size(); ++i) {
    out << "\n\tTelephones[" << i << "]: ";
    if (telephones[i] == nullptr) continue;
    out << "\n\tTelephones[" << i << "] number: " << text(telephones[i]->number) << "\n\tTelephones[" << i
        << "] notes: " << text(telephones[i]->notes);
  }
  return out.str();
}

std::string Service::traceIdentity(std::string label, const protocol__Identity* identity) {
  std::ostringstream out;
  out << head(label);
  if (identity == nullptr) return out.str();
  if (identity->type != nullptr) out << "\n\tIdentity type: " << static_cast<int>(*identity->type);
  out << "\n\tIdentity product: " << text(identity->product) << "\n\tIdentity version: " << text(identity->version)
      << "\n\tIdentity level: " << text(identity->level) << "\n\tIdentity platform: " << text(identity->platform)
      << "\n\tIdentity platform version: " << text(identity->platformVersion)
      << "\n\tIdentity serial number: " << text(identity->serialNumber)
      << "\n\tIdentity component: " << text(identity->component)
      << "\n\tIdentity system name: " << text(identity->systemName)
      << "\n\tIdentity host name: " << text(identity->hostName)
      << "\n\tIdentity host address: " << text(identity->hostAddress)
      << "\n\tIdentity partition id: " << text(identity->partitionId) << "\n\tIdentity name: " << text(identity->name)
      << "\n\tIdentity id: " << text(identity->id);
  appendStrings(out, "Customer numbers number: ", "Customer number", identity->customerNumber);
  out << "\n\tIdentity country: " << text(identity->country)
      << "\n\tIdentity members number: " << identity->member.size()
      << "\n\tIdentity reference: " << text(identity->reference);
  return out.str();
}

std::string Service::traceContacts(std::string label, std::vector<protocol__Contact*> contacts) {
  std::ostringstream out;
  out << head(label) << "\n\tContacts number: " << contacts.size();
  for (std::size_t i = 0; i < contacts.size(); ++i) appendContact(out, i, contacts[i]);
  return out.str();
}

std::string Service::traceFault(std::string label, const protocol__Fault* fault) {
  std::ostringstream out;
  appendFault(out, label, fault);
  return out.str();
}

void Service::traceFault(std::string className, std::string methodName, std::string label,
                         const protocol__Fault* fault) {
  if (!traceEnabled(TraceLevel::SEVERE)) return;
  VESK_TRACE(SEVERE, className, methodName, traceFault(label, fault), nullptr);
}

void Service::traceProfileContent(std::string label, const protocolProfile__ProfileContent* content) {
  static const std::string METHOD = "traceProfileContent";
  if (!traceEnabled(TraceLevel::INFO)) return;
  std::ostringstream out;
  out << label << ": ";
  if (content != nullptr) {
    try {
      appendProfileContent(out, content);
    } catch (...) {
      VESK_TRACE(WARNING, CLASS, METHOD, "Exception from tracing routine:", nullptr);
      out << "\n\tTrace failed.";
    }
  }
  VESK_TRACE(INFO, CLASS, METHOD, out.str(), nullptr);
}

}  // namespace veskl
