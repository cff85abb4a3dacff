// MarketData and MarketDataFX: their shared symbol and periods, and each kind's attribute
// table (walked by CBaseObject).
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

// Returns 0 so that a check can show its message and fail in one statement.
int Refuse(int nMessage) {
  AfxMessageBox(GetSpotMsg(nMessage), MB_OK);
  return 0;
}

// The attributes of kind C before and after its own text: the symbol, then the periods.
#define MARKET_SYMBOL_ATTRIBUTES(C)                                                              \
  TextAttribute("FullCode", &C::m_strItemCode), TextAttribute("ItemName", &C::m_strItemName), \
      TextAttribute("ShortCode", &C::m_strShortCode)
// The class is a parameter so that the member pointers are formed for the concrete kind whose
// table is being built. The list ends without a comma; the table that uses it supplies one. Flag
// and count are separate entries, and CheckProperty ties them together.
#define MARKET_PERIOD_ATTRIBUTES(C)                                                                    \
  NumberAttribute("PrevDay", &C::m_bPrevDay), NumberAttribute("PrevDayCount", &C::m_nPrevDayCount),       \
      NumberAttribute("PrevWeek", &C::m_bPrevWeek), NumberAttribute("PrevWeekCount", &C::m_nPrevWeekCount), \
      NumberAttribute("PrevMonth", &C::m_bPrevMonth), NumberAttribute("PrevMonthCount", &C::m_nPrevMonthCount)

}  // namespace

// ---- Both kinds --------------------------------------------------------------------------------

CBaseMarketData::CBaseMarketData(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// Resets the symbol and the previous-period requests only. The object's name, class name and ID
// keep their values.
void CBaseMarketData::ClearRequests() {
  m_strItemCode = "";
  m_strItemName = "";
  m_strShortCode = "";
  m_bPrevDay = 0;
  m_nPrevDayCount = 0;
  m_bPrevWeek = 0;
  m_nPrevWeekCount = 0;
  m_bPrevMonth = 0;
  m_nPrevMonthCount = 0;
}

// The symbol is checked first, then day, week and month, and the first failure ends the check. A
// count matters only while its flag is set: flag 1 with count 0 is refused with message 3 for the
// day, but flag 0 with count 0 passes.
int CBaseMarketData::CheckProperty() {
  if (m_strItemCode.IsEmpty()) return Refuse(2);
  if (m_bPrevDay && m_nPrevDayCount <= 0) return Refuse(3);
  if (m_bPrevWeek && m_nPrevWeekCount <= 0) return Refuse(4);
  if (m_bPrevMonth && m_nPrevMonthCount <= 0) return Refuse(5);
  return 1;
}

int CBaseMarketData::Compare(CBaseObject* pOther) {
  // The cast gives null for a null pointer and for an object of another family, and both compare
  // as 0. It accepts either market kind, so a CBaseStock and a CBaseFX with the same item code
  // count as equal.
  const auto* other = dynamic_cast<CBaseMarketData*>(pOther);
  return other != nullptr && other->m_strItemCode == m_strItemCode ? 1 : 0;
}

// ---- MarketData --------------------------------------------------------------------------------

CBaseStock::CBaseStock(const char* lpszClassName) : CBaseMarketData(lpszClassName) {}

void CBaseStock::ClearRequests() {
  CBaseMarketData::ClearRequests();
  m_bInvestorDay = 0;
  m_nInvestorDayCount = 0;
}

int CBaseStock::CheckProperty() {
  // The base has already shown its message when it fails, so nothing more is shown here.
  if (!CBaseMarketData::CheckProperty()) return 0;
  if (m_bInvestorDay && m_nInvestorDayCount <= 0) return Refuse(6);
  return 1;
}

const CBaseObject::ATTRIBUTE* CBaseStock::Attributes(int& nCount) const {
  // Static because the pointer is handed to the loops in CBaseObject after this method has
  // returned. The order of the entries is the order in which the attributes are written.
  static const ATTRIBUTE kTable[] = {
      MARKET_SYMBOL_ATTRIBUTES(CBaseStock),
      TextAttribute("ExchangeCode", &CBaseStock::m_strExchangeCode),
      MARKET_PERIOD_ATTRIBUTES(CBaseStock),
      NumberAttribute("InvestorDay", &CBaseStock::m_bInvestorDay),
      NumberAttribute("InvestorDayCount", &CBaseStock::m_nInvestorDayCount),
  };
  return Table(kTable, nCount);
}

// ---- MarketDataFX ------------------------------------------------------------------------------

CBaseFX::CBaseFX(const char* lpszClassName) : CBaseMarketData(lpszClassName) {}

const CBaseObject::ATTRIBUTE* CBaseFX::Attributes(int& nCount) const {
  // Has the symbol and period entries of CBaseStock, with FDM in the place of ExchangeCode and no
  // investor entries.
  static const ATTRIBUTE kTable[] = {
      MARKET_SYMBOL_ATTRIBUTES(CBaseFX),
      TextAttribute("FDM", &CBaseFX::m_strFDM),
      MARKET_PERIOD_ATTRIBUTES(CBaseFX),
  };
  return Table(kTable, nCount);
}

}  // namespace autoshared
