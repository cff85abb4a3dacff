/*
 * Edits a tool's slope and display settings in a two-page dialog and keeps each tool's display
 * defaults in a section of its own. One GANN_STYLE record carries the values: the caller fills the
 * sheet's record before the dialog opens, opening hands run and rise to the slope page, and OK
 * gathers both pages into a copy that replaces the record if something changed. Fan and line share
 * the code, with a flag deciding whether the extend field takes part.
 */
#include "stratlab/tools/gann/gann_sheets.h"

#include "basekit/convert.h"
#include "legacykit.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kFanSheetTemplate = 15022;
constexpr UINT kFanPropertyTemplate = 15021;
constexpr UINT kFanStyleTemplate = 15023;
constexpr UINT kLineSheetTemplate = 15025;
constexpr UINT kLinePropertyTemplate = 15024;
constexpr UINT kLineStyleTemplate = 15026;

constexpr int kRiseId = 8064;
constexpr int kRunId = 8065;
constexpr int kExtendId = 8014;

constexpr const char* kFanSection = "GANNFAN_SECTION";
constexpr const char* kLineSection = "GANNLINE_SECTION";

// OnOK compares these same texts to detect a change, so a difference that the rounding hides does
// not count as an edit.
CString RunText(double dRun) { return legacykit::ConvertDoubleToString(dRun, 1, 0, 0, 0); }
CString RiseText(double dRise) { return legacykit::ConvertDoubleToString(dRise, 1, 0, 2, 0); }

// Leaves run and rise alone, since a page's own style holds zeros there that would overwrite the
// slope OnOK has already stored in the record.
void CopyDisplay(const GANN_STYLE& from, GANN_STYLE* pTo, bool bLine) {
  pTo->lineStyle = from.lineStyle;
  pTo->lineColor = from.lineColor;
  pTo->lineWeight = from.lineWeight;
  if (bLine) pTo->extend = from.extend;
}

}  // namespace

// ---- Defaults --------------------------------------------------------------------------------

namespace {

// Run, rise and the fields the keys leave 0, then the keys' fields from the section.
template <size_t N>
void ReadGannKeys(const char* pSection, const TOOL_DEFAULT_KEY (&keys)[N], GANN_STYLE* pProperty) {
  if (!pProperty) return;
  *pProperty = GANN_STYLE();
  CToolDefaults(pSection).ReadKeys(keys, pProperty);
  pProperty->lineWeight = PenWeightFromFile(pProperty->lineWeight);
}

}  // namespace

// One table serves both loading and saving, so a key added here takes part in both. Each entry
// ties a key to a field by its byte offset.
constexpr TOOL_DEFAULT_KEY kGannFanKeys[] = {
    IntKey("gannfan_linestyle", offsetof(GANNFAN_PROPERTY, lineStyle), 0),
    IntKey("gannfan_linecolor", offsetof(GANNFAN_PROPERTY, lineColor), 0),
    IntKey("gannfan_lineweight", offsetof(GANNFAN_PROPERTY, lineWeight), 0),
};

void LoadGannFanDefaults(GANNFAN_PROPERTY* pProperty) { ReadGannKeys(kFanSection, kGannFanKeys, pProperty); }

constexpr TOOL_DEFAULT_KEY kGannLineKeys[] = {
    IntKey("gannline_linestyle", offsetof(GANNLINE_PROPERTY, lineStyle), 0),
    IntKey("gannline_linecolor", offsetof(GANNLINE_PROPERTY, lineColor), 0),
    IntKey("gannline_lineweight", offsetof(GANNLINE_PROPERTY, lineWeight), 0),
    IntKey("gannline_extend", offsetof(GANNLINE_PROPERTY, extend), 0),
};

void LoadGannLineDefaults(GANNLINE_PROPERTY* pProperty) { ReadGannKeys(kLineSection, kGannLineKeys, pProperty); }

void SaveGannFanDefaults(const GANNFAN_PROPERTY& property) {
  CToolDefaults(kFanSection).WriteKeys(kGannFanKeys, &property);
}

void SaveGannLineDefaults(const GANNLINE_PROPERTY& property) {
  CToolDefaults(kLineSection).WriteKeys(kGannLineKeys, &property);
}

// ---- Slope page ------------------------------------------------------------------------------

CGannPropertyPage::CGannPropertyPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

CGannFanPropertyPage::CGannFanPropertyPage() : CGannPropertyPage(kFanPropertyTemplate) {}

CGannLinePropertyPage::CGannLinePropertyPage() : CGannPropertyPage(kLinePropertyTemplate) {}

void CGannPropertyPage::SetValues(double dRun, double dRise) {
  m_dRun = dRun;
  m_dRise = dRise;
  m_strRun = RunText(dRun);
  m_strRise = RiseText(dRise);
}

// Works on the strings, so UpdateData(TRUE) must have run on the page first. A run text of "1,250"
// loses its comma and gives 1250; a text that fails its check leaves the member as it was.
void CGannPropertyPage::TakeValues() {
  double value = 0;
  CString rise = m_strRise;
  rise.Trim();
  if (CheckMinusFloat(rise, value)) m_dRise = value;
  // The run's edit groups four digits and more by three; the grouping is not part of the number.
  CString run = m_strRun;
  run.Remove(',');
  run.Trim();
  if (CheckMinusNumeric(run, value)) m_dRun = value;
}

void CGannPropertyPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kRiseId, m_edRise);
  DDX_Control(pDX, kRunId, m_edRun);
  DDX_Text(pDX, kRiseId, m_strRise);
  DDX_Text(pDX, kRunId, m_strRun);
}

BOOL CGannPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();  // binds the edits
  m_edRise.SetInitNumEdit(9, 2);
  m_edRun.SetInitNumEdit(9, 0);
  // The base call has already shown the texts once; this writes them again now that the edits have
  // their number formats.
  UpdateData(FALSE);
  return TRUE;
}

// ---- Display page ----------------------------------------------------------------------------

CGannStylePage::CGannStylePage(UINT nIDTemplate, bool bLine) : CToolPenPage(nIDTemplate), m_bLine(bLine) {
  if (bLine)
    LoadGannLineDefaults(&m_Style);
  else
    LoadGannFanDefaults(&m_Style);
  // The pen controls keep working on these addresses, so m_Style must be changed in place, as
  // SetValues does.
  BindPen(&m_Style.lineStyle, &m_Style.lineWeight, &m_Style.lineColor);
}

CGannFanStylePage::CGannFanStylePage() : CGannStylePage(kFanStyleTemplate, false) {}

CGannLineStylePage::CGannLineStylePage() : CGannStylePage(kLineStyleTemplate, true) {}

void CGannStylePage::SetValues(const void* pRecord) {
  CopyDisplay(*static_cast<const GANN_STYLE*>(pRecord), &m_Style, m_bLine);
}

int CGannStylePage::GetValues(void* pRecord) {
  CopyDisplay(m_Style, static_cast<GANN_STYLE*>(pRecord), m_bLine);
  return 1;
}

void CGannStylePage::SaveDefaults(const void* pRecord) {
  const auto& record = *static_cast<const GANN_STYLE*>(pRecord);
  if (m_bLine)
    SaveGannLineDefaults(record);
  else
    SaveGannFanDefaults(record);
}

void CGannStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  if (m_bLine) {
    // The local passes through the exchange in both directions: it shows the flag when loading and
    // brings the tick back when saving.
    int extend = m_Style.extend;
    DDX_Check(pDX, kExtendId, extend);
    m_Style.extend = extend;
  }
}


// ---- The sheets ------------------------------------------------------------------------------

CGannToolSheet::CGannToolSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent, bool bLine)
    : CToolSheetOf<GANN_STYLE>(nIDTemplate, strCaption, pTool, pParent), m_bLine(bLine) {
  // These defaults are a starting point; EditProperty overwrites the record with the tool's own
  // style before it opens the sheet.
  if (bLine)
    LoadGannLineDefaults(&m_Record);
  else
    LoadGannFanDefaults(&m_Record);
}

// Called from the derived constructors' bodies, because the pages are members of the derived sheet
// and do not exist yet while this base is being constructed. The pointers stored here do not own
// the pages.
void CGannToolSheet::AddPages(CGannPropertyPage* pPropertyPage, CGannStylePage* pStylePage) {
  m_pPropertyPage = pPropertyPage;
  m_pStylePage = pStylePage;
  m_tabCtrl.AddPage(pPropertyPage);  // a plain page: the frame's page list holds the display page only
  AddToolPage(pStylePage);
}

BOOL CGannToolSheet::OnInitDialog() {
  // Done at opening and not in the constructor, because EditProperty fills m_Record after the
  // sheet is constructed.
  m_pPropertyPage->SetValues(m_Record.run, m_Record.rise);
  return CToolSheetOf<GANN_STYLE>::OnInitDialog();
}

void CGannToolSheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    // A page that fails its exchange keeps the sheet open with nothing taken over.
    if (!active->UpdateData(TRUE)) return;
  }
  GANN_STYLE edited = m_Record;
  m_pPropertyPage->TakeValues();
  edited.run = m_pPropertyPage->GetRun();
  edited.rise = m_pPropertyPage->GetRise();
  m_pStylePage->GetValues(&edited);
  // Comes before the test for changes, so ticking the box on an unedited sheet still writes the
  // defaults, although the sheet then ends with IDCANCEL.
  if (m_pStylePage->GetDefaultCheck() == 1) m_pStylePage->SaveDefaults(&edited);
  const GANN_STYLE& r = m_Record;
  // Comparing texts keeps the display's rounding from looking like an edit: a rise of 1.234 is
  // shown and read back as 1.23, and both give the same text.
  const bool changed = RunText(edited.run) != RunText(r.run) || RiseText(edited.rise) != RiseText(r.rise) ||
                       edited.lineStyle != r.lineStyle || edited.lineColor != r.lineColor ||
                       edited.lineWeight != r.lineWeight || (m_bLine && edited.extend != r.extend);
  if (!changed) {
    // EditProperty acts on IDOK alone, so this result leaves the tool untouched.
    EndDialog(IDCANCEL);
    return;
  }
  m_Record = edited;
  EndDialog(IDOK);
}

CGannFanSheet::CGannFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CGannToolSheet(kFanSheetTemplate, strCaption, pTool, pParent, false) {
  AddPages(&m_PropertyPage, &m_StylePage);
}

CGannLineSheet::CGannLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CGannToolSheet(kLineSheetTemplate, strCaption, pTool, pParent, true) {
  AddPages(&m_PropertyPage, &m_StylePage);
}
