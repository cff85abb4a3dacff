/*
 * Carries the settings of the two automatic tools between the defaults file, the settings records
 * and the dialog controls. A sheet loads the file's values into its record. Its pages take the
 * record through SetValues, keep a working copy that DoDataExchange ties to the controls, and hand
 * it back through GetValues. The property page and the style page write separate parts of the same
 * record, so neither disturbs the other's fields. All of this copies raw runs of 32-bit fields, so
 * the order of the fields in the settings structs matters here. The last active tab is kept in one
 * static variable per sheet class.
 */
#include "stratlab/tools/automatic/automatic_sheets.h"

#include <cstddef>
#include <cstring>

#include "legacykit.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kSheetTemplate = 15009;
constexpr UINT kTrendPropertyTemplate = 15008;
constexpr UINT kSRPropertyTemplate = 15301;
constexpr UINT kStyleTemplate = 15010;
constexpr UINT kIntervalKindsString = 60045;
// Used when the resource string comes back empty. Pieces are split at '|', and a piece's position
// in the list is what intervalKind stores, so the order matters to settings already saved.
constexpr const char* kIntervalKindsFallback = "超短线|短线|中线|长线";

constexpr int kWindowId = 10022;
constexpr int kSupportCountId = 10023;
constexpr int kResistanceCountId = 10024;
// The radio and check ids below serve both property pages with different meanings: the first radio
// starts the period group on the trend page and the interval mode group on the support/resistance
// page.
constexpr int kFirstRadioId = 11049;
constexpr int kSecondRadioId = 11050;
constexpr int kKindId = 10078;
constexpr int kSecondCheckId = 9601;
constexpr int kHighStyleId = 8035, kHighColorId = 10621, kHighWidthId = 8037;
constexpr int kLowStyleId = 8038, kLowColorId = 10622, kLowWidthId = 8040;

constexpr const char* kTrendSection = "Auto_Trend_Line";
constexpr const char* kSRSection = "SR_Analysis_Line";
// These offsets let one style page class work on two record types. Both records must keep six
// adjacent int32_t fields starting at highStyle, in the order of kStyleKeys.
constexpr size_t kTrendStyleOffset = offsetof(AUTO_TRENDLINE_SETTING, highStyle);
constexpr size_t kSRStyleOffset = offsetof(SR_ANALYSIS_SETTING, highStyle);

// Shared by all sheets of a class and held in memory only, so each run of the program starts at
// page 0.
int s_nTrendPage = 0;
int s_nSRPage = 0;

// The style keys of a section: <prefix>HLStyle .. <prefix>LLWidth.
const char* const kStyleKeys[6] = {"HLStyle", "HLColor", "HLWidth", "LLStyle", "LLColor", "LLWidth"};

// The index is also the position in the six-field style block: section "Auto_Trend_Line" with
// index 2 gives "Auto_Trend_Line_HLWidth", the high pen's width.
CString StyleKey(const char* pSection, int nIndex) { return CString(pSection) + "_" + kStyleKeys[nIndex]; }

// The array is both input and output: its present values are the fallbacks for missing keys, so
// callers fill it before the call.
void LoadStyle(const char* pSection, int32_t* pFields) {
  CToolDefaults file(pSection);
  for (int i = 0; i < 6; ++i) pFields[i] = static_cast<int32_t>(file.ReadLong(StyleKey(pSection, i), pFields[i]));
  // Indices 2 and 5 are the two widths. The conversion runs after the read, so it also applies to
  // a fallback kept for a missing key.
  for (int width : {2, 5}) pFields[width] = PenWeightFromFile(pFields[width]);
}

void SaveStyle(const char* pSection, const int32_t* pFields) {
  CToolDefaults file(pSection);
  for (int i = 0; i < 6; ++i) file.WriteLong(StyleKey(pSection, i), pFields[i]);
}

// The six style fields of a setting: the record's own defaults, then the file's.
template <class Setting>
void LoadStyleOver(const char* pSection, Setting* p) {
  const Setting plain;
  // Without this reset a missing key would keep whatever style the caller's record held before,
  // not the record type's default. The copy runs on from highStyle through the five fields after
  // it.
  std::memcpy(&p->highStyle, &plain.highStyle, 6 * sizeof(int32_t));
  LoadStyle(pSection, &p->highStyle);
}

CString IntText(int nValue) { return legacykit::ConvertDoubleToString(nValue, 1, 0, 0, 0); }

// The text's integer when it reads as one, else the fallback.
int32_t ParsedOr(const CString& strText, int32_t nFallback) {
  // Works on a copy because Trim changes the string in place.
  CString text = strText;
  text.Trim();
  double value = 0;
  if (text.IsEmpty() || !CheckMinusNumeric(text, value)) return nFallback;
  // The cast drops any fraction. Text "12" gives 12, while a blank or non-numeric text has already
  // returned the fallback.
  return static_cast<int32_t>(value);
}

void FillIntervalKinds(CComboBox* pCombo) {
  CString kinds = legacykit::LoadResString(kIntervalKindsString);
  if (kinds.IsEmpty()) kinds = kIntervalKindsFallback;
  CString piece;
  // AfxExtractSubString returns FALSE once the index passes the last piece, which ends the loop.
  // The fallback text yields four entries, indices 0 to 3.
  for (int i = 0; AfxExtractSubString(piece, kinds, i, '|'); ++i) pCombo->AddString(piece);
}

void SetupCountEdit(widgetlegacy::CIntNumEdit* pEdit) {
  // Shared by the window length and both line counts, so the three edits accept the same range.
  pEdit->SetRange(1, 5000);
  pEdit->Verbose(1);
}

// Whether the property page's window text is valid; if not, the page is brought up with its
// window edit focused.
template <class Page>
bool WindowTextValidOn(widgetlegacy::CXTPageTabCtrl& tabs, Page& page) {
  if (page.IsWindowTextValid()) return true;
  // The tab is switched first because the edit sits on that page and may be hidden behind the
  // other one when OK is pressed.
  tabs.SetActivePage(&page);
  page.FocusWindowEdit();
  return false;
}

}  // namespace

// ---- Defaults --------------------------------------------------------------------------------

#define TREND_KEY(key, field, missing) IntKey(key, offsetof(AUTO_TRENDLINE_SETTING, field), missing)
// One table drives both reading and writing, so a key, its field and its missing value are stated
// once. A field added here also needs the block copies of five fields in the property page to
// cover it.
constexpr TOOL_DEFAULT_KEY kTrendPropertyKeys[] = {
    TREND_KEY("Auto_Trend_Line_Count", windowLength, 5),
    TREND_KEY("Auto_Trend_Line_History", period, 1),
    TREND_KEY("Auto_Trend_Line_Auto", autoInterval, 0),
    TREND_KEY("Auto_Trend_Line_Auto_Kind", intervalKind, 0),
    TREND_KEY("Auto_Trend_Line_Dsp_BuySell", breakMarks, 1),
};
#undef TREND_KEY

// Touches just the fields listed in the table; the style fields of the record stay as they are.
void LoadAutoTrendLinePropertyDefaults(AUTO_TRENDLINE_SETTING* p) {
  CToolDefaults(kTrendSection).ReadKeys(kTrendPropertyKeys, p);
}
void LoadAutoTrendLineStyleDefaults(AUTO_TRENDLINE_SETTING* p) { LoadStyleOver(kTrendSection, p); }
void LoadAutoTrendLineDefaults(AUTO_TRENDLINE_SETTING* p) {
  LoadAutoTrendLinePropertyDefaults(p);
  LoadAutoTrendLineStyleDefaults(p);
}
void SaveAutoTrendLinePropertyDefaults(const AUTO_TRENDLINE_SETTING& s) {
  CToolDefaults(kTrendSection).WriteKeys(kTrendPropertyKeys, &s);
}
void SaveAutoTrendLineStyleDefaults(const AUTO_TRENDLINE_SETTING& s) { SaveStyle(kTrendSection, &s.highStyle); }

#define SR_KEY(key, field, missing) IntKey(key, offsetof(SR_ANALYSIS_SETTING, field), missing)
// The seven entries match the seven leading fields that the support/resistance page copies as a
// block.
constexpr TOOL_DEFAULT_KEY kSRPropertyKeys[] = {
    SR_KEY("SR_Analysis_Line_Count", windowLength, 5),
    SR_KEY("SR_Analysis_Line_DSP_S_Cnt", supportCount, 10),
    SR_KEY("SR_Analysis_Line_DSP_R_Cnt", resistanceCount, 10),
    SR_KEY("SR_Analysis_Line_DSP_S", supportShown, 1),
    SR_KEY("SR_Analysis_Line_DSP_R", resistanceShown, 1),
    SR_KEY("SR_Analysis_Line_Kind_Rel", intervalMode, 0),
    SR_KEY("SR_Analysis_Line_Auto_Kind", intervalKind, 0),
};
#undef SR_KEY

void LoadSRAnalysisPropertyDefaults(SR_ANALYSIS_SETTING* p) { CToolDefaults(kSRSection).ReadKeys(kSRPropertyKeys, p); }
void LoadSRAnalysisStyleDefaults(SR_ANALYSIS_SETTING* p) { LoadStyleOver(kSRSection, p); }
void LoadSRAnalysisDefaults(SR_ANALYSIS_SETTING* p) {
  LoadSRAnalysisPropertyDefaults(p);
  LoadSRAnalysisStyleDefaults(p);
}
void SaveSRAnalysisPropertyDefaults(const SR_ANALYSIS_SETTING& s) {
  CToolDefaults(kSRSection).WriteKeys(kSRPropertyKeys, &s);
}
void SaveSRAnalysisStyleDefaults(const SR_ANALYSIS_SETTING& s) { SaveStyle(kSRSection, &s.highStyle); }

// ---- Style pages -----------------------------------------------------------------------------

CAutoToolStylePage::CAutoToolStylePage(size_t nOffset, const char* pSection)
    : CToolPage(kStyleTemplate), m_nOffset(nOffset), m_pSection(pSection) {
  // The record's defaults, then the file's.
  const AUTO_TRENDLINE_SETTING plain;
  // Gives every field a value before LoadStyle, which falls back on them.
  std::memcpy(m_Style.fields, &plain.highStyle, sizeof m_Style.fields);
  LoadStyle(pSection, m_Style.fields);
}

void CAutoToolStylePage::SetValues(const void* pRecord) {
  // The record is untyped here, so it must be of the type whose offset was given to the
  // constructor.
  std::memcpy(m_Style.fields, static_cast<const char*>(pRecord) + m_nOffset, sizeof m_Style.fields);
}

int CAutoToolStylePage::GetValues(void* pRecord) {
  std::memcpy(static_cast<char*>(pRecord) + m_nOffset, m_Style.fields, sizeof m_Style.fields);
  return 1;
}

void CAutoToolStylePage::SaveDefaults(const void* pRecord) {
  int32_t fields[6];
  // The values come from the record passed in, not from the controls or m_Style.
  std::memcpy(fields, static_cast<const char*>(pRecord) + m_nOffset, sizeof fields);
  SaveStyle(m_pSection, fields);
}

void CAutoToolStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kHighStyleId, m_cbHighStyle);
  DDX_Control(pDX, kHighColorId, m_cpHighColor);
  DDX_Control(pDX, kHighWidthId, m_cbHighWidth);
  DDX_Control(pDX, kLowStyleId, m_cbLowStyle);
  DDX_Control(pDX, kLowColorId, m_cpLowColor);
  DDX_Control(pDX, kLowWidthId, m_cbLowWidth);
  const int combos[4] = {kHighStyleId, kHighWidthId, kLowStyleId, kLowWidthId};
  const int fields[4] = {0, 2, 3, 5};
  // The two arrays run in parallel: combos[1], the high width, belongs to field 2. DDX_CBIndex
  // yields -1 when nothing is selected, and the field then keeps its earlier value.
  for (int i = 0; i < 4; ++i) {
    int value = m_Style.fields[fields[i]];
    DDX_CBIndex(pDX, combos[i], value);
    if (value >= 0) m_Style.fields[fields[i]] = value;
  }
  for (int i : {1, 4}) {
    // The picker exchanges a COLORREF, which is unsigned, so the signed field goes through a local
    // and is written back afterwards.
    COLORREF color = static_cast<COLORREF>(m_Style.fields[i]);
    DDX_XTColorPicker(pDX, i == 1 ? kHighColorId : kLowColorId, color);
    m_Style.fields[i] = static_cast<int32_t>(color);
  }
}

BOOL CAutoToolStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  m_cbHighStyle.RegisterDefaultItem(m_Style.fields[0]);
  m_cpHighColor.RegisterDefaultItem(static_cast<DWORD>(m_Style.fields[1]));
  m_cbHighWidth.RegisterDefaultItem(m_Style.fields[2], 0);
  m_cbLowStyle.RegisterDefaultItem(m_Style.fields[3]);
  m_cpLowColor.RegisterDefaultItem(static_cast<DWORD>(m_Style.fields[4]));
  m_cbLowWidth.RegisterDefaultItem(m_Style.fields[5], 0);
  // Exchanged once more after the default items are registered, so that the controls end up
  // showing m_Style.
  UpdateData(FALSE);
  return TRUE;
}

CAutoTrendLineStylePage::CAutoTrendLineStylePage() : CAutoToolStylePage(kTrendStyleOffset, kTrendSection) {}
CSRAnalysisLineStylePage::CSRAnalysisLineStylePage() : CAutoToolStylePage(kSRStyleOffset, kSRSection) {}

// ---- The trend line's property page ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CAutoTrendLinePropertyPage, CToolPage)
  ON_BN_CLICKED(kToolFirstSwitchId, &CAutoTrendLinePropertyPage::OnAutoInterval)
END_MESSAGE_MAP()

CAutoTrendLinePropertyPage::CAutoTrendLinePropertyPage() : CToolPage(kTrendPropertyTemplate) {
  LoadAutoTrendLinePropertyDefaults(&m_Setting);
  // Kept apart from m_Setting for two uses: the fallback when the text can't be read, and the
  // switch that turns the text check off at 0.
  m_nOpenedWindow = m_Setting.windowLength;
  m_strWindow = IntText(m_Setting.windowLength);
}

void CAutoTrendLinePropertyPage::SetValues(const void* pRecord) {
  const auto* record = static_cast<const AUTO_TRENDLINE_SETTING*>(pRecord);
  // Copies the five computation fields alone; the style fields of m_Setting are not refreshed and
  // must not be relied on.
  std::memcpy(&m_Setting, record, 5 * sizeof(int32_t));
  m_nOpenedWindow = m_Setting.windowLength;
  m_strWindow = IntText(m_Setting.windowLength);
}

int CAutoTrendLinePropertyPage::IsWindowTextValid() {
  // A length of 0 lies outside the edit's range of 1 to 5000, so checking it would block OK on a
  // value the user never typed. A page whose window was never created has no text to check.
  if (m_nOpenedWindow == 0 || !m_edWindow.GetSafeHwnd()) return 1;
  CString text;
  m_edWindow.GetWindowText(text);
  // IsValid answers 0 for acceptable text, hence the inversion.
  return m_edWindow.IsValid(text) == 0 ? 1 : 0;
}

void CAutoTrendLinePropertyPage::FocusWindowEdit() {
  if (!m_edWindow.GetSafeHwnd()) return;
  m_edWindow.SetFocus();
  // Selects the whole text, so typing replaces the refused value.
  m_edWindow.SetSel(0, -1);
}

int CAutoTrendLinePropertyPage::GetValues(void* pRecord) {
  // A page that was never shown has no controls to read; its values then go back as SetValues left
  // them.
  if (GetSafeHwnd()) UpdateData(TRUE);
  // Opened with 20, the text "35" gives 35 and an emptied edit gives 20 again.
  m_Setting.windowLength = ParsedOr(m_strWindow, m_nOpenedWindow);
  // Stops after five fields so that the style page's part of the same record isn't overwritten.
  std::memcpy(pRecord, &m_Setting, 5 * sizeof(int32_t));
  return 1;
}

void CAutoTrendLinePropertyPage::SaveDefaults(const void* pRecord) {
  SaveAutoTrendLinePropertyDefaults(*static_cast<const AUTO_TRENDLINE_SETTING*>(pRecord));
}

void CAutoTrendLinePropertyPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kWindowId, m_edWindow);
  DDX_Control(pDX, kKindId, m_cbKind);
  DDX_Text(pDX, kWindowId, m_strWindow);
  // Goes through a local because DDX_Radio yields -1 when no button is checked; the guard keeps
  // that out of the setting. The kind list below is handled the same way.
  int period = m_Setting.period;
  DDX_Radio(pDX, kFirstRadioId, period);
  if (period >= 0) m_Setting.period = period;
  int kind = m_Setting.intervalKind;
  DDX_CBIndex(pDX, kKindId, kind);
  if (kind >= 0) m_Setting.intervalKind = kind;
  ExchangeCheck(pDX, kToolFirstSwitchId, m_Setting.autoInterval);
  ExchangeCheck(pDX, kSecondCheckId, m_Setting.breakMarks);
}

BOOL CAutoTrendLinePropertyPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  SetupCountEdit(&m_edWindow);
  // The list must be filled before UpdateData, which selects an entry by its index.
  FillIntervalKinds(&m_cbKind);
  UpdateData(FALSE);
  EnableInterval(m_Setting.autoInterval != 0);
  return TRUE;
}

// Exactly one of the two controls is enabled: the kind list for an automatic interval, the edit
// for a typed length. Disabling doesn't clear a value, so both are still stored.
void CAutoTrendLinePropertyPage::EnableInterval(bool bAutomatic) {
  m_cbKind.EnableWindow(bAutomatic);
  m_edWindow.EnableWindow(!bAutomatic);
}

void CAutoTrendLinePropertyPage::OnAutoInterval() {
  auto* box = static_cast<CButton*>(GetDlgItem(kToolFirstSwitchId));
  // Reads the one box directly, leaving the page's other fields unexchanged. A missing box counts
  // as off.
  m_Setting.autoInterval = box && box->GetCheck() == BST_CHECKED ? 1 : 0;
  EnableInterval(m_Setting.autoInterval != 0);
}

// ---- The support/resistance line's property page ---------------------------------------------

BEGIN_MESSAGE_MAP(CSRAnalysisLinePropertyPage, CToolPage)
  ON_BN_CLICKED(kFirstRadioId, &CSRAnalysisLinePropertyPage::OnIntervalMode)
  ON_BN_CLICKED(kSecondRadioId, &CSRAnalysisLinePropertyPage::OnIntervalMode)
END_MESSAGE_MAP()

CSRAnalysisLinePropertyPage::CSRAnalysisLinePropertyPage() : CToolPage(kSRPropertyTemplate) {
  LoadSRAnalysisPropertyDefaults(&m_Setting);
  SetValues(&m_Setting);
}

void CSRAnalysisLinePropertyPage::SetValues(const void* pRecord) {
  std::memcpy(&m_Setting, pRecord, 7 * sizeof(int32_t));
  // Remembers the values the page was given, as fallbacks for the three number texts.
  m_Opened = m_Setting;
  m_nOpenedWindow = m_Setting.windowLength;
  m_strWindow = IntText(m_Setting.windowLength);
  m_strSupport = IntText(m_Setting.supportCount);
  m_strResistance = IntText(m_Setting.resistanceCount);
}

int CSRAnalysisLinePropertyPage::IsWindowTextValid() {
  if (m_nOpenedWindow == 0 || !m_edWindow.GetSafeHwnd()) return 1;
  CString text;
  m_edWindow.GetWindowText(text);
  return m_edWindow.IsValid(text) == 0 ? 1 : 0;
}

void CSRAnalysisLinePropertyPage::FocusWindowEdit() {
  if (!m_edWindow.GetSafeHwnd()) return;
  m_edWindow.SetFocus();
  m_edWindow.SetSel(0, -1);
}

int CSRAnalysisLinePropertyPage::GetValues(void* pRecord) {
  if (GetSafeHwnd()) UpdateData(TRUE);
  // Falls back to m_Opened because m_Setting is overwritten by each call: opened with 10 supports
  // and read once as 15, a blank text afterwards gives 10.
  m_Setting.windowLength = ParsedOr(m_strWindow, m_Opened.windowLength);
  m_Setting.supportCount = ParsedOr(m_strSupport, m_Opened.supportCount);
  m_Setting.resistanceCount = ParsedOr(m_strResistance, m_Opened.resistanceCount);
  std::memcpy(pRecord, &m_Setting, 7 * sizeof(int32_t));
  return 1;
}

void CSRAnalysisLinePropertyPage::SaveDefaults(const void* pRecord) {
  SaveSRAnalysisPropertyDefaults(*static_cast<const SR_ANALYSIS_SETTING*>(pRecord));
}

void CSRAnalysisLinePropertyPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kWindowId, m_edWindow);
  DDX_Control(pDX, kSupportCountId, m_edSupport);
  DDX_Control(pDX, kResistanceCountId, m_edResistance);
  DDX_Control(pDX, kKindId, m_cbKind);
  DDX_Text(pDX, kWindowId, m_strWindow);
  DDX_Text(pDX, kSupportCountId, m_strSupport);
  DDX_Text(pDX, kResistanceCountId, m_strResistance);
  // The position within the radio group is the mode: 0 for the first button, 1 for the second,
  // which stands for the automatic interval.
  int mode = m_Setting.intervalMode;
  DDX_Radio(pDX, kFirstRadioId, mode);
  if (mode >= 0) m_Setting.intervalMode = mode;
  int kind = m_Setting.intervalKind;
  DDX_CBIndex(pDX, kKindId, kind);
  if (kind >= 0) m_Setting.intervalKind = kind;
  ExchangeCheck(pDX, kToolFirstSwitchId, m_Setting.supportShown);
  ExchangeCheck(pDX, kSecondCheckId, m_Setting.resistanceShown);
}

BOOL CSRAnalysisLinePropertyPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  for (widgetlegacy::CIntNumEdit* edit : {&m_edWindow, &m_edSupport, &m_edResistance}) SetupCountEdit(edit);
  FillIntervalKinds(&m_cbKind);
  UpdateData(FALSE);
  EnableInterval(m_Setting.intervalMode == 1);
  return TRUE;
}

void CSRAnalysisLinePropertyPage::EnableInterval(bool bAutomatic) {
  m_cbKind.EnableWindow(bAutomatic);
  m_edWindow.EnableWindow(!bAutomatic);
}

void CSRAnalysisLinePropertyPage::OnIntervalMode() {
  const int before = m_Setting.intervalMode;
  // Reads the whole page, but the typed numbers reach only the strings; GetValues parses them into
  // m_Setting later.
  UpdateData(TRUE);
  // Both radio buttons lead here, and clicking the one already chosen changes nothing, so the
  // controls are left alone.
  if (m_Setting.intervalMode != before) EnableInterval(m_Setting.intervalMode == 1);
}

// ---- The sheets ------------------------------------------------------------------------------

CAutoTrendLineSheet::CAutoTrendLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<AUTO_TRENDLINE_SETTING>(kSheetTemplate, strCaption, pTool, pParent) {
  // The order of the two calls sets the tab positions, which the remembered page number refers to.
  AddToolPage(&m_PropertyPage);
  AddToolPage(&m_StylePage);
  LoadAutoTrendLineDefaults(&m_Record);
  // Passes the address of the static, which outlives the sheet, so the next sheet of the class
  // finds the value there.
  RememberTabIn(&s_nTrendPage);
}

int CAutoTrendLineSheet::GetRememberedPage() { return s_nTrendPage; }
void CAutoTrendLineSheet::SetRememberedPage(int nPage) { s_nTrendPage = nPage; }

void CAutoTrendLineSheet::OnOK() {
  // With a refused window length the base OnOK isn't reached, and the user is taken to the edit
  // instead.
  if (WindowTextValidOn(m_tabCtrl, m_PropertyPage)) CToolSheet::OnOK();
}

CSRAnalysisLineSheet::CSRAnalysisLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<SR_ANALYSIS_SETTING>(kSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_PropertyPage);
  AddToolPage(&m_StylePage);
  LoadSRAnalysisDefaults(&m_Record);
  RememberTabIn(&s_nSRPage);
}

int CSRAnalysisLineSheet::GetRememberedPage() { return s_nSRPage; }
void CSRAnalysisLineSheet::SetRememberedPage(int nPage) { s_nSRPage = nPage; }

void CSRAnalysisLineSheet::OnOK() {
  // Checks the window length alone; a support or resistance count that doesn't read as a number is
  // replaced by its opened value in GetValues.
  if (WindowTextValidOn(m_tabCtrl, m_PropertyPage)) CToolSheet::OnOK();
}
