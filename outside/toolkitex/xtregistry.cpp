// The registry manager: the application's profile by section and entry.
#include "toolkitex/xtregistry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

CXTRegistryManager::CXTRegistryManager(HKEY hKeyBase) : m_hKeyBase(hKeyBase) {}

CXTRegistryManager::~CXTRegistryManager() = default;

void CXTRegistryManager::SetRegistryKey(LPCSTR lpszRegistryKey, LPCSTR lpszProfileName) {
  m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
  m_strProfileName = lpszProfileName ? lpszProfileName : "";
}

BOOL CXTRegistryManager::UsesRegistry() const {
  if (!m_strRegistryKey.IsEmpty()) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->m_pszRegistryKey && *app->m_pszRegistryKey;
}

CString CXTRegistryManager::ProfileFile() const {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pszProfileName && *app->m_pszProfileName) return app->m_pszProfileName;
  return "toolkit.ini";
}

HKEY CXTRegistryManager::OpenSection(LPCSTR lpszSection, BOOL bCreate) {
  CString key = m_strRegistryKey, profile = m_strProfileName;
  if (key.IsEmpty()) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey) return nullptr;
    key = app->m_pszRegistryKey;
    profile = app->m_pszProfileName ? app->m_pszProfileName : "";
  }
  std::string path = std::string("Software\\") + static_cast<LPCSTR>(key);
  if (!profile.IsEmpty()) path += std::string("\\") + static_cast<LPCSTR>(profile);
  if (lpszSection && *lpszSection) path += std::string("\\") + lpszSection;
  HKEY h = nullptr;
  if (bCreate) {
    DWORD disp = 0;
    if (::RegCreateKeyEx(m_hKeyBase, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                         &h, &disp) != ERROR_SUCCESS)
      return nullptr;
  } else if (::RegOpenKeyEx(m_hKeyBase, path.c_str(), 0, KEY_READ | KEY_WRITE, &h) != ERROR_SUCCESS) {
    return nullptr;
  }
  return h;
}

UINT CXTRegistryManager::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  if (!UsesRegistry()) return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, ProfileFile());
  HKEY h = OpenSection(lpszSection, FALSE);
  if (!h) return static_cast<UINT>(nDefault);
  DWORD value = 0, type = 0, size = sizeof value;
  LONG rc = ::RegQueryValueEx(h, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : static_cast<UINT>(nDefault);
}

BOOL CXTRegistryManager::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  if (!UsesRegistry()) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, text, ProfileFile());
  }
  HKEY h = OpenSection(lpszSection, TRUE);
  if (!h) return FALSE;
  DWORD value = static_cast<DWORD>(nValue);
  LONG rc = ::RegSetValueEx(h, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

CString CXTRegistryManager::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  if (!UsesRegistry()) {
    char buf[4096] = {};
    ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buf, sizeof buf, ProfileFile());
    return buf;
  }
  HKEY h = OpenSection(lpszSection, FALSE);
  if (!h) return lpszDefault ? lpszDefault : "";
  DWORD type = 0, size = 0;
  CString result = lpszDefault ? lpszDefault : "";
  if (::RegQueryValueEx(h, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    std::vector<char> buf(size + 1, 0);
    if (::RegQueryValueEx(h, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) == ERROR_SUCCESS)
      result = buf.data();
  }
  ::RegCloseKey(h);
  return result;
}

BOOL CXTRegistryManager::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  if (!UsesRegistry()) return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, ProfileFile());
  if (!lpszEntry) return DeleteProfileValue(lpszSection, nullptr);
  HKEY h = OpenSection(lpszSection, TRUE);
  if (!h) return FALSE;
  LONG rc;
  if (!lpszValue)
    rc = ::RegDeleteValue(h, lpszEntry);
  else
    rc = ::RegSetValueEx(h, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                         static_cast<DWORD>(std::strlen(lpszValue) + 1));
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

BOOL CXTRegistryManager::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (!UsesRegistry()) {
    // The file form keeps binary values as hexadecimal text.
    CString hex = GetProfileString(lpszSection, lpszEntry, "");
    if (hex.IsEmpty() || hex.GetLength() % 2) return FALSE;
    UINT n = static_cast<UINT>(hex.GetLength() / 2);
    auto* data = new BYTE[n];
    for (UINT i = 0; i < n; ++i) {
      unsigned v = 0;
      if (std::sscanf(static_cast<LPCSTR>(hex) + 2 * i, "%2x", &v) != 1) {
        delete[] data;
        return FALSE;
      }
      data[i] = static_cast<BYTE>(v);
    }
    *ppData = data;
    *pBytes = n;
    return TRUE;
  }
  HKEY h = OpenSection(lpszSection, FALSE);
  if (!h) return FALSE;
  DWORD type = 0, size = 0;
  BOOL ok = FALSE;
  if (::RegQueryValueEx(h, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    auto* data = new BYTE[size ? size : 1];
    if (::RegQueryValueEx(h, lpszEntry, nullptr, &type, data, &size) == ERROR_SUCCESS) {
      *ppData = data;
      *pBytes = size;
      ok = TRUE;
    } else {
      delete[] data;
    }
  }
  ::RegCloseKey(h);
  return ok;
}

BOOL CXTRegistryManager::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (!UsesRegistry()) {
    CString hex;
    for (UINT i = 0; i < nBytes; ++i) hex.AppendFormat("%02X", pData[i]);
    return WriteProfileString(lpszSection, lpszEntry, hex);
  }
  HKEY h = OpenSection(lpszSection, TRUE);
  if (!h) return FALSE;
  LONG rc = ::RegSetValueEx(h, lpszEntry, 0, REG_BINARY, pData, nBytes);
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

BOOL CXTRegistryManager::DeleteProfileValue(LPCSTR lpszSection, LPCSTR lpszEntry) {
  if (!UsesRegistry()) return ::WritePrivateProfileString(lpszSection, lpszEntry, nullptr, ProfileFile());
  if (lpszEntry) {
    HKEY h = OpenSection(lpszSection, FALSE);
    if (!h) return FALSE;
    LONG rc = ::RegDeleteValue(h, lpszEntry);
    ::RegCloseKey(h);
    return rc == ERROR_SUCCESS;
  }
  HKEY parent = OpenSection(nullptr, FALSE);
  if (!parent) return FALSE;
  LONG rc = ::RegDeleteTree(parent, lpszSection);
  ::RegCloseKey(parent);
  return rc == ERROR_SUCCESS;
}
