#pragma once
// The tables the result pane shows: a query result file of the database script object and
// an item list, both in the framework's archive format (strings with their length prefix,
// integers little-endian). Every count and length is checked against the bytes left before
// anything is taken for it.
#include <string>
#include <vector>

#include "platform/afx.h"

namespace autostudio {

struct CResultColumn {
  CString strName;
  short nSqlType = 0;
  int nPrecision = 0;
  short nScale = 0;
  short nNullability = 0;
};

struct CResultTable {
  CString strName;
  std::vector<CResultColumn> columns;
  std::vector<std::vector<CString>> rows;  // each of the columns' count
};

struct CItemList {
  CString strFirst;
  CString strSecond;
  std::vector<std::pair<CString, CString>> items;  // code, name
};

// FALSE with the reason when the bytes end early, a count or length runs past them, or
// bytes are left over.
BOOL ReadResultTable(const void* pData, size_t nSize, CResultTable& table, CString& strWhy);
BOOL ReadItemList(const void* pData, size_t nSize, CItemList& list, CString& strWhy);

// Whether a path names a result file as the database object names them: directly in the
// program folder's Spot folder, a name of hexadecimal digits (after an optional "0x") and
// digits, extension qsdb.
BOOL IsResultFilePath(const CString& strPath, const CString& strProgramFolder);

// The column format of a result column by its SQL type.
DWORD ResultColumnFormat(short nSqlType);

}  // namespace autostudio
