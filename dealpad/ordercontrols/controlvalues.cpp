// The value rules of the order input controls: kind lists into combos, quantity spin
// steps, the price combo's list and typed prices, the price edit's texts, account entries.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "symboltable/symboltable.h"
#include "common/symbolfields.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/ordertexts.h"

namespace dealpad {

namespace controlvalues {

// Converts between what order controls show and the values behind them: list texts into combo
// items, spin clicks into quantities, typed prices into integers scaled by 10^d, and account
// entries into item texts and back. The functions keep no state; results go out through the return
// value and reference parameters. The two price readers set their outputs only on success, so a
// caller keeps its former value after a refused text.
constexpr int kQuantityCap = 999999999;

bool AllDigits(const CString& s) {
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Besides a zero price in ReadPriceEditText, this also admits a minus sign in ReadTypedPrice.
bool CodeAllowsZero(const CODE_TABLE* p) { return p && p->szCode[3] == '4'; }

}  // namespace controlvalues

using namespace controlvalues;

// Each line is a text, a bar and a number. The first line without a bar, or with nothing before
// it, ends the filling; items added so far stay and are counted.
int FillKindCombo(CComboBox& combo, const char* lpszList) {
  combo.SetRedraw(FALSE);
  combo.ResetContent();
  int nCount = 0;
  for (const char* line = lpszList; line && *line;) {
    const char* end = std::strchr(line, '\n');
    const CString strLine = end ? CString(line, static_cast<int>(end - line)) : CString(line);
    const int nBar = strLine.Find('|');
    if (strLine.IsEmpty() || nBar <= 0) break;
    const int nItem = combo.AddString(strLine.Left(nBar));
    if (nItem < 0) break;
    // Widening through LONG_PTR keeps the sign, so a number such as -1 reads back as -1.
    combo.SetItemData(nItem, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(std::atoi(strLine.Mid(nBar + 1)))));
    ++nCount;
    if (!end) break;
    line = end + 1;
  }
  combo.SetCurSel(nCount > 0 ? 0 : -1);
  combo.SetRedraw(TRUE);
  combo.Invalidate();
  return nCount;
}

// Only the sign of nStep counts; the move goes to the next multiple of the unit. With unit 10, 25
// goes up to 30 (25 - 5 + 10) or down to 20, and 20 goes down to 10. Results below 1 become 0.
int QuantitySpinStep(int v, int nStep, int nUnit, int nUpperLimit) {
  if (nStep == 0) return v;
  if (nUnit <= 0) nUnit = 1;
  const long long rest = v % nUnit;
  long long result;
  if (nStep > 0)
    result = static_cast<long long>(v) - rest + nUnit;
  else
    result = rest != 0 ? static_cast<long long>(v) - rest : static_cast<long long>(v) - nUnit;
  // An upper limit of 0 means no limit of the caller's own, and the nine-digit cap applies
  // instead.
  if (nUpperLimit == 0 && result > kQuantityCap) result = kQuantityCap;
  if (nUpperLimit > 0 && result > nUpperLimit) result = nUpperLimit;
  if (result > 2147483647LL) result = 2147483647LL;
  return result < 1 ? 0 : static_cast<int>(result);
}

CString PriceComboList(const CODE_TABLE* pCode, int& nPriceCtrlKind, int nTradeKind, bool bBasket,
                       int& nDefaultIndex) {
  nDefaultIndex = -1;
  if (pCode && nPriceCtrlKind != 0) {
    if (nTradeKind < 0 || nTradeKind > 4) return CString();
    if (MarketKind(pCode) == 'L') {
      nDefaultIndex = 5;
      return kPricePresetsNoLimits;
    }
    nDefaultIndex = 6;
    return kPricePresets;
  }
  if (!bBasket) return CString();
  // The control kind is also an output: a basket without an instrument or with kind 0 comes back
  // as kind 1.
  nPriceCtrlKind = 1;
  const bool bSixth = nTradeKind == 50 || nTradeKind == 60 || nTradeKind == 70 || nTradeKind == 80;
  nDefaultIndex = bSixth ? 6 : 11;
  return CString(kNoPresetLine) + kPricePresets;
}

bool ReadTypedPrice(const CString& strText, const CODE_TABLE* pCode, int& nValue, CString& strShown) {
  CString s = strText;
  s.Remove(',');
  s.Trim();
  const bool bMinus = !s.IsEmpty() && s[0] == '-';
  CString strDigits = bMinus ? s.Mid(1) : s;
  const int nPoint = strDigits.Find('.');
  if (strDigits.Find('.', nPoint + 1) >= 0 && nPoint >= 0) return false;
  if (pCode == nullptr) {
    if (bMinus || nPoint >= 0 || !AllDigits(strDigits)) return false;
    const long long v = std::atoll(strDigits);
    if (v > 2147483647LL) return false;
    nValue = static_cast<int>(v);
    strShown = s;
    return true;
  }
  if (bMinus && !CodeAllowsZero(pCode) && !CCodeTableMan::IsSpread(const_cast<CODE_TABLE*>(pCode))) return false;
  const int d = PriceDecimals(pCode);
  const CString strInt = nPoint >= 0 ? strDigits.Left(nPoint) : strDigits;
  const CString strFrac = nPoint >= 0 ? strDigits.Mid(nPoint + 1) : CString();
  // Surplus decimals are refused, not rounded, and both sides of a point need digits: with one
  // decimal, "1.25", "5." and ".5" all fail.
  if (!AllDigits(strInt) || (nPoint >= 0 && !AllDigits(strFrac)) || strFrac.GetLength() > d) return false;
  const double x = std::atof(strInt + "." + strFrac) * (bMinus ? -1 : 1);
  // Rounding is needed because 1.15 x 100 gives 114.99999999999999 in binary, which a plain cast
  // would turn into 114.
  const double scaled = std::round(x * std::pow(10.0, d));
  if (std::fabs(scaled) > 2147483647.0) return false;
  nValue = static_cast<int>(scaled);
  strShown.Format("%.*f", d, x);
  return true;
}

// 12345 with two decimals is shown from 123.45; without an instrument or decimals the integer is
// shown as it is.
CString PriceEditText(long lValue, const CODE_TABLE* pCode) {
  const int d = PriceDecimals(pCode);
  CString s;
  if (pCode && d >= 1)
    s = ConvertDoubleToString(lValue / std::pow(10.0, d), d, FALSE);
  else
    s.Format("%ld", lValue);
  return s;
}

bool ReadPriceEditText(const CString& strText, const CODE_TABLE* pCode, long& lValue) {
  if (pCode == nullptr) return false;
  CString s = strText;
  s.Remove(',');
  s.Trim();
  if (s.IsEmpty()) return false;
  char* end = nullptr;
  const double x = std::strtod(s, &end);
  // The whole text must be a number; anything left after it refuses the input.
  if (end == nullptr || *end != '\0') return false;
  const long v = static_cast<long>(CalcDoubleValidNumber(x * std::pow(10.0, PriceDecimals(pCode))));
  if (v == 0 && !CodeAllowsZero(pCode)) return false;
  lValue = v;
  return true;
}

// Flags 0x30000 accept kinds '1' and '2'. A kind missing from the table, such as '4', is refused
// whatever the flags.
bool AccountKindAccepted(DWORD dwFlags, char cKind) {
  static const struct {
    DWORD dwFlag;
    char cKind;
  } kinds[] = {{0x10000, '1'},  {0x20000, '2'},  {0x40000, '3'},  {0x80000, '5'},
               {0x100000, '6'}, {0x200000, '7'}, {0x400000, '8'}, {0x800000, '9'}};
  for (const auto& k : kinds)
    if (k.cKind == cKind) return (dwFlags & k.dwFlag) != 0;
  return false;
}

// The entry holds 15 characters of number, the kind, then 80 more characters. Number
// 123456789012345 becomes "123-45-678901  2345", followed by those 80.
CString AccountItemText(const char* lpszEntry) {
  const CString strNumber(lpszEntry, 15);
  CString s = strNumber.Left(3) + "-" + strNumber.Mid(3, 2) + "-" + strNumber.Mid(5, 6) + "  " + strNumber.Mid(11);
  return s + CString(lpszEntry + 16, 80);
}

CString AccountFromItemText(const CString& strText) {
  CString s = strText;
  // The second dash goes first, since deleting the one at 3 would shift it. "123-45-678901  2345"
  // loses both dashes, then the two blanks, and is 123456789012345 again.
  if (s.GetLength() > 6 && s[6] == '-') s.Delete(6);
  if (s.GetLength() > 3 && s[3] == '-') s.Delete(3);
  // The two blanks put after the eleventh character, so that a 15-character number
  // comes back whole.
  if (s.GetLength() > 12 && s[11] == ' ' && s[12] == ' ') s.Delete(11, 2);
  s = s.Left(15);
  s.TrimRight();
  return s;
}

// Gives -1 for a short body or a count that is not two digits; "00" is a valid empty list.
int AccountListCount(const char* pBody, int nLength) {
  if (pBody == nullptr || nLength < kAccountListAt) return -1;
  const CString strCount(pBody + 16, 2);
  if (!AllDigits(strCount)) return -1;
  const int n = std::atoi(strCount);
  return nLength - kAccountListAt < n * kAccountEntrySize ? -1 : n;
}

}  // namespace dealpad
