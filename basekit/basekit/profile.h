#pragma once
// CProfile: single keys of one section of one settings file. Nothing is cached: every
// call reads or writes the file, so objects on the same file see each other's writes.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

class BASEKIT_API CProfile {
 public:
  CProfile(LPCSTR lpszFileName, LPCSTR lpszSection);
  virtual ~CProfile();

  // The leading decimal number of the value (optional sign); nDefault when missing.
  int GetProfileIntA(LPCSTR lpszKey, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszKey, int nValue);
  // At most 259 characters (cut on a character boundary); lpszDefault when missing.
  CString GetProfileStringA(LPCSTR lpszKey, LPCSTR lpszDefault);
  // A NULL value deletes the key, a NULL key the section.
  BOOL WriteProfileStringA(LPCSTR lpszKey, LPCSTR lpszValue);
  // Optional sign and leading digits; a value that does not start with a number gives 0.
  LONG GetProfileLong(LPCSTR lpszKey, LONG lDefault);
  BOOL WriteProfileLong(LPCSTR lpszKey, LONG lValue);

  CString SetProfileName(LPCSTR lpszFileName);   // returns the previous path
  CString SetSectionName(LPCSTR lpszSection);    // returns the new section

  const CString& GetProfileName() const { return m_strFileName; }
  const CString& GetSectionName() const { return m_strSection; }

 protected:
  CString m_strFileName;  // as given; relative to the program folder
  CString m_strSection;
};
