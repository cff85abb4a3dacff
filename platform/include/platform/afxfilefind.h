#pragma once
// CFileFind: the entries of a folder that match a name with Windows wildcards, one at a
// time. FindFile starts a search and tells whether anything matched; each FindNextFile
// then makes the next entry current and tells whether one more follows, so the loop is
//
//   CFileFind find;
//   for (BOOL more = find.FindFile(".\\Data\\*.qwf"); more;) {
//     more = find.FindNextFile();
//     if (!find.IsDots()) use(find.GetFileName());
//   }
//
// The getters describe the current entry and give empty values before the first
// FindNextFile. Entries come in the order of FindFirstFile ("." and ".." first, then by
// name without regard to case).
#include "platform/afxstr.h"
#include "platform/winfile.h"

#ifndef PLATFORM_AFX_API
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif

class PLATFORM_AFX_API CFileFind {
 public:
  CFileFind();
  virtual ~CFileFind();
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // Ends an earlier search and starts one for the name (a path whose last part may hold
  // '*' and '?'; NULL is "*.*"). FALSE, with the last error set, when nothing matched.
  virtual BOOL FindFile(LPCSTR lpszName = NULL, DWORD dwUnused = 0);
  // Makes the next entry current; FALSE when it was the last one (it is current all the
  // same). FALSE and no current entry when no search is running.
  virtual BOOL FindNextFile();
  void Close();

  // The current entry's name, the name without its extension, and the folder part of the
  // searched name joined with the entry's name (the folder as it was given).
  CString GetFileName() const;
  CString GetFileTitle() const;
  CString GetFilePath() const;
  // The folder part of the searched name without its trailing separator; empty for a
  // name without one.
  CString GetRoot() const { return m_strRoot; }
  ULONGLONG GetLength() const;

  BOOL IsDots() const;  // "." or ".."
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL MatchesMask(DWORD dwMask) const;

 private:
  HANDLE m_hFind;
  BOOL m_bHasNext;     // m_next holds an entry not yet made current
  BOOL m_bHasCurrent;
  WIN32_FIND_DATA m_next;
  WIN32_FIND_DATA m_current;
  CString m_strRoot;
  char m_chSeparator;  // the separator the searched name used before its last part
};
