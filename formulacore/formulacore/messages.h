#pragma once
// The message list of a compile: numbered catalogue texts (formulacore/catalogue.h) placed at
// a line and column, errors (kind 0) and warnings (kind 1), and the reporter that turns a
// parser's syntax-error text into the user's message.
#include <cstdint>
#include "formulacore/containers.h"

struct ErrorInfo {
  uint8_t kind;  // 0 error, 1 warning, others counted apart
  int32_t line;
  int32_t column;
  char* text;  // owned
};

struct ErrorInfoList {
  int32_t warnings;
  int32_t errors;
  int32_t others;
  int32_t count;
  int32_t capacity;
  ErrorInfo* records;
};

// A message without a place: line 0 and its 1-based sequence number as the column. Texts
// longer than 65,535 characters after formatting are dropped. Both answer 0 or errno.
FORMULACORE_API int AddErrorInfo(ErrorInfoList* list, int kind, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
FORMULACORE_API int AddErrorInfoAt(ErrorInfoList* list, int line, int column, int kind,
                                   const char* format, ...)
    __attribute__((format(printf, 5, 6)));
FORMULACORE_API int GrowErrorInfoList(ErrorInfoList* list);
// Releases the texts and sets the counts to 0; the array stays.
FORMULACORE_API void ClearErrorInfoList(ErrorInfoList* list);
FORMULACORE_API void FreeErrorInfoList(ErrorInfoList* list);
// By line, then column, then kind 0 before kind 1; equal records keep their order.
FORMULACORE_API void SortErrorInfoList(ErrorInfoList* list);

// {token name, display text} pairs ended by a null name.
struct TokenDisplay {
  const char* name;
  const char* text;
};
FORMULACORE_API const TokenDisplay* Dialect1TokenDisplay();
FORMULACORE_API const TokenDisplay* Dialect2TokenDisplay();

// A parser's token name without its double quotes ("\"x\"" gives x, a doubled backslash one
// backslash); a name that is not quoted, or holds an apostrophe, a comma or another escape,
// is copied as it stands. Writes the result and a NUL to dest unless it is null; answers the
// result's length.
FORMULACORE_API size_t StripTokenQuotes(const char* name, char* dest);

// Adds one error at the place for a parser's syntax-error text; 0 or errno.
FORMULACORE_API int ReportSyntaxError(ErrorInfoList* list, const TokenDisplay* table, int line,
                                      int column, const char* parserText);
// Appends the display form of a list of token names ("A or B", "A, B") to out, each in
// back-quotes, separated by blanks. out and capacity: a terminated buffer of that size.
FORMULACORE_API void TranslateTokenList(const char* tokens, const TokenDisplay* table, char* out,
                                        size_t capacity);
