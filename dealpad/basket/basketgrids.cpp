// The basket's grids: one row per frame, the side and order-type drop lists, quantity and
// price editing, and the heading menu of the new-order grid.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "common/textmeasure.h"
#include "dealpad/basket.h"
#include "dealpad/ordertexts.h"
#include "tablekit/ugdefine.h"

using namespace dealpad;

namespace {
constexpr UINT kStrHeadings = 60493;    // 账户|代码|商品名|区分|数量|单价|下单类型
constexpr UINT kStrSideList = 60346;    // 买入|卖出|买入平仓|卖出平仓
constexpr int kDropListType = 1;        // the grid's built-in drop list
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr COLORREF kMarkBack = RGB(255, 226, 226);
constexpr int kNumEditID = 2000;

// Widths in column order. They go to ResizeColumn with only a count, so each table needs an entry
// for every column ColumnCount() reports: seven here, six in g_newHidden, where the account is
// left out. Keep the arrays non-const, because OnSetup casts the const away before passing them.
LONG g_newShown[] = {2200, 1400, 1800, 900, 1100, 1300, 1300};
LONG g_newHidden[] = {2000, 2300, 1200, 1400, 1600, 1600};
LONG g_modify[] = {3000, 1400, 2000, 1000, 1100, 1500};
LONG g_cancel[] = {3000, 1500, 3000, 1000, 1500};

// A null code counts as not futures or options, so rows without a code record take the stock
// branch wherever this is asked.
bool IsFutOpt(const CODE_TABLE* c) { return c != nullptr && (c->cInstKind == '4' || c->cInstKind == '6'); }
COLORREF Steady() { return TIV_AFX_DATA::GetData().clrTextSteady; }

// The names of an order-type list, each ended by a line feed.
CString ListNames(const CString& list) {
  CString names;
  int pos = 0;
  while (pos < list.GetLength()) {
    int end = list.Find('\n', pos);
    if (end < 0) end = list.GetLength();
    const CString line = list.Mid(pos, end - pos);
    const int bar = line.Find('|');
    if (!line.IsEmpty()) names += (bar >= 0 ? line.Left(bar) : line) + "\n";
    pos = end + 1;
  }
  return names;
}

// The code of line n of an order-type list, -1 when there is none.
int ListCode(const CString& list, int n) {
  int pos = 0;
  for (int i = 0; pos < list.GetLength(); ++i) {
    int end = list.Find('\n', pos);
    if (end < 0) end = list.GetLength();
    const CString line = list.Mid(pos, end - pos);
    if (i == n) {
      const int bar = line.Find('|');
      return bar >= 0 ? std::atoi(line.Mid(bar + 1)) : -1;
    }
    pos = end + 1;
  }
  return -1;
}

// Price types of other instruments that carry a price.
bool StockTypeHasPrice(int t) { return t == 0 || t == 5 || t == 82 || t == 100 || t == 200; }

}  // namespace

// ---- Base grid ------------------------------------------------------------------------------

CPackageJumunsBaseGrid::CPackageJumunsBaseGrid() = default;
CPackageJumunsBaseGrid::~CPackageJumunsBaseGrid() = default;

// Every row access goes through here. Row n of the grid is element n of m_pFrames, and heading
// rows (-1), rows past the end and an unset array all give null, so callers test the result
// instead of the row.
ORDER_COMMONFRAME* CPackageJumunsBaseGrid::FrameAt(LONG row) const {
  if (m_pFrames == nullptr || row < 0 || row >= m_pFrames->GetSize()) return nullptr;
  return static_cast<ORDER_COMMONFRAME*>(m_pFrames->GetAt(row));
}

// Maps a logical column to its place in this grid. With an offset of -1 the column of value 0
// lands on -1 and counts as absent. Since -1 is also the grid's row-number column, callers that
// write must check for a negative result first.
int CPackageJumunsBaseGrid::GridCol(Column c) {
  const int col = static_cast<int>(c) + GetColOffset();
  return col >= 0 && col < ColumnCount() ? col : -1;
}

void CPackageJumunsBaseGrid::OnSetup() {
  // One edit control serves all editable cells. It is created empty here and handed to the grid by
  // OnEditStart.
  m_numEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kNumEditID);
  m_nArrowIndex = AddCellType(&m_arrowType);
  SetUseSystemColor(true);
  SetDefRowHeight(22);
  SetMainMenu(0, 1);
  SetMargin(5);
  SetVS_Width(16);
  SetHS_Height(16);
  SetDrawGridLine(3);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  SetSH_NumberCols(1);
  SetSH_Width(30);
  SetHighlightRow(0, 1);
  SetHeaderDrawGridLine(-1);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);

  SetHighlightRow(1, 0);
  SetCurrentCellMode(2);
  const int count = ColumnCount();
  SetNumberCols(count, 0);
  for (int col = 0; col < count; ++col) {
    // The heading text is picked by logical column, so the offset is taken off again: with an
    // offset of -1, grid column 0 shows piece 1, the code heading.
    QuickSetText(col, -1, ResPiece(kStrHeadings, col - GetColOffset()));
    QuickSetAlignment(col, -1, kCentre);
  }
  if (ColumnWidths() != nullptr) ResizeColumn(count, const_cast<LONG*>(ColumnWidths()), -1, -1);
}

// Rewrites the side cell from the frame. The colour is set for the highlighted state too, so buy
// and sell stay distinguishable on the current row.
void CPackageJumunsBaseGrid::WriteSide(LONG row) {
  const ORDER_COMMONFRAME* f = FrameAt(row);
  const int col = GridCol(kColSide);
  if (f == nullptr || col < 0) return;
  COLORREF clr = 0;
  QuickSetText(col, row, BasketSideText(f->nOrderKind, &clr));
  QuickSetTextColor(col, row, clr);
  QuickSetHTextColor(col, row, clr);
  QuickSetAlignment(col, row, kCentre);
  if (SideSelectable()) QuickSetCellType(col, row, kDropListType);
}

void CPackageJumunsBaseGrid::WritePrice(LONG row) {
  const ORDER_COMMONFRAME* f = FrameAt(row);
  const int col = GridCol(kColPrice);
  if (f == nullptr || col < 0) return;
  // nPrice is an integer scaled by the instrument's decimals: 12345 with two decimals is divided
  // by 100 and shown as 123.45. ApplyEditedText scales back with the same PriceDecimals, so the
  // two must agree.
  const int d = PriceDecimals(f->pCodeTable);
  double scale = 1;
  for (int i = 0; i < d; ++i) scale *= 10;
  QuickSetText(col, row, ConvertDoubleToString(f->nPrice / scale, d, 1));
  QuickSetAlignment(col, row, kRight);
  QuickSetTextColor(col, row, Steady());
  QuickSetHTextColor(col, row, Steady());
}

void CPackageJumunsBaseGrid::WriteOrderType(LONG row) {
  const ORDER_COMMONFRAME* f = FrameAt(row);
  const int col = GridCol(kColType);
  if (f == nullptr || col < 0) return;
  // BasketOrderTypeList is empty for anything but futures and options, so other instruments take
  // their names from the fixed stock list.
  const CString list = IsFutOpt(f->pCodeTable) ? BasketOrderTypeList(f->pCodeTable) : CString(kStockDealKinds);
  QuickSetText(col, row, FindKindText(list, f->nPriceType));
  QuickSetAlignment(col, row, kLeft);
  QuickSetTextColor(col, row, Steady());
  QuickSetHTextColor(col, row, Steady());
  if (TypeSelectable()) QuickSetCellType(col, row, kDropListType);
}

// Rebuilds all rows from the frames. The frames hold the data and the cells are only a view, so
// call this after the array changes.
void CPackageJumunsBaseGrid::SetGridData() {
  const LONG rows = m_pFrames ? static_cast<LONG>(m_pFrames->GetSize()) : 0;
  InitialGrid(rows, 0);
  SetNumberRows(rows, 0);
  for (LONG row = 0; row < rows; ++row) {
    const ORDER_COMMONFRAME* f = FrameAt(row);
    if (f == nullptr) continue;
    CString number;
    number.Format("%d", static_cast<int>(row + 1));
    QuickSetText(-1, row, number);
    QuickSetAlignment(-1, row, kCentre);
    if (int col = GridCol(kColAccount); col >= 0) {
      CString account = FieldText(f->szAccountNo, sizeof f->szAccountNo, FieldTrim::TrailingSpaces);
      if (!account.IsEmpty()) {
        char name[81] = {};
        // SendMessage returns only after the main window has handled the request, so the local
        // buffer can be passed. It starts zeroed and its last byte is forced to zero afterwards,
        // which leaves an empty name when nobody answers.
        if (CWnd* pMain = AfxGetMainWnd())
          pMain->SendMessage(WM_TIV_GET_ACCOUNT_NAME, reinterpret_cast<WPARAM>(name),
                             reinterpret_cast<LPARAM>(static_cast<LPCSTR>(account)));
        name[80] = '\0';
        CString text(name);
        text.Trim();
        account += " " + text;
      }
      QuickSetText(col, row, account);
      QuickSetAlignment(col, row, kLeft);
    }
    CODE_TABLE* c = f->pCodeTable;
    if (int col = GridCol(kColCode); col >= 0) {
      QuickSetText(col, row, c ? CCodeTableMan::GetDisplayShortCode(c) : CString());
      QuickSetAlignment(col, row, kLeft);
    }
    if (int col = GridCol(kColName); col >= 0) {
      QuickSetText(col, row, c ? FieldText(c->szName, sizeof c->szName, FieldTrim::TrailingSpaces) : CString(" "));
      QuickSetAlignment(col, row, kLeft);
    }
    // This must come before WriteSide, or it would overwrite the highlighted side colour with the
    // steady one.
    for (int col = 0; col < ColumnCount(); ++col) QuickSetHTextColor(col, row, Steady());
    WriteSide(row);  // the side keeps its own colour when highlighted
    if (int col = GridCol(kColQty); col >= 0) {
      QuickSetText(col, row, ConvertDoubleToString(f->nQty, 0, 1));
      QuickSetAlignment(col, row, kRight);
    }
    WritePrice(row);
    WriteOrderType(row);
  }
  // Runs after all the cells are written because it measures their texts.
  FitNameColumn();
  RedrawAll();
}

// Widens the name column to its longest text by taking unused width from the others, left to
// right, so the total width stays the same. If the name lacks 30 pixels and two columns have 20
// and 50 to spare, they give 20 and 10. If the spare width runs out, the name stays partly short.
void CPackageJumunsBaseGrid::FitNameColumn() {
  const int name = GridCol(kColName);
  if (name < 0 || GetSafeHwnd() == nullptr) return;
  CFont* pFont = m_GI != nullptr ? m_GI->m_defFont : nullptr;
  const int room = 2 * m_GI->m_margin + 4;
  auto widest = [&](int col) {
    CStringArray texts;
    // Row -1 is the heading, so a column is never cut below its own title.
    for (LONG row = -1; row < GetNumberRows(); ++row) texts.Add(QuickGetText(col, row));
    // A drop-list cell keeps room for its button.
    const bool list = col == GridCol(kColSide) || col == GridCol(kColType);
    return WidestText(this, texts, pFont) + room + (list ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  };
  int short_ = widest(name) - GetColWidth(name);
  for (int col = 0; col < GetNumberCols() && short_ > 0; ++col) {
    if (col == name) continue;
    const int spare = GetColWidth(col) - widest(col);
    if (spare <= 0) continue;
    const int take = std::min(spare, short_);
    SetColWidth(col, GetColWidth(col) - take);
    SetColWidth(name, GetColWidth(name) + take);
    short_ -= take;
  }
}

// Adds to the quotes already held rather than replacing them. Look-ups stop at the first item with
// a code, so an earlier quote for the same code keeps precedence.
void CPackageJumunsBaseGrid::SetPriceData(const char* pData, int nLength) {
  std::vector<PACKAGE_PRICE_ITEM> items = ReadBasketQuotes(pData, nLength);
  m_prices.insert(m_prices.end(), items.begin(), items.end());
}

int CPackageJumunsBaseGrid::GetBasketPrice(const char* pCode, int nOrderKind, int nPriceKind) const {
  return FindBasketPrice(m_prices, pCode, nOrderKind, nPriceKind);
}

// Takes a live record with the code at byte 1 and the current price as a raw integer at byte 48,
// copied with memcpy so that alignment does not matter. Only nCurrent changes; bid, ask and limits
// stay as the quote answer gave them. The search stops at the first match, the same item
// FindBasketPrice uses. A code not in the basket is ignored and still returns 1.
int CPackageJumunsBaseGrid::RcvAutoData(void* record) {
  if (record == nullptr) return 0;
  const char* p = static_cast<const char*>(record);
  for (PACKAGE_PRICE_ITEM& item : m_prices)
    if (std::memcmp(item.szCode, p + 1, sizeof item.szCode) == 0) {
      std::memcpy(&item.nCurrent, p + 48, sizeof item.nCurrent);
      break;
    }
  return 1;
}

int CPackageJumunsBaseGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols() - 1;
  // Row -1 takes the heading along.
  startRow = -1;
  endRow = GetNumberRows() - 1;
  return 1;
}

int CPackageJumunsBaseGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  return CBaseGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

void CPackageJumunsBaseGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  if (!m_bEditable || FrameAt(row) == nullptr) return;
  // Quantity can be edited unless m_bFixed is set; price can be edited either way. OnEditStart
  // applies the same test, so change both together.
  if ((col == GridCol(kColQty) && !m_bFixed) || col == GridCol(kColPrice)) StartEdit(col, row, 0);
}

int CPackageJumunsBaseGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  const ORDER_COMMONFRAME* f = FrameAt(row);
  if (!m_bEditable || f == nullptr) return FALSE;
  if (!((col == GridCol(kColQty) && !m_bFixed) || col == GridCol(kColPrice))) return FALSE;
  if (IsFutOpt(f->pCodeTable)) m_numEdit.SetInitNumEdit(9, 2, 1, 0, 0);
  else m_numEdit.SetInitNumEdit(9, 0, 0, 0, 0);
  *edit = &m_numEdit;
  return TRUE;
}

int CPackageJumunsBaseGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) {
  // A cancelled edit leaves frame and cell untouched.
  if (!cancelled && text != nullptr) ApplyEditedText(col, row, text);
  return TRUE;
}

int CPackageJumunsBaseGrid::OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) {
  return CBaseGridCtrl::OnEditContinue(oldCol, oldRow, newCol, newRow);
}

// Writes an edited cell back to its frame first and then redraws from it. Columns other than
// quantity and price are ignored.
void CPackageJumunsBaseGrid::ApplyEditedText(int col, LONG row, LPCSTR text) {
  ORDER_COMMONFRAME* f = FrameAt(row);
  if (f == nullptr) return;
  // The separators have to go before parsing: atoi stops at the first comma and would read "1,200"
  // as 1.
  const CString plain = ReConvComma(CString(text));
  if (col == GridCol(kColQty)) {
    const int qty = std::atoi(plain);
    // atoi also gives 0 for text that is no number, so an empty or unreadable entry keeps the old
    // quantity.
    if (qty == 0) return;
    f->nQty = qty;
    QuickSetText(col, row, ConvertDoubleToString(qty, 0, 1));
    RedrawCell(col, row);
  } else if (col == GridCol(kColPrice)) {
    const int price = BasketScaledPrice(std::atof(plain), PriceDecimals(f->pCodeTable));
    // Confirming an unchanged price only restores the cell's formatting. The order type must
    // survive here, since the lines below would reset it to 0.
    if (price == f->nPrice) {
      WritePrice(row);
      return;
    }
    f->nPrice = price;
    // A typed price moves the row to type 0, which counts as priced for both instrument groups. A
    // type without a price could not keep the new value.
    f->nPriceType = 0;
    WritePrice(row);
    WriteOrderType(row);
    RedrawRow(row);
  }
}

void CPackageJumunsBaseGrid::MarkRow(LONG row, BOOL bMark) {
  // Starts at -1 so that the row-number cell is coloured as well.
  for (int col = -1; col < GetNumberCols(); ++col) {
    if (bMark) QuickSetBackColor(col, row, kMarkBack);
    else QuickSetBackColor(col, row, BandColor(row));
  }
  if (bMark) {
    CString number;
    // Row index 2 shows "!3".
    number.Format("!%d", static_cast<int>(row + 1));
    QuickSetText(-1, row, number);
  }
  RedrawAll();
}

// ---- New orders ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPackageJumunGrid, CPackageJumunsBaseGrid)
  ON_MESSAGE(WM_PACKAGE_HEADER_MENU, &CPackageJumunGrid::OnHeaderMenu)
END_MESSAGE_MAP()

const LONG* CPackageJumunGrid::ColumnWidths() { return m_bHideAccount ? g_newHidden : g_newShown; }
const LONG* CPackageModifyJumunGrid::ColumnWidths() { return g_modify; }
const LONG* CPackageCancelJumunGrid::ColumnWidths() { return g_cancel; }

// The base set-up must run first: it registers the arrow cell type behind m_nArrowIndex and
// creates the columns. Arrows go only on headings that OnHeaderMenu answers, so a fixed basket
// gets none on the side.
void CPackageJumunGrid::OnSetup() {
  CPackageJumunsBaseGrid::OnSetup();
  if (!m_bEditable) return;
  for (Column c : {kColSide, kColPrice}) {
    if (c == kColSide && m_bFixed) continue;
    const int col = GridCol(c);
    QuickSetCellType(col, -1, m_nArrowIndex);
    QuickSetAlignment(col, -1, kCentre);
  }
}

void CPackageJumunGrid::SetGridData() {
  CPackageJumunsBaseGrid::SetGridData();
  const int side = GridCol(kColSide);
  if (side < 0 || GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const LONG rows = GetNumberRows();
  // When rows and heading are taller than the window, the side column gives up 17 pixels for the
  // vertical scroll bar. With 22-pixel rows and heading, 20 rows need 462 pixels, so a 400-pixel
  // client area triggers it.
  if (rows * GetRowHeight(0) + GetTH_Height() > rc.Height()) {
    const int width = GetColWidth(side) - 17;
    SetColWidth(side, width > 0 ? width : 0);
    RedrawAll();
  }
}

// The meaning of param depends on the message: a CStringList to fill at the start, the chosen
// index once selected. Returning FALSE at the start refuses a list for columns other than side and
// type.
int CPackageJumunGrid::OnCellTypeNotify(LONG, int col, LONG row, LONG msg, LONG_PTR param) {
  ORDER_COMMONFRAME* f = FrameAt(row);
  if (f == nullptr) return FALSE;
  const bool sideCol = col == GridCol(kColSide) && !m_bFixed;
  const bool typeCol = col == GridCol(kColType);
  if (msg == UGCT_DROPLISTSTART) {
    auto* lines = reinterpret_cast<CStringList*>(param);
    if (lines == nullptr || (!sideCol && !typeCol)) return FALSE;
    lines->RemoveAll();
    // Only the first two sides of the resource text are offered, so index 0 is buy and 1 is sell;
    // the selection code below relies on that order.
    const CString names = sideCol ? ResPiece(kStrSideList, 0) + "\n" + ResPiece(kStrSideList, 1) + "\n"
                                  : ListNames(BasketOrderTypeList(f->pCodeTable));
    AddGridCtrlComboBox(lines, names);
    return TRUE;
  }
  if (msg == UGCT_DROPLISTSELECT) return FALSE;  // the cells are written from the frame
  if (msg == UGCT_DROPLISTSELECTED) {
    const int index = static_cast<int>(param);
    if (sideCol) {
      // The choice flips the side within the frame's own pair, 0/1 or 4/6: kind 6 with index 0
      // becomes 4. Other kinds stay as they are, and the cell is rewritten from the frame either
      // way.
      if (f->nOrderKind == 0 || f->nOrderKind == 1) f->nOrderKind = index == 0 ? 0 : 1;
      else if (f->nOrderKind == 4 || f->nOrderKind == 6) f->nOrderKind = index == 0 ? 4 : 6;
      WriteSide(row);
      RedrawCell(col, row);
    } else if (typeCol) {
      SelectOrderType(row, index);
    }
    return TRUE;
  }
  return TRUE;
}

// The index refers to the same BasketOrderTypeList that filled the drop list, so both calls must
// see the same code table. An index without a code changes nothing.
void CPackageJumunGrid::SelectOrderType(LONG row, int nIndex) {
  ORDER_COMMONFRAME* f = FrameAt(row);
  if (f == nullptr) return;
  const int code = ListCode(BasketOrderTypeList(f->pCodeTable), nIndex);
  if (code < 0) return;
  f->nPriceType = code;
  // Futures and options types 3 and 6 carry no price; other instruments go by StockTypeHasPrice.
  const bool priced = IsFutOpt(f->pCodeTable) ? !(code == 3 || code == 6) : StockTypeHasPrice(code);
  if (!priced) {
    if (f->nPrice != 0) f->nPrice = 0;
  } else if (f->nPrice == 0 && f->pCodeTable != nullptr) {
    const int p = GetBasketPrice(f->pCodeTable->szCode, f->nOrderKind, kBasketCurrent);
    if (p != kBasketNoPrice) f->nPrice = p;
  }
  WritePrice(row);
  WriteOrderType(row);
  RedrawRow(row);
}

// Applies one heading menu command to all rows. Side commands keep each frame within its 0/1 or
// 4/6 pair and leave prices alone; price commands look up a price per row, so one command can give
// buy and sell rows different sides of the quote.
void CPackageJumunGrid::ApplyHeadingCommand(UINT nCommand) {
  const LONG rows = m_pFrames ? static_cast<LONG>(m_pFrames->GetSize()) : 0;
  if (nCommand == ID_PACKAGE_SIDE_BUY || nCommand == ID_PACKAGE_SIDE_SELL) {
    if (m_bFixed) return;
    const bool buy = nCommand == ID_PACKAGE_SIDE_BUY;
    for (LONG row = 0; row < rows; ++row) {
      ORDER_COMMONFRAME* f = FrameAt(row);
      if (f == nullptr) continue;
      if (f->nOrderKind == 0 || f->nOrderKind == 1) f->nOrderKind = buy ? 0 : 1;
      else if (f->nOrderKind == 4 || f->nOrderKind == 6) f->nOrderKind = buy ? 4 : 6;
      WriteSide(row);
    }
    // Cells are written per row but the column is repainted once, and only if the window exists.
    if (GetSafeHwnd()) RedrawCol(GridCol(kColSide));
    return;
  }
  int kind = 0;
  switch (nCommand) {
    case ID_PACKAGE_PRICE_UPPER: kind = kBasketUpper; break;
    case ID_PACKAGE_PRICE_OPPOSITE: kind = kBasketOpposite; break;
    case ID_PACKAGE_PRICE_CURRENT: kind = kBasketCurrent; break;
    case ID_PACKAGE_PRICE_SAME: kind = kBasketSameSide; break;
    case ID_PACKAGE_PRICE_LOWER: kind = kBasketLower; break;
    default: return;
  }
  for (LONG row = 0; row < rows; ++row) {
    ORDER_COMMONFRAME* f = FrameAt(row);
    if (f == nullptr || f->pCodeTable == nullptr) continue;
    const bool priced = IsFutOpt(f->pCodeTable) ? f->nPriceType != 3 : StockTypeHasPrice(f->nPriceType);
    if (priced) {
      const int p = GetBasketPrice(f->pCodeTable->szCode, f->nOrderKind, kind);
      // A row without a quote keeps its old price instead of taking the no-price marker.
      if (p != kBasketNoPrice) f->nPrice = p;
    } else {
      f->nPrice = 0;
    }
    WritePrice(row);
  }
  if (GetSafeHwnd()) RedrawCol(GridCol(kColPrice));
}

void CPackageJumunGrid::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int) {
  if (updn != 0 || rect == nullptr) return;  // on release
  RedrawCell(col, row);
  if (!m_bEditable) return;
  // Places the menu near the right edge of the heading. The point is in the heading window's
  // coordinates, so that window has to convert it to screen coordinates.
  CPoint pt(rect->right - 16, rect->bottom + GetTH_Height());
  m_CUGTopHdg->ClientToScreen(&pt);
  (void)point;
  SendMessage(WM_PACKAGE_HEADER_MENU, static_cast<WPARAM>(col), MAKELPARAM(pt.x, pt.y));
}

UINT CPackageJumunGrid::TrackHeadingMenu(CMenu* pPopup, POINT pt) {
  // TPM_RETURNCMD makes the call return the chosen command instead of posting WM_COMMAND; 0 means
  // the menu was closed without a choice.
  return static_cast<UINT>(pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
}

LRESULT CPackageJumunGrid::OnHeaderMenu(WPARAM wParam, LPARAM lParam) {
  const int col = static_cast<int>(wParam);
  int sub = -1;
  // Submenu 0 of the resource holds the side commands and submenu 1 the price commands. Other
  // headings have no menu and return 0.
  if (col == GridCol(kColSide) && !m_bFixed) sub = 0;
  else if (col == GridCol(kColPrice)) sub = 1;
  if (sub < 0) return 0;
  CMenu menu;
  if (!menu.LoadMenu(IDR_PACKAGE_HEADER_MENU)) return 0;
  CMenu* pPopup = menu.GetSubMenu(sub);
  if (pPopup == nullptr) return 0;
  // The halves are read as signed because screen coordinates can be negative on a monitor left of
  // or above the primary one: -200 travels as 65336 and comes back as -200.
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const UINT cmd = TrackHeadingMenu(pPopup, pt);
  if (cmd != 0) ApplyHeadingCommand(cmd);
  return 1;
}
