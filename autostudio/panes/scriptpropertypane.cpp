// The script-property pane's window.
#include "panes/scriptpropertypane.h"

namespace autostudio {

BOOL CScriptPropertyPane::Create(CWnd* pParent) {
  return CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, 0);
}

}  // namespace autostudio
