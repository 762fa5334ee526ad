// Marks the classes and functions the library exports; the library is built with hidden
// visibility, so everything not marked stays internal to it.
#pragma once

#define VESK_EXPORT __attribute__((visibility("default")))
