#pragma once
// A dialog control that only marks where a window made at run time goes.
#include "platform/afxwin.h"

// The control nID of pDialog and, in rc, its rectangle in pDialog's client coordinates;
// null, rc untouched, when there is no dialog or no such control.
inline CWnd* FindPlaceholder(CWnd* pDialog, UINT nID, CRect& rc) {
  CWnd* pPlaceholder = pDialog != nullptr ? pDialog->GetDlgItem(nID) : nullptr;
  if (pPlaceholder == nullptr) return nullptr;
  pPlaceholder->GetWindowRect(&rc);
  pDialog->ScreenToClient(&rc);
  return pPlaceholder;
}
