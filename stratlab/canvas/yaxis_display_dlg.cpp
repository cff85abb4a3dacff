// The y-axis display dialog.
#include "stratlab/canvas/yaxis_display_dlg.h"

#include "legacykit.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"

BEGIN_MESSAGE_MAP(CDSPYAxisDlg, CDefDlg)
  ON_CONTROL_RANGE(BN_CLICKED, CDSPYAxisDlg::kFirstChoice, CDSPYAxisDlg::kLastChoice, &CDSPYAxisDlg::OnChoiceClicked)
END_MESSAGE_MAP()

CDSPYAxisDlg::CDSPYAxisDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}

CDSPYAxisDlg::~CDSPYAxisDlg() = default;

void CDSPYAxisDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kFirstChoice, m_nChoice);
}

BOOL CDSPYAxisDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  UpdateData(FALSE);
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list != nullptr) {
    for (int i = 0; m_pPane != nullptr && i < m_pPane->GetObjectCount(); ++i) {
      auto* object = dynamic_cast<CChartObject*>(m_pPane->GetObjectAt(i));
      if (object == nullptr) continue;
      const int row = list->AddString(object->GetDisplayName());
      if (row >= 0) list->SetItemDataPtr(row, object);
    }
    list->EnableWindow(FALSE);
  }
  OnChoiceClicked(0);
  return TRUE;
}

void CDSPYAxisDlg::OnChoiceClicked(UINT) {
  UpdateData(TRUE);
  if (m_nChoice == m_nShownChoice) return;
  m_nShownChoice = m_nChoice;
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list == nullptr) return;
  if (m_nChoice == kMerge) {
    list->EnableWindow(TRUE);
    if (list->GetCount() > 0) list->SetCurSel(0);
  } else {
    list->EnableWindow(FALSE);
    list->SetCurSel(-1);
  }
}

void CDSPYAxisDlg::OnOK() {
  UpdateData(TRUE);
  m_pShared = nullptr;
  if (m_nChoice == kMerge) {
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    const int selected = list != nullptr ? list->GetCurSel() : LB_ERR;
    if (selected != LB_ERR) m_pShared = static_cast<CChartObject*>(list->GetItemDataPtr(selected));
    if (m_pShared == nullptr || m_pShared == reinterpret_cast<CChartObject*>(-1)) {
      m_pShared = nullptr;
      CString text;
      text.LoadString(kNoSelection);
      legacykit::ScreenMsgBox(5, 0, this, MB_OK, text);
      return;
    }
  }
  EndDialog(IDOK);
}
