#include "integerrules.h"

#include <climits>
#include <cstdlib>

#include "widgetplus/edits.h"

namespace wpint {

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

void IntRules::SetRange(int a, int b) const {
  long long x = std::llabs((long long)a), y = std::llabs((long long)b);
  if (x > INT_MAX) x = INT_MAX;
  if (y > INT_MAX) y = INT_MAX;
  maximum = (int)(x > y ? x : y);
  minimum = (int)(x > y ? y : x);
}

int IntRules::CheckTyping(const CString& text, CString* corrected) const {
  if (text.IsEmpty()) return WPNUM_NOT_A_NUMBER;
  long long v = 0;
  if (!ParseWhole(text, v)) return WPNUM_NOT_A_NUMBER;
  if (v > maximum) {
    if (verbose && corrected) *corrected = Num(maximum);
    return WPNUM_OUT_OF_RANGE;
  }
  return WPNUM_VALID;
}

int IntRules::CheckFull(const CString& text, long long* value) const {
  long long v = 0;
  if (!ParseWhole(text, v)) return WPNUM_NOT_A_NUMBER;
  if (value) *value = v;
  return (v < minimum || v > maximum) ? WPNUM_OUT_OF_RANGE : WPNUM_VALID;
}

bool IntRules::Correct(const CString& text, bool fixNonNumbers, CString& out) const {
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

bool IsDigitKey(UINT nChar) { return (nChar >= '0' && nChar <= '9') || nChar == VK_BACK; }

bool FocusGoesToChild(CWnd* self, CWnd* pNewWnd) {
  return pNewWnd && pNewWnd->GetSafeHwnd() && ::IsChild(self->GetSafeHwnd(), pNewWnd->GetSafeHwnd());
}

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

bool TranslateFrameAccelerator(MSG* pMsg) {
  CWnd* pMain = AfxGetMainWnd();
  CFrameWnd* pFrame = pMain ? dynamic_cast<CFrameWnd*>(pMain) : nullptr;
  return pFrame && pFrame->m_hAccelTable &&
         ::TranslateAccelerator(pFrame->GetSafeHwnd(), pFrame->m_hAccelTable, pMsg);
}

}  // namespace wpint
