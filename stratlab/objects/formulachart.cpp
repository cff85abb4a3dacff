// The applied formula objects of a canvas.
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/system.h"

#include <utility>

#include "stratlab/canvas/canvas.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/formularecord.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratlab/tools/tool_object.h"
#include "stratengine/tradepage.h"

namespace {
constexpr UINT kIndicatorName = 60366;  // "指标"
constexpr UINT kStrategyName = 60368;   // "策略名称"
constexpr UINT kShowMeName = 62650;     // "搜索"
constexpr UINT kPaintBarName = 62651;   // "强调"
}  // namespace

// Takes only the formula's identity. The body stays with the caller's record and
// m_SelectFormula.data is not set here; a body comes in later through TakeFormula, an archive or a
// load.
CFormulaChart::CFormulaChart(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CChartObject(nObjectKind, pStock) {
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
}

// The formula's drawings go first, because they are looked up in and removed through the series.
// After them go the children this object holds itself. The canvas's selection is cleared before an
// object goes, so it keeps no pointer to a deleted one.
CFormulaChart::~CFormulaChart() {
  ClearFormulaTools();
  CCanvas* canvas = GetCanvas();
  if (canvas && canvas->GetSelectObject() == this) canvas->SetSelectObject(nullptr);
  while (!m_ToolList.IsEmpty()) {
    auto* tool = static_cast<CDrawObject*>(m_ToolList.RemoveHead());
    if (canvas && canvas->GetSelectObject() == tool) canvas->SetSelectObject(nullptr);
    DeleteChild(tool);
  }
  while (!m_ScaleStack.IsEmpty()) ::operator delete(m_ScaleStack.RemoveHead());
}

// The series is handed the address of the local parameter, so the caller's own pointer keeps its
// old value and must not be used after the call.
void CFormulaChart::DeleteChild(CDrawObject* pTool) {
  if (m_pStock)
    m_pStock->DeleteToolObject(&pTool);
  else
    delete pTool;
}

// ---- The tools made from the engine's drawing output -----------------------------------------

int CFormulaChart::GetRunBarCount() {
  auto* main = m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
  return main ? main->GetBarCount() : 0;
}

// Makes a tool in the price chart's pane and gives it to the series, which holds it from then on;
// this object only remembers its address. Without a price chart the result is null.
CToolObject* CFormulaChart::NewFormulaTool(int nKind) {
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  if (main == nullptr) return nullptr;
  auto* tool = static_cast<CToolObject*>(m_pStock->CreateAndAddObject(nKind, main->GetSubCanvas(), main, 48));
  try {
    m_pStock->AddObject(tool);
  } catch (...) {
    // The series has not taken the tool when AddObject throws, so it is freed here.
    delete tool;
    throw;
  }
  LONGLONG from = 0, to = 0;
  if (auto* basic = dynamic_cast<CBasicChart*>(main)) basic->GetAnchorRange(&from, &to);
  LONGLONG first = 0, last = 0;
  m_pStock->GetDateTimeRange(&first, &last);
  tool->SetDateRange(from, to, first, last);
  // This mark tells the formula's own output from the user's tools: CollectEngineDrawingInput
  // passes over tools that have an owner formula.
  tool->SetOwnerFormula(this);
  return tool;
}

// The maps do not own their tools, so a pointer from them is first checked against the series'
// list, then deselected, then removed.
void CFormulaChart::DeleteFormulaTool(CToolObject* pTool) {
  if (m_pStock == nullptr || !m_pStock->HasDrawingTool(pTool)) return;  // the series let it go already
  CCanvas* canvas = m_pStock->GetCanvas();
  if (canvas && canvas->GetSelectObject() == pTool) canvas->SetSelectObject(nullptr);
  m_pStock->RemoveToolObject(pTool);
}

void CFormulaChart::BuildFormulaTools(DrawingObject* pOutput) {
  ClearFormulaTools();
  UpdateFormulaTools(pOutput);
}

// Matches the output with the existing tools by record address. With tools for records A and B and
// an output of B and C, B's tool moves to the new map, C gets a new tool, and A's tool is left in
// the member map and deleted at the end.
void CFormulaChart::UpdateFormulaTools(DrawingObject* pOutput) {
  if (pOutput == nullptr) {
    ClearFormulaTools();
    return;
  }
  if (m_pStock == nullptr || m_pStock->GetPriceChart() == nullptr) return;
  const int bars = GetRunBarCount();
  TEXT_TOOL_STYLE textStyle;
  LoadTextToolDefaults(&textStyle);
  TrendLineStyle lineStyle;
  LoadTrendLineDefaults(&lineStyle);
  // Lines drawn by a formula show no label, whatever the stored defaults say.
  lineStyle.showLabel = 0;

  std::unordered_map<const Text*, CTextTool*> texts;
  std::unordered_map<const TrendLine*, CTrendLine*> lines;
  try {
    for (INT_PTR i = 0; pOutput->texts && i < pOutput->texts->GetSize(); ++i) {
      auto* record = static_cast<Text*>(pOutput->texts->GetAt(i));
      if (record == nullptr) continue;
      auto found = m_FormulaTexts.find(record);
      CTextTool* tool = nullptr;
      if (found != m_FormulaTexts.end()) {
        tool = found->second;
        m_FormulaTexts.erase(found);
        // A kept tool takes its record again only when the record was modified; the flag is
        // cleared afterwards, so the next update leaves an unchanged drawing alone.
        if (record->modified) tool->SetFormulaDrawing(record, &textStyle);
      } else {
        tool = static_cast<CTextTool*>(NewFormulaTool(TOOL_KIND_TEXT));
        if (tool == nullptr) break;
        tool->SetFormulaDrawing(record, &textStyle);
      }
      record->modified = 0;
      // Passed on at each update, even for unmodified records, since bars may have been added
      // since the last one.
      tool->SetFormulaBarCount(bars);
      texts[record] = tool;
    }
    for (INT_PTR i = 0; pOutput->trendLines && i < pOutput->trendLines->GetSize(); ++i) {
      auto* record = static_cast<TrendLine*>(pOutput->trendLines->GetAt(i));
      if (record == nullptr) continue;
      auto found = m_FormulaTrendLines.find(record);
      CTrendLine* tool = nullptr;
      if (found != m_FormulaTrendLines.end()) {
        tool = found->second;
        m_FormulaTrendLines.erase(found);
        if (record->modified) tool->SetFormulaDrawing(record, &lineStyle);
      } else {
        tool = static_cast<CTrendLine*>(NewFormulaTool(TOOL_KIND_TREND_LINE));
        if (tool == nullptr) break;
        tool->SetFormulaDrawing(record, &lineStyle);
      }
      record->modified = 0;
      tool->SetFormulaBarCount(bars);
      lines[record] = tool;
    }
  } catch (...) {
    // Tools made or taken so far stay known, so a later clear still finds them.
    m_FormulaTexts.insert(texts.begin(), texts.end());
    m_FormulaTrendLines.insert(lines.begin(), lines.end());
    throw;
  }
  // What is left belongs to records the output no longer has.
  ClearFormulaTools();
  // The new maps move in only after the clear. In the other order ClearFormulaTools would delete
  // the tools just kept.
  m_FormulaTexts = std::move(texts);
  m_FormulaTrendLines = std::move(lines);
}

void CFormulaChart::BuildFormulaTools() {
  if (CExecuteLang* engine = GetActiveExecuteLang()) BuildFormulaTools(engine->GetIntDrawingObject());
}

// Without an active engine the present tools stay. That differs from an engine whose output is
// null, which clears them.
void CFormulaChart::UpdateFormulaTools() {
  if (CExecuteLang* engine = GetActiveExecuteLang()) UpdateFormulaTools(engine->GetIntDrawingObject());
}

// Gathers the user's own lines and texts as input for the engine, leaving out formula drawings so
// that no output is fed back as input. The result points at members of this object and is rebuilt
// by the next call.
DrawingObject* CFormulaChart::CollectEngineDrawingInput() {
  m_EngineTexts.RemoveAll();
  m_EngineTrendLines.RemoveAll();
  CObList* tools = m_pStock ? m_pStock->GetToolList() : nullptr;
  for (POSITION pos = tools ? tools->GetHeadPosition() : nullptr; pos;) {
    auto* tool = dynamic_cast<CToolObject*>(tools->GetNext(pos));
    if (tool == nullptr || tool->GetOwnerFormula()) continue;
    if (auto* line = dynamic_cast<CTrendLine*>(tool))
      m_EngineTrendLines.Add(line->GetFormulaDrawing());
    else if (auto* text = dynamic_cast<CTextTool*>(tool))
      m_EngineTexts.Add(text->GetFormulaDrawing());
  }
  // An empty list is handed on as null, which is what PrepareEngineDrawing tests before it gives
  // the engine the input.
  m_EngineDrawing.texts = m_EngineTexts.IsEmpty() ? nullptr : &m_EngineTexts;
  m_EngineDrawing.trendLines = m_EngineTrendLines.IsEmpty() ? nullptr : &m_EngineTrendLines;
  return &m_EngineDrawing;
}

// Called before a run. The tools of the earlier output go first, because the maps are keyed by the
// addresses of its records and a new run may replace those.
void CFormulaChart::PrepareEngineDrawing(const CString& strAccount) {
  ClearFormulaTools();
  CExecuteLang* engine = GetActiveExecuteLang();
  if (engine == nullptr) return;
  m_AccountInfo.account = strAccount;
  // The host's account interface, as the host last gave it to the process.
  m_AccountInfo.query = static_cast<CIFSystemAccountInfo*>(legacykit::TIV_AFX_DATA::GetData().pAccountIF);
  // The engine receives the address of a member, so the account data must stay in place as long as
  // the engine may ask for it.
  engine->SetAccountInfo(&m_AccountInfo);
  DrawingObject* input = CollectEngineDrawingInput();
  if (input->texts || input->trendLines) engine->SetExtDrawingObject(input);
}

// The maps are moved into locals before any tool is deleted. If a deletion leads back to
// DetachFormulaTool, it finds nothing there and cannot change the map being walked. The clear
// calls are needed because a moved-from map has no guaranteed content.
void CFormulaChart::ClearFormulaTools() {
  auto texts = std::move(m_FormulaTexts);
  auto lines = std::move(m_FormulaTrendLines);
  m_FormulaTexts.clear();
  m_FormulaTrendLines.clear();
  for (auto& entry : texts) DeleteFormulaTool(entry.second);
  for (auto& entry : lines) DeleteFormulaTool(entry.second);
}

// Searches by tool, while the maps are keyed by record, hence the linear walk. The entry is erased
// before the tool is deleted; 1 means the tool was one of this formula's drawings, 0 that nothing
// was done.
int CFormulaChart::DetachFormulaTool(CToolObject* pTool) {
  for (auto it = m_FormulaTexts.begin(); it != m_FormulaTexts.end(); ++it) {
    if (it->second != pTool) continue;
    m_FormulaTexts.erase(it);
    DeleteFormulaTool(pTool);
    return 1;
  }
  for (auto it = m_FormulaTrendLines.begin(); it != m_FormulaTrendLines.end(); ++it) {
    if (it->second != pTool) continue;
    m_FormulaTrendLines.erase(it);
    DeleteFormulaTool(pTool);
    return 1;
  }
  return 0;
}

// Replaces the whole record, body included. Handing in the object's own record does nothing;
// without that test ReleaseShared would run on the very record about to be moved in.
void CFormulaChart::TakeFormula(_FORMULA_BASICINFO& formula) {
  if (&formula == &m_SelectFormula) return;
  ReleaseShared();
  formularecord::MoveRecord(m_SelectFormula, formula);
}

// Changes name, kind and path but leaves the body and the engine as they are, so it suits a
// formula whose identity changes and whose content does not.
void CFormulaChart::SetFormulaIdentity(const _FORMULA_BASICINFO& formula) {
  if (&formula == &m_SelectFormula) return;
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
}

// A null formula keeps the record already held. The compile comes before the pane change, so a
// compile error that throws leaves the object in its old pane, though already with the new record.
int CFormulaChart::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  if (pFormula) TakeFormula(*pFormula);
  CCanvas* canvas = GetCanvas();
  CompileFormula(canvas ? canvas->GetSafeHwnd() : nullptr);
  if (pPane) SetSubCanvas(pPane);
  return 1;
}

int CFormulaChart::ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO*) {
  SetSubCanvas(pPane);
  return GetSubCanvas() != nullptr ? 1 : 0;
}

// Reads the formula's file again and compiles it on the side, in a local record and a new engine.
// Only when both steps succeed does the result replace the current formula; an error is thrown on
// and leaves the running one untouched. Returns 0 when there is no body or path to start from.
int CFormulaChart::ModifyCheckFormula() {
  if (m_SelectFormula.data == nullptr || m_SelectFormula.path.IsEmpty()) return 0;
  _FORMULA_BASICINFO fresh;
  fresh.name = m_SelectFormula.name;
  fresh.kind = m_SelectFormula.kind;
  fresh.path = m_SelectFormula.path;
  CExecuteLang* engine = nullptr;
  try {
    if (!CFormulaBase::LoadFormula(&fresh, 0, 1) || fresh.data == nullptr)
      AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, fresh.name);
    CCanvas* canvas = GetCanvas();
    engine = new CExecuteLang;
    if (!engine->ParseExecute(&fresh, 1, canvas ? canvas->GetSafeHwnd() : nullptr)) {
      ThrowParseExecuteLangErrorMsg(engine);
      AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, fresh.name);
    }
  } catch (...) {
    delete engine;
    CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
    throw;
  }
  // TakeFormula releases what the object held so far, so the new engine is stored only after it.
  TakeFormula(fresh);
  m_pExecuteLang = engine;
  return 1;
}

// A formula that fails to compile is reported as 0 instead of an exception, but only for a
// CTivException; other kinds pass through. With an engine already present the compile returns at
// once and the answer is 1.
int CFormulaChart::NotifyStockDynamicListChange(int) {
  try {
    CCanvas* canvas = GetCanvas();
    CompileFormula(canvas ? canvas->GetSafeHwnd() : nullptr);
  } catch (CTivException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

// Compiles at most once: an existing engine means the work is done, and a record without a body is
// left alone. Callers can therefore call it freely, but must drop the old engine first to get a
// new one.
void CFormulaChart::CompileFormula(HWND hOwner) {
  if (m_SelectFormula.data == nullptr || m_pExecuteLang != nullptr) return;
  auto* engine = new CExecuteLang;
  if (!engine->ParseExecute(&m_SelectFormula, 1, hOwner)) {
    try {
      ThrowParseExecuteLangErrorMsg(engine);
    } catch (...) {
      // No member holds the engine yet, so it is freed here before the error travels on.
      delete engine;
      throw;
    }
  }
  m_pExecuteLang = engine;
}

// The kind decides which type the untyped data pointer is cast to, so kind and data must be set
// together. Kinds without a plot scale, and a record without a body, give 0.
int CFormulaChart::GetPlotPosition(const _FORMULA_BASICINFO& formula) {
  if (formula.data == nullptr) return 0;
  switch (formula.kind) {
    case KIND_INDICATOR: return static_cast<const INDICATOR*>(formula.data)->scale.scaleMode;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return static_cast<const SHOWME*>(formula.data)->scale.scaleMode;
    default: return 0;
  }
}

CString CFormulaChart::GetKindName(int nObjectKind) {
  switch (nObjectKind) {
    case FORMULA_OBJECT_INDICATOR: return legacykit::LoadResString(kIndicatorName);
    case FORMULA_OBJECT_STRATEGY:
    case FORMULA_OBJECT_SIMULATION: return legacykit::LoadResString(kStrategyName);
    case FORMULA_OBJECT_SHOWME: return legacykit::LoadResString(kShowMeName);
    case FORMULA_OBJECT_PAINTBAR: return legacykit::LoadResString(kPaintBarName);
    default: return CString();
  }
}

CString CFormulaChart::GetKindName() const { return GetKindName(GetObjectKind()); }

// The caption is the display name for any bar: the time stamp and the index are not used. The text
// is emptied first, so earlier content does not remain.
void CFormulaChart::GetCaptionText(LONGLONG, int, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  CCanvas* canvas = GetCanvas();
  const COLORREF back = canvas ? canvas->GetBackGroundColor() : 0xFFFFFF;
  const CString name = GetDisplayName();
  AddTipItem(static_cast<int>(m_crCaption), static_cast<int>(back), name.GetString(), name.GetLength(), pText);
}

// Returns 1 only when the colour really changed.
int CFormulaChart::SetColor(COLORREF clr, CCanvas*) {
  if (clr == m_crCaption) return 0;
  m_crCaption = clr;
  return 1;
}

int CFormulaChart::GetPlotMinMax(double*, double*) { return 0; }

// Without a body in memory, the file is loaded into a throwaway copy, so asking leaves this object
// unchanged but costs a file read each time. A CTivException during the load counts as no body,
// and the copy is freed either way.
BOOL CFormulaChart::HasFormulaBody() {
  if (m_SelectFormula.data != nullptr) return TRUE;
  _FORMULA_BASICINFO copy;
  copy.name = m_SelectFormula.name;
  copy.kind = m_SelectFormula.kind;
  copy.path = m_SelectFormula.path;
  BOOL loaded = FALSE;
  try {
    loaded = CFormulaBase::LoadFormula(&copy, 0, 1) != 0;
  } catch (CTivException* e) {
    e->Delete();
  }
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  return loaded;
}

// ---- Plot ranges and bars ------------------------------------------------------------------

namespace {
// The two values that mark a missing point: 2^64 and 3841 x 2^52.
constexpr double kMissingValue = 18446744073709551616.0;
constexpr double kMissingValueAlt = 3841.0 * 4503599627370496.0;

// Both marks are exact doubles, so plain equality is enough. They are about 1.84e19 and 1.73e19;
// one let through would become the high of a plot and squeeze the real values flat.
bool IsMissing(double dValue) { return dValue == kMissingValue || dValue == kMissingValueAlt; }

// Binary search over ascending keys: the match, or the last probed index; -1 when empty.
template <class KeyAt>
int SearchKeys(int nCount, LONGLONG llStamp, bool* pFound, KeyAt keyAt) {
  *pFound = false;
  // On a miss the result may lie on either side of the stamp. For keys 10, 20, 30 the stamp 25
  // probes 20, then 30, and returns 2; the stamp 15 probes 20, then 10, and returns 0. Callers
  // that need an exact hit must look at *pFound.
  int lo = 0, hi = nCount - 1, probe = -1;
  while (lo <= hi) {
    probe = lo + (hi - lo) / 2;
    const LONGLONG key = keyAt(probe);
    if (key == llStamp) {
      *pFound = true;
      return probe;
    }
    if (key < llStamp)
      lo = probe + 1;
    else
      hi = probe - 1;
  }
  return probe;
}
}  // namespace

// Widens the range the caller passes in, so several plots can be scanned one after another into
// the same pair. The caller must seed it with a low above and a high below any real value.
int CFormulaChart::ScanPlotRange(int nFirst, int nLast, double* pMin, double* pMax,
                                 const CArrayEx<PLOT_RESULT>* pPoints, float fShift) {
  if (pPoints == nullptr || pPoints->GetSize() == 0) {
    *pMin = 0;
    *pMax = 0;
    return 0;
  }
  const int lastPoint = pPoints->GetSize() - 1;
  // A negative end means the last point. With 10 points, -1 to -1 scans 0..9, and 12 to 15 is
  // pulled back to 9..9. A start after the end scans nothing and returns 0.
  int first = nFirst < 0 ? 0 : nFirst;
  int last = nLast < 0 || nLast > lastPoint ? lastPoint : nLast;
  if (first > lastPoint) first = lastPoint;
  const PLOT_RESULT* points = pPoints->GetData();
  int found = 0;
  for (int i = first; i <= last; ++i) {
    const double raw = points[i].value;
    if (IsMissing(raw)) continue;
    // The shift is a percentage of the value itself: 200 with a shift of 5 counts as 210.
    const double value = raw + raw * fShift / 100;
    found = 1;
    // The comparison is strict, so among equal lows the first bar keeps the index. Over several
    // plots the index belongs to the plot that last lowered the minimum.
    if (value < *pMin) {
      *pMin = value;
      m_nLowIndex = i;
    }
    if (value > *pMax) {
      *pMax = value;
      m_nHighIndex = i;
    }
  }
  return found;
}

int CFormulaChart::CalcPlotRange(int nFirst, int nLast, double* pMin, double* pMax, CPtrArray* pResults) {
  CPtrArray* results = pResults ? pResults : m_pFormResult;
  CPtrArray* properties = GetPlotProperties();
  // Seeds for ScanPlotRange: the low starts far up and the high far down, so the first real point
  // replaces both.
  double low = 1e19, high = -1e18;
  bool usable = false;
  if (properties && results) {
    bool found = false;
    for (INT_PTR i = 0; i < results->GetSize(); ++i) {
      const auto* plot = static_cast<const SysLangPlotResults*>(results->GetAt(i));
      if (plot == nullptr || plot->extra == 1) continue;
      // Results and properties are paired by position; a result without a property is scanned
      // without a shift.
      const auto* property =
          i < properties->GetSize() ? static_cast<const FormulaPlotProperty*>(properties->GetAt(i)) : nullptr;
      if (ScanPlotRange(nFirst, nLast, &low, &high, plot->results, property ? property->value6 : 0.0f)) found = true;
    }
    if (found) {
      usable = true;
      if (legacykit::gIsEqual(low, high, GetPriceFormat())) {
        SetFlatValue(low);
        // Widening by a share of the value does nothing for a flat line at zero, so that case
        // takes the fixed range of -100 to 100 below.
        if (legacykit::gIsEqual(low, 0, 2)) {
          usable = false;
        } else {
          // A flat plot gets 5 percent of room on each side, so its range has a height: a constant
          // 200 becomes about 190 to 210.
          const double factor = static_cast<float>(0.05);
          low -= low * factor;
          high += high * factor;
        }
      }
    }
  }
  if (!usable) {
    low = -100;
    high = 100;
  }
  int exchanged = 0;
  if (legacykit::gIsLessThan(low, high, GetPriceFormat())) {
    std::swap(low, high);
    exchanged = 1;
  }
  *pMin = low;
  *pMax = high;
  return exchanged;
}

// The answer differs by kind. Indicators, show-mes and paint bars search the keys of their first
// plot and return the last probed index even without a match; an existing but empty plot gives 0.
// Other kinds search the series' bars and return -1 unless the stamp matches exactly.
int CFormulaChart::FindIndexOfDateTime(LONGLONG llStamp) {
  bool found = false;
  const int formulaKind = m_SelectFormula.kind;
  if (formulaKind == KIND_INDICATOR || formulaKind == KIND_SHOWME || formulaKind == KIND_PAINTBAR) {
    if (m_pFormResult == nullptr || m_pFormResult->GetSize() == 0) return -1;
    const auto* plot = static_cast<const SysLangPlotResults*>(m_pFormResult->GetAt(0));
    if (plot == nullptr || plot->results == nullptr) return -1;
    if (plot->results->GetSize() == 0) return 0;
    const PLOT_RESULT* points = plot->results->GetData();
    return SearchKeys(plot->results->GetSize(), llStamp, &found, [&](int i) { return points[i].key; });
  }
  CDataObjectArray* bars = m_pStock ? m_pStock->GetStockDynamicList() : nullptr;
  if (bars == nullptr || bars->GetSize() == 0) return -1;
  const int index =
      SearchKeys(bars->GetSize(), llStamp, &found, [&](int i) { return CBasicChart::KeyStamp((*bars)[i]); });
  return found ? index : -1;
}

// ---- The chart object's slots -------------------------------------------------------------

void CFormulaChart::SetSubCanvas(CSubCanvas* pSubCanvas) {
  // The child tools move along with their chart; otherwise they would stay tied to the old pane.
  CChartObject::SetSubCanvas(pSubCanvas);
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;)
    static_cast<CDrawObject*>(m_ToolList.GetNext(pos))->SetSubCanvas(pSubCanvas);
}

CDrawObject* CFormulaChart::HitTestSeries(int x, int y, int nPosition, int nExtra) {
  // Child tools are asked before the chart itself, so a tool lying over a plot can be picked. The
  // first hit in list order wins.
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;)
    if (CDrawObject* hit = static_cast<CDrawObject*>(m_ToolList.GetNext(pos))->HitTest(CPoint(x, y))) return hit;
  return CChartObject::HitTestSeries(x, y, nPosition, nExtra);
}

CXPoint* CFormulaChart::GetXPoint() {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetXPoint() : nullptr;
}

void CFormulaChart::DrawToolObjects(CDC* pDC) {
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* tool = static_cast<CDrawObject*>(m_ToolList.GetNext(pos));
    auto* owned = dynamic_cast<CToolObject*>(tool);
    // Hiding is known only to CToolObject; a child of another type is drawn in any case.
    if (owned == nullptr || !owned->IsHidden()) tool->Draw(pDC);
  }
  if (GetObjectKind() != FORMULA_OBJECT_SIMULATION) return;
  if (auto* system = dynamic_cast<CSystem*>(this))
    if (CFormulaChart* profit = system->GetProfitChart()) profit->DrawToolObjects(pDC);
}

// Looks up this object's merge group in its own pane and checks whether the price chart is a
// member. An object in no group, or one without a pane or price chart, counts as not merged.
int CFormulaChart::IsInMainMergeGroup() {
  CSubCanvas* pane = GetSubCanvas();
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  if (pane == nullptr || main == nullptr) return 0;
  CMergeMan* merges = pane->GetMergeMan();
  const int group = merges->FindGroup(this);
  if (group < 0) return 0;
  const CPtrArray* members = merges->GetGroup(group);
  for (INT_PTR i = 0; members && i < members->GetSize(); ++i)
    if (members->GetAt(i) == main) return 1;
  return 0;
}

// The scale comes from the price chart, not from the formula's own plots, so both agree on where a
// value lies. Without a price chart only the log flag is refreshed.
void CFormulaChart::CalcRange() {
  m_bLogScale = IsLogScale();
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  if (main == nullptr) return;
  double low = 0, high = 0;
  // In a shared merge group the merged range is all that is copied; the view range and scale mode
  // keep their former values.
  if (IsInMainMergeGroup()) {
    main->GetMergedRange(&low, &high);
    SetMergedRange(low, high);
    m_bMerged = 1;
    return;
  }
  m_bMerged = 0;
  switch (main->GetScaleMode()) {
    case 0:
      main->GetDataRange(&low, &high);
      SetDataRange(low, high);
      m_nScaleMode = 0;
      break;
    // The price chart's modes 1, 4 and 5 all rest on its scale range, so they are folded into mode
    // 1 here.
    case 1:
    case 4:
    case 5:
      main->GetScaleRange(&low, &high);
      SetScaleRange(low, high);
      m_nScaleMode = 1;
      break;
    case 2:
      main->GetViewRange(&low, &high);
      m_nScaleMode = 2;
      break;
    default: return;
  }
  SetViewRange(low, high);
}

COLORREF CFormulaChart::GetBackColor() {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetBackGroundColor() : CChartObject::GetBackColor();
}

// Makes a child tool and starts placing it at x, y. The result is null when the series is absent,
// the kind is no CToolObject or placing is refused; errors are thrown on after the tool is freed.
CDrawObject* CFormulaChart::CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) {
  if (m_pStock == nullptr) return nullptr;
  CDrawObject* made = m_pStock->NewToolObject(nKind, GetSubCanvas(), 49);
  auto* tool = dynamic_cast<CToolObject*>(made);
  if (tool == nullptr) {
    delete made;
    return nullptr;
  }
  tool->SetOwnerChart(this);
  try {
    AddChildObject(tool);
  } catch (...) {
    delete tool;
    throw;
  }
  try {
    CBasicChart::GiveToolDateRange(tool, m_pStock->GetPriceChart(), m_pStock);
    if (pSubCanvas) tool->SetSubCanvas(pSubCanvas);
    if (tool->BeginPlace(nullptr, GetXPoint(), x, y)) return tool;
  } catch (CTivException*) {
    // The tool is already in the child list here, so it is unlinked before it is deleted;
    // otherwise the destructor would delete it a second time.
    if (POSITION at = m_ToolList.Find(tool)) m_ToolList.RemoveAt(at);
    delete tool;
    throw;
  }
  RemoveToolObject(tool);
  return nullptr;
}

// The list is searched first, so a tool that is not a child of this object is left alone and gives
// 0. It is unlinked before the deletion, so the list holds no dead pointer.
int CFormulaChart::RemoveToolObject(CDrawObject* pTool) {
  POSITION at = pTool ? m_ToolList.Find(pTool) : nullptr;
  if (at == nullptr) return 0;
  m_ToolList.RemoveAt(at);
  DeleteChild(pTool);
  return 1;
}

int CFormulaChart::GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nFlag) {
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  return main ? main->GetRangeBetween(llFirst, llLast, pLow, pHigh, nFlag) : 0;
}

// A formula has no prices of its own, so this and its neighbours pass the question to the price
// chart. Without one the answer is kChartNoValue here and 0 in GetRangeBetween and PushScale.
double CFormulaChart::GetPrice(int nIndex, LONGLONG llStamp, int nField) {
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  return main ? main->GetPrice(nIndex, llStamp, nField) : kChartNoValue;
}

int CFormulaChart::PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow,
                             double dViewHigh, double dNewLow, double dNewHigh) {
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  return main ? main->PushScale(nDepth, dSpacing, bAutoFit, nScaleMode, dViewLow, dViewHigh, dNewLow, dNewHigh) : 0;
}

void CFormulaChart::ShiftAnchors(LONGLONG llFirst, LONGLONG llLast) {
  LONGLONG viewFirst = 0, viewLast = 0;
  if (m_pStock) m_pStock->GetDateTimeRange(&viewFirst, &viewLast);
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;)
    if (auto* tool = dynamic_cast<CToolObject*>(static_cast<CObject*>(m_ToolList.GetNext(pos))))
      tool->SetDateRange(llFirst, llLast, viewFirst, viewLast);
}

int CFormulaChart::IsLogScale() {
  if (m_pStock == nullptr) return 0;
  CHART_PROPERTY property;
  m_pStock->GetChartProperty(&property);
  return property.yaxis.yaxis_away == 1 ? 1 : 0;
}

// Hands the other formula's tools over to this one, pane and owner included; AddChildObject also
// gives them new object numbers when there is a canvas.
void CFormulaChart::TakeChildrenFrom(CFormulaChart* pOther) {
  if (pOther == nullptr || pOther == this) return;
  CObList* others = pOther->GetToolList();
  try {
    for (POSITION pos = others->GetHeadPosition(); pos;) {
      auto* tool = static_cast<CDrawObject*>(others->GetNext(pos));
      AddChildObject(tool);
      tool->SetSubCanvas(GetSubCanvas());
      if (auto* owned = dynamic_cast<CToolObject*>(tool)) owned->SetOwnerChart(this);
    }
  } catch (CTivException* e) {
    CCanvas* canvas = GetCanvas();
    legacykit::ScreenMsgBox(5, 0, canvas, MB_OK | MB_ICONSTOP, e->GetErrorMessage());
    e->Delete();
  }
  // The source list is emptied without deleting anything. If it kept the moved tools, the
  // destructors of both objects would delete them.
  others->RemoveAll();
}

CSize CFormulaChart::GetSignalMarkSize(CDC* pDC, char chDirection, CPoint* pPoint, int nSizeClass) {
  // The point is moved even without a device context: y grows by 2 for 'U' and shrinks by 2 for
  // any other direction.
  if (pPoint) pPoint->y += chDirection == 'U' ? 2 : -2;
  CSize size = nSizeClass == 0 ? CSize(5, 7) : nSizeClass == 1 ? CSize(7, 10) : CSize(10, 13);
  // Printing doubles both sides: size class 1 is 7 by 10 on screen and 14 by 20 on a printer.
  if (pDC && pDC->IsPrinting()) size = CSize(size.cx * 2, size.cy * 2);
  return size;
}

// ---- Children and the archive --------------------------------------------------------------

void CFormulaChart::AddChildObject(CDrawObject* pTool) {
  if (pTool == nullptr) return;
  // The list's memory exception is turned into the library's own kind. Setting the tool's owner
  // and pane is left to the caller.
  try {
    m_ToolList.AddTail(pTool);
  } catch (CMemoryException* e) {
    e->Delete();
    legacykit::AfxThrowMemoryTivException();
  }
  if (CCanvas* canvas = GetCanvas()) pTool->SetObjectNumber(canvas->NextObjectNumber(pTool->GetObjectKind()));
}

// The formula's block comes before the base class's data, both when storing and when loading. A
// CTivException passes unchanged; other exceptions are converted.
void CFormulaChart::Serialize(CArchive& ar) {
  try {
    if (ar.IsStoring())
      StoreFormulaBlock(ar);
    else
      LoadFormulaBlock(ar);
    CChartObject::Serialize(ar);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

// Writes in exactly the order LoadFormulaBlock reads: version pair, pane index, identity, body,
// merge group, tools and test mode. A change to one side must be made in the other too.
void CFormulaChart::StoreFormulaBlock(CArchive& ar) {
  CCanvas* canvas = GetCanvas();
  CSubCanvas* pane = GetSubCanvas();
  ar << static_cast<int32_t>(1) << static_cast<int32_t>(5);
  ar << static_cast<int32_t>(canvas && pane ? canvas->GetSubCanvasIndex(pane) : -1);
  ar << m_SelectFormula.name << static_cast<int32_t>(m_SelectFormula.kind) << m_SelectFormula.path;
  // A profit chart runs no formula of its own: its block carries no formula body.
  if (GetObjectKind() != FORMULA_OBJECT_PROFITCHART &&
      CFormulaManager::SerializeFormulaExceptionBody(ar, &m_SelectFormula) != 0)
    AfxThrowArchiveException(CArchiveException::genericException);
  ar << static_cast<int32_t>(pane ? pane->GetMergeMan()->FindGroup(this) : -1);
  const bool tools = canvas && canvas->GetCanvasProperty()->etc.SaveAssistTool != 0;
  // With saving of tools switched off, a count of 0 is written, so the loader needs no separate
  // flag.
  ar << static_cast<int32_t>(tools ? m_ToolList.GetCount() : 0);
  if (tools) {
    for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
      auto* tool = static_cast<CDrawObject*>(m_ToolList.GetNext(pos));
      // The kind is written ahead of the tool's own data because the loader must know it to create
      // the right object.
      ar << static_cast<int32_t>(tool->GetObjectKind());
      tool->Serialize(ar);
    }
  }
  ar << static_cast<BYTE>(m_chTestMode);
}

void CFormulaChart::LoadFormulaBlock(CArchive& ar) {
  CCanvas* canvas = GetCanvas();
  int32_t major = 0, minor = 0, paneIndex = -1, kind = 0, group = -1, count = 0;
  ar >> major >> minor;
  m_nArchiveMajor = major;
  m_nArchiveMinor = minor;
  ar >> paneIndex;
  CSubCanvas* pane = canvas ? canvas->FindSubCanvas(paneIndex) : nullptr;
  // The pane is set before the merge group is joined and before the tools are made, as both steps
  // need it.
  if (pane) SetSubCanvas(pane);
  ar >> m_SelectFormula.name >> kind >> m_SelectFormula.path;
  m_SelectFormula.kind = kind;
  // The stored folder may not exist where the archive is opened, so the path is rebuilt under the
  // current folder and only the file name is kept.
  if (UsesFormulaFolder()) GetFormulaFolder(kind, &m_SelectFormula.path);
  if (GetObjectKind() != FORMULA_OBJECT_PROFITCHART &&
      CFormulaManager::SerializeFormulaExceptionBody(ar, &m_SelectFormula) != 0)
    AfxThrowArchiveException(CArchiveException::badSchema);
  ar >> group;
  if (pane && group >= 0) pane->GetMergeMan()->AddToGroup(group, this);
  int scaleMode = 0;
  if (kind == KIND_INDICATOR && m_SelectFormula.data)
    scaleMode = static_cast<const INDICATOR*>(m_SelectFormula.data)->scale.scaleMode;
  else if (kind == KIND_SHOWME || kind == KIND_PAINTBAR)
    scaleMode = 3;
  else if (GetObjectKind() == FORMULA_OBJECT_PROFITCHART)
    scaleMode = m_nScaleMode;
  ar >> count;
  for (int32_t i = 0; i < count; ++i) {
    int32_t toolKind = 0;
    ar >> toolKind;
    CDrawObject* tool = m_pStock ? m_pStock->NewToolObject(toolKind, pane, 49) : nullptr;
    // Nothing tells the length of a child's record: an unknown kind ends the load.
    if (tool == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    if (auto* owned = dynamic_cast<CToolObject*>(tool)) owned->SetOwnerChart(this);
    try {
      AddChildObject(tool);
    } catch (...) {
      delete tool;
      throw;
    }
    // The tool is already a child when it reads its data, so if this throws, the destructor still
    // finds and frees it.
    tool->Serialize(ar);
  }
  SetScaleMode(scaleMode);
  // Archives with a minor version below 5 lack this byte. Reading it anyway would swallow the
  // first byte of the base class's data and shift all that follows.
  if (major >= 1 && minor >= 5) {
    BYTE mode = '0';
    ar >> mode;
    m_chTestMode = static_cast<char>(mode);
  }
}

// ---- Formula files -------------------------------------------------------------------------

void CFormulaChart::GetFormulaFolder(int nFormulaKind, CString* pPath) {
  if (pPath == nullptr) return;
  const CString old = *pPath;
  // Finds the last separator of either kind. Without one, slash stays -1 and Mid(0) takes the
  // whole text as the file name.
  int slash = -1;
  for (int i = 0; i < old.GetLength(); ++i)
    if (old[i] == '/' || old[i] == '\\') slash = i;
  const CString fileName = old.Mid(slash + 1);
  const CString here = legacykit::GetCurrentDirectoryA();
  CString path = here;
  switch (nFormulaKind) {
    case KIND_INDICATOR: path += "/TivLang/Indicators/"; break;
    case KIND_SIGNAL:
      // The old path is searched with backslashes, the form this function itself writes for
      // signals, so a compound condition keeps its folder when its path is rebuilt.
      path += old.Find("\\TivLang\\Conditionbuilder\\Compound\\") >= 0 ? "/TivLang/Conditionbuilder/Compound/"
                                                                        : "/TivLang/Signals/";
      break;
    case KIND_STRATEGY: path += "/TivLang/Strategys/"; break;
    case KIND_SHOWME: path += "/TivLang/ShowMe/"; break;
    case KIND_PAINTBAR: path += "/TivLang/PaintBar/"; break;
    // For an unknown kind the result is the current folder alone; the file name is dropped.
    default: *pPath = path; return;
  }
  path += fileName;
  // A signal's path takes backslashes; the current folder stays as the platform gives it, since
  // a path starting with a backslash is found under the working folder, not at the root.
  if (nFormulaKind == KIND_SIGNAL) {
    // Only the part after the current folder is converted: under /work, a signal a.qsg becomes
    // /work\TivLang\Signals\a.qsg.
    CString tail = path.Mid(here.GetLength());
    tail.Replace('/', '\\');
    path = here + tail;
  }
  *pPath = path;
}

// For an indicator named ma, the folder form gives the path TivLang/Indicators/ma.qin under the
// current folder; the other form gives just ma.qin and takes the name back out of that path.
// Object kinds outside the switch keep the former formula kind and get no extension.
void CFormulaChart::SetFormulaFile(const char* lpszName, int nObjectKind, int bWithFolder) {
  const char* extension = "";
  switch (nObjectKind) {
    case FORMULA_OBJECT_INDICATOR: m_SelectFormula.kind = KIND_INDICATOR; extension = ".qin"; break;
    case FORMULA_OBJECT_STRATEGY: m_SelectFormula.kind = KIND_SIGNAL; extension = ".qsg"; break;
    case FORMULA_OBJECT_SHOWME: m_SelectFormula.kind = KIND_SHOWME; extension = ".qsm"; break;
    case FORMULA_OBJECT_PAINTBAR: m_SelectFormula.kind = KIND_PAINTBAR; extension = ".qpb"; break;
    default: break;
  }
  ReleaseShared();
  // With no body set, CompileFormula does nothing until the newly named formula has been loaded.
  m_SelectFormula.data = nullptr;
  const CString name = lpszName ? lpszName : "";
  if (bWithFolder) {
    m_SelectFormula.name = name;
    m_SelectFormula.path = "/" + name + extension;
    GetFormulaFolder(m_SelectFormula.kind, &m_SelectFormula.path);
  } else {
    m_SelectFormula.path = name + extension;
    m_SelectFormula.name = legacykit::GetSplitPath(m_SelectFormula.path, 2);
  }
}

