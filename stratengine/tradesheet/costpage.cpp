// The cost and quantity page of the strategy settings: the quantity rule, capital, unit
// quantity, commissions and slippage in their units, and the minimum commission.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "legacykit.h"
#include "stratengine/tradesheet.h"
#include "basekit/dialogitems.h"

namespace {

// The three rule ids must stay consecutive and in this order. The message map and CheckRadioButton
// take them as a range, and the stored sizing method is the id minus kRuleSame, so 10663 gives 2.
constexpr UINT kRuleSame = 10661;
constexpr UINT kRuleFixed = 10662;
constexpr UINT kRuleGrowing = 10663;
constexpr UINT kCount = 10914;
constexpr UINT kCountLabel = 10665;
constexpr UINT kCapital = 10664;
constexpr UINT kCapitalLabel = 10666;
constexpr UINT kCapitalUnit = 10667;
constexpr UINT kUnit = 10023;
constexpr UINT kUnitLabel = 10668;
constexpr UINT kEnterCost = 10651;
constexpr UINT kExitCost = 10658;
constexpr UINT kCostUnit = 10652;
constexpr UINT kEnterSlippage = 10657;
constexpr UINT kExitSlippage = 10659;
constexpr UINT kSlippageUnit = 10660;
constexpr UINT kMinCheck = 9600;
constexpr UINT kMinCost = 10022;
constexpr UINT kMinLabels[] = {10669, 10670};

using dialogitems::Enable;
using dialogitems::Show;
using dialogitems::TextWithoutCommas;

}  // namespace

// Each unit list is mapped as a range of one id because a range handler receives the control id.
// That lets OnUnitChange serve both lists and pass the id on to SetCostFormat.
BEGIN_MESSAGE_MAP(CSystemSettingCostPage, CPropertyPage)
  ON_COMMAND_RANGE(kRuleSame, kRuleGrowing, &CSystemSettingCostPage::OnRule)
  ON_BN_CLICKED(kMinCheck, &CSystemSettingCostPage::OnMinCost)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kCostUnit, kCostUnit, &CSystemSettingCostPage::OnUnitChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSlippageUnit, kSlippageUnit, &CSystemSettingCostPage::OnUnitChange)
  ON_MESSAGE(WM_KICKIDLE, &CSystemSettingCostPage::OnKickIdle)
END_MESSAGE_MAP()

CSystemSettingCostPage::CSystemSettingCostPage() : CPropertyPage(IDD), m_code{}, m_nRule(0) {}
CSystemSettingCostPage::~CSystemSettingCostPage() = default;

// A null setup keeps the one already held, while a null code clears the code to zeros. The
// controls are filled in OnInitDialog alone, so a call after that does not change what the page
// shows.
void CSystemSettingCostPage::SetSystemInfo(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode) {
  if (pSetup != nullptr) m_SysTradeSetup = *pSetup;
  if (pCode != nullptr)
    m_code = *pCode;
  else
    std::memset(&m_code, 0, sizeof m_code);
}

// Climbs the parent windows until one is a CTradePageOwner. FromHandlePermanent gives null for a
// window with no lasting MFC object, and the cast then fails, so such parents are passed over.
// Without an owner the result is 0, which OnInitDialog treats as a chart that cannot use the
// growing rule.
int CSystemSettingCostPage::ChartType() const {
  for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    if (auto* owner = dynamic_cast<CTradePageOwner*>(CWnd::FromHandlePermanent(h))) return owner->GetChartType();
  return 0;
}

// The two edits of a unit list take its unit's form: percent 4 decimals, ticks 1 decimal,
// price units the code's notation with two decimals more.
void CSystemSettingCostPage::SetCostFormat(UINT nList) {
  // An id other than kCostUnit is taken to mean the slippage list.
  const bool cost = nList == kCostUnit;
  const int method = static_cast<CComboBox*>(GetDlgItem(nList))->GetCurSel();
  widgetlegacy::CNumEdit* edits = cost ? m_editCost : m_editSlippage;
  for (widgetlegacy::CNumEdit* edit : {&edits[0], &edits[1]}) {
    if (method == 1) {
      CSysTradeSettingDlg::SetBaseEditCostCtrl(edit, &m_code, 0);
    } else {
      // A list with no selection returns -1 and gets the 4 decimals of percent.
      edit->SetInitNumEdit(9, method == 2 ? 1 : 4);
      edit->SetBases(1, 0);
    }
  }
}

BOOL CSystemSettingCostPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The edit members must be attached to their controls before the formats, ranges and values
  // below are set through them.
  m_editCount.SubclassDlgItem(kCount, this);
  m_editCapital.SubclassDlgItem(kCapital, this);
  m_editUnit.SubclassDlgItem(kUnit, this);
  m_editCost[0].SubclassDlgItem(kEnterCost, this);
  m_editCost[1].SubclassDlgItem(kExitCost, this);
  m_editSlippage[0].SubclassDlgItem(kEnterSlippage, this);
  m_editSlippage[1].SubclassDlgItem(kExitSlippage, this);
  m_editMinCost.SubclassDlgItem(kMinCost, this);
  TRADE_INFO& t = m_SysTradeSetup.Trade;
  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  // The hidden minimum commission controls are still filled below, and PutValues reads them back,
  // so the stored setting is carried through.
  if (usage != 1) {
    Show(this, kMinCheck, false);
    Show(this, kMinCost, false);
    for (UINT id : kMinLabels) Show(this, id, false);
  }
  // A stored method outside 0 to 2 falls back to rule 0.
  m_nRule = t.SizingMethod >= 0 && t.SizingMethod <= 2 ? t.SizingMethod : 0;
  if (usage == 0 || usage == 9) {
    for (UINT id : {kRuleFixed, kRuleGrowing, kCapital, kCapitalLabel, kCapitalUnit, kUnit, kUnitLabel}) Show(this, id, false);
    m_nRule = 0;
  }
  // Chart type 0 has no growing rule, so a stored method 2 is shown as 1, which checks kRuleFixed.
  // PutValues then stores 1.
  if (ChartType() == 0) {
    if (m_nRule == 2) m_nRule = 1;
    Enable(this, kRuleGrowing, false);
  }
  CheckRadioButton(kRuleSame, kRuleGrowing, kRuleSame + m_nRule);

  m_editCount.SetInitNumEdit(9, 0);
  m_editCapital.SetInitNumEdit(15, 0);
  m_editUnit.SetRange(1, 2147483647);
  m_editMinCost.SetInitNumEdit(5, 0);
  SetDlgItemText(kCount, legacykit::ConvertDoubleToString(t.FixedContracts, 1, 0, 0, 1));
  SetDlgItemText(kCapital, legacykit::ConvertDoubleToString(t.TradeAmount, 1, 0, 0, 1));
  m_editUnit.SetValue(t.ContractUnit);
  SetDlgItemText(kMinCost, legacykit::ConvertDoubleToString(t.MinCommission, 1, 0, 0, 1));
  CheckDlgButton(kMinCheck, t.UseMinCommission ? BST_CHECKED : BST_UNCHECKED);

  const CString unitName = CSysTradeSettingDlg::UnitName(&m_code);
  // The order of the items is the stored method number: 0 percent, 1 the code's unit, 2 ticks. The
  // selection comes before SetCostFormat, which reads it back from the list. The call is explicit
  // because SetCurSel sends no CBN_SELCHANGE.
  for (auto [list, method] : {std::pair{kCostUnit, t.CommissionMethod}, std::pair{kSlippageUnit, t.SlippageMethod}}) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(list));
    box->ResetContent();
    box->AddString("%");
    box->AddString(unitName);
    box->AddString("Tick");
    box->SetCurSel(method >= 0 && method <= 2 ? method : 0);
    SetCostFormat(list);
  }
  // A method outside 0 to 2 is written with 4 decimals, in line with the percent entry selected
  // for it above.
  auto costText = [&](double value, int method) {
    if (method == 1) return CSysTradeSettingDlg::GetStrBaseCostValue(value, &m_code, 0);
    return legacykit::ConvertDoubleToString(value, 1, 0, method == 2 ? 1 : 4, 0);
  };
  SetDlgItemText(kEnterCost, costText(t.EntryCommission, t.CommissionMethod));
  SetDlgItemText(kExitCost, costText(t.ExitCommission, t.CommissionMethod));
  SetDlgItemText(kEnterSlippage, costText(t.EntrySlippage, t.SlippageMethod));
  SetDlgItemText(kExitSlippage, costText(t.ExitSlippage, t.SlippageMethod));
  // Both calls depend on state set earlier: EnableRule on m_nRule, OnMinCost on the check box.
  EnableRule();
  OnMinCost();
  return TRUE;
}

// Rule 0 works from the fixed count; rules 1 and 2 share the capital and unit fields.
void CSystemSettingCostPage::EnableRule() {
  const bool capital = m_nRule != 0;
  Enable(this, kCount, !capital);
  Enable(this, kCountLabel, !capital);
  for (UINT id : {kCapital, kCapitalLabel, kCapitalUnit, kUnit, kUnitLabel}) Enable(this, id, capital);
}

void CSystemSettingCostPage::OnRule(UINT nID) {
  m_nRule = static_cast<int>(nID - kRuleSame);
  EnableRule();
}

void CSystemSettingCostPage::OnMinCost() { Enable(this, kMinCost, IsDlgButtonChecked(kMinCheck) == BST_CHECKED); }

// PutValues reads the edits under the unit selected at that time, not the one they were filled
// with.
void CSystemSettingCostPage::OnUnitChange(UINT nID) { SetCostFormat(nID); }

// A property page gets its window when it is first shown. If that never happened there are no
// controls to read, and the setup stays as it was given.
void CSystemSettingCostPage::PutValues() {
  if (m_hWnd == nullptr) return;
  TRADE_INFO& t = m_SysTradeSetup.Trade;
  // Commas are removed first because atoi and atof stop at them: "1,000" would read as 1. Empty
  // text gives 0.
  t.FixedContracts = std::atoi(TextWithoutCommas(this, kCount));
  t.TradeAmount = std::atof(TextWithoutCommas(this, kCapital));
  t.ContractUnit = std::atoi(TextWithoutCommas(this, kUnit));
  t.CommissionMethod = static_cast<CComboBox*>(GetDlgItem(kCostUnit))->GetCurSel();
  t.SlippageMethod = static_cast<CComboBox*>(GetDlgItem(kSlippageUnit))->GetCurSel();
  // Relies on the two methods having been read from the lists already, since the unit decides how
  // the text is converted.
  auto value = [&](UINT id, int method) {
    const CString text = TextWithoutCommas(this, id);
    return method == 1 ? CSysTradeSettingDlg::GetBaseNValue(text, &m_code) : std::atof(text);
  };
  t.EntryCommission = value(kEnterCost, t.CommissionMethod);
  t.ExitCommission = value(kExitCost, t.CommissionMethod);
  t.EntrySlippage = value(kEnterSlippage, t.SlippageMethod);
  t.ExitSlippage = value(kExitSlippage, t.SlippageMethod);
  t.UseMinCommission = IsDlgButtonChecked(kMinCheck) == BST_CHECKED ? 1 : 0;
  t.MinCommission = std::atof(TextWithoutCommas(this, kMinCost));
  // The checked radio button decides the rule; if none is checked, m_nRule keeps its last value.
  for (UINT id = kRuleSame; id <= kRuleGrowing; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) m_nRule = static_cast<int>(id - kRuleSame);
  t.SizingMethod = m_nRule;
}

// MFC sends this message when a modal dialog is idle. FALSE leaves controls without an update
// handler alone, so the states set by EnableRule and OnMinCost persist.
LRESULT CSystemSettingCostPage::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}
