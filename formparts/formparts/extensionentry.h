#pragma once
// CExtensionEntry: a library's place on the framework's chain of extension libraries, for a
// library with no resources of its own. One static instance in the library joins the chain
// when the library is mapped (as the process-attach notification does) and leaves it when
// the library is unloaded; a library that could not join says so on stderr.
#include "platform/afxwin.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

class FORMPARTS_API CExtensionEntry {
 public:
  // library: the module's name as GetModuleHandle takes it.
  explicit CExtensionEntry(LPCSTR library);
  ~CExtensionEntry();
  CExtensionEntry(const CExtensionEntry&) = delete;
  CExtensionEntry& operator=(const CExtensionEntry&) = delete;

  // What the library's DllMain answers to the process-attach notification.
  BOOL IsJoined() const { return m_bJoined; }

 private:
  AFX_EXTENSION_MODULE m_state{};
  BOOL m_bJoined = FALSE;
};

}  // namespace formparts
