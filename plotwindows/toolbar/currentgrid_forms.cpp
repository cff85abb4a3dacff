// The two forms of the current-price grid: the home form over transaction 1004 and the
// terminal's quote and order-book pushes, the overseas form over transaction 11003 and its
// text records.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "greeks/calcsense.h"
#include "plotwindows/currentgrids.h"
#include "symboltable/symboltable.h"

using currentgrid::HomeRowLayout;
using currentgrid::OverseasLayout;

namespace {

// Two forms fill the row of the current-price grid, one from binary snapshot rows and tick or
// order-book structures, the other from fixed-position text records. The base class calls their
// overrides: it asks for the request, checks a reply's size before drawing it, and checks a push's
// kind, size and code before passing it on. Both forms keep the previous close in m_dPrevClose,
// against which later pushes are drawn. In both, instruments without a book lose the ask and bid
// columns, and open, high and low move two columns left.
constexpr UINT kFullTitles = 63089;
constexpr UINT kShortTitles = 63285;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Must agree with the kind for which the base's SetCodeTable chooses the short columns, or prices
// would land under the wrong headings.
constexpr char kNoBookKind = '5';

// Home form columns.
enum HomeColumn { kHomeName, kHomePrice, kHomeChange, kHomeRate, kHomeVolume, kHomeAsk, kHomeBid };
// Overseas form columns.
enum OverseasColumn { kGtsExchange, kGtsName, kGtsPrice, kGtsChange, kGtsRate, kGtsVolume, kGtsAsk, kGtsBid };

int32_t IntAt(const char* p, int nOffset) {
  // Copied byte by byte because an offset inside a packed row need not be aligned for an int32_t.
  int32_t v;
  std::memcpy(&v, p + nOffset, sizeof v);
  return v;
}

// The field is read by its length, as it has no terminator of its own between neighbouring fields.
double TextAt(const char* p, int nOffset, int nLength) {
  return ConvertTrimStrToDouble(const_cast<char*>(p + nOffset), nLength);
}

// The colour of a snapshot field's code, which the data server gives as the sign of the
// value against the reference price.
COLORREF CodeColour(char chCode) {
  int mark = 0;
  DWORD colour = 0;
  CBasicGridCtrl::GetSiseInfoToDrawInfo(chCode, mark, colour);
  return colour;
}

CString TrimmedName(const CODE_TABLE& record) {
  return FieldText(record.szName, sizeof record.szName, FieldTrim::TrailingWhiteSpace);
}

// Uses the same widths as FullCode in the base, since the base compares this result with a string
// built there.
CString PushCode(const char* pszMarket, const char* pszCode) {
  return CCodeTableMan::GetExtFullCode(pszMarket, 9, pszCode, 31);
}

}  // namespace

// ---- Home form -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartCurrentGridHTS, CChartCurrentGrid)

void CChartCurrentGridHTS::SetFullColumns() {
  // The weights add up to 10000, so 950 is 9.5 percent of the width. The ten columns are the seven
  // of HomeColumn followed by open, high and low.
  static const int kWeights[] = {1500, 950, 1000, 700, 1100, 950, 950, 950, 950, 950};
  SetColumns(kWeights, 10, kFullTitles, 1);
}

void CChartCurrentGridHTS::SetShortColumns() {
  // Eight columns: ask and bid are gone, and the weights still add up to 10000.
  static const int kWeights[] = {1800, 1250, 1200, 1000, 1300, 1150, 1150, 1150};
  SetColumns(kWeights, 8, kShortTitles, 1);
}

void CChartCurrentGridHTS::ClearCurrentData() {
  // The base clears only the texts, so the change mark, which is a bitmap, has to be removed here.
  // The row check covers a call made before the columns exist.
  if (GetNumberRows() > 0) QuickSetBitmap(kHomeChange, 0, nullptr);
  CChartCurrentGrid::ClearCurrentData();
}

int CChartCurrentGridHTS::RequestCurrentData() {
  if (m_pCodeTable == nullptr) return 0;
  char code[31];
  // The whole field is copied, padding included. The local buffer is enough because
  // SendSnapshotRequest returns only after the main window has handled the message.
  std::memcpy(code, m_pCodeTable->szCode, sizeof code);
  TR1004_INPUT body{1, code};
  return SendSnapshotRequest(1, currentgrid::kTrHomeSnapshot, &body);
}

// Home replies are matched by code alone and the market is ignored. Trailing blanks are cut here
// because RcvData has already cut them from the reply's code.
BOOL CChartCurrentGridHTS::IsReplyForInstrument(const char* pszReplyCode, const char*) {
  CString code(m_pCodeTable->szCode, static_cast<int>(strnlen(m_pCodeTable->szCode, sizeof m_pCodeTable->szCode)));
  code.TrimRight();
  return code.CompareNoCase(pszReplyCode) == 0;
}

// The body is a four-byte row count followed by the rows. Dividing the remaining length, rather
// than multiplying the count, keeps a huge count from overflowing: with room for one row, a count
// of 2 fails because 2 > 1. A count of 0 passes here and draws nothing later.
BOOL CChartCurrentGridHTS::HasWholeSnapshot(const char* pData, int nLength) {
  if (nLength < 4) return FALSE;
  const int32_t count = IntAt(pData, 0);
  return count >= 0 && count <= (nLength - 4) / HomeRowLayout::kSize;
}

void CChartCurrentGridHTS::DrawCurrentData(const char* pData, int) {
  // Anything but exactly one row leaves the row as it was cleared.
  if (m_pCodeTable == nullptr || IntAt(pData, 0) != 1) return;
  const char* row = pData + 4;
  // The row names its own instrument, so it is checked again apart from the tag in the reply's
  // header.
  if (strncasecmp(row + HomeRowLayout::kCode, m_pCodeTable->szCode, 31) != 0) return;
  const int d = Decimals();
  // The row carries prices as integers, and the instrument's decimals turn them into view prices.
  const double price = FieldPriceToViewPrice(IntAt(row, HomeRowLayout::kPrice), d);
  const double change = FieldPriceToViewPrice(IntAt(row, HomeRowLayout::kChange), d);
  const COLORREF changeColour = CodeColour(row[HomeRowLayout::kChangeColour]);
  // Kept for the order-book pushes, which are drawn against it.
  m_dPrevClose = CalcPrevClose(price, change);

  FillText(kHomeName, 0, TrimmedName(*m_pCodeTable), UG_ALIGNLEFT | UG_ALIGNVCENTER, kBlack);
  SetRightText(kHomePrice, CodeColour(row[HomeRowLayout::kPriceColour]), GetDisplayPriceString(price, d, 1));
  // The sign is dropped from the text because the mark and the colour show the direction.
  QuickSetText(kHomeChange, 0, ConvertDoubleToString(std::fabs(change), d, 1));
  DungrakMarkSetting(kHomeChange, 0, static_cast<int>(IntAt(row, HomeRowLayout::kSign)));
  QuickSetTextColor(kHomeChange, 0, changeColour);
  DrawDungrakRatio(kHomeRate, 0, changeColour, price, change, 2);
  FillText(kHomeVolume, 0, GetDisplayUnitString(IntAt(row, HomeRowLayout::kVolume), STRUNIT_HUNDRED_MILLION, 1),
           UG_ALIGNRIGHT | UG_ALIGNVCENTER, kBlack);
  int col = kHomeAsk;
  // Draws one price and steps to the next column. Each price is a four-byte integer with its
  // colour code in the byte straight after it, hence nValueAt + 4.
  auto priceCell = [&](int nValueAt) {
    const int32_t value = IntAt(row, nValueAt);
    QuickSetAlignment(col, 0, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    QuickSetTextColor(col, 0, CodeColour(row[nValueAt + 4]));
    QuickSetText(col, 0, GetDisplayPriceString(FieldPriceToViewPrice(value, d), d, 1));
    ++col;
  };
  // Skipping these two leaves col at kHomeAsk. Open, high and low therefore take columns 7, 8 and
  // 9 with a book, and 5, 6 and 7 without one.
  if (m_pCodeTable->cInstKind != kNoBookKind) {
    priceCell(HomeRowLayout::kAsk);
    priceCell(HomeRowLayout::kBid);
  }
  priceCell(HomeRowLayout::kOpen);
  priceCell(HomeRowLayout::kHigh);
  priceCell(HomeRowLayout::kLow);
  RedrawRow(0);
}

BOOL CChartCurrentGridHTS::IsQuotePush(int nKind) const { return nKind == TIV_PUSH_TICK || nKind == TIV_PUSH_FIRST_TICK; }
BOOL CChartCurrentGridHTS::IsHokaPush(int nKind) const { return nKind == TIV_PUSH_HOKA; }

// The body has to reach as far as pCodeTable; that member and whatever follows it are not counted
// in the required size.
int CChartCurrentGridHTS::PushBodySize(int nKind) const {
  return IsHokaPush(nKind) ? static_cast<int>(offsetof(RT_HOKA, pCodeTable))
                           : static_cast<int>(offsetof(RT_TICK, pCodeTable));
}

CString CChartCurrentGridHTS::PushFullCode(int nKind, const BYTE* pBody) const {
  // Each buffer is zeroed and one byte longer than what is copied, so a field that fills its full
  // width still ends in a zero.
  char market[10] = {}, code[32] = {};
  if (IsHokaPush(nKind)) {
    const auto* hoka = reinterpret_cast<const RT_HOKA*>(pBody);
    std::memcpy(market, hoka->szExchange, 9);
    std::memcpy(code, hoka->szCode, 31);
  } else {
    const auto* tick = reinterpret_cast<const RT_TICK*>(pBody);
    std::memcpy(market, tick->szExchange, 9);
    std::memcpy(code, tick->szCode, 31);
  }
  // Fields are blank-padded: the full code is compared with its blanks.
  for (char* p : {market, code}) {
    // Only trailing blanks are cut: "AB  " becomes "AB", blanks inside the code stay, and an
    // all-blank field becomes empty.
    for (int i = static_cast<int>(std::strlen(p)) - 1; i >= 0 && p[i] == ' '; --i) p[i] = 0;
  }
  return PushCode(market, code);
}

void CChartCurrentGridHTS::DrawRealTimeQuote(const BYTE* pBody) {
  const auto* tick = reinterpret_cast<const RT_TICK*>(pBody);
  const int d = Decimals();
  // Tick prices arrive as text with their value written out, so the decimals serve only for
  // display, unlike in the snapshot.
  const double price = TextAt(tick->szPrice, 0, sizeof tick->szPrice);
  const double change = TextAt(tick->szChange, 0, sizeof tick->szChange);
  const double rate = TextAt(tick->szRate, 0, sizeof tick->szRate);
  int mark = 0;
  DWORD colour = 0;
  GetSiseInfoToDrawInfo(tick->cSign, mark, colour);
  // Must be set before the open, high and low are drawn below, as they are drawn against it.
  m_dPrevClose = CalcPrevClose(price, change);
  SetRightText(kHomePrice, colour, GetDisplayPriceString(price, d, 1));
  DrawPrevDebiColumn(kHomeChange, 0, mark, colour, change, d);
  // The push brings its own rate, whereas the snapshot has it drawn from price and change.
  SetRightText(kHomeRate, colour, GetDisplayPriceString(std::fabs(rate), 2, 1));
  FillText(kHomeVolume, 0, GetDisplayUnitString(TextAt(tick->szVolume, 0, sizeof tick->szVolume), STRUNIT_HUNDRED_MILLION, 1),
           UG_ALIGNRIGHT | UG_ALIGNVCENTER, kBlack);
  // Gives column 5 without a book and 7 with one, the same places DrawCurrentData uses.
  // m_pRegistered is not null here because RcvAutoUpdateData has checked it.
  const int first = m_pRegistered->cInstKind == kNoBookKind ? kHomeAsk : kHomeAsk + 2;
  DrawOHLPriceColumn(first, 0, m_dPrevClose, TextAt(tick->szOpen, 0, sizeof tick->szOpen), d);
  DrawOHLPriceColumn(first + 1, 0, m_dPrevClose, TextAt(tick->szHigh, 0, sizeof tick->szHigh), d);
  DrawOHLPriceColumn(first + 2, 0, m_dPrevClose, TextAt(tick->szLow, 0, sizeof tick->szLow), d);
  // Only the cells this push changed are redrawn; the name, and ask and bid where they exist, are
  // left alone.
  for (int c = kHomePrice; c <= kHomeVolume; ++c) RedrawCell(c, 0);
  for (int c = first; c < first + 3; ++c) RedrawCell(c, 0);
}

void CChartCurrentGridHTS::DrawRealTimeHoka(const BYTE* pBody) {
  // Without a book, columns 5 and 6 hold open and high, which an order-book push would overwrite.
  if (m_pRegistered->cInstKind == kNoBookKind) return;
  const auto* hoka = reinterpret_cast<const RT_HOKA*>(pBody);
  const int d = Decimals();
  // Only the first level is shown. The previous close comes from the latest snapshot or tick, as
  // this push brings none of its own to the drawing.
  DrawTopHokaColumn(kHomeAsk, 0, m_dPrevClose, TextAt(hoka->level[0].szAsk, 0, sizeof hoka->level[0].szAsk), d);
  DrawTopHokaColumn(kHomeBid, 0, m_dPrevClose, TextAt(hoka->level[0].szBid, 0, sizeof hoka->level[0].szBid), d);
  RedrawCell(kHomeAsk, 0);
  RedrawCell(kHomeBid, 0);
}

// ---- Overseas form ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartCurrentGridGTS, CChartCurrentGrid)

void CChartCurrentGridGTS::SetFullColumns() {
  // Eleven columns, the eight of OverseasColumn followed by open, high and low, with weights
  // adding up to 10000. The exchange column exists here, so no title is skipped.
  static const int kWeights[] = {600, 1300, 950, 1000, 650, 1000, 900, 900, 900, 900, 900};
  SetColumns(kWeights, 11, kFullTitles, 0);
}

void CChartCurrentGridGTS::SetShortColumns() {
  // Nine columns, without ask and bid; the weights again add up to 10000.
  static const int kWeights[] = {600, 1300, 1200, 1100, 900, 1300, 1200, 1200, 1200};
  SetColumns(kWeights, 9, kShortTitles, 0);
}

void CChartCurrentGridGTS::ClearCurrentData() {
  // As in the home form, the mark's bitmap would outlast the base's clearing of the texts.
  if (GetNumberRows() > 0) QuickSetBitmap(kGtsChange, 0, nullptr);
  CChartCurrentGrid::ClearCurrentData();
}

int CChartCurrentGridGTS::RequestCurrentData() {
  if (m_pCodeTable == nullptr) return 0;
  CWnd* pMain = AfxGetMainWnd();
  // The request is one fixed text record: the mode in byte 0, the exchange in 1 to 4, the code in
  // 5 to 16 and the instrument kind in 17, which makes 1 + 4 + 12 + 1 = 18 bytes. It has no
  // terminator.
  char body[18];
  std::memset(body, ' ', sizeof body);
  body[0] = pMain != nullptr ? static_cast<char>(pMain->SendMessage(WM_TIV_GET_MODE_CODE)) : '0';
  std::memcpy(body + 1, m_pCodeTable->szExchangeId, 4);
  std::memcpy(body + 5, m_pCodeTable->szCode, 12);
  body[17] = m_pCodeTable->cInstKind;
  return SendSnapshotRequest(2, currentgrid::kTrOverseasSnapshot, body);
}

// The snapshot is a single record of fixed size, so a longer body is accepted and only a shorter
// one refused.
BOOL CChartCurrentGridGTS::HasWholeSnapshot(const char*, int nLength) {
  return nLength >= OverseasLayout::kSnapshotSize;
}

void CChartCurrentGridGTS::DrawCurrentData(const char* pData, int) {
  if (m_pCodeTable == nullptr) return;
  const int d = Decimals();
  const double price = TextAt(pData, OverseasLayout::kLast, OverseasLayout::kPriceLength);
  const double change = TextAt(pData, OverseasLayout::kChange, OverseasLayout::kPriceLength);
  // Comes before the ask, bid, open, high and low cells, which are all drawn against it, and stays
  // in use for the later pushes.
  m_dPrevClose = CalcPrevClose(price, change);
  int mark = 0;
  DWORD colour = 0;
  GetSiseInfoToDrawInfo(pData[OverseasLayout::kSign], mark, colour);

  CString exchange;
  // An exchange that is not found leaves the text empty, and the cell is then drawn blank.
  if (const auto* header = CCodeTableMan::GetGtsHeaderInfoByExchange(CString(m_pCodeTable->szExchangeId, 9).TrimRight())) {
    // The text is taken as 30 bytes starting 9 bytes into the header record, so it depends on that
    // record's layout.
    exchange = CString(reinterpret_cast<const char*>(header) + 9, 30);
    exchange.TrimRight();
  }
  FillText(kGtsExchange, 0, exchange, UG_ALIGNCENTER | UG_ALIGNVCENTER, kBlack);
  FillText(kGtsName, 0, TrimmedName(*m_pCodeTable), UG_ALIGNLEFT | UG_ALIGNVCENTER, kBlack);
  SetRightText(kGtsPrice, colour, GetDisplayPriceString(price, d, 1));
  DrawPrevDebiColumn(kGtsChange, 0, mark, colour, change, d);
  DrawDungrakRatio(kGtsRate, 0, colour, price, change, d);
  FillText(kGtsVolume, 0,
           GetDisplayUnitString(TextAt(pData, OverseasLayout::kVolume, OverseasLayout::kVolumeLength), STRUNIT_THOUSAND, 1),
           UG_ALIGNRIGHT | UG_ALIGNVCENTER, kBlack);
  // col moves on with each cell drawn: with a book, ask and bid take columns 6 and 7 and the rest
  // 8 to 10; without one, open, high and low take 6 to 8.
  int col = kGtsAsk;
  if (m_pCodeTable->cInstKind != kNoBookKind) {
    DrawTopHokaColumn(col++, 0, m_dPrevClose, TextAt(pData, OverseasLayout::kAsk, OverseasLayout::kPriceLength), d);
    DrawTopHokaColumn(col++, 0, m_dPrevClose, TextAt(pData, OverseasLayout::kBid, OverseasLayout::kPriceLength), d);
  }
  for (int at : {int(OverseasLayout::kOpen), int(OverseasLayout::kHigh), int(OverseasLayout::kLow)})
    DrawOHLPriceColumn(col++, 0, m_dPrevClose, TextAt(pData, at, OverseasLayout::kPriceLength), d);
  RedrawRow(0);
}

BOOL CChartCurrentGridGTS::IsQuotePush(int nKind) const { return nKind == currentgrid::kPushOverseasQuote; }
BOOL CChartCurrentGridGTS::IsHokaPush(int nKind) const { return nKind == currentgrid::kPushOverseasHoka; }

// These sizes are what the base demands before any offset into the record is read, so they must
// cover every field used below.
int CChartCurrentGridGTS::PushBodySize(int nKind) const {
  return IsHokaPush(nKind) ? OverseasLayout::kHokaSize : OverseasLayout::kQuoteSize;
}

// The kind is ignored and the quote offsets serve both pushes, which relies on the market and code
// standing at the same place in the order-book record.
CString CChartCurrentGridGTS::PushFullCode(int, const BYTE* pBody) const {
  char market[10] = {}, code[32] = {};
  std::memcpy(market, pBody + OverseasLayout::kQuoteMarket, 9);
  std::memcpy(code, pBody + OverseasLayout::kQuoteCode, 31);
  for (char* p : {market, code}) {
    for (int i = static_cast<int>(std::strlen(p)) - 1; i >= 0 && p[i] == ' '; --i) p[i] = 0;
  }
  return PushCode(market, code);
}

// m_dPrevClose is left unchanged, so open, high and low are drawn against the value from the
// snapshot.
void CChartCurrentGridGTS::DrawRealTimeQuote(const BYTE* pBody) {
  const auto* p = reinterpret_cast<const char*>(pBody);
  const int d = Decimals();
  const double price = TextAt(p, OverseasLayout::kQuoteLast, OverseasLayout::kPriceLength);
  const double change = TextAt(p, OverseasLayout::kQuoteChange, OverseasLayout::kPriceLength);
  int mark = 0;
  DWORD colour = 0;
  GetSiseInfoToDrawInfo(p[OverseasLayout::kQuoteSign], mark, colour);
  SetRightText(kGtsPrice, colour, GetDisplayPriceString(price, d, 1));
  DrawPrevDebiColumn(kGtsChange, 0, mark, colour, change, d);
  DrawDungrakRatio(kGtsRate, 0, colour, price, change, d);
  FillText(kGtsVolume, 0,
           GetDisplayUnitString(TextAt(p, OverseasLayout::kQuoteVolume, OverseasLayout::kVolumeLength), STRUNIT_THOUSAND, 1),
           UG_ALIGNRIGHT | UG_ALIGNVCENTER, kBlack);
  // The instrument kind is read from the record's first byte, not from the registered instrument
  // as in the home form. The result is column 6 without a book and 8 with one.
  const int first = p[0] == kNoBookKind ? kGtsAsk : kGtsAsk + 2;
  int col = first;
  for (int at : {int(OverseasLayout::kQuoteOpen), int(OverseasLayout::kQuoteHigh), int(OverseasLayout::kQuoteLow)})
    DrawOHLPriceColumn(col++, 0, m_dPrevClose, TextAt(p, at, OverseasLayout::kPriceLength), d);
  for (int c = kGtsPrice; c <= kGtsVolume; ++c) RedrawCell(c, 0);
  // col now stands one past the low column, so this redraws exactly the three cells just written.
  for (int c = first; c < col; ++c) RedrawCell(c, 0);
}

void CChartCurrentGridGTS::DrawRealTimeHoka(const BYTE* pBody) {
  const auto* p = reinterpret_cast<const char*>(pBody);
  // Without a book these columns hold open and high, so the push is dropped before it can replace
  // them.
  if (p[0] == kNoBookKind) return;
  const int d = Decimals();
  DrawTopHokaColumn(kGtsAsk, 0, m_dPrevClose, TextAt(p, OverseasLayout::kHokaAsk, OverseasLayout::kPriceLength), d);
  DrawTopHokaColumn(kGtsBid, 0, m_dPrevClose, TextAt(p, OverseasLayout::kHokaBid, OverseasLayout::kPriceLength), d);
  RedrawCell(kGtsAsk, 0);
  RedrawCell(kGtsBid, 0);
}
