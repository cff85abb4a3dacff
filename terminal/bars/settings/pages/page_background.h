#pragma once
// The settings pages' answer to WM_CTLCOLOR: the page itself and dialog-kind requests get
// the system button-face colour and its system brush; other controls keep the base's.
#include "platform/afxwin.h"

inline HBRUSH SettingsPageCtlColor(CWnd* pPage, CDC* pDC, CWnd* pWnd, UINT nCtlColor, HBRUSH hbrBase) {
  if (pWnd == pPage || (pWnd != nullptr && pWnd->GetSafeHwnd() == pPage->GetSafeHwnd()) || nCtlColor == CTLCOLOR_DLG) {
    pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
  }
  return hbrBase;
}
