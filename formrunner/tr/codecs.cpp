// Field codecs: request texts into packet bytes and reply bytes into texts, with the number
// formatting of prices, volumes and money.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formparts/dataunits.h"
#include "formrunner/tr.h"
#include "tr/codecs.h"

using formparts::CDataCTRLMan;

namespace formrunner {

namespace {

double Power10(int n) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  return n >= 0 && n <= 10 ? kPowers[n] : std::pow(10.0, n);
}

int Digits(int n) { return n < 0 ? 0 : (n > 20 ? 20 : n); }

CString Fixed(double value, int nDigits) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", Digits(nDigits), value);
  if (length >= 0 && length < static_cast<int>(sizeof text)) return CString(text, length);
  CString wide;  // a number too large for the buffer
  wide.Format("%.*f", Digits(nDigits), value);
  return wide;
}

bool IsBlank(BYTE c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Size bytes as text: cut at the first zero byte, white space trimmed at both ends.
CString FieldText(const BYTE* pAt, int nSize) {
  int end = 0;
  while (end < nSize && pAt[end] != 0) ++end;
  int begin = 0;
  while (begin < end && IsBlank(pAt[begin])) ++begin;
  while (end > begin && IsBlank(pAt[end - 1])) --end;
  return CString(reinterpret_cast<const char*>(pAt + begin), end - begin);
}

uint32_t ReadUnsigned(const BYTE* pAt, int nBytes, bool bBigEndian) {
  BYTE bytes[4] = {0, 0, 0, 0};
  const int n = nBytes < 4 ? nBytes : 4;
  if (n > 0) std::memcpy(bytes, pAt, static_cast<size_t>(n));
  if (bBigEndian)
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

uint16_t ReadShort(const BYTE* pAt, int nBytes, bool bBigEndian) {
  BYTE bytes[2] = {0, 0};
  const int n = nBytes < 2 ? nBytes : 2;
  if (n > 0) std::memcpy(bytes, pAt, static_cast<size_t>(n));
  return bBigEndian ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1])
                    : static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void PutBytes(BYTE* pAt, int nSize, const BYTE* pBytes, int nBytes) {
  const int n = nSize < nBytes ? nSize : nBytes;
  if (n > 0) std::memcpy(pAt, pBytes, static_cast<size_t>(n));
}

}  // namespace

CString FormatNumber(double value, const TR_ITEM& field, const CODE_PARAM* pSymbol, bool bRealtime) {
  if (pSymbol != nullptr && CDataCTRLMan::IsPriceUnit(field.wPerUnit)) {
    const int exponent = pSymbol->nPriceExponent;
    const double scaled = exponent >= 0 ? value / Power10(exponent) : value * Power10(-exponent);
    return Fixed(scaled, pSymbol->nPriceDecimals);
  }
  if (bRealtime && pSymbol != nullptr) {
    if (CDataCTRLMan::IsVolUnit(field.wPerUnit)) return Fixed(value * Power10(pSymbol->nVolumeExponent), 0);
    if (CDataCTRLMan::IsMoneyUnit(field.wPerUnit)) return Fixed(value * Power10(pSymbol->nMoneyExponent), 0);
    if (CDataCTRLMan::IsMoneyUnitT(field.wPerUnit)) return Fixed(value * Power10(pSymbol->nMoney2Exponent), 0);
  }
  const double scaled = field.nUnit >= 0 ? value * Power10(field.nUnit) : value / Power10(-field.nUnit);
  return Fixed(scaled, field.nDecimal);
}

CString DecodeBytes(const TR_ITEM& field, const BYTE* pAt, const CODE_PARAM* pSymbol, bool bBigEndian, bool bRealtime) {
  const int size = field.nSize;
  switch (field.wType) {
    case 1:
    case 8:
      return FieldText(pAt, size);
    case 2:
      return FormatNumber(static_cast<int32_t>(ReadUnsigned(pAt, size, bBigEndian && !bRealtime)), field, pSymbol,
                          bRealtime);
    case 3:
      return FormatNumber(ReadUnsigned(pAt, size, bBigEndian && !bRealtime), field, pSymbol, bRealtime);
    case 4:
      if (bRealtime)
        return FormatNumber(static_cast<int16_t>(ReadUnsigned(pAt, size, false) & 0xFFFF), field, pSymbol, true);
      return FormatNumber(static_cast<int16_t>(ReadShort(pAt, size, bBigEndian)), field, pSymbol, false);
    case 5:
      if (bRealtime) return FormatNumber(ReadUnsigned(pAt, size, false) & 0xFFFF, field, pSymbol, true);
      return FormatNumber(ReadShort(pAt, size, bBigEndian), field, pSymbol, false);
    case 6:
    case 7:
      return FormatNumber(std::atof(FieldText(pAt, size)), field, pSymbol, bRealtime);
    case 9: {
      double value = 0.0;
      std::memcpy(&value, pAt, static_cast<size_t>(size < 8 ? size : 8));
      return FormatNumber(value, field, pSymbol, bRealtime);
    }
    default:
      return CString();
  }
}

bool EncodeText(const TR_ITEM& field, const CString& strText, BYTE* pAt, bool bBigEndian) {
  const int size = field.nSize;
  const char* text = strText.GetString();
  const int length = strText.GetLength();
  switch (field.wType) {
    case 1:
      PutBytes(pAt, size, reinterpret_cast<const BYTE*>(text), length);
      return true;
    case 8:
      std::memset(pAt, 0, static_cast<size_t>(size));
      PutBytes(pAt, size, reinterpret_cast<const BYTE*>(text), length);
      return true;
    case 2:
    case 3: {
      const uint32_t value = field.wType == 2 ? static_cast<uint32_t>(static_cast<int32_t>(std::atol(text)))
                                              : static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
      BYTE bytes[4];
      for (int i = 0; i < 4; ++i) {
        const int shift = bBigEndian ? 24 - 8 * i : 8 * i;
        bytes[i] = static_cast<BYTE>((value >> shift) & 0xFF);
      }
      PutBytes(pAt, size, bytes, 4);
      return true;
    }
    case 4:
    case 5: {
      const uint16_t value = static_cast<uint16_t>(std::atol(text) & 0xFFFF);
      BYTE bytes[4] = {0, 0, 0, 0};
      bytes[0] = static_cast<BYTE>(bBigEndian ? value >> 8 : value & 0xFF);
      bytes[1] = static_cast<BYTE>(bBigEndian ? value & 0xFF : value >> 8);
      PutBytes(pAt, size, bytes, 4);
      return true;
    }
    case 6:
    case 7: {
      const bool negative = std::strchr(text, '-') != nullptr;
      CString digits = strText;
      digits.Remove('-');
      const CString number = Fixed(std::atof(digits), field.nDecimal);
      if (number.GetLength() > size) return false;
      if (size <= 0) return true;
      std::memset(pAt, '0', static_cast<size_t>(size));
      pAt[0] = negative ? '-' : (field.wType == 6 ? '+' : '0');
      std::memcpy(pAt + size - number.GetLength(), number.GetString(), static_cast<size_t>(number.GetLength()));
      return true;
    }
    case 9: {
      const double value = std::atof(text);
      BYTE bytes[8];
      std::memcpy(bytes, &value, sizeof bytes);
      PutBytes(pAt, size, bytes, 8);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace formrunner
