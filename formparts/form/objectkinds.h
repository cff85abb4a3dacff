#pragma once
// The object kinds of a user screen: the Type text of a control element and the class
// made for it. Consulted by CBaseForm::GetNewBaseObject.
#include "formparts/baseobject.h"

namespace formparts {

struct ObjectKind {
  const char* type;          // the Type text, compared exactly
  CBaseObject* (*create)();  // a new cleared object; null while the kind has no class
};

// The kinds in their order of precedence.
const ObjectKind* ObjectKinds(size_t* count);
// A new object of the kind whose Type is lpszType, or null.
CBaseObject* NewObjectOfKind(LPCTSTR lpszType);

}  // namespace formparts
