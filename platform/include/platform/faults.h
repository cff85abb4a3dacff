#pragma once
// Test hooks that make the platform fail as a machine short of memory or with a failing disk
// does. Unset (the default, and always outside tests) each costs one check of a null
// pointer where it sits.
//
// The allocation hook is asked before each allocation of CString's text (where it grows),
// of the collections' storage (CArray and its kin, CList and CMap blocks) and of CFile's
// buffers (CStdioFile, CMemFile, CArchive); answering true fails that allocation with
// CMemoryException, as the allocation itself would. In a test program that links
// platform_fault_new it is asked before every plain new and new[] as well (the standard
// containers' included), which then fail with std::bad_alloc.
//
// The file hook is asked before each read, write, flush, rename and sync of the file layer
// (file handles, CStdioFile, AtomicFile and the files replaced through it, MoveFileEx);
// answering an errno value (EIO, ENOSPC ...) fails that call with it, 0 lets it run.
#include <cstddef>

#include "platform/export.h"

namespace platform {

typedef bool (*AllocationFaultHook)(size_t bytes);
PLATFORM_BASE_API void SetAllocationFaultHook(AllocationFaultHook hook);

enum class FileCall { kRead, kWrite, kFlush, kRename, kSync };
typedef int (*FileFaultHook)(FileCall call);
PLATFORM_BASE_API void SetFileFaultHook(FileFaultHook hook);

namespace detail {

extern PLATFORM_BASE_API AllocationFaultHook g_allocationFault;
extern PLATFORM_BASE_API FileFaultHook g_fileFault;

// True when the hook fails this allocation.
inline bool AllocationFails(size_t bytes) { return g_allocationFault != nullptr && g_allocationFault(bytes); }
// The errno the hook fails this call with; 0 to let it run.
inline int FileCallFails(FileCall call) { return g_fileFault != nullptr ? g_fileFault(call) : 0; }

}  // namespace detail
}  // namespace platform
