/*
 * Joins the library's module to MFC's extension chain on construction and, only where that
 * succeeded, takes it out again on destruction.
 */
#include "formparts/extensionentry.h"

#include <cstdio>

namespace formparts {

CExtensionEntry::CExtensionEntry(LPCSTR library) {
  if (AfxInitExtensionModule(m_state, ::GetModuleHandle(library))) {
    new CDynLinkLibrary(m_state);  // owned by the chain
    m_bJoined = TRUE;
  } else {
    std::fprintf(stderr, "%s: the library could not join the extension chain\n", library);
  }
}

CExtensionEntry::~CExtensionEntry() {
  if (m_bJoined) AfxTermExtensionModule(m_state);
}

}  // namespace formparts
