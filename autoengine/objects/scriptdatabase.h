#pragma once
// CScriptDataBase, the script class DataBase: one connection to the ODBC data source its DSN
// names, opened at the start, and the result set of its last Select.
#include <memory>

#include "engine/database/spotrecordset.h"
#include "objects/scriptobject.h"

class CScriptDataBase : public CScriptObject {
 public:
  CScriptDataBase() { m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_DATABASE); }
  ~CScriptDataBase() override;

  int Initialize(CSpotCoreManager* pCore) override;
  // Opens the data source (a live run): 1 when open; 0 for a name that is not a plain data
  // source name and for a failed opening.
  int Prepare() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  // A data source name that cannot add attributes to the connect string: at most 32
  // characters, none of []{}(),;?*=!@\ and no control character.
  static bool IsPlainDataSourceName(const CString& strName);
  // Whether text holds one statement at most: nothing but blanks after a ';' outside quotes
  // and comments.
  static bool IsOneStatement(const CString& strText);

  CString GetDSN() const { return static_cast<autoshared::CBaseDataBase*>(m_pData)->GetDSN(); }
  CDatabase& GetDatabase() { return m_database; }
  CSpotRecordset* GetRecordset() const { return m_pRecordset.get(); }
  // Writes the open result as a query result file and announces it to the editor: its answer,
  // 0 without a view name, rows or an editor (the file is then not left behind).
  int WriteResult(const CString& strView);

 private:
  CDatabase m_database;
  std::unique_ptr<CSpotRecordset> m_pRecordset;
};
