// Commission and slippage per product: section CommissionNSlippage of the user file (written)
// and of the default file (read when the user file has no entry), keyed by the product's
// four-character kind. A value is six fields joined by '|': double, double, integer, double,
// double, integer; doubles are written with 5 decimals and rounded to 5 when read. A value
// with fewer fields, or a field that is no number, counts as no entry.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plotwindows/charthost.h"
#include "stratengine/settings.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kSection[] = "CommissionNSlippage";
constexpr char kUserFile[] = ".\\SysFiles\\User\\CommissionNSlippage.ini";
constexpr char kDefaultFile[] = ".\\SysFiles\\default\\CommissionNSlippage.ini";
constexpr char kNoEntry[] = "error";

CString ProductKey(const CODE_TABLE* pCode) {
  CString key(pCode->szFuKind, static_cast<int>(strnlen(pCode->szFuKind, sizeof pCode->szFuKind)));
  key.TrimRight();
  return key;
}

CString ReadValue(const char* pszFile, const CString& strKey) {
  char buffer[256] = {};
  ::GetPrivateProfileString(kSection, strKey, kNoEntry, buffer, sizeof buffer, pszFile);
  return CString(buffer);
}

bool ParseDouble(CString text, double& out) {
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return false;
  out = std::round(v * 100000.0) / 100000.0;
  return true;
}

bool ParseInt(CString text, int32_t& out) {
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == nullptr || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// The six fields into a copy; false when the value does not hold them all.
bool ParseCosts(const CString& strValue, SYSTRADE_COST_INFO& costs) {
  CString fields[6];
  int count = 0, start = 0;
  while (count < 6) {
    const int bar = strValue.Find('|', start);
    fields[count++] = bar < 0 ? strValue.Mid(start) : strValue.Mid(start, bar - start);
    if (bar < 0) break;
    start = bar + 1;
  }
  if (count < 6) return false;
  double d[4];
  int32_t n[2];
  if (!ParseDouble(fields[0], d[0]) || !ParseDouble(fields[1], d[1]) || !ParseInt(fields[2], n[0]) ||
      !ParseDouble(fields[3], d[2]) || !ParseDouble(fields[4], d[3]) || !ParseInt(fields[5], n[1]))
    return false;
  costs.EnterCost = d[0];
  costs.ExitCost = d[1];
  costs.CostMethod = n[0];
  costs.EnterSlippage = d[2];
  costs.ExitSlippage = d[3];
  costs.SlippageMethod = n[1];
  return true;
}

}  // namespace

int CTivChartBase::ReadProductCosts(const CODE_TABLE* pCode, SYSTRADE_COST_INFO* pCosts) {
  if (pCode == nullptr || pCosts == nullptr) return 0;
  const CString key = ProductKey(pCode);
  if (key.IsEmpty()) return 0;
  CString value = ReadValue(kUserFile, key);
  if (value == kNoEntry) value = ReadValue(kDefaultFile, key);
  if (value == kNoEntry) return 0;
  SYSTRADE_COST_INFO parsed = *pCosts;
  if (!ParseCosts(value, parsed)) return 0;
  *pCosts = parsed;
  return 1;
}

int CTivChartBase::WriteProductCosts(const CODE_TABLE* pCode, const SYSTRADE_COST_INFO* pCosts) {
  if (pCode == nullptr || pCosts == nullptr) return 0;
  const CString key = ProductKey(pCode);
  if (key.IsEmpty()) return 0;
  CString value;
  value.Format("%.5f|%.5f|%d|%.5f|%.5f|%d", pCosts->EnterCost, pCosts->ExitCost, pCosts->CostMethod,
               pCosts->EnterSlippage, pCosts->ExitSlippage, pCosts->SlippageMethod);
  return ::WritePrivateProfileString(kSection, key, value, kUserFile) ? 1 : 0;
}
