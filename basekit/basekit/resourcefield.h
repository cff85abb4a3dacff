#pragma once
// One field of a string of the resources whose fields stand between separators ('|' for the
// captions of a grid, '\n' for the lines of a title table).
#include "basekit/resourcestring.h"
#include "platform/afxstr.h"

namespace basekit {

// Field nIndex (0 for the first) of the string nId; "" when the string or the field is missing.
inline CString ResourceStringField(UINT nId, int nIndex, char chSeparator = '|') {
  CString field;
  AfxExtractSubString(field, ResourceString(nId), nIndex, chSeparator);
  return field;
}

}  // namespace basekit
