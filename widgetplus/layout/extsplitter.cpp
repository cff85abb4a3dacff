// CExtSplitter: a static splitter with hideable rows and columns, its pane windows and
// the frame that keeps the active pane window.
#include <algorithm>
#include <cstring>

#include "basekit/basekit.h"
#include "toolkitpro.h"
#include "widgetplus/layout.h"

namespace {

// Without a colour manager the plain system colour is used.
COLORREF SysColour(int index) {
  CXTPColorManager* manager = XTPColorManager();
  return manager ? manager->GetColor(index) : ::GetSysColor(index);
}

int IndexOf(const CArray<int, int>& list, int value) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

// A checker of alternate pixels, made once for the process.
HBRUSH HalftoneBrush() {
  // Rows alternate between 0x5555 and 0xAAAA, the same bits shifted by one. Each row of an 8-pixel
  // monochrome bitmap is padded to 16 bits, hence one WORD per row.
  static HBRUSH brush = [] {
    WORD bits[8];
    for (int i = 0; i < 8; ++i) bits[i] = static_cast<WORD>(0x5555u << (i & 1));
    HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH b = bmp ? ::CreatePatternBrush(bmp) : nullptr;
    // The pattern brush keeps its own copy of the bits, so the bitmap can go at once.
    if (bmp) ::DeleteObject(bmp);
    return b ? b : static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  }();
  return brush;
}

}  // namespace

// ---- C2DArray --------------------------------------------------------------------------

C2DArray::~C2DArray() { delete[] m_pCells; }

void C2DArray::SetSize(int nRows, int nCols) {
  delete[] m_pCells;
  m_nRows = std::max(nRows, 0);
  m_nCols = std::max(nCols, 0);
  // The extra cell keeps the length above zero, and the trailing parentheses set every cell to
  // null. Earlier contents are dropped, not copied; the array does not own the windows.
  m_pCells = new CWnd*[static_cast<size_t>(m_nRows) * m_nCols + 1]();
}

// Cells lie row by row: in a 2 by 3 grid, row 1 and column 2 is cell 5. Any index out of range
// gives null, so the -1 from RelToAbsPosition can be passed straight in.
CWnd* C2DArray::Get(int row, int col) const {
  if (!m_pCells || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
  return m_pCells[row * m_nCols + col];
}

void C2DArray::Set(int row, int col, CWnd* pWnd) {
  if (!m_pCells || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return;
  m_pCells[row * m_nCols + col] = pWnd;
}

// ---- CSplitterFrameWnd ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSplitterFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

void CSplitterFrameWnd::SetActiveWnd(CWnd* pWnd, BOOL bNotify) {
  // Choosing the same window again sends no notice; OnMouseActivate deals with that case itself.
  if (pWnd == m_pActiveWnd) return;
  CWnd* previous = m_pActiveWnd;
  // Cleared before the old window is told, so that a nested SetActiveWnd made during the notice
  // shows up as a non-null value afterwards and is not overwritten.
  m_pActiveWnd = nullptr;
  if (auto* old = dynamic_cast<CExtSplitterBaseWnd*>(previous)) old->OnActivateWnd(FALSE, pWnd, previous);
  if (m_pActiveWnd) return;  // another window took the activation meanwhile
  m_pActiveWnd = pWnd;
  if (pWnd && bNotify)
    if (auto* now = dynamic_cast<CExtSplitterBaseWnd*>(pWnd)) now->OnActivateWnd(TRUE, pWnd, previous);
}

// Gives the frame a starting pane when there is no active view. Without the notice the pane is
// just recorded: it gets no focus and its own active flag is not set.
void CSplitterFrameWnd::InitActiveWnd() {
  if (GetActiveView()) return;
  CWnd* first = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
  if (first && first->IsKindOf(RUNTIME_CLASS(CExtSplitterBaseWnd))) SetActiveWnd(first, FALSE);
}

void CSplitterFrameWnd::RefreshSplitter() {
  // The splitter may be unset or have no window yet.
  if (m_pSplitter && m_pSplitter->GetSafeHwnd()) m_pSplitter->RefreshSplitterBars();
}

// ---- CExtSplitterBaseWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtSplitterBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CExtSplitterBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CExtSplitterBaseWnd::CExtSplitterBaseWnd() = default;
CExtSplitterBaseWnd::~CExtSplitterBaseWnd() = default;

// Null when the pane sits in another kind of frame; the callers then skip their frame work.
CSplitterFrameWnd* CExtSplitterBaseWnd::Frame() const {
  return dynamic_cast<CSplitterFrameWnd*>(GetParentFrame());
}

int CExtSplitterBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }
void CExtSplitterBaseWnd::OnSize(UINT nType, int cx, int cy) { CWnd::OnSize(nType, cx, cy); }
void CExtSplitterBaseWnd::OnDestroy() { CWnd::OnDestroy(); }

void CExtSplitterBaseWnd::OnActivateWnd(BOOL bActivate, CWnd*, CWnd*) {
  m_bActive = bActivate != FALSE;
  if (!bActivate) return;
  CWnd* top = GetTopLevelParent();
  // Focus is taken only when this top-level window is already the active one, so a change of pane
  // in the background does not pull the user over.
  if (top && ::GetActiveWindow() == top->m_hWnd) SetFocus();
}

BOOL CExtSplitterBaseWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  CBitmap bmp;
  if (mem.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height())) {
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, rc.Width(), rc.Height(), TIV_AFX_DATA::GetData().clrScreenBack);
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  } else {
    // Without a memory bitmap the same colour is painted directly.
    pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
  }
  return TRUE;
}

int CExtSplitterBaseWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int answer = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // If the base refuses activation, the active pane stays as it is.
  if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT) return answer;
  if (CSplitterFrameWnd* frame = Frame()) {
    HWND focus = ::GetFocus();
    const bool focusInside = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (frame->GetActiveWnd() == this) {
      // SetActiveWnd would return early for the pane that is already active, so the notice is
      // given directly to bring the focus back. If the focus is already in the pane or a child, it
      // is left alone; otherwise a click could take it from that child.
      if (!focusInside) OnActivateWnd(TRUE, this, this);
    } else {
      frame->SetActiveWnd(this, TRUE);
    }
  }
  return answer;
}

void CExtSplitterBaseWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  if (CSplitterFrameWnd* frame = Frame()) frame->RefreshSplitter();
}

void CExtSplitterBaseWnd::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // Focus that moves into a child of this pane triggers no OnSetFocus on a pane, so the bars are
  // refreshed here.
  if (pNewWnd && ::IsChild(m_hWnd, pNewWnd->m_hWnd))
    if (CSplitterFrameWnd* frame = Frame()) frame->RefreshSplitter();
}

// ---- CExtSplitter ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CExtSplitter, CSplitterWnd)
BEGIN_MESSAGE_MAP(CExtSplitter, CSplitterWnd)
END_MESSAGE_MAP()

CExtSplitter::CExtSplitter() {
  m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = 6;
}

CExtSplitter::~CExtSplitter() {
  delete[] m_pSavedColInfo;
  delete[] m_pSavedRowInfo;
}

// The split kind says what HitTest lets the user drag: 0 both ways, 1 the bars between columns, 2
// the bars between rows. After success all rows and columns start visible, so layout positions
// equal absolute indexes until the first hide.
BOOL CExtSplitter::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, long nSplitKind, DWORD dwStyle, UINT nID) {
  m_nSplitKind = static_cast<int>(nSplitKind);
  BOOL ok = CSplitterWnd::CreateStatic(pParentWnd, nRows, nCols, dwStyle, nID);
  if (!ok) return ok;
  m_visibleCols.RemoveAll();
  m_hiddenCols.RemoveAll();
  m_visibleRows.RemoveAll();
  m_hiddenRows.RemoveAll();
  for (int c = 0; c < m_nMaxCols; ++c) m_visibleCols.Add(c);
  for (int r = 0; r < m_nMaxRows; ++r) m_visibleRows.Add(r);
  m_panes.SetSize(m_nMaxRows, m_nMaxCols);
  delete[] m_pSavedColInfo;
  delete[] m_pSavedRowInfo;
  // Indexed by absolute number and zeroed; HideOne fills an entry before ShowOne reads it back.
  m_pSavedColInfo = new CRowColInfo[m_nMaxCols]();
  m_pSavedRowInfo = new CRowColInfo[m_nMaxRows]();
  return ok;
}

BOOL CExtSplitter::CreateView(bool bWindowPanes, int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  m_bWindowPanes = bWindowPanes;
  BOOL ok = CSplitterWnd::CreateView(row, col, pViewClass, sizeInit, pContext);
  if (ok) {
    CWnd* pane = GetPane(row, col);
    // Stored under the row and column given at creation. GetPane finds panes by control ID, which
    // RenumeratePanes changes, so this table is what keeps the fixed positions.
    m_panes.Set(row, col, pane);
    if (auto* wnd = dynamic_cast<CExtSplitterBaseWnd*>(pane)) wnd->SetColRowInfo(col, row);
  }
  return ok;
}

// Finds where nAbs belongs in an ascending list: for [0, 2, 3] and 1 the answer is 1. A value
// above all the others gives the list's length, which appends it.
int CExtSplitter::AbsToRelPosition(const CArray<int, int>& list, int nAbs) {
  int pos = 0;
  while (pos < list.GetSize() && list[pos] < nAbs) ++pos;
  return pos;
}

// Layout positions run through the visible entries first and then on into the hidden ones. With
// visible [0, 2] and hidden [1], positions 0, 1, 2 give 0, 2, 1, and 3 gives -1.
int CExtSplitter::RelToAbsPosition(const CArray<int, int>& visible, const CArray<int, int>& hidden, int nPos) {
  if (nPos < 0) return -1;
  if (nPos < visible.GetSize()) return visible[nPos];
  const INT_PTR h = nPos - visible.GetSize();
  return h < hidden.GetSize() ? hidden[h] : -1;
}

BOOL CExtSplitter::IsPaneVisible(int row, int col) const {
  return IndexOf(m_visibleRows, row) >= 0 && IndexOf(m_visibleCols, col) >= 0;
}

void CExtSplitter::GetShowColRow(int& nCols, int& nRows) const {
  nCols = static_cast<int>(m_visibleCols.GetSize());
  nRows = static_cast<int>(m_visibleRows.GetSize());
}

CWnd* CExtSplitter::GetRenumeratePane(int row, int col) const {
  const int absRow = RelToAbsPosition(m_visibleRows, m_hiddenRows, row);
  const int absCol = RelToAbsPosition(m_visibleCols, m_hiddenCols, col);
  return m_panes.Get(absRow, absCol);
}

// CSplitterWnd looks up panes by control ID, first ID + 16 * row + column, so the visible panes
// must hold the leading positions. With column 1 of three hidden, column 2 takes the ID of
// position 1 and the hidden one moves to position 2.
void CExtSplitter::RenumeratePanes() {
  for (int i = 0; i < m_nMaxRows; ++i) {
    for (int j = 0; j < m_nMaxCols; ++j) {
      const int absRow = RelToAbsPosition(m_visibleRows, m_hiddenRows, i);
      const int absCol = RelToAbsPosition(m_visibleCols, m_hiddenCols, j);
      CWnd* pane = m_panes.Get(absRow, absCol);
      // The cell may not have been filled by CreateView yet, or its window may be gone.
      if (!pane || !pane->GetSafeHwnd()) continue;
      pane->SetDlgCtrlID(AFX_IDW_PANE_FIRST + 16 * i + j);
      pane->ShowWindow(IsPaneVisible(absRow, absCol) ? SW_SHOWNA : SW_HIDE);
    }
  }
}

// The order matters: activation moves away while the old numbering still holds, then the lists,
// the count and the IDs change, and the sizes are shifted last, just before the layout is
// computed.
void CExtSplitter::HideOne(bool bCol, int nAbs) {
  CArray<int, int>& visible = bCol ? m_visibleCols : m_visibleRows;
  CArray<int, int>& hidden = bCol ? m_hiddenCols : m_hiddenRows;
  const int maximum = bCol ? m_nMaxCols : m_nMaxRows;
  if (nAbs < 0 || nAbs >= maximum) return;
  const int at = IndexOf(visible, nAbs);
  if (at < 0 || visible.GetSize() <= 1) return;  // the last visible one stays
  const int p = at;
  int& count = bCol ? m_nCols : m_nRows;

  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol)) {
    const int activeLayout = bCol ? activeCol : activeRow;
    if (activeLayout == p) {
      // The neighbour after the hidden one becomes active, or position 0 when the last one goes.
      // At least two are visible here, so this is never the pane being hidden.
      const int next = p + 1 < count ? p + 1 : 0;
      if (bCol)
        SetActivePane(activeRow, next);
      else
        SetActivePane(next, activeCol);
    }
  }

  visible.RemoveAt(at);
  // Appended, so the hidden list is in order of hiding and, unlike the visible one, need not
  // ascend.
  hidden.Add(nAbs);
  // A reference to the base class's own row or column count, so layout and hit testing leave the
  // hidden one out.
  --count;
  RenumeratePanes();

  CRowColInfo* info = bCol ? m_pColInfo : m_pRowInfo;
  CRowColInfo* saved = bCol ? m_pSavedColInfo : m_pSavedRowInfo;
  // Saved under the absolute index, because the layout position can be another one by the time it
  // is shown again. The sizes after it then close up: [A, B, C] without position 1 becomes [A, C,
  // C], where the last entry lies beyond the count.
  saved[nAbs] = info[p];
  for (int i = p; i + 1 < maximum; ++i) info[i] = info[i + 1];
  RecalcLayout();
}

void CExtSplitter::ShowOne(bool bCol, int nAbs) {
  CArray<int, int>& visible = bCol ? m_visibleCols : m_visibleRows;
  CArray<int, int>& hidden = bCol ? m_hiddenCols : m_hiddenRows;
  const int maximum = bCol ? m_nMaxCols : m_nMaxRows;
  int& count = bCol ? m_nCols : m_nRows;
  if (nAbs < 0 || nAbs >= maximum) return;
  // Showing something already visible changes nothing.
  if (count >= maximum || IndexOf(visible, nAbs) >= 0) return;
  const int hiddenAt = IndexOf(hidden, nAbs);
  if (hiddenAt < 0) return;

  // Worked out before the insertion, so the entry returns to its place by absolute order, however
  // many others are still hidden.
  const int p = AbsToRelPosition(visible, nAbs);
  ++count;
  visible.InsertAt(p, nAbs);
  hidden.RemoveAt(hiddenAt);
  RenumeratePanes();

  CRowColInfo* info = bCol ? m_pColInfo : m_pRowInfo;
  CRowColInfo* saved = bCol ? m_pSavedColInfo : m_pSavedRowInfo;
  // Runs from the end downward so no size is overwritten before it is copied. The slot at p is
  // then free for the size saved when the entry was hidden.
  for (int i = maximum - 1; i > p; --i) info[i] = info[i - 1];
  info[p] = saved[nAbs];
  RecalcLayout();
}

void CExtSplitter::HideColumn(int nCol) { HideOne(true, nCol); }
void CExtSplitter::HideRow(int nRow) { HideOne(false, nRow); }
void CExtSplitter::ShowColumn(int nCol) { ShowOne(true, nCol); }
void CExtSplitter::ShowRow(int nRow) { ShowOne(false, nRow); }

void CExtSplitter::EnableFlatLook(BOOL bFlat) {
  m_bFlatLook = bFlat != FALSE;
  const int size = m_bFlatLook ? 6 : 7;
  // Before the window exists the sizes are just stored, and the first layout picks them up.
  m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = size;
  if (m_hWnd) RecalcLayout();
}

void CExtSplitter::RefreshSplitterBars() {
  CRect inside;
  GetInsideRect(inside);
  // With a null DC the bars are not drawn at once; OnDrawSplitter marks each area invalid and the
  // next paint draws it.
  DrawAllSplitBars(nullptr, inside.right, inside.bottom);
}

// With no recorded active window the focus window is tried. The result is the window itself, which
// may lie deep inside a pane, while row and column name the pane that holds it. They are written
// only on success.
CWnd* CExtSplitter::ActivePaneFrom(CWnd* pActive, int* pRow, int* pCol) {
  if (!pActive) pActive = GetFocus();
  if (!pActive) return nullptr;
  int row = -1, col = -1;
  if (!IsChildPane(pActive, &row, &col)) return nullptr;
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return pActive;
}

// The frame's record of pane windows is used when the splitter holds those, and otherwise MFC's
// active view.
CWnd* CExtSplitter::GetActivePane(int* pRow, int* pCol) {
  CWnd* active = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) {
    if (m_bWindowPanes) {
      if (auto* sf = dynamic_cast<CSplitterFrameWnd*>(frame)) active = sf->GetActiveWnd();
    } else {
      active = frame->GetActiveView();
    }
  }
  return ActivePaneFrom(active, pRow, pCol);
}

CWnd* CExtSplitter::GetActiveWndPane(int* pRow, int* pCol) {
  CWnd* active = nullptr;
  if (auto* sf = dynamic_cast<CSplitterFrameWnd*>(GetParentFrame())) active = sf->GetActiveWnd();
  return ActivePaneFrom(active, pRow, pCol);
}

// A window passed in wins over row and col. Views and pane windows are activated through the frame
// so its record stays right; anything else, or a pane window in another kind of frame, just gets
// the focus.
void CExtSplitter::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane) return;
  if (auto* view = dynamic_cast<CView*>(pane)) {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(view);
    return;
  }
  if (pane->IsKindOf(RUNTIME_CLASS(CExtSplitterBaseWnd))) {
    if (auto* sf = dynamic_cast<CSplitterFrameWnd*>(GetParentFrame())) {
      sf->SetActiveWnd(pane, TRUE);
      return;
    }
  }
  pane->SetFocus();
}

int CExtSplitter::HitTest(CPoint pt) const {
  // A locked splitter reports no hit, so no drag can begin.
  if (m_bLocked) return noHit;
  int ht = CSplitterWnd::HitTest(pt);
  if (ht >= vSplitterBar1 && ht <= vSplitterBar15)  // between rows
    return (m_nSplitKind == 0 || m_nSplitKind == 2) ? ht : noHit;
  if (ht >= hSplitterBar1 && ht <= hSplitterBar15)  // between columns
    return (m_nSplitKind == 0 || m_nSplitKind == 1) ? ht : noHit;
  if (ht >= splitterIntersection1 && ht <= splitterIntersection225) {
    if (m_nSplitKind == 0 || m_nSplitKind == 1) return ht;
    // Where only rows may move, a crossing counts as its row bar. Crossings are numbered 15 to a
    // row: 318 is 17 past 301, and 17 / 15 = 1 gives 102, the second row bar.
    return vSplitterBar1 + (ht - splitterIntersection1) / 15;
  }
  return ht;
}

void CExtSplitter::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg) {
  // A call without a DC is a request to redraw; the area is invalidated without the child windows
  // and comes back with a DC during painting.
  if (!pDC) {
    RedrawWindow(&rectArg, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  CRect rect = rectArg;
  switch (nType) {
    case splitBox:
      pDC->Draw3dRect(rect, SysColour(COLOR_BTNFACE), SysColour(m_bFlatLook ? COLOR_BTNFACE : COLOR_WINDOWFRAME));
      rect.InflateRect(-1, -1);
      pDC->Draw3dRect(rect, SysColour(COLOR_BTNHIGHLIGHT), SysColour(COLOR_BTNSHADOW));
      rect.InflateRect(-1, -1);
      pDC->FillSolidRect(rect, SysColour(COLOR_BTNFACE));
      return;
    case splitBar:
    case splitIntersection:
      pDC->FillSolidRect(rect, SysColour(COLOR_BTNFACE));
      return;
    case splitBorder:
      break;
  }
  pDC->Draw3dRect(rect, SysColour(m_bFlatLook ? COLOR_BTNFACE : COLOR_BTNSHADOW), SysColour(COLOR_BTNHIGHLIGHT));
  rect.InflateRect(-1, -1);
  pDC->Draw3dRect(rect, SysColour(m_bFlatLook ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME), SysColour(COLOR_BTNFACE));
  // Borders are drawn one per pane, and the part below marks the active one, which applies just to
  // pane windows.
  if (!m_bWindowPanes) return;

  int row = -1, col = -1;
  CWnd* active = GetActiveWndPane(&row, &col);
  if (!active) return;
  CRect rcPane;
  active->GetWindowRect(&rcPane);
  ScreenToClient(&rcPane);
  CRect border = rectArg;
  CRect both;
  both.IntersectRect(border, rcPane);
  // The intersection equals the pane's rectangle only if this border encloses it entirely: a
  // border of 0 to 100 holds a pane of 2 to 98, while a pane that starts at 110 gives an empty
  // result. With a single pane there is nothing to tell apart, so no frame is drawn.
  if (both == rcPane && (m_nRows > 1 || m_nCols > 1)) {
    CBrush red(RGB(255, 0, 0));
    pDC->FrameRect(&border, &red);
    CRect inner = border;
    inner.InflateRect(-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER));
    pDC->FrameRect(&inner, &red);
  }
  CWnd* parent = GetParent();
  CWnd* owner = parent ? parent->GetParent() : nullptr;
  // Sent synchronously from within painting, with layout positions and not absolute indexes.
  if (owner) owner->SendMessage(WM_TIV_SPLITTER_ACTIVE_PANE, static_cast<WPARAM>(row), static_cast<LPARAM>(col));
}

// Inverts the screen through the brush, so a second call with the same rectangle and look restores
// it. White flips every pixel, the checker every other one.
void CExtSplitter::OnInvertTracker(const CRect& rect) {
  CDC* pDC = GetDC();
  if (!pDC) return;
  // FromHandle gives a temporary wrapper that does not own the handle, so the shared brush is not
  // deleted here.
  CBrush* brush = CBrush::FromHandle(m_bFlatLook ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))
                                                : HalftoneBrush());
  CBrush* old = pDC->SelectObject(brush);
  pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  if (old) pDC->SelectObject(old);
  ReleaseDC(pDC);
}
