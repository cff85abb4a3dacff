#include "formulacore/messages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formulacore/catalogue.h"

namespace {

const int32_t kListStep = 64;
const int kMaxText = 65535;
const int kMaxTokens = 4096;

int AddRecord(ErrorInfoList* list, bool placed, int line, int column, int kind,
              const char* format, va_list args) {
  if (list->count >= list->capacity) {
    int rc = GrowErrorInfoList(list);
    if (rc)
      return rc;
  }
  va_list measure;
  va_copy(measure, args);
  int length = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0)
    return errno ? errno : EINVAL;
  if (length > kMaxText)
    return EOVERFLOW;
  char* text = static_cast<char*>(FcAlloc(size_t(length) + 1));
  if (!text)
    return ENOMEM;
  vsnprintf(text, size_t(length) + 1, format, args);
  ErrorInfo& record = list->records[list->count++];
  record.kind = uint8_t(kind);
  record.line = placed ? line : 0;
  record.column = placed ? column : list->count;
  record.text = text;
  if (kind == 0)
    ++list->errors;
  else if (kind == 1)
    ++list->warnings;
  else
    ++list->others;
  return 0;
}

const char* DisplayText(const TokenDisplay* table, const std::string& name) {
  for (const TokenDisplay* entry = table; entry && entry->name; ++entry)
    if (name == entry->name)
      return entry->text;
  return nullptr;
}

void AppendCut(char* out, size_t capacity, size_t& length, const char* text, size_t count) {
  if (length + 1 >= capacity)
    return;
  size_t room = capacity - 1 - length;
  if (count > room)
    count = room;
  memcpy(out + length, text, count);
  length += count;
  out[length] = '\0';
}

}  // namespace

int GrowErrorInfoList(ErrorInfoList* list) {
  if (list->capacity > INT32_MAX / int32_t(sizeof(ErrorInfo)) - kListStep)
    return errno = ENOMEM;
  int32_t capacity = list->capacity + kListStep;
  ErrorInfo* records = static_cast<ErrorInfo*>(FcAlloc(sizeof(ErrorInfo) * size_t(capacity)));
  if (!records)
    return ENOMEM;
  if (list->count)
    memcpy(records, list->records, sizeof(ErrorInfo) * size_t(list->count));
  free(list->records);
  list->records = records;
  list->capacity = capacity;
  return 0;
}

int AddErrorInfo(ErrorInfoList* list, int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = AddRecord(list, false, 0, 0, kind, format, args);
  va_end(args);
  return rc;
}

int AddErrorInfoAt(ErrorInfoList* list, int line, int column, int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = AddRecord(list, true, line, column, kind, format, args);
  va_end(args);
  return rc;
}

void ClearErrorInfoList(ErrorInfoList* list) {
  for (int32_t i = 0; i < list->count; ++i)
    free(list->records[i].text);
  if (list->records)
    memset(list->records, 0, sizeof(ErrorInfo) * size_t(list->capacity));
  list->count = list->errors = list->warnings = list->others = 0;
}

void FreeErrorInfoList(ErrorInfoList* list) {
  ClearErrorInfoList(list);
  free(list->records);
  list->records = nullptr;
  list->capacity = 0;
}

void SortErrorInfoList(ErrorInfoList* list) {
  if (list->count < 2)
    return;
  std::stable_sort(list->records, list->records + list->count,
                   [](const ErrorInfo& a, const ErrorInfo& b) {
                     if (a.line != b.line)
                       return a.line < b.line;
                     if (a.column != b.column)
                       return a.column < b.column;
                     return a.kind == 0 && b.kind == 1;
                   });
}

void TranslateTokenList(const char* tokens, const TokenDisplay* table, char* out,
                        size_t capacity) {
  if (!out || capacity == 0)
    return;
  size_t length = strnlen(out, capacity - 1);
  out[length] = '\0';
  int names = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(tokens ? tokens : "");
  while (*p && names < kMaxTokens) {
    while (*p && (*p <= ' ' || *p == ','))
      ++p;
    const unsigned char* start = p;
    while (*p > ' ' && *p != ',')
      ++p;
    std::string name(reinterpret_cast<const char*>(start), size_t(p - start));
    if (name.empty() || name == "or")
      continue;
    const char* display = DisplayText(table, name);
    if (!display)
      display = name.c_str();
    if (names++ > 0)
      AppendCut(out, capacity, length, " ", 1);
    AppendCut(out, capacity, length, "`", 1);
    AppendCut(out, capacity, length, display, strlen(display));
    AppendCut(out, capacity, length, "`", 1);
  }
}

int ReportSyntaxError(ErrorInfoList* list, const TokenDisplay* table, int line, int column,
                      const char* parserText) {
  if (!parserText || !*parserText)
    return AddErrorInfoAt(list, line, column, 0, "%s", GetLangMessage(170));
  std::string text(parserText, strnlen(parserText, kMaxText));
  static const char kUnexpected[] = "syntax error, unexpected ";
  static const char kExpecting[] = ", expecting ";
  if (text.compare(0, sizeof kUnexpected - 1, kUnexpected) == 0) {
    std::string rest = text.substr(sizeof kUnexpected - 1);
    std::string expected;
    size_t cut = rest.find(kExpecting);
    if (cut != std::string::npos) {
      expected = rest.substr(cut + sizeof kExpecting - 1);
      rest.resize(cut);
    }
    const size_t capacity = kMaxText + 1;
    char* result = static_cast<char*>(FcAlloc(capacity));
    if (!result)
      return ENOMEM;
    size_t length = 0;
    const char* head = GetLangMessage(171);
    AppendCut(result, capacity, length, head, strlen(head));
    TranslateTokenList(rest.c_str(), table, result, capacity);
    if (cut != std::string::npos) {
      length = strlen(result);
      const char* second = GetLangMessage(172);
      AppendCut(result, capacity, length, second, strlen(second));
      TranslateTokenList(expected.c_str(), table, result, capacity);
    }
    int rc = AddErrorInfoAt(list, line, column, 0, "%s", result);
    free(result);
    return rc;
  }
  if (text.compare(0, 12, "syntax error") == 0)
    return AddErrorInfoAt(list, line, column, 0, "%s", GetLangMessage(173));
  return AddErrorInfoAt(list, line, column, 0, "%s", text.c_str());
}
