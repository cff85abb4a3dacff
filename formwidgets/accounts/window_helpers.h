#pragma once
// What the account and password windows share: scaled sizes, the main window, the shared
// font and the wiping of texts that held a password.
#include <cmath>
#include <cstddef>
#include <functional>

#include "basekit/kitdata.h"
#include "formwidgets/accounts.h"

namespace accountwindows {

inline int Scaled(float fValue) { return static_cast<int>(std::lround(fValue)); }

// The application's main window once it has a handle, else null.
inline CWnd* MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && main->GetSafeHwnd() != nullptr ? main : nullptr;
}

inline CFont* SharedFont() { return &TIV_AFX_DATA::GetData().fontNormal; }

// Forgets a text that held a password, overwriting its characters first.
inline void Wipe(CString& s) {
  const int n = s.GetLength();
  if (n > 0) WpSecureZero(s.GetBuffer(n), static_cast<size_t>(n));
  s.ReleaseBuffer(0);
  s.Empty();
}

// WM_ERASEBKGND (answered 1) and WM_PAINT (answered 0), both drawn by paint.
inline LRESULT PaintMessage(CWnd* pWnd, UINT message, WPARAM wParam, const std::function<void(CDC*)>& paint) {
  if (message == WM_ERASEBKGND) {
    paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  CPaintDC dc(pWnd);
  paint(&dc);
  return 0;
}

}  // namespace accountwindows
