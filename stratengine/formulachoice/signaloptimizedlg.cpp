// The signal optimisation dialog of the strategy property page: one input's value, or its
// base value and optimisation range.
#include <cstdlib>

#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxstdctl.h"
#include "stratengine/formulachoice.h"

namespace stratengine {

namespace {

enum : UINT { kTextBaseValue = 60938, kTextValue = 60941, kTextStepNotPositive = 62456, kTextMinimumAboveMaximum = 62457,
              kTextNoValue = 62662 };
enum { kTargetEntry = 1, kTargetInput = 2 };

}  // namespace

IMPLEMENT_DYNAMIC(CSignalOptimizeDlg, CDefDlg)

BEGIN_MESSAGE_MAP(CSignalOptimizeDlg, CDefDlg)
  ON_BN_CLICKED(CSignalOptimizeDlg::kOptimize, &CSignalOptimizeDlg::OnCheckOptimize)
END_MESSAGE_MAP()

CSignalOptimizeDlg::CSignalOptimizeDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}
CSignalOptimizeDlg::~CSignalOptimizeDlg() = default;

void CSignalOptimizeDlg::SetOptimizeInfo(OptimizeInput* pEntry) {
  m_pEntry = pEntry;
  m_pInput = nullptr;
  m_nTarget = kTargetEntry;
}

void CSignalOptimizeDlg::SetInputInfo(FormulaInput* pInput) {
  m_pInput = pInput;
  m_pEntry = nullptr;
  m_nTarget = kTargetInput;
}

CString CSignalOptimizeDlg::NumberText(double dValue) {
  CString text;
  text.Format("%f", dValue);
  return CFormulaPropertyPage::TrimValueText(text);
}

void CSignalOptimizeDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Check(pDX, kOptimize, m_bOptimize);
  DDX_Text(pDX, kName, m_strName);
  DDX_Text(pDX, kBase, m_strBase);
  DDX_Text(pDX, kMaximum, m_strMaximum);
  DDX_Text(pDX, kMinimum, m_strMinimum);
  DDX_Text(pDX, kStep, m_strStep);
  DDX_Text(pDX, kValueLabel, m_strLabel);
  DDX_Text(pDX, kValue, m_strValue);
}

BOOL CSignalOptimizeDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  if (m_nTarget == kTargetEntry && m_pEntry != nullptr) {
    m_bOptimize = m_pEntry->use;
    m_strName = m_pEntry->name;
    m_strBase = NumberText(m_pEntry->value);
    m_strMaximum = NumberText(m_pEntry->end);
    m_strMinimum = NumberText(m_pEntry->start);
    m_strStep = NumberText(m_pEntry->step);
    m_strValue = m_strBase;
  } else if (m_nTarget == kTargetInput && m_pInput != nullptr) {
    if (CWnd* box = GetDlgItem(kOptimize)) box->ShowWindow(SW_HIDE);
    m_bOptimize = 0;
    m_strName = m_pInput->name;
    m_strValue = CFormulaPropertyPage::TrimValueText(m_pInput->value);
    m_strBase = m_strValue;
  }
  UpdateData(FALSE);
  OnCheckOptimize();
  return FALSE;  // the handler set the focus
}

void CSignalOptimizeDlg::OnCheckOptimize() {
  UpdateData(TRUE);
  const bool on = m_bOptimize != 0;
  m_strLabel = legacykit::LoadResString(on ? kTextBaseValue : kTextValue);
  if (on)
    m_strBase = m_strValue;
  else
    m_strValue = m_strBase;
  if (CWnd* value = GetDlgItem(kValue)) value->ShowWindow(on ? SW_HIDE : SW_SHOW);
  for (UINT id : {kBase, kMinimumLabel, kMinimum, kMaximumLabel, kMaximum, kStepLabel, kStep})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
  UpdateData(FALSE);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(on ? kMinimum : kValue))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

void CSignalOptimizeDlg::Refuse(UINT nMessage, UINT nFocus) {
  legacykit::ScreenMsgBox(4, nMessage, this, MB_ICONERROR);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nFocus)))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

void CSignalOptimizeDlg::OnOK() {
  UpdateData(TRUE);
  if (m_nTarget == kTargetEntry && m_pEntry != nullptr) {
    if (m_bOptimize) {
      const double step = std::atof(m_strStep);
      const double minimum = std::atof(m_strMinimum);
      const double maximum = std::atof(m_strMaximum);
      if (!(step > 0)) return Refuse(kTextStepNotPositive, kStep);
      if (maximum < minimum) return Refuse(kTextMinimumAboveMaximum, kMinimum);
      m_pEntry->value = std::atof(m_strBase);
      m_pEntry->start = minimum;
      m_pEntry->end = maximum;
      m_pEntry->step = step;
      m_pEntry->use = m_bOptimize;
    } else {
      CString value = m_strValue;
      value.Trim();
      if (value.IsEmpty()) return Refuse(kTextNoValue, kValue);
      m_pEntry->use = m_bOptimize;
      m_pEntry->value = std::atof(value);
    }
  } else if (m_nTarget == kTargetInput && m_pInput != nullptr) {
    CString value = m_strValue;
    value.Trim();
    if (value.IsEmpty()) return Refuse(kTextNoValue, kValue);
    m_pInput->value = value;
  }
  CDefDlg::OnOK();
}

}  // namespace stratengine
