#pragma once
// Text conversion between the system code page and UTF-16 for COM calls: the macros of
// USES_CONVERSION (A2W, W2A, T2OLE, OLE2T ...) and the holder classes CA2W / CW2A.
//
// A macro's result stays valid until 64 more conversions have been made on the same
// thread (the framework's own macros keep it until the function returns); keep the text
// in a CString or std::u16string when it must live longer. NULL converts to NULL.
#include <string>

#include "platform/oleauto.h"

namespace platform {
PLATFORM_OLE_API const WCHAR* ConvertAcpToWideTemp(const char* acp);
PLATFORM_OLE_API const char* ConvertWideToAcpTemp(const WCHAR* wide);
PLATFORM_OLE_API std::u16string ConvertAcpToWide(const char* acp);
PLATFORM_OLE_API std::string ConvertWideToAcp(const WCHAR* wide);
}  // namespace platform

extern "C++" {

#define USES_CONVERSION ((void)0)
#define USES_CONVERSION_EX ((void)0)
#define A2W(s) (const_cast<LPWSTR>(::platform::ConvertAcpToWideTemp(s)))
#define W2A(s) (const_cast<LPSTR>(::platform::ConvertWideToAcpTemp(s)))
#define A2CW(s) (::platform::ConvertAcpToWideTemp(s))
#define W2CA(s) (::platform::ConvertWideToAcpTemp(s))
#define A2OLE A2W
#define OLE2A W2A
#define A2COLE A2CW
#define OLE2CA W2CA
#define T2W A2W
#define W2T W2A
#define T2CW A2CW
#define W2CT W2CA
#define T2OLE A2W
#define OLE2T W2A
#define T2COLE A2CW
#define OLE2CT W2CA
#define T2A(s) (s)
#define A2T(s) (s)
// A new BSTR owned by the caller.
#define A2BSTR(s) (::platform::AllocBstrFromAcp(s))
#define T2BSTR A2BSTR
#define OLE2BSTR(s) (::SysAllocString(s))

class CA2W {
 public:
  explicit CA2W(const char* acp, UINT = 0) : null_(!acp), text_(::platform::ConvertAcpToWide(acp)) {}
  operator LPWSTR() const { return null_ ? nullptr : const_cast<LPWSTR>(text_.c_str()); }

 private:
  bool null_;
  std::u16string text_;
};

class CW2A {
 public:
  explicit CW2A(const WCHAR* wide, UINT = 0) : null_(!wide), text_(::platform::ConvertWideToAcp(wide)) {}
  operator LPSTR() const { return null_ ? nullptr : const_cast<LPSTR>(text_.c_str()); }

 private:
  bool null_;
  std::string text_;
};

typedef CA2W CA2CW;
typedef CW2A CW2CA;
typedef CA2W CT2W;
typedef CW2A CW2T;
typedef CA2W CT2OLE;
typedef CW2A COLE2T;
typedef CA2W CT2CW;
typedef CW2A CW2CT;

}  // extern "C++"
