#pragma once
// CXTRegistryManager: values of the application's profile, by section and entry, under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name> once the application has a
// registry key, in the application's profile file before that.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTRegistryManager {
 public:
  explicit CXTRegistryManager(HKEY hKeyBase = HKEY_CURRENT_USER);
  virtual ~CXTRegistryManager();

  // The key and profile used instead of the application's (both empty: the application's).
  void SetRegistryKey(LPCSTR lpszRegistryKey, LPCSTR lpszProfileName);

  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
  // *ppData is allocated with new BYTE[] (the caller deletes it).
  BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);
  // Removes an entry (lpszEntry) or a whole section (lpszEntry nullptr).
  BOOL DeleteProfileValue(LPCSTR lpszSection, LPCSTR lpszEntry);

 protected:
  // The opened section key, or nullptr when the profile is a file.
  HKEY OpenSection(LPCSTR lpszSection, BOOL bCreate);
  BOOL UsesRegistry() const;
  CString ProfileFile() const;

  HKEY m_hKeyBase;
  CString m_strRegistryKey;
  CString m_strProfileName;
};
