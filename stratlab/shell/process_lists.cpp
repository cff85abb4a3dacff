// The process-wide lists of the chart shell.
#include "stratlab/module.h"

namespace stratlab {
void ReleaseProcessLists() {}
}  // namespace stratlab
