#pragma once
// The studio's reference tables: the object information of the script object model, the
// option products offered for option-data objects, and the account list the terminal sends.
#include <cstddef>
#include <vector>

#include "autoshared/storage.h"
#include "platform/afx.h"

namespace autostudio {

// ---- Object information (Spot\ObjectInfo.oit) --------------------------------------------

enum SpotMemberKind { kMemberProperty = 0, kMemberMethod = 1, kMemberEvent = 2 };

struct SPOT_PARAMETER_INFO {
  CString strName;
  CString strType;
  CString strComment;
};
using SpotParameterList = std::vector<SPOT_PARAMETER_INFO>;

struct SPOT_MEMBER_INFO {
  int nKind = kMemberProperty;
  CString strName;
  CString strType;
  CString strComment;
  std::vector<SpotParameterList> arPrototypes;  // a method's, in file order
  SpotParameterList arParameters;               // a property's or an event's
};

struct SPOT_OBJECT_INFO {
  CString strName;
  CString strComment;
  std::vector<SPOT_MEMBER_INFO> arProperties;
  std::vector<SPOT_MEMBER_INFO> arMethods;
  std::vector<SPOT_MEMBER_INFO> arEvents;
};

struct SPOT_CONST_INFO {
  CString strName;
  CString strValue;
  CString strComment;
};

class CObjectInfoTable {
 public:
  // Reads the enciphered file. FALSE, with the table empty and LastError saying why (the
  // file and the cause), when it cannot be read or has no Project or Objects.
  BOOL Load(LPCSTR lpszPath);
  void Clear();
  const CString& LastError() const { return m_strError; }

  int GetObjectCount() const { return static_cast<int>(m_arObjects.size()); }
  const SPOT_OBJECT_INFO& GetObject(int i) const { return m_arObjects[static_cast<size_t>(i)]; }
  int GetConstCount() const { return static_cast<int>(m_arConsts.size()); }
  const SPOT_CONST_INFO& GetConst(int i) const { return m_arConsts[static_cast<size_t>(i)]; }

 private:
  std::vector<SPOT_OBJECT_INFO> m_arObjects;
  std::vector<SPOT_CONST_INFO> m_arConsts;
  CString m_strError;
};

// ---- Option table ----------------------------------------------------------------------------

struct SPOT_OPTION_ENTRY {
  CString strCode;
  CString strName;
  CString strGoods;
  std::vector<CString> arMonths;
};

class COptionTable {
 public:
  // [Option] Count and the keys CodeN and MonthlyN of the settings file; a missing file or
  // Count leaves the table empty. A count that is no number of products the file can hold
  // leaves it empty too and answers FALSE, LastError naming the file.
  BOOL Load(LPCSTR lpszSettingsFile);
  // The file [IPC] OptionTable of the link settings names, in the program folder's Spot.
  BOOL LoadNamedIn(LPCSTR lpszLinkSettings, LPCSTR lpszProgramFolder);
  void Clear() { m_arEntries.clear(); }
  const CString& LastError() const { return m_strError; }
  int GetCount() const { return static_cast<int>(m_arEntries.size()); }
  const SPOT_OPTION_ENTRY& GetEntry(int i) const { return m_arEntries[static_cast<size_t>(i)]; }

 private:
  std::vector<SPOT_OPTION_ENTRY> m_arEntries;
  CString m_strError;
};

// ---- Account list ----------------------------------------------------------------------------

class CAccountList {
 public:
  static constexpr size_t kRecordBytes = 1024;
  static constexpr size_t kFieldBytes = 256;

  // Replaces the list from a 2001 payload: four decimal digits with the count, then the
  // records of 1024 bytes. A count that is not four digits empties the list; records the
  // payload does not hold read as empty.
  void Update(const void* pData, size_t cbData);
  void Clear();

  int GetCount() const { return m_nCount; }
  // The record's 1024 bytes; null outside the list.
  const char* GetRecord(int i) const;
  CString GetAccountName(int i) const { return Field(i, 0); }
  CString GetAccountNumber(int i) const { return Field(i, 1); }
  CString GetDisplayAccountNumber(int i) const { return Field(i, 2); }
  CString GetBrokerID(int i) const { return Field(i, 3); }

 private:
  CString Field(int i, int nField) const;

  int m_nCount = 0;
  std::vector<char> m_records;
};

}  // namespace autostudio
