// Drawn progress bars, the progress window and the progress dialog.
#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "platform/afxdlg.h"
#include "widgetplus/drawing.h"
#include "widgetplus/progress.h"

namespace {

// Fraction of a range; an empty or reversed range counts as nothing done.
double RangeFraction(int pos, int lower, int upper) {
  if (upper <= lower) return 0.0;
  return (double)(pos - lower) / (double)(upper - lower);
}

// Share of maximum as a fraction; 0 when there is no maximum.
double CountFraction(int current, int maximum) { return maximum == 0 ? 0.0 : (double)current / (double)maximum; }

CString FormatCaption(const CString& format, int value) {
  CString s;
  if (!format.IsEmpty()) s.Format(format, value);
  return s;
}

}  // namespace

// ---- CTextProgressCtrl ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTextProgressCtrl, CProgressCtrl)

CTextProgressCtrl::CTextProgressCtrl() : m_crText(CLR_DEFAULT), m_crBar(CLR_DEFAULT), m_crBk(CLR_DEFAULT) {}

CTextProgressCtrl::~CTextProgressCtrl() = default;

COLORREF CTextProgressCtrl::ReplaceColour(COLORREF& slot, COLORREF clr) {
  const COLORREF old = slot;
  slot = clr;
  if (::IsWindow(m_hWnd)) Invalidate();
  return old;
}

COLORREF CTextProgressCtrl::SetBarColour(COLORREF clr) { return ReplaceColour(m_crBar, clr); }

COLORREF CTextProgressCtrl::SetBgColour(COLORREF clr) { return ReplaceColour(m_crBk, clr); }

COLORREF CTextProgressCtrl::SetTextColour(COLORREF clr) { return ReplaceColour(m_crText, clr); }

void CTextProgressCtrl::SetShowText(BOOL bShow) {
  if (::IsWindow(m_hWnd) && m_bShowText != bShow) Invalidate();
  m_bShowText = bShow;
}

double CTextProgressCtrl::Fraction() const { return RangeFraction(m_nPos, m_nMin, m_nMax); }

int CTextProgressCtrl::BarLength(int nPos) const {
  if (!::IsWindow(m_hWnd)) return 0;
  CRect rc;
  GetClientRect(&rc);
  return (int)(RangeFraction(nPos, m_nMin, m_nMax) * rc.Width());
}

CString CTextProgressCtrl::CaptionText() const {
  if (!m_bShowText || m_nMin >= m_nMax) return CString();
  if (::IsWindow(m_hWnd) && (GetStyle() & PBS_VERTICAL)) return CString();
  if (!m_strText.IsEmpty()) return m_strText;
  CString s;
  s.Format("%d%%", (int)(Fraction() * 100.0));
  return s;
}

LRESULT CTextProgressCtrl::SetPosition(int nPos) {
  if (!::IsWindow(m_hWnd)) return -1;
  int old = m_nPos;
  m_nPos = nPos;
  int length = BarLength(nPos);
  if (length != m_nBarWidth) {
    m_nBarWidth = length;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return old;
}

LRESULT CTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
      return WindowProc(PBM_SETRANGE32, (WPARAM)(int)LOWORD(lParam), (LPARAM)(int)HIWORD(lParam));
    case PBM_SETRANGE32:
      m_nMin = (int)wParam;
      m_nMax = (int)lParam;
      return 1;
    case PBM_SETPOS:
      return SetPosition((int)wParam);
    case PBM_DELTAPOS:
      return SetPosition(m_nPos + (int)wParam);
    case PBM_SETSTEP: {
      int old = m_nStep;
      m_nStep = (int)wParam;
      return old;
    }
    case PBM_GETSTEP:
      return m_nStep;
    case PBM_STEPIT:
      return SetPosition(m_nPos + m_nStep);
    case PBM_GETRANGE:
      if (lParam) {
        PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam);
        range->iLow = m_nMin;
        range->iHigh = m_nMax;
      }
      return wParam ? m_nMin : m_nMax;
    case PBM_GETPOS:
      return m_nPos;
    case PBM_SETBARCOLOR:
      return (LRESULT)SetBarColour((COLORREF)lParam);
    case PBM_SETBKCOLOR:
      return (LRESULT)SetBgColour((COLORREF)lParam);
    case PBM_GETBARCOLOR:
      return (LRESULT)m_crBar;
    case PBM_GETBKCOLOR:
      return (LRESULT)m_crBk;
    case PBM_SETTEXTCOLOR:
      return (LRESULT)SetTextColour((COLORREF)lParam);
    case PBM_SETSHOWTEXT:
      SetShowText((BOOL)wParam);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = CProgressCtrl::WindowProc(message, wParam, lParam);
      const char* text = reinterpret_cast<const char*>(lParam);
      bool differs = text ? m_strText != text : !m_strText.IsEmpty();
      if (differs) {
        m_strText = text ? text : "";
        Invalidate();
      }
      return r;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = (int)wParam;
      if (!buffer || size <= 0) return 0;
      // Copy whole characters only, leaving room for the terminator.
      const char* src = m_strText;
      int n = 0;
      while (src[n]) {
        int step = (::IsDBCSLeadByte((BYTE)src[n]) && src[n + 1]) ? 2 : 1;
        if (n + step > size - 1) break;
        n += step;
      }
      std::memcpy(buffer, src, (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return m_strText.GetLength();
    case WM_SIZE: {
      LRESULT r = CProgressCtrl::WindowProc(message, wParam, lParam);
      m_nBarWidth = -1;
      return r;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return CProgressCtrl::WindowProc(message, wParam, lParam);
}

void CTextProgressCtrl::Paint() {
  CPaintDC paint(this);
  if (m_nMin >= m_nMax) return;
  const COLORREF bar = m_crBar == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : m_crBar;
  const COLORREF back = m_crBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_crBk;
  const double f = Fraction();
  CRect client;
  GetClientRect(&client);
  CMemDC dc(&paint);
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  CFont* oldFont = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;

  CRect barRect(client), restRect(client);
  const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
  if (vertical) {
    barRect.top = client.bottom - (int)(f * client.Height());
    restRect.bottom = barRect.top;
  } else {
    barRect.right = client.left + (int)(f * client.Width());
    restRect.left = barRect.right;
  }
  dc.FillSolidRect(&barRect, bar);
  dc.FillSolidRect(&restRect, back);

  CString caption = CaptionText();
  if (!vertical && !caption.IsEmpty()) {
    dc.SetBkMode(TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect textRect(client);
    int saved = dc.SaveDC();
    dc.IntersectClipRect(&barRect);
    dc.SetTextColor(m_crText == CLR_DEFAULT ? back : m_crText);
    dc.DrawText(caption, &textRect, format);
    dc.RestoreDC(saved);
    saved = dc.SaveDC();
    dc.IntersectClipRect(&restRect);
    dc.SetTextColor(m_crText == CLR_DEFAULT ? bar : m_crText);
    dc.DrawText(caption, &textRect, format);
    dc.RestoreDC(saved);
  }
  if (oldFont) dc.SelectObject(oldFont);
}

// ---- CColorTextProgress -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorTextProgress, CStatic)

BEGIN_MESSAGE_MAP(CColorTextProgress, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColorTextProgress::CColorTextProgress() : m_crBk(RGB(255, 255, 255)), m_crBar(RGB(0, 0, 128)) {}

CColorTextProgress::~CColorTextProgress() = default;

void CColorTextProgress::SetValue(int nCurrent, int nMax) {
  if (nMax <= 0 || nMax < nCurrent) return;
  if (nMax >= 100) {
    const int unit = nMax / 100;
    if (nCurrent % unit == 0) m_nPercent = nCurrent / unit;
  } else {
    m_nPercent = (int)((double)nCurrent / (double)nMax * 100.0);
  }
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CColorTextProgress::SetBkColor(COLORREF clr) {
  m_crBk = clr;
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

BOOL CColorTextProgress::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorTextProgress::OnPaint() {
  CPaintDC paint(this);
  GetClientRect(&m_rcClient);
  m_strPercent.Format("%d%%", m_nPercent);
  CMemDC dc(&paint, &m_rcClient);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  const bool enabled = IsWindowEnabled() != FALSE;
  dc.FillSolidRect(&m_rcClient, m_crBk);
  CBrush frame(RGB(112, 112, 112));
  dc.FrameRect(&m_rcClient, &frame);
  CRect inner(m_rcClient);
  inner.DeflateRect(2, 2);
  CRect barRect(inner);
  barRect.right = inner.left;
  const COLORREF barColour = enabled ? m_crBar : RGB(183, 183, 183);
  if (m_nPercent > 0) {
    barRect.right = inner.left + inner.Width() * std::min(m_nPercent, 100) / 100;
    dc.FillSolidRect(&barRect, barColour);
  }
  CRect restRect(inner);
  restRect.left = barRect.right;
  dc.SetBkMode(TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  int saved = dc.SaveDC();
  dc.IntersectClipRect(&barRect);
  dc.SetTextColor(enabled ? m_crBk : RGB(255, 255, 255));
  dc.DrawText(m_strPercent, &inner, format);
  dc.RestoreDC(saved);
  saved = dc.SaveDC();
  dc.IntersectClipRect(&restRect);
  dc.SetTextColor(barColour);
  dc.DrawText(m_strPercent, &inner, format);
  dc.RestoreDC(saved);
  if (oldFont) dc.SelectObject(oldFont);
}

// ---- CProgressWnd -----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CProgressWnd, CWnd)

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
  ON_BN_CLICKED(CProgressWnd::kCancelId, &CProgressWnd::OnCancel)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd() = default;

CProgressWnd::~CProgressWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

CString CProgressWnd::Caption(int nValue) const { return FormatCaption(m_strFormat, nValue); }

CRect CProgressWnd::ProgressRect(const CRect& rcWnd) {
  const CRect r(0, 0, rcWnd.Width(), rcWnd.Height());
  return CRect(r.left + 2, r.top + 2, r.right - 50, r.bottom - 4);
}

CRect CProgressWnd::ButtonRect(const CRect& rcWnd) {
  const CRect r(0, 0, rcWnd.Width(), rcWnd.Height());
  return CRect(r.right - 47, r.top + 2, r.right - 5, r.bottom - 4);
}

BOOL CProgressWnd::ResisterClass() {
  WNDCLASS wc{};
  HINSTANCE instance = AfxGetInstanceHandle();
  if (::GetClassInfo(instance, "ProgressWnd", &wc)) return TRUE;
  wc = WNDCLASS{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = "ProgressWnd";
  return AfxRegisterClass(&wc);
}

BOOL CProgressWnd::CreateCtrl(CWnd* pParent, const CString& strFormat, BOOL bChild) {
  m_bChild = bChild;
  ResisterClass();
  m_strFormat = strFormat;
  m_pOwnerWnd = bChild ? pParent : (pParent ? pParent->GetParent() : nullptr);
  const CRect& r = m_rcWnd;
  if (!CreateEx(0, "ProgressWnd", "", WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, r, pParent, 0)) return FALSE;
  m_progress.Create(WS_CHILD | WS_VISIBLE, ProgressRect(r), this, kProgressId);
  CString items, caption;
  if (items.LoadString(60534)) caption = ConvertStringTable(items, 5);
  if (caption.IsEmpty()) caption = "取消";
  m_btnCancel.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, ButtonRect(r), this, kCancelId);
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) m_btnCancel.SetFont(&font);
  m_btnCancel.SetXButtonStyle(2, TRUE);
  m_progress.SetWindowText(Caption(0));
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  BringWindowToTop();
  return TRUE;
}

void CProgressWnd::MoveWndSize(const CRect& rect) {
  m_rcWnd = rect;
  if (::IsWindow(m_progress.m_hWnd)) m_progress.MoveWindow(ProgressRect(rect));
  if (::IsWindow(m_btnCancel.m_hWnd)) m_btnCancel.MoveWindow(ButtonRect(rect));
}

void CProgressWnd::SetMaxCount(int nMax) {
  if (::IsWindow(m_progress.m_hWnd)) m_progress.SetRange32(0, nMax);
}

void CProgressWnd::SetCurrentCount(int nCurrent, int nMax) {
  const bool exists = ::IsWindow(m_progress.m_hWnd) != FALSE;
  const double r = CountFraction(nCurrent, nMax);
  int value;
  if (m_bRefDailyData) {
    if (exists) m_progress.SetRange32(0, 100);
    value = (int)(10.0 + 90.0 * r);
  } else {
    if (exists) m_progress.SetRange32(0, nMax);
    value = (int)(r * 100.0);
  }
  if (!exists) return;
  m_progress.SetWindowText(Caption(value));
  m_progress.SetPos(m_bRefDailyData ? value : nCurrent);
}

void CProgressWnd::SetCurrentCount(int nCurrent, int nMax, double dWeight, int nStage) {
  const int value = (int)(CountFraction(nCurrent, nMax) * dWeight + dWeight * nStage);
  if (!::IsWindow(m_progress.m_hWnd)) return;
  if (nCurrent == 0) m_progress.SetRange32(0, 100);
  m_progress.SetWindowText(Caption(value));
  m_progress.SetPos(value);
}

void CProgressWnd::SetWindowText(LPCSTR lpszText) {
  if (::IsWindow(m_progress.m_hWnd)) m_progress.SetWindowText(lpszText);
}

void CProgressWnd::OnCancel() {
  if (m_pOwnerWnd && ::IsWindow(m_pOwnerWnd->GetSafeHwnd())) m_pOwnerWnd->SendMessage(WM_TIV_PROGRESS_CANCEL, 0, 0);
  DestroyWindow();
}

void CProgressWnd::OnDestroy() {
  if (::IsWindow(m_progress.m_hWnd)) m_progress.SetPos(0);
  CWnd::OnDestroy();
}

// ---- CProgressDlg -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CProgressDlg, CDialog)

CProgressDlg::CProgressDlg(CWnd* pParent) : CDialog(IDD, pParent), m_pParent(pParent) {}

CProgressDlg::CProgressDlg(const CString& strFormat, CWnd* pParent)
    : CDialog(IDD, pParent), m_strFormat(strFormat), m_pParent(pParent) {}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kProgressId, m_progress);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pParent) {
    CWinApp* app = AfxGetApp();
    m_pParent = app ? app->m_pMainWnd : nullptr;
  }
  m_progress.SetPos(0);
  return TRUE;
}

void CProgressDlg::SetMaxCount(int nMax) {
  if (::IsWindow(m_progress.m_hWnd)) m_progress.SetRange32(0, nMax);
}

void CProgressDlg::SetCurrentCount(int nCurrent, int nMax) {
  if (!::IsWindow(m_progress.m_hWnd)) return;
  if (nCurrent == 0) m_progress.SetRange32(0, nMax);
  m_progress.SetWindowText(FormatCaption(m_strFormat, (int)(CountFraction(nCurrent, nMax) * 100.0)));
  m_progress.SetPos(nCurrent);
}

void CProgressDlg::DestroyDlg() {
  if (::IsWindow(m_progress.m_hWnd)) m_progress.SetPos(0);
  if (::IsWindow(m_hWnd)) EndDialog(IDOK);
}
