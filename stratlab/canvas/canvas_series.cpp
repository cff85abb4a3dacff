// The canvas's series: adding and removing them, the numbers of same-named price charts,
// the engine's application of received bars, and the time axis all series share.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

int CCanvas::NextFreeNumber(const std::vector<int>& numbers) {
  int n = 1;
  while (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) ++n;
  return n;
}

namespace {
// Same-named objects get distinct numbers: a lone one 0, several keep theirs and those
// without one take the next free number in order.
void NumberApart(const std::vector<CDrawObject*>& objects) {
  if (objects.size() == 1) {
    objects[0]->SetObjectNumber(0);
    return;
  }
  std::vector<int> numbers;
  for (CDrawObject* object : objects) numbers.push_back(object->GetObjectNumber());
  for (size_t i = 0; i < objects.size(); ++i) {
    if (numbers[i] != 0) continue;
    numbers[i] = CCanvas::NextFreeNumber(numbers);
    objects[i]->SetObjectNumber(numbers[i]);
  }
}
}  // namespace

void CCanvas::RenumberPriceChartsByName(const CString& strName) {
  std::vector<CDrawObject*> charts;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
    if (chart && chart->GetName().CompareNoCase(strName) == 0) charts.push_back(chart);
  }
  NumberApart(charts);
}

void CCanvas::UpdateSystemObjectsByName(const CString& strName, int nKind) {
  std::vector<CDrawObject*> objects;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (stock == nullptr) continue;
    CObList* formulas = stock->GetFormulaChartObjectList();
    for (POSITION f = formulas->GetHeadPosition(); f;) {
      auto* object = dynamic_cast<CDrawObject*>(formulas->GetNext(f));
      if (object && object->GetObjectKind() == nKind && object->GetName().CompareNoCase(strName) == 0)
        objects.push_back(object);
    }
  }
  NumberApart(objects);
}

CStock* CCanvas::AddStock(CDataObjectArray* pMain, CDataObjectArray* pDaily, CSubCanvas* pPane,
                          const CHART_PROPERTY& property) {
  CStock* stock = nullptr;
  try {
    stock = new CStock(this);
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  try {
    stock->CreateMainStock(0, pMain, pDaily, property, pPane);
  } catch (CTivException* e) {
    // The series freed the bars it was given; the canvas must not free them again.
    if (pMain == m_pMainBars) m_pMainBars = new CDataObjectArray;
    if (pDaily == m_pDailyBars) m_pDailyBars = new CDataObjectArray;
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    delete stock;
    return nullptr;
  }
  m_StockList.AddTail(stock);
  if (m_StockList.GetCount() == 1) SetMainStockBase(stock);
  return stock;
}

int CCanvas::RemoveStock(CStock* pStock) {
  POSITION pos = m_StockList.Find(pStock);
  if (!pos) return 0;
  CChartObject* chart = pStock->GetPriceChart();
  const CString name = chart ? chart->GetName() : CString();
  if (m_pSelectObject && (m_pSelectObject == chart || (chart && m_pSelectObject->GetSubCanvas() == nullptr)))
    m_pSelectObject = nullptr;
  if (chart) chart->SetSubCanvas(nullptr);
  m_StockList.RemoveAt(pos);
  if (m_pMainStock == pStock) m_pMainStock = nullptr;
  delete pStock;
  RenumberPriceChartsByName(name);
  return 1;
}

int CCanvas::RemoveSeries(CChartObject* pChart) {
  CStock* stock = pChart ? pChart->GetStock() : nullptr;
  if (stock == nullptr || !RemoveStock(stock)) return 0;
  if (m_pMainStock == nullptr && !m_StockList.IsEmpty())
    SetMainStockBase(static_cast<CStock*>(m_StockList.GetHead()));
  return 1;
}

bool CCanvas::IsFinerPeriod(const CHART_PROPERTY& a, const CHART_PROPERTY& b) {
  const int ka = a.request.bongjugi_kind, kb = b.request.bongjugi_kind;
  auto rank = [](int kind) {
    switch (kind) {
      case 0: case 6: case 7: case 8: return 5;
      case 5: return 4;
      case 1: return 3;
      case 4: return 2;
      case 3: return 1;
      default: return 0;  // month and anything else
    }
  };
  if (ka == kb) {
    const bool byPeriod = ka == 0 || ka == 1 || (ka >= 5 && ka <= 8);
    return byPeriod && a.request.bongjugi < b.request.bongjugi;
  }
  return rank(ka) > rank(kb);
}

void CCanvas::MergeTimeAxis() {
  m_pXPoint->SetOwnProperty(0);
  std::vector<LONGLONG> stamps;
  const CHART_PROPERTY* reference = nullptr;
  CHART_PROPERTY best{};
  int series = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (!stock) continue;
    ++series;
    const CHART_PROPERTY property = stock->GetChartProperty();
    if (!reference || IsFinerPeriod(property, best)) {
      best = property;
      reference = &best;
    }
    if (CDataObjectArray* bars = stock->GetStockDynamicList()) {
      stamps.reserve(stamps.size() + static_cast<size_t>(bars->GetSize()));
      for (INT_PTR i = 0; i < bars->GetSize(); ++i) stamps.push_back(CBasicChart::KeyStamp(bars->GetAt(i)));
    }
  }
  std::sort(stamps.begin(), stamps.end());
  stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
  if (series > 0) m_pXPoint->SetOwnProperty(1);
  m_pXPoint->SetDataEx(stamps.empty() ? nullptr : stamps.data(), static_cast<int>(stamps.size()),
                       reference ? reference->display.bong.bongkind : 0);
  if (reference) m_pXPoint->SetSymbolViewInfo(*reference);
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (auto* chart = stock ? dynamic_cast<CBasicChart*>(stock->GetPriceChart()) : nullptr) chart->CalcDataRange();
  }
}

CStockBase* CCanvas::NewStockObject(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty) {
  CSubCanvas* pane = nullptr;
  try {
    pane = AddSubCanvas();
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return nullptr;
  }
  const CHART_PROPERTY property = pProperty ? *static_cast<const CHART_PROPERTY*>(pProperty) : m_ChartProperty;
  CStock* stock = AddStock(pMain, pDaily, pane, property);
  if (!stock) {
    DeleteSubCanvas(pane);
    return nullptr;
  }
  stock->SetOptimizeInputs(m_MainPushed.inputs);
  RenumberPriceChartsByName(stock->GetPriceChart()->GetName());
  if (property.request.chartkind == 0) MergeTimeAxis();
  ResetPaneShares(0, 0);
  return stock;
}

void CCanvas::FinishMainStockApply(int nHadMain, CStockBase* pStock) {
  CStock* stock = dynamic_cast<CStock*>(pStock);
  if (nHadMain && stock) {
    // The series took new bars: its chart follows them.
    if (auto* derived = dynamic_cast<CPriceChart*>(stock->GetPriceChart()))
      derived->SetDataOrReset(stock->GetStockDynamicList());
    else if (auto* chart = dynamic_cast<CBasicChart*>(stock->GetPriceChart()))
      chart->SetData(stock->GetStockDynamicList());
    if (stock->GetChartKind() == 0) MergeTimeAxis();
  }
  m_pXPoint->ScrollToEnd();
  m_pXPoint->ClearPositionCount();
  m_nStoredBarCount = m_pXPoint->GetDataCount();
  m_pXPoint->SetSpacingChanged(1);
  RecalcLayout();
  NotifyListenersDataReady();
}

// ---- Applying a code ---------------------------------------------------------------------------

namespace {

constexpr UINT kNotAMainChart = 62703;

int32_t CodeWord(const CODE_INFO& code, int nOffset) {
  int32_t v = 0;
  std::memcpy(&v, reinterpret_cast<const char*>(&code) + nOffset, sizeof v);
  return v;
}

}  // namespace

int CCanvas::RunChartSettingsForCode(const CString&, CHART_PROPERTY*) { return 1; }

int CCanvas::RunNewChartSettings(const CString&, CHART_PROPERTY*) { return 1; }

int CCanvas::ApplyMainCode(int nMode, const CString& strCode) {
  CIFSystemChart* host = GetHost();
  CODE_INFO code{};
  if (!host || host->TivGetCodeInfo(strCode, &code) == 0) return 0;
  if (CodeWord(code, 182) == 1) {
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, legacykit::LoadResString(kNotAMainChart));
    host->TivNotifyCodeError(strCode);
    return 0;
  }
  CHART_PROPERTY property = m_pMainStock ? m_pMainStock->GetChartProperty() : m_ChartProperty;
  // A code of another market kind asks for the market anew.
  if (m_pMainStock && property.code.marketTime.marketKind != code.marketTime.marketKind)
    property.request.marketKind = -1;
  property.code = code;
  if (CodeWord(code, 174) == 1 && nMode == 0) {
    if (!RunChartSettingsForCode(strCode, &property)) {
      host->TivNotifyCodeError(strCode);
      return 0;
    }
  } else if (!m_pMainStock) {
    if (nMode == 1) {
      // The record the host set before this canvas existed, else the saved one.
      if (!m_pFrame || !m_pFrame->TakeDefaultChartProperty(property))
        CChartPropertySheet::ReadProperty(property, m_pFrame && m_pFrame->GetChartMode() == 1 ? 1 : -1);
      property.code = code;
    } else if (!RunNewChartSettings(strCode, &property)) {
      host->TivNotifyCodeError(strCode);
      return 0;
    }
  }
  int32_t second = 0;
  std::memcpy(&second, reinterpret_cast<const char*>(&property) + 4, sizeof second);
  int32_t offered = second;
  if (host->TivAdjustRequestValue(&offered)) std::memcpy(reinterpret_cast<char*>(&property) + 4, &offered, sizeof offered);
  return RequestMainSymbol(strCode, &property, 1);
}

// ---- Real-time data ------------------------------------------------------------------------------

void CCanvas::RepaintPaneFrames() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !view->IsWindowVisible()) return;
  const CANVASPROP_INFO& info = m_CanvasProperty.info;
  if (info.CloseOpt != 0 || !(info.IsCurrent || info.IsDebi)) return;
  CDC* dc = GetViewDrawDC();
  if (!dc) return;
  const COLORREF back = GetBackGroundColor();
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    const CRect right = pane->GetRightAxisRect(), left = pane->GetLeftAxisRect();
    if (!right.IsRectEmpty()) dc->FillSolidRect(&right, back);
    if (!left.IsRectEmpty()) dc->FillSolidRect(&left, back);
    pane->DrawAxesOnly(dc);
  }
  m_pXPoint->ClearRedrawFlags();
  ReleaseViewDrawDC(dc);
  Invalidate(FALSE);
  UpdateWindow();
}

void CCanvas::SettingUpdateXPoint(int nFlags, int nForce) {
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  const int count = m_pXPoint->GetDataCount();
  int n;
  if (m_nStoredBarCount == 0) {
    m_nStoredBarCount = count;
    n = 1;
  } else if (m_nStoredBarCount == count + 1) {
    n = 1;
  } else {
    n = count - m_nStoredBarCount;
  }
  if (!m_pMainStock) return;
  const int lastBar = m_pXPoint->GetLastIndex();
  if (m_pMainStock->GetChartKind() != 0) {
    if (count > 0 && lastBar >= first && lastBar <= last + n) {
      m_pXPoint->ScrollToEnd();
      m_nStoredBarCount = count;
    } else if (!nForce) {
      return;
    }
  } else if (!(nFlags & 2)) {
    if (lastBar < first || lastBar > last) {
      if (nForce) RepaintPaneFrames();
      return;
    }
    if (m_CanvasProperty.etc.BarSpace <= 2.0) {
      if (!nForce) return;
      if (++m_nRepaintCounter < 10) {
        RepaintPaneFrames();
        return;
      }
      m_nRepaintCounter = 0;
    } else if (!nForce) {
      return;
    }
  } else {
    m_nRepaintCounter = 0;
    // The newest bar was in view before the new ones came: the view follows.
    if (lastBar - n >= first && lastBar - n <= last + n) m_pXPoint->ScrollToEnd();
    m_nStoredBarCount = count;
  }
  m_pXPoint->SetSpacingChanged(1);
  RedrawAll();
}

// ---- Texts and frame services --------------------------------------------------------------

CString CCanvas::BuildSeriesInfoText() {
  CString text;
  bool first = true;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (!stock) continue;
    if (!first) text += "\n\n";
    stock->AppendInfoText(text, first ? 1 : 0);
    first = false;
  }
  CDataViewWnd* view = CDataViewWnd::GetShared();
  if (m_pFrame && view) view->SetDataText(this, text, 10);
  return text;
}

CString CCanvas::BuildCaptionText(CString* pOut) {
  CString caption;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode != 1 || legacykit::TIV_AFX_DATA::GetData().nProcessMode == 3) {
    auto* chart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
    if (chart) caption = chart->GetCaption();
  } else {
    caption = legacykit::ExtractSubString(62503, 1);
  }
  if (pOut) *pOut = caption;
  return caption;
}

int CCanvas::GetCanvasMainPriceMaster(double out[4]) const {
  if (!m_pMainStock) return 0;
  const PRICE_MASTER master = m_pMainStock->GetPriceMaster();
  out[0] = master.price;
  out[1] = master.change;
  out[2] = master.upperLimit;
  out[3] = master.lowerLimit;
  return 1;
}

CObList* CCanvas::CloneStockList() {
  CObList* list = nullptr;
  try {
    list = new CObList(10);
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) list->AddTail(m_StockList.GetNext(pos));
  } catch (const std::bad_alloc&) {
    delete list;
    legacykit::AfxThrowMemoryTivException();
  }
  return list;
}

CRect CCanvas::PlaceProgressWnd(const CSize& progressSize) const {
  CRect rect;
  rect.left = m_rcCanvas.Width() / 2 - progressSize.cx / 2;
  rect.right = rect.left + progressSize.cx;
  rect.top = m_rcCanvas.Height() / 2 - 12;
  rect.bottom = rect.top + 25;
  return rect;
}
