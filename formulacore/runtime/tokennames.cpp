#include "formulacore/messages.h"

#include <cstring>

size_t StripTokenQuotes(const char* name, char* dest) {
  if (!name)
    name = "";
  if (name[0] == '"') {
    size_t length = 0;
    for (const char* p = name + 1;; ++p) {
      char c = *p;
      if (c == '\0' || c == '\'' || c == ',')
        break;
      if (c == '\\') {
        if (p[1] != '\\')
          break;
        ++p;
      } else if (c == '"') {
        if (dest)
          dest[length] = '\0';
        return length;
      }
      if (dest)
        dest[length] = c;
      ++length;
    }
  }
  size_t length = strlen(name);
  if (dest)
    memcpy(dest, name, length + 1);
  return length;
}
