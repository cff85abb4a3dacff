// MarketData and MarketDataFX: their shared symbol and periods, and each kind's attributes
// walked from its table.
#include <iterator>

#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

int Refuse(int nMessage) {
  AfxMessageBox(GetSpotMsg(nMessage), MB_OK);
  return 0;
}

using M = CBaseMarketData;

// The attributes of kind C before and after its own text: the symbol, then the periods.
#define MARKET_SYMBOL_ATTRIBUTES(C)                                                             \
  {"FullCode", &C::m_strItemCode, nullptr}, {"ItemName", &C::m_strItemName, nullptr},        \
      {"ShortCode", &C::m_strShortCode, nullptr}
#define MARKET_PERIOD_ATTRIBUTES(C)                                                             \
  {"PrevDay", nullptr, &C::m_bPrevDay}, {"PrevDayCount", nullptr, &C::m_nPrevDayCount},      \
      {"PrevWeek", nullptr, &C::m_bPrevWeek}, {"PrevWeekCount", nullptr, &C::m_nPrevWeekCount}, \
      {"PrevMonth", nullptr, &C::m_bPrevMonth}, {"PrevMonthCount", nullptr, &C::m_nPrevMonthCount}

}  // namespace

// ---- Both kinds --------------------------------------------------------------------------------

CBaseMarketData::CBaseMarketData(const char* lpszClassName) : CBaseObject(lpszClassName) {}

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

int CBaseMarketData::CheckProperty() {
  if (m_strItemCode.IsEmpty()) return Refuse(2);
  if (m_bPrevDay && m_nPrevDayCount <= 0) return Refuse(3);
  if (m_bPrevWeek && m_nPrevWeekCount <= 0) return Refuse(4);
  if (m_bPrevMonth && m_nPrevMonthCount <= 0) return Refuse(5);
  return 1;
}

int CBaseMarketData::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  int count = 0;
  const ATTRIBUTE* table = Attributes(count);
  for (int i = 0; i < count; ++i) {
    const ATTRIBUTE& a = table[i];
    if (a.pText != nullptr)
      this->*a.pText = xmlattr::Text(pElement, a.pszName);
    else
      this->*a.pNumber = xmlattr::Int(pElement, a.pszName, 0);
  }
  return 1;
}

IXMLDOMElementPtr CBaseMarketData::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  int count = 0;
  const ATTRIBUTE* table = Attributes(count);
  for (int i = 0; i < count; ++i) {
    const ATTRIBUTE& a = table[i];
    if (a.pText != nullptr)
      xmlattr::Set(element, a.pszName, this->*a.pText);
    else
      xmlattr::Set(element, a.pszName, this->*a.pNumber);
  }
  return element;
}

int CBaseMarketData::Compare(CBaseObject* pOther) {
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
  if (!CBaseMarketData::CheckProperty()) return 0;
  if (m_bInvestorDay && m_nInvestorDayCount <= 0) return Refuse(6);
  return 1;
}

const CBaseMarketData::ATTRIBUTE* CBaseStock::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      MARKET_SYMBOL_ATTRIBUTES(CBaseStock),
      {"ExchangeCode", static_cast<CString M::*>(&CBaseStock::m_strExchangeCode), nullptr},
      MARKET_PERIOD_ATTRIBUTES(CBaseStock),
      {"InvestorDay", nullptr, static_cast<int M::*>(&CBaseStock::m_bInvestorDay)},
      {"InvestorDayCount", nullptr, static_cast<int M::*>(&CBaseStock::m_nInvestorDayCount)},
  };
  nCount = static_cast<int>(std::size(kTable));
  return kTable;
}

// ---- MarketDataFX ------------------------------------------------------------------------------

CBaseFX::CBaseFX(const char* lpszClassName) : CBaseMarketData(lpszClassName) {}

const CBaseMarketData::ATTRIBUTE* CBaseFX::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      MARKET_SYMBOL_ATTRIBUTES(CBaseFX),
      {"FDM", static_cast<CString M::*>(&CBaseFX::m_strFDM), nullptr},
      MARKET_PERIOD_ATTRIBUTES(CBaseFX),
  };
  nCount = static_cast<int>(std::size(kTable));
  return kTable;
}

}  // namespace autoshared
