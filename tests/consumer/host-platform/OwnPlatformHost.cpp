// A host that brings its own logging class and trace-file buffer, built against a library that
// was compiled with this host's headers: it sets the root data directory (the web-service trace
// file name lands whole in its larger buffer), opens a real path to a provider's destination and
// finds the library's records, with their texts and source places, in its own log.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Holmrak/Log.h"
#include "HostProcess.h"
#include "cmn/Config.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/PathType.h"

namespace {

void write(const std::filesystem::path& file, const std::string& content) { std::ofstream(file) << content; }

int fail(const std::string& what) {
  std::cerr << "host with its own platform: " << what << "\n";
  for (const std::string& record : Holmrak::Log::Records()) std::cerr << "  " << record << "\n";
  return 1;
}

bool logged(const std::string& part) {
  for (const std::string& record : Holmrak::Log::Records())
    if (record.find(part) != std::string::npos) return true;
  return false;
}

// A root data directory whose provider file is current, listing the profile service on loopback.
void writeRoot(const std::filesystem::path& root, const std::string& traceFile) {
  std::filesystem::create_directories(root / "conn");
  write(root / "veskBase.properties", "CONNECTIVITY_CONFIG_DIR = " + (root / "conn").string() +
                                          "\nWS_TRACE_LEVEL = ON\nWS_TRACE_PROP_FILE = wstrace.properties\n");
  write(root / "wstrace.properties", "traceFileName = " + traceFile + "\n");
  write(root / "veskConnect.properties",
        "_Dravik.SP_LOCATION_DEFINITION_FILE = spDravik.xml\n_Dravik.SP_UPDATE_INIT = 1000\n"
        "_Dravik.SP_UPDATE_INTERVAL = 0\n");
  write(root / "conn/spDravik.xml", "");
  write(root / "conn/serviceProviderDravikLocationDefinition.xml",
        "<Service-Provider>Dravik</Service-Provider>\n<HTTPS-Supported>true</HTTPS-Supported>\n"
        "<Service-Provider-Connection-Information>\n<Configuration-Date>2024-05-01</Configuration-Date>\n"
        "<Service-Provider-Connection-Information-Entry><Country-Region>US</Country-Region>"
        "<Service-Destination>Profile</Service-Destination><Host-Name>127.0.0.1</Host-Name><Port>8443</Port>"
        "<Supported-Transports>https</Supported-Transports><URI>/profile</URI>"
        "</Service-Provider-Connection-Information-Entry>\n</Service-Provider-Connection-Information>\n");
}

int run(const std::filesystem::path& root) {
  // Longer than the stand-in's buffer holds, well within this host's.
  const std::string traceFile = "ws-trace-" + std::string(400, 'n') + ".log";
  writeRoot(root, traceFile);
  veskl::Config::setRootDataDirectory(root.string());
  if (std::string(g_TraceLogFile) != (root / traceFile).string())
    return fail("trace file name not copied whole: \"" + std::string(g_TraceLogFile) + "\"");
  if (!logged("cmn/Config.cpp:") || !logged(" vesk:[INFO] msg:Enabling WS trace: wstrace.properties"))
    return fail("the root data directory's records are missing");

  const veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("Dravik", "Profile");
  if (path.getURL().toString() != "https://127.0.0.1:8443/profile") return fail("path to " + path.getURL().toString());
  if (!(path.getCurrentPathType() == veskl::PathType::DirectLANConnect_)) return fail("not a direct path");
  if (!logged("conn/ConnectivityService.cpp:") || !logged("vesk:[INFO] msg:OpenPath input:"))
    return fail("the path's records are missing");
  std::cout << "host with its own platform: " << Holmrak::Log::Records().size() << " records, path to "
            << path.getURL().toString() << "\n";
  return 0;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vesk-own-platform-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return fail("no temporary directory");
  const std::filesystem::path root(pattern);
  int result = 1;
  try {
    result = run(root);
  } catch (const std::exception& e) {
    result = fail(std::string("exception: ") + e.what());
  }
  std::filesystem::remove_all(root);
  return result;
}
