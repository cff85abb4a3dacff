// The texts the monitor's cells show for the codes of the report record and the strategy
// entry, and the small helpers the grids share.
#include <cstring>

#include "basekit/datetime.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "plotwindows/coderefs.h"
#include "signalmonitor/grids.h"
#include "symboltable/symboltable.h"

namespace {
constexpr UINT kSignalTypes = 61040;  // 买入|卖出平仓|卖出|买入平仓
constexpr UINT kStopSignals = 8411;
constexpr UINT kOrderKinds = 8412;
constexpr UINT kModes = 8020;
constexpr UINT kPriceKinds = 61000;
constexpr UINT kAutoModifyKind = 8065;
constexpr UINT kModifyPriceKinds = 8064;
constexpr UINT kStatusTexts = 8407;
constexpr UINT kModifyStates = 8405;
constexpr UINT kModifyKinds = 8406;
constexpr UINT kSignalTexts = 8410;
}  // namespace

namespace monitortext {

// strnlen stops at nWidth, so a fixed-width field filled to its last byte, with no terminator, is
// not read past its end. Trailing blanks go before the empty test, so an all-blank field also
// turns into sDash; a null sDash leaves it empty.
CString Field(const char* p, int nWidth, const char* sDash) {
  CString text(p, static_cast<int>(strnlen(p, static_cast<size_t>(nWidth))));
  text.TrimRight();
  if (text.IsEmpty() && sDash) text = sDash;
  return text;
}

CString Resource(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

// nIndex counts from 0, which is why callers whose codes start at 1 subtract one first.
CString Piece(UINT nID, int nIndex) { return ConvertStringTable(Resource(nID), nIndex); }

// Two code ranges map to two tables: 1 to 4 use pieces 0 to 3 of the first, 11 to 15 use pieces 0
// to 4 of the second, so 13 asks for piece 2. Codes in the gap from 5 to 10 give an empty text.
CString SignalType(int nType) {
  if (nType >= 1 && nType <= 4) return Piece(kSignalTypes, nType - 1);
  if (nType >= 11 && nType <= 15) return Piece(kStopSignals, nType - 11);
  return CString();
}

CString OrderKind(int nKind) { return nKind >= 1 && nKind <= 4 ? Piece(kOrderKinds, nKind - 1) : CString(); }

CString OrderMode(int nMode) { return nMode >= 0 && nMode <= 2 ? Piece(kModes, nMode + 1) : CString(); }

// The table order differs from the code order: 8 and 9 are swapped, and 12 to 22 move down by two
// to pieces 10 to 20. Code 11 shows a whole resource string of its own, and 10 has no text.
CString EntryPriceKind(int nKind) {
  if (nKind >= 0 && nKind <= 7) return Piece(kPriceKinds, nKind);
  if (nKind == 8) return Piece(kPriceKinds, 9);
  if (nKind == 9) return Piece(kPriceKinds, 8);
  if (nKind == 11) return Resource(kAutoModifyKind);
  if (nKind >= 12 && nKind <= 22) return Piece(kPriceKinds, nKind - 2);
  return CString();
}

// Codes 17 to 21 run backwards through the table, 17 giving piece 4 and 21 giving piece 0. With 0
// at piece 5 and 12 to 16 at pieces 6 to 10, no piece is used twice.
CString ModifyPriceKind(int nKind) {
  if (nKind == 0) return Piece(kModifyPriceKinds, 5);
  if (nKind >= 12 && nKind <= 16) return Piece(kModifyPriceKinds, nKind - 6);
  if (nKind >= 17 && nKind <= 21) return Piece(kModifyPriceKinds, 21 - nKind);
  return CString();
}

// nSignalType matters only for status 0, where an unknown type gives an empty text. An unlisted
// status, such as 7, gives a dash instead.
CString OrderStatus(int nStatus, int nSignalType) {
  switch (nStatus) {
    case 0:
      if (nSignalType == 1 || nSignalType == 4) return Piece(kSignalTexts, 0);
      if (nSignalType == 2 || nSignalType == 3) return Piece(kSignalTexts, 1);
      if ((nSignalType >= 11 && nSignalType <= 15) || nSignalType == 99) return Piece(kSignalTexts, 2);
      return CString();
    case 1: return Piece(kStatusTexts, 3);
    case 2: case 8: case 10: return Piece(kStatusTexts, 6);
    case 3: case 9: case 11: return Piece(kStatusTexts, 7);
    case 4: return Piece(kStatusTexts, 0);
    case 5: return Piece(kStatusTexts, 4);
    case 6: return Piece(kStatusTexts, 5);
    case 12: return Piece(kStatusTexts, 1);
    case 13: return Piece(kStatusTexts, 2);
    case 14: return Piece(kStatusTexts, 8);
    default: return "-";
  }
}

// A nonzero modify state wins and nStatus is then ignored: state 3 with status 5 shows piece 2 of
// the state table. Only state 0 falls through to the status.
CString ModifyText(int nModifyState, int nStatus) {
  if (nModifyState != 0)
    return nModifyState >= 1 && nModifyState <= 6 ? Piece(kModifyStates, nModifyState - 1) : CString("-");
  switch (nStatus) {
    case 5: case 8: case 9: return Piece(kModifyKinds, 1);
    case 7: return Piece(kModifyKinds, 2);
    case 6: case 10: case 11: return Piece(kModifyKinds, 0);
    default: return "-";
  }
}

CString SignalTime(double dTime) {
  CString text;
  text.Format("%02d:%02d:%02d", GetHourFromDateTime(dTime), GetMinuteFromDateTime(dTime), GetSecFromDateTime(dTime));
  return text;
}

CODE_TABLE* CodeTable(uint32_t nReference) { return ResolveChartCodeReference(nReference); }

CString ExchangeName(const char* pKey) {
  CString code, exchange;
  SeparateJongExchangeCode(pKey, code, exchange, 1);
  if (exchange.IsEmpty()) return CString();
  CString name = CCodeTableMan::GetExchangeName(exchange);
  name.Trim();
  return name;
}

// Copies at most nWidth bytes and adds neither terminator nor padding. A 5-byte text in a 9-byte
// field leaves the last 4 bytes as the block held them, so the block's earlier content matters.
void PutLinkText(void* pLinkInfo, int nOffset, const CString& text, int nWidth) {
  const int n = text.GetLength() < nWidth ? text.GetLength() : nWidth;
  std::memcpy(static_cast<char*>(pLinkInfo) + nOffset, text.GetString(), static_cast<size_t>(n));
}

// Overwrites the whole 32-bit word at offset 4 rather than adding bits, so callers must gather
// their flags before the call.
void SetLinkFlags(void* pLinkInfo, uint32_t nFlags) {
  std::memcpy(static_cast<char*>(pLinkInfo) + 4, &nFlags, sizeof nFlags);
}

// The exchange takes bytes 67 to 75 and the code follows directly from 76, so the widths passed
// here keep one from running into the other. Bit 1 is set on each call and bit 2 only with an
// account, giving 3 for both; a null pAccount leaves the account bytes untouched.
void PutLinkSymbolAndAccount(void* pLinkInfo, const char* pKey, const CString* pAccount) {
  CString code, exchange;
  SeparateJongExchangeCode(pKey, code, exchange, 1);
  uint32_t nFlags = 1;
  PutLinkText(pLinkInfo, 67, exchange, 9);
  PutLinkText(pLinkInfo, 76, code, 31);
  if (pAccount) {
    PutLinkText(pLinkInfo, 12, *pAccount, 15);
    nFlags |= 2;
  }
  SetLinkFlags(pLinkInfo, nFlags);
}

}  // namespace monitortext

// Rows alternate in blocks of nBand: with 3, rows 0 to 2 keep cBase, 3 to 5 get the fill colour
// and 6 to 8 are back to cBase. The nBand > 0 test must come first, as it prevents a modulo by
// zero.
COLORREF MonitorBandColor(const CUGGridSubBase& grid, LONG nRow, bool bFlag, COLORREF cBase) {
  const LONG nBand = grid.GetFillLineCount();
  if (bFlag && nBand > 0 && nRow % (2 * nBand) >= nBand) return grid.GetVirtualFillColor();
  return cBase;
}

// Needs an order number and an unfilled remainder: 10 ordered with 10 filled is refused whatever
// the status. A status missing from the list counts as changeable.
bool OrderCanChange(const char* pOrderNumber, int nQuantity, int nFilled, int nStatus) {
  if (strnlen(pOrderNumber, 13) == 0 || nQuantity - nFilled <= 0) return false;
  switch (nStatus) {
    case 2: case 3: case 5: case 7: case 12: case 13: case 14: return false;
    default: return true;
  }
}

// Tabs 1 and 2 never share a record, since 13 belongs to tab 1 alone. Statuses 0, 2, 3 and 7
// appear only under tab 0.
bool OrderTabAccepts(int nTab, const RISE_SIGNAL_INFO& record) {
  const int nStatus = record.Detail.Status;
  if (record.OrderMode == 0 || nStatus == 1) return false;
  switch (nTab) {
    case 0: return true;
    case 1: return nStatus == 13;
    case 2: return nStatus != 0 && nStatus != 2 && nStatus != 3 && nStatus != 7 && nStatus != 13;
    default: return false;
  }
}
