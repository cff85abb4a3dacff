#pragma once
// The driver manager's calls that the framework's databases make, behind plain types: the
// ODBC headers and the platform's Windows types cannot meet in one source.
#include <string>
#include <vector>

namespace platform::odbc {

using Handle = void*;
enum class Kind { kEnvironment, kConnection, kStatement };

constexpr short kSuccess = 0;
constexpr short kSuccessWithInfo = 1;
constexpr short kNoData = 100;
constexpr short kError = -1;

inline bool Succeeded(short rc) { return rc == kSuccess || rc == kSuccessWithInfo; }

struct Diagnostic {
  std::string state;
  long native = 0;
  std::string text;
};

struct Column {
  std::string name;
  short type = 0;
  unsigned long size = 0;
  short scale = 0;
  short nullable = 0;
};

short AllocEnvironment(Handle* env);
short AllocConnection(Handle env, Handle* dbc);
short SetReadOnly(Handle dbc);
// Never prompts; the completed connect string in *completed.
short Connect(Handle dbc, const std::string& connect, std::string* completed);
void Disconnect(Handle dbc);
short AllocStatement(Handle dbc, Handle* stmt);
void Free(Kind kind, Handle handle);
short ExecDirect(Handle stmt, const std::string& sql);
short ColumnCount(Handle stmt, short* count);
short Describe(Handle stmt, int column, Column* info);
short Fetch(Handle stmt);
// A column's whole value as text; *isNull for NULL.
short ReadText(Handle stmt, int column, std::string* value, bool* isNull);
void CloseCursor(Handle stmt);
std::vector<Diagnostic> Diagnostics(Kind kind, Handle handle);

}  // namespace platform::odbc
