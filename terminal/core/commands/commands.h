#pragma once
// The main frame's own commands, its bar windows, the request message and the menu bar
// built from the menu tables: the types and helpers the frame's members share.
#include <vector>

#include "terminal.h"
#include "toolkitpro_frame.h"
#include "bars/menu_button.h"
#include "basekit/screenmsg.h"
#include "symboltable/symboltable.h"

// Controls the menu-bar build adds, and the user-screen pop-up of the first menu.
inline constexpr int kMenuEntryControlID = 6000;
inline constexpr DWORD kMenuEntryFlags = 8;
inline constexpr int kUserScreenPopupID = 7000;
inline constexpr int kUserScreenSetupCmd = 33098;
inline constexpr int kDialogCommandBase = 64000;
// Icon strips of the menu bar (16 x 16, mask colour 51, 255, 0); icons come from the second.
inline constexpr UINT kMenuImageBitmap = 988;
inline constexpr UINT kMenuIconBitmap = 9131;
inline constexpr COLORREF kMenuImageMask = RGB(51, 255, 0);
// Strings of this part.
inline constexpr UINT kServerMenuFileString = 60038;   // "Table\servermenu.ini"
inline constexpr UINT kManagementNamesString = 62698;  // "综合环境设置|查看"
inline constexpr UINT kUserScreenNamesString = 62998;  // field 1 setup, field 2 the pop-up
inline constexpr UINT kTitlePaneNamesString = 63481;   // field 0 / 1: tabs hidden / shown
inline constexpr UINT kNoAccountString = 60039;

// The frame's request codes of message 1614 that this part answers.
enum : int {
  kRequestNotifyClosing = 9000,  // sent by the frame to screens before they are closed
  kRequestScreenComboList = 20,
  kRequestTickerNotice = 5,
  kRequestSignal = 9,
  kRequestOrderLogWnd = 14,
  kRequestConvLong = 1000,
  kRequestAddScreenList = 18,
  kRequestRestoreFrame = 19,
  kRequestToStations = 1022,
  kRequestForwardWindow = 10001,
  kRequestOrderSetup = 1037,
  kRequestOpen = 1038,
  kRequestActivateScreen = 1045,
  kRequestAutoTradeRegister = 1033,
  kRequestMonitor = 1034,
  kRequestOptionRcvWnd = 22,
};

// Byte offsets inside the data of request 1033 (AUTOTRADE_MONITOR_ITEM): the sender sets
// byte 0, the screen pointer from byte 1 (pointer wide) and the strategy key after it; the
// frame fills the group, the screen's transaction number and the 40-byte name.
inline constexpr size_t kAutoTradeScreenOffset = 1;
inline constexpr size_t kAutoTradeGroupOffset = 1 + sizeof(void*) + 4;
inline constexpr size_t kAutoTradeTrOffset = kAutoTradeGroupOffset + 4;
inline constexpr size_t kAutoTradeNameOffset = kAutoTradeTrOffset + 4;
inline constexpr size_t kAutoTradeNameLength = 40;

// One skin's colours (ApplySkinColor): colour 1 is also the skin brush.
struct SKIN_COLOR_SET {
  COLORREF clr1;
  COLORREF clr2;
  COLORREF clr3;
};
// The set of a skin index; indexes outside 0-3 give set 0.
TERMINAL_API const SKIN_COLOR_SET& GetSkinColorSet(int nIndex);

// ---- Menu-bar entries --------------------------------------------------------------------
// The command of an entry: its number, or 64000 + the number's last two digits for a
// dialog entry ('D').
TERMINAL_API int MenuEntryCommandID(const MAINMENU& record);
// "[" + the 4-character screen number + "] " + the trimmed name.
TERMINAL_API CString MenuEntryCaption(const MAINMENU& record);
// A decimal field of a record (blank-padded text); 0 when it holds no number.
TERMINAL_API int MenuFieldNumber(const char* pField, int nLength);
// The trimmed text of a fixed field.
TERMINAL_API CString MenuFieldText(const char* pField, int nLength);

struct MENU_RECORD_LIST {
  const MAINMENU* pRecords;
  int nCount;
};

// Builds the entries of the lists into the controls of the menu bar (pRoot): pop-ups for
// 'P' ... 'X' groups, buttons for 'N' and 'W' entries, separators for 'S', hidden entries
// and empty pop-ups left out. Icons are taken from pIcons (null: none). Returns the number
// of controls added to pRoot itself. The entries open their screens in pTarget.
TERMINAL_API int BuildMenuControls(CXTPControls* pRoot, const MENU_RECORD_LIST* pLists, int nLists,
                                   CImageList* pIcons, CWnd* pTarget = nullptr);
// Removes every control with the id from the controls (not from their pop-ups).
TERMINAL_API int RemoveControlsByID(CXTPControls* pControls, int nID);

// The icon of a control of the management menu (the first pop-up) by its command, or by
// its caption against the fields of string 62698; -1 for none.
TERMINAL_API int ManagementMenuImage(int nCommand, const CString& strCaption, const CString& strNames);

// Loads one of the two icon strips into the list (16 x 16, mask colour); FALSE when the
// bitmap is missing.
TERMINAL_API BOOL LoadMenuImageList(CImageList& list, UINT nBitmapID);

// ---- Server pop-ups ----------------------------------------------------------------------
// The sections "Popup_%02d" of the settings file whose "ID" equals the id, in order; unless
// bForced, those whose "Date" already holds the given day ("%04d/%02d/%02d") are left out.
TERMINAL_API std::vector<int> FindServerPopupSections(LPCSTR lpszFile, LPCSTR lpszId, BOOL bForced,
                                                      LPCSTR lpszToday);
// Today as "%04d/%02d/%02d" (local time).
TERMINAL_API CString TodayDateText();
