#pragma once
// Reading an open file into a buffer from where the file stands: Read goes on until the buffer
// is full or the file ends, whichever comes first. Returns the bytes read; the file's exceptions
// pass to the caller.
#include <cstddef>

#include "platform/afxfile.h"

namespace platform {

inline size_t ReadToFill(CFile& file, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const UINT n = file.Read(buffer + done, static_cast<UINT>(size - done));
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace platform
