#pragma once
// The drawing tools' defaults file, .\AssistToolIniDefine.ini in the working directory: one
// section a tool kind, every value a decimal integer or a text. A missing file or key gives the
// caller's default; write failures are ignored (the file is never required).
#include <cstddef>
#include <cstdint>

#include "platform/afxstr.h"
#include "stratlab/canvas/profile_keys.h"
#include "stratlab/shell/module.h"

// The defaults file's name as the tools address it.
constexpr const char* kToolDefaultsFile = ".\\AssistToolIniDefine.ini";

// The pen weights the pen page offers, 0 to 7 (drawn 1 to 8 pixels wide). A weight the file
// gives outside them is taken as 0: a damaged value must not make a pen wider than any pane.
constexpr int32_t kMaxPenWeight = 7;
constexpr int32_t PenWeightFromFile(int32_t nWeight) { return nWeight >= 0 && nWeight <= kMaxPenWeight ? nWeight : 0; }

// One int32 field of a record and its key: the field's offset, the value of a missing key, and
// whether the key's table names it as a long (ReadLong and WriteLong) or as an int.
using TOOL_DEFAULT_KEY = PROFILE_INT_KEY;
constexpr TOOL_DEFAULT_KEY LongKey(const char* pKey, size_t nOffset, int32_t nMissing) {
  return {pKey, nOffset, nMissing, true};
}
constexpr TOOL_DEFAULT_KEY IntKey(const char* pKey, size_t nOffset, int32_t nMissing) {
  return {pKey, nOffset, nMissing, false};
}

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
  // Each key's field of the record, read; written back in the table's order (a key the file
  // lacks is appended in that order).
  void ReadKeys(const TOOL_DEFAULT_KEY* pKeys, size_t nKeys, void* pRecord) const;
  void WriteKeys(const TOOL_DEFAULT_KEY* pKeys, size_t nKeys, const void* pRecord) const;
  template <size_t N>
  void ReadKeys(const TOOL_DEFAULT_KEY (&keys)[N], void* pRecord) const {
    ReadKeys(keys, N, pRecord);
  }
  template <size_t N>
  void WriteKeys(const TOOL_DEFAULT_KEY (&keys)[N], const void* pRecord) const {
    WriteKeys(keys, N, pRecord);
  }

 private:
  CString m_strSection;
};
