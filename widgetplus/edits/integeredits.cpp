// Integer and range edits.
#include "widgetplus/edits.h"

#include <climits>
#include <cstdlib>

namespace {

// A whole number with nothing after it (leading blanks and a sign allowed, as "%d"
// reads). Values beyond int saturate so that they still compare as out of range.
bool ParseWhole(const char* text, long long& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  if (*p != '\0') return false;
  value = std::strtoll(start, nullptr, 10);
  if (value > INT_MAX) value = (long long)INT_MAX + 1;
  if (value < INT_MIN) value = (long long)INT_MIN - 1;
  return true;
}

// Leading digits of the text as a number (0 when there are none).
long long LeadingNumber(const CString& text, bool& hasDigits) {
  const char* p = text;
  while (*p == ' ') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = (*p++ == '-');
  long long v = 0;
  hasDigits = false;
  while (*p >= '0' && *p <= '9') {
    hasDigits = true;
    if (v < 10000000000LL) v = v * 10 + (*p - '0');
    ++p;
  }
  return neg ? -v : v;
}

CString Num(long long v) {
  CString s;
  s.Format("%lld", v);
  return s;
}

// The rules shared by the integer edits, on any edit whose text the caller reads and
// writes.
struct IntRules {
  int& verbose;
  int& minimum;
  int& maximum;

  void SetRange(int a, int b) const {
    long long x = std::llabs((long long)a), y = std::llabs((long long)b);
    if (x > INT_MAX) x = INT_MAX;
    if (y > INT_MAX) y = INT_MAX;
    maximum = (int)(x > y ? x : y);
    minimum = (int)(x > y ? y : x);
  }
  // The current-text check: the minimum is left for focus loss.
  int CheckTyping(const CString& text, CString* corrected) const {
    if (text.IsEmpty()) return WPNUM_NOT_A_NUMBER;
    long long v = 0;
    if (!ParseWhole(text, v)) return WPNUM_NOT_A_NUMBER;
    if (v > maximum) {
      if (verbose && corrected) *corrected = Num(maximum);
      return WPNUM_OUT_OF_RANGE;
    }
    return WPNUM_VALID;
  }
  int CheckFull(const CString& text, long long* value) const {
    long long v = 0;
    if (!ParseWhole(text, v)) return WPNUM_NOT_A_NUMBER;
    if (value) *value = v;
    return (v < minimum || v > maximum) ? WPNUM_OUT_OF_RANGE : WPNUM_VALID;
  }
  // Verbose correction on focus loss; false when the text stays.
  bool Correct(const CString& text, bool fixNonNumbers, CString& out) const {
    long long v = 0;
    int code = CheckFull(text, &v);
    if (code == WPNUM_VALID) return false;
    if (code == WPNUM_NOT_A_NUMBER) {
      if (!fixNonNumbers) return false;
      out = Num(minimum);
      return true;
    }
    out = Num(v < minimum ? minimum : maximum);
    return true;
  }
};

bool IsCharAllowed(UINT nChar) { return (nChar >= '0' && nChar <= '9') || nChar == VK_BACK; }

bool FocusGoesToChild(CWnd* self, CWnd* pNewWnd) {
  return pNewWnd && pNewWnd->GetSafeHwnd() && ::IsChild(self->GetSafeHwnd(), pNewWnd->GetSafeHwnd());
}

// Range clamping while typing: only the maximum, so that every number below it can be
// typed digit by digit. Returns true with the new text when the text must change.
bool ClampTyping(const CString& text, int nMax, bool maxSet, CString& out) {
  if (!maxSet || text.IsEmpty()) return false;
  bool digits = false;
  long long v = LeadingNumber(text, digits);
  if (!digits) return false;
  if (v > nMax) {
    out = Num(nMax);
    return true;
  }
  return false;
}

bool ClampMinimum(const CString& text, int nMin, bool minSet, CString& out) {
  if (!minSet || text.IsEmpty()) return false;
  bool digits = false;
  long long v = LeadingNumber(text, digits);
  if (v < nMin) {
    out = Num(nMin);
    return true;
  }
  return false;
}

bool IsLeadByteKey(const MSG* pMsg) {
  return (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam < 256 &&
         ::IsDBCSLeadByte((BYTE)pMsg->wParam);
}

}  // namespace

// ---- CEditIntNum ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEditIntNum, CEdit)

BEGIN_MESSAGE_MAP(CEditIntNum, CEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditIntNum::CEditIntNum() : m_bVerbose(0), m_nMin(0), m_nMax(10000000) {}
CEditIntNum::~CEditIntNum() = default;

void CEditIntNum::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}
void CEditIntNum::SetRange(int a, int b) { IntRules{m_bVerbose, m_nMin, m_nMax}.SetRange(a, b); }
int CEditIntNum::Verbose() { return m_bVerbose; }
void CEditIntNum::Verbose(int bVerbose) { m_bVerbose = bVerbose; }

int CEditIntNum::IsValid(const CString& strText) {
  int code = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckFull(strText, nullptr);
  if (m_bVerbose && code != WPNUM_VALID && GetParent()) GetParent()->SetFocus();
  return code;
}

int CEditIntNum::IsValid() {
  CString text, corrected;
  GetWindowText(text);
  int code = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckTyping(text, &corrected);
  if (!corrected.IsEmpty()) SetWindowText(corrected);
  return code;
}

void CEditIntNum::SetValue(int nValue) { SetWindowText(Num(nValue)); }

int CEditIntNum::GetValue() {
  CString text;
  GetWindowText(text);
  long long v = 0;
  if (IntRules{m_bVerbose, m_nMin, m_nMax}.CheckTyping(text, nullptr) != WPNUM_VALID) return 0;
  return ParseWhole(text, v) ? (int)v : 0;
}

void CEditIntNum::SetDefaultText(CString strText) {
  m_strDefault = strText;
  if (m_hWnd) SetWindowText(m_strDefault);
}

void CEditIntNum::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsCharAllowed(nChar)) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (IsValid() != WPNUM_VALID) {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

void CEditIntNum::OnKillFocus(CWnd* pNewWnd) {
  CString text;
  GetWindowText(text);
  // An empty field takes its default back; with no default there is nothing to insist
  // on, so the focus is let go.
  if (text.IsEmpty() && !m_strDefault.IsEmpty()) {
    SetWindowText(m_strDefault);
    SetFocus();
    SetSel(0, -1);
    return;
  }
  CString out;
  if (m_bVerbose && IntRules{m_bVerbose, m_nMin, m_nMax}.Correct(text, true, out)) SetWindowText(out);
  if (!FocusGoesToChild(this, pNewWnd)) CEdit::OnKillFocus(pNewWnd);
}

// ---- CTivMaskEdit -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTivMaskEdit, CXTMaskEdit)

BEGIN_MESSAGE_MAP(CTivMaskEdit, CXTMaskEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTivMaskEdit::CTivMaskEdit() : m_bVerbose(0), m_nMin(0), m_nMax(10000000) {}
CTivMaskEdit::~CTivMaskEdit() = default;

void CTivMaskEdit::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}
void CTivMaskEdit::SetRange(int a, int b) { IntRules{m_bVerbose, m_nMin, m_nMax}.SetRange(a, b); }
int CTivMaskEdit::Verbose() { return m_bVerbose; }
void CTivMaskEdit::Verbose(int bVerbose) { m_bVerbose = bVerbose; }

int CTivMaskEdit::IsValid(const CString& strText) {
  int code = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckFull(strText, nullptr);
  if (m_bVerbose && code != WPNUM_VALID && GetParent()) GetParent()->SetFocus();
  return code;
}

int CTivMaskEdit::IsValid() {
  CString text, corrected;
  GetWindowText(text);
  int code = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckTyping(text, &corrected);
  if (!corrected.IsEmpty()) SetWindowText(corrected);
  return code;
}

void CTivMaskEdit::SetValue(int nValue) { SetWindowText(Num(nValue)); }

int CTivMaskEdit::GetValue() {
  CString text;
  GetWindowText(text);
  long long v = 0;
  if (IntRules{m_bVerbose, m_nMin, m_nMax}.CheckTyping(text, nullptr) != WPNUM_VALID) return 0;
  return ParseWhole(text, v) ? (int)v : 0;
}

void CTivMaskEdit::SetDefaultText(CString strText) {
  m_strDefault = strText;
  if (m_hWnd) SetWindowText(m_strDefault);
}

void CTivMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsCharAllowed(nChar)) return;
  CXTMaskEdit::OnChar(nChar, nRepCnt, nFlags);
  if (IsValid() != WPNUM_VALID) {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

void CTivMaskEdit::OnKillFocus(CWnd* pNewWnd) {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty() && !m_strDefault.IsEmpty()) {
    SetWindowText(m_strDefault);
    SetFocus();
    SetSel(0, -1);
    return;
  }
  CString out;
  if (m_bVerbose && IntRules{m_bVerbose, m_nMin, m_nMax}.Correct(text, false, out)) SetWindowText(out);
  if (!FocusGoesToChild(this, pNewWnd)) CXTMaskEdit::OnKillFocus(pNewWnd);
}

// ---- CEditNumRange ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEditNumRange, CEdit)

BEGIN_MESSAGE_MAP(CEditNumRange, CEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &CEditNumRange::OnUpdate)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditNumRange::CEditNumRange() : m_nMin(-1), m_nMax(-1), m_bSkipUpdate(0) {}
CEditNumRange::~CEditNumRange() = default;

void CEditNumRange::SetMinMaxRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

void CEditNumRange::ApplyMinimum() {
  if (!m_hWnd) return;
  CString text, out;
  GetWindowText(text);
  if (ClampMinimum(text, m_nMin, m_nMin != -1, out)) {
    m_bSkipUpdate = 1;
    SetWindowText(out);
    m_bSkipUpdate = 0;
  }
}

void CEditNumRange::OnUpdate() {
  if (m_bSkipUpdate) return;
  CString text, out;
  GetWindowText(text);
  if (ClampTyping(text, m_nMax, m_nMax != -1, out)) {
    m_bSkipUpdate = 1;
    SetWindowText(out);
    SetSel(out.GetLength(), out.GetLength());
    m_bSkipUpdate = 0;
  }
}

void CEditNumRange::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CEdit::OnKillFocus(pNewWnd);
}

BOOL CEditNumRange::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    CWnd* pMain = AfxGetMainWnd();
    CFrameWnd* pFrame = pMain ? dynamic_cast<CFrameWnd*>(pMain) : nullptr;
    if (pFrame && pFrame->m_hAccelTable &&
        ::TranslateAccelerator(pFrame->GetSafeHwnd(), pFrame->m_hAccelTable, pMsg))
      return TRUE;
    if (pMsg->wParam == VK_RETURN) {
      ApplyMinimum();
      if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
      return TRUE;
    }
  }
  if (IsLeadByteKey(pMsg)) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

// ---- CVCRangeNumEdit --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVCRangeNumEdit, CVCEdit)

BEGIN_MESSAGE_MAP(CVCRangeNumEdit, CVCEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &CVCRangeNumEdit::OnUpdate)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CVCRangeNumEdit::CVCRangeNumEdit() : m_nMin(0), m_nMax(0), m_bSkipUpdate(0) {}
CVCRangeNumEdit::~CVCRangeNumEdit() = default;

void CVCRangeNumEdit::SetMinMaxValue(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

void CVCRangeNumEdit::ApplyMinimum() {
  if (!m_hWnd || m_nMin == m_nMax) return;
  CString text, out;
  GetWindowText(text);
  if (ClampMinimum(text, m_nMin, true, out)) {
    m_bSkipUpdate = 1;
    SetWindowText(out);
    m_bSkipUpdate = 0;
  }
}

void CVCRangeNumEdit::OnUpdate() {
  if (m_bSkipUpdate || m_nMin == m_nMax) return;
  CString text, out;
  GetWindowText(text);
  if (ClampTyping(text, m_nMax, true, out)) {
    m_bSkipUpdate = 1;
    SetWindowText(out);
    SetSel(out.GetLength(), out.GetLength());
    m_bSkipUpdate = 0;
  }
}

void CVCRangeNumEdit::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CVCEdit::OnKillFocus(pNewWnd);
}

BOOL CVCRangeNumEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) ApplyMinimum();
  if (IsLeadByteKey(pMsg)) return TRUE;
  return CVCEdit::PreTranslateMessage(pMsg);
}
