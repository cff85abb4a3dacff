#pragma once
// File helpers shared by the base library's writers of whole files and its settings readers.
#include "basekit/basekit.h"
#include "platform/atomicfile.h"

namespace basekit_detail {

// Opens the replacement of target (a path as the system writes it) through the platform's
// atomic replace, making the target's folder when missing. FALSE with the last error set;
// the old target is untouched until the replacement is committed.
BOOL OpenReplacement(platform::AtomicFile& file, const CString& target);

// The folder of this library: the program folder of the build it belongs to (the current folder
// when it cannot be told).
CString ProgramFolder();

// Up to nCount bytes, fewer only at the end of the file.
UINT ReadFully(CFile& file, void* lpBuffer, UINT nCount);

}  // namespace basekit_detail
