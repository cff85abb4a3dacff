#include "platform/faults.h"

namespace platform {

namespace detail {
AllocationFaultHook g_allocationFault = nullptr;
FileFaultHook g_fileFault = nullptr;
}  // namespace detail

void SetAllocationFaultHook(AllocationFaultHook hook) { detail::g_allocationFault = hook; }
void SetFileFaultHook(FileFaultHook hook) { detail::g_fileFault = hook; }

}  // namespace platform
