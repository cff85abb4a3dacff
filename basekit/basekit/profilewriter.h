#pragma once
// CProfileWriter: one save of many keys of one settings file. The writes are collected in
// memory; Save applies them, in order, to the file's current text and puts the result in
// place in one step (a copy beside the file, synced, renamed over it), so a reader never
// sees half of a save and a failed save leaves the previous file as it was.
//
// The text is edited, not regenerated: sections and keys the writer does not touch,
// comments, blank lines and line order stay. A key that exists takes the new value in its
// own line (the first of duplicates, as the readers see it); a new key goes after the last
// line of its section's first occurrence, a new section at the end. Names match without
// regard to ASCII letter case, as CProfile reads them. New lines end in "\r\n".
#include <vector>

#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

class BASEKIT_API CProfileWriter {
 public:
  explicit CProfileWriter(LPCSTR lpszFileName);  // as CProfile takes it
  ~CProfileWriter();

  void WriteProfileString(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue);
  void WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszKey, int nValue);  // "%d"

  // Creates the missing folders of the path, then replaces the file. FALSE with the last
  // error set when a name holds a line break or '=' (a section name ']'), a value a line
  // break, or the file cannot be read or replaced; the file then stays as it was. The
  // collected writes are kept either way.
  BOOL Save();
  // Save, naming the file in *pFailedFile (when given) when it is not replaced.
  BOOL Save(CString* pFailedFile);

  // Applies the writes to a file's text and returns the new text (what Save writes);
  // FALSE for a name or value Save refuses.
  BOOL Apply(const CString& strText, CString& strOut) const;

  int GetWriteCount() const { return static_cast<int>(m_writes.size()); }
  const CString& GetFileName() const { return m_strFileName; }

 private:
  struct WRITE {
    CString strSection;
    CString strKey;
    CString strValue;
  };
  CString m_strFileName;
  std::vector<WRITE> m_writes;
};
