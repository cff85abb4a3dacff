#pragma once
// Files only their owner may read or write (secrets handed between processes).
#include "platform/winfile.h"

// CreateFile flag: a file this call creates gets access for its owner only (mode 0600).
#define FILE_FLAG_OWNER_ONLY 0x00008000
// With FILE_FLAG_OPEN_REPARSE_POINT, CreateFile never follows a symbolic link that is the
// last part of the name: opening one fails.
