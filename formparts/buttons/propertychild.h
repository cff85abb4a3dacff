#pragma once
// Whether a child of an object's CTRL element is its Property (the base name compared
// without regard to case).
#include "formparts/attributes.h"

namespace formparts {

inline bool IsPropertyChild(IXMLDOMElementPtr pChild) { return IsElementNamed(pChild, "Property"); }

}  // namespace formparts
