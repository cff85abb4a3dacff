// The extended chart's properties, its slots and its requests to the terminal.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/end_to_end_watch.h"
#include "app/terminallink.h"
#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "objects/chartexchange.h"
#include "objects/spotobject.h"
#include "properties/scriptitems.h"

namespace autostudio {

namespace chartex_items {

using autoshared::CBaseChartEx;
using autoshared::INDICATOR_INFO;
using autoshared::REFERENCE_INFO;
using autoshared::VAR_INFO;

constexpr UINT kUseTexts = 60015;        // "使用|不使用"
constexpr UINT kSetFirst = 105;          // "请设置%s."
constexpr UINT kIndicatorCaption = 60048;  // "指标%d"
// Ten slots carry the captions Data2 to Data11; Data1 is the chart's own series.
constexpr int kReferenceSlots = 10;
constexpr int kIndicatorSlots = 5;
// The system and indicator values go unchanged into the request record's nReqKind, so they must
// keep the numbers defined there. The symbol request is sent without a record.
constexpr int kSymbolRequest = 2, kSystemRequest = 1, kIndicatorRequest = 0;
constexpr int kBaseSymbol = 2, kReferenceSymbol = 3;
// Tags the switch items carry; OnSlotSwitched picks the category to update by them.
constexpr int kGroupReference = 1, kGroupIndicator = 2, kGroupSystem = 3;

// Starts empty; FillSummary writes the texts later through the returned pointer. The forced-exit
// item stays empty and serves as a parent.
CXTPPropertyGridItem* ReadOnlyText(CXTPPropertyGridItem* parent, UINT nID) {
  auto* item = new CXTPPropertyGridItem(nID, "");
  item->SetReadOnly(TRUE);
  return parent->AddChildItem(item);
}

// An on/off item whose default is the text of its state.
template <class Item>
Item* OnOff(CXTPPropertyGridItem* parent, Item* item, std::function<void(int)> write) {
  const CString texts = StudioString(kUseTexts);
  item->SetTrueFalseText(StudioField(texts, 0), StudioField(texts, 1));
  // Taken after the two state texts are set, so that the default is worded with them.
  item->SetDefaultValue(item->GetValue());
  // The sink holds a copy of the write function, which in turn points into the chart's data, so
  // that data must live as long as the item can still be edited.
  item->SetValueSink([write](CXTPPropertyGridItem* changed) {
    write(static_cast<CXTPPropertyGridItemBool*>(changed)->GetBool() ? 1 : 0);
  });
  parent->AddChildItem(item);
  return item;
}

CXTPPropertyGridNumberItem* NumberItem(CXTPPropertyGridItem* parent, UINT nID, int nValue, int nMin, int nMax,
                                   std::function<void(int)> write) {
  auto* item = new CXTPPropertyGridNumberItem(nID, nValue);
  item->SetRange(nMin, nMax);
  item->SetValueSink([write](CXTPPropertyGridItem* changed) {
    write(static_cast<int>(static_cast<CXTPPropertyGridItemNumber*>(changed)->GetNumber()));
  });
  parent->AddChildItem(item);
  return item;
}

// The values list pairs the choices of the string with the numbers the chart stores; the sink
// writes that number, not the position in the list. A null write function makes an item that
// displays without storing.
CXTPPropertyGridComboItem* Combo(CXTPPropertyGridItem* parent, UINT nID, UINT nChoices, int nCurrent,
                                 std::initializer_list<int> values, std::function<void(int)> write) {
  auto* item = new CXTPPropertyGridComboItem(nID);
  FillComboFromString(item, nChoices, nCurrent, values);
  if (write)
    item->SetValueSink([write](CXTPPropertyGridItem* changed) {
      write(static_cast<CXTPPropertyGridComboItem*>(changed)->GetIndexValue());
    });
  parent->AddChildItem(item);
  return item;
}

// The period kinds: with the reference switch tick, seconds, minutes, days, weeks, months;
// without it the list skips seconds.
CXTPPropertyGridComboItem* PeriodKind(CXTPPropertyGridItem* parent, int nCurrent, std::function<void(int)> write) {
  // Both lists store the same number for the same period: minutes are 2 either way, though they
  // stand third in the first list and second in the other.
  if (CSpotConfigInfo::GetUseReferenceObj())
    return Combo(parent, 2502, 60049, nCurrent, {0, 1, 2, 3, 4, 5}, std::move(write));
  return Combo(parent, 2502, 60006, nCurrent, {0, 2, 3, 4, 5}, std::move(write));
}

// The series settings of Data1 or a reference slot, under the parent.
struct SeriesFields {
  // These point straight into a REFERENCE_INFO. The entries are allocated one by one, so the
  // pointers survive a growing array but not the deletion of their entry.
  int* pReqCount;
  int* pReqCountType;
  int* pPeriod;
  int* pKind;
  int* pModified;
  int* pGap;
};

// The lambdas copy the single pointers rather than capture f, because the caller passes a
// temporary that is gone before any edit happens.
void AddSeriesItems(CXTPPropertyGridItem* parent, const SeriesFields& f) {
  NumberItem(parent, 2504, *f.pReqCount, 1, 5000, [p = f.pReqCount](int n) { *p = n; });
  Combo(parent, 2505, 60042, *f.pReqCountType, {0, 1, 2, 3, 4}, [p = f.pReqCountType](int n) { *p = n; });
  NumberItem(parent, 2503, *f.pPeriod, INT_MIN, INT_MAX, [p = f.pPeriod](int n) { *p = n; });
  PeriodKind(parent, *f.pKind, [p = f.pKind](int n) { *p = n; });
  OnOff(parent, new CXTPPropertyGridItemBool(2506, *f.pModified ? TRUE : FALSE), [p = f.pModified](int b) { *p = b; });
  OnOff(parent, new CXTPPropertyGridItemBool(2507, *f.pGap ? TRUE : FALSE), [p = f.pGap](int b) { *p = b; });
}

// Reaches the direct children only. The parameter pairs below an indicator's name are one level
// deeper and so stay read-only when the slot is unlocked.
void SetChildrenReadOnly(CXTPPropertyGridItem* item, BOOL bReadOnly) {
  for (int i = 0; i < item->GetChildCount(); ++i) item->GetChild(i)->SetReadOnly(bReadOnly);
}

// The array must hold VAR_INFO pointers and keeps owning them. Old children are removed first, so
// repeated calls do not pile up pairs, and an item left without pairs is not expanded.
void ReplaceWithPairs(CXTPPropertyGridItem* item, const CPtrArray& pairs) {
  item->RemoveChildren();
  for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
    const auto* var = static_cast<const VAR_INFO*>(pairs[i]);
    auto* child = new CXTPPropertyGridItem(static_cast<LPCSTR>(var->strName), var->strValue);
    child->SetReadOnly(TRUE);
    item->AddChildItem(child);
  }
  if (item->GetChildCount() > 0) item->Expand();
}

void DeleteVars(CPtrArray& vars) {
  // CPtrArray does not delete what it points to, and the cast is needed for the strings in
  // VAR_INFO to be destroyed too.
  for (INT_PTR i = vars.GetSize() - 1; i >= 0; --i) delete static_cast<VAR_INFO*>(vars[i]);
  vars.RemoveAll();
}

// Replaces the list rather than adding to it. The array owns the new entries until DeleteVars runs
// on it.
void SetVars(CPtrArray& vars, const std::vector<exchange::SettingPair>& pairs) {
  DeleteVars(vars);
  for (const exchange::SettingPair& pair : pairs) {
    auto* var = new VAR_INFO;
    var->strName = pair.strName;
    var->strValue = pair.strValue;
    vars.Add(var);
  }
}

// Copies the texts, so the result stays valid when the array is cleared afterwards.
std::vector<exchange::SettingPair> PairsOf(const CPtrArray& vars) {
  std::vector<exchange::SettingPair> pairs;
  for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
    const auto* var = static_cast<const VAR_INFO*>(vars[i]);
    pairs.push_back({var->strName, var->strValue});
  }
  return pairs;
}

CString UnitText(int nUnitFlag) { return StudioField(StudioString(60041), nUnitFlag == 0 ? 0 : 1); }

CString FieldOf(UINT nString, int nField) { return StudioField(StudioString(nString), nField); }

// A field of an item record, as far as its zero within its 256 bytes.
CString RecordText(const char* pRecord, int nField) {
  // Field 1 starts at byte 256. A field without a zero gives its full 256 characters instead of
  // running on into the next.
  const char* field = pRecord + static_cast<size_t>(nField) * 256;
  return CString(field, static_cast<int>(strnlen(field, 256)));
}

}  // namespace chartex_items

namespace chartsummary {

using chartex_items::FieldOf;
using chartex_items::UnitText;

CString Number(double dValue) {
  CString text;
  text.Format("%.6f", dValue);
  // Zeros are cut only behind a decimal point, and the point after them: 2.500000 becomes 2.5 and
  // 100.000000 becomes 100, not 1.
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

// A stop that is switched off gives an empty text, which blanks its row in the summary; the other
// stops follow the same rule.
CString StopLoss(const autoshared::STOP_LOSS& stop) {
  CString text;
  if (stop.nFlag) text.Format("%s %s", static_cast<LPCSTR>(Number(stop.dMaxLoss)), static_cast<LPCSTR>(UnitText(stop.nMethod)));
  return text;
}

CString TrailingStop(const autoshared::STOP_TRAILING& stop) {
  CString text;
  if (!stop.nFlag) return text;
  const CString unit = UnitText(stop.nMethod);
  // The casts to LPCSTR are required, since Format takes variable arguments; the temporary strings
  // live until the call has ended. The trailing method is the field index into text 60043.
  text.Format("%s %s%s, %s%s %s", static_cast<LPCSTR>(FieldOf(60043, stop.nTrailingMethod)),
              static_cast<LPCSTR>(Number(stop.dProfitRisk)), static_cast<LPCSTR>(unit),
              static_cast<LPCSTR>(Number(stop.dFloor)), static_cast<LPCSTR>(unit), static_cast<LPCSTR>(FieldOf(60044, 0)));
  return text;
}

CString ProfitTarget(const autoshared::STOP_PROFITTARGET& stop) {
  CString text;
  if (stop.nFlag)
    text.Format("%s%s", static_cast<LPCSTR>(Number(stop.dProfitTarget)), static_cast<LPCSTR>(UnitText(stop.nMethod)));
  return text;
}

CString InactivityStop(const autoshared::STOP_INACTIVITY& stop) {
  CString text;
  if (stop.nFlag)
    text.Format("%s%s, %d%s", static_cast<LPCSTR>(Number(stop.dMinChange)), static_cast<LPCSTR>(UnitText(stop.nMethod)),
                stop.nPeriod, static_cast<LPCSTR>(FieldOf(60045, 0)));
  return text;
}

// The time is a number in hours, minutes and seconds: 150500 is shown as 03:05:00 PM. Zero is no
// clock time here but a case with a text of its own.
CString EndOfDayExit(const autoshared::STOP_ENDOFDAY& stop) {
  CString text;
  if (!stop.nFlag) return text;
  if (stop.nTime == 0) return StudioString(60046);
  CString digits;
  // Padding to six digits keeps the cuts below in place for morning hours: 93000 becomes 093000
  // and then 09:30:00 AM.
  digits.Format("%.6d", stop.nTime);
  CString hours = digits.Left(2);
  CString suffix = " AM";
  if (std::atoi(hours) > 12) {
    hours.Format("%.2d", std::atoi(hours) - 12);
    suffix = " PM";
  }
  text = hours + ":" + digits.Mid(2, 2) + ":" + digits.Mid(4, 2) + suffix;
  return text;
}

// A timing other than 0 or 1 gives an empty text instead of reading a field by a foreign index.
CString ExitTiming(int nTiming) { return nTiming == 0 || nTiming == 1 ? FieldOf(60047, nTiming) : CString(); }

}  // namespace chartsummary

// Gives null when the object's data is of another class. The methods below use the result without
// testing it, so this object has to hold a CBaseChartEx.
autoshared::CBaseChartEx* CSpotChartEx::Chart() const {
  return dynamic_cast<autoshared::CBaseChartEx*>(GetData());
}

// A path set in m_strExchangeFile replaces the default. Writing the request and taking the answer
// both ask here, so they agree on the file.
CString CSpotChartEx::GetExchangeFile() const {
  return m_strExchangeFile.IsEmpty() ? exchange::ExchangeFilePath() : m_strExchangeFile;
}

// The terminal's reply to this call is a number; the settings themselves come back in the exchange
// file, which TakeAnswer reads afterwards.
int CSpotChartEx::SendChartProperty(void* pRecord, int cbRecord) {
  return SendToParent("ReqChartProperty", cbRecord, pRecord);
}

// Carries no record: the chosen symbol arrives separately through OnSelectItem, which relies on
// the pending slot noted before this call.
int CSpotChartEx::SendItemRequest() { return SendToParent("ReqItemForChart"); }

// Fills the grid anew from the chart and replaces the item pointers kept in members. Edits go back
// through the value sinks directly into the chart, so no separate step stores them.
void CSpotChartEx::BuildProperties(CXTPPropertyGrid* pGrid) {
  using namespace chartex_items;
  if (pGrid == nullptr) return;
  CBaseChartEx* data = Chart();
  m_pPendingItem = nullptr;  // deleted with the grid; an answer still reaches its slot
  // Both lists are refilled by push_back in slot order; a leftover entry would shift the indexes
  // OnSlotSwitched looks up.
  m_indicatorNames.clear();
  m_referenceCodes.clear();
  BuildCommon(pGrid);

  CXTPPropertyGridItem* base = pGrid->AddCategory(2501);
  auto* symbol = new CCheckScriptChartPropItem(2202, data->GetItemName(), this, m_pOwner);
  // Slot -1 stands for Data1: OnSelectItem writes the chosen symbol into the chart itself for a
  // negative slot and into a reference entry otherwise.
  symbol->SetRequestTags(kSymbolRequest, kBaseSymbol, -1);
  symbol->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetItemName(changed->GetValue()); });
  base->AddChildItem(symbol);
  NumberItem(base, 2504, data->GetReqCount(), 1, 5000, [data](int n) { data->SetReqCount(n); });
  Combo(base, 2505, 60042, data->GetReqCountType(), {0, 1, 2, 3, 4}, [data](int n) { data->SetReqCountType(n); });
  NumberItem(base, 2503, data->GetPeriod(), INT_MIN, INT_MAX, [data](int n) { data->SetPeriod(n); });
  PeriodKind(base, data->GetKind(), [data](int n) { data->SetKind(n); });
  OnOff(base, new CXTPPropertyGridItemBool(2506, data->IsModifiedStock() ? TRUE : FALSE),
        [data](int b) { data->SetModifiedStock(b); });
  OnOff(base, new CXTPPropertyGridItemBool(2507, data->IsGap() ? TRUE : FALSE), [data](int b) { data->SetGap(b); });
  base->Expand();

  m_pSystemCategory = pGrid->AddCategory(2508);
  auto* use = new CXTPPropertyGridItemNotifyBool(2526, data->IsUseSystem() ? TRUE : FALSE);
  use->SetNotifyTags(this, kGroupSystem, 0);
  OnOff(m_pSystemCategory, use, [data](int b) { data->SetUseSystem(b); });
  auto* name = new CCheckScriptChartPropItem(2509, data->GetSystemName(), this, m_pOwner);
  name->SetRequestTags(kSystemRequest, 0, -1);
  name->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetSystemName(changed->GetValue()); });
  m_pSystemName = m_pSystemCategory->AddChildItem(name);
  auto* settings = new CCheckScriptChartPropItem(2510, "", this, m_pOwner);
  // Subkind 1 asks for the settings of the named system, while the name item above asks with 0.
  settings->SetRequestTags(kSystemRequest, 1, -1);
  m_pSystemSettings = m_pSystemCategory->AddChildItem(settings);
  m_pSystemName->SetReadOnly(!data->IsUseSystem());
  // The settings need a system to belong to, so they stay locked without a name even when the
  // system is in use; TakeAnswer unlocks them once an answer has brought one.
  m_pSystemSettings->SetReadOnly(!data->IsUseSystem() || data->GetSystemName().IsEmpty());
  // Passing no write function leaves this a display; the value changes through the terminal's
  // answer and FillSummary.
  m_pPyramiding = Combo(m_pSystemCategory, 2511, 60051, data->GetPyamiding(), {0, 1, 2}, nullptr);
  m_pEntrySettings = ReadOnlyText(m_pSystemCategory, 2527);
  m_pCostQuantity = Combo(m_pSystemCategory, 2512, 60052, data->GetContractsFlag(), {0, 1}, nullptr);
  m_pContracts = ReadOnlyText(m_pCostQuantity, 2513);
  m_pCapital = ReadOnlyText(m_pCostQuantity, 2514);
  m_pUnitCount = ReadOnlyText(m_pCostQuantity, 2515);
  m_pForcedExit = ReadOnlyText(m_pSystemCategory, 2516);
  m_pStopLoss = ReadOnlyText(m_pForcedExit, 2517);
  m_pTrailingStop = ReadOnlyText(m_pForcedExit, 2518);
  m_pProfitTarget = ReadOnlyText(m_pForcedExit, 2519);
  m_pInactivityStop = ReadOnlyText(m_pForcedExit, 2520);
  m_pEndOfDay = ReadOnlyText(m_pForcedExit, 2521);
  m_pExitTiming = ReadOnlyText(m_pForcedExit, 2522);
  for (CXTPPropertyGridItem* item : {m_pPyramiding, m_pCostQuantity}) item->SetReadOnly(TRUE);
  auto* parameters = new CXTPPropertyGridItem(2500, "");
  parameters->SetReadOnly(TRUE);
  // Position 3 puts the parameters right behind the use switch, the name and the settings, ahead
  // of the pyramiding item that was added earlier.
  m_pParameters = m_pSystemCategory->InsertChildItem(3, parameters);
  m_pCostQuantity->Expand();
  m_pForcedExit->Expand();
  // Runs after all summary items exist, because it writes through their pointers and tests just
  // the category for null.
  FillSummary();
  m_pSystemCategory->Expand();

  BuildReferenceCategory(pGrid);
  BuildIndicatorCategory(pGrid);
}

void CSpotChartEx::BuildReferenceCategory(CXTPPropertyGrid* pGrid) {
  using namespace chartex_items;
  // The array is topped up with new entries to ten, so that every slot has one to write into,
  // unused slots included.
  CPtrArray& entries = *Chart()->GetRefDataArray();
  while (entries.GetSize() < kReferenceSlots) entries.Add(new REFERENCE_INFO);
  m_pReferenceCategory = pGrid->InsertCategory(3, 2523);
  int lastUsed = -1;
  for (int i = 0; i < kReferenceSlots; ++i) {
    auto* entry = static_cast<REFERENCE_INFO*>(entries[i]);
    CString caption;
    caption.Format("Data%d", i + 2);
    auto* slot = new CXTPPropertyGridItemNotifyBool(static_cast<LPCSTR>(caption), entry->bUse ? TRUE : FALSE);
    slot->SetNotifyTags(this, kGroupReference, i);
    // The sink keeps the entry's address, so the entry must not be deleted while the grid shows
    // it.
    OnOff(m_pReferenceCategory, slot, [entry](int b) { entry->bUse = b; });
    auto* symbol = new CCheckScriptChartPropItem(2202, entry->strItemName, this, m_pOwner);
    symbol->SetRequestTags(kSymbolRequest, kReferenceSymbol, i);
    symbol->SetValueSink([entry](CXTPPropertyGridItem* changed) { entry->strItemName = changed->GetValue(); });
    slot->AddChildItem(symbol);
    AddSeriesItems(slot, {&entry->nReqCount, &entry->nReqCountType, &entry->nPeriod, &entry->nKind,
                          &entry->bModifiedStock, &entry->bGap});
    // Slots start with locked children; the OnSlotSwitched call below unlocks those of a slot in
    // use.
    SetChildrenReadOnly(slot, TRUE);
    // Has to come before the OnSlotSwitched call, which looks up the slot before the one switched
    // in this list.
    m_referenceCodes.push_back(entry->strItemCode);
    // The first slot can be switched at any time. A later one opens when it is in use already or
    // when the slot before it is switched on.
    slot->SetReadOnly(i != 0 && !entry->bUse);
    if (entry->bUse) {
      slot->Expand();
      lastUsed = i;
      OnSlotSwitched(kGroupReference, i, TRUE);
    }
  }
  // Repeated after the loop because, while a slot was being built, the one behind it did not exist
  // and could not be unlocked. With no slot in use the index is -1, and the slot behind it is the
  // first.
  OnSlotSwitched(kGroupReference, lastUsed, TRUE);
  m_pReferenceCategory->Expand();
}

void CSpotChartEx::BuildIndicatorCategory(CXTPPropertyGrid* pGrid) {
  using namespace chartex_items;
  // Works as in the reference category, with five slots, and with the indicator's name instead of
  // a symbol code deciding whether a slot counts as filled.
  CPtrArray& entries = *Chart()->GetIndicatorArray();
  while (entries.GetSize() < kIndicatorSlots) entries.Add(new INDICATOR_INFO);
  m_pIndicatorCategory = pGrid->InsertCategory(4, 2525);
  int lastUsed = -1;
  for (int i = 0; i < kIndicatorSlots; ++i) {
    auto* entry = static_cast<INDICATOR_INFO*>(entries[i]);
    CString caption;
    caption.Format(StudioString(kIndicatorCaption), i + 1);
    auto* slot = new CXTPPropertyGridItemNotifyBool(static_cast<LPCSTR>(caption), entry->bUse ? TRUE : FALSE);
    slot->SetNotifyTags(this, kGroupIndicator, i);
    OnOff(m_pIndicatorCategory, slot, [entry](int b) { entry->bUse = b; });
    auto* name = new CCheckScriptChartPropItem(2524, entry->strName, this, m_pOwner);
    // The slot index travels with the request, so that TakeAnswer knows which entry receives the
    // indicator.
    name->SetRequestTags(kIndicatorRequest, 0, i);
    name->SetReadOnly(TRUE);
    // The name has to remain the slot's first child: TakeAnswer finds it as child 0.
    slot->AddChildItem(name);
    ReplaceWithPairs(name, entry->arVars);
    m_indicatorNames.push_back(entry->strName);
    slot->SetReadOnly(i != 0 && !entry->bUse);
    if (entry->bUse) {
      slot->Expand();
      lastUsed = i;
      OnSlotSwitched(kGroupIndicator, i, TRUE);
    }
  }
  OnSlotSwitched(kGroupIndicator, lastUsed, TRUE);
  m_pIndicatorCategory->Expand();
}

// Copies the chart's current system settings into the read-only items. Without a shown grid it
// does nothing, so callers need not test for one.
void CSpotChartEx::FillSummary() {
  using namespace chartex_items;
  if (!IsShown() || m_pSystemCategory == nullptr) return;
  CBaseChartEx* data = Chart();
  // Replacing the parameter rows can move the visible part of the grid, so its top row is noted
  // here and put back at the end.
  const int top = m_pShownGrid->GetTopIndex();
  m_pSystemName->SetValue(data->GetSystemName());
  ReplaceWithPairs(m_pParameters, *data->GetSystemVarArray());
  m_pParameters->Expand();
  static_cast<CXTPPropertyGridComboItem*>(m_pPyramiding)->SetIndexValue(data->GetPyamiding());
  CString entries;
  // Text 60056 is used as the format, so it must take exactly these two whole numbers, contracts
  // before entries.
  entries.Format(StudioString(60056), data->GetMaxOpenContracts(), data->GetMaxOpenEntries());
  m_pEntrySettings->SetValue(entries);
  static_cast<CXTPPropertyGridComboItem*>(m_pCostQuantity)->SetIndexValue(data->GetContractsFlag());
  // Flag 0 shows the fixed number of contracts; any other value shows capital and unit contracts
  // instead. The hidden rows are filled as well.
  const BOOL byContracts = data->GetContractsFlag() == 0;
  CString number;
  number.Format("%d", data->GetContracts());
  m_pContracts->SetValue(number);
  m_pContracts->SetHidden(!byContracts);
  m_pCapital->SetValue(chartsummary::Number(data->GetCapital()));
  m_pCapital->SetHidden(byContracts);
  number.Format("%d", data->GetUnitcontracts());
  m_pUnitCount->SetValue(number);
  m_pUnitCount->SetHidden(byContracts);
  m_pStopLoss->SetValue(chartsummary::StopLoss(*data->GetStopLoss()));
  m_pTrailingStop->SetValue(chartsummary::TrailingStop(*data->GetStopTraling()));
  m_pProfitTarget->SetValue(chartsummary::ProfitTarget(*data->GetStopProfitTarget()));
  m_pInactivityStop->SetValue(chartsummary::InactivityStop(*data->GetStopInactivity()));
  m_pEndOfDay->SetValue(chartsummary::EndOfDayExit(*data->GetStopEndOfDay()));
  m_pExitTiming->SetValue(chartsummary::ExitTiming(data->GetStopTiming()));
  m_pShownGrid->SetTopIndex(top);
}

// Keeps the slots of a category filled in order: a slot opens when the one before it has a symbol
// or indicator, and switching one off locks the next. The system group has no such chain and just
// follows its switch.
void CSpotChartEx::OnSlotSwitched(int nGroup, int nSlot, BOOL bState) {
  using namespace chartex_items;
  if (!IsShown()) return;
  if (nGroup == kGroupSystem) {
    if (m_pSystemName != nullptr) m_pSystemName->SetReadOnly(!bState);
    if (m_pSystemSettings != nullptr) m_pSystemSettings->SetReadOnly(!bState);
    return;
  }
  CXTPPropertyGridItem* category = nGroup == kGroupReference ? m_pReferenceCategory
                                   : nGroup == kGroupIndicator ? m_pIndicatorCategory
                                                               : nullptr;
  if (category == nullptr) return;
  const std::vector<CString>& filled = nGroup == kGroupReference ? m_referenceCodes : m_indicatorNames;
  CXTPPropertyGridItem* slot = category->GetChild(nSlot);
  // The last slot has nothing behind it, and slot may be missing too when the index is -1, hence
  // the null tests below.
  CXTPPropertyGridItem* next = category->GetChild(nSlot + 1);
  if (bState) {
    // Switching on slot 2, Data4, looks at entry 1, the code of Data3; if that is empty, the user
    // is told to set Data3 first and the children stay locked.
    if (nSlot > 0 && static_cast<size_t>(nSlot - 1) < filled.size() && filled[static_cast<size_t>(nSlot - 1)].IsEmpty()) {
      if (slot != nullptr) slot->SetValue("");
      CString previous;
      // The captions count differently: reference slot 0 is Data2, so the slot before nSlot is
      // Data nSlot + 1, while indicators start at 1 and it is nSlot.
      if (nGroup == kGroupReference) previous.Format("Data%d", nSlot + 1);
      else previous.Format(StudioString(kIndicatorCaption), nSlot);
      CString notice;
      notice.Format(StudioString(kSetFirst), static_cast<LPCSTR>(previous));
      AfxMessageBox(notice, MB_OK | MB_ICONWARNING);
      return;
    }
    if (next != nullptr) next->SetReadOnly(FALSE);
    if (slot != nullptr) {
      SetChildrenReadOnly(slot, FALSE);
      slot->Expand();
    }
    return;
  }
  // The following slot is emptied and locked along with this one, so it cannot be switched on
  // while its predecessor is off.
  if (next != nullptr) {
    next->SetValue("");
    next->SetReadOnly(TRUE);
  }
  if (slot != nullptr) {
    SetChildrenReadOnly(slot, TRUE);
    slot->Collapse();
  }
}

// Returns 0 when the request is refused or fails. A symbol request returns right after sending and
// is completed by OnSelectItem; system and indicator requests read their answer from the exchange
// file before returning.
int CSpotChartEx::RequestChartItem(CCheckScriptChartPropItem* pItem) {
  using namespace chartex_items;
  if (pItem == nullptr) return 0;
  CBaseChartEx* data = Chart();
  const int kind = pItem->GetRequestKind(), subKind = pItem->GetRequestSubKind();
  if (kind == kSymbolRequest) {
    // A reference series needs the chart's own symbol first; the request for Data1 itself is
    // exempt, as it is what supplies that symbol.
    if (subKind == kReferenceSymbol && data->GetItemCode().IsEmpty()) {
      AfxMessageBox(autoshared::GetSpotMsg(35), MB_OK | MB_ICONWARNING);
      return 0;
    }
    // Noted before the send, so that OnSelectItem finds its target even if the choice arrives
    // while the call is still running.
    m_pPendingItem = pItem;
    m_nPendingSlot = pItem->GetSlotIndex();
    return SendItemRequest() != 0 ? 1 : 0;
  }
  if (kind != kSystemRequest && kind != kIndicatorRequest) return 0;
  const bool systemSettings = kind == kSystemRequest && subKind == 1;
  if (systemSettings && data->GetSystemName().IsEmpty()) {
    AfxMessageBox(autoshared::GetSpotMsg(36), MB_OK | MB_ICONWARNING);
    return 0;
  }
  if (data->GetItemCode().IsEmpty()) {
    AfxMessageBox(autoshared::GetSpotMsg(35), MB_OK | MB_ICONWARNING);
    return 0;
  }
  // The terminal's system settings start from the system the studio hands it.
  if (systemSettings) {
    exchange::SystemSettings system;
    system.strName = data->GetSystemName();
    system.vars = PairsOf(*data->GetSystemVarArray());
    system.nSystemKind = 0;
    exchange::BuildSystemRecord(*data, system.record);
    // A failed write ends the request before anything is sent, so the terminal is not asked to
    // work from a file that lacks these settings.
    if (!exchange::WriteExchangeFile(GetExchangeFile(), exchange::EncodeSystem(system))) return 0;
  }
  exchange::CHART_PROPERTY_REQUEST request =
      exchange::MakeRequest(kind, subKind, data->GetSystemKind(), data->GetItemCode(), data->GetSystemName());
  // The item is not used past the send: the grid may have been filled anew meanwhile.
  const int slot = pItem->GetSlotIndex();
  const int answer = SendChartProperty(&request, static_cast<int>(sizeof request));
  if (answer == 0) return 0;
  // The terminal's non-zero reply counts only if its file could also be read and decoded.
  return TakeAnswer(kind, slot) ? answer : 0;
}

// Takes the file away in any case where it can be opened, so a refused answer cannot be tried
// again. The chart is changed only after decoding has succeeded.
BOOL CSpotChartEx::TakeAnswer(int nKind, int nSlot) {
  using namespace chartex_items;
  std::string bytes;
  if (!exchange::TakeExchangeFile(GetExchangeFile(), bytes)) return FALSE;
  CBaseChartEx* data = Chart();
  if (nKind == kSystemRequest) {
    exchange::SystemSettings system;
    if (!exchange::DecodeSystem(bytes, system)) return FALSE;
    data->SetSystemName(system.strName);
    data->SetSystemKind(system.nSystemKind);
    SetVars(*data->GetSystemVarArray(), system.vars);
    exchange::TakeSystemRecord(system.record, *data);
    if (IsShown() && m_pSystemSettings != nullptr) m_pSystemSettings->SetReadOnly(FALSE);
    FillSummary();
    CString line;
    line.Format("%s %s %d", static_cast<LPCSTR>(GetName()), static_cast<LPCSTR>(system.strName),
                static_cast<int>(system.vars.size()));
    WatchStrategy("chart-system", line);
    return TRUE;
  }
  exchange::IndicatorSettings indicator;
  if (!exchange::DecodeIndicator(bytes, indicator)) return FALSE;
  const int slot = nSlot;
  CPtrArray& entries = *data->GetIndicatorArray();
  // The slot comes from the item that asked and is checked again here, since -1 is a valid tag for
  // items without a slot.
  if (slot < 0 || slot >= entries.GetSize()) return FALSE;
  auto* entry = static_cast<INDICATOR_INFO*>(entries[slot]);
  // Receiving an indicator puts its slot in use.
  entry->bUse = 1;
  entry->nKind = indicator.nKind;
  entry->strName = indicator.strName;
  SetVars(entry->arVars, indicator.params);
  // With no grid shown the entry above has still been updated, and just the display steps are
  // skipped.
  CXTPPropertyGridItem* slotItem = IsShown() && m_pIndicatorCategory != nullptr ? m_pIndicatorCategory->GetChild(slot) : nullptr;
  if (CXTPPropertyGridItem* item = slotItem != nullptr ? slotItem->GetChild(0) : nullptr) {
    const int top = m_pShownGrid->GetTopIndex();
    ReplaceWithPairs(item, entry->arVars);
    item->SetValue(indicator.strName);
    // Keeps the list in step with the entry; with the old empty name OnSlotSwitched would go on
    // refusing the next slot.
    if (static_cast<size_t>(slot) < m_indicatorNames.size()) m_indicatorNames[static_cast<size_t>(slot)] = indicator.strName;
    m_pShownGrid->SetTopIndex(top);
  }
  CString line;
  line.Format("%s %d %s %d", static_cast<LPCSTR>(GetName()), slot, static_cast<LPCSTR>(indicator.strName),
              static_cast<int>(indicator.params.size()));
  WatchStrategy("chart-indicator", line);
  return TRUE;
}

int CSpotChartEx::OnSelectItem(const char* pRecord) {
  using namespace chartex_items;
  // A pending slot of -2 means no request is open, and the record is ignored. After the grid was
  // rebuilt the item is null but the slot is still -1 or higher, so the choice is stored all the
  // same.
  if (pRecord == nullptr || (m_pPendingItem == nullptr && m_nPendingSlot < -1)) return 1;
  const CString code = RecordText(pRecord, 1);
  CBaseChartEx* data = Chart();
  const int slot = m_nPendingSlot;
  if (IsShown() && m_pPendingItem != nullptr) m_pPendingItem->SetValue(code);
  // Both name and code receive the record's code; the code is what RequestChartItem later requires
  // and sends.
  if (slot < 0) {
    data->SetItemName(code);
    data->SetItemCode(code);
  } else if (slot < data->GetRefDataArray()->GetSize()) {
    auto* entry = static_cast<REFERENCE_INFO*>(data->GetRefDataArray()->GetAt(slot));
    entry->strItemName = code;
    entry->strItemCode = code;
    // Lets OnSlotSwitched accept the following reference slot from now on.
    if (static_cast<size_t>(slot) < m_referenceCodes.size()) m_referenceCodes[static_cast<size_t>(slot)] = code;
  }
  m_pPendingItem = nullptr;
  // Closes the request, so a second record arriving without a new one changes nothing.
  m_nPendingSlot = -2;
  return 1;
}

}  // namespace autostudio
