#include "HostProcess.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

char g_TraceLogFile[HOST_TRACE_LOG_FILE_SIZE] = {};

bool IsIPAddr(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  std::string address(text);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, address.c_str(), buffer) == 1 || inet_pton(AF_INET6, address.c_str(), buffer) == 1;
}
