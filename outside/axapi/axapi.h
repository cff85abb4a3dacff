// The ActiveX-hosted exchange API (API kind "HS" in the broker lists). Its control is not
// installed on this system, and nothing here provides it: the adapter's host window asks
// for the control by its class id, the request fails, and the adapter takes its
// not-present path (no trading log-in through this kind; its market-data side is the CTP
// API's). This library names the control and answers, through COM, whether it exists.
#pragma once

#include "platform/objbase.h"

#if defined(AXAPI_BUILDING)
#define AXAPI_API __attribute__((visibility("default")))
#else
#define AXAPI_API
#endif

namespace axapi {

// The control's class id, as the adapter writes it.
inline constexpr const char kControlClassId[] = "{78105F7B-532B-4F66-A4FE-C10266D89630}";
inline constexpr const char16_t kControlClassIdW[] = u"{78105F7B-532B-4F66-A4FE-C10266D89630}";
// The hidden top-level window that hosts the control, and the control's child id.
inline constexpr const char kHostWindowName[] = "HSApiOCXIFWnd";
inline constexpr int kControlId = 5000;

AXAPI_API CLSID ControlClassId();

// Asks COM for the control's class object (initialising COM on the calling thread for
// the question when it is not): S_OK when a library of the process or the registry
// provides it, REGDB_E_CLASSNOTREG (the answer on this system) when nothing does.
AXAPI_API HRESULT ProbeControl();
AXAPI_API bool IsControlAvailable();

}  // namespace axapi
