// The progress window, the text progress bar and the memory device context.
#include <cstring>

#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

// ---- CMemDC ----------------------------------------------------------------------------

CMemDC::CMemDC(CDC* pDC) : m_pOldBitmap(nullptr), m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()) {
  // The clip box bounds the buffer, so a small repaint gets a small bitmap, and the destructor
  // copies back the same rectangle.
  pDC->GetClipBox(&m_rect);
  if (m_bMemDC) {
    CreateCompatibleDC(pDC);
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
    // Moves the origin so callers keep drawing in the target's coordinates: with a clip box
    // starting at (10, 20), a point drawn at (10, 20) lands on bitmap pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
  } else {
    // When printing there is no buffer. The object borrows the target's handles, and drawing goes
    // straight to the printer.
    m_bPrinting = pDC->m_bPrinting;
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
}

CMemDC::~CMemDC() {
  if (m_bMemDC) {
    // The finished picture reaches the target only here, so the target DC must outlive this
    // object.
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // The bitmap has to leave the DC before it is deleted below, because GDI does not delete a
    // bitmap that is still selected.
    SelectObject(m_pOldBitmap);
  } else {
    // The handles belong to the target DC. Clearing them keeps the CDC destructor from deleting a
    // DC that this object does not own.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
  m_bitmap.DeleteObject();
}

// ---- CTextProgressCtrl -----------------------------------------------------------------

CTextProgressCtrl::CTextProgressCtrl()
    : m_crText(CLR_DEFAULT),
      m_nPos(0),
      m_nStep(1),
      m_nMax(100),
      m_nMin(0),
      m_bShowText(1),
      m_nBarWidth(-1),
      m_crBar(CLR_DEFAULT),
      m_crBk(CLR_DEFAULT) {}

CTextProgressCtrl::~CTextProgressCtrl() = default;

// All position messages end here. Returns the previous position, or -1 without touching m_nPos
// when there is no window. The position is stored as given, without clamping to the range.
LRESULT CTextProgressCtrl::SetPos(int nPos) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return -1;
  int old = m_nPos;
  m_nPos = nPos;
  CRect rc;
  GetClientRect(&rc);
  int length = (GetStyle() & PBS_VERTICAL) ? rc.Height() : rc.Width();
  int filled = 0;
  if (m_nMax > m_nMin) filled = (int)((double)(m_nPos - m_nMin) / (double)(m_nMax - m_nMin) * length);
  // Repaints only when the bar's pixel length changes. With range 0 to 1000 and a width of 200,
  // moving from 500 to 504 gives 100 both times and draws nothing, which saves work on long loops.
  if (filled != m_nBarWidth) {
    m_nBarWidth = filled;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return old;
}

LRESULT CTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
      // The 16-bit form unpacks both limits as unsigned words, so neither can be negative or above
      // 65535. PBM_SETRANGE32 takes full ints.
      m_nMin = LOWORD(lParam);
      m_nMax = HIWORD(lParam);
      return 0;
    case PBM_SETPOS:
      return SetPos((int)wParam);
    case PBM_DELTAPOS:
      return SetPos(m_nPos + (int)wParam);
    case PBM_SETSTEP: {
      int old = m_nStep;
      m_nStep = (int)wParam;
      return old;
    }
    case PBM_STEPIT:
      return SetPos(m_nPos + m_nStep);
    case PBM_SETRANGE32:
      m_nMin = (int)wParam;
      m_nMax = (int)lParam;
      return 0;
    case PBM_GETRANGE:
      if (lParam != 0) {
        auto* range = reinterpret_cast<PBRANGE*>(lParam);
        range->iLow = m_nMin;
        range->iHigh = m_nMax;
      }
      return wParam ? m_nMin : m_nMax;
    case PBM_GETPOS:
      return m_nPos;
    case PBM_SETBARCOLOR: {
      COLORREF old = m_crBar;
      m_crBar = (COLORREF)lParam;
      Invalidate();
      return old;
    }
    // Private message that sets the text colour and returns the old one. CLR_DEFAULT makes Paint
    // pick contrasting colours itself.
    case WM_USER + 100: {
      COLORREF old = m_crText;
      m_crText = (COLORREF)lParam;
      Invalidate();
      return old;
    }
    // Private message that turns the text on or off; an unchanged value causes no repaint.
    case WM_USER + 101:
      if (m_bShowText != (int)wParam) {
        m_bShowText = (int)wParam;
        Invalidate();
      }
      return 0;
    case CCM_SETBKCOLOR: {
      COLORREF old = m_crBk;
      m_crBk = (COLORREF)lParam;
      Invalidate();
      return old;
    }
    case WM_SETTEXT: {
      LRESULT result = CProgressCtrl::WindowProc(message, wParam, lParam);
      CString text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (text != m_strText) {
        // Paint reads this copy of the caption, so it must be kept in step with the control's own
        // text. An equal text skips the repaint.
        m_strText = text;
        Invalidate();
      }
      return result;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      int n = m_strText.GetLength();
      // Leaves room for the terminator: with a buffer of 5 and the text "Loading", n becomes 4 and
      // the caller gets "Load". The returned count excludes the terminator.
      if (n > (int)wParam - 1) n = (int)wParam - 1;
      memcpy(reinterpret_cast<char*>(lParam), (LPCSTR)m_strText, (size_t)n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return n;
    }
    case WM_SIZE: {
      LRESULT result = CProgressCtrl::WindowProc(message, wParam, lParam);
      // Forgets the drawn length, since it was measured against the old size, so that the next
      // SetPos does not mistake the bar for up to date.
      m_nBarWidth = -1;
      return result;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased because Paint fills the client area itself; erasing first
      // would flicker.
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return CProgressCtrl::WindowProc(message, wParam, lParam);
  }
}

void CTextProgressCtrl::Paint() {
  // Must be constructed even when nothing is drawn: BeginPaint validates the update region, and
  // without it WM_PAINT would keep coming.
  CPaintDC paint(this);
  // An empty or reversed range would make the division below meaningless.
  if (m_nMin >= m_nMax) return;
  COLORREF crBar = m_crBar == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : m_crBar;
  COLORREF crBk = m_crBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_crBk;
  double f = (double)(m_nPos - m_nMin) / (double)(m_nMax - m_nMin);
  CRect rcClient;
  GetClientRect(&rcClient);
  // Declared after the paint DC, so it is destroyed first and its buffer is copied before EndPaint
  // runs.
  CMemDC dc(&paint);
  CFont* pOldFont = dc.SelectObject(&CXTAuxData::GetData().font);
  CRect rcFill = rcClient, rcEmpty = rcClient;
  BOOL bVertical = (GetStyle() & PBS_VERTICAL) != 0;
  if (!bVertical) {
    // The two rectangles share one edge and cover the client area together. At a width of 200 and
    // f = 0.25, the fill spans 0 to 50 and the rest 50 to 200.
    rcFill.right = rcClient.left + (int)(rcClient.Width() * f);
    rcEmpty.left = rcFill.right;
  } else {
    // A vertical bar grows upwards from the bottom: at a height of 100 and f = 0.25, the fill
    // starts at 75.
    rcFill.top = rcClient.bottom - (int)(rcClient.Height() * f);
    rcEmpty.bottom = rcFill.top;
  }
  dc.FillSolidRect(&rcFill, crBar);
  dc.FillSolidRect(&rcEmpty, crBk);
  if (m_bShowText && !bVertical) {
    CString text = m_strText;
    // Without a caption the percentage is shown, cut to a whole number: position 1 of 3 gives
    // "33%".
    if (text.IsEmpty()) text.Format("%d%%", (int)(100.0 * f));
    dc.SetBkMode(TRANSPARENT);
    const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&rcFill);
    dc.SelectClipRgn(&rgn);
    // The text is drawn twice at the same place, once per clip region. By default it takes the
    // background colour over the bar and the bar colour over the background, so it contrasts with
    // both.
    dc.SetTextColor(m_crText == CLR_DEFAULT ? crBk : m_crText);
    CRect rcText = rcClient;
    dc.DrawText(text, &rcText, fmt);
    // SelectClipRgn works on a copy, so the region object can be deleted and reused while the clip
    // stays in force.
    rgn.DeleteObject();
    rgn.CreateRectRgnIndirect(&rcEmpty);
    dc.SelectClipRgn(&rgn);
    dc.SetTextColor(m_crText == CLR_DEFAULT ? crBar : m_crText);
    rcText = rcClient;
    dc.DrawText(text, &rcText, fmt);
    dc.SelectClipRgn(nullptr);
  }
  dc.SelectObject(pOldFont);
}

// ---- CProgressWnd ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CProgressWnd, CWnd)

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
  ON_BN_CLICKED(1500, &CProgressWnd::OnCancelClicked)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd() : m_pNotifyWnd(nullptr), m_rcWnd(0, 0, 0, 0), m_bParentNotify(0), m_bRefDaily(0) {}

CProgressWnd::~CProgressWnd() {
  // Destroying the window here, while the derived object and its child controls still exist, lets
  // OnDestroy run; in the CWnd destructor it would no longer be reached.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CProgressWnd::ResisterClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = "ProgressWnd";
  // AfxRegisterClass also succeeds for a class already registered, so CreateCtrl can call this
  // each time.
  return AfxRegisterClass(&wc);
}

// m_rcWnd must be filled before the call, since the window and its children are laid out from it.
// strTitle is kept as a printf format that receives one int, the percentage.
BOOL CProgressWnd::CreateCtrl(CWnd* pParent, CString strTitle, BOOL bParentNotify) {
  m_bParentNotify = bParentNotify;
  m_strTitle = strTitle;
  ResisterClass();
  // A cancel goes to the parent itself or, without bParentNotify, to the parent's own parent. With
  // no parent nobody is told.
  m_pNotifyWnd = bParentNotify ? pParent : (pParent ? pParent->GetParent() : nullptr);
  CString strCancel = LoadKitString(62750);
  // Created without WS_VISIBLE and not shown here, so the caller has to show it.
  CreateEx(0, "ProgressWnd", "", WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, m_rcWnd, pParent, 0);
  const CRect& r = m_rcWnd;
  m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(r.left + 2, r.top + 2, r.right - 50, r.bottom - 4), this, 9001);
  // The button's ID must match the ON_BN_CLICKED entry in the message map.
  m_btnCancel.Create(strCancel, WS_CHILD | WS_VISIBLE, CRect(r.right - 47, r.top + 2, r.right - 5, r.bottom - 4), this,
                     1500);
  if (m_btnCancel.m_hWnd) m_btnCancel.SetXButtonStyle(2, TRUE);
  CString text;
  text.Format(m_strTitle, 0);
  if (m_progress.m_hWnd) m_progress.SetWindowText(text);
  if (m_hWnd) {
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    BringWindowToTop();
  }
  return 1;
}

void CProgressWnd::SetMaxCount(int nMax) {
  if (m_progress.m_hWnd) m_progress.SendMessage(PBM_SETRANGE32, 0, nMax);
}

// Reads the control's field directly, so it also works without a window.
int CProgressWnd::GetMaxCount() { return m_progress.m_nMax; }

int CProgressWnd::GetProgressPos() {
  return m_progress.m_hWnd ? (int)m_progress.SendMessage(PBM_GETPOS) : m_progress.m_nPos;
}

// nPercent goes into the caption, while nPos is in units of the bar's range; the two differ when
// the range is an item count.
void CProgressWnd::ShowPercent(int nPercent, int nPos) {
  CString text;
  text.Format(m_strTitle, nPercent);
  if (m_progress.m_hWnd != nullptr && ::IsWindow(m_progress.m_hWnd)) {
    m_progress.SetWindowText(text);
    m_progress.SendMessage(PBM_SETPOS, (WPARAM)nPos);
  }
}

void CProgressWnd::SetCurrentCount(int nCurrent, int nTotal) {
  int p = 0;
  if (m_bRefDaily) {
    SetMaxCount(100);
    // In this mode the first tenth is reserved: 50 of 200 gives 10 + 22 = 32. The 64-bit product
    // keeps large counts from overflowing an int.
    p = nTotal != 0 ? 10 + (int)(90LL * nCurrent / nTotal) : 0;
  } else {
    p = nTotal != 0 ? (int)(100LL * nCurrent / nTotal) : 0;
  }
  // Outside the m_bRefDaily mode the range is set only at count 0, so each run has to start with a
  // call for 0.
  if (nCurrent == 0) SetMaxCount(nTotal);
  ShowPercent(p, m_bRefDaily ? p : nCurrent);
}

void CProgressWnd::SetCurrentCount(int nCurrent, int nTotal, double dShare, int nPhase) {
  // Maps one phase of a longer job onto the whole bar. With a share of 25, phase 2 and 50 of 100
  // done, p is 12.5 + 50, cut to 62.
  int p = nTotal != 0 ? (int)((double)nCurrent / (double)nTotal * dShare + dShare * nPhase) : (int)(dShare * nPhase);
  if (nCurrent == 0) SetMaxCount(100);
  ShowPercent(p, p);
}

void CProgressWnd::SetWindowTextA(CString strText) {
  if (m_progress.m_hWnd) m_progress.SetWindowText(strText);
}

void CProgressWnd::OnCancelClicked() {
  // SendMessage returns only after the receiver has handled the cancel, so the handler must not
  // delete this object: DestroyWindow follows. The CWnd behind m_pNotifyWnd must still exist too.
  if (m_pNotifyWnd != nullptr && ::IsWindow(m_pNotifyWnd->m_hWnd)) m_pNotifyWnd->SendMessage(WM_TIV_PROGRESS_CANCEL, 0, 0);
  DestroyWindow();
}

void CProgressWnd::OnDestroy() {
  // A parent gets WM_DESTROY before its children are destroyed, so the bar can still take the
  // message and its stored position returns to 0.
  if (m_progress.m_hWnd) m_progress.SendMessage(PBM_SETPOS, 0);
  CWnd::OnDestroy();
}

}  // namespace widgetlegacy
