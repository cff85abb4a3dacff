// Fuzz target: formula texts. The input's first byte picks the scanner (bits 0 and 1: the
// dialect Other or Q, statement or expression form) and the parser's context flags set
// before every token (bit 3 declaring, bit 4 call parenthesis, bit 5 order and data
// parentheses, bit 6 price string, bit 7 order price); bit 2 starts a second scan of the
// rest of the text in the middle of the first, as a nested compile does, and switches back.
// The rest is the text. Every token's place must lie inside the text and move forward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formulacore/messages.h"
#include "formulacore/records.h"
#include "formulacore/scanners.h"

namespace {

uint32_t FlagsOf(uint8_t head) {
  uint32_t flags = 0;
  if (head & 0x08)
    flags |= 0x03;
  if (head & 0x10)
    flags |= 0x08;
  if (head & 0x20)
    flags |= 0x10 | 0x20;
  if (head & 0x40)
    flags |= 0x40;
  if (head & 0x80)
    flags |= 0x80;
  return flags;
}

// Scans the active buffer to its end; `stopAfter` tokens at most when not negative.
void ScanText(FormulaScanner scanner, LexState* lex, uint32_t flags, int32_t length,
              int stopAfter) {
  int32_t lastOffset = -1;
  for (int32_t guard = 0; guard <= length + 1; ++guard) {
    if (stopAfter-- == 0)
      return;
    lex->flags |= flags;
    SemanticValue* value = nullptr;
    TokenLocation at = {};
    int code = ScanFormulaToken(scanner, &value, &at, lex);
    if (code == 0)
      return;
    if (!value || value->token != code || FormulaTokenName(scanner, code) == nullptr)
      abort();
    if (at.firstOffset <= lastOffset || at.lastOffset < at.firstOffset || at.lastOffset >= length ||
        at.lastLine < at.firstLine || at.firstLine < 1 || at.firstColumn < 1)
      abort();
    if (value->text && (value->textLength < 0 || value->textLength > length))
      abort();
    lastOffset = at.lastOffset;
  }
  abort();  // a token that takes no byte
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20))
    return 0;
  FormulaScanner scanner = FormulaScanner(data[0] & 3);
  uint32_t flags = FlagsOf(data[0]);
  const char* text = reinterpret_cast<const char*>(data + 1);
  int32_t length = int32_t(size - 1);

  ErrorInfoList messages = {};
  BlockList strings = {};
  PtrList values = {};
  LexState lex;
  InitLexState(&lex, &messages, &strings, &values);
  ScanBuffer* outer = ScanBytes(&lex, text, length);
  if (outer) {
    if (data[0] & 0x04) {
      ScanText(scanner, &lex, flags, length, 3);
      ScanBuffer* inner = ScanBytes(&lex, text + length / 2, length - length / 2);
      if (inner) {
        ScanText(FormulaScanner(scanner ^ 2), &lex, flags, length - length / 2, -1);
        DeleteScanBuffer(&lex, inner);
        SwitchToScanBuffer(&lex, outer);
      }
    }
    ScanText(scanner, &lex, flags, length, -1);
    DeleteScanBuffer(&lex, outer);
  }
  FreeScanBuffers(&lex);
  FreePtrList(&values);
  FreeBlockList(&strings);
  FreeErrorInfoList(&messages);
  return 0;
}
