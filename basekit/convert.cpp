// Number and text conversions.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kitimpl.h"

using basekit_detail::CharSize;
using basekit_detail::LoadKitString;
using basekit_detail::UnitWord;

namespace {

// Exact from the table up to 10^22, as pow gives them.
double Pow10(int n) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return n >= 0 && n <= 22 ? kPowers[n] : std::pow(10.0, n);
}

CString Repeat(char ch, UINT count) { return count == 0 ? CString() : CString(ch, static_cast<int>(count)); }

// text filled with '0' on the left to width.
CString PadZeros(const CString& text, UINT width) {
  const UINT length = static_cast<UINT>(text.GetLength());
  return length >= width ? text : Repeat('0', width - length) + text;
}

double RoundAway(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  double scale = Pow10(decimals);
  double r = std::floor(std::fabs(x) * scale + 0.5) / scale;
  return x < 0 ? -r : r;
}

// A decimal number text ([-]digits[.digits]) formatted with decimals places and
// grouping by the number formatter; the sign is put back by the caller.
bool FormatGrouped(const CString& unsignedNumber, int decimals, CString& out) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  NUMBERFMTA format{static_cast<UINT>(decimals), 1, 3, const_cast<LPSTR>("."), const_cast<LPSTR>(","), 1};
  char buffer[512];
  int n = ::GetNumberFormat(LOCALE_USER_DEFAULT, 0, unsignedNumber, &format, buffer, sizeof(buffer));
  if (n <= 0) return false;
  out = buffer;
  return true;
}

// Splits a leading sign off a trimmed number text.
char SplitSign(CString& text) {
  if (!text.IsEmpty() && (text[0] == '-' || text[0] == '+')) {
    char sign = text[0];
    text = text.Mid(1);
    return sign;
  }
  return 0;
}

bool ParseDecimal(const char* first, const char* last, double& value) {
  if (*first == '+') ++first;
  auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

double Tolerance(int decimals) { return decimals <= 2 ? 0.0005 : 0.0005 / Pow10(decimals - 2); }

// The byte offsets at which characters start, and the end.
std::vector<int> CharStarts(const CString& text) {
  std::vector<int> starts;
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  for (const char* p = begin; p < end; p += CharSize(p, end)) starts.push_back(static_cast<int>(p - begin));
  starts.push_back(text.GetLength());
  return starts;
}

// The longest prefix of whole characters of at most limit bytes.
int CutAt(const CString& text, int limit) {
  int cut = 0;
  for (int start : CharStarts(text)) {
    if (start > limit) break;
    cut = start;
  }
  return cut;
}

bool IsFullWidthSpace(const char* p, size_t n) {
  return n == 2 && static_cast<unsigned char>(p[0]) == 0xA1 && static_cast<unsigned char>(p[1]) == 0xA1;
}

CString WithUnit(double value, int decimals, int grouped, const CString& unit) {
  return ConvertDoubleToString(value, decimals, grouped) + unit;
}

}  // namespace

CString FieldText(const char* pField, int nWidth, FieldTrim trim) {
  if (pField == nullptr || nWidth <= 0) return CString();
  if (trim == FieldTrim::TrailingPadding) {
    int n = nWidth;
    while (n > 0 && (pField[n - 1] == ' ' || pField[n - 1] == '\0')) --n;
    return CString(pField, n);
  }
  const void* nul = std::memchr(pField, 0, static_cast<size_t>(nWidth));
  CString text(pField, nul ? static_cast<int>(static_cast<const char*>(nul) - pField) : nWidth);
  switch (trim) {
    case FieldTrim::TrailingSpaces: text.TrimRight(' '); break;
    case FieldTrim::TrailingWhiteSpace: text.TrimRight(); break;
    case FieldTrim::Spaces: text.Trim(' '); break;
    case FieldTrim::WhiteSpace: text.Trim(); break;
    default: break;
  }
  return text;
}

// ---- Number to text ---------------------------------------------------------------------

CString ConvertDoubleToString(double x, int nDecimals, int bGrouped) {
  if (!std::isfinite(x)) x = 0;
  if (nDecimals < 0) nDecimals = 0;
  const bool negative = x < 0;
  const double m = std::fabs(x) + 5.0 / Pow10(nDecimals + 1);
  const double whole = std::floor(m);
  const double fraction = m - whole;
  // The whole part's digits as "%.0f" writes them; below 10^18 the integer is exact.
  char digits[400];
  int n = 0;
  if (whole < 1e18)
    n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(whole)).ptr - digits);
  else
    n = std::snprintf(digits, sizeof digits, "%.0f", whole);
  n = std::max(0, std::min(n, static_cast<int>(sizeof digits) - 1));
  std::string text;
  text.reserve(static_cast<size_t>(n + n / 3 + nDecimals + 3));
  if (negative) text += '-';
  const bool grouped = bGrouped && whole >= 1000;
  for (int i = 0; i < n; ++i) {
    if (grouped && i > 0 && (n - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  if (nDecimals > 0) {
    // Digits past the 17th carry no information: they are written as zeros.
    const int exact = nDecimals < 17 ? nDecimals : 17;
    const double scale = Pow10(exact);
    unsigned long long part = static_cast<unsigned long long>(fraction * scale);
    const unsigned long long top = static_cast<unsigned long long>(scale);
    if (part >= top) part = top - 1;
    char partDigits[24];
    const int length = static_cast<int>(std::to_chars(partDigits, partDigits + sizeof partDigits, part).ptr - partDigits);
    text += '.';
    if (length < exact) text.append(static_cast<size_t>(exact - length), '0');
    text.append(partDigits, static_cast<size_t>(length));
    text.append(static_cast<size_t>(nDecimals - exact), '0');
  }
  return CString(text.data(), static_cast<int>(text.size()));
}

CString GetDisplayPriceString(double x, int nDecimals, int bGrouped) {
  return ConvertDoubleToString(x, nDecimals, bGrouped);
}

CString ConvComma(double x) { return ConvertDoubleToString(x, 0, 1); }

CString ConvComma(CString strNumber, int nDecimals) {
  CString number = ReConvComma(strNumber);
  number.Trim();
  char sign = SplitSign(number);
  CString grouped;
  if (!FormatGrouped(number, nDecimals, grouped)) return strNumber;
  return sign == '-' ? "-" + grouped : grouped;
}

CString ConvComma(LPSTR lpszText, int nLength, int bKeepSign) {
  CString number = FieldText(lpszText, nLength, FieldTrim::None);
  number.Trim();
  char sign = 0;
  if (bKeepSign) {
    sign = SplitSign(number);
  } else {
    number.Remove('-');
    number.Remove('+');
  }
  int dot = number.Find('.');
  int decimals = dot < 0 ? 0 : number.GetLength() - dot - 1;
  CString grouped;
  if (!FormatGrouped(number, decimals, grouped)) return number;
  return sign ? CString(sign) + grouped : grouped;
}

CString ReConvComma(CString strText) {
  strText.Remove(',');
  return strText;
}

CString ConvLongToString(LONG lValue, int nDecimals) {
  return ConvertDoubleToString(lValue / Pow10(nDecimals), nDecimals, 1);
}

double CalcDoubleValidNumber(double x) { return RoundAway(x, 3); }

double CalcDoubleValidNumberN(double x, UINT n) { return RoundAway(x, static_cast<int>(n) + 1); }

CString CvtDblValidValueToStr(double x, int nDecimals) {
  CString text = ConvertDoubleToString(x, nDecimals, 0);
  if (nDecimals > 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

CString GetNumberString(LONG lValue, UINT nWidth, UINT nZeros) {
  CString text;
  text.Format("%d", lValue);
  text += Repeat('0', nZeros < nWidth ? nZeros : nWidth);
  const UINT length = static_cast<UINT>(text.GetLength());
  if (length > nWidth) return text.Right(static_cast<int>(nWidth));
  return PadZeros(text, nWidth);
}

CString GetNumberString(double x, UINT nWidth, UINT nDecimals, int bKeepPoint) {
  CString text = ConvertDoubleToString(CalcDoubleValidNumberN(x, nDecimals), static_cast<int>(nDecimals), 0);
  text.Trim();
  if (text.IsEmpty()) return GetNumberString(LONG(0), nWidth, 0);
  if (!bKeepPoint) text.Remove('.');
  if (static_cast<UINT>(text.GetLength()) > nWidth) return CString();
  if (text[0] == '-') return "-" + PadZeros(text.Mid(1), nWidth - 1);
  return PadZeros(text, nWidth);
}

CString GetLongSignString(LONG lValue, UINT nWidth, int bShowPlus) {
  if (nWidth == 0) return CString();
  const long long magnitude = lValue < 0 ? -static_cast<long long>(lValue) : lValue;
  CString digits;
  digits.Format("%lld", magnitude);
  if (lValue < 0 || (lValue > 0 && bShowPlus == 1))
    return CString(lValue < 0 ? '-' : '+') + PadZeros(digits, nWidth - 1);
  return PadZeros(digits, nWidth);
}

CString GetSignString(double x, UINT nIntWidth, UINT nDecimals, int bShowPlus) {
  CString text = ConvertDoubleToString(CalcDoubleValidNumberN(x, nDecimals), static_cast<int>(nDecimals), 0);
  text.Trim();
  const bool negative = !text.IsEmpty() && text[0] == '-';
  CString body = negative ? text.Mid(1) : text;
  if (body.IsEmpty()) return GetErrSignString(nIntWidth, nDecimals, 1);
  int dot = body.Find('.');
  CString integer = dot < 0 ? body : body.Left(dot);
  CString fraction = dot < 0 ? CString() : body.Mid(dot);
  CString sign = negative ? "-" : (bShowPlus == 1 && x > 0 ? "+" : "");
  return sign + PadZeros(integer, nIntWidth) + fraction;
}

CString GetErrSignString(UINT nIntWidth, UINT nDecimals, int bWithSign) {
  return CString(bWithSign ? "+" : "") + Repeat('0', nIntWidth) + "." + Repeat('0', nDecimals);
}

CString GetStringUint(double x, STRING_UNIT nUnit, int bGrouped) {
  switch (nUnit) {
    case STRUNIT_HUNDRED_MILLION:
      return x > 1e9 ? WithUnit(x / 1e8, 0, bGrouped, UnitWord(0)) : ConvertDoubleToString(x, 0, bGrouped);
    case STRUNIT_MILLION:
      return x > 1e7 ? WithUnit(x / 1e6, 0, bGrouped, UnitWord(1)) : ConvertDoubleToString(x, 0, bGrouped);
    case STRUNIT_TEN_THOUSAND:
      return x > 1e6 ? WithUnit(x / 1e4, 0, bGrouped, UnitWord(2)) : ConvertDoubleToString(x, 0, bGrouped);
    case STRUNIT_THOUSAND:
      return x > 1e6 ? WithUnit(x / 1e3, 0, bGrouped, UnitWord(3)) : ConvertDoubleToString(x, 0, bGrouped);
    case STRUNIT_SHARE: return WithUnit(x, 0, bGrouped, UnitWord(5));
    case STRUNIT_PERCENT: return WithUnit(x, 2, bGrouped, "%");
    case STRUNIT_CURRENCY: return WithUnit(x, 0, bGrouped, UnitWord(4));
    default: return CString();
  }
}

CString GetDisplayUnitString(double x, STRING_UNIT nUnit, int bGrouped) {
  const double size = std::fabs(x);
  if (nUnit == STRUNIT_AUTO) {
    if (size > 1e9) return WithUnit(x / 1e8, 0, bGrouped, UnitWord(0));
    if (size > 1e7) return WithUnit(x / 1e6, 0, bGrouped, UnitWord(1));
    if (size > 1e5) return WithUnit(x / 1e4, 0, bGrouped, UnitWord(2));
    if (size > 1e4) return WithUnit(x / 1e3, 0, bGrouped, UnitWord(3));
  } else if (nUnit == STRUNIT_THOUSAND && size > 1000) {
    return WithUnit(x / 1e3, 0, bGrouped, UnitWord(3));
  }
  return ConvertDoubleToString(x, 0, bGrouped);
}

char GetLongChar(LONG lValue) {
  if (lValue < 0) return ' ';
  CString text;
  text.Format("%d", lValue);
  return text[0];
}

CString GetOrderNumStr(int nOrderNo) {
  CString text;
  text.Format("%d", nOrderNo);
  return text;
}

int GetDecimalByPrice(LPCSTR lpszPrice) {
  if (lpszPrice == nullptr) return 0;
  CString price(lpszPrice);
  price.TrimRight();
  int dot = price.Find('.');
  return dot < 0 ? 0 : price.GetLength() - dot - 1;
}

CString GetCallCenter() {
  CString text;
  LoadKitString(60090, text);
  return ConvertStringTable(text, 0);
}

// ---- Text to number ---------------------------------------------------------------------

namespace {

bool IsBlankByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text after its sign: ',' is skipped, '.' starts the fraction and any other byte
// counts as the digit 0. The fraction weight is 0.1 in single precision, as the stored
// values were made.
double ReadDigits(const char* p, const char* end) {
  const double q = static_cast<double>(0.1f);
  double integer = 0, fraction = 0, weight = 1;
  bool inFraction = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c == ',') continue;
    if (c == '.') {
      inFraction = true;
      continue;
    }
    const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
    if (!inFraction) {
      integer = integer * 10 + digit;
    } else {
      weight *= q;
      fraction += digit * weight;
    }
  }
  return integer + fraction;
}

}  // namespace

double ConvertStringToDouble(CString strText) {
  if (strText.IsEmpty()) return 0;
  bool negative = false;
  if (strText[0] < '0' || strText[0] > '9') {
    negative = strText[0] == '-';
    strText = strText.Mid(1);
  }
  strText.Trim();
  const char* p = strText.GetString();
  const double value = ReadDigits(p, p + strText.GetLength());
  return negative ? -value : value;
}

double ConvertFieldToDouble(const char* pField, int nWidth) {
  if (pField == nullptr || nWidth <= 0) return 0;
  const char* p = pField;
  const char* end = p + ::strnlen(p, static_cast<size_t>(nWidth));
  while (p < end && IsBlankByte(*p)) ++p;
  while (end > p && IsBlankByte(end[-1])) --end;
  if (p == end) return 0;
  bool negative = false;
  if (*p < '0' || *p > '9') {
    negative = *p == '-';
    ++p;
  }
  // The end is no blank: only the blanks after the sign are left to skip.
  while (p < end && IsBlankByte(*p)) ++p;
  const double value = ReadDigits(p, end);
  return negative ? -value : value;
}

double ConvertTrimStrToDouble(LPSTR lpszText, int nLength) {
  CString text = FieldText(lpszText, nLength, FieldTrim::None);
  text.Trim();
  return ConvertStringToDouble(text);
}

BOOL CheckMinusNumeric(LPCSTR lpszText, double& dOut) {
  if (lpszText == nullptr) return FALSE;
  CString text(lpszText);
  text.Trim();
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (digits == end) return FALSE;
  for (const char* c = digits; c < end; ++c)
    if (*c < '0' || *c > '9') return FALSE;
  double value;
  if (!ParseDecimal(p, end, value)) return FALSE;
  dOut = value;
  return TRUE;
}

BOOL CheckMinusFloat(LPCSTR lpszText, double& dOut) {
  if (lpszText == nullptr) return FALSE;
  CString text(lpszText);
  text.Trim();
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  const char* body = (*p == '-' || *p == '+') ? p + 1 : p;
  int digitCount = 0, points = 0;
  for (const char* c = body; c < end; ++c) {
    if (*c >= '0' && *c <= '9') {
      ++digitCount;
    } else if (*c == '.' && c > p && ++points == 1) {
      continue;
    } else {
      return FALSE;
    }
  }
  if (digitCount == 0) return FALSE;
  double value;
  if (!ParseDecimal(p, end, value)) return FALSE;
  if (value > 1e10) value = 1e10;
  if (value < -1e10) value = -1e10;
  dOut = value;
  return TRUE;
}

int atoin(LPSTR lpszText, int n) { return basekit_detail::LeadingNumber(FieldText(lpszText, n, FieldTrim::None)); }

ULONG atouln(LPSTR lpszText, int n) {
  CString text = FieldText(lpszText, n, FieldTrim::None);
  text.Trim();
  unsigned long long value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    if ((value = value * 10 + (c - '0')) > UINT32_MAX) value = UINT32_MAX;
  }
  return static_cast<ULONG>(value);
}

namespace {

void WriteDigits(unsigned long long value, LPSTR out, int n) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void itoan(LONG lValue, LPSTR lpszOut, short n) {
  if (lpszOut == nullptr || n <= 0) return;
  if (lValue >= 0) {
    WriteDigits(static_cast<unsigned long long>(lValue), lpszOut, n);
    return;
  }
  lpszOut[0] = '-';
  WriteDigits(static_cast<unsigned long long>(-static_cast<long long>(lValue)), lpszOut + 1, n - 1);
}

void ultoan(ULONG ulValue, LPSTR lpszOut, short n) {
  if (lpszOut == nullptr || n <= 0) return;
  WriteDigits(ulValue, lpszOut, n);
}

LONG HexToDec(LPCSTR lpszText, int nLength) {
  CString text = FieldText(lpszText, nLength, FieldTrim::None);
  const char* p = text.GetString();
  const bool negative = *p == '-';
  if (negative) ++p;
  uint32_t value = 0;
  for (; *p; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9') digit = *p - '0';
    else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
    else break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  const LONG result = static_cast<LONG>(value);
  return negative ? static_cast<LONG>(0u - value) : result;
}

BOOL IsDoubleNormal2(double x) { return std::isfinite(x) && x != DBL_MAX; }

// ---- Comparisons --------------------------------------------------------------------------

BOOL gIsEqual(double a, double b, int nDecimals) { return std::fabs(b - a) < Tolerance(nDecimals); }

BOOL gIsGreaterThan(double a, double b, int nDecimals) { return !gIsEqual(a, b, nDecimals) && b > a; }

BOOL gIsLessThan(double a, double b, int nDecimals) { return !gIsEqual(a, b, nDecimals) && b < a; }

BOOL gIsGreaterThanEqual(double a, double b, int nDecimals) {
  return gIsGreaterThan(a, b, nDecimals) || gIsEqual(a, b, nDecimals);
}

BOOL gIsLessThanEqual(double a, double b, int nDecimals) {
  return gIsLessThan(a, b, nDecimals) || gIsEqual(a, b, nDecimals);
}

// ---- Texts --------------------------------------------------------------------------------

CString LeftTrim(CString strText) {
  CString trimmed = strText;
  trimmed.TrimLeft();
  return trimmed.IsEmpty() ? strText : trimmed;
}

CString RightTrim(CString strText) {
  CString trimmed = strText;
  trimmed.TrimRight();
  return trimmed.IsEmpty() ? strText : trimmed;
}

// Single-byte targets are matched as whole characters, so a trail byte is never taken
// for one; a target of 0x80 or above is taken as a byte, as asked.
void TrimLeft(CString& strText, BYTE ch) {
  if (ch < 0x80) {
    strText.TrimLeft(static_cast<char>(ch));
    return;
  }
  int i = 0;
  while (i < strText.GetLength() && static_cast<BYTE>(strText[i]) == ch) ++i;
  strText = strText.Mid(i);
}

void TrimRight(CString& strText, BYTE ch) {
  if (ch < 0x80) {
    strText.TrimRight(static_cast<char>(ch));
    return;
  }
  int i = strText.GetLength();
  while (i > 0 && static_cast<BYTE>(strText[i - 1]) == ch) --i;
  strText.Truncate(i);
}

void TrimAll(CString& strText, BYTE ch) {
  if (ch < 0x80) {
    strText.Remove(static_cast<char>(ch));
    return;
  }
  CString out;
  for (int i = 0; i < strText.GetLength(); ++i)
    if (static_cast<BYTE>(strText[i]) != ch) out += strText[i];
  strText = out;
}

void TrimKoreanSpaceAll(CString& strText) {
  CString out;
  const char* p = strText.GetString();
  const char* end = p + strText.GetLength();
  while (p < end) {
    size_t n = CharSize(p, end);
    if (!IsFullWidthSpace(p, n)) out.Append(p, static_cast<int>(n));
    p += n;
  }
  strText = out;
}

void TrimKoreanSpaceLeft(CString& strText) {
  int i = 0;
  const char* p = strText.GetString();
  const int length = strText.GetLength();
  while (i + 1 < length && IsFullWidthSpace(p + i, 2)) i += 2;
  if (i > 0) strText = strText.Mid(i);
}

void TrimKoreanSpaceRight(CString& strText) {
  std::vector<int> starts = CharStarts(strText);
  int end = strText.GetLength();
  for (size_t k = starts.size() - 1; k > 0; --k) {
    const int start = starts[k - 1];
    if (!IsFullWidthSpace(strText.GetString() + start, static_cast<size_t>(end - start))) break;
    end = start;
  }
  strText.Truncate(end);
}

CString GetTrimString(CString strText) {
  strText.TrimRight();
  return strText;
}

BOOL IsStringAvailable(LPCSTR lpszText) {
  if (lpszText == nullptr) return FALSE;
  for (const char* p = lpszText; *p; ++p)
    if (static_cast<unsigned char>(*p) > 32) return TRUE;
  return FALSE;
}

BOOL IsKoreanString(CString strText, int nLength) {
  int n = strText.GetLength();
  if (nLength >= 1 && nLength < n) n = nLength;
  if (n > 203) n = 203;
  for (int i = 0; i + 1 < n; ++i) {
    const auto lead = static_cast<unsigned char>(strText[i]);
    const auto next = static_cast<unsigned char>(strText[i + 1]);
    if (lead >= 0x80 && next > 1 && (next & 0xA1) != 0) return TRUE;
  }
  return FALSE;
}

CString GetShortString(LPCSTR lpszText, UINT nMax, int bEllipsis) {
  CString text(lpszText);
  if (static_cast<UINT>(text.GetLength()) <= nMax) return text;
  CString cut = text.Left(CutAt(text, static_cast<int>(nMax)));
  return bEllipsis ? cut + "..." : cut;
}

CString GetNString(LPCSTR lpszText, UINT nWidth) {
  CString text(lpszText);
  const UINT length = static_cast<UINT>(text.GetLength());
  if (length < nWidth) return text + Repeat(' ', nWidth - length);
  const int keep = nWidth > 3 ? static_cast<int>(nWidth - 3) : 0;
  return text.Left(CutAt(text, keep)) + "...";
}

CString GetExtractSubString(UINT nStringID, int nIndex, char chSeparator) {
  CString text, field;
  if (!LoadKitString(nStringID, text) || nIndex < 0) return field;
  if (!AfxExtractSubString(field, text, nIndex, chSeparator)) field.Empty();
  return field;
}

CString GetTelNoString(LPCSTR lpszDigits) {
  CString text(lpszDigits);
  const int n = text.GetLength();
  if (n == 2) {
    text.Insert(1, '-');
  } else if (n >= 3 && n <= 6) {
    text.Insert(2, '-');
    text.Insert(1, '-');
  } else if (n == 7 || n == 8) {
    text.Insert(n - 4, '-');
    text.Insert(1, '-');
  } else if (n == 9) {
    text.Insert(5, '-');
    text.Insert(2, '-');
  } else if (n >= 10) {
    text.Insert(n - 4, '-');
    text.Insert(n - 8, '-');
  }
  return text;
}

int InsertDash(CString& strText) { return strText.GetLength(); }

namespace {

void ChangeAsciiCase(CString& text, char from, char to, int delta) {
  const int length = text.GetLength();
  if (length == 0) return;
  char* buffer = text.GetBuffer(length);
  char* end = buffer + length;
  for (char* p = buffer; p < end;) {
    size_t n = CharSize(p, end);
    if (n == 1 && *p >= from && *p <= to) *p = static_cast<char>(*p + delta);
    p += n;
  }
  text.ReleaseBuffer(length);
}

}  // namespace

void TivMakeUpper(CString& strText) { ChangeAsciiCase(strText, 'a', 'z', 'A' - 'a'); }

void TivMakeLower(CString& strText) { ChangeAsciiCase(strText, 'A', 'Z', 'a' - 'A'); }
