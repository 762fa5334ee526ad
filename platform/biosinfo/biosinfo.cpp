// The system-information program: prints the machine's identity as key=value lines in the
// property file format, from the kernel's DMI data where it can be read; a value that cannot
// be read is printed empty. Takes no arguments; exits 0 unless its output cannot be written.
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char* const DMI_DIR = "/sys/class/dmi/id/";

struct Field {
  const char* key;
  const char* file;
};

const Field FIELDS[] = {
    {"SystemProduct", "product_name"},
    {"SystemManufacturer", "sys_vendor"},
    {"SystemSerialNumber", "product_serial"},
    {"SystemUUID", "product_uuid"},
};

// The first line of a DMI attribute; "" when it cannot be read.
std::string readAttribute(const char* name) {
  std::ifstream in(std::string(DMI_DIR) + name, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  return line;
}

// Escapes a value in the property file format. A byte outside printable ASCII becomes one
// \u00XX escape, so a reader gives printable ASCII and control characters back unchanged.
std::string escapeValue(const std::string& value) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == ' ' && i == 0) {
      out += "\\ ";
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else {
      out += "\\u00";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

void printLine(const char* key, const std::string& value) { std::printf("%s=%s\n", key, escapeValue(value).c_str()); }

}  // namespace

int main() {
  for (const Field& field : FIELDS) printLine(field.key, readAttribute(field.file));
  utsname names{};
  if (uname(&names) == 0) {
    printLine("OperatingSystemType", names.sysname);
    printLine("OperatingSystemVersion", names.release);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
