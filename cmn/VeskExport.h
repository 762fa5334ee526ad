// Marks the classes and functions the library exports; the library is built with hidden
// visibility, so everything not marked stays internal to it.
#pragma once

#define VESK_EXPORT __attribute__((visibility("default")))

// The library's own layers (and their tests) are built with VESK_INTERNAL_API defined: it shows
// the few members that hand over types that hold a libcurl handle, which are not installed.
