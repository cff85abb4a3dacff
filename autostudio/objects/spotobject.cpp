// The design-time script objects: their properties, the terminal's symbols, saving and loading.
#include "objects/spotobject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/settings.h"
#include "autoengine/config.h"
#include "document/strategydocument.h"
#include "properties/scriptitems.h"
#include "tables/referencetables.h"

namespace autostudio {

namespace {

using autoshared::CBaseObject;

// String shown by OnSelectItem when another object of the same kind already holds the picked code.
constexpr UINT kSymbolInUse = 60035;
constexpr UINT kUseTexts = 60015;     // "使用|不使用"
constexpr UINT kYesNoTexts = 60008;   // "是|不是"
// Caps the configured number of month items, so their grid ids run from 3402 to 3405 at most.
constexpr int kMaxMonthlyItems = 4;
// Width in bytes of each field in the record OnSelectItem gets. It reads four fields, the last
// starting at byte 768, so the record must reach that far.
constexpr size_t kRecordField = 256;

// Gives null when the data is not a T. Callers use the result without a check, so an object must
// hold data of its own kind, which CreateSpotObject arranges by creating both from the same kind
// number.
template <class T>
T* DataAs(CBaseObject* data) {
  return dynamic_cast<T*>(data);
}

// The sink is set after the item has its value, so the starting value is not written back. The
// callbacks passed in mostly hold a raw data pointer, so the data must outlive the grid's items.
CXTPPropertyGridItem* AddText(CXTPPropertyGridItem* category, UINT nID, const CString& value,
                              std::function<void(const CString&)> write, BOOL bReadOnly = FALSE) {
  auto* item = new CXTPPropertyGridItem(nID, value);
  item->SetValueSink([write](CXTPPropertyGridItem* changed) { write(changed->GetValue()); });
  item->SetReadOnly(bReadOnly);
  return category->AddChildItem(item);
}

// An on/off item with the two texts of a string, its false text the default.
CXTPPropertyGridItemBool* AddOnOff(CXTPPropertyGridItem* category, UINT nID, int bValue, UINT nTexts,
                                   std::function<void(int)> write) {
  auto* item = new CXTPPropertyGridItemBool(nID, bValue ? TRUE : FALSE);
  const CString texts = StudioString(nTexts);
  item->SetTrueFalseText(StudioField(texts, 0), StudioField(texts, 1));
  // The default is the off text whatever the current value is, so an item that is on differs from
  // its default.
  item->SetDefaultValue(StudioField(texts, 1));
  item->SetValueSink([write](CXTPPropertyGridItem* changed) {
    // The setters take an int, so the state is stored as exactly 1 or 0.
    write(static_cast<CXTPPropertyGridItemBool*>(changed)->GetBool() ? 1 : 0);
  });
  category->AddChildItem(item);
  return item;
}

// The item is returned so that callers can go on to lock it with SetReadOnly. The limits sit in
// the item's range; the sink passes the number on without clamping it again.
CXTPPropertyGridNumberItem* AddNumber(CXTPPropertyGridItem* category, UINT nID, int nValue, int nMin, int nMax,
                                      std::function<void(int)> write) {
  auto* item = new CXTPPropertyGridNumberItem(nID, nValue);
  item->SetRange(nMin, nMax);
  item->SetValueSink([write](CXTPPropertyGridItem* changed) {
    write(static_cast<int>(static_cast<CXTPPropertyGridItemNumber*>(changed)->GetNumber()));
  });
  category->AddChildItem(item);
  return item;
}

// A field of an item record, as far as its zero within its 256 bytes.
CString RecordField(const char* pRecord, int nField) {
  const char* field = pRecord + static_cast<size_t>(nField) * kRecordField;
  // A field that fills all 256 bytes has no zero of its own; the bound keeps the text from running
  // on into the next field.
  return CString(field, static_cast<int>(strnlen(field, kRecordField)));
}

// Clamped to 0 through 4: a setting of -1 gives 0, which means no month items, and 7 gives 4.
int OptionMonthlyCount() { return std::min(std::max(CSpotConfigInfo::GetUseOptionMonthly(), 0), kMaxMonthlyItems); }

// The data's month list holds at least n months, the ones it had kept first.
void EnsureMonthCount(autoshared::CBaseOptionData* data, int n) {
  // The list text starts with its count, which atoi reads up to the first bar; an empty text
  // counts as 0. A list that is already long enough is left alone, so it is never shortened.
  if (std::atoi(data->GetMonthly()) >= n) return;
  CString whole;
  whole.Format("%d|", n);
  // The old months are read one by one before SetMonthly replaces the list. With n = 2, a first
  // month A and an empty second, the text becomes "2|A||".
  for (int i = 0; i < n; ++i) whole += data->GetMonthly(i) + "|";
  data->SetMonthly(whole);
}

// Category 2204, the previous days' data and its count, within the historical range read
// into nMin and nMax.
template <class Data>
void AddPrevDays(CXTPPropertyGrid* pGrid, Data* data, int& nMin, int& nMax) {
  // The range goes back to the caller through the references, so CSpotStock can use the same
  // limits for its investor days without reading the settings again.
  ReadHistoricalRange(nMin, nMax);
  CXTPPropertyGridItem* days = pGrid->AddCategory(2204);
  AddOnOff(days, 2204, data->IsPrevDay(), kUseTexts, [data](int b) { data->SetPrevDay(b); });
  // The count is locked while previous days are off, judged by the stored flag at the time the
  // grid is built.
  AddNumber(days, 2205, data->GetPrevDayCount(), nMin, nMax, [data](int n) { data->SetPrevDayCount(n); })
      ->SetReadOnly(!data->IsPrevDay());
  days->Expand();
}

}  // namespace

// The defaults 1 and 100 apply only when a key is absent. A key whose text is not a number reads
// as 0.
void ReadHistoricalRange(int& nMin, int& nMax) {
  nMin = static_cast<int>(::GetPrivateProfileIntA("MarketData", "HistoricalMinCount", 1, kLinkSettings));
  nMax = static_cast<int>(::GetPrivateProfileIntA("MarketData", "HistoricalMaxCount", 100, kLinkSettings));
}

CSpotObject::~CSpotObject() = default;

// Empties the grid and makes this object its owner, then adds the name. The BuildProperties
// methods that use it must call it before adding categories of their own, since the reset would
// remove them.
void CSpotObject::BuildCommon(CXTPPropertyGrid* pGrid) {
  pGrid->ResetContent();
  pGrid->SetContentOwner(this);
  m_pShownGrid = pGrid;
  CXTPPropertyGridItem* category = pGrid->AddCategory(2000);
  auto* name = new CCheckScriptNameItem(2001, GetName(), m_pData->GetObjectNamePtr(), m_pOwner);
  category->AddChildItem(name);
  const int kind = GetKind();
  // The main and reference objects keep a fixed name; the other kinds can be renamed, with options
  // treated separately below.
  BOOL readOnly = kind == autoshared::SPOT_OBJECT_MAIN || kind == autoshared::SPOT_OBJECT_REFERENCE;
  // An option object can be renamed only once the option table has entries. Without them
  // CSpotOptionData also adds no option category, so the locked name is all that shows.
  if (kind == autoshared::SPOT_OBJECT_OPTION) {
    const COptionTable* options = PropertyOptions();
    readOnly = options == nullptr || options->GetCount() == 0;
  }
  name->SetReadOnly(readOnly);
  category->Expand();
}

// A kind without its own override shows just the name category.
void CSpotObject::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid != nullptr) BuildCommon(pGrid);
}

// By default a record is not taken, reported as 0. CSpotSymbolObject overrides this and returns 1
// when it accepts one.
int CSpotObject::OnSelectItem(const char*) { return 0; }

int CSpotObject::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  // The data returns the element it wrote; null means failure and becomes 0.
  return m_pData->SaveObject(pDocument, pParent) != nullptr ? 1 : 0;
}

int CSpotObject::LoadObject(IXMLDOMElementPtr pElement) { return m_pData->LoadObject(pElement); }

// ---- Input parameter ------------------------------------------------------------------------

void CSpotInputVar::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseInputVar>(GetData());
  pGrid->ResetContent();
  pGrid->SetContentOwner(this);
  m_pShownGrid = pGrid;
  CXTPPropertyGridItem* category = pGrid->AddCategory(2100);
  category->AddChildItem(new CCheckScriptNameItem(2101, GetName(), data->GetObjectNamePtr(), m_pOwner));
  AddText(category, 2102, data->GetInitValue(), [data](const CString& v) { data->SetInitValue(v); });
  auto* type = new CXTPPropertyGridComboItem(2103);
  FillComboFromString(type, 60013, data->GetDataType(), {0, 1});
  type->SetValueSink([data](CXTPPropertyGridItem* changed) {
    // The combo's index value is stored, not the text on display.
    data->SetDataType(static_cast<CXTPPropertyGridComboItem*>(changed)->GetIndexValue());
  });
  category->AddChildItem(type);
  AddText(category, 2104, data->GetExplane(), [data](const CString& v) { data->SetExplane(v); });
  category->Expand();
}

// ---- Market data and FX ---------------------------------------------------------------------

autoshared::CBaseMarketData* CSpotSymbolObject::Market() const {
  return DataAs<autoshared::CBaseMarketData>(GetData());
}

// Shared by stock and FX, which differ in the request name and in the third item: its id, value
// and setter. On return nMin and nMax hold the historical range.
void CSpotSymbolObject::BuildSymbol(CXTPPropertyGrid* pGrid, LPCSTR lpszRequest, UINT nThirdID,
                                    const CString& strThird, std::function<void(const CString&)> setThird, int& nMin,
                                    int& nMax) {
  autoshared::CBaseMarketData* data = Market();
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2200);
  auto* name = new CCheckScriptStockItem(2202, "", m_pOwner);
  name->SetRequest(lpszRequest);
  m_pNameItem = category->AddChildItem(name);
  // The code and third items start with sinks that do nothing; the real ones follow once the
  // values are in place.
  m_pCodeItem = AddText(category, 2201, "", [](const CString&) {}, TRUE);
  m_pThirdItem = AddText(category, nThirdID, "", [](const CString&) {}, TRUE);
  category->Expand();
  // Order matters: the values go in first, then become the defaults, and only then are the writing
  // sinks attached. Attached earlier, the sinks could write to the data while the grid is merely
  // being filled.
  m_pNameItem->SetValue(data->GetItemName());
  m_pCodeItem->SetValue(data->GetItemCode());
  m_pThirdItem->SetValue(strThird);
  for (CXTPPropertyGridItem* item : {m_pNameItem, m_pCodeItem, m_pThirdItem}) item->SetDefaultValue(item->GetValue());
  m_pNameItem->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetItemName(changed->GetValue()); });
  m_pCodeItem->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetItemCode(changed->GetValue()); });
  // setThird is captured by copy because the sink is called long after this method has returned.
  m_pThirdItem->SetValueSink([setThird](CXTPPropertyGridItem* changed) { setThird(changed->GetValue()); });
  AddPrevDays(pGrid, data, nMin, nMax);
}

// Name and code go to the symbol; MarketData keeps the short code and the exchange, MarketDataFX
// the exchange as its FDM.
int CSpotSymbolObject::OnSelectItem(const char* pRecord) {
  if (pRecord == nullptr) return 0;
  const CString name = RecordField(pRecord, 0), code = RecordField(pRecord, 1), shortCode = RecordField(pRecord, 2),
                exchange = RecordField(pRecord, 3);
  // Only objects of the same kind are compared, so a stock and an FX symbol may share a code.
  // Without an owner there is nothing to compare with and the symbol is accepted.
  if (m_pOwner != nullptr)
    for (CSpotObject* other : m_pOwner->ObjectsOfKind(GetKind())) {
      auto* symbol = dynamic_cast<CSpotSymbolObject*>(other);
      // Skipping this object lets the user pick its current symbol again without a warning.
      if (other == this || symbol == nullptr || symbol->Market()->GetItemCode() != code) continue;
      AfxMessageBox(StudioString(kSymbolInUse), MB_OK | MB_ICONWARNING);
      // Leaves before any setter has run, so the old symbol stays whole.
      return 0;
    }
  autoshared::CBaseMarketData* data = Market();
  data->SetItemName(name);
  data->SetItemCode(code);
  const bool fx = GetKind() == autoshared::SPOT_OBJECT_MARKETDATAFX;
  if (fx) {
    DataAs<autoshared::CBaseFX>(data)->SetFDM(exchange);
  } else {
    auto* stock = DataAs<autoshared::CBaseStock>(data);
    stock->SetShortCode(shortCode);
    stock->SetExchangeCode(exchange);
  }
  // The three items belong to the grid and go when it is reset for another object, so they are
  // touched only while this object is shown. The data above is updated either way.
  if (IsShown()) {
    m_pNameItem->SetValue(name);
    m_pCodeItem->SetValue(code);
    // FX shows the exchange here and a stock its short code; a stock's exchange is stored but not
    // displayed.
    m_pThirdItem->SetValue(fx ? exchange : shortCode);
  }
  return 1;
}

void CSpotStock::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseStock>(GetData());
  int nMin = 1, nMax = 100;
  BuildSymbol(pGrid, "ReqStock", 2203, data->GetShortCode(), [data](const CString& s) { data->SetShortCode(s); }, nMin,
              nMax);
  // The investor category appears only when the setting is exactly 1. It reuses the range
  // BuildSymbol has just filled in, so it must come after that call.
  if (CSpotConfigInfo::GetUseReferenceObj() == 1) {
    CXTPPropertyGridItem* investors = pGrid->AddCategory(2600);
    AddOnOff(investors, 2601, data->IsInvestorDay(), kUseTexts, [data](int b) { data->SetInvestorDay(b); });
    AddNumber(investors, 2602, data->GetInvestorDayCount(), nMin, nMax, [data](int n) { data->SetInvestorDayCount(n); })
        ->SetReadOnly(!data->IsInvestorDay());
    investors->Expand();
  }
}

void CSpotFX::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseFX>(GetData());
  int nMin = 1, nMax = 100;
  BuildSymbol(pGrid, "ReqFX", 2206, data->GetFDM(), [data](const CString& s) { data->SetFDM(s); }, nMin, nMax);
}

// ---- Option data ----------------------------------------------------------------------------

void CSpotOptionData::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  BuildCommon(pGrid);
  // Cleared before the early return, so no lists from an earlier build remain when there are no
  // options.
  m_monthLists.clear();
  const COptionTable* options = PropertyOptions();
  if (options == nullptr || options->GetCount() == 0) return;
  auto* data = DataAs<autoshared::CBaseOptionData>(GetData());
  CXTPPropertyGridItem* category = pGrid->AddCategory(3400);
  auto* goods = new CGridScriptOptionGoodsItem(3401, data, m_pOwner);
  category->AddChildItem(goods);
  // CurrentEntry is negative when no entry matches; the first entry's months are then offered.
  // OnGoodsChanged treats the same case as having no months.
  const int entry = std::max(goods->CurrentEntry(), 0);
  const int count = OptionMonthlyCount();
  for (int k = 0; k < count; ++k) {
    auto* monthly = new CGridScriptOptionMonthlyItem(3402 + static_cast<UINT>(k), k, m_pOwner);
    // Offers the entry's months but keeps the stored one selected, and that value then becomes the
    // default.
    monthly->SetMonths(options->GetEntry(entry).arMonths, data->GetMonthly(k));
    monthly->SetDefaultValue(monthly->GetValue());
    m_monthLists.push_back(monthly->GetMonths());
    category->AddChildItem(monthly);
  }
  category->Expand();
}

// Runs after the goods item has changed: drops the months of the old goods, then refills each
// month item and the data from the new entry.
void CSpotOptionData::OnGoodsChanged(CXTPPropertyGrid* pGrid) {
  const COptionTable* options = PropertyOptions();
  auto* goods = pGrid != nullptr ? dynamic_cast<CGridScriptOptionGoodsItem*>(pGrid->FindItem(3401)) : nullptr;
  if (options == nullptr || goods == nullptr) return;
  auto* data = DataAs<autoshared::CBaseOptionData>(GetData());
  const int count = OptionMonthlyCount();
  CString empty;
  empty.Format("%d|", count);
  // One bar per empty month: a count of 2 gives "2|||". Writing this first means no old month
  // survives where the new goods offer fewer.
  for (int k = 0; k < count; ++k) empty += "|";
  data->SetMonthly(empty);
  const int entry = goods->CurrentEntry();
  static const std::vector<CString> none;
  const std::vector<CString>& months = entry >= 0 ? options->GetEntry(entry).arMonths : none;
  m_monthLists.clear();
  for (int k = 0; k < count; ++k) {
    auto* monthly = dynamic_cast<CGridScriptOptionMonthlyItem*>(pGrid->FindItem(3402 + static_cast<UINT>(k)));
    if (monthly == nullptr) continue;
    monthly->SetMonths(months, CString());
    // Item k starts on the k-th month. With three months and four items, the first three are
    // filled and the last stays empty in the data.
    if (static_cast<size_t>(k) < months.size()) {
      // The grid shows the month with a slash while the data keeps it as the table has it;
      // OnMonthChanged takes the slash out again.
      monthly->SetValue(MonthWithSlash(months[static_cast<size_t>(k)]));
      data->SetMonthly(k, months[static_cast<size_t>(k)]);
    }
    m_monthLists.push_back(months);
    pGrid->Invalidate(FALSE);
  }
}

void CSpotOptionData::OnMonthChanged(CXTPPropertyGridItem* pItem) {
  auto* monthly = dynamic_cast<CGridScriptOptionMonthlyItem*>(pItem);
  if (monthly == nullptr) return;
  auto* data = DataAs<autoshared::CBaseOptionData>(GetData());
  // The list may be shorter than the item's position: changing the item with index 2 needs room
  // for three months before the indexed write.
  EnsureMonthCount(data, monthly->GetMonthIndex() + 1);
  data->SetMonthly(monthly->GetMonthIndex(), MonthWithoutSlash(monthly->GetValue()));
}

// ---- The other kinds -----------------------------------------------------------------------

void CSpotAccount::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2300);
  category->AddChildItem(new CCheckScriptAccountNumberItem(2301, DataAs<autoshared::CBaseAccount>(GetData()), m_pOwner));
  category->Expand();
}

void CSpotChart::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseChart>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2400);
  AddText(category, 2401, data->GetChartID(), [data](const CString& v) { data->SetChartID(v); });
  category->Expand();
}

void CSpotLibrary::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseLibrary>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2700);
  // The file dialog is limited to dll files, and the chosen path reaches the data through the sink
  // below.
  auto* file = new CScriptFileDlgGridItem(2701, data->GetFilePath(), m_pOwner, autoshared::SPOT_OBJECT_LIBRARY, "dll",
                                          StudioString(60054));
  file->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetFilePath(changed->GetValue()); });
  category->AddChildItem(file);
  category->Expand();
}

void CSpotDataBase::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseDataBase>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2800);
  // Uses the same dialog item as the library and Excel objects, but without an extension or
  // filter, and stores the result as the DSN.
  auto* dsn = new CScriptFileDlgGridItem(2801, data->GetDSN(), m_pOwner, autoshared::SPOT_OBJECT_DATABASE);
  dsn->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetDSN(changed->GetValue()); });
  category->AddChildItem(dsn);
  category->Expand();
}

void CSpotExcel::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseExcel>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(2900);
  auto* file = new CScriptFileDlgGridItem(2901, data->GetFilePath(), m_pOwner, autoshared::SPOT_OBJECT_EXCEL, "xls; xlsx",
                                          StudioString(60053));
  file->SetValueSink([data](CXTPPropertyGridItem* changed) { data->SetFilePath(changed->GetValue()); });
  category->AddChildItem(file);
  AddOnOff(category, 2902, data->IsNewProcess(), kYesNoTexts, [data](int b) { data->SetNewProcess(b); });
  category->Expand();
}

void CSpotDDE::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseDDE>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* link = pGrid->AddCategory(2802);
  AddText(link, 2803, data->GetService(), [data](const CString& v) { data->SetService(v); });
  AddText(link, 2804, data->GetTopic(), [data](const CString& v) { data->SetTopic(v); });
  link->Expand();
  CXTPPropertyGridItem* items = pGrid->AddCategory(2805);
  for (int i = 0; i < autoshared::CBaseDDE::kItemCount; ++i) {
    CString caption;
    // Captions count from 1 while the data counts from 0, so "Item1" edits entry 0.
    caption.Format("Item%d", i + 1);
    auto* item = new CXTPPropertyGridItem(caption, data->GetItem(i));
    // The index is captured by value, so each item keeps writing to its own entry after the loop
    // has ended.
    item->SetValueSink([data, i](CXTPPropertyGridItem* changed) { data->SetItem(i, changed->GetValue()); });
    items->AddChildItem(item);
  }
  items->Expand();
}

void CSpotGrid::BuildProperties(CXTPPropertyGrid* pGrid) {
  if (pGrid == nullptr) return;
  auto* data = DataAs<autoshared::CBaseGrid>(GetData());
  BuildCommon(pGrid);
  CXTPPropertyGridItem* category = pGrid->AddCategory(3500);
  AddNumber(category, 3501, data->GetCols(), 1, 256, [data](int n) { data->SetCols(n); });
  AddNumber(category, 3502, data->GetRows(), 1, 512, [data](int n) { data->SetRows(n); });
  AddNumber(category, 3503, data->GetTopHeaders(), 1, 2, [data](int n) { data->SetTopHeaders(n); });
  AddNumber(category, 3504, data->GetDefHeight(), 5, 30, [data](int n) { data->SetDefHeight(n); });
  category->Expand();
}

// ---- Creation ------------------------------------------------------------------------------

CSpotObject* CreateSpotObject(int nKind) {
  using namespace autoshared;
  // Kinds 5 and 6 lie inside the range but have no object. The test relies on SPOT_OBJECT_MAIN
  // being the lowest kind and SPOT_OBJECT_MARKETDATAFX the highest.
  if (nKind < SPOT_OBJECT_MAIN || nKind > SPOT_OBJECT_MARKETDATAFX || nKind == 5 || nKind == 6) return nullptr;
  CBaseObject* data = CBaseObject::CreateObject(nKind);
  // Stopping here means no object is built around null data, which BuildCommon, SaveObject and
  // LoadObject use without a check.
  if (data == nullptr) return nullptr;
  switch (nKind) {
    case SPOT_OBJECT_MAIN: return new CSpotMainAPI(data);
    case SPOT_OBJECT_OPTION: return new CSpotOptionData(data);
    case SPOT_OBJECT_INPUTVAR: return new CSpotInputVar(data);
    case SPOT_OBJECT_MARKETDATA: return new CSpotStock(data);
    case SPOT_OBJECT_ACCOUNT: return new CSpotAccount(data);
    case SPOT_OBJECT_CHART: return new CSpotChart(data);
    case SPOT_OBJECT_CHARTEX: return new CSpotChartEx(data);
    case SPOT_OBJECT_REFERENCE: return new CSpotReferenceData(data);
    case SPOT_OBJECT_LIBRARY: return new CSpotLibrary(data);
    case SPOT_OBJECT_DATABASE: return new CSpotDataBase(data);
    case SPOT_OBJECT_EXCEL: return new CSpotExcel(data);
    case SPOT_OBJECT_DDE: return new CSpotDDE(data);
    case SPOT_OBJECT_GRID: return new CSpotGrid(data);
    // Meant for SPOT_OBJECT_MARKETDATAFX, the one kind left after the range test. A kind added
    // within the range needs its own case, or it would be created as FX.
    default: return new CSpotFX(data);
  }
}

}  // namespace autostudio
