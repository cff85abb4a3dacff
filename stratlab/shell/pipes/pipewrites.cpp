#include "stratlab/shell/pipes/pipewrites.h"

namespace pipewrites {

bool IsPipeGone(DWORD e) {
  return e == ERROR_INVALID_HANDLE || e == ERROR_BROKEN_PIPE || e == ERROR_PIPE_NOT_CONNECTED || e == ERROR_NO_DATA;
}

bool WriteMessage(HANDLE h, const void* p, DWORD n) {
  for (int attempt = 0;; ++attempt) {
    DWORD done = 0;
    if (::WriteFile(h, p, n, &done, nullptr) && done == n) return true;
    if (IsPipeGone(::GetLastError()) || attempt >= kRetries) return false;
    ::Sleep(kRetryWait);
  }
}

}  // namespace pipewrites
