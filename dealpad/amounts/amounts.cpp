#include "dealpad/amounts.h"

#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "common/symbolfields.h"

using namespace dealpad;

namespace {

constexpr UINT IDS_ENTER_SYMBOL_CODE = 60583;

bool IsStockLike(char kind) { return kind == '1' || kind == '2' || kind == '8' || kind == '9'; }

// The contract multiplier of a stock future's underlying stock, when the master knows it.
bool StockFutureMultiplier(const CODE_TABLE* pCode, double& dMultiplier) {
  const CString underlying(UnderlyingStock(pCode), static_cast<int>(strnlen(UnderlyingStock(pCode), kUnderlyingStockWidth)));
  const CODE_TABLE* info = CCodeTableMan::GetStockFutureInfo(underlying, "");
  if (info == nullptr) return false;
  char field[16];
  std::memcpy(field, reinterpret_cast<const char*>(info) + 8, sizeof field);
  dMultiplier = ConvertTrimStrToDouble(field, sizeof field) / 1e8;
  return true;
}

// The value times the multiplier of the symbol's kind ('4', '6' and 'S'); 'S' without an
// answer from the master, and the other kinds, keep the value.
double TimesMultiplier(const CODE_TABLE* pCode, double v) {
  switch (MarketKind(pCode)) {
    case '4':
    case '6':
      return v * pCode->nMultiplier;
    case 'S': {
      double multiplier = 0;
      return StockFutureMultiplier(pCode, multiplier) ? v * multiplier : v;
    }
    default:
      return v;
  }
}

double LessLoan(double v, double dLoan) { return dLoan != 0.0 ? v - dLoan : v - v / 2; }

}  // namespace

int GetTradeUnit(CODE_TABLE* pCode) {
  if (pCode == nullptr) return 10;
  switch (MarketKind(pCode)) {
    case '4':
    case '6':
    case 'E':
    case 'S':
      return 1;
    case 'G': {
      const CString text = FieldText(TradingUnitText(pCode), kTradingUnitTextWidth, FieldTrim::Spaces);
      const int unit = std::atoi(text);
      return unit > 0 ? unit : 1;
    }
    default:
      break;
  }
  switch (TradingUnitClass(pCode)) {
    case '1': return 1;
    case '3': return 100;
    case '4': return 1000;
    default: return 10;
  }
}

double GetTradePrice(CODE_TABLE* pCode, double dPrice, double dQuantity, int bCredit, double dLoan) {
  const double v = dPrice * dQuantity;
  if (pCode == nullptr) return v;
  if (IsStockLike(MarketKind(pCode))) return bCredit ? LessLoan(v, dLoan) : v;
  return TimesMultiplier(pCode, v);
}

double GetPyungkaPrice(CODE_TABLE* pCode, double dCurrent, double dAverage, double dQuantity, int bCredit,
                       double dLoan, LPCSTR lpszOrderCode, LPCSTR lpszCreditCode) {
  const double v = (dCurrent - dAverage) * dQuantity;
  if (pCode == nullptr) return v;
  if (!IsStockLike(MarketKind(pCode))) return TimesMultiplier(pCode, v);
  const CString orderCode(lpszOrderCode ? lpszOrderCode : ""), creditCode(lpszCreditCode ? lpszCreditCode : "");
  if (orderCode.CompareNoCase("01") == 0 && creditCode.CompareNoCase("05") == 0) return (dAverage - dCurrent) * dQuantity;
  if (!bCredit) return v;
  return LessLoan(GetTradePrice(pCode, dCurrent, dQuantity, bCredit, dLoan), dLoan);
}

int GetCategory(CString strCode, char& cMarketKind) {
  const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(strCode, 1);
  if (pCode != nullptr) {
    cMarketKind = MarketKind(pCode);
    return 1;
  }
  ScreenMsgBox(0, IDS_ENTER_SYMBOL_CODE, nullptr, MB_ICONSTOP | MB_TOPMOST);
  return 0;
}

namespace {

bool OrderClassAllows(const CODE_TABLE* pCode) { return OrderClass(pCode) == '1' || OrderClass(pCode) == '3'; }

// The looked-up form: kinds '8' and '9' are not accepted.
int LookedUpIOCFOK(const CODE_TABLE* pCode) {
  if (pCode == nullptr) return 0;
  const char kind = MarketKind(pCode);
  return kind == '1' || (kind == '2' && OrderClassAllows(pCode)) ? 1 : 0;
}

CString CodeField(const char* lpszCode) { return lpszCode ? FieldText(lpszCode, 31, FieldTrim::TrailingSpaces) : CString(); }

CString NameAndShortCode(CODE_TABLE* pCode) {
  return FieldText(pCode->szName, sizeof pCode->szName, FieldTrim::TrailingSpaces) + " (" +
         CCodeTableMan::GetDisplayShorCodeString(pCode) + ")";
}

}  // namespace

int IsIOCFOKJong(CODE_TABLE* pCode) {
  if (pCode == nullptr) return 0;
  const char kind = MarketKind(pCode);
  if (kind == '1' || kind == '8') return 1;
  return (kind == '2' || kind == '9') && OrderClassAllows(pCode) ? 1 : 0;
}

int IsIOCFOKJong(char* lpszCode) { return LookedUpIOCFOK(CCodeTableMan::GetCodeRecord(CodeField(lpszCode), 1)); }

int IsIOCFOKJongByShortCode(char* lpszShortCode) {
  return LookedUpIOCFOK(CCodeTableMan::GetCodeRecordByString(CodeField(lpszShortCode)));
}

CString GetJongmokName_Code(char* lpszCode) {
  if (lpszCode == nullptr) return CString();
  const CString code(lpszCode, static_cast<int>(strnlen(lpszCode, 31)));
  CString key = code;
  key.TrimRight(' ');
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(key, 1);
  return pCode ? NameAndShortCode(pCode) : code;
}

CString GetJongmokName_CodeByShortCode(char* lpszShortCode) {
  const CString code = CodeField(lpszShortCode);
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecordByString(code);
  return pCode ? NameAndShortCode(pCode) : code;
}
