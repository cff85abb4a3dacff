#include "common/symbolfields.h"

#include <cstring>

namespace dealpad {

CString FieldText(const char* field, int width) {
  if (field == nullptr || width <= 0) return CString();
  const size_t n = strnlen(field, static_cast<size_t>(width));
  CString text(field, static_cast<int>(n));
  text.TrimRight(' ');
  return text;
}

CString TrimmedField(const char* field, int width) {
  CString text = FieldText(field, width);
  text.TrimLeft(' ');
  return text;
}

}  // namespace dealpad
