#pragma once
// The strategy settings pages' steps on their controls by id; a missing control is passed over.
#include "platform/afxwin.h"

namespace pagecontrols {

inline void Show(CWnd* page, UINT id, bool show) {
  if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

inline void Enable(CWnd* page, UINT id, bool enable) {
  if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(enable);
}

// The control's text without its thousands separators.
inline CString TextOf(CWnd* page, UINT id) {
  CString text;
  page->GetDlgItemText(id, text);
  text.Remove(',');
  return text;
}

}  // namespace pagecontrols
