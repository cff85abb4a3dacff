#pragma once
// CScriptLibrary, the script class Library: a user library the strategy calls with Execute and
// that raises the object's OnEvent through its callback interface.
#include "autoengine/userlibrary.h"
#include "objects/scriptobject.h"

class CScriptLibrary : public CScriptPlainObject, public _IQVImportLibrary {
 public:
  CScriptLibrary() : CScriptPlainObject(autoshared::SPOT_OBJECT_LIBRARY) {}
  ~CScriptLibrary() override;

  int Initialize(CSpotCoreManager* pCore) override;
  // A strategy file's library: a bare name from Spot\Import\ below the module folder.
  int Prepare() override;
  // Loads and binds the library of a full path: 1 bound, 0 refused (not the user's own file,
  // no entry, or the entry refused).
  int Bind(const CString& strPath);

  void RaiseEvent(CString strText) override;
  void RaiseEventArray(CString* pTexts, int nCount) override;

  IUserLibrary* GetLibrary() const { return m_pLibrary; }

 private:
  HMODULE m_hModule = nullptr;
  IUserLibrary* m_pLibrary = nullptr;
  DWORD m_nThread = 0;  // the strategy's thread
};
