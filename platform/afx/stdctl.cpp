// The standard-control wrappers: creation by class name and the owner-draw virtuals
// that the parent reflects to them.
#include "afximpl.h"

// Wraps the standard controls as window classes: Create passes the system class name to
// CWnd::Create, and the other methods turn calls into control messages. Owner-draw messages reach
// OnChildNotify on the control's own object, which unpacks the parameters and calls a virtual such
// as DrawItem that a derived class overrides. Messages it doesn't know go on to CWnd. The
// destructors destroy the window while the object still has its control type.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)


// ---- CButton ------------------------------------------------------------------------

CButton::~CButton() { DestroyWindow(); }

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// The default draws nothing; an owner-drawn button needs an override to show anything.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // The caller may pass no result pointer. The return value says the message was handled, while
  // *pResult carries the answer to it.
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CStatic ------------------------------------------------------------------------

CStatic::~CStatic() { DestroyWindow(); }

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CEdit --------------------------------------------------------------------------

CEdit::~CEdit() { DestroyWindow(); }

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // The positions come back through the two pointers, since the packed return value of EM_GETSEL
  // has only 16 bits for each.
  DWORD start = 0, end = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}

// The start is in the low word and the end in the high word, so positions beyond 65535 need the
// overload with two ints.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
  if (!bNoScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// The ints go through whole, so the control's special values work: 0 and -1 select all the text,
// and a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
  if (!bNoScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// EM_GETLINE takes the buffer size in its first WORD.
int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  // A buffer smaller than a WORD can't hold the size that is written into it next.
  if (nMaxLength < static_cast<int>(sizeof(WORD))) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength);
  // Returns the number of characters copied. EM_GETLINE does not promise a terminating NUL, so
  // callers should go by this count.
  return static_cast<int>(
      ::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer) const {
  // The caller's buffer holds its size in its first word already.
  return static_cast<int>(
      ::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

CPoint CEdit::PosFromChar(UINT nChar) const {
  LRESULT r = ::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0);
  // The casts to short keep the sign for a character scrolled out of view: a word of 0xFFFE is -2,
  // not 65534.
  return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}

// ---- CListBox -----------------------------------------------------------------------

CListBox::~CListBox() { DestroyWindow(); }

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  rString = afximpl::ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  bOutside = HIWORD(r) != 0;
  // The index shares the result with the outside flag and so has only 16 bits.
  return LOWORD(r);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means equal, so a sorted owner-drawn list without item strings gets no order until this is
// overridden.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// -1 asks the list box to carry out its default action for the key; CharToItem answers the same
// way.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT r = 0;
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      r = TRUE;
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      r = TRUE;
      break;
    case WM_COMPAREITEM:
      // The virtual's answer is passed on unchanged, since here 0 and -1 have meanings of their
      // own and a plain TRUE would be wrong.
      r = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      r = TRUE;
      break;
    case WM_VKEYTOITEM:
      // The low word is the key and the high word the caret position.
      r = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    case WM_CHARTOITEM:
      r = CharToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = r;
  return TRUE;
}

// ---- CComboBox ----------------------------------------------------------------------

CComboBox::~CComboBox() { DestroyWindow(); }

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  rString = afximpl::ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // TRUE is the answer for all the cases handled here but WM_COMPAREITEM, which replaces it with
  // the order.
  LRESULT r = TRUE;
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_COMPAREITEM:
      r = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = r;
  return TRUE;
}
