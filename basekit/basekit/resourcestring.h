#pragma once
// A string of the resources by its ID, for the screens that read their captions and messages
// from the string table.
#include "platform/afxwin.h"

namespace basekit {

// The string nId of the resources; "" when there is none.
inline CString ResourceString(UINT nId) {
  CString text;
  text.LoadString(nId);
  return text;
}

}  // namespace basekit
