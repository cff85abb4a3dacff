#pragma once
// Usermenulist.ini: which main-menu entries the menu bar shows. A user copy under
// ".\SysFiles\User\" and a factory copy of the same name under ".\SysFiles\Default\",
// both relative to the current directory.
//
//   [Screen]  <screen number, 4 characters, trailing blanks removed> = 1 shown, 0 not
//   [Popup]   <popup name, 40 characters, trailing blanks removed>   = the tick last saved
//
// A screen is shown when the user copy's value is greater than 0; a key missing there
// takes the factory copy's value, and a key missing in both counts as 1. A popup ('P')
// always reads as shown; its section is written but never read.
#include "terminal.h"

class CProfileWriter;

inline constexpr const char* kUserMenuListFile = "Usermenulist.ini";

// The full path of the user copy (bDefault 0) or of the factory copy.
TERMINAL_API CString UserMenuListPath(BOOL bDefault);

// 1 when the entry is shown, else 0. lpszName points to the record's 40 name characters,
// lpszNumber to its 4 number characters; either may also be a shorter terminated text.
TERMINAL_API int IsUserMenuEntryShown(char cKind, LPCSTR lpszName, LPCSTR lpszNumber);
// The factory copy's value of the key (1 when missing) is greater than 0.
TERMINAL_API BOOL GetDefaultUserMenuEntry(LPCSTR lpszSection, LPCSTR lpszKey);
// Adds one entry to a save of the user copy: key name in "Popup" for kind 'P', else key
// screen number in "Screen"; 1 when bShown is exactly 1, else 0. Names and numbers are
// trimmed as the readers look them up; an empty key is skipped.
TERMINAL_API void WriteUserMenuEntry(CProfileWriter& writer, char cKind, LPCSTR lpszName, LPCSTR lpszNumber,
                                     int bShown);
