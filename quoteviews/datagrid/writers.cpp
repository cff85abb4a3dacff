// The data grid base's field writers.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "quoteviews/datagrid.h"

namespace {

constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr UINT kUnitWords = 61156;
constexpr UINT kCurrencyText = 61037;

double Scale(double x, int decimals) {
  for (int i = 0; i < decimals; ++i) x /= 10.0;
  return x;
}

// The last n decimal digits of v, zero-padded.
CString Digits(unsigned long long v, int n) {
  char buf[24];
  for (int i = n - 1; i >= 0; --i, v /= 10) buf[i] = static_cast<char>('0' + v % 10);
  buf[n] = '\0';
  return buf;
}

double Ratio(LONG price, LONG change) {
  if (price == change) return 0;
  return std::fabs(static_cast<double>(change)) / std::fabs(static_cast<double>(price) - change) * 100.0;
}

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

COLORREF CDataInfoBaseGrid::ColourBySign(double dValue) const {
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  return dValue > 0 ? k.clrTextUp : dValue < 0 ? k.clrTextDown : k.clrTextSteady;
}

COLORREF CDataInfoBaseGrid::ColourByMark(LONG lMark) const {
  if (lMark >= '0' && lMark <= '9') lMark -= '0';
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  if (lMark == 1 || lMark == 2) return k.clrTextUp;
  if (lMark == 4 || lMark == 5) return k.clrTextDown;
  return k.clrTextSteady;
}

void CDataInfoBaseGrid::PutCell(int col, LONG row, const CString& strText, short nAlign, const COLORREF* pColour) {
  QuickSetText(col, row, strText);
  QuickSetAlignment(col, row, nAlign);
  if (pColour != nullptr) QuickSetTextColor(col, row, *pColour);
}

void CDataInfoBaseGrid::WritePrice(int col, LONG row, LONG lValue, LONG lSign, LONG lPower) {
  const int d = lPower == -1 ? m_nDecimals : static_cast<int>(lPower);
  const COLORREF c = ColourBySign(lSign);
  PutCell(col, row, ConvertDoubleToString(Scale(lValue, d), d, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteTime(int col, LONG row, ULONG ulTime) {
  const CString t = Digits(ulTime, 10);
  PutCell(col, row, t.Mid(0, 2) + ":" + t.Mid(2, 2) + ":" + t.Mid(4, 2), kCentre, nullptr);
}

void CDataInfoBaseGrid::WriteDate(int col, LONG row, LONG lDate, int bLongYear) {
  const CString t = Digits(static_cast<unsigned long long>(lDate < 0 ? -static_cast<long long>(lDate) : lDate), 8);
  const CString year = bLongYear ? t.Mid(0, 4) : t.Mid(2, 2);
  PutCell(col, row, year + "/" + t.Mid(4, 2) + "/" + t.Mid(6, 2), kRight, nullptr);
}

void CDataInfoBaseGrid::WriteMonthDay(int col, LONG row, LONG lDate) {
  const CString t = Digits(static_cast<unsigned long long>(lDate < 0 ? -static_cast<long long>(lDate) : lDate), 8);
  PutCell(col, row, t.Mid(4, 2) + "/" + t.Mid(6, 2), kCentre, nullptr);
}

void CDataInfoBaseGrid::WriteDebi(int col, LONG row, LONG lChange) {
  const COLORREF c = ColourBySign(lChange);
  PutCell(col, row, ConvertDoubleToString(Scale(std::labs(lChange), m_nDecimals), m_nDecimals, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteDebiNMark(int col, LONG row, LONG lChange, LONG lMark, LONG lPower) {
  const int d = lPower == -1 ? m_nDecimals : static_cast<int>(lPower);
  const COLORREF c = ColourByMark(lMark);
  PutCell(col, row, ConvertDoubleToString(Scale(std::labs(lChange), d), d, 1), kRight, &c);
  DungrakMarkSetting(col, static_cast<int>(row), static_cast<int>(lMark >= '0' ? lMark - '0' : lMark));
}

void CDataInfoBaseGrid::WriteDungrakRatio(int col, LONG row, LONG lPrice, LONG lChange, int bWithUnit) {
  const double ratio = Ratio(lPrice, lChange);
  const COLORREF c = ratio == 0 ? TIV_AFX_DATA::GetData().clrTextSteady : ColourBySign(lChange);
  PutCell(col, row, bWithUnit ? GetStringUint(ratio, STRUNIT_PERCENT, 1) : ConvertDoubleToString(ratio, 2, 1), kRight,
          &c);
}

void CDataInfoBaseGrid::WritePrevRatio(int col, LONG row, LONG lValue, LONG lPrev) {
  const double x = lPrev == 0 ? static_cast<double>(lValue) : lValue * 100.0 / lPrev;
  const COLORREF c = lPrev < lValue ? ColourBySign(1) : lValue < lPrev ? ColourBySign(-1) : ColourBySign(0);
  PutCell(col, row, GetStringUint(x, STRUNIT_PERCENT, 1), kRight, &c);
}

void CDataInfoBaseGrid::WritePrevValueRatio(int col, LONG row, ULONG ulValue, ULONG ulPrev) {
  const double x = ulPrev == 0 ? static_cast<double>(ulValue) : ulValue * 100.0 / ulPrev;
  const COLORREF c = ulPrev < ulValue ? ColourBySign(1) : ulValue < ulPrev ? ColourBySign(-1) : ColourBySign(0);
  PutCell(col, row, GetStringUint(x, STRUNIT_PERCENT, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteAllDebi(int col, LONG row, LONG lPrice, LONG lChange, LONG lMark) {
  const CString change = ConvertDoubleToString(Scale(std::labs(lChange), m_nDecimals), m_nDecimals, 1);
  const COLORREF c = ColourByMark(lMark);
  PutCell(col, row, change + ConvDoubleToPercentString(Ratio(lPrice, lChange), 2, 2), kRight, &c);
  DungrakMarkSetting(col, static_cast<int>(row), static_cast<int>(lMark >= '0' ? lMark - '0' : lMark));
}

void CDataInfoBaseGrid::WriteChegVol(int col, LONG row, LONG lVolume, char cSide) {
  const COLORREF c = ColourBySign(cSide == '1' ? 1 : -1);
  PutCell(col, row, ConvertDoubleToString(lVolume, 0, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteManVol(int col, LONG row, ULONG ulVolume) {
  const COLORREF c = TIV_AFX_DATA::GetData().clrTextSteady;
  const STRING_UNIT unit = ulVolume < 100000000UL ? STRUNIT_THOUSAND : STRUNIT_MILLION;
  PutCell(col, row, GetStringUint(static_cast<double>(ulVolume), unit, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteVol(int col, LONG row, ULONG ulVolume) {
  PutCell(col, row, ConvertDoubleToString(static_cast<double>(ulVolume), 0, 1), kRight, nullptr);
}

void CDataInfoBaseGrid::WriteTotalPrice(int col, LONG row, LONG lVolume, LONG lPrice) {
  const double x = static_cast<double>(lVolume) * lPrice / 1000000.0;
  PutCell(col, row, ConvertDoubleToString(x, 0, 1) + GetExtractSubString(kUnitWords, 0, '|'), kRight, nullptr);
}

void CDataInfoBaseGrid::WriteMoney(int col, LONG row, double dAmount, bool bWithCurrency) {
  const double x = dAmount * 1000.0;
  const STRING_UNIT unit = x >= 1e10 ? STRUNIT_HUNDRED_MILLION : x >= 1e8 ? STRUNIT_MILLION : STRUNIT_THOUSAND;
  CString text = GetStringUint(x, unit, 1);
  if (bWithCurrency) text += Text(kCurrencyText);
  PutCell(col, row, text, kRight, nullptr);
}

void CDataInfoBaseGrid::WriteUCKMoney(int col, LONG row, double dAmount, int bWithCurrency) {
  const CString text = bWithCurrency ? GetStringUint(dAmount, STRUNIT_HUNDRED_MILLION, 1) + Text(kCurrencyText)
                                     : ConvertDoubleToString(dAmount / 100000000.0, 0, 1);
  PutCell(col, row, text, kRight, nullptr);
}

void CDataInfoBaseGrid::WriteDotValue(int col, LONG row, double dValue, int nDecimals, LONG lSign) {
  const COLORREF c = ColourBySign(lSign);
  PutCell(col, row, ConvertDoubleToString(dValue, nDecimals, 1), kRight, &c);
}

void CDataInfoBaseGrid::WriteViewRatio(int col, LONG row, double dValue, int bAsPercent) {
  PutCell(col, row, bAsPercent ? GetStringUint(dValue, STRUNIT_PERCENT, 1) : ConvertDoubleToString(dValue, 2, 1),
          kRight, nullptr);
}

void CDataInfoBaseGrid::WriteCHUNVALUE(int col, LONG row, LONG lValue) {
  PutCell(col, row, GetStringUint(lValue * 100.0, STRUNIT_THOUSAND, 1), kRight, nullptr);
}

void CDataInfoBaseGrid::WriteJuValue(int col, LONG row, LONG lValue) {
  PutCell(col, row, GetStringUint(static_cast<double>(lValue), STRUNIT_SHARE, 1), kRight, nullptr);
}

void CDataInfoBaseGrid::WritePrice(int col, LONG row, char* lpszText, int nLength, char cMark,
                                   CString strPrevious) {
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  if (nLength <= 0 || lpszText == nullptr || lpszText[0] == 'F') {
    PutCell(col, row, "-", kRight, &k.clrTextSteady);
    return;
  }
  if (cMark == 0) {
    CString now(lpszText, nLength);
    now.Trim();
    CString prev = strPrevious;
    prev.Trim();
    if (prev.IsEmpty() || now == prev)
      cMark = '3';
    else
      cMark = std::atof(ReConvComma(now)) > std::atof(ReConvComma(prev)) ? '1' : '4';
  }
  const COLORREF c = ColourByMark(cMark);
  PutCell(col, row, ConvComma(lpszText, nLength, 0), kRight, &c);
}

CString CDataInfoBaseGrid::ConvDoubleToPercentString(double dValue, int nWidth, int nDecimals) {
  // Bounds that keep the scaled value and the text within their types.
  const int d = nDecimals > 0 ? (nDecimals < 9 ? nDecimals : 9) : 0;
  const int width = nWidth > 0 ? (nWidth < 20 ? nWidth : 20) : 0;
  long long unit = 1;
  for (int i = 0; i < d; ++i) unit *= 10;
  const double scaled = dValue * static_cast<double>(unit);
  const long long r = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  const long long whole = r / unit;
  const long long frac = (r < 0 ? -r : r) % unit;
  char buf[64];
  if (d > 0)
    std::snprintf(buf, sizeof buf, "%*lld.%0*lld", width, whole, d, frac);
  else
    std::snprintf(buf, sizeof buf, "%lld", whole);
  CString text = buf;
  if (r < 0 && whole == 0) text = "-" + text;
  return " (" + text + "%)";
}
