// The host's trace-file name buffer, four times the stand-in's size, and its address test.
#pragma once

extern char g_TraceLogFile[1024];

bool IsIPAddr(const char* text);
