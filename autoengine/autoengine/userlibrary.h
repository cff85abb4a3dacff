#pragma once
// The contract between a strategy and a user library: a shared library that exports
// CreateQVLibrary with C linkage. The engine hands it the Library object's callback interface
// and keeps the library's object it returns (null: the library refuses). Texts cross as
// CStrings of the system code page. The engine loads a library only by its full path, from a
// file and folder of the user's that nobody else may write.
#include "platform/afx.h"

// Implemented by the user library.
class IUserLibrary {
 public:
  // Execute with one value that is not an array.
  virtual CString Execute(CString strArgument) = 0;
  // Execute with an array or with several values; the texts stay the engine's.
  virtual CString ExecuteArray(CString* pArguments, int nCount) = 0;

 protected:
  ~IUserLibrary() = default;
};

// Implemented by the engine: raises the Library object's OnEvent with the texts. It may be
// called from any thread of the library; the event reaches the script on the strategy's own.
class _IQVImportLibrary {
 public:
  virtual void RaiseEvent(CString strText) = 0;
  // Nothing when the count is not positive.
  virtual void RaiseEventArray(CString* pTexts, int nCount) = 0;

 protected:
  ~_IQVImportLibrary() = default;
};

// The library's one export.
extern "C" {
using CreateQVLibraryProc = IUserLibrary* (*)(_IQVImportLibrary* pCallback);
}
