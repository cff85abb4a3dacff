// The toolkit's control bars: the bar base, the tool bar and the status bar.
#include "toolkitex/xtbars.h"

#include <algorithm>

// ---- Bar base ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTControlBar, CWnd)

BEGIN_MESSAGE_MAP(CXTControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, &CXTControlBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CXTControlBar::OnIdleUpdateCmdUI)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTControlBar::CXTControlBar()
    : m_dwStyle(0), m_cxLeftBorder(2), m_cyTopBorder(2), m_cxRightBorder(2), m_cyBottomBorder(2) {}

CXTControlBar::~CXTControlBar() = default;

void CXTControlBar::SetBarStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CXTControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

BOOL CXTControlBar::CreateBar(LPCSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The bar styles stay with the object; the window keeps its window styles.
  m_dwStyle = dwStyle & (0xFFFF | CBRS_GRIPPER);
  DWORD wndStyle = (dwStyle & 0xFFFF0000) & ~static_cast<DWORD>(CBRS_GRIPPER);
  LPCSTR cls = lpszClass ? lpszClass
                         : AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               ::GetSysColorBrush(COLOR_BTNFACE));
  return CWnd::Create(cls, nullptr, wndStyle | WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CWnd* CXTControlBar::CommandTarget() const {
  CWnd* owner = GetOwner();
  if (owner && owner != GetParent()) return owner;
  CFrameWnd* frame = GetParentFrame();
  if (frame) return frame;
  return GetParent();
}

CSize CXTControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
  if (bStretch) {
    if (bHorz)
      size.cx = 32767;
    else
      size.cy = 32767;
  }
  return size;
}

void CXTControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CXTControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  if (m_dwStyle & CBRS_BORDER_TOP) {
    pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, aux.clr3DHilight);
    rect.top += 1;
  }
  if (m_dwStyle & CBRS_BORDER_BOTTOM) {
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, aux.clr3DShadow);
    rect.bottom -= 1;
  }
  if (m_dwStyle & CBRS_BORDER_LEFT) {
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), aux.clr3DHilight);
    rect.left += 1;
  }
  if (m_dwStyle & CBRS_BORDER_RIGHT) {
    pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), aux.clr3DShadow);
    rect.right -= 1;
  }
}

LRESULT CXTControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
  BOOL horz = IsHorizontal();
  CSize size = CalcFixedLayout(layout->bStretch, horz);
  CRect rect = layout->rect;
  CRect avail = layout->rect;
  if (m_dwStyle & CBRS_ALIGN_TOP) {
    size.cy = std::min<LONG>(size.cy, avail.Height());
    rect.bottom = rect.top + size.cy;
    layout->rect.top += size.cy;
  } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
    size.cy = std::min<LONG>(size.cy, avail.Height());
    rect.top = rect.bottom - size.cy;
    layout->rect.bottom -= size.cy;
  } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
    size.cx = std::min<LONG>(size.cx, avail.Width());
    rect.right = rect.left + size.cx;
    layout->rect.left += size.cx;
  } else if (m_dwStyle & CBRS_ALIGN_RIGHT) {
    size.cx = std::min<LONG>(size.cx, avail.Width());
    rect.left = rect.right - size.cx;
    layout->rect.right -= size.cx;
  } else {
    return 0;
  }
  if (layout->hDWP)
    layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOACTIVATE | SWP_NOZORDER);
  return 0;
}

LRESULT CXTControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* target = CommandTarget();
  // Only the command-target side of the frame is used.
  if (target) OnUpdateCmdUI(static_cast<CFrameWnd*>(target), static_cast<BOOL>(wParam));
  return 0;
}

BOOL CXTControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, CXTAuxData::GetData().clr3DFace);
  return TRUE;
}

BOOL CXTControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Commands of controls on the bar go to the bar's command target.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  CWnd* target = CommandTarget();
  if (target && target != this && ::IsWindow(target->GetSafeHwnd())) {
    target->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CXTControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  CWnd* target = CommandTarget();
  if (target && target != this && ::IsWindow(target->GetSafeHwnd())) {
    LRESULT r = target->SendMessage(WM_NOTIFY, wParam, lParam);
    if (pResult) *pResult = r;
    return TRUE;
  }
  return FALSE;
}

// ---- Tool bar --------------------------------------------------------------------------------------

namespace {

// The state of one tool-bar button as the command handlers set it.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CXTToolBar* bar) : m_bar(bar) {}
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex));
    UINT now = bOn ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
    if (!bOn) now &= ~TBBS_PRESSED;
    if (now != style) m_bar->SetButtonStyle(static_cast<int>(m_nIndex), now);
  }
  void SetCheck(int nCheck) override {
    UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex));
    UINT now = style & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1) now |= TBBS_CHECKED;
    if (nCheck == 2) now |= TBBS_INDETERMINATE;
    if (now != style) m_bar->SetButtonStyle(static_cast<int>(m_nIndex), now | TBBS_CHECKBOX);
  }
  void SetText(LPCSTR) override {}

 private:
  CXTToolBar* m_bar;
};

}  // namespace

IMPLEMENT_DYNAMIC(CXTToolBar, CXTControlBar)

BEGIN_MESSAGE_MAP(CXTToolBar, CXTControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CXTToolBar::CXTToolBar()
    : m_sizeButton(23, 22), m_sizeImage(16, 15), m_dwCtrlStyle(0), m_nHot(-1), m_nPressed(-1), m_bTracking(FALSE) {}

CXTToolBar::~CXTToolBar() = default;

BOOL CXTToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CXTToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  m_dwCtrlStyle = dwCtrlStyle;
  SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
  return CreateBar(nullptr, pParentWnd, dwStyle, nID);
}

BOOL CXTToolBar::LoadBitmap(UINT nIDResource) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(nIDResource)) return FALSE;
  return SetBitmap(static_cast<HBITMAP>(bmp.GetSafeHandle()));
}

BOOL CXTToolBar::SetBitmap(HBITMAP hbmImageWell) {
  if (!hbmImageWell) return FALSE;
  if (m_images.GetSafeHandle()) m_images.DeleteImageList();
  BITMAP bm{};
  ::GetObject(hbmImageWell, sizeof bm, &bm);
  int count = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
  if (!m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, std::max(count, 1), 4)) return FALSE;
  m_images.Add(CBitmap::FromHandle(hbmImageWell), RGB(192, 192, 192));
  if (::IsWindow(m_hWnd)) Invalidate();
  return TRUE;
}

void CXTToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  Layout();
}

BOOL CXTToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  m_buttons.RemoveAll();
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    UINT id = lpIDArray ? lpIDArray[i] : 0;
    if (id == ID_SEPARATOR)
      m_buttons.Add(XT_TOOLBUTTON{0, TBBS_SEPARATOR, 6});
    else
      m_buttons.Add(XT_TOOLBUTTON{id, TBBS_BUTTON, image++});
  }
  Layout();
  return TRUE;
}

int CXTToolBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_buttons[i].nID == nIDFind) return i;
  return -1;
}

UINT CXTToolBar::GetItemID(int nIndex) const { return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].nID : 0; }

void CXTToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = nIndex >= 0 && nIndex < m_rects.GetSize() ? m_rects[nIndex] : CRect(0, 0, 0, 0);
}

UINT CXTToolBar::GetButtonStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].nStyle : 0;
}

void CXTToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  BOOL relayout = (m_buttons[nIndex].nStyle ^ nStyle) & (TBBS_SEPARATOR | TBBS_HIDDEN);
  m_buttons[nIndex].nStyle = nStyle;
  if (relayout)
    Layout();
  else if (::IsWindow(m_hWnd) && nIndex < m_rects.GetSize())
    InvalidateRect(&m_rects[nIndex]);
}

void CXTToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = nStyle = 0;
    iImage = 0;
    return;
  }
  nID = m_buttons[nIndex].nID;
  nStyle = m_buttons[nIndex].nStyle;
  iImage = m_buttons[nIndex].iImage;
}

void CXTToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  m_buttons[nIndex] = XT_TOOLBUTTON{nID, nStyle, iImage};
  Layout();
}

void CXTToolBar::Layout() {
  m_rects.SetSize(GetCount());
  int x = m_cxLeftBorder;
  int top = m_cyTopBorder;
  for (int i = 0; i < GetCount(); ++i) {
    const XT_TOOLBUTTON& b = m_buttons[i];
    if (b.nStyle & TBBS_HIDDEN) {
      m_rects[i] = CRect(x, top, x, top + m_sizeButton.cy);
      continue;
    }
    int w = (b.nStyle & TBBS_SEPARATOR) ? b.iImage : m_sizeButton.cx;
    m_rects[i] = CRect(x, top, x + w, top + m_sizeButton.cy);
    x += w;
  }
  if (::IsWindow(m_hWnd)) Invalidate();
}

int CXTToolBar::HitTestButton(CPoint point) const {
  for (int i = 0; i < GetCount() && i < m_rects.GetSize(); ++i)
    if (!(m_buttons[i].nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN)) && m_rects[i].PtInRect(point)) return i;
  return -1;
}

CSize CXTToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  int width = m_cxLeftBorder + m_cxRightBorder;
  for (int i = 0; i < GetCount(); ++i)
    if (!(m_buttons[i].nStyle & TBBS_HIDDEN))
      width += (m_buttons[i].nStyle & TBBS_SEPARATOR) ? m_buttons[i].iImage : m_sizeButton.cx;
  CSize size(width, m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder);
  if (m_dwStyle & (CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM)) size.cy += 2;
  if (bStretch && bHorz) size.cx = 32767;
  return size;
}

void CXTToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state(this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    if (m_buttons[i].nStyle & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_buttons[i].nID;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

void CXTToolBar::DrawButton(CDC* pDC, int nIndex, const CRect& rect) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  const XT_TOOLBUTTON& b = m_buttons[nIndex];
  if (b.nStyle & TBBS_HIDDEN) return;
  if (b.nStyle & TBBS_SEPARATOR) {
    int x = (rect.left + rect.right) / 2 - 1;
    pDC->FillSolidRect(x, rect.top + 2, 1, rect.Height() - 4, aux.clr3DShadow);
    pDC->FillSolidRect(x + 1, rect.top + 2, 1, rect.Height() - 4, aux.clr3DHilight);
    return;
  }
  BOOL disabled = (b.nStyle & TBBS_DISABLED) != 0;
  BOOL checked = (b.nStyle & TBBS_CHECKED) != 0;
  BOOL pressed = !disabled && nIndex == m_nPressed && nIndex == m_nHot;
  BOOL hot = !disabled && nIndex == m_nHot;
  CRect rc = rect;
  if (checked && !pressed) pDC->FillSolidRect(rc, XTBlendColor(aux.clr3DFace, aux.clr3DHilight, 50));
  if (pressed || checked)
    pDC->Draw3dRect(rc, aux.clr3DShadow, aux.clr3DHilight);
  else if (hot)
    pDC->Draw3dRect(rc, aux.clr3DHilight, aux.clr3DShadow);
  if (!m_images.GetSafeHandle() || b.iImage < 0 || b.iImage >= m_images.GetImageCount()) return;
  CPoint pt(rc.left + (rc.Width() - m_sizeImage.cx) / 2, rc.top + (rc.Height() - m_sizeImage.cy) / 2);
  if (pressed || checked) pt.Offset(1, 1);
  if (disabled) {
    HICON icon = m_images.ExtractIcon(b.iImage);
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, pt.x, pt.y, m_sizeImage.cx,
                m_sizeImage.cy, DST_ICON | DSS_DISABLED);
    if (icon) ::DestroyIcon(icon);
  } else {
    m_images.Draw(pDC, b.iImage, pt, ILD_TRANSPARENT);
  }
}

void CXTToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTMemDC mem(&dc, rc);
  CRect inside = rc;
  DrawBorders(&mem, inside);
  for (int i = 0; i < GetCount() && i < m_rects.GetSize(); ++i) DrawButton(&mem, i, m_rects[i]);
}

void CXTToolBar::OnSize(UINT nType, int cx, int cy) {
  CXTControlBar::OnSize(nType, cx, cy);
  Layout();
}

void CXTToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  int hot = HitTestButton(point);
  if (hot != m_nHot) {
    if (m_nHot >= 0 && m_nHot < m_rects.GetSize()) InvalidateRect(&m_rects[m_nHot]);
    m_nHot = hot;
    if (m_nHot >= 0) InvalidateRect(&m_rects[m_nHot]);
  }
  CXTControlBar::OnMouseMove(nFlags, point);
}

void CXTToolBar::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_nPressed < 0 && m_nHot >= 0) {
    if (m_nHot < m_rects.GetSize()) InvalidateRect(&m_rects[m_nHot]);
    m_nHot = -1;
  }
  CXTControlBar::OnMouseLeave();
}

void CXTToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  int hit = HitTestButton(point);
  if (hit >= 0 && !(m_buttons[hit].nStyle & TBBS_DISABLED)) {
    m_nPressed = hit;
    m_nHot = hit;
    SetCapture();
    InvalidateRect(&m_rects[hit]);
    return;
  }
  CXTControlBar::OnLButtonDown(nFlags, point);
}

// A second press soon after the first is a press all the same.
void CXTToolBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
  int pressed = m_nPressed;
  if (pressed < 0) {
    CXTControlBar::OnLButtonUp(nFlags, point);
    return;
  }
  m_nPressed = -1;
  if (GetCapture() == this) ReleaseCapture();
  InvalidateRect(&m_rects[pressed]);
  if (HitTestButton(point) != pressed || (m_buttons[pressed].nStyle & TBBS_DISABLED)) return;
  UINT id = m_buttons[pressed].nID;
  if (m_buttons[pressed].nStyle & TBBS_CHECKBOX) m_buttons[pressed].nStyle ^= TBBS_CHECKED;
  CWnd* target = CommandTarget();
  if (target && ::IsWindow(target->GetSafeHwnd())) target->SendMessage(WM_COMMAND, id, 0);
}

void CXTToolBar::OnCancelMode() {
  CXTControlBar::OnCancelMode();
  if (m_nPressed >= 0) {
    m_nPressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    Invalidate();
  }
}

// ---- Status bar ----------------------------------------------------------------------------------

namespace {

class CStatusCmdUI : public CCmdUI {
 public:
  explicit CStatusCmdUI(CXTStatusBar* bar) : m_bar(bar) {}
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT now = bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    if (now != style) m_bar->SetPaneStyle(static_cast<int>(m_nIndex), now);
  }
  void SetCheck(int nCheck) override {
    UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT now = nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
    if (now != style) m_bar->SetPaneStyle(static_cast<int>(m_nIndex), now);
  }
  void SetText(LPCSTR lpszText) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

 private:
  CXTStatusBar* m_bar;
};

}  // namespace

IMPLEMENT_DYNAMIC(CXTStatusBar, CXTControlBar)

BEGIN_MESSAGE_MAP(CXTStatusBar, CXTControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETFONT, &CXTStatusBar::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CXTStatusBar::OnGetFont)
END_MESSAGE_MAP()

CXTStatusBar::CXTStatusBar() : m_hFont(nullptr) {
  m_cxLeftBorder = 0;
  m_cyTopBorder = 2;
  m_cxRightBorder = 0;
  m_cyBottomBorder = 0;
}

CXTStatusBar::~CXTStatusBar() = default;

BOOL CXTStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CXTStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
  return CreateBar(nullptr, pParentWnd, dwStyle, nID);
}

namespace {
HFONT BarFont(HFONT own) {
  return own ? own : static_cast<HFONT>(CXTAuxData::GetData().font.GetSafeHandle());
}
}  // namespace

BOOL CXTStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.RemoveAll();
  CWindowDC dc(nullptr);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, BarFont(m_hFont));
  for (int i = 0; i < nIDCount; ++i) {
    XT_STATUSPANE pane{};
    pane.nID = lpIDArray ? lpIDArray[i] : 0;
    pane.nStyle = SBPS_NORMAL;
    if (pane.nID != ID_SEPARATOR) pane.strText.LoadString(pane.nID);
    pane.cxText = pane.strText.IsEmpty() ? 0 : dc.GetTextExtent(pane.strText).cx;
    if (i == 0 && pane.nID == ID_SEPARATOR) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
    m_panes.Add(pane);
  }
  ::SelectObject(dc.m_hDC, old);
  Layout();
  return TRUE;
}

int CXTStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_panes[i].nID == nIDFind) return i;
  return -1;
}

UINT CXTStatusBar::GetItemID(int nIndex) const { return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0; }

void CXTStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = nIndex >= 0 && nIndex < m_rects.GetSize() ? m_rects[nIndex] : CRect(0, 0, 0, 0);
}

CString CXTStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

BOOL CXTStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  CString text = lpszNewText ? lpszNewText : "";
  if (m_panes[nIndex].strText == text) return TRUE;
  m_panes[nIndex].strText = text;
  if (bUpdate && ::IsWindow(m_hWnd) && nIndex < m_rects.GetSize()) {
    InvalidateRect(&m_rects[nIndex]);
    UpdateWindow();
  }
  return TRUE;
}

void CXTStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = nStyle = 0;
    cxWidth = 0;
    return;
  }
  nID = m_panes[nIndex].nID;
  nStyle = m_panes[nIndex].nStyle;
  cxWidth = m_panes[nIndex].cxText;
}

void CXTStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  m_panes[nIndex].nID = nID;
  m_panes[nIndex].nStyle = nStyle;
  m_panes[nIndex].cxText = cxWidth;
  Layout();
}

UINT CXTStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nStyle : 0;
}

void CXTStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  BOOL relayout = (m_panes[nIndex].nStyle ^ nStyle) & SBPS_STRETCH;
  m_panes[nIndex].nStyle = nStyle;
  if (relayout)
    Layout();
  else if (::IsWindow(m_hWnd) && nIndex < m_rects.GetSize())
    InvalidateRect(&m_rects[nIndex]);
}

void CXTStatusBar::Layout() {
  m_rects.SetSize(GetCount());
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int gap = 2, pad = 6;
  // Fixed panes take their widths; the stretching panes share what is left.
  int fixed = 0, stretch = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[i].nStyle & SBPS_STRETCH)
      ++stretch;
    else
      fixed += m_panes[i].cxText + pad;
    fixed += gap;
  }
  int rest = std::max(0, client.Width() - fixed - m_cxLeftBorder - m_cxRightBorder);
  int x = client.left + m_cxLeftBorder;
  for (int i = 0; i < GetCount(); ++i) {
    int w = (m_panes[i].nStyle & SBPS_STRETCH) ? (stretch ? rest / stretch : 0) : m_panes[i].cxText + pad;
    m_rects[i] = CRect(x, client.top + m_cyTopBorder, x + w, client.bottom - m_cyBottomBorder);
    x += w + gap;
  }
  Invalidate();
}

CSize CXTStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CWindowDC dc(nullptr);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, BarFont(m_hFont));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  ::SelectObject(dc.m_hDC, old);
  CSize size(bStretch && bHorz ? 32767 : 0, tm.tmHeight + 6 + m_cyTopBorder + m_cyBottomBorder);
  return size;
}

void CXTStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CStatusCmdUI state(this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[i].nID == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_panes[i].nID;
    state.DoUpdate(pTarget, FALSE);
  }
  (void)bDisableIfNoHndler;
}

void CXTStatusBar::DrawPane(CDC* pDC, int nIndex, const CRect& rect) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  const XT_STATUSPANE& pane = m_panes[nIndex];
  CRect rc = rect;
  if (!(pane.nStyle & SBPS_NOBORDERS)) {
    if (pane.nStyle & SBPS_POPOUT)
      pDC->Draw3dRect(rc, aux.clr3DHilight, aux.clr3DShadow);
    else
      pDC->Draw3dRect(rc, aux.clr3DShadow, aux.clr3DHilight);
  }
  if (pane.nStyle & SBPS_DISABLED) return;
  rc.DeflateRect(3, 1);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrBtnText);
  pDC->DrawText(pane.strText, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CXTStatusBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTMemDC mem(&dc, rc);
  HGDIOBJ old = ::SelectObject(mem.m_hDC, BarFont(m_hFont));
  CRect inside = rc;
  DrawBorders(&mem, inside);
  for (int i = 0; i < GetCount() && i < m_rects.GetSize(); ++i) DrawPane(&mem, i, m_rects[i]);
  ::SelectObject(mem.m_hDC, old);
}

void CXTStatusBar::OnSize(UINT nType, int cx, int cy) {
  CXTControlBar::OnSize(nType, cx, cy);
  Layout();
}

LRESULT CXTStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
  m_hFont = reinterpret_cast<HFONT>(wParam);
  if (lParam && ::IsWindow(m_hWnd)) Invalidate();
  return 0;
}

LRESULT CXTStatusBar::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(BarFont(m_hFont)); }
