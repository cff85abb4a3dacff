#pragma once
// The user values: named texts that strategies keep across runs and share, one table per
// process, stored as plain XML in "Spot\UserValue.quv" below the module folder:
//   UserValues / UserValue Name=... Value=...  (in table order)
// laid out by "Spot\BaseForm.xsl" (the current folder) when that can be had. Names are kept
// sorted by CompareString of the system locale with width ignored and string sort (case
// counts; the full-width and half-width forms of a letter are one name).
#include "platform/afx.h"
#include "platform/afxcoll.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

struct AUTOENGINE_API SPOT_USER_VALUE {
  CString strName;
  CString strValue;
};

class AUTOENGINE_API CUserValue {
 public:
  CUserValue() = default;
  CUserValue(const CUserValue&) = delete;
  CUserValue& operator=(const CUserValue&) = delete;
  virtual ~CUserValue();

  // Fills the table from the file, only while it is empty (the file is expected in name
  // order, as Save writes it); a missing or unreadable file leaves it empty.
  void Load();
  // Writes the whole table, replacing the file whole; 1 written, 0 not.
  int Save();
  // The value stored under the name, or "".
  CString GetValue(LPCSTR lpszName) const;
  // Replaces the name's value or inserts the name at its place; sets bModified.
  void SetValue(LPCSTR lpszName, LPCSTR lpszValue);
  void RemoveAll();
  // The file both read and written.
  static CString FilePath();

  int bModified = 0;
  CPtrArray arrValue;  // SPOT_USER_VALUE*, owned, sorted by name

 private:
  // Bisection: the index of the name, or -(insertion point) - 1.
  INT_PTR Find(LPCSTR lpszName) const;
};

namespace autoengine {
// The process's one table.
AUTOENGINE_API CUserValue& GetUserValues();
}  // namespace autoengine
