// The quote grid base: sorting, shared rise/fall marks, titles, cell fillers, sizing and
// the highlight of rows changed by real-time pushes.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "tablekit/export.h"
#include "tablekit/quotegrid.h"

IMPLEMENT_DYNCREATE(CBasicGridCtrl, CUGGridSubBase)

CPtrArray CBasicGridCtrl::m_StaticbitmapList;
// Counts living grids, not bitmaps: the constructor raises it and the destructor lowers it, so the
// first grid fills the shared list and the last one frees it.
int CBasicGridCtrl::m_nStaticBitmapCnt = 0;

namespace {

TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// Parameters of the shared bitmaps, parallel to m_StaticbitmapList.
std::vector<LONG>& StaticParams() {
  // Being local to the function, the vector is built at the first call, so a grid constructed
  // during static initialisation would still find it ready.
  static std::vector<LONG> params;
  return params;
}

// Resource identifiers of the shared bitmaps in list order, with their parameters.
struct SharedBitmap {
  UINT id;
  LONG param;
  // True for the sort arrows, whose key colour is replaced by the heading background; the marks
  // keep their white.
  bool headingKeyed;
};
// The position of an entry becomes its index in m_StaticbitmapList, and the QUOTE_MARK_ and
// QUOTE_ARROW_ constants are used as such indexes. Reordering or inserting entries therefore
// changes which picture a cell gets.
constexpr SharedBitmap kSharedBitmaps[] = {
    {9129, 1, false}, {9217, 2, false}, {9010, 3, false}, {9132, 4, false},
    {9058, 5, false}, {9008, 0, true},  {9055, 0, true},
};

// The drawing loops are written for this size: column 4 is the middle and the widest triangle row
// runs from x 1 to 7.
constexpr int kMarkSize = 9;

// A drawn stand-in for a mark or arrow bitmap that the resource library lacks: a
// triangle on white (grids draw marks with SRCAND, so white stays transparent).
HBITMAP DrawnBitmap(UINT id) {
  enum Shape { kNone, kUp, kDown };
  Shape shape = kNone;
  bool bar = false;
  COLORREF color = RGB(0, 0, 0);
  switch (id) {
    case 9129: shape = kUp, bar = true, color = Kit().clrTextUp; break;
    case 9217: shape = kUp, color = Kit().clrTextUp; break;
    case 9132: shape = kDown, bar = true, color = Kit().clrTextDown; break;
    case 9058: shape = kDown, color = Kit().clrTextDown; break;
    case 9008: shape = kDown, color = RGB(96, 96, 96); break;
    case 9055: shape = kUp, color = RGB(96, 96, 96); break;
    // Leaves the shape at kNone, so the result is a plain white bitmap. It still takes its place
    // in the list, which keeps the indexes of the following entries right.
    case 9010: break;
    default: return nullptr;
  }
  DWORD pixels[kMarkSize * kMarkSize];
  // A COLORREF keeps red in the low byte while a 32-bit pixel keeps blue there, so the two are
  // exchanged: RGB(255, 0, 0), stored as 0x000000FF, becomes 0x00FF0000.
  const DWORD ink = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  for (DWORD& p : pixels) p = 0x00FFFFFF;
  // Rows 1..7 hold the triangle (apex at the top for up), row 8 the bar of limit marks.
  for (int i = 0; i < 4; ++i) {
    // Both shapes lie in rows 2 to 5. At i = 0 one pixel is set, in row 2 for up or row 5 for
    // down; at i = 3 the base of seven pixels is set, in row 5 for up or row 2 for down.
    const int y = shape == kUp ? 2 + i : 5 - i;
    for (int x = 4 - i; x <= 4 + i; ++x)
      if (shape != kNone) pixels[y * kMarkSize + x] = ink;
  }
  // The bar lies on the base side of the triangle with one empty row between them: row 7 under an
  // up shape, row 0 over a down shape.
  if (bar)
    for (int x = 0; x < kMarkSize; ++x) pixels[(shape == kUp ? 7 : 0) * kMarkSize + x] = ink;
  return ::CreateBitmap(kMarkSize, kMarkSize, 1, 32, pixels);
}

// Falls back to a drawn bitmap both when no module holds the resource and when loading fails. The
// result is null only for an identifier DrawnBitmap does not know either.
HBITMAP LoadBitmapHandle(UINT id) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  HBITMAP handle = module ? ::LoadBitmap(module, MAKEINTRESOURCE(id)) : nullptr;
  return handle ? handle : DrawnBitmap(id);
}

// Replaces the pixels of the key colour (the top-left pixel's) by a colour, keeping the
// CBitmap object so that cells pointing at it stay valid.
void RekeyBitmap(CBitmap* bitmap, COLORREF back) {
  if (!bitmap || !bitmap->GetSafeHandle()) return;
  // The key is read from the pixel at 0, 0, which then carries the new colour itself. That is why
  // the same bitmap can be rekeyed again at the next skin change.
  HBITMAP replaced = ReplaceColor(static_cast<HBITMAP>(bitmap->GetSafeHandle()), POINT{0, 0}, back, nullptr);
  if (!replaced) return;
  // The old handle is detached before the new one is attached, since a CBitmap holds one handle at
  // a time, and is then deleted here because nothing else owns it. When no replacement was made,
  // the bitmap keeps its old pixels.
  HGDIOBJ old = bitmap->Detach();
  bitmap->Attach(replaced);
  if (old) ::DeleteObject(old);
}

// Turns a null cell text into an empty string, so the sort can test for empty cells in one way.
CString ColumnCellText(CUGCell* cell) {
  LPCSTR text = cell->GetText();
  return text ? CString(text) : CString();
}

// A plain range test also works for bytes that are negative as char, which the C library's isdigit
// does not accept.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Index of a cell's mark: in the shared list, else in the grid's own list; -1 without a
// mark or while the shared list holds no marks.
int ExportMarkIndex(const CBasicGridCtrl& grid, const CUGCell& cell) {
  if (CBasicGridCtrl::GetStaticBitmapCount() <= 4) return -1;
  void* bitmap = cell.GetBitmap();
  if (!bitmap) return -1;
  // Despite its name, the pointer overload returns the position in the shared list, not the stored
  // parameter; -1 sends the search on to the grid's own bitmaps.
  const int shared = CBasicGridCtrl::GetStaticBitmapParam(bitmap);
  return shared >= 0 ? shared : grid.GetBitmapParam(bitmap);
}

// Copies the export texts of columns startCol <= c < endCol and rows startRow <= r < endRow,
// in slices of rows; the progress window (when given) shows the copy as the first half.
// Nothing is dispatched in between, so the copy is the grid as it was when it began.
void CopyExportTexts(CBasicGridCtrl& grid, CExcelTextTable& table, int startCol, int endCol, LONG startRow,
                     LONG endRow, CExcelProgressWnd* progress) {
  table.Reset(endRow - startRow, endCol - startCol);
  const LONG total = table.rows * table.cols;
  // A slice is about 4096 cells: with 10 columns the progress moves every 409 rows, and with more
  // than 4096 columns it moves after every row.
  const LONG sliceRows = table.cols > 0 ? std::max<LONG>(1, 4096 / table.cols) : table.rows;
  CUGCell cell;
  for (LONG r = 0; r < table.rows; ++r) {
    for (int c = 0; c < table.cols; ++c) {
      // A cell that cannot be read is skipped, so its entry stays as Reset left it and the other
      // texts keep their positions.
      if (grid.GetCellIndirect(startCol + c, startRow + r, &cell) != UG_SUCCESS) continue;
      table.At(r, c) = TivExcelCellText(cell, ExportMarkIndex(grid, cell));
    }
    if (progress && progress->GetSafeHwnd() && ((r + 1) % sliceRows == 0 || r + 1 == table.rows)) {
      // The maximum is twice the cell count, so a finished copy stands at one half. With no cells
      // the maximum becomes 2 instead of 0.
      progress->SetProgress((r + 1) * table.cols, 2 * std::max<LONG>(total, 1));
      // Paints at once, because no message loop runs during the copy to deliver the paint message.
      progress->UpdateWindow();
    }
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CBasicGridCtrl, CUGGridSubBase)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CBasicGridCtrl::OnSendExcelCommand)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CBasicGridCtrl::OnRcvData)
  ON_MESSAGE(WM_TIV_EXCEL_FINISH, &CBasicGridCtrl::OnExcelFinishMsg)
  ON_MESSAGE(WM_TIV_EXCEL_CANCEL, &CBasicGridCtrl::OnExcelCancelMsg)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CBasicGridCtrl::OnQuoteSkinChanged)
END_MESSAGE_MAP()

CBasicGridCtrl::CBasicGridCtrl() {
  // The test uses the count before the increment, so the list is filled once while grids exist,
  // and again if a new grid appears after the last one has gone.
  if (m_nStaticBitmapCnt++ == 0) {
    for (const SharedBitmap& b : kSharedBitmaps) {
      if (b.headingKeyed)
        StaticAddHeaderMaskBitmap(b.id, 0, 0);
      else
        StaticAddBitmap(b.id, b.param);
    }
  }
}

CBasicGridCtrl::~CBasicGridCtrl() {
  // Repeats part of OnDestroy for a grid whose window was never created or destroyed. After
  // OnDestroy these steps find null pointers and empty arrays and do nothing.
  DeleteExcelThread();
  delete m_pMainMenu;
  m_pMainMenu = nullptr;
  ClearSortRecords();
  m_arrColPercent.RemoveAll();
  if (--m_nStaticBitmapCnt == 0) {
    // The array holds untyped pointers and RemoveAll frees none of them, so the bitmaps are
    // deleted first. The parameters are cleared along with them to keep both lists the same
    // length.
    for (INT_PTR i = 0; i < m_StaticbitmapList.GetSize(); ++i) delete static_cast<CBitmap*>(m_StaticbitmapList[i]);
    m_StaticbitmapList.RemoveAll();
    StaticParams().clear();
  }
}

// ---- Slots ----------------------------------------------------------------------------

int CBasicGridCtrl::GetAutoUpdateFlag(char*) { return 0; }

// Writes piece i of the title string into heading row -1 of column i. SetTHTitleString only stores
// the string, so the headings change when this is called.
void CBasicGridCtrl::WriteTHTitle() {
  for (int i = 0; i < GetNumberCols(); ++i) QuickSetText(i, -1, ConvertStringTable(m_strTHTitle, i));
}

// The counterpart for side headings: piece i goes into column -1 of row i, so the rows must exist
// before the call.
void CBasicGridCtrl::WriteSHTitle() {
  for (LONG i = 0; i < GetNumberRows(); ++i) QuickSetText(-1, i, ConvertStringTable(m_strSHTitle, static_cast<int>(i)));
}

// This and the next three are empty defaults for derived grids to replace. The base calls two of
// them itself: OnRcvData passes message data to RcvData, and OnDestroy passes the remaining codes
// to ReqAutoData.
int CBasicGridCtrl::ReqData() { return 0; }
int CBasicGridCtrl::RcvData(int, char*) { return 0; }
int CBasicGridCtrl::ReqAutoData(CString, int) { return 0; }
int CBasicGridCtrl::RcvAutoData(CPtrArray*) { return 0; }

// Highlights one changed row and redraws only that row, then sets the list timer to 1000. A row
// number outside the grid is ignored, as a push may name a row that is no longer there.
void CBasicGridCtrl::FillAutoUpdateLine(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return;
  SetRowBack(row, QUOTE_UPDATE_LINE_COLOR);
  RedrawRange2(0, row, GetNumberCols() - 1, row);
  SetListUpdateTimer(1000);
}

// Sorts by one column and stores the direction, which the next heading click reads and reverses.
// The column must have a sort record slot, because SortRecord throws otherwise.
void CBasicGridCtrl::GridDataSort(int col, bool descending) {
  QUOTE_SORT_INFO* info = SortRecord(col);
  if (info) info->bDescending = descending;
  // Must come before SortBy: it sets m_nSortCol, from which OnSortEvaluate learns the column's
  // sort type. In the other order the cells would be compared by the type of the previously sorted
  // column.
  DisplaySortArrow(col, descending);
  SortBy(col, descending ? UG_SORT_DESCENDING : UG_SORT_ASCENDING);
  // The band colour depends on the row number, so it is laid out again once the rows have changed
  // places.
  ReFillRowColor();
}

// Row -1 is the heading row next to the data; the sort arrow is drawn in the row returned here.
LONG CBasicGridCtrl::GetDisplayHeaderRowByCol(int) { return -1; }

// Gives the rows their band colours back, which also removes the highlight of FillAutoUpdateLine.
// With virtual fill off the row backgrounds stay as they are and the grid is only redrawn.
void CBasicGridCtrl::ReFillRowColor() {
  if (m_nVirtualFill)
    for (LONG r = 0; r < GetNumberRows(); ++r) SetRowBack(r, BandColor(r));
  RedrawAll();
}

void CBasicGridCtrl::DeleteDetailData() {}

// Direct export on the GUI thread, without progress.
void CBasicGridCtrl::SendExcelData() {
  TivSendGridExport([this](int& c0, int& c1, LONG& r0, LONG& r1) { return SetMakeExcelRange(c0, c1, r0, r1); },
                    [this](LPDISPATCH sheet, int c0, int c1, LONG r0, LONG r1, COleSafeArray& array) {
                      MakeExcel_Data(sheet, c0, c1, r0, r1, array);
                    });
}

// Headings have negative numbers and the ends are exclusive. One heading row and five data rows
// give -1 to 5, six rows in all; side headings of zero width are left out.
int CBasicGridCtrl::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = GetSH_Width() != 0 ? -GetSH_NumberCols() : 0;
  endCol = GetNumberCols();
  startRow = -GetTH_NumberRows();
  endRow = GetNumberRows();
  return 1;
}

void CBasicGridCtrl::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                    COleSafeArray& array) {
  CExcelTextTable table;
  // Uses the same copy step as the threaded export, but without a progress window, and fills the
  // array right after it on the calling thread.
  CopyExportTexts(*this, table, startCol, endCol, startRow, endRow, nullptr);
  TivFillExcelArray(table, array, nullptr);
}

// Fills the array from the block's copy of the texts (never from the cells); stops when the
// export was cancelled.
void CBasicGridCtrl::MakeExcel_Data2(LPDISPATCH, COleSafeArray& array, SendExcelThreadParam* param) {
  if (!param) return;
  class Stop : public TivExcelProgress {
   public:
    explicit Stop(SendExcelThreadParam* p) : p_(p) {}
    // Returning false stops the filling. The flag is atomic, so the worker sees a cancel set by
    // another thread between two steps.
    bool Step(LONG, LONG) override { return !p_->cancelled.load(); }

   private:
    SendExcelThreadParam* p_;
  } stop(param);
  TivFillExcelArray(param->texts, array, &stop);
}

// ---- Overrides ------------------------------------------------------------------------

void CBasicGridCtrl::OnSetup() {
  CUGGridSubBase::OnSetup();
  // The qualified calls go round this class's own SetVS_Width and SetHS_Height, which would also
  // record whether a scroll bar is wanted. ColAutoResize relies on that record.
  CUGCtrl::SetVS_Width(0);
  CUGCtrl::SetHS_Height(0);
  SetTH_NumberRows(0);
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetDefRowHeight(22);
  SetUserSizingMode(0);
  SetMargin(5);
  SetPopMenu(1, 1);
  SetVirtualFill(1);
  SetCurrentCellMode(2);
  SetHighlightRow(1, 0);
}

// Shows the context menu on the press, not on the release, and sends the chosen command on.
// SetPopMenu decides whether the menu appears and who receives the command.
void CBasicGridCtrl::OnRClicked(int col, LONG row, int updn, RECT*, POINT* point, int) {
  if (!m_nPopMenuEnabled || !updn) return;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(TIV_IDR_GRID_MENU), RT_MENU);
  if (!module) return;
  CMenu menu;
  if (!menu.Attach(::LoadMenu(module, MAKEINTRESOURCE(TIV_IDR_GRID_MENU)))) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // Moves the current cell to the clicked one before the menu opens, so a command works on the row
  // under the pointer. Clicks on headings or below the last row leave the current cell alone.
  if (col >= 0 && row >= 0 && row < GetNumberRows()) GotoCell(col, row);
  POINT screen = point ? *point : POINT{0, 0};
  // The point is relative to the inner grid window, not to this control, so it is that window
  // which converts it.
  if (m_CUGGrid) m_CUGGrid->ClientToScreen(&screen);
  // The flags make the call return the chosen identifier instead of posting a command; 0 means
  // that the menu was closed without a choice.
  const UINT id = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, this);
  if (id == 0) return;
  // The export is started here directly, so it works the same whether commands go to the grid or
  // to its parent.
  if (id == TIV_ID_GRID_SEND_EXCEL) {
    OnSendExcel();
    return;
  }
  // This command is passed on only when an owner screen has been set.
  if (id == 33116 && !m_pOwnerScreen) return;
  CWnd* target = m_nMenuCommandsToSelf ? static_cast<CWnd*>(this) : GetParent();
  if (target) target->SendMessage(WM_COMMAND, id, 0);
}

void CBasicGridCtrl::OnTH_LClicked(int col, LONG, int updn, RECT*, POINT*, int) {
  if (!updn || GetNumberRows() <= 0 || col < 0 || col >= GetNumberCols()) return;
  // Sorting by click needs a record slot for each column, so a grid that registers none does not
  // sort. The test also keeps GetSortFlag from throwing for the clicked column.
  if (GetSortInfoCount() < GetNumberCols()) return;
  // The stored direction is reversed before use, so a column registered as ascending is sorted
  // descending by its first click.
  GridDataSort(col, !GetSortFlag(col));
}

// Compares two cells by the type of the sorted column and keeps empty cells at the end in both
// directions. A negative result puts a before b; a missing cell comes after an existing one.
int CBasicGridCtrl::OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) {
  if (!a) return b ? 1 : 0;
  if (!b) return -1;
  // After the swap the rest compares as if ascending, and descending order follows from the
  // exchanged arguments.
  if (flags & UG_SORT_DESCENDING) std::swap(a, b);

  const QUOTE_SORT_INFO* info =
      (m_nSortCol >= 0 && m_nSortCol < GetNumberCols()) ? SortRecord(m_nSortCol) : nullptr;
  // Without a sorted column or a record the type is 0, and unless that lies in the numeric range
  // the cells are compared as text.
  const int type = info ? info->nType : 0;
  const CString ta = ColumnCellText(a), tb = ColumnCellText(b);
  if (type >= QUOTE_SORT_NUMBER && type <= QUOTE_SORT_PARENTHESIS) {
    constexpr double kLargest = 1.7976931348623157e308, kSmallest = 2.2250738585072014e-308;
    // The value for an empty text is a marker that depends on the direction. Descending has
    // swapped the cells, so an empty cell must count as smaller there to end up last.
    const double empty = (flags & UG_SORT_DESCENDING) ? kSmallest : kLargest;
    auto value = [&](CUGCell* cell, const CString& text) {
      if (text.IsEmpty()) return empty;
      double v = atof(ReConvComma(text));
      // DrawPrevDebiColumn writes the change without its sign, so the direction is recovered from
      // the mark: a text of 50 beside a fall mark is compared as -50.
      if (type == QUOTE_SORT_MARKSIGNED) {
        CBitmap* bitmap = cell->GetBitmap();
        int index = GetStaticBitmapParam(bitmap);
        bool fall;
        if (index >= 0) {
          fall = index == QUOTE_MARK_LIMITDOWN || index == QUOTE_MARK_DOWN;
        } else {
          index = GetBitmapParam(static_cast<void*>(bitmap));
          // Bitmaps of the grid's own list are judged by their parameter, where 3 and 4 mean a
          // fall. The pointer test keeps a cell without a bitmap positive.
          fall = bitmap && (index == 3 || index == 4);
        }
        if (fall) v = -v;
      } else if (type == QUOTE_SORT_COLORSIGNED) {
        const COLORREF c = cell->GetTextColor();
        // Here the text colour carries the sign. Pure green counts as a fall as well as the kit's
        // colour for falling values.
        if (c == Kit().clrTextDown || c == RGB(0, 255, 0)) v = -v;
      } else if (type == QUOTE_SORT_PARENTHESIS) {
        // A bracket after the first character lifts the value by 10000, so "12(3)" read as 12
        // counts as 120000 and ranks above a plain 900. A bracket at the very start has no effect.
        if (text.Find('(') > 0) v *= 10000.0;
      }
      return v;
    };
    const double va = value(a, ta), vb = value(b, tb);
    // The markers are tested before the normal comparison because kSmallest is a tiny positive
    // number, not the lowest double. By size alone an empty cell would rank above zero and above
    // negative values.
    if (va == kSmallest) return -1;
    if (vb == kSmallest) return 1;
    if (va == kLargest) return 1;
    if (vb == kLargest) return -1;
    if (va < vb) return -1;
    if (va > vb) return 1;
    return 0;
  }
  // Texts follow the same rule: in both directions the empty cell goes last. For descending, ta
  // belongs to the second cell after the swap, hence the reversed results.
  if ((flags & UG_SORT_DESCENDING) && ta.IsEmpty()) return -1;
  if ((flags & UG_SORT_ASCENDING) && ta.IsEmpty()) return 1;
  if ((flags & UG_SORT_DESCENDING) && tb.IsEmpty()) return 1;
  if ((flags & UG_SORT_ASCENDING) && tb.IsEmpty()) return -1;
  // Compares without regard to case and by the user's locale.
  return ::lstrcmpi(ta, tb);
}

BOOL CBasicGridCtrl::CreateStyle(CWnd* parent, RECT rect, UINT id, DWORD style) {
  return CUGGridSubBase::CreateStyle(parent, rect, id, style);
}

// Empties the grid but keeps its columns. Drawing is switched off until the rows are gone, so no
// half-cleared state is painted.
void CBasicGridCtrl::ResetGridCell() {
  EnableUpdate(0);
  DeleteDetailData();
  CUGDataSource* source = m_GI->m_defDataSource;
  // Runs from the last row up, because deleting a row renumbers those below it; going down would
  // skip rows.
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    for (int c = GetNumberCols() - 1; c >= 0; --c) {
      QuickSetText(c, r, "");
      // Cells only point at bitmaps, so the reference is dropped here and the bitmap itself stays
      // in its list.
      QuickSetBitmap(c, r, nullptr);
    }
    if (source) source->DeleteRow(r);
  }
  DeleteAllBitmap();
  SetNumberRows(0);
  EnableUpdate(1);
  RedrawAll();
}

// ---- Creation and titles --------------------------------------------------------------

BOOL CBasicGridCtrl::Create(CWnd* parent, RECT rect, UINT id) {
  if (Kit().fontNormal.GetSafeHandle()) SetDefFont(&Kit().fontNormal);
  return CreateGrid(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, rect, parent, id);
}

void CBasicGridCtrl::SetTHTitleString(UINT stringId) {
  CString text;
  // When the string cannot be loaded, the previous title stays in place.
  if (text.LoadString(stringId)) m_strTHTitle = text;
}

void CBasicGridCtrl::SetSHTitleString(UINT stringId) {
  CString text;
  if (text.LoadString(stringId)) m_strSHTitle = text;
}

void CBasicGridCtrl::SetPopMenu(int enabled, int commandsToSelf) {
  m_nPopMenuEnabled = enabled;
  m_nMenuCommandsToSelf = commandsToSelf;
}

// ---- Sorting --------------------------------------------------------------------------

QUOTE_SORT_INFO* CBasicGridCtrl::SortRecord(int col) const {
  if (col < 0 || col >= m_arrSortInfo.GetSize()) AfxThrowInvalidArgException();
  return static_cast<QUOTE_SORT_INFO*>(m_arrSortInfo[col]);
}

// Changes the record of an existing column; for other numbers it appends, wherever col points.
// With two records, column 5 becomes record 2, so columns have to be registered in the order 0, 1,
// 2.
void CBasicGridCtrl::SetSortInfo(int col, LONG type, bool descending) {
  if (col >= 0 && col < m_arrSortInfo.GetSize()) {
    auto* info = static_cast<QUOTE_SORT_INFO*>(m_arrSortInfo[col]);
    if (!info) m_arrSortInfo[col] = info = new QUOTE_SORT_INFO;
    info->bDescending = descending;
    info->nType = static_cast<int32_t>(type);
    return;
  }
  m_arrSortInfo.Add(new QUOTE_SORT_INFO{descending, static_cast<int32_t>(type)});
}

// Shifts the records from this position up by one, as needed when a column is inserted. A position
// outside the array is moved to its nearest end.
void CBasicGridCtrl::InsertSortInfo(int at, LONG type, bool descending) {
  at = std::clamp<int>(at, 0, static_cast<int>(m_arrSortInfo.GetSize()));
  m_arrSortInfo.InsertAt(at, new QUOTE_SORT_INFO{descending, static_cast<int32_t>(type)});
}

// Removes the record and moves the later ones down, so they stay matched to their columns only if
// the column is removed too. Unlike SortRecord, it ignores a bad position.
void CBasicGridCtrl::DeleteAtSortInfo(int at) {
  if (at < 0 || at >= m_arrSortInfo.GetSize()) return;
  delete static_cast<QUOTE_SORT_INFO*>(m_arrSortInfo[at]);
  m_arrSortInfo.RemoveAt(at);
}

void CBasicGridCtrl::DeleteSortInfo() { ClearSortRecords(); }

void CBasicGridCtrl::ClearSortRecords() {
  // The array owns the records through untyped pointers, so they are deleted one by one before it
  // is emptied.
  for (INT_PTR i = 0; i < m_arrSortInfo.GetSize(); ++i) delete static_cast<QUOTE_SORT_INFO*>(m_arrSortInfo[i]);
  m_arrSortInfo.RemoveAll();
}

bool CBasicGridCtrl::GetSortFlag(int col) {
  const QUOTE_SORT_INFO* info = SortRecord(col);
  return info ? info->bDescending : false;
}

LONG CBasicGridCtrl::GetSortType(int col) {
  const QUOTE_SORT_INFO* info = SortRecord(col);
  return info ? info->nType : 0;
}

void CBasicGridCtrl::DisplaySortArrow(int col, bool descending) {
  // The arrow is taken off the previous column first, so only one heading shows it. The range test
  // covers a grid that has lost columns since the last sort.
  if (m_nSortCol >= 0 && m_nSortCol < GetNumberCols())
    QuickSetBitmap(m_nSortCol, GetDisplayHeaderRowByCol(m_nSortCol), nullptr);
  QuickSetStaticBitmap(col, GetDisplayHeaderRowByCol(col), descending ? QUOTE_ARROW_DESCENDING : QUOTE_ARROW_ASCENDING);
  m_nSortCol = col;
}

// ---- Shared bitmaps -------------------------------------------------------------------

int CBasicGridCtrl::StaticAddBitmap(UINT resourceId, LONG param) {
  CBitmap* bitmap = AdoptBitmap(LoadBitmapHandle(resourceId));
  if (!bitmap) return -1;
  StaticParams().push_back(param);
  return static_cast<int>(m_StaticbitmapList.Add(bitmap));
}

// Adds a bitmap whose key colour is replaced by the kit's heading background. The last two
// arguments are not used, as RekeyBitmap reads the key from the top-left pixel.
int CBasicGridCtrl::StaticAddHeaderMaskBitmap(UINT resourceId, int, int) {
  const int index = StaticAddBitmap(resourceId, 0);
  if (index >= 0) RekeyBitmap(GetStaticBitmap(index), Kit().clrGridTitleBack);
  return index;
}

CBitmap* CBasicGridCtrl::GetStaticBitmap(int index) {
  if (index < 0 || index >= m_StaticbitmapList.GetSize()) return nullptr;
  return static_cast<CBitmap*>(m_StaticbitmapList[index]);
}

// Takes an index and returns the stored parameter, 0 for an index out of range. The overload for a
// pointer answers a different question, the position in the list.
LONG CBasicGridCtrl::GetStaticBitmapParam(int index) {
  if (index < 0 || index >= static_cast<int>(StaticParams().size())) return 0;
  return StaticParams()[index];
}

// Finds the position by comparing addresses, which works because cells hold the very pointers kept
// in the list. It returns -1 for null and for bitmaps of a grid's own list.
int CBasicGridCtrl::GetStaticBitmapParam(void* bitmap) {
  if (!bitmap) return -1;
  for (INT_PTR i = 0; i < m_StaticbitmapList.GetSize(); ++i)
    if (m_StaticbitmapList[i] == bitmap) return static_cast<int>(i);
  return -1;
}

int CBasicGridCtrl::GetStaticBitmapCount() { return static_cast<int>(m_StaticbitmapList.GetSize()); }

// An index outside the shared list gives a null bitmap, which clears the cell's mark.
int CBasicGridCtrl::QuickSetStaticBitmap(int col, LONG row, int index) {
  return QuickSetBitmap(col, row, GetStaticBitmap(index));
}

// Takes the sort arrow off the heading and forgets the sorted column; no bitmap is deleted.
// ResetGridCell uses it so that a refilled grid does not show an order its new rows lack.
void CBasicGridCtrl::DeleteAllBitmap() {
  if (m_nSortCol >= 0) {
    QuickSetBitmap(m_nSortCol, -1, nullptr);
    if (m_nSortCol < GetNumberCols()) RedrawCell(m_nSortCol, -1);
  }
  m_nSortCol = -1;
}

// The counterpart of StaticAddHeaderMaskBitmap for the grid's own list.
int CBasicGridCtrl::AddHeaderMaskBitmap(UINT resourceId, int, int) {
  const int index = AddBitmap(resourceId, 0);
  if (index >= 0) RekeyBitmap(GetBitmap(index), Kit().clrGridTitleBack);
  return index;
}

void CBasicGridCtrl::RekeyArrows(CPtrArray& list, COLORREF back) {
  // The arrows are found by fixed position, so a list shorter than the seven shared entries is
  // left alone.
  if (list.GetSize() < 7) return;
  RekeyBitmap(static_cast<CBitmap*>(list[QUOTE_ARROW_DESCENDING]), back);
  RekeyBitmap(static_cast<CBitmap*>(list[QUOTE_ARROW_ASCENDING]), back);
}

// ---- Rise/fall and fillers ------------------------------------------------------------

void CBasicGridCtrl::DungrakMarkSetting(int col, int row, int code) {
  switch (code) {
    case 1: QuickSetStaticBitmap(col, row, QUOTE_MARK_LIMITUP); break;
    case 2: QuickSetStaticBitmap(col, row, QUOTE_MARK_UP); break;
    case 4: QuickSetStaticBitmap(col, row, QUOTE_MARK_LIMITDOWN); break;
    case 5: QuickSetStaticBitmap(col, row, QUOTE_MARK_DOWN); break;
    default:
      if (code <= 5) QuickSetBitmap(col, row, nullptr);
  }
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
}

// Takes the code as a character. Only '3' clears the mark here; an unknown character, including
// '0', keeps the present one.
void CBasicGridCtrl::DungrakMarkSetting(int col, int row, char code) {
  switch (code) {
    case '1': QuickSetStaticBitmap(col, row, QUOTE_MARK_LIMITUP); break;
    case '2': QuickSetStaticBitmap(col, row, QUOTE_MARK_UP); break;
    case '3': QuickSetBitmap(col, row, nullptr); break;
    case '4': QuickSetStaticBitmap(col, row, QUOTE_MARK_LIMITDOWN); break;
    case '5': QuickSetStaticBitmap(col, row, QUOTE_MARK_DOWN); break;
    default: break;
  }
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
}

// Only reports mark and colour and touches no cell; the Draw methods accept both as arguments.
// Colours are fixed here and do not follow the kit's, and an unknown code gives the steady mark in
// black.
void CBasicGridCtrl::GetSiseInfoToDrawInfo(char code, int& markIndex, DWORD& colour) {
  switch (code) {
    case '1': markIndex = QUOTE_MARK_LIMITUP, colour = RGB(255, 0, 0); break;
    case '2': markIndex = QUOTE_MARK_UP, colour = RGB(255, 0, 0); break;
    case '4': markIndex = QUOTE_MARK_LIMITDOWN, colour = RGB(0, 0, 206); break;
    case '5': markIndex = QUOTE_MARK_DOWN, colour = RGB(0, 0, 206); break;
    default: markIndex = QUOTE_MARK_STEADY, colour = RGB(0, 0, 0); break;
  }
}

// The percentage is taken of the previous price: price 110 and change 10 give 100 and so 10
// percent. A previous price of 0 gives 0 instead of a division by zero.
double CBasicGridCtrl::CalcDungrakRatio(double price, double change) {
  const double prev = price - change;
  return prev == 0 ? 0.0 : change / prev * 100.0;
}

void CBasicGridCtrl::FillText(int col, LONG row, const char* text, short align, COLORREF colour) {
  QuickSetText(col, row, text ? text : "");
  QuickSetTextColor(col, row, colour);
  QuickSetAlignment(col, row, static_cast<short>(align | UG_ALIGNVCENTER));
}

// The value is an integer with implied decimals: 12345 with 2 decimals shows 123.45. Since compare
// is tested against the unscaled value, it must use the same scale, for example 12300 for 123.00.
void CBasicGridCtrl::FillNumber(int col, LONG row, LONG value, LONG decimals, LONG compare) {
  const int places = std::clamp<int>(decimals, 0, 15);
  QuickSetText(col, row, ConvertDoubleToString(value / std::pow(10.0, places), places, 1));
  COLORREF colour = Kit().clrTextSteady;
  // This special value means that there is nothing to compare with, and the text keeps the steady
  // colour.
  if (compare != QUOTE_NO_COMPARE_LONG) {
    if (value > compare) colour = Kit().clrTextUp;
    else if (value < compare) colour = Kit().clrTextDown;
  }
  QuickSetTextColor(col, row, colour);
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
}

void CBasicGridCtrl::FillDNumber(int col, LONG row, double value, LONG decimals, double compare) {
  // The value is shown as given, whereas FillNumber first divides by a power of ten.
  QuickSetText(col, row, ConvertDoubleToString(value, decimals, 1));
  COLORREF colour = Kit().clrTextSteady;
  if (compare != QUOTE_NO_COMPARE_DOUBLE) {
    if (gIsLessThan(value, compare, decimals)) colour = Kit().clrTextUp;
    else if (gIsGreaterThan(value, compare, decimals)) colour = Kit().clrTextDown;
  }
  QuickSetTextColor(col, row, colour);
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
}

// Writes an integer date or time with separators. Time 93005 is padded to 093005 and shows
// 09:30:05, or 09:30 in format 2; date 20240315 in format 1 shows 24/03/15. An unknown format
// leaves the cell blank.
void CBasicGridCtrl::FillDateTime(int col, LONG row, LONG value, LONG format, LONG isTime) {
  char digits[32];
  std::snprintf(digits, sizeof digits, isTime ? "%.6i" : "%.8i", static_cast<int>(value));
  const CString d(digits);
  CString text;
  // A negative or overlong value has no pieces to show.
  if (value >= 0 && d.GetLength() == (isTime ? 6 : 8)) {
    if (isTime) {
      if (format == 0 || format == 1) text = d.Mid(0, 2) + ":" + d.Mid(2, 2) + ":" + d.Mid(4, 2);
      else if (format == 2) text = d.Mid(0, 2) + ":" + d.Mid(2, 2);
    } else {
      if (format == 0) text = d.Mid(0, 4) + "/" + d.Mid(4, 2) + "/" + d.Mid(6, 2);
      else if (format == 1) text = d.Mid(2, 2) + "/" + d.Mid(4, 2) + "/" + d.Mid(6, 2);
      else if (format == 2) text = d.Mid(4, 2) + "/" + d.Mid(6, 2);
    }
  }
  QuickSetText(col, row, text);
  QuickSetHTextColor(col, row, Kit().clrTextSteady);
  QuickSetAlignment(col, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
}

void CBasicGridCtrl::DrawPrevDebiColumn(int col, LONG row, int markIndex, DWORD colour, double change, int decimals) {
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  QuickSetStaticBitmap(col, row, markIndex);
  QuickSetTextColor(col, row, colour);
  // The sign is dropped because mark and colour already show the direction. Sorting such a column
  // by value therefore needs the mark-signed or colour-signed type.
  QuickSetText(col, row, GetDisplayPriceString(std::fabs(change), decimals, 1));
}

void CBasicGridCtrl::DrawDungrakRatio(int col, LONG row, DWORD colour, double price, double change, int) {
  const double ratio = CalcDungrakRatio(price, change);
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  QuickSetTextColor(col, row, colour);
  // Shown without its sign as well, with two decimals; only the colour tells a rise from a fall
  // here, and the last argument is not used.
  QuickSetText(col, row, GetDisplayPriceString(std::fabs(ratio), 2, 1));
}

// Colours a price against a reference price: red above, blue below and black when equal, with
// fixed colours instead of the kit's.
void CBasicGridCtrl::DrawTopHokaColumn(int col, LONG row, double reference, double price, int decimals) {
  COLORREF colour = RGB(0, 0, 0);
  if (price > reference) colour = RGB(255, 0, 0);
  else if (price < reference) colour = RGB(0, 0, 206);
  QuickSetTextColor(col, row, colour);
  QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  QuickSetText(col, row, GetDisplayPriceString(price, decimals, 1));
}

void CBasicGridCtrl::DrawOHLPriceColumn(int col, LONG row, double reference, double price, int decimals) {
  DrawTopHokaColumn(col, row, reference, price, decimals);
}

COLORREF CBasicGridCtrl::QuickGetTextColor(int col, LONG row) {
  const COLORREF normal = Kit().clrTextSteady;
  // Negative numbers down to the heading counts are valid, so heading cells can be asked too.
  if (col < -GetSH_NumberCols() || col >= GetNumberCols() || row < -GetTH_NumberRows() || row >= GetNumberRows())
    return normal;
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return normal;
  const COLORREF c = cell.GetTextColor();
  // White is treated as no colour of its own and answered with the steady colour.
  return c == RGB(255, 255, 255) ? normal : c;
}

// Tidies a number given as text: "1234.500*" loses the star and the trailing zeros and is
// formatted with one decimal. A text that does not begin with a digit, such as "-5", is returned
// after trimming only.
CString CBasicGridCtrl::GetTotalInfoString(CString value, int, int noSuffix) {
  std::string s = static_cast<LPCSTR>(value);
  auto trimRight = [&s] {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  };
  // Trailing '*' and blanks, in any mix.
  for (size_t before = 0; before != s.size();) {
    before = s.size();
    while (!s.empty() && s.back() == '*') s.pop_back();
    trimRight();
  }
  if (s.empty()) return CString();
  if (!IsDigit(s[0])) return CString(s.c_str());

  char suffix = 0;
  // One closing character that is not a digit is set aside and added again after formatting:
  // "12.00%" is handled as "12.00", becomes "12" and ends as "12%".
  if (!IsDigit(s.back())) {
    suffix = s.back();
    s.pop_back();
  }
  const size_t point = s.find('.');
  int decimals = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
  // The number of decimals falls with each zero removed, so the formatting below does not bring
  // the zeros back.
  if (point != std::string::npos)
    while (s.size() > point + 1 && s.back() == '0') {
      s.pop_back();
      --decimals;
    }
  if (s.empty()) s = "0";
  if (s.back() == '.') s.pop_back();
  CString text = ConvertDoubleToString(ConvertStringToDouble(CString(s.c_str())), decimals, 1);
  // A closing point is not restored, so "12." gives "12"; with noSuffix set the other characters
  // are left off too.
  if (suffix && suffix != '.' && !noSuffix) text += suffix;
  text.TrimRight();
  return text;
}

// ---- Sizing ---------------------------------------------------------------------------

void CBasicGridCtrl::ColAutoResize(int lastCol) {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // Fill-height mode shares the free height among the rows. With 510 pixels and 20 rows the height
  // is 25 with 10 left over, so the first ten rows get 26.
  if (m_nFillHeight) {
    const int heading = GetTH_NumberRows() > 0 ? GetTH_Height() : 0;
    const int area = client.Height() - heading;
    const LONG rows = GetNumberRows();
    int h = 22, extra = 0;
    // If the rows would be lower than 22 they keep that height and run past the bottom, where the
    // scroll bar is needed.
    if (area > 0 && rows > 0 && area / rows >= 22) {
      h = static_cast<int>(area / rows);
      extra = static_cast<int>(area % rows);
    }
    SetDefRowHeight(h);
    for (LONG r = 0; r < rows; ++r) {
      if (extra > 0) {
        SetRowHeight(r, h + 1);
        SetDefRowHeight(h + 1);
        --extra;
      } else {
        SetRowHeight(r, h);
      }
    }
    // Rows stretched above 22 fill the area, so the bar is hidden; at 22 it appears if it was
    // asked for. The base class is called directly to leave that wish unchanged.
    CUGCtrl::SetVS_Width(h != 22 ? 0 : (m_nVScrollWanted ? 16 : 0));
  }

  // Limited to the shorter of both counts, so neither a column without a share nor a share without
  // a column is touched.
  const int cols = std::min<int>(GetNumberCols(), static_cast<int>(m_arrColPercent.GetSize()));
  if (m_nMinWidth && client.Width() < m_nMinWidth) {
    int used = 0;
    for (int i = 0; i < cols; ++i) {
      // Shares are ten-thousandths of the width. They are taken of the minimum width here, so the
      // columns stay readable and run past a narrow window.
      const int w = static_cast<int>(m_arrColPercent[i] / 10000.0 * m_nMinWidth);
      SetColWidth(i, w);
      used += w;
    }
    // Hands out the pixels lost by rounding down, one per column from the left. Three shares of
    // 3333 at width 800 give 266 each, 798 in all, so the first two columns become 267.
    for (int i = 0; cols > 0 && used < m_nMinWidth; i = (i + 1) % cols, ++used) SetColWidth(i, GetColWidth(i) + 1);
    if (m_nHScrollWanted) CUGCtrl::SetHS_Height(16);
    AdjustComponentSizes();
    RedrawAll();
    return;
  }
  // Kept because OnSize repeats the layout with the same argument.
  m_nAutoResizeLastCol = lastCol;
  if (cols > 0) {
    std::vector<LONG> percents(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i) percents[static_cast<size_t>(i)] = static_cast<LONG>(m_arrColPercent[i]);
    ResizeColumn(cols, percents.data(), lastCol, -1);
    CUGCtrl::SetHS_Height(0);
    AdjustComponentSizes();
    RedrawAll();
  }
}

// Only stores the two settings, which take effect at the next ColAutoResize; 0 switches either one
// off.
void CBasicGridCtrl::SetMinWidthHeight(LONG minWidth, LONG fillHeight) {
  m_nMinWidth = static_cast<int>(minWidth);
  m_nFillHeight = static_cast<int>(fillHeight);
}

// Records whether a bar is wanted as well as setting its width, so ColAutoResize can hide the bar
// and later show it again.
void CBasicGridCtrl::SetVS_Width(int width) {
  m_nVScrollWanted = width != 0 ? 1 : 0;
  CUGCtrl::SetVS_Width(width);
}

void CBasicGridCtrl::SetHS_Height(int height) {
  m_nHScrollWanted = height != 0 ? 1 : 0;
  CUGCtrl::SetHS_Height(height);
}

// ---- Small helpers --------------------------------------------------------------------

CString CBasicGridCtrl::GetExcelColName(LONG n) {
  // Covers columns 1 to 256: 26 gives Z, 27 gives AA and 256 gives IV.
  if (n < 1 || n > 256) return CString();
  CString name;
  // Subtracting 1 first makes the letters run from 0, and the further -1 is there because a first
  // letter exists only from column 27 on.
  if (n > 26) name += static_cast<char>('A' + (n - 1) / 26 - 1);
  name += static_cast<char>('A' + (n - 1) % 26);
  return name;
}

// The threaded export: the texts are copied here on the GUI thread (in slices, with the
// progress window showing the copy), and the worker gets only the copy, the two window
// handles and the cancel flag.
void CBasicGridCtrl::OnSendExcel() {
  // One export at a time: the pointer stays set until the running export has finished or been
  // cancelled.
  if (m_pExcelThread || !GetSafeHwnd()) return;
  int startCol = 0, endCol = 0;
  LONG startRow = 0, endRow = 0;
  if (!SetMakeExcelRange(startCol, endCol, startRow, endRow)) return;
  if (endCol < startCol || endRow < startRow) return;

  auto* progress = new CExcelProgressWnd;
  progress->SetWindowRect(0, 0, 200, 25);
  if (!progress->Create(this)) {
    delete progress;
    return;
  }
  CRect r;
  GetClientRect(&r);
  int left = r.left + (r.right - r.left) / 2 - 100;
  const int top = r.top + (r.bottom - r.top) / 2 - 12;
  // In a client area of 200 pixels or less the centred position would reach the left edge or pass
  // it, so the window starts one pixel inside.
  if (left <= r.left) left = r.left + 1;
  progress->MoveWindow(left, top, 200, 25, TRUE);
  progress->ShowWindow(SW_SHOW);
  progress->UpdateWindow();

  auto* param = new SendExcelThreadParam;
  param->grid = m_hWnd;
  param->progressWnd = progress->m_hWnd;
  param->startCol = startCol;
  param->endCol = endCol;
  param->startRow = startRow;
  param->endRow = endRow;
  // Done before the thread exists, so the worker never reads cells that the GUI thread may be
  // changing.
  CopyExportTexts(*this, param->texts, startCol, endCol, startRow, endRow, progress);

  auto* thread = new CSendExcelThread;
  thread->SetThreadProc(SendExcelThreadProc);
  thread->SetThreadParam(param);
  thread->SetProgressWnd(progress);
  progress->SetThread(thread);
  m_pExcelThread = thread;
  // Taken before the thread starts, because a quick export could otherwise finish and give up a
  // share that was not yet counted.
  thread->AddOwner();  // the running thread's share
  if (!thread->CreateThread()) {
    // With no thread running, both shares are given back here, the grid's and the one meant for
    // the thread. Clearing the pointer allows another attempt.
    m_pExcelThread = nullptr;
    thread->CancelExport();
    thread->Release();
    thread->Release();
  }
}

// Cancels the running export and gives up the grid's share of it. The member is cleared first, so
// a nested or repeated call finds nothing and cannot release the share twice.
void CBasicGridCtrl::DeleteExcelThread() {
  CSendExcelThread* thread = m_pExcelThread;
  if (!thread) return;
  m_pExcelThread = nullptr;
  thread->CancelExport();
  thread->Release();
}

LRESULT CBasicGridCtrl::OnSendExcelFinish(WPARAM, LPARAM lParam) {
  if (!m_pExcelThread) return 0;
  // The sender is blocked in SendMessage, so its block is alive; a late notice of an export
  // torn down earlier leaves the running one alone.
  auto* param = reinterpret_cast<SendExcelThreadParam*>(lParam);
  if (param && param->thread != m_pExcelThread) return 0;
  // Result and error text are copied before DeleteExcelThread, because giving up the share may end
  // the life of the block they are read from. A notice without a block counts as done.
  const int result = param ? param->result.load() : TIV_EXCEL_DONE;
  const CString error = param ? param->error : CString();
  DeleteExcelThread();
  TivReportExcelFailure(result, error);
  return 0;
}

LRESULT CBasicGridCtrl::OnSendExcelCancel(WPARAM, LPARAM) {
  DeleteExcelThread();
  return 0;
}

// ---- Messages -------------------------------------------------------------------------

void CBasicGridCtrl::OnSize(UINT type, int cx, int cy) {
  CUGGridSubBase::OnSize(type, cx, cy);
  // When the user may size columns, their widths are not overwritten by a new layout.
  if (!m_GI->m_userSizingMode) ColAutoResize(m_nAutoResizeLastCol);
}

// Takes the grid down while its window and cells still exist, so the base class comes last. The
// export is stopped first, and the codes still registered go back through ReqAutoData with 0.
void CBasicGridCtrl::OnDestroy() {
  DeleteExcelThread();
  if (!m_strAutoUpdateCodes.IsEmpty()) {
    ReqAutoData(m_strAutoUpdateCodes, 0);
    m_strAutoUpdateCodes.Empty();
  }
  SetListUpdateTimer(0);
  ResetGridCell();
  delete m_pMainMenu;
  m_pMainMenu = nullptr;
  m_arrColPercent.RemoveAll();
  ClearSortRecords();
  DeleteDetailData();
  CUGGridSubBase::OnDestroy();
}

// Serves the export command when it arrives as a menu or button message; the context menu calls
// OnSendExcel directly.
void CBasicGridCtrl::OnSendExcelCommand() { OnSendExcel(); }

LRESULT CBasicGridCtrl::OnRcvData(WPARAM wParam, LPARAM lParam) {
  return RcvData(static_cast<int>(wParam), reinterpret_cast<char*>(lParam));
}

LRESULT CBasicGridCtrl::OnExcelFinishMsg(WPARAM w, LPARAM l) { return OnSendExcelFinish(w, l); }
LRESULT CBasicGridCtrl::OnExcelCancelMsg(WPARAM w, LPARAM l) { return OnSendExcelCancel(w, l); }

LRESULT CBasicGridCtrl::OnQuoteSkinChanged(WPARAM wParam, LPARAM lParam) {
  // The shared list is handled again by each grid that gets the message; a repeat replaces the
  // background by the same colour. Only the arrows need this, as the marks stand on white, which
  // drops out when they are drawn.
  RekeyArrows(m_StaticbitmapList, Kit().clrGridTitleBack);
  RekeyArrows(m_bitmapList, OnGetDefBackColor(UG_TOPHEADING));
  return CUGGridSubBase::OnSkinChanged(wParam, lParam);
}
