#pragma once
// The globals of every strategy's context: the record constructors, rgb, the constants and
// the input variables' accessors.
#include "platform/scriptruntime_v8.h"

namespace autoengine {

// The constructors (ReqChartItem first, QNInputVar last), rgb and the read-only constants, on
// the global object of the entered context.
void InstallGlobals(v8::Isolate* isolate, v8::Local<v8::Context> context);
// One read-write accessor of that name, which reads and writes the core's input variable of
// that name (the core is the context's owner).
void InstallInputVar(v8::Isolate* isolate, v8::Local<v8::Context> context, const char* lpszName);

// The constants' names and values, in one table (tests compare against it).
struct SPOT_CONSTANT {
  const char* name;
  double value;
};
const SPOT_CONSTANT* SpotConstants(int* pCount);

}  // namespace autoengine
