// The series block of a chart form: the series' code, role and record, its price chart, its
// formula objects (each with its own block; the formula text is read again from the formula
// file when the form is loaded) and drawing tools, and the bars of the forms that carry data.
#include <cstring>
#include <initializer_list>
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
#include "stratengine/markettime.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/shell/chartview.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/tool_object.h"

namespace {

constexpr int32_t kBlockMajor = 1;
constexpr int32_t kBlockMinor = 18;
constexpr int32_t kFormulaMadeTool = -1;
constexpr int32_t kBarPatternCode = 0;
// The form mode whose tail is the canvas's chart-form flag and path.
constexpr int kPlainFormTail = 0;
// Far above what a series holds; counts are bounded by the bytes left as well.
constexpr int32_t kMaxObjects = 100000;
constexpr int32_t kMaxBars = 50000000;

bool IsStrategyKind(int nKind) { return nKind == FORMULA_OBJECT_STRATEGY || nKind == FORMULA_OBJECT_SIMULATION; }

// The kind codes of a series' formula objects in a form.
bool IsFormCode(int32_t nKind) {
  return nKind == kBarPatternCode || nKind == FORMULA_OBJECT_INDICATOR || IsStrategyKind(nKind) ||
         nKind == FORMULA_OBJECT_SHOWME || nKind == FORMULA_OBJECT_PAINTBAR;
}

int32_t PaneIndexOf(CCanvas* pCanvas, CDrawObject* pObject) {
  return pCanvas ? pCanvas->GetSubCanvasIndex(pObject->GetSubCanvas()) : -1;
}

void ShiftKeys(DATA_OBJECT& bar, LONG lOffset);
struct ItemOffset;
LONG OffsetOn(const CODE_INFO* pCode, const DATA_OBJECT& bar);
void CheckBarKeys(const BYTE* pBar);

// With a code the bars are written in the canvas's time zone: a copy of each bar whose
// item's offset differs from the canvas's has its keys moved by the difference.
void StoreBars(CArchive& ar, CDataObjectArray* pBars, const CODE_INFO* pCode = nullptr, LONG lCanvasOffset = 0) {
  const INT_PTR n = pBars ? pBars->GetSize() : 0;
  ar << static_cast<int32_t>(n);
  for (INT_PTR i = 0; i < n; ++i) {
    DATA_OBJECT bar = (*pBars)[i];
    if (pCode) {
      const LONG item = OffsetOn(pCode, bar);
      if (item != lCanvasOffset) ShiftKeys(bar, lCanvasOffset - item);
    }
    ar.Write(&bar, sizeof(DATA_OBJECT));
  }
}

CDataObjectArray* LoadBars(CArchive& ar) {
  const int32_t n = ReadFormCount(ar, sizeof(DATA_OBJECT), kMaxBars);
  auto* bars = new CDataObjectArray;
  try {
    bars->SetSize(n);
    for (int32_t i = 0; i < n; ++i) {
      ar.EnsureRead(&(*bars)[i], sizeof(DATA_OBJECT));
      CheckBarKeys(reinterpret_cast<const BYTE*>(&(*bars)[i]));
    }
  } catch (...) {
    delete bars;
    throw;
  }
  return bars;
}

// The sizes of the settings parts of each older minor and what it lacks.
struct BlockLayout {
  int request;
  int display;
  int yaxis;
  int yaxisTail;  // bytes after the y-axis part read and not used
  bool ranges;    // range blocks after the price chart and each formula object
  int mainBar;    // bytes of a main bar record: 116, 176 or 160
  int dailyBar;   // 160 or 176
};

BlockLayout LayoutOf(int32_t major, int32_t minor) {
  if (major < kBlockMajor) AfxThrowArchiveException(CArchiveException::badSchema);
  if (major > kBlockMajor || minor >= kBlockMinor) return {80, 116, 32, 0, true, 160, 160};
  BlockLayout l{};
  l.yaxis = 32;
  if (minor <= 5) l = {72, 64, 24, 0};
  else if (minor <= 8) l = {72, 84, 32, 0};
  else if (minor <= 11) l = {72, 88, 32, minor == 10 ? 4 : 0};
  else if (minor <= 13) l = {72, 104, 32, 0};
  else if (minor <= 15) l = {76, 104, 32, 0};
  else l = {76, 116, 32, 0};
  l.ranges = minor >= 12;
  l.mainBar = minor <= 6 ? 116 : minor <= 13 ? 176 : 160;
  l.dailyBar = minor == 13 ? 176 : 160;
  return l;
}

void PutInt(void* pPart, int nOffset, int32_t nValue) { std::memcpy(static_cast<char*>(pPart) + nOffset, &nValue, 4); }
int32_t GetInt(const void* pPart, int nOffset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(pPart) + nOffset, 4);
  return v;
}
double GetDouble(const BYTE* p, int nOffset) {
  double v;
  std::memcpy(&v, p + nOffset, 8);
  return v;
}
void PutDouble(BYTE* p, int nOffset, double v) { std::memcpy(p + nOffset, &v, 8); }
LONGLONG GetKey(const BYTE* p, int nOffset) {
  LONGLONG v;
  std::memcpy(&v, p + nOffset, 8);
  return v;
}
void PutKey(BYTE* p, int nOffset, LONGLONG v) { std::memcpy(p + nOffset, &v, 8); }

// A bar's key is its date (up to 9999-12-31) times 10^10 plus its time of day, HHMMSSffff;
// 0 marks an unused key. A key no calendar holds is a damaged record (IsFormKey).
constexpr LONGLONG kMaxBarKey = 99991231LL * 10000000000LL + 9999999999LL;
constexpr int32_t kMaxBarDate = 99991231;
constexpr int32_t kMaxBarHundredths = 23595999;  // HHMMSS and hundredths, before the times 100

[[noreturn]] void DamagedBar() { AfxThrowArchiveException(CArchiveException::badSchema); }

LONGLONG CheckedKey(LONGLONG key) {
  if (!IsFormKey(key)) DamagedBar();
  return key;
}

// A bar has at least its start, the key the time axis is made of.
void CheckBarKeys(const BYTE* pBar) {
  if (CheckedKey(GetKey(pBar, 136)) == 0) DamagedBar();
  for (int at : {144, 152}) CheckedKey(GetKey(pBar, at));
}

// The product of an older record's factors, refused when it is no key.
LONGLONG KeyProduct(std::initializer_list<LONGLONG> factors) {
  LONGLONG key = 1;
  for (LONGLONG f : factors)
    if (f < 0 || __builtin_mul_overflow(key, f, &key)) DamagedBar();
  return CheckedKey(key);
}

// A key an older record keeps as a double, whole keys in hundreds.
LONGLONG KeyOfDouble(double d) {
  if (!(d >= 0.0 && d <= static_cast<double>(kMaxBarKey))) DamagedBar();
  return static_cast<LONGLONG>(d);
}

// The display and y-axis values an older minor did not carry.
void SetOlderDefaults(int32_t minor, CHART_PROPERTY& property) {
  void* d = &property.display;
  const int32_t text = 0x0202DF, frame = 0xCE0000;
  if (minor <= 11) {
    if (minor <= 5) {
      PutInt(d, 60, 0x800000);
      PutInt(d, 64, 0x800000);
      PutInt(d, 68, 0);
      PutInt(d, 72, text);
      PutInt(d, 76, frame);
      PutInt(d, 80, 0x00FF00);
      property.yaxis.yaxis_Split = 0;
      property.yaxis.yaxis_fixCnt = 10;
    } else if (minor <= 8) {
      PutInt(d, 84, 1);
    }
    PutInt(d, 88, 2);
    PutInt(d, 92, 4);
    PutInt(d, 96, text);
    PutInt(d, 100, text);
  }
  if (minor <= 15) {
    PutInt(d, 104, 0);
    PutInt(d, 108, text);
    PutInt(d, 112, frame);
  }
}

// A bar record of an older minor as the 160-byte record.
DATA_OBJECT ConvertBar(const BYTE* s, int nSize, int32_t minor, bool bDaily, INT_PTR nIndex) {
  DATA_OBJECT bar{};
  auto* d = reinterpret_cast<BYTE*>(&bar);
  if (nSize == 160) {
    std::memcpy(d, s, 160);
    if (minor <= 12) {  // the daily bars of minors up to 12 keep their keys in hundreds
      PutKey(d, 136, KeyProduct({GetKey(s, 136), 100}));
      PutKey(d, 144, KeyProduct({GetKey(s, 144), 100}));
    }
  } else if (nSize == 176 && minor <= 12 && !bDaily) {
    std::memcpy(d, s, 160);
    PutKey(d, 136, KeyProduct({KeyOfDouble(GetDouble(s, 160)), 100}));
    PutKey(d, 144, KeyProduct({KeyOfDouble(GetDouble(s, 168)), GetKey(s, 144), 100}));
  } else if (nSize == 176) {
    std::memcpy(d, s, 8);
    std::memcpy(d + 8, s + 40, 120);
    PutDouble(d, 56, 0.0);
    PutDouble(d, 128, GetDouble(s, 88));
    PutKey(d, 136, GetKey(s, 160));
    PutKey(d, 144, GetKey(s, 168));
    PutKey(d, 152, GetKey(s, 160));
  } else {  // 116 bytes, its two times already in hundreds
    PutDouble(d, 0, static_cast<double>(nIndex));
    for (int i = 0; i < 6; ++i) PutDouble(d, 8 + i * 8, GetDouble(s, 20 + i * 8));
    for (int i = 0; i < 6; ++i) PutDouble(d, 56 + i * 8, GetInt(s, 68 + i * 4));
    for (int i = 0; i < 3; ++i) PutDouble(d, 104 + i * 8, GetDouble(s, 92 + i * 8));
    uint32_t date;
    std::memcpy(&date, s + 16, 4);
    PutDouble(d, 128, date);
    for (int at : {0, 8})
      if (GetInt(s, at) < 0 || GetInt(s, at) > kMaxBarDate) DamagedBar();
    PutKey(d, 136, legacykit::MergeDateTime(GetInt(s, 0), static_cast<ULONG>(GetInt(s, 4))));
    PutKey(d, 144, legacykit::MergeDateTime(GetInt(s, 8), static_cast<ULONG>(GetInt(s, 12))));
    PutKey(d, 152, 0);
  }
  CheckBarKeys(d);
  return bar;
}

// Reads a count of bars of the record size into a new array.
CDataObjectArray* LoadOlderBars(CArchive& ar, int nSize, int32_t minor, bool bDaily) {
  if (nSize == static_cast<int>(sizeof(DATA_OBJECT)) && minor >= 14) return LoadBars(ar);
  const int32_t n = ReadFormCount(ar, nSize, kMaxBars);
  auto* bars = new CDataObjectArray;
  try {
    bars->SetSize(n);
    BYTE record[176];
    for (int32_t i = 0; i < n; ++i) {
      ar.EnsureRead(record, nSize);
      if (nSize == 116) {
        for (int at : {4, 12})
          if (GetInt(record, at) < 0 || GetInt(record, at) > kMaxBarHundredths) DamagedBar();
        // Up to 2,359,599,900: the record's times are unsigned.
        PutInt(record, 4, static_cast<int32_t>(static_cast<uint32_t>(GetInt(record, 4)) * 100u));
        PutInt(record, 12, static_cast<int32_t>(static_cast<uint32_t>(GetInt(record, 12)) * 100u));
      }
      (*bars)[i] = ConvertBar(record, nSize, minor, bDaily, i);
    }
  } catch (...) {
    delete bars;
    throw;
  }
  return bars;
}

// Moves the three keys of a bar by an HHMM offset (subtracted, as the exchange-time
// conversion does with its flag set).
void ShiftKeys(DATA_OBJECT& bar, LONG lOffset) {
  auto* d = reinterpret_cast<BYTE*>(&bar);
  for (int at : {136, 144, 152}) {
    if (GetKey(d, at) == 0) continue;  // an unused key stays unused
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, GetKey(d, at));
    ULONG udate = static_cast<ULONG>(date);
    CMarketTime::ConvExchangeTime(lOffset, udate, time, 1);
    PutKey(d, at, legacykit::MergeDateTime(static_cast<LONG>(udate), time));
  }
}

// The item's GMT offset on the bar's date.
struct ItemOffset {
  const CODE_INFO* code;
  LONG year = 0, dstStart = 0, dstEnd = 0;
  LONG On(const DATA_OBJECT& bar) {
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, GetKey(reinterpret_cast<const BYTE*>(&bar), 136));
    return CMarketTime::GetDiffGMTTime(date, year, dstStart, dstEnd, code);
  }
};

LONG OffsetOn(const CODE_INFO* pCode, const DATA_OBJECT& bar) {
  ItemOffset item{pCode};
  return item.On(bar);
}

}  // namespace

void CStock::RestoreFormObject(CFormulaChart* pObject, const CString& strUser, bool bDataRecord) {
  CSubCanvas* pane = pObject->GetSubCanvas();
  bool usable = pane != nullptr;
  _FORMULA_BASICINFO* formula = pObject->GetSelectFormula();
  if (usable && dynamic_cast<CBPShowMe*>(pObject) == nullptr) {
    _FORMULA_BASICINFO file;
    file.name = formula->name;
    file.kind = formula->kind;
    file.path = formula->path;
    auto* system = dynamic_cast<CSystem*>(pObject);
    CCanvas* canvas = GetCanvas();
    CExecuteLang* engine = nullptr;
    try {
      // A strategy's formula is parsed as its file gives it (its signals merged in).
      if (system)
        usable = canvas && canvas->LoadAndParseStrategy(&file, strUser, &engine) && file.data && formula->data;
      else
        usable = CStructManager::LoadFormula(&file, strUser, 0, 1) == 0 && file.data && formula->data;
    } catch (CTivException* e) {
      e->Delete();
      usable = false;
    }
    if (usable) CFormulaManager::GetFormulaBody(formula)->text = CFormulaManager::GetFormulaBody(&file)->text;
    if (usable && system && engine)
      system->SetExecuteLang(engine, nullptr);
    else
      delete engine;
    CFormulaManager::DeleteFormulaPointer(&file, FALSE);
  }
  if (!usable) {
    RemoveFormulaChart(pObject);
    return;
  }
  if (auto* system = dynamic_cast<CSystem*>(pObject); system && bDataRecord) {
    // Fresh data never brings automatic trading back, and a simulation chart only tests.
    int32_t& mode = system->GetSysTradeInfo()->Setup.Excute;
    if (mode == 2) mode = 1;
    CCanvas* canvas = GetCanvas();
    CStratlabChart* frame = canvas ? canvas->GetFrame() : nullptr;
    if (frame && frame->GetChartMode() == CHARTMODE_SIMULATION && mode != 0) mode = 0;
  }
  const int kind = dynamic_cast<CBPShowMe*>(pObject) ? FORMULA_OBJECT_SHOWME : pObject->GetObjectKind();
  try {
    AddFormulaChart(kind, pObject, pane, nullptr, nullptr, nullptr, 0, pObject->GetTestMode());
  } catch (CTivException* e) {
    // The formula cannot be used any more: the object is left out, the form goes on.
    e->Delete();
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
}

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
        ar << static_cast<int32_t>(dynamic_cast<CBPShowMe*>(object) ? kBarPatternCode : object->GetObjectKind());
        object->Serialize(ar);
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

      if (nKind == kPlainFormTail) {
        ar << static_cast<int32_t>(canvas ? canvas->m_nChartFormFlag : 0) << (canvas ? canvas->m_strChartFormPath : CString());
      } else if (withBars) {
        if (canvas) canvas->m_nChartFormFlag = 1;
        ar << (canvas ? canvas->m_strChartFormPath : CString());
        const LONG base = canvas ? canvas->GetBaseGMTTime() : kGmtNotSet;
        // The keys move only towards a canvas offset; without one they are written as they are.
        const bool shift = base != kGmtNotSet;
        StoreBars(ar, GetStockDynamicList(), shift ? &m_Property.code : nullptr, base);
        StoreBars(ar, GetRefDailyData2(), shift ? &m_Property.code : nullptr, base);
      }
      return;
    }

    // ---- Loading ----
    int32_t major = 0, minor = 0, main = 0, reference = 0;
    CString code;
    ar >> major >> minor;
    const BlockLayout layout = LayoutOf(major, minor);
    const bool current = major > kBlockMajor || minor >= kBlockMinor;
    ar >> code >> main >> reference;
    if (code.GetLength() != 40) code.Format("%-16s", static_cast<LPCSTR>(code));
    CHART_PROPERTY property = m_Property;
    const double keptBox = property.request.pnfchartcan;
    ar.EnsureRead(&property.request, layout.request);
    if (layout.request < 80) {
      PutInt(&property.request, 76, 0);
      if (property.request.bongjugi_kind == 1 && property.request.bongjugi < 60) property.request.bongjugi_kind = 5;
    }
    if (layout.request < 76 || (!current && minor <= 16)) property.request.marketKind = -1;
    if (nKind == CCanvas::FORM_CHART) property.request.pnfchartcan = keptBox;
    const double box = property.request.pnfchartcan;
    if (!(box >= 0.01 && box <= 9999999999.99)) property.request.pnfchartcan = 0.01;
    if (property.request.pnfchart < 1 || property.request.pnfchart > 99) property.request.pnfchart = 1;
    ar.EnsureRead(&property.display, layout.display);
    ar.EnsureRead(&property.yaxis, layout.yaxis);
    if (layout.yaxisTail) {
      BYTE unused[4];
      ar.EnsureRead(unused, layout.yaxisTail);
    }
    if (!current) SetOlderDefaults(minor, property);
    CHART_REQUEST_INFO& request = property.request;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 3 && request.charttype == 0) {
      // A host that shows plain charts only converts an old ordinary form.
      request.charttype = 1;
      if (request.chartkind != 0) {
        CChartPropertySheet::ReadBongProperty(property.display);
        request.chartkind = 0;
      }
      request.buntickgap_today = 0;
      if (request.bongjugi_kind == 5 || request.bongjugi_kind == 0) {
        request.bongjugi_kind = 1;
        request.bongjugi = 60;
      }
      request.ShowPosition = 0;
      request.pnfchartcan = 0.0;
      request.pnfchart = 1;
    }
    if (request.ShowPosition != 0) request.ShowPosition = 1;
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
    if (layout.ranges) chart->SerializeAxisSide(ar);
    else chart->SetAxisSide(1);

    const CString user = CCanvas::GetUserIdentity();
    const int32_t objects = ReadFormCount(ar, 16, kMaxObjects);
    for (int32_t i = 0; i < objects; ++i) {
      int32_t kind = 0;
      ar >> kind;
      // Nothing tells the length of an object's block: a kind the series cannot make is a
      // damaged form.
      CFormulaChart* object = IsFormCode(kind) ? NewFormulaChart(kind, 0) : nullptr;
      if (object == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
      try {
        object->Serialize(ar);
        if (layout.ranges)
          object->SerializeAxisSide(ar);
        else
          object->SetAxisSide(1);
      } catch (...) {
        RemoveFormulaChart(object);
        throw;
      }
      RestoreFormObject(object, user, override != nullptr);
    }

    const int32_t tools = ReadFormCount(ar, 8, kMaxObjects);
    for (int32_t i = 0; i < tools; ++i) {
      int32_t kind = 0, pane = -1;
      ar >> kind >> pane;
      if (kind == TOOL_KIND_PRICE_LINE || kind == kFormulaMadeTool) continue;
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
        // A kind the factory does not make is a damaged form, not a want of memory.
        tool = NewToolObject(kind, at, 49);
        if (!tool) AfxThrowArchiveException(CArchiveException::badClass);
        if (auto* owned = dynamic_cast<CToolObject*>(tool)) owned->SetOwnerChart(chart);
      }
      AddObject(tool);
      tool->Serialize(ar);
    }

    CDataObjectArray* bars = nullptr;
    CDataObjectArray* daily = nullptr;
    try {
      if (nKind == kPlainFormTail) {
        int32_t flag = 0;
        CString path;
        ar >> flag >> path;
        if (canvas) {
          canvas->m_nDataOrigin = 0;
          canvas->m_nChartFormFlag = flag;
          canvas->m_strChartFormPath = path;
        }
      } else if (withBars) {
        CString formPath;
        ar >> formPath;
        bars = LoadOlderBars(ar, current ? 160 : layout.mainBar, current ? kBlockMinor : minor, false);
        daily = LoadOlderBars(ar, current ? 160 : layout.dailyBar, current ? kBlockMinor : minor, true);
        const int decimals = m_Property.code.priceDecimals;
        const LONG base = canvas ? canvas->GetBaseGMTTime() : kGmtNotSet;
        const bool zones = canvas && canvas->GetComplexTimeZone() != 0 && base != kGmtNotSet;
        ItemOffset item{&m_Property.code};
        for (CDataObjectArray* list : {bars, daily}) {
          // The prices of every record but the oldest (116-byte) one are rounded to the item's
          // decimals.
          const bool round = decimals > 0 && (list == daily || current || layout.mainBar != 116);
          for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            DATA_OBJECT& bar = (*list)[i];
            auto* d = reinterpret_cast<BYTE*>(&bar);
            if (round)
              for (int at : {8, 16, 24, 32, 120}) PutDouble(d, at, legacykit::CalcDoubleValidNumber(GetDouble(d, at), decimals));
            if (zones) ShiftKeys(bar, item.On(bar) - base);
          }
        }
        if (canvas) {
          canvas->m_nDataOrigin = 2;
          canvas->m_nChartFormFlag = 1;
          canvas->m_strChartFormPath = formPath;
        }
      } else if (canvas) {
        canvas->m_nDataOrigin = 1;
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
