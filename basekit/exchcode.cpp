// Symbol keys and the exchange tests of order screens.
#include <cstring>

#include "kitimpl.h"

using basekit_detail::CharSize;

namespace {

// Where the symbol master's instrument record (CODE_TABLE, packed) keeps the two fields
// read here.
constexpr size_t kRecordExchangeOffset = 62;  // char[9]
constexpr size_t kRecordExchangeLength = 9;
constexpr size_t kRecordKindOffset = 420;     // the instrument kind

// Whole characters of text that fit width bytes, then blanks up to width.
void PutField(char* out, const char* text, size_t width) {
  // Blanks go in first, so null or short text leaves the rest of the field blank.
  std::memset(out, ' ', width);
  if (text == nullptr) return;
  const char* end = text + std::strlen(text);
  size_t used = 0;
  for (const char* p = text; p < end;) {
    const size_t n = CharSize(p, end);
    // A character that does not fit whole is left out: three two-byte characters in 5 bytes give
    // two and a blank.
    if (used + n > width) break;
    std::memcpy(out + used, p, n);
    used += n;
    p += n;
  }
}

// Takes exactly width bytes, so the caller must have checked that text is long enough.
CString FieldOf(const char* text, size_t width) {
  CString field(text, static_cast<int>(width));
  field.TrimRight(' ');
  return field;
}

CString Blankless(CString text) {
  text.Trim(' ');
  return text;
}

bool IsOneOf(const CString& exchange, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (exchange.CompareNoCase(names[i]) == 0) return true;
  return false;
}

}  // namespace

// The two fields must fill the key exactly, since the array starts uninitialised and becomes a
// string by its length, without a terminator. Any bCodeFirst but 1 puts the exchange first, and
// SeparateJongExchangeCode needs the same choice to read it back.
CString MergeJongExchangeCode(const char* lpszCode, const char* lpszExchange, int bCodeFirst) {
  char key[JONG_KEY_LENGTH];
  if (bCodeFirst == 1) {
    PutField(key, lpszCode, JONG_KEY_CODE_LENGTH);
    PutField(key + JONG_KEY_CODE_LENGTH, lpszExchange, JONG_KEY_EXCHANGE_LENGTH);
  } else {
    PutField(key, lpszExchange, JONG_KEY_EXCHANGE_LENGTH);
    PutField(key + JONG_KEY_EXCHANGE_LENGTH, lpszCode, JONG_KEY_CODE_LENGTH);
  }
  return CString(key, JONG_KEY_LENGTH);
}

BOOL SeparateJongExchangeCode(const char* lpszKey, CString& strCode, CString& strExchange, int bCodeFirst) {
  // Cleared before the key is read, so both are empty on failure, and lpszKey must not point into
  // either of them.
  strCode.Empty();
  strExchange.Empty();
  if (lpszKey == nullptr || std::strlen(lpszKey) < JONG_KEY_LENGTH) return FALSE;
  if (bCodeFirst == 1) {
    strCode = FieldOf(lpszKey, JONG_KEY_CODE_LENGTH);
    strExchange = FieldOf(lpszKey + JONG_KEY_CODE_LENGTH, JONG_KEY_EXCHANGE_LENGTH);
  } else {
    strExchange = FieldOf(lpszKey, JONG_KEY_EXCHANGE_LENGTH);
    strCode = FieldOf(lpszKey + JONG_KEY_EXCHANGE_LENGTH, JONG_KEY_CODE_LENGTH);
  }
  // A blank code fails the call; a blank exchange does not.
  return !strCode.IsEmpty();
}

BOOL IsShanghaiType(const char* lpszExchange) {
  if (lpszExchange == nullptr) return FALSE;
  const CString exchange = Blankless(lpszExchange);
  return exchange == "SHFE" || exchange == "INE";
}

BOOL IsAbleModifyOrderItem(CString strExchange) {
  static const char* const kNoModify[] = {"SSE_", "SZSE"};
  const CString exchange = Blankless(strExchange);
  // A blank exchange gives FALSE, and case is ignored.
  return !exchange.IsEmpty() && !IsOneOf(exchange, kNoModify, 2);
}

BOOL IsAbleUpDownPrice(CString strExchange, void* pSymbol) {
  static const char* const kStepping[] = {"SSE_", "SZSE", "XSTC", "HSTC", "XJKT"};
  CString exchange = strExchange;
  // When a record is given, its exchange replaces the argument, even if blank; the record must
  // reach at least to the byte at kRecordKindOffset.
  if (pSymbol != nullptr) {
    const char* record = static_cast<const char*>(pSymbol);
    const char* field = record + kRecordExchangeOffset;
    // The field has no terminator when all its bytes are used.
    const size_t length = strnlen(field, kRecordExchangeLength);
    exchange = CString(field, static_cast<int>(length));
    const char kind = record[kRecordKindOffset];
    if (Blankless(exchange).IsEmpty() && (kind == 'L' || kind == '5')) return FALSE;
  }
  exchange = Blankless(exchange);
  // A blank exchange gives TRUE here, save for the two kinds sent back above.
  return exchange.IsEmpty() || IsOneOf(exchange, kStepping, 5);
}

BOOL IsSameOrderNo(char* lpszA, UINT nLengthA, char* lpszB, UINT nLengthB) {
  // The numbers LeadingNumber returns are compared, not the text; the fields need no terminator,
  // and null is read as empty.
  auto value = [](const char* text, UINT length) {
    const CString field = text ? CString(text, static_cast<int>(strnlen(text, length))) : CString();
    return basekit_detail::LeadingNumber(field);
  };
  return value(lpszA, nLengthA) == value(lpszB, nLengthB);
}
