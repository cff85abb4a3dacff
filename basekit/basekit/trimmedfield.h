#pragma once
// The text of a fixed-width record field without its trailing blanks.
#include <cstddef>

#include "basekit/convert.h"

// The n bytes at p up to the first NUL, with blanks, tabs and line ends cut on the right.
inline CString TrimmedField(const char* p, size_t n) {
  return FieldText(p, static_cast<int>(n), FieldTrim::TrailingWhiteSpace);
}
