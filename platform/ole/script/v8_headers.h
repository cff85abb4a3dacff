#pragma once
// The V8 headers every source of the script runtime reads, compiled once as its precompiled
// header where the build makes them.
#include <libplatform/libplatform.h>
#include <v8.h>
