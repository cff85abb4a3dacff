// Text built-ins: parts of texts, searching, case, numbers to and from texts (in the C
// locale), blanks, line breaks and the eight-digit date text. Lengths and positions count
// bytes; positions given to and returned by formulas start at 1.
#include <cctype>
#include <charconv>
#include <cstdio>

#include "runtime/builtins/callframe.h"

namespace builtins {

namespace {

// A count argument: truncated, NaN and negative counting 0.
inline size_t CountOf(double x) {
  int32_t n = ToInt(x);
  return n == INT32_MIN || n < 0 ? 0 : size_t(n);
}

// Changes the ASCII letters only; the bytes of a GB18030 character (a lead byte 0x81..0xFE,
// then one trail byte, or three more when the second is a digit) are passed over whole.
void ChangeCase(MachineEval* e, bool upper) {
  const char* text = PopText(e);
  size_t length = strlen(text);
  // The result is built in the next temporary through the scratch copy.
  PushText(e, text, length);
  StringItem* item = e->temps[-1];
  if (size_t(item->length) != length || !item->text)
    return;
  auto* p = reinterpret_cast<unsigned char*>(item->text);
  for (size_t i = 0; i < length;) {
    unsigned char c = p[i];
    if (c >= 0x81 && c <= 0xFE) {
      bool four = i + 1 < length && p[i + 1] >= 0x30 && p[i + 1] <= 0x39;
      i += four ? 4 : 2;
      continue;
    }
    if (upper && c >= 'a' && c <= 'z')
      p[i] = static_cast<unsigned char>(c - 'a' + 'A');
    else if (!upper && c >= 'A' && c <= 'Z')
      p[i] = static_cast<unsigned char>(c - 'A' + 'a');
    ++i;
  }
}

}  // namespace

BUILTIN_HANDLER(TextLeft) {
  size_t count = CountOf(PopNum(eval));
  const char* text = PopText(eval);
  size_t length = strlen(text);
  PushText(eval, text, count < length ? count : length);
}

BUILTIN_HANDLER(TextRight) {
  size_t count = CountOf(PopNum(eval));
  const char* text = PopText(eval);
  size_t length = strlen(text);
  size_t take = count < length ? count : length;
  PushText(eval, text + length - take, take);
}

BUILTIN_HANDLER(TextMid) {
  size_t count = CountOf(PopNum(eval));
  size_t first = CountOf(PopNum(eval) - 1);
  const char* text = PopText(eval);
  size_t length = strlen(text);
  if (length == 0) {
    PushText(eval, "", 0);
    return;
  }
  size_t begin = first < length - 1 ? first : length - 1;
  size_t take = count < length ? count : length;
  if (take > length - begin)
    take = length - begin;
  PushText(eval, text + begin, take);
}

BUILTIN_HANDLER(TextIn) {
  const char* part = PopText(eval);
  const char* text = PopText(eval);
  const char* found = strstr(text, part);
  PushNum(eval, found ? double(found - text + 1) : 0.0);
}

BUILTIN_HANDLER(TextLength) { PushNum(eval, double(strlen(PopText(eval)))); }
BUILTIN_HANDLER(TextUpper) { ChangeCase(eval, true); }
BUILTIN_HANDLER(TextLower) { ChangeCase(eval, false); }

BUILTIN_HANDLER(TextToNum) {
  const char* text = PopText(eval);
  while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
    ++text;
  if (*text == '+' && text[1] != '-')
    ++text;
  double value = 0;
  auto parsed = std::from_chars(text, text + strlen(text), value);
  PushNum(eval, parsed.ec == std::errc() ? value : 0.0);
}

BUILTIN_HANDLER(TextFromNum) {
  size_t decimals = CountOf(PopNum(eval));
  double value = PopNum(eval);
  // Beyond 1,074 decimals a double's expansion is exact and only zeros follow, so the first
  // 1,023 bytes of the text are those of the bounded formatting.
  int precision = decimals > 1100 ? 1100 : int(decimals);
  char buffer[2048];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                               precision);
  size_t length = written.ec == std::errc() ? size_t(written.ptr - buffer) : 0;
  PushText(eval, buffer, length > 1023 ? 1023 : length);
}

BUILTIN_HANDLER(TextSpaces) {
  size_t count = CountOf(PopNum(eval));
  char blanks[1023];
  if (count > sizeof blanks)
    count = sizeof blanks;
  memset(blanks, ' ', count);
  PushText(eval, blanks, count);
}

BUILTIN_HANDLER(TextNewLine) { PushText(eval, "\r\n", 2); }

BUILTIN_HANDLER(TextDate) {
  double y = PopNum(eval), m = PopNum(eval), d = PopNum(eval);
  int32_t year = 0, month = 0, day = 0;
  if (!std::isnan(y) && !std::isnan(m) && !std::isnan(d)) {
    year = ToInt(y);
    month = ToInt(m);
    day = ToInt(d);
  }
  if (year < 0 || year > 9999)
    year = 0;
  if (month < 0 || month > 12)
    month = 0;
  if (day < 0 || day > 31)
    day = 0;
  char text[16];
  snprintf(text, sizeof text, "%04d%02d%02d", int(year), int(month), int(day));
  PushText(eval, text, 8);
}

}  // namespace builtins
