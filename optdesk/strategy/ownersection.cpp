/*
 * Finds a window's settings section by asking the application's main frame for its screen; callers
 * test for an empty result before they open the settings.
 */
#include "strategy/ownersection.h"

#include "basekit/window_messages.h"
#include "dock.h"

namespace optstrategy {

CString OwnerScreenSection(CWnd* pWnd) {
  CWnd* frame = AfxGetMainWnd();
  auto* screen = frame != nullptr ? reinterpret_cast<CScreenBase*>(
                                        frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(pWnd)))
                                  : nullptr;
  if (screen == nullptr) return CString();
  CString section;
  section.Format("%04d", screen->GetScreenNo());
  return section;
}

}  // namespace optstrategy
