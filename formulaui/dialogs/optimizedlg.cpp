// The signal optimisation dialog: one input's value, or its optimisation range.
#include <cstdlib>

#include "formulaui/dialogs.h"

namespace {

enum : UINT { kTextValueLabel = 20084, kTextRangeLabel = 20085, kTextEmptyValue = 20137 };

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

// Without trailing zeros after a point, and without a trailing point.
CString TrimZeros(CString text) {
  if (text.Find('.') < 0) return text;
  text.TrimRight('0');
  text.TrimRight('.');
  return text;
}

CString Number(double value) {
  CString text;
  text.Format("%f", value);
  return TrimZeros(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSignalOptimizeDlg, CLangRefDefDlg)

BEGIN_MESSAGE_MAP(CSignalOptimizeDlg, CLangRefDefDlg)
  ON_BN_CLICKED(IDC_OPTIMIZE_USE, &CSignalOptimizeDlg::OnSwitchMode)
END_MESSAGE_MAP()

CSignalOptimizeDlg::CSignalOptimizeDlg(CWnd* pParentWnd) : CLangRefDefDlg(IDD_SIGNAL_OPTIMIZE, pParentWnd) {}

void CSignalOptimizeDlg::DoDataExchange(CDataExchange* pDX) {
  CLangRefDefDlg::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_OPTIMIZE_USE, m_bOptimize);
  DDX_Text(pDX, IDC_OPTIMIZE_NAME, m_strName);
  DDX_Text(pDX, IDC_OPTIMIZE_END, m_strEnd);
  DDX_Text(pDX, IDC_OPTIMIZE_START, m_strStart);
  DDX_Text(pDX, IDC_OPTIMIZE_STEP, m_strStep);
  DDX_Text(pDX, IDC_OPTIMIZE_LABEL, m_strModeLabel);
  DDX_Text(pDX, IDC_OPTIMIZE_VALUE, m_strValue);
}

BOOL CSignalOptimizeDlg::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  if (m_nMode != 0 && m_pEntry != nullptr) {
    m_bOptimize = m_pEntry->use;
    m_strName = m_pEntry->name;
    m_strValue = Number(m_pEntry->value);
    m_strEnd = Number(m_pEntry->end);
    m_strStart = Number(m_pEntry->start);
    m_strStep = Number(m_pEntry->step);
  } else {
    if (CWnd* box = GetDlgItem(IDC_OPTIMIZE_USE)) box->ShowWindow(SW_HIDE);
    m_bOptimize = 0;
    if (m_pInput != nullptr) {
      m_strName = m_pInput->name;
      m_strValue = TrimZeros(m_pInput->value);
    }
  }
  UpdateData(FALSE);
  OnSwitchMode();
  return FALSE;  // the focus is set
}

void CSignalOptimizeDlg::OnSwitchMode() {
  UpdateData(TRUE);
  const bool ranged = m_bOptimize != 0;
  m_strModeLabel = Resource(ranged ? kTextRangeLabel : kTextValueLabel);
  const int rangeIds[] = {IDC_OPTIMIZE_START, IDC_OPTIMIZE_FROM_LABEL, IDC_OPTIMIZE_END, IDC_OPTIMIZE_STEP_LABEL,
                          IDC_OPTIMIZE_STEP};
  for (int id : rangeIds)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(ranged ? SW_SHOW : SW_HIDE);
  if (CWnd* w = GetDlgItem(IDC_OPTIMIZE_VALUE)) w->ShowWindow(ranged ? SW_HIDE : SW_SHOW);
  UpdateData(FALSE);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(ranged ? IDC_OPTIMIZE_START : IDC_OPTIMIZE_VALUE))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

void CSignalOptimizeDlg::OnOK() {
  UpdateData(TRUE);
  if (m_nMode != 0) {
    if (m_pEntry != nullptr) {
      m_pEntry->use = m_bOptimize;
      if (m_bOptimize) {
        m_pEntry->start = std::atof(m_strStart);
        m_pEntry->end = std::atof(m_strEnd);
        m_pEntry->step = std::atof(m_strStep);
      } else {
        m_pEntry->value = std::atof(m_strValue);
      }
    }
    EndDialog(IDOK);
    return;
  }
  CString value = m_strValue;
  value.Trim();
  if (value.IsEmpty()) {
    MessageBox(Resource(kTextEmptyValue), "", MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_pInput != nullptr) m_pInput->value = value;
  EndDialog(IDOK);
}
