#pragma once
// Reading an open file into a buffer from where the file stands: Read goes on, a megabyte at
// most at a time, until the buffer is full or the file ends, whichever comes first. Returns the
// bytes read; the file's exceptions pass to the caller.
#include <algorithm>
#include <cstddef>

#include "platform/afxfile.h"

namespace platform {

inline size_t ReadToFill(CFile& file, void* buffer, size_t size) {
  char* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const UINT n = file.Read(out + done, static_cast<UINT>(std::min<size_t>(size - done, size_t(1) << 20)));
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace platform
