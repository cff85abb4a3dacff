#pragma once
// Writing whole messages on the pipe link, with the retries both of its ends allow.
#include "platform/winkernel.h"
#include "platform/winpipe.h"

namespace pipewrites {

constexpr int kRetries = 50;       // other errors of one write or read
constexpr DWORD kRetryWait = 100;  // ms between them

// Whether the error says the pipe is gone (closed, broken, not connected).
bool IsPipeGone(DWORD e);
// One message written whole; false when the pipe is gone or the retries ran out.
bool WriteMessage(HANDLE h, const void* p, DWORD n);

}  // namespace pipewrites
