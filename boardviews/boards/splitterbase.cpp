// The watch-list splitter: toolbar, selector bar and up to 4 by 4 favourites panes.
#include <algorithm>
#include <cstring>

#include "../screeninit.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boardviews/boards.h"
#include "symbolpick/itemselect.h"
#include "symbolpick/watchlist.h"
#include "symboltable/symboltable.h"
#include "tablekit/commongrids.h"

using boardviews::kBoardCols;
using boardviews::kBoardRows;

namespace {

// Creates the full grid of panes once and shows part of it by hiding rows and columns, so changing
// the shape never creates or destroys a pane. IsViewerMode decides whether a pane holds a
// watch-list group or an exchange, and which selector controls exist. A choice made in a selector
// arrives as a message, goes to the active pane and is echoed to the other selectors. ShowRowCol
// is the one route to a new shape: it hides, lays out, then fills empty panes. The bar and bold
// flags are loaded inverted, because the toggle that applies them flips them first.
constexpr UINT kSplitterId = 0xE900;
constexpr UINT kBarBitmap = 899;
constexpr UINT kBackgroundBitmap = 903;
constexpr UINT kBoldBitmap = 904;
constexpr UINT kSaveRowColCommand = 33088;
// Pixels held back for each shown column or row when sizes are worked out: two columns in 400
// pixels get 400 / 2 - 6 = 194 each.
constexpr int kGap = 6;
constexpr int kMinPane = 10;
constexpr int kChartLink = 5;

CString SettingsFile() { return CSplitSetDropDownBtn::SettingsFile(); }

// Types 1 and 2 give the same colour here; the panes receive the type number itself through
// BackColorChange.
COLORREF BackColour(int type) { return type == 0 ? RGB(0, 0, 0) : TIV_AFX_DATA::GetData().clrScreenBack; }

// Walks the direct children and makes each one erase and paint at once instead of waiting for its
// next paint message.
void RedrawChildren(CWnd* wnd) {
  for (CWnd* child = wnd->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    child->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// A registered message has its number assigned at run time, so the message map needs a variable
// here and not a constant.
const UINT g_rowColMessage = TivRowColMessage();

}  // namespace

IMPLEMENT_DYNAMIC(CInterestSplitterBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CInterestSplitterBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_REGISTERED_MESSAGE(g_rowColMessage, &CInterestSplitterBaseWnd::OnSetRowCol)
  ON_COMMAND(IDC_BOARD_BAR_TOGGLE, &CInterestSplitterBaseWnd::OnBarToggle)
  ON_COMMAND(IDC_BOARD_CHART, &CInterestSplitterBaseWnd::OnChart)
  ON_COMMAND(IDC_BOARD_EDIT_GROUPS, &CInterestSplitterBaseWnd::OnEditGroups)
  ON_COMMAND(kSaveRowColCommand, &CInterestSplitterBaseWnd::OnSaveRowCol)
  ON_COMMAND(IDC_BOARD_BOLD, &CInterestSplitterBaseWnd::OnBold)
  ON_COMMAND(IDC_BOARD_BACKGROUND, &CInterestSplitterBaseWnd::OnBackground)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CInterestSplitterBaseWnd::OnSkinChanged)
  ON_MESSAGE(WM_BOARD_SELECT_FAVORITE, &CInterestSplitterBaseWnd::OnSelectFavorite)
  ON_MESSAGE(WM_TIV_SPLITTER_ACTIVE_PANE, &CInterestSplitterBaseWnd::OnActivePane)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CInterestSplitterBaseWnd::OnGroupsChanged)
  ON_MESSAGE(WM_EXCHANGE_COMBO_CHANGED, &CInterestSplitterBaseWnd::OnExchangeChanged)
END_MESSAGE_MAP()

CInterestSplitterBaseWnd::CInterestSplitterBaseWnd(const char* section) : m_strSection(section) {
  // Only the C++ objects are made here; their windows come in OnCreate. Viewer mode has a group
  // list and no exchange combo, the other mode the reverse, so code that uses either pointer must
  // test the mode or the pointer first. m_pBar exists in both modes.
  m_pRowColBtn = new CSplitSetDropDownBtn;
  if (IsViewerMode()) {
    m_pBar = new CInterestBar;
    m_pGroupList = new CInterestListWnd;
  } else {
    m_pBar = new CExchangeBar;
    m_pExchangeCombo = new CNationExchangeWnd;
  }
}

CInterestSplitterBaseWnd::~CInterestSplitterBaseWnd() {
  // One of the two selector pointers is null, depending on the mode, which delete accepts. The
  // panes are not deleted here, as the splitter creates them from their runtime class.
  delete m_pSplitter;
  delete m_pRowColBtn;
  delete m_pBar;
  delete m_pGroupList;
  delete m_pExchangeCombo;
}

CString CInterestSplitterBaseWnd::ButtonText(int line, int field) {
  CString text;
  // One resource string holds the texts of all buttons: a line per entry, split into fields.
  // Carriage returns are removed first so that none stays at the end of a line. A negative field
  // returns the whole line.
  text.LoadString(IDS_BOARD_BUTTONS);
  text.Remove('\r');
  CString part;
  AfxExtractSubString(part, text, line, '\n');
  return field < 0 ? part : ConvertStringTable(part, field);
}

// ---- Creation -------------------------------------------------------------------------

int CInterestSplitterBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CString file = SettingsFile();
  // Each key falls back to the member's present value, so a missing key changes nothing. The bar
  // and bold values are the opposite of what will be shown, since both are flipped at the end of
  // OnCreate.
  m_bBarVisible = static_cast<int>(::GetPrivateProfileInt(m_strSection, "ShowToolbar", m_bBarVisible, file));
  m_bBold = static_cast<int>(::GetPrivateProfileInt(m_strSection, "Bold", m_bBold, file));
  m_nBackType = static_cast<int>(::GetPrivateProfileInt(m_strSection, "BackType", m_nBackType, file));
  if (m_nBackType < 0 || m_nBackType > 2) m_nBackType = 2;

  m_nFrameResize = 0;
  // Only a starting size for CreateView; LayoutPanes replaces it for the shown rows and columns.
  m_nPaneWidth = m_nPaneHeight = 100;
  CRect client;
  GetClientRect(&client);
  m_pFrame = new CSplitterFrameWnd;
  if (!m_pFrame->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this)) {
    m_pFrame = nullptr;
    // Returning -1 here or below makes the board's Create fail, and CreateBoardWindow then deletes
    // the board.
    return -1;
  }
  m_pSplitter = new CExtSplitter;
  if (!m_pSplitter->CreateStatic(m_pFrame, kBoardRows, kBoardCols, m_nFrameResize, WS_CHILD | WS_VISIBLE, kSplitterId))
    return -1;
  // Every pane is created now, including those that will be hidden, so later code can load or
  // clear any of them. The array is indexed row first, while SetColRowInfo takes the column first.
  for (int c = 0; c < kBoardCols; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      if (!m_pSplitter->CreateView(true, r, c, RUNTIME_CLASS(CFavoriteBaseWnd), CSize(m_nPaneWidth, m_nPaneHeight),
                                   nullptr))
        return -1;
      auto* pane = static_cast<CFavoriteBaseWnd*>(m_pSplitter->GetPane(r, c));
      m_pPanes[r][c] = pane;
      pane->SetColRowInfo(c, r);
      if (m_nPaneMode == 1 && pane->GetResultGrid() != nullptr) pane->GetResultGrid()->SetFixedItemMode();
    }
  }
  for (int r = 0; r < kBoardRows; ++r) m_pSplitter->SetRowInfo(r, m_nPaneHeight, 0);
  for (int c = 0; c < kBoardCols; ++c) m_pSplitter->SetColumnInfo(c, m_nPaneWidth, 0);
  m_pFrame->SetSplitter(m_pSplitter);
  m_pFrame->InitActiveWnd();
  // GetActivePane depends on the frame having an active window, and the selector and chart
  // handlers do nothing without one, so the first pane is the fallback.
  if (m_pFrame->GetActiveWnd() == nullptr) m_pFrame->SetActiveWnd(m_pPanes[0][0], FALSE);
  m_pSplitter->BringWindowToTop();

  // The toolbar controls start with an empty rectangle and get their place later through
  // LayoutToolbar.
  const CRect none(0, 0, 0, 0);
  m_pRowColBtn->Create(WS_CHILD | WS_VISIBLE, kBoardCols, kBoardRows, this, IDC_BOARD_ROWCOL, 0);
  struct {
    CXTRollOverButton* button;
    UINT id, bitmap;
  } rollovers[] = {{&m_btnBarToggle, IDC_BOARD_BAR_TOGGLE, kBarBitmap},
                   {&m_btnBackground, IDC_BOARD_BACKGROUND, kBackgroundBitmap},
                   {&m_btnBold, IDC_BOARD_BOLD, kBoldBitmap}};
  for (auto& b : rollovers) {
    b.button->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, b.id);
    b.button->SetBitmaps(b.bitmap, 24, 24, RGB(51, 255, 0));
  }
  m_btnChart.Create(ButtonText(0, 0), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, IDC_BOARD_CHART);
  m_btnEditGroups.Create(ButtonText(0, 2), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, IDC_BOARD_EDIT_GROUPS);
  m_pBar->Create(nullptr, "", WS_CHILD | WS_VISIBLE, none, this, IDC_BOARD_SELECTOR);
  if (m_pGroupList != nullptr)
    m_pGroupList->Create(nullptr, "", WS_CHILD | WS_VISIBLE, none, this, IDC_BOARD_GROUP_LIST);
  if (m_pExchangeCombo != nullptr) m_pExchangeCombo->CreateWnd(none, 0, this, IDC_BOARD_EXCHANGE_COMBO, 0);

  TellSinglePane();
  int rows = -1, cols = -1;
  m_pRowColBtn->LoadRowCol(m_strSection, rows, cols);
  if (rows == -1 || cols == -1) {
    // No choice kept yet: two by two, so that a pane of the screen's first size shows the
    // name, the price and the change.
    rows = boardviews::kFirstLookRows;
    cols = boardviews::kFirstLookCols;
  }
  // Has to come after the panes and the row and column button exist, because it hides panes, sets
  // the button and fills the visible panes.
  ShowRowCol(rows, cols);
  LayoutPanes(TRUE);
  // These two calls apply the loaded flags by flipping them: a loaded 0 ends as 1, bar shown or
  // text bold. They come last because they act on the bar window and the panes' grids.
  ToggleSelectorBar();
  ToggleBold();
  return 0;
}

void CInterestSplitterBaseWnd::OnDestroy() {
  // The pane windows go with the splitter window, so their pointers are cleared right after. From
  // then on GetPane gives nullptr and the loops over m_pPanes skip the entries. The splitter
  // object itself lives until the destructor.
  if (m_pSplitter != nullptr && m_pSplitter->GetSafeHwnd() != nullptr) m_pSplitter->DestroyWindow();
  for (auto& row : m_pPanes)
    for (auto& pane : row) pane = nullptr;
  CWnd::OnDestroy();
}

// ---- Panes ------------------------------------------------------------------------------

CFavoriteBaseWnd* CInterestSplitterBaseWnd::GetPane(int row, int col) const {
  // Callers may pass unchecked positions; anything outside the grid gives nullptr.
  if (row < 0 || col < 0 || row >= kBoardRows || col >= kBoardCols) return nullptr;
  return m_pPanes[row][col];
}

CFavoriteBaseWnd* CInterestSplitterBaseWnd::GetActivePane() const {
  if (m_pFrame == nullptr) return nullptr;
  // Gives nullptr as well when the frame's active window is not a favourites pane, so callers must
  // test the result.
  return dynamic_cast<CFavoriteBaseWnd*>(m_pFrame->GetActiveWnd());
}

CString CInterestSplitterBaseWnd::PaneText(int row, int col) const {
  CFavoriteBaseWnd* pane = GetPane(row, col);
  // An empty text means either no pane or a pane without a choice; FillEmptyPanes and Serialize
  // treat both alike.
  if (pane == nullptr) return CString();
  return IsViewerMode() ? pane->GetSelectGroupName() : pane->GetSelectExchangeName();
}

int CInterestSplitterBaseWnd::GetShownRows() const {
  // GetShowColRow takes the columns first, the reverse of the row and column order used by this
  // class. Without a splitter the result is 0.
  int cols = 0, rows = 0;
  if (m_pSplitter != nullptr) m_pSplitter->GetShowColRow(cols, rows);
  return rows;
}

int CInterestSplitterBaseWnd::GetShownCols() const {
  int cols = 0, rows = 0;
  if (m_pSplitter != nullptr) m_pSplitter->GetShowColRow(cols, rows);
  return cols;
}

BOOL CInterestSplitterBaseWnd::IsPaneShown(int row, int col) const {
  return m_pSplitter != nullptr && m_pSplitter->IsPaneVisible(row, col);
}

void CInterestSplitterBaseWnd::ActivatePane(int row, int col) {
  CFavoriteBaseWnd* pane = GetPane(row, col);
  if (pane != nullptr && m_pFrame != nullptr) m_pFrame->SetActiveWnd(pane, TRUE);
}

void CInterestSplitterBaseWnd::TellSinglePane() {
  if (m_pSplitter == nullptr) return;
  // With one pane shown, the active pane's grid gets sheet tabs and the other grids are left as
  // they were. A larger shape turns the tabs off in every pane that has a grid.
  const bool single = GetShownRows() == 1 && GetShownCols() == 1;
  CFavoriteBaseWnd* active = GetActivePane();
  for (auto& row : m_pPanes) {
    for (CFavoriteBaseWnd* pane : row) {
      if (pane == nullptr || pane->GetResultGrid() == nullptr) continue;
      if (!single) pane->GetResultGrid()->SetSheetTabMode(FALSE);
      else if (pane == active) pane->GetResultGrid()->SetSheetTabMode(TRUE);
    }
  }
}

void CInterestSplitterBaseWnd::LoadPane(CFavoriteBaseWnd* pane, const CString& text) {
  if (pane == nullptr) return;
  // Text is a group name or an exchange code depending on the mode. The pane may refuse it, so a
  // caller that needs to know reads PaneText afterwards.
  if (text.IsEmpty()) pane->ClearSelection();
  else if (IsViewerMode()) pane->SetSelectInterestGroup(text);
  else pane->SetSelectExchangeCode(text);
}

void CInterestSplitterBaseWnd::FillEmptyPanes() {
  // Gives each visible empty pane the next name not yet on show. With candidates A, B, C, D on a
  // two by two board whose first pane shows B, the remaining panes get A, C and D, row by row.
  CStringArray candidates;
  if (IsViewerMode()) {
    CStringList names;
    CUIntArray indexes;
    CInterestCodeMan::GetInterestGroupIdxList(names, indexes, 1);
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) candidates.Add(names.GetNext(pos));
  } else if (CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray()) {
    for (INT_PTR i = 0; i < exchanges->GetSize(); ++i) {
      const auto* record = static_cast<const EXCHANGE_RECORD*>((*exchanges)[i]);
      // Trimmed at both ends so that the comparison with the pane's trimmed text below can match.
      if (record != nullptr) candidates.Add(FieldText(record->szExchangeCode, 9, FieldTrim::TrailingSpaces).Trim());
    }
  }
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardCols; ++c) {
      if (!IsPaneShown(r, c)) continue;
      const CString shown = PaneText(r, c).Trim();
      // Runs from the end so that RemoveAt does not shift entries still to be checked, and goes on
      // after a match so that duplicates go too.
      for (INT_PTR i = candidates.GetSize() - 1; i >= 0 && !shown.IsEmpty(); --i)
        if (candidates[i].CompareNoCase(shown) == 0) candidates.RemoveAt(i);
    }
  }
  // Hidden panes are emptied so that they keep no stale choice. Their names were not taken out of
  // the candidates, so a name that was just hidden can move to a visible pane.
  for (int r = 0; r < kBoardRows; ++r)
    for (int c = 0; c < kBoardCols; ++c)
      if (!IsPaneShown(r, c) && !PaneText(r, c).IsEmpty()) LoadPane(GetPane(r, c), "");
  // Shared by all panes, so a candidate is tried once at most. When the list runs out, the
  // remaining panes stay empty.
  INT_PTR next = 0;
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardCols; ++c) {
      if (!IsPaneShown(r, c) || !PaneText(r, c).IsEmpty()) continue;
      // A candidate the pane refuses (an empty group) is passed over.
      while (next < candidates.GetSize() && PaneText(r, c).IsEmpty()) LoadPane(GetPane(r, c), candidates[next++]);
    }
  }
}

void CInterestSplitterBaseWnd::ShowRowCol(int rows, int cols) {
  if (m_pSplitter == nullptr) return;
  // Counts from the settings, an archive or a message are limited here, so callers need not check
  // them. std::clamp requires both maxima to be at least 1.
  rows = std::clamp(rows, 1, m_nMaxRows);
  cols = std::clamp(cols, 1, m_nMaxCols);
  // The button counts from 0: two rows by three columns is passed as 1, 2.
  m_pRowColBtn->SetCurRowCol(rows - 1, cols - 1);
  CArray<int, int> hidden;
  // A copy is walked because ShowRow and ShowColumn work on the splitter whose hidden list is
  // being read. Showing everything first gives the hiding below a known start.
  hidden.Copy(m_pSplitter->HiddenRows());
  for (INT_PTR i = 0; i < hidden.GetSize(); ++i) m_pSplitter->ShowRow(hidden[i]);
  hidden.Copy(m_pSplitter->HiddenCols());
  for (INT_PTR i = 0; i < hidden.GetSize(); ++i) m_pSplitter->ShowColumn(hidden[i]);
  // Hides from the far edge inwards, so the visible rows and columns are the first ones, as the
  // index loops in LayoutPanes assume. For two rows by three columns this hides rows 3 and 2, then
  // column 3.
  for (int r = kBoardRows - 1; r >= rows; --r) m_pSplitter->HideRow(r);
  for (int c = kBoardCols - 1; c >= cols; --c) m_pSplitter->HideColumn(c);
  LayoutPanes(TRUE);
  TellSinglePane();
  // Comes after the hiding, because it asks IsPaneShown which panes to fill and which to clear.
  FillEmptyPanes();
}

void CInterestSplitterBaseWnd::LayoutPanes(BOOL equalise) {
  if (m_pFrame == nullptr || m_pSplitter == nullptr || m_pFrame->GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The toolbar row takes 28 pixels; the selector bar, placed at 28 and 24 high, brings the top to
  // 54. The limit keeps the top from passing the bottom in a very low window.
  client.top = std::min<LONG>(client.bottom, m_bBarVisible ? 54 : 28);
  m_pFrame->MoveWindow(&client);
  m_pSplitter->MoveWindow(0, 0, client.Width(), client.Height());
  const int width = client.Width(), height = client.Height();
  // At least 1, because both counts are divisors below.
  const int cols = std::max(GetShownCols(), 1), rows = std::max(GetShownRows(), 1);
  if (equalise) {
    // An equal split discards sizes the user has dragged; the other branch keeps the differences
    // between them.
    for (int c = 0; c < cols; ++c) m_pSplitter->SetColumnInfo(c, width / cols - kGap, kMinPane);
    for (int r = 0; r < rows; ++r) m_pSplitter->SetRowInfo(r, height / rows - kGap, kMinPane);
  } else {
    int sumW = 0, sumH = 0, cur = 0, minimum = 0;
    for (int c = 0; c < cols; ++c) {
      m_pSplitter->GetColumnInfo(c, cur, minimum);
      sumW += cur;
    }
    for (int r = 0; r < rows; ++r) {
      m_pSplitter->GetRowInfo(r, cur, minimum);
      sumH += cur;
    }
    // The space left over, or missing when negative, is shared equally, and the + 2 offsets the
    // loss in integer division. Three columns of 100 in a width of 340 give (340 - 18 - 300 + 2) /
    // 3 = 8, so each becomes 108.
    const int growW = (width - kGap * cols - sumW + 2) / cols;
    const int growH = (height - kGap * rows - sumH + 2) / rows;
    for (int c = 0; c < cols; ++c) {
      m_pSplitter->GetColumnInfo(c, cur, minimum);
      // Shrinking stops at kMinPane, so in a small window the panes can together be wider than the
      // room available.
      m_pSplitter->SetColumnInfo(c, std::max(cur + growW, kMinPane), kMinPane);
    }
    for (int r = 0; r < rows; ++r) {
      m_pSplitter->GetRowInfo(r, cur, minimum);
      m_pSplitter->SetRowInfo(r, std::max(cur + growH, kMinPane), kMinPane);
    }
  }
  // SetColumnInfo and SetRowInfo only record sizes; this call moves the panes.
  m_pSplitter->RecalcLayout();
}

// ---- Toolbar, bar, bold and background ------------------------------------------------------

void CInterestSplitterBaseWnd::LayoutToolbar(int, int) {}

void CInterestSplitterBaseWnd::PlaceToolbarRow(int cx, const ToolbarSlot* pLead, int nLead, const ToolbarSlot* pTrail,
                                               int nTrail) {
  auto place = [this](const ToolbarSlot& slot, int left) {
    // Controls are found by id, so a slot without a control is skipped, though its width still
    // takes up room.
    if (CWnd* wnd = GetDlgItem(static_cast<int>(slot.nID))) wnd->MoveWindow(left, 2, slot.nWidth, 24);
  };
  int left = 2;
  for (int i = 0; i < nLead; ++i) {
    place(pLead[i], left);
    left += pLead[i].nWidth + 1;
  }
  // Works out where the row would end if the trailing group followed directly. Leading widths 50
  // and 60 put controls at 2 and 53 and the next at 114; a trailing width of 40 makes the end 155.
  // In a client 300 wide that control goes to 300 - 41 = 259; at 156 or less it goes to 114.
  int end = left;
  for (int i = 0; i < nTrail; ++i) end += pTrail[i].nWidth + 1;
  if (cx > end + 1) {
    // Right-aligned, placed from the edge inwards.
    int right = cx;
    for (int i = nTrail - 1; i >= 0; --i) {
      right -= pTrail[i].nWidth + 1;
      place(pTrail[i], right);
    }
    return;
  }
  for (int i = 0; i < nTrail; ++i) {
    place(pTrail[i], left);
    left += pTrail[i].nWidth + 1;
  }
}

CWnd* CInterestSplitterBaseWnd::GetToolbarControl(UINT id) { return GetDlgItem(static_cast<int>(id)); }

void CInterestSplitterBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a zero size; laying out for it would squeeze the panes and lose
  // their proportions.
  if (cx <= 0 || cy <= 0) return;
  LayoutToolbar(cx, cy);
  // FALSE keeps the differences between pane sizes when the window is resized.
  LayoutPanes(FALSE);
}

void CInterestSplitterBaseWnd::ToggleSelectorBar() {
  // Flips the flag before applying it, so code that wants a certain state sets the opposite first,
  // as Serialize does. The flag changes even when the bar has no window yet.
  m_bBarVisible = m_bBarVisible ? 0 : 1;
  if (m_pBar->GetSafeHwnd() != nullptr) {
    m_pBar->ShowWindow(m_bBarVisible ? SW_SHOW : SW_HIDE);
    CRect client;
    GetClientRect(&client);
    if (m_bBarVisible) m_pBar->MoveWindow(1, 28, std::max<LONG>(client.Width() - 2, 0), 24);
    m_pBar->RelayoutBar();
  }
  // The panes' top edge depends on the flag, so they are laid out again, in equal sizes.
  LayoutPanes(TRUE);
  Invalidate();
}

void CInterestSplitterBaseWnd::ToggleBold() {
  // Flips first, like ToggleSelectorBar, then passes the new state to each pane's grid, hidden
  // panes included.
  m_bBold = m_bBold ? 0 : 1;
  for (auto& row : m_pPanes)
    for (CFavoriteBaseWnd* pane : row)
      if (pane != nullptr && pane->GetResultGrid() != nullptr) pane->GetResultGrid()->SetBoldFont(m_bBold);
}

void CInterestSplitterBaseWnd::OnBarToggle() { ToggleSelectorBar(); }
void CInterestSplitterBaseWnd::OnBold() { ToggleBold(); }

void CInterestSplitterBaseWnd::OnBackground() {
  // Cycles 0, 1, 2 and back to 0, which keeps the type in the range OnCreate and LoadLook enforce.
  m_nBackType = (m_nBackType + 1) % 3;
  ApplyBackground();
}

void CInterestSplitterBaseWnd::ApplyBackground() {
  for (auto& row : m_pPanes)
    for (CFavoriteBaseWnd* pane : row)
      if (pane != nullptr) pane->BackColorChange(m_nBackType);
  const COLORREF colour = BackColour(m_nBackType);
  if (m_pBar->GetSafeHwnd() != nullptr) m_pBar->SetBarColor(colour);
  if (m_pGroupList != nullptr && m_pGroupList->GetSafeHwnd() != nullptr) m_pGroupList->SetListColor(colour);
  // GetWindow returns a plain temporary CWnd for a window with no object of its own, so the cast
  // picks out just the real rollover buttons.
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    if (auto* button = dynamic_cast<CXTRollOverButton*>(child)) button->SetBkColor(colour);
  if (m_pRowColBtn->GetSafeHwnd() != nullptr) m_pRowColBtn->SetBackColor(colour);
  if (GetSafeHwnd() == nullptr) return;
  // Paints the board itself first; the children are then redrawn one by one to show the new colour
  // at once.
  Invalidate();
  UpdateWindow();
  RedrawChildren(this);
}

BOOL CInterestSplitterBaseWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  const COLORREF colour = BackColour(m_nBackType);
  CRect frame(0, 0, 0, 0);
  if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr) {
    m_pFrame->GetWindowRect(&frame);
    ScreenToClient(&frame);
  }
  // Fills just the strip above the frame, which holds the toolbar and selector bar; the area below
  // belongs to the frame. With no frame, or an empty one, the whole client area is filled instead.
  pDC->FillSolidRect(client.left, client.top, client.Width(), std::max<LONG>(frame.top - client.top, 0), colour);
  if (frame.IsRectEmpty()) pDC->FillSolidRect(&client, colour);
  return TRUE;
}

LRESULT CInterestSplitterBaseWnd::OnSkinChanged(WPARAM, LPARAM) {
  // A repaint is enough for the board's own strip, since BackColour reads the colour again at each
  // erase.
  Invalidate();
  return 1;
}

// ---- Choices ------------------------------------------------------------------------------

void CInterestSplitterBaseWnd::MarkSelection(CFavoriteBaseWnd* pane, BOOL notifyList) {
  if (pane == nullptr) return;
  if (IsViewerMode()) {
    const CString group = pane->GetSelectGroupName();
    m_pBar->SelectEntry(group);
    // The second argument is notifyList turned round: FALSE becomes 1, the value OnSelectFavorite
    // also passes.
    if (m_pGroupList->GetSafeHwnd() != nullptr) m_pGroupList->SelectGroup(group, notifyList ? 0 : 1);
  } else {
    const CString exchange = pane->GetSelectExchangeName();
    m_pBar->SelectEntry(exchange);
    // An empty exchange leaves the combo on its last entry, although the bar has already been
    // given the empty text.
    if (m_pExchangeCombo->GetSafeHwnd() != nullptr && !exchange.IsEmpty()) m_pExchangeCombo->SetExchangeCode(exchange);
  }
}

LRESULT CInterestSplitterBaseWnd::OnSelectFavorite(WPARAM wParam, LPARAM) {
  // wParam is the address of the sender's CString, so the message must be sent, not posted, for
  // the string to be alive here.
  const auto* text = reinterpret_cast<const CString*>(wParam);
  CFavoriteBaseWnd* pane = GetActivePane();
  if (text == nullptr || pane == nullptr) return 0;
  const CString name = *text;
  if (IsViewerMode()) {
    pane->SetSelectInterestGroup(name);
    if (m_pGroupList->GetSafeHwnd() != nullptr) m_pGroupList->SelectGroup(name, 1);
    m_pBar->SelectEntry(name);
  } else {
    // In exchange mode the pane is not loaded here; OnExchangeChanged, the handler for the combo's
    // change message, does that.
    if (m_pExchangeCombo->GetSafeHwnd() != nullptr) m_pExchangeCombo->SetExchangeCode(name);
    m_pBar->SelectEntry(name);
  }
  return 0;
}

LRESULT CInterestSplitterBaseWnd::OnExchangeChanged(WPARAM, LPARAM lParam) {
  const auto* record = reinterpret_cast<const char*>(lParam);
  CFavoriteBaseWnd* pane = GetActivePane();
  if (record == nullptr || pane == nullptr || IsViewerMode()) return 0;
  // The record starts with the exchange code in a fixed field, from which up to 9 characters are
  // taken and trimmed.
  const CString code = FieldText(record, 9, FieldTrim::TrailingSpaces).Trim();
  pane->SetSelectExchangeCode(code);
  m_pBar->SelectEntry(code);
  return 0;
}

LRESULT CInterestSplitterBaseWnd::OnActivePane(WPARAM wParam, LPARAM lParam) {
  const int row = static_cast<int>(wParam), col = static_cast<int>(lParam);
  // A repeat for the same pane changes nothing. For a new one the selectors follow GetActivePane
  // and not the position in the message, so the frame must have switched panes before this
  // arrives.
  if (row == m_nActiveRow && col == m_nActiveCol) return 0;
  MarkSelection(GetActivePane(), FALSE);
  m_nActiveRow = row;
  m_nActiveCol = col;
  return 0;
}

LRESULT CInterestSplitterBaseWnd::OnGroupsChanged(WPARAM wParam, LPARAM lParam) {
  if (!IsViewerMode()) return 0;
  // wParam points to an array of change records; null counts as no changes, which leaves every
  // pane unmatched.
  const auto* changes = reinterpret_cast<const CPtrArray*>(wParam);
  bool passOn = false;
  for (auto& row : m_pPanes) {
    for (CFavoriteBaseWnd* pane : row) {
      if (pane == nullptr) continue;
      const CString group = pane->GetSelectGroupName();
      const WATCHLIST_CHANGE* match = nullptr;
      // Searched from the end, so when a group occurs more than once its last record decides.
      for (INT_PTR i = changes != nullptr ? changes->GetSize() - 1 : -1; i >= 0 && match == nullptr; --i) {
        const auto* change = static_cast<const WATCHLIST_CHANGE*>((*changes)[i]);
        if (change == nullptr || group.IsEmpty()) continue;
        CString name = FieldText(change->szName, sizeof change->szName, FieldTrim::TrailingSpaces);
        name.TrimRight();
        if (name.CompareNoCase(group) == 0) match = change;
      }
      if (match == nullptr) {
        // One pane without a match, even an empty one, is enough to send the message on to the bar
        // and the list.
        passOn = true;
        continue;
      }
      // Kind 1 loads the same group again to pick up its new content; other kinds pass an empty
      // text, which clears the pane.
      LoadPane(pane, match->nKind == 1 ? group : CString());
    }
  }
  if (passOn) {
    if (m_pBar->GetSafeHwnd() != nullptr) m_pBar->SendMessage(WM_TIV_BROADCAST_2524, wParam, lParam);
    if (m_pGroupList->GetSafeHwnd() != nullptr) m_pGroupList->SendMessage(WM_TIV_BROADCAST_2524, wParam, lParam);
  }
  return 0;
}

LRESULT CInterestSplitterBaseWnd::OnSetRowCol(WPARAM wParam, LPARAM lParam) {
  // wParam is the row count and lParam the column count, both counted from 1 and limited in
  // ShowRowCol.
  ShowRowCol(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

void CInterestSplitterBaseWnd::OnSaveRowCol() {
  // Stores the shape under the board's section, where LoadRowCol looks for it in OnCreate.
  // Changing the shape alone does not write it.
  m_pRowColBtn->SaveRowCol(m_strSection, GetShownRows(), GetShownCols());
}

void CInterestSplitterBaseWnd::RunGroupManager() {
  CInterestManager dlg(this, CString(), 0);
  dlg.DoModal();
}

void CInterestSplitterBaseWnd::OnEditGroups() { RunGroupManager(); }

// ---- Chart link and status ----------------------------------------------------------------

CScreenBase* CInterestSplitterBaseWnd::OwnerScreen() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return nullptr;
  // The main window answers with a pointer in the message result, so the call must be synchronous.
  // A result of 0, or a screen whose window is gone, counts as no owner.
  auto* screen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
  return screen != nullptr && screen->GetSafeHwnd() != nullptr ? screen : nullptr;
}

void CInterestSplitterBaseWnd::SetStatusText(const CString& text) {
  // Without an owner screen the text is dropped silently.
  if (CScreenBase* screen = OwnerScreen()) screen->SetStatusBarText(text);
}

void CInterestSplitterBaseWnd::OnChart() { OpenChartLink(); }

void CInterestSplitterBaseWnd::OpenChartLink() {
  CFavoriteBaseWnd* pane = GetActivePane();
  CODE_TABLE* pCode = pane != nullptr && pane->GetResultGrid() != nullptr ? pane->GetResultGrid()->GetCurrentCodeTable()
                                                                          : nullptr;
  if (pCode == nullptr) {
    CString text;
    text.LoadString(IDS_BOARD_NO_SYMBOL);
    SetStatusText(text);
    return;
  }
  // Clears a message left by an earlier attempt without a symbol.
  SetStatusText("");
  TIV_DRAG_RECORD record;
  // Zeroing also makes pOwned null, so the delete at the end does nothing unless a block was put
  // there during the call.
  std::memset(&record, 0, sizeof record);
  record.nKind = 2;
  record.nContents = 1;
  // The lengths are those of the destination fields, so the source fields must be at least as
  // wide.
  std::memcpy(record.szExchange, pCode->szExchangeId, sizeof record.szExchange);
  std::memcpy(record.szCode, pCode->szCode, sizeof record.szCode);
  record.pCodeTable = pCode;
  // The request points to a record on this stack frame, so both are valid only until this method
  // returns.
  boardviews::SCREEN_INIT_REQUEST request{boardviews::kScreenInitLink, &record};
  OpenScreenWindow(static_cast<UINT>(CScreenBase::GetScreenID("ID_SCREEN_INTEREST_VIEWER")), kChartLink, &request,
                   nullptr);
  ::operator delete(record.pOwned);
}

// ---- Saved state ----------------------------------------------------------------------------

void CInterestSplitterBaseWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Version 1 layout: columns, rows, active column, active row, bar hidden, reserved value, then
    // the pane texts column by column. Loading reads in the same order, so a change here needs a
    // new version number. The shape goes out columns first.
    ar << 1 << GetShownCols() << GetShownRows() << m_nActiveCol << m_nActiveRow << (m_bBarVisible ? 0 : 1)
       << m_nReserved;
    for (int c = 0; c < kBoardCols; ++c) {
      for (int r = 0; r < kBoardRows; ++r) {
        const CString text = PaneText(r, c);
        // A length followed by the raw characters, without a terminator; an empty pane writes just
        // the 0. Hidden panes are written too, so the number of entries does not depend on the
        // shape.
        ar << text.GetLength();
        if (text.GetLength() > 0) ar.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
      }
    }
    return;
  }
  int version = 0;
  ar >> version;
  if (version < 0 || version > 1) AfxThrowArchiveException(CArchiveException::badSchema);
  int cols = 0, rows = 0, activeCol = -1, activeRow = -1, hidden = 0, reserved = 0;
  ar >> cols >> rows >> activeCol >> activeRow >> hidden >> reserved;
  // Everything is read before anything changes, so that a refused archive leaves the layout.
  CString texts[kBoardRows][kBoardCols];
  for (int c = 0; c < kBoardCols; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      if (version == 0) {
        // Version 0 holds each text in CString's own archive format instead of a length and raw
        // characters.
        ar >> texts[r][c];
        continue;
      }
      int length = 0;
      ar >> length;
      // Checked before reading, because the length comes from the archive and the buffer holds
      // kMaxPaneText characters plus a terminator.
      if (length > boardviews::kMaxPaneText) AfxThrowArchiveException(CArchiveException::badIndex);
      if (length <= 0) continue;
      char buffer[boardviews::kMaxPaneText + 1] = {};
      if (ar.Read(buffer, static_cast<UINT>(length)) != static_cast<UINT>(length))
        AfxThrowArchiveException(CArchiveException::endOfFile);
      texts[r][c] = CString(buffer, length);
    }
  }
  // Holds the opposite of the wanted state until ToggleSelectorBar at the end flips it: a stored
  // 0, not hidden, ends as 1, visible.
  m_bBarVisible = hidden;
  m_nReserved = reserved;
  // The shape comes first, because the loop below asks IsPaneShown. This call already fills empty
  // panes with defaults, which the stored texts then replace.
  ShowRowCol(rows, cols);
  int accepted = 0;
  for (int c = 0; c < kBoardCols; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      CFavoriteBaseWnd* pane = GetPane(r, c);
      if (pane == nullptr) continue;
      // A text stored for a pane outside the shown shape is dropped, and in viewer mode the empty
      // text clears that pane.
      const CString text = IsPaneShown(r, c) ? texts[r][c] : CString();
      // An empty exchange changes no pane: it keeps what the showing gave it.
      if (!text.IsEmpty() || IsViewerMode()) LoadPane(pane, text);
      // Counts what the panes really show, not what was stored, since a pane can refuse a group
      // that no longer exists.
      if (!PaneText(r, c).IsEmpty()) ++accepted;
    }
  }
  // If no stored group was accepted, the board falls back to default groups and tells the bar and
  // list to refresh.
  if (IsViewerMode() && accepted == 0) {
    FillEmptyPanes();
    if (m_pBar->GetSafeHwnd() != nullptr) m_pBar->SendMessage(WM_TIV_BROADCAST_2524, 0, 0);
    if (m_pGroupList->GetSafeHwnd() != nullptr) m_pGroupList->SendMessage(WM_TIV_BROADCAST_2524, 0, 0);
  }
  // The position is checked because it comes from the archive; the preset -1 also fails this test.
  if (activeRow >= 0 && activeRow < kBoardRows && activeCol >= 0 && activeCol < kBoardCols) {
    ActivatePane(activeRow, activeCol);
    MarkSelection(GetPane(activeRow, activeCol), TRUE);
  }
  // Comes last, as it flips the flag set above and lays out the panes for the final bar state.
  ToggleSelectorBar();
}

// Bold is stored inverted, to match LoadLook. These two values are not part of Serialize, so the
// caller must store and load them at the same point of its own archive.
void CInterestSplitterBaseWnd::StoreLook(CArchive& ar) const { ar << (m_bBold ? 0 : 1) << m_nBackType; }

void CInterestSplitterBaseWnd::LoadLook(CArchive& ar) {
  int notBold = 0, backType = 2;
  ar >> notBold >> backType;
  // Holds the opposite of the saved state until ToggleBold flips it. Nothing on screen changes
  // here: ToggleBold and ApplyBackground have to run afterwards.
  m_bBold = notBold;
  // A type outside 0 to 2 becomes 2, the same rule as in OnCreate.
  m_nBackType = backType >= 0 && backType <= 2 ? backType : 2;
}
