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

// Format cannot check its arguments, so the choice of two or three numbers must match the
// placeholders of the message. c is used only when three is true.
void ShowFormatted(int nMessage, int a, int b, int c = 0, bool three = false) {
  CString text;
  if (three)
    text.Format(GetSpotMsg(nMessage), a, b, c);
  else
    text.Format(GetSpotMsg(nMessage), a, b);
  AfxMessageBox(text, MB_OK);
}

// CPtrArray holds bare pointers and never deletes them. The cast back to VAR_INFO is needed for
// its strings to be destroyed, and emptying the array keeps the dead pointers from being used
// again.
void DeleteVars(CPtrArray& vars) {
  for (INT_PTR i = vars.GetSize() - 1; i >= 0; --i) delete static_cast<VAR_INFO*>(vars[i]);
  vars.RemoveAll();
}

void ReadVars(const IXMLDOMElementPtr& parent, CPtrArray& vars) {
  xmlattr::ForEachChildElement(parent, [&vars](const IXMLDOMElementPtr& element) {
    auto* var = new VAR_INFO;
    // The record joins the array before its fields are read, so if reading throws, the array's
    // owner still frees it.
    vars.Add(var);
    var->strName = Text(element, "Name");
    var->strValue = Text(element, "Value");
  });
}

// The system's variables are written as "Var" and an indicator's as "VarInfo". ReadVars does not
// look at the tag, so one reader serves both.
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
    // The first gap ends the count: with the third record switched off the answer is 2, even when
    // the fourth is complete. CheckProperty and SaveObject both rely on this count, so a record
    // that is not checked is not saved either.
    if (!ref->bUse || ref->strItemCode.IsEmpty()) break;
  }
  return n;
}

// The two directions of the saved attributes. Each attribute is named once, with its default,
// in the walks below, which the writer follows to save and the reader to load.
struct Writer {
  // New elements are created through this document, so it must be the one that holds the parent
  // element.
  IXMLDOMDocument2Ptr document;
  IXMLDOMElementPtr Element(const IXMLDOMElementPtr& parent, LPCSTR name) const {
    return xmlattr::AppendElement(document, parent, name);
  }
  void Text(const IXMLDOMElementPtr& e, LPCSTR name, const CString& value) const { Set(e, name, value); }
  // The last parameter takes the default that the shared walks pass for the reader. It is ignored
  // here, so a value equal to its default is still written.
  void Number(const IXMLDOMElementPtr& e, LPCSTR name, const int& value, int = 0) const { Set(e, name, value); }
  void Number(const IXMLDOMElementPtr& e, LPCSTR name, const double& value, int = 0) const { Set(e, name, value); }
};

// Offers the same member names as Writer, so one template walk compiles for both. The fields are
// taken by non-const reference, and the field's own type, int or double, picks the Number
// overload.
struct Reader {
  IXMLDOMElementPtr Element(const IXMLDOMElementPtr& parent, LPCSTR name) const {
    // Writer creates this child, while here it has to exist already. An element added to a walk
    // therefore becomes a requirement for documents saved earlier.
    return xmlattr::RequiredChild(parent, name);
  }
  void Text(const IXMLDOMElementPtr& e, LPCSTR name, CString& value) const { value = xmlattr::Text(e, name); }
  void Number(const IXMLDOMElementPtr& e, LPCSTR name, int& value, int nDefault = 0) const {
    value = xmlattr::Int(e, name, nDefault);
  }
  void Number(const IXMLDOMElementPtr& e, LPCSTR name, double& value, int nDefault = 0) const {
    value = xmlattr::Double(e, name, nDefault);
  }
};

// The attributes of a series, the chart's own (Data1) or a reference's.
template <class Io>
void SeriesAttributes(const Io& io, const IXMLDOMElementPtr& e, CHART_SERIES& series) {
  // The names are the saved format: after a rename, documents already written would no longer
  // supply the value. The numbers 300, 5 and 2 are defaults for loading only.
  io.Text(e, "FullCode", series.strItemCode);
  io.Text(e, "ItemName", series.strItemName);
  io.Number(e, "ReqCount", series.nReqCount, 300);
  io.Number(e, "Period", series.nPeriod, 5);
  io.Number(e, "Kind", series.nKind, 2);
  io.Number(e, "ReqCountType", series.nReqCountType);
  io.Number(e, "ModifiedStock", series.bModifiedStock);
  io.Number(e, "Gap", series.bGap);
}

// The system's trade sizes, attributes of the System element.
template <class Io>
void TradeSizeAttributes(const Io& io, const IXMLDOMElementPtr& system, CHARTEX_SYSTEM_BLOCK& s) {
  // The first four are read with -1 as default, so an absent setting can be told from a stored 0.
  // The other three fall back to 0.
  io.Number(system, "Pymiding", s.nPyramiding, -1);
  io.Number(system, "MaxOpenentries", s.nMaxOpenEntries, -1);
  io.Number(system, "MaxOpenContracts", s.nMaxOpenContracts, -1);
  io.Number(system, "ContractsFlag", s.nContractsFlag, -1);
  io.Number(system, "Contracts", s.nContracts);
  io.Number(system, "Capital", s.dCapital);
  io.Number(system, "UnitContracts", s.nUnitContracts);
}

// The system's costs and stops, the CostInfo and Stop elements after its variables.
template <class Io>
void CostAndStopAttributes(const Io& io, const IXMLDOMElementPtr& system, CHARTEX_SYSTEM_BLOCK& s) {
  // When saving, each Element call appends at once, so the order of these calls is the order of
  // the elements in the document.
  const IXMLDOMElementPtr cost = io.Element(system, "CostInfo");
  io.Number(cost, "EnterCommission", s.cost.dEnterCommission);
  io.Number(cost, "ExitCommission", s.cost.dExitCommission);
  io.Number(cost, "EnterSlippage", s.cost.dEnterSlippage);
  io.Number(cost, "ExitSlippage", s.cost.dExitSlippage);
  io.Number(cost, "CommissionMethod", s.cost.nCommissionMethod);
  io.Number(cost, "SplippageMethod", s.cost.nSlippageMethod);
  io.Number(cost, "MinCommissionFlag", s.cost.nMinCommissionFlag);
  io.Number(cost, "MinCommission", s.cost.dMinCommission);

  const IXMLDOMElementPtr stop = io.Element(system, "Stop");
  io.Number(stop, "StopTimeing", s.nStopTiming);
  io.Number(stop, "StopEndOfDay", s.nStopTimingEndOfDay);
  // Each stop has its own child element under Stop, which is why names such as Flag, Method and
  // Color can repeat without clashing.
  const IXMLDOMElementPtr loss = io.Element(stop, "StopLoss");
  io.Number(loss, "Flag", s.stopLoss.nFlag);
  io.Number(loss, "Method", s.stopLoss.nMethod);
  io.Number(loss, "StopLossMaxLoss", s.stopLoss.dMaxLoss);
  io.Number(loss, "Color", s.stopLoss.nColor);
  const IXMLDOMElementPtr trailing = io.Element(stop, "StopTrailing");
  io.Number(trailing, "Flag", s.stopTrailing.nFlag);
  io.Number(trailing, "Method", s.stopTrailing.nMethod);
  io.Number(trailing, "TrailingMethod", s.stopTrailing.nTrailingMethod);
  io.Number(trailing, "ProfitRisk", s.stopTrailing.dProfitRisk);
  io.Number(trailing, "Floor", s.stopTrailing.dFloor);
  io.Number(trailing, "Color", s.stopTrailing.nColor);
  const IXMLDOMElementPtr target = io.Element(stop, "StopProfitTarget");
  io.Number(target, "Flag", s.stopProfitTarget.nFlag);
  io.Number(target, "Method", s.stopProfitTarget.nMethod);
  io.Number(target, "ProfitTarget", s.stopProfitTarget.dProfitTarget);
  io.Number(target, "Color", s.stopProfitTarget.nColor);
  const IXMLDOMElementPtr inactivity = io.Element(stop, "Inactivity");
  io.Number(inactivity, "Flag", s.stopInactivity.nFlag);
  io.Number(inactivity, "Method", s.stopInactivity.nMethod);
  io.Number(inactivity, "Period", s.stopInactivity.nPeriod);
  io.Number(inactivity, "MinChange", s.stopInactivity.dMinChange);
  io.Number(inactivity, "Color", s.stopInactivity.nColor);
  const IXMLDOMElementPtr endOfDay = io.Element(stop, "EndOfDay");
  io.Number(endOfDay, "Flag", s.stopEndOfDay.nFlag);
  io.Number(endOfDay, "Time", s.stopEndOfDay.nTime);
  io.Number(endOfDay, "Color", s.stopEndOfDay.nColor);
}

}  // namespace

// An indicator owns its variables, so deleting the indicator is enough to free them.
INDICATOR_INFO::~INDICATOR_INFO() { DeleteVars(arVars); }

CBaseChartEx::CBaseChartEx(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// The chart owns the records in all three arrays. Each is deleted through its real type:
// INDICATOR_INFO needs its destructor to run, or the variables of each indicator would leak.
CBaseChartEx::~CBaseChartEx() {
  DeleteVars(m_arSystemVars);
  for (INT_PTR i = m_arReferences.GetSize() - 1; i >= 0; --i) delete static_cast<REFERENCE_INFO*>(m_arReferences[i]);
  for (INT_PTR i = m_arIndicators.GetSize() - 1; i >= 0; --i) delete static_cast<INDICATOR_INFO*>(m_arIndicators[i]);
}

// nData is the number the message shows for the series: 1 for the chart's own, 2 and up for
// references. A minute period of 400 passes; 401 shows message 48 with nData, 1 and 400. Kinds
// without a limit here accept any period.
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

// Stops at the first problem, so the user sees one message per call. CheckPeriod has already shown
// its own message when it returns 0, which is why its callers just return.
int CBaseChartEx::CheckProperty() {
  if (m_series.strItemCode.IsEmpty()) {
    AfxMessageBox(GetSpotMsg(11), MB_OK);
    return 0;
  }
  if (!CheckPeriod(1, m_series.nKind, m_series.nPeriod)) return 0;
  const int used = UsedReferences(m_arReferences);
  for (int i = 0; i < used; ++i) {
    const auto* ref = static_cast<const REFERENCE_INFO*>(m_arReferences[i]);
    // Data 1 is the chart's own series, so the reference at index 0 is reported as data 2.
    if (!CheckPeriod(i + 2, ref->nKind, ref->nPeriod)) return 0;
    // CheckPeriod lets tick periods from 1 to 9 through; a reference needs at least 10.
    if (ref->nKind == CHART_PERIOD_TICK_KIND && ref->nPeriod < 10) {
      AfxMessageBox(GetSpotMsg(37), MB_OK);
      return 0;
    }
  }
  // The chart's own series falls under the same minimum only when references are in use. A 5-tick
  // chart passes alone but gets message 37 once one reference is added.
  if (m_series.nKind == CHART_PERIOD_TICK_KIND && m_series.nPeriod <= 9 && used > 0) {
    AfxMessageBox(GetSpotMsg(37), MB_OK);
    return 0;
  }
  const STOP_INACTIVITY& inactivity = m_system.stopInactivity;
  // The period is checked only while this stop is switched on, so an out-of-range value may stay
  // in a stop that is off. Both 1 and 150 are allowed.
  if (inactivity.nFlag == 1 && (inactivity.nPeriod < 1 || inactivity.nPeriod > 150)) {
    ShowFormatted(52, 1, 150);
    return 0;
  }
  return 1;
}

// The base writes Name and Type and attaches the element; the series attributes and the System,
// Reference and Indicator children are then added to it.
IXMLDOMElementPtr CBaseChartEx::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  const Writer writer{pDocument};
  SeriesAttributes(writer, element, m_series);

  IXMLDOMElementPtr system = pDocument->createElement("System");
  // Without a system name the new element is never attached, so the document has no System child
  // and LoadObject skips that part. The use flag, kind, variables and stops are not saved in that
  // case.
  if (!m_strSystemName.IsEmpty()) {
    Set(system, "Use", m_bUseSystem);
    Set(system, "Name", m_strSystemName);
    Set(system, "Kind", m_nSystemKind);
    TradeSizeAttributes(writer, system, m_system);
    element->appendChild(system);

    IXMLDOMElementPtr vars = xmlattr::AppendElement(pDocument, system, "VarInfo");
    WriteVars(pDocument, vars, m_arSystemVars, "Var");
    CostAndStopAttributes(writer, system, m_system);
  }

  IXMLDOMElementPtr reference = pDocument->createElement("Reference");
  const int used = UsedReferences(m_arReferences);
  for (int i = 0; i < used; ++i) {
    IXMLDOMElementPtr info = xmlattr::AppendElement(pDocument, reference, "ReferenceInfo");
    SeriesAttributes(writer, info, *static_cast<REFERENCE_INFO*>(m_arReferences[i]));
  }
  // Attached even when it has no entries, because LoadObject requires the child. The same holds
  // for Indicator below.
  element->appendChild(reference);

  IXMLDOMElementPtr indicators = pDocument->createElement("Indicator");
  for (INT_PTR i = 0; i < m_arIndicators.GetSize(); ++i) {
    const auto* indicator = static_cast<const INDICATOR_INFO*>(m_arIndicators[i]);
    // The first indicator that is off or unnamed ends the list, and those after it are not
    // written. Unlike the references, indicators have no upper count here.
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
  const Reader reader;
  SeriesAttributes(reader, pElement, m_series);

  // System is optional, since SaveObject leaves it out for a chart without a system name;
  // Reference and Indicator are required.
  if (IXMLDOMElementPtr system = xmlattr::Child(pElement, "System")) {
    const CString name = Text(system, "Name");
    m_nSystemKind = Int(system, "Kind", 0);
    m_bUseSystem = Int(system, "Use", 0);
    // The kind and use flag are taken even without a name. The nested elements are asked for only
    // with one, so a System element without a name need not contain VarInfo, CostInfo or Stop.
    if (!name.IsEmpty()) {
      m_strSystemName = Text(system, "Name");
      TradeSizeAttributes(reader, system, m_system);
      ReadVars(xmlattr::RequiredChild(system, "VarInfo"), m_arSystemVars);
      CostAndStopAttributes(reader, system, m_system);
    }
  }

  const auto readReference = [this, &reader](const IXMLDOMElementPtr& info) {
    auto* ref = new REFERENCE_INFO;
    m_arReferences.Add(ref);
    // The flag is not stored, because only records in use are written. Without setting it here,
    // UsedReferences would stop at this record, and the next save would drop it and those behind
    // it.
    ref->bUse = 1;
    SeriesAttributes(reader, info, *ref);
  };
  xmlattr::ForEachChildElement(xmlattr::RequiredChild(pElement, "Reference"), readReference);

  xmlattr::ForEachChildElement(xmlattr::RequiredChild(pElement, "Indicator"), [this](const IXMLDOMElementPtr& info) {
    auto* indicator = new INDICATOR_INFO;
    m_arIndicators.Add(indicator);
    // Set for the same reason as in the references: SaveObject stops at the first indicator whose
    // flag is off.
    indicator->bUse = 1;
    indicator->strName = Text(info, "Name");
    indicator->nKind = Int(info, "Kind", 0);
    // An indicator's variables are direct children of its element, while the system's sit inside a
    // VarInfo element of their own.
    ReadVars(info, indicator->arVars);
  });
  return 1;
}

}  // namespace autoshared
