// The control's dispatch side: one table of the four methods (name, DISPID, help string and
// the call that unpacks the arguments, all numbers), served by the platform's server kit.
#include "control/conditioncontrol.h"

namespace {

#define BUILDERCTL_METHOD_ROW(dispid, name, help, params) \
  platform::DispatchRow<&ITivATLConditionbuilder::name>(dispid, #name, help),

constexpr platform::DispatchMethod kMethods[] = {BUILDERCTL_METHODS(BUILDERCTL_METHOD_ROW)};
#undef BUILDERCTL_METHOD_ROW

static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kTivATLConditionbuilderMethodCount);

}  // namespace

const platform::DispatchTable& BuilderctlMethodTable() {
  static const platform::DispatchTable table("TivATLConditionbuilder", CLSID_TivATLConditionbuilder,
                                             IID_ITivATLConditionbuilder, kMethods,
                                             kTivATLConditionbuilderMethodCount);
  return table;
}
