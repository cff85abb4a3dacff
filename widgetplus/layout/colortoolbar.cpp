// The colour tool bar: a strip of controls on the screen's background colour that passes
// skin changes on to the controls it holds.
#include "basekit/kitdata.h"
#include "widgetplus/layout.h"

IMPLEMENT_DYNAMIC(CColorToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CColorToolBar, CToolBar)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CColorToolBar::OnBroadCastChangeColor)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CColorToolBar::OnIdleUpdateCmdUI)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColorToolBar::CColorToolBar() : m_nDesignArea(0) {}
CColorToolBar::~CColorToolBar() = default;

void CColorToolBar::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  if (::IsWindow(m_hWnd)) Invalidate();
}

LRESULT CColorToolBar::OnBroadCastChangeColor(WPARAM wParam, LPARAM) {
  // Zero keeps the current area and just repaints.
  if (wParam != 0) m_nDesignArea = static_cast<int>(wParam);
  Invalidate();
  return 1;
}

// Sets the bar's own area first, then sends it to all nested child windows that have a permanent
// MFC object.
void CColorToolBar::OnSubControlChangeColor(int nArea) {
  SetDesignArea(nArea);
  if (::IsWindow(m_hWnd)) SendMessageToDescendants(WM_TIV_SKIN_CHANGED, static_cast<WPARAM>(nArea), 0, TRUE, TRUE);
}

// Reserves room for a child control by turning the button nID into a separator, whose last
// argument is its width in pixels. For 100 by 20 the separator is 101 wide and the result runs
// from its left edge for 100 pixels, from top 2 to bottom 22. An unknown ID gives an empty
// rectangle.
CRect CColorToolBar::InsertControl(int nWidth, int nHeight, UINT nID) {
  const int index = CommandToIndex(nID);
  if (index < 0) return CRect(0, 0, 0, 0);
  SetButtonInfo(index, nID, TBBS_SEPARATOR, nWidth + 1);
  CRect rect;
  GetItemRect(index, &rect);
  rect.right = rect.left + nWidth;
  rect.top = 2;
  rect.bottom = nHeight + 2;
  return rect;
}

// Fills the background and leaves out the base's painting, so no buttons are drawn.
void CColorToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

BOOL CColorToolBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

LRESULT CColorToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // Tests the bar's own visible bit; a hidden bar skips the update work.
  if (GetStyle() & WS_VISIBLE) {
    if (CWnd* parent = GetParent())
      OnUpdateCmdUI(static_cast<CFrameWnd*>(parent), static_cast<BOOL>(wParam));
  }
  return 0;
}

void CColorToolBar::OnSize(UINT, int, int) {}
