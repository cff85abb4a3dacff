// Random bytes from the kernel's generator.
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/winkernel.h"
#include "platform/winrandom.h"

// Fills a buffer with random bytes from the kernel, looping because getrandom may be interrupted
// or return fewer than asked; a real failure zeroes the whole buffer, so no partial result
// remains.
BOOLEAN WINAPI RtlGenRandom(PVOID buffer, ULONG length) {
  if (!buffer && length) return FALSE;
  auto* p = static_cast<unsigned char*>(buffer);
  ULONG done = 0;
  while (done < length) {
    ssize_t got = ::getrandom(p + done, length - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::memset(p, 0, length);
      SetLastError(ERROR_GEN_FAILURE);
      return FALSE;
    }
    done += static_cast<ULONG>(got);
  }
  return TRUE;
}
