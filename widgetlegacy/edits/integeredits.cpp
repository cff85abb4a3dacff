// Integer edits with a range: the plain form, the form that lets the focus go when left
// empty, and the strict form that reports Enter.
#include <cstdio>
#include <cstdlib>

#include "widgetlegacy/edits.h"

namespace widgetlegacy {

namespace {

CString IntText(int n) {
  CString s;
  s.Format("%d", n);
  return s;
}

// Integer and trailing word read from the text; returns the count of items read.
int ScanIntWord(const CString& text, int& n) {
  // Holds the 255 characters the format allows plus the terminator. "12" returns 1, "12ab" returns
  // 2, "ab" returns 0 and an empty text returns EOF.
  char rest[256];
  return std::sscanf(static_cast<LPCSTR>(text), "%d%255s", &n, rest);
}

}  // namespace

BEGIN_MESSAGE_MAP(CIntNumEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CIntNumEdit::CIntNumEdit() : m_bStrict(0), m_nMin(0), m_nMax(10000000) {}
CIntNumEdit::~CIntNumEdit() = default;

void CIntNumEdit::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}

void CIntNumEdit::SetRange(int nA, int nB) {
  // Signs are dropped and the order does not matter: (-5, 3) gives the range 3 to 5.
  nA = std::abs(nA);
  nB = std::abs(nB);
  m_nMax = nA > nB ? nA : nB;
  m_nMin = nA > nB ? nB : nA;
}

int CIntNumEdit::Verbose() { return m_bStrict; }

int CIntNumEdit::Verbose(int bStrict) {
  int old = m_bStrict;
  m_bStrict = bStrict;
  return old;
}

// Returns 0 for a usable number, 1 for one above the maximum and 2 for empty or mixed text. A
// number below the minimum still gives 0, so "5" can be typed on the way to "50"; HandleKillFocus
// checks the lower end.
int CIntNumEdit::IsValid() {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return 2;
  int n = 0;
  int count = ScanIntWord(text, n);
  int result;
  if (count >= 1 && n > m_nMax)
    result = 1;
  else if (count != 1)
    result = 2;
  else
    result = 0;
  // The text is corrected, but the result stays 1, so the caller still learns of the overrun.
  if (m_bStrict && result == 1) SetWindowText(IntText(m_nMax));
  return result;
}

int CIntNumEdit::IsValid(const CString& strText) {
  int n = 0;
  int result;
  // Trailing characters are not noticed here: "12ab" counts as 12. Unlike the form without
  // arguments, this one checks both limits.
  if (std::sscanf(static_cast<LPCSTR>(strText), "%d", &n) != 1)
    result = 2;
  else if (n > m_nMax || n < m_nMin)
    result = 1;
  else
    result = 0;
  if (m_bStrict && result != 0) {
    if (CWnd* parent = GetParent()) parent->SetFocus();
  }
  return result;
}

void CIntNumEdit::SetValue(int nValue) { SetWindowText(IntText(nValue)); }

int CIntNumEdit::GetValue() {
  // 0 stands for invalid text as well as a real zero; call IsValid to tell them apart.
  if (IsValid() != 0) return 0;
  CString text;
  GetWindowText(text);
  return std::atoi(text);
}

void CIntNumEdit::SetDefaultText(CString strText) {
  m_strDefault = strText;
  // The default is kept even before the window exists, for later use when the edit is left empty.
  if (::IsWindow(m_hWnd)) SetWindowText(strText);
}

void CIntNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Drops everything but digits and backspace, including a minus sign.
  if (!(nChar >= '0' && nChar <= '9') && nChar != VK_BACK) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  // Selecting the whole text lets the next digit replace it.
  if (IsValid() != 0) SetSel(0, -1);
}

void CIntNumEdit::HandleKillFocus(CWnd* pNewWnd, BOOL bKeepFocusWhenEmpty) {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) {
    SetWindowText(m_strDefault);
    if (bKeepFocusWhenEmpty) {
      // Takes the focus back and returns early, so CEdit does not process the loss.
      SetFocus();
      SetSel(0, -1);
      return;
    }
    SetSel(0, -1);
  } else {
    int n = 0;
    int count = ScanIntWord(text, n);
    int result = (count >= 1 && (n > m_nMax || n < m_nMin)) ? 1 : (count == 1 ? 0 : 2);
    if (m_bStrict && result != 0) {
      // In strict mode with range 10 to 50, leaving "5" puts in "10" and keeps the focus, so the
      // user sees the change.
      if (result == 1 && n < m_nMin) SetWindowText(IntText(m_nMin));
      SetFocus();
      SetSel(0, -1);
      return;
    }
  }
  // Focus moving to a child of this edit does not count as leaving it.
  if (pNewWnd && ::IsChild(m_hWnd, pNewWnd->GetSafeHwnd())) return;
  CEdit::OnKillFocus(pNewWnd);
}

void CIntNumEdit::OnKillFocus(CWnd* pNewWnd) { HandleKillFocus(pNewWnd, TRUE); }

BEGIN_MESSAGE_MAP(CIntNumEdit2, CIntNumEdit)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CIntNumEdit2::CIntNumEdit2() = default;
CIntNumEdit2::~CIntNumEdit2() = default;

// The default text is still filled in, but the focus may go.
void CIntNumEdit2::OnKillFocus(CWnd* pNewWnd) { HandleKillFocus(pNewWnd, FALSE); }

CNumRangeEdit::CNumRangeEdit() { m_bStrict = 1; }
CNumRangeEdit::~CNumRangeEdit() = default;

void CNumRangeEdit::SetMinMaxRange(UINT nA, UINT nB) {
  if (nA > nB)
    SetRange(static_cast<int>(nA), static_cast<int>(nB));
  else
    SetRange(static_cast<int>(nB), static_cast<int>(nA));
  // Must follow SetRange, which works out m_nMin.
  SetDefaultText(IntText(m_nMin));
}

LRESULT CNumRangeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    CString text;
    GetWindowText(text);
    // Enter replaces an empty or too small entry first, so the parent reads the corrected text
    // when the command arrives.
    if (text.IsEmpty() || std::atoi(text) < m_nMin) {
      SetWindowText(m_strDefault);
      SetSel(0, -1);
    }
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    // Enter ends here and does not reach the edit.
    return 0;
  }
  // Swallows key codes that equal a lead byte in the system's double-byte code page; with a
  // single-byte code page none match.
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && ::IsDBCSLeadByte(static_cast<BYTE>(wParam))) return 0;
  return CIntNumEdit::WindowProc(message, wParam, lParam);
}

}  // namespace widgetlegacy
