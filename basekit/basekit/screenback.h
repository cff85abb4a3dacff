#pragma once
// Erasing a screen window in the skin's screen colour.
#include "basekit/kitdata.h"

// Fills wnd's client area with the skin's screen colour; TRUE, as an erase handler answers.
inline BOOL FillClientWithScreenBack(CWnd* wnd, CDC* pDC) {
  CRect client;
  wnd->GetClientRect(&client);
  pDC->FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}
