// The number, date and time edit and the masked edit.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formulaui/controls.h"
#include "platform/winimm.h"

namespace {

bool IsSep(char c) { return c == '/' || c == ':'; }
bool IsDigit(UINT c) { return c >= '0' && c <= '9'; }
bool IsLetter(UINT c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
void Refuse() { ::MessageBeep(static_cast<UINT>(-1)); }

// The value of digits i..i+n of a digit text.
long Field(const CString& digits, int i, int n) {
  long v = 0;
  for (int k = i; k < i + n && k < digits.GetLength(); ++k) v = v * 10 + (digits[k] - '0');
  return v;
}

}  // namespace

// ---- CNEdit ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNEdit, CEdit)

BEGIN_MESSAGE_MAP(CNEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_CONTROL_REFLECT(EN_UPDATE, &CNEdit::OnUpdate)
END_MESSAGE_MAP()

CNEdit::CNEdit() = default;
CNEdit::~CNEdit() = default;

void CNEdit::SetInitNumEdit(int nDigits, int nDecimals, int nMinus) {
  m_nMode = kModeNumber;
  m_bMinus = nMinus;
  m_nDecimals = 0;
  int limit = 120;
  if (nDigits > 0 && nDigits < 80) {
    if (nDecimals > 0 && nDecimals < nDigits) m_nDecimals = nDecimals;
    limit = m_nDecimals > 0 ? (nDigits - m_nDecimals) / 3 + nDigits + 1 : nDigits + nDigits / 3;
    m_nDigits = nDigits;
  } else {
    if (nDecimals > 0 && nDecimals < nDigits) m_nDecimals = nDecimals;
    m_nDigits = 80;
  }
  if (::IsWindow(m_hWnd)) SetLimitText(static_cast<UINT>(limit));
}

void CNEdit::SetInitNumEdit(int nDigits, int nDecimals) { SetInitNumEdit(nDigits, nDecimals, 0); }

void CNEdit::SetInitNumEdit(int nMode) {
  m_nMode = nMode;
  m_bMinus = 0;
  m_nDecimals = 0;
  const char* empty = nMode == kModeDate ? "____/__/__" : nMode == kModeTimeHM ? "__:__" : "__:__:__";
  m_nDigits = static_cast<int>(std::strlen(empty));
  if (::IsWindow(m_hWnd)) {
    SetLimitText(static_cast<UINT>(m_nDigits));
    SetWindowText(empty);
  }
}

void CNEdit::SetRange(double dMin, double dMax, int bEnable) {
  m_dMin = dMin;
  m_dMax = dMax;
  m_bRange = bEnable;
}

void CNEdit::EnableIME(int bEnable) {
  m_bIME = bEnable;
  if (!::IsWindow(m_hWnd)) return;
  HIMC imc = ::ImmGetContext(m_hWnd);
  if (imc == nullptr) return;
  ::ImmSetOpenStatus(imc, bEnable ? TRUE : FALSE);
  ::ImmReleaseContext(m_hWnd, imc);
}

CString CNEdit::DeleteComma(const CString& strText) {
  CString out;
  for (int i = 0; i < strText.GetLength(); ++i)
    if (strText[i] != ',') out += strText[i];
  return out;
}

CString CNEdit::InsComma(const CString& strText) {
  const bool negative = !strText.IsEmpty() && strText[0] == '-';
  const CString digits = negative ? strText.Mid(1) : strText;
  CString out;
  const int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

void CNEdit::GetUpperNum(const CString& strText, CString& strUpper, CString& strFraction) const {
  const int point = strText.Find('.');
  if (point < 0) {
    strUpper = strText;
    strFraction.Empty();
    return;
  }
  strUpper = strText.Left(point);
  strFraction = strText.Mid(point + 1).Left(m_nDecimals);
}

void CNEdit::InsertItemComma() {
  CString text;
  GetWindowText(text);
  if (text == m_strCommaText) return;
  CString upper, fraction;
  GetUpperNum(text, upper, fraction);
  upper = DeleteComma(upper);
  const bool negative = !upper.IsEmpty() && upper[0] == '-';
  CString digits = negative ? upper.Mid(1) : upper;
  const int keep = m_nDigits - m_nDecimals;
  if (keep > 0 && digits.GetLength() > keep) digits = digits.Left(keep);
  CString result = InsComma(negative ? "-" + digits : digits);
  if (text.Find('.') >= 0) result += "." + fraction;
  m_strCommaText = result;
  if (result == text) return;
  int start = 0, end = 0;
  GetSel(start, end);
  SetWindowText(result);
  const int caret = result.GetLength() == text.GetLength() + 1 ? start + 1 : start;
  SetSel(caret, caret);
}

void CNEdit::OnUpdate() {
  if (m_nMode == kModeNumber && m_bComma) InsertItemComma();
}

void CNEdit::SetText(LPCSTR lpszText) {
  const CString text = lpszText ? lpszText : "";
  const bool negative = text.Find('-') >= 0;
  if (text.IsEmpty() || text.GetLength() > 100 || (negative && !m_bMinus && m_nMode == kModeNumber)) {
    SetWindowText("");
    return;
  }
  CString digits;
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsDigit(static_cast<BYTE>(text[i]))) digits += text[i];
  CString out;
  if (m_nMode == kModeNumber) {
    if (digits.GetLength() > m_nDigits) digits = digits.Left(m_nDigits);
    const char* sign = negative ? "-" : "";
    if (m_nDecimals > 0 && digits.GetLength() > m_nDecimals) {
      const CString upper = digits.Left(digits.GetLength() - m_nDecimals);
      out.Format("%s%.0f.%s", sign, std::atof(upper), static_cast<LPCSTR>(digits.Right(m_nDecimals)));
    } else if (m_nDecimals > 0) {
      out.Format("%s%.*f", sign, m_nDecimals, std::atof(digits) / std::pow(10.0, m_nDecimals));
    } else {
      out.Format("%s%.0f", sign, std::atof(digits));
    }
  } else {
    const long v = std::atol(digits);
    if (m_nMode == kModeDate)
      out.Format("%04ld/%02ld/%02ld", v / 10000, v / 100 % 100, v % 100);
    else if (m_nMode == kModeTimeHM)
      out.Format("%02ld:%02ld", v / 100, v % 100);
    else
      out.Format("%02ld:%02ld:%02ld", v / 10000, v / 100 % 100, v % 100);
  }
  SetWindowText(out);
}

int CNEdit::GetDayTime(CString& strOut) {
  CString text;
  GetWindowText(text);
  strOut.Empty();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '_') strOut += '0';
    else if (IsDigit(static_cast<BYTE>(text[i]))) strOut += text[i];
  }
  return 1;
}

int CNEdit::Get9mode(CString& strOut) {
  CString text;
  GetWindowText(text);
  CString upper, fraction;
  GetUpperNum(DeleteComma(text), upper, fraction);
  const bool negative = !upper.IsEmpty() && upper[0] == '-';
  if (negative) upper = upper.Mid(1);
  while (upper.GetLength() < m_nDigits) upper = "0" + upper;
  strOut = negative ? "-" + upper : upper;
  if (m_nDecimals > 0) {
    while (fraction.GetLength() < m_nDecimals) fraction += '0';
    strOut += "." + fraction;
  }
  return 1;
}

BOOL CNEdit::CheckDayTime(const CString& strText) const {
  CString digits;
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (strText[i] == '_') digits += '0';
    else if (IsDigit(static_cast<BYTE>(strText[i]))) digits += strText[i];
  }
  if (m_nMode == kModeDate) {
    const long year = Field(digits, 0, 4), month = Field(digits, 4, 2), day = Field(digits, 6, 2);
    if (month > 12) return FALSE;
    if (year == 0 || day == 0) return TRUE;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = 31;
    if (month == 2) last = leap ? 29 : 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11) last = 30;
    return day <= last;
  }
  if (Field(digits, 0, 2) > 23 || Field(digits, 2, 2) > 59) return FALSE;
  return m_nMode == kModeTimeHM || Field(digits, 4, 2) <= 59;
}

void CNEdit::SetDayTime(const CString& strText, int nCaret) {
  SetWindowText(strText);
  SetSel(nCaret, nCaret);
}

BOOL CNEdit::TypeDayTime(UINT nChar) {
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  const int len = text.GetLength();
  if (IsDigit(nChar)) {
    int p = start;
    if (p < len && IsSep(text[p])) ++p;
    if (p >= m_nDigits || p >= len) {
      Refuse();
      return TRUE;
    }
    CString changed = text;
    changed.SetAt(p, static_cast<char>(nChar));
    if (!CheckDayTime(changed)) {
      Refuse();
      return TRUE;
    }
    int caret = p + 1;
    if (caret < len && IsSep(changed[caret])) ++caret;
    SetDayTime(changed, caret);
    return TRUE;
  }
  if (nChar == VK_BACK) {
    int p = start - 1;
    if (p >= 0 && p < len && IsSep(text[p])) --p;
    if (p < 0) return TRUE;
    CString changed = text;
    changed.SetAt(p, '_');
    if (CheckDayTime(changed)) SetDayTime(changed, p);
    return TRUE;
  }
  return FALSE;
}

void CNEdit::ApplyRange(bool bMinimumToo) {
  if (!m_bRange || m_nMode != kModeNumber || !(m_dMax > m_dMin)) return;
  CString text;
  GetWindowText(text);
  text = DeleteComma(text);
  if (text.IsEmpty() || text == "-") return;
  const double value = std::atof(text);
  double bound;
  if (value > m_dMax) bound = m_dMax;
  else if (bMinimumToo && value < m_dMin) bound = m_dMin;
  else return;
  CString out;
  if (m_nDecimals <= 0) out.Format("%d", static_cast<int>(bound));
  else out.Format("%.*f", m_nDecimals, bound);
  SetWindowText(out);
  SetSel(out.GetLength(), out.GetLength());
}

void CNEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_nMode != kModeNumber && TypeDayTime(nChar)) return;
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  const int len = text.GetLength();
  if (nChar == '.') {
    if (m_nDecimals <= 0) return;
    if (text.Find('.') >= 0) {
      Refuse();
      return;
    }
  } else if (nChar == '-') {
    if (!m_bMinus || start != 0 || text.Find('-') >= 0) {
      Refuse();
      return;
    }
  } else if (IsDigit(nChar)) {
    if (m_nMode == kModeNumber && start == end) {
      const int point = text.Find('.');
      if (point >= 0 && start == len && len - point - 1 >= m_nDecimals) {
        Refuse();
        return;
      }
      // Digits only: with commas counted a full-width number could not be typed.
      int digits = 0;
      for (int i = 0; i < len; ++i) digits += IsDigit(static_cast<BYTE>(text[i])) ? 1 : 0;
      if (point < 0 && digits >= m_nDigits) {
        Refuse();
        return;
      }
    }
  } else if (!(nChar == '/' && m_nMode == kModeDate) && nChar != VK_BACK) {
    Refuse();
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  ApplyRange(false);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEDIT_CHANGED);
}

void CNEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_CONTROL || nChar == VK_INSERT) return;
  if (nChar == VK_PROCESSKEY) {
    EnableIME(0);
    return;
  }
  if (nChar == VK_RETURN) ApplyRange(true);
  if (m_nMode != kModeNumber && (nChar == VK_DELETE || nChar == VK_RIGHT)) {
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    CString changed = text;
    if (nChar == VK_DELETE) {
      for (int i = start; i < end && i < changed.GetLength(); ++i)
        if (!IsSep(changed[i])) changed.SetAt(i, '_');
      if (changed != text && CheckDayTime(changed)) SetDayTime(changed, start);
      return;
    }
    if (start < changed.GetLength() && changed[start] == '_') {
      changed.SetAt(start, '0');
      if (CheckDayTime(changed)) SetDayTime(changed, start);
    }
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  EnableIME(0);
}

void CNEdit::OnKillFocus(CWnd* pNewWnd) {
  ApplyRange(true);
  CEdit::OnKillFocus(pNewWnd);
}

// ---- CMaskEdit ---------------------------------------------------------------------------

namespace formulaui {

IMPLEMENT_DYNAMIC(CMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CMaskEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMaskEdit::CMaskEdit() = default;
CMaskEdit::~CMaskEdit() = default;

void CMaskEdit::SetMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszValid) {
  m_bUseMask = 0;
  if (lpszMask == nullptr || *lpszMask == '\0') return;
  m_strMask = lpszMask;
  m_strLiteral.Empty();
  if (lpszLiteral != nullptr && std::strlen(lpszLiteral) == std::strlen(lpszMask)) m_strLiteral = lpszLiteral;
  m_strValid = lpszValid ? lpszValid : "";
  m_bUseMask = 1;
}

void CMaskEdit::SendChar(UINT nChar) {
  m_bMaskKeyInProgress = 1;
  SendMessage(WM_CHAR, nChar, 1);
  m_bMaskKeyInProgress = 0;
}

BOOL CMaskEdit::CheckChar(UINT nChar) {
  int start = 0, end = 0;
  GetSel(start, end);
  if (start != end) SetSel(start, start);
  int p = start;
  if (p < m_strLiteral.GetLength() && m_strLiteral[p] != '_') {
    SendChar(static_cast<BYTE>(m_strLiteral[p]));
    GetSel(start, end);
    p = start;
  }
  if (nChar < 256 && m_strValid.Find(static_cast<char>(nChar)) >= 0) return TRUE;
  if (p >= m_strMask.GetLength()) return FALSE;
  CString text;
  GetWindowText(text);
  const auto before = [&](int i) { return i < text.GetLength() ? text[i] : '\0'; };
  switch (m_strMask[p]) {
    case '#':
      return IsDigit(nChar) || nChar == ' ' || nChar == 'k' || nChar == 'm';
    case '&':
      return nChar >= 32 && nChar != 127;
    case '0': {
      if (!IsDigit(nChar)) return FALSE;
      const char c = static_cast<char>(nChar);
      if (m_isdate) {
        if (p == 0) return c <= '3';
        if (p == 1) return !(before(0) == '3' && c >= '2');
        if (p == 3) return c <= '1';
        if (p == 4) return !(before(3) == '1' && c >= '3');
        return TRUE;
      }
      const auto limit = [](const CString& s, int i) { return i < s.GetLength() ? s[i] : '9'; };
      if (p == 0) return c <= limit(m_strHours, 0);
      if (p == 1) return !(before(0) == limit(m_strHours, 0) && c > limit(m_strHours, 1));
      if (p == 3) return c <= limit(m_strMins, 0);
      if (p == 4) return !(before(3) == limit(m_strMins, 0) && c > limit(m_strMins, 1));
      return TRUE;
    }
    case '9':
      return IsDigit(nChar);
    case '?':
      return IsLetter(nChar) || nChar == ' ';
    case 'A':
      return IsLetter(nChar) || IsDigit(nChar);
    case 'L':
      return IsLetter(nChar);
    case 'a':
      return IsLetter(nChar) || IsDigit(nChar) || nChar == ' ';
    default:
      return FALSE;
  }
}

void CMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bUseMask) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  const bool sent = m_bMaskKeyInProgress != 0;
  int start = 0, end = 0;
  if (nChar == VK_BACK && !sent) {
    GetSel(start, end);
    if (start == end && start > 0 && start <= GetWindowTextLength()) {
      SetSel(start - 1, start - 1);
      if (start - 1 < m_strFill.GetLength()) {
        SendChar(static_cast<BYTE>(m_strFill[start - 1]));
        SetSel(start - 1, start - 1);
      }
      return;
    }
    Refuse();
    return;
  }
  if (nChar < 32 && !sent) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  if (!sent && !CheckChar(nChar)) {
    Refuse();
    return;
  }
  GetSel(start, end);
  if (start < GetWindowTextLength()) SetSel(start, start + 1);
  while (m_str.GetLength() <= start) m_str += ' ';
  m_str.SetAt(start, static_cast<char>(nChar));
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (sent) return;
  GetSel(start, end);
  if (start < m_strLiteral.GetLength() && m_strLiteral[start] != '_') SendChar(static_cast<BYTE>(m_strLiteral[start]));
}

void CMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bUseMask && (nChar == VK_INSERT || nChar == VK_DELETE)) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

}  // namespace formulaui
