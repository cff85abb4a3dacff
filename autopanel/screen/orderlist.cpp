// The order list pane: every order of the screen's strategies in three tabbed grids (all,
// filled, answered), brought up to date by the screen's trade notices.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "autopanel/screen.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "gateway/orderrecords.h"
#include "screen/spotlayout.h"
#include "symboltable/symboltable.h"
#include "widgetplus/layout.h"
#include "widgetplus/textwidth.h"

namespace orderlist {

enum : UINT {
  kHeadings = 60963,
  kClassTexts = 60964,
  kTabCaptions = 60965,
  kNoteTexts = 60966,
  kPlacedText = 60967,
  kAnswerTexts = 60968,
  kAboveLimit = 61005,
  kModifyCancel = 8404,
  kModeNames = 8020,
};
enum : UINT { kTabId = 1000, kAllId = 1001, kFilledId = 1002, kUnfilledId = 1003 };

struct Column {
  int nWidth;
  short nAlign;
};
// Width and alignment by grid column. The index is the same one that FillRow uses for its texts
// and FitColumns for the headings, so a column cannot be moved in one place alone.
constexpr Column kColumns[15] = {{36, 36}, {95, 33}, {78, 33}, {120, 33}, {80, 36}, {80, 36}, {80, 34}, {80, 34},
                                 {80, 34}, {80, 33}, {80, 34}, {80, 34}, {80, 34}, {80, 34}, {250, 33}};

// The original order number is a 13-character field of digits.
constexpr const char* kWidestOriginal = "0000000000000";

CString Field(const char* p, int nWidth) {
  CString text(p, static_cast<int>(strnlen(p, static_cast<size_t>(nWidth))));
  text.TrimRight();
  return text;
}

// Without a symbol, or with a character that is not a digit, prices are shown with 2 decimals.
int Decimals(const CODE_TABLE* pCode) {
  if (pCode == nullptr || pCode->cTickDecimals < '0' || pCode->cTickDecimals > '9') return 2;
  return pCode->cTickDecimals - '0';
}

// Compares as many characters as the row's account has, at most 15. Whatever follows in the
// answer's fixed-width field, such as padding, does not matter.
bool AccountMatches(const ORDER_LIST_ROW& row, const RCV_CONTRACT& answer) {
  const int length = row.strAccount.GetLength() < 15 ? row.strAccount.GetLength() : 15;
  return std::strncmp(row.strAccount, answer.szInvestorID, static_cast<size_t>(length)) == 0;
}

// The row's symbol first goes through GetFutureRecentFromLinkCode, since an order placed on a link
// code is answered under the contract it leads to. The records are then compared by address.
bool SymbolMatches(const ORDER_LIST_ROW& row, const RCV_CONTRACT& answer) {
  return row.pCode != nullptr && CCodeTableMan::GetFutureRecentFromLinkCode(row.pCode) == answer.pCodeTable;
}

}  // namespace orderlist

// ---- Grid -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COrderListGrid, CSpotBaseGrid)

void COrderListGrid::OnSetup() {
  CSpotBaseGrid::OnSetup();
  // FillRow needs this index to turn the action cell into a button, so the type is registered
  // before any row exists.
  m_nButtonIndex = AddCellType(&m_button);
  SetNumberCols(15, FALSE);
  SetMargin(3);
  for (int col = 0; col < 15; ++col) {
    SetColWidth(col, orderlist::kColumns[col].nWidth);
    QuickSetText(col, -1, spottext::Piece(orderlist::kHeadings, col));
  }
  // Must follow the loop, because FitColumns starts from the widths set there and only ever widens
  // them.
  FitColumns();
  LockColumns(5);
}

// A column narrower than its heading or than the widest text it holds is widened to show it
// whole in the grid's font: the action cell's two texts and the 13 digits of an original number.
void COrderListGrid::FitColumns() {
  CFont* pFont = m_GI != nullptr ? m_GI->m_defFont : nullptr;
  // Space for the margin on both sides and 4 pixels more: a margin of 3 gives 10.
  const int room = 2 * m_GI->m_margin + 4;
  for (int col = 0; col < GetNumberCols(); ++col) {
    CStringArray texts;
    texts.Add(spottext::Piece(orderlist::kHeadings, col));
    if (col == 0) {
      texts.Add(spottext::Resource(orderlist::kModifyCancel));
      texts.Add(spottext::Piece(orderlist::kModeNames, 1));
    } else if (col == 6) {
      texts.Add(orderlist::kWidestOriginal);
    }
    int need = 0;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
      if (!texts[i].IsEmpty()) need = std::max(need, wptext::TextWidth(this, pFont, texts[i]) + room);
    }
    if (need > GetColWidth(col)) SetColWidth(col, need);
  }
}

int COrderListGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  // Row -1 is the heading row, so the export begins with the column titles.
  startRow = -1;
  endRow = GetNumberRows();
  return 1;
}

// The record's address is kept as the parameter of the cell in column 0. This is the only link
// from a grid row to its order; a row number out of range gives null.
ORDER_LIST_ROW* COrderListGrid::RowAt(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  return reinterpret_cast<ORDER_LIST_ROW*>(cell.GetParam());
}

// Ties the grid row to the record and redraws its content from it. It can be called again after
// each change, and it does nothing for a null record or a row number out of range.
void COrderListGrid::FillRow(LONG nRow, ORDER_LIST_ROW* pRow) {
  if (pRow == nullptr || nRow < 0 || nRow >= GetNumberRows()) return;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pRow));
  // An order counts as answered once NotifyTrade has stored its order number. This decides both
  // the button and which columns are filled.
  const bool answered = !orderlist::Field(pRow->szOrderNumber, 21).IsEmpty();
  if (pRow->nApplyMode != 0) {
    cell.SetText(spottext::Resource(orderlist::kModifyCancel));
    // The cell works as a button only while the order is answered and still has open quantity;
    // otherwise the same text appears greyed in a plain cell.
    if (answered && pRow->nUnfilled > 0) {
      cell.SetCellType(m_nButtonIndex);
      cell.SetBackColor(0xE6E6E6);
      cell.SetTextColor(0x000000);
    } else {
      cell.SetCellType(0);
      cell.SetBackColor(0xFAFAFA);
      cell.SetTextColor(0xC0C0C0);
    }
  } else {
    cell.SetText(spottext::Piece(orderlist::kModeNames, 1));
    cell.SetCellType(0);
    cell.SetBackColor(0xFAFAFA);
    cell.SetTextColor(0xC0C0C0);
  }
  cell.SetAlignment(36);
  SetCell(0, nRow, &cell);

  // Dashes go into a copy, because AccountMatches compares the record's own account with the
  // server's.
  CString account = pRow->strAccount;
  InsertDash(account);
  const int decimals = orderlist::Decimals(pRow->pCode);
  CString texts[15];
  texts[1] = pRow->strStrategyName;
  texts[2] = account;
  if (pRow->pCode != nullptr) texts[3] = orderlist::Field(pRow->pCode->szName, 21);
  texts[4] = pRow->strTime;
  texts[5] = spottext::Piece(orderlist::kClassTexts, pRow->nOrderClass);
  texts[8] = ConvertDoubleToString(pRow->dPrice, decimals, 0);
  texts[10].Format("%d", pRow->nQuantity);
  texts[14] = pRow->strStatusText;
  if (answered) {
    texts[6] = orderlist::Field(pRow->szOriginalNumber, 13);
    texts[7] = orderlist::Field(pRow->szOrderNumber, 21);
    texts[9] = CString(pRow->szPriceType, 2).Trim();
    // Fill price and quantities are shown only after a fill notice (status 2). An answered order
    // without one shows dashes.
    if (pRow->nStatus == 2) {
      texts[11] = ConvertDoubleToString(pRow->dFillPrice, decimals, 0);
      texts[12].Format("%d", pRow->nFillCount);
      texts[13].Format("%d", pRow->nUnfilled);
    } else {
      texts[11] = texts[12] = texts[13] = "-";
    }
  }
  for (int col = 1; col < 15; ++col) {
    // Before the answer these columns have nothing to show, and their cells are left untouched.
    if (!answered && (col == 6 || col == 7 || col == 9 || col == 11 || col == 12 || col == 13)) continue;
    QuickSetText(col, nRow, texts[col]);
    QuickSetAlignment(col, nRow, orderlist::kColumns[col].nAlign);
  }
  if (GetSafeHwnd() != nullptr) RedrawRow(nRow);
}

// Finds the order by its record's address and refreshes it in place; if the grid does not hold it
// yet, it is added at the top. NotifyTrade can therefore call this for each grid without adding a
// row twice. An order without a symbol is never added.
void COrderListGrid::ShowRow(ORDER_LIST_ROW* pRow) {
  for (LONG row = GetNumberRows() - 1; row >= 0; --row)
    if (RowAt(row) == pRow) {
      FillRow(row, pRow);
      return;
    }
  if (pRow == nullptr || pRow->pCode == nullptr) return;
  // A grid that is still empty gets its first row by setting the row count; later rows are
  // inserted above the others.
  if (GetNumberRows() > 0)
    InsertRow(0);
  else
    SetNumberRows(1, FALSE);
  FillRow(0, pRow);
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

ORDERDLG_INFO COrderListGrid::DialogInfo(const ORDER_LIST_ROW& row) {
  ORDERDLG_INFO info{};
  std::strncpy(info.szAccount, row.strAccount, sizeof info.szAccount);
  info.pCodeTable = row.pCode;
  info.nQty = row.nQuantity;
  info.dPrice = row.dPrice;
  // The kind follows from direction and offset: '0' with '0' gives 4, '0' with another offset 7,
  // another direction with '0' gives 6, and neither '0' gives 5.
  if (row.cDirection == '0')
    info.nReplaceKind = row.cOffset == '0' ? 4 : 7;
  else
    info.nReplaceKind = row.cOffset == '0' ? 6 : 5;
  std::memcpy(info.szOrderRef, row.szOrderRef, sizeof info.szOrderRef);
  std::memcpy(info.szParentOrderNo, row.szOrderNumber, sizeof info.szParentOrderNo);
  info.cCondition[0] = '3';
  info.cCondition[1] = '1';
  info.nFrontID = row.nFrontID;
  info.nSessionID = row.nSessionID;
  // One byte less than the field is copied, so the zero from the initialisation remains as
  // terminator.
  std::memcpy(info.szBrokerID, row.szBrokerID, sizeof info.szBrokerID - 1);
  return info;
}

void COrderListGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CSpotBaseGrid::OnLClicked(col, row, updn, rect, point, processed);
  // Acts on the release of the button (updn 0) and only in the action column.
  if (updn != 0 || col != 0 || m_pScreen == nullptr) return;
  ORDER_LIST_ROW* item = RowAt(row);
  // The cell's look is not relied on: the conditions are tested again here, along with bPending,
  // which blocks a second request while one is still unanswered.
  if (item == nullptr || item->bPending || item->nUnfilled <= 0 || item->pCode == nullptr ||
      orderlist::Field(item->szOrderNumber, 21).IsEmpty())
    return;
  // The mouse capture left by the click must be given up before the modal dialog opens, or the
  // dialog would not get the mouse.
  if (GetCapture() != nullptr) ::ReleaseCapture();
  COrderDlg dialog(this, 4, DialogInfo(*item));
  dialog.PreInitScreenInfo(0, m_pScreen->m_nScreenTR, m_pScreen);
  if (dialog.DoModal() != IDOK) return;
  const ORDER_COMMONFRAME frame = dialog.GetResultOrderInfo();
  // The row takes over the new request's number, because FindAnswerRow looks for the answer by
  // this number.
  item->nNumber = dialog.GetResultOrderSeqNum();
  // For these two kinds the row shows the requested quantity and price at once, before any answer.
  // Other kinds leave both as they were.
  if (frame.nOrderKind == 3 || frame.nOrderKind == 9) {
    item->nOrderClass = 3;
    item->nQuantity = frame.nQty;
    double scale = 1;
    for (int i = orderlist::Decimals(item->pCode); i > 0; --i) scale *= 10;
    // The frame's price is a whole number scaled by the symbol's decimals: 12345 with 2 decimals
    // becomes 123.45.
    item->dPrice = frame.nPrice / scale;
  }
  // Stays set until NotifyTrade handles an answer, refusal or fill for this row.
  item->bPending = 1;
  FillRow(row, item);
}

// ---- Pane -------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COrderListWnd, CSplitterPageWnd)

BEGIN_MESSAGE_MAP(COrderListWnd, CSplitterPageWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &COrderListWnd::OnNotifyTradeMsg)
END_MESSAGE_MAP()

COrderListWnd::~COrderListWnd() { delete m_pTabs; }

int COrderListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSplitterPageWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pTabs = new CXTFlatManyColorTab;
  m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x800, CRect(0, 0, 0, 0), this,
                  orderlist::kTabId);
  m_pTabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()), TRUE);
  m_pTabs->SetBoxDrawMode(1);
  m_allGrid.CreateGrid(this, CRect(0, 0, 0, 0), orderlist::kAllId, "AllListGrid");
  m_filledGrid.CreateGrid(this, CRect(0, 0, 0, 0), orderlist::kFilledId, "ContractGrid");
  m_unfilledGrid.CreateGrid(this, CRect(0, 0, 0, 0), orderlist::kUnfilledId, "NotContractGrid");
  COrderListGrid* grids[] = {&m_allGrid, &m_filledGrid, &m_unfilledGrid};
  // Grids and caption pieces go by the same order, so the array and the caption resource must be
  // changed together.
  for (int i = 0; i < 3; ++i) m_pTabs->AddControl(spottext::Piece(orderlist::kTabCaptions, i), grids[i], -1, -1);
  m_pTabs->SendMessage(TCM_SETCURSEL, 0, 0);
  m_pTabs->ActivateView(&m_allGrid);
  return 0;
}

void COrderListWnd::OnSize(UINT nType, int cx, int cy) {
  CSplitterPageWnd::OnSize(nType, cx, cy);
  // A size message can come while there is no tab window yet, so both the pointer and the handle
  // are tested.
  if (m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr) m_pTabs->MoveWindow(0, 0, cx, cy);
}

void COrderListWnd::OnDestroy() {
  // The grid of all orders owns the records, since AddOrder puts each one there; the other two
  // hold the same addresses. So records are deleted through this grid alone, and then all three
  // are emptied so that no row keeps a dead address.
  for (LONG row = m_allGrid.GetNumberRows() - 1; row >= 0; --row) delete m_allGrid.RowAt(row);
  m_allGrid.SetNumberRows(0, FALSE);
  m_filledGrid.SetNumberRows(0, FALSE);
  m_unfilledGrid.SetNumberRows(0, FALSE);
  if (m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr) m_pTabs->DeleteAllViews(TRUE);
  CSplitterPageWnd::OnDestroy();
}

void COrderListWnd::SetScreen(CScreenBase* pScreen) {
  m_pScreen = pScreen;
  m_allGrid.m_pScreen = m_filledGrid.m_pScreen = m_unfilledGrid.m_pScreen = pScreen;
}

// Creates the record and puts it at the top of the full list only. The other two grids receive it
// later from NotifyTrade, once an answer or a fill arrives.
int COrderListWnd::AddOrder(const SPOT_ORDER_NOTE* pNote) {
  if (pNote == nullptr) return 0;
  auto* row = new ORDER_LIST_ROW;
  row->strStrategyName = pNote->strStrategyName;
  row->strAccount = pNote->strAccount;
  row->nApplyMode = pNote->nApplyMode;
  row->nOrderClass = pNote->nOrderClass;
  row->nQuantity = pNote->nQuantity;
  row->dPrice = pNote->dPrice;
  row->pCode = pNote->pCode;
  row->nNumber = pNote->nOrderNumber;
  row->nStatus = 0;
  // The order number decides the row's start: 0 and negative numbers each get their own note text
  // and await nothing, while a positive number marks an order whose answer is pending.
  if (row->nNumber == 0) {
    row->strStatusText = spottext::Piece(orderlist::kNoteTexts, 0);
    row->bPending = 0;
  } else if (row->nNumber < 0) {
    row->strStatusText = spottext::Piece(orderlist::kNoteTexts, 1);
    row->bPending = 0;
  } else {
    row->strStatusText = spottext::Piece(orderlist::kClassTexts, row->nOrderClass) + spottext::Resource(orderlist::kPlacedText);
    row->bPending = 1;
    if (row->pCode != nullptr && row->pCode->nMaxLimitOrderVolume < row->nQuantity) {
      row->strStatusText += spottext::Resource(orderlist::kAboveLimit);
      // Status -1 makes NotifyTrade keep this row's text and figures when an ordinary answer
      // arrives and clear just the pending mark.
      row->nStatus = -1;
    }
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  // The time column shows the local clock at the moment the row is made, not a time from the
  // server.
  localtime_r(&now, &local);
  row->strTime.Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  if (m_allGrid.GetNumberRows() > 0)
    m_allGrid.InsertRow(0);
  else
    m_allGrid.SetNumberRows(1, FALSE);
  m_allGrid.FillRow(0, row);
  if (m_allGrid.GetSafeHwnd() != nullptr) m_allGrid.RedrawAll();
  return 1;
}

// The request number must match in either case. With bNumberOnly that is enough, which is needed
// when pData holds no contract record; otherwise account and symbol must match too. The search
// runs from the top, so the newest matching row wins.
ORDER_LIST_ROW* COrderListWnd::FindAnswerRow(const TRADE_NOTIFY_HEADER* pHead, const char* pData, bool bNumberOnly) {
  const auto* answer = reinterpret_cast<const RCV_CONTRACT*>(pData);
  for (LONG r = 0; r < m_allGrid.GetNumberRows(); ++r) {
    ORDER_LIST_ROW* row = m_allGrid.RowAt(r);
    if (row == nullptr || row->nNumber != pHead->nOrderSeqNo) continue;
    if (bNumberOnly) return row;
    if (answer != nullptr && orderlist::AccountMatches(*row, *answer) && orderlist::SymbolMatches(*row, *answer)) return row;
  }
  return nullptr;
}

// Fills are matched by the server's order number, not by the request number. A row can be found
// this way only after its answer has stored szOrderNumber.
ORDER_LIST_ROW* COrderListWnd::FindFillRow(const char* pData) {
  const auto* fill = reinterpret_cast<const RCV_CONTRACT*>(pData);
  for (LONG r = 0; r < m_allGrid.GetNumberRows(); ++r) {
    ORDER_LIST_ROW* row = m_allGrid.RowAt(r);
    if (row != nullptr && std::strncmp(row->szOrderNumber, fill->szOrderSysID, 21) == 0 &&
        orderlist::AccountMatches(*row, *fill) && orderlist::SymbolMatches(*row, *fill))
      return row;
  }
  return nullptr;
}

LRESULT COrderListWnd::OnNotifyTradeMsg(WPARAM wParam, LPARAM lParam) {
  return NotifyTrade(reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam), reinterpret_cast<const char*>(lParam));
}

// Kinds 0 and 2098 are handled as answers to a request, 2099 as a fill. The return value is 1 when
// an answer or fill was applied, and 0 when the notice was ignored or reported an error.
LRESULT COrderListWnd::NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData) {
  if (m_pScreen == nullptr || pHead == nullptr) return 0;
  const int kind = pHead->nNoticeKind;
  if (kind == 0 || kind == 2098) {
    // Answers are taken only for this screen's own number. Fills below have no such test and are
    // matched by order number, account and symbol.
    if (static_cast<UINT>(pHead->nScreenTrNo) != m_pScreen->m_nScreenTR) return 0;
    // With an error result pData is a message text, not a contract record, so account and symbol
    // cannot be compared.
    const bool numberOnly = kind == 0 || pHead->nResult != 0;
    if (!numberOnly && pData == nullptr) return 0;
    ORDER_LIST_ROW* row = FindAnswerRow(pHead, pData, numberOnly);
    if (row == nullptr) return 0;
    if (pHead->nResult != 0) {
      row->nStatus = 1;
      // The text's length comes from the header, so no terminator is needed; a length that is not
      // positive gives an empty text.
      row->strStatusText = pData != nullptr ? CString(pData, pHead->nDataLen > 0 ? pHead->nDataLen : 0) : CString();
      row->strStatusText.TrimRight();
      row->bPending = 0;
      m_allGrid.ShowRow(row);
      return 0;
    }
    if (pData == nullptr) return 0;
    const auto* answer = reinterpret_cast<const RCV_CONTRACT*>(pData);
    const char a = answer->szAnswerCode[0], b = answer->szAnswerCode[1];
    const bool rejected = a == '1' && b == '4';
    // Both cases end here, before the order number and figures are copied. A row above the limit
    // keeps its text unless the answer is "14", which replaces the text and sets the open quantity
    // to 0.
    if (row->nStatus == -1 || rejected) {
      // A rejected order stays without open quantity.
      if (rejected) row->strStatusText = spottext::Piece(orderlist::kAnswerTexts, 2);
      row->bPending = 0;
      if (rejected) row->nUnfilled = 0;
      m_allGrid.ShowRow(row);
      return 1;
    }
    // "12" takes the open quantity from the traded-volume field. "13" subtracts that field and
    // stops at 0: 10 open and 4 reported leave 6, 3 open and 5 reported leave 0. Any other code
    // takes the answer's nVolume.
    if (a == '1' && b == '2') {
      row->strStatusText = spottext::Piece(orderlist::kAnswerTexts, 0);
      row->nUnfilled = answer->nTradedVolume;
    } else if (a == '1' && b == '3') {
      row->strStatusText = spottext::Piece(orderlist::kAnswerTexts, 1);
      row->nUnfilled = row->nUnfilled > answer->nTradedVolume ? row->nUnfilled - answer->nTradedVolume : 0;
    } else {
      row->strStatusText = spottext::Piece(orderlist::kAnswerTexts, 3);
      row->nUnfilled = answer->nVolume;
    }
    row->nStatus = 1;
    row->nQuantity = answer->nOrderVolume;
    row->dPrice = answer->dOrderPrice;
    // Must be stored before ShowRow: a non-empty number makes FillRow treat the order as answered,
    // and FindFillRow needs it to match later fills.
    std::memcpy(row->szOrderNumber, answer->szOrderSysID, 21);
    std::memcpy(row->szOriginalNumber, answer->szParentRef, 13);
    std::memcpy(row->szAnswerCopy, pData + 52, 10);
    std::memcpy(row->szOrderRef, answer->szOrderRef, 13);
    std::memcpy(row->szBrokerID, answer->szBrokerID, 10);
    // Direction and offset, like the references, broker and session above and below, are kept for
    // DialogInfo, which needs them for a later change or cancellation.
    row->cDirection = answer->cDirection;
    row->cOffset = answer->cOffsetFlag;
    row->nFrontID = answer->nFrontID;
    row->nSessionID = answer->nSessionID;
    row->cAnswerMark = pData[183];
    row->bPending = 0;
    m_allGrid.ShowRow(row);
    m_unfilledGrid.ShowRow(row);
    return 1;
  }
  if (kind == 2099 && pHead->nResult == 0 && pData != nullptr) {
    ORDER_LIST_ROW* row = FindFillRow(pData);
    if (row == nullptr) return 0;
    const auto* fill = reinterpret_cast<const RCV_CONTRACT*>(pData);
    // Piece 5 is used when the traded volume equals the order's quantity, and piece 4 when it
    // differs.
    row->strStatusText = spottext::Piece(orderlist::kAnswerTexts, row->nQuantity == fill->nTradedVolume ? 5 : 4);
    row->nStatus = 2;
    row->nFillCount = fill->nTradedVolume;
    row->dFillPrice = fill->dTradePrice;
    // The fill figures are replaced by each notice, not added up: an order of 10 with a traded
    // volume of 4 shows 4 filled and 6 open. Once this is 0 the action cell stops being a button.
    row->nUnfilled = row->nQuantity - fill->nTradedVolume;
    row->bPending = 0;
    m_allGrid.ShowRow(row);
    m_filledGrid.ShowRow(row);
    m_unfilledGrid.ShowRow(row);
    return 1;
  }
  return 0;
}

void COrderListWnd::SavePageSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& main) {
  m_allGrid.SaveColumnSetting(document, main);
  m_filledGrid.SaveColumnSetting(document, main);
  m_unfilledGrid.SaveColumnSetting(document, main);
}

// Reads the grids back from the element that SavePageSetting writes to, so a grid added to one
// method belongs in the other too.
void COrderListWnd::LoadPageSetting(const IXMLDOMElementPtr& main) {
  m_allGrid.LoadColumnSetting(main);
  m_filledGrid.LoadColumnSetting(main);
  m_unfilledGrid.LoadColumnSetting(main);
}
