// The result grid: columns from the item list, rows from a code list, the snapshot
// request of the rows on screen, the reply, the real-time path and the colour schemes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/digitvalue.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtbatch.h"
#include "basekit/rtstart.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boardviews/resultgrid.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "dock.h"
#include "symboltable/symboltable.h"
#include <vector>

using boardviews::IsNoValue;
using boardviews::PriceText;

namespace {

// A code is 31 characters wide in the code list, the request and the reply alike. SetCodeList cuts
// its string into pieces of this width.
constexpr int kCodeLength = 31;
constexpr int kReplyItemSize = 358;
constexpr int kTrQuotes = 1110;
constexpr LONG kMaxRowsPerRequest = 9999;  // the count is sent as "%04d"
constexpr UINT_PTR kTimerRequest = 2669;
constexpr UINT_PTR kTimerRotate = 1300;
constexpr UINT_PTR kTimerLink = 1400;
constexpr UINT kCandleKey = 25;
// Indexed by item key, so the order is fixed: key 0 is 135 wide, key 5 is 80, and the last entry,
// 130, belongs to key 25, the candle column.
constexpr int kDefaultWidths[boardviews::kItemKinds] = {135, 70, 70, 70, 70, 80, 70, 70, 70, 70, 70, 70, 70,
                                                         100, 80, 90, 100, 120, 70, 70, 70, 80, 90, 60, 90, 130};

#pragma pack(push, 1)
// Packed so that exchange and code follow each other without gaps: 9 + 31 = 40 bytes, which the
// static_assert below enforces. Changing a width here changes the message that is sent.
struct QUOTE_REQ_ITEM {
  char szExchange[9];
  char szCode[31];
};
struct QUOTE_REQ_INPUT {
  char szCount[5];
  QUOTE_REQ_ITEM* pItems;
};
struct QUOTE_REQUEST {
  DATA_REQHEADER head;
  QUOTE_REQ_INPUT* pInput;
};
#pragma pack(pop)
static_assert(sizeof(QUOTE_REQ_ITEM) == 40);

double Number(const char* field, int width) {
  return ConvertTrimStrToDouble(const_cast<LPSTR>(field), width);
}

// Stops at the first character that is not a digit, so a leading blank gives 0 and "0930151234"
// gives 930151234. An unsigned holds ten digits only up to 4294967295; the largest time of day,
// 2359599999, stays below that.
unsigned Digits(const char* field, int width) {
  unsigned v = 0;
  for (int i = 0; i < width && field[i] >= '0' && field[i] <= '9'; ++i) v = v * 10 + static_cast<unsigned>(field[i] - '0');
  return v;
}

// Codes of 31 characters, padded with blanks or NULs, compared without allocating.
int CodeLength(const char* p) {
  // The first NUL ends the code, and only then are trailing blanks taken off. "CL" padded with
  // blanks and "CL" followed by a NUL both have length 2.
  int n = 0;
  while (n < kCodeLength && p[n] != '\0') ++n;
  while (n > 0 && p[n - 1] == ' ') --n;
  return n;
}

// Comparing the lengths first keeps a code from matching a longer one that merely starts with it.
bool SameCode(const char* a, const char* b) {
  const int n = CodeLength(a);
  return n == CodeLength(b) && std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

// Turns a price into a whole number of its last decimal, so that comparisons are free of binary
// error: 1.15 with 2 decimals becomes 115, although 1.15 * 100 falls just below it. The cut is the
// one PriceText makes, so colours agree with the digits shown. The product must fit a LONG.
LONG Scaled(double value, int decimals) {
  return static_cast<LONG>(std::trunc(value * std::pow(10.0, decimals) + (value >= 0 ? 1e-7 : -1e-7)));
}

// A field of one source of values: its text and width, or none.
struct Field {
  // Null for an item the source does not carry. Value() and IsNoValue may only be used when it is
  // set.
  const char* p = nullptr;
  int width = 0;
  explicit operator bool() const { return p != nullptr; }
  double Value() const { return Number(p, width); }
};

// The fields a reply item or a quote record offers, by item key.
using FieldSet = Field[boardviews::kItemKinds];

// Held in a static variable because the number is known only at run time and ON_REGISTERED_MESSAGE
// stores the variable's address in the message map.
const UINT kGridDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

}  // namespace

// ---- Construction ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CResultBaseGrid, CBasicGridCtrl)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_BOARD_CURPRICE_NOTIFY, &CResultBaseGrid::OnThreadNotice)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CResultBaseGrid::OnSkinChanged)
  ON_REGISTERED_MESSAGE(kGridDataLinkRestoredMsg, &CResultBaseGrid::OnDataLinkRestored)
  ON_MESSAGE(WM_TIV_PROGRESS_CANCEL, &CResultBaseGrid::OnForwardNotice)
  ON_COMMAND_EX(ID_RESULT_ITEM_SETTING, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_ROTATE_SETTING, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_ORDER_BUY, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_ORDER_SELL, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_NEW_ORDER, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_ADD_ITEM, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_QUOTE_SCREEN, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_CHART_SCREEN, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_EDIT_GROUP, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(ID_RESULT_DELETE_ITEM, &CResultBaseGrid::OnGridCommand)
  ON_COMMAND_EX(TIV_ID_GRID_SEND_EXCEL, &CResultBaseGrid::OnGridCommand)
END_MESSAGE_MAP()

CResultBaseGrid::CResultBaseGrid() {
  CTotalGridSettingDlg::LoadItem(m_arrItems, m_nResultCheck, 0);
  m_rotate = CTotalRotateSettingDlg::LoadRotateSetting(0);
  m_skin = boardviews::ResultColors::Skin();
  m_viewer = boardviews::ResultColors::Viewer();
  std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), m_nDefWidth);
  SetJongSelectCol(0);
  m_clrText = m_skin.text;
  m_clrFirstBand = m_skin.back;
  m_clrSelection = m_skin.select;
  SetVirtualFillColor(m_skin.alt);
  m_penRed.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // Each scheme has a border pen of its own: m_penGrid for the skin, m_penBorder for the viewer.
  m_penGrid.CreatePen(PS_SOLID, 1, m_skin.border);
  m_penBorder.CreatePen(PS_SOLID, 1, m_viewer.border);
}

// m_arrCols holds untyped pointers, so each is cast back to RESULT_COL_ITEM before the delete. The
// row records are not freed here: OnDestroy does that while the cells that carry them still exist.
CResultBaseGrid::~CResultBaseGrid() {
  delete m_pMenu;
  for (INT_PTR i = 0; i < m_arrCols.GetSize(); ++i) delete static_cast<RESULT_COL_ITEM*>(m_arrCols[i]);
  m_arrCols.RemoveAll();
}

void CResultBaseGrid::OnSetup() {
  LoadItemList();
  m_rotate = CTotalRotateSettingDlg::LoadRotateSetting(0);
  CBasicGridCtrl::OnSetup();
  SetVirtualLine(1);
  SetTH_Height(22);
  SetVS_Width(16);
  SetHS_Height(16);
  SetDefRowHeight(22);
  SetUserSizingMode(1);
  UseHints(TRUE);
  SetNumberRows(0);
  LockColumns(2);
  // The cell types must be added before ApplyItemList, which gives m_nCandleType to the candle
  // cells. The test for a negative index keeps a second call of OnSetup from adding them twice.
  if (m_nNewsType < 0) m_nNewsType = AddCellType(&m_news);
  if (m_nCandleType < 0) m_nCandleType = AddCellType(&m_candle);
  m_candle.SetCandelColor(m_skin.up, m_skin.down);
  ApplyItemList(FALSE);
  // If no receiver can be made, m_pRcvThread stays null and RegisterRealTime sends its request
  // straight to the main window.
  if (m_pRcvThread == nullptr) {
    if (auto* p = basekit::CreateQuoteReceiver(this, WM_BOARD_CURPRICE_NOTIFY)) {
      p->ResumeThread();
      m_pRcvThread = p;
    }
  }
  static const UINT kMarks[] = {915, 913, 9010, 912, 914};
  // The index given here is the one kMark refers to in WriteItemCell and SetTotalViewerColor, so
  // the order of the five marks matters.
  for (int i = 0; i < 5; ++i) AddBitmap(kMarks[i], i);
  AddHeaderMaskBitmap(910, 0, 0);
  AddHeaderMaskBitmap(907, 0, 0);
}

void CResultBaseGrid::LoadItemList() {
  m_arrItems.RemoveAll();
  CTotalGridSettingDlg::LoadItem(m_arrItems, m_nResultCheck, 0);
}

// Builds the columns anew from m_arrItems. Sort info is tied to column numbers, so it goes first,
// and the old RESULT_COL_ITEM records are freed before new ones are made. Headings, existing cells
// and borders then get the look of the current scheme. With request set, the rows in view are
// asked for again to fill the changed columns.
void CResultBaseGrid::ApplyItemList(BOOL request) {
  DeleteSortInfo();
  for (INT_PTR i = 0; i < m_arrCols.GetSize(); ++i) delete static_cast<RESULT_COL_ITEM*>(m_arrCols[i]);
  m_arrCols.RemoveAll();
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    const UINT key = m_arrItems[i];
    // A key outside the table gets 80 instead of reading past its end.
    const int width = key < static_cast<UINT>(boardviews::kItemKinds) ? m_nDefWidth[key] : 80;
    m_arrCols.Add(new RESULT_COL_ITEM{static_cast<int>(key), width});
  }
  const int cols = static_cast<int>(m_arrCols.GetSize());
  SetNumberCols(cols);
  const COLORREF header = m_bViewer ? m_viewer.header : m_skin.header;
  for (int c = 0; c < cols; ++c) {
    const auto* item = static_cast<RESULT_COL_ITEM*>(m_arrCols[c]);
    const UINT key = static_cast<UINT>(item->nKey);
    const LONG kind = key == 0 ? 0 : (key == 2 || key == 3) ? static_cast<LONG>(key) : (key == 4 || key == 5 || key == 17) ? 4 : 1;
    SetSortInfo(c, kind, false);
    QuickSetText(c, -1, boardviews::ItemTitle(key));
    QuickSetTextColor(c, -1, header);
    QuickSetBackColor(c, -1, m_bViewer ? m_viewer.back : m_skin.empty);
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetBorderColor(c, -1, SchemePen());
    SetColWidth(c, item->nWidth);
    for (LONG r = 0; r < GetNumberRows(); ++r) {
      if (key == kCandleKey && m_nCandleType >= 0) QuickSetCellType(c, r, m_nCandleType);
      QuickSetBackColor(c, r, RowBackColor(r));
      QuickSetTextColor(c, r, m_bViewer ? m_viewer.text : m_skin.text);
    }
  }
  for (LONG r = 0; r < GetNumberRows(); ++r) SetRowBorders(r);
  RenewNameTitle();
  LockColumns(m_bFixedItem ? 2 : 1);
  AdjustComponentSizes();
  if (request) RequestVisibleQuotes(0);
}

// Gives the first column with this key, or -1 when the item is not shown. Columns follow the item
// list, so a number kept across ApplyItemList would go stale.
int CResultBaseGrid::ColumnOfKey(UINT key) const {
  for (INT_PTR i = 0; i < m_arrCols.GetSize(); ++i)
    if (static_cast<UINT>(static_cast<RESULT_COL_ITEM*>(m_arrCols[i])->nKey) == key) return static_cast<int>(i);
  return -1;
}

// The viewer has one flat colour, while the skin alternates in bands of m_nFillLineCount rows.
// With 3, rows 0 to 2 take back and rows 3 to 5 take alt. A count of zero or less is read as 1,
// which also avoids a division by zero.
COLORREF CResultBaseGrid::RowBackColor(LONG row) const {
  const boardviews::ResultColors& c = m_bViewer ? m_viewer : m_skin;
  if (m_bViewer) return c.back;
  const LONG band = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  return (row / band) % 2 == 0 ? c.back : c.alt;
}

COLORREF CResultBaseGrid::OnGetDefBackColor(int section) {
  if (section == 2) return m_bViewer ? m_viewer.back : m_skin.empty;
  return m_bViewer ? m_viewer.back : m_skin.back;
}

// Within the grid section the hint is the short code of the row, whatever the column, and a row
// without a record gives an empty text. Other sections are left to the base class.
int CResultBaseGrid::OnHint(int col, LONG row, int section, CString* text) {
  if (text == nullptr || section != UG_GRID) return CBasicGridCtrl::OnHint(col, row, section, text);
  RESULT_ROW_INFO* info = RowInfo(row);
  *text = info && info->pCode ? CCodeTableMan::GetDisplayShorCodeString(info->pCode) : CString();
  return 1;
}

// Takes back the background that FillAutoUpdateLine lays over a row. Cells get their band colour
// again, except a price with sign 1 or 4, which has a solid background of its own.
void CResultBaseGrid::ResetAutoSelectBar() {
  if (!GetVirtualFill()) return;
  const int priceCol = ColumnOfKey(1);
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    RESULT_ROW_INFO* info = RowInfo(r);
    const int sign = info ? info->nSign : -1;
    for (int c = 0; c < GetNumberCols(); ++c) {
      if (c == priceCol && sign == 1) QuickSetBackColor(c, r, m_skin.up);
      else if (c == priceCol && sign == 4) QuickSetBackColor(c, r, m_skin.down);
      else QuickSetBackColor(c, r, RowBackColor(r));
    }
  }
  RedrawAll();
}

int CResultBaseGrid::GetSheetCount() const { return m_CUGTab != nullptr ? m_CUGTab->GetTabCount() : 0; }

void CResultBaseGrid::SetSheetTabMode(BOOL on) {
  m_bSheetTabMode = on;
  RebuildSheetTabs();
}

void CResultBaseGrid::RenewRowsPerSheet() {
  CRect client;
  GetClientRect(&client);
  const int height = GetRowHeight(0) > 0 ? GetRowHeight(0) : 22;
  // One row height is taken off for the heading and 16 for the scroll bar sized in OnSetup: a
  // client 500 high with rows of 22 gives (500 - 22 - 16) / 22 = 21 rows.
  const int rows = std::max(0, (client.Height() - height - 16) / height);
  // An unchanged count skips the rebuild, which is why SetCodeList calls RebuildSheetTabs itself:
  // there the number of rows changes even if the sheet size does not.
  if (rows == m_nRowsPerSheet) return;
  m_nRowsPerSheet = rows;
  RebuildSheetTabs();
}

void CResultBaseGrid::RebuildSheetTabs() {
  if (m_CUGTab == nullptr) return;
  while (m_CUGTab->GetTabCount() > 0) DeleteTab(m_CUGTab->GetTabID(0));
  const LONG rows = GetNumberRows();
  if (m_nRowsPerSheet > 0 && rows > 0) {
    // Rounded up so that a partly filled last sheet gets a tab: 45 rows at 21 a sheet give 65 / 21
    // = 3. The tab id is the sheet number counted from 0, which OnTabSelected turns back into a
    // row.
    const LONG tabs = (rows + m_nRowsPerSheet - 1) / m_nRowsPerSheet;
    for (LONG t = 0; t < tabs; ++t) {
      CString label;
      label.Format("sheet %d", static_cast<int>(t + 1));
      AddTab(label, t);
    }
  }
  CRect client;
  GetClientRect(&client);
  SetTabWidth(m_bSheetTabMode ? std::max(client.Width() / 2, 200) : 0);
  AdjustComponentSizes();
}

// Tab 2 at 21 rows a sheet goes to row 42. A tab whose first row no longer exists is ignored.
void CResultBaseGrid::OnTabSelected(int tabId) {
  if (m_nRowsPerSheet <= 0 || m_bSyncingTab) return;
  const LONG row = static_cast<LONG>(tabId) * m_nRowsPerSheet;
  if (row < GetNumberRows()) SetTopRow(row);
}

// Must run after the cells of the row are written, since WriteItemCell sets their band colour
// again. A price with sign 1 or 4 keeps its solid background.
void CResultBaseGrid::FillAutoUpdateLine(LONG row) {
  RESULT_ROW_INFO* info = RowInfo(row);
  const int sign = info ? info->nSign : -1;
  const int priceCol = ColumnOfKey(1);
  for (int c = 0; c < GetNumberCols(); ++c)
    if (!(c == priceCol && (sign == 1 || sign == 4))) QuickSetBackColor(c, row, RGB(255, 255, 189));
  RedrawRange2(0, row, GetNumberCols() - 1, row);
  SetListUpdateTimer(1000);
}

void CResultBaseGrid::SetBoldFont(BOOL on) {
  TIV_AFX_DATA& d = TIV_AFX_DATA::GetData();
  CFont* font = on ? &d.fontBold : &d.fontNormal;
  // A font that has not been created yet is passed over, and the present one stays.
  if (font->GetSafeHandle() != nullptr) SetDefFont(font);
  RedrawAll();
}

// A second call returns at once. The flag must be set before ApplyItemList, which reads it to lock
// two columns instead of one.
void CResultBaseGrid::SetFixedItemMode() {
  if (m_bFixedItem) return;
  m_bFixedItem = TRUE;
  SetJongSelectCol(1);
  static const UINT kFixed[] = {0, 1, 2, 3, 5, 20, 21};
  m_arrItems.RemoveAll();
  for (UINT key : kFixed) m_arrItems.Add(key);
  ApplyItemList(FALSE);
}

// Stores the bar as whole numbers of the last decimal, all scaled with the same d so that they can
// be compared with each other. The values go into extra memory of a local copy of the cell, and
// only SetCell puts that copy into the grid. Without a candle column or a code nothing is done.
void CResultBaseGrid::WriteCandle(LONG row, const RESULT_ROW_INFO& info, double current, double change, double upper,
                                  double lower, double volume) {
  const int col = ColumnOfKey(kCandleKey);
  if (col < 0 || info.pCode == nullptr) return;
  const int d = DigitValue(info.pCode->cTickDecimals);
  CUGCell cell;
  GetCell(col, row, &cell);
  auto* data = static_cast<SINGLE_CANDLE_DATA*>(cell.AllocExtraMem(sizeof(SINGLE_CANDLE_DATA)));
  if (data == nullptr) return;
  data->nOpen = Scaled(info.dOpen, d);
  data->nHigh = Scaled(info.dHigh, d);
  data->nLow = Scaled(info.dLow, d);
  data->nCurrent = Scaled(current, d);
  data->nChange = Scaled(change, d);
  data->nUpperLimit = Scaled(upper, d);
  data->nLowerLimit = Scaled(lower, d);
  data->cKind = info.pCode->cInstKind;
  data->nActive = volume > 0 ? 1 : 0;
  if (m_nCandleType >= 0) cell.SetCellType(m_nCandleType);
  SetCell(col, row, &cell);
}

// SetTotalViewerColor sends this message too, so the heading background has to be picked for the
// scheme in force and not taken from the skin alone. The result of OnQuoteSkinChanged, which runs
// first, is passed on.
LRESULT CResultBaseGrid::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnQuoteSkinChanged(wParam, lParam);
  m_skin.empty = TIV_AFX_DATA::GetData().clrGridTitleBack;
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, -1, m_bViewer ? m_viewer.back : m_skin.empty);
  RedrawAll();
  return result;
}

// ---- Rows -----------------------------------------------------------------------------

RESULT_ROW_INFO* CResultBaseGrid::RowInfo(LONG row) {
  // The row record hangs on the parameter of the cell in column 0. Callers must expect null: for a
  // row out of range, such as the -1 of FindRow, for a grid without columns, and for a row whose
  // parameter is 0.
  if (row < 0 || row >= GetNumberRows() || GetNumberCols() == 0) return nullptr;
  return reinterpret_cast<RESULT_ROW_INFO*>(GetParamPoint(0, row));
}

// The row records are reached only through the cells, so they must be freed before SetNumberRows
// drops the rows. Setting the parameter to 0 right after the delete keeps RowInfo from handing out
// a dead pointer. The real-time registration is not touched: m_arrRegistered points at code table
// records, not at row records.
void CResultBaseGrid::ResetGridCell() {
  EnableUpdate(FALSE);
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    delete RowInfo(r);
    CUGCell cell;
    if (GetCell(0, r, &cell) == UG_SUCCESS) {
      cell.SetParam(0);
      SetCell(0, r, &cell);
    }
  }
  SetNumberRows(0, 0);
  if (m_CUGTab != nullptr)
    while (m_CUGTab->GetTabCount() > 0) DeleteTab(m_CUGTab->GetTabID(0));
  if (GetNumberCols() > 0) QuickSetText(0, -1, boardviews::ItemTitle(0));
  EnableUpdate(TRUE);
}

// The codes arrive as one string of 31-character pieces: 93 characters make 3 codes, and a shorter
// rest is ignored. With reset the old rows are freed first; without it the new rows are added
// below them. Each row gets its record and its look here, while the values come later with the
// reply to the request at the end.
void CResultBaseGrid::SetCodeList(CString codes, BOOL reset, CString groupName) {
  m_strCodes = codes;
  m_strGroup = groupName;
  const LONG n = codes.GetLength() / kCodeLength;
  if (reset) {
    ResetGridCell();
    if (n == 0) {
      // No request follows for an empty list, so the old registration has to be ended here.
      RegisterRealTime(FALSE);
      RedrawAll();
      return;
    }
  }
  LONG row = GetNumberRows();
  SetNumberRows(row + n, 0);
  const COLORREF text = m_bViewer ? m_viewer.text : m_skin.text;
  for (LONG i = 0; i < n; ++i) {
    CString code = codes.Mid(static_cast<int>(i) * kCodeLength, kCodeLength);
    code.Trim();
    CODE_TABLE* pCode = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
    // The row number does not advance here, so the next known code takes this place and no gap
    // appears.
    if (pCode == nullptr) continue;
    auto* info = new RESULT_ROW_INFO;
    std::memset(info->szSpace, ' ', sizeof info->szSpace);
    info->pCode = pCode;
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickSetText(c, row, "");
      QuickSetBackColor(c, row, RowBackColor(row));
      QuickSetTextColor(c, row, text);
      if (m_nCandleType >= 0 && static_cast<UINT>(static_cast<RESULT_COL_ITEM*>(m_arrCols[c])->nKey) == kCandleKey)
        QuickSetCellType(c, row, m_nCandleType);
    }
    CString name = FieldText(pCode->szName, sizeof pCode->szName, FieldTrim::TrailingSpaces);
    name.TrimRight();
    QuickSetText(0, row, name);
    QuickSetAlignment(0, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
    SetRowBorders(row);
    CUGCell cell;
    GetCell(0, row, &cell);
    // From here on the cell carries the record, and ResetGridCell deletes it.
    cell.SetParam(reinterpret_cast<LONG_PTR>(info));
    SetCell(0, row, &cell);
    ++row;
  }
  SetNumberRows(row, 0);  // codes not in the table leave no row
  RenewNameTitle();
  RenewRowsPerSheet();
  RebuildSheetTabs();
  RedrawAll();
  RequestVisibleQuotes(0);
}

void CResultBaseGrid::RenewNameTitle() {
  if (GetNumberCols() == 0) return;
  if (GetNumberRows() == 0) {
    QuickSetText(0, -1, boardviews::ItemTitle(0));
    return;
  }
  CString lines;
  lines.LoadString(IDS_TOTAL_ITEM_TITLES);
  // The third line of the resource text replaces this default when there is one. It is used as a
  // format with a single int, so one %d is the only placeholder it may hold.
  CString pattern = "商品名(%d)";
  int a = lines.Find('\n');
  int b = a >= 0 ? lines.Find('\n', a + 1) : -1;
  if (b >= 0) {
    CString third = lines.Mid(b + 1);
    third.Trim();
    if (!third.IsEmpty()) pattern = third;
  }
  CString title;
  title.Format(pattern, static_cast<int>(GetNumberRows()));
  QuickSetText(0, -1, title);
}

// The code is emptied first, so a null result always comes with an empty text. The column plays no
// part.
CODE_TABLE* CResultBaseGrid::GetFullCode(int, LONG row, CString& code) {
  code.Empty();
  RESULT_ROW_INFO* info = RowInfo(row);
  if (info == nullptr || info->pCode == nullptr) return nullptr;
  code = FieldText(info->pCode->szCode, kCodeLength, FieldTrim::TrailingSpaces);
  return info->pCode;
}

CODE_TABLE* CResultBaseGrid::GetCurrentCodeTable() {
  RESULT_ROW_INFO* info = RowInfo(GetCurrentRow());
  return info ? info->pCode : nullptr;
}

int CResultBaseGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols() - 1;
  // Row -1 is the heading, so it is exported along with the data. An empty grid gives the range -1
  // to -1.
  startRow = -1;
  endRow = GetNumberRows() - 1;
  return 1;
}

// ---- Requests and registration --------------------------------------------------------

void CResultBaseGrid::RequestVisibleQuotes(int mode) {
  // SendQuoteRequest collects the codes of the next registration in m_arrRegistered, so the old
  // set is ended and cleared before it is filled again. Mode 2 leaves the registration running.
  if (m_arrRegistered.GetSize() > 0 && mode != 2) RegisterRealTime(FALSE);
  const LONG rows = GetNumberRows();
  // Modes 1 and 2 ask for the whole list, because a sort or an export also needs the values of
  // rows that have not been in view. m_nPendingAction tells FillQuoteReply which of the two it has
  // to finish.
  if (mode == 1 || mode == 2) {
    m_nReqFirst = 0;
    m_nReqEnd = rows;
    m_nPendingAction = mode;
  } else {
    CRect client;
    GetClientRect(&client);
    const int height = GetRowHeight(0) > 0 ? GetRowHeight(0) : 22;
    if (client.IsRectEmpty()) return;
    const LONG fit = (client.Height() - m_GI->m_topHdgHeight) / height;
    LONG top = GetTopRow(), bottom = GetBottomRow();
    // The window is kept in members because FindRow searches only these rows when replies and
    // pushes come in.
    boardviews::RequestWindow(top, bottom, rows, fit, m_nReqFirst, m_nReqEnd);
  }
  int sent = 0;
  // The end of a part is not included: 25000 rows go out as 0 to 9999, 9999 to 19998 and 19998 to
  // 25000, so sent becomes 3. A part without a single code record is not sent and not counted.
  for (LONG from = m_nReqFirst; from < m_nReqEnd; from += kMaxRowsPerRequest)
    if (SendQuoteRequest(from, std::min(m_nReqEnd, from + kMaxRowsPerRequest)) > 0) ++sent;
  // A full load acts when its last part has been answered.
  m_nPendingReplies = sent;
  // With nothing sent, no reply will come to clear the pending action, so it is dropped here.
  if (sent == 0) {
    m_nPendingAction = 0;
    m_nPendingSortCol = -1;
  }
  RenewNameTitle();
  // Registers the codes that SendQuoteRequest has just collected, so the rows asked for also
  // receive pushes.
  RegisterRealTime(TRUE);
}

// Rows without a code record are passed over, so the count can be smaller than to - from. The
// request points at input and input at items, which are all local: SendMessage returns only when
// the receiver is done, and the pointers must not be used after that. Exchange and code are copied
// at full width, padding included. A result of 0 means there was nothing to ask for.
int CResultBaseGrid::SendQuoteRequest(LONG from, LONG to) {
  std::vector<QUOTE_REQ_ITEM> items;
  for (LONG r = from; r < to; ++r) {
    RESULT_ROW_INFO* info = RowInfo(r);
    if (info == nullptr || info->pCode == nullptr) continue;
    QUOTE_REQ_ITEM item;
    std::memcpy(item.szExchange, info->pCode->szExchangeId, sizeof item.szExchange);
    std::memcpy(item.szCode, info->pCode->szCode, sizeof item.szCode);
    items.push_back(item);
    m_arrRegistered.Add(info->pCode);
  }
  const int count = static_cast<int>(items.size());
  if (count == 0) return 0;
  QUOTE_REQ_INPUT input;
  char text[8];
  // A count of 37 becomes "0037". kMaxRowsPerRequest keeps it within four digits, and the fifth
  // byte of szCount is the NUL.
  std::snprintf(text, sizeof text, "%04d", count);
  std::memcpy(input.szCount, text, 4);
  input.szCount[4] = '\0';
  input.pItems = items.data();
  QUOTE_REQUEST request;
  request.head.Init();
  request.head.nTrCode = kTrQuotes;
  request.pInput = &input;
  if (HWND main = GetLiveMainHwnd())
    ::SendMessage(main, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
  return count;
}

// Switches real time on or off for the codes in m_arrRegistered. Switching off must name the codes
// that were switched on, so the list is kept after TRUE and cleared only after FALSE. An empty
// list sends nothing, so a second FALSE in a row has no effect.
void CResultBaseGrid::RegisterRealTime(BOOL on) {
  const INT_PTR n = m_arrRegistered.GetSize();
  if (n == 0) return;
  std::vector<AUTOUPDATE_SETINFO> entries(static_cast<size_t>(n));
  for (INT_PTR i = 0; i < n; ++i) {
    const auto* pCode = static_cast<CODE_TABLE*>(m_arrRegistered[i]);
    AUTOUPDATE_SETINFO& e = entries[static_cast<size_t>(i)];
    std::memcpy(e.szCode, pCode->szCode, sizeof e.szCode);
    std::memcpy(e.szExchange, pCode->szExchangeId, sizeof e.szExchange);
    e.cCodeKind = pCode->cInstKind;
    e.nFieldMask = 3;
  }
  AUTOUPDATE_REQUEST request{1, 0, 'N', on ? 1 : 0, static_cast<int>(n), entries.data()};
  if (HWND main = GetLiveMainHwnd()) {
    if (m_pRcvThread != nullptr)
      m_pRcvThread->SendRegistration(main, WM_TIV_REGISTER_REALTIME, &request);
    else
      ::SendMessage(main, WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
  }
  if (on) {
    if (m_pRcvThread != nullptr) m_pRcvThread->SetSuspendMode(1);
  } else {
    m_arrRegistered.RemoveAll();
  }
}

void CResultBaseGrid::OnTopRowChange(LONG oldRow, LONG newRow) {
  CBasicGridCtrl::OnTopRowChange(oldRow, newRow);
  if (m_nRowsPerSheet > 0 && m_CUGTab != nullptr && m_CUGTab->GetTabCount() > 0) {
    // Marking the sheet of the new top row must not move the rows to the sheet's start.
    m_bSyncingTab = TRUE;
    // The inverse of OnTabSelected: with 21 rows a sheet, top rows 42 to 62 belong to tab 2.
    SetCurrentTab(newRow / m_nRowsPerSheet);
    m_bSyncingTab = FALSE;
  }
  // Setting the same timer again restarts it, so a scroll sends one request 300 ms after its last
  // move instead of one for each row passed.
  SetTimer(kTimerRequest, 300, nullptr);
}

// The base class sizes the grid first, and the rows per sheet are then counted from the new client
// area. The request waits for the timer, since dragging a border can bring many sizes in a row.
void CResultBaseGrid::OnSize(UINT nType, int cx, int cy) {
  CBasicGridCtrl::OnSize(nType, cx, cy);
  RenewRowsPerSheet();
  if (GetNumberRows() > 0) SetTimer(kTimerRequest, 300, nullptr);
}

LRESULT CResultBaseGrid::OnDataLinkRestored(WPARAM, LPARAM) {
  // The data server logged in again: the rows in view take its snapshots anew.
  if (GetNumberRows() > 0) RequestVisibleQuotes(0);
  return 0;
}

void CResultBaseGrid::OnTimer(UINT_PTR nIDEvent) {
  // The three timers handled here work once. Each is killed before its work is done, so that one
  // set again during that work is not lost.
  if (nIDEvent == kTimerRequest) {
    KillTimer(kTimerRequest);
    RequestVisibleQuotes(0);
    return;
  }
  if (nIDEvent == kTimerRotate) {
    KillTimer(kTimerRotate);
    StepNextRow();
    Notify(WM_BOARD_ROTATE_STEP, 0, 0);
    return;
  }
  if (nIDEvent == kTimerLink) {
    KillTimer(kTimerLink);
    SendLinkNotice();
    return;
  }
  CBasicGridCtrl::OnTimer(nIDEvent);
}

// Names are already in the grid, so column 0 is sorted at once by the base class and the rows now
// in view are requested afterwards. Another column needs the values of the whole list: mode 1
// loads them, and FillQuoteReply sorts when the last part is in. Outside fixed mode a click on the
// candle heading does nothing.
void CResultBaseGrid::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (!updn || GetNumberRows() == 0 || col < 0 || col >= GetNumberCols()) return;
  if (static_cast<UINT>(static_cast<RESULT_COL_ITEM*>(m_arrCols[col])->nKey) == kCandleKey && !m_bFixedItem) return;
  RegisterRealTime(FALSE);
  if (m_bRotating) SendStopNotice();
  if (col == 0) {
    CBasicGridCtrl::OnTH_LClicked(col, row, updn, rect, point, processed);
    RequestVisibleQuotes(0);
    RenewAfterSort();
    return;
  }
  // Set before the request, because RequestVisibleQuotes puts it back to -1 when there is nothing
  // to send.
  m_nPendingSortCol = col;
  RequestVisibleQuotes(1);
}

// The order matters. The timers stop first so that none starts a new request. The registration is
// ended while m_pRcvThread is still set, because it is sent through that thread. The member is
// cleared before StopThread, so code running meanwhile finds no receiver. The row records are
// freed before the base class tears down the grid, as they hang on its cells.
void CResultBaseGrid::OnDestroy() {
  KillTimer(kTimerRequest);
  KillTimer(kTimerRotate);
  KillTimer(kTimerLink);
  if (m_pMenu != nullptr) {
    m_pMenu->DestroyMenu();
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  RegisterRealTime(FALSE);
  if (m_pRcvThread != nullptr) {
    CCurPriceUpdateRcvThread* p = m_pRcvThread;
    m_pRcvThread = nullptr;
    p->StopThread();
  }
  ResetGridCell();
  CBasicGridCtrl::OnDestroy();
}

// ---- The reply ------------------------------------------------------------------------

int CResultBaseGrid::RcvData(int length, char* data) {
  if (data == nullptr) return 0;
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(data);
  // Results 0 and 100 both go on to the cells. Another value puts the server's message into the
  // status bar of the owning screen and leaves the grid as it is.
  if (head->nResult != 0 && head->nResult != 100) {
    if (HWND main = GetLiveMainHwnd()) {
      auto* screen = reinterpret_cast<CScreenBase*>(
          ::SendMessage(main, WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
      if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        screen->SetStatusBarText(FieldText(head->szMessage, sizeof head->szMessage, FieldTrim::TrailingSpaces));
    }
    return 0;
  }
  if (head->nTrCode == kTrQuotes) FillQuoteReply(data + sizeof(DATA_RCVHEADER), length);
  return 1;
}

// The body is a count of 5 characters followed by items of 358 bytes, each with its code at +9. An
// item finds its row by that code and not by its position, so rows may have moved since the
// request. After the cells are filled, a pending sort or export is carried out here.
void CResultBaseGrid::FillQuoteReply(const char* body, int bodyLength) {
  if (bodyLength < 5) return;
  // The count of the reply is the server's word: never more items than the body holds.
  const int held = (bodyLength - 5) / kReplyItemSize;
  // A body of 721 bytes holds (721 - 5) / 358 = 2 items, so a count of 5 is cut to 2. A negative
  // count becomes 0.
  const int count = std::clamp(static_cast<int>(Number(body, 5)), 0, held);
  EnableUpdate(FALSE);
  // For a sort only the sorted column is filled over the whole list. The request sent after the
  // sort fills the other columns of the rows then in view.
  const bool sortOnly = m_nPendingAction == 1 && m_nPendingSortCol >= 0;
  for (int k = 0; k < count; ++k) {
    const char* it = body + 5 + static_cast<size_t>(k) * kReplyItemSize;
    const LONG row = FindRow(it + 9);
    RESULT_ROW_INFO* info = RowInfo(row);
    if (info == nullptr || info->pCode == nullptr) continue;
    const int d = DigitValue(info->pCode->cTickDecimals);
    const double change = Number(it + 57, 16), current = Number(it + 40, 16);
    info->nSign = DigitValue(it[56]);
    // The reference for the colours is worked out from price and change: 101.50 with a change of
    // 1.50 and 2 decimals gives 10000. It is kept in the row because DrawHokaData compares with it
    // later.
    info->nPrevClose = Scaled(current - change, d);
    info->dOpen = Number(it + 161, 16);
    info->dHigh = Number(it + 177, 16);
    info->dLow = Number(it + 193, 16);
    // The table points into the reply body and is built anew for each item, so its pointers must
    // not outlive this call.
    FieldSet f;
    auto set = [&f, it](UINT key, int off, int width) { f[key] = Field{it + off, width}; };
    set(1, 40, 16); set(2, 57, 16); set(3, 73, 16); set(4, 89, 10); set(5, 99, 10);
    set(6, 109, 16); set(7, 125, 10); set(8, 135, 16); set(9, 151, 10); set(10, 161, 16);
    set(11, 177, 16); set(12, 193, 16); set(13, 209, 16); set(14, 225, 10); set(15, 243, 16);
    set(16, 259, 16); set(17, 275, 15); set(18, 290, 16); set(19, 306, 16); set(20, 332, 16);
    // 21 (open-interest change) is not in the reply: +322 holds the open interest.
    for (int c = GetFixedItemCount(); c < GetNumberCols(); ++c) {
      if (sortOnly && c != m_nPendingSortCol) continue;
      const UINT key = static_cast<UINT>(static_cast<RESULT_COL_ITEM*>(m_arrCols[c])->nKey);
      const Field& field = key < static_cast<UINT>(boardviews::kItemKinds) ? f[key] : Field{};
      const boardviews::ResultColors& col = m_bViewer ? m_viewer : m_skin;
      const LONG prev = info->nPrevClose;
      auto byDiff = [&col](double diff) { return diff > 0 ? col.up : diff < 0 ? col.down : col.text; };
      CString text = "-";
      COLORREF colour = col.text;
      switch (key) {
        case 1: case 6: case 8: case 10: case 11: case 12: case 15: case 16: case 18: case 19: case 20: {
          const double v = field.Value();
          text = PriceText(v, d, true);
          // Key 1 is coloured by its own change, the other prices by their distance from prev.
          // Keys 15, 16 and 20 stay neutral. So does a zero, which PriceText shows as a dash:
          // measured against prev it would look like a fall.
          if (key == 1) colour = byDiff(Scaled(change, d));
          else if (key != 15 && key != 16 && key != 20 && v != 0) colour = byDiff(Scaled(v, d) - prev);
          break;
        }
        case 2:
          // The change is shown without its sign, since the colour and the mark set by
          // WriteItemCell show the direction.
          if (!IsNoValue(field.p, field.width)) text = PriceText(std::fabs(field.Value()), d, false);
          colour = byDiff(Scaled(change, d));
          break;
        case 3:
          if (!IsNoValue(field.p, field.width)) text = ConvertDoubleToString(field.Value(), 2, 1);
          colour = byDiff(Scaled(change, d));
          break;
        case 4: case 5: case 7: case 9:
          if (!IsNoValue(field.p, field.width)) text = ConvertDoubleToString(field.Value(), 0, 1);
          if (key == 5) colour = col.vol;
          break;
        case 13:
          if (!IsNoValue(field.p, field.width)) text = PriceText(field.Value(), d, false);
          break;
        case 14: text = boardviews::TimeText(Digits(field.p, field.width)); break;
        case 17: text = boardviews::TurnoverText(field.Value()); break;
        case 22: text = CCodeTableMan::GetDisplayShorCodeString(info->pCode); break;
        case 23: text.Format("%d", info->pCode->nMultiplier); break;
        case 24: text = ConvertDoubleToString(info->pCode->dPriceTick, d, 1); break;
        case kCandleKey:
          WriteCandle(row, *info, current, change, Number(it + 290, 16), Number(it + 306, 16), Number(it + 99, 10));
          // WriteCandle stores the cell itself. Going on to WriteItemCell would put the dash in
          // text over it.
          continue;
        default: break;  // 21 waits for real time
      }
      WriteItemCell(key, row, text, colour, info->nSign);
    }
    SetRowSignColor(row, info->nSign);
  }
  EnableUpdate(TRUE);
  RedrawAll();
  // With three parts under way, the first two replies stop here and the third goes on to the sort
  // or the export.
  if (m_nPendingAction != 0 && --m_nPendingReplies > 0) return;
  if (m_nPendingAction == 1) {
    const int col = m_nPendingSortCol;
    // Cleared before the sort and the new request, because the reply to that request comes through
    // here again and would otherwise sort a second time.
    m_nPendingAction = 0;
    m_nPendingSortCol = -1;
    if (col >= 0) GridDataSort(col, !GetSortFlag(col));
    RequestVisibleQuotes(0);
    RenewAfterSort();
  } else if (m_nPendingAction == 2) {
    m_nPendingAction = 0;
    OnSendExcel();
  }
}

LONG CResultBaseGrid::FindRow(const char* code) {
  // The requested window is cut to the rows that exist now, since the list may have shrunk after
  // the request. A code outside the window gives -1, which RowInfo turns into null. If a code
  // stands in two rows of the window, the first is taken.
  const LONG first = std::max<LONG>(m_nReqFirst, 0), end = std::min<LONG>(m_nReqEnd, GetNumberRows());
  for (LONG r = first; r < end; ++r) {
    RESULT_ROW_INFO* info = RowInfo(r);
    if (info != nullptr && info->pCode != nullptr && SameCode(info->pCode->szCode, code)) return r;
  }
  return -1;
}

// ---- Cells ----------------------------------------------------------------------------

void CResultBaseGrid::WriteItemCell(UINT key, LONG row, const CString& text, COLORREF colour, int sign) {
  const int col = ColumnOfKey(key);
  // An item without a column is skipped, so DrawHokaData can write its items without looking for
  // their columns first.
  if (col < 0) return;
  // One read and one write of the cell: real time rewrites many cells a second.
  CUGCell cell;
  if (GetCell(col, row, &cell) != UG_SUCCESS) return;
  // The cell that was read still has the look of its last value, so mark and background are reset
  // before the cases below set them. Otherwise a price that leaves sign 1 would keep its solid
  // background.
  cell.SetBitmap(nullptr);
  cell.SetBackColor(RowBackColor(row));
  short align = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
  COLORREF textColour = colour;
  bool skinMark = false;
  switch (key) {
    case 1:
      if (sign == 1 || sign == 4) {
        const COLORREF back = sign == 1 ? m_skin.up : (m_bViewer ? m_viewer.minBack : m_skin.down);
        cell.SetBackColor(back);
        cell.SetHBackColor(back);
        // The passed colour could equal the solid background, as a rising price in the skin is
        // written in m_skin.up. The viewer's text colour is therefore used in both schemes.
        textColour = m_viewer.text;
      }
      break;
    case 2:
      if (m_bViewer) {
        // Maps the sign to a bitmap index from OnSetup: 1 to 0, 2 to 1, 4 to 3 and 5 to 4. Signs 0
        // and 3 have no mark, and the range test guards the array against other values.
        static const int kMark[6] = {-1, 0, 1, -1, 3, 4};
        cell.SetBitmap(sign >= 0 && sign <= 5 && kMark[sign] >= 0 ? GetBitmap(kMark[sign]) : nullptr);
        align = UG_ALIGNRIGHT | UG_ALIGNBOTTOM;
      } else {
        skinMark = true;
      }
      break;
    case 14: align = UG_ALIGNCENTER | UG_ALIGNVCENTER; break;
    case 22: align = UG_ALIGNLEFT | UG_ALIGNVCENTER; break;
    default: break;
  }
  cell.SetAlignment(align);
  cell.SetText(text);
  cell.SetTextColor(textColour);
  cell.SetHTextColor(textColour);
  SetCell(col, row, &cell);
  // Must follow SetCell: storing the local copy afterwards would overwrite the mark set on the
  // grid's own cell.
  if (skinMark) DungrakMarkSetting(col, row, sign);
}

// The highlight background follows the sign only in the viewer. For the skin, SetTotalViewerColor
// sets it to the plain selection colour when it switches back.
void CResultBaseGrid::SetRowSignColor(LONG row, int sign) {
  if (!m_bViewer || row < 0) return;
  const int priceCol = ColumnOfKey(1);
  for (int c = 0; c < GetNumberCols(); ++c) {
    COLORREF h;
    if (c == priceCol) {
      h = sign == 1 ? m_skin.up : sign == 2 ? m_viewer.upBack : sign == 4 ? m_viewer.minBack
        : sign == 5 ? m_viewer.downBack : m_viewer.select;
    } else {
      h = (sign == 1 || sign == 2) ? m_viewer.upBack : (sign == 4 || sign == 5) ? m_viewer.downBack : m_viewer.select;
    }
    QuickSetHBackColor(c, row, h);
  }
}

// ---- Real time ------------------------------------------------------------------------

LRESULT CResultBaseGrid::OnThreadNotice(WPARAM, LPARAM) {
  basekit::ServeRcvBatch(m_pRcvThread, m_bDraining, false, [&](CPtrArray& items) {
    // The walk goes from the last item to the first, so once a later record is drawn, TakeFreshRow
    // turns away those of the same row with an earlier stamp.
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      const auto* p = static_cast<const RT_PUSH*>(items[k]);
      if (p == nullptr || p->pData == nullptr || p->nReserved != 0) continue;
      // The first quote after a registration comes as its own kind.
      if (p->nKind == TIV_PUSH_TICK || p->nKind == TIV_PUSH_FIRST_TICK) {
        if (auto* t = basekit::PushRecord<RT_TICK>(p)) DrawAutoData(t);
      } else if (p->nKind == TIV_PUSH_HOKA) {
        if (auto* h = basekit::PushRecord<RT_HOKA>(p)) DrawHokaData(h);
      }
    }
  });
  return 0;
}

namespace {
// One pointer shared by all grids: setting another observer replaces it, and null turns the notice
// off.
boardviews::RowQuoteObserver g_rowQuoteObserver = nullptr;
}

void boardviews::SetRowQuoteObserver(RowQuoteObserver observer) { g_rowQuoteObserver = observer; }

// Finds the row of a pushed record and refuses a record stamped before the last one taken. The
// date counts before the time, so time 0 of the next day comes after 2359590000. The member
// pointers choose the stamp: quotes and books have separate ones, or a book would shut out a
// slightly older quote. Stamps change only when a record is accepted, and row and time are meant
// for use only when the result is not null.
template <class Rec>
RESULT_ROW_INFO* CResultBaseGrid::TakeFreshRow(const Rec* r, int RESULT_ROW_INFO::*pLastDate,
                                               unsigned RESULT_ROW_INFO::*pLastTime, LONG& row, unsigned& time) {
  row = FindRow(r->szCode);
  RESULT_ROW_INFO* info = RowInfo(row);
  if (info == nullptr || info->pCode == nullptr) return nullptr;
  const int date = static_cast<int>(Digits(r->szDate, sizeof r->szDate));
  time = Digits(r->szTime, sizeof r->szTime);
  if (date < info->*pLastDate || (date == info->*pLastDate && time < info->*pLastTime)) return nullptr;
  info->*pLastDate = date;
  info->*pLastTime = time;
  return info;
}

void CResultBaseGrid::DrawAutoData(RT_TICK* t) {
  LONG row = 0;
  unsigned time = 0;
  RESULT_ROW_INFO* info = TakeFreshRow(t, &RESULT_ROW_INFO::nSiseDate, &RESULT_ROW_INFO::nSiseTime, row, time);
  if (info == nullptr) return;
  const int d = DigitValue(info->pCode->cTickDecimals);
  info->nSign = DigitValue(t->cSign);
  info->dOpen = Number(t->szOpen, 16);
  info->dHigh = Number(t->szHigh, 16);
  info->dLow = Number(t->szLow, 16);
  const double change = Number(t->szChange, 16), current = Number(t->szPrice, 16);
  // Called after the stamp check, so a refused quote does not reach the observer. The code is
  // passed as the table holds it, without trimming.
  if (g_rowQuoteObserver != nullptr) g_rowQuoteObserver(info->pCode->szCode, current);
  const LONG prev = Scaled(current - change, d);
  const boardviews::ResultColors& col = m_bViewer ? m_viewer : m_skin;
  auto byDiff = [&col](double diff) { return diff > 0 ? col.up : diff < 0 ? col.down : col.text; };
  struct Q { UINT key; const char* p; int w; };
  // The items a quote can renew. Keys 16 and 20 come with the book in DrawHokaData, and keys 22 to
  // 24 are taken from the code table in FillQuoteReply.
  const Q fields[] = {{1, t->szPrice, 16}, {2, t->szChange, 16}, {3, t->szRate, 16}, {4, t->szTickVolume, 10},
                      {5, t->szVolume, 10}, {6, t->szBid1, 16}, {7, t->szBidVol1, 10}, {8, t->szAsk1, 16},
                      {9, t->szAskVol1, 10}, {10, t->szOpen, 16}, {11, t->szHigh, 16}, {12, t->szLow, 16},
                      {13, t->szPrevClose, 16}, {14, t->szTime, 10}, {15, t->szPrevSettle, 16},
                      {17, t->szTurnover, 15}, {18, t->szUpper, 16}, {19, t->szLower, 16},
                      {21, t->szOpenIntChange, 10}};
  for (const Q& q : fields) {
    // Leaves out the fixed columns and also the items not shown, for which ColumnOfKey gives -1.
    if (ColumnOfKey(q.key) < GetFixedItemCount()) continue;
    CString text = "-";
    COLORREF colour = col.text;
    const double v = Number(q.p, q.w);
    switch (q.key) {
      case 1: text = PriceText(v, d, true); colour = byDiff(Scaled(change, d)); break;
      case 2:
        if (!IsNoValue(q.p, q.w)) text = PriceText(std::fabs(v), d, false);
        colour = byDiff(Scaled(change, d));
        break;
      case 3:
        if (!IsNoValue(q.p, q.w)) text = ConvertDoubleToString(v, 2, 1);
        // Coloured by the two decimals on display: a rate of 0.004 is cut to 0 and stays neutral.
        colour = byDiff(std::trunc(v * 100));
        break;
      case 4: case 5: case 7: case 9: case 21:
        if (!IsNoValue(q.p, q.w)) text = ConvertDoubleToString(v, 0, 1);
        if (q.key == 5) colour = col.vol;
        break;
      case 13: text = PriceText(v, d, true); break;
      case 14: text = boardviews::TimeText(time); break;
      case 15: text = PriceText(v, d, true); break;
      case 17: text = boardviews::TurnoverText(v); break;
      default:
        text = PriceText(v, d, true);
        // Keys 6, 8, 10 to 12, 18 and 19 end here and are coloured against prev.
        if (v != 0) colour = byDiff(Scaled(v, d) - prev);
        break;
    }
    WriteItemCell(q.key, row, text, colour, info->nSign);
  }
  // Kept for DrawHokaData, which colours bid and ask against it.
  info->nPrevClose = prev;
  if (ColumnOfKey(kCandleKey) >= 0)
    WriteCandle(row, *info, current, change, Number(t->szUpper, 16), Number(t->szLower, 16), Number(t->szVolume, 10));
  if (GetVirtualFill() && !m_bViewer) FillAutoUpdateLine(row);
  RedrawRange2(0, row, GetNumberCols() - 1, row);
  SetRowSignColor(row, info->nSign);
}

void CResultBaseGrid::DrawHokaData(RT_HOKA* h) {
  LONG row = 0;
  unsigned time = 0;
  // An older book of the same batch must not overwrite a newer one.
  RESULT_ROW_INFO* info = TakeFreshRow(h, &RESULT_ROW_INFO::nHokaDate, &RESULT_ROW_INFO::nHokaTime, row, time);
  if (info == nullptr) return;
  const int d = DigitValue(info->pCode->cTickDecimals);
  const boardviews::ResultColors& col = m_bViewer ? m_viewer : m_skin;
  // nPrevClose comes from the last reply or quote and is already scaled, so v has to be scaled
  // with the same d before the two are compared. A price of 0 stays neutral.
  auto byPrev = [&](double v) {
    const double diff = static_cast<double>(Scaled(v, d) - info->nPrevClose);
    return v == 0 ? col.text : diff > 0 ? col.up : diff < 0 ? col.down : col.text;
  };
  // Only the first level of the book goes into the grid.
  const RT_HOKA_LEVEL& l = h->level[0];
  const double bid = Number(l.szBid, 16), ask = Number(l.szAsk, 16);
  WriteItemCell(6, row, PriceText(bid, d, true), byPrev(bid), info->nSign);
  WriteItemCell(8, row, PriceText(ask, d, true), byPrev(ask), info->nSign);
  auto qty = [](const char* p, int w) { return IsNoValue(p, w) ? CString("-") : ConvertDoubleToString(Number(p, w), 0, 1); };
  WriteItemCell(7, row, qty(l.szBidVol, 10), col.text, info->nSign);
  WriteItemCell(9, row, qty(l.szAskVol, 10), col.text, info->nSign);
  WriteItemCell(14, row, boardviews::TimeText(time), col.text, info->nSign);
  WriteItemCell(16, row, PriceText(Number(h->szPrice1, 16), d, true), col.text, info->nSign);
  WriteItemCell(20, row, PriceText(Number(h->szPrice2, 16), d, true), col.text, info->nSign);
  if (GetVirtualFill() && !m_bViewer) FillAutoUpdateLine(row);
  RedrawRange2(0, row, GetNumberCols() - 1, row);
  SetRowSignColor(row, info->nSign);
}

// ---- Schemes --------------------------------------------------------------------------

void CResultBaseGrid::SetTotalViewerColor(BOOL on) {
  // Both sides are reduced to true or false first, so 1 and 2 count as the same scheme.
  if ((on != FALSE) == (m_bViewer != FALSE)) return;
  // A copy taken before m_bViewer changes. It is used further down to recognise cells still in the
  // old scheme's text colour.
  const boardviews::ResultColors from = m_bViewer ? m_viewer : m_skin;
  m_bViewer = on != FALSE;
  const boardviews::ResultColors& to = m_bViewer ? m_viewer : m_skin;
  m_clrText = to.text;
  m_clrFirstBand = to.back;
  m_clrSelection = to.select;
  SetVirtualFill(m_bViewer ? 0 : 1);
  SetVirtualFillColor(m_bViewer ? to.back : to.alt);
  m_candle.SetCandelColor(to.up, to.down);
  const int volCol = ColumnOfKey(5), priceCol = ColumnOfKey(1), changeCol = ColumnOfKey(2);
  static const int kMark[6] = {-1, 0, 1, -1, 3, 4};
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    RESULT_ROW_INFO* info = RowInfo(r);
    const int sign = info ? info->nSign : -1;
    SetRowBorders(r);
    if (m_bViewer) {
      SetRowSignColor(r, sign);
    } else {
      for (int c = 0; c < GetNumberCols(); ++c) QuickSetHBackColor(c, r, to.select);
    }
    for (int c = 0; c < GetNumberCols(); ++c) {
      if (c == priceCol && sign == 1) {
        // The text of a solid price cell needs no change, since WriteItemCell gives it the
        // viewer's text colour in both schemes.
        QuickSetBackColor(c, r, m_skin.up);
        QuickSetHBackColor(c, r, to.up);
        continue;
      }
      if (c == priceCol && sign == 4) {
        QuickSetBackColor(c, r, m_bViewer ? m_viewer.minBack : m_skin.down);
        QuickSetHBackColor(c, r, to.down);
        continue;
      }
      QuickSetBackColor(c, r, RowBackColor(r));
      // Cells do not record what their colour stands for, so that is read back from the colour
      // itself: one equal to the up colour of either scheme becomes the new up colour, and
      // likewise for down and text. Column 0 and the volume column are decided by position first,
      // because their colour may equal one of the others. A colour that matches nothing is kept.
      const COLORREF old = QuickGetTextColor(c, r);
      COLORREF now = old;
      if (c == 0) now = to.text;
      else if (c == volCol) now = to.vol;
      else if (old == m_skin.up || old == m_viewer.up) now = to.up;
      else if (old == m_skin.down || old == m_viewer.down) now = to.down;
      else if (old == from.text || old == m_skin.text || old == m_viewer.text) now = to.text;
      QuickSetTextColor(c, r, now);
    }
    if (changeCol >= 0 && info != nullptr) {
      if (m_bViewer) {
        QuickSetBitmap(changeCol, r, sign >= 0 && sign <= 5 && kMark[sign] >= 0 ? GetBitmap(kMark[sign]) : nullptr);
      } else {
        // The schemes set the mark in different ways, so the viewer's bitmap has to go before the
        // skin's mark is set.
        QuickSetBitmap(changeCol, r, nullptr);
        DungrakMarkSetting(changeCol, r, sign);
      }
    }
  }
  for (int c = 0; c < GetNumberCols(); ++c) {
    QuickSetTextColor(c, -1, to.header);
    QuickSetBackColor(c, -1, m_bViewer ? to.back : to.empty);
    QuickSetBorderColor(c, -1, SchemePen());
  }
  RedrawSortArrow();
  // Runs OnSkinChanged before the final redraw. m_bViewer already has its new value, so the
  // headings get the background of the new scheme.
  SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  RedrawAll();
}

void CResultBaseGrid::SetRowBorders(LONG row) {
  const LONG band = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  // The bottom line closes a band and is left out inside it: with 3 rows a band, rows 2, 5 and 8
  // get one.
  const short border = static_cast<short>(UG_BDR_RTHIN | (row % band == band - 1 ? UG_BDR_BTHIN : 0));
  CPen* pen = SchemePen();
  for (int c = 0; c < GetNumberCols(); ++c) {
    QuickSetBorder(c, row, border);
    QuickSetBorderColor(c, row, pen);
  }
}

// Sorting moves rows between bands: their lines and the arrow are set again.
void CResultBaseGrid::RenewAfterSort() {
  for (LONG r = 0; r < GetNumberRows(); ++r) SetRowBorders(r);
  RedrawSortArrow();
  RedrawAll();
}

void CResultBaseGrid::RedrawSortArrow() {
  const int col = GetSortCol();
  // Stops when no column is sorted or when the sorted column lies past the present ones.
  if (col < 0 || col >= GetNumberCols() || col >= GetSortInfoCount()) return;
  const bool descending = GetSortFlag(col);
  const int index = descending ? QUOTE_ARROW_DESCENDING : QUOTE_ARROW_ASCENDING;
  if (m_bViewer) QuickSetBitmap(col, -1, GetBitmap(index));
  else QuickSetStaticBitmap(col, -1, index);
}

// Paints where there are no cells. A left of INT_MIN asks for the full width from top down to the
// grid's lower edge; another value asks for the strip to the right of left in a single row.
// Returns 0 when nothing was painted.
int CResultBaseGrid::DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) {
  if (dc == nullptr || !GetVirtualLine()) return 0;
  CUGGridInfo* gi = m_GI;
  if (gi->m_numberCols == 0 && gi->m_numberRows == 0) return 0;
  CPen* oldPen = dc->SelectObject(SchemePen());
  // At least 1, or the loop over t below would not end.
  const int h = gi->m_defRowHeight > 0 ? gi->m_defRowHeight : 1;
  const int W = gi->m_gridWidth, H = gi->m_gridHeight;
  const bool frames = m_bottomLineSetting != 0;
  auto fill = [dc](const RECT& r, COLORREF colour, bool frame) {
    if (!frame) {
      dc->FillSolidRect(&r, colour);
      return;
    }
    CBrush brush(colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&r);
    // The local brush must be out of the device context before it is destroyed.
    dc->SelectObject(oldBrush);
  };
  if (left == INT_MIN) {
    // Virtual rows continue the bands of the data rows.
    LONG v = row;
    for (int t = top; t < H; t += h, ++v) {
      const COLORREF colour = RowBackColor(v);
      if (frames) {
        // Rectangle leaves out its right and lower edge, so the bottom line falls on t + h - 1,
        // where the next row's frame has its top line, and neighbours share one line. The extra
        // pixel on either side keeps the side lines outside the grid.
        fill(RECT{-1, t - 1, W + 1, t + h}, colour, true);
      } else {
        fill(RECT{0, t, W, t + h}, colour, false);
        dc->MoveTo(0, t - 1);
        dc->LineTo(W, t - 1);
      }
    }
    int x = 0;
    auto vline = [&](int c) {
      x += gi->ColWidth(c);
      dc->MoveTo(x - 1, top - 1);
      dc->LineTo(x - 1, H);
    };
    // Locked columns come first, then the scrolled ones from the left column on, so x adds up the
    // widths as they appear on screen. The max below keeps a locked column from being counted
    // twice.
    for (int c = 0; c < gi->m_numLockCols; ++c) vline(c);
    for (int c = std::max(gi->m_leftCol, gi->m_numLockCols); c < gi->m_numberCols; ++c) {
      if (x > W) break;
      vline(c);
    }
  } else {
    // A data row has its own height, while a row past the last one takes the default.
    const int bottom = top + (row >= 0 && row < gi->m_numberRows ? gi->RowHeight(row) : h);
    fill(RECT{left, top, W, bottom}, RowBackColor(row), frames && !m_bFixedItem);
  }
  // The scheme's pen must not stay selected when the caller goes on using dc.
  dc->SelectObject(oldPen);
  return 1;
}
