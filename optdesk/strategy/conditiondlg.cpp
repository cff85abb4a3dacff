// The condition dialog: the working copy of the condition follows the controls as they
// change; OK checks the remaining-days shift and the user volatility first.
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "optdesk/analysissettings.h"

namespace {

// Each radio group needs consecutive numbers: the handlers subtract the group's first id to get
// the stored value, so 1257 - 1255 gives volatility kind 2.
enum : UINT {
  kRadioHistorical = 1255,
  kRadioImplied = 1257,
  kComboDay = 1253,
  kEditPer = 1254,
  kEditSurDay = 1244,
  kSpinSurDay = 1245,
  kRadioExpire = 1246,
  kRadioExpireLast = 1248,
  kRadioRefresh = 1249,
  kRadioRefreshLast = 1252,
  kButtonSet = 1236,
  kButtonCancel = 1237,
};

constexpr int kSurDayLimit = 365;

// The low 16 bits, sign-extended, as the file keeps the integer keys.
int Short(int value) { return static_cast<int>(static_cast<short>(value & 0xFFFF)); }

void ShowError(CWnd* pOwner, UINT nString) { ScreenMsgBox(0, nString, pOwner, MB_ICONERROR | MB_TOPMOST); }

}  // namespace

// Keeps digits and minus signs wherever they stand: "1a2" becomes "12" with nRemoved 1. An empty
// result turns into "0", yet an empty input still reports nothing removed.
CString optdesk::CleanDaysText(const CString& text, int& nRemoved) {
  CString kept;
  nRemoved = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '-')
      kept += c;
    else
      ++nRemoved;
  }
  if (kept.IsEmpty()) kept = "0";
  return kept;
}

// The volatility is kept in hundredths, so "17.25" becomes 1725. Text that does not start with a
// number gives 0.
float optdesk::UserVolatilityOf(const CString& text) {
  return static_cast<float>(std::atof(ReConvComma(text)) * 100.0);
}

BEGIN_MESSAGE_MAP(COptConditionSettingDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kRadioHistorical, kRadioImplied, &COptConditionSettingDlg::OnVolatilityKind)
  ON_CONTROL_RANGE(BN_CLICKED, kRadioExpire, kRadioExpireLast, &COptConditionSettingDlg::OnExpireKind)
  ON_CONTROL_RANGE(BN_CLICKED, kRadioRefresh, kRadioRefreshLast, &COptConditionSettingDlg::OnRefreshKind)
  ON_CBN_SELCHANGE(kComboDay, &COptConditionSettingDlg::OnSelchangeDay)
  ON_EN_CHANGE(kEditPer, &COptConditionSettingDlg::OnChangePer)
  ON_EN_UPDATE(kEditSurDay, &COptConditionSettingDlg::OnUpdateSurDay)
  ON_EN_CHANGE(kEditSurDay, &COptConditionSettingDlg::OnChangeSurDay)
  ON_BN_CLICKED(kButtonSet, &COptConditionSettingDlg::OnSetting)
  ON_BN_CLICKED(kButtonCancel, &COptConditionSettingDlg::OnCancelButton)
END_MESSAGE_MAP()

COptConditionSettingDlg::COptConditionSettingDlg(CWnd* pParent) : CDialog(IDD_OPT_CONDITION, pParent) {}

COptConditionSettingDlg::~COptConditionSettingDlg() = default;

// ConDay and ConPer are not exchanged here; OnInitDialog fills their controls and the change
// handlers read them back.
void COptConditionSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kComboDay, m_comboDay);
  DDX_Control(pDX, kEditPer, m_editPer);
  DDX_Control(pDX, kEditSurDay, m_editSurDay);
  DDX_Control(pDX, kSpinSurDay, m_spinSurDay);
  DDX_Control(pDX, kButtonSet, m_btnOK);
  DDX_Control(pDX, kButtonCancel, m_btnCancel);
  DDX_Radio(pDX, kRadioHistorical, m_property.ConChange);
  DDX_Text(pDX, kEditSurDay, m_property.SurDay);
  DDX_Radio(pDX, kRadioExpire, m_property.Expire);
  DDX_Radio(pDX, kRadioRefresh, m_property.Refresh);
}

BOOL COptConditionSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // SaveConditionSetting compares with this copy, so it has to be taken before the user can change
  // anything.
  m_start = m_property;
  CheckRadioButton(kRadioHistorical, kRadioImplied, kRadioHistorical + m_property.ConChange);
  m_comboDay.SetCurSel(m_property.ConDay);
  FillUserVolatility();
  EnableVolatilityControls();
  // Four characters are enough for the longest valid shift, "-365".
  m_editSurDay.LimitText(4);
  m_spinSurDay.SetRange(-kSurDayLimit, kSurDayLimit);
  m_spinSurDay.SetPos(m_property.SurDay);
  CheckRadioButton(kRadioExpire, kRadioExpireLast, kRadioExpire + m_property.Expire);
  CheckRadioButton(kRadioRefresh, kRadioRefreshLast, kRadioRefresh + m_property.Refresh);
  return TRUE;
}

void COptConditionSettingDlg::FillUserVolatility() {
  m_editPer.SetInitNumEdit(6, 2);
  CString text;
  text.Format("%.2f", m_property.ConPer / 100.0);
  m_editPer.SetWindowText(text);
}

// Kind 0 uses the day combo and kind 1 the typed volatility; kind 2 needs neither, so both are
// disabled.
void COptConditionSettingDlg::EnableVolatilityControls() {
  m_comboDay.EnableWindow(m_property.ConChange == 0);
  m_editPer.EnableWindow(m_property.ConChange == 1);
}

// ConDay and ConPer survive a change of kind, so going back to a kind shows its earlier value
// again.
void COptConditionSettingDlg::OnVolatilityKind(UINT nID) {
  m_property.ConChange = static_cast<int>(nID - kRadioHistorical);
  EnableVolatilityControls();
  if (m_property.ConChange == 0) m_comboDay.SetCurSel(m_property.ConDay);
  if (m_property.ConChange == 1) FillUserVolatility();
}

void COptConditionSettingDlg::OnExpireKind(UINT nID) { m_property.Expire = static_cast<int>(nID - kRadioExpire); }

void COptConditionSettingDlg::OnRefreshKind(UINT nID) { m_property.Refresh = static_cast<int>(nID - kRadioRefresh); }

void COptConditionSettingDlg::OnSelchangeDay() { m_property.ConDay = m_comboDay.GetCurSel(); }

void COptConditionSettingDlg::OnChangePer() {
  CString text;
  m_editPer.GetWindowText(text);
  m_property.ConPer = optdesk::UserVolatilityOf(text);
}

void COptConditionSettingDlg::OnUpdateSurDay() {
  // The first notice is the dialog filling the edit.
  if (m_nSurDayUpdates++ == 0) return;
  CString text;
  m_editSurDay.GetWindowText(text);
  m_property.SurDay = std::atoi(text);
}

// An empty edit is let through so that the user can clear it and type anew. Otherwise stray
// characters are reported and the cleaned text put back with the caret at its end. SetWindowText
// brings the handler round again, and that pass ends at once because nothing is left to remove.
void COptConditionSettingDlg::OnChangeSurDay() {
  CString text;
  m_editSurDay.GetWindowText(text);
  if (text.IsEmpty()) return;
  int nRemoved = 0;
  const CString kept = optdesk::CleanDaysText(text, nRemoved);
  if (nRemoved == 0) return;
  ShowError(this, IDS_OPT_NO_TEXT);
  m_editSurDay.SetWindowText(kept);
  m_editSurDay.SetFocus();
  m_editSurDay.SetSel(kept.GetLength(), kept.GetLength());
}

// The handlers have kept m_property current, so there is no UpdateData here, just the checks and
// EndDialog. A refused value leaves the dialog open with the offending text selected for retyping.
void COptConditionSettingDlg::OnOK() {
  CString text;
  m_editSurDay.GetWindowText(text);
  const int nDays = std::atoi(text);
  if (nDays < -kSurDayLimit || nDays > kSurDayLimit) {
    ShowError(this, IDS_OPT_SURDAY_RANGE);
    m_editSurDay.SetFocus();
    m_editSurDay.SetSel(0, -1);
    return;
  }
  // The user volatility is checked just when it is the kind in use; its whole part must lie
  // between 0 and 1000.
  if (m_property.ConChange == 1) {
    m_editPer.GetWindowText(text);
    const int nWhole = std::atoi(ReConvComma(text));
    if (nWhole > 1000 || nWhole < 0) {
      ShowError(this, IDS_OPT_USERVOL_RANGE);
      m_editPer.SetFocus();
      m_editPer.SetSel(0, -1);
      return;
    }
  }
  EndDialog(IDOK);
}

// The button has its own id, not IDOK; sending it to OnOK gives it the same checks as the Enter
// key.
void COptConditionSettingDlg::OnSetting() { OnOK(); }

void COptConditionSettingDlg::OnCancelButton() { EndDialog(IDCANCEL); }

// Writes the values to the mode's configuration file, the integers cut to 16 bits first: 40000
// would be stored as -25536. ConPer goes out as a whole number of hundredths.
int COptConditionSettingDlg::SaveConditionSetting(int nConChange, int nConDay, float fConPer, int nSurDay, int nExpire,
                                                  int nRefresh, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), "ConditionSetting");
  profile.WriteProfileInt("ConChange", Short(nConChange));
  profile.WriteProfileInt("ConDay", Short(nConDay));
  profile.WriteProfileLong("ConPer", static_cast<LONG>(fConPer));
  profile.WriteProfileInt("SurDay", Short(nSurDay));
  profile.WriteProfileInt("Expire", Short(nExpire));
  profile.WriteProfileInt("Refresh", Short(nRefresh));
  // ConPer is missing from this comparison on purpose of the flag's meaning: a new user volatility
  // alone leaves m_bVolatilityOnly as it was, while a change in one of the other five values
  // clears it.
  if (nConChange != m_start.ConChange || nConDay != m_start.ConDay || nSurDay != m_start.SurDay ||
      nExpire != m_start.Expire || nRefresh != m_start.Refresh)
    m_bVolatilityOnly = 0;
  return 1;
}
