// The masked edit: typing overwrites the mask positions, literals are skipped, deleting
// puts the prompt character back, so the text always keeps the template's length.
#include "toolkitex/xtmaskedit.h"

#include <cctype>

#include "platform/winclipboard.h"
#include "platform/winglobal.h"

IMPLEMENT_DYNAMIC(CXTMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CXTMaskEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_CREATE()
  ON_MESSAGE(WM_PASTE, &CXTMaskEdit::OnPaste)
  ON_MESSAGE(WM_CUT, &CXTMaskEdit::OnCut)
  ON_MESSAGE(WM_CLEAR, &CXTMaskEdit::OnClear)
END_MESSAGE_MAP()

namespace {

bool IsMaskChar(char c) {
  switch (c) {
    case '0': case '9': case '#': case 'L': case '?': case 'A': case 'a': case '&': case 'C': case '>': case '<':
      return true;
    default:
      return false;
  }
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

CXTMaskEdit::CXTMaskEdit() : m_chPrompt('_'), m_bUseMask(TRUE), m_bKeyCharDone(FALSE) {}

CXTMaskEdit::~CXTMaskEdit() = default;

BOOL CXTMaskEdit::SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault) {
  CString mask(lpszMask ? lpszMask : ""), literal(lpszLiteral ? lpszLiteral : "");
  if (mask.GetLength() != literal.GetLength()) return FALSE;
  m_strMask = mask;
  m_strLiteral = literal;
  m_strDefault = lpszDefault && *lpszDefault ? CString(lpszDefault) : literal;
  if (::IsWindow(m_hWnd)) {
    SetLimitText(static_cast<UINT>(m_strMask.GetLength()));
    ShowText(m_strDefault, 0);
  }
  return TRUE;
}

void CXTMaskEdit::SetPromptChar(char ch) {
  // The template's prompts at the mask positions take the new character.
  for (int i = 0; i < m_strLiteral.GetLength(); ++i)
    if (IsMaskPosition(i) && m_strLiteral[i] == m_chPrompt) m_strLiteral.SetAt(i, ch);
  if (::IsWindow(m_hWnd) && CanUseMask()) {
    CString text = CurrentText();
    for (int i = 0; i < text.GetLength(); ++i)
      if (IsMaskPosition(i) && text[i] == m_chPrompt) text.SetAt(i, ch);
    m_chPrompt = ch;
    ShowText(text, LOWORD(GetSel()));
  }
  m_chPrompt = ch;
}

BOOL CXTMaskEdit::IsMaskPosition(int nPos) const {
  return nPos >= 0 && nPos < m_strMask.GetLength() && IsMaskChar(m_strMask[nPos]);
}

BOOL CXTMaskEdit::CheckChar(char& ch, int nPos) {
  if (!IsMaskPosition(nPos)) return FALSE;
  unsigned char c = static_cast<unsigned char>(ch);
  switch (m_strMask[nPos]) {
    case '0': return IsAsciiDigit(c);
    case '9': return IsAsciiDigit(c) || c == ' ';
    case '#': return IsAsciiDigit(c) || c == ' ' || c == '+' || c == '-';
    case 'L': return IsAsciiLetter(c);
    case '?': return IsAsciiLetter(c) || c == ' ';
    case 'A': return IsAsciiLetter(c) || IsAsciiDigit(c);
    case 'a': return IsAsciiLetter(c) || IsAsciiDigit(c) || c == ' ';
    case '&': return c >= 0x20 && c < 0x7F;
    case 'C': return c >= 0x20;
    case '>':
      if (!IsAsciiLetter(c)) return FALSE;
      ch = static_cast<char>(std::toupper(c));
      return TRUE;
    case '<':
      if (!IsAsciiLetter(c)) return FALSE;
      ch = static_cast<char>(std::tolower(c));
      return TRUE;
  }
  return FALSE;
}

CString CXTMaskEdit::CurrentText() const {
  CString text;
  GetWindowText(text);
  if (!CanUseMask()) return text;
  if (text.GetLength() != m_strLiteral.GetLength()) {
    // Text set from outside: laid over the template position by position.
    CString fixed = m_strLiteral;
    for (int i = 0; i < fixed.GetLength() && i < text.GetLength(); ++i)
      if (IsMaskPosition(i)) fixed.SetAt(i, text[i]);
    return fixed;
  }
  return text;
}

void CXTMaskEdit::ShowText(const CString& strText, int nCaret) {
  CString current;
  GetWindowText(current);
  if (current != strText) {
    SetRedraw(FALSE);
    SetWindowText(strText);
    SetRedraw(TRUE);
    Invalidate(FALSE);
  }
  SetSel(nCaret, nCaret);
}

int CXTMaskEdit::NextMaskPos(int nPos) const {
  for (int i = nPos < 0 ? 0 : nPos; i < m_strMask.GetLength(); ++i)
    if (IsMaskPosition(i)) return i;
  return -1;
}

int CXTMaskEdit::PrevMaskPos(int nPos) const {
  for (int i = nPos - 1; i >= 0; --i)
    if (IsMaskPosition(i)) return i;
  return -1;
}

void CXTMaskEdit::ClearRange(int nStart, int nEnd) {
  CString text = CurrentText();
  for (int i = nStart; i < nEnd && i < text.GetLength(); ++i)
    if (IsMaskPosition(i)) text.SetAt(i, m_strLiteral[i]);
  ShowText(text, nStart);
}

void CXTMaskEdit::SetMaskedText(LPCSTR lpszText, int nPos, BOOL bUpdateWindow) {
  CString source(lpszText ? lpszText : "");
  if (!CanUseMask()) {
    if (bUpdateWindow && ::IsWindow(m_hWnd)) SetWindowText(source);
    return;
  }
  CString text = ::IsWindow(m_hWnd) ? CurrentText() : m_strDefault;
  int pos = nPos;
  for (int i = 0; i < source.GetLength() && pos < m_strMask.GetLength(); ++i) {
    char ch = source[i];
    if (!IsMaskPosition(pos)) {
      // A literal of the text at a literal position is taken as it stands.
      if (ch == m_strLiteral[pos]) {
        ++pos;
        continue;
      }
      pos = NextMaskPos(pos);
      if (pos < 0) break;
    }
    if (CheckChar(ch, pos)) text.SetAt(pos, ch);
    ++pos;
  }
  if (bUpdateWindow && ::IsWindow(m_hWnd)) ShowText(text, 0);
}

CString CXTMaskEdit::GetMaskedText(int nStartPos) const {
  CString text = ::IsWindow(m_hWnd) ? CurrentText() : m_strDefault;
  if (!CanUseMask()) return text.Mid(nStartPos);
  CString out;
  for (int i = nStartPos < 0 ? 0 : nStartPos; i < text.GetLength(); ++i)
    if (IsMaskPosition(i) && text[i] != m_chPrompt) out += text[i];
  return out;
}

void CXTMaskEdit::PasteText(const CString& strText) {
  int start = 0, end = 0;
  GetSel(start, end);
  if (end > start) ClearRange(start, end);
  CString text = CurrentText();
  int pos = start;
  for (int i = 0; i < strText.GetLength(); ++i) {
    pos = NextMaskPos(pos);
    if (pos < 0) break;
    char ch = strText[i];
    if (!CheckChar(ch, pos)) continue;
    text.SetAt(pos, ch);
    ++pos;
  }
  int caret = pos < 0 ? text.GetLength() : NextMaskPos(pos);
  ShowText(text, caret < 0 ? text.GetLength() : caret);
}

void CXTMaskEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  if (CanUseMask() && ::IsWindow(m_hWnd)) {
    SetLimitText(static_cast<UINT>(m_strMask.GetLength()));
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) SetWindowText(m_strDefault);
  }
}

int CXTMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  if (CanUseMask()) {
    SetLimitText(static_cast<UINT>(m_strMask.GetLength()));
    SetWindowText(m_strDefault);
  }
  return 0;
}

void CXTMaskEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  if (!CanUseMask()) return;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) ShowText(m_strDefault, 0);
  // The caret goes to the first place that still shows its prompt.
  CString cur = CurrentText();
  for (int i = 0; i < cur.GetLength(); ++i)
    if (IsMaskPosition(i) && cur[i] == m_chPrompt) {
      SetSel(i, i);
      return;
    }
}

void CXTMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!CanUseMask()) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  if (GetStyle() & ES_READONLY) return;
  // Delete arrives as a character too (a key-down posted on as WM_CHAR); once per key.
  BOOL deleteKey = nChar == VK_DELETE && (::GetKeyState(VK_DELETE) & 0x8000);
  if (nChar == VK_BACK || deleteKey) {
    BOOL keyDown = (::GetKeyState(nChar == VK_BACK ? VK_BACK : VK_DELETE) & 0x8000) != 0;
    if (keyDown && m_bKeyCharDone) return;
    if (keyDown) m_bKeyCharDone = TRUE;
    int start = 0, end = 0;
    GetSel(start, end);
    if (end > start) {
      ClearRange(start, end);
    } else if (nChar == VK_BACK) {
      int prev = PrevMaskPos(start);
      if (prev < 0) {
        ::MessageBeep(MB_OK);
        return;
      }
      ClearRange(prev, prev + 1);
    } else {
      int next = NextMaskPos(start);
      if (next >= 0) ClearRange(next, next + 1);
      SetSel(start, start);
    }
    return;
  }
  if (nChar < 0x20) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  if (end > start) ClearRange(start, end);
  int pos = NextMaskPos(start);
  if (pos < 0) {
    ::MessageBeep(MB_OK);
    return;
  }
  char ch = static_cast<char>(nChar);
  if (!CheckChar(ch, pos)) {
    ::MessageBeep(MB_OK);
    return;
  }
  CString text = CurrentText();
  text.SetAt(pos, ch);
  int caret = NextMaskPos(pos + 1);
  ShowText(text, caret < 0 ? text.GetLength() : caret);
}

void CXTMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  m_bKeyCharDone = FALSE;
  if (!CanUseMask()) {
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (nChar == VK_DELETE) {
    if (GetStyle() & ES_READONLY) return;
    int start = 0, end = 0;
    GetSel(start, end);
    if (end > start) {
      ClearRange(start, end);
    } else {
      int next = NextMaskPos(start);
      if (next >= 0) ClearRange(next, next + 1);
      SetSel(start, start);
    }
    m_bKeyCharDone = TRUE;
    return;
  }
  if (nChar == VK_INSERT) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CXTMaskEdit::OnPaste(WPARAM wParam, LPARAM lParam) {
  if (!CanUseMask()) return Default();
  if (GetStyle() & ES_READONLY) return 0;
  CString text;
  if (::OpenClipboard(m_hWnd)) {
    HANDLE h = ::GetClipboardData(CF_TEXT);
    if (h) {
      if (auto* p = static_cast<const char*>(::GlobalLock(h))) {
        text = p;
        ::GlobalUnlock(h);
      }
    }
    ::CloseClipboard();
  }
  PasteText(text);
  (void)wParam;
  (void)lParam;
  return 0;
}

LRESULT CXTMaskEdit::OnCut(WPARAM, LPARAM) {
  if (!CanUseMask()) return Default();
  Copy();
  if (GetStyle() & ES_READONLY) return 0;
  int start = 0, end = 0;
  GetSel(start, end);
  if (end > start) ClearRange(start, end);
  return 0;
}

LRESULT CXTMaskEdit::OnClear(WPARAM, LPARAM) {
  if (!CanUseMask()) return Default();
  if (GetStyle() & ES_READONLY) return 0;
  int start = 0, end = 0;
  GetSel(start, end);
  if (end > start) ClearRange(start, end);
  return 0;
}
