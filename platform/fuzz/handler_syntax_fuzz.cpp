// Fuzz target: the script engine's handler-syntax scanner. The input is script text in UTF-16
// (pairs of bytes, low byte first); whatever it holds, the rewritten text keeps its length
// and its line breaks where they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/handler_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  std::u16string rewritten = text;
  platform::script::RewriteHandlerNames(rewritten);
  if (rewritten.size() != text.size()) std::abort();
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t a = text[i], b = rewritten[i];
    bool lineBreak = a == u'\n' || a == u'\r' || a == 0x2028 || a == 0x2029;
    if (lineBreak ? a != b : (b == u'\n' || b == u'\r' || b == 0x2028 || b == 0x2029)) std::abort();
  }
  return 0;
}
