#pragma once
// The test of a child element's name that the text objects read by.
#include <cstring>

#include "platform/msxml.h"

namespace formparts {

// The child's base name is lpszName, compared without regard to case.
inline bool IsChildNamed(IXMLDOMElementPtr pChild, const char* lpszName) {
  if (pChild == nullptr) return false;
  const _bstr_t name = pChild->GetbaseName();
  const char* text = static_cast<const char*>(name);
  return text != nullptr && ::_stricmp(text, lpszName) == 0;
}

}  // namespace formparts
