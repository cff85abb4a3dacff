// The compile driver: one compile around the dialect's statement parser, the nested
// compiles of called user functions, and reading the written unit back into a code unit.
#include "formulacore/compiler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/functionsource.h"

namespace {

StatementParser g_parsers[kDialectCount] = {};

const int32_t kSystemPoolSize = 32 * 1024;
const int32_t kPoolSize = 4 * 1024;

void ReportSystemError(ErrorInfoList* list, int error) {
  if (list)
    AddErrorInfo(list, 0, GetLangMessage(137), strerror(error), error);
}

void CopyName(CompileContext* context, const char* name) {
  strncpy(context->name, name, sizeof context->name);
  context->name[kMaxFormulaName] = '\0';
}

// The source copy, followed by two NULs; message 137 and errno when it cannot be had.
int CopySource(CompileContext* context, const char* text) {
  size_t length = strlen(text);
  if (length > size_t(INT32_MAX) - 2) {
    ReportSystemError(context->messages, ENOMEM);
    return ENOMEM;
  }
  char* copy = static_cast<char*>(FcAlloc(length + 2));
  if (!copy) {
    int error = errno;
    ReportSystemError(context->messages, error);
    return error;
  }
  memcpy(copy, text, length);
  free(context->source);
  context->source = copy;
  context->sourceLength = int32_t(length);
  return 0;
}

uint32_t ReturnTypeBits(char returnType) {
  switch (returnType) {
    case kTypeBool: return 2;
    case kTypeNum: return 4;
    case kTypeStr: return 8;
    default: return 1;
  }
}

void ReleaseParse(ParseContext* parse) {
  FreeStringPool(&parse->pool);
  FreeCodeList(&parse->code1);
  FreeCodeList(&parse->code2);
  FreeCodeList(&parse->code3);
  FreeOrderRecords(&parse->orders);
  FreePtrList(&parse->symbols);
  FreePtrList(&parse->nodes);
  FreePtrList(&parse->values);
  FreePtrList(&parse->positions);
  FreeErrorInfoList(&parse->privateMessages);
  FreeBlockList(&parse->strings);
}

// The function's record and its name on the function stack; 0 or errno.
int EnterFunction(CompileContext* context, ParseContext* parse, int32_t* slot) {
  SymbolRecord* symbol = NewSymbolRecord(&parse->symbols);
  if (!symbol)
    return ENOMEM;
  symbol->name = AddStringCopy(context->name, &parse->strings);
  if (!symbol->name)
    return ENOMEM;
  symbol->nameLength = int32_t(strlen(symbol->name));
  symbol->kind = kSymbolFunction;
  symbol->typeFlags = ReturnTypeBits(context->returnType);
  parse->functionSymbol = symbol;
  if (context->functionStack && PushPtrListItemAt(context->functionStack, symbol->name, slot))
    return ENOMEM;
  return 0;
}

void FillParse(CompileContext* context, ParseContext* parse) {
  parse->references = context->references;
  parse->units = context->units;
  parse->output = context->output;
  parse->functionStack = context->functionStack;
  parse->mode = context->mode;
  parse->name = context->name;
  parse->returnType = context->returnType;
  parse->source = context->source;
  parse->messages = context->messages ? context->messages : &parse->privateMessages;
  parse->unitBuffer = &context->unitBuffer;
  parse->compile = context;
  parse->lex = &parse->lexState;
}

// A record holding its name and argument arrays in the same block.
UserFunctionRef* NewFunctionRef(PtrList* references, const CodeUnit* unit) {
  const char* name = unit->name ? unit->name : "";
  size_t nameSize = strlen(name) + 1;
  int32_t args = unit->inputCount;
  size_t size = sizeof(UserFunctionRef) + sizeof(int32_t) * 2 * size_t(args) + nameSize;
  UserFunctionRef* ref = static_cast<UserFunctionRef*>(FcNewObject(size));
  if (!ref)
    return nullptr;
  ref->argTypes = reinterpret_cast<int32_t*>(ref + 1);
  ref->argDimensions = ref->argTypes + args;
  ref->name = reinterpret_cast<char*>(ref->argDimensions + args);
  memcpy(ref->name, name, nameSize);
  ref->typeFlags = unit->typeFlags;
  ref->argCount = args;
  for (int32_t i = 0; i < args; ++i) {
    ref->argTypes[i] = int32_t(unit->inputs[i].typeFlags);
    ref->argDimensions[i] = unit->inputs[i].dimensionCount;
  }
  ref->dataCount = unit->dataCount;
  ref->unit = const_cast<CodeUnit*>(unit);
  if (PushPtrListItem(references, ref) != 0) {
    FcDeleteObject(ref);
    errno = ENOMEM;
    return nullptr;
  }
  return ref;
}

}  // namespace

void SetStatementParser(Dialect dialect, StatementParser parser) {
  if (dialect >= 0 && dialect < kDialectCount)
    g_parsers[dialect] = parser;
}

StatementParser GetStatementParser(Dialect dialect) {
  return dialect >= 0 && dialect < kDialectCount ? g_parsers[dialect] : nullptr;
}

void InitCompileContext(CompileContext* context) {
  memset(context, 0, sizeof *context);
  context->selector = kSelectorQ;
  context->mode = kModeFunction;
  context->returnType = kTypeNum;
  InitByteBuffer(&context->unitBuffer);
}

void FreeCompileBuffers(CompileContext* context) {
  free(context->source);
  context->source = nullptr;
  context->sourceLength = 0;
  FreeByteBuffer(&context->unitBuffer);
}

int CompileFormulaText(const char* name, char selector, const char* text,
                       CompileContext* context, uint8_t mode, char returnType) {
  if (!context || !name || !*name || !text || !*text)
    return errno = EINVAL;
  CopyName(context, name);
  context->selector = selector;
  context->mode = mode;
  context->returnType = returnType;
  int rc = CopySource(context, text);
  return rc ? rc : RunCompilePasses(context);
}

int LoadUserFunctionSource(const char* name, CompileContext* context) {
  if (!context || !name)
    return errno = EINVAL;
  CopyName(context, name);
  context->mode = kModeFunction;
  if (!context->functionSource || !*context->name)
    return errno = EINVAL;
  char selector = context->selector;
  char returnType = context->returnType;
  std::string body =
      context->functionSource->GetUserFunctionBody(context->name, &selector, &returnType);
  if (body.empty() || !body[0])
    return errno = EINVAL;
  context->selector = selector;
  context->returnType = returnType;
  return CopySource(context, body.c_str());
}

int RunCompilePasses(CompileContext* context) {
  ParseContext* parse = static_cast<ParseContext*>(FcAlloc(sizeof(ParseContext)));
  if (!parse) {
    ReportSystemError(context->messages, ENOMEM);
    return ENOMEM;
  }
  ErrorInfoList* messages = context->messages ? context->messages : &parse->privateMessages;
  LexState& lex = parse->lexState;
  InitLexState(&lex, messages, &parse->strings, &parse->values);
  context->unitBuffer.length = 0;

  int result = 0;
  StatementParser parser = GetStatementParser(DialectOfSelector(context->selector));
  ScanBuffer* previous = CurrentScanBuffer(&lex);
  ScanBuffer* buffer = nullptr;
  int32_t slot = -1;
  if (!parser) {
    result = ENOSYS;
  } else {
    errno = 0;
    buffer = ScanBytes(&lex, context->source, context->sourceLength + 1);
    if (!buffer) {
      result = errno ? errno : ENOMEM;
      if (previous)
        SwitchToScanBuffer(&lex, previous);
    }
  }
  if (result) {
    ReportSystemError(messages, result);
  } else {
    if (context->mode == kModeFunction)
      result = EnterFunction(context, parse, &slot);
    if (!result) {
      FillParse(context, parse);
      if (InitStringPool(&parse->pool, context->mode == kModeSystem ? kSystemPoolSize
                                                                    : kPoolSize) != 0)
        result = ENOMEM;
    }
    if (result) {
      ReportSystemError(messages, result);
    } else {
      errno = 0;
      int parsed = parser(0, parse);
      if (parsed != 0) {
        if (messages->errors > 0) {
          result = EBADF;
        } else {
          // A failure is never reported as success, even when errno says nothing.
          result = errno ? errno : EINVAL;
          ReportSystemError(messages, result);
        }
        if (messages->count >= 2)
          SortErrorInfoList(messages);
      }
    }
    DeleteScanBuffer(&lex, buffer);
    if (previous)
      SwitchToScanBuffer(&lex, previous);
    if (slot >= 0)
      context->functionStack->items[slot] = nullptr;
  }

  // A unit reaches the output only when its compile succeeded.
  if (!result && context->output && context->unitBuffer.length > 0) {
    result = AppendBytes(context->output, context->unitBuffer.data,
                         size_t(context->unitBuffer.length));
    if (result)
      ReportSystemError(messages, result);
  }
  FreeScanBuffers(&lex);
  ReleaseParse(parse);
  free(parse);
  if (result)
    errno = result;
  return result;
}

CodeUnit* BuildCodeUnit(CompileContext* context) {
  if (!context->units) {
    if (context->messages)
      AddErrorInfo(context->messages, 0, "%s", GetLangMessage(141));
    errno = EINVAL;
    return nullptr;
  }
  const ByteBuffer& buffer = context->unitBuffer;
  if (buffer.length < 4) {
    if (context->messages && context->messages->errors == 0)
      AddErrorInfo(context->messages, 0, "%s", GetLangMessage(142));
    errno = EINVAL;
    return nullptr;
  }
  const uint8_t* p = buffer.data;
  int32_t length = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                           uint32_t(p[3]) << 24);
  CodeUnit parsed = {};
  parsed.kind = 3;
  int rc = length >= 0 && length <= buffer.length - 4 ? ParseCodeUnit(length, p + 4, &parsed)
                                                       : EBADF;
  CodeUnit* unit = rc ? nullptr : NewCodeUnit(context->units);
  if (!unit) {
    rc = rc ? rc : ENOMEM;
    FreeCodeUnit(&parsed);
    ReportSystemError(context->messages, rc);
    errno = rc;
    return nullptr;
  }
  *unit = parsed;
  unit->kind = 3;
  context->codeUnit = unit;
  return unit;
}

UserFunctionRef* ResolveUserFunction(ParseContext* context, const char* name, int line,
                                     int column, uint8_t* recursion) {
  if (!name || !*name) {
    errno = 0;
    return nullptr;
  }
  if (PtrList* stack = context->functionStack)
    for (int32_t i = stack->count - 1; i >= 0; --i) {
      const char* open = static_cast<const char*>(stack->items[i]);
      if (open && SameFormulaName(open, INT32_MAX, name)) {
        if (recursion)
          *recursion = 1;
        errno = 0;
        return nullptr;
      }
    }
  if (PtrList* references = context->references)
    for (int32_t i = references->count - 1; i >= 0; --i) {
      UserFunctionRef* ref = static_cast<UserFunctionRef*>(references->items[i]);
      if (ref && ref->name && SameFormulaName(ref->name, INT32_MAX, name))
        return ref;
    }
  CompileContext* caller = context->compile;
  if (!context->references || !caller || caller->depth + 1 >= kMaxOpenCompiles) {
    errno = 0;
    return nullptr;
  }
  CompileContext* nested = static_cast<CompileContext*>(FcAlloc(sizeof(CompileContext)));
  if (!nested) {
    errno = 0;
    return nullptr;
  }
  InitCompileContext(nested);
  nested->references = context->references;
  nested->units = context->units;
  nested->functionStack = context->functionStack;
  nested->output = context->output;
  nested->functionSource = caller->functionSource;
  nested->depth = caller->depth + 1;
  int rc = LoadUserFunctionSource(name, nested);
  if (!rc)
    rc = RunCompilePasses(nested);
  CodeUnit* unit = rc ? nullptr : BuildCodeUnit(nested);
  UserFunctionRef* ref = nullptr;
  int error = 0;
  if (unit) {
    ref = NewFunctionRef(context->references, unit);
    if (!ref) {
      error = ENOMEM;
      AddErrorInfoAt(context->messages, line, column, 0, GetLangMessage(137), strerror(error),
                     error);
    }
  }
  FreeCompileBuffers(nested);
  free(nested);
  errno = error;
  return ref;
}
