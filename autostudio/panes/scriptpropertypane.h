#pragma once
// The strategy window's script-property pane: a plain window until its property grid comes.
#include "platform/afxwin.h"

namespace autostudio {

class CScriptPropertyPane : public CWnd {
 public:
  BOOL Create(CWnd* pParent);
};

}  // namespace autostudio
