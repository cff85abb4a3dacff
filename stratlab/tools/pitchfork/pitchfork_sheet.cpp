/*
 * Moves pitchfork settings between a record, the tools' defaults and the three pages of a modal
 * sheet. Each page takes its part of the record through SetValues and writes back just that part
 * through GetValues, so the pages can fill one record in turn. The sheet gathers them into a copy
 * and compares it with m_Record to choose between IDOK and IDCANCEL. The constructors load stored
 * defaults, which a caller then replaces with the settings of its tool. The last open tab is
 * shared by all pitchfork sheets through a static member.
 */
#include "stratlab/tools/pitchfork/pitchfork_sheet.h"

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kSheetTemplate = 15303;
constexpr UINT kPropertyTemplate = 15304;
constexpr UINT kStyleTemplate = 15302;
constexpr UINT kValueTemplate = 15319;

constexpr int kFirstMethodId = 11049;

constexpr const char* kSection = "Andrew's Pitch Fork Section";
// More further tines than any sheet shows: a count beyond it reads as none.
constexpr int kMaxStoredTines = 1000;

// The keys of one of the five lines: name + Kind, FTine, Style, Color, Width. For the swapped
// lines the Style key holds the weight and the Width key the style.
struct LineKeys {
  const char* name;
  bool swapped;
};
constexpr LineKeys kLineKeys[5] = {{"Trend", false}, {"Retrace", true}, {"Handle", true}, {"Tine0", true}, {"Tine100", true}};

// The index order must match kLineKeys, since both are walked with the same i; a mismatch would
// store one line's settings under another's name.
PITCHFORK_LINE& LineOf(PITCHFORK_PROPERTY& p, int i) {
  PITCHFORK_LINE* lines[5] = {&p.trend, &p.retrace, &p.handle, &p.tine0, &p.tine100};
  return *lines[i];
}
// The cast only lets both overloads share one table; the result is const again, so nothing is
// written through it.
const PITCHFORK_LINE& LineOf(const PITCHFORK_PROPERTY& p, int i) { return LineOf(const_cast<PITCHFORK_PROPERTY&>(p), i); }

// The line's present fields serve as fallbacks, so a missing key yields the value the caller put
// there. The weight goes through PenWeightFromFile in either case.
void ReadLine(const CToolDefaults& section, const LineKeys& keys, PITCHFORK_LINE* pLine) {
  const CString base(keys.name);
  pLine->kind = section.ReadInt(base + "Kind", pLine->kind);
  // Percentages of the five lines are stored as whole numbers, unlike those of the further tines,
  // which are stored in hundredths.
  pLine->percent = static_cast<float>(section.ReadInt(base + "FTine", static_cast<int>(pLine->percent)));
  const int style = section.ReadInt(base + "Style", keys.swapped ? pLine->lineWeight : pLine->lineStyle);
  pLine->lineColor = section.ReadInt(base + "Color", pLine->lineColor);
  const int width = section.ReadInt(base + "Width", keys.swapped ? pLine->lineStyle : pLine->lineWeight);
  // Undoes the exchange made by WriteLine. A Retrace line of weight 2 and style 0 is stored as
  // RetraceStyle 2 and RetraceWidth 0, while a Trend line with the same settings has TrendStyle 0
  // and TrendWidth 2.
  pLine->lineStyle = keys.swapped ? width : style;
  pLine->lineWeight = PenWeightFromFile(keys.swapped ? style : width);
}

void WriteLine(const CToolDefaults& section, const LineKeys& keys, const PITCHFORK_LINE& line) {
  const CString base(keys.name);
  section.WriteInt(base + "Kind", line.kind);
  section.WriteInt(base + "FTine", static_cast<int>(line.percent));
  section.WriteInt(base + "Style", keys.swapped ? line.lineWeight : line.lineStyle);
  section.WriteInt(base + "Color", line.lineColor);
  section.WriteInt(base + "Width", keys.swapped ? line.lineStyle : line.lineWeight);
}

// Index 0 and field "Kind" give "Tines_0_Kind". Loading and saving both build their keys here,
// which keeps them in step.
CString TineKey(int i, const char* field) {
  CString key;
  key.Format("Tines_%d_%s", i, field);
  return key;
}

// Leaves out the method and the values. The style page copies in both directions with this, so it
// cannot overwrite what the other two pages contribute.
void CopyStyle(const PITCHFORK_PROPERTY& from, PITCHFORK_PROPERTY* pTo) {
  pTo->showLabels = from.showLabels;
  for (int i = 0; i < 5; ++i) LineOf(*pTo, i) = LineOf(from, i);
  pTo->tines = from.tines;
}

}  // namespace

// ---- Defaults --------------------------------------------------------------------------------

void LoadPitchForkDefaults(PITCHFORK_PROPERTY* pProperty) {
  if (!pProperty) return;
  const CToolDefaults section(kSection);
  // Fallbacks come from a freshly built record, so missing keys give the built-in settings and not
  // whatever pProperty held before.
  const PITCHFORK_PROPERTY built;
  pProperty->calcMethod = section.ReadInt("CalcMethod", 0);
  pProperty->showLabels = section.ReadInt("DisplayValue", 1);
  for (int i = 0; i < 5; ++i) {
    PITCHFORK_LINE line = LineOf(built, i);
    ReadLine(section, kLineKeys[i], &line);
    LineOf(*pProperty, i) = line;
  }
  int count = section.ReadInt("TinesCount", 0);
  // A negative or too large count drops the further tines altogether instead of shortening the
  // list.
  if (count < 0 || count > kMaxStoredTines) count = 0;
  // Tines are appended without clearing the list first. A second call on the same record would add
  // them again, so callers pass one that has just been constructed.
  for (int i = 0; i < count; ++i) {
    PITCHFORK_LINE tine;
    tine.kind = section.ReadInt(TineKey(i, "Kind"), 5);
    // Stored in hundredths of a percent: 6150 reads as 61.5. SavePitchForkStyleDefaults multiplies
    // by the same 100.
    tine.percent = static_cast<float>(section.ReadInt(TineKey(i, "FTine"), 0) / 100.0);
    tine.lineStyle = section.ReadInt(TineKey(i, "Style"), 2);
    tine.lineColor = section.ReadInt(TineKey(i, "Color"), 0);
    tine.lineWeight = PenWeightFromFile(section.ReadInt(TineKey(i, "Width"), 0));
    pProperty->tines.push_back(tine);
  }
}

void SavePitchForkMethodDefaults(const PITCHFORK_PROPERTY& property) {
  CToolDefaults(kSection).WriteInt("CalcMethod", property.calcMethod);
}

void SavePitchForkStyleDefaults(const PITCHFORK_PROPERTY& property) {
  const CToolDefaults section(kSection);
  section.WriteInt("DisplayValue", property.showLabels);
  for (int i = 0; i < 5; ++i) WriteLine(section, kLineKeys[i], LineOf(property, i));
  const int count = static_cast<int>(property.tines.size());
  // Entries left from a longer list are not removed, but loading stops at this count and does not
  // read them.
  section.WriteInt("TinesCount", count);
  for (int i = 0; i < count; ++i) {
    const PITCHFORK_LINE& tine = property.tines[static_cast<size_t>(i)];
    section.WriteInt(TineKey(i, "Kind"), tine.kind);
    section.WriteInt(TineKey(i, "FTine"), static_cast<int>(tine.percent * 100));
    section.WriteInt(TineKey(i, "Style"), tine.lineStyle);
    section.WriteInt(TineKey(i, "Color"), tine.lineColor);
    section.WriteInt(TineKey(i, "Width"), tine.lineWeight);
  }
}

// ---- Method page -----------------------------------------------------------------------------

CAndrewsPitchForkPropertyPage::CAndrewsPitchForkPropertyPage() : CToolPage(kPropertyTemplate) {
  m_nCalcMethod = CToolDefaults(kSection).ReadInt("CalcMethod", 0);
}

// The untyped pointer must refer to a PITCHFORK_PROPERTY, here and in the other pages' methods,
// because the cast checks nothing.
void CAndrewsPitchForkPropertyPage::SetValues(const void* pRecord) {
  m_nCalcMethod = static_cast<const PITCHFORK_PROPERTY*>(pRecord)->calcMethod;
}

int CAndrewsPitchForkPropertyPage::GetValues(void* pRecord) {
  // Takes the member as last exchanged and does not read the buttons, so OnOK has to update the
  // active page before collecting.
  static_cast<PITCHFORK_PROPERTY*>(pRecord)->calcMethod = m_nCalcMethod;
  return 1;
}

void CAndrewsPitchForkPropertyPage::SaveDefaults(const void* pRecord) {
  SavePitchForkMethodDefaults(*static_cast<const PITCHFORK_PROPERTY*>(pRecord));
}

void CAndrewsPitchForkPropertyPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  // DDX_Radio works with the position in the group, counted from 0: the first button stands for
  // method 0, the next for 1. A value of -1 leaves all buttons clear.
  DDX_Radio(pDX, kFirstMethodId, m_nCalcMethod);
}

// ---- Style page ------------------------------------------------------------------------------

CAndrewsPitchForkStylePage::CAndrewsPitchForkStylePage() : CToolPenPage(kStyleTemplate) { LoadPitchForkDefaults(&m_Style); }

void CAndrewsPitchForkStylePage::SetValues(const void* pRecord) {
  // Replaces the defaults loaded by the constructor, including the further tines, which the page
  // shows no controls for but must hand back.
  CopyStyle(*static_cast<const PITCHFORK_PROPERTY*>(pRecord), &m_Style);
}

int CAndrewsPitchForkStylePage::GetValues(void* pRecord) {
  CopyStyle(m_Style, static_cast<PITCHFORK_PROPERTY*>(pRecord));
  return 1;
}

void CAndrewsPitchForkStylePage::SaveDefaults(const void* pRecord) {
  SavePitchForkStyleDefaults(*static_cast<const PITCHFORK_PROPERTY*>(pRecord));
}

void CAndrewsPitchForkStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  PITCHFORK_LINE& retrace = m_Style.retrace;
  // Only the retracement line is edited. Its colour and weight still affect the whole drawing,
  // because the tool makes all its pens from them.
  ExchangePenControls(pDX, &retrace.lineStyle, &retrace.lineWeight, &retrace.lineColor);
  int labels = m_Style.showLabels;
  DDX_Check(pDX, kToolShowValueId, labels);
  m_Style.showLabels = labels;
}

BOOL CAndrewsPitchForkStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  // Filled with the trend line's selections; the exchange then shows the retracement line's.
  RegisterPenDefaults(m_Style.trend.lineStyle, m_Style.trend.lineColor, m_Style.trend.lineWeight);
  UpdateData(FALSE);
  return TRUE;
}

// ---- Value page ------------------------------------------------------------------------------

CAndrewsPitchForkValuePage::CAndrewsPitchForkValuePage() : CToolPage(kValueTemplate) { SetEnableDefaultFlag(0); }

void CAndrewsPitchForkValuePage::SetValues(const void* pRecord) {
  const auto* record = static_cast<const PITCHFORK_PROPERTY*>(pRecord);
  for (int i = 0; i < 3; ++i) m_dValues[i] = record->values[i];
}

void CAndrewsPitchForkValuePage::GetValues(double* pValues) {
  // The texts are filled in OnInitDialog, so they mean something only once the page has a window.
  // A page that was never opened returns the numbers from SetValues untouched, and so causes no
  // change by itself.
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    for (int i = 0; i < 3; ++i) m_dValues[i] = legacykit::ConvertStringToDouble(m_strValues[i], m_nBase);
  }
  for (int i = 0; i < 3; ++i) pValues[i] = m_dValues[i];
}

int CAndrewsPitchForkValuePage::GetValues(void* pRecord) {
  GetValues(static_cast<PITCHFORK_PROPERTY*>(pRecord)->values);
  return 1;
}

void CAndrewsPitchForkValuePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  // The edits are exchanged as text, since turning them into numbers needs the base that matches
  // the tool's price notation.
  ExchangeEditRun(pDX, m_edValues, m_strValues, 3);
}

BOOL CAndrewsPitchForkValuePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  const TOOL_PRICE_NOTATION notation = PriceNotationOf(GetSheetTool());
  // Kept for GetValues, which must parse the texts by the same notation that writes them below.
  m_nBase = notation.ReadBase();
  for (int i = 0; i < 3; ++i) {
    notation.SetUpEdit(&m_edValues[i]);
    m_strValues[i] = notation.Text(m_dValues[i]);
  }
  // Needed after the loop because the base OnInitDialog ran before the texts were filled.
  UpdateData(FALSE);
  return TRUE;
}

// ---- The sheet -------------------------------------------------------------------------------

int CAndrewsPitchForkSheet::m_nLastTab = 0;

BEGIN_MESSAGE_MAP(CAndrewsPitchForkSheet, CToolSheet)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAndrewsPitchForkSheet::CAndrewsPitchForkSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<PITCHFORK_PROPERTY>(kSheetTemplate, strCaption, pTool, pParent) {
  // The order of these calls sets the tab order, and m_nLastTab remembers a tab by that position.
  AddToolPage(&m_PropertyPage);
  AddToolPage(&m_StylePage);
  AddToolPage(&m_ValuePage);
  LoadPitchForkDefaults(&m_Record);
}

// Not CToolSheet::RememberTabIn: a remembered first tab is not made active again here.
BOOL CAndrewsPitchForkSheet::OnInitDialog() {
  CToolSheetOf<PITCHFORK_PROPERTY>::OnInitDialog();
  const int count = m_tabCtrl.GetPageCount();
  // The upper bound keeps a remembered index from selecting a page that does not exist.
  if (m_nLastTab > 0 && m_nLastTab < count) m_tabCtrl.SetActivePage(m_nLastTab);
  return TRUE;
}

void CAndrewsPitchForkSheet::OnDestroy() {
  // The active tab is read before the base class handles the destruction, and only while the tab
  // window still exists. A negative index, meaning no active page, keeps the earlier choice.
  if (m_tabCtrl.GetPropertySheet()->GetSafeHwnd()) {
    const int active = m_tabCtrl.GetActiveIndex();
    if (active >= 0) m_nLastTab = active;
  }
  CToolSheetOf<PITCHFORK_PROPERTY>::OnDestroy();
}

void CAndrewsPitchForkSheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    // UpdateData returns FALSE when an entry fails validation; the dialog then stays open for a
    // correction.
    if (!active->UpdateData(TRUE)) return;
  }
  // Collecting into a copy leaves m_Record unchanged if a page refuses, and keeps the old state
  // for the comparison below.
  PITCHFORK_PROPERTY edited;
  edited.CopyFrom(m_Record);
  if (!CollectPages(&edited)) return;
  // Equal records end as a cancel, so the caller neither copies anything back nor redraws the
  // chart.
  if (edited == m_Record) {
    EndDialog(IDCANCEL);
    return;
  }
  // Must be done before the dialog ends with IDOK, as the caller reads the result from m_Record
  // after DoModal returns.
  m_Record.CopyFrom(edited);
  EndDialog(IDOK);
}
