// The row and column chooser (a pop-up grid of squares), the split-set button that opens
// it, and the owner-drawn scroll button of the sheet-tab strip.
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/mousetracking.h"
#include "platform/commctrl.h"
#include "tablekit/commongrids.h"

namespace {
// Shows a pop-up grid whose squares light up from the top left corner to the mouse, and reports
// the picked row and column counts to a receiver window through a registered message.
// CSplitSetDropDownBtn creates a CRowColSelectWnd, which hosts a CRowColSelGrid; the grid sends a
// click up to the pop-up, which posts the result and then closes. The pop-up deletes itself once
// its window is gone and notifies the button beforehand, so that the button drops its pointer in
// time. CUGTabBtn stands apart from this chain and only sizes and paints itself.
TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

constexpr UINT kGridTimer = 101;
constexpr UINT kWndTimer = 201;
constexpr UINT kChooserGridId = 3426;
// The pop-up window and its grid both compute their size from this cell size and kLabelHeight, so
// the grid fills the window exactly only while both use the same values.
constexpr int kChooserCell = 22;
constexpr int kLabelHeight = 22;
constexpr UINT kMainButtonId = 1122;
constexpr UINT kArrowButtonId = 1123;

// Windows hands out the number at run time for the given name, so a receiver has to compare
// against TivRowColMessage() or use ON_REGISTERED_MESSAGE; it can't be a case label.
const UINT g_rowColMessage = ::RegisterWindowMessage(TIV_ROWCOL_MSG_NAME);

}  // namespace

UINT TivRowColMessage() { return g_rowColMessage; }

// =========================================================================================
// CRowColSelGrid

BEGIN_MESSAGE_MAP(CRowColSelGrid, CBasicGridCtrl)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MOUSELEAVE, &CRowColSelGrid::OnMouseLeave)
END_MESSAGE_MAP()

BOOL CRowColSelGrid::Create(CWnd* parent, int cols, int rows, UINT id, int cellSize) {
  // The counts and the cell size are stored before the base creates the grid, because OnSetup and
  // Paint build the layout from them.
  m_nNumCols = cols;
  m_nNumRows = rows;
  m_nCellSize = cellSize;
  const RECT rect{0, 0, cellSize * cols, cellSize * rows + kLabelHeight};
  return CBasicGridCtrl::Create(parent, rect, id);
}

// Lays out m_nNumRows rows of squares plus one extra row at index m_nNumRows, which holds the
// label. With 8 rows the squares are rows 0 to 7 and the label is row 8.
void CRowColSelGrid::OnSetup() {
  SetVS_Width(0);
  SetHS_Height(0);
  SetMargin(5);
  SetTH_Height(0);
  SetSH_Width(0);
  SetVirtualLine(0);
  SetVirtualFill(0);
  SetHoriLine(1);
  SetNumberCols(m_nNumCols, FALSE);
  InitialGrid(m_nNumRows + 1, -10);
  for (LONG r = 0; r < m_nNumRows; ++r) SetRowHeight(r, m_nCellSize);
  SetRowHeight(m_nNumRows, kLabelHeight);
  for (int c = 0; c < m_nNumCols; ++c) SetColWidth(c, m_nCellSize);
  // The label spans the full width through a join; with a single column there is nothing to join.
  if (m_nNumCols > 1) JoinCells(0, m_nNumRows, m_nNumCols - 1, m_nNumRows);
  QuickSetAlignment(0, m_nNumRows, 36);
  SetUserSizingMode(0);
  LockColumns(m_nNumCols);
  LockRows(m_nNumRows);
  Paint();
}

// The selection is zero-based and the label shows counts, so row 1 and column 2 read as "(2 x 3)
// 분할". With both at -1 the label offers to cancel instead.
CString CRowColSelGrid::GetLabel() {
  CString label;
  if (m_nSelRow == -1 && m_nSelCol == -1) label = "취소";
  else label.Format("(%d x %d) 분할", m_nSelRow + 1, m_nSelCol + 1);
  return label;
}

// Recolours every cell from the current selection, so callers only set m_nSelRow and m_nSelCol
// first. Row 1 and column 2 highlight 2 x 3 = 6 squares; -1 highlights none, because no index is
// that small. The label row lies below any row the mouse can select and stays white.
void CRowColSelGrid::Paint() {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (LONG r = 0; r <= m_nNumRows; ++r)
    for (int c = 0; c < m_nNumCols; ++c)
      QuickSetBackColor(c, r, (r <= m_nSelRow && c <= m_nSelCol) ? highlight : RGB(255, 255, 255));
  QuickSetText(0, m_nNumRows, GetLabel());
  // The selection may be set before the window exists; the cells are then filled without a redraw.
  if (m_hWnd) RedrawAll();
}

void CRowColSelGrid::Select(int row, int col) {
  m_nSelRow = row;
  m_nSelCol = col;
  Paint();
}

void CRowColSelGrid::OnMouseMove(int col, LONG row, POINT*, UINT, int) {
  if (row >= 0 && row < m_nNumRows && col >= 0) {
    m_nSelCol = col;
    m_nSelRow = static_cast<int>(row);
  } else {
    // Off the squares, which includes the label row, both indices go to -1 together, so the label
    // turns to cancel and a click there picks nothing.
    m_nSelCol = m_nSelRow = -1;
  }
  Paint();
  // Setting the same timer id again only restarts it, so repeated moves never pile up timers.
  SetTimer(kGridTimer, 100, nullptr);
}

void CRowColSelGrid::OnTimer(UINT_PTR id) {
  // A request for WM_MOUSELEAVE is used up once it fires, so each tick asks for it anew while the
  // mouse is over the grid.
  if (id == kGridTimer) TrackMouseLeaveHover(m_hWnd, TME_LEAVE);
  CUGGridSubBase::OnTimer(id);
}

LRESULT CRowColSelGrid::OnMouseLeave(WPARAM, LPARAM) {
  POINT pt{};
  ::GetCursorPos(&pt);
  CRect window;
  GetWindowRect(&window);
  // The cursor can leave this window merely by entering one of its child windows. While it is
  // still inside the outer rectangle, the selection and the timer are kept.
  if (window.PtInRect(pt)) return 0;
  m_nSelCol = m_nSelRow = -1;
  Paint();
  KillTimer(kGridTimer);
  return 0;
}

void CRowColSelGrid::OnDestroy() {
  // The timer has to stop while the window handle is still valid.
  KillTimer(kGridTimer);
  CBasicGridCtrl::OnDestroy();
}

void CRowColSelGrid::OnLClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  // Only the call with a zero updn counts, so one click gives one message. Headings have negative
  // rows and are ignored.
  if (updn || row < 0) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_TIV_ROWCOL_CLICKED, col, row);
}

// =========================================================================================
// CRowColSelectWnd

BEGIN_MESSAGE_MAP(CRowColSelectWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_NCHITTEST()
  ON_WM_GETDLGCODE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_MOUSEHOVER, &CRowColSelectWnd::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CRowColSelectWnd::OnMouseLeave)
  ON_MESSAGE(WM_TIV_ROWCOL_CLICKED, &CRowColSelectWnd::OnCellClicked)
END_MESSAGE_MAP()

CRowColSelectWnd::CRowColSelectWnd(CWnd* owner, CWnd* receiver, int rows, int cols)
    : m_nRows(rows), m_nCols(cols), m_pOwner(owner), m_pReceiver(receiver) {}

CRowColSelectWnd::~CRowColSelectWnd() = default;

// topLeft is in screen coordinates, since this is a WS_POPUP window. For 10 columns and 8 rows the
// size is 220 by 8 * 22 + 22 = 198 pixels.
BOOL CRowColSelectWnd::Create(POINT topLeft) {
  LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  const int width = m_nCols * kChooserCell;
  const int height = m_nRows * kChooserCell + kLabelHeight;
  HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
  if (!CreateEx(0, cls, "", WS_POPUP | WS_CLIPSIBLINGS, topLeft.x, topLeft.y, width, height, owner, nullptr))
    return FALSE;
  MoveWindow(topLeft.x, topLeft.y, width, height);
  return TRUE;
}

// The selection is set before the window appears, so the first picture already shows it. Pass -1
// for both to start with nothing selected. SW_SHOW also activates the window, and OnActivate
// relies on that to notice when the user goes elsewhere.
void CRowColSelectWnd::Show(int row, int col) {
  m_grid.Select(row, col);
  ShowWindow(SW_SHOW);
}

int CRowColSelectWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The grid takes columns before rows, the reverse of this class's constructor. Returning -1
  // makes the window creation fail.
  if (!m_grid.Create(this, m_nCols, m_nRows, kChooserGridId, kChooserCell)) return -1;
  m_grid.SetFont(&Kit().fontNormal);
  return 0;
}

void CRowColSelectWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size message may come before the grid has a window, hence the handle test.
  if ((cx > 0 || cy > 0) && m_grid.GetSafeHwnd()) m_grid.MoveWindow(0, 0, cx, cy);
}

// Sends the closing notice at most once, although deactivation, Escape and PostNcDestroy all come
// through here.
void CRowColSelectWnd::TellOwnerClosing() {
  CWnd* owner = m_pOwner;
  // The pointer is cleared before the message goes out, so a nested call finds no owner. It also
  // keeps a pop-up that is still waiting to close from resetting the owner's pointer after a newer
  // chooser has been opened.
  m_pOwner = nullptr;
  if (owner && owner->GetSafeHwnd()) owner->SendMessage(WM_TIV_ROWCOL_CLOSED, 0, 0);
}

void CRowColSelectWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE) return;
  TellOwnerClosing();
  // The close is posted, so the window is destroyed only after the activation change has been
  // dealt with.
  PostMessage(WM_CLOSE);
}

BOOL CRowColSelectWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    TellOwnerClosing();
    // This destroys the window at once and PostNcDestroy deletes the object, so no member may be
    // touched after this line.
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CRowColSelectWnd::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  // Windows treats a caption hit as the start of a drag, so the pop-up can be moved by any area
  // that the grid leaves free.
  return hit == HTCLIENT ? HTCAPTION : hit;
}

BOOL CRowColSelectWnd::OnEraseBkgnd(CDC* dc) {
  CRect clip;
  dc->GetClipBox(&clip);
  dc->FillSolidRect(&clip, Kit().clrScreenBack);
  return TRUE;
}

void CRowColSelectWnd::OnTimer(UINT_PTR id) {
  if (id == kWndTimer) {
    TrackMouseLeaveHover(m_hWnd, TME_LEAVE | TME_HOVER);
    return;
  }
  CWnd::OnTimer(id);
}

LRESULT CRowColSelectWnd::OnMouseLeave(WPARAM, LPARAM) {
  KillTimer(kWndTimer);
  return 0;
}

// Runs inside the grid's SendMessage. The result comes from the grid's highlighted selection, not
// from the message arguments, which only tell whether the label row was hit.
LRESULT CRowColSelectWnd::OnCellClicked(WPARAM wParam, LPARAM lParam) {
  const int col = static_cast<int>(wParam);
  const LONG row = static_cast<LONG>(lParam);
  // The label row has index m_nRows, and clicking it closes the chooser without a result.
  if (col == 0 && row == m_nRows) {
    PostMessage(WM_CLOSE);
    return 0;
  }
  const int selRow = m_grid.GetSelRow();
  const int selCol = m_grid.GetSelCol();
  if (selRow == -1 || selCol == -1) return 0;
  // Posting keeps this object and the grid alive until the grid's click handler has returned;
  // closing directly would delete both beneath it.
  PostMessage(WM_CLOSE);
  if (m_pReceiver && m_pReceiver->GetSafeHwnd() && row != m_nRows)
    m_pReceiver->PostMessage(TivRowColMessage(), selRow + 1, selCol + 1);
  return 0;
}

void CRowColSelectWnd::PostNcDestroy() {
  TellOwnerClosing();
  // The object must come from new, and nobody else may delete it once its window exists.
  delete this;
}

// =========================================================================================
// CSplitSetDropDownBtn

IMPLEMENT_DYNCREATE(CSplitSetDropDownBtn, CWnd)

BEGIN_MESSAGE_MAP(CSplitSetDropDownBtn, CWnd)
  ON_COMMAND(kMainButtonId, &CSplitSetDropDownBtn::OnMain)
  ON_COMMAND(kArrowButtonId, &CSplitSetDropDownBtn::OnArrow)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_ROWCOL_CLOSED, &CSplitSetDropDownBtn::ResetMichgListWndToNULL)
END_MESSAGE_MAP()

namespace {
// Shared by all split-set buttons. The leading ".\" ties the file to the current directory; the
// profile functions look for a bare file name in the Windows directory.
CString g_splitterFile = ".\\Data\\SplitterBasic.cfg";

// Closes an open chooser; it deletes itself once its window is gone.
void CloseChooser(CRowColSelectWnd*& chooser) {
  CRowColSelectWnd* open = chooser;
  // The caller's pointer is cleared before the window goes, so code that runs during the
  // destruction no longer sees the old chooser.
  chooser = nullptr;
  if (!open) return;
  open->ForgetOwner();
  if (open->GetSafeHwnd()) open->DestroyWindow();
  else delete open;
}
}  // namespace

CString CSplitSetDropDownBtn::SettingsFile() { return g_splitterFile; }
void CSplitSetDropDownBtn::SetSettingsFile(const CString& path) { g_splitterFile = path; }

CSplitSetDropDownBtn::CSplitSetDropDownBtn() : m_clrBack(Kit().clrScreenBack) {}

CSplitSetDropDownBtn::~CSplitSetDropDownBtn() { CloseChooser(m_pChooser); }

BOOL CSplitSetDropDownBtn::Create(DWORD buttonStyle, int maxCols, LONG maxRows, CWnd* parent, UINT id,
                                  int directCommand) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 33, 24), parent, id)) return FALSE;
  m_bDirectCommand = directCommand;
  m_pParentWnd = parent;
  // A receiver that was set before Create stays in place; otherwise the parent gets the messages.
  if (!m_pMsgReceiver) m_pMsgReceiver = parent;
  m_nMaxCols = maxCols;
  m_nMaxRows = static_cast<int>(maxRows);
  // The 24-pixel main button and the 9-pixel arrow button together fill the 33-pixel control. Both
  // need their windows before the bitmap calls below, which do nothing without one.
  m_mainButton.Create("", buttonStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), this, kMainButtonId);
  m_arrowButton.Create("", buttonStyle | WS_CHILD | WS_VISIBLE, CRect(24, 0, 33, 24), this, kArrowButtonId);
  SetMainBitmap(900, 24, 24, 0x00FF33);
  SetBitmapArrow(908, 9, 24, 0x00FF33);
  EnableToolTips(TRUE);
  SetSubMenu(906, 0);
  return TRUE;
}

void CSplitSetDropDownBtn::SetButtonBitmap(CButton& button, UINT id, int width, int height, COLORREF) {
  if (!button.GetSafeHwnd()) return;
  CRect rc;
  button.GetWindowRect(&rc);
  ScreenToClient(&rc);
  if (rc.Width() > width) {
    CRect client;
    GetClientRect(&client);
    const int left = client.Width() - rc.Width();
    button.MoveWindow(left, rc.top, width, rc.Height());
  }
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  if (!module) return;
  auto bitmap = static_cast<HBITMAP>(::LoadImage(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, width, height, 0));
  if (bitmap) {
    // A button shows its bitmap only with the BS_BITMAP style.
    button.ModifyStyle(0, BS_BITMAP);
    // SetBitmap returns the image it replaces, and the button doesn't free it, so it is deleted
    // here.
    if (HBITMAP old = button.SetBitmap(bitmap)) ::DeleteObject(old);
  }
}

void CSplitSetDropDownBtn::SetMainBitmap(UINT id, int width, int height, COLORREF mask) {
  SetButtonBitmap(m_mainButton, id, width, height, mask);
}

void CSplitSetDropDownBtn::SetBitmapArrow(UINT id, int width, int height, COLORREF mask) {
  SetButtonBitmap(m_arrowButton, id, width, height, mask);
}

void CSplitSetDropDownBtn::SetBackColor(COLORREF color) {
  m_clrBack = color;
  if (m_hWnd) Invalidate();
}

// The main button stands for the state of the whole control: enabling stops early when it is
// already enabled. The result is TRUE in every case and says nothing about the previous state.
BOOL CSplitSetDropDownBtn::EnableWindow(BOOL enable) {
  if (enable && m_mainButton.GetSafeHwnd() && m_mainButton.IsWindowEnabled()) return TRUE;
  if (m_mainButton.GetSafeHwnd()) m_mainButton.EnableWindow(enable);
  if (m_arrowButton.GetSafeHwnd()) m_arrowButton.EnableWindow(enable);
  if (m_hWnd) CWnd::EnableWindow(enable);
  return TRUE;
}

void CSplitSetDropDownBtn::SaveRowCol(CString section, int row, int col) {
  CString value;
  value.Format("%d", row);
  ::WritePrivateProfileString(section, "ROW", value, g_splitterFile);
  value.Format("%d", col);
  ::WritePrivateProfileString(section, "COL", value, g_splitterFile);
}

// A missing entry gives -1, the same value the chooser takes as "nothing selected".
void CSplitSetDropDownBtn::LoadRowCol(CString section, int& row, int& col) {
  row = static_cast<int>(::GetPrivateProfileInt(section, "ROW", -1, g_splitterFile));
  col = static_cast<int>(::GetPrivateProfileInt(section, "COL", -1, g_splitterFile));
}

void CSplitSetDropDownBtn::OpenChooser(POINT topLeft, int row, int col) {
  // At most one chooser is tracked per button, so an earlier one is closed before a new one is
  // made.
  CloseChooser(m_pChooser);
  auto* chooser = new CRowColSelectWnd(this, m_pMsgReceiver, m_nMaxRows, m_nMaxCols);
  if (!chooser->Create(topLeft)) {
    CloseChooser(chooser);
    return;
  }
  m_pChooser = chooser;
  chooser->Show(row, col);
}

void CSplitSetDropDownBtn::OnMain() {
  CRect rc;
  m_mainButton.GetWindowRect(&rc);
  OpenChooser(POINT{rc.left, rc.bottom + 1}, m_nCurRow, m_nCurCol);
}

// Opens the chooser under a rectangle given in screen coordinates, as if the button stood there.
// The row and column are kept, so a later click on the main button starts from the same selection.
void CSplitSetDropDownBtn::SetVirtualClickRect(CRect rect, int row, int col) {
  m_nCurRow = row;
  m_nCurCol = col;
  OpenChooser(POINT{rect.left - 4, rect.bottom - 1}, row, col);
}

UINT CSplitSetDropDownBtn::TrackArrowMenu(CMenu* popup, POINT pt) {
  // With TPM_RETURNCMD the chosen id comes back as the result, and Windows sends no WM_COMMAND of
  // its own for it.
  return static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, pt.x, pt.y, this));
}

void CSplitSetDropDownBtn::OnArrow() {
  if (!m_pMsgReceiver || !m_pMsgReceiver->GetSafeHwnd()) return;
  // In direct mode the arrow acts as a plain button: the receiver gets this control's own id and
  // no menu is loaded.
  if (m_bDirectCommand) {
    m_pMsgReceiver->PostMessage(WM_COMMAND, GetDlgCtrlID(), 0);
    return;
  }
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(m_nSubMenuId), RT_MENU);
  HMENU handle = module ? ::LoadMenu(module, MAKEINTRESOURCE(m_nSubMenuId)) : nullptr;
  CMenu menu;
  if (!handle || !menu.Attach(handle)) return;
  UINT command = 0;
  if (CMenu* popup = menu.GetSubMenu(m_nSubMenuIndex)) {
    CRect rc;
    GetWindowRect(&rc);
    command = TrackArrowMenu(popup, POINT{rc.left, rc.bottom});
  }
  menu.DestroyMenu();
  // The menu runs its own message loop, during which the receiver's window may have been
  // destroyed, so the handle is tested again.
  if (m_pMsgReceiver->GetSafeHwnd()) m_pMsgReceiver->SendMessage(WM_COMMAND, command, 0);
}

void CSplitSetDropDownBtn::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, Kit().clrScreenBack);
}

void CSplitSetDropDownBtn::OnDestroy() {
  CloseChooser(m_pChooser);
  CWnd::OnDestroy();
}

// Only forgets the chooser. Deleting it here would free it twice, since it deletes itself after
// its window has gone.
LRESULT CSplitSetDropDownBtn::ResetMichgListWndToNULL(WPARAM, LPARAM) {
  m_pChooser = nullptr;
  return 0;
}

INT_PTR CSplitSetDropDownBtn::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  const INT_PTR hit = CWnd::OnToolHitTest(point, ti);
  if (hit == -1 || !ti) return hit;
  CString text;
  // The tooltip text is the string resource that has the same id as this control.
  text.LoadString(static_cast<UINT>(GetDlgCtrlID()));
  // The framework frees the text with free().
  char* copy = static_cast<char*>(std::malloc(text.GetLength() + 1));
  if (copy) std::memcpy(copy, text.GetString(), text.GetLength() + 1);
  ti->lpszText = copy;
  return hit;
}

// =========================================================================================
// CUGTabBtn

BEGIN_MESSAGE_MAP(CUGTabBtn, CButton)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CUGTabBtn::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // This hook runs for created and for subclassed buttons alike, so both end up being painted by
  // DrawItem.
  ModifyStyle(0, BS_OWNERDRAW);
}

int CUGTabBtn::OnCreate(LPCREATESTRUCT cs) {
  if (CButton::OnCreate(cs) == -1) return -1;
  SetFont(&Kit().fontNormal);
  return 0;
}

void CUGTabBtn::SetAutoSize(int mode) {
  m_nAutoSize = mode;
  if (!m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
  // The width of 0 provokes a size message, and in mode 1 OnSize then works out the real width
  // from the text.
  MoveWindow(rc.left, rc.top, 0, rc.Height());
}

void CUGTabBtn::OnSize(UINT type, int cx, int cy) {
  CButton::OnSize(type, cx, cy);
  if (m_nAutoSize != 1) return;
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  // A fresh DC holds the system font, so the button's font has to be selected before measuring.
  CFont* old = dc.SelectObject(&Kit().fontNormal);
  const int width = dc.GetTextExtent(text).cx + 9;
  dc.SelectObject(old);
  // MoveWindow below leads back into OnSize, and this test ends the recursion. Text 40 pixels wide
  // asks for 49; the second call arrives with cx 49 and stops here.
  if (width == cx) return;
  CRect rc;
  GetWindowRect(&rc);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
  MoveWindow(rc.left, rc.top, width, rc.Height());
}

void CUGTabBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const CRect rc(dis->rcItem);
  const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
  const int w = rc.Width();
  const int h = rc.Height();
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  dc->FillSolidRect(rc.left, rc.top, w, (h - 2) / 2, face);
  // The lower half starts 2 pixels further right, and the two left border lines drawn below cover
  // that gap.
  dc->FillSolidRect(rc.left + 2, rc.top + (h - 2) / 2, w - 2, h - (h - 2) / 2, face);

  // While pressed, the outer ring is entirely in the shadow colour and the inner ring in the face
  // colour, which removes the raised look.
  CPen light(PS_SOLID, 1, ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_3DLIGHT));
  CPen hilite(PS_SOLID, 1, ::GetSysColor(pressed ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
  CPen dark(PS_SOLID, 1, ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
  CPen shadow(PS_SOLID, 1, ::GetSysColor(pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW));
  CPen* old = dc->SelectObject(&light);
  dc->MoveTo(rc.left, rc.bottom - 1);
  dc->LineTo(rc.left, rc.top);
  dc->LineTo(rc.right - 1, rc.top);
  dc->SelectObject(&hilite);
  dc->MoveTo(rc.left + 1, rc.bottom - 2);
  dc->LineTo(rc.left + 1, rc.top + 1);
  dc->LineTo(rc.right - 2, rc.top + 1);
  dc->SelectObject(&dark);
  dc->MoveTo(rc.left, rc.bottom - 1);
  dc->LineTo(rc.right - 1, rc.bottom - 1);
  // LineTo leaves out its end point, so the line aims one pixel above the top to colour the corner
  // itself.
  dc->LineTo(rc.right - 1, rc.top - 1);
  dc->SelectObject(&shadow);
  dc->MoveTo(rc.left + 1, rc.bottom - 2);
  dc->LineTo(rc.right - 2, rc.bottom - 2);
  dc->LineTo(rc.right - 2, rc.top);

  // Triangle with its apex towards -s and a bar behind the apex.
  CPen glyph(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
  dc->SelectObject(&glyph);
  const int s = m_nDirection ? 1 : -1;
  const int cx = rc.left + w / 2 + s;
  const int cy = rc.top + h / 2;
  auto stroke = [&](int x, int y0, int y1) {
    dc->MoveTo(x, y0);
    dc->LineTo(x, y1 + 1);
  };
  // With s = 1 and cx = 10 the strokes are 5, 3 and 1 pixels high at x = 10, 9 and 8, and the bar
  // stands at x = 7. With s = -1 the picture is mirrored.
  stroke(cx, cy - 2, cy + 2);
  stroke(cx - s, cy - 1, cy + 1);
  stroke(cx - 2 * s, cy, cy);
  stroke(cx - 3 * s, cy - 2, cy + 2);
  // The first saved pen goes back before the local pens are destroyed, because GDI can't delete a
  // pen that is still selected.
  dc->SelectObject(old);
}
