/*
 * Walks a directory search one entry ahead. FindFile opens the handle and puts the first match in
 * m_next; FindNextFile moves m_next into m_current and asks Windows for another. The getters read
 * m_current, so they give empty or zero results until FindNextFile has been called once. Its
 * result tells whether a further entry waits, so the last match is delivered together with FALSE
 * and must still be handled by the caller.
 */
#include "platform/afxfilefind.h"

#include <cstring>

#include "platform/winnls.h"

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_bHasNext(FALSE), m_bHasCurrent(FALSE), m_chSeparator('\\') {
  std::memset(&m_next, 0, sizeof(m_next));
  std::memset(&m_current, 0, sizeof(m_current));
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
  m_bHasNext = FALSE;
  m_bHasCurrent = FALSE;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR lpszName, DWORD) {
  Close();
  const CString name = lpszName != NULL && *lpszName != '\0' ? CString(lpszName) : CString("*.*");
  m_hFind = ::FindFirstFile(name, &m_next);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  m_bHasNext = TRUE;
  // The folder part, found on whole characters: a trail byte of a double-byte character
  // may equal '\'.
  int nLast = -1;
  for (int i = 0; i < name.GetLength();) {
    const char ch = name[i];
    if (ch == '\\' || ch == '/') nLast = i;
    i += ::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < name.GetLength() ? 2 : 1;
  }
  if (nLast >= 0) {
    m_chSeparator = name[nLast];
    m_strRoot = name.Left(nLast > 0 ? nLast : 1);
  }
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_bHasNext) return FALSE;
  m_current = m_next;
  m_bHasCurrent = TRUE;
  m_bHasNext = ::FindNextFile(m_hFind, &m_next);
  return m_bHasNext;
}

CString CFileFind::GetFileName() const { return m_bHasCurrent ? CString(m_current.cFileName) : CString(); }

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  const int nDot = name.ReverseFind('.');
  // A dot at index 0 starts no extension: .profile stays whole, while a.tar.gz gives a.tar.
  return nDot > 0 ? name.Left(nDot) : name;
}

CString CFileFind::GetFilePath() const {
  if (!m_bHasCurrent) return CString();
  if (m_strRoot.IsEmpty()) return GetFileName();
  CString path = m_strRoot;
  if (path.Right(1) != "\\" && path.Right(1) != "/") path += m_chSeparator;
  return path + GetFileName();
}

ULONGLONG CFileFind::GetLength() const {
  if (!m_bHasCurrent) return 0;
  return (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow;
}

BOOL CFileFind::IsDots() const {
  if (!m_bHasCurrent || !IsDirectory()) return FALSE;
  return std::strcmp(m_current.cFileName, ".") == 0 || std::strcmp(m_current.cFileName, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const { return m_bHasCurrent && (m_current.dwFileAttributes & dwMask) != 0; }
