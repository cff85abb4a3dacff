// The series block of a chart form: the series' code, role and record, its price chart, its
// formula objects (their formula's name, kind and path, read again from the formula file
// when the form is loaded) and drawing tools, and the bars of the forms that carry data.
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/form_limits.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "platform/afxarch.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratengine/bases.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/tool_object.h"

namespace {

constexpr int32_t kBlockMajor = 1;
constexpr int32_t kBlockMinor = 18;
constexpr int32_t kFormulaMadeTool = -1;
constexpr int32_t kBarPatternCode = 0;
// Far above what a series holds; counts are bounded by the bytes left as well.
constexpr int32_t kMaxObjects = 100000;
constexpr int32_t kMaxBars = 50000000;

bool IsStrategyKind(int nKind) { return nKind == FORMULA_OBJECT_STRATEGY || nKind == FORMULA_OBJECT_SIMULATION; }

// The trade settings a strategy object keeps in a form; lists and host blocks stay out.
void StoreTradeSettings(CArchive& ar, const SYSTRADE_INFO& info) {
  const SYSTRADE_SETUP& s = info.Setup;
  ar << s.Excute << s.EnterPrice << s.ExitPrice << s.Start << s.SmsOn << s.MultiAccount;
  ar.Write(&s.Trade, sizeof s.Trade);
  ar << info.OrderRight;
}

void LoadTradeSettings(CArchive& ar, SYSTRADE_INFO& info) {
  SYSTRADE_SETUP& s = info.Setup;
  ar >> s.Excute >> s.EnterPrice >> s.ExitPrice >> s.Start >> s.SmsOn >> s.MultiAccount;
  ar.EnsureRead(&s.Trade, sizeof s.Trade);
  ar >> info.OrderRight;
}

int32_t PaneIndexOf(CCanvas* pCanvas, CDrawObject* pObject) {
  return pCanvas ? pCanvas->GetSubCanvasIndex(pObject->GetSubCanvas()) : -1;
}

void StoreBars(CArchive& ar, CDataObjectArray* pBars) {
  const INT_PTR n = pBars ? pBars->GetSize() : 0;
  ar << static_cast<int32_t>(n);
  for (INT_PTR i = 0; i < n; ++i) ar.Write(&(*pBars)[i], sizeof(DATA_OBJECT));
}

CDataObjectArray* LoadBars(CArchive& ar) {
  const int32_t n = ReadFormCount(ar, sizeof(DATA_OBJECT), kMaxBars);
  auto* bars = new CDataObjectArray;
  try {
    bars->SetSize(n);
    for (int32_t i = 0; i < n; ++i) ar.EnsureRead(&(*bars)[i], sizeof(DATA_OBJECT));
  } catch (...) {
    delete bars;
    throw;
  }
  return bars;
}

}  // namespace

void CStock::SerializeStock(CArchive& ar, void* pOverride, int nKind) {
  CCanvas* canvas = GetCanvas();
  const bool withBars = nKind == CCanvas::FORM_CHART_DATA || nKind == CCanvas::FORM_SIMULATION_DATA;
  try {
    if (ar.IsStoring()) {
      const bool main = canvas && canvas->GetMainStock() == this;
      ar << kBlockMajor << kBlockMinor << CString(m_Property.code.fullCode, sizeof m_Property.code.fullCode)
         << static_cast<int32_t>(main ? 1 : 0) << static_cast<int32_t>(GetReferenceStockNo());
      ar.Write(&m_Property.request, sizeof m_Property.request);
      ar.Write(&m_Property.display, sizeof m_Property.display);
      ar.Write(&m_Property.yaxis, sizeof m_Property.yaxis);
      auto* chart = dynamic_cast<CBasicChart*>(m_pPriceChart);
      if (!chart) AfxThrowArchiveException(CArchiveException::genericException);
      chart->Serialize(ar);
      chart->SerializeAxisSide(ar);

      CObList* formulas = GetFormulaChartObjectList();
      ar << static_cast<int32_t>(formulas->GetCount());
      for (POSITION pos = formulas->GetHeadPosition(); pos;) {
        auto* object = static_cast<CFormulaChart*>(formulas->GetNext(pos));
        const int kind = object->GetObjectKind();
        ar << static_cast<int32_t>(dynamic_cast<CBPShowMe*>(object) ? kBarPatternCode : kind);
        CSubCanvas* pane = object->GetSubCanvas();
        ar << PaneIndexOf(canvas, object) << static_cast<int32_t>(object->GetDisplayOption())
           << object->GetName() << static_cast<int32_t>(object->GetFormulaFileKind()) << object->GetFormulaPath();
        if (auto* system = dynamic_cast<CSystem*>(object)) StoreTradeSettings(ar, *system->GetSysTradeInfo());
        ar << static_cast<int32_t>(canvas && canvas->GetSelectObject() == object ? 1 : 0)
           << static_cast<int32_t>(pane && pane->GetFirstObject() == object ? 1 : 0)
           << static_cast<int32_t>(object->GetObjectNumber());
        object->SerializeAxisSide(ar);
      }

      const bool tools = canvas && canvas->GetCanvasProperty()->etc.SaveAssistTool != 0;
      ar << static_cast<int32_t>(tools ? m_ToolList.GetCount() : 0);
      if (tools)
        for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
          auto* tool = static_cast<CDrawObject*>(m_ToolList.GetNext(pos));
          auto* toolObject = dynamic_cast<CToolObject*>(tool);
          const bool formulaMade = toolObject && dynamic_cast<CFormulaChart*>(toolObject->GetOwnerChart());
          const int32_t code = formulaMade ? kFormulaMadeTool : tool->GetObjectKind();
          ar << code << PaneIndexOf(canvas, tool);
          if (code != TOOL_KIND_PRICE_LINE && code != kFormulaMadeTool) tool->Serialize(ar);
        }

      if (withBars) {
        ar << CString();  // the chart-form path of the block's layout; this canvas keeps none
        StoreBars(ar, GetStockDynamicList());
        StoreBars(ar, GetRefDailyData2());
      }
      return;
    }

    // ---- Loading ----
    int32_t major = 0, minor = 0, main = 0, reference = 0;
    CString code;
    ar >> major >> minor;
    // Older layouts belong to the series' own reader; this block reads the current one.
    if (major < kBlockMajor || (major == kBlockMajor && minor != kBlockMinor))
      AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> code >> main >> reference;
    CHART_PROPERTY property = m_Property;
    ar.EnsureRead(&property.request, sizeof property.request);
    ar.EnsureRead(&property.display, sizeof property.display);
    ar.EnsureRead(&property.yaxis, sizeof property.yaxis);
    code.TrimRight();
    CODE_INFO known{};
    auto* host = canvas ? static_cast<CIFSystemChart*>(canvas->GetHost()) : nullptr;
    if (!code.IsEmpty() && host && host->TivGetCodeInfo(code, &known)) property.code = known;
    else std::memset(property.code.fullCode, ' ', sizeof property.code.fullCode);
    const auto* override = static_cast<const CHART_FORM_OVERRIDE*>(pOverride);
    if (main && override) property = override->property;
    m_Property = property;
    m_nReferenceNo = main ? 0 : reference;

    CBasicChart* chart = NewPriceChart();
    if (!chart) AfxThrowArchiveException(CArchiveException::badClass);
    SetPriceChart(chart);
    chart->Serialize(ar);
    chart->SerializeAxisSide(ar);

    const CString user = CCanvas::GetUserIdentity();
    const int32_t objects = ReadFormCount(ar, 16, kMaxObjects);
    for (int32_t i = 0; i < objects; ++i) {
      int32_t kind = 0, pane = -1, option = 0, formulaKind = 0, selected = 0, head = 0, number = 0;
      _FORMULA_BASICINFO formula;
      ar >> kind >> pane >> option >> formula.name >> formulaKind >> formula.path;
      formula.kind = formulaKind;
      const bool pattern = kind == kBarPatternCode;
      const int objectKind = pattern ? FORMULA_OBJECT_SHOWME : kind;
      const bool strategy = IsStrategyKind(objectKind);
      if (!pattern && objectKind != FORMULA_OBJECT_INDICATOR && objectKind != FORMULA_OBJECT_SHOWME &&
          objectKind != FORMULA_OBJECT_PAINTBAR && !strategy)
        AfxThrowArchiveException(CArchiveException::badClass);
      SYSTRADE_INFO info;
      if (strategy) LoadTradeSettings(ar, info);
      ar >> selected >> head >> number;
      int32_t side[3] = {};
      ar >> side[0] >> side[1] >> side[2];
      CSubCanvas* at = canvas ? canvas->GetSubCanvasAt(pane) : nullptr;
      if (!at) continue;

      CFormulaChart* object = nullptr;
      try {
        if (strategy) {
          CExecuteLang* engine = nullptr;
          if (!canvas->LoadAndParseStrategy(&formula, user, &engine)) continue;
          auto* system = new CSystem(objectKind, formula, this);
          system->SetExecuteLang(engine, &formula);
          info.Name = formula.name;
          info.FilePath = formula.path;
          info.CodeInfo = m_Property.code;
          object = system;
        } else {
          if (CStructManager::LoadFormula(&formula, user, 0, 1) != 0 || formula.data == nullptr) continue;
          if (pattern) object = new CBPShowMe(_FORMULA_BASICINFO(), this);
        }
        object = AddFormulaChart(objectKind, object, at, &formula, 0, strategy ? &info : nullptr, 0,
                                 static_cast<char>(option));
      } catch (CTivException* e) {
        // The formula cannot be used any more: the object is left out, the form goes on.
        CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
        e->Delete();
        continue;
      } catch (const std::bad_alloc&) {
        legacykit::AfxThrowMemoryTivException();
      }
      if (!object) continue;
      object->SetObjectNumber(number);
      object->SetAxisSide(side[2]);
      if (head) object->SetSubCanvas(at);
      if (selected && canvas) canvas->SetSelectObject(object);
    }

    const int32_t tools = ReadFormCount(ar, 8, kMaxObjects);
    for (int32_t i = 0; i < tools; ++i) {
      int32_t kind = 0, pane = -1;
      ar >> kind >> pane;
      if (kind == TOOL_KIND_PRICE_LINE || kind == kFormulaMadeTool) continue;
      if (kind <= 500 || kind >= 600) AfxThrowArchiveException(CArchiveException::badClass);
      CSubCanvas* at = canvas ? canvas->GetSubCanvasAt(pane) : nullptr;
      if (!at) AfxThrowArchiveException(CArchiveException::badIndex);
      CDrawObject* tool = nullptr;
      if (kind == TOOL_KIND_VERT_LINE) {
        // The vertical line is the canvas's tool: the series keeps the ones older forms hold.
        auto* line = new CVerticalLine(canvas);
        line->SetOwnerChart(chart);
        line->SetCreationCode(49);
        line->SetSubCanvas(at);
        tool = line;
      } else {
        tool = CreateAndAddObject(kind, at, chart, 49);
      }
      AddObject(tool);
      tool->Serialize(ar);
    }

    CDataObjectArray* bars = nullptr;
    CDataObjectArray* daily = nullptr;
    try {
      if (withBars) {
        CString formPath;
        ar >> formPath;
        bars = LoadBars(ar);
        daily = LoadBars(ar);
      }
      if (main && override) {
        delete bars;
        delete daily;
        bars = nullptr;
        daily = nullptr;
        bars = new CDataObjectArray;
        if (override->bars) bars->Copy(*override->bars);
        daily = new CDataObjectArray;
        if (override->daily) daily->Copy(*override->daily);
      }
      if (!bars) bars = new CDataObjectArray;
      if (!daily) daily = new CDataObjectArray;
    } catch (...) {
      delete bars;
      delete daily;
      throw;
    }
    CHART_PROPERTY copy = m_Property;
    CreateStockBase(bars, daily, &copy);
    if (canvas) chart->SetXPoint(canvas->GetXPoint());
    if (bars->GetSize() > 0) {
      if (auto* derived = dynamic_cast<CPriceChart*>(chart)) derived->SetDataOrReset(bars);
      else chart->SetData(bars);
    }
    if (main && canvas) canvas->SetMainStockFromForm(this);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}
