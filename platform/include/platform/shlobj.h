#pragma once
// The shell's folder browser (SHBrowseForFolder) and the item-id lists it answers with.
// An item-id list of this layer names a folder or file by its path: one item holding the
// path in system form, then the terminating zero. Lists come from the task allocator
// (malloc): free them with ILFree or CoTaskMemFree.
#include "platform/winctl.h"
#include "platform/winuser.h"

extern "C++" {

#pragma pack(push, 1)
typedef struct _SHITEMID {
  USHORT cb;  // bytes of the item, cb included
  BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;
typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* PIDLIST_RELATIVE;
typedef const ITEMIDLIST* PCUIDLIST_RELATIVE;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);

typedef struct _browseinfoA {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // the top of the tree; null: the root of the file system
  LPSTR pszDisplayName;        // out: the chosen folder's name (MAX_PATH bytes)
  LPCSTR lpszTitle;            // the text above the tree
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;  // handed to lpfn
  int iImage;
} BROWSEINFOA, BROWSEINFO, *PBROWSEINFOA, *LPBROWSEINFOA, *PBROWSEINFO, *LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_BROWSEINCLUDEURLS 0x00000080
#define BIF_UAHINT 0x00000100
#define BIF_NONEWFOLDERBUTTON 0x00000200
#define BIF_NOTRANSLATETARGETS 0x00000400
#define BIF_BROWSEFORCOMPUTER 0x00001000
#define BIF_BROWSEFORPRINTER 0x00002000
#define BIF_BROWSEINCLUDEFILES 0x00004000
#define BIF_SHAREABLE 0x00008000

// Callback messages (lParam: the new selection's list for BFFM_SELCHANGED, the typed
// text for BFFM_VALIDATEFAILED, whose non-zero answer keeps the dialog open).
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_VALIDATEFAILED BFFM_VALIDATEFAILEDA
// Messages a callback sends to the dialog.
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)  // lParam text
#define BFFM_ENABLEOK (WM_USER + 101)        // lParam TRUE/FALSE
#define BFFM_SETSELECTIONA (WM_USER + 102)   // wParam TRUE: lParam a path; FALSE: an item-id list
#define BFFM_SETOKTEXT (WM_USER + 105)       // lParam text
#define BFFM_SETEXPANDED (WM_USER + 106)     // as BFFM_SETSELECTION, expands the folder
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTA
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

// Modal; the chosen folder's list, or null when cancelled.
PLATFORM_CTL_API PIDLIST_ABSOLUTE WINAPI SHBrowseForFolder(LPBROWSEINFOA bi);
#define SHBrowseForFolderA SHBrowseForFolder
// The path of a list into a MAX_PATH buffer; FALSE for a list that names no path or a
// path that does not fit.
PLATFORM_CTL_API BOOL WINAPI SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR path);
#define SHGetPathFromIDListA SHGetPathFromIDList

// Item-id lists.
PLATFORM_CTL_API PIDLIST_ABSOLUTE WINAPI ILCreateFromPath(LPCSTR path);
#define ILCreateFromPathA ILCreateFromPath
PLATFORM_CTL_API void WINAPI ILFree(PIDLIST_RELATIVE pidl);
PLATFORM_CTL_API UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE pidl);  // bytes, the terminator included
PLATFORM_CTL_API PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE pidl);
PLATFORM_CTL_API BOOL WINAPI ILIsEqual(PCIDLIST_ABSOLUTE a, PCIDLIST_ABSOLUTE b);

}  // extern "C++"
