#pragma once
// ODBC databases and record sets of the framework, on the system's ODBC driver manager.
// CDatabase opens a data source from a connect string without ever prompting; CRecordset
// runs one query and reads its fields dynamically as text, with no bound fields. A snapshot
// (and a forward-only set) fetches every row when it opens, so that every Move operation
// works on it. Failures are thrown as CDBException pointers carrying the driver's text.
#include "platform/afx.h"
#include "platform/afxcoll.h"

#define PLATFORM_AFX_API PLATFORM_EXPORT

// The driver manager's handle and return-code types (as the ODBC headers declare them).
typedef void* HENV;
typedef void* HDBC;
typedef void* HSTMT;
typedef short RETCODE;
#ifndef SQL_NULL_HSTMT
#define SQL_NULL_HSTMT 0
#endif

#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)
// The framework's own failure codes (beyond ODBC's return codes).
#define AFX_SQL_ERROR 1000
#define AFX_SQL_ERROR_NO_DATA_FOUND (AFX_SQL_ERROR + 22)
#define AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY (AFX_SQL_ERROR + 23)
#define AFX_SQL_ERROR_FIELD_NOT_FOUND (AFX_SQL_ERROR + 26)
#define AFX_SQL_ERROR_RECORDSET_READONLY (AFX_SQL_ERROR + 15)

class CDatabase;

class PLATFORM_AFX_API CDBException : public CException {
  DECLARE_DYNAMIC(CDBException)
 public:
  explicit CDBException(RETCODE nRetCode = 0);
  ~CDBException() override;

  // Collects the diagnostic records of the statement (else of the database's connection):
  // their texts into m_strError, "State:...,Native:...\n" each into m_strStateNativeOrigin.
  void BuildErrorString(CDatabase* pdb, HSTMT hstmt);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  RETCODE m_nRetCode;
  CString m_strError;
  CString m_strStateNativeOrigin;
  HSTMT m_hstmt = SQL_NULL_HSTMT;  // the statement the diagnostics were read from
};

[[noreturn]] PLATFORM_AFX_API void AFXAPI AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);

struct CODBCFieldInfo {
  CString m_strName;
  short m_nSQLType = 0;
  unsigned long m_nPrecision = 0;
  short m_nScale = 0;
  short m_nNullability = 0;
};

class PLATFORM_AFX_API CDatabase : public CObject {
  DECLARE_DYNAMIC(CDatabase)
 public:
  enum DbOpenOptions {
    openExclusive = 0x0001,
    openReadOnly = 0x0002,
    useCursorLib = 0x0004,
    noOdbcDialog = 0x0008,
    forceOdbcDialog = 0x0010,
  };

  CDatabase();
  ~CDatabase() override;
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  // Connects without a dialog (the dialog options are not offered): TRUE, or CDBException.
  virtual BOOL OpenEx(LPCSTR lpszConnectString, DWORD dwOptions = 0);
  virtual void Close();
  BOOL IsOpen() const { return m_hdbc != nullptr; }
  // The connect string the driver completed, after "ODBC;".
  const CString& GetConnect() const { return m_strConnect; }
  // Runs one statement and keeps no result; CDBException on failure.
  void ExecuteSQL(LPCSTR lpszSQL);

  HENV m_henv = nullptr;
  HDBC m_hdbc = nullptr;

 protected:
  CString m_strConnect;
};

class PLATFORM_AFX_API CRecordset : public CObject {
  DECLARE_DYNAMIC(CRecordset)
 public:
  enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
  enum OpenOptions { none = 0x0, appendOnly = 0x0001, readOnly = 0x0004, executeDirect = 0x2000 };

  explicit CRecordset(CDatabase* pDatabase = nullptr);
  ~CRecordset() override;
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  // Runs the statement (GetDefaultSQL when none) and fetches its rows; without a database it
  // opens one on GetDefaultConnect. TRUE, or CDBException.
  virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, LPCSTR lpszSQL = nullptr, DWORD dwOptions = none);
  virtual void Close();
  BOOL IsOpen() const { return m_bOpen; }

  // Before the first row (or no rows) and after the last one.
  BOOL IsBOF() const { return m_bBOF; }
  BOOL IsEOF() const { return m_bEOF; }
  // Moving beyond either end throws CDBException AFX_SQL_ERROR_NO_DATA_FOUND; a forward-only
  // set refuses to move back (AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY).
  void MoveNext() { Move(1); }
  void MovePrev() { Move(-1); }
  void MoveFirst();
  void MoveLast();
  void Move(long nRows, WORD wFetchType = 6 /* relative */);
  void SetAbsolutePosition(long nRows);
  long GetRecordCount() const { return static_cast<long>(m_nRows); }

  short GetODBCFieldCount() const { return static_cast<short>(m_arFields.GetSize()); }
  // CDBException AFX_SQL_ERROR_FIELD_NOT_FOUND for a field that is not there.
  void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo);
  void GetODBCFieldInfo(LPCSTR lpszName, CODBCFieldInfo& fieldinfo);
  // The current row's value as the driver writes it as text ("" for NULL).
  void GetFieldValue(short nIndex, CString& strValue);
  void GetFieldValue(LPCSTR lpszName, CString& strValue);
  // Whether the current row's value is NULL.
  BOOL IsFieldNull(short nIndex);

  virtual CString GetDefaultConnect();
  virtual CString GetDefaultSQL();
  // Throws the database exception of the code for the statement, the set's own when none is given.
  virtual void ThrowDBException(RETCODE nRetCode, HSTMT hstmt = SQL_NULL_HSTMT);

  CDatabase* m_pDatabase;
  HSTMT m_hstmt = nullptr;
  CString m_strSQL;

 private:
  short FieldIndex(LPCSTR lpszName);
  const CString* Cell(short nIndex);

  BOOL m_bOpen = FALSE;
  BOOL m_bBOF = TRUE;
  BOOL m_bEOF = TRUE;
  BOOL m_bOwnDatabase = FALSE;
  UINT m_nOpenType = snapshot;
  INT_PTR m_nRows = 0;
  INT_PTR m_nRow = 0;
  CArray<CODBCFieldInfo, const CODBCFieldInfo&> m_arFields;
  CStringArray m_arValues;  // the rows' values, row by row
  CByteArray m_arNulls;     // 1 where a value is NULL
};
