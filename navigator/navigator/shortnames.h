#pragma once
// CShortScreenName: the short names (at most 8 bytes) that toolbar and screen-list buttons
// show for screens. Two tables from "ShortName.ini": the defaults of "\SysFiles\default\"
// and the user's own names of "\SysFiles\user\", both under the current directory.
// A name is looked up in the user table, then the default table, then made from the
// screen's menu name.
//
// ShortName.ini: section [ShortName], ShortName_Count = n, keys "0000" .. n-1 ("%04d")
// each "<screen number>|<name>". Keys at or past n are not read. Every name handed out is
// cut to 8 bytes without splitting a double-byte character (GetShortString); only a name
// given to ChangeShortName for a screen that already has a user entry is kept uncut.
//
// A default folder without the file gets one generated from the main menu table at the
// first InitData: one entry per record not of kind #, P, S or X, in menu order (the menu
// is loaded first when it is not; without a menu nothing is written). Each
// holder keeps its own copy of the tables; changes reach other holders through the file.
#include <utility>
#include <vector>

#include "navigator/common.h"

class NAVIGATOR_API CShortScreenName {
 public:
  CShortScreenName();
  virtual ~CShortScreenName();

  // Empties both tables and loads the default table, then the user table.
  void InitData();
  void ResetNameTable();
  void ClearNameTable();

  // The short name to show for a screen (looked up under "%04d"), or "" when there is none.
  CString GetShortName(int nScreen);
  // The same without the user table.
  CString GetShortNameDef(int nScreen);
  // Sets the user's name of a screen in memory; SaveUserShortTable writes it.
  void ChangeShortName(int nScreen, CString strName);
  // Writes the user table in one replacement of the user file; FALSE when it failed (the
  // file then stays as it was, its path in *pFailedFile when given).
  BOOL SaveUserShortTable(CString* pFailedFile = nullptr);

  // Load one table from a file; see the file's opening comment.
  void MakeUserShortTable(CString strPath);
  void MakeDefShortTable(CString strPath);

  // The files of the current directory.
  static CString UserFilePath();
  static CString DefaultFilePath();

  int GetUserCount() const { return static_cast<int>(m_user.size()); }
  int GetDefaultCount() const { return static_cast<int>(m_default.size()); }

 private:
  using NAME_PAIR = std::pair<CString, CString>;  // number text, name
  static const NAME_PAIR* Find(const std::vector<NAME_PAIR>& table, const CString& strKey);
  // Writes the default file from the main menu table and fills the default table.
  void GenerateDefaultTable(const CString& strPath);

  std::vector<NAME_PAIR> m_user;
  std::vector<NAME_PAIR> m_default;
};
