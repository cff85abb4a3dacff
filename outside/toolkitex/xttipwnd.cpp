// The tip window: a notice with a bold title and lines of text, shown without activation.
#include "toolkitex/xttipwnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTTipWindow, CWnd)

BEGIN_MESSAGE_MAP(CXTTipWindow, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEACTIVATE()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {
constexpr int kShadowDepth = 5;
const char kTipClass[] = "XTTipWindow";
}  // namespace

CXTTipWindow::CXTTipWindow()
    : m_sizeMargin(5, 3),
      m_nLineSpace(2),
      m_crBackColor(CXTAuxData::GetData().clrInfoBk),
      m_crTextColor(CXTAuxData::GetData().clrInfoText),
      m_dwTipStyle(TWS_XT_DROPSHADOW),
      m_nDelay(0),
      m_nEventID(1000),
      m_rcWindow(0, 0, 0, 0),
      m_rcShadow(0, 0, 0, 0),
      m_pParentWnd(nullptr) {}

CXTTipWindow::~CXTTipWindow() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CXTTipWindow::SetTipText(LPCSTR lpszTitle, LPCSTR lpszText, BOOL bRedraw) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  m_strTipText = lpszText ? lpszText : "";
  SplitLines();
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate();
}

void CXTTipWindow::SetTipColors(COLORREF clrBack, COLORREF clrText) {
  m_crBackColor = clrBack;
  m_crTextColor = clrText;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CXTTipWindow::SplitLines() {
  m_arStrings.RemoveAll();
  if (m_strTipText.Find('\n') < 0) return;
  int start = 0;
  for (;;) {
    int lf = m_strTipText.Find('\n', start);
    if (lf < 0) {
      m_arStrings.Add(m_strTipText.Mid(start));
      break;
    }
    CString line = m_strTipText.Mid(start, lf - start);
    line.TrimRight('\r');
    m_arStrings.Add(line);
    start = lf + 1;
  }
}

CSize CXTTipWindow::CalcTipSize(CDC* pDC) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CSize title(0, 0), text(0, 0);
  CFont* old = pDC->SelectObject(const_cast<CFont*>(&aux.fontBold));
  if (!m_strTitle.IsEmpty()) title = pDC->GetTextExtent(m_strTitle);
  pDC->SelectObject(const_cast<CFont*>(&aux.font));
  if (m_arStrings.GetSize() == 0) {
    if (!m_strTipText.IsEmpty()) text = pDC->GetTextExtent(m_strTipText);
  } else {
    for (INT_PTR i = 0; i < m_arStrings.GetSize(); ++i) {
      CSize s = pDC->GetTextExtent(m_arStrings[i].IsEmpty() ? CString(" ") : m_arStrings[i]);
      text.cx = std::max(text.cx, s.cx);
      text.cy += s.cy;
    }
  }
  pDC->SelectObject(old);
  CSize size(std::max(title.cx, text.cx) + 2 * m_sizeMargin.cx,
             (m_strTitle.IsEmpty() ? 0 : title.cy + m_nLineSpace) + 2 * m_sizeMargin.cy + text.cy);
  if (m_dwTipStyle & (TWS_XT_DROPSHADOW | TWS_XT_ALPHASHADOW)) size += CSize(kShadowDepth, kShadowDepth);
  return size;
}

BOOL CXTTipWindow::ShowTipWindow(const CPoint& point, CWnd* pParentWnd, DWORD dwTipStyle, UINT nDelay, bool bCenter) {
  SplitLines();
  m_pParentWnd = pParentWnd;
  m_dwTipStyle = dwTipStyle;
  if (::IsWindow(m_hWnd)) DestroyWindow();

  CSize size;
  {
    CWindowDC screen(nullptr);
    size = CalcTipSize(&screen);
  }
  CRect rect(point, size);
  if (bCenter) rect.OffsetRect(-size.cx / 2, 0);
  MONITORINFO mi{sizeof mi};
  if (::GetMonitorInfo(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &mi)) {
    CRect work = mi.rcWork;
    if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);
    if (rect.bottom > work.bottom) rect.OffsetRect(0, work.bottom - rect.bottom);
    if (rect.left < work.left) rect.OffsetRect(work.left - rect.left, 0);
    if (rect.top < work.top) rect.OffsetRect(0, work.top - rect.top);
  }
  m_rcWindow = rect;

  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), kTipClass, &wc)) {
    wc.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kTipClass;
    AfxRegisterClass(&wc);
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, "", WS_POPUP, rect,
                pParentWnd, 0))
    return FALSE;
  m_rcWindow.SetRect(0, 0, size.cx, size.cy);
  m_rcShadow.SetRectEmpty();
  if (m_dwTipStyle & (TWS_XT_DROPSHADOW | TWS_XT_ALPHASHADOW)) {
    m_rcShadow = m_rcWindow;
    m_rcShadow.left += kShadowDepth;
    m_rcShadow.top += kShadowDepth;
    m_rcWindow.right -= kShadowDepth;
    m_rcWindow.bottom -= kShadowDepth;
  }
  ShowWindow(SW_SHOWNOACTIVATE);
  m_nDelay = nDelay;
  if (nDelay) SetTimer(m_nEventID, nDelay, nullptr);
  return TRUE;
}

void CXTTipWindow::HideTipWindow() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CXTTipWindow::SnapBackground() {
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
  CRect wr;
  GetWindowRect(&wr);
  if (wr.IsRectEmpty()) return;
  CWindowDC screen(nullptr);
  CDC mem;
  if (!mem.CreateCompatibleDC(&screen) || !m_bmpBack.CreateCompatibleBitmap(&screen, wr.Width(), wr.Height())) return;
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  mem.BitBlt(0, 0, wr.Width(), wr.Height(), &screen, wr.left, wr.top, SRCCOPY);
  mem.SelectObject(old);
}

void CXTTipWindow::OnShowWindow(BOOL bShow, UINT nStatus) {
  // The screen under the window, before the window covers it, for the shadow.
  if (bShow) SnapBackground();
  CWnd::OnShowWindow(bShow, nStatus);
}

void CXTTipWindow::DrawShadowRect(CDC* pDC, const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  if (m_bmpBack.GetSafeHandle()) {
    CDC mem;
    if (mem.CreateCompatibleDC(pDC)) {
      CBitmap* old = mem.SelectObject(&m_bmpBack);
      pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
      mem.SelectObject(old);
    }
  } else {
    pDC->FillSolidRect(client, CXTAuxData::GetData().clr3DFace);
  }
  // The shadow shows right of and below the notice it lies under.
  int depth = std::max(1, std::min(rect.left, rect.top));
  CRect right(rect.right - depth, rect.top, rect.right, rect.bottom);
  CRect bottom(rect.left, rect.bottom - depth, rect.right - depth, rect.bottom);
  XTDrawShadow(pDC, right, TRUE, depth);
  XTDrawShadow(pDC, bottom, FALSE, depth);
}

void CXTTipWindow::DrawTip(CDC* pDC) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  if (!m_rcShadow.IsRectEmpty()) DrawShadowRect(pDC, m_rcShadow);
  pDC->FillSolidRect(m_rcWindow, m_crBackColor);
  if (m_dwTipStyle & TWS_XT_THICKBORDER) {
    pDC->Draw3dRect(m_rcWindow, RGB(0, 0, 0), RGB(0, 0, 0));
    CRect inner = m_rcWindow;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(inner, RGB(0, 0, 0), RGB(0, 0, 0));
  } else {
    pDC->Draw3dRect(m_rcWindow, aux.clr3DDkShadow, aux.clr3DDkShadow);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crTextColor);
  int y = m_rcWindow.top + m_sizeMargin.cy;
  int x = m_rcWindow.left + m_sizeMargin.cx;
  CFont* old = pDC->SelectObject(const_cast<CFont*>(&aux.fontBold));
  if (!m_strTitle.IsEmpty()) {
    pDC->TextOut(x, y, m_strTitle);
    y += pDC->GetTextExtent(m_strTitle).cy + m_nLineSpace;
  }
  pDC->SelectObject(const_cast<CFont*>(&aux.font));
  if (m_arStrings.GetSize() == 0) {
    pDC->TextOut(x, y, m_strTipText);
  } else {
    for (INT_PTR i = 0; i < m_arStrings.GetSize(); ++i) {
      pDC->TextOut(x, y, m_arStrings[i]);
      y += pDC->GetTextExtent(m_arStrings[i].IsEmpty() ? CString(" ") : m_arStrings[i]).cy;
    }
  }
  pDC->SelectObject(old);
}

void CXTTipWindow::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC mem(&dc, client);
  DrawTip(&mem);
}

BOOL CXTTipWindow::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTTipWindow::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nEventID) {
    KillTimer(m_nEventID);
    DestroyWindow();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CXTTipWindow::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  DestroyWindow();
}

void CXTTipWindow::OnLButtonDown(UINT, CPoint) { DestroyWindow(); }

int CXTTipWindow::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CXTTipWindow::OnDestroy() {
  if (m_nDelay) KillTimer(m_nEventID);
  CWnd::OnDestroy();
}

void CXTTipWindow::PostNcDestroy() {
  // The object belongs to its user and outlives its windows.
  CWnd::PostNcDestroy();
}
