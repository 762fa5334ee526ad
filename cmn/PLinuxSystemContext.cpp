#include "cmn/PLinuxSystemContext.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "cmn/FileHandles.h"
#include "cmn/SystemContextException.h"

namespace veskl {
namespace {

const std::string CLASS_PARM = "PLinuxSystemContext";
const std::string PARTITION_FILE = "/proc/ppc64/lparcfg";
const std::string SYSTEM_ID_FILE = "/proc/device-tree/system-id";
const std::string MODEL_FILE = "/proc/device-tree/model";

// One information file, read line by line; each line without its line feed and trailing NULs.
class InfoFile {
 public:
  explicit InfoFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), error_(errno) {}
  ~InfoFile() { std::free(buffer_); }
  InfoFile(const InfoFile&) = delete;
  InfoFile& operator=(const InfoFile&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  // The system's text for the error of a failed open.
  std::string openError() const { return std::generic_category().message(error_); }
  // False at the end of the file.
  bool readLine(std::string* line) {
    const ssize_t length = getline(&buffer_, &size_, file_.get());
    if (length < 0) return false;
    line->assign(buffer_, static_cast<size_t>(length));
    if (!line->empty() && line->back() == '\n') line->pop_back();
    *line = PLinuxSystemContext::stripNulls(*line);
    return true;
  }

 private:
  UniqueFile file_;
  int error_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// What follows the first ",", or the whole text when it has none.
std::string afterComma(const std::string& text) {
  const size_t comma = text.find(',');
  return comma == std::string::npos ? text : text.substr(comma + 1);
}

}  // namespace

PLinuxSystemContext::PLinuxSystemContext(Properties properties) : PLinuxSystemContext(std::move(properties), "") {}

PLinuxSystemContext::PLinuxSystemContext(Properties properties, std::string rootPrefix)
    : SystemContext(std::move(properties)), rootPrefix_(std::move(rootPrefix)) {
  retrieveOSProperties();
  retrieveSystemInfo();
}

void PLinuxSystemContext::retrieveOSProperties() { readKernelNames(&osType, &osRelease, &machine); }

void PLinuxSystemContext::retrieveSystemInfo() {
  readPartitionId();
  readSerialNumber();
  readModel();
}

void PLinuxSystemContext::readPartitionId() {
  InfoFile file(rootPrefix_ + PARTITION_FILE);
  if (!file.isOpen()) throw SystemContextException(file.openError());
  std::string line;
  while (file.readLine(&line)) {
    if (line.compare(0, 12, "partition_id") != 0) continue;
    const size_t equals = line.find('=');
    if (equals != std::string::npos) partitionId = line.substr(equals + 1);
    return;
  }
}

void PLinuxSystemContext::readSerialNumber() {
  InfoFile file(rootPrefix_ + SYSTEM_ID_FILE);
  std::string line;
  if (!file.isOpen() || !file.readLine(&line)) return;
  std::string serial;
  for (char c : afterComma(line))
    if (c != '-') serial += c;
  serialNumber = serial.size() >= 8 ? serial.substr(serial.size() - 7) : serial;
}

void PLinuxSystemContext::readModel() {
  InfoFile file(rootPrefix_ + MODEL_FILE);
  if (!file.isOpen()) throw SystemContextException(file.openError());
  std::string line;
  if (!file.readLine(&line)) return;
  const std::string text = afterComma(line);
  const size_t dash = text.find('-');
  if (dash != std::string::npos) {
    machineType = text.substr(0, dash);
    modelNumber = text.substr(dash + 1);
  } else if (text.size() >= 5) {
    machineType = text.substr(0, 4);
    modelNumber = text.substr(4);
  }
}

std::string PLinuxSystemContext::stripNulls(std::string text) {
  const size_t last = text.find_last_not_of('\0');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string PLinuxSystemContext::required(const std::string& value, const std::string& name) {
  if (value.empty()) valueNotFound(name, CLASS_PARM);
  return value;
}

std::string PLinuxSystemContext::getOperatingSystemType() const { return osType; }
std::string PLinuxSystemContext::getOperatingSystemVersion() const { return versionOf(osRelease); }
int PLinuxSystemContext::getSystemArchitecture() const { return architectureOf(machine, CLASS_PARM); }
std::string PLinuxSystemContext::getMachineType() const { return required(machineType, "MachineType"); }
std::string PLinuxSystemContext::getManufacturer() const { return "Dravik"; }
std::string PLinuxSystemContext::getModelNumber() const { return required(modelNumber, "ModelNumber"); }
std::string PLinuxSystemContext::getSerialNumber() const { return required(serialNumber, "SerialNumber"); }
std::string PLinuxSystemContext::getPartitionId() const { return required(partitionId, "PartitionId"); }
std::string PLinuxSystemContext::getSystemUUID() const { return ""; }
std::string PLinuxSystemContext::getLocalDateTime() { return localDateTimeText(); }

}  // namespace veskl
