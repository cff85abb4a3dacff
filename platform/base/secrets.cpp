#include "platform/secrets.h"

#include <string.h>
#include <sys/prctl.h>

namespace platform {

void SecureWipe(void* p, size_t n) {
  if (p != nullptr && n > 0) explicit_bzero(p, n);
}

bool KeepOutOfCoreFiles() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace platform
