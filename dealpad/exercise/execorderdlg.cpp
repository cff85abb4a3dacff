// The exercise order dialog.
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "common/symbolfields.h"
#include "dealpad/exercise.h"

// Collects the quantity and two flags of an exercise order and returns them through the caller's
// frame. OnInitDialog takes the frame's nQty as the held position and upper bound; GetValueUpdate
// later overwrites that same field with the chosen quantity. OnOK closes only when the values were
// accepted, and cancelling leaves the frame unchanged.
CExecOrderDlg::CExecOrderDlg(CWnd* pParent, ORDER_COMMONFRAME* pFrame)
    : CDialog(IDD_EXEC_ORDER, pParent), m_pFrame(pFrame) {}

BOOL CExecOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nPosition = m_pFrame ? m_pFrame->nQty : 0;
  const CODE_TABLE* c = m_pFrame ? m_pFrame->pCodeTable : nullptr;
  SetDlgItemText(IDC_EXEC_NAME, c ? FieldText(c->szName, sizeof c->szName, FieldTrim::TrailingSpaces) : CString());
  CString qty;
  qty.Format("%d", m_nPosition);
  SetDlgItemText(IDC_EXEC_POSITION, qty);
  // The template's control only marks the place: its rectangle is read before it is destroyed, and
  // the range edit takes over its ID.
  if (CWnd* pPlace = GetDlgItem(IDC_EXEC_QTY)) {
    CRect rc;
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
    pPlace->DestroyWindow();
    if (m_edQty.Create(this, rc, IDC_EXEC_QTY, 1, 0)) {
      m_edQty.SetRange(1, m_nPosition);
      m_edQty.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
      m_edQty.SetSpin(1, 1, m_nPosition);
      m_edQty.SetWindowTextA(qty);
    }
  }
  CheckDlgButton(IDC_EXEC_ACTION, BST_CHECKED);
  return TRUE;
}

BOOL CExecOrderDlg::GetValueUpdate() {
  if (m_pFrame == nullptr || !::IsWindow(m_edQty.GetSafeHwnd())) return FALSE;
  // The range edit clamps only when it loses the focus; a typed value is checked here.
  const int qty = m_edQty.GetValue();
  // With a position of 0 no quantity passes, so OnOK cannot close the dialog.
  if (qty < 1 || qty > m_nPosition) return FALSE;
  m_pFrame->nQty = qty;
  m_pFrame->cExecAction = IsDlgButtonChecked(IDC_EXEC_ACTION) == BST_CHECKED ? '1' : '2';
  // This flag runs opposite to the one above: a checked box gives '0' here but '1' there.
  m_pFrame->cExecCloseFlag = IsDlgButtonChecked(IDC_EXEC_CLOSE) == BST_CHECKED ? '0' : '1';
  return TRUE;
}

void CExecOrderDlg::OnOK() {
  if (!GetValueUpdate()) {
    ::MessageBeep(MB_ICONWARNING);
    m_edQty.SetFocus();
    return;
  }
  EndDialog(IDOK);
}

void CExecOrderDlg::OnCancel() { EndDialog(IDCANCEL); }
