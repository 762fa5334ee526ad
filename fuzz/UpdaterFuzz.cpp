// The provider file update against a server that answers with the input: its first byte picks
// the location (plain or ".gzip"), the rest are the answers (see AnswerServer). Whatever the
// answers, the update ends in time with the library's exception or none, the installed
// provider file is the old one or a whole new one that the server sent (its body, or that body
// unpacked), and no temporary file is left.
#include <dirent.h>
#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AnswerServer.h"
#include "FuzzSupport.h"
#include "NetworkFuzz.h"
#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "common/FileContent.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "conn/ServiceProviderUpdater.h"

namespace {

using veskl::Config;

const std::string OLD_FILE = vesktest::providerXml(
    {vesktest::entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/old")}, "Dravik", false);

struct Peer {
  vesktest::RootDataDir root{"DOWNLOAD_READ_TIMEOUT = 1\nREQUEST_TIMEOUT = 2\n"};
  vesktest::AnswerServer server;
};

Peer& peer() {
  static Peer made;
  return made;
}

bool noCase(const std::string& text, const std::string& part) {
  return strcasestr(text.c_str(), part.c_str()) != nullptr;
}

// The gzip members at the start of packed, unpacked one after the other as zlib's gzread does
// (what follows the last member is ignored); false when the first one is not whole.
bool gunzip(const std::string& packed, std::string* out) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  bool whole = false;
  int status = Z_OK;
  char buffer[16384];
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out->append(buffer, sizeof buffer - stream.avail_out);
    if (status != Z_STREAM_END) continue;
    whole = true;
    if (stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b && inflateReset(&stream) == Z_OK)
      status = Z_OK;
  }
  inflateEnd(&stream);
  return whole;
}

// Where a body may start after a header block: after the first line that begins with CR or LF,
// as libcurl ends the headers (the rest of that line is dropped).
std::vector<size_t> bodyStarts(const std::string& answer) {
  std::vector<size_t> starts;
  for (size_t i = answer.find('\n'); i != std::string::npos && i + 1 < answer.size(); i = answer.find('\n', i + 1)) {
    if (answer[i + 1] == '\n') starts.push_back(i + 2);
    const size_t end = answer[i + 1] == '\r' ? answer.find('\n', i + 1) : std::string::npos;
    if (end != std::string::npos) starts.push_back(end + 1);
  }
  return starts;
}

// Whether the file could be a whole body of one of the answers: after any header block, to the
// end or up to its Content-Length, as sent or unpacked. A body framed otherwise (chunked,
// encoded) cannot be told from here and passes.
bool sentWhole(const std::string& installed, const std::vector<std::string>& answers) {
  for (const std::string& answer : answers) {
    for (const size_t start : bodyStarts(answer)) {
      const std::string head = answer.substr(0, start);
      if (noCase(head, "chunked") || noCase(head, "content-encoding")) return true;
      std::vector<std::string> bodies = {answer.substr(start)};
      const char* length = strcasestr(head.c_str(), "content-length:");
      if (length != nullptr) bodies.push_back(bodies.front().substr(0, std::strtoull(length + 15, nullptr, 10)));
      for (const std::string& body : bodies) {
        std::string unpacked;
        if (body == installed || (gunzip(body, &unpacked) && unpacked == installed)) return true;
      }
    }
  }
  return false;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* stream = opendir(dir.c_str());
  while (const dirent* entry = stream != nullptr ? readdir(stream) : nullptr) names.push_back(entry->d_name);
  if (stream != nullptr) closedir(stream);
  return names;
}

void prepare(bool compressed) {
  const vesktest::RootDataDir& root = peer().root;
  const std::string scope = "_Dravik.";
  root.writeConnect("PATH_ESTABLISHMENT_TIMEOUT = 2\n" + scope + Config::SP_LOCATION_DEFINITION_FILE +
                    " = spDravik.xml\n" + scope + Config::SP_LOCATION_URL + " = http://" + peer().server.address() +
                    (compressed ? "/sp.gzip" : "/sp.xml") + "\n" + scope + Config::SP_UPDATE_INIT +
                    " = 1700000000000\n");
  for (const std::string& name : namesIn(root.connectivityDir()))
    if (name != "." && name != "..") root.remove("conn/" + name);
  root.write("conn/spDravik.xml", OLD_FILE);
  const time_t old = std::time(nullptr) - 40 * 86400;
  const utimbuf times{old, old};
  utime(root.file("conn/spDravik.xml").c_str(), &times);
}

void check(const std::vector<std::string>& answers) {
  const vesktest::RootDataDir& root = peer().root;
  const std::string installed = vesktest::readFile(root.file("conn/spDravik.xml"));
  if (installed != OLD_FILE && !sentWhole(installed, answers))
    vesktest::finding("the installed provider file is no whole body the server sent:\n" + installed);
  for (const std::string& name : namesIn(root.connectivityDir())) {
    if (name.size() > 3 && name.find("tmp", name.size() - 4) != std::string::npos)
      vesktest::finding("a temporary file is left: " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::loopbackOnly();
  vesktest::dropTraceLines();
  peer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  const std::vector<std::string> answers =
      vesktest::splitAnswers(data + 1, size - 1, {{"@PLAIN@", peer().server.address()}});
  prepare(compressed);
  peer().server.begin(answers);
  {
    const vesktest::CallBound bound(20, "the provider file update");
    try {
      veskl::ServiceProviderUpdater updater("");
      updater.updateIfRequired(false);
    } catch (const veskl::VeskException&) {
    }
  }
  peer().server.end();
  check(answers);
  return 0;
}
