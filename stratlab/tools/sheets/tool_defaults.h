#pragma once
// The drawing tools' defaults file, .\AssistToolIniDefine.ini in the working directory: one
// section a tool kind, every value a decimal integer or a text. A missing file or key gives the
// caller's default; write failures are ignored (the file is never required).
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

// The defaults file's name as the tools address it.
constexpr const char* kToolDefaultsFile = ".\\AssistToolIniDefine.ini";

// One tool's section of the defaults file.
class STRATLAB_API CToolDefaults {
 public:
  explicit CToolDefaults(const char* pSection);

  // The key's value, or nDefault when the file or key is missing. Long and Int differ only
  // in the call the key's table names; both read a decimal integer.
  long ReadLong(const char* pKey, long nDefault) const;
  int ReadInt(const char* pKey, int nDefault) const;
  void WriteLong(const char* pKey, long nValue) const;
  void WriteInt(const char* pKey, int nValue) const;
  // A text key, or pDefault when the file or key is missing.
  CString ReadString(const char* pKey, const char* pDefault) const;
  void WriteString(const char* pKey, const char* pValue) const;

 private:
  CString m_strSection;
};
