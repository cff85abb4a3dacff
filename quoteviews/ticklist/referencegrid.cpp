// The tick list: pages of TR 1120, then the symbol's live trades on top.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../datagrid/fields.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "quoteviews/ticklist.h"
#include "tablekit/export.h"

using quoteviews::CopyPadded;
using quoteviews::FieldDigits;

namespace {

// The string resource with the column titles, separated by '|'. A column's kind is the index of
// its title in it.
constexpr UINT kColumnTitles = 62579;
constexpr int kTrTickList = 1120;
constexpr int kRowHeight = 22;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr short kThinRightBorder = 4;

CString Item(const CString& table, int index) {
  CString out;
  AfxExtractSubString(out, table, index, '|');
  return out;
}

// The number of a fixed-width field ("1,234.5", blanks, a sign); 0 when none.
double FieldNumber(const char* p, size_t n) {
  // Fields need not end in a zero, so the digits are copied here, without commas and blanks, for
  // strtod. At most 39 characters are kept.
  char buf[40];
  size_t k = 0;
  for (size_t i = 0; i < n && p[i] != '\0' && k + 1 < sizeof buf; ++i)
    if (p[i] != ',' && p[i] != ' ') buf[k++] = p[i];
  buf[k] = '\0';
  return std::strtod(buf, nullptr);
}

LONG Scaled(double value, int decimals) {
  // Turns a price into a whole number of its last decimal: 12.34 with 2 decimals gives 1234.
  // Rounding matters, because the product can lie just below the whole number and a plain cast
  // would lose one unit.
  for (int i = 0; i < decimals; ++i) value *= 10.0;
  return static_cast<LONG>(std::llround(value));
}

// A price text without its decimal point, blanks and grouping.
CString WithoutPoint(const char* p, size_t n) {
  CString out;
  for (size_t i = 0; i < n && p[i] != '\0'; ++i)
    if (p[i] != '.' && p[i] != ',' && p[i] != ' ') out += p[i];
  return out;
}

// Live prices are compared as whole numbers once the point is gone.
int ComparePrices(const CString& a, const CString& b) {
  // Both texts must have the same number of decimals, since the point is gone: "71.5" and "71.50"
  // would compare as 715 and 7150. An empty text counts as 0.
  const long long x = std::atoll(a), y = std::atoll(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

// Creation by class name goes through the default constructor, which leaves the grid without
// columns until InitGridInfo is called with some.
IMPLEMENT_DYNCREATE(CSiseReferGrid, CDataInfoBaseGrid)

BEGIN_MESSAGE_MAP(CSiseReferGrid, CDataInfoBaseGrid)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CSiseReferGrid::OnNotifyDataLoad)
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CSiseReferGrid::CSiseReferGrid() { InitGridInfo(0, CString(), 0, nullptr, 0, 0); }

CSiseReferGrid::~CSiseReferGrid() { delete[] m_pColKinds; }

// Copies the column kinds, so the caller's array may go away afterwards, and can be called again,
// as the old copy is released first. A count of 0 or a null array means no columns. The grid takes
// over the column count in OnSetup, so call this before the window is set up.
void CSiseReferGrid::InitGridInfo(int nAppendMode, CString, int nCount, const int* pKinds, int bHoldRealtime,
                                  int bTrimRows) {
  delete[] m_pColKinds;
  m_pColKinds = nullptr;
  m_nColCount = nCount > 0 && pKinds != nullptr ? nCount : 0;
  if (m_nColCount > 0) {
    m_pColKinds = new int[static_cast<size_t>(m_nColCount)];
    std::memcpy(m_pColKinds, pKinds, sizeof(int) * static_cast<size_t>(m_nColCount));
  }
  m_nAppendMode = nAppendMode;
  SetRealHold(bHoldRealtime);
  m_bTrimAllowed = bTrimRows;
  // Two flags: m_bTrimAllowed is the setting and m_bTrimActive the present state. Paging switches
  // the state off; a new symbol or a reload takes it back from the setting.
  m_bTrimActive = bTrimRows;
}

void CSiseReferGrid::OnSetup() {
  CDataInfoBaseGrid::OnSetup();
  SetHeaderDrawGridLine(3);
  SetNumberRows(0);
  SetVS_Width(16);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetPopMenu(1, 1);
  SetVirtualFill(1);
  SetUserSizingMode(0);
  SetCurrentCellMode(2);
  SetHighlightRow(1);
  SetMargin(1);
  // The column count has to be set before the titles, which are written column by column.
  SetNumberCols(m_nColCount);
  SettingHeaderTitle();
  ColResize();
}

void CSiseReferGrid::SettingHeaderTitle() {
  if (m_nColCount > 0) {
    CString table;
    table.LoadString(kColumnTitles);
    for (int c = 0; c < m_nColCount; ++c) {
      QuickSetAlignment(c, -1, kCentre);
      // Row -1 is the heading. Kinds {0, 1, 4} pick items 0, 1 and 4 of the table; an index past
      // its end gives an empty title.
      QuickSetText(c, -1, Item(table, m_pColKinds[c]));
    }
  }
  InitialGrid(0, -10);
}

void CSiseReferGrid::ReSetColTitle(CString strTable) {
  for (int c = 0; c < m_nColCount; ++c) {
    QuickSetAlignment(c, -1, kCentre);
    QuickSetText(c, -1, Item(strTable, m_pColKinds[c]));
  }
}

void CSiseReferGrid::BKFillRowColor() {
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, 0, GetVirtualFillColor());
}

// ---- Requests -------------------------------------------------------------------------

int CSiseReferGrid::RequestData(CString strCode) { return InquiryData(CCodeTableMan::GetCodeRecord(strCode, 1)); }

// Asks for one page of trades and returns 1 only when a request went out. A new symbol starts at
// the first page with an empty list; the same symbol continues from the key its last reply left.
// OnNotifyDataLoad receives the answer.
int CSiseReferGrid::InquiryData(CODE_TABLE* pCode) {
  if (pCode == nullptr) {
    SettingHeaderTitle();
    ColResize();
    RedrawAll();
    return 0;
  }
  // Only futures and options have tick lists; nothing is sent for others, so paging of the
  // current list is not held up by a reply that will never come.
  if (pCode->cInstKind != '4' && pCode->cInstKind != '6') {
    ColResize();
    return 0;
  }
  if (pCode != GetNowCode()) {
    m_bTrimActive = m_bTrimAllowed;
    m_cNextFlag = 'N';
    // The key belongs to the old symbol's list. Left in place, it would ask for the new symbol
    // from the middle.
    std::memset(m_szNextKey, 0, sizeof m_szNextKey);
    m_bReloadPending = 0;
    ResetGridCell();
    // Live trades of the old symbol must not land in the emptied list. RcvTimeData switches them
    // on again with the first page.
    if (GetAutoUpdateFlag()) SiseHokaAutoUpdateOFF();
    // The symbol asked for is the current one from now on, so that a second request for it
    // waits for the pending reply.
    SetIFCodeSelect(pCode);
  } else if (m_bRequestPending) {
    // A second request now would carry the same key, and the same page would be appended twice.
    return 0;
  }
  TICK_LIST_REQ body;
  CopyPadded(body.szExchange, sizeof body.szExchange, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  CopyPadded(body.szCode, sizeof body.szCode, pCode->szCode, sizeof pCode->szCode, '\0');
  // Four digits with no terminator; the field is text of fixed width.
  std::memcpy(body.szCount, "0050", 4);
  std::memcpy(body.szNextKey, m_szNextKey, sizeof body.szNextKey);
  body.cNextFlag = m_cNextFlag;
  ColResize();
  const HWND hMain = GetLiveMainHwnd();
  // Leaves before the pending flag is set, so a later attempt is not held up by a request that
  // never went out.
  if (hMain == nullptr) return 0;
  gateway::SendDataRequest(hMain, GetSafeHwnd(), kTrTickList, &body);
  m_bRequestPending = 1;
  return 1;
}

// Fetches the first page again after the link has come back. The old rows stay visible until the
// answer arrives, and RcvTimeData then replaces them.
int CSiseReferGrid::RefreshAfterDataLink() {
  CODE_TABLE* pCode = GetNowCode();
  if (pCode == nullptr) return 0;
  // A request out before the loss has no answer to come.
  m_bRequestPending = 0;
  m_cNextFlag = 'N';
  std::memset(m_szNextKey, 0, sizeof m_szNextKey);
  // Set before InquiryData, which clears it only for a change of symbol; here the symbol is the
  // current one, so it survives the call.
  m_bReloadPending = 1;
  const int sent = InquiryData(pCode);
  // If nothing was sent, the mark has to go, or the next ordinary page would wipe the list instead
  // of extending it.
  if (!sent) m_bReloadPending = 0;
  return sent;
}

// ---- Replies --------------------------------------------------------------------------

void CSiseReferGrid::ShowError(const char* lpszText) {
  CWnd* pMain = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return;
  // The main window names the screen that owns this grid and returns it as a pointer in the
  // message result. Without a main window or a screen the text is dropped silently.
  auto* pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  if (pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr)
    pScreen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                         reinterpret_cast<LPARAM>(lpszText));
}

LRESULT CSiseReferGrid::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  // Cleared before the checks below, so that an error or an empty reply also lets the next request
  // through.
  m_bRequestPending = 0;
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    // The message may fill its field without a terminator, so its length is bounded by the field.
    const CString text(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    ShowError(text);
    if (m_bReloadPending) {
      m_bReloadPending = 0;  // the trades held so far stay
      return 0;
    }
    InitialGrid(0, -10);
    RedrawAll();
    // With the list gone there is no price to compare with, so the direction starts over as well.
    m_strLastPrice.Empty();
    m_cLastDirection = '0';
    return 0;
  }
  const int length = static_cast<int>(wParam);
  char* body = reinterpret_cast<char*>(const_cast<DATA_RCVHEADER*>(head)) + sizeof(DATA_RCVHEADER);
  // The length is tested first, so that the comparison does not read past a short body. Four
  // leading zero bytes mean a reply without a list.
  if (length >= 4 && std::memcmp(body, "\0\0\0\0", 4) != 0 && head->nTrCode == kTrTickList)
    RcvTimeData(body, length);
  return 0;
}

void CSiseReferGrid::RcvTimeData(void* pBody, int nLength) {
  if (pBody == nullptr || nLength < static_cast<int>(sizeof(TICK_LIST_REPLY))) return;
  const auto* reply = static_cast<const TICK_LIST_REPLY*>(pBody);
  CString code = FieldText(reply->szCode, sizeof reply->szCode, FieldTrim::TrailingSpaces);
  code.TrimRight();
  CODE_TABLE* pCode = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
  const long long claimed = FieldDigits(reply->szCount, sizeof reply->szCount);
  if (pCode == nullptr && claimed < 0) return;
  // A reply for the symbol shown before the last choice is late: it would take the list and
  // its live trades back to that symbol.
  if (const CODE_TABLE* pNow = GetNowCode(); pNow != nullptr && pCode != pNow) {
    const CString now = FieldText(pNow->szCode, sizeof pNow->szCode, FieldTrim::TrailingSpaces);
    if (code.CompareNoCase(now) != 0 && code.CompareNoCase(CCodeTableMan::GetLatestCode(now)) != 0) return;
  }
  SetIFCodeSelect(pCode);
  if (m_bReloadPending) {
    // The trades missed while the link was down are in this page: it starts the list anew.
    m_bReloadPending = 0;
    m_bTrimActive = m_bTrimAllowed;
    m_bRowsTrimmed = 0;
    ResetGridCell();
  }
  m_cNextFlag = reply->cNextFlag;
  std::memcpy(m_szNextKey, reply->szNextKey, sizeof reply->szNextKey);
  // m_szNextKey needs one byte more than the reply's field for this terminator.
  m_szNextKey[sizeof reply->szNextKey] = '\0';

  // The server's count is not trusted past the rows the body holds.
  const long long held = (nLength - static_cast<long long>(sizeof(TICK_LIST_REPLY))) / sizeof(TICK_ROW);
  // A claim of 50 with room for 30 whole rows gives 30; part of a row at the end is dropped by the
  // division. A negative claim for a known symbol adds no rows, but the paging key above is still
  // taken.
  const LONG count = static_cast<LONG>(claimed < held ? claimed : held);
  const auto* rows = reinterpret_cast<const TICK_ROW*>(static_cast<const char*>(pBody) + sizeof(TICK_LIST_REPLY));

  EnableUpdate(0);
  // Read after a reload has emptied the list, so a reloaded page counts as a first page.
  const LONG before = GetNumberRows();
  const bool wasEmpty = before == 0;
  if (count > 0) GridRowAppend(before + count, 1);
  for (LONG i = 0; i < count; ++i) {
    if (wasEmpty && i == 0) {
      // The top row of the first page is the starting point for live trades, whose direction comes
      // from comparing them with the price before.
      m_strLastPrice = WithoutPoint(rows[0].szPrice, sizeof rows[0].szPrice);
      m_cLastDirection = rows[0].cDirection;
    }
    WritePageRow(before + i, rows[i]);
  }
  if (wasEmpty && pCode != nullptr) {
    char full[32] = {};
    CopyPadded(full, 31, pCode->szCode, sizeof pCode->szCode, '\0');
    // Live updates start with the first page, even one without rows, and not earlier: a live row
    // already in the list would make that page look like a later one. Further pages leave the
    // registration alone.
    SetAutoUpdateSet(full);
  }
  EnableUpdate(1);
  ColResize();
  Invalidate();
}

void CSiseReferGrid::WritePageRow(LONG row, const TICK_ROW& tick) {
  const int d = GetDecimalPlace();
  const double change = FieldNumber(tick.szChange, sizeof tick.szChange);
  for (int c = 0; c < m_nColCount; ++c) {
    switch (m_pColKinds[c]) {
      case 0:
        WriteTime(c, row, static_cast<ULONG>(FieldDigits(tick.szTime, sizeof tick.szTime)));
        break;
      case 1:
        // The change goes in next to the price, scaled by the same decimals. With 2 decimals, a
        // price of 12.34 and a change of -0.05 are passed as 1234 and -5.
        WritePrice(c, row, Scaled(FieldNumber(tick.szPrice, sizeof tick.szPrice), d), Scaled(change, d), d);
        break;
      case 2:
        // The mark is set as the cell's bitmap. MakeExcelTexts later reads the direction of the
        // change from it.
        DungrakMarkSetting(c, row, tick.cMark);
        WritePrice(c, row, const_cast<char*>(tick.szChange), sizeof tick.szChange, tick.cMark, CString());
        break;
      case 3:
        // The rate is written without its sign and the change goes along as the direction: -1.25
        // becomes 125 with 2 decimals. The export puts the minus back from the text colour.
        WritePrice(c, row, Scaled(std::fabs(FieldNumber(tick.szRate, sizeof tick.szRate)), 2), Scaled(change, d), 2);
        break;
      case 4:
        WriteChegVol(c, row, static_cast<LONG>(FieldDigits(tick.szTickVolume, sizeof tick.szTickVolume)),
                     tick.cDirection);
        break;
      case 5:
        WriteVol(c, row, static_cast<ULONG>(FieldDigits(tick.szVolume, sizeof tick.szVolume)));
        break;
      default:
        QuickSetText(c, row, "0");
        QuickSetAlignment(c, row, kRight);
        break;
    }
    if (c + 1 < m_nColCount) QuickSetBorder(c, row, kThinRightBorder);
  }
}

// ---- Real time ------------------------------------------------------------------------

void CSiseReferGrid::UpdateSiseCTP(RT_TICK* pTick) {
  if (pTick == nullptr) return;
  EnableUpdate(0);
  // In mode 0 each trade gets a new row on top. In the other modes the trade overwrites row 0 and
  // the list does not grow.
  if (m_nAppendMode == 0) {
    UpdateInsertRow();
    CUGCell cell;
    GetCell(0, 0, &cell);
    cell.SetParam(static_cast<LONG_PTR>(FieldDigits(pTick->szTime, sizeof pTick->szTime)));
    SetCell(0, 0, &cell);
  }
  const char mark = pTick->cSign;
  for (int c = 0; c < m_nColCount; ++c) {
    switch (m_pColKinds[c]) {
      case 0:
        WriteTime(c, 0, static_cast<ULONG>(FieldDigits(pTick->szTime, sizeof pTick->szTime)));
        break;
      case 1:
        WritePrice(c, 0, pTick->szPrice, sizeof pTick->szPrice, mark, CString());
        break;
      case 2:
        DungrakMarkSetting(c, 0, mark);
        WritePrice(c, 0, pTick->szChange, sizeof pTick->szChange, mark, CString());
        break;
      case 3:
        WritePrice(c, 0, pTick->szRate, sizeof pTick->szRate, mark, CString());
        break;
      case 4: {
        const CString price = WithoutPoint(pTick->szPrice, sizeof pTick->szPrice);
        const int cmp = ComparePrices(price, m_strLastPrice);
        // An unchanged price keeps the previous direction. After 71100 with '1', another 71100
        // stays '1', and 71090 then gives '0'.
        const char direction = cmp > 0 ? '1' : cmp < 0 ? '0' : m_cLastDirection;
        // Last price and direction move on in this column alone, so a grid without kind 4 does not
        // track them.
        m_strLastPrice = price;
        m_cLastDirection = direction;
        WriteChegVol(c, 0, static_cast<LONG>(FieldDigits(pTick->szTickVolume, sizeof pTick->szTickVolume)),
                     direction);
        break;
      }
      case 5:
        WritePrice(c, 0, pTick->szVolume, sizeof pTick->szVolume, 0, CString());
        break;
      default:
        break;
    }
    if (c + 1 < m_nColCount) QuickSetBorder(c, 0, kThinRightBorder);
  }
  // One row per trade is enough, because a trade adds at most one. After the user has paged,
  // trimming is off; otherwise live trades would eat the fetched rows from the bottom.
  if (m_bTrimAllowed && m_bTrimActive && GetNumberRows() > TICKLIST_LIVE_CAP) {
    DeleteRow(GetNumberRows() - 1);
    m_bRowsTrimmed = 1;
  }
  EnableUpdate(1);
  RedrawRow(0);
  ColResize();
}

// ---- Paging ---------------------------------------------------------------------------

bool CSiseReferGrid::NearEnd() {
  if (m_CUGVScroll == nullptr || m_CUGVScroll->GetSafeHwnd() == nullptr) return false;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!m_CUGVScroll->GetScrollInfo(&si, SIF_ALL)) return false;
  // True within the last two pages: with nMax 199 and nPage 20 from position 160 on. A list
  // shorter than two pages gives a negative limit and so counts as near its end. The cast keeps
  // the arithmetic signed; without it that limit would wrap to a huge number.
  return si.nPos > si.nMax - 2 * static_cast<int>(si.nPage);
}

void CSiseReferGrid::PageOnScroll(UINT nCode) {
  // Acts on the end of a scroll and not on each step of a drag, so one movement asks for at most
  // one page.
  if (PagingWanted() && nCode == SB_ENDSCROLL && NearEnd()) {
    // Must be off before the older rows arrive, or the next live trade could start cutting them.
    m_bTrimActive = 0;
    InquiryData(GetNowCode());
  }
}

void CSiseReferGrid::OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar) {
  PageOnScroll(nCode);
  CDataInfoBaseGrid::OnVScroll(nCode, nPos, pBar);
}

BOOL CSiseReferGrid::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL result = CWnd::OnMouseWheel(nFlags, zDelta, pt);
  // A wheel turn brings no end-of-scroll notice of its own, so one is passed on here to let
  // PageOnScroll check the position.
  if (PagingWanted()) OnVScroll(SB_ENDSCROLL, 0, m_CUGVScroll);
  return result;
}

// ---- Sizing and cells -----------------------------------------------------------------

void CSiseReferGrid::ColResize() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // This sizes rows, not columns. The pixels left over are dealt out one per row from the top
  // visible row: a height of 450 leaves 10, so ten rows become 23 high and no gap remains below.
  // It works because the heading is as high as a row.
  int extra = client.Height() % kRowHeight;
  const LONG rows = GetNumberRows();
  // Runs on past the visible rows, which puts rows enlarged by an earlier call back to the normal
  // height.
  for (LONG r = GetTopRow(); r < rows; ++r) {
    SetRowHeight(r, extra > 0 ? kRowHeight + 1 : kRowHeight);
    if (extra > 0) --extra;
  }
}

void CSiseReferGrid::ResetGridCell() {
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  const LONG band = GetFillLineCount();
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    // Restores the banded background: with a band of 5, rows 0 to 4 get the cell colour, 5 to 9
    // the fill colour, and so on. The band must not be 0, as it is a divisor.
    const COLORREF back = (r % (2 * band)) < band ? k.clrGridCellBack : GetVirtualFillColor();
    for (int c = GetNumberCols() - 1; c >= 0; --c) {
      QuickSetTextColor(c, r, k.clrTextSteady);
      QuickSetBackColor(c, r, back);
      QuickSetText(c, r, "");
      QuickSetBitmap(c, r, nullptr);
    }
  }
  SetNumberRows(0, FALSE);
}

// ---- Export ---------------------------------------------------------------------------

void CSiseReferGrid::MakeExcelTexts(int firstCol, int lastCol, LONG firstRow, LONG lastRow, CExcelTextTable& table) {
  // The last row and column are not included: rows 0 to 10 give ten. A first row of -1 takes the
  // heading along.
  const LONG rows = lastRow > firstRow ? lastRow - firstRow : 0;
  const int cols = lastCol > firstCol ? lastCol - firstCol : 0;
  table.Reset(rows, cols);
  const COLORREF fall = TIV_AFX_DATA::GetData().clrTextDown;
  CBitmap* limitDown = GetStaticBitmap(QUOTE_MARK_LIMITDOWN);
  CBitmap* down = GetStaticBitmap(QUOTE_MARK_DOWN);
  CUGCell cell;
  for (LONG r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int col = firstCol + c;
      const LONG row = firstRow + r;
      GetCell(col, row, &cell);
      CString text = cell.GetText();
      // Columns outside the configured ones get kind -1, so their text goes out unchanged.
      const int kind = col >= 0 && col < m_nColCount ? m_pColKinds[col] : -1;
      if (row >= 0 && kind == 2) {
        CBitmap* mark = cell.GetBitmap();
        // The sign of a change is in its bitmap and not in its text, so falling marks become a
        // minus here. The bitmaps are compared by address. The heading row is left out by the test
        // on row.
        if (mark != nullptr && (mark == limitDown || mark == down)) text = "-" + text;
      } else if (row >= 0 && kind == 3 && cell.GetTextColor() == fall) {
        text = "-" + text;
      }
      table.At(r, c) = text;
    }
  }
}

void CSiseReferGrid::MakeExcel_Data(int firstCol, int lastCol, LONG firstRow, LONG lastRow, COleSafeArray& array) {
  CExcelTextTable table;
  MakeExcelTexts(firstCol, lastCol, firstRow, lastRow, table);
  TivFillExcelArray(table, array, nullptr);
}

// The dispatch pointer is not used; this form passes its range on to the one above.
void CSiseReferGrid::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                    COleSafeArray& array) {
  MakeExcel_Data(startCol, endCol, startRow, endRow, array);
}
