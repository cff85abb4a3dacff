#pragma once
// Resources from bundles (FindResource, LoadString ...), accelerators, dialogs and the
// dialog manager, menus, message boxes.
#include "platform/winctl.h"
#include "platform/winuser.h"

#define PLATFORM_RES_API PLATFORM_EXPORT

extern "C++" {

// ---- Resources -----------------------------------------------------------------------

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#ifndef LANG_NEUTRAL
#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01
#endif

// A module handle of NULL means the program. Names and types are ids (MAKEINTRESOURCE)
// or strings ("#123" is id 123), matched without regard to letter case. FindResource
// prefers the thread's language, then neutral, then any. Missing: NULL with
// ERROR_RESOURCE_TYPE_NOT_FOUND / ERROR_RESOURCE_NAME_NOT_FOUND.
PLATFORM_RES_API HRSRC WINAPI FindResource(HMODULE module, LPCSTR name, LPCSTR type);
PLATFORM_RES_API HRSRC WINAPI FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The data stays mapped while the module is loaded; Free/Unlock do nothing.
PLATFORM_RES_API HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
PLATFORM_RES_API LPVOID WINAPI LockResource(HGLOBAL data);
PLATFORM_RES_API DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
PLATFORM_RES_API BOOL WINAPI FreeResource(HGLOBAL data);
#define UnlockResource(h) ((void)(h), 0)
#define FindResourceA FindResource
#define FindResourceExA FindResourceEx

// Copies string resource id in the system code page (never splitting a character) and
// returns its length in bytes; 0 when it does not exist (or is empty). size 0 is an error.
PLATFORM_RES_API int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// UTF-16: size 0 stores a read-only pointer to the string in *buffer and returns its length.
PLATFORM_RES_API int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
#define LoadStringA LoadString

// ---- Accelerators ----------------------------------------------------------------------

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

PLATFORM_RES_API HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name);
PLATFORM_RES_API HACCEL WINAPI CreateAcceleratorTable(LPACCEL entries, int count);
PLATFORM_RES_API BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
// NULL entries: returns the number of entries.
PLATFORM_RES_API int WINAPI CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count);
// WM_KEYDOWN/WM_SYSKEYDOWN (virtual keys) and WM_CHAR/WM_SYSCHAR (characters) matching
// an entry send WM_COMMAND (or WM_SYSCOMMAND for system-menu ids) to hwnd, with
// WM_INITMENU/WM_INITMENUPOPUP first for commands of the window's menu. Disabled menu
// commands are not sent, but the key is still eaten.
PLATFORM_RES_API int WINAPI TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
#define LoadAcceleratorsA LoadAccelerators
#define CreateAcceleratorTableA CreateAcceleratorTable
#define CopyAcceleratorTableA CopyAcceleratorTable
#define TranslateAcceleratorA TranslateAccelerator

// ---- Dialogs -------------------------------------------------------------------------

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The dialog class (atom 32770) and its window extra bytes (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER).
#define WC_DIALOG MAKEINTATOM(0x8002)
#define DLGWINDOWEXTRA 30

// Templates, as rescomp stores them (2-byte packed, as on Windows). The extended form
// (DLGTEMPLATEEX, dlgVer 1, signature 0xFFFF) is read by the same functions.
#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATE;
#pragma pack(pop)

PLATFORM_RES_API HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                               DLGPROC proc, LPARAM initParam);
PLATFORM_RES_API HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dlgTemplate, HWND parent,
                                                       DLGPROC proc, LPARAM initParam);
// Modal: the owner (the top-level window of parent) is disabled while the dialog runs;
// the loop runs on GetMessage/IsDialogMessage, serves sent messages, calls the
// WH_MSGFILTER hooks with MSGF_DIALOGBOX and sends WM_ENTERIDLE to the owner when idle.
// Returns EndDialog's result, or -1 when the dialog cannot be created.
PLATFORM_RES_API INT_PTR WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                                               LPARAM initParam);
PLATFORM_RES_API INT_PTR WINAPI DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dlgTemplate, HWND parent,
                                                       DLGPROC proc, LPARAM initParam);
#define CreateDialog(i, t, p, f) CreateDialogParam(i, t, p, f, 0)
#define CreateDialogIndirect(i, t, p, f) CreateDialogIndirectParam(i, t, p, f, 0)
#define DialogBox(i, t, p, f) DialogBoxParam(i, t, p, f, 0)
#define DialogBoxIndirect(i, t, p, f) DialogBoxIndirectParam(i, t, p, f, 0)
#define CreateDialogParamA CreateDialogParam
#define CreateDialogIndirectParamA CreateDialogIndirectParam
#define DialogBoxParamA DialogBoxParam
#define DialogBoxIndirectParamA DialogBoxIndirectParam
PLATFORM_RES_API BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
PLATFORM_RES_API LRESULT WINAPI DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProcA DefDlgProc

// Base units of the system font: LOWORD horizontal, HIWORD vertical.
PLATFORM_RES_API LONG WINAPI GetDialogBaseUnits();
// Dialog units to pixels with the dialog's own font.
PLATFORM_RES_API BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);

PLATFORM_RES_API BOOL WINAPI IsDialogMessage(HWND dialog, LPMSG msg);
#define IsDialogMessageA IsDialogMessage
PLATFORM_RES_API BOOL WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLATFORM_RES_API UINT WINAPI GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
PLATFORM_RES_API BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
PLATFORM_RES_API UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_RES_API BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_RES_API UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_RES_API BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
PLATFORM_RES_API LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_RES_API HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_RES_API HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
#define SetDlgItemTextA SetDlgItemText
#define GetDlgItemTextA GetDlgItemText
#define SendDlgItemMessageA SendDlgItemMessage

// ---- Menus ---------------------------------------------------------------------------

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

#define HBMMENU_CALLBACK ((HBITMAP)-1)
#define HBMMENU_SYSTEM ((HBITMAP)1)

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L

#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#define MNGO_NOINTERFACE 0x00000000
#define GMDI_USEDISABLED 0x0001L
#define GMDI_GOINTOPOPUPS 0x0002L

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, MENUITEMINFO, *LPMENUITEMINFOA, *LPMENUITEMINFO;
typedef const MENUITEMINFO* LPCMENUITEMINFOA;
typedef const MENUITEMINFO* LPCMENUITEMINFO;

typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

typedef struct {
  WORD versionNumber;
  WORD offset;
} MENUITEMTEMPLATEHEADER, *PMENUITEMTEMPLATEHEADER;
typedef void MENUTEMPLATE;
typedef void* LPMENUTEMPLATE;

// Owner drawing (shared with the controls).
#ifndef ODT_MENU
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
#define ODS_COMBOBOXEDIT 0x1000
#endif

PLATFORM_RES_API HMENU WINAPI CreateMenu();
PLATFORM_RES_API HMENU WINAPI CreatePopupMenu();
// Destroys the menu and its sub-menus.
PLATFORM_RES_API BOOL WINAPI DestroyMenu(HMENU menu);
PLATFORM_RES_API BOOL WINAPI IsMenu(HMENU menu);
// newItem: a command id, or the HMENU of a pop-up with MF_POPUP. item: a string (MF_STRING),
// an HBITMAP (MF_BITMAP) or item data (MF_OWNERDRAW).
PLATFORM_RES_API BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR item);
PLATFORM_RES_API BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item);
PLATFORM_RES_API BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item);
PLATFORM_RES_API BOOL WINAPI InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
// Remove keeps a pop-up's sub-menu; Delete destroys it.
PLATFORM_RES_API BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
PLATFORM_RES_API BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
PLATFORM_RES_API BOOL WINAPI GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
PLATFORM_RES_API BOOL WINAPI SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
PLATFORM_RES_API int WINAPI GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
PLATFORM_RES_API int WINAPI GetMenuItemCount(HMENU menu);
// -1 for a pop-up or a missing item.
PLATFORM_RES_API UINT WINAPI GetMenuItemID(HMENU menu, int position);
PLATFORM_RES_API HMENU WINAPI GetSubMenu(HMENU menu, int position);
// Return the previous state, or (DWORD)-1 when the item does not exist.
PLATFORM_RES_API DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
PLATFORM_RES_API BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
PLATFORM_RES_API BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Flags of the item (MF_), with the item count in the high byte for pop-ups; -1 when missing.
PLATFORM_RES_API UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
PLATFORM_RES_API BOOL WINAPI SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
PLATFORM_RES_API UINT WINAPI GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
PLATFORM_RES_API BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
PLATFORM_RES_API BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
PLATFORM_RES_API HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name);
PLATFORM_RES_API HMENU WINAPI LoadMenuIndirect(const MENUTEMPLATE* menuTemplate);
// Runs the menu as a modal loop (keyboard and mouse; sent messages served). Returns the
// command chosen with TPM_RETURNCMD (0 when none), else TRUE, with WM_COMMAND posted to
// owner unless TPM_NONOTIFY.
PLATFORM_RES_API BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                            const RECT* ignored);
PLATFORM_RES_API BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
PLATFORM_RES_API BOOL WINAPI EndMenu();
PLATFORM_RES_API BOOL WINAPI DrawMenuBar(HWND hwnd);
#define AppendMenuA AppendMenu
#define InsertMenuA InsertMenu
#define ModifyMenuA ModifyMenu
#define InsertMenuItemA InsertMenuItem
#define GetMenuItemInfoA GetMenuItemInfo
#define SetMenuItemInfoA SetMenuItemInfo
#define GetMenuStringA GetMenuString
#define LoadMenuA LoadMenu
#define LoadMenuIndirectA LoadMenuIndirect

// ---- Message boxes -------------------------------------------------------------------


// The window class of message boxes ("#32770" as on Windows); its buttons are child
// windows of the class below with the ID codes as control ids.
#define PLATFORM_MSGBOX_BUTTON_CLASS "PlatformMsgBoxButton"

// A NULL caption gives "Error". Returns the ID code of the button chosen (Esc and the
// close box give IDCANCEL where there is a Cancel button, or IDOK for MB_OK alone); 0
// when the box cannot be shown.
PLATFORM_RES_API int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
PLATFORM_RES_API int WINAPI MessageBoxEx(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language);
// Plays nothing on this platform (there is no sound device); always succeeds.
PLATFORM_RES_API BOOL WINAPI MessageBeep(UINT type);
#define MessageBoxA MessageBox
#define MessageBoxExA MessageBoxEx

}  // extern "C++"
