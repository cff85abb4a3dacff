// Masked edits: digits are overwritten in place while the separators stay, and digits
// that would make an impossible day, month, hour, minute or second are refused.
#include "widgetlegacy/edits.h"

namespace widgetlegacy {

namespace {

char CharAt(const CString& s, int i, char fallback) { return i >= 0 && i < s.GetLength() ? s[i] : fallback; }

// The edit's text as a date and time in the user's locale; invalid where it does not parse.
COleDateTime ParseShownText(CWnd* pEdit) {
  CString text;
  pEdit->GetWindowText(text);
  COleDateTime dt;
  if (!dt.ParseDateTime(text, 0, LANG_USER_DEFAULT)) dt.SetStatus(COleDateTime::invalid);
  return dt;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMaskEdit, CEdit)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMaskEdit::CMaskEdit()
    : m_bUseMask(0), m_bDateMode(0), m_bInternal(0), m_strHours("47"), m_strMins("59"), m_strSecs("59") {}

CMaskEdit::~CMaskEdit() = default;

// Only the missing tail is added, so text already held stays as it is: with mask "00:00:00" a
// shadow of "12:3" becomes "12:30:00". Once this has run, an index inside the mask is also an
// index inside the shadow, and CheckChar relies on that.
void CMaskEdit::EnsureShadow() {
  // The checks read tens digits from the shadow text: it always covers the mask, with
  // the mask's own characters where no text was given yet.
  if (m_strShadow.GetLength() < m_strMask.GetLength()) m_strShadow += m_strMask.Mid(m_strShadow.GetLength());
}

void CMaskEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  // A shadow that already holds text is kept; otherwise the window's own text seeds it before
  // EnsureShadow fills the rest from the mask.
  if (m_strShadow.IsEmpty() && ::IsWindow(m_hWnd)) GetWindowText(m_strShadow);
  EnsureShadow();
}

int CMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  int result = CEdit::OnCreate(lpCreateStruct);
  if (result != -1) {
    if (m_strShadow.IsEmpty()) GetWindowText(m_strShadow);
    EnsureShadow();
  }
  return result;
}

// Mask and template must line up position by position, because CheckChar indexes both with the
// same caret. '0' in the mask marks a digit place; '_' in the template marks a place to fill, and
// any other character there is a separator typed automatically. The shadow is not touched here.
void CMaskEdit::UseMask(int bDateMode, LPCSTR lpszMask, LPCSTR lpszTemplate) {
  m_bUseMask = 1;
  m_bDateMode = bDateMode;
  m_strMask = lpszMask;
  m_strTemplate = lpszTemplate;
}

// Setting the window text does not pass through OnChar, so the shadow has to be written here as
// well. The same text is kept as the default that backspace puts back; with an empty default,
// backspace only moves the caret.
void CMaskEdit::SetMaskedText(const CString& strText) {
  m_strDefault = strText;
  m_strShadow = strText;
  EnsureShadow();
  SetWindowText(strText);
}

// Must be a synchronous send: the flag is cleared right afterwards, and OnChar has to see it set
// to skip CheckChar and the automatic separator.
void CMaskEdit::TypeInternal(UINT nChar) {
  m_bInternal = 1;
  SendMessage(WM_CHAR, nChar, 1);
  m_bInternal = 0;
}

// Decides whether nChar may be typed at the caret. It also has side effects OnChar counts on: the
// selection is collapsed and a separator under the caret is stepped over.
BOOL CMaskEdit::CheckChar(UINT nChar) {
  int start = 0, end = 0;
  GetSel(start, end);
  // Only one character gets overwritten, so a wider selection is reduced to its start instead of
  // being deleted by the typed digit.
  SetSel(start, start);
  int p = start;
  const int len = m_strMask.GetLength();
  if (p >= len) {
    ::MessageBeep(0);
    return FALSE;
  }
  // The separator is typed over itself, which moves the caret one place on; with "__/__/____" a
  // caret at 2 ends at 3, and the position is then read again.
  if (CharAt(m_strTemplate, p, '_') != '_') {
    TypeInternal(static_cast<BYTE>(m_strTemplate[p]));
    GetSel(start, end);
    p = start;
    if (p >= len) {
      ::MessageBeep(0);
      return FALSE;
    }
  }
  if (m_strMask[p] != '0') {
    ::MessageBeep(0);
    return FALSE;
  }
  if (nChar < '0' || nChar > '9') {
    ::MessageBeep(0);
    return FALSE;
  }
  EnsureShadow();
  const char c = static_cast<char>(nChar);
  if (m_bDateMode) {
    // Day digits sit at 0 and 1, month digits at 3 and 4. A units digit is judged with its tens
    // digit from the shadow: after a '3' at 0, position 1 takes '1' but refuses '2'. Year digits
    // pass unchecked.
    if (p == 0 && c > '3') return FALSE;
    if (p == 1 && m_strShadow[0] == '3' && c > '1') return FALSE;
    if (p == 3 && c > '1') return FALSE;
    if (p == 4 && m_strShadow[3] == '1' && c > '2') return FALSE;
    return TRUE;
  }
  const CString* limits[3] = {&m_strHours, &m_strMins, &m_strSecs};
  for (int field = 0; field < 3; ++field) {
    // The fields start at 0, 3 and 6. The units limit applies only when the tens digit equals its
    // own limit: with "47", 39 is accepted and 48 refused.
    const int tens = field * 3;
    const char tensLimit = CharAt(*limits[field], 0, '9');
    const char unitsLimit = CharAt(*limits[field], 1, '9');
    if (p == tens && c > tensLimit) return FALSE;
    if (p == tens + 1 && m_strShadow[tens] == tensLimit && c > unitsLimit) return FALSE;
  }
  return TRUE;
}

void CMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bUseMask) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  const BOOL internal = m_bInternal;
  if (nChar == VK_BACK && !internal) {
    int start = 0, end = 0;
    GetSel(start, end);
    const int c = start;
    if (start == end && c >= 1 && c <= m_strShadow.GetLength()) {
      // The caret goes left, the default character is typed over that place, and the caret goes
      // left again because typing moved it on. With default "12/05/2024" and the caret at 5, the
      // '5' at index 4 returns and the caret ends at 4.
      SendMessage(WM_KEYDOWN, VK_LEFT, 0);
      if (!m_strDefault.IsEmpty() && c - 1 < m_strDefault.GetLength()) {
        TypeInternal(static_cast<BYTE>(m_strDefault[c - 1]));
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
      }
      return;
    }
    ::MessageBeep(0);
    return;
  }
  if (nChar < 32 && !internal) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  if (!internal && !CheckChar(nChar)) return;
  // Overwrite the character at the caret.
  int start = 0, end = 0;
  GetSel(start, end);
  // Selecting the next character makes the base class replace it instead of inserting; at the end
  // of the text there is nothing to replace, so the character is appended.
  if (start < GetWindowTextLength()) SetSel(start, start + 1);
  EnsureShadow();
  if (start < m_strShadow.GetLength())
    m_strShadow.SetAt(start, static_cast<char>(nChar));
  else
    m_strShadow += static_cast<char>(nChar);
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  // Stopping here for internal characters keeps a separator from triggering another one. For a
  // typed digit, the separator that follows is added at once: after "12" the '/' is typed and the
  // caret waits at 3.
  if (internal) return;
  GetSel(start, end);
  if (start < m_strTemplate.GetLength() && m_strTemplate[start] != '_') TypeInternal(static_cast<BYTE>(m_strTemplate[start]));
}

void CMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Delete would pull the separators to the left and out of line with the mask.
  if (m_bUseMask && (nChar == VK_INSERT || nChar == VK_DELETE)) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- Date edit ----------------------------------------------------------------------------

CDateEdit::CDateEdit() { UseMask(1, "00/00/0000", "__/__/____"); }

CDateEdit::~CDateEdit() = default;

void CDateEdit::SetDate(COleDateTime& dt) {
  CString text;
  // A DATE value of 0 stands for no date and gives an empty text.
  if (static_cast<DATE>(dt) != 0) text = dt.Format("%d/%m/%Y");
  SetMaskedText(text);
}

COleDateTime CDateEdit::GetDate() { return ParseShownText(this); }

// ---- Time edit ----------------------------------------------------------------------------

CTimeEdit::CTimeEdit() { UseMask(0, "00:00:00", "__:__:__"); }

CTimeEdit::~CTimeEdit() = default;

void CTimeEdit::SetTime(CString strTime) { SetMaskedText(strTime); }

void CTimeEdit::SetTime(COleDateTime& dt) {
  CString text;
  // Hours and minutes; the seconds are completed so that the text fills the mask.
  if (static_cast<DATE>(dt) != 0) text = dt.Format("%H:%M") + ":00";
  SetMaskedText(text);
}

COleDateTime CTimeEdit::GetTime() { return ParseShownText(this); }

CString CTimeEdit::GetTimeStr() {
  CString text;
  GetWindowText(text);
  return text;
}

// CheckChar reads a limit as a tens and a units character, so the value needs two digits: 23 gives
// '2' and '3'. The limit itself is still accepted.
void CTimeEdit::SetHours(int nHours) { m_strHours.Format("%d", nHours); }
void CTimeEdit::SetMins(int nMins) { m_strMins.Format("%d", nMins); }
void CTimeEdit::SetSecs(int nSecs) { m_strSecs.Format("%d", nSecs); }

}  // namespace widgetlegacy
