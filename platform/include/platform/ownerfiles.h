#pragma once
// Files only their owner may read or write (secrets handed between processes).
#include "platform/winfile.h"

// CreateFile flag: a file this call creates gets access for its owner only (mode 0600).
#define FILE_FLAG_OWNER_ONLY 0x00008000
// With FILE_FLAG_OPEN_REPARSE_POINT, CreateFile never follows a symbolic link that is the
// last part of the name: opening one fails.

// TRUE when the file, found by its full path (no relative path is taken), and the folder that
// holds it belong to the user running the process (or to the system's administrator) and
// nobody else may write either: code loaded from it is the user's own. Symbolic links are
// followed to what they name, which must pass the same test.
PLATFORM_BASE_API BOOL WINAPI IsFileOwnedByUser(LPCSTR path);
