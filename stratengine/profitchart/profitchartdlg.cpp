// The profit chart settings dialog and the defaults of new profit charts.
#include <cmath>

#include "legacykit.h"
#include "platform/afxdlg.h"
#include "stratengine/profitchart.h"
#include "toolkitex/xtcolor.h"

namespace {

enum : UINT { kTextColorLabels = 60144, kTextChartKinds = 60848, kTextBadMaximum = 60960, kTextBadMinimum = 60961 };
constexpr int kBoundLength = 14;

}  // namespace

IMPLEMENT_DYNAMIC(CProfitChartSettingDlg, CDefDlg)

BEGIN_MESSAGE_MAP(CProfitChartSettingDlg, CDefDlg)
  ON_COMMAND_RANGE(CProfitChartSettingDlg::kAllProfits, CProfitChartSettingDlg::kJoinedProfits,
                   &CProfitChartSettingDlg::OnDisplaySignal)
  ON_COMMAND_RANGE(CProfitChartSettingDlg::kAxisAll, CProfitChartSettingDlg::kAxisUser, &CProfitChartSettingDlg::OnyStyle)
  ON_BN_CLICKED(CProfitChartSettingDlg::kDrawProfit, &CProfitChartSettingDlg::OnCheckDrawProfit)
  ON_UPDATE_COMMAND_UI(CProfitChartSettingDlg::kDrawProfit, &CProfitChartSettingDlg::OnCheckDrawProfitEx)
  ON_BN_CLICKED(CProfitChartSettingDlg::kViewEntryExit, &CProfitChartSettingDlg::OnCheckViewEntryExit)
  ON_BN_CLICKED(CProfitChartSettingDlg::kBaseLine, &CProfitChartSettingDlg::OnCheckBaseLine)
  ON_EN_CHANGE(CProfitChartSettingDlg::kMaximum, &CProfitChartSettingDlg::OnChangeYMaxValue)
  ON_EN_CHANGE(CProfitChartSettingDlg::kMinimum, &CProfitChartSettingDlg::OnChangeYMinValue)
  ON_CBN_SELCHANGE(CProfitChartSettingDlg::kChartKind, &CProfitChartSettingDlg::OnLineKindSelect)
  ON_CBN_SELCHANGE(CProfitChartSettingDlg::kLineStyle, &CProfitChartSettingDlg::OnLineStyleSelect)
  ON_CBN_SELCHANGE(CProfitChartSettingDlg::kLineWeight, &CProfitChartSettingDlg::OnLineWeightSelect)
END_MESSAGE_MAP()

CProfitChartSettingDlg::CProfitChartSettingDlg(PROFITCHART_INFO info, CODE_INFO* pCode, int nMode, CWnd*)
    : CDefDlg(IDD, nullptr), m_info(info), m_pCode(pCode), m_nMode(nMode) {}

CProfitChartSettingDlg::~CProfitChartSettingDlg() = default;

void CProfitChartSettingDlg::GetPropertyDefault(PROFITCHART_INFO& info) { GetProfitChartDefault(info); }

void CProfitChartSettingDlg::SetPropertyDefault() { SaveProfitChartDefault(m_info); }

// Writes a bound in the symbol's own price notation. OnInitDialog uses it for the edit fields and
// ParseBound for its check.
CString CProfitChartSettingDlg::BoundText(double dValue, const CODE_INFO* pCode) {
  if (pCode == nullptr) return legacykit::ConvertDoubleToString(dValue, 1, 0, 10, 0);  // no notation to keep
  return legacykit::ConvertDoubleToString(dValue, pCode->notationBase, pCode->notationSubBase, pCode->priceDecimals, 0);
}

// Accepts a bound if it survives being written in the symbol's notation and read back; a value
// that notation cannot reproduce is refused. dValue is set on success alone, so a failed call
// leaves the caller's number as it was.
BOOL CProfitChartSettingDlg::ParseBound(const CString& strText, const CODE_INFO* pCode, double& dValue) {
  double value = 0;
  if (!legacykit::CheckMinusFloat(strText, value)) return FALSE;
  // Keeps the value within a signed 32-bit range. NaN needs the separate test, as it would pass
  // both comparisons.
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return FALSE;
  // The base of 1 for a missing code matches the one BoundText writes with, so both directions use
  // the same notation.
  const double back = legacykit::ConvertStringToDouble(BoundText(value, pCode), pCode ? pCode->notationBase : 1);
  if (!legacykit::IsEqual(back, value)) return FALSE;
  dValue = value;
  return TRUE;
}

// Runs in both directions: filling the controls from m_info and, when saving, reading them back.
// The controls are attached first because later steps use the picker and combo objects.
void CProfitChartSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kChartColor, m_pickerChart);
  DDX_Control(pDX, kLossColor, m_pickerLoss);
  DDX_Control(pDX, kBaseLineColor, m_pickerBaseLine);
  DDX_Control(pDX, kChartKind, m_comboKind);
  DDX_Control(pDX, kLineStyle, m_comboStyle);
  DDX_Control(pDX, kLineWeight, m_comboWeight);
  DDX_Control(pDX, kMaximum, m_editMaximum);
  DDX_Control(pDX, kMinimum, m_editMinimum);
  // One picker serves two settings: the chart colour with DisplaySignal 0, otherwise the profit
  // colour.
  COLORREF first = static_cast<COLORREF>(m_info.DisplaySignal == 0 ? m_info.ChartColor : m_info.ProfitColor);
  COLORREF loss = static_cast<COLORREF>(m_info.LossColor);
  COLORREF base = static_cast<COLORREF>(m_info.BaseLineColor);
  DDX_XTColorPicker(pDX, kChartColor, first);
  DDX_XTColorPicker(pDX, kLossColor, loss);
  DDX_XTColorPicker(pDX, kBaseLineColor, base);
  // The colours must be stored before DisplaySignal is overwritten further down, since its old
  // value tells which colour the first picker was showing.
  if (pDX->m_bSaveAndValidate) {
    (m_info.DisplaySignal == 0 ? m_info.ChartColor : m_info.ProfitColor) = static_cast<int32_t>(first);
    m_info.LossColor = static_cast<int32_t>(loss);
    m_info.BaseLineColor = static_cast<int32_t>(base);
  }
  int chartKind = m_info.ChartKind, lineStyle = m_info.LineStyle, lineWeight = m_info.LineWeight;
  DDX_CBIndex(pDX, kChartKind, chartKind);
  DDX_CBIndex(pDX, kLineStyle, lineStyle);
  DDX_CBIndex(pDX, kLineWeight, lineWeight);
  int display = m_info.DisplaySignal, axis = m_info.yStyle;
  DDX_Radio(pDX, kAllProfits, display);
  DDX_Radio(pDX, kAxisAll, axis);
  int draw = m_info.DrawProfit, marks = m_info.ViewEntryExit, baseLine = m_info.BaseLine;
  DDX_Check(pDX, kDrawProfit, draw);
  DDX_Check(pDX, kViewEntryExit, marks);
  DDX_Check(pDX, kBaseLine, baseLine);
  DDX_Text(pDX, kMaximum, m_strMaximum);
  DDX_Text(pDX, kMinimum, m_strMinimum);
  if (pDX->m_bSaveAndValidate) {
    m_info.ChartKind = chartKind;
    m_info.LineStyle = lineStyle;
    m_info.LineWeight = lineWeight;
    // A radio group with no button checked reads as -1; that becomes the first choice.
    m_info.DisplaySignal = display < 0 ? 0 : display;
    m_info.yStyle = axis < 0 ? 0 : axis;
    m_info.DrawProfit = draw;
    m_info.ViewEntryExit = marks;
    m_info.BaseLine = baseLine;
  }
}

BOOL CProfitChartSettingDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();  // attaches the controls
  // The three names are parts 0 to 2 of one text resource, and their order gives the stored
  // ChartKind index.
  for (int i = 0; i < 3; ++i) m_comboKind.AddString(legacykit::ExtractSubString(kTextChartKinds, i));
  m_comboStyle.RegisterDefaultItem(0);
  m_comboWeight.RegisterDefaultItem(0);
  m_editMaximum.SetLimitText(kBoundLength);
  m_editMinimum.SetLimitText(kBoundLength);
  // Must precede the UpdateData(FALSE) below, which copies these strings into the edit fields.
  m_strMaximum = BoundText(m_info.MaxValue, m_pCode);
  m_strMinimum = BoundText(m_info.MinValue, m_pCode);
  OnDrawProfit();
  // OnDrawProfit skips this check box, so once disabled here it stays disabled through later
  // refreshes.
  if (m_nMode != 0)
    if (CWnd* box = GetDlgItem(kDrawProfit)) box->EnableWindow(FALSE);
  m_pickerBaseLine.EnableWindow(m_info.DrawProfit == 1 && m_info.BaseLine == 1);
  UpdateData(FALSE);
  return TRUE;
}

// Switches the whole dialog on or off with DrawProfit. The check box itself, OK and Cancel are
// left out, or the user could neither turn the chart on again nor leave.
void CProfitChartSettingDlg::OnDrawProfit() {
  const BOOL on = m_info.DrawProfit == 1;
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    const int id = child->GetDlgCtrlID();
    if (id == kDrawProfit || id == IDOK || id == IDCANCEL) continue;
    child->EnableWindow(on);
  }
  if (!on) return;
  // The loop has just enabled all the rest, so these calls must follow it: they disable again the
  // loss colour, the bounds and the base line colour where the settings do not use them.
  // Out-of-range values fall back to the first choice.
  OnDisplaySignal(kAllProfits + (m_info.DisplaySignal == 1 ? 1 : 0));
  OnyStyle(kAxisAll + (m_info.yStyle >= 0 && m_info.yStyle <= 2 ? m_info.yStyle : 0));
  m_pickerBaseLine.EnableWindow(m_info.BaseLine == 1);
}

// Flips the stored setting rather than reading the box; any value other than 1 becomes 1.
void CProfitChartSettingDlg::OnCheckDrawProfit() {
  m_info.DrawProfit = m_info.DrawProfit == 1 ? 0 : 1;
  OnDrawProfit();
}

void CProfitChartSettingDlg::OnCheckDrawProfitEx(CCmdUI*) { OnDrawProfit(); }

// Also called by OnDrawProfit with the current choice, in which case the picker needs no exchange
// and just the label and enabled states are refreshed.
void CProfitChartSettingDlg::OnDisplaySignal(UINT nID) {
  const int display = static_cast<int>(nID) - kAllProfits;
  if (display != m_info.DisplaySignal && m_pickerChart.GetSafeHwnd() != nullptr) {
    // The first picker edits the other colour from now on: keep what it showed.
    (m_info.DisplaySignal == 0 ? m_info.ChartColor : m_info.ProfitColor) = static_cast<int32_t>(m_pickerChart.GetColor());
    // Going from 0 to 1, the colour on show has been saved as ChartColor and the picker now shows
    // ProfitColor. DisplaySignal may change only after this, as the line above reads its old
    // value.
    m_pickerChart.SetColor(static_cast<COLORREF>(display == 0 ? m_info.ChartColor : m_info.ProfitColor));
  }
  m_info.DisplaySignal = display;
  SetDlgItemText(kChartColorLabel, legacykit::ExtractSubString(kTextColorLabels, display));
  // The loss colour belongs to display 1 alone, and to a chart that is drawn at all.
  const BOOL joined = display == 1 && m_info.DrawProfit == 1;
  if (CWnd* picker = GetDlgItem(kLossColor)) picker->EnableWindow(joined);
  if (CWnd* label = GetDlgItem(kLossColorLabel)) label->EnableWindow(joined);
}

// The bounds can be typed only for the user-set axis of a drawn chart. The typed text stays in the
// fields when another axis is chosen.
void CProfitChartSettingDlg::OnyStyle(UINT nID) {
  m_info.yStyle = static_cast<int>(nID) - kAxisAll;
  const BOOL user = nID == kAxisUser && m_info.DrawProfit == 1;
  m_editMaximum.EnableWindow(user);
  m_editMinimum.EnableWindow(user);
}

void CProfitChartSettingDlg::OnCheckViewEntryExit() { m_info.ViewEntryExit = m_info.ViewEntryExit ? 0 : 1; }

void CProfitChartSettingDlg::OnCheckBaseLine() {
  m_info.BaseLine = m_info.BaseLine ? 0 : 1;
  m_pickerBaseLine.EnableWindow(m_info.BaseLine == 1 && m_info.DrawProfit == 1);
}

// Removes characters other than digits, minus and point while the user types. It does not judge
// the number's form: 1-2 passes here and is left to ParseBound when OK is pressed.
void CProfitChartSettingDlg::FilterBound(UINT nID) {
  // SetWindowText below raises the same change notification; this flag stops the handler from
  // entering itself.
  if (m_bFiltering) return;
  auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)));
  if (edit == nullptr) return;
  CString text;
  edit->GetWindowText(text);
  const CString plain = legacykit::ReConvComma(text);
  CString kept;
  int dropped = 0;
  for (int i = 0; i < plain.GetLength(); ++i) {
    const char ch = plain[i];
    if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.')
      kept += ch;
    else
      ++dropped;
  }
  // Nothing dropped, nothing rewritten: the caret keeps its place during normal typing.
  if (dropped == 0) return;
  // Text made up of nothing but dropped characters becomes 0 rather than an empty field.
  if (kept.IsEmpty()) kept = "0";
  m_bFiltering = TRUE;
  edit->SetWindowText(kept);
  m_bFiltering = FALSE;
  edit->SetFocus();
  // Replacing the text resets the caret, so it goes to the end: 12a5 turns into 125 with typing
  // continuing after the 5.
  edit->SetSel(kept.GetLength(), kept.GetLength());
}

void CProfitChartSettingDlg::OnChangeYMaxValue() { FilterBound(kMaximum); }
void CProfitChartSettingDlg::OnChangeYMinValue() { FilterBound(kMinimum); }

void CProfitChartSettingDlg::OnLineKindSelect() { m_info.ChartKind = m_comboKind.GetCurSel(); }
void CProfitChartSettingDlg::OnLineStyleSelect() { m_info.LineStyle = m_comboStyle.GetCurSel(); }
void CProfitChartSettingDlg::OnLineWeightSelect() { m_info.LineWeight = m_comboWeight.GetCurSel(); }

// Reads the controls, checks the bounds and closes with IDOK. A refused bound shows its message,
// puts the focus on that field and leaves the dialog open.
void CProfitChartSettingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The bounds matter for axis style 2 alone. For the others the text is not checked and the
  // earlier MaxValue and MinValue remain.
  if (m_info.yStyle == 2) {
    double maximum = 0, minimum = 0;
    if (!ParseBound(m_strMaximum, m_pCode, maximum)) {
      legacykit::ScreenMsgBox(4, kTextBadMaximum, this, MB_ICONERROR);
      m_editMaximum.SetFocus();
      return;
    }
    if (!ParseBound(m_strMinimum, m_pCode, minimum)) {
      legacykit::ScreenMsgBox(4, kTextBadMinimum, this, MB_ICONERROR);
      m_editMinimum.SetFocus();
      return;
    }
    // Stored after both have parsed, so a bad minimum does not leave a new maximum behind.
    m_info.MaxValue = maximum;
    m_info.MinValue = minimum;
  }
  // Mode 0 also makes these settings the defaults of new charts; other modes leave the defaults
  // alone.
  if (m_nMode == 0) SetPropertyDefault();
  // Ends the dialog directly; the base class's OnOK is not run.
  EndDialog(IDOK);
}
