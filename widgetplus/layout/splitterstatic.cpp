// CSplitterStaticWnd: two existing windows split by a draggable bar whose position is
// kept in the application's profile per control identifier.
#include <cstdio>

#include "basekit/basekit.h"
#include "widgetplus/layout.h"

namespace {

const char kClassName[] = "SplitterSimpleWnd";
const char kVertSection[] = "splt\\init_v";
const char kHorizSection[] = "splt\\init_h";
const char kVertEntry[] = "VertSplitPos";
const char kHorizEntry[] = "HorizSplitPos";

int ProfileInt(LPCSTR section, LPCSTR entry, int def) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, entry, def)) : def;
}

void WriteProfile(LPCSTR section, LPCSTR entry, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, entry, value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterStaticWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CSplitterStaticWnd::OnSkinChanged)
END_MESSAGE_MAP()

CSplitterStaticWnd::CSplitterStaticWnd() : m_clr(TIV_AFX_DATA::GetData().clrSubBack) { ResisterClass(); }

CSplitterStaticWnd::~CSplitterStaticWnd() = default;

BOOL CSplitterStaticWnd::ResisterClass() {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(hInst, kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

CString CSplitterStaticWnd::SectionName(LPCSTR lpszBase) const {
  CString s;
  s.Format("%s%d", lpszBase, static_cast<int>(m_nID));
  return s;
}

BOOL CSplitterStaticWnd::Create(DWORD dwStyle, CWnd* pParentWnd, CWnd* pFirst, CWnd* pSecond, UINT nID,
                                const RECT& rect, UINT nFirstMin, UINT nSecondMin) {
  m_nID = nID;
  if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, kClassName, "", dwStyle, rect, pParentWnd, nID)) return 0;
  for (CWnd* pane : {pFirst, pSecond}) {
    if (!pane || !pane->m_hWnd) continue;
    pane->SetParent(this);
    ::SetWindowLongPtr(pane->m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pParentWnd ? pParentWnd->m_hWnd : nullptr));
  }
  if (nSecondMin == 0) nSecondMin = nFirstMin;
  m_nMinLeft = m_nMinTop = nFirstMin;
  m_nMinRight = m_nMinBottom = nSecondMin;
  if (dwStyle & 1)
    InitVertSplitter(this, pFirst, pSecond, nFirstMin, nSecondMin);
  else if (dwStyle & 2)
    InitHorizSplitter(this, pFirst, pSecond, nFirstMin, nSecondMin);
  return 1;
}

UINT CSplitterStaticWnd::GetSplitterStyle() const { return m_bVert ? 1 : (m_bHoriz ? 2 : 0); }

int CSplitterStaticWnd::GetSplitterPos() const {
  if (m_bVert) return m_rcLeft.right;
  if (m_bHoriz) return m_rcBottom.top;
  return 0;
}

void CSplitterStaticWnd::FillWith(CWnd* pShown, CWnd* pHidden) {
  if (pHidden && pHidden->m_hWnd) pHidden->ShowWindow(SW_HIDE);
  if (pShown && pShown->m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    pShown->MoveWindow(&rc);
  }
}

// ---- Placement -------------------------------------------------------------------------

void CSplitterStaticWnd::MoveVertPanes(CPoint pt) {
  CRect rc;
  GetClientRect(&rc);
  const int u = pt.x;
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  m_rcVertBar.SetRect(u - m_nGap, rc.top, u + m_nGap, rc.bottom);
  if (m_pLeft) {
    m_rcLeft.SetRect(rc.left, rc.top, u - halfGap, rc.bottom);
    if (m_pLeft->m_hWnd) {
      m_pLeft->MoveWindow(&m_rcLeft);
      m_pLeft->Invalidate();
    }
  }
  if (m_pRight) {
    m_rcRight.SetRect(m_rcLeft.right + m_nGap, rc.top, rc.right, rc.bottom);
    if (m_pRight->m_hWnd) m_pRight->MoveWindow(&m_rcRight);
  }
}

void CSplitterStaticWnd::MoveHorizPanes(CPoint pt) {
  CRect rc;
  GetClientRect(&rc);
  const int v = pt.y;
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  m_rcHorizBar.SetRect(0, v - m_nGap, rc.right, v + m_nGap);
  if (m_pBottom) {
    m_rcBottom.SetRect(rc.left, m_bTopHidden ? rc.top : v + halfGap, rc.right, rc.bottom);
    if (m_pBottom->m_hWnd) m_pBottom->MoveWindow(&m_rcBottom);
  }
  if (m_pTop) {
    if (m_bTopHidden)
      m_rcTop.SetRect(rc.left, rc.top, rc.right, rc.top);
    else
      m_rcTop.SetRect(rc.left, rc.top, rc.right, m_rcBottom.top - m_nGap);
    if (m_pTop->m_hWnd) m_pTop->MoveWindow(&m_rcTop);
  }
}

void CSplitterStaticWnd::SetVertConstraint(CPoint& pt) {
  CRect rc;
  GetClientRect(&rc);
  if (pt.x > rc.right - static_cast<int>(m_nMinRight)) pt.x = rc.right - static_cast<int>(m_nMinRight);
  if (pt.x < rc.left + static_cast<int>(m_nMinLeft)) pt.x = rc.left + static_cast<int>(m_nMinLeft);
}

void CSplitterStaticWnd::SetHorizConstraint(CPoint& pt) {
  CRect rc;
  GetClientRect(&rc);
  if (pt.y > rc.bottom - static_cast<int>(m_nMinBottom)) pt.y = rc.bottom - static_cast<int>(m_nMinBottom);
  if (pt.y < rc.top + static_cast<int>(m_nMinTop)) pt.y = rc.top + static_cast<int>(m_nMinTop);
}

// ---- Set-up ----------------------------------------------------------------------------

void CSplitterStaticWnd::InitVertSplitter(CWnd* pOwner, CWnd* pLeft, CWnd* pRight, UINT nMinLeft, UINT nMinRight) {
  m_pOwner = pOwner;
  m_pLeft = pLeft;
  m_pRight = pRight;
  m_nMinLeft = nMinLeft;
  m_nMinRight = nMinRight;
  m_bVert = 1;
  m_bHoriz = 0;

  CRect rc;
  GetClientRect(&rc);
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  // A stored position from a larger window (or a broken one) is brought inside the
  // minimums of this one.
  CPoint p(ProfileInt(SectionName(kVertSection), kVertEntry, 2 * static_cast<int>(nMinLeft)) + halfGap, 0);
  SetVertConstraint(p);
  p.x -= halfGap;
  m_rcLeft.SetRect(rc.left, rc.top, p.x, rc.bottom);

  for (int step = 0; step < 2; ++step) {
    const BOOL hidden = step == 0 ? m_bRightHidden : m_bLeftHidden;
    if (!hidden) {
      MoveVertPanes(CPoint(m_rcLeft.right + halfGap, 0));
      m_nLeftWidth = m_rcLeft.Width();
    } else if (step == 0 && m_pLeft) {
      FillWith(m_pLeft, m_pRight);
    } else if (step == 1 && m_pRight) {
      FillWith(m_pRight, m_pLeft);
    }
  }
}

void CSplitterStaticWnd::InitHorizSplitter(CWnd* pOwner, CWnd* pTop, CWnd* pBottom, UINT nMinTop, UINT nMinBottom) {
  m_pOwner = pOwner;
  m_pTop = pTop;
  m_pBottom = pBottom;
  m_nMinTop = nMinTop;
  m_nMinBottom = nMinBottom;
  m_bHoriz = 1;
  m_bVert = 0;

  CRect rc;
  GetClientRect(&rc);
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  m_nBottomHeight = ProfileInt(SectionName(kHorizSection), kHorizEntry, 2 * static_cast<int>(nMinBottom));
  if (!m_bBottomHidden) {
    CPoint v(0, rc.bottom - halfGap - m_nBottomHeight);
    SetHorizConstraint(v);
    MoveHorizPanes(v);
    m_nBottomHeight = m_rcBottom.Height();
  } else if (m_pTop) {
    FillWith(m_pTop, m_pBottom);
  }
}

void CSplitterStaticWnd::SetSplitterPos(int nPos) {
  CRect rc;
  GetClientRect(&rc);
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  if (m_bVert) {
    m_rcLeft.SetRect(rc.left, rc.top, nPos, rc.bottom);
    if (!m_bRightHidden) {
      MoveVertPanes(CPoint(nPos + halfGap, 0));
      m_nLeftWidth = m_rcLeft.Width();
    } else if (m_pLeft) {
      FillWith(m_pLeft, m_pRight);
    }
  } else if (m_bHoriz) {
    m_rcBottom.SetRect(rc.left, nPos, rc.right, rc.bottom);
    m_nBottomHeight = m_rcBottom.Height();
    if (!m_bBottomHidden)
      MoveHorizPanes(CPoint(0, nPos - halfGap));
    else if (m_pTop)
      FillWith(m_pTop, m_pBottom);
  }
}

// ---- Hiding and showing ------------------------------------------------------------------

void CSplitterStaticWnd::HideRightPane() {
  if (!m_bVert || m_bRightHidden || !m_pLeft) return;
  m_bRightHidden = 1;
  m_rcVertBar.SetRectEmpty();
  FillWith(m_pLeft, m_pRight);
}

void CSplitterStaticWnd::HideLeftPane() {
  if (!m_bVert || m_bLeftHidden || !m_pRight) return;
  m_bLeftHidden = 1;
  m_rcVertBar.SetRectEmpty();
  FillWith(m_pRight, m_pLeft);
}

void CSplitterStaticWnd::ShowRightPane() {
  if (!m_bVert) return;
  m_bRightHidden = 0;
  m_nLeftWidth = m_rcLeft.Width();
  MoveVertPanes(CPoint(m_rcLeft.right + static_cast<int>(static_cast<unsigned>(m_nGap) / 2u), 0));
  if (m_pRight && m_pRight->m_hWnd) m_pRight->ShowWindow(SW_SHOW);
}

void CSplitterStaticWnd::ShowLeftPane() {
  if (!m_bVert) return;
  m_bLeftHidden = 0;
  m_nLeftWidth = m_rcLeft.Width();
  MoveVertPanes(CPoint(m_rcLeft.right + static_cast<int>(static_cast<unsigned>(m_nGap) / 2u), 0));
  if (m_pLeft && m_pLeft->m_hWnd) m_pLeft->ShowWindow(SW_SHOW);
}

void CSplitterStaticWnd::HideBottomPane() {
  if (!m_bHoriz || m_bBottomHidden || !m_pBottom) return;
  m_bBottomHidden = 1;
  m_rcHorizBar.SetRectEmpty();
  FillWith(m_pTop, m_pBottom);
}

void CSplitterStaticWnd::HideTopPane() {
  if (!m_bHoriz || m_bTopHidden || !m_pBottom) return;
  m_bTopHidden = 1;
  m_rcHorizBar.SetRectEmpty();
  FillWith(m_pBottom, m_pTop);
}

void CSplitterStaticWnd::ShowBottomPane() {
  if (!m_bHoriz) return;
  m_bBottomHidden = 0;
  if (!m_rcBottom.IsRectEmpty()) m_nBottomHeight = m_rcBottom.Height();
  CRect rc;
  GetClientRect(&rc);
  MoveHorizPanes(CPoint(0, rc.bottom - static_cast<int>(static_cast<unsigned>(m_nGap) / 2u) - m_nBottomHeight));
  if (m_pBottom && m_pBottom->m_hWnd) m_pBottom->ShowWindow(SW_SHOW);
}

void CSplitterStaticWnd::ShowTopPane() {
  if (!m_bHoriz) return;
  m_bTopHidden = 0;
  if (!m_rcTop.IsRectEmpty()) m_nBottomHeight = m_rcBottom.Height();
  CRect rc;
  GetClientRect(&rc);
  MoveHorizPanes(CPoint(0, rc.bottom - static_cast<int>(static_cast<unsigned>(m_nGap) / 2u) - m_nBottomHeight));
  if (m_pTop && m_pTop->m_hWnd) m_pTop->ShowWindow(SW_SHOW);
}

// ---- Switching direction -------------------------------------------------------------------

void CSplitterStaticWnd::MakeVertSplitter() {
  if (m_bVert) return;
  if (!m_pLeft && !m_pRight) {
    InitVertSplitter(m_pOwner, m_pTop, m_pBottom, m_nMinLeft, m_nMinRight);
    return;
  }
  if (!m_pLeft || !m_pRight || m_rcLeft.IsRectEmpty()) return;
  m_bHoriz = 0;
  m_bVert = 1;
  m_pLeft = m_pTop;
  m_pRight = m_pBottom;
  m_nLeftWidth = m_rcLeft.Width();
  MoveVertPanes(CPoint(m_rcLeft.right + static_cast<int>(static_cast<unsigned>(m_nGap) / 2u), 0));
}

void CSplitterStaticWnd::MakeHorizSplitter() {
  if (m_bHoriz) return;
  if (!m_pTop && !m_pBottom) {
    InitHorizSplitter(m_pOwner, m_pLeft, m_pRight, m_nMinTop, m_nMinBottom);
    return;
  }
  if (!m_pTop || !m_pBottom || m_rcBottom.IsRectEmpty()) return;
  m_bHoriz = 1;
  m_bVert = 0;
  CRect rc;
  GetClientRect(&rc);
  CPoint v(0, rc.bottom - static_cast<int>(static_cast<unsigned>(m_nGap) / 2u) - m_nBottomHeight);
  SetHorizConstraint(v);
  m_nBottomHeight = m_rcBottom.Height();
  if (!m_bBottomHidden) MoveHorizPanes(v);
}

// ---- Colours and painting -------------------------------------------------------------------

void CSplitterStaticWnd::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  m_clr = nArea == 1 ? data.clrScreenBack : data.clrSubBack;
  if (m_hWnd) Invalidate();
}

LRESULT CSplitterStaticWnd::OnBroadCastChangeColor(WPARAM wParam, LPARAM) {
  if (wParam) m_nDesignArea = static_cast<int>(wParam);
  SetDesignArea(m_nDesignArea);
  return 0;
}

LRESULT CSplitterStaticWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) { return OnBroadCastChangeColor(wParam, lParam); }

void CSplitterStaticWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clr);
}

void CSplitterStaticWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  const int halfGap = static_cast<int>(static_cast<unsigned>(m_nGap) / 2u);
  if (m_bVert) {
    if (!m_bRightHidden && !m_bLeftHidden) {
      MoveVertPanes(CPoint(halfGap + m_nLeftWidth, 0));
      if (m_rcRight.Width() < static_cast<int>(m_nMinRight))
        MoveVertPanes(CPoint(m_rcRight.right - static_cast<int>(m_nMinRight), 0));
    } else if (m_bRightHidden) {
      FillWith(m_pLeft, nullptr);
    } else {
      FillWith(m_pRight, nullptr);
    }
  } else if (m_bHoriz) {
    if (m_bBottomHidden) {
      if (m_pTop) FillWith(m_pTop, nullptr);
    } else {
      CPoint v(0, halfGap + m_rcTop.Height());
      SetHorizConstraint(v);
      MoveHorizPanes(v);
    }
  }
}

void CSplitterStaticWnd::OnDestroy() {
  CWnd::OnDestroy();
  if (!m_rcLeft.IsRectEmpty()) WriteProfile(SectionName(kVertSection), kVertEntry, m_rcLeft.right);
  if (!m_rcBottom.IsRectEmpty()) WriteProfile(SectionName(kHorizSection), kHorizEntry, m_rcBottom.Height());
}

// ---- Dragging ------------------------------------------------------------------------------

void CSplitterStaticWnd::DrawVertBar() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CWindowDC dc(parent);
  CRect rc = m_rcVertDrag, rcParent;
  parent->GetWindowRect(&rcParent);
  rc.OffsetRect(-rcParent.left, -rcParent.top);
  OnDrawVertBar(&dc, rc);
}

void CSplitterStaticWnd::DrawHorizBar() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CWindowDC dc(parent);
  CRect rc = m_rcHorizDrag, rcParent;
  parent->GetWindowRect(&rcParent);
  rc.OffsetRect(-rcParent.left, -rcParent.top);
  OnDrawHorizBar(&dc, rc);
}

void CSplitterStaticWnd::OnDrawVertBar(CDC* pDC, CRect rect) {
  CBrush brush(m_clr);
  CBrush* old = pDC->SelectObject(&brush);
  pDC->PatBlt(m_rcVertBar.left + rect.left + m_nGap, rect.top, m_nGap, rect.Height(), PATINVERT);
  pDC->SelectObject(old);
}

void CSplitterStaticWnd::OnDrawHorizBar(CDC* pDC, CRect rect) {
  CBrush brush(m_clr);
  CBrush* old = pDC->SelectObject(&brush);
  pDC->PatBlt(rect.left, static_cast<int>(static_cast<unsigned>(m_nGap) / 2u) + m_rcHorizBar.top + rect.top,
              rect.Width(), m_nGap, PATINVERT);
  pDC->SelectObject(old);
}

void CSplitterStaticWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bVert && m_rcVertBar.PtInRect(point)) {
    GetWindowRect(&m_rcVertDrag);
    m_ptVertStart = m_ptVertLast = MakePtVert(point);
    m_bVertDragging = 1;
    DrawVertBar();
    SetCapture();
    CWnd* old = SetFocus();
    m_hFocusVert = old ? old->m_hWnd : nullptr;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    m_bVertArmed = 1;
  } else if (m_bHoriz && m_rcHorizBar.PtInRect(point)) {
    GetWindowRect(&m_rcHorizDrag);
    m_ptHorizStart = m_ptHorizLast = MakePtHoriz(point);
    m_bHorizDragging = 1;
    DrawHorizBar();
    SetCapture();
    CWnd* old = SetFocus();
    m_hFocusHoriz = old ? old->m_hWnd : nullptr;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    m_bHorizArmed = 1;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterStaticWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bVert) {
    if (m_rcVertBar.PtInRect(point)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    if (m_bVertDragging) {
      DrawVertBar();
      SetVertConstraint(point);
      point = MakePtVert(point);
      m_rcVertDrag.OffsetRect(point.x - m_ptVertLast.x, 0);
      DrawVertBar();
      m_ptVertLast = point;
    }
  } else if (m_bHoriz) {
    if (m_rcHorizBar.PtInRect(point)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    if (m_bHorizDragging) {
      DrawHorizBar();
      SetHorizConstraint(point);
      point = MakePtHoriz(point);
      m_rcHorizDrag.OffsetRect(0, point.y - m_ptHorizLast.y);
      DrawHorizBar();
      m_ptHorizLast = point;
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CSplitterStaticWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bVertDragging && m_bVertArmed) {
    SetVertConstraint(point);
    point = MakePtVert(point);
    DrawVertBar();
    m_bVertDragging = 0;
    MoveVertPanes(point);
    m_bVertArmed = 0;
    m_nLeftWidth = m_rcLeft.Width();
    ReleaseCapture();
  } else if (m_bHorizDragging && m_bHorizArmed) {
    SetHorizConstraint(point);
    point = MakePtHoriz(point);
    DrawHorizBar();
    m_bHorizDragging = 0;
    MoveHorizPanes(point);
    m_bHorizArmed = 0;
    m_nBottomHeight = m_rcBottom.Height();
    ReleaseCapture();
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterStaticWnd::CancelVertDrag() {
  if (!m_bVertDragging) return;
  DrawVertBar();
  ReleaseCapture();
  if (m_hFocusVert && ::IsWindow(m_hFocusVert)) ::SetFocus(m_hFocusVert);
  m_bVertDragging = 0;
  m_bVertArmed = 0;
}

void CSplitterStaticWnd::CancelHorizDrag() {
  if (!m_bHorizDragging) return;
  DrawHorizBar();
  ReleaseCapture();
  if (m_hFocusHoriz && ::IsWindow(m_hFocusHoriz)) ::SetFocus(m_hFocusHoriz);
  m_bHorizDragging = 0;
  m_bHorizArmed = 0;
}

BOOL CSplitterStaticWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    if (m_bVertDragging) {
      CancelVertDrag();
      return TRUE;
    }
    if (m_bHorizDragging) {
      CancelHorizDrag();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}
