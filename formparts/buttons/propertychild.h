#pragma once
// Whether a child of an object's CTRL element is its Property (the base name compared
// without regard to case).
#include <cstring>

#include "platform/mbstring.h"
#include "platform/msxml.h"

namespace formparts {

inline bool IsPropertyChild(IXMLDOMElementPtr pChild) {
  if (pChild == nullptr) return false;
  const _bstr_t name = pChild->GetbaseName();
  const char* text = static_cast<const char*>(name);
  return text != nullptr && ::_stricmp(text, "Property") == 0;
}

}  // namespace formparts
