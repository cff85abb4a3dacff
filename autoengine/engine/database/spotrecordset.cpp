// The DataBase object's record set.
#include "engine/database/spotrecordset.h"

IMPLEMENT_DYNAMIC(CSpotRecordset, CRecordset)

CSpotRecordset::CSpotRecordset(CDatabase* pDatabase, const CString& strConnect)
    : CRecordset(pDatabase), m_strConnect(strConnect) {}

CSpotRecordset::~CSpotRecordset() = default;

CString CSpotRecordset::GetDefaultConnect() { return m_strConnect; }

void CSpotRecordset::ThrowDBException(RETCODE nRetCode, HSTMT hstmt) {
  AfxThrowDBException(nRetCode, m_pDatabase, hstmt != SQL_NULL_HSTMT ? hstmt : m_hstmt);
}
