// The DataBase object: the connection, Select with its result file for the editor, the
// statements of their kind and the walk through the result.
#include "objects/scriptdatabase.h"

#include <cstring>
#include <string>

#include "autoengine/config.h"
#include "autoengine/editorlink.h"
#include "engine/core/spotcore.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace database_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

// Gives a script SQL access to one ODBC data source. Prepare opens the connection and creates the
// result set that the other methods fetch through Need. Select closes the previous result, opens
// the new one and has WriteResult serialize it into a file for the editor; the script then walks
// the same open result with the Move and GetFieldValue methods. Insert, Update and Delete go
// straight to the connection and leave that result set alone. Database exceptions in these calls
// are turned into script errors by Guarded, and statement texts must first pass IsOneStatement.
CScriptDataBase& Db(CScriptObject& object) { return static_cast<CScriptDataBase&>(object); }

// The result set, or null after throwing message 33.
CSpotRecordset* Need(CScriptObject& object, ScriptCall& call) {
  CSpotRecordset* set = Db(object).GetRecordset();
  if (set == nullptr) call.Throw(E::kTypeError, 33, Db(object).GetDSN().GetString());
  return set;
}

// Runs the body; a database failure becomes a TypeError of the driver's text.
template <typename F>
void Guarded(ScriptCall& call, F&& body) {
  // The text is copied out and the MFC exception freed with Delete inside the handler; the script
  // error is raised afterwards, once no C++ exception is in flight. Trailing line ends of the
  // driver's text are cut.
  CString failure;
  bool failed = false;
  try {
    body();
  } catch (CDBException* e) {
    failure = e->m_strError;
    failure.TrimRight("\r\n");
    failed = true;
    e->Delete();
  }
  if (failed) call.ThrowText(E::kTypeError, failure);
}

// A statement's own text behind its keyword: one statement only (message 50 otherwise).
bool StatementText(ScriptCall& call, CString* text) {
  *text = call.Text(0);
  if (CScriptDataBase::IsOneStatement(*text)) return true;
  call.Throw(E::kTypeError, 50, call.GetName(), 1);
  return false;
}

void GetFieldCount(CScriptObject& object, ScriptCall& call) {
  if (CSpotRecordset* set = Need(object, call)) call.ReturnInt(set->GetODBCFieldCount());
}

void GetFieldValue(CScriptObject& object, ScriptCall& call) {
  CSpotRecordset* set = Need(object, call);
  if (set == nullptr) return;
  const int index = call.Int(0);
  // The range is tested on the full int, before the cast to short: 65536 would otherwise narrow to
  // 0 and read the first column.
  if (index < 0 || index >= set->GetODBCFieldCount()) return call.ThrowText(E::kTypeError, autoshared::GetSpotMsg(13));
  Guarded(call, [&] {
    CString value;
    set->GetFieldValue(static_cast<short>(index), value);
    call.ReturnText(value);
  });
}

void IsBOF(CScriptObject& object, ScriptCall& call) {
  if (CSpotRecordset* set = Need(object, call)) call.ReturnBool(set->IsBOF() != FALSE);
}

void IsEOF(CScriptObject& object, ScriptCall& call) {
  if (CSpotRecordset* set = Need(object, call)) call.ReturnBool(set->IsEOF() != FALSE);
}

// Generates one script method per cursor move. Without a result set Need has already thrown, so
// the generated body does nothing more; a driver error during the move goes through Guarded.
#define DATABASE_MOVE(Name, Call)                              \
  void Name(CScriptObject& object, ScriptCall& call) {         \
    CSpotRecordset* set = Need(object, call);                  \
    if (set != nullptr) Guarded(call, [&] { set->Call(); });   \
  }
DATABASE_MOVE(MoveFirst, MoveFirst)
DATABASE_MOVE(MoveLast, MoveLast)
DATABASE_MOVE(MoveNext, MoveNext)
DATABASE_MOVE(MovePrev, MovePrev)
#undef DATABASE_MOVE

void Select(CScriptObject& object, ScriptCall& call) {
  CSpotRecordset* set = Need(object, call);
  CString query;
  if (set == nullptr || !StatementText(call, &query)) return;
  // Without a second argument the view name stays empty. WriteResult then answers 0 and no file is
  // written.
  const CString view = call.Length() > 1 ? call.Text(1) : CString();
  Guarded(call, [&] {
    // The one recordset object is reused, so the result of the previous Select has to be closed
    // before the next Open.
    if (set->IsOpen()) set->Close();
    const BOOL opened = set->Open(CRecordset::snapshot, "SELECT " + query, CRecordset::none);
    // False does not mean that the query failed: without a view name, rows or an editor the answer
    // is false too, while the result stays open for the Move methods. WriteResult runs inside
    // Guarded because it reads from the driver.
    call.ReturnBool(opened && Db(object).WriteResult(view) != 0);
  });
}

// Insert, Update and Delete: the keyword, one blank and the script's text, on the connection.
void Run(CScriptObject& object, ScriptCall& call, const char* keyword) {
  CString text;
  if (Need(object, call) == nullptr || !StatementText(call, &text)) return;
  // The keyword is fixed by the calling method; the script supplies just what follows it, for
  // example "T SET a=1" for Update.
  Guarded(call, [&] { Db(object).GetDatabase().ExecuteSQL(CString(keyword) + " " + text); });
}
void Insert(CScriptObject& object, ScriptCall& call) { Run(object, call, "INSERT INTO"); }
void Update(CScriptObject& object, ScriptCall& call) { Run(object, call, "UPDATE"); }
void Delete(CScriptObject& object, ScriptCall& call) { Run(object, call, "DELETE FROM"); }

const SCRIPT_MEMBER kMembers[] = {
    {"GetFieldCount", false, false, A::kNone, 0, E::kTypeError, GetFieldCount},
    {"GetFieldValue", false, false, A::kExactly, 1, E::kTypeError, GetFieldValue},
    {"IsBOF", false, false, A::kNone, 0, E::kTypeError, IsBOF},
    {"IsEOF", false, false, A::kNone, 0, E::kTypeError, IsEOF},
    {"MoveFirst", false, false, A::kNone, 0, E::kTypeError, MoveFirst},
    {"MoveLast", false, false, A::kNone, 0, E::kTypeError, MoveLast},
    {"MoveNext", false, false, A::kNone, 0, E::kTypeError, MoveNext},
    {"MovePrev", false, false, A::kNone, 0, E::kTypeError, MovePrev},
    {"Select", false, false, A::kAtLeast, 1, E::kTypeError, Select},
    {"Insert", false, false, A::kExactly, 1, E::kTypeError, Insert},
    {"Update", false, false, A::kExactly, 1, E::kTypeError, Update},
    {"Delete", false, false, A::kExactly, 1, E::kTypeError, Delete},
};
const SCRIPT_CLASS kClass = {"DataBase", kMembers, static_cast<int>(std::size(kMembers))};

// The result file's little-endian items.
void PutBytes(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
// The integers are copied as they lie in memory, so the little-endian form relies on a
// little-endian machine.
void PutInt16(std::string& out, int16_t v) { PutBytes(out, &v, 2); }
void PutInt32(std::string& out, int32_t v) { PutBytes(out, &v, 4); }
// A length prefix of growing size, then the bytes without a terminator. Length 5 is written as 05;
// 300 as FF 2C 01; 70000 as FF FF FF 70 11 01 00. A length of 0xFFFE or more takes the long form,
// so neither 0xFFFE nor 0xFFFF occurs as a plain 16-bit length.
void PutText(std::string& out, const CString& s) {
  const uint32_t n = static_cast<uint32_t>(s.GetLength());
  if (n < 0xFF) {
    out += static_cast<char>(n);
  } else if (n < 0xFFFE) {
    out += '\xFF';
    PutInt16(out, static_cast<int16_t>(static_cast<uint16_t>(n)));
  } else {
    out += '\xFF';
    PutInt16(out, static_cast<int16_t>(0xFFFF));
    PutInt32(out, static_cast<int32_t>(n));
  }
  PutBytes(out, s.GetString(), n);
}

int g_nResultFiles = 0;  // one counter for the process

}  // namespace database_members

CScriptDataBase::~CScriptDataBase() {
  // The recordset works on m_database, so it is closed and destroyed before the connection is
  // closed.
  if (m_pRecordset != nullptr && m_pRecordset->IsOpen()) m_pRecordset->Close();
  m_pRecordset.reset();
  m_database.Close();
}

const SCRIPT_CLASS* CScriptDataBase::GetScriptClass() const { return &database_members::kClass; }

int CScriptDataBase::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore, false); }

bool CScriptDataBase::IsPlainDataSourceName(const CString& strName) {
  if (strName.IsEmpty() || strName.GetLength() > 32) return false;
  for (int i = 0; i < strName.GetLength(); ++i) {
    // Read as unsigned, so that the bytes of double-byte characters (0x80 and up) do not turn
    // negative and fail the control character test.
    const unsigned char c = static_cast<unsigned char>(strName[i]);
    if (c < 0x20 || c == 0x7F || std::strchr("[]{}(),;?*=!@\\", c) != nullptr) return false;
  }
  return true;
}

bool CScriptDataBase::IsOneStatement(const CString& strText) {
  const int n = strText.GetLength();
  // The closing character being waited for, or 0 outside quotes. While it is set, semicolons and
  // comment marks are plain text: "T WHERE a='x;y'" is one statement.
  char quote = 0;
  for (int i = 0; i < n; ++i) {
    const char c = strText[i];
    if (quote != 0) {
      if (c == quote) quote = 0;  // a doubled quote closes and opens again
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '[') {
      quote = ']';
    } else if (c == '-' && i + 1 < n && strText[i + 1] == '-') {
      while (i < n && strText[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && strText[i + 1] == '*') {
      const int end = strText.Find("*/", i + 2);
      i = end < 0 ? n : end + 1;
    } else if (c == ';') {
      // "T;  " passes and "T; DELETE" does not. Even a comment behind the semicolon is refused,
      // since just blanks, tabs and line ends are accepted there.
      for (int j = i + 1; j < n; ++j)
        if (strText[j] != ' ' && strText[j] != '\t' && strText[j] != '\r' && strText[j] != '\n') return false;
      return true;
    }
  }
  return true;
}

int CScriptDataBase::Prepare() {
  if (m_pCore == nullptr) return 0;
  // In run mode 1 nothing is opened, so the recordset stays null and the script methods throw
  // message 33. A second call after a successful one keeps the open connection.
  if (m_pCore->GetRunMode() == 1 || m_pRecordset != nullptr) return 1;
  // The name goes into the connect string: one that could add attributes (another driver,
  // another file) is refused before anything opens.
  const CString dsn = GetDSN();
  if (!IsPlainDataSourceName(dsn)) return 0;
  CString connect;
  connect.Format("DSN=%s;", dsn.GetString());
  try {
    // With noOdbcDialog the driver manager does not prompt for missing details. A FALSE return and
    // an exception both end as 0, with no recordset created.
    if (!m_database.OpenEx(connect, CDatabase::noOdbcDialog)) return 0;
  } catch (CDBException* e) {
    e->Delete();
    return 0;
  }
  // Created here but not opened; Select does that.
  m_pRecordset = std::make_unique<CSpotRecordset>(&m_database, connect);
  return 1;
}

int CScriptDataBase::WriteResult(const CString& strView) {
  using namespace database_members;
  // Counted before the early returns, so a call that writes nothing uses up a number too. The
  // counter keeps file names apart even when a later object gets the same address.
  ++g_nResultFiles;
  if (strView.IsEmpty() || m_pRecordset == nullptr || !m_pRecordset->IsOpen()) return 0;
  CSpotRecordset& set = *m_pRecordset;
  if (set.GetRecordCount() == 0) return 0;
  std::string bytes;
  // The order is the file format: view name, column count, each column's name, type, precision,
  // scale and nullability, row count, then the values row by row. Nothing labels the items, so a
  // reader depends on this exact order.
  PutText(bytes, strView);
  const short columns = set.GetODBCFieldCount();
  PutInt32(bytes, columns);
  CArray<bool, bool> binary;
  for (short c = 0; c < columns; ++c) {
    CODBCFieldInfo info;
    set.GetODBCFieldInfo(c, info);
    PutText(bytes, info.m_strName);
    PutInt16(bytes, info.m_nSQLType);
    PutInt32(bytes, static_cast<int32_t>(info.m_nPrecision));
    PutInt16(bytes, info.m_nScale);
    PutInt16(bytes, info.m_nNullability);
    // Remembered per column for the row loop, which writes "-" for these types instead of fetching
    // the value.
    binary.Add(info.m_nSQLType == -4 || info.m_nSQLType == -3 || info.m_nSQLType == -2);
  }
  PutInt32(bytes, set.GetRecordCount());
  for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
    for (short c = 0; c < columns; ++c) {
      CString value = "-";
      if (!binary[c]) set.GetFieldValue(c, value);
      PutText(bytes, value);
    }
  }
  // The loop above ran to the end; the script must find the cursor on the first row.
  set.MoveFirst();
  CString path;
  path.Format("%sSpot\\%p%d.qsdb", autoengine::GetModulePath().GetString(), static_cast<void*>(this), g_nResultFiles);
  // The writer gets the resolved path, while the editor and DeleteFile get the unresolved one.
  const std::string file = platform::ResolvePath(path);
  if (!platform::WriteFileAtomically(file, bytes)) return 0;
  const int answer = autoengine::SendResultPathToScriptEditor(path);
  // Nobody will read and delete a file no editor took.
  if (answer == 0) ::DeleteFile(path);
  return answer;
}
