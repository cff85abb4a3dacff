#pragma once
// The one rule of a failed update run the plot objects and the strategy object share.
#include <utility>

#include "basekit/tivexcept.h"

namespace updatefailure {

// Counts a failed update run in failures: the first of a row shows its box (show(e)), the
// others are logged under name with their count. Deletes e; answers 0, the failed run's result.
template <class ShowBox>
int Report(CTivException* e, int& failures, const CString& name, ShowBox&& show) {
  if (failures++ == 0)
    std::forward<ShowBox>(show)(e);
  else
    AfxTrace("%s: update run failed (%d): %s\n", name.GetString(), failures, e->GetErrorMessage().GetString());
  e->Delete();
  return 0;
}

}  // namespace updatefailure
