// COleControl: the framework's face of an automation object built from tables.
#include "platform/afxctl.h"

#include "ole_internal.h"

// Turns a variadic event call into a vector of VARIANTs and hands it to
// AutomationObject::FireEvent. Both public entry points meet in FireEventV, with a null result
// when the caller wants none. pbParams holds one type byte per argument, so it must match the
// arguments that follow.
IMPLEMENT_DYNAMIC(COleControl, CCmdTarget)

COleControl::COleControl(const platform::AutomationClass& cls) : AutomationObject(cls) {}

COleControl::~COleControl() = default;

void COleControl::FireEvent(DISPID dispid, const BYTE* pbParams, ...) {
  va_list args;
  va_start(args, pbParams);
  FireEventV(dispid, nullptr, pbParams, args);
  va_end(args);
}

void COleControl::FireEventWithResult(DISPID dispid, VARIANT* result, const BYTE* pbParams, ...) {
  va_list args;
  va_start(args, pbParams);
  FireEventV(dispid, result, pbParams, args);
  va_end(args);
}

void COleControl::FireEventV(DISPID dispid, VARIANT* result, const BYTE* pbParams, va_list args) {
  std::vector<VARIANT> reversed;
  std::vector<bool> owned;
  if (!platform::ole::ArgsFromParamInfo(pbParams, args, &reversed, &owned)) {
    if (result) VariantInit(result);
    return;
  }
  // FireEvent takes its own copies, in natural order; borrowed arguments are copied.
  std::vector<VARIANT> natural(reversed.size());
  for (size_t i = 0; i < reversed.size(); ++i) {
    size_t from = reversed.size() - 1 - i;
    // An owned VARIANT, such as a string made for this call, moves over bitwise and must not be
    // cleared here. With three arguments, natural[0] comes from reversed[2].
    if (owned[from]) {
      natural[i] = reversed[from];
    } else {
      VariantInit(&natural[i]);
      VariantCopy(&natural[i], &reversed[from]);
    }
  }
  AutomationObject::FireEvent(dispid, std::move(natural), result);
}
