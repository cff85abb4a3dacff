#pragma once
// The main toolbar's button lists: every list of Toolbar.ini in memory, the text of one
// list line, and the operations that read, write and edit lists.
//
// Toolbar.ini (user copy "\SysFiles\User\Toolbar.ini", factory copy under
// "\SysFiles\Default\", both under the current directory, in the system code page):
//   [TOOLBAR INFO]  list_count, list_current (empty: the first list), ToolbarMode
//   [list_000] ...  button_count, list_name (missing: the section's name), list_version
//                   (0 a list of before the key, 1 current), lines "000", "001", ...
// Lines are read up to button_count and stop at the first empty value; every writer sets
// the button count to the number of lines first.
//
// One line is five "|"-separated fields:
//   B|screen|menu name|caption|00   a button ("X" for the last member of a folder)
//   F|nn|nn|folder name|mm          a folder followed directly by its mm members:
//                                   mm - 1 "B" lines and one "X" line
// Folders do not nest, and a folder holds at most 99 members (the count has two digits):
// the operations that would make a 100th refuse and change nothing.
#include "platform/afxcoll.h"
#include "platform/afxstr.h"

struct MAINMENU;

// One list.
struct TOOLBAR_LIST {
  int nButtonCount = 0;
  CString strListName;
  int nListVersion = 0;
  CStringArray arLines;
};

// The whole file. The record owns its lists: the owner deletes them (DeleteToolbarLists)
// before it ends the record with FreeToolbarListInfo.
struct TOOLBAR_INFO {
  int nListCount = 0;
  int nToolbarMode = 0;  // read and written back; nothing here interprets it
  CString strCurrentList;
  CArray<TOOLBAR_LIST*, TOOLBAR_LIST*> arLists;
};

inline constexpr int kMaxFolderMembers = 99;

// ---- The file ----
// Each loader appends to the record it is given (an empty one).
// The user copy: creates the user folder when the file is missing, then ReadToolbarIni.
void LoadToolbarInfo(TOOLBAR_INFO* pInfo);
// lpszFileName (as "\Toolbar.ini") under "\SysFiles\User", or the factory copy of the same
// name when the user's cannot be read or holds a count out of bounds (a list count outside
// 0-1000 or naming a list section it lacks, a button count outside 0-1000): one line to the
// program log names the file and the key, and the user's file stays. A list named "주식" or "주식1"
// (CP949 bytes) of version 0 is repaired: version 1 and, unless a line mentions 1511, the
// line of screen 1511 in front; the file is then written back at once. Other lists of
// version 0 become version 1 in memory only.
void ReadToolbarIni(TOOLBAR_INFO* pInfo, LPCSTR lpszFileName);
// The factory copy, list_version defaulting to 1; no repair and no write.
void LoadDefaultToolbarInfo(TOOLBAR_INFO* pInfo);
// Replaces the user copy whole (sections and keys it does not write stay). Sets the list
// count and every button count to the real numbers first. FALSE, the file as it was and
// the last error set (and its path in *pFailedFile when given), when the file cannot be
// replaced.
BOOL SaveToolbarInfo(TOOLBAR_INFO* pInfo, CString* pFailedFile = nullptr);
// Ends the record: the current list name and the pointer array; the lists are the owner's.
void FreeToolbarListInfo(TOOLBAR_INFO* pInfo);
// Deletes every list of the record and empties its array.
void DeleteToolbarLists(TOOLBAR_INFO* pInfo);

// ---- Lines ----
// "B|%s|%s|%s|%.2d" of the record's screen number (6 bytes from byte 2) and menu name
// (40 bytes from byte 8), both trimmed, the caption and 0; "X|..." for the last member.
CString MakeButtonLine(const MAINMENU* pMenu, LPCSTR lpszCaption);
CString MakeLastButtonLine(const MAINMENU* pMenu, LPCSTR lpszCaption);
// "F|%.2d|%.2d|%.2d|%.2d" of n, n, n and 0.
CString MakeFolderLine(int nFolder);
// Field nField of a line; empty past its last field.
CString GetLineField(LPCSTR lpszLine, int nField);
BOOL IsFolderLine(LPCSTR lpszLine);  // field 0 is "F" in either case
CString GetLineScreenNo(LPCSTR lpszLine);  // field 1
CString GetLineName(LPCSTR lpszLine);      // field 2
// Field 4 as a number: a folder's member count.
int GetLineCount(LPCSTR lpszLine);

// The rewrites: fields 0-2 of the line, the caption as field 3, and field 4; fields past
// the fifth are dropped.
CString SetLineCaption(LPCSTR lpszLine, LPCSTR lpszCaption);
CString SetLineCaptionAsButton(LPCSTR lpszLine, LPCSTR lpszCaption);  // "X" becomes "B"
CString SetLineCaptionAsLast(LPCSTR lpszLine, LPCSTR lpszCaption);    // "B" becomes "X"
// Count plus one; a line that already counts 99 comes back unchanged (a full folder).
CString SetLineCaptionAddCount(LPCSTR lpszLine, LPCSTR lpszCaption);
CString SetLineCaptionSubCount(LPCSTR lpszLine, LPCSTR lpszCaption);  // not below 0
CString SetLineCaptionCount(LPCSTR lpszLine, LPCSTR lpszCaption, int nCount);

// ---- Operations on one list ----
// Each ends with the button count set to the number of lines. An index outside the list
// is the caller's error: nothing changes and the answer is 0.
//
// Inserts the line before nIndex (at the end for the number of lines). 1.
int InsertToolbarLine(LPCSTR lpszLine, TOOLBAR_LIST* pList, int nIndex);
// Removes the entry at nIndex: a folder line with its members, else the one line (a
// member's folder stays whole: its count goes down and the member before a removed "X"
// becomes the "X"). 1.
int RemoveToolbarEntry(LPCSTR lpszLine, TOOLBAR_LIST* pList, int nIndex);
// Looks for the record's screen (field 1, trimmed on the right, without regard to case).
// Not listed: 1, nothing changes. Listed and nIndex -1: 0, nothing changes. Listed and
// nIndex 0 or more: the line is taken out, as a "B" line when bAsButton is set or it was
// a folder member, and inserted at nIndex (at most the end); 0.
int PlaceToolbarButton(TOOLBAR_LIST* pList, const MAINMENU* pMenu, int nIndex, int bAsButton);
// Gives the caption to the first line of the screen (the record's number, else
// lpszScreenNo). 1 when a line changed, 0 otherwise (also for an empty number).
int RenameToolbarButton(TOOLBAR_LIST* pList, const MAINMENU* pMenu, LPCSTR lpszCaption, LPCSTR lpszScreenNo);
// Moves a button (bButton set, lpszKey its screen number) or a folder with its members
// (lpszKey its folder number) to top-level position nPosition. 0 with no change for a
// missing list, a position outside 0 to the button count - 1, or a folder without a
// key; else 1 (also when no line has the key, which changes nothing).
int MoveToolbarEntry(TOOLBAR_LIST* pList, int nPosition, int bButton, LPCSTR lpszKey);
// A folder member whose field 1 equals field 1 of the line (without regard to case):
// TRUE with its folder's line index and its position in the folder counted from 1.
BOOL FindButtonInFolders(const TOOLBAR_LIST* pList, LPCSTR lpszLine, int* pFolderIndex, int* pPosition);
// Adds the record's screen as the last member of the folder at nFolderIndex: the old last
// member becomes a "B" line and the folder counts one more. 0 with no change when the
// line there is no folder or the folder already holds 99 members; else 1.
int AddToolbarFolderMember(TOOLBAR_LIST* pList, int nFolderIndex, const MAINMENU* pMenu, LPCSTR lpszCaption);
