// Stand-ins for what the host process exports to the library: the web-service trace file
// name buffer and the literal-address test.
#pragma once

#include <cstddef>

// Capacity of g_TraceLogFile, terminating NUL included; shared by host and library.
constexpr std::size_t HOST_TRACE_LOG_FILE_SIZE = 256;

extern char g_TraceLogFile[HOST_TRACE_LOG_FILE_SIZE];

// True for a literal IPv4 or IPv6 address; IPv6 may stand in brackets.
bool IsIPAddr(const char* text);
