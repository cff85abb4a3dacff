// The ChartEx data object: series, reference series, indicators and the trading system.
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

using xmlattr::Double;
using xmlattr::Int;
using xmlattr::Set;
using xmlattr::Text;

void ShowFormatted(int nMessage, int a, int b, int c = 0, bool three = false) {
  CString text;
  if (three)
    text.Format(GetSpotMsg(nMessage), a, b, c);
  else
    text.Format(GetSpotMsg(nMessage), a, b);
  AfxMessageBox(text, MB_OK);
}

void DeleteVars(CPtrArray& vars) {
  for (INT_PTR i = vars.GetSize() - 1; i >= 0; --i) delete static_cast<VAR_INFO*>(vars[i]);
  vars.RemoveAll();
}

void ReadVars(const IXMLDOMElementPtr& parent, CPtrArray& vars) {
  xmlattr::ForEachChildElement(parent, [&vars](const IXMLDOMElementPtr& element) {
    auto* var = new VAR_INFO;
    vars.Add(var);
    var->strName = Text(element, "Name");
    var->strValue = Text(element, "Value");
  });
}

void WriteVars(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent, const CPtrArray& vars,
               LPCSTR lpszTag) {
  for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
    const auto* var = static_cast<const VAR_INFO*>(vars[i]);
    IXMLDOMElementPtr element = document->createElement(lpszTag);
    Set(element, "Name", var->strName);
    Set(element, "Value", var->strValue);
    parent->appendChild(element);
  }
}

// The reference records that are written and checked: from the first, at most ten, up to the
// first one not in use or without an item code.
int UsedReferences(const CPtrArray& references) {
  int n = 0;
  for (; n < references.GetSize() && n < CBaseChartEx::kMaxReferences; ++n) {
    const auto* ref = static_cast<const REFERENCE_INFO*>(references[n]);
    if (!ref->bUse || ref->strItemCode.IsEmpty()) break;
  }
  return n;
}

}  // namespace

INDICATOR_INFO::~INDICATOR_INFO() { DeleteVars(arVars); }

CBaseChartEx::CBaseChartEx(const char* lpszClassName) : CBaseObject(lpszClassName) {}

CBaseChartEx::~CBaseChartEx() {
  DeleteVars(m_arSystemVars);
  for (INT_PTR i = m_arReferences.GetSize() - 1; i >= 0; --i) delete static_cast<REFERENCE_INFO*>(m_arReferences[i]);
  for (INT_PTR i = m_arIndicators.GetSize() - 1; i >= 0; --i) delete static_cast<INDICATOR_INFO*>(m_arIndicators[i]);
}

int CBaseChartEx::CheckPeriod(int nData, int nKind, int nPeriod) {
  int upper = 0;
  switch (nKind) {
    case CHART_PERIOD_MINUTE_KIND: upper = 400; break;
    case CHART_PERIOD_SECOND_KIND: upper = 60; break;
    case CHART_PERIOD_TICK_KIND: upper = 1000; break;
    default: return 1;
  }
  if (nPeriod >= 1 && nPeriod <= upper) return 1;
  ShowFormatted(48, nData, 1, upper, true);
  return 0;
}

int CBaseChartEx::CheckProperty() {
  if (m_strItemCode.IsEmpty()) {
    AfxMessageBox(GetSpotMsg(11), MB_OK);
    return 0;
  }
  if (!CheckPeriod(1, m_nKind, m_nPeriod)) return 0;
  const int used = UsedReferences(m_arReferences);
  for (int i = 0; i < used; ++i) {
    const auto* ref = static_cast<const REFERENCE_INFO*>(m_arReferences[i]);
    if (!CheckPeriod(i + 2, ref->nKind, ref->nPeriod)) return 0;
    if (ref->nKind == CHART_PERIOD_TICK_KIND && ref->nPeriod < 10) {
      AfxMessageBox(GetSpotMsg(37), MB_OK);
      return 0;
    }
  }
  if (m_nKind == CHART_PERIOD_TICK_KIND && m_nPeriod <= 9 && used > 0) {
    AfxMessageBox(GetSpotMsg(37), MB_OK);
    return 0;
  }
  const STOP_INACTIVITY& inactivity = m_system.stopInactivity;
  if (inactivity.nFlag == 1 && (inactivity.nPeriod < 1 || inactivity.nPeriod > 150)) {
    ShowFormatted(52, 1, 150);
    return 0;
  }
  return 1;
}

IXMLDOMElementPtr CBaseChartEx::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  Set(element, "FullCode", m_strItemCode);
  Set(element, "ItemName", m_strItemName);
  Set(element, "ReqCount", m_nReqCount);
  Set(element, "Period", m_nPeriod);
  Set(element, "Kind", m_nKind);
  Set(element, "ReqCountType", m_nReqCountType);
  Set(element, "ModifiedStock", m_bModifiedStock);
  Set(element, "Gap", m_bGap);

  IXMLDOMElementPtr system = pDocument->createElement("System");
  if (!m_strSystemName.IsEmpty()) {
    const CHARTEX_SYSTEM_BLOCK& s = m_system;
    Set(system, "Use", m_bUseSystem);
    Set(system, "Name", m_strSystemName);
    Set(system, "Kind", m_nSystemKind);
    Set(system, "Pymiding", s.nPyramiding);
    Set(system, "MaxOpenentries", s.nMaxOpenEntries);
    Set(system, "MaxOpenContracts", s.nMaxOpenContracts);
    Set(system, "ContractsFlag", s.nContractsFlag);
    Set(system, "Contracts", s.nContracts);
    Set(system, "Capital", s.dCapital);
    Set(system, "UnitContracts", s.nUnitContracts);
    element->appendChild(system);

    IXMLDOMElementPtr vars = xmlattr::AppendElement(pDocument, system, "VarInfo");
    WriteVars(pDocument, vars, m_arSystemVars, "Var");

    IXMLDOMElementPtr cost = xmlattr::AppendElement(pDocument, system, "CostInfo");
    Set(cost, "EnterCommission", s.cost.dEnterCommission);
    Set(cost, "ExitCommission", s.cost.dExitCommission);
    Set(cost, "EnterSlippage", s.cost.dEnterSlippage);
    Set(cost, "ExitSlippage", s.cost.dExitSlippage);
    Set(cost, "CommissionMethod", s.cost.nCommissionMethod);
    Set(cost, "SplippageMethod", s.cost.nSlippageMethod);
    Set(cost, "MinCommissionFlag", s.cost.nMinCommissionFlag);
    Set(cost, "MinCommission", s.cost.dMinCommission);

    IXMLDOMElementPtr stop = pDocument->createElement("Stop");
    Set(stop, "StopTimeing", s.nStopTiming);
    Set(stop, "StopEndOfDay", s.nStopTimingEndOfDay);
    system->appendChild(stop);
    IXMLDOMElementPtr loss = xmlattr::AppendElement(pDocument, stop, "StopLoss");
    Set(loss, "Flag", s.stopLoss.nFlag);
    Set(loss, "Method", s.stopLoss.nMethod);
    Set(loss, "StopLossMaxLoss", s.stopLoss.dMaxLoss);
    Set(loss, "Color", s.stopLoss.nColor);
    IXMLDOMElementPtr trailing = xmlattr::AppendElement(pDocument, stop, "StopTrailing");
    Set(trailing, "Flag", s.stopTrailing.nFlag);
    Set(trailing, "Method", s.stopTrailing.nMethod);
    Set(trailing, "TrailingMethod", s.stopTrailing.nTrailingMethod);
    Set(trailing, "ProfitRisk", s.stopTrailing.dProfitRisk);
    Set(trailing, "Floor", s.stopTrailing.dFloor);
    Set(trailing, "Color", s.stopTrailing.nColor);
    IXMLDOMElementPtr target = xmlattr::AppendElement(pDocument, stop, "StopProfitTarget");
    Set(target, "Flag", s.stopProfitTarget.nFlag);
    Set(target, "Method", s.stopProfitTarget.nMethod);
    Set(target, "ProfitTarget", s.stopProfitTarget.dProfitTarget);
    Set(target, "Color", s.stopProfitTarget.nColor);
    IXMLDOMElementPtr inactivity = xmlattr::AppendElement(pDocument, stop, "Inactivity");
    Set(inactivity, "Flag", s.stopInactivity.nFlag);
    Set(inactivity, "Method", s.stopInactivity.nMethod);
    Set(inactivity, "Period", s.stopInactivity.nPeriod);
    Set(inactivity, "MinChange", s.stopInactivity.dMinChange);
    Set(inactivity, "Color", s.stopInactivity.nColor);
    IXMLDOMElementPtr endOfDay = xmlattr::AppendElement(pDocument, stop, "EndOfDay");
    Set(endOfDay, "Flag", s.stopEndOfDay.nFlag);
    Set(endOfDay, "Time", s.stopEndOfDay.nTime);
    Set(endOfDay, "Color", s.stopEndOfDay.nColor);
  }

  IXMLDOMElementPtr reference = pDocument->createElement("Reference");
  const int used = UsedReferences(m_arReferences);
  for (int i = 0; i < used; ++i) {
    const auto* ref = static_cast<const REFERENCE_INFO*>(m_arReferences[i]);
    IXMLDOMElementPtr info = xmlattr::AppendElement(pDocument, reference, "ReferenceInfo");
    Set(info, "FullCode", ref->strItemCode);
    Set(info, "ItemName", ref->strItemName);
    Set(info, "ReqCount", ref->nReqCount);
    Set(info, "Period", ref->nPeriod);
    Set(info, "Kind", ref->nKind);
    Set(info, "ReqCountType", ref->nReqCountType);
    Set(info, "ModifiedStock", ref->bModifiedStock);
    Set(info, "Gap", ref->bGap);
  }
  element->appendChild(reference);

  IXMLDOMElementPtr indicators = pDocument->createElement("Indicator");
  for (INT_PTR i = 0; i < m_arIndicators.GetSize(); ++i) {
    const auto* indicator = static_cast<const INDICATOR_INFO*>(m_arIndicators[i]);
    if (!indicator->bUse || indicator->strName.IsEmpty()) break;
    IXMLDOMElementPtr info = pDocument->createElement("IndicatorInfo");
    Set(info, "Name", indicator->strName);
    Set(info, "Kind", indicator->nKind);
    WriteVars(pDocument, info, indicator->arVars, "VarInfo");
    indicators->appendChild(info);
  }
  element->appendChild(indicators);
  return element;
}

int CBaseChartEx::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strItemCode = Text(pElement, "FullCode");
  m_strItemName = Text(pElement, "ItemName");
  m_nReqCount = Int(pElement, "ReqCount", 300);
  m_nPeriod = Int(pElement, "Period", 5);
  m_nKind = Int(pElement, "Kind", 2);
  m_nReqCountType = Int(pElement, "ReqCountType", 0);
  m_bModifiedStock = Int(pElement, "ModifiedStock", 0);
  m_bGap = Int(pElement, "Gap", 0);

  if (IXMLDOMElementPtr system = xmlattr::Child(pElement, "System")) {
    const CString name = Text(system, "Name");
    m_nSystemKind = Int(system, "Kind", 0);
    m_bUseSystem = Int(system, "Use", 0);
    if (!name.IsEmpty()) {
      CHARTEX_SYSTEM_BLOCK& s = m_system;
      m_strSystemName = Text(system, "Name");
      s.nPyramiding = Int(system, "Pymiding", -1);
      s.nMaxOpenEntries = Int(system, "MaxOpenentries", -1);
      s.nMaxOpenContracts = Int(system, "MaxOpenContracts", -1);
      s.nContractsFlag = Int(system, "ContractsFlag", -1);
      s.nContracts = Int(system, "Contracts", 0);
      s.dCapital = Double(system, "Capital", 0);
      s.nUnitContracts = Int(system, "UnitContracts", 0);
      ReadVars(xmlattr::RequiredChild(system, "VarInfo"), m_arSystemVars);
      IXMLDOMElementPtr cost = xmlattr::RequiredChild(system, "CostInfo");
      s.cost.dEnterCommission = Double(cost, "EnterCommission", 0);
      s.cost.dExitCommission = Double(cost, "ExitCommission", 0);
      s.cost.dEnterSlippage = Double(cost, "EnterSlippage", 0);
      s.cost.dExitSlippage = Double(cost, "ExitSlippage", 0);
      s.cost.nCommissionMethod = Int(cost, "CommissionMethod", 0);
      s.cost.nSlippageMethod = Int(cost, "SplippageMethod", 0);
      s.cost.nMinCommissionFlag = Int(cost, "MinCommissionFlag", 0);
      s.cost.dMinCommission = Double(cost, "MinCommission", 0);
      IXMLDOMElementPtr stop = xmlattr::RequiredChild(system, "Stop");
      s.nStopTiming = Int(stop, "StopTimeing", 0);
      s.nStopTimingEndOfDay = Int(stop, "StopEndOfDay", 0);
      IXMLDOMElementPtr loss = xmlattr::RequiredChild(stop, "StopLoss");
      s.stopLoss.nFlag = Int(loss, "Flag", 0);
      s.stopLoss.nMethod = Int(loss, "Method", 0);
      s.stopLoss.dMaxLoss = Double(loss, "StopLossMaxLoss", 0);
      s.stopLoss.nColor = Int(loss, "Color", 0);
      IXMLDOMElementPtr trailing = xmlattr::RequiredChild(stop, "StopTrailing");
      s.stopTrailing.nFlag = Int(trailing, "Flag", 0);
      s.stopTrailing.nMethod = Int(trailing, "Method", 0);
      s.stopTrailing.nTrailingMethod = Int(trailing, "TrailingMethod", 0);
      s.stopTrailing.dProfitRisk = Double(trailing, "ProfitRisk", 0);
      s.stopTrailing.dFloor = Double(trailing, "Floor", 0);
      s.stopTrailing.nColor = Int(trailing, "Color", 0);
      IXMLDOMElementPtr target = xmlattr::RequiredChild(stop, "StopProfitTarget");
      s.stopProfitTarget.nFlag = Int(target, "Flag", 0);
      s.stopProfitTarget.nMethod = Int(target, "Method", 0);
      s.stopProfitTarget.dProfitTarget = Double(target, "ProfitTarget", 0);
      s.stopProfitTarget.nColor = Int(target, "Color", 0);
      IXMLDOMElementPtr inactivity = xmlattr::RequiredChild(stop, "Inactivity");
      s.stopInactivity.nFlag = Int(inactivity, "Flag", 0);
      s.stopInactivity.nMethod = Int(inactivity, "Method", 0);
      s.stopInactivity.nPeriod = Int(inactivity, "Period", 0);
      s.stopInactivity.dMinChange = Double(inactivity, "MinChange", 0);
      s.stopInactivity.nColor = Int(inactivity, "Color", 0);
      IXMLDOMElementPtr endOfDay = xmlattr::RequiredChild(stop, "EndOfDay");
      s.stopEndOfDay.nFlag = Int(endOfDay, "Flag", 0);
      s.stopEndOfDay.nTime = Int(endOfDay, "Time", 0);
      s.stopEndOfDay.nColor = Int(endOfDay, "Color", 0);
    }
  }

  xmlattr::ForEachChildElement(xmlattr::RequiredChild(pElement, "Reference"), [this](const IXMLDOMElementPtr& info) {
    auto* ref = new REFERENCE_INFO;
    m_arReferences.Add(ref);
    ref->bUse = 1;
    ref->strItemCode = Text(info, "FullCode");
    ref->strItemName = Text(info, "ItemName");
    ref->nReqCount = Int(info, "ReqCount", 300);
    ref->nPeriod = Int(info, "Period", 5);
    ref->nKind = Int(info, "Kind", 2);
    ref->nReqCountType = Int(info, "ReqCountType", 0);
    ref->bModifiedStock = Int(info, "ModifiedStock", 0);
    ref->bGap = Int(info, "Gap", 0);
  });

  xmlattr::ForEachChildElement(xmlattr::RequiredChild(pElement, "Indicator"), [this](const IXMLDOMElementPtr& info) {
    auto* indicator = new INDICATOR_INFO;
    m_arIndicators.Add(indicator);
    indicator->bUse = 1;
    indicator->strName = Text(info, "Name");
    indicator->nKind = Int(info, "Kind", 0);
    ReadVars(info, indicator->arVars);
  });
  return 1;
}

}  // namespace autoshared
