// Combo boxes whose edit child accepts only numbers in a range.
#include <cstdlib>

#include "widgetlegacy/edits.h"

namespace widgetlegacy {

namespace {

// The ID Windows gives the edit child of a drop-down combo box. SubclassDlgItem finds the child by
// it, and the ON_COMMAND entries below receive its Return key under it.
constexpr UINT kEditId = 1001;
// CBS_DROPDOWN is needed for the edit child; a drop-down list style has none, and SubClassEdit
// would find nothing.
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;

// Sends WM_COMMAND to the parent of the combo's parent. Without such a window the result is 0,
// which ConfirmToGrandparent treats like a refusal.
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

// Judges the text after each change. Both bounds are allowed values. An empty text counts as 0, so
// with a minimum of 1, deleting the last digit of "5" brings the "5" back.
void CComboNumRangeEdit::OnUpdate() {
  // The update comes from the text being put back, so it is neither judged nor recorded as a new
  // accepted text.
  if (m_bUndoGuard) {
    m_bUndoGuard = 0;
    return;
  }
  CString text;
  GetWindowText(text);
  long value = std::strtol(static_cast<LPCSTR>(text), nullptr, 10);
  if (value < m_nMin || value > m_nMax) {
    m_bUndoGuard = 1;
    // Handled in WindowProc below, which restores the text from m_strAccepted instead of using the
    // control's own undo buffer.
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
    // With "12" accepted after "1", a refused "120" goes back to "12"; an undo while "12" is shown
    // goes back to "1".
    CString restore = text != m_strAccepted ? m_strAccepted : m_strBefore;
    m_strAccepted = restore;
    // Both texts become the same, so a further undo without a new change in between has no effect.
    m_strBefore = restore;
    m_bUndoGuard = 1;
    CEdit::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(restore)));
    // Cleared here too in case the write raised no update; a guard left set would let the next
    // real change pass unchecked.
    m_bUndoGuard = 0;
    SetSel(restore.GetLength(), restore.GetLength());
    return TRUE;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---- CRangeEditComboT: the steps the range combos share -------------------------------------

template <class TCombo, class TEdit>
BOOL CRangeEditComboT<TCombo, TEdit>::Create(CWnd* pParentWnd, const RECT& rect, UINT nID) {
  return TCombo::Create(kComboStyle, rect, pParentWnd, nID);
}

template <class TCombo, class TEdit>
void CRangeEditComboT<TCombo, TEdit>::SubClassEdit() {
  // A second call does nothing once the edit is attached.
  if (m_edit.GetSafeHwnd()) return;
  if (!m_edit.SubclassDlgItem(kEditId, this)) return;
  // Windows creates the edit child itself, so the digits-only style can only be added afterwards.
  if (NumbersOnly()) m_edit.ModifyStyle(0, ES_NUMBER);
}

template <class TCombo, class TEdit>
int CRangeEditComboT<TCombo, TEdit>::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = TCombo::OnCreate(lpCreateStruct);
  // The edit child exists only after the base class has handled WM_CREATE, so it can't be attached
  // earlier.
  if (result != -1) SubClassEdit();
  return result;
}

// CBN_SELENDOK comes before the combo updates its edit, so the chosen text is copied by hand.
// Writing it through m_edit also runs the edit's own range handling. FALSE means that nothing is
// selected.
template <class TCombo, class TEdit>
BOOL CRangeEditComboT<TCombo, TEdit>::TakeSelection() {
  int sel = this->GetCurSel();
  if (sel < 0) return FALSE;
  CString text;
  this->GetLBText(sel, text);
  m_edit.SetWindowText(text);
  return TRUE;
}

template <class TCombo, class TEdit>
void CRangeEditComboT<TCombo, TEdit>::FocusEdit() {
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

template <class TCombo, class TEdit>
void CRangeEditComboT<TCombo, TEdit>::ConfirmToGrandparent() {
  LRESULT handled = SendToGrandparent(this->m_hWnd, MAKEWPARAM(this->GetDlgCtrlID(), 0),
                                      reinterpret_cast<LPARAM>(this->m_hWnd));
  // The receiver may have destroyed the combo while handling the message, so the window is tested
  // before it is used again.
  if (!::IsWindow(m_edit.GetSafeHwnd())) return;
  // A result of 0 means the value was not taken, and the edit goes back one step.
  if (handled == 0) m_edit.SendMessage(EM_UNDO);
  FocusEdit();
}

// The template's members are defined in this .cpp, so a combo built on another pair of classes
// needs its own line here or it will not link.
template class CRangeEditComboT<CXTFlatComboBox, CComboNumRangeEdit>;
template class CRangeEditComboT<CXTFlatComboBox, CNumEditPlus>;
template class CRangeEditComboT<CComboBox, CComboNumRangeEdit>;

// ---- CEditCombo ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CEditCombo, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CEditCombo, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CEditCombo::OnSelEndOk)
END_MESSAGE_MAP()

CEditCombo::CEditCombo() = default;
CEditCombo::~CEditCombo() = default;

void CEditCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }

// A pick only fills the edit and selects it; unlike CPeriodInputCombo, it is not passed on to the
// grandparent.
void CEditCombo::OnSelEndOk() {
  if (TakeSelection()) FocusEdit();
}

// ---- CEditCombo2 -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CEditCombo2, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CEditCombo2, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CEditCombo2::OnSelEndOk)
END_MESSAGE_MAP()

CEditCombo2::CEditCombo2() = default;
CEditCombo2::~CEditCombo2() = default;

void CEditCombo2::SetMinMaxRange(int nMin, int nMax, int nDecimals, int nConvFlag, int nMinus) {
  m_edit.SetMinMaxRange(nMin, nMax, nDecimals, nConvFlag, nMinus);
}

// The edit here clamps, so a list text outside the range is replaced by the nearer bound instead
// of being undone.
void CEditCombo2::OnSelEndOk() {
  if (TakeSelection()) FocusEdit();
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

void CPeriodInputCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }

void CPeriodInputCombo::Confirm() { ConfirmToGrandparent(); }

// Reached by Return in the edit; together with OnSelEndOk it makes typing and picking end in the
// same confirmation.
void CPeriodInputCombo::OnEditCommand() { Confirm(); }

void CPeriodInputCombo::OnSelEndOk() {
  if (TakeSelection()) Confirm();
}

// ---- CDateInputCombo -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDateInputCombo, CXTFlatComboBox)

BEGIN_MESSAGE_MAP(CDateInputCombo, CXTFlatComboBox)
  ON_WM_CREATE()
  ON_COMMAND(kEditId, &CDateInputCombo::OnEditCommand)
END_MESSAGE_MAP()

CDateInputCombo::CDateInputCombo() = default;
CDateInputCombo::~CDateInputCombo() = default;

void CDateInputCombo::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }

// Return is the one route to a confirmation here, as the message map has no entry for a pick from
// the list.
void CDateInputCombo::OnEditCommand() { ConfirmToGrandparent(); }

// ---- CPeriodInputComboBox --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPeriodInputComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CPeriodInputComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(kEditId, &CPeriodInputComboBox::OnEditCommand)
END_MESSAGE_MAP()

CPeriodInputComboBox::CPeriodInputComboBox() = default;
CPeriodInputComboBox::~CPeriodInputComboBox() = default;

void CPeriodInputComboBox::SetMinMaxValue(UINT nMin, UINT nMax) { m_edit.SetMinMaxRange(nMin, nMax); }

void CPeriodInputComboBox::OnDestroy() { CComboBox::OnDestroy(); }

// Sends the command an OK button would send, without a control handle. The result is ignored, so
// the text is not undone and the focus stays where it is.
void CPeriodInputComboBox::OnEditCommand() { SendToGrandparent(m_hWnd, IDOK, 0); }

}  // namespace widgetlegacy
