// The control's dispatch side: one table of the 135 methods (name, DISPID, help string
// "method " and the name, and the call that unpacks the arguments), served by the platform's
// server kit.
#include "control/chartcontrol.h"

namespace {

#define LABCTL_METHOD_ROW(dispid, name, params) \
  platform::DispatchRow<&ITivATLChart::name>(dispid, #name, "method " #name),

constexpr platform::DispatchMethod kMethods[] = {LABCTL_TIVATLCHART_METHODS(LABCTL_METHOD_ROW)};
#undef LABCTL_METHOD_ROW

static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kTivATLChartMethodCount);

}  // namespace

const platform::DispatchTable& LabctlMethodTable() {
  static const platform::DispatchTable table("TivATLChart", CLSID_TivATLChart, IID_ITivATLChart, kMethods,
                                             kTivATLChartMethodCount);
  return table;
}
