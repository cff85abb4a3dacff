#pragma once
// Where the ticker's two setting files live and how their sections are named.
#include "terminal.h"
#include "platform/afxwin.h"

namespace ticker {
inline constexpr const char* kBaseFile = "Ticker_Base.ini";
inline constexpr const char* kInterestFile = "Ticker_Interest.ini";
inline constexpr int kCopyUser = 0;
inline constexpr int kCopyDefault = 1;
inline constexpr int kMaxCellsPerLine = 8;

// The current directory, "\SysFiles\default" for copy 1 or "\SysFiles\user" otherwise,
// then the file; the folder is created when the file is missing.
TERMINAL_API CString SettingFilePath(const char* pszFile, int nCopy = kCopyUser);
// The user's copy of pszFile, or the factory copy when the user's exists and does not hold
// the file's first section (an unreadable file) or holds a value out of its bounds
// (Line_Check 0-1, Line_ShowBtn 0-8, TICKER_ShowGubun 0-4; INTEREST_Info 0-1023,
// INTEREST_Time 1-3600 s, INTEREST_Screen -1-99999); with bLog a line to the program log
// names an unreadable file, or a damaged one with its key.
TERMINAL_API CString ReadableFilePath(const char* pszFile, BOOL bLog = FALSE);
// "%d_%02d" of (cell / 10, cell % 10), and "Line_%d".
TERMINAL_API CString CellSection(int nCell);
TERMINAL_API CString LineSection(int nLine);
// Line_ShowBtn as the ticker uses it: above 8 reads as 8, 0 or below gives no cells.
inline int ClampCellCount(int n) { return n > kMaxCellsPerLine ? kMaxCellsPerLine : (n < 0 ? 0 : n); }
}  // namespace ticker
