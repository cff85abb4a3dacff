/*
 * Turns raw field text into display text: grouped numbers, dates, times, unsigned values and code
 * names. The converters share one signature, in which nValue is a second channel: the number, date
 * and time forms set it to 0, ConvABS ignores it, and ConvCode reads a record address from it.
 */
#include "formparts/convert.h"

#include <string>

#include "basekit/convert.h"
#include "symboltable/symboltable.h"

namespace formparts {

namespace {

// The characters [from, from + count) of the text.
std::string Cut(const CString& text, int from, int count) {
  return std::string(static_cast<const char*>(text) + from, static_cast<size_t>(count));
}

}  // namespace

CString CConvData::ConvComma(CString strText, LONG_PTR& nValue) {
  nValue = 0;
  const std::string text(static_cast<const char*>(strText), static_cast<size_t>(strText.GetLength()));
  // Without a dot, substr(0, npos) takes the whole text as the integer part.
  const size_t dot = text.rfind('.');
  std::string integer = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot);
  std::string out;
  if (!integer.empty() && (integer[0] == '-' || integer[0] == '+')) {
    if (integer[0] == '-') out += '-';
    integer.erase(0, 1);
  }
  out.reserve(out.size() + integer.size() + integer.size() / 3 + fraction.size());
  // The leading group takes the digits left over from groups of three. For "-1234567.5" the sign
  // is set aside, head is 1, and the groups 1, 234 and 567 give "-1,234,567.5". A plus sign is
  // dropped.
  const size_t head = integer.size() % 3;
  out.append(integer, 0, head);
  for (size_t i = head; i < integer.size(); i += 3) {
    // With "123456" head is 0, and this test prevents a comma in front of the first group.
    if (i > 0) out += ',';
    out.append(integer, i, 3);
  }
  out += fraction;
  return CString(out.c_str(), static_cast<int>(out.size()));
}

CString CConvData::ConvDate1(CString strText, LONG_PTR& nValue) {
  nValue = 0;
  // The length must be exactly 8, as Cut does no bounds check: "20240315" becomes "2024/03/15".
  if (strText.GetLength() != 8) return CString();
  return CString((Cut(strText, 0, 4) + '/' + Cut(strText, 4, 2) + '/' + Cut(strText, 6, 2)).c_str());
}

CString CConvData::ConvDate2(CString strText, LONG_PTR& nValue) {
  nValue = 0;
  if (strText.GetLength() != 8) return CString();
  return CString((Cut(strText, 4, 2) + '/' + Cut(strText, 6, 2)).c_str());
}

CString CConvData::ConvTime1(CString strText, LONG_PTR& nValue) {
  nValue = 0;
  // Text beyond the fourth character is ignored, so "093015" gives "09:30".
  if (strText.GetLength() < 4) return CString();
  return CString((Cut(strText, 0, 2) + ':' + Cut(strText, 2, 2)).c_str());
}

CString CConvData::ConvTime2(CString strText, LONG_PTR& nValue) {
  nValue = 0;
  if (strText.GetLength() < 6) return CString();
  return CString((Cut(strText, 0, 2) + ':' + Cut(strText, 2, 2) + ':' + Cut(strText, 4, 2)).c_str());
}

CString CConvData::ConvABS(CString strText, LONG_PTR&) {
  // Removes one leading sign at most.
  if (!strText.IsEmpty() && (strText[0] == '+' || strText[0] == '-')) return strText.Mid(1);
  return strText;
}

CString CConvData::ConvCode(CString strText, LONG_PTR& nValue) {
  if (nValue == 0) return strText;
  // nValue must hold the address of a live CODE_TABLE; 0 means no record, and the text comes back
  // unchanged.
  const auto* record = reinterpret_cast<const CODE_TABLE*>(nValue);
  return FieldText(record->szName, static_cast<int>(sizeof(record->szName)), FieldTrim::TrailingSpaces);
}

}  // namespace formparts
