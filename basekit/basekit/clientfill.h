#pragma once
// Erasing a window's client area in one colour of its own.
#include "platform/afxwin.h"

// Fills wnd's client area with clr; TRUE, as an erase handler answers.
inline BOOL FillClientWithColor(CWnd* wnd, CDC* pDC, COLORREF clr) {
  CRect client;
  wnd->GetClientRect(&client);
  pDC->FillSolidRect(&client, clr);
  return TRUE;
}
