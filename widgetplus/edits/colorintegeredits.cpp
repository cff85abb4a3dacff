// Integer and range edits on the coloured keyboard-protected edit.
#include <climits>
#include <cstdlib>

#include "widgetplus/edits.h"

namespace {

// A whole number with nothing after it, as "%d" followed by nothing reads it; values
// beyond int saturate so that they still compare as out of range.
bool WholeNumber(const char* text, long long& value) {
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

long long Leading(const CString& text, bool& hasDigits) {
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

CString Decimal(long long v) {
  CString s;
  s.Format("%lld", v);
  return s;
}

}  // namespace

// ---- CColorEditIntNum --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditIntNum, CColorEdit)

BEGIN_MESSAGE_MAP(CColorEditIntNum, CColorEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorEditIntNum::CColorEditIntNum() : m_bVerbose(0), m_nMin(0), m_nMax(10000000), m_bKillFocus(0) {}
CColorEditIntNum::~CColorEditIntNum() = default;

void CColorEditIntNum::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}

void CColorEditIntNum::SetRange(int a, int b) {
  long long x = std::llabs((long long)a), y = std::llabs((long long)b);
  if (x > INT_MAX) x = INT_MAX;
  if (y > INT_MAX) y = INT_MAX;
  m_nMax = (int)(x > y ? x : y);
  m_nMin = (int)(x > y ? y : x);
}

int CColorEditIntNum::Verbose() { return m_bVerbose; }
void CColorEditIntNum::Verbose(int bVerbose) { m_bVerbose = bVerbose; }

int CColorEditIntNum::IsValid(const CString& strText) {
  long long v = 0;
  int nCode = WPNUM_NOT_A_NUMBER;
  if (WholeNumber(strText, v)) nCode = (v < m_nMin || v > m_nMax) ? WPNUM_OUT_OF_RANGE : WPNUM_VALID;
  if (m_bVerbose && nCode != WPNUM_VALID && m_hWnd)
    if (CWnd* pParent = GetParent()) pParent->SetFocus();
  return nCode;
}

int CColorEditIntNum::IsValid() {
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  if (strText.IsEmpty()) return WPNUM_NOT_A_NUMBER;
  long long v = 0;
  if (!WholeNumber(strText, v)) return WPNUM_NOT_A_NUMBER;
  if (v > m_nMax) {
    if (m_bVerbose) CKeyDefenseEdit::SetWindowText(Decimal(m_nMax));
    return WPNUM_OUT_OF_RANGE;
  }
  return WPNUM_VALID;
}

void CColorEditIntNum::SetValue(int nValue) { CVCBaseEdit::SetWindowText(Decimal(nValue)); }

int CColorEditIntNum::GetValue() {
  if (IsValid() != WPNUM_VALID) return 0;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  return std::atoi(strText);
}

void CColorEditIntNum::SetDefaultText(CString strText) {
  m_strDefault = strText;
  if (m_hWnd) CVCBaseEdit::SetWindowText(strText);
}

void CColorEditIntNum::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!((nChar >= '0' && nChar <= '9') || nChar == VK_BACK)) return;
  CColorEdit::OnChar(nChar, nRepCnt, nFlags);
  if (IsValid() != WPNUM_VALID) {
    ::SendMessage(m_hWnd, EM_SETSEL, 0, -1);
    ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
}

void CColorEditIntNum::ApplyFocusLoss() {
  if (!m_hWnd || !m_bVerbose) return;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  long long v = 0;
  // An empty text is not a number here: it becomes the minimum like any other.
  if (!WholeNumber(strText, v))
    CVCBaseEdit::SetWindowText(Decimal(m_nMin));
  else if (v < m_nMin)
    CVCBaseEdit::SetWindowText(Decimal(m_nMin));
  else if (v > m_nMax)
    CVCBaseEdit::SetWindowText(Decimal(m_nMax));
}

void CColorEditIntNum::OnKillFocus(CWnd* pNewWnd) {
  ApplyFocusLoss();
  if (pNewWnd && pNewWnd->GetSafeHwnd() && ::IsChild(m_hWnd, pNewWnd->GetSafeHwnd())) return;
  CColorEdit::OnKillFocus(pNewWnd);
}

// ---- CColorEditNumRange ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditNumRange, CColorEdit)

BEGIN_MESSAGE_MAP(CColorEditNumRange, CColorEdit)
  ON_CONTROL_REFLECT_EX(EN_UPDATE, &CColorEditNumRange::OnUpdate)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorEditNumRange::CColorEditNumRange() : m_nMin(-1), m_nMax(-1), m_bSkipUpdate(0) {}
CColorEditNumRange::~CColorEditNumRange() = default;

void CColorEditNumRange::SetMinMaxRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

void CColorEditNumRange::ApplyMinimum() {
  if (!m_hWnd || m_nMin == -1) return;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  if (strText.IsEmpty()) return;
  bool bDigits = false;
  if (Leading(strText, bDigits) < m_nMin) {
    m_bSkipUpdate = 1;
    CVCBaseEdit::SetWindowText(Decimal(m_nMin));
    m_bSkipUpdate = 0;
  }
}

BOOL CColorEditNumRange::OnUpdate() {
  if (m_bSkipUpdate || m_nMax == -1) return FALSE;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  bool bDigits = false;
  long long v = Leading(strText, bDigits);
  if (bDigits && v > m_nMax) {
    CString strOut = Decimal(m_nMax);
    m_bSkipUpdate = 1;
    CVCBaseEdit::SetWindowText(strOut);
    ::SendMessage(m_hWnd, EM_SETSEL, strOut.GetLength(), strOut.GetLength());
    m_bSkipUpdate = 0;
  }
  return FALSE;
}

void CColorEditNumRange::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CColorEdit::OnKillFocus(pNewWnd);
}

BOOL CColorEditNumRange::PreTranslateMessage(MSG* pMsg) {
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
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam < 256 &&
      ::IsDBCSLeadByte((BYTE)pMsg->wParam))
    return TRUE;
  return CColorEdit::PreTranslateMessage(pMsg);
}
