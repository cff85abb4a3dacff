#pragma once
// Clears secrets so that the compiler cannot drop the stores.
#include <cstddef>

inline void SecureWipe(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size-- > 0) *p++ = 0;
}
