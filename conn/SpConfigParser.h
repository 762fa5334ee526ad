// Reads a service provider's location definition file by a search for literal tag texts (it
// is not XML: no attributes, entities, comments or nesting), and makes the text of the
// machine's local copy from the provider's full file. Stateless; any number of threads may
// call it on different texts and definitions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace veskl {

class ConnectionInfoEntry;
class LocationDefinition;

class SpConfigParser {
 public:
  SpConfigParser() = default;
  ~SpConfigParser() = default;

  // Fills the definition from the file named by its fileName.
  static void parse(LocationDefinition* definition);
  // Appends the local-copy text made from the source file: entries of other regions and
  // states removed, phone lists, VPN parts and the signature cut out.
  static void formatSpecDoc(const std::string& sourceFile, std::string* text, const std::string& country,
                            const std::string& state);
  // What the pass of formatSpecDoc tells of a lookup by name: the first entry of that name as
  // parse reads it, no such entry, or UNKNOWN when only a parse of the file can tell (the file
  // would not parse, or its shape needs the whole text).
  enum class Lookup { FOUND, ABSENT, UNKNOWN };
  // formatSpecDoc that also looks for the first entry named *name (none when null) in the same
  // pass over the file; a FOUND entry goes to *entry.
  static Lookup formatSpecDoc(const std::string& sourceFile, std::string* text, const std::string& country,
                              const std::string& state, const std::string* name, ConnectionInfoEntry* entry);
  // Removes the entries of the block (from, to) that do not belong to country and state.
  static void filterSPConnInfo(std::string* text, std::size_t from, std::size_t to, const std::string& country,
                               const std::string& state);
  // The raw text of the first element whose start tag lies in (from, to); "" when none does.
  static std::string parseElement(std::string* text, const std::string& startTag, const std::string& endTag,
                                  std::size_t from, std::size_t to);
  // The raw texts of every element whose start tag lies in [from, to), in order.
  static std::vector<std::string> parseElements(std::string* text, const std::string& startTag,
                                                const std::string& endTag, std::size_t from, std::size_t to);
  // Cuts the first occurrence of an element out of the text.
  static void removeElement(std::string* text, const std::string& startTag, const std::string& endTag);
  // Appends the whole file to the text; a read error fails as an invalid file.
  static void load(const std::string& fileName, std::string* text);
  static void parseSPConnInfo(std::string* text, LocationDefinition* definition);
  static void parseSPConnInfoEntry(std::string* text, LocationDefinition* definition, std::size_t from, std::size_t to);
  // Sets all eight fields of one entry from the range of its start and end tags.
  static void readSpConnInfoEntry(std::string* text, ConnectionInfoEntry* entry, std::size_t from, std::size_t to);

  static const std::string CLASSNAME;

  static const std::string SERVICEPROVIDER;
  static const std::string SERVICEPROVIDEREND;
  static const std::string UPDATAINTERVAL;
  static const std::string UPDATAINTERVALEND;
  static const std::string HTTPSUPPORTED;
  static const std::string HTTPSUPPORTEDEND;
  static const std::string HTTPSSUPPORTED;
  static const std::string HTTPSSUPPORTEDEND;
  static const std::string FTPSUPPORTED;
  static const std::string FTPSUPPORTEDEND;
  static const std::string SPCONNINFO;
  static const std::string SPCONNINFOEND;
  static const std::string CONFIGURATIONDATE;
  static const std::string CONFIGURATIONDATEEND;
  static const std::string SPCONNINFOENTRY;
  static const std::string SPCONNINFOENTRYEND;
  static const std::string COUNTRYREGION;
  static const std::string COUNTRYREGIONEND;
  static const std::string SERVICEDESTINATION;
  static const std::string SERVICEDESTINATIONEND;
  static const std::string HOSTNAME;
  static const std::string HOSTNAMEEND;
  static const std::string IPADDRESS;
  static const std::string IPADDRESSEND;
  static const std::string PORT;
  static const std::string PORTEND;
  static const std::string SUPPORTEDTRANSPORTS;
  static const std::string SUPPORTEDTRANSPORTSEND;
  static const std::string URI;
  static const std::string URIEND;
  static const std::string STATE;
  static const std::string STATEEND;
  static const std::string SPPHONELIST;
  static const std::string SPPHONELISTEND;
  static const std::string SPPHONELISTAUTH;
  static const std::string SPPHONELISTAUTHEND;
  static const std::string VPNCONFIG;
  static const std::string VPNCONFIGEND;
  static const std::string VPNAUTH;
  static const std::string VPNAUTHEND;
  static const std::string DIGITALSIGNATURE;
  static const std::string DIGITALSIGNATUREEND;
  static const std::string SPPHONELISTENTRY;
  static const std::string SPPHONELISTENTRYEND;
  static const std::string LOCATION;
  static const std::string LOCATIONEND;
  static const std::string PHONENUMBER;
  static const std::string PHONENUMBEREND;
  static const std::string CONNECTIONHINT;
  static const std::string CONNECTIONHINTEND;
};

}  // namespace veskl
