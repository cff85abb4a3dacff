// The framework's calls of the ODBC driver manager.
#include "odbc_calls.h"

#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

namespace {

SQLSMALLINT TypeOf(Kind kind) {
  switch (kind) {
    case Kind::kEnvironment: return SQL_HANDLE_ENV;
    case Kind::kConnection: return SQL_HANDLE_DBC;
    default: return SQL_HANDLE_STMT;
  }
}

}  // namespace

short AllocEnvironment(Handle* env) {
  SQLHENV h = SQL_NULL_HENV;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
  *env = Succeeded(rc) ? h : nullptr;
  if (*env != nullptr) SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return rc;
}

short AllocConnection(Handle env, Handle* dbc) {
  SQLHDBC h = SQL_NULL_HDBC;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &h);
  *dbc = Succeeded(rc) ? h : nullptr;
  return rc;
}

short SetReadOnly(Handle dbc) {
  return SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
}

short Connect(Handle dbc, const std::string& connect, std::string* completed) {
  SQLCHAR out[1024] = {};
  SQLSMALLINT length = 0;
  std::string in = connect;
  const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                                        static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &length,
                                        SQL_DRIVER_NOPROMPT);
  if (Succeeded(rc)) completed->assign(reinterpret_cast<const char*>(out));
  return rc;
}

void Disconnect(Handle dbc) { SQLDisconnect(dbc); }

short AllocStatement(Handle dbc, Handle* stmt) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h);
  *stmt = Succeeded(rc) ? h : nullptr;
  return rc;
}

void Free(Kind kind, Handle handle) {
  if (handle != nullptr) SQLFreeHandle(TypeOf(kind), handle);
}

short ExecDirect(Handle stmt, const std::string& sql) {
  std::string text = sql;
  return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
}

short ColumnCount(Handle stmt, short* count) {
  SQLSMALLINT n = 0;
  const SQLRETURN rc = SQLNumResultCols(stmt, &n);
  *count = Succeeded(rc) ? n : 0;
  return rc;
}

short Describe(Handle stmt, int column, Column* info) {
  SQLCHAR name[256] = {};
  SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
  SQLULEN size = 0;
  const SQLRETURN rc = SQLDescribeCol(stmt, static_cast<SQLUSMALLINT>(column), name, sizeof name, &nameLength, &type,
                                      &size, &scale, &nullable);
  info->name = reinterpret_cast<const char*>(name);
  info->type = type;
  info->size = static_cast<unsigned long>(size);
  info->scale = scale;
  info->nullable = nullable;
  return rc;
}

short Fetch(Handle stmt) { return SQLFetch(stmt); }

short ReadText(Handle stmt, int column, std::string* value, bool* isNull) {
  value->clear();
  *isNull = false;
  char chunk[4096];
  for (;;) {
    SQLLEN got = 0;
    const SQLRETURN rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, chunk, sizeof chunk, &got);
    if (rc == SQL_NO_DATA) return kSuccess;
    if (!Succeeded(rc)) return rc;
    if (got == SQL_NULL_DATA) {
      *isNull = true;
      return kSuccess;
    }
    // A part that did not fit fills the buffer less its zero; the rest comes next.
    const size_t n = got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof chunk) ? sizeof chunk - 1
                                                                                     : static_cast<size_t>(got);
    value->append(chunk, n);
    if (rc == SQL_SUCCESS) return kSuccess;
  }
}

void CloseCursor(Handle stmt) { SQLFreeStmt(stmt, SQL_CLOSE); }

std::vector<Diagnostic> Diagnostics(Kind kind, Handle handle) {
  std::vector<Diagnostic> out;
  if (handle == nullptr) return out;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    if (!Succeeded(SQLGetDiagRec(TypeOf(kind), handle, record, state, &native, text, sizeof text, &length))) break;
    out.push_back(Diagnostic{reinterpret_cast<const char*>(state), static_cast<long>(native),
                             reinterpret_cast<const char*>(text)});
  }
  return out;
}

}  // namespace platform::odbc
