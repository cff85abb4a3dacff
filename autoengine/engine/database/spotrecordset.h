#pragma once
// CSpotRecordset: the record set of a DataBase object, on its open database. It binds no
// fields (they are read dynamically) and keeps the connect string it was made with.
#include "autoengine/spotrecords.h"
#include "platform/afxdb.h"

class AUTOENGINE_API CSpotRecordset : public CRecordset {
  DECLARE_DYNAMIC(CSpotRecordset)
 public:
  CSpotRecordset(CDatabase* pDatabase, const CString& strConnect);
  ~CSpotRecordset() override;

  // The connect string it was made with.
  CString GetDefaultConnect() override;
  // The database exception of the code, for the statement given or the set's own.
  void ThrowDBException(RETCODE nRetCode, HSTMT hstmt = SQL_NULL_HSTMT) override;

  CString m_strConnect;
};
