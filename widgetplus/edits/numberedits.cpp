// Formatted number, date and time edits.
#include "widgetplus/edits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"

namespace wpnum {

void SplitNumber(const CString& strText, int nDecimals, CString& strInt, CString& strFrac) {
  strFrac.Empty();
  int dot = nDecimals > 0 ? strText.Find('.') : -1;
  if (dot < 0) {
    strInt = strText;
    return;
  }
  strInt = strText.Left(dot);
  strFrac = strText.Mid(dot, nDecimals + 1);
}

CString DeleteComma(const CString& strText) {
  CString s = strText;
  s.Remove(',');
  return s;
}

CString InsComma(const CString& strText) {
  if (strText.GetLength() < 4) return strText;
  CString digits = strText, sign;
  if (digits[0] == '-') {
    sign = "-";
    digits = digits.Mid(1);
  }
  CString out;
  int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return sign + out;
}

static int CountDigits(const CString& s) {
  int n = 0;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] >= '0' && s[i] <= '9') ++n;
  return n;
}

CString FormatTyped(const CString& strText, int nDigits, int nDecimals, int bComma) {
  CString strInt, strFrac;
  SplitNumber(strText, nDecimals, strInt, strFrac);
  strInt = DeleteComma(strInt);
  if (CountDigits(strInt) > nDigits - nDecimals && !strInt.IsEmpty()) strInt = strInt.Left(strInt.GetLength() - 1);
  if (bComma) strInt = InsComma(strInt);
  return strInt + strFrac;
}

CString NineMode(const CString& strText, int nDigits, int nDecimals) {
  if (strText.IsEmpty()) return CString();
  CString strInt, strFrac;
  SplitNumber(strText, nDecimals, strInt, strFrac);
  bool neg = !strInt.IsEmpty() && strInt[0] == '-';
  if (neg) strInt = strInt.Mid(1);
  strInt = DeleteComma(strInt);
  CString frac;
  if (nDecimals > 0) {
    frac = CString('0', nDecimals);
    for (int i = 1; i < strFrac.GetLength() && i <= nDecimals; ++i) frac.SetAt(i - 1, strFrac[i]);
  }
  int zeros = nDigits - strInt.GetLength() - frac.GetLength();
  CString out = zeros > 0 ? CString('0', zeros) : CString();
  if (neg && !out.IsEmpty()) out.SetAt(0, '-');
  return out + strInt + frac;
}

static long MaskValue(const CString& s) {
  long v = 0;
  for (int i = 0; i < s.GetLength(); ++i) {
    char c = s[i] == '_' ? '0' : s[i];
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  return v;
}

bool CheckDayTime(const CString& strText, int nMode) {
  long v = MaskValue(strText);
  if (nMode == 2) {
    long year = v / 10000, month = v % 10000 / 100, day = v % 100;
    if (month > 12) return false;
    if (year > 0 && day > 0) {
      int maxDay = 31;
      if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        maxDay = leap ? 29 : 28;
      } else if (month == 4 || month == 6 || month == 9 || month == 11) {
        maxDay = 30;
      }
      if (day > maxDay) return false;
    }
    return true;
  }
  if (nMode == 3) return v / 100 <= 23 && v % 100 < 60;
  return v / 10000 <= 23 && v % 10000 / 100 < 60 && v % 100 < 60;
}

bool MaskKey(CString& text, int start, int end, UINT nKey, int nMode, int& caret, bool& changed) {
  auto sep = [](char c) { return c == '/' || c == ':'; };
  changed = false;
  int len = text.GetLength();
  caret = start;
  CString t = text;
  if (nKey == VK_DELETE) {
    for (int i = start; i <= end && i < len; ++i)
      if (!sep(t[i])) t.SetAt(i, '_');
  } else if (nKey == VK_RIGHT) {
    if (start >= len || t[start] != '_') return false;
    t.SetAt(start, '0');
    caret = start + 1;
  } else if (nKey == VK_BACK) {
    int pos = start - 1;
    if (pos >= 0 && sep(t[pos])) --pos;
    if (pos < 0) return true;
    if (t[pos] != '/') t.SetAt(pos, '_');
    caret = pos;
  } else if (nKey >= '0' && nKey <= '9') {
    int pos = start;
    if (pos >= len) return true;
    if (sep(t[pos])) ++pos;
    if (pos >= len) return true;
    t.SetAt(pos, (char)nKey);
    if (nMode == 2 && len >= 10) {
      if (t[5] == '1' && t[6] > '2') t.SetAt(6, '0');
      if (t[8] == '3' && t[9] >= '2') t.SetAt(9, '0');
    }
    caret = pos + 1;
    if (caret < len && sep(t[caret])) ++caret;
  } else {
    return true;
  }
  if (CheckDayTime(t, nMode)) {
    text = t;
    changed = true;
  }
  return true;
}

}  // namespace wpnum

namespace {

// The fields both number edits keep, for the rules they share.
struct NumState {
  CString& work;
  CString& last;
  int& decimals;
  int& digits;
  int& mode;
  int& negative;
  BYTE& comma;
};

template <class Edit>
void InitNumber(Edit& e, NumState st, int nDigits, int nDecimals, int bNegative) {
  st.mode = 1;
  st.negative = bNegative;
  st.decimals = (nDecimals > 0 && nDecimals < nDigits) ? nDecimals : 0;
  int limit;
  if (nDigits > 0 && nDigits < 80) {
    limit = st.decimals ? (nDigits - st.decimals) / 3 + nDigits + 1 : nDigits + nDigits / 3;
    st.digits = nDigits;
  } else {
    limit = 120;
    st.digits = 80;
  }
  if (e.m_hWnd) e.LimitText(limit);
}

template <class Edit>
void InitMask(Edit& e, NumState st, int nType) {
  const char* mask = nType == 2 ? "____/__/__" : (nType == 3 ? "__:__" : "__:__:__");
  st.mode = nType;
  st.negative = 0;
  st.decimals = 0;
  st.digits = (int)strlen(mask);
  if (e.m_hWnd) {
    e.LimitText(st.digits);
    st.last = mask;
    e.SetWindowText(mask);
  }
}

// Re-formats a typed number with its separators, keeping the caret after the same digit.
template <class Edit>
void InsertComma(Edit& e, NumState st) {
  if (st.mode != 1 || !e.m_hWnd) return;
  e.GetWindowText(st.work);
  if (st.work == st.last) return;
  int start = 0, end = 0;
  e.GetSel(start, end);
  CString formatted = wpnum::FormatTyped(st.work, st.digits, st.decimals, st.comma);
  int caret = end;
  if (formatted.GetLength() == st.work.GetLength() + 1) ++caret;
  if (caret > formatted.GetLength()) caret = formatted.GetLength();
  st.last = formatted;
  e.SetWindowText(formatted);
  e.SetSel(caret, caret);
}

template <class Edit>
int NineModeText(Edit& e, NumState st, CString& strOut) {
  CString text;
  e.GetWindowText(text);
  strOut = wpnum::NineMode(text, st.digits, st.decimals);
  return text.IsEmpty() ? 0 : 1;
}

// The digits of a masked field, blanks as zeros.
template <class Edit>
int MaskDigits(Edit& e, CString& strOut) {
  CString text;
  e.GetWindowText(text);
  strOut.Empty();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '_') strOut += '0';
    else if (text[i] >= '0' && text[i] <= '9') strOut += text[i];
  }
  return 1;
}

template <class Edit>
BOOL MaskTyping(Edit& e, NumState st, UINT nKey) {
  CString text;
  e.GetWindowText(text);
  int start = 0, end = 0, caret = 0;
  e.GetSel(start, end);
  bool changed = false;
  if (!wpnum::MaskKey(text, start, end, nKey, st.mode, caret, changed)) return FALSE;
  if (changed) {
    st.last = text;
    e.SetWindowText(text);
    e.SetSel(caret, caret);
  }
  return TRUE;
}

// The digits of a text set from outside, and its '-' signs when negatives are allowed.
CString KeptDigits(const CString& src, int bNegative) {
  CString kept;
  for (int i = 0; i < src.GetLength(); ++i)
    if ((src[i] >= '0' && src[i] <= '9') || (bNegative && src[i] == '-')) kept += src[i];
  return kept;
}

// The number's whole digits without sign, no more than nDigits of them; pNeg its sign.
CString WholeDigits(const CString& kept, int nDigits, bool* pNeg) {
  double v = std::atof(kept);
  *pNeg = v < 0;
  if (*pNeg) v = -v;
  CString whole;
  whole.Format("%.0f", v);
  return whole.Left(nDigits);
}

// The digits of a date (mode 2), hour and minute (3) or time (other modes) in their mask.
CString MaskedText(int nMode, long v) {
  CString text;
  if (nMode == 2)
    text.Format("%04ld/%02ld/%02ld", v / 10000, v % 10000 / 100, v % 100);
  else if (nMode == 3)
    text.Format("%02ld:%02ld", v / 100, v % 100);
  else
    text.Format("%02ld:%02ld:%02ld", v / 10000, v % 10000 / 100, v % 100);
  return text;
}

// A text set from outside: a masked one is the last shown; numbers get their separators.
template <class Edit>
void ShowNumberText(Edit& e, NumState st, const CString& shown) {
  if (st.mode != 1) st.last = shown;
  e.SetWindowText(shown);
  InsertComma(e, st);
}

// Whether a typed character reaches the edit: digits, backspace, '/', one '.' when the
// field has decimals, and '-' when negatives are allowed.
template <class Edit>
bool NumberCharPasses(Edit& e, NumState st, UINT nChar) {
  if (nChar == '.') {
    CString text;
    e.GetWindowText(text);
    if (st.decimals == 0 || text.Find('.') >= 0) return false;
  }
  return nChar == VK_BACK || nChar == '/' || nChar == '.' || (nChar >= '0' && nChar <= '9') ||
         (st.negative && nChar == '-');
}

// Insert, Control and Control chords never reach the number edits.
bool IsIgnoredKey(UINT nChar) {
  return nChar == VK_INSERT || nChar == VK_CONTROL || (::GetKeyState(VK_CONTROL) & 0x8000);
}

}  // namespace

// The number-edit fields of the edit whose member function names it.
#define NUM_STATE NumState{m_strWork, m_strLast, m_nDecimals, m_nDigits, m_nMode, m_bNegative, m_bComma}

IMPLEMENT_DYNAMIC(CEditNum, CEdit)

BEGIN_MESSAGE_MAP(CEditNum, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT(EN_UPDATE, &CEditNum::OnUpdate)
END_MESSAGE_MAP()

CEditNum::CEditNum() : m_nDecimals(0), m_nDigits(50), m_nMode(1), m_bNegative(0), m_bComma(1) {}
CEditNum::~CEditNum() = default;

void CEditNum::SetInitNumEdit(int nDigits, int nDecimals, int bNegative) {
  InitNumber(*this, NUM_STATE, nDigits, nDecimals, bNegative);
}

void CEditNum::SetInitNumEdit(int nType) { InitMask(*this, NUM_STATE, nType); }

CString CEditNum::InsComma(CString strText) { return m_bComma ? wpnum::InsComma(strText) : strText; }
CString CEditNum::DeleteComma(CString strText) { return wpnum::DeleteComma(strText); }
void CEditNum::GetUpperNum(const CString& strText, CString& strInt, CString& strFrac) {
  wpnum::SplitNumber(strText, m_nDecimals, strInt, strFrac);
}
BOOL CEditNum::CheckDayTime(const CString& strText) { return wpnum::CheckDayTime(strText, m_nMode); }

void CEditNum::InsertItemComma() { InsertComma(*this, NUM_STATE); }

void CEditNum::OnUpdate() { InsertItemComma(); }

void CEditNum::SetText(const char* lpszDigits) {
  CString src(lpszDigits ? lpszDigits : "");
  CString shown;
  double value = std::atof(src);
  bool reject = src.IsEmpty() || src.GetLength() > 100 || (!m_bNegative && value < 0) ||
                (m_nDecimals == 0 && std::atol(src) < 0);
  if (!reject) {
    const CString kept = KeptDigits(src, m_bNegative);
    if (m_nMode == 1) {
      bool neg = false;
      const CString whole = WholeDigits(kept, m_nDigits, &neg);
      if (m_nDecimals == 0) {
        shown = whole;
      } else if (whole.GetLength() > m_nDecimals) {
        shown.Format(neg ? "-%s.%s" : "%s.%s", (LPCSTR)whole.Left(whole.GetLength() - m_nDecimals),
                     (LPCSTR)whole.Right(m_nDecimals));
      } else {
        shown.Format(neg ? "-%f" : "%f", std::atof(whole) / std::pow(10.0, m_nDecimals));
      }
    } else {
      shown = MaskedText(m_nMode, std::atol(kept));
    }
  }
  ShowNumberText(*this, NUM_STATE, shown);  // InsertComma: a window need not report its own update
}

int CEditNum::Get9mode(CString& strOut) { return NineModeText(*this, NUM_STATE, strOut); }

int CEditNum::GetDayTime(CString& strOut) { return MaskDigits(*this, strOut); }

BOOL CEditNum::SetDayTime(UINT nKey) { return MaskTyping(*this, NUM_STATE, nKey); }

void CEditNum::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!NumberCharPasses(*this, NUM_STATE, nChar)) return;
  if (m_nMode == 1) CEdit::OnChar(nChar, nRepCnt, nFlags);
  else SetDayTime(nChar);
}

void CEditNum::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsIgnoredKey(nChar)) return;
  if (m_nMode != 1 && (nChar == VK_DELETE || nChar == VK_RIGHT) && SetDayTime(nChar)) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CEditNum::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  SetSel(0, -1);
}

// ---- CEditNumPlus -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEditNumPlus, CEditNum)

BEGIN_MESSAGE_MAP(CEditNumPlus, CEditNum)
  ON_CONTROL_REFLECT(EN_UPDATE, &CEditNumPlus::OnUpdatePlus)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditNumPlus::CEditNumPlus() : m_nMin(-1), m_nMax(-1), m_nBoundDecimals(0), m_bSkipUpdate(0), m_bBoundGroup(0) {}
CEditNumPlus::~CEditNumPlus() = default;

void CEditNumPlus::SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative) {
  m_nMin = nMin;
  m_nMax = nMax;
  m_nBoundDecimals = nDecimals;
  m_bBoundGroup = bGroup;
  SetInitNumEdit(10, nDecimals, bNegative);
}

void CEditNumPlus::OnUpdatePlus() {
  InsertItemComma();
  if (m_bSkipUpdate || m_nMax == -1) return;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  long v = std::atol(wpnum::DeleteComma(text));
  if (v > m_nMax) {
    CString shown = ConvertDoubleToString((double)m_nMax, m_nBoundDecimals, m_bBoundGroup);
    m_bSkipUpdate = 1;
    m_strLast = shown;
    SetWindowText(shown);
    SetSel(0, -1);
    m_bSkipUpdate = 0;
    if (::GetFocus() != m_hWnd) SetFocus();
  }
}

void CEditNumPlus::ApplyMinimum() {
  if (!m_hWnd || m_nMin == -1) return;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  if (std::atol(wpnum::DeleteComma(text)) < m_nMin) {
    m_bSkipUpdate = 1;
    m_strLast.Empty();
    SetWindowText("");
    m_bSkipUpdate = 0;
  }
}

void CEditNumPlus::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CEditNum::OnKillFocus(pNewWnd);
}

BOOL CEditNumPlus::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) ApplyMinimum();
  return CEditNum::PreTranslateMessage(pMsg);
}

// ---- CColorEditNum ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditNum, CVCBaseEdit)

BEGIN_MESSAGE_MAP(CColorEditNum, CVCBaseEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT(EN_UPDATE, &CColorEditNum::OnUpdate)
END_MESSAGE_MAP()

CColorEditNum::CColorEditNum() : m_nDecimals(0), m_nDigits(50), m_nMode(1), m_bNegative(0), m_bComma(1) {}
CColorEditNum::~CColorEditNum() = default;

BOOL CColorEditNum::InitControls() {
  BOOL b = CVCBaseEdit::InitControls();
  SetMargins(1, 3);
  return b;
}

void CColorEditNum::SetInitNumEdit(int nDigits, int nDecimals, int bNegative) {
  InitNumber(*this, NUM_STATE, nDigits, nDecimals, bNegative);
}

void CColorEditNum::SetInitNumEdit(int nType) { InitMask(*this, NUM_STATE, nType); }

void CColorEditNum::InsertItemComma() { InsertComma(*this, NUM_STATE); }

void CColorEditNum::OnUpdate() { InsertItemComma(); }

void CColorEditNum::SetText(const char* lpszDigits) {
  CString src(lpszDigits ? lpszDigits : "");
  if (m_nMode <= 0) {
    SetWindowText(src);
    return;
  }
  CString shown;
  bool reject = src.IsEmpty() || src.GetLength() > 100 || (!m_bNegative && std::atof(src) < 0);
  if (!reject) {
    const CString kept = KeptDigits(src, m_bNegative);
    if (m_nMode == 1) {
      bool neg = false;
      const CString whole = WholeDigits(kept, m_nDigits, &neg);  // the '-' comes on top of the digits
      const char* sign = neg ? "-" : "";
      if (m_nDecimals == 0) {
        shown.Format("%s%s", sign, (LPCSTR)whole);
      } else if (whole.GetLength() > m_nDecimals) {
        shown.Format("%s%s.%s", sign, (LPCSTR)whole.Left(whole.GetLength() - m_nDecimals),
                     (LPCSTR)whole.Right(m_nDecimals));
      } else {
        shown.Format("%s%f", sign, std::atof(whole) / std::pow(10.0, m_nDecimals));
      }
    } else {
      shown = MaskedText(m_nMode, std::atol(kept));
    }
  }
  ShowNumberText(*this, NUM_STATE, shown);
}

int CColorEditNum::Get9mode(CString& strOut) { return NineModeText(*this, NUM_STATE, strOut); }

int CColorEditNum::GetDayTime(CString& strOut) { return MaskDigits(*this, strOut); }

BOOL CColorEditNum::SetDayTime(UINT nKey) { return MaskTyping(*this, NUM_STATE, nKey); }

void CColorEditNum::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!NumberCharPasses(*this, NUM_STATE, nChar)) return;
  if (m_nMode == 1) CVCBaseEdit::OnChar(nChar, nRepCnt, nFlags);
  else SetDayTime(nChar);
}

void CColorEditNum::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsIgnoredKey(nChar)) return;
  if (m_nMode != 1 && (nChar == VK_DELETE || nChar == VK_RIGHT) && SetDayTime(nChar)) return;
  CVCBaseEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CColorEditNum::OnSetFocus(CWnd* pOldWnd) {
  CVCBaseEdit::OnSetFocus(pOldWnd);
  SetSel(0, -1);
}

// ---- CColorEditNumPlus ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditNumPlus, CColorEditNum)

BEGIN_MESSAGE_MAP(CColorEditNumPlus, CColorEditNum)
  ON_CONTROL_REFLECT(EN_UPDATE, &CColorEditNumPlus::OnUpdatePlus)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorEditNumPlus::CColorEditNumPlus()
    : m_nMin(-1), m_nMax(-1), m_nBoundDecimals(0), m_bSkipUpdate(0), m_bBoundGroup(0) {}
CColorEditNumPlus::~CColorEditNumPlus() = default;

void CColorEditNumPlus::SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative) {
  m_nMin = nMin;
  m_nMax = nMax;
  m_nBoundDecimals = nDecimals;
  m_bBoundGroup = bGroup;
  SetInitNumEdit(10, nDecimals, bNegative);
}

void CColorEditNumPlus::Bound(int nValue) {
  CString shown = ConvertDoubleToString((double)nValue, m_nBoundDecimals, m_bBoundGroup);
  m_bSkipUpdate = 1;
  m_strLast = shown;
  SetWindowText(shown);
  SetSel(0, -1);
  m_bSkipUpdate = 0;
}

void CColorEditNumPlus::OnUpdatePlus() {
  InsertItemComma();
  if (!m_bSkipUpdate && m_nMax != -1) {
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty() && std::atol(wpnum::DeleteComma(text)) > m_nMax) Bound(m_nMax);
  }
  CWnd* pParent = GetParent();
  CWnd* pGrand = pParent ? pParent->GetParent() : nullptr;
  if (pGrand) pGrand->SendMessage(WM_USER, (WPARAM)pParent->GetDlgCtrlID(), (LPARAM)pParent);
}

void CColorEditNumPlus::ApplyMinimum() {
  if (!m_hWnd || m_nMin == -1) return;
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty() && std::atol(wpnum::DeleteComma(text)) < m_nMin) Bound(m_nMin);
}

void CColorEditNumPlus::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CColorEditNum::OnKillFocus(pNewWnd);
}

BOOL CColorEditNumPlus::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) ApplyMinimum();
  return CColorEditNum::PreTranslateMessage(pMsg);
}
