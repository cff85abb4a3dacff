#pragma once
// The object information table: for the script objects whose members are gated (Main,
// Account, Balance, Unfill, MarketData, MarketDataFX, Option, NotifyFill, OrderResponse) the
// names of the properties and methods a strategy is offered. It is read once per process from
// "Spot\ObjectInfo.oit" below the module folder, the wide enciphered layout of CSecurityXML:
//   Project / Objects / <any tag> Name=... / Property Name=... and Method Name=...
// The file ships with the program; nothing writes it at run time.
#include "platform/afx.h"
#include "platform/afxcoll.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

// One object's entry: each name with its position among the object's properties or methods.
struct AUTOENGINE_API SPOTCORE_OBJECT {
  CString strName;
  CMap<CString, LPCSTR, int, int> mapProperty;
  CMap<CString, LPCSTR, int, int> mapMethod;

  BOOL HasProperty(LPCSTR lpszName) const;
  BOOL HasMethod(LPCSTR lpszName) const;
};

class AUTOENGINE_API CSpotObjManager {
 public:
  CSpotObjManager() = default;
  CSpotObjManager(const CSpotObjManager&) = delete;
  CSpotObjManager& operator=(const CSpotObjManager&) = delete;
  virtual ~CSpotObjManager();

  // Reads the table when it is empty: 1 when the Objects element was read (also when the
  // table held entries already), 0 otherwise with the table empty.
  int Load();
  // The same from another file.
  int Load(LPCSTR lpszPath);
  // The entry of an object (names compared case-sensitively), or null.
  SPOTCORE_OBJECT* FindObject(LPCSTR lpszName) const;
  INT_PTR GetCount() const { return m_mapObject.GetCount(); }
  void RemoveAll();

 private:
  CMap<CString, LPCSTR, SPOTCORE_OBJECT*, SPOTCORE_OBJECT*> m_mapObject;
};

namespace autoengine {
// The process's one table.
AUTOENGINE_API CSpotObjManager& GetSpotObjManager();
}  // namespace autoengine
