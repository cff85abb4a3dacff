#pragma once
// Reading a file in pieces the platform's CFile::Read can take.
#include <algorithm>

#include "platform/afxfile.h"

// Up to count bytes into buffer, read a megabyte at most at a time; fewer only at the end
// of the file. The number of bytes read.
inline ULONGLONG ReadUpTo(CFile& file, void* buffer, ULONGLONG count) {
  char* out = static_cast<char*>(buffer);
  ULONGLONG done = 0;
  while (done < count) {
    const UINT chunk = static_cast<UINT>(std::min<ULONGLONG>(count - done, 1u << 20));
    const UINT got = file.Read(out + done, chunk);
    if (got == 0) break;
    done += got;
  }
  return done;
}
