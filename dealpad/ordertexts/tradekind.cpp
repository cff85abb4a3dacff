// The order-type table of the language resources.
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/ordertexts.h"

using namespace dealpad;

namespace {

bool IsFuturesMarket(char c) { return c == '4' || c == '6'; }
bool IsStockMarket(char c) { return c == '1' || c == '2' || c == '8' || c == '9'; }
constexpr char kTabMarket = 9;

}  // namespace

CTradeKind::CTradeKind()
    : m_strFutures(ResString(60776)),
      m_strStock(ResString(60775)),
      m_strPrice(ResString(60789)),
      m_strLimitMarket(ResString(60773)),
      m_strStock2(ResString(60772)),
      m_strPrice2(ResString(60788)),
      m_strConditions(ResString(60792)),
      m_strConditions2(ResString(60793)),
      m_strEcn(ResString(60787)),
      m_strStockConds(ResString(60784)),
      m_strPrice3(ResString(60400)) {}

CString CTradeKind::Line(const CString& strText, int n) {
  if (n < 0) return CString();
  int start = 0;
  for (int line = 0; line < n; ++line) {
    const int lineFeed = strText.Find('\n', start);
    if (lineFeed < 0) return CString();
    start = lineFeed + 1;
  }
  if (start >= strText.GetLength()) return CString();
  const int end = strText.Find('\n', start);
  return end < 0 ? strText.Mid(start) : strText.Mid(start, end - start);
}

CString CTradeKind::GetOrderPrice(int n) { return Line(m_strPrice, n); }

CString CTradeKind::GetTradeKindString(char cMarket, char cCondition, int n) {
  if (cMarket == kTabMarket) return Line(m_strEcn, n);
  if (cMarket == '1' || cMarket == '8') return Line(m_strStock, n);
  if (cMarket == '2' || cMarket == '9') return Line(m_strStock2, n);
  if (IsFuturesMarket(cMarket)) return Line(cCondition == '0' || cCondition == '2' ? m_strFutures : m_strLimitMarket, n);
  if (cMarket == '7') return Line(m_strFutures, n);
  return CString();
}

CString CTradeKind::GetTradeKind(char cMarket, char cCondition, CString strCode) {
  if (cMarket == kTabMarket) return m_strEcn;
  if (cMarket == '1' || cMarket == '8') return m_strStock;
  if (cMarket == '2' || cMarket == '9') return m_strStock2;
  if (IsFuturesMarket(cMarket) && cCondition == '1') return m_strLimitMarket;
  if (IsFuturesMarket(cMarket) || cMarket == '7')
    return GetFutureMemeGubunStringList(GetFutureMemeGubun(strCode), m_strFutures);
  return CString();
}

int CTradeKind::GetFutureMemeGubun(const char* lpszCode) {
  const CODE_TABLE* pCode = lpszCode ? CCodeTableMan::GetCodeRecord(lpszCode, 1) : nullptr;
  if (pCode == nullptr) return -1;
  return 1 + (MarketOrderAllowed(pCode) ? 2 : 0);
}

CString CTradeKind::GetFutureMemeGubunStringList(int nFlags, const char* lpszList) {
  CString out;
  if (nFlags < 0 || lpszList == nullptr) return out;
  const CString list(lpszList);
  for (int line = 0; line < 4; ++line)
    if (nFlags & (1 << line)) out += Line(list, line) + "\n";
  return out;
}

CString CTradeKind::GetCheGyulKind(char cMarket, char cCondition, char cVariant) {
  if (cCondition == '1' && IsFuturesMarket(cMarket)) return cVariant == 0 ? m_strConditions : m_strConditions2;
  return IsStockMarket(cMarket) ? m_strStockConds : CString();
}

CString CTradeKind::GetCheGyulString(char cMarket, char cCondition, int nType, int n) {
  if (cCondition == '1' && IsFuturesMarket(cMarket)) {
    if (nType == 0) return Line(m_strConditions, n);
    if (nType == 1) return Line(m_strConditions2, n);
    return CString();
  }
  if (IsStockMarket(cMarket) && (nType == 0 || nType == 1 || nType == 5)) return Line(m_strStockConds, n);
  return CString();
}
