#include "stratlab/tools/sheets/tool_defaults.h"

#include <cstring>

#include "legacykit.h"

CToolDefaults::CToolDefaults(const char* pSection) : m_strSection(pSection) {}

long CToolDefaults::ReadLong(const char* pKey, long nDefault) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  return profile.GetProfileLong(pKey, nDefault);
}

int CToolDefaults::ReadInt(const char* pKey, int nDefault) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  return profile.GetProfileIntA(pKey, nDefault);
}

void CToolDefaults::WriteLong(const char* pKey, long nValue) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  profile.WriteProfileLong(pKey, nValue);
}

void CToolDefaults::WriteInt(const char* pKey, int nValue) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  profile.WriteProfileInt(pKey, nValue);
}

CString CToolDefaults::ReadString(const char* pKey, const char* pDefault) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  return profile.GetProfileStringA(pKey, pDefault);
}

void CToolDefaults::WriteString(const char* pKey, const char* pValue) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  profile.WriteProfileStringA(pKey, pValue);
}

void CToolDefaults::ReadKeys(const TOOL_DEFAULT_KEY* pKeys, size_t nKeys, void* pRecord) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  ReadProfileKeys(profile, pKeys, nKeys, pRecord);
}

void CToolDefaults::WriteKeys(const TOOL_DEFAULT_KEY* pKeys, size_t nKeys, const void* pRecord) const {
  legacykit::CProfile profile(kToolDefaultsFile, m_strSection);
  WriteProfileKeys(profile, pKeys, nKeys, pRecord);
}
