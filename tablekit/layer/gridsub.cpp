// The program layer over the grid control: band colours, virtual lines, hover and
// click-linking on the code column, symbol drag, ratio scaling and scroll-bar layout.
#include <algorithm>
#include <climits>
#include <cstring>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/mousetracking.h"
#include "platform/afxole.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

// Extends the base grid control with row banding, hover colouring on one code column, delayed
// click-linking, symbol drag and width or height scaling. Colours, base sizes and flags sit in
// members filled by the constructor and setters; ColorCell and BandColor turn them into cell
// attributes, and DrawVirtualGridLine continues the pattern where there are no cells. Mouse
// handlers start timers, and OnTimer finishes the work by asking GetFullCode for the symbol and
// sending it to the main window. Scaling starts from base widths and a base row height, so
// MakeDefaultColWidth or OnInitFinished has to record these before a resize can use them.
IMPLEMENT_DYNCREATE(CUGGridSubBase, CUGCtrl)

CPen* CUGGridSubBase::m_penTitleBorder = nullptr;
CPen* CUGGridSubBase::m_hOutBorderPen = nullptr;
CPen* CUGGridSubBase::m_hInBorderPen = nullptr;
// Counts the live grids that share the three static pens: the first constructor creates them and
// the last destructor deletes them. The counter is a plain int, so grids have to be created and
// destroyed on one thread.
int CUGGridSubBase::m_nReferenceCnt = 0;

namespace {
TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }
}  // namespace

BEGIN_MESSAGE_MAP(CUGGridSubBase, CUGCtrl)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_NCPAINT()
  ON_WM_TIMER()
  ON_MESSAGE(WM_MOUSELEAVE, &CUGGridSubBase::OnMouseLeave)
  ON_MESSAGE(WM_SETFONT, &CUGGridSubBase::OnSetFont)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CUGGridSubBase::OnSkinChanged)
  ON_MESSAGE(WM_TIV_RESIZE_WANT_DEFSIZE, &CUGGridSubBase::OnIsGrid)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &CUGGridSubBase::OnOwnResizing)
  ON_MESSAGE(WM_TIV_RESIZE_DEFSIZE, &CUGGridSubBase::OnSetDefaultSizeMsg)
  ON_MESSAGE(WM_TIV_RESIZE_GET_MODE, &CUGGridSubBase::OnGetChangeSizeMode)
  ON_MESSAGE(WM_TIV_GET_SELECT_CODE, &CUGGridSubBase::OnGetSelectCode)
END_MESSAGE_MAP()

CUGGridSubBase::CUGGridSubBase() {
  TIV_AFX_DATA& kit = Kit();
  m_clrText = kit.clrTextSteady;
  m_clrFirstBand = kit.clrGridCellBack;
  m_clrHover = kit.clrGridBack3;
  m_clrVirtualFill = kit.clrGridCellBackAlt;
  m_nBaseRowHeight = m_GI->m_defRowHeight;
  m_nBaseDataHeight = m_GI->m_gridHeight;
  // The pens must exist before SetUseSystemColor(false) below, which hands m_penTitleBorder to the
  // heading default cell.
  if (m_nReferenceCnt++ == 0) {
    m_penTitleBorder = new CPen(PS_SOLID, 1, RGB(174, 177, 184));
    m_hOutBorderPen = new CPen(PS_SOLID, 1, kit.clrGridOuterBorder);
    m_hInBorderPen = new CPen(PS_SOLID, 1, kit.clrGridInnerBorder);
  }
  SetUseSystemColor(false);
  EnableCellOverLap(0);
  SetVScrollMode(1);
  SetHScrollMode(1);
}

CUGGridSubBase::~CUGGridSubBase() {
  if (--m_nReferenceCnt == 0) {
    delete m_penTitleBorder;
    delete m_hOutBorderPen;
    delete m_hInBorderPen;
    m_penTitleBorder = m_hOutBorderPen = m_hInBorderPen = nullptr;
  }
  m_arrExcelSignalCols.RemoveAll();
  m_arrUserColWidths.RemoveAll();
}

// CLR_NOT_SET goes to the base class but leaves m_clrText alone, so ColorCell keeps a usable
// colour. Existing cells are not rewritten here; they take the new colour when ColorCell next sets
// their text colour.
void CUGGridSubBase::SetTextColor(COLORREF clrText) {
  CIFBaseControl::SetTextColor(clrText);
  if (clrText != CLR_NOT_SET) m_clrText = clrText;
  if (m_hWnd) Invalidate(FALSE);
}

void CUGGridSubBase::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  if (clrBack != CLR_NOT_SET) m_clrFirstBand = clrBack;
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Slots ------------------------------------------------------------------------------

BOOL CUGGridSubBase::CreateStyle(CWnd* parent, RECT rect, UINT id, DWORD style) {
  // The font is set before the window is created, so the grid is built with the kit font already
  // in place.
  SetDefFont(&Kit().fontNormal);
  return CreateGrid(style, rect, parent, id);
}

int CUGGridSubBase::IsDrawBottomBlankGrid(int) { return 1; }
void CUGGridSubBase::ResetGridCell() {}

// Ends the hover state: stops the leave timer, gives the hovered cell its saved background back
// and marks no cell as hovered. It can be called when nothing is hovered, since the indexes are
// then -1 and fail the test.
void CUGGridSubBase::ResetOverSelect() {
  if (m_hWnd) KillTimer(TIV_TIMER_HOVER_LEAVE);
  // The upper bounds are tested again because rows or columns may have been removed since the cell
  // was coloured.
  if (m_nHoverCol >= 0 && m_nHoverRow >= 0 && m_nHoverCol < GetNumberCols() && m_nHoverRow < GetNumberRows() &&
      m_nShowSelectColor) {
    QuickSetBackColor(m_nHoverCol, m_nHoverRow, m_clrSavedBack);
    RECT r;
    if (m_CUGGrid && m_CUGGrid->m_hWnd && GetCellRect(m_nHoverCol, m_nHoverRow, &r) == UG_SUCCESS)
      m_CUGGrid->InvalidateRect(&r, TRUE);
  }
  m_nHoverCol = -1;
  m_nHoverRow = -1;
}

// Rewrites the band colour of each row after the row set has changed, then invalidates the row.
// With m_nVirtualFill off the backgrounds are left as they are and the rows are just repainted.
void CUGGridSubBase::ResetAutoSelectBar() {
  const LONG rows = GetNumberRows();
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  for (LONG r = 0; r < rows; ++r) {
    if (m_nVirtualFill) {
      COLORREF c;
      // Rows added by UpdateInsertRow are banded by their order of insertion, counted upwards from
      // the oldest. With 3 inserted rows and n = 1, rows 2, 1 and 0 give 0, 1 and 2, so rows 2 and
      // 0 get m_clrVirtualFill and row 1 gets m_clrFirstBand.
      if (r < m_nInsertedRows)
        c = ((m_nInsertedRows - r - 1) % (2 * n) < n) ? m_clrVirtualFill : m_clrFirstBand;
      else
        c = BandColor(r);
      SetRowBack(r, c);
    }
    RedrawRange2(0, r, GetNumberCols() - 1, r);
  }
}

// Returning null here means no symbol: OnTimer then sends no link, and StartTivDragDrop gives up
// unless GetKejaInfo supplies an account.
CODE_TABLE* CUGGridSubBase::GetFullCode(int, LONG, CString&) { return nullptr; }
void CUGGridSubBase::GetKejaInfo(int, LONG, CString& account) { account.Empty(); }

CODE_TABLE* CUGGridSubBase::GetSelectCodeTable() {
  CString scratch;
  return GetFullCode(GetCurrentCol(), GetCurrentRow(), scratch);
}

// Tells whether a click at this cell may start a link; here that means the cell lies inside the
// grid. It is asked twice, at the click and again when the timer fires, because the grid can
// change in between.
int CUGGridSubBase::IsLClickEvent(int col, LONG row) {
  return (row >= 0 && row < GetNumberRows() && col >= 0 && col < GetNumberCols()) ? 1 : 0;
}

// Returns "-" for a non-zero value in a listed signal column whose text has one of three colours,
// and an empty string otherwise. The sign is thus taken from the text colour, not from the cell
// text.
CString CUGGridSubBase::GetSignalSendExcelByColor(int col, LONG row) {
  bool signal = false;
  for (INT_PTR i = 0; i < m_arrExcelSignalCols.GetSize(); ++i)
    if (static_cast<int>(m_arrExcelSignalCols[i]) == col) signal = true;
  if (!signal) return CString();
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return CString();
  CString text;
  cell.GetText(&text);
  if (text.IsEmpty() || atoi(text) == 0) return CString();
  const COLORREF c = cell.GetTextColor();
  if (c == Kit().clrTextDown || c == RGB(0, 0, 255) || c == RGB(2, 60, 186)) return CString("-");
  return CString();
}

// ---- Colouring ----------------------------------------------------------------------------

COLORREF CUGGridSubBase::BandColor(LONG row) const {
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  return (row % (2 * n) < n) ? m_clrFirstBand : m_clrVirtualFill;
}

// Reads the cell, changes the colour and border attributes and writes it back, so its text and
// other settings survive. It works in the shared m_scratch cell, so a caller must not expect
// m_scratch to hold its own data after this call.
void CUGGridSubBase::ColorCell(int col, LONG row, bool band, bool textColour) {
  CUGCell& c = m_scratch;
  GetCell(col, row, &c);
  if (m_GI->m_autoDrawLine) c.SetBorder(m_bottomLineSetting ? 12 : 4);
  c.SetHBackColor(m_clrSelection);
  if (textColour) {
    c.SetTextColor(m_clrText);
    c.SetHTextColor(m_clrText);
  }
  if (band && m_nVirtualFill) c.SetBackColor(BandColor(row));
  SetCell(col, row, &c);
}

// Passes band as false, so a new row gets its selection colour and border but no band background;
// callers that want bands set them afterwards.
void CUGGridSubBase::ColorNewRow(LONG row) {
  for (int col = GetNumberCols() - 1; col >= 0; --col) ColorCell(col, row, false);
}

void CUGGridSubBase::SetRowBack(LONG row, COLORREF color) {
  for (int col = GetNumberCols() - 1; col >= 0; --col) QuickSetBackColor(col, row, color);
}

// Sets the row count and brings each cell to a blank, banded state. ResetGridCell runs first, and
// just when there will be rows. The insertion count returns to 0 because no row now comes from
// UpdateInsertRow.
void CUGGridSubBase::InitialGrid(LONG rows, int noBitmapCol) {
  if (rows > 0) ResetGridCell();
  SetNumberRows(rows, FALSE);
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    for (int col = GetNumberCols() - 1; col >= 0; --col) {
      ColorCell(col, r, true);
      CUGCell& c = m_scratch;
      // ColorCell has already stored its changes, so the cell is read again before the bitmap and
      // text are cleared; writing back an older copy would undo the colours.
      GetCell(col, r, &c);
      // The value -10 means that no column loses its bitmap.
      if (noBitmapCol != -10 && col == noBitmapCol) c.SetBitmap(nullptr);
      c.SetText("");
      SetCell(col, r, &c);
    }
  }
  m_nInsertedRows = 0;
  RedrawAll();
}

int CUGGridSubBase::InsertRow(LONG row) {
  const int result = CUGCtrl::InsertRow(row);
  if (result == UG_SUCCESS) ColorNewRow(row);
  return result;
}

int CUGGridSubBase::AppendRow() {
  const int result = CUGCtrl::AppendRow();
  if (result == UG_SUCCESS) ColorNewRow(GetNumberRows() - 1);
  return result;
}

// The rows argument is the new total, not the number to add. With recolor set, old rows get band,
// border and selection colour again, while the text colour is reset just for the new ones. Growing
// from 10 to 12 rows resets the text colour of rows 10 and 11 and keeps that of rows 0 to 9.
void CUGGridSubBase::GridRowAppend(LONG rows, int recolor) {
  const LONG before = GetNumberRows();
  SetNumberRows(rows, FALSE);
  if (!recolor) return;
  for (LONG r = GetNumberRows() - 1; r >= 0; --r)
    for (int col = GetNumberCols() - 1; col >= 0; --col) ColorCell(col, r, true, r >= before);
}

int CUGGridSubBase::GridInsertRow(LONG row, int recolor) {
  const int result = InsertRow(row);
  if (result != UG_SUCCESS) return result;
  for (int col = GetNumberCols() - 1; col >= 0; --col) QuickSetHBackColor(col, row, m_clrSelection);
  if (recolor) {
    // An insertion moves the rows below it down by one together with their backgrounds, so each
    // band from there on is out of step until the backgrounds are written again.
    if (m_nVirtualFill)
      for (LONG r = GetNumberRows() - 1; r >= 0; --r) SetRowBack(r, BandColor(r));
    RedrawAll();
  }
  return UG_SUCCESS;
}

// Puts a new row on top without recolouring the ones below. Bands alternate by the count of
// earlier insertions: with n = 2, insertions 0 and 1 get m_clrVirtualFill, 2 and 3 keep their
// background, and 4 is filled again. ResetAutoSelectBar rebuilds the same order from
// m_nInsertedRows, so the count must go up once per inserted row.
int CUGGridSubBase::UpdateInsertRow() {
  const int result = InsertRow(0);
  if (result != UG_SUCCESS) return result;  // a failed insert does not shift the bands
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  if (m_nInsertedRows % (2 * n) < n) SetRowBack(0, m_clrVirtualFill);
  ++m_nInsertedRows;
  return result;
}

// Sets the highlighted text colour as well, so the text keeps this colour while its row is
// selected.
int CUGGridSubBase::QuickSetTextColor(int col, LONG row, COLORREF color) {
  QuickSetHTextColor(col, row, color);
  return CUGCtrl::QuickSetTextColor(col, row, color);
}

// ---- Columns ------------------------------------------------------------------------------

int CUGGridSubBase::InsertCol(int col) {
  const int result = CUGCtrl::InsertCol(col);
  if (result != UG_SUCCESS) return result;
  const UINT width = static_cast<UINT>(m_GI->m_defColWidth);
  // m_arrUserColWidths holds the unscaled width of each column under the same index, so a column
  // inserted in the grid needs an entry at the same place. If the array is still empty and col is
  // above 0, nothing is added; MakeDefaultColWidth fills it later.
  const INT_PTR count = m_arrUserColWidths.GetSize();
  if (col == count)
    m_arrUserColWidths.Add(width);
  else if (count > 0 && col < count)
    m_arrUserColWidths.InsertAt(col, width);
  return result;
}

int CUGGridSubBase::AppendCol() {
  // The count is read before the base call, as that is the index the new column will get.
  const INT_PTR position = GetNumberCols();
  const int result = CUGCtrl::AppendCol();
  if (result != UG_SUCCESS) return result;
  const INT_PTR count = m_arrUserColWidths.GetSize();
  if (position == count || (count == 0 && position == 0))
    m_arrUserColWidths.Add(static_cast<UINT>(m_GI->m_defColWidth));
  else if (count > 0 && position < count)
    m_arrUserColWidths.InsertAt(position, static_cast<UINT>(m_GI->m_defColWidth));
  return result;
}

int CUGGridSubBase::DeleteCol(int col) {
  const int result = CUGCtrl::DeleteCol(col);
  // The base width goes together with its column; otherwise the columns to the right would be
  // scaled from their neighbour's width.
  if (result == UG_SUCCESS && col >= 0 && col < m_arrUserColWidths.GetSize()) m_arrUserColWidths.RemoveAt(col);
  return result;
}

// ---- Settings -----------------------------------------------------------------------------

void CUGGridSubBase::SetUseSystemColor(bool on) {
  CUGCell cell;
  GetHeadingDefault(&cell);
  if (on) {
    m_GI->m_useSystemColors = 1;
    cell.SetBackColor(::GetSysColor(COLOR_BTNFACE));
    cell.SetBorderColor(m_threeDDarkPen);
    cell.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  } else {
    m_GI->m_useSystemColors = 0;
    cell.SetBackColor(Kit().clrGridTitleBack);
    cell.SetBorderColor(m_penTitleBorder);
    cell.SetBorder(12);
    cell.SetTextColor(RGB(67, 67, 67));
  }
  SetHeadingDefault(&cell);
}

void CUGGridSubBase::SetDrawGridLine(int type) {
  if (m_CUGGrid) m_CUGGrid->m_drawGridLine = type;
  // Types -1 and 3 turn the Excel borders on; other types turn them off.
  EnableExcelBorders((type == -1 || type == 3) ? 1 : 0);
}

void CUGGridSubBase::SetHeaderDrawGridLine(int type) {
  CUGCell cell;
  GetHeadingDefault(&cell);
  // Type 0 gives no border, type 2 gives 8, and other values give 12.
  cell.SetBorder(type == 0 ? 0 : (type == 2 ? 8 : 12));
  SetHeadingDefault(&cell);
  m_GI->m_hdgGridLineType = type;
}

// The flag is kept in three places, this class, the inner grid window and the shared grid info,
// and they must agree. Cell backgrounds do not change here; ResetAutoSelectBar or a recolouring
// row call applies the bands.
void CUGGridSubBase::SetVirtualFill(int flag) {
  m_nVirtualFill = flag;
  if (m_CUGGrid) m_CUGGrid->m_virtualFill = flag;
  m_GI->m_virtualFill = flag ? 1 : 0;
}

// ColorCell reads this flag when it sets a border, so cells coloured earlier keep theirs.
void CUGGridSubBase::SetAutoDrawLine(int flag) { m_GI->m_autoDrawLine = flag ? 1 : 0; }

// ---- Bitmaps, cells, ranges ---------------------------------------------------------------

int CUGGridSubBase::AddBitmap(UINT resourceID, LONG param) {
  auto* bitmap = new CBitmap;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(resourceID), RT_BITMAP);
  HBITMAP handle = module ? ::LoadBitmap(module, MAKEINTRESOURCE(resourceID)) : nullptr;
  if (!handle || !bitmap->Attach(handle)) {
    if (handle) ::DeleteObject(handle);
    delete bitmap;
    return -1;
  }
  return StoreBitmap(bitmap, param);
}

// Puts the pointer in the first empty slot, or at the end if there is none, so indexes already
// handed out stay valid. The parameter list runs parallel to the bitmap list and is grown when
// needed; a reused slot gets the new parameter.
int CUGGridSubBase::StoreBitmap(CBitmap* bitmap, LONG param) {
  INT_PTR index = -1;
  for (INT_PTR i = 0; i < m_bitmapList.GetSize(); ++i)
    if (!m_bitmapList[i]) {
      index = i;
      break;
    }
  if (index < 0) index = m_bitmapList.Add(bitmap);
  else m_bitmapList[index] = bitmap;
  if (m_bitmapParams.GetSize() <= index) m_bitmapParams.SetSize(index + 1);
  m_bitmapParams[index] = param;
  return static_cast<int>(index);
}

// Takes over the handle in each case: it ends up in the returned CBitmap, or is deleted when
// attaching fails. The caller must not delete it afterwards.
CBitmap* CUGGridSubBase::AdoptBitmap(HBITMAP handle) {
  auto* bitmap = new CBitmap;
  if (!handle || !bitmap->Attach(handle)) {
    if (handle) ::DeleteObject(handle);
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

int CUGGridSubBase::AddRecolouredBitmap(UINT resourceID, int keyX, int keyY, COLORREF back) {
  HBITMAP loaded = static_cast<HBITMAP>(
      ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceID), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (!loaded) return -1;
  // The pixel at (keyX, keyY) is passed as the key position. The loaded bitmap is deleted straight
  // after this call, so the result has to be a bitmap of its own.
  HBITMAP replaced = ReplaceColor(loaded, POINT{keyX, keyY}, back, nullptr);
  ::DeleteObject(loaded);
  if (!replaced) return -1;
  auto* bitmap = new CBitmap;
  bitmap->Attach(replaced);
  return StoreBitmap(bitmap, 0);
}

CODE_TABLE* CUGGridSubBase::TakeDelayedClickCode(CString& code) {
  // A window timer repeats until it is killed, so this comes before the tests that may return
  // early; one click then gives one attempt.
  KillTimer(TIV_TIMER_CLICK_LINK);
  m_nClickTimer = 0;
  const LONG row = GetCurrentRow();
  if (!IsLClickEvent(GetCurrentCol(), row)) return nullptr;
  // The symbol is read from the code column, not from the clicked one, so a click elsewhere in the
  // row links the same symbol. The row is the current one at the time the timer fires.
  return GetFullCode(m_nJongSelectCol, row, code);
}

// Readies the first submenu for display and reports the cursor position and the window that will
// receive the commands. Without a submenu it destroys the menu and returns null, so the caller has
// nothing left to show.
CMenu* CUGGridSubBase::PrepareGridPopup(CMenu& menu, POINT& cursor, CWnd*& owner) {
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return nullptr;
  }
  popup->EnableMenuItem(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND | (GetNumberRows() > 0 ? MF_ENABLED : MF_GRAYED));
  cursor = POINT{};
  ::GetCursorPos(&cursor);
  owner = m_nMenuCommandsToSelf ? static_cast<CWnd*>(this) : GetParent();
  if (!owner) owner = this;
  return popup;
}

// Returns 0 for a bad index or an empty slot, which cannot be told apart from a stored parameter
// of 0.
LONG CUGGridSubBase::GetBitmapParam(int index) const {
  if (index < 0 || index >= m_bitmapParams.GetSize() || index >= m_bitmapList.GetSize() || !m_bitmapList[index])
    return 0;
  return m_bitmapParams[index];
}

// Unlike the overload taking an index, this one returns the slot index of the given bitmap, not
// its parameter, and -1 if it is not listed.
int CUGGridSubBase::GetBitmapParam(void* bitmap) const {
  if (!bitmap) return -1;
  for (INT_PTR i = 0; i < m_bitmapList.GetSize(); ++i)
    if (m_bitmapList[i] == bitmap) return static_cast<int>(i);
  return -1;
}

LONG_PTR CUGGridSubBase::GetParamPoint(int col, LONG row) {
  CUGCell cell;
  GetCellIndirect(col, row, &cell);
  return cell.GetParam();
}

// Limits the visible range to existing rows. In an empty grid the last row is -1, so both results
// become -1 and the return value is 0.
int CUGGridSubBase::GetVisibleRowCell(LONG& top, LONG& bottom) {
  const LONG last = GetNumberRows() - 1;
  top = std::min(m_GI->m_topRow, last);
  bottom = std::min(m_GI->m_bottomRow, last);
  return (top < 0 || bottom < 0) ? 0 : 1;
}

int CUGGridSubBase::GetVisibleColCell(int& left, int& right) {
  left = m_GI->m_leftCol;
  right = m_GI->m_rightCol;
  return 1;
}

// Shares the grid width out in units of one hundredth of a percent, so 10000 is the full width.
// Fractions are cut off and lastCol takes the difference: at width 301, shares of 3333, 3333 and
// 3334 give 100 each, and lastCol gets 1 more. A minWidth of -1 means no lower limit.
void CUGGridSubBase::ResizeColumn(int count, LONG* percents, int lastCol, int minWidth) {
  if (!percents || count <= 0) return;
  int width = m_GI->m_gridRect.right - m_GI->m_gridRect.left;
  if (minWidth != -1 && width < minWidth) width = minWidth;
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    const int w = static_cast<int>(static_cast<double>(percents[i]) / 10000.0 * width);
    SetColWidth(i, w);
    sum += w;
  }
  if (lastCol >= 0 && sum != width) SetColWidth(lastCol, GetColWidth(lastCol) + (width - sum));
}

void CUGGridSubBase::RedrawRange2(int startCol, LONG startRow, int endCol, LONG endRow) {
  if (!m_CUGGrid || !m_CUGGrid->m_hWnd) return;
  // Rows scrolled out of view have nothing on the screen (their range rectangle would be
  // the whole grid); they are painted from their cells when they come into view.
  const bool locked = startRow < m_GI->m_numLockRows;
  if (!locked && (endRow < m_GI->m_topRow || startRow > m_GI->m_bottomRow)) return;
  RECT r;
  if (GetRangeRect(startCol, startRow, endCol, endRow, &r) != UG_SUCCESS) return;
  m_CUGGrid->InvalidateRect(&r, FALSE);
}

// ---- Widths and scaling -------------------------------------------------------------------

int CUGGridSubBase::GetCalcColWidth(int col, int scaled) {
  const int width = GetColWidth(col);
  if (!scaled || !m_GI->m_userSizingMode || !m_nResizeMode || !m_pOwnerScreen) return width;
  double cx = 1.0, cy = 1.0;
  if (!CIFBaseControl::QueryScreenRate(m_pOwnerScreen, cx, cy)) return width;
  return static_cast<int>(width * cx);
}

// Computes widths from the stored base, not from the current ones, so repeated resizing does not
// pile up rounding losses. A base of 75 at rate 1.5 gives 112, and going back to 1.0 gives 75
// again, not 74.
void CUGGridSubBase::CalcUserSizingColWidth(int) {
  if (!m_GI->m_userSizingMode || GetNumberCols() <= 0 || m_arrUserColWidths.GetSize() == 0 || !m_nResizeMode ||
      !m_pOwnerScreen)
    return;
  double cx = 1.0, cy = 1.0;
  if (!CIFBaseControl::QueryScreenRate(m_pOwnerScreen, cx, cy)) return;
  // The array may be shorter or longer than the column count, so the loop stops at the smaller of
  // the two.
  const int count = std::min<int>(GetNumberCols(), static_cast<int>(m_arrUserColWidths.GetSize()));
  for (int i = 0; i < count; ++i) SetColWidth(i, static_cast<int>(m_arrUserColWidths[i] * cx));
}

// Records the current widths as the base for scaling if there is none yet, or anew when force is
// 1, and then applies the screen rate. Forcing expects unscaled widths: at rate 1.5, a column
// already widened to 150 would become base 150 and be set to 225.
void CUGGridSubBase::MakeDefaultColWidth(int force) {
  if (force == 1 || m_arrUserColWidths.GetSize() == 0) {
    m_arrUserColWidths.RemoveAll();
    for (int i = 0; i < GetNumberCols(); ++i) m_arrUserColWidths.Add(static_cast<UINT>(GetColWidth(i)));
  }
  CalcUserSizingColWidth(0);
}

void CUGGridSubBase::SetDefaultSize(int width, int height) {
  m_rcDefaultSize = RECT{0, 0, width, height};
  MakeDefaultColWidth(0);
}

// Runs repeatedly during a drag, so just the first width is kept; -1 means that no drag is in
// progress.
void CUGGridSubBase::OnColSizing(int col, int* width) {
  if (m_nWidthBeforeSizing < 0 && width) m_nWidthBeforeSizing = *width;
  CUGCtrl::OnColSizing(col, width);
}

void CUGGridSubBase::OnColSized(int col, int* width) {
  if (col >= 0 && col < GetNumberCols() && col < m_arrUserColWidths.GetSize() && m_nWidthBeforeSizing >= 0 && width) {
    // Applies the drag's ratio to the base width, so the change survives later scaling: from 80 to
    // 120 pixels, a base of 100 becomes 150. A zero width on either side gives base 1 instead,
    // which avoids a division by zero and leaves something to scale.
    if (m_nWidthBeforeSizing == 0 || *width <= 0)
      m_arrUserColWidths[col] = 1;
    else
      m_arrUserColWidths[col] =
          static_cast<UINT>(static_cast<double>(*width) / m_nWidthBeforeSizing * m_arrUserColWidths[col]);
  }
  m_nWidthBeforeSizing = -1;
}

// Finds the owner screen and its resize mode, each asked for just while still unknown. OnCreate
// and OnInitFinished both call it, so an owner not found at creation gets a second chance.
void CUGGridSubBase::LearnOwnerScreen() {
  if (!m_pOwnerScreen) m_pOwnerScreen = CIFBaseControl::QueryOwnerScreen(this);
  if (m_pOwnerScreen && !m_nResizeMode && m_pOwnerScreen->GetSafeHwnd())
    m_nResizeMode = static_cast<int>(m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE, 0, 0));
}

void CUGGridSubBase::ScaleRowHeight(bool sizeRows) {
  if (m_nResizeMode != 1 || !m_pOwnerScreen) return;
  double cx = 1.0, cy = 1.0;
  if (!CIFBaseControl::QueryScreenRate(m_pOwnerScreen, cx, cy)) return;
  // Scales from the base height, not the current one, and never goes below 1. With a base of 20
  // and a rate of 1.25 the height is 25, and a top heading of two rows becomes 50.
  const int h = std::max(1, static_cast<int>(m_nBaseRowHeight * cy));
  m_GI->m_defRowHeight = h;
  if (!sizeRows) return;
  // A heading of height 0 is hidden and must stay so.
  if (m_GI->m_topHdgHeight > 0) SetTH_Height(GetTH_NumberRows() * h);
  for (LONG r = 0; r < GetNumberRows() && r < UG_MAX_PERROW_HEIGHTS; ++r) SetRowHeight(r, h);
}

// Replaces the base heights taken in the constructor with those in force after set-up, and takes
// the client size as the default size. The owner screen is looked up first because SetDefaultSize
// scales the columns, which needs it.
void CUGGridSubBase::OnInitFinished() {
  LearnOwnerScreen();
  m_nBaseRowHeight = m_GI->m_defRowHeight;
  m_nBaseDataHeight = m_GI->m_gridHeight;
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  SetDefaultSize(client.Width(), client.Height());
}

// ---- Layout -------------------------------------------------------------------------------

void CUGGridSubBase::AdjustComponentSizes() { LayOutComponents(0); }

void CUGGridSubBase::LayOutComponents(int reservedHeight) {
  ComponentLayout l;
  if (!StartComponentLayout(l)) return;
  CUGGridInfo* gi = m_GI;
  // The names are references into l, so the values assigned below are what FinishComponentLayout
  // receives.
  auto& [W, H, TH, SH, VS, HS, T] = l;
  int64_t CW = 0;
  // The sum matters just for comparison with W, so adding stops once it is exceeded; after that CW
  // is a partial total. The row loop below does the same with H.
  for (int c = 0; c < gi->m_numberCols && CW <= W; ++c) CW += gi->m_colInfo[c].width;
  if (VS + CW < W - SH && T > 0) T = W - VS + 3;
  // 64 bits are needed for large row counts: 200 million rows of 20 pixels make 4,000 million,
  // more than a 32-bit int holds.
  int64_t RH = 0;
  if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights)
    RH = static_cast<int64_t>(gi->m_numberRows) * gi->m_defRowHeight;
  else
    for (LONG r = 0; r < gi->m_numberRows && RH <= H; ++r) RH += gi->m_rowHeights[r];

  const int rowsH = H - reservedHeight;
  // The second half covers the case where the horizontal bar takes the room the rows needed. With
  // rowsH = 200, TH = 20 and HS = 17, a row total of 170 fits in 180, but not in the 163 left when
  // the columns overflow.
  const bool needV = RH > rowsH - TH || ((CW > W - SH || T >= 1) && RH > rowsH - TH - HS);
  CUGVScroll* vs = m_CUGVScroll;
  if (needV) {
    if (m_nShowAlwaysScrollBar && vs->m_hWnd && !vs->IsWindowEnabled()) vs->EnableWindow(TRUE);
  } else if (!m_nShowAlwaysScrollBar) {
    // With m_nShowAlwaysScrollBar set, the bar keeps its space and is disabled instead.
    VS = 0;
  } else if (vs->m_hWnd && vs->IsWindowEnabled()) {
    vs->EnableWindow(FALSE);
  }
  // Tested after VS is settled, because dropping the vertical bar frees width that may let the
  // columns fit.
  if (W - SH - VS >= CW && T < 1) HS = 0;

  FinishComponentLayout(l);
}

// ---- Grouped rows -------------------------------------------------------------------------

int CUGGridSubBase::GotoRow(LONG row) {
  const LONG n = m_nRowsPerItem;
  if (n == 1 || n <= 0 || !m_GI->m_highlightRowFlag) return CUGCtrl::GotoRow(row);
  const LONG p = m_GI->m_dragRow, c = m_GI->m_currentRow;
  if (row < p) {
    // Moving up lands on an earlier group: with n = 3, asking for row 5 while m_dragRow is 6 gives
    // row 3, the first row of group 3 to 5.
    row = std::max<LONG>(0, row + 1 - n);
  } else {
    if (row == c) row = row + 1;
    if (p + n < row && (row + 1) % n == 0) row = row + n - 1;
    if (row == p) row = row + n;
    // The steps above can run past the end of the grid.
    row = std::min<LONG>(row, GetNumberRows() - 1);
  }
  const int result = CUGCtrl::GotoRow(row);
  if (result == UG_SUCCESS) {
    // Rounds down to the start of the group: with n = 3, row 7 gives 6, and rows 6 to 8 are
    // selected. This follows the base call, so a refused move leaves the selection alone.
    const LONG first = row - (row % n);
    SelectRange(0, first, GetNumberCols() - 1, first + n - 1);
  }
  return result;
}

int CUGGridSubBase::GotoCol(int col) {
  // With grouped rows the item is the unit of selection, so the column does not move and 0 is
  // returned.
  if (m_nRowsPerItem != 1) return 0;
  return CUGCtrl::GotoCol(col);
}

// ---- Painting -----------------------------------------------------------------------------

COLORREF CUGGridSubBase::OnGetDefBackColor(int section) {
  if (section == UG_GRID) return ::GetSysColor(COLOR_WINDOW);
  return IsUseSystemColor() ? Kit().clrGridTitleBack2 : Kit().clrGridTitleBack;
}

// Paints the band pattern where there are no cells. A left of INT_MIN asks for the whole area from
// top down to the grid's bottom; any other value asks for the strip to the right of the last
// column in one row. Returns 0 if it drew nothing, 1 otherwise.
int CUGGridSubBase::DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) {
  if (!dc || (!m_nVirtualLine && !m_nVirtualFill)) return 0;
  CUGGridInfo* gi = m_GI;
  if (gi->m_numberCols == 0 && gi->m_numLockRows == 0) return 0;
  CPen* oldPen = gi->m_defBorderPen ? dc->SelectObject(gi->m_defBorderPen) : nullptr;
  const int h = gi->m_defRowHeight > 0 ? gi->m_defRowHeight : 1;
  const COLORREF def = OnGetDefBackColor(UG_GRID);
  const int W = gi->m_gridWidth, H = gi->m_gridHeight;
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  const bool lines = m_bottomLineSetting != 0;
  auto strip = [&](const RECT& r, COLORREF colour, bool outline) {
    if (outline) {
      CBrush brush(colour);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Rectangle(&r);
      dc->SelectObject(oldBrush);
    } else {
      dc->FillSolidRect(&r, colour);
    }
  };
  if (left == INT_MIN) {
    // Modulo 2n this equals row minus m_nInsertedRows, so with no insertions the bands run on from
    // the data rows. For n = 1 and row 5, v is 10 - 1 = 9, which is odd and takes the fill colour,
    // as BandColor does for row 5.
    LONG v = 2 * row - (row % (2 * n)) - m_nInsertedRows;
    for (int t = top - 1; t + 1 < H; t += h, ++v) {
      if (m_nVirtualLine && lines) {
        dc->MoveTo(0, t + 1);
        dc->LineTo(W, t + 1);
      }
      // In C++ the remainder of a negative number is negative, and v can be negative after many
      // insertions. With n = 1, v = -3 gives -1, then 1.
      const LONG m = ((v % (2 * n)) + 2 * n) % (2 * n);
      const COLORREF colour = (m_nVirtualFill && m >= n) ? m_clrVirtualFill : def;
      if (lines)
        strip(RECT{-1, t, W + 1, t + h + 1}, colour, true);
      else
        strip(RECT{0, t + 1, W, t + 1 + h}, colour, false);
    }
    if (m_nVirtualLine) {
      int x = 0;
      auto vline = [&](int c) {
        x += gi->ColWidth(c);
        dc->MoveTo(x - 1, top - 1);
        dc->LineTo(x - 1, H);
      };
      for (int c = 0; c < gi->m_numLockCols; ++c) vline(c);
      for (int c = gi->m_leftCol; c < gi->m_rightCol && c < gi->m_numberCols; ++c) vline(c);
    }
  } else {
    const LONG v = row < m_nInsertedRows ? m_nInsertedRows - row - 1 : row + n;
    const COLORREF colour = (m_nVirtualFill && v % (2 * n) < n) ? m_clrVirtualFill : def;
    if (lines) {
      if (m_nVirtualLine) {
        dc->MoveTo(left, top - 1);
        dc->LineTo(W, top - 1);
      }
      strip(RECT{left - 1, top - 1, W + 1, top - 1 + h + 1}, colour, true);
    } else {
      strip(RECT{left, top, W, top + gi->RowHeight(row)}, colour, false);
    }
  }
  // The old pen goes back because a pen must not stay selected in a device context that outlives
  // its use here.
  if (oldPen) dc->SelectObject(oldPen);
  return 1;
}

// ---- Hover and click-linking --------------------------------------------------------------

LRESULT CUGGridSubBase::AskFrameSwitch() {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->GetSafeHwnd()) return 0;
  return main->SendMessage(WM_TIV_GET_FRAME_VALUE_E, 0, 0);
}

void CUGGridSubBase::OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed) {
  CUGCtrl::OnMouseMove(col, row, point, flags, processed);
  // A negative code column turns hovering off for this grid.
  if (m_nJongSelectCol < 0) {
    m_nHoverCol = -1;
    m_nHoverRow = -1;
    return;
  }
  const LRESULT on = AskFrameSwitch();
  // A pressed mouse button, Shift or Ctrl ends the hover, so the colour does not get in the way of
  // dragging or selecting.
  const UINT keys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
  if (on && !(flags & keys) && col == m_nJongSelectCol && row >= 0 && row < GetNumberRows()) {
    if (col != m_nHoverCol || row != m_nHoverRow) {
      // Must come before the new background is saved: it restores the old cell from
      // m_clrSavedBack, which is overwritten below. It also kills the leave timer, so SetTimer has
      // to follow it.
      ResetOverSelect();
      if (m_hWnd) SetTimer(TIV_TIMER_HOVER_LEAVE, 200, nullptr);
      if (m_nShowSelectColor) {
        CUGCell cell;
        GetCellIndirect(col, row, &cell);
        m_clrSavedBack = cell.GetBackColor();
        QuickSetBackColor(col, row, m_clrHover);
        RedrawCell(col, row);
      }
      m_nHoverCol = col;
      m_nHoverRow = row;
    }
  } else if (!on) {
    ResetOverSelect();
  } else if (m_nHoverCol >= 0 || m_nHoverRow >= 0) {
    ResetOverSelect();
  }
}

// Repaints on each click while the frame switch is on, and starts the delayed link just when updn
// is 0 and the click has not been processed.
void CUGGridSubBase::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (!AskFrameSwitch()) {
    ResetOverSelect();
    return;
  }
  Invalidate();
  UpdateWindow();
  if (updn || processed) return;
  Invalidate();
  UpdateWindow();
  if (col < 0 || row < 0) return;
  CUGCell cell;
  GetCellIndirect(col, row, &cell);
  if (cell.GetCellType() == 2 && rect && point) {
    // The box part of a check-box cell toggles and does not link.
    if (point->x >= rect->left + 3 && point->x < rect->right - 3 && point->y >= rect->top && point->y < rect->bottom)
      return;
  }
  if (IsLClickEvent(col, row)) {
    // A further click within 500 ms restarts the wait, so a double click leads to one link, not
    // two.
    if (m_nClickTimer) KillTimer(TIV_TIMER_CLICK_LINK);
    m_nClickTimer = SetTimer(TIV_TIMER_CLICK_LINK, 500, nullptr);
  }
}

void CUGGridSubBase::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIV_TIMER_LIST_UPDATE:
      // Stops the timer before the work, which makes it fire once per request.
      SetListUpdateTimer(0);
      ResetAutoSelectBar();
      return;
    case TIV_TIMER_HOVER_LEAVE: {
      // This timer is not stopped here; it keeps asking for the leave notice until ResetOverSelect
      // kills it.
      TrackMouseLeaveHover(m_hWnd);
      return;
    }
    case TIV_TIMER_CLICK_LINK: {
      CString code;
      CODE_TABLE* record = TakeDelayedClickCode(code);
      CWnd* main = AfxGetMainWnd();
      if (code.IsEmpty() || !record || !m_pOwnerScreen || !main || !main->GetSafeHwnd()) return;
      TIV_CLICK_LINK link = MakeClickLink(m_pOwnerScreen, record);
      // SendMessage returns after the receiver is done, so passing the addresses of locals works.
      // A posted message would arrive after they are gone, and the receiver must not keep either
      // pointer.
      main->SendMessage(WM_TIV_START_SYMBOL_LINK, reinterpret_cast<WPARAM>(&code), reinterpret_cast<LPARAM>(&link));
      return;
    }
    default:
      CUGCtrl::OnTimer(id);
  }
}

LRESULT CUGGridSubBase::OnMouseLeave(WPARAM, LPARAM) {
  if (m_nHoverCol >= 0 || m_nHoverRow >= 0) {
    POINT pt;
    ::GetCursorPos(&pt);
    CRect window;
    GetWindowRect(&window);
    // Moving onto a child window also counts as leaving this one, so the colour is removed just
    // when the cursor is outside the whole window.
    if (!window.PtInRect(pt)) ResetOverSelect();
  }
  return 0;
}

// Requests a delayed band refresh, or cancels it with 0. Requests made while the timer runs are
// ignored, so a burst of list changes causes one refresh, timed from the first of them.
void CUGGridSubBase::SetListUpdateTimer(UINT elapse) {
  if (!m_hWnd) return;
  if (elapse == 0) {
    if (m_nListUpdateTimer) KillTimer(TIV_TIMER_LIST_UPDATE);
    m_nListUpdateTimer = 0;
    return;
  }
  if (m_nListUpdateTimer) return;
  m_nListUpdateTimer = SetTimer(TIV_TIMER_LIST_UPDATE, elapse, nullptr);
}

// Returns a flag, 1 if some row is selected and 0 if not, rather than a row number.
int CUGGridSubBase::GetSelectRow() {
  if (GetNumberRows() <= 0) return 0;
  int col;
  LONG row;
  if (EnumFirstSelected(&col, &row) != UG_SUCCESS) return 0;
  return row >= 0 ? 1 : 0;
}

// Each item must end in a newline, as text after the last one is not added: "A\nB\n" gives A and
// B. Two newlines in a row give an empty item.
void CUGGridSubBase::AddGridCtrlComboBox(CStringList* list, const char* items) {
  if (!list || !items) return;
  const char* start = items;
  for (const char* p = items; *p; ++p) {
    if (*p == '\n') {
      list->AddTail(CString(start, static_cast<int>(p - start)));
      start = p + 1;
    }
  }
}

// Compares two lists of fixed 31-character codes. What is registered but not in codes stays in
// remaining, and what is new is appended to added: registered A B with codes B C gives remaining A
// and added C. The caller passes added empty, since it is not cleared. An incomplete field at the
// end is ignored.
int CUGGridSubBase::GetFilterAutoSiseJongmokList(const char* registered, const char* codes, CString& remaining,
                                                 CString& added) {
  constexpr int kField = 31;
  remaining = registered ? registered : "";
  const int length = codes ? static_cast<int>(std::strlen(codes)) : 0;
  for (int i = 0; i + kField <= length; i += kField) {
    CString field(codes + i, kField);
    bool found = false;
    for (int j = 0; j + kField <= remaining.GetLength(); j += kField) {
      if (remaining.Mid(j, kField).CompareNoCase(field) == 0) {
        // Each match uses up one registered entry, so a code listed twice but registered once also
        // ends up in added.
        remaining.Delete(j, kField);
        found = true;
        break;
      }
    }
    if (!found) added += field;
  }
  return 1;
}

// ---- Symbol drag --------------------------------------------------------------------------

CLIPFORMAT TivDragClipFormat() {
  // Registered once per process; Windows gives the same number to any program that registers the
  // same name.
  static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(TIV_DRAGDROP_CLIPFORMAT));
  return format;
}

// Fetches the drag block from a data object and checks it before handing out its contents. TRUE
// does not promise a record: when the block has no record pointer, *record stays null, so callers
// must test it.
BOOL TivReadDragRecord(COleDataObject* data, TIV_DRAG_BLOCK* block, const TIV_DRAG_RECORD** record) {
  if (record) *record = nullptr;
  const CLIPFORMAT format = TivDragClipFormat();
  if (!data || !format || !data->IsDataAvailable(format)) return FALSE;
  HGLOBAL h = data->GetGlobalData(format);
  if (!h) return FALSE;
  // The global memory returned by GetGlobalData belongs to the caller, so the block is copied out
  // and the memory freed before the checks, which can then return early without a leak.
  TIV_DRAG_BLOCK copy{};
  bool ok = false;
  if (::GlobalSize(h) >= sizeof(TIV_DRAG_BLOCK)) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(&copy, p, sizeof(copy));
      ::GlobalUnlock(h);
      ok = true;
    }
  }
  ::GlobalFree(h);
  // TivMakeDragBlock writes the same 7, so the two must change together.
  if (!ok || copy.nValue != 7) return FALSE;
  // The block carries pointers of the process that made it: only our own are usable.
  HWND main = reinterpret_cast<HWND>(static_cast<UINT_PTR>(copy.hMainWnd));
  DWORD pid = 0;
  if (!main || !::IsWindow(main) || !::GetWindowThreadProcessId(main, &pid) || pid != ::GetCurrentProcessId())
    return FALSE;
  if (block) *block = copy;
  // This points at the drag source's local record, which lives until DoDragDrop returns there.
  // Copy what is needed during the drop and do not keep the pointer.
  if (record && copy.ppRecord) *record = *copy.ppRecord;
  return TRUE;
}

void TivFillDragRecordTail(TIV_DRAG_RECORD& record, CODE_TABLE* table) {
  record.nValue50 = 50;
  std::memset(record.szSpaces, ' ', sizeof(record.szSpaces));
  std::memset(record.szZeros, '0', sizeof(record.szZeros));
  record.pCodeTable = table;
}

// Builds the block that TivReadDragRecord reads. The caller frees the returned memory. ppRecord is
// stored as an address, so both the pointer and the record behind it must outlive the drag.
HGLOBAL TivMakeDragBlock(HWND hSource, TIV_DRAG_RECORD** ppRecord) {
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TIV_DRAG_BLOCK));
  if (!h) return nullptr;
  auto* block = static_cast<TIV_DRAG_BLOCK*>(::GlobalLock(h));
  if (!block) {
    ::GlobalFree(h);
    return nullptr;
  }
  CWnd* main = AfxGetMainWnd();
  block->hMainWnd = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main ? main->GetSafeHwnd() : nullptr));
  block->hGridWnd = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hSource));
  block->nValue = 7;
  block->ppRecord = ppRecord;
  ::GlobalUnlock(h);
  return h;
}

void CUGGridSubBase::StartTivDragDrop(int col, LONG row) {
  if (col < 0 || row < 0 || col >= GetNumberCols() || row >= GetNumberRows() || !GetCellType(col, row)) return;
  CString code, account;
  CODE_TABLE* table = GetFullCode(col, row, code);
  GetKejaInfo(col, row, account);
  if (account.IsEmpty() && !table) return;

  TIV_DRAG_RECORD record;
  std::memset(&record, 0, sizeof(record));
  record.nKind = 2;
  // Adds 1 for a symbol and 2 for an account, so 3 means both.
  record.nContents = (account.IsEmpty() ? 0 : 2) + (table ? 1 : 0);
  std::memcpy(record.szAccount, account.GetString(), std::min(account.GetLength(), 15));
  if (table) {
    // The exchange and code are copied by byte offset, 9 bytes from 62 and 31 bytes from 31, so
    // the layout of CODE_TABLE must not shift.
    const char* bytes = reinterpret_cast<const char*>(table);
    std::memcpy(record.szExchange, bytes + 62, 9);
    std::memcpy(record.szCode, bytes + 31, 31);
  } else {
    std::memset(record.szExchange, ' ', 9);
  }
  TivFillDragRecordTail(record, table);
  TIV_DRAG_RECORD* recordPtr = &record;

  // The block holds the address of a local variable. That works because DoDragDrop does not return
  // until the drag is over. Without a symbol it holds null.
  HGLOBAL h = TivMakeDragBlock(m_hWnd, table ? &recordPtr : nullptr);
  if (!h) return;
  {
    // The data source takes a copy of the block; ours is freed below.
    HGLOBAL cached = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(TIV_DRAG_BLOCK));
    if (cached) {
      void* dst = ::GlobalLock(cached);
      const void* src = ::GlobalLock(h);
      if (dst && src) std::memcpy(dst, src, sizeof(TIV_DRAG_BLOCK));
      ::GlobalUnlock(h);
      ::GlobalUnlock(cached);
      COleDataSource source;
      // From here the data source owns the cached memory, so it is not freed in this method.
      source.CacheGlobalData(TivDragClipFormat(), cached);
      source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    }
  }
  ::GlobalFree(h);
  delete static_cast<char*>(record.pOwned);
}

// ---- Window messages ----------------------------------------------------------------------

int CUGGridSubBase::OnCreate(LPCREATESTRUCT cs) {
  if (CUGCtrl::OnCreate(cs) == -1) return -1;
  SetDoubleBufferMode(1);
  // Needs the window to exist, as the owner is looked up from it.
  LearnOwnerScreen();
  return 0;
}

// Row heights and column widths are scaled after the base class has taken in the new size. Just
// resize mode 1 does this.
void CUGGridSubBase::OnSize(UINT type, int cx, int cy) {
  CUGCtrl::OnSize(type, cx, cy);
  if (m_nResizeMode == 1 && m_pOwnerScreen) {
    double rx = 1.0, ry = 1.0;
    if (CIFBaseControl::QueryScreenRate(m_pOwnerScreen, rx, ry)) {
      ScaleRowHeight(true);
      CalcUserSizingColWidth(cx);
    }
  }
}

void CUGGridSubBase::OnNcPaint() {
  // The standard frame is drawn first and then painted over in the kit's border colour.
  Default();
  if (!(GetStyle() & WS_BORDER)) return;
  CWindowDC dc(this);
  CRect r;
  GetWindowRect(&r);
  // A window device context has its origin at the window's own corner, so the screen rectangle is
  // moved to 0,0.
  r.OffsetRect(-r.left, -r.top);
  CBrush brush(Kit().clrGridOuterBorder);
  const int bx = std::max(1, ::GetSystemMetrics(SM_CXBORDER)), by = std::max(1, ::GetSystemMetrics(SM_CYBORDER));
  dc.FillRect(CRect(r.left, r.top, r.right, r.top + by), &brush);
  dc.FillRect(CRect(r.left, r.bottom - by, r.right, r.bottom), &brush);
  dc.FillRect(CRect(r.left, r.top, r.left + bx, r.bottom), &brush);
  dc.FillRect(CRect(r.right - bx, r.top, r.right, r.bottom), &brush);
}

LRESULT CUGGridSubBase::OnSetFont(WPARAM wParam, LPARAM) {
  if (CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(wParam))) SetDefFont(font);
  // Puts the scaled height back as the default row height after the font change; rows that exist
  // are not resized.
  ScaleRowHeight(false);
  return 0;
}

// Rereads the heading background from the kit. With system colours in use the heading does not
// depend on the skin, so nothing is done.
LRESULT CUGGridSubBase::OnSkinChanged(WPARAM, LPARAM) {
  if (!IsUseSystemColor()) {
    CUGCell cell;
    GetHeadingDefault(&cell);
    cell.SetBackColor(Kit().clrGridTitleBack);
    SetHeadingDefault(&cell);
    Invalidate();
    UpdateWindow();
  }
  return 1;
}

LRESULT CUGGridSubBase::OnIsGrid(WPARAM, LPARAM) { return 1; }
LRESULT CUGGridSubBase::OnOwnResizing(WPARAM, LPARAM) { return 1; }

// wParam is the width and lParam the height. Base column widths recorded earlier are kept, as
// SetDefaultSize does not force new ones.
LRESULT CUGGridSubBase::OnSetDefaultSizeMsg(WPARAM wParam, LPARAM lParam) {
  SetDefaultSize(static_cast<int>(wParam), static_cast<int>(lParam));
  return 1;
}

LRESULT CUGGridSubBase::OnGetChangeSizeMode(WPARAM, LPARAM) { return AnswerChangeSizeMode(); }

// Gives other windows the symbol of the current cell as a pointer, so the result is of use just
// inside this process and may be null.
LRESULT CUGGridSubBase::OnGetSelectCode(WPARAM, LPARAM) {
  CString scratch;
  return reinterpret_cast<LRESULT>(GetFullCode(GetCurrentCol(), GetCurrentRow(), scratch));
}
