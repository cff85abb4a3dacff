#pragma once
// A dialog's controls by id, for pages that show, enable and read them; a missing control is
// passed over.
#include "basekit/placeholder.h"
#include "platform/afxwin.h"

namespace dialogitems {

inline void Show(CWnd* pDialog, UINT nID, bool bShow) {
  if (CWnd* w = pDialog->GetDlgItem(static_cast<int>(nID))) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

inline void Enable(CWnd* pDialog, UINT nID, bool bEnable) {
  if (CWnd* w = pDialog->GetDlgItem(static_cast<int>(nID))) w->EnableWindow(bEnable);
}

inline bool IsVisible(CWnd* pDialog, UINT nID) {
  CWnd* w = pDialog->GetDlgItem(static_cast<int>(nID));
  return w && (w->GetStyle() & WS_VISIBLE) != 0;
}

// The control's rectangle in the dialog's client coordinates; empty without the control.
inline CRect ItemRect(CWnd* pDialog, UINT nID) {
  CRect r;
  FindPlaceholder(pDialog, nID, r);
  return r;
}

// The control's text without its thousands separators.
inline CString TextWithoutCommas(CWnd* pDialog, UINT nID) {
  CString text;
  pDialog->GetDlgItemText(static_cast<int>(nID), text);
  text.Remove(',');
  return text;
}

}  // namespace dialogitems
