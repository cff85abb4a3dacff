#pragma once
// The rules of a failed update run and of a check after the series' list changed, which the
// plot objects and the strategy object share.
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

// The formula checked again (check()) after the series' list changed: a failure shows its box
// when bShowErrors (show(e)), is deleted and answers 0; a pass clears the count of failures.
template <class Check, class ShowBox>
int Recheck(int bShowErrors, int& failures, Check&& check, ShowBox&& show) {
  try {
    std::forward<Check>(check)();
  } catch (CTivException* e) {
    if (bShowErrors) std::forward<ShowBox>(show)(e);
    e->Delete();
    return 0;
  }
  failures = 0;
  return 1;
}

}  // namespace updatefailure
