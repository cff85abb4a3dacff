// Settings files through the private-profile functions.
#include "kitimpl.h"

namespace {

constexpr DWORD kValueBuffer = 260;

}  // namespace

CProfile::CProfile(LPCSTR lpszFileName, LPCSTR lpszSection) : m_strFileName(lpszFileName), m_strSection(lpszSection) {}

CProfile::~CProfile() = default;

int CProfile::GetProfileIntA(LPCSTR lpszKey, int nDefault) {
  return static_cast<int>(::GetPrivateProfileInt(m_strSection, lpszKey, nDefault, m_strFileName));
}

BOOL CProfile::WriteProfileInt(LPCSTR lpszKey, int nValue) {
  CString value;
  value.Format("%d", nValue);
  return ::WritePrivateProfileString(m_strSection, lpszKey, value, m_strFileName);
}

CString CProfile::GetProfileStringA(LPCSTR lpszKey, LPCSTR lpszDefault) {
  char value[kValueBuffer] = {};
  ::GetPrivateProfileString(m_strSection, lpszKey, lpszDefault, value, kValueBuffer, m_strFileName);
  return CString(value);
}

BOOL CProfile::WriteProfileStringA(LPCSTR lpszKey, LPCSTR lpszValue) {
  return ::WritePrivateProfileString(m_strSection, lpszKey, lpszValue, m_strFileName);
}

LONG CProfile::GetProfileLong(LPCSTR lpszKey, LONG lDefault) {
  CString fallback;
  fallback.Format("%d", lDefault);
  char value[kValueBuffer] = {};
  ::GetPrivateProfileString(m_strSection, lpszKey, fallback, value, kValueBuffer, m_strFileName);
  return basekit_detail::LeadingNumber(value);
}

BOOL CProfile::WriteProfileLong(LPCSTR lpszKey, LONG lValue) {
  CString value;
  value.Format("%d", lValue);
  return ::WritePrivateProfileString(m_strSection, lpszKey, value, m_strFileName);
}

CString CProfile::SetProfileName(LPCSTR lpszFileName) {
  CString previous = m_strFileName;
  m_strFileName = lpszFileName;
  return previous;
}

CString CProfile::SetSectionName(LPCSTR lpszSection) {
  m_strSection = lpszSection;
  return m_strSection;
}
