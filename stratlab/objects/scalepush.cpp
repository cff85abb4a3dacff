/*
 * Pushes a heap copy of a scale onto a pointer list. A failed allocation and a throwing AddTail
 * end alike, in a message box and false, with no copy left behind.
 */
#include "stratlab/objects/scalepush.h"

#include <new>

#include "basekit/tivexcept.h"
#include "legacykit.h"

namespace scalepush {

bool Keep(CPtrList& stack, const SCALE_STATE& state, CWnd* pCanvas) {
  constexpr UINT kOutOfMemory = 40400;
  if (auto* copy = new (std::nothrow) SCALE_STATE(state)) {
    try {
      stack.AddTail(copy);
      return true;
    } catch (...) {
      delete copy;
    }
  }
  legacykit::ScreenMsgBox(5, 0, pCanvas && pCanvas->GetSafeHwnd() ? pCanvas->GetParent() : nullptr, MB_ICONSTOP,
                          CTivException::LoadErrorMessage(kOutOfMemory), nullptr);
  return false;
}

}  // namespace scalepush
