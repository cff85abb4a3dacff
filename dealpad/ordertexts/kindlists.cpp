// The kind lists and the look-ups of a code's text in them.
#include "dealpad/ordertexts.h"

#include <string>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"

namespace dealpad {

const char kStockDealKinds[] =
    "지정가|0\n시장가|3\n조건부지정가|5\n최유리지정가|6\n최우선지정가|7\n지정가(IOC)|100\n시장가(IOC)|103\n"
    "최유리지정가(IOC)|106\n지정가(FOK)|200\n시장가(FOK)|203\n최유리지정가(FOK)|206\n장개시전시간외종가|61\n"
    "시간외종가|81\n";
const char kFuturesDealKinds[] =
    "지정가|0\n시장가|3\n조건부지정가|5\n최유리지정가|6\n최우선지정가|7\n지정가(IOC)|10\n시장가(IOC)|13\n"
    "최유리지정가(IOC)|16\n지정가(FOK)|20\n시장가(FOK)|23\n최유리지정가(FOK)|26\n장개시전시간외종가|61\n"
    "시간외종가|81\n";
const char kClass0DealKinds[] = "지정가|0\n조건부지정가|5\n지정가(IOC)|100\n지정가(FOK)|200\n장개시전시간외종가|61\n시간외종가|81\n";
const char kClass2DealKinds[] =
    "지정가|0\n시장가|3\n조건부지정가|5\n지정가(IOC)|100\n시장가(IOC)|103\n지정가(FOK)|200\n시장가(FOK)|203\n"
    "장개시전시간외종가|61\n시간외종가|81\n";
const char kClass3DealKinds[] =
    "지정가|0\n조건부지정가|5\n최유리지정가|6\n최우선지정가|7\n지정가(IOC)|100\n최유리지정가(IOC)|106\n"
    "지정가(FOK)|200\n최유리지정가(FOK)|206\n장개시전시간외종가|61\n시간외종가|81\n";
const char kAfterHoursDealKinds[] = "지정가|82\n";
const char kCreditSellDealKinds[] = "지정가|0\n시간외종가|81\n";
const char kLimitOnlyDealKinds[] = "지정가|0\n";
const char kFuturesNameList[] =
    "지정가|0\n" "시장가|3\n" "조건부지정가|5\n" "최유리지정가|6\n" "지정가(IOC)|10\n" "지정가(FOK)|20\n"
    "시장가(IOC)|13\n" "시장가(FOK)|23\n" "최유리지정가(IOC)|16\n" "최유리지정가(FOK)|26\n";
const char kQuantityKinds[] = "전부|2\n일부|1\n";
const char kPricePresets[] =
    "상한가|0\n매도5호가|6\n매도4호가|7\n매도3호가|8\n매도2호가|9\n매도1호가|10\n현재가|11\n매수1호가|12\n"
    "매수2호가|13\n매수3호가|14\n매수4호가|15\n매수5호가|16\n하한가|22\n";
const char kPricePresetsNoLimits[] =
    "매도5호가|6\n매도4호가|7\n매도3호가|8\n매도2호가|9\n매도1호가|10\n현재가|11\n매수1호가|12\n매수2호가|13\n"
    "매수3호가|14\n매수4호가|15\n매수5호가|16\n";
const char kNoPresetLine[] = "설정값 없음|-1\n";

namespace {
constexpr UINT IDS_EXCHANGE_DEAL_KINDS = 63473;
const char kAfterHoursSingleLine[] = "시간외단일가|82\n";
}  // namespace

CString ExchangeDealKinds() { return ResString(IDS_EXCHANGE_DEAL_KINDS); }

CString FindKindText(const char* lpszList, int nCode) {
  const std::string needle = "|" + std::to_string(nCode);
  const int at = FindAtCharStart(lpszList, needle.c_str());
  if (at < 0) return " ";
  int start = at;
  while (start > 0 && lpszList[start - 1] != '\n') --start;
  return CString(lpszList + start, at - start);
}

CString DealKindList(const CODE_TABLE* pCode, bool bBasket, bool bCredit, int nTradeKind, bool bOverTime) {
  if (pCode == nullptr) return bBasket ? kFuturesDealKinds : "";
  if (bCredit && nTradeKind == 1) return kCreditSellDealKinds;
  switch (MarketKind(pCode)) {
    case '1':
    case '8':
      return bOverTime ? kAfterHoursDealKinds : kStockDealKinds;
    case '2':
    case '9':
      if (bOverTime) return kAfterHoursDealKinds;
      switch (OrderClass(pCode)) {
        case '0': return kClass0DealKinds;
        case '1': return kStockDealKinds;
        case '2': return kClass2DealKinds;
        case '3': return kClass3DealKinds;
        default: return "";
      }
    case '4':
    case '6':
    case 'E':
    case 'S': {
      const CString list = ExchangeDealKinds();
      const CString exchange = FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces);
      if (!IsShanghaiType(exchange)) return list;
      const int lineFeed = list.Find('\n');
      return lineFeed < 0 ? list : list.Left(lineFeed + 1);
    }
    case 'L':
      return kLimitOnlyDealKinds;
    default:
      return "";
  }
}

}  // namespace dealpad

using namespace dealpad;

CString GetMemeGubunStr(int nCode, bool bStock) {
  return FindKindText(bStock ? kStockDealKinds : kFuturesNameList, nCode);
}

CString GetHogaTypeStrByHogaType(ORDERFRAME_KIND nOrderKind, HOKATYPE_KIND nPriceType) {
  if (nOrderKind >= ORDERKIND_BUY_OPEN && nOrderKind <= ORDERKIND_CANCEL)
    return FindKindText(ExchangeDealKinds(), nPriceType);
  const std::string list = std::string(kStockDealKinds) + kAfterHoursSingleLine;
  return FindKindText(list.c_str(), nPriceType);
}

CString GetHogaTypeOrderConditionString(int nCode, char cCondition) {
  const CString list = ExchangeDealKinds();
  CString text;
  const int at = FindAtCharStart(list, std::to_string(nCode).c_str());
  if (at > 0) {
    text = list.Left(at - 1);  // up to the bar before the digits
    const int lineFeed = text.ReverseFind('\n');
    if (lineFeed >= 0) text = text.Mid(lineFeed + 1);
  }
  if (nCode != HOKATYPE_LIMIT_IOC && nCode != HOKATYPE_LIMIT_FOK) {
    if (cCondition == '0') text += "(ROD)";
    else if (cCondition == '1') text += "(IOC)";
    else if (cCondition == '2') text += "(FOK)";
  }
  return text;
}

HOKATYPE_KIND GetTradeHogaType(int nCode) {
  switch (nCode) {
    case HOKATYPE_MARKET:
    case HOKATYPE_CONDITIONAL:
    case HOKATYPE_BEST:
    case HOKATYPE_PREOPEN_CLOSE:
    case HOKATYPE_AFTER_CLOSE:
    case HOKATYPE_AFTER_SINGLE:
      return static_cast<HOKATYPE_KIND>(nCode);
    default:
      return HOKATYPE_LIMIT;
  }
}
