// The grid control: sheets, creation and layout, the cell access path, redraw,
// registries, settings, the Quick operations and the default notifications.
#include "tablekit/ugctrl.h"

#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "platform/commdlg.h"
#include "tablekit/ugdroptarget.h"

// Drives a grid control made of child windows (cells, headings, corner button, scroll bars, tabs)
// around a list of sheets, each held in a CUGGridInfo. m_GI points at the current sheet, and
// nearly every method works through it, so a sheet change must be followed by GiveSheetToChildren.
// Cell reads go through GetCellIndirect, which layers defaults, the data source, the OnGetCell
// hook, format and style; writes go through SetCell. Layout runs from AdjustComponentSizes through
// PlaceComponents to the scroll limits and then Update, which paints only while updating and the
// sheet's paint mode are on. The shared scratch cell m_cell is refilled by the Quick methods and
// several lookups, so its contents never last beyond the next such call.
IMPLEMENT_DYNAMIC(CUGGridInfo, CObject)
IMPLEMENT_DYNCREATE(CUGCtrl, CWnd)

CPen* CUGCtrl::m_threeDLightPen = nullptr;
CPen* CUGCtrl::m_threeDDarkPen = nullptr;
// Number of live controls. The two static pens above are shared by them: the first constructor
// creates the pens and the last destructor deletes them.
int CUGCtrl::m_nCtrlCount = 0;

// ---- Sheet record --------------------------------------------------------------------

CUGGridInfo::CUGGridInfo() {
  // Both heading arrays start with a single entry, one top heading row and one side heading
  // column, and are released with delete[] in the destructor.
  m_topHdgHeights = new int[1]{18};
  m_sideHdgWidths = new int[1]{25};
  m_gridDefaults = new CUGCell;
  m_hdgDefaults = new CUGCell;
  m_hdgDefaults->SetBackColor(TIV_AFX_DATA::GetData().clrGridTitleBack);
  m_hdgDefaults->SetAlignment(UG_ALIGNCENTER | UG_ALIGNVCENTER);
  m_vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  m_hScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  m_CUGMem = new CUGMem;
  // A new sheet reads from its own memory store until SetDefDataSource picks another source. The
  // sheet owns m_CUGMem, while m_defDataSource is just a pointer to whichever source is in use.
  m_defDataSource = m_CUGMem;
  m_multiSelect = new CUGMultiSelect;
  // Cursors loaded with a null instance are shared system cursors, so the destructor does not
  // destroy them.
  m_arrowCursor = ::LoadCursor(nullptr, IDC_ARROW);
  m_WEResizeCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
  m_NSResizeCursor = ::LoadCursor(nullptr, IDC_SIZENS);
  m_defBorderPen = new CPen(PS_SOLID, 1, TIV_AFX_DATA::GetData().clrGridInnerBorder);
}

// Frees what the sheet itself allocated. The default font, the editors and data sources added from
// outside are referenced without being owned, so they are left alone here.
CUGGridInfo::~CUGGridInfo() {
  // The default cells hang off the column records, so they must go before the m_colInfo array that
  // holds the pointers to them.
  for (int c = 0; c < m_numberCols; ++c) delete m_colInfo[c].colDefault;
  delete[] m_colInfo;
  delete[] m_rowHeights;
  delete[] m_topHdgHeights;
  delete[] m_sideHdgWidths;
  delete m_gridDefaults;
  delete m_hdgDefaults;
  delete m_multiSelect;
  delete m_CUGMem;
  delete m_defBorderPen;
}

namespace {
// Windows assigns this message number at run time, so it can't be a case constant and is mapped
// with ON_REGISTERED_MESSAGE.
const UINT g_findReplaceMessage = ::RegisterWindowMessage(FINDMSGSTRING);
}  // namespace

// ---- Construction --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGCtrl, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_GETDLGCODE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_UG_CELLTYPE_NOTIFY, &CUGCtrl::OnCellTypeMessage)
  ON_REGISTERED_MESSAGE(g_findReplaceMessage, &CUGCtrl::OnFindReplaceMessage)
END_MESSAGE_MAP()

CUGCtrl::CUGCtrl() {
  if (m_nCtrlCount++ == 0) {
    m_threeDLightPen = new CPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    m_threeDDarkPen = new CPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  }
  // The menu and the child objects must exist before SetNumberSheets below, because that call
  // reaches GiveSheetToChildren, which writes into each of them. Their windows are created later,
  // in CreateChildWindows.
  m_menu = new CMenu;
  m_menu->CreatePopupMenu();
  m_CUGPrint = new CUGPrint;
  m_CUGGrid = new CUGGrid;
  m_CUGTopHdg = new CUGTopHdg;
  m_CUGSideHdg = new CUGSideHdg;
  m_CUGCnrBtn = new CUGCnrBtn;
  m_CUGVScroll = new CUGVScroll;
  m_CUGHScroll = new CUGHScroll;
  m_CUGHint = new CUGHint;
  m_CUGTab = new CUGTab;
  m_CUGEdit.m_ctrl = this;
  m_CUGMaskedEdit.m_ctrl = this;
  // Makes the first sheet, so m_GI is valid from here on and settings can be changed before any
  // window exists.
  SetNumberSheets(1);
  m_GI = m_GIList[0];
  GiveSheetToChildren();
  // Registration order fixes the ids: on an empty list these four get 0 to 3, with the normal type
  // at 0. RemoveCellType refuses ids up to 3, because these objects are members of the control and
  // must not be deleted.
  AddCellType(&m_normalCellType);
  AddCellType(&m_dropListType);
  AddCellType(&m_checkBoxType);
  AddCellType(&m_arrowType);
}

CUGCtrl::~CUGCtrl() {
  // The drop target is revoked while the window still exists, and the window is destroyed while
  // the child objects and sheets that its messages use are still alive.
  if (m_dropTarget) m_dropTarget->Revoke();
  if (m_hWnd) DestroyWindow();
  delete m_dropTarget;
  ClearAllBitmaps();
  // Frees just the array of pointers; the data sources in it stay with whoever added them.
  delete[] m_dataSrcList;
  for (INT_PTR i = 0; i < m_fontList.GetSize(); ++i) {
    auto* entry = static_cast<FontEntry*>(m_fontList[i]);
    if (entry) {
      delete entry->font;
      delete entry;
    }
  }
  delete m_menu;
  delete m_CUGGrid;
  delete m_CUGTopHdg;
  delete m_CUGSideHdg;
  delete m_CUGCnrBtn;
  delete m_CUGVScroll;
  delete m_CUGHScroll;
  delete m_CUGHint;
  delete m_CUGTab;
  delete m_CUGPrint;
  // Sheets go after the child objects, which hold pointers to the current sheet.
  for (int i = 0; i < m_numberSheets; ++i) delete m_GIList[i];
  delete[] m_GIList;
  if (--m_nCtrlCount == 0) {
    delete m_threeDLightPen;
    delete m_threeDDarkPen;
    m_threeDLightPen = m_threeDDarkPen = nullptr;
  }
}

// Builds a sheet and ties it to this control without making it current. The caller stores it in
// m_GIList, which owns it.
CUGGridInfo* CUGCtrl::NewSheet() {
  auto* gi = new CUGGridInfo;
  gi->m_multiSelect->SetControl(this, gi);
  gi->m_CUGMem->m_ctrl = this;
  // Id 0 stands for the sheet's own memory store, matching GetDataSource(0); AddDataSource hands
  // out ids from 1.
  gi->m_CUGMem->SetID(0);
  // Every sheet starts with the control's two built-in editors, so the editor windows are shared
  // between sheets. SetNewEditClass and SetNewMaskedEditClass replace them for one sheet.
  gi->m_editCtrl = &m_CUGEdit;
  gi->m_maskedEditCtrl = &m_CUGMaskedEdit;
  return gi;
}

// The children keep their own copies of m_GI. Call this after each change of m_GI, or they go on
// working with the previous sheet, which may already have been deleted.
void CUGCtrl::GiveSheetToChildren() {
  m_CUGGrid->m_ctrl = this;
  m_CUGGrid->m_GI = m_GI;
  m_CUGTopHdg->m_ctrl = m_CUGSideHdg->m_ctrl = m_CUGCnrBtn->m_ctrl = this;
  m_CUGTopHdg->m_GI = m_CUGSideHdg->m_GI = m_CUGCnrBtn->m_GI = m_GI;
  m_CUGVScroll->m_ctrl = m_CUGHScroll->m_ctrl = this;
  m_CUGVScroll->m_GI = m_CUGHScroll->m_GI = m_GI;
  m_CUGTab->m_ctrl = this;
  m_CUGTab->m_GI = m_GI;
  m_CUGHint->m_ctrl = this;
  m_CUGPrint->m_ctrl = this;
  m_CUGPrint->m_GI = m_GI;
}

BOOL CUGCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  // Without this style the background fill in OnPaint would paint over the child windows.
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

// A nonzero bar, such as SB_VERT, selects the vertical scroll bar; SB_HORZ is 0 and selects the
// horizontal one.
CScrollBar* CUGCtrl::GetScrollBarCtrl(int bar) const {
  if (bar) return m_CUGVScroll;
  return m_CUGHScroll;
}

// Creates the window and then runs the setup hooks. CWnd::Create sends WM_CREATE, so OnCreate has
// already built the children when OnSetup runs, and the hooks can use them. If creation fails, no
// hook is called.
BOOL CUGCtrl::CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  BOOL ok = CWnd::Create(cls, "", style, rect, parent, id);
  if (ok) {
    OnSetup();
    OnSheetSetup(0);
    OnInitFinished();
  }
  return ok;
}

// Takes over a control already placed in a dialog. That window got its WM_CREATE before it was
// subclassed, so neither PreCreateWindow nor OnCreate helps here: the clipping style is added and
// the children are created by hand, followed by the same three hooks as in CreateGrid.
BOOL CUGCtrl::AttachGrid(CWnd* dialog, UINT id) {
  if (!dialog || !SubclassDlgItem(id, dialog)) return FALSE;
  ModifyStyle(0, WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP);
  HFONT font = reinterpret_cast<HFONT>(dialog->SendMessage(WM_GETFONT, 0, 0));
  if (font) m_GI->m_defFont = CFont::FromHandle(font);
  CreateChildWindows();
  OnSetup();
  OnSheetSetup(0);
  OnInitFinished();
  return TRUE;
}

int CUGCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CreateChildWindows();
  return 0;
}

// Creates the children with empty rectangles; AdjustComponentSizes at the end gives them their
// real places. CS_DBLCLKS in the window class is what lets them receive double-click messages.
int CUGCtrl::CreateChildWindows() {
  const CRect empty(0, 0, 0, 0);
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  m_CUGGrid->Create(cls, "", WS_CHILD | WS_VISIBLE, empty, this, UG_GRID_ID);
  m_CUGTopHdg->Create(cls, "", WS_CHILD | WS_VISIBLE, empty, this, UG_TOPHDG_ID);
  m_CUGSideHdg->Create(cls, "", WS_CHILD | WS_VISIBLE, empty, this, UG_SIDEHDG_ID);
  m_CUGCnrBtn->Create(cls, "", WS_CHILD | WS_VISIBLE, empty, this, UG_CNRBTN_ID);
  m_CUGTab->Create(cls, "", WS_CHILD | WS_VISIBLE, empty, this, UG_TAB_ID);
  m_CUGVScroll->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, empty, this, UG_VSCROLL_ID);
  m_CUGHScroll->Create(WS_CHILD | WS_VISIBLE, empty, this, UG_HSCROLL_ID);
  // The two editors are created without WS_VISIBLE, so they stay hidden until something shows
  // them.
  m_CUGEdit.Create(WS_CHILD | ES_AUTOVSCROLL | ES_MULTILINE, empty, this, UG_EDIT_ID);
  m_CUGMaskedEdit.Create(WS_CHILD | ES_AUTOHSCROLL, empty, this, UG_MASKEDIT_ID);
  m_CUGHint->Create(this);
  AdjustComponentSizes();
  return UG_SUCCESS;
}

// ---- Layout --------------------------------------------------------------------------

bool CUGCtrl::StartComponentLayout(ComponentLayout& l) {
  if (!m_hWnd || !m_CUGGrid->m_hWnd) return false;
  const CUGGridInfo* gi = m_GI;
  CRect client;
  GetClientRect(&client);
  l = {client.Width(), client.Height(), gi->m_topHdgHeight, gi->m_sideHdgWidth,
       gi->m_vScrollWidth, gi->m_hScrollHeight, gi->m_tabWidth};
  // Keeps the tabs from crowding out the horizontal scroll bar. With a client width of 400 and
  // side headings of 30, a tab width of 380 is cut to 350. In a very narrow window the result can
  // go below zero, which PlaceComponents treats as no tabs.
  if (l.T > 0 && l.T > l.W - l.SH - 20) l.T = l.W - l.SH - 20;
  return true;
}

void CUGCtrl::FinishComponentLayout(const ComponentLayout& l) {
  CUGGridInfo* gi = m_GI;
  // The layout may pass 0 for a hidden bar, while the sheet's fields hold the configured sizes.
  // They are saved and put back so that nothing run during placement, such as
  // OnAdjustComponentSizes, leaves them changed for the next layout.
  const int setVS = gi->m_vScrollWidth, setHS = gi->m_hScrollHeight, setT = gi->m_tabWidth;
  PlaceComponents(l.W, l.H, l.SH, l.TH, l.VS, l.HS, l.T);
  gi->m_vScrollWidth = setVS;
  gi->m_hScrollHeight = setHS;
  gi->m_tabWidth = setT;
  gi->m_lastTopRow = gi->m_topRow;
  gi->m_lastLeftCol = gi->m_leftCol;
}

// Decides which scroll bars are needed for the current sheet and hands the result to
// PlaceComponents. A hidden bar is expressed as size 0 in the local layout; the sheet keeps its
// configured size, so the bar can return at the next call.
void CUGCtrl::AdjustComponentSizes() {
  ComponentLayout l;
  if (!StartComponentLayout(l)) return;
  CUGGridInfo* gi = m_GI;
  // These names bind by position, so their order must match the member order of ComponentLayout
  // and the initializer in StartComponentLayout.
  auto& [W, H, TH, SH, VS, HS, T] = l;
  // The totals are 64-bit because large sheets overflow an int: 200,000,000 rows of height 20 come
  // to 4,000,000,000.
  int64_t CW = 0;
  for (int c = 0; c < gi->m_numberCols; ++c) CW += gi->m_colInfo[c].width;
  // When the columns fit, the tabs take the whole bottom strip. With W 400, SH 30, VS 17 and
  // columns totalling 200, 217 is below 370 and T becomes 386; the horizontal bar would then start
  // past its right edge of 383 and has no room.
  if (VS + CW < W - SH && T > 0) T = W - VS + 3;
  int64_t RH = 0;
  if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
    RH = static_cast<int64_t>(gi->m_numberRows) * gi->m_defRowHeight;
  } else {
    // Adding stops once the sum passes the client height, since a larger total can't change the
    // tests below. This keeps the cost low for sheets with many rows.
    for (LONG r = 0; r < gi->m_numberRows && RH <= H; ++r) RH += gi->m_rowHeights[r];
  }
  // The vertical bar goes if the rows fit above the bottom strip, or if they fit without that
  // strip and it isn't needed. With H 300, TH 18 and HS 17, rows totalling 260 always hide it
  // (below 265), while 270 hides it only when the columns fit and there are no tabs.
  if (RH < H - TH) {
    if ((CW < W - SH && T <= 0) || RH < H - TH - HS) VS = 0;
  }
  const BOOL always = m_CUGHScroll->IsAlwaysShowBar();
  // This must follow the vertical decision, because a hidden vertical bar leaves more width for
  // columns. When no horizontal bar is needed the strip disappears, unless the bar is set to show
  // always; then it stays visible but disabled.
  if (CW <= W - SH - VS && T <= 0) {
    if (!always)
      HS = 0;
    else if (m_CUGHScroll->m_hWnd && m_CUGHScroll->IsWindowEnabled())
      m_CUGHScroll->EnableWindow(FALSE);
  } else if (always && m_CUGHScroll->m_hWnd && !m_CUGHScroll->IsWindowEnabled()) {
    // An always-shown bar that was disabled while the columns fitted is enabled again once they no
    // longer do.
    m_CUGHScroll->EnableWindow(TRUE);
  }
  FinishComponentLayout(l);
}

// Gives every part of the grid its rectangle for the client size, the heading sizes and the
// bar sizes in force, lets the owner adjust them and moves the windows.
void CUGCtrl::PlaceComponents(int W, int H, int SH, int TH, int VS, int HS, int T) {
  CUGGridInfo* gi = m_GI;
  gi->m_vScrollRect = {W - VS, 0, W, H - HS};
  gi->m_hScrollRect = {T > 0 ? T : 0, H - HS, W - VS, H};
  gi->m_tabRect = {0, H - HS, T > 0 ? T : 0, H};
  gi->m_topHdgRect = {SH, 0, W - VS, TH};
  gi->m_sideHdgRect = {0, TH, SH, H - HS};
  gi->m_cnrBtnRect = {0, 0, SH, TH};
  gi->m_gridRect = {SH, TH, W - VS, H - HS};
  // Held at 0 when the window is smaller than its headings and bars. These sizes feed CalcTopRow
  // and CalcLeftCol, and they are taken before OnAdjustComponentSizes, so they don't follow an
  // override's changes to the rectangles.
  gi->m_gridWidth = std::max(0, W - VS - SH);
  gi->m_gridHeight = std::max(0, H - HS - TH);
  OnAdjustComponentSizes(&gi->m_gridRect, &gi->m_topHdgRect, &gi->m_sideHdgRect, &gi->m_cnrBtnRect,
                         &gi->m_vScrollRect, &gi->m_hScrollRect, &gi->m_tabRect);
  // While the tab strip is being resized, just the tabs and the horizontal bar move. ValidateRect
  // drops the control's pending paint, and the scroll limits are left alone.
  if (m_tabSizing) {
    m_CUGHScroll->MoveWindow(&gi->m_hScrollRect, TRUE);
    m_CUGTab->MoveWindow(&gi->m_tabRect, TRUE);
    m_CUGTab->Update();
    m_CUGHScroll->Update();
    ValidateRect(nullptr);
  } else {
    m_CUGGrid->MoveWindow(&gi->m_gridRect, TRUE);
    m_CUGTopHdg->MoveWindow(&gi->m_topHdgRect, TRUE);
    m_CUGSideHdg->MoveWindow(&gi->m_sideHdgRect, TRUE);
    m_CUGCnrBtn->MoveWindow(&gi->m_cnrBtnRect, TRUE);
    m_CUGVScroll->MoveWindow(&gi->m_vScrollRect, TRUE);
    m_CUGHScroll->MoveWindow(&gi->m_hScrollRect, TRUE);
    m_CUGTab->MoveWindow(&gi->m_tabRect, TRUE);
    // The limits depend on the grid size just stored, and they must be right before Update paints
    // from the top row and left column.
    CalcTopRow();
    CalcLeftCol();
    Update();
  }
}

// Finds the highest row that may stand at the top while the last rows still fill the view, then
// pulls the current top row into range. Locked rows never scroll, so their height is taken off
// first and their count is the lower limit.
void CUGCtrl::CalcTopRow() {
  CUGGridInfo* gi = m_GI;
  const LONG oldMax = gi->m_maxTopRow;
  int64_t A = gi->m_gridHeight - gi->m_lockRowHeight;
  LONG maxTop = gi->m_numLockRows;
  if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
    // A default height of zero is replaced by 1 to avoid dividing by zero.
    const int h = gi->m_defRowHeight > 0 ? gi->m_defRowHeight : 1;
    const LONG scrolling = gi->m_numberRows - gi->m_numLockRows;
    const LONG fit = static_cast<LONG>(A / h);
    // With 100 rows, 2 of them locked, 200 pixels for scrolling rows and a height of 20, 10 rows
    // fit and the limit is 90, so rows 90 to 99 fill the view.
    if (scrolling > fit) maxTop = gi->m_numberRows - fit;
  } else {
    // With separate heights, walk up from the last row until the space runs out. With 10 rows of
    // height 30 and 100 pixels, rows 9, 8 and 7 fit and row 6 does not, so the limit is 7.
    for (LONG r = gi->m_numberRows - 1; r >= gi->m_numLockRows; --r) {
      A -= gi->m_rowHeights[r];
      if (A < 0) {
        maxTop = r + 1;
        break;
      }
    }
  }
  // If not even one row fits, the limit would lie past the last row, so it is cut back to that
  // row. The lower bound comes second and wins: an empty sheet with no locked rows gives -1 here
  // and then 0.
  if (maxTop > gi->m_numberRows - 1) maxTop = gi->m_numberRows - 1;
  if (maxTop < gi->m_numLockRows) maxTop = gi->m_numLockRows;
  gi->m_maxTopRow = maxTop;
  if (gi->m_topRow < gi->m_numLockRows) gi->m_topRow = gi->m_numLockRows;
  if (gi->m_topRow > gi->m_maxTopRow) gi->m_topRow = gi->m_maxTopRow;
  // A limit that moves to or from 0 can mean the vertical bar must appear or vanish, so the layout
  // is run again. That layout calls this method once more, and depth stops it from starting yet
  // another one.
  if ((oldMax == 0) != (maxTop == 0) && m_enableUpdate && m_hWnd) {
    static int depth = 0;
    if (depth == 0) {
      ++depth;
      AdjustComponentSizes();
      --depth;
    }
  }
}

// The column counterpart of CalcTopRow. Widths are stored for each column, so it always walks back
// from the last one, and it never triggers a new layout. With 5 columns of width 80 and 200 pixels
// free, columns 4 and 3 fit and the limit is 3.
void CUGCtrl::CalcLeftCol() {
  CUGGridInfo* gi = m_GI;
  int64_t A = gi->m_gridWidth - gi->m_lockColWidth;
  int maxLeft = gi->m_numLockCols;
  for (int c = gi->m_numberCols - 1; c >= gi->m_numLockCols; --c) {
    A -= gi->m_colInfo[c].width;
    if (A < 0) {
      maxLeft = c + 1;
      break;
    }
  }
  if (maxLeft > gi->m_numberCols - 1) maxLeft = gi->m_numberCols - 1;
  if (maxLeft < gi->m_numLockCols) maxLeft = gi->m_numLockCols;
  gi->m_maxLeftCol = maxLeft;
  if (gi->m_leftCol < gi->m_numLockCols) gi->m_leftCol = gi->m_numLockCols;
  if (gi->m_leftCol > gi->m_maxLeftCol) gi->m_leftCol = gi->m_maxLeftCol;
}

// ---- Sheets ---------------------------------------------------------------------------

int CUGCtrl::SetNumberSheets(int count) {
  if (count < 1 || count > 1024) return UG_ERROR;
  const int tabWidth = m_GI ? m_GI->m_tabWidth : 0;
  auto** list = new CUGGridInfo*[static_cast<size_t>(count)];
  for (int i = 0; i < count; ++i) list[i] = i < m_numberSheets ? m_GIList[i] : nullptr;
  for (int i = count; i < m_numberSheets; ++i) {
    // Clearing m_GI marks that the current sheet is going away, so that previous below can't point
    // at a deleted sheet.
    if (m_GIList[i] == m_GI) m_GI = nullptr;
    delete m_GIList[i];
  }
  delete[] m_GIList;
  const int oldCount = m_numberSheets;
  m_GIList = list;
  m_numberSheets = count;
  CUGGridInfo* previous = m_GI;
  for (int i = oldCount; i < count; ++i) {
    m_GIList[i] = NewSheet();
    // Each new sheet becomes current for a moment, so the settings made in OnSheetSetup, which go
    // through m_GI, land on that sheet. The former sheet is put back after the loop.
    m_GI = m_GIList[i];
    GiveSheetToChildren();
    OnSheetSetup(i);
  }
  if (previous) {
    m_GI = previous;
    GiveSheetToChildren();
  }
  if (m_currentSheet >= count || !m_GI) {
    // With 3 sheets, index 2 showing and a count of 2, sheet 1 is taken. It gets the old tab width
    // first, because SetSheetNumber copies that width from whatever m_GI points at.
    m_GI = m_GIList[std::min(m_currentSheet, count - 1)];
    m_GI->m_tabWidth = tabWidth;
    m_currentSheet = -1;
    SetSheetNumber(count - 1, 1);
  }
  return UG_SUCCESS;
}

// Makes another sheet current and lays the control out for it. A redraw of 0 suppresses the
// painting done by Update, and the caller's update state is restored at the end.
int CUGCtrl::SetSheetNumber(int index, int redraw) {
  if (index < 0 || index >= m_numberSheets) return UG_ERROR;
  const int saveUpdate = m_enableUpdate;
  if (!redraw) m_enableUpdate = 0;
  if (m_CUGGrid->m_hWnd && m_hWnd) m_CUGGrid->SetFocus();
  const int tabWidth = m_GI ? m_GI->m_tabWidth : 0;
  m_currentSheet = index;
  m_GI = m_GIList[index];
  // The tab strip belongs to the control as a whole, so its width is carried over from the sheet
  // being left.
  m_GI->m_tabWidth = tabWidth;
  GiveSheetToChildren();
  // No scrolling row or column has this position, so the layout below starts without a remembered
  // one. FinishComponentLayout then records the real values.
  m_GI->m_lastTopRow = -1;
  m_GI->m_lastLeftCol = -1;
  AdjustComponentSizes();
  m_enableUpdate = saveUpdate;
  return UG_SUCCESS;
}

// ---- Cell access ---------------------------------------------------------------------

CUGDataSource* CUGCtrl::SourceOfColumn(int col) const {
  if (col >= 0 && col < m_GI->m_numberCols && m_GI->m_colInfo[col].dataSource) return m_GI->m_colInfo[col].dataSource;
  return m_GI->m_defDataSource;
}

// Turns a displayed column into the column number its data source knows, so columns can be shown
// in another order without moving data. Heading columns pass through unchanged.
int CUGCtrl::DataColumn(int col) const {
  if (col >= 0 && col < m_GI->m_numberCols) return m_GI->m_colInfo[col].colTranslation;
  return col;
}

// Reads what the source has stored, without defaults, hooks or styles. Use GetCellIndirect for the
// cell as it should appear.
int CUGCtrl::GetCell(int col, LONG row, CUGCell* cell) {
  if (col >= m_GI->m_numberCols || !cell) return UG_ERROR;
  // Callers reuse cell objects, m_cell above all, so the flags are cleared to keep properties of
  // an earlier cell from leaking into this one.
  cell->SetPropertyFlags(0);
  return SourceOfColumn(col)->GetCell(DataColumn(col), row, cell) == UG_SUCCESS ? UG_SUCCESS : UG_ERROR;
}

// Builds the complete cell in layers, where the order decides which setting wins: heading or
// column defaults, then the source's data, then OnGetCell, and at the end the format and style
// objects that the earlier layers may have set.
int CUGCtrl::GetCellIndirect(int col, LONG row, CUGCell* cell) {
  CUGGridInfo* gi = m_GI;
  cell->SetPropertyFlags(0);
  const bool real = col >= 0 && col < gi->m_numberCols;
  if (!real || row < 0)
    cell->CopyInfoFrom(gi->m_hdgDefaults);
  else if (gi->m_colInfo[col].colDefault)
    cell->CopyInfoFrom(gi->m_colInfo[col].colDefault);
  // A row past the end holds no data, so the caller gets the defaults alone, and this still counts
  // as success.
  if (row >= gi->m_numberRows) return UG_SUCCESS;
  const int dataCol = real ? gi->m_colInfo[col].colTranslation : col;
  CUGDataSource* source = real && gi->m_colInfo[col].dataSource ? gi->m_colInfo[col].dataSource : gi->m_defDataSource;
  source->GetCell(dataCol, row, cell);
  // The hook receives the source's column number, not the displayed one. If displayed column 0 is
  // translated to 3, it sees 3.
  OnGetCell(dataCol, row, cell);
  if (cell->IsPropertySet(UGCELL_FORMAT_SET) && cell->GetFormatClass()) cell->GetFormatClass()->ApplyFormat(cell);
  if (cell->IsPropertySet(UGCELL_STYLE_SET) && cell->GetCellStyle()) cell->GetCellStyle()->AddInfoTo(cell);
  return UG_SUCCESS;
}

// Stores a cell after checking that it lies in the sheet or its headings. UG_ERROR means a bad
// position or a null cell, while 2 means the source refused the write.
int CUGCtrl::SetCell(int col, LONG row, CUGCell* cell) {
  CUGGridInfo* gi = m_GI;
  if (!cell || col < -gi->m_numberSideHdgCols || col >= gi->m_numberCols || row < -gi->m_numberTopHdgRows ||
      row >= gi->m_numberRows)
    return UG_ERROR;
  // The hook runs before the write and may change the cell, which is the caller's own object. Here
  // col is the displayed column.
  OnSetCell(col, row, cell);
  return SourceOfColumn(col)->SetCell(DataColumn(col), row, cell) == UG_SUCCESS ? UG_SUCCESS : 2;
}

int CUGCtrl::DeleteCell(int col, LONG row) { return SourceOfColumn(col)->DeleteCell(DataColumn(col), row); }

// Copies only stored properties, so the target keeps following its own column defaults. It goes
// through m_cell and overwrites it.
int CUGCtrl::DuplicateCell(int destCol, LONG destRow, int srcCol, LONG srcRow) {
  if (GetCell(srcCol, srcRow, &m_cell) != UG_SUCCESS) return UG_ERROR;
  return SetCell(destCol, destRow, &m_cell) == UG_SUCCESS ? UG_SUCCESS : UG_ERROR;
}

int CUGCtrl::SetColDefault(int col, CUGCell* cell) {
  if (col < 0 || col >= m_GI->m_numberCols || !cell) return UG_ERROR;
  // The sheet keeps its own copy, so the caller's cell stays with the caller. The other default
  // setters work the same way.
  m_GI->m_colInfo[col].colDefault->CopyInfoFrom(cell);
  return UG_SUCCESS;
}

int CUGCtrl::GetColDefault(int col, CUGCell* cell) {
  if (col < 0 || col >= m_GI->m_numberCols || !cell) return UG_ERROR;
  cell->CopyInfoFrom(m_GI->m_colInfo[col].colDefault);
  return UG_SUCCESS;
}

int CUGCtrl::SetGridDefault(CUGCell* cell) {
  if (!cell) return UG_ERROR;
  m_GI->m_gridDefaults->CopyInfoFrom(cell);
  return UG_SUCCESS;
}

int CUGCtrl::GetGridDefault(CUGCell* cell) {
  if (!cell) return UG_ERROR;
  cell->CopyInfoFrom(m_GI->m_gridDefaults);
  return UG_SUCCESS;
}

int CUGCtrl::SetHeadingDefault(CUGCell* cell) {
  if (!cell) return UG_ERROR;
  m_GI->m_hdgDefaults->CopyInfoFrom(cell);
  return UG_SUCCESS;
}

int CUGCtrl::GetHeadingDefault(CUGCell* cell) {
  if (!cell) return UG_ERROR;
  cell->CopyInfoFrom(m_GI->m_hdgDefaults);
  return UG_SUCCESS;
}

// The text comes from the shared m_cell, so copy it before calling another method that refills
// that cell. The CString overload avoids this.
LPCSTR CUGCtrl::QuickGetText(int col, LONG row) {
  GetCellIndirect(col, row, &m_cell);
  return m_cell.GetText();
}

int CUGCtrl::QuickGetText(int col, LONG row, CString* text) {
  GetCellIndirect(col, row, &m_cell);
  if (text) {
    // Emptied on failure so that the caller doesn't mistake the string's old contents for the
    // cell's text.
    if (m_cell.GetText(text) != UG_SUCCESS) text->Empty();
  }
  return UG_SUCCESS;
}

// Both ends are included. Returns the number of cells that could not be set, so 0 means success;
// an end before its start touches nothing and also returns 0.
int CUGCtrl::QuickSetRange(int startCol, LONG startRow, int endCol, LONG endRow, CUGCell* cell) {
  int failed = 0;
  for (LONG r = startRow; r <= endRow; ++r)
    for (int c = startCol; c <= endCol; ++c)
      if (SetCell(c, r, cell) != UG_SUCCESS) ++failed;
  return failed;
}

// Heading cells have negative indexes and are accepted: with one top heading row, row -1 passes
// and row -2 fails.
int CUGCtrl::CheckQuickCell(int col, LONG row) const {
  return (col < -m_GI->m_numberSideHdgCols || col >= m_GI->m_numberCols || row < -m_GI->m_numberTopHdgRows ||
          row >= m_GI->m_numberRows)
             ? UG_ERROR
             : UG_SUCCESS;
}

// Reads the stored cell, changes one property and writes it back, so the other properties survive.
// GetCell is used rather than GetCellIndirect to keep defaults from being written into the cell.
// The results of GetCell and SetCell are not checked, so the return value tells only whether the
// position was in range.
#define UG_QUICK(body)                                  \
  if (CheckQuickCell(col, row) != UG_SUCCESS) return UG_ERROR; \
  GetCell(col, row, &m_cell);                           \
  body;                                                 \
  SetCell(col, row, &m_cell);                           \
  return UG_SUCCESS;

int CUGCtrl::QuickSetText(int col, LONG row, LPCSTR text) { UG_QUICK(m_cell.SetText(text)) }
int CUGCtrl::QuickSetNumber(int col, LONG row, double number) { UG_QUICK(m_cell.SetNumber(number)) }
// Leaves the range check to SetCell and, unlike the macro-based setters, also reports a write
// refused by the source.
int CUGCtrl::QuickSetMask(int col, LONG row, LPCSTR mask) {
  GetCell(col, row, &m_cell);
  m_cell.SetMask(mask);
  return SetCell(col, row, &m_cell) == UG_SUCCESS ? UG_SUCCESS : UG_ERROR;
}
int CUGCtrl::QuickSetLabelText(int col, LONG row, LPCSTR label) { UG_QUICK(m_cell.SetLabelText(label)) }
int CUGCtrl::QuickSetTextColor(int col, LONG row, COLORREF color) { UG_QUICK(m_cell.SetTextColor(color)) }
int CUGCtrl::QuickSetHTextColor(int col, LONG row, COLORREF color) { UG_QUICK(m_cell.SetHTextColor(color)) }
int CUGCtrl::QuickSetBackColor(int col, LONG row, COLORREF color) { UG_QUICK(m_cell.SetBackColor(color)) }
int CUGCtrl::QuickSetHBackColor(int col, LONG row, COLORREF color) { UG_QUICK(m_cell.SetHBackColor(color)) }
int CUGCtrl::QuickSetBitmap(int col, LONG row, CBitmap* bitmap) { UG_QUICK(m_cell.SetBitmap(bitmap)) }
int CUGCtrl::QuickSetFont(int col, LONG row, CFont* font) {
  if (GetCell(col, row, &m_cell) == UG_ERROR && col >= m_GI->m_numberCols) return UG_ERROR;
  m_cell.SetFont(font);
  SetCell(col, row, &m_cell);
  return UG_SUCCESS;
}
int CUGCtrl::QuickSetAlignment(int col, LONG row, short align) { UG_QUICK(m_cell.SetAlignment(align)) }
int CUGCtrl::QuickSetBorder(int col, LONG row, short border) { UG_QUICK(m_cell.SetBorder(border)) }
int CUGCtrl::QuickSetBorderColor(int col, LONG row, CPen* pen) { UG_QUICK(m_cell.SetBorderColor(pen)) }
int CUGCtrl::QuickSetCellType(int col, LONG row, LONG type) { UG_QUICK(m_cell.SetCellType(type)) }
int CUGCtrl::QuickSetCellTypeEx(int col, LONG row, LONG style) { UG_QUICK(m_cell.SetCellTypeEx(style)) }
int CUGCtrl::QuickSetFrameFill(int col, LONG row, COLORREF fill, int keepFrame, COLORREF frame) {
  UG_QUICK(m_cell.SetFrameFill(fill, keepFrame, frame))
}
int CUGCtrl::QuickSetPercentBar(int col, LONG row, COLORREF color, int percent, int mode, bool gap) {
  UG_QUICK(m_cell.SetPercentBar(color, percent, mode, gap))
}
int CUGCtrl::QuickSetDrawBottomLine(int col, LONG row, int flag) { UG_QUICK(m_cell.SetDrawBottomLine(flag)) }

#undef UG_QUICK

// ---- Redraw ----------------------------------------------------------------------------

int CUGCtrl::EnableUpdate(int state) {
  m_enableUpdate = state ? 1 : 0;
  return UG_SUCCESS;
}

// Repaints every part at once. It does nothing, yet returns success, while updates are off, before
// the window exists or while the sheet's paint mode is off.
int CUGCtrl::Update() {
  if (!m_enableUpdate || !m_hWnd || !m_GI->m_paintMode) return UG_SUCCESS;
  m_CUGGrid->RedrawAll();
  m_CUGCnrBtn->Update();
  m_CUGVScroll->Update();
  m_CUGHScroll->Update();
  m_CUGTab->Update();
  m_CUGTopHdg->Update();
  m_CUGSideHdg->Update();
  return UG_SUCCESS;
}

int CUGCtrl::RedrawAll() { return Update(); }

// Tests the window and the paint mode but not m_enableUpdate, as do the row, column and range
// versions. A heading cell repaints its whole heading, and the column is tested first, so a cell
// with both indexes negative goes to the side heading.
int CUGCtrl::RedrawCell(int col, LONG row) {
  if (!m_hWnd || !m_GI->m_paintMode) return UG_SUCCESS;
  if (col < 0) {
    m_CUGSideHdg->Update();
  } else if (row < 0) {
    m_CUGTopHdg->Update();
  } else {
    m_CUGGrid->RedrawCell(col, row);
  }
  return UG_SUCCESS;
}

int CUGCtrl::RedrawRow(LONG row) {
  if (m_hWnd && m_GI->m_paintMode) m_CUGGrid->RedrawRow(row);
  return UG_SUCCESS;
}

int CUGCtrl::RedrawCol(int col) {
  if (m_hWnd && m_GI->m_paintMode) m_CUGGrid->RedrawCol(col);
  return UG_SUCCESS;
}

int CUGCtrl::RedrawRange(int startCol, LONG startRow, int endCol, LONG endRow) {
  if (m_hWnd && m_GI->m_paintMode) m_CUGGrid->RedrawRange(startCol, startRow, endCol, endRow);
  return UG_SUCCESS;
}

// Marks the grid and side heading for painting instead of drawing at once, so a run of row changes
// can end in one repaint. A scroll bar is marked only when Sync returns nonzero.
int CUGCtrl::InvalidateRows() {
  if (!m_hWnd || !m_GI->m_paintMode) return UG_SUCCESS;
  m_CUGGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
  if (m_GI->m_sideHdgWidth > 0) m_CUGSideHdg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
  if (m_CUGVScroll->Sync(FALSE)) m_CUGVScroll->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
  if (m_CUGHScroll->Sync(FALSE)) m_CUGHScroll->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
  return UG_SUCCESS;
}

int CUGCtrl::SetPaintMode(int mode) {
  m_GI->m_paintMode = mode ? 1 : 0;
  // Drawing was skipped while the mode was off, so everything is repainted when it comes on.
  if (mode) RedrawAll();
  return UG_SUCCESS;
}

int CUGCtrl::SetDoubleBufferMode(int mode) {
  m_CUGGrid->SetDoubleBufferMode(mode);
  return UG_SUCCESS;
}

// ---- Window messages -----------------------------------------------------------------

void CUGCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Invalidate();
  // Updates are off during the layout, so Update at its end draws nothing and CalcTopRow starts no
  // second layout.
  m_enableUpdate = 0;
  AdjustComponentSizes();
  m_enableUpdate = 1;
}

void CUGCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Fills the areas that no child window covers; the children themselves are clipped out.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  ValidateRect(nullptr);
  RedrawAll();
  // Update may have returned early, so the bars and tabs are refreshed here whatever the update
  // and paint modes are.
  m_CUGVScroll->Update();
  m_CUGHScroll->Update();
  m_CUGTab->Update();
}

// The control itself handles no typing; focus is passed on to the grid window.
void CUGCtrl::OnSetFocus(CWnd*) {
  if (m_CUGGrid->m_hWnd) m_CUGGrid->SetFocus();
}

void CUGCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  for (INT_PTR i = 0; i < m_cellTypeList.GetSize(); ++i)
    if (auto* type = static_cast<CUGCellType*>(m_cellTypeList[i])) type->OnSystemChange();
  // Applies to the current sheet's heading defaults.
  if (m_GI->m_useSystemColors) {
    m_GI->m_hdgDefaults->SetBackColor(::GetSysColor(COLOR_BTNFACE));
    m_GI->m_hdgDefaults->SetBorderColor(m_threeDDarkPen);
  }
  if (m_threeDLightPen) {
    // The pens are rebuilt inside the same CPen objects, because cells such as the heading
    // defaults keep pointers to them. The old handle must be released first, since a CPen can't
    // take a second one.
    m_threeDLightPen->DeleteObject();
    m_threeDLightPen->CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  if (m_threeDDarkPen) {
    m_threeDDarkPen->DeleteObject();
    m_threeDDarkPen->CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  }
}

void CUGCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*) { m_CUGHScroll->HScroll(code, pos); }
void CUGCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) { m_CUGVScroll->VScroll(code, pos); }
// Asks for all keys, so that inside a dialog Tab, Enter and the arrows reach the control instead
// of moving between dialog items.
UINT CUGCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }
// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CUGCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// wParam carries the cell type's id and lParam the value for its OnNotify. An unknown or emptied
// id returns 1.
LRESULT CUGCtrl::OnCellTypeMessage(WPARAM wParam, LPARAM lParam) {
  const INT_PTR id = static_cast<INT_PTR>(wParam);
  if (id < 0 || id >= m_cellTypeList.GetSize() || !m_cellTypeList[id]) return 1;
  return static_cast<CUGCellType*>(m_cellTypeList[id])->OnNotify(static_cast<LONG>(lParam));
}

BOOL CUGCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The popup menu reports its choice as WM_COMMAND, which carries no cell, so the position saved
  // by StartMenu is used. Menu items need ids from 1000 up, and they must fit in 16 bits, to reach
  // OnMenuCommand.
  if (id >= 1000) OnMenuCommand(m_menuCol, m_menuRow, m_menuSection, static_cast<int>(id));
  return CWnd::OnCommand(wParam, lParam);
}

// ---- Data sources and registries ---------------------------------------------------------

int CUGCtrl::AddDataSource(CUGDataSource* source) {
  if (!source) return -1;
  source->m_ctrl = this;
  int slot = -1;
  for (int i = 1; i < m_dataSrcListMaxLength; ++i)
    if (!m_dataSrcList[i]) {
      slot = i;
      break;
    }
  if (slot < 0) {
    const int grown = m_dataSrcListMaxLength + 16;
    // The parentheses zero the new array, which marks its unused slots as free.
    auto** list = new CUGDataSource*[static_cast<size_t>(grown)]();
    for (int i = 0; i < m_dataSrcListMaxLength; ++i) list[i] = m_dataSrcList[i];
    // Growing from an empty list gives slot 1 in an array of 16; when slots 1 to 15 are taken, the
    // next source gets slot 16 in an array of 32.
    slot = std::max(1, m_dataSrcListMaxLength);
    delete[] m_dataSrcList;
    m_dataSrcList = list;
    m_dataSrcListMaxLength = grown;
  }
  m_dataSrcList[slot] = source;
  source->SetID(slot);
  // Holds the highest slot ever used, not the number of sources.
  m_dataSrcListLength = std::max(m_dataSrcListLength, slot);
  return slot;
}

CUGDataSource* CUGCtrl::GetDataSource(int index) {
  // The result depends on the sheet: index 0 gives the memory store of whichever sheet is current.
  if (index == 0) return m_GI->m_CUGMem;
  if (index < 0 || index > m_dataSrcListLength || index >= m_dataSrcListMaxLength) return nullptr;
  return m_dataSrcList[index];
}

int CUGCtrl::RemoveDataSource(int index) {
  if (index <= 0 || index >= m_dataSrcListMaxLength || !m_dataSrcList[index]) return UG_ERROR;
  // Only the slot is freed for reuse. The source itself is not deleted, and the other ids stay as
  // they were.
  m_dataSrcList[index] = nullptr;
  return UG_SUCCESS;
}

int CUGCtrl::SetDefDataSource(int index) {
  if (index < 0 || index > m_dataSrcListLength) return UG_ERROR;
  CUGDataSource* source = GetDataSource(index);
  if (!source) return UG_ERROR;
  m_GI->m_defDataSourceIndex = index;
  m_GI->m_defDataSource = source;
  // Every column is pointed at the new source as well, which replaces any choice made earlier with
  // SetColDataSource.
  for (int c = 0; c < m_GI->m_numberCols; ++c) m_GI->m_colInfo[c].dataSource = source;
  return UG_SUCCESS;
}

int CUGCtrl::SetColDataSource(int col, CUGDataSource* source) {
  if (col < 0 || col >= m_GI->m_numberCols || !source) return UG_ERROR;
  m_GI->m_colInfo[col].dataSource = source;
  return UG_SUCCESS;
}

// An index without a source yields null, which the other overload rejects.
int CUGCtrl::SetColDataSource(int col, int index) { return SetColDataSource(col, GetDataSource(index)); }

// Reuses an emptied slot before growing the list, so the ids of other types never shift.
int CUGCtrl::AddCellType(CUGCellType* type) {
  if (!type) return -1;
  INT_PTR slot = -1;
  for (INT_PTR i = 0; i < m_cellTypeList.GetSize(); ++i)
    if (!m_cellTypeList[i]) {
      slot = i;
      break;
    }
  if (slot < 0)
    slot = m_cellTypeList.Add(type);
  else
    m_cellTypeList[slot] = type;
  type->SetGridCtrl(this);
  type->SetID(static_cast<int>(slot));
  return static_cast<int>(slot);
}

int CUGCtrl::RemoveCellType(int id) {
  if (id <= 3 || id >= m_cellTypeList.GetSize() || !m_cellTypeList[id]) return UG_ERROR;
  // Deletes the object, so a type that is to be removed this way must have been allocated with
  // new.
  delete static_cast<CUGCellType*>(m_cellTypeList[id]);
  m_cellTypeList[id] = nullptr;
  return UG_SUCCESS;
}

// Never returns null: an id that is out of range or emptied falls back to the normal cell type.
CUGCellType* CUGCtrl::GetCellType(int id) {
  if (id <= 0 || id >= m_cellTypeList.GetSize() || !m_cellTypeList[id]) return &m_normalCellType;
  return static_cast<CUGCellType*>(m_cellTypeList[id]);
}

int CUGCtrl::GetCellType(CUGCellType* type) {
  for (INT_PTR i = 0; i < m_cellTypeList.GetSize(); ++i)
    if (m_cellTypeList[i] == type) return static_cast<int>(i);
  return -1;
}

// Uses the complete cell, so a type set by column defaults or OnGetCell counts too. It overwrites
// m_cell.
CUGCellType* CUGCtrl::GetCellType(int col, LONG row) {
  GetCellIndirect(col, row, &m_cell);
  return GetCellType(m_cell.GetCellType());
}

// Returns the index of a matching font or creates one. Equal requests share an entry and raise its
// use count, so each AddFont needs its own RemoveFont.
int CUGCtrl::AddFont(LPCSTR face, int height, int weight) {
  // The structure starts zeroed, including the unused tail of the face name, which is what lets
  // the memcmp below compare whole structures. A face name too long for the field is left out.
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face && std::strlen(face) < sizeof lf.lfFaceName) std::strcpy(lf.lfFaceName, face);
  for (INT_PTR i = 0; i < m_fontList.GetSize(); ++i) {
    auto* entry = static_cast<FontEntry*>(m_fontList[i]);
    if (entry && std::memcmp(&entry->logFont, &lf, sizeof lf) == 0) {
      ++entry->uses;
      return static_cast<int>(i);
    }
  }
  auto* entry = new FontEntry{new CFont, lf, 1};
  entry->font->CreateFontIndirect(&lf);
  for (INT_PTR i = 0; i < m_fontList.GetSize(); ++i)
    if (!m_fontList[i]) {
      m_fontList[i] = entry;
      return static_cast<int>(i);
    }
  return static_cast<int>(m_fontList.Add(entry));
}

int CUGCtrl::RemoveFont(int index) {
  if (index < 0 || index >= m_fontList.GetSize() || !m_fontList[index]) return UG_ERROR;
  auto* entry = static_cast<FontEntry*>(m_fontList[index]);
  // The font is destroyed only when its last user lets go. Sheets and cells given a pointer from
  // GetFont must stop using it by then.
  if (--entry->uses > 0) return UG_SUCCESS;
  delete entry->font;
  delete entry;
  m_fontList[index] = nullptr;
  return UG_SUCCESS;
}

CFont* CUGCtrl::GetFont(int index) {
  if (index < 0 || index >= m_fontList.GetSize() || !m_fontList[index]) return nullptr;
  return static_cast<FontEntry*>(m_fontList[index])->font;
}

int CUGCtrl::SetDefFont(CFont* font) {
  if (!font) return UG_ERROR;
  m_GI->m_defFont = font;
  return UG_SUCCESS;
}

int CUGCtrl::SetDefFont(int index) { return SetDefFont(GetFont(index)); }

// ---- Settings ---------------------------------------------------------------------------

int CUGCtrl::SetCurrentCellMode(int mode) {
  if (mode < 0 || mode > 3) return UG_ERROR;
  m_GI->m_currentCellMode = mode;
  return UG_SUCCESS;
}

int CUGCtrl::SetHighlightRow(int flag, int fullWidth) {
  m_GI->m_highlightRowFlag = flag ? 1 : 0;
  m_GI->m_highlightFullWidth = fullWidth;
  // The selection mode swaps its row and cell bits and keeps the others. While multiple selection
  // is off nothing is passed on; SetMultiSelectMode reads the highlight flag when it is turned on,
  // so the two calls can come in either order.
  if (m_GI->m_multiSelectFlag) {
    int mode = m_GI->m_multiSelect->GetSelectMode();
    mode = flag ? ((mode | UG_MULTISELECT_ROW) & ~UG_MULTISELECT_CELL)
                : ((mode & ~UG_MULTISELECT_ROW) | UG_MULTISELECT_CELL);
    m_GI->m_multiSelect->SetSelectMode(mode);
  }
  return UG_SUCCESS;
}

int CUGCtrl::SetMultiSelectMode(int mode) {
  m_GI->m_multiSelectFlag = mode;
  int listMode = 0;
  if (mode) listMode = m_GI->m_highlightRowFlag ? UG_MULTISELECT_ROW : UG_MULTISELECT_CELL;
  m_GI->m_multiSelect->SetSelectMode(listMode);
  return UG_SUCCESS;
}

int CUGCtrl::SetBallisticKeyMode(int mode) {
  if (mode < 0 || mode > 1000) return UG_ERROR;
  m_GI->m_ballisticKeyMode = mode;
  return UG_SUCCESS;
}

int CUGCtrl::SetBallisticKeyDelay(int delay) {
  if (delay < 0) return UG_ERROR;
  m_GI->m_ballisticKeyDelay = delay;
  return UG_SUCCESS;
}

int CUGCtrl::SetUserSizingMode(int mode) {
  m_GI->m_userSizingMode = mode;
  return UG_SUCCESS;
}

int CUGCtrl::EnableCellOverLap(int state) {
  m_GI->m_enableCellOverLap = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::EnableExcelBorders(int state) {
  m_GI->m_enableExcelBorders = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::EnableJoins(int state) {
  m_GI->m_enableJoins = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::EnableMenu(int state) {
  m_GI->m_enablePopupMenu = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::UseHints(int state) {
  m_GI->m_enableHints = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::SetMargin(int margin) {
  if (margin < 0) return UG_ERROR;
  m_GI->m_margin = margin;
  return UG_SUCCESS;
}

int CUGCtrl::SetNewEditClass(CWnd* edit) {
  // Null brings back the built-in editor. The setting belongs to the current sheet, and the sheet
  // does not take ownership of the window.
  m_GI->m_editCtrl = edit ? edit : &m_CUGEdit;
  return UG_SUCCESS;
}

int CUGCtrl::SetNewMaskedEditClass(CWnd* edit) {
  m_GI->m_maskedEditCtrl = edit ? edit : &m_CUGMaskedEdit;
  return UG_SUCCESS;
}

int CUGCtrl::AddMenuItem(int id, LPCSTR text) {
  BOOL ok;
  // Empty text or an id of -1 adds a separator.
  if (!text || !*text || id == -1)
    ok = m_menu->AppendMenu(MF_SEPARATOR);
  else
    ok = m_menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(id), text);
  return ok ? UG_SUCCESS : UG_ERROR;
}

int CUGCtrl::EmptyMenu() {
  while (::GetMenuItemCount(m_menu->GetSafeHmenu()) > 0) m_menu->DeleteMenu(0, MF_BYPOSITION);
  return UG_SUCCESS;
}

// Shows the popup menu for a cell. UG_ERROR means menus are disabled, 2 that OnMenuStart refused,
// and 3 that the menu could not be shown.
int CUGCtrl::StartMenu(int col, LONG row, POINT* screenPoint, int section) {
  if (!m_GI->m_enablePopupMenu) return UG_ERROR;
  int sc = col;
  LONG sr = row;
  // Any cell of a joined block is reported as the block's start cell. The lookup works on copies,
  // so a failed one leaves the clicked position unchanged.
  if (GetJoinStartCell(&sc, &sr) == UG_SUCCESS) {
    col = sc;
    row = sr;
  }
  if (!OnMenuStart(col, row, section)) return 2;
  // Saved before the menu opens, because OnCommand needs it when the choice arrives.
  m_menuCol = col;
  m_menuRow = row;
  m_menuSection = section;
  if (!m_menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint->x, screenPoint->y, this)) return 3;
  return UG_SUCCESS;
}

// ---- Default notifications -------------------------------------------------------------

void CUGCtrl::OnSetFocus(int) {}
int CUGCtrl::OnCellTypeNotify(LONG, int, LONG, LONG, LONG_PTR) { return 1; }
void CUGCtrl::OnSetup() {}
// Called with the sheet already current, so an override can use the ordinary setters. Sheet 0 is
// reported again once the window exists, so the override should tolerate a repeated call.
void CUGCtrl::OnSheetSetup(int) {}
void CUGCtrl::OnInitFinished() {}
int CUGCtrl::OnCanMove(int, LONG, int, LONG) { return 1; }
int CUGCtrl::OnCanViewMove(int, LONG, int, LONG) { return 1; }
void CUGCtrl::OnHitBottom(LONG, LONG, LONG) {}
void CUGCtrl::OnHitTop(LONG, LONG) {}
int CUGCtrl::OnCanSizeCol(int) { return 1; }
void CUGCtrl::OnColSizing(int, int*) {}
void CUGCtrl::OnColSized(int, int*) {}
int CUGCtrl::OnCanSizeRow(LONG) { return 1; }
void CUGCtrl::OnRowSizing(LONG, int*) {}
void CUGCtrl::OnRowSized(LONG, int*) {}
int CUGCtrl::OnCanSizeTopHdg() { return 1; }
int CUGCtrl::OnCanSizeSideHdg() { return 1; }
int CUGCtrl::OnTopHdgSizing(int*) { return 1; }
int CUGCtrl::OnSideHdgSizing(int*) { return 1; }
int CUGCtrl::OnTopHdgSized(int*) { return 1; }
int CUGCtrl::OnSideHdgSized(int*) { return 1; }
void CUGCtrl::OnColChange(int, int) {}
void CUGCtrl::OnRowChange(LONG, LONG) {}
void CUGCtrl::OnCellChange(int, int, LONG, LONG) {}
void CUGCtrl::OnLeftColChange(int, int) {}
void CUGCtrl::OnTopRowChange(LONG, LONG) {}
void CUGCtrl::OnLClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnRClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnDClicked(int, LONG, RECT*, POINT*, int) {}
void CUGCtrl::OnMouseMove(int, LONG, POINT*, UINT, int) {}
void CUGCtrl::OnTH_LClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnTH_RClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnTH_DClicked(int, LONG, RECT*, POINT*, int) {}
void CUGCtrl::OnSH_LClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnSH_RClicked(int, LONG, int, RECT*, POINT*, int) {}
void CUGCtrl::OnSH_DClicked(int, LONG, RECT*, POINT*, int) {}
void CUGCtrl::OnCB_LClicked(int, RECT*, POINT*, int) {}
void CUGCtrl::OnCB_RClicked(int, RECT*, POINT*, int) {}
void CUGCtrl::OnCB_DClicked(RECT*, POINT*, int) {}
void CUGCtrl::OnKeyDown(UINT*, int) {}
void CUGCtrl::OnKeyUp(UINT*, int) {}
void CUGCtrl::OnCharDown(UINT*, int) {}
void CUGCtrl::OnGetCell(int, LONG, CUGCell*) {}
void CUGCtrl::OnSetCell(int, LONG, CUGCell*) {}
void CUGCtrl::OnDataSourceNotify(int, LONG, LONG_PTR) {}
int CUGCtrl::OnEditStart(int, LONG, CWnd**) { return 1; }
int CUGCtrl::OnEditVerify(int, LONG, CWnd*, UINT*) { return 1; }
int CUGCtrl::OnEditFinish(int, LONG, CWnd*, LPCSTR, BOOL) { return 1; }
int CUGCtrl::OnEditContinue(int, LONG, int*, LONG*) { return 1; }
int CUGCtrl::OnEditKeyDown(int, LONG, CWnd*, UINT*) { return 1; }
int CUGCtrl::OnEditKeyUp(int, LONG, CWnd*, UINT*) { return 1; }
void CUGCtrl::OnMenuCommand(int, LONG, int, int) {}
// Returning 0 keeps the menu from opening; an override can also fill the menu here for the cell in
// question.
int CUGCtrl::OnMenuStart(int, LONG, int) { return 1; }
DWORD CUGCtrl::OnGetContextHelpID(int, LONG, int) { return 0; }
int CUGCtrl::OnHint(int col, LONG row, int, CString* text) {
  // For column 2 and row 15 the hint reads "Col:2 Row:15".
  if (text) text->Format("Col:%d Row:%ld", col, static_cast<long>(row));
  return 1;
}
int CUGCtrl::OnVScrollHint(LONG, CString*) { return 1; }
int CUGCtrl::OnHScrollHint(int, CString*) { return 1; }
DWORD CUGCtrl::OnDragEnter(void*) { return 0; }
DWORD CUGCtrl::OnDragOver(void*, int, LONG) { return 0; }
DWORD CUGCtrl::OnDragDrop(void*, int, LONG) { return 0; }
int CUGCtrl::OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) { return DefaultSortEvaluate(a, b, flags); }

// Compares two cells for sorting: negative puts a first, positive puts b first. Null cells are
// handled before the swap, so they come last in both directions.
int CUGCtrl::DefaultSortEvaluate(CUGCell* a, CUGCell* b, int flags) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  // Swapping the cells reverses the order: 5 against 3 gives 1 ascending and -1 descending. The
  // data type is read after the swap, from the cell that is now a.
  if (flags & UG_SORT_DESCENDING) std::swap(a, b);
  const short type = a->GetDataType();
  if (type == UGCELLDATA_NUMBER || type == UGCELLDATA_BOOL || type == UGCELLDATA_CURRENCY) {
    const double x = a->GetNumber(), y = b->GetNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  LPCSTR x = a->GetText(), y = b->GetText();
  if (!x) return 1;
  if (!y) return -1;
  // Ignores case and follows the user's locale.
  return ::lstrcmpi(x, y);
}

void CUGCtrl::OnSetSortRowInfo(UGMemRITag*, LONG) {}
void CUGCtrl::OnScreenDCSetup(CDC*, CDC*, int) {}
void CUGCtrl::OnAdjustComponentSizes(RECT*, RECT*, RECT*, RECT*, RECT*, RECT*, RECT*) {}
void CUGCtrl::OnTabSelected(int) {}
COLORREF CUGCtrl::OnGetDefBackColor(int section) {
  if (section == UG_GRID) return ::GetSysColor(COLOR_WINDOW);
  return TIV_AFX_DATA::GetData().clrGridTitleBack;
}
void CUGCtrl::OnDrawFocusRect(CDC* dc, RECT* rect) {
  CUGCellType* type = GetCellType(m_GI->m_currentCol, m_GI->m_currentRow);
  // The current cell's type may draw its own focus mark, and a nonzero result means it has done
  // so.
  if (type && type->OnDrawFocusRect(dc, rect, m_GI->m_currentCol, m_GI->m_currentRow)) return;
  // Works on a copy, so the caller's rectangle keeps its size while the mark is drawn one pixel
  // shorter at the right and bottom.
  RECT r = *rect;
  r.right -= 1;
  r.bottom -= 1;
  dc->DrawFocusRect(&r);
}
void CUGCtrl::OnKillFocus(int) {}
void CUGCtrl::StartTivDragDrop(int, LONG) {}
void CUGCtrl::OnSetMemInfo(int, LONG, UGMemRITag*, UGMemCITag*, int) {}
void CUGCtrl::OnSetNumberRows(LONG) {}
void CUGCtrl::OnSetNumberCols(LONG) {}
int CUGCtrl::OnColSwapStart(int) { return 1; }
int CUGCtrl::OnCanColSwap(int, int) { return 1; }
void CUGCtrl::OnColSwapped(int, int) {}
void CUGCtrl::OnTrackingWindowMoved(RECT*, RECT*) {}
DWORD CUGCtrl::GetBitmapDrawROPMode() { return SRCCOPY; }
int CUGCtrl::DrawVirtualGridLine(int, int, LONG, CDC*) { return 0; }
int CUGCtrl::GetExtGridHeight() { return 0; }
CPen* CUGCtrl::GetHideNullPen() { return nullptr; }
CPen* CUGCtrl::GetHideHighlightPen() { return nullptr; }
