// MarketData and MarketDataFX.
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

int Refuse(int nMessage) {
  AfxMessageBox(GetSpotMsg(nMessage), MB_OK);
  return 0;
}

// The item code of a market data object of either kind; false for another class.
bool ItemCodeOf(CBaseObject* pObject, CString& code) {
  if (auto* stock = dynamic_cast<CBaseStock*>(pObject)) {
    code = stock->GetItemCode();
    return true;
  }
  if (auto* fx = dynamic_cast<CBaseFX*>(pObject)) {
    code = fx->GetItemCode();
    return true;
  }
  return false;
}

// The checks both kinds share; 0 with the message of the first that fails.
int CheckHistory(const CString& code, int day, int dayCount, int week, int weekCount, int month, int monthCount) {
  if (code.IsEmpty()) return Refuse(2);
  if (day && dayCount <= 0) return Refuse(3);
  if (week && weekCount <= 0) return Refuse(4);
  if (month && monthCount <= 0) return Refuse(5);
  return 1;
}

}  // namespace

// ---- MarketData --------------------------------------------------------------------------------

CBaseStock::CBaseStock(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseStock::CheckProperty() {
  if (!CheckHistory(m_strItemCode, m_bPrevDay, m_nPrevDayCount, m_bPrevWeek, m_nPrevWeekCount, m_bPrevMonth,
                    m_nPrevMonthCount))
    return 0;
  if (m_bInvestorDay && m_nInvestorDayCount <= 0) return Refuse(6);
  return 1;
}

int CBaseStock::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strItemCode = xmlattr::Text(pElement, "FullCode");
  m_strItemName = xmlattr::Text(pElement, "ItemName");
  m_strShortCode = xmlattr::Text(pElement, "ShortCode");
  m_strExchangeCode = xmlattr::Text(pElement, "ExchangeCode");
  m_bPrevDay = xmlattr::Int(pElement, "PrevDay", 0);
  m_nPrevDayCount = xmlattr::Int(pElement, "PrevDayCount", 0);
  m_bPrevWeek = xmlattr::Int(pElement, "PrevWeek", 0);
  m_nPrevWeekCount = xmlattr::Int(pElement, "PrevWeekCount", 0);
  m_bPrevMonth = xmlattr::Int(pElement, "PrevMonth", 0);
  m_nPrevMonthCount = xmlattr::Int(pElement, "PrevMonthCount", 0);
  m_bInvestorDay = xmlattr::Int(pElement, "InvestorDay", 0);
  m_nInvestorDayCount = xmlattr::Int(pElement, "InvestorDayCount", 0);
  return 1;
}

IXMLDOMElementPtr CBaseStock::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "FullCode", m_strItemCode);
  xmlattr::Set(element, "ItemName", m_strItemName);
  xmlattr::Set(element, "ShortCode", m_strShortCode);
  xmlattr::Set(element, "ExchangeCode", m_strExchangeCode);
  xmlattr::Set(element, "PrevDay", m_bPrevDay);
  xmlattr::Set(element, "PrevDayCount", m_nPrevDayCount);
  xmlattr::Set(element, "PrevWeek", m_bPrevWeek);
  xmlattr::Set(element, "PrevWeekCount", m_nPrevWeekCount);
  xmlattr::Set(element, "PrevMonth", m_bPrevMonth);
  xmlattr::Set(element, "PrevMonthCount", m_nPrevMonthCount);
  xmlattr::Set(element, "InvestorDay", m_bInvestorDay);
  xmlattr::Set(element, "InvestorDayCount", m_nInvestorDayCount);
  return element;
}

int CBaseStock::Compare(CBaseObject* pOther) {
  CString code;
  return ItemCodeOf(pOther, code) && code == m_strItemCode ? 1 : 0;
}

// ---- MarketDataFX ------------------------------------------------------------------------------

CBaseFX::CBaseFX(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseFX::CheckProperty() {
  return CheckHistory(m_strItemCode, m_bPrevDay, m_nPrevDayCount, m_bPrevWeek, m_nPrevWeekCount, m_bPrevMonth,
                      m_nPrevMonthCount);
}

int CBaseFX::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strItemCode = xmlattr::Text(pElement, "FullCode");
  m_strItemName = xmlattr::Text(pElement, "ItemName");
  m_strShortCode = xmlattr::Text(pElement, "ShortCode");
  m_strFDM = xmlattr::Text(pElement, "FDM");
  m_bPrevDay = xmlattr::Int(pElement, "PrevDay", 0);
  m_nPrevDayCount = xmlattr::Int(pElement, "PrevDayCount", 0);
  m_bPrevWeek = xmlattr::Int(pElement, "PrevWeek", 0);
  m_nPrevWeekCount = xmlattr::Int(pElement, "PrevWeekCount", 0);
  m_bPrevMonth = xmlattr::Int(pElement, "PrevMonth", 0);
  m_nPrevMonthCount = xmlattr::Int(pElement, "PrevMonthCount", 0);
  return 1;
}

IXMLDOMElementPtr CBaseFX::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "FullCode", m_strItemCode);
  xmlattr::Set(element, "ItemName", m_strItemName);
  xmlattr::Set(element, "ShortCode", m_strShortCode);
  xmlattr::Set(element, "FDM", m_strFDM);
  xmlattr::Set(element, "PrevDay", m_bPrevDay);
  xmlattr::Set(element, "PrevDayCount", m_nPrevDayCount);
  xmlattr::Set(element, "PrevWeek", m_bPrevWeek);
  xmlattr::Set(element, "PrevWeekCount", m_nPrevWeekCount);
  xmlattr::Set(element, "PrevMonth", m_bPrevMonth);
  xmlattr::Set(element, "PrevMonthCount", m_nPrevMonthCount);
  return element;
}

int CBaseFX::Compare(CBaseObject* pOther) {
  CString code;
  return ItemCodeOf(pOther, code) && code == m_strItemCode ? 1 : 0;
}

}  // namespace autoshared
