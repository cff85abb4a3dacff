#pragma once
// The formula notice window of a process with strategy charts: one hidden window per process,
// made by the first chart frame and listed in the chart window list (.\SystemChart.dat), to
// which the formula manager and the system's other programs send WM_COPYDATA notices:
//
//   code  block (cbData)              effect                                         answer
//   1     MODIFY_FORMULA (>= 1028)    is the formula at +4 applied on a chart?       1 / 0
//   2     MODIFY_FORMULA (>= 1028)    the formula changed: ask, re-apply or remove    1 if a chart changed
//   3     MODIFY_FORMULA (>= 1028)    the formula was deleted: removed                1 if a chart changed
//   4     MODIFY_FORMULA (>= 1028)    renamed to the path at +260                     1 if a chart changed
//   5     _MODIFY_FORMULA_TREE (>= 1292)  the formula trees change                    0
//   4444  12-byte head + 172 or 56 (exactly 184 or 68)  a real-time record for every
//         chart frame; the sender is released first                                   1
//
// Only the system's own programs are heard (the sending process is checked); a block of the
// wrong size or with a text that does not end inside its 256-byte field is refused. Refused
// and unknown notices answer 0 and change nothing; so do codes 1 to 4 while the process has
// no chart frame.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CRcvFormulaNotify : public CWnd {
 public:
  CRcvFormulaNotify();
  ~CRcvFormulaNotify() override;

  // Creates the hidden window (child id 6000 of the desktop) and lists it; FALSE when the
  // window cannot be made (nothing is listed).
  BOOL Create();
  // Takes the window off the list and destroys it.
  void Destroy();

  // One notice, as the window handles it from a sender of the system.
  LRESULT HandleNotice(const COPYDATASTRUCT& data);

 protected:
  afx_msg LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strUnused;
  BOOL m_bListed;
};

namespace stratlab {
// The process's notice window, made and listed on the first call; null when it cannot be made.
STRATLAB_API CRcvFormulaNotify* CreateFormulaNotify();
// Unlists and destroys it (the library's unloading, or a test).
STRATLAB_API void DestroyFormulaNotify();
STRATLAB_API CRcvFormulaNotify* GetFormulaNotify();
}  // namespace stratlab
