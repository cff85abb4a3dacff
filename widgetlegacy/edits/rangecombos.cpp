// Combo boxes whose edit child accepts only numbers in a range.
#include <cstdlib>

#include "widgetlegacy/edits.h"

namespace widgetlegacy {

namespace {

constexpr UINT kEditId = 1001;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;

// Attaches the hosted edit to the combo's edit child.
void AttachEdit(CWnd* pCombo, CEdit& edit, BOOL bNumbersOnly) {
  if (edit.GetSafeHwnd()) return;
  if (!edit.SubclassDlgItem(kEditId, pCombo)) return;
  if (bNumbersOnly) edit.ModifyStyle(0, ES_NUMBER);
}

// The text of the selected list entry, FALSE when none is selected.
BOOL SelectedText(CComboBox* pCombo, CString& text) {
  int sel = pCombo->GetCurSel();
  if (sel < 0) return FALSE;
  pCombo->GetLBText(sel, text);
  return TRUE;
}

LRESULT SendToGrandparent(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(hwnd);
  HWND grand = parent ? ::GetParent(parent) : nullptr;
  return grand ? ::SendMessage(grand, WM_COMMAND, wParam, lParam) : 0;
}

}  // namespace

// ---- Range-limited edit -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CComboNumRangeEdit, CEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &CComboNumRangeEdit::OnUpdate)
END_MESSAGE_MAP()

CComboNumRangeEdit::CComboNumRangeEdit() : m_nMin(-1), m_nMax(-1), m_bUndoGuard(0) {}
CComboNumRangeEdit::~CComboNumRangeEdit() = default;

void CComboNumRangeEdit::SetMinMaxRange(UINT nMin, UINT nMax) {
  m_nMin = static_cast<int>(nMin);
  m_nMax = static_cast<int>(nMax);
}

void CComboNumRangeEdit::OnUpdate() {
  if (m_bUndoGuard) {
    m_bUndoGuard = 0;
    return;
  }
  CString text;
  GetWindowText(text);
  long value = std::strtol(static_cast<LPCSTR>(text), nullptr, 10);
  if (value < m_nMin || value > m_nMax) {
    m_bUndoGuard = 1;
    SendMessage(EM_UNDO);
    return;
  }
  m_strBefore = m_strAccepted;
  m_strAccepted = text;
}

LRESULT CComboNumRangeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
  }
  if (message == WM_KEYUP && ::IsDBCSLeadByte(static_cast<BYTE>(wParam))) return 0;
  if (message == EM_UNDO) {
    // One step per change: a refused change goes back to the accepted text, otherwise
    // the last accepted change is taken back.
    CString text;
    GetWindowText(text);
    CString restore = text != m_strAccepted ? m_strAccepted : m_strBefore;
    m_strAccepted = restore;
    m_strBefore = restore;
    m_bUndoGuard = 1;
    CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(restore)));
    m_bUndoGuard = 0;
    SetSel(restore.GetLength(), restore.GetLength());
    return TRUE;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---- CEditCombo ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CEditCombo, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CEditCombo, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CEditCombo::OnSelEndOk)
END_MESSAGE_MAP()

CEditCombo::CEditCombo() = default;
CEditCombo::~CEditCombo() = default;

BOOL CEditCombo::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return CXTFlatComboBox::Create(kComboStyle, rect, pParentWnd, nID);
}

void CEditCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }
void CEditCombo::SubClassEdit() { AttachEdit(this, m_edit, TRUE); }

int CEditCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CXTFlatComboBox::OnCreate(lpCreateStruct);
  if (result != -1) SubClassEdit();
  return result;
}

void CEditCombo::OnSelEndOk() {
  CString text;
  if (!SelectedText(this, text)) return;
  m_edit.SetWindowText(text);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

// ---- CEditCombo2 -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CEditCombo2, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CEditCombo2, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CEditCombo2::OnSelEndOk)
END_MESSAGE_MAP()

CEditCombo2::CEditCombo2() = default;
CEditCombo2::~CEditCombo2() = default;

BOOL CEditCombo2::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return CXTFlatComboBox::Create(kComboStyle, rect, pParentWnd, nID);
}

void CEditCombo2::SetMinMaxRange(int nMin, int nMax, int nDecimals, int nConvFlag, int nMinus) {
  m_edit.SetMinMaxRange(nMin, nMax, nDecimals, nConvFlag, nMinus);
}

void CEditCombo2::SubClassEdit() { AttachEdit(this, m_edit, FALSE); }

int CEditCombo2::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CXTFlatComboBox::OnCreate(lpCreateStruct);
  if (result != -1) SubClassEdit();
  return result;
}

void CEditCombo2::OnSelEndOk() {
  CString text;
  if (!SelectedText(this, text)) return;
  m_edit.SetWindowText(text);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

// ---- CPeriodInputCombo ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPeriodInputCombo, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CPeriodInputCombo, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_COMMAND(kEditId, &CPeriodInputCombo::OnEditCommand)
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CPeriodInputCombo::OnSelEndOk)
END_MESSAGE_MAP()

CPeriodInputCombo::CPeriodInputCombo() = default;
CPeriodInputCombo::~CPeriodInputCombo() = default;

BOOL CPeriodInputCombo::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return CXTFlatComboBox::Create(kComboStyle, rect, pParentWnd, nID);
}

void CPeriodInputCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }
void CPeriodInputCombo::SubClassEdit() { AttachEdit(this, m_edit, TRUE); }

int CPeriodInputCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CXTFlatComboBox::OnCreate(lpCreateStruct);
  if (result != -1) SubClassEdit();
  return result;
}

void CPeriodInputCombo::Confirm() {
  LRESULT handled = SendToGrandparent(m_hWnd, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
  if (!::IsWindow(m_edit.GetSafeHwnd())) return;
  if (handled == 0) m_edit.SendMessage(EM_UNDO);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

void CPeriodInputCombo::OnEditCommand() { Confirm(); }

void CPeriodInputCombo::OnSelEndOk() {
  CString text;
  if (!SelectedText(this, text)) return;
  m_edit.SetWindowText(text);
  Confirm();
}

// ---- CDateInputCombo -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDateInputCombo, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CDateInputCombo, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_COMMAND(kEditId, &CDateInputCombo::OnEditCommand)
END_MESSAGE_MAP()

CDateInputCombo::CDateInputCombo() = default;
CDateInputCombo::~CDateInputCombo() = default;

BOOL CDateInputCombo::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return CXTFlatComboBox::Create(kComboStyle, rect, pParentWnd, nID);
}

void CDateInputCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }
void CDateInputCombo::SubClassEdit() { AttachEdit(this, m_edit, TRUE); }

int CDateInputCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CXTFlatComboBox::OnCreate(lpCreateStruct);
  if (result != -1) SubClassEdit();
  return result;
}

void CDateInputCombo::OnEditCommand() {
  LRESULT handled = SendToGrandparent(m_hWnd, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
  if (!::IsWindow(m_edit.GetSafeHwnd())) return;
  if (handled == 0) m_edit.SendMessage(EM_UNDO);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

// ---- CPeriodInputComboBox --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPeriodInputComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CPeriodInputComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(kEditId, &CPeriodInputComboBox::OnEditCommand)
END_MESSAGE_MAP()

CPeriodInputComboBox::CPeriodInputComboBox() = default;
CPeriodInputComboBox::~CPeriodInputComboBox() = default;

BOOL CPeriodInputComboBox::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return CComboBox::Create(kComboStyle, rect, pParentWnd, nID);
}

void CPeriodInputComboBox::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }
void CPeriodInputComboBox::SubClassEdit() { AttachEdit(this, m_edit, TRUE); }

int CPeriodInputComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CComboBox::OnCreate(lpCreateStruct);
  if (result != -1) SubClassEdit();
  return result;
}

void CPeriodInputComboBox::OnDestroy() { CComboBox::OnDestroy(); }

void CPeriodInputComboBox::OnEditCommand() { SendToGrandparent(m_hWnd, IDOK, 0); }

}  // namespace widgetlegacy
