#pragma once
// Every shared library exports its public names through its own macro, defined from this one.
#define PLATFORM_EXPORT __attribute__((visibility("default")))
#define PLATFORM_BASE_API PLATFORM_EXPORT
