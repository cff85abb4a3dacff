// The numeric edit (number, date and time modes) and its clamping form.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "widgetlegacy/edits.h"

namespace widgetlegacy {

namespace {

bool IsSep(char c) { return c == '/' || c == ':'; }

// Leading integer of a text ("12.5" is 12, "" is 0).
long LeadingInt(const CString& s) { return std::strtol(static_cast<LPCSTR>(s), nullptr, 10); }

}  // namespace

// EN_UPDATE is reflected back to the control and arrives before the changed text is drawn, so the
// text can be regrouped before the user sees it.
BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT(EN_UPDATE, &CNumEdit::OnUpdate)
END_MESSAGE_MAP()

CNumEdit::CNumEdit()
    : m_nDecimals(0), m_nMaxDigits(50), m_nMode(1), m_bMinus(0), m_nBase(1), m_nBaseDigits(0) {}

CNumEdit::~CNumEdit() = default;

// Switches to number mode. The text limit is larger than the digit count to leave room for
// separators: 10 digits without decimals give 13, the length of "1,234,567,890". A digit count
// outside 1 to 79 falls back to 80 digits and a limit of 120. The limit reaches the control only
// if its window exists by now.
void CNumEdit::SetInitNumEdit(int nDigits, int nDecimals, int nMinus) {
  m_nDecimals = 0;
  m_nMode = 1;
  m_bMinus = nMinus;
  int limit;
  if (nDigits >= 1 && nDigits <= 79) {
    // A decimal count that is not smaller than the digit count is ignored, and the edit then takes
    // whole numbers.
    if (nDecimals != 0 && nDecimals < nDigits) {
      m_nDecimals = nDecimals;
      limit = nDigits + 1 + (nDigits - nDecimals) / 3;
    } else {
      limit = nDigits + nDigits / 3;
    }
    m_nMaxDigits = nDigits;
  } else {
    limit = 120;
    if (nDecimals != 0 && nDecimals < nDigits) m_nDecimals = nDecimals;
    m_nMaxDigits = 80;
  }
  if (::IsWindow(m_hWnd)) SetLimitText(static_cast<UINT>(limit));
}

void CNumEdit::SetInitNumEdit(int nDigits, int nDecimals) { SetInitNumEdit(nDigits, nDecimals, 0); }

void CNumEdit::SetInitNumEdit(int nMode) {
  m_nMode = nMode;
  m_bMinus = 0;
  LPCSTR tmpl = nMode == 2 ? "____/__/__" : nMode == 3 ? "__:__" : "__:__:__";
  // In these modes m_nMaxDigits is the length of the template with its separators, 10, 5 or 8, and
  // TemplateChar compares the caret with it.
  m_nMaxDigits = static_cast<int>(std::strlen(tmpl));
  if (::IsWindow(m_hWnd)) {
    SetLimitText(static_cast<UINT>(m_nMaxDigits));
    SetWindowText(tmpl);
  }
}

// A base of 1 means plain decimal notation. Above 1, an apostrophe separates the whole part from
// the fraction, and OnChar applies its own digit counts behind it.
void CNumEdit::SetBases(int nBase, int nBaseDigits) {
  m_nBase = nBase;
  m_nBaseDigits = nBaseDigits;
}

// ---- Keys ------------------------------------------------------------------------------------

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // m_strText holds the text as it was before this key; the tests below and TemplateChar both work
  // from it.
  GetWindowText(m_strText);
  const int D = m_nDecimals, B = m_nBase, BD = m_nBaseDigits;
  const bool hasPoint = m_strText.Find('.') >= 0;
  const int apos = m_strText.Find('\'');
  if (nChar == '.') {
    if (D == 0 || hasPoint) return;
    // With a base above 1 the point belongs to the part behind the apostrophe, so it has to wait
    // for one.
    if (B > 1 && apos < 0) return;
  }
  // What is not listed is dropped, and that includes control characters other than backspace, such
  // as the 22 that Ctrl+V sends.
  bool pass = nChar == VK_BACK || (nChar == '.' && D != 0) || (nChar == '/' && m_nMode == 2) ||
              (nChar == '\'' && B > 1) || (nChar == '-' && m_bMinus) || (nChar >= '0' && nChar <= '9');
  if (!pass) return;
  // With m_nBaseDigits 3 and one decimal, BD - D leaves two digits between apostrophe and point:
  // "110'16.5" can be typed, while a third digit straight after "110'16" is refused, and so is a
  // point after "110'1".
  if (B > 1) {
    const int len = m_strText.GetLength();
    if (nChar == '\'') {
      if (apos >= 0) return;
    } else if (nChar == '.') {
      if (apos >= 0 && len - apos - 1 < BD - D) return;
    } else {
      int point = m_strText.Find('.');
      if (point >= 0 && len - point - 1 >= D) return;
      if (point < 0 && apos >= 0 && len - apos - 1 >= BD - D) return;
    }
  }
  // In number mode the base class inserts the character and the update it raises does the
  // grouping. The other modes skip the base class, because TemplateChar writes the whole text
  // itself.
  if (IsNumberMode()) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  TemplateChar(nChar);
}

void CNumEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_INSERT || nChar == VK_CONTROL) return;
  if (!IsNumberMode()) {
    // TemplateKey reads m_strText, so it must be refreshed first. A TRUE result means the key is
    // used up and must not reach the base class.
    GetWindowText(m_strText);
    if (TemplateKey(nChar)) return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNumEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  // The selection then starts at 0, so a typed digit replaces the old number, or in the template
  // modes goes into the first place.
  SetSel(0, -1);
}

void CNumEdit::OnUpdate() {
  if (IsNumberMode()) InsertItemComma();
}

// ---- Separator formatting --------------------------------------------------------------------

void CNumEdit::GetUpperNum(const CString& strText, CString& strUpper, CString& strFraction) const {
  // The fraction keeps its separator as first character, so that joining both parts gives the text
  // back. It is cut to the allowed length: with base 1 and two decimals, "12.345" becomes "12" and
  // ".34". Without a separator the whole text is the upper part.
  int pos = strText.Find(m_nBase == 1 ? '.' : '\'');
  if (pos < 0) {
    strUpper = strText;
    strFraction.Empty();
    return;
  }
  strUpper = strText.Left(pos);
  strFraction = strText.Mid(pos);
  int maxLen = (m_nBaseDigits > 0 ? 1 : 0) + (m_nDecimals > 0 ? 1 : 0) + m_nBaseDigits + m_nDecimals;
  if (strFraction.GetLength() > maxLen) strFraction = strFraction.Left(maxLen);
}

CString CNumEdit::DeleteComma(const CString& strText) {
  CString s(strText);
  s.Remove(',');
  return s;
}

// Works from the right, so an insertion does not shift the places still to come: "1234567" becomes
// "1234,567" and then "1,234,567". The test for '-' keeps "-123" from turning into "-,123".
CString CNumEdit::InsComma(const CString& strText) {
  CString s(strText);
  for (int i = s.GetLength() - 3; i > 0; i -= 3) {
    if (i == 1 && s[0] == '-') break;
    s.Insert(i, ',');
  }
  return s;
}

void CNumEdit::InsertItemComma() {
  CString text;
  GetWindowText(text);
  int selStart = 0, selEnd = 0;
  GetSel(selStart, selEnd);
  // Writing the text below raises another update; it ends here because the text then equals the
  // one recorded last.
  if (text == m_strLastFormatted) return;
  CString upper, fraction;
  if (m_nDecimals != 0 || m_nBaseDigits != 0) {
    GetUpperNum(text, upper, fraction);
  } else {
    upper = text;
  }
  upper = DeleteComma(upper);
  // One character is dropped, which fits typing, where each key adds one: with room for 5,
  // "123456" goes back to "12345". A minus sign counts in this length.
  if (upper.GetLength() > m_nMaxDigits - m_nDecimals) upper = upper.Left(upper.GetLength() - 1);
  // Grouping applies only to plain whole numbers; with decimals or a base above 1 the upper part
  // stays without commas.
  if (m_nBase == 1 && m_nDecimals == 0 && upper.GetLength() >= 4) upper = InsComma(upper);
  CString result = upper + fraction;
  int caret = selEnd;
  // A comma that was added pushes the caret one place on: "1234" with the caret at 4 becomes
  // "1,234" with the caret at 5.
  if (result.GetLength() == text.GetLength() + 1) ++caret;
  // Has to be recorded before SetWindowText, because the nested update runs inside that call and
  // compares against it.
  m_strLastFormatted = result;
  SetWindowText(result);
  SetSel(caret, caret);
}

// ---- Date and time modes -----------------------------------------------------------------------

BOOL CNumEdit::CheckDayTime(const CString& strText) const {
  // Separators are skipped and blanks count as 0, so a half-filled template can be judged while it
  // is typed: "2024/1_/__" is read as 20241000, month 10 and day 0.
  long long v = 0;
  for (int i = 0; i < strText.GetLength(); ++i) {
    char c = strText[i];
    if (c == '_') c = '0';
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  if (m_nMode == 2) {
    long long y = v / 10000, m = v / 100 % 100, d = v % 100;
    if (m > 12) return FALSE;
    // The day is compared with the length of the month only once year and day are both above 0.
    // For 2024/02/30 the leap year gives a limit of 29, and the text is refused.
    if (y > 0 && d > 0) {
      long long limit = 31;
      if (m == 2) {
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        limit = leap ? 29 : 28;
      } else if (m == 4 || m == 6 || m == 9 || m == 11) {
        limit = 30;
      }
      if (d > limit) return FALSE;
    }
    return TRUE;
  }
  // With the separators gone, "23:59" is 2359, which splits into 23 and 59.
  if (m_nMode == 3) return v / 100 <= 23 && v % 100 <= 59;
  return v / 10000 <= 23 && v / 100 % 100 <= 59 && v % 100 <= 59;
}

// Writes the text only if it passes CheckDayTime. A refused text leaves window and caret as they
// were, which is why the callers edit a copy.
void CNumEdit::ApplyTemplate(const CString& strText, int nCaret) {
  if (!CheckDayTime(strText)) return;
  SetWindowText(strText);
  SetSel(nCaret, nCaret);
}

void CNumEdit::TemplateChar(UINT nChar) {
  CString text = m_strText;
  int start = 0, end = 0;
  GetSel(start, end);
  int caret = start;
  const int len = text.GetLength();
  if (nChar == VK_BACK) {
    int p = caret - 1;
    // Backspace steps over a separator to the digit before it: in "2024/__/__" with the caret at
    // 5, the '4' at index 3 is blanked and the caret ends there.
    if (p >= 0 && p < len && IsSep(text[p])) --p;
    if (p < 0) return;
    if (p < len && text[p] != '/') text.SetAt(p, '_');
    ApplyTemplate(text, p);
    return;
  }
  if (nChar < '0' || nChar > '9') return;
  if (caret >= m_nMaxDigits || caret >= len) return;
  if (IsSep(text[caret])) ++caret;
  if (caret >= len) return;
  text.SetAt(caret, static_cast<char>(nChar));
  if (m_nMode == 2) {
    // A new tens digit may clash with the old units digit, and CheckDayTime would then refuse it.
    // The units digit is set to 0 first, so typing 1 over the month 09 gives 10 and not 19. A '_'
    // sorts above '9' and is left alone. The day tens digit 3 is treated the same way.
    if (caret == 5 && nChar == '1' && len > 6 && text[6] > '2' && text[6] <= '9') text.SetAt(6, '0');
    if (caret == 8 && nChar == '3' && len > 9 && text[9] > '1' && text[9] <= '9') text.SetAt(9, '0');
  }
  ++caret;
  if (caret < len && IsSep(text[caret])) ++caret;
  ApplyTemplate(text, caret);
}

BOOL CNumEdit::TemplateKey(UINT nChar) {
  CString text = m_strText;
  int start = 0, end = 0;
  GetSel(start, end);
  const int len = text.GetLength();
  if (nChar == VK_DELETE) {
    // The range includes end itself, so with no selection the character at the caret is still
    // blanked. Separators stay.
    for (int i = start; i <= end && i < len; ++i)
      if (!IsSep(text[i])) text.SetAt(i, '_');
    ApplyTemplate(text, start);
    return TRUE;
  }
  if (nChar == VK_RIGHT) {
    // Moving right over a blank fills in a 0: "__:__" becomes "0_:__" with the caret at 1. On a
    // filled place FALSE lets the base class move the caret.
    if (start < len && text[start] == '_') {
      text.SetAt(start, '0');
      ApplyTemplate(text, start + 1);
      return TRUE;
    }
    return FALSE;
  }
  return FALSE;
}

// ---- Text from digits and digit forms ------------------------------------------------------------

void CNumEdit::SetText(const char* lpszDigits) {
  if (m_nMode < 1) {
    SetWindowText(lpszDigits ? lpszDigits : "");
    return;
  }
  CString arg(lpszDigits ? lpszDigits : "");
  if (arg.IsEmpty() || arg.GetLength() > 100 || (std::atof(arg) < 0 && !m_bMinus) ||
      (std::atol(arg) < 0 && m_nDecimals == 0)) {
    SetWindowText("");
    return;
  }
  // Only digits and an allowed minus are kept; a decimal point in the argument is dropped, since
  // the last m_nDecimals digits count as the decimals.
  CString digits;
  for (int i = 0; i < arg.GetLength(); ++i) {
    char c = arg[i];
    if ((c >= '0' && c <= '9') || (c == '-' && m_bMinus)) digits += c;
  }
  char buf[256];
  if (m_nMode != 1) {
    // The digits are split by their decimal places: 20240131 in mode 2 gives "2024/01/31", and 930
    // in mode 3 gives "09:30".
    long v = std::atol(digits);
    if (m_nMode == 2)
      std::snprintf(buf, sizeof buf, "%04ld/%02ld/%02ld", v / 10000, v % 10000 / 100, v % 100);
    else if (m_nMode == 3)
      std::snprintf(buf, sizeof buf, "%02ld:%02ld", v / 100, v % 100);
    else
      std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", v / 10000, v % 10000 / 100, v % 100);
    SetWindowText(buf);
    return;
  }
  const int D = m_nDecimals;
  if (m_nBase == 1) {
    // Going through a number removes leading zeros: "000123" becomes "123".
    std::snprintf(buf, sizeof buf, "%.0f", std::atof(digits));
    CString whole(buf);
    int maxLen = m_nMaxDigits + ((whole.GetLength() > 0 && whole[0] == '-' && m_bMinus) ? 1 : 0);
    if (whole.GetLength() > maxLen) whole = whole.Left(maxLen);
    if (D > 0) {
      // With two decimals, "12345" is cut into "123" and "45" and shown as "123.45".
      if (whole.GetLength() > D) {
        CString lead = whole.Left(whole.GetLength() - D);
        std::snprintf(buf, sizeof buf, "%.0f.%s", std::atof(lead), static_cast<LPCSTR>(whole.Right(D)));
      } else {
        // Too few digits for a whole part, so the value is scaled: "5" with two decimals gives
        // "0.050000". The update raised by SetWindowText on a single-line edit then cuts the
        // fraction to ".05".
        std::snprintf(buf, sizeof buf, "%f", std::atof(whole) / std::pow(10.0, D));
      }
      SetWindowText(buf);
    } else {
      std::snprintf(buf, sizeof buf, "%.0f", std::atof(whole));
      SetWindowText(buf);
    }
    return;
  }
  CString s = digits;
  int point = s.GetLength();
  if (D > 0 && s.GetLength() >= D) {
    point = s.GetLength() - D;
    s.Insert(point, '.');
  }
  // The apostrophe goes m_nBaseDigits places before the point, or before the end if there are no
  // decimals: with two base digits "11016" becomes "110'16". With too few digits none is inserted.
  if (point - m_nBaseDigits >= 0) s.Insert(point - m_nBaseDigits, '\'');
  while (!s.IsEmpty() && s[s.GetLength() - 1] == '.') s = s.Left(s.GetLength() - 1);
  SetWindowText(s);
}

int CNumEdit::Get9mode(CString& strOut) {
  CString text;
  GetWindowText(text);
  CString upper, fraction;
  GetUpperNum(text, upper, fraction);
  bool negative = !upper.IsEmpty() && upper[0] == '-';
  upper.Remove('-');
  upper.Remove(',');
  // Starts as zeros and is overwritten from the fraction, so decimals that were not typed read as
  // 0. The loop begins at 1 to pass over the separator.
  CString run('0', m_nDecimals > 0 ? m_nDecimals : 0);
  if (m_nDecimals > 0) {
    for (int i = 1; i < fraction.GetLength() && i - 1 < m_nDecimals; ++i) run.SetAt(i - 1, fraction[i]);
  }
  CString s = upper + run;
  int added = 0;
  // Pads on the left up to m_nMaxDigits: "1,234.5" with two decimals and 8 digits gives
  // "00123450".
  while (s.GetLength() < m_nMaxDigits) {
    s.Insert(0, '0');
    ++added;
  }
  // The sign replaces a padding zero, so the length does not change: "-5" in four places gives
  // "-005".
  if (negative && added > 0) s.SetAt(0, '-');
  strOut = s;
  return 1;
}

// The counterpart of SetText for the template modes: the separators go and blanks become 0, so
// "2024/__/__" gives "20240000" and the digits keep their places.
int CNumEdit::GetDayTime(CString& strOut) {
  CString text;
  GetWindowText(text);
  strOut.Empty();
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c == '_') c = '0';
    if (c >= '0' && c <= '9') strOut += c;
  }
  return 1;
}

// ---- Clamping form ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNumEditPlus, CNumEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &CNumEditPlus::OnUpdatePlus)
END_MESSAGE_MAP()

CNumEditPlus::CNumEditPlus() : m_nMin(-1), m_nMax(-1), m_nDispDecimals(0), m_nConvFlag(0), m_bClamping(FALSE) {}

CNumEditPlus::~CNumEditPlus() = default;

void CNumEditPlus::SetMinMaxRange(int nMin, int nMax, int nDecimals, int nConvFlag, int nMinus) {
  m_nMin = nMin;
  m_nMax = nMax;
  m_nDispDecimals = nDecimals;
  m_nConvFlag = nConvFlag;
  m_bMinus = nMinus;
  // Ten digits are as many as the largest int has. The call also resets the mode to number entry.
  SetInitNumEdit(10, nDecimals, nMinus);
}

// This map entry is found before the one in CNumEdit, so the base OnUpdate does not run and the
// grouping has to be called from here.
void CNumEditPlus::OnUpdatePlus() {
  // A replacement written below comes back here as an update of its own.
  if (m_bClamping) return;
  InsertItemComma();
  CString text;
  GetWindowText(text);
  long value = LeadingInt(legacykit::ReConvComma(text));
  CString replacement;
  // A value equal to the minimum takes this branch too and is rewritten in the display form.
  if (m_nMin >= value)
    replacement = legacykit::ConvertDoubleToString(m_nMin, 1, 0, m_nDispDecimals, m_nConvFlag == 0 ? 1 : 0);
  else if (value > m_nMax)
    replacement = legacykit::ConvertDoubleToString(m_nMax, 1, 0, m_nDispDecimals, m_nConvFlag == 0 ? 1 : 0);
  else
    return;
  m_bClamping = TRUE;
  // Marks the replacement as already formatted, so a later InsertItemComma does not regroup it.
  m_strLastFormatted = replacement;
  SetWindowText(replacement);
  m_bClamping = FALSE;
  int start = 0, end = 0;
  GetSel(start, end);
  // Setting the text puts the caret at 0, so this selects the whole replacement and the next digit
  // typed starts a new number.
  SetSel(end, replacement.GetLength());
}

}  // namespace widgetlegacy
