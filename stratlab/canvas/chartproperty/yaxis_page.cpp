/*
 * Edits the y-axis part of the chart properties: range mode, bounds, scale and spacing.
 * SetYAxisProperty fills m_YAxis, OnInitDialog carries it to the controls, OnSetActive greys what
 * does not apply and GetYAxisProperty hands the result back. Range mode and spacing enter m_YAxis
 * at the click, while bounds, unit count and scale are read from the controls when the result is
 * fetched.
 */
#include "stratlab/canvas/chartproperty/yaxis_page.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "legacykit.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

using namespace chartproperty;

namespace {

constexpr UINT kModeRadios[6] = {8067, 8068, 8069, 8070, 8071, 8072};
// Pairs with kModeRadios by index, and the order is not ascending: radio 8069 stands for mode 4,
// 8071 for mode 2. Both tables must change together.
constexpr int kRadioModes[6] = {0, 1, 4, 3, 2, 5};
constexpr UINT kMaxEdit = 8064, kMinEdit = 8065, kUnitEdit = 10022, kMergeButton = 8014;
constexpr UINT kNormalScale = 8256, kLogScale = 8257;
constexpr UINT kAutoSpacing = 11049, kFixedSpacing = 11050, kTickSpacing = 11051;
constexpr int kUserRange = 2, kSharedWithOthers = 5, kScreenOfPrice = 4, kScreen = 1;
constexpr int kNewItemRise = 23;
constexpr double kLargest = 9999999999.99;

void Clamp(double& minimum, double& maximum) {
  // The negated test also catches NaN, which fails every comparison. Bounds in the wrong order are
  // swapped: minimum 50 and maximum 10 become 10 and 50.
  if (!(maximum >= -kLargest && maximum <= kLargest)) maximum = kLargest;
  if (!(minimum >= -kLargest && minimum <= kLargest)) minimum = -kLargest;
  if (minimum > maximum) std::swap(minimum, maximum);
}

// Characters that are no part of a number are taken off the end of the text, as many as
// there are; nothing left reads "0".
bool CutNonNumeric(CString& text) {
  int bad = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.')) ++bad;
  }
  if (bad == 0) return false;
  text = text.Left(std::max(text.GetLength() - bad, 0));
  if (text.IsEmpty()) text = "0";
  return true;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChartPropertyYAxisPage, CDefBtnPropPage)

BEGIN_MESSAGE_MAP(CChartPropertyYAxisPage, CDefBtnPropPage)
  ON_COMMAND_RANGE(8067, 8072, &CChartPropertyYAxisPage::OnRangeMode)
  ON_COMMAND_RANGE(11049, 11051, &CChartPropertyYAxisPage::OnSpacing)
  ON_BN_CLICKED(8014, &CChartPropertyYAxisPage::OnMerge)
  ON_CONTROL_RANGE(EN_CHANGE, 8064, 8065, &CChartPropertyYAxisPage::OnValueChange)
END_MESSAGE_MAP()

CChartPropertyYAxisPage::CChartPropertyYAxisPage()
    : CDefBtnPropPage(8013, 15077), m_bEnable(1), m_bMerge(0), m_nChartKind(0) {
  // Must precede the read, which would otherwise be wiped.
  std::memset(&m_YAxis, 0, sizeof m_YAxis);
  CChartPropertySheet::ReadYAxisProperty(m_YAxis);
}

CChartPropertyYAxisPage::~CChartPropertyYAxisPage() = default;

int CChartPropertyYAxisPage::ModeOfRadio(UINT nID) {
  for (int i = 0; i < 6; ++i)
    if (kModeRadios[i] == nID) return kRadioModes[i];
  // OnRangeMode takes -1 as a sign to leave the mode alone.
  return -1;
}

UINT CChartPropertyYAxisPage::RadioOfMode(int nMode) {
  for (int i = 0; i < 6; ++i)
    if (kRadioModes[i] == nMode) return kModeRadios[i];
  // An unknown mode falls back to the first radio, and OnInitDialog then stores that radio's mode
  // 0.
  return kModeRadios[0];
}

// Call it before the window is created: the controls are filled in OnInitDialog only, and
// GetYAxisProperty would overwrite later bounds with the edits' text.
void CChartPropertyYAxisPage::SetYAxisProperty(const CHART_YAXIS_INFO& yaxis, int nChartKind) {
  m_YAxis = yaxis;
  m_nChartKind = nChartKind;
  double minimum = m_YAxis.yaxis_minvalue, maximum = m_YAxis.yaxis_maxvalue;
  Clamp(minimum, maximum);
  m_YAxis.yaxis_minvalue = minimum;
  m_YAxis.yaxis_maxvalue = maximum;
}

void CChartPropertyYAxisPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  DDX_Control(pDX, kMaxEdit, m_edMax);
  DDX_Control(pDX, kMinEdit, m_edMin);
  DDX_Control(pDX, kUnitEdit, m_edUnit);
  // DDX_Radio works on the index within the group, 0 for normal and 1 for log, so the two radios
  // must stay adjacent in that order. The copy goes back only when saving.
  int scale = m_YAxis.yaxis_away;
  DDX_Radio(pDX, kNormalScale, scale);
  DDX_Text(pDX, kMaxEdit, m_strMax);
  DDX_Text(pDX, kMinEdit, m_strMin);
  if (pDX->m_bSaveAndValidate) m_YAxis.yaxis_away = scale;
}

BOOL CChartPropertyYAxisPage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  m_YAxis.yaxis_format &= ~0xF0;
  CString unit;
  unit.Format("%d", static_cast<int>(m_YAxis.yaxis_fixCnt));
  m_edUnit.SetWindowText(unit);
  m_edUnit.SetLimitText(2);
  m_edUnit.SetRange(0, 99);

  CChartPropertySheet* sheet = SheetOf(this);
  if (sheet && sheet->IsNewItem()) {
    // A new item has no mode 4: it becomes mode 1, its radio is hidden, and radio 8070 moves up by
    // 23 to close the gap.
    if (Mode() == kScreenOfPrice) m_YAxis.yaxis_format = kScreen;
    Show(this, 8069, false);
    SetDlgItemText(8068, legacykit::LoadResString(62512));
    Offset(this, 8070, 0, -kNewItemRise);
    Show(this, 8070, true);
  }
  const UINT radio = RadioOfMode(Mode());
  CheckRadioButton(kModeRadios[0], kModeRadios[5], radio);
  // CheckRadioButton sends no click, so the handler is called by hand to set the mode and the
  // state of the bound edits.
  OnRangeMode(radio);
  // Only chart kind 0 offers the other spacings. The choice is an offset from the first radio: 2
  // checks 11051.
  if (m_nChartKind != 0) m_YAxis.yaxis_Split = 0;
  const int split = m_YAxis.yaxis_Split >= 0 && m_YAxis.yaxis_Split <= 2 ? m_YAxis.yaxis_Split : 0;
  CheckRadioButton(kAutoSpacing, kTickSpacing, kAutoSpacing + static_cast<UINT>(split));
  m_YAxis.yaxis_away %= 2;

  const CODE_INFO& code = CodeOf(this);
  // Fourteen characters just hold -9999999999.99, the lowest bound Clamp lets through.
  m_edMax.SetLimitText(14);
  m_edMin.SetLimitText(14);
  // Plain digits: a grouping comma would be cut off again as no part of a number.
  m_strMax = legacykit::ConvertDoubleToString(m_YAxis.yaxis_maxvalue, CodeBase(code), CodeSubBase(code),
                                              CodeDecimals(code), 0);
  m_strMin = legacykit::ConvertDoubleToString(m_YAxis.yaxis_minvalue, CodeBase(code), CodeSubBase(code),
                                              CodeDecimals(code), 0);
  // The exchange in the base call ran before the bound texts were made and the scale was reduced
  // to 0 or 1, so it is repeated.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CChartPropertyYAxisPage::OnSetActive() {
  const bool enabled = m_bEnable != 0;
  // The page switch is applied broadly first; the block for an enabled page then greys single
  // fields again, so the order matters.
  for (UINT id : {8067u, 8068u, 8069u, 8070u, 8071u, kNormalScale, kLogScale, kMaxEdit, kMinEdit, kAutoSpacing})
    Enable(this, id, enabled);
  // Radio 8072 shows only while mode 5 is set; once another mode is picked, it is gone at the next
  // activation.
  const bool shared = Mode() == kSharedWithOthers;
  Show(this, 8072, shared);
  Enable(this, 8072, shared && enabled);
  Enable(this, 8013, enabled && m_bEnableDefault);
  const bool candles = m_nChartKind == 0;
  for (UINT id : {kFixedSpacing, kTickSpacing, kUnitEdit}) Enable(this, id, candles && enabled);
  if (enabled) {
    Enable(this, kMaxEdit, Mode() == kUserRange);
    Enable(this, kMinEdit, Mode() == kUserRange);
    if (m_YAxis.yaxis_Split == 0) Enable(this, kUnitEdit, false);
  }
  return CDefBtnPropPage::OnSetActive();
}

void CChartPropertyYAxisPage::OnRangeMode(UINT nID) {
  const int mode = ModeOfRadio(nID);
  if (mode < 0) return;
  Enable(this, kMaxEdit, nID == 8071);
  Enable(this, kMinEdit, nID == 8071);
  // Only the low four bits take the mode; 0x13 with radio 8071 becomes 0x12.
  m_YAxis.yaxis_format = (m_YAxis.yaxis_format & 0xF0) | mode;
}

void CChartPropertyYAxisPage::OnSpacing(UINT nID) {
  // Stored as the offset from the first radio, so 11050 gives 1. The unit count has no use with
  // automatic spacing.
  m_YAxis.yaxis_Split = static_cast<int32_t>(nID - kAutoSpacing);
  Enable(this, kUnitEdit, nID != kAutoSpacing);
}

void CChartPropertyYAxisPage::OnMerge() { m_bMerge = 1; }

void CChartPropertyYAxisPage::OnValueChange(UINT nID) {
  CEdit& edit = nID == kMaxEdit ? m_edMax : m_edMin;
  // EN_CHANGE can arrive before DDX_Control has attached the edit.
  if (edit.GetSafeHwnd() == nullptr) return;
  CString text;
  edit.GetWindowText(text);
  // Setting the text raises EN_CHANGE again; returning on clean text ends that loop and leaves the
  // caret alone while valid digits are typed.
  if (!CutNonNumeric(text)) return;
  edit.SetWindowText(text);
  edit.SetSel(text.GetLength(), text.GetLength());
}

CHART_YAXIS_INFO CChartPropertyYAxisPage::GetYAxisProperty() {
  // Without a window there is nothing to read, so the part goes back as it was set.
  if (GetSafeHwnd() == nullptr || m_edMax.GetSafeHwnd() == nullptr) return m_YAxis;
  const int base = CodeBase(CodeOf(this));
  m_edMax.GetWindowText(m_strMax);
  m_edMin.GetWindowText(m_strMin);
  double maximum = legacykit::ConvertStringToDouble(m_strMax, base);
  double minimum = legacykit::ConvertStringToDouble(m_strMin, base);
  CString unit;
  m_edUnit.GetWindowText(unit);
  // A unit text for which IsValid returns anything but 0 is stored as 0.
  m_YAxis.yaxis_fixCnt = m_edUnit.IsValid(unit) == 0 ? std::atoi(unit) : 0;
  if (IsDlgButtonChecked(kLogScale) == BST_CHECKED) m_YAxis.yaxis_away = 1;
  else if (IsDlgButtonChecked(kNormalScale) == BST_CHECKED) m_YAxis.yaxis_away = 0;
  // Typed bounds can be reversed or too large, so they pass the same limits as those handed in.
  Clamp(minimum, maximum);
  m_YAxis.yaxis_minvalue = minimum;
  m_YAxis.yaxis_maxvalue = maximum;
  return m_YAxis;
}
