// Compiling input values: the text of one input through the expression parser of its dialect.
#include "formulacore/inputs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formulacore/catalogue.h"

void InitInputParseContext(InputParseContext* context, ErrorInfoList* messages) {
  memset(context, 0, sizeof *context);
  context->messages = messages;
}

void FreeInputParseContext(InputParseContext* context) {
  FreeScanBuffers(&context->lex);
  free(context->text);
  FreePtrList(&context->values);
  FreePtrList(&context->nodes);
  FreeBlockList(&context->strings);
  FreeStringPool(&context->pool);
  FreeCodeList(&context->output);
  ErrorInfoList* messages = context->messages;
  memset(context, 0, sizeof *context);
  context->messages = messages;
}

void ResetInputEvaluation(InputParseContext* context) {
  context->output.length = 0;
  context->pool.used = 0;
  if (context->pool.data)
    memset(context->pool.data, 0, size_t(context->pool.capacity));
  memset(context->dataUsage, 0, sizeof context->dataUsage);
  context->tempSeriesCounter = 0;
  context->crossCounter = 0;
  context->guardCounter = 0;
  context->pendingSeriesCalls = 0;
  context->conditionalDepth = 0;
}

namespace {

int LibraryError(InputParseContext* context) {
  int error = errno ? errno : ENOMEM;
  AddErrorInfo(context->messages, 0, GetLangMessage(137), strerror(error), error);
  return errno = error;
}

// The records of one call go; the lists keep their slots for the next call.
void ReleaseCall(InputParseContext* context) {
  FreePtrListItems(&context->values);
  FreePtrListItems(&context->nodes);
  FreeBlockListItems(&context->strings);
}

}  // namespace

int CompileInputDefault(InputParseContext* context, char selector, uint8_t mode,
                        uint32_t typeFlags, const char* text) {
  bool q = DialectOfSelector(selector) == DialectQ;
  if (!text || !*text) {
    AddErrorInfo(context->messages, 0, "%s", GetLangMessage(144));
    return errno = EINVAL;
  }
  int32_t length = int32_t(strlen(text));
  if (context->textCapacity < length + 2) {
    char* copy = static_cast<char*>(realloc(context->text, size_t(length) + 2));
    if (!copy)
      return LibraryError(context);
    context->text = copy;
    context->textCapacity = length + 2;
  }
  memcpy(context->text, text, size_t(length));
  context->text[length] = context->text[length + 1] = '\0';
  switch (typeFlags & 0x1F) {
    case 2: context->expectedType = 'B'; break;
    case 4: context->expectedType = 'N'; break;
    case 8: context->expectedType = 'S'; break;
    default:
      AddErrorInfo(context->messages, 0, "%s", GetLangMessage(132));
      return errno = EINVAL;
  }
  context->mode = mode;
  context->actionFlags = 0;
  context->conditionalDepth = 0;
  context->pendingSeriesCalls = 0;
  // The scanner's buffer stack stays with the context between calls.
  PtrList buffers = context->lex.buffers;
  InitLexState(&context->lex, context->messages, &context->strings, &context->values);
  context->lex.buffers = buffers;
  ScanBuffer* previous = CurrentScanBuffer(&context->lex);
  ScanBuffer* buffer = ScanBytes(&context->lex, context->text, length + 1);
  if (!buffer) {
    ReleaseCall(context);
    return LibraryError(context);
  }
  int32_t emitted = context->output.length;
  int result = q ? ParseQInput(0, context) : ParseOtherInput(0, context);
  // A text the parser abandoned leaves no code, even when its top rule had already run.
  if (result != 0)
    context->output.length = emitted;
  if (context->messages->errors > 0)
    result = 9;
  DeleteScanBuffer(&context->lex, buffer);
  if (previous)
    SwitchToScanBuffer(&context->lex, previous);
  ReleaseCall(context);
  return result;
}
