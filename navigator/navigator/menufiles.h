#pragma once
// Menu table files: "Table\menu.tbl" ("Table\menu_china.tbl" in the Chinese installation)
// and the named menus of "\sysfiles\User\menu\" and "\sysfiles\default\menu\".
//
//   offset  size     content
//   0       4        int32 header, little-endian; written as 1, ignored when read
//   4       92 x N   N MAINMENU records in menu order, scrambled as one block
//
// N is the file length / 92 (integer division): the header is shorter than one record,
// so up to 87 stray bytes after the last record are ignored and 88 to 91 make one more
// record that cannot be read whole. The block is scrambled with DataSecurity under the
// menu file key of the scrambler settings (DATASECURITY_MENU_FILE_KEY), the key the
// symbol master reads the same files with. A popup is a 'P' record, its children, and an
// 'X' record; placeholders ('#') live only in memory and are never written.
#include <vector>

#include "navigator/common.h"
#include "symboltable/symboltable.h"

// The files are read with the symbol master's ReadMenuTableFile, its MenuTableFilePath the
// base table.

// Replaces the file by header 1 and the scrambled records: the bytes go to a temporary
// file beside it, which is renamed over it, so the old table stays whole until the new
// one is. Every failure (no key, a folder that cannot be written, a full disk) throws a
// CTivException (AfxThrowAllTivException) and leaves the old file as it was.
NAVIGATOR_API void WriteMenuTableFile(LPCSTR lpszPath, const std::vector<MAINMENU>& records);

// The file of a named menu, relative to the current directory and with '/' separators:
// "sysfiles/User/menu/<name>.tbl" if it exists, else "sysfiles/default/menu/<name>.tbl"
// if that exists, else "".
NAVIGATOR_API CString FindNamedMenuFile(LPCSTR lpszName);
