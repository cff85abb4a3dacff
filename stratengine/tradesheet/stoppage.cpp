// The forced-exit page of the strategy settings: stop loss, trailing stop, profit target,
// too little movement and the same-day exit, each locked when the strategy's code sets it.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "legacykit.h"
#include "stratengine/tradesheet.h"
#include "basekit/dialogitems.h"

namespace {

// One row ties together the check box, value edit, unit list and color control of an exit. The row
// order of kExits is relied on everywhere: m_editValue, m_color, m_bLock and the local arrays
// below use the same index, so a reordered row would pair controls with another exit's settings.
struct ExitControls {
  UINT check, value, unit, color;
};
// Stop loss, trailing, profit target, inactivity.
constexpr ExitControls kExits[4] = {
    {10126, 10124, 10125, 10625}, {10122, 10119, 10120, 10627}, {10130, 10128, 10129, 10629}, {10135, 10132, 10133, 10631}};
// Ids of a radio pair have to stay consecutive, with the first choice lowest, because
// CheckRadioButton clears every button between the two ids it is given.
constexpr UINT kTrailByProfit = 10117;
constexpr UINT kTrailByPrice = 10118;
constexpr UINT kFloor = 10121;
constexpr UINT kFloorUnit = 11011;
constexpr UINT kPeriod = 10134;
constexpr UINT kEndCheck = 10139;
constexpr UINT kEndTime = 10137;
constexpr UINT kEndHalf = 10138;
constexpr UINT kEndColor = 10633;
// OnInitDialog adds m_nEndRadio (0 or 1) to this id to pick the button, so kEndAtTime must stay
// exactly one higher.
constexpr UINT kEndLastBar = 10679;
constexpr UINT kEndAtTime = 10680;
constexpr UINT kAtOnce = 10544;
constexpr UINT kOnBarEnd = 10545;

using dialogitems::Enable;
using dialogitems::Show;
using dialogitems::TextWithoutCommas;

}  // namespace

// The ranges cover more ids than the handlers care about. The check range takes in the trailing
// radios 10117 and 10118 as well as the exit checks, and OnUnitChange compares the id itself to
// find its row. A new control numbered inside a range will reach these handlers too.
BEGIN_MESSAGE_MAP(CSystemSettingStopPage, CPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, 10117, 10139, &CSystemSettingStopPage::OnCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 10679, 10680, &CSystemSettingStopPage::OnCheck)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 10120, 10133, &CSystemSettingStopPage::OnUnitChange)
  ON_MESSAGE(WM_KICKIDLE, &CSystemSettingStopPage::OnKickIdle)
END_MESSAGE_MAP()

CSystemSettingStopPage::CSystemSettingStopPage() : CPropertyPage(IDD), m_code{}, m_bLock{}, m_nEndRadio(0) {}
CSystemSettingStopPage::~CSystemSettingStopPage() = default;

// Call this before the page's window is created: it fills members only, and OnInitDialog is what
// copies them to the controls. A null pSetup keeps the setup already held, a null pCode clears the
// code, and null pLocks unlocks every exit.
void CSystemSettingStopPage::SetSystemInfo(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode,
                                           const int pLocks[kLockCount]) {
  if (pSetup != nullptr) m_SysTradeSetup = *pSetup;
  if (pCode != nullptr)
    m_code = *pCode;
  else
    std::memset(&m_code, 0, sizeof m_code);
  for (int i = 0; i < kLockCount; ++i) m_bLock[i] = pLocks != nullptr && pLocks[i] != 0;
}

// Climbs the window chain until a parent turns out to be a CTradePageOwner. FromHandlePermanent
// gives null for windows without a permanent MFC object, and the cast then fails harmlessly, so
// the climb goes on. With no owner found the type is 0.
int CSystemSettingStopPage::ChartType() const {
  for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    if (auto* owner = dynamic_cast<CTradePageOwner*>(CWnd::FromHandlePermanent(h))) return owner->GetChartType();
  return 0;
}

// Turns the masked edit's text and the AM/PM choice into an HHMMSS number. "02:30:00" with PM
// becomes 023000, read as 23000, plus 120000 = 143000. Unfilled mask positions count as zeros, so
// "1_:30:00" reads as 103000. A sum of 240000 wraps to 0.
int CSystemSettingStopPage::TimeOfText(const CString& strTime, int bPM) {
  CString digits(strTime);
  digits.Remove(':');
  digits.Replace('_', '0');
  int time = std::atoi(digits) + (bPM ? 120000 : 0);
  return time == 240000 ? 0 : time;
}

// Splits an HHMMSS number into 12-hour text and a half-day flag: 143000 gives "02:30:00" with bPM
// set. The test is above 12, not from 12, so 123000 stays "12:30:00" with bPM clear, which
// TimeOfText reads back as 123000.
CString CSystemSettingStopPage::TextOfTime(int nTime, int& bPM) {
  int hours = nTime / 10000;
  bPM = hours > 12;
  if (bPM) hours -= 12;
  CString text;
  text.Format("%02d:%02d:%02d", hours, nTime / 100 % 100, nTime % 100);
  return text;
}

// A value edit in its unit's form: percent 4 decimals, price units the code's notation.
void CSystemSettingStopPage::SetValueFormat(UINT nEdit, int nMethod) {
  for (int i = 0; i < 4; ++i) {
    if (kExits[i].value != nEdit) continue;
    if (nMethod == 1) {
      CSysTradeSettingDlg::SetBaseEditCtrl(&m_editValue[i], &m_code, 0);
    } else {
      m_editValue[i].SetInitNumEdit(9, 4);
      m_editValue[i].SetBases(1, 0);
    }
  }
}

// The trailing floor is shown in the trailing stop's unit.
void CSystemSettingStopPage::SetFloorUnit() {
  // The unit comes from the list and not from the setup, so the list must be filled and selected
  // before this runs.
  const int method = static_cast<CComboBox*>(GetDlgItem(kExits[1].unit))->GetCurSel();
  SetDlgItemText(kFloorUnit, method == 1 ? CSysTradeSettingDlg::UnitName(&m_code) : CString("%"));
  if (method == 1) {
    CSysTradeSettingDlg::SetBaseEditCtrl(&m_editFloor, &m_code, 0);
  } else {
    m_editFloor.SetInitNumEdit(9, 4);
    m_editFloor.SetBases(1, 0);
  }
}

BOOL CSystemSettingStopPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SYSTRADE_SETUP& s = m_SysTradeSetup;
  TRADE_INFO& t = s.Trade;
  // The edits have to be attached to their controls before the formatting and time calls further
  // down use them.
  for (int i = 0; i < 4; ++i) m_editValue[i].SubclassDlgItem(kExits[i].value, this);
  m_editFloor.SubclassDlgItem(kFloor, this);
  m_editPeriod.SubclassDlgItem(kPeriod, this);
  m_editTime.SubclassDlgItem(kEndTime, this);
  const UINT colorIds[5] = {kExits[0].color, kExits[1].color, kExits[2].color, kExits[3].color, kEndColor};
  const int colors[5] = {t.StopLoss.Option, t.StopTrailing.Option, t.StopProfitTarget.Option, t.StopInactivity.Option,
                         t.StopEndOfDay.Option};
  for (int i = 0; i < 5; ++i) {
    m_color[i].SubclassDlgItem(colorIds[i], this);
    m_color[i].SetCurSel(colors[i]);
  }

  const int methods[4] = {t.StopLoss.Unit, t.StopTrailing.Unit, t.StopProfitTarget.Unit, t.StopInactivity.Unit};
  const double values[4] = {t.StopLoss.Value, t.StopTrailing.Value, t.StopProfitTarget.Value, t.StopInactivity.Value};
  const int checks[4] = {t.StopLoss.Enabled, t.StopTrailing.Enabled, t.StopProfitTarget.Enabled, t.StopInactivity.Enabled};
  const CString unitName = CSysTradeSettingDlg::UnitName(&m_code);
  for (int i = 0; i < 4; ++i) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kExits[i].unit));
    box->ResetContent();
    box->AddString("%");
    box->AddString(unitName);
    // The list index doubles as the stored unit: 0 is percent, 1 the code's price unit. Any other
    // stored number is shown as percent, and PutValues will then save it as 0.
    const int method = methods[i] == 1 ? 1 : 0;
    box->SetCurSel(method);
    SetValueFormat(kExits[i].value, method);
    SetDlgItemText(kExits[i].value, method == 1 ? CSysTradeSettingDlg::GetStrBaseValue(values[i], &m_code, 0)
                                                : legacykit::ConvertDoubleToString(values[i], 1, 0, 4, 0));
    CheckDlgButton(kExits[i].check, checks[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  SetFloorUnit();
  SetDlgItemText(kFloor, methods[1] == 1 ? CSysTradeSettingDlg::GetStrBaseValue(t.StopTrailing.ActivationProfit, &m_code, 0)
                                         : legacykit::ConvertDoubleToString(t.StopTrailing.ActivationProfit, 1, 0, 4, 0));
  CheckRadioButton(kTrailByProfit, kTrailByPrice, t.StopTrailing.OfPrice == 1 ? kTrailByPrice : kTrailByProfit);
  m_editPeriod.SetValue(t.StopInactivity.Bars);

  // Same-day exit.
  m_editTime.SetHours(12);
  m_editTime.SetMins(59);
  m_editTime.SetSecs(59);
  auto* half = static_cast<CComboBox*>(GetDlgItem(kEndHalf));
  half->ResetContent();
  half->AddString("AM");
  half->AddString("PM");
  // A reference, so the default assigned below changes the setup itself and not just what is
  // displayed.
  int& endTime = t.StopEndOfDay.Time;
  // With chart type 1 a stored time of 0 selects the last-bar button. Other types can't use that
  // choice, so the time button is selected and 0 is replaced by 143000, shown as 02:30:00 PM.
  if (ChartType() == 1) {
    m_nEndRadio = endTime != 0 ? 1 : 0;
  } else {
    m_nEndRadio = 1;
    if (endTime == 0) endTime = 143000;
  }
  int pm = 0;
  m_editTime.SetTime(TextOfTime(endTime, pm));
  half->SetCurSel(pm ? 1 : 0);
  CheckRadioButton(kEndLastBar, kEndAtTime, kEndLastBar + m_nEndRadio);
  CheckDlgButton(kEndCheck, t.StopEndOfDay.Enabled ? BST_CHECKED : BST_UNCHECKED);
  // These controls are only hidden; they are still filled above, and PutValues still reads them.
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9)
    for (UINT id : {kEndCheck, kEndTime, kEndHalf, kEndColor, kEndLastBar, kEndAtTime}) Show(this, id, false);
  CheckRadioButton(kAtOnce, kOnBarEnd, t.StopTiming == 1 ? kOnBarEnd : kAtOnce);
  EnableControls();
  return TRUE;
}

// Derives every enabled state from the locks, the checks and the radio choice, so it can be run
// again after any change. A lock disables the check box itself, while a cleared check disables
// just the controls that depend on it.
void CSystemSettingStopPage::EnableControls() {
  for (int i = 0; i < 4; ++i) {
    const bool locked = m_bLock[i] != 0;
    const bool on = !locked && IsDlgButtonChecked(kExits[i].check) == BST_CHECKED;
    Enable(this, kExits[i].check, !locked);
    for (UINT id : {kExits[i].value, kExits[i].unit, kExits[i].color}) Enable(this, id, on);
    if (i == 1)
      for (UINT id : {kFloor, kTrailByProfit, kTrailByPrice}) Enable(this, id, on);
    if (i == 3) Enable(this, kPeriod, on);
  }
  const bool endLocked = m_bLock[kLockEndOfDay] != 0;
  const bool endOn = !endLocked && IsDlgButtonChecked(kEndCheck) == BST_CHECKED;
  const bool atTime = IsDlgButtonChecked(kEndAtTime) == BST_CHECKED;
  Enable(this, kEndCheck, !endLocked);
  // The last-bar choice needs chart type 1 as well as an active same-day exit.
  Enable(this, kEndLastBar, endOn && ChartType() == 1);
  Enable(this, kEndAtTime, endOn);
  Enable(this, kEndColor, endOn);
  Enable(this, kEndTime, endOn && atTime);
  Enable(this, kEndHalf, endOn && atTime);
}

void CSystemSettingStopPage::OnCheck(UINT nID) {
  // A locked exit's check stays as it was.
  const TRADE_INFO& t = m_SysTradeSetup.Trade;
  // The setup keeps its earlier checks until PutValues runs, which makes it the source for undoing
  // a click on a locked exit.
  const int stored[5] = {t.StopLoss.Enabled, t.StopTrailing.Enabled, t.StopProfitTarget.Enabled, t.StopInactivity.Enabled,
                         t.StopEndOfDay.Enabled};
  for (int i = 0; i < 4; ++i)
    if (kExits[i].check == nID && m_bLock[i]) CheckDlgButton(nID, stored[i] ? BST_CHECKED : BST_UNCHECKED);
  if (nID == kEndCheck && m_bLock[kLockEndOfDay]) CheckDlgButton(nID, stored[4] ? BST_CHECKED : BST_UNCHECKED);
  EnableControls();
}

void CSystemSettingStopPage::OnUnitChange(UINT nID) {
  for (int i = 0; i < 4; ++i)
    if (kExits[i].unit == nID) SetValueFormat(kExits[i].value, static_cast<CComboBox*>(GetDlgItem(nID))->GetCurSel());
  if (nID == kExits[1].unit) SetFloorUnit();
}

// Copies the controls back into the setup. A property page that was never opened has no window, so
// it returns early and the values from SetSystemInfo stand. Disabled controls are read as well, so
// an unchecked exit keeps its numbers.
void CSystemSettingStopPage::PutValues() {
  if (m_hWnd == nullptr) return;
  EnableControls();
  TRADE_INFO& t = m_SysTradeSetup.Trade;
  // Grouping commas must go first, since atoi and atof stop at them: "1,250" would read as 1.
  // Blank text gives 0.
  t.StopInactivity.Bars = std::atoi(TextWithoutCommas(this, kPeriod));
  // Pointers into the setup, in kExits order, let one loop store all four exits.
  struct Target {
    int32_t *enabled, *unit;
    double* value;
  } targets[4] = {{&t.StopLoss.Enabled, &t.StopLoss.Unit, &t.StopLoss.Value},
                  {&t.StopTrailing.Enabled, &t.StopTrailing.Unit, &t.StopTrailing.Value},
                  {&t.StopProfitTarget.Enabled, &t.StopProfitTarget.Unit, &t.StopProfitTarget.Value},
                  {&t.StopInactivity.Enabled, &t.StopInactivity.Unit, &t.StopInactivity.Value}};
  // The unit is stored first because it decides how the value text is converted.
  for (int i = 0; i < 4; ++i) {
    *targets[i].unit = static_cast<CComboBox*>(GetDlgItem(kExits[i].unit))->GetCurSel() == 1 ? 1 : 0;
    const CString text = TextWithoutCommas(this, kExits[i].value);
    *targets[i].value = *targets[i].unit == 1 ? CSysTradeSettingDlg::GetBaseNValue(text, &m_code) : std::atof(text);
    *targets[i].enabled = IsDlgButtonChecked(kExits[i].check) == BST_CHECKED ? 1 : 0;
  }
  t.StopTrailing.ActivationProfit = std::atof(TextWithoutCommas(this, kFloor));
  t.StopTrailing.OfPrice = IsDlgButtonChecked(kTrailByPrice) == BST_CHECKED ? 1 : 0;
  int32_t* colorFields[5] = {&t.StopLoss.Option, &t.StopTrailing.Option, &t.StopProfitTarget.Option,
                             &t.StopInactivity.Option, &t.StopEndOfDay.Option};
  for (int i = 0; i < 5; ++i) *colorFields[i] = static_cast<int32_t>(m_color[i].GetColor());
  t.StopEndOfDay.Enabled = IsDlgButtonChecked(kEndCheck) == BST_CHECKED ? 1 : 0;
  m_nEndRadio = IsDlgButtonChecked(kEndAtTime) == BST_CHECKED ? 1 : 0;
  const int pm = static_cast<CComboBox*>(GetDlgItem(kEndHalf))->GetCurSel() == 1;
  t.StopEndOfDay.Time = TimeOfText(m_editTime.GetTimeStr(), pm);
  // Has to follow the time assignment: 0 is how the last-bar choice is stored, and OnInitDialog
  // recognizes it by that value.
  if (m_nEndRadio == 0 && ChartType() == 1) t.StopEndOfDay.Time = 0;
  t.StopTiming = IsDlgButtonChecked(kOnBarEnd) == BST_CHECKED ? 1 : 0;
}

// MFC sends this message while a dialog's modal loop is idle. FALSE keeps UpdateDialogControls
// from disabling buttons that have no command handler, which would override EnableControls.
LRESULT CSystemSettingStopPage::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}
