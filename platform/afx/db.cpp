// Databases and record sets on the ODBC driver manager: connections without prompting,
// statements run directly, record sets whose rows are all fetched as text when they open,
// and the driver's diagnostics in CDBException.
#include <algorithm>
#include <cstring>
#include <string>

#include "odbc_calls.h"
#include "platform/afxdb.h"

IMPLEMENT_DYNAMIC(CDBException, CException)
IMPLEMENT_DYNAMIC(CDatabase, CObject)
IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace afx_db {

namespace odbc = platform::odbc;
using odbc::Succeeded;

// Fetch directions of Move.
enum : WORD { kFetchNext = 1, kFetchFirst, kFetchLast, kFetchPrior, kFetchAbsolute, kFetchRelative };

// The framework's own failures have a text of their own.
const char* OwnText(RETCODE rc) {
  switch (rc) {
    case AFX_SQL_ERROR_NO_DATA_FOUND: return "Attempt to move past the end or before the beginning of the results.";
    case AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY: return "The record set only moves forward.";
    case AFX_SQL_ERROR_FIELD_NOT_FOUND: return "The record set has no such field.";
    case AFX_SQL_ERROR_RECORDSET_READONLY: return "The record set is not open.";
    default: return nullptr;
  }
}

[[noreturn]] void ThrowOwn(RETCODE rc) {
  auto* e = new CDBException(rc);
  e->m_strError = OwnText(rc);
  throw e;
}

CString Text(const std::string& s) { return CString(s.data(), static_cast<int>(s.size())); }

}  // namespace afx_db

using namespace afx_db;

// ---- CDBException ----------------------------------------------------------------------------

CDBException::CDBException(RETCODE nRetCode) : m_nRetCode(nRetCode) {}
CDBException::~CDBException() = default;

void CDBException::BuildErrorString(CDatabase* pdb, HSTMT hstmt) {
  m_hstmt = hstmt;
  odbc::Kind kind = odbc::Kind::kStatement;
  odbc::Handle handle = hstmt;
  if (handle == SQL_NULL_HSTMT) {
    kind = odbc::Kind::kConnection;
    handle = pdb != nullptr ? pdb->m_hdbc : nullptr;
    if (handle == nullptr) {
      kind = odbc::Kind::kEnvironment;
      handle = pdb != nullptr ? pdb->m_henv : nullptr;
    }
  }
  for (const odbc::Diagnostic& d : odbc::Diagnostics(kind, handle)) {
    m_strError += Text(d.text) + "\n";
    CString line;
    line.Format("State:%s,Native:%ld\n", d.state.c_str(), d.native);
    m_strStateNativeOrigin += line;
  }
}

BOOL CDBException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const size_t n = std::min<size_t>(static_cast<size_t>(m_strError.GetLength()), nMaxError - 1);
  std::memcpy(lpszError, m_strError.GetString(), n);
  lpszError[n] = '\0';
  return m_strError.IsEmpty() ? FALSE : TRUE;
}

void AFXAPI AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt) {
  auto* e = new CDBException(nRetCode);
  if (const char* own = OwnText(nRetCode)) {
    e->m_strError = own;
    e->m_hstmt = hstmt;
  } else {
    e->BuildErrorString(pdb, hstmt);
  }
  throw e;
}

// ---- CDatabase -------------------------------------------------------------------------------

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() { Close(); }

BOOL CDatabase::OpenEx(LPCSTR lpszConnectString, DWORD dwOptions) {
  Close();
  short rc = odbc::AllocEnvironment(&m_henv);
  if (!Succeeded(rc)) AfxThrowDBException(rc, this, SQL_NULL_HSTMT);
  rc = odbc::AllocConnection(m_henv, &m_hdbc);
  std::string completed;
  if (Succeeded(rc) && (dwOptions & openReadOnly)) odbc::SetReadOnly(m_hdbc);
  if (Succeeded(rc)) rc = odbc::Connect(m_hdbc, lpszConnectString != nullptr ? lpszConnectString : "", &completed);
  if (!Succeeded(rc)) {
    auto* e = new CDBException(rc);
    e->BuildErrorString(this, SQL_NULL_HSTMT);
    odbc::Free(odbc::Kind::kConnection, m_hdbc);
    m_hdbc = nullptr;
    Close();
    throw e;
  }
  m_strConnect = "ODBC;" + Text(completed);
  return TRUE;
}

void CDatabase::Close() {
  if (m_hdbc != nullptr) {
    odbc::Disconnect(m_hdbc);
    odbc::Free(odbc::Kind::kConnection, m_hdbc);
    m_hdbc = nullptr;
  }
  odbc::Free(odbc::Kind::kEnvironment, m_henv);
  m_henv = nullptr;
  m_strConnect.Empty();
}

void CDatabase::ExecuteSQL(LPCSTR lpszSQL) {
  if (m_hdbc == nullptr) ThrowOwn(AFX_SQL_ERROR_RECORDSET_READONLY);
  odbc::Handle hstmt = nullptr;
  short rc = odbc::AllocStatement(m_hdbc, &hstmt);
  if (!Succeeded(rc)) AfxThrowDBException(rc, this, SQL_NULL_HSTMT);
  rc = odbc::ExecDirect(hstmt, lpszSQL != nullptr ? lpszSQL : "");
  if (!Succeeded(rc) && rc != odbc::kNoData) {
    auto* e = new CDBException(rc);
    e->BuildErrorString(this, hstmt);
    e->m_hstmt = SQL_NULL_HSTMT;  // freed with the statement
    odbc::Free(odbc::Kind::kStatement, hstmt);
    throw e;
  }
  odbc::Free(odbc::Kind::kStatement, hstmt);
}

// ---- CRecordset ------------------------------------------------------------------------------

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CRecordset::~CRecordset() {
  Close();
  if (m_bOwnDatabase) delete m_pDatabase;
}

CString CRecordset::GetDefaultConnect() { return "ODBC;"; }

CString CRecordset::GetDefaultSQL() { return CString(); }

void CRecordset::ThrowDBException(RETCODE nRetCode, HSTMT hstmt) {
  AfxThrowDBException(nRetCode, m_pDatabase, hstmt == SQL_NULL_HSTMT ? m_hstmt : hstmt);
}

BOOL CRecordset::Open(UINT nOpenType, LPCSTR lpszSQL, DWORD) {
  Close();
  m_nOpenType = nOpenType == AFX_DB_USE_DEFAULT_TYPE ? static_cast<UINT>(snapshot) : nOpenType;
  if (m_pDatabase == nullptr) {
    m_pDatabase = new CDatabase;
    m_bOwnDatabase = TRUE;
  }
  if (!m_pDatabase->IsOpen()) {
    CString connect = GetDefaultConnect();
    if (connect.Left(5).CompareNoCase("ODBC;") == 0) connect = connect.Mid(5);
    m_pDatabase->OpenEx(connect, CDatabase::noOdbcDialog);
  }
  m_strSQL = lpszSQL != nullptr ? CString(lpszSQL) : GetDefaultSQL();
  short rc = odbc::AllocStatement(m_pDatabase->m_hdbc, &m_hstmt);
  if (!Succeeded(rc)) AfxThrowDBException(rc, m_pDatabase, SQL_NULL_HSTMT);
  // A failure past this point frees the set's statement with the set.
  auto fail = [this](short code) {
    auto* e = new CDBException(code);
    e->BuildErrorString(m_pDatabase, m_hstmt);
    e->m_hstmt = SQL_NULL_HSTMT;
    Close();
    throw e;
  };
  rc = odbc::ExecDirect(m_hstmt, m_strSQL.GetString());
  if (!Succeeded(rc) && rc != odbc::kNoData) fail(rc);
  short columns = 0;
  odbc::ColumnCount(m_hstmt, &columns);
  for (short c = 1; c <= columns; ++c) {
    odbc::Column column;
    odbc::Describe(m_hstmt, c, &column);
    CODBCFieldInfo info;
    info.m_strName = Text(column.name);
    info.m_nSQLType = column.type;
    info.m_nPrecision = column.size;
    info.m_nScale = column.scale;
    info.m_nNullability = column.nullable;
    m_arFields.Add(info);
  }
  // Every row now, as text: the set scrolls both ways whatever the driver's cursors do.
  while (columns > 0) {
    rc = odbc::Fetch(m_hstmt);
    if (rc == odbc::kNoData) break;
    if (!Succeeded(rc)) fail(rc);
    for (short c = 1; c <= columns; ++c) {
      std::string value;
      bool isNull = false;
      rc = odbc::ReadText(m_hstmt, c, &value, &isNull);
      if (!Succeeded(rc)) fail(rc);
      m_arValues.Add(Text(value));
      m_arNulls.Add(isNull ? 1 : 0);
    }
    ++m_nRows;
  }
  odbc::CloseCursor(m_hstmt);
  m_bOpen = TRUE;
  m_nRow = 0;
  m_bBOF = m_bEOF = m_nRows == 0;
  return TRUE;
}

void CRecordset::Close() {
  odbc::Free(odbc::Kind::kStatement, m_hstmt);
  m_hstmt = nullptr;
  m_bOpen = FALSE;
  m_bBOF = m_bEOF = TRUE;
  m_nRows = m_nRow = 0;
  m_arFields.RemoveAll();
  m_arValues.RemoveAll();
  m_arNulls.RemoveAll();
}

void CRecordset::Move(long nRows, WORD wFetchType) {
  if (!m_bOpen) ThrowOwn(AFX_SQL_ERROR_RECORDSET_READONLY);
  INT_PTR target = m_nRow;
  switch (wFetchType) {
    case kFetchNext: target = m_bBOF && m_nRows > 0 ? 0 : m_nRow + 1; break;
    case kFetchFirst: target = 0; break;
    case kFetchLast: target = m_nRows - 1; break;
    case kFetchPrior: target = m_bEOF && m_nRows > 0 ? m_nRows - 1 : m_nRow - 1; break;
    case kFetchAbsolute: target = nRows > 0 ? nRows - 1 : m_nRows + nRows; break;
    default:  // relative
      if (nRows == 0) return;
      if ((nRows > 0 && m_bEOF) || (nRows < 0 && m_bBOF)) ThrowOwn(AFX_SQL_ERROR_NO_DATA_FOUND);
      target = m_nRow + nRows;
      break;
  }
  if (m_nOpenType == forwardOnly && target < m_nRow) ThrowOwn(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY);
  if (m_nRows == 0) {
    m_bBOF = m_bEOF = TRUE;
    return;
  }
  m_bBOF = target < 0;
  m_bEOF = target >= m_nRows;
  m_nRow = target < 0 ? -1 : target >= m_nRows ? m_nRows : target;
}

void CRecordset::MoveFirst() { Move(0, kFetchFirst); }

void CRecordset::MoveLast() { Move(0, kFetchLast); }

void CRecordset::SetAbsolutePosition(long nRows) { Move(nRows, kFetchAbsolute); }

short CRecordset::FieldIndex(LPCSTR lpszName) {
  for (INT_PTR i = 0; i < m_arFields.GetSize(); ++i)
    if (lpszName != nullptr && m_arFields[i].m_strName.CompareNoCase(lpszName) == 0) return static_cast<short>(i);
  ThrowOwn(AFX_SQL_ERROR_FIELD_NOT_FOUND);
}

const CString* CRecordset::Cell(short nIndex) {
  if (!m_bOpen) ThrowOwn(AFX_SQL_ERROR_RECORDSET_READONLY);
  if (nIndex < 0 || nIndex >= m_arFields.GetSize()) ThrowOwn(AFX_SQL_ERROR_FIELD_NOT_FOUND);
  if (m_bBOF || m_bEOF) ThrowOwn(AFX_SQL_ERROR_NO_DATA_FOUND);
  return &m_arValues[m_nRow * m_arFields.GetSize() + nIndex];
}

void CRecordset::GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) {
  if (nIndex < 0 || nIndex >= m_arFields.GetSize()) ThrowOwn(AFX_SQL_ERROR_FIELD_NOT_FOUND);
  fieldinfo = m_arFields[nIndex];
}

void CRecordset::GetODBCFieldInfo(LPCSTR lpszName, CODBCFieldInfo& fieldinfo) {
  GetODBCFieldInfo(FieldIndex(lpszName), fieldinfo);
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue) { strValue = *Cell(nIndex); }

void CRecordset::GetFieldValue(LPCSTR lpszName, CString& strValue) { GetFieldValue(FieldIndex(lpszName), strValue); }

BOOL CRecordset::IsFieldNull(short nIndex) {
  Cell(nIndex);
  return m_arNulls[m_nRow * m_arFields.GetSize() + nIndex] != 0 ? TRUE : FALSE;
}
