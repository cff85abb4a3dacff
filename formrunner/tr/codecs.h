// The field codecs of the TR layer (inside formrunner).
#pragma once
#include "formrunner/tr.h"

namespace formrunner {

// Converter kinds chosen by SetConverter.
constexpr BYTE kConvertNone = 0;
constexpr BYTE kConvertBigEndian = 1;
constexpr BYTE kConvertLittleEndian = 2;
constexpr BYTE kConvertRealtime = 3;

// A decoded number as the field shows it (price rule with a symbol, real-time volume and
// money rules, else Unit and Decimal).
CString FormatNumber(double value, const TR_ITEM& field, const CODE_PARAM* pSymbol, bool bRealtime);
// The text of a field's nSize bytes at pAt.
CString DecodeBytes(const TR_ITEM& field, const BYTE* pAt, const CODE_PARAM* pSymbol, bool bBigEndian, bool bRealtime);
// Writes a request text into the field's nSize bytes at pAt (filled with spaces before);
// false when a decimal text does not fit its field (nothing is written then).
bool EncodeText(const TR_ITEM& field, const CString& strText, BYTE* pAt, bool bBigEndian);

}  // namespace formrunner
