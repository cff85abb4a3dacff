// The small parts of the order input controls: the spin button, the select button and
// the loan date.
#include <ctime>

#include "dealpad/ordercontrols.h"

// ---- Spin button ------------------------------------------------------------------------

BOOL CTradeSpinButton::CreateSpin(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID, CWnd* pBuddy) {
  if (!Create(dwStyle | 0x50000020, rect, pOwner, nID)) return FALSE;
  UDACCEL accel = {100, 1};
  SetAccel(1, &accel);
  SetRange32(0, 100);
  SetPos32(50);
  // The base posts each step to this button, which hands it to its control.
  SetParentWnd(this);
  if (pBuddy) SetBuddy(pBuddy);
  return TRUE;
}

LRESULT CTradeSpinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_SPIN_DELTA) {
    // The base sends the negated change: the upper arrow arrives as -1.
    const int nStep = -static_cast<int>(static_cast<LONG_PTR>(wParam));
    SetPos32(50);
    if (m_pTarget && nStep != 0) m_pTarget->OnSpinStep(nStep > 0 ? 1 : -1);
    return 0;
  }
  return CCustomSpinCtrl::WindowProc(message, wParam, lParam);
}

// ---- Select button ----------------------------------------------------------------------

BOOL CTradeSelectButton::CreateSelect(const TRADE_SELECT_INFO& info, CWnd* pOwner, CFont* pFont) {
  if (!Create("", static_cast<DWORD>(info.dwButtonStyle) | WS_VISIBLE | WS_CHILD | BS_PUSHBUTTON, info.rcButton,
              pOwner, static_cast<UINT>(info.nButtonID)))
    return FALSE;
  SetStrip(static_cast<UINT>(info.nBitmapID));
  SetBkColor(static_cast<COLORREF>(info.clrButtonBack));
  SetImageOffset(0);
  if (pFont) SetFont(pFont, FALSE);
  return TRUE;
}

void CTradeSelectButton::SetStrip(UINT nBitmapID) {
  if (nBitmapID == 0) return;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmapID)) return;  // the button works without a picture
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  if (bm.bmWidth >= 4) SetBitmaps(nBitmapID, bm.bmWidth / 4, bm.bmHeight, 0x00FF33, 3, 1);
  Invalidate();
}

BOOL CTradeSelectButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && m_pTarget) {
    m_pTarget->OnSelectButton(static_cast<unsigned>(GetDlgCtrlID()));
    return TRUE;
  }
  return CXTRollOverButton::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- Loan date --------------------------------------------------------------------------

CLoanDateTimeCtrl::~CLoanDateTimeCtrl() {
  if (m_pTitle) {
    if (::IsWindow(m_pTitle->GetSafeHwnd())) m_pTitle->DestroyWindow();
    delete m_pTitle;
  }
}

bool CLoanDateTimeCtrl::ReadValue(int& nValue) {
  COleDateTime date;
  if (!::IsWindow(m_hWnd) || !GetTime(date) || date.GetStatus() != COleDateTime::valid) return false;
  nValue = date.GetYear() * 10000 + date.GetMonth() * 100 + date.GetDay();
  return nValue > 0;
}

int CLoanDateTimeCtrl::WriteValue(int nValue) {
  if (nValue <= 0 || !::IsWindow(m_hWnd)) return 0;
  const int y = nValue / 10000, m = nValue / 100 % 100, d = nValue % 100;
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  const COleDateTime date(y, m, d, 0, 0, 0);
  if (date.GetStatus() != COleDateTime::valid) return 0;  // 31 February and the like
  return SetTime(date) ? 1 : 0;
}
