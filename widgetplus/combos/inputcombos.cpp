// Period, period-box and date-count input combos and their range edit.
#include <cstdlib>

#include "widgetplus/combos.h"

namespace {

constexpr UINT kEditId = 1001;
constexpr DWORD kInputComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;

bool IsLeadByteKey(const MSG* pMsg) {
  return (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam <= 0xFF &&
         ::IsDBCSLeadByte((BYTE)pMsg->wParam);
}

// WM_COMMAND (id, 0, window) to the combo's grandparent; its answer, 0 without one.
LRESULT ReportToGrandparent(CWnd* pCombo, WPARAM wParam, LPARAM lParam) {
  HWND hParent = ::GetParent(pCombo->GetSafeHwnd());
  HWND hGrand = hParent ? ::GetParent(hParent) : nullptr;
  return hGrand ? ::SendMessage(hGrand, WM_COMMAND, wParam, lParam) : 0;
}

}  // namespace


// ---- CComboNumRangeEdit ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CComboNumRangeEdit, CVCBaseEdit)

BEGIN_MESSAGE_MAP(CComboNumRangeEdit, CVCBaseEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &CComboNumRangeEdit::OnUpdateReflect)
END_MESSAGE_MAP()

CComboNumRangeEdit::CComboNumRangeEdit() : m_nMin(-1), m_nMax(-1), m_bUndoing(0) {}
CComboNumRangeEdit::~CComboNumRangeEdit() = default;

void CComboNumRangeEdit::SetMinMaxRange(UINT nMin, UINT nMax) {
  m_nMin = (int)nMin;
  m_nMax = (int)nMax;
}

void CComboNumRangeEdit::PreSubclassWindow() {
  SetDrawBorderMode(0);
  CVCBaseEdit::PreSubclassWindow();
  CString text;
  CWnd::GetWindowText(text);
  m_strAccepted = m_strBefore = text;
}

void CComboNumRangeEdit::OnUpdateReflect() {
  if (m_bUndoing) {
    m_bUndoing = 0;
    return;
  }
  CString text;
  CWnd::GetWindowText(text);
  long value = std::atol(text);  // an empty text counts as 0
  if (value < m_nMin || value > m_nMax) {
    m_bUndoing = 1;
    SendMessage(EM_UNDO);
    return;
  }
  m_strBefore = m_strAccepted;
  m_strAccepted = text;
}

LRESULT CComboNumRangeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_UNDO || message == WM_UNDO) {
    // A change that was refused goes back to the accepted text; otherwise the last
    // accepted change is taken back.
    CString text;
    CWnd::GetWindowText(text);
    CString restore = text != m_strAccepted ? m_strAccepted : m_strBefore;
    m_strAccepted = m_strBefore = restore;
    m_bUndoing = 1;
    CVCBaseEdit::WindowProc(WM_SETTEXT, 0, (LPARAM)(LPCSTR)restore);
    m_bUndoing = 0;
    CVCBaseEdit::WindowProc(EM_SETSEL, (WPARAM)restore.GetLength(), (LPARAM)restore.GetLength());
    return TRUE;
  }
  if (message == EM_CANUNDO) {
    CString text;
    CWnd::GetWindowText(text);
    return text != m_strBefore ? TRUE : FALSE;
  }
  return CVCBaseEdit::WindowProc(message, wParam, lParam);
}

BOOL CComboNumRangeEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    CWnd* pMain = AfxGetMainWnd();
    CFrameWnd* pFrame = pMain ? dynamic_cast<CFrameWnd*>(pMain) : nullptr;
    if (pFrame && pFrame->m_hAccelTable &&
        ::TranslateAccelerator(pFrame->GetSafeHwnd(), pFrame->m_hAccelTable, pMsg))
      return TRUE;
    if (pMsg->wParam == VK_RETURN) {
      if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
      return TRUE;
    }
  }
  if (IsLeadByteKey(pMsg)) return TRUE;
  return CVCBaseEdit::PreTranslateMessage(pMsg);
}

// ---- CRangeInputComboBase: what the three input combos share -----------------------------

BOOL CRangeInputComboBase::Create(CWnd* pParentWnd, CRect rect, UINT nID) {
  return CColorComboBox::Create(kInputComboStyle, rect, pParentWnd, nID);
}

int CRangeInputComboBase::OnCreate(LPCREATESTRUCT) { return (int)Default() == -1 ? -1 : 0; }

// Attaches the range edit to the combo's edit field and makes the field take digits only.
BOOL CRangeInputComboBase::SubClassEdit() {
  if (m_edtRange.GetSafeHwnd()) return TRUE;
  HWND hEdit = ::GetDlgItem(GetSafeHwnd(), kEditId);
  if (hEdit == nullptr || !m_edtRange.SubclassWindow(hEdit)) return FALSE;
  m_edtRange.ModifyStyle(0, ES_NUMBER);
  if (IsTextColorSet()) m_edtRange.SetTextColor(GetTextColor());
  if (IsBackColorSet()) m_edtRange.SetBackColor(GetBackColor());
  return TRUE;
}

void CRangeInputComboBase::SetMinMaxValue(UINT nMin, UINT nMax) {
  if (IsEditTakenOver()) m_edtRange.SetMinMaxRange(nMin, nMax);
}

// The base keeps its edit pointer to itself, so colours and font go to the range edit here.
void CRangeInputComboBase::SetTextColor(COLORREF clrText) {
  CColorComboBox::SetTextColor(clrText);
  if (IsEditTakenOver()) m_edtRange.SetTextColor(clrText);
}

void CRangeInputComboBase::SetBackColor(COLORREF clrBack) {
  CColorComboBox::SetBackColor(clrBack);
  if (IsEditTakenOver()) m_edtRange.SetBackColor(clrBack);
}

void CRangeInputComboBase::SetFont(CFont* pFont, BOOL bRedraw) {
  CColorComboBox::SetFont(pFont, bRedraw);
  if (IsEditTakenOver() && pFont) m_edtRange.SetFont(pFont, bRedraw);
}

void CRangeInputComboBase::OnLButtonDown(UINT nFlags, CPoint point) { CColorComboBox::OnLButtonDown(nFlags, point); }

void CRangeInputComboBase::ConfirmValue() {
  LRESULT answer = ReportToGrandparent(this, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
  if (!m_edtRange.GetSafeHwnd()) return;
  if (answer == 0) m_edtRange.SendMessage(EM_UNDO);
  m_edtRange.SetFocus();
  m_edtRange.SetSel(0, -1);
}

// ---- CPeriodInputCombo -------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPeriodInputCombo, CColorComboBox)

BEGIN_MESSAGE_MAP(CPeriodInputCombo, CRangeInputComboBase)
  ON_WM_CREATE()
  ON_COMMAND(kEditId, &CPeriodInputCombo::OnNumRangeEditOK)
  ON_WM_LBUTTONDOWN()
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CPeriodInputCombo::OnSelectOK)
END_MESSAGE_MAP()

CPeriodInputCombo::CPeriodInputCombo() = default;
CPeriodInputCombo::~CPeriodInputCombo() = default;

void CPeriodInputCombo::SetSel(int nStart, int nEnd) {
  if (m_edtRange.GetSafeHwnd()) m_edtRange.SetSel(nStart, nEnd, FALSE);
}

void CPeriodInputCombo::OnNumRangeEditOK() { ConfirmValue(); }

void CPeriodInputCombo::OnSelectOK() {
  int nSel = GetCurSel();
  if (nSel < 0) return;
  CString text;
  GetLBText(nSel, text);
  if (IsEditTakenOver()) m_edtRange.SetWindowText(text);
  OnNumRangeEditOK();
}

// ---- CPeriodInputComboBox ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPeriodInputComboBox, CColorComboBox)

BEGIN_MESSAGE_MAP(CPeriodInputComboBox, CRangeInputComboBase)
  ON_COMMAND(kEditId, &CPeriodInputComboBox::OnNumRangeEditOK)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPeriodInputComboBox::CPeriodInputComboBox() = default;
CPeriodInputComboBox::~CPeriodInputComboBox() = default;

LRESULT CPeriodInputComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Creation runs only the default processing: the edit stays the combo's own.
  if (message == WM_CREATE) return CComboBox::WindowProc(message, wParam, lParam);
  return CColorComboBox::WindowProc(message, wParam, lParam);
}

void CPeriodInputComboBox::SetSel(int nStart, int nEnd) {
  if (m_edtRange.GetSafeHwnd()) m_edtRange.SetSel(nStart, nEnd, FALSE);
}

void CPeriodInputComboBox::OnNumRangeEditOK() { ReportToGrandparent(this, IDOK, 0); }

// ---- CDateInputCombo ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDateInputCombo, CColorComboBox)

BEGIN_MESSAGE_MAP(CDateInputCombo, CRangeInputComboBase)
  ON_WM_CREATE()
  ON_COMMAND(kEditId, &CDateInputCombo::OnNumRangeEditOK)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDateInputCombo::CDateInputCombo() = default;
CDateInputCombo::~CDateInputCombo() = default;

void CDateInputCombo::OnNumRangeEditOK() {
  if (!IsEditTakenOver()) return;
  ConfirmValue();
}
