// A whole chart built in one call: the series, indicators and strategy of a set-chart
// request in their panes, and the requests of every series of the canvas.
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "basekit/scriptchart.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

namespace {

CHART_PROPERTY SeriesRecord(int nMode) {
  CHART_PROPERTY record{};
  std::memset(record.reserved, 0xFF, sizeof record.reserved);  // packed: no int references
  CChartPropertySheet::ReadProperty(record, 0);
  record.code = CODE_INFO{};
  CHART_REQUEST_INFO& r = record.request;
  r.chartkind = 0;
  r.startdaykind = 1;
  r.enddaykind = 0;
  r.countUnit = 0;
  r.marketKind = -1;
  if (nMode == 1) {
    CHART_BONG_INFO& bong = record.display.bong;
    bong.bongkind = 0;
    bong.bong_lineweight = 0;
    bong.bong_upcolor = 0x0202DF;
    bong.bong_downcolor = 0xCE0000;
    bong.memulte = 0;
    bong.plusbong_fill = 1;
    bong.minusbong_fill = 1;
    bong.VP_USE_TEXT = 0;
  }
  return record;
}

}  // namespace

int CCanvas::SetChart(void* pData, int nMode, LPCSTR, LPCSTR, char) {
  auto* request = static_cast<CHART_SET_REQUEST*>(pData);
  if (!request) return 0;
  CIFSystemChart* host = GetHost();
  if (!host) return 0;
  RemoveThread();
  m_pMainStock = nullptr;
  m_pSelectObject = nullptr;
  while (!m_StockList.IsEmpty()) RemoveStock(static_cast<CStock*>(m_StockList.GetTail()));
  SetComplexTimeZone(0, 0);
  DeleteAllCanvasTools();

  CHART_PROPERTY record = SeriesRecord(nMode);
  const INT_PTR count = request->series ? request->series->GetSize() : 0;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* item = static_cast<const CHART_SET_SERIES*>(request->series->GetAt(i));
    if (!item || host->TivGetCodeInfo(item->code, &record.code) == 0) return 0;
    CHART_REQUEST_INFO& r = record.request;
    r.bongcount = item->barCount;
    r.bongjugi = item->period;
    r.bongjugi_kind = item->periodKind;
    r.countUnit = static_cast<uint8_t>(item->countUnit & 0xFF);
    r.sujungjuga = item->revisedPrice;
    r.buntickgap = item->tickGap;
    r.marketKind = item->requestExtra;
    CStock* stock = nullptr;
    CSubCanvas* pane = nullptr;
    try {
      stock = new CStock(this);
      stock->SetProperty(&record);
      m_StockList.AddTail(stock);
      pane = AddSubCanvas();
      if (i == 0) {
        stock->CreateMainStock(0, new CDataObjectArray, new CDataObjectArray, record, pane);
        m_pMainStock = stock;
      } else {
        stock->CreateRefStock(0, new CDataObjectArray, record, pane);
      }
      RenumberPriceChartsByName(stock->GetPriceChart()->GetName());
    } catch (CTivException* e) {
      legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, e->GetErrorMessage());
      e->Delete();
      if (stock) RemoveStock(stock);
      if (pane && pane->GetObjectCount() == 0 && GetSubCanvasIndex(pane) >= 0) DeleteSubCanvas(pane);
      return 0;
    } catch (const std::bad_alloc&) {
      if (stock) RemoveStock(stock);
      legacykit::AfxThrowMemoryTivException();
    }
    CheckTimeZone(&record.code, 1, nullptr);
  }
  MergeTimeAxis();
  ResetPaneShares(0, 0);
  m_pXPoint->RefreshDataRange();

  const CString user = GetUserIdentity();
  if (m_pMainStock && request->indicators && request->indicators->GetSize() > 0 &&
      !ApplySetChartIndicators(*request->indicators))
    return 0;
  if (m_pMainStock && request->strategy && !request->strategy->name.IsEmpty() &&
      !ApplySetChartStrategy(*request->strategy, user))
    return 0;

  RequestAllSeries();
  if (request->title) {
    m_strTitle = request->title;
    if (request->listener) AddUpdateListener(request->listener);
  }
  return 1;
}

int CCanvas::ApplySetChartIndicators(const CPtrArray& indicators) {
  const CString folder = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_INDICATOR);
  CChartObject* price = m_pMainStock->GetPriceChart();
  for (INT_PTR i = 0; i < indicators.GetSize(); ++i) {
    const auto* item = static_cast<const CHART_SET_INDICATOR*>(indicators[i]);
    if (item == nullptr) continue;
    _FORMULA_BASICINFO header;
    header.name = item->name;
    header.kind = KIND_INDICATOR;
    const CString extension = item->exported == 1 ? CString(".qein") : CFormulaManager::GetFormulaDotExtension(1);
    header.path.Format("%s%s%s", folder.GetString(), item->name.GetString(), extension.GetString());
    if (!ShowFormulaPropertySheet(this, &header, 0, 0)) return 0;
    MergeFormulaInputs(CFormulaManager::GetFormulaInputs(&header), item->inputs);
    const bool overPrice = CFormulaChart::GetPlotPosition(header) == 3 || header.kind == KIND_SHOWME ||
                           header.kind == KIND_PAINTBAR;
    CSubCanvas* pane = overPrice && price ? price->GetSubCanvas() : AddSubCanvas();
    m_pMainStock->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, pane, &header, 0, nullptr, 0, '0');
    CFormulaManager::DeleteFormulaPointer(&header, FALSE);
    if (!overPrice) ResetPaneShares(0, 0);
  }
  return 1;
}

int CCanvas::ApplySetChartStrategy(const CHART_SET_STRATEGY& item, const CString& strUser) {
  _FORMULA_BASICINFO header;
  header.name = item.name;
  const CString root = CFormulaManager::GetExcuteDirectory();
  switch (item.kind) {
    case 1:
      header.kind = KIND_SIGNAL;
      header.path = root + CFormulaManager::GetFormulaPath(KIND_SIGNAL) + item.name + ".qesg";
      break;
    case 3:
      header.kind = KIND_SIGNAL;
      header.path.Format("%s%s.%s", ".\\TivLang\\Conditionbuilder\\Compound\\", item.name.GetString(), "ucf");
      break;
    case 2:
      header.kind = KIND_STRATEGY;
      header.path = root + CFormulaManager::GetFormulaPath(KIND_STRATEGY) + item.name +
                    CFormulaManager::GetFormulaDotExtension(KIND_STRATEGY);
      break;
    default:
      header.kind = KIND_SIGNAL;
      header.path = root + CFormulaManager::GetFormulaPath(KIND_SIGNAL) + item.name +
                    CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
      break;
  }
  SYSTRADE_INFO info;
  info.Name = item.name;
  info.FilePath = header.path;
  info.CodeInfo = *m_pMainStock->GetChartCodeTable();
  info.OrderRight = '1';
  CExecuteLang* engine = nullptr;
  try {
    if (!LoadAndParseStrategy(&header, strUser, &engine)) return 0;
  } catch (CTivException* e) {
    e->Delete();
    return 0;
  }
  MergeFormulaInputs(CFormulaManager::GetFormulaInputs(&header), item.inputs);
  if (item.tradeInfo) {
    std::memcpy(&info.Setup.Trade, item.tradeInfo, sizeof info.Setup.Trade);
    if (FormulaSignalPyramiding* pyramiding = CFormulaManager::GetSignalPyramiding(&header)) {
      pyramiding->pyramiding = info.Setup.Trade.PyramidingMode;
      pyramiding->openEntries = info.Setup.Trade.EntryLimit;
      pyramiding->openContracts = info.Setup.Trade.ContractLimit;
    }
  }
  MakeStrategyObject(header, engine, info);
  return 1;
}

int CCanvas::RequestAllSeries() {
  SetSerializeLoading(0);
  RedrawAll();
  QueueSeriesRequests();
  if (!m_pMainStock) return 0;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 0 || mode == 4) {
    SetThreadForSerialize(m_pMainStock->GetChartPeriodKind(), 0);
    SetEarlyBirdTime(m_CanvasProperty.etc.EarlyBirdTime);
  }
  return SendRequestData();
}

void CCanvas::QueueSeriesRequests() {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    CChartObject* chart = stock->GetPriceChart();
    const int pane = chart && chart->GetSubCanvas() ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
    const CString code = stock->GetFullCode();
    CHART_PROPERTY property = stock->GetChartProperty();
    if (stock->IsReferenceStock()) {
      AddReferenceRequest(code, &property, pane, stock);
    } else if (stock == m_pMainStock) {
      if (code.IsEmpty()) {
        QueryCloseWnd();
        continue;
      }
      StoreMainRequest(property);
      m_nMainReqStatus = 0;
    }
  }
}

void CCanvas::MergeFormulaInputs(CPtrArray* pFormulaInputs, const CPtrArray* pGiven) {
  if (!pFormulaInputs || !pGiven) return;
  for (INT_PTR i = 0; i < pFormulaInputs->GetSize(); ++i) {
    auto* input = static_cast<FormulaInput*>(pFormulaInputs->GetAt(i));
    if (!input || input->name.IsEmpty()) continue;
    for (INT_PTR j = 0; j < pGiven->GetSize(); ++j) {
      const auto* given = static_cast<const FormulaInput*>(pGiven->GetAt(j));
      if (!given || given->name.IsEmpty() || input->name.CompareNoCase(given->name) != 0) continue;
      input->name = given->name;
      input->value = given->value;
    }
  }
}
