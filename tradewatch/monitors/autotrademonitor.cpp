// The auto-trade monitor: one row per running automatic trader, newest first; a
// double-click brings the trader's screen forward.
#include <cstring>
#include <string>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "monitors/monitorgrid.h"
#include "monitors/monitortexts.h"
#include "monitors/onewindow.h"
#include "tradewatch/monitors.h"

namespace {

constexpr int kColumns = 4;
// Used for a column whose width the ini file doesn't hold.
constexpr int kDefaultWidths[kColumns] = {80, 80, 100, 216};
constexpr char kWidthSection[] = "NEW_ColumnInfo";

// The copy a row keeps of its item, with its own content.
struct RowCopy {
  // Its pContent points into content below, so a RowCopy is kept by pointer and not copied; a copy
  // would point into the other's string.
  AUTOTRADE_MONITOR_ITEM item;
  std::string content;
};

// For fixed-size fields that may fill all n bytes without a terminator. The text is cut at the
// first NUL before the blanks are trimmed, as blanks ahead of the NUL aren't at the end until
// then.
CString Trimmed(const char* p, size_t n) {
  CString text(p, static_cast<int>(n));
  const int nul = text.Find('\0');
  if (nul >= 0) text = text.Left(nul);
  text.TrimRight(' ');
  return text;
}

}  // namespace

namespace monitors {

// The string resource wins; the built-in text serves when it is missing or empty. An id without a
// built-in text gives an empty string.
CString MonitorText(UINT nId) {
  CString text;
  if (text.LoadString(nId) && !text.IsEmpty()) return text;
  switch (nId) {
    case kTextAutoTradeHeadings: return "虚拟界面|界面号|界面名|内容";
    case kTextReLoginColumns: return "序号|连接内容\n连接|连接结束";
    default: return CString();
  }
}

}  // namespace monitors

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CAutoTradeMonitorGrid, CBaseGridCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAutoTradeMonitorGrid::CAutoTradeMonitorGrid() = default;

CAutoTradeMonitorGrid::~CAutoTradeMonitorGrid() = default;

void CAutoTradeMonitorGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  monitors::SetUpMonitorGrid(this, kColumns);
  const CString headings = monitors::MonitorText(monitors::kTextAutoTradeHeadings);
  // Reads the keys Width0 to Width3 from the section OnDestroy saves the widths to.
  CProfile ini(m_strIniPath, kWidthSection);
  for (int c = 0; c < kColumns; ++c) {
    QuickSetText(c, -1, ConvertStringTable(headings, c));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    CString key;
    key.Format("Width%d", c);
    SetColWidth(c, ini.GetProfileIntA(key, kDefaultWidths[c]));
  }
  AdjustComponentSizes();
}

// The hint is the whole row, its cells joined by blanks, whichever column the mouse is over.
// Headings and rows outside the grid give none.
int CAutoTradeMonitorGrid::OnHint(int, LONG row, int section, CString* text) {
  if (section != UG_GRID || row < 0 || row >= GetNumberRows() || text == nullptr) return 0;
  CString joined;
  for (int c = 0; c < GetNumberCols(); ++c) {
    if (c > 0) joined += ' ';
    joined += QuickGetText(c, row);
  }
  joined.Trim();
  *text = joined;
  return 1;
}

int CAutoTradeMonitorGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  monitors::WholeGridRange(this, startCol, endCol, startRow, endRow);
  return 1;
}

// The copy hangs on the parameter of the cell in column 0. The grid owns it, and the pointer is
// good only until FreeRowItem runs for that row; a row without a copy gives nullptr.
const AUTOTRADE_MONITOR_ITEM* CAutoTradeMonitorGrid::RowItem(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  auto* pCopy = reinterpret_cast<RowCopy*>(GetParamPoint(0, row));
  return pCopy != nullptr ? &pCopy->item : nullptr;
}

// Must run before DeleteRow, while the row number still leads to the copy. Clearing the parameter
// makes a second call harmless and lets RowItem answer nullptr.
void CAutoTradeMonitorGrid::FreeRowItem(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return;
  CUGCell cell;
  GetCell(0, row, &cell);
  delete reinterpret_cast<RowCopy*>(cell.GetParam());
  cell.SetParam(0);
  SetCell(0, row, &cell);
}

// Row 0 must exist and hold no copy, since the new pointer overwrites the cell's parameter:
// ApplyItem either frees the old copy or inserts a fresh row first.
void CAutoTradeMonitorGrid::FillTopRow(const AUTOTRADE_MONITOR_ITEM& item) {
  auto* pCopy = new RowCopy;
  pCopy->item = item;
  if (item.pContent != nullptr && item.nContentLen > 0)
    pCopy->content.assign(item.pContent, static_cast<size_t>(item.nContentLen));
  // Turned from the sender's buffer to the row's own string, so the row doesn't depend on how long
  // the sender keeps its text.
  pCopy->item.pContent = pCopy->content.data();
  pCopy->item.nContentLen = static_cast<int>(pCopy->content.size());

  CString text;
  // Counted from 0 in the item and from 1 on the screen: 0 shows as 1.
  text.Format("%d", item.nVirtualScreen + 1);
  QuickSetText(0, 0, text);
  text.Format("%04d", item.nScreenNo);
  QuickSetText(1, 0, text);
  QuickSetText(2, 0, Trimmed(item.szName, sizeof item.szName));
  QuickSetText(3, 0, CString(pCopy->content.c_str(), static_cast<int>(pCopy->content.size())));
  const short align[kColumns] = {UG_ALIGNCENTER | UG_ALIGNVCENTER, UG_ALIGNCENTER | UG_ALIGNVCENTER,
                                 UG_ALIGNLEFT | UG_ALIGNVCENTER, UG_ALIGNLEFT | UG_ALIGNVCENTER};
  for (int c = 0; c < kColumns; ++c) {
    QuickSetAlignment(c, 0, align[c]);
    QuickSetTextColor(c, 0, 0);
  }
  // The cell is fetched after the text, alignment and colour are set, so writing it back with the
  // parameter keeps them.
  CUGCell cell;
  GetCell(0, 0, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pCopy));
  SetCell(0, 0, &cell);
  RedrawAll();
  GotoCell(0, -1);
}

// Operation 0 takes a trader's row away, 1 adds or renews it. A renewed row moves to the top: with
// rows A, B, C, an item for C frees and deletes row 2, inserts a new row 0 and leaves C, A, B. A
// removal that matches no row changes nothing.
void CAutoTradeMonitorGrid::ApplyItem(const AUTOTRADE_MONITOR_ITEM& item) {
  if (item.cOperation != 0 && item.cOperation != 1) return;  // no sender uses other values
  LONG found = -1;
  for (LONG r = GetNumberRows() - 1; r >= 0 && found < 0; --r) {
    // A key of -1 in the item matches any row of that screen. The search runs from the bottom and
    // stops at the first match, so one call touches one row at most.
    const AUTOTRADE_MONITOR_ITEM* p = RowItem(r);
    if (p != nullptr && p->pScreen == item.pScreen && (item.nKey == -1 || p->nKey == item.nKey)) found = r;
  }
  // Already on top: the row is refilled in place, without a delete and insert.
  if (found == 0) {
    FreeRowItem(0);
    if (item.cOperation == 0) {
      DeleteRow(0);
      ReFillRowColor();
      RedrawAll();
      return;
    }
    FillTopRow(item);
    return;
  }
  if (found > 0) {
    FreeRowItem(found);
    DeleteRow(found);
    ReFillRowColor();
  }
  if (item.cOperation == 0) {
    RedrawAll();
    return;
  }
  GridInsertRow(0, 0);
  ReFillRowColor();
  FillTopRow(item);
}

void CAutoTradeMonitorGrid::OnDClicked(int, LONG row, RECT*, POINT*, int) {
  const AUTOTRADE_MONITOR_ITEM* p = RowItem(row);
  if (p == nullptr) return;
  // The fields are copied out of the row first, so the request doesn't point into a copy that may
  // be freed while it is handled. SendMessage returns only after the handling, which lets info and
  // request live on the stack.
  ACTIVATE_SCREEN_INFO info{p->pScreen, p->nKey, 0};
  MAINFRAME_REQUEST request{monitors::kRequestActivateScreen, m_hWnd, &info};
  CWnd* pMain = AfxGetMainWnd();
  // The owner of the monitor window is preferred; the application's main window is the fallback.
  if (CWnd* pParent = GetParent()) pMain = pParent->GetOwner() != nullptr ? pParent->GetOwner() : pMain;
  if (pMain != nullptr) pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

// The copies are freed and the widths saved before the base class handles the destruction, while
// the cells and columns can still be read.
void CAutoTradeMonitorGrid::OnDestroy() {
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) FreeRowItem(r);
  monitors::SaveColumnWidths(this, m_strIniPath, kWidthSection, "Width", kColumns);
  CBaseGridCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Window

CAutoTradeMonitorWnd* CAutoTradeMonitorWnd::s_pWnd = nullptr;

CAutoTradeMonitorWnd::CAutoTradeMonitorWnd()
    : CMonitorToolWnd(monitors::kAutoTradeDialog, "AutoTradeMonitor.ini") {}

CAutoTradeMonitorWnd::~CAutoTradeMonitorWnd() { monitors::ForgetOne(this); }

BOOL CAutoTradeMonitorWnd::Create(CWnd* pParent) {
  if (pParent == nullptr) pParent = AfxGetMainWnd();
  return CDialog::Create(monitors::kAutoTradeDialog, pParent);
}

BOOL CAutoTradeMonitorWnd::CreateGrid(const CRect& rect) {
  // Set before the grid is created, because OnSetup reads the column widths from this path.
  m_Grid.SetIniPath(IniPath());
  return m_Grid.CreateGrid(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, monitors::kGridID);
}

// The check box follows the right edge: with nRight 500 it spans 294 to 461. The hint stays at the
// left, from 3 to 283.
void CAutoTradeMonitorWnd::PlaceControls(int nRight) {
  m_chkTopMost.SetWindowPos(nullptr, nRight - 206, 164, 167, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* pHint = GetDlgItem(monitors::kHintID))
    pHint->SetWindowPos(nullptr, 3, 164, 280, 24, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window deletes itself here, so it must come from new and no member may be touched
// afterwards. The destructor calls ForgetOne again.
void CAutoTradeMonitorWnd::PostNcDestroy() {
  monitors::ForgetOne(this);
  delete this;
}

void CAutoTradeMonitorWnd::Run(void* pItem) {
  if (pItem != nullptr) m_Grid.ApplyItem(*static_cast<const AUTOTRADE_MONITOR_ITEM*>(pItem));
  WindowForceMove();
}

// Without an item the window is opened for the user, shown and activated. With one, a trader is
// reporting, and the focus goes back to where it was so that typing elsewhere isn't interrupted.
// Returns 0 when there is no window to use.
int CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(void* pItem) {
  // Taken before EnsureOne, as making the window may move the focus.
  HWND hFocus = ::GetFocus();
  CAutoTradeMonitorWnd* pWnd = monitors::EnsureOne<CAutoTradeMonitorWnd>();
  if (pWnd == nullptr) return 0;
  pWnd->Run(pItem);
  if (pItem == nullptr) {
    pWnd->ShowWindow(SW_SHOW);
    pWnd->SetActiveWindow();
  } else if (hFocus != nullptr && ::IsWindow(hFocus) && ::GetFocus() != hFocus) {
    ::SetFocus(hFocus);
  }
  return 1;
}

void CAutoTradeMonitorWnd::ToggleShowWindow() { monitors::ToggleOne<CAutoTradeMonitorWnd>(); }

int CAutoTradeMonitorWnd::IsShowingNow() { return IsShown(s_pWnd); }

int CAutoTradeMonitorWnd::GetAutoTraderCount() { return monitors::RowsOfOne<CAutoTradeMonitorWnd>(); }

int CAutoTradeMonitorWnd::GetCountAutoTrader() { return GridRowCount(); }
