#pragma once
// The basic common controls: up-down, progress bar, tab control, tool tips, date-time
// picker and month calendar. Class names, styles, messages, records and notifications.
#include <cstddef>

#include "platform/comctl_common.h"
#include "platform/imagelist.h"
#include "platform/winuser.h"

// ---- Shared by several families ------------------------------------------------------

// Owner-draw control type of a tab control (WM_DRAWITEM CtlType).
#define ODT_TAB 101

// Which limits of a date range are set (DTM_GETRANGE/SETRANGE, MCM_GETRANGE/SETRANGE).
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

// DTM_GETSYSTEMTIME answers and DTM_SETSYSTEMTIME requests.
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// ---- Up-down -------------------------------------------------------------------------

#define UPDOWN_CLASSA "msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSA

#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

#define UDM_SETRANGE (WM_USER + 101)    // lParam: MAKELONG(upper, lower)
#define UDM_GETRANGE (WM_USER + 102)    // answer: MAKELONG(upper, lower)
#define UDM_SETPOS (WM_USER + 103)      // lParam: LOWORD new position; answer: previous
#define UDM_GETPOS (WM_USER + 104)      // answer: LOWORD position, HIWORD non-zero on error
#define UDM_SETBUDDY (WM_USER + 105)    // wParam: buddy; answer: previous buddy
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)    // wParam: count, lParam: UDACCEL*
#define UDM_GETACCEL (WM_USER + 108)    // wParam: room, lParam: UDACCEL*; answer: count
#define UDM_SETBASE (WM_USER + 109)     // wParam: 10 or 16; answer: previous base (0 refused)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)  // wParam: lower, lParam: upper
#define UDM_GETRANGE32 (WM_USER + 112)  // wParam: int* lower, lParam: int* upper
#define UDM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define UDM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define UDM_SETPOS32 (WM_USER + 113)    // lParam: new position; answer: previous
#define UDM_GETPOS32 (WM_USER + 114)    // lParam: BOOL* error (may be NULL)

typedef struct _UDACCEL {
  UINT nSec;  // seconds the arrow has been held before nInc applies
  UINT nInc;
} UDACCEL, *LPUDACCEL;

#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;    // current position
  int iDelta;  // proposed change; a non-zero answer refuses it
} NMUPDOWN, *LPNMUPDOWN;
typedef NMUPDOWN NM_UPDOWN;
typedef LPNMUPDOWN LPNM_UPDOWN;

PLATFORM_CTL_API HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id,
                                                 HINSTANCE instance, HWND buddy, int upper, int lower, int pos);

// ---- Progress bar --------------------------------------------------------------------

#define PROGRESS_CLASSA "msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSA

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
#define PBS_MARQUEE 0x08
#define PBS_SMOOTHREVERSE 0x10

#define PBM_SETRANGE (WM_USER + 1)    // lParam: MAKELPARAM(low, high); answer: previous, same packing
#define PBM_SETPOS (WM_USER + 2)      // answer: previous position
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)     // answer: previous step
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)  // wParam: low, lParam: high
#define PBM_GETRANGE (WM_USER + 7)    // wParam: TRUE for the low limit; lParam: PBRANGE* or NULL
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)  // lParam: colour or CLR_DEFAULT; answer: previous
#define PBM_SETBKCOLOR CCM_SETBKCOLOR
#define PBM_SETMARQUEE (WM_USER + 10)  // wParam: on, lParam: milliseconds between moves
#define PBM_GETSTEP (WM_USER + 13)
#define PBM_GETBKCOLOR (WM_USER + 14)
#define PBM_GETBARCOLOR (WM_USER + 15)
#define PBM_SETSTATE (WM_USER + 16)
#define PBM_GETSTATE (WM_USER + 17)

#define PBST_NORMAL 0x0001
#define PBST_ERROR 0x0002
#define PBST_PAUSED 0x0003

typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// ---- Tab control ---------------------------------------------------------------------

#define WC_TABCONTROLA "SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLA

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCS_EX_FLATSEPARATORS 0x00000001
#define TCS_EX_REGISTERDROP 0x00000002

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#define TCM_DESELECTALL (TCM_FIRST + 50)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

typedef struct tagTCITEMHEADERA {
  UINT mask;
  UINT lpReserved1;
  UINT lpReserved2;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
} TCITEMHEADERA, TCITEMHEADER, *LPTCITEMHEADER;

typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;  // with TCM_SETITEMEXTRA, the first bytes of the item's extra data
} TCITEMA, TCITEM, *LPTCITEMA, *LPTCITEM;
typedef TCITEMA TC_ITEMA;
typedef TCITEM TC_ITEM;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

typedef struct tagTCHITTESTINFO {
  POINT pt;
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
typedef TCHITTESTINFO TC_HITTESTINFO;

#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)  // a non-zero answer keeps the selection
#define TCN_GETOBJECT (TCN_FIRST - 3)
#define TCN_FOCUSCHANGE (TCN_FIRST - 4)

#pragma pack(push, 1)
typedef struct tagTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;  // the lParam of the WM_KEYDOWN
} NMTCKEYDOWN;
#pragma pack(pop)
typedef NMTCKEYDOWN TC_KEYDOWN;

// Message wrappers.
inline HIMAGELIST TabCtrl_GetImageList(HWND h) { return (HIMAGELIST)SendMessage(h, TCM_GETIMAGELIST, 0, 0); }
inline HIMAGELIST TabCtrl_SetImageList(HWND h, HIMAGELIST il) {
  return (HIMAGELIST)SendMessage(h, TCM_SETIMAGELIST, 0, (LPARAM)il);
}
inline int TabCtrl_GetItemCount(HWND h) { return (int)SendMessage(h, TCM_GETITEMCOUNT, 0, 0); }
inline BOOL TabCtrl_GetItem(HWND h, int i, TCITEM* p) { return (BOOL)SendMessage(h, TCM_GETITEM, (WPARAM)i, (LPARAM)p); }
inline BOOL TabCtrl_SetItem(HWND h, int i, const TCITEM* p) {
  return (BOOL)SendMessage(h, TCM_SETITEM, (WPARAM)i, (LPARAM)p);
}
inline int TabCtrl_InsertItem(HWND h, int i, const TCITEM* p) {
  return (int)SendMessage(h, TCM_INSERTITEM, (WPARAM)i, (LPARAM)p);
}
inline BOOL TabCtrl_DeleteItem(HWND h, int i) { return (BOOL)SendMessage(h, TCM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL TabCtrl_DeleteAllItems(HWND h) { return (BOOL)SendMessage(h, TCM_DELETEALLITEMS, 0, 0); }
inline BOOL TabCtrl_GetItemRect(HWND h, int i, RECT* r) {
  return (BOOL)SendMessage(h, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)r);
}
inline int TabCtrl_GetCurSel(HWND h) { return (int)SendMessage(h, TCM_GETCURSEL, 0, 0); }
inline int TabCtrl_SetCurSel(HWND h, int i) { return (int)SendMessage(h, TCM_SETCURSEL, (WPARAM)i, 0); }
inline int TabCtrl_HitTest(HWND h, TCHITTESTINFO* p) { return (int)SendMessage(h, TCM_HITTEST, 0, (LPARAM)p); }
inline BOOL TabCtrl_SetItemExtra(HWND h, int cb) { return (BOOL)SendMessage(h, TCM_SETITEMEXTRA, (WPARAM)cb, 0); }
inline void TabCtrl_AdjustRect(HWND h, BOOL larger, RECT* r) {
  SendMessage(h, TCM_ADJUSTRECT, (WPARAM)larger, (LPARAM)r);
}
inline DWORD TabCtrl_SetItemSize(HWND h, int x, int y) {
  return (DWORD)SendMessage(h, TCM_SETITEMSIZE, 0, MAKELPARAM(x, y));
}
inline void TabCtrl_RemoveImage(HWND h, int i) { SendMessage(h, TCM_REMOVEIMAGE, (WPARAM)i, 0); }
inline void TabCtrl_SetPadding(HWND h, int cx, int cy) { SendMessage(h, TCM_SETPADDING, 0, MAKELPARAM(cx, cy)); }
inline int TabCtrl_GetRowCount(HWND h) { return (int)SendMessage(h, TCM_GETROWCOUNT, 0, 0); }
inline HWND TabCtrl_GetToolTips(HWND h) { return (HWND)SendMessage(h, TCM_GETTOOLTIPS, 0, 0); }
inline void TabCtrl_SetToolTips(HWND h, HWND tt) { SendMessage(h, TCM_SETTOOLTIPS, (WPARAM)tt, 0); }
inline int TabCtrl_GetCurFocus(HWND h) { return (int)SendMessage(h, TCM_GETCURFOCUS, 0, 0); }
inline void TabCtrl_SetCurFocus(HWND h, int i) { SendMessage(h, TCM_SETCURFOCUS, (WPARAM)i, 0); }
inline int TabCtrl_SetMinTabWidth(HWND h, int x) { return (int)SendMessage(h, TCM_SETMINTABWIDTH, 0, (LPARAM)x); }
inline void TabCtrl_DeselectAll(HWND h, BOOL excludeFocus) {
  SendMessage(h, TCM_DESELECTALL, (WPARAM)excludeFocus, 0);
}
inline BOOL TabCtrl_HighlightItem(HWND h, int i, BOOL highlight) {
  return (BOOL)SendMessage(h, TCM_HIGHLIGHTITEM, (WPARAM)i, (LPARAM)MAKELONG(highlight, 0));
}
inline DWORD TabCtrl_SetExtendedStyle(HWND h, DWORD dw) {
  return (DWORD)SendMessage(h, TCM_SETEXTENDEDSTYLE, 0, (LPARAM)dw);
}
inline DWORD TabCtrl_GetExtendedStyle(HWND h) { return (DWORD)SendMessage(h, TCM_GETEXTENDEDSTYLE, 0, 0); }

// ---- Tool tips -----------------------------------------------------------------------

#define TOOLTIPS_CLASSA "tooltips_class32"
#define TOOLTIPS_CLASS TOOLTIPS_CLASSA

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_SETTOOLINFOA (WM_USER + 9)
#define TTM_HITTESTA (WM_USER + 10)
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ENUMTOOLSA (WM_USER + 14)
#define TTM_GETCURRENTTOOLA (WM_USER + 15)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_TRACKACTIVATE (WM_USER + 17)  // wParam: on, lParam: TOOLINFO* of the tool
#define TTM_TRACKPOSITION (WM_USER + 18)  // lParam: MAKELPARAM(x, y) in screen coordinates
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_GETBUBBLESIZE (WM_USER + 30)
#define TTM_ADJUSTRECT (WM_USER + 31)
#define TTM_SETTITLEA (WM_USER + 32)
#define TTM_POPUP (WM_USER + 34)
#define TTM_GETTITLE (WM_USER + 35)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_SETTOOLINFO TTM_SETTOOLINFOA
#define TTM_HITTEST TTM_HITTESTA
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTM_ENUMTOOLS TTM_ENUMTOOLSA
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLA
#define TTM_SETTITLE TTM_SETTITLEA

typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;       // window that holds the tool and receives its notifications
  UINT_PTR uId;    // the tool's id, or its window with TTF_IDISHWND
  RECT rect;       // the tool's area in hwnd's client coordinates
  HINSTANCE hinst; // module of a string-resource text
  LPSTR lpszText;  // text, a resource id (MAKEINTRESOURCE) or LPSTR_TEXTCALLBACK
  LPARAM lParam;
  void* lpReserved;
} TTTOOLINFOA, TOOLINFOA, TTTOOLINFO, TOOLINFO, *LPTTTOOLINFOA, *LPTOOLINFOA, *LPTTTOOLINFO, *LPTOOLINFO;
#define TTTOOLINFOA_V1_SIZE offsetof(TTTOOLINFOA, lParam)
#define TTTOOLINFOA_V2_SIZE offsetof(TTTOOLINFOA, lpReserved)
#define TTTOOLINFOA_V3_SIZE sizeof(TTTOOLINFOA)
#define TTTOOLINFO_V1_SIZE TTTOOLINFOA_V1_SIZE

typedef struct _TT_HITTESTINFOA {
  HWND hwnd;
  POINT pt;
  TTTOOLINFOA ti;
} TTHITTESTINFOA, TTHITTESTINFO, *LPTTHITTESTINFOA, *LPTTHITTESTINFO;
typedef TTHITTESTINFOA TT_HITTESTINFO;

typedef struct _TTGETTITLE {
  DWORD dwSize;
  UINT uTitleBitmap;
  UINT cch;
  WCHAR* pszTitle;
} TTGETTITLE, *PTTGETTITLE;

#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_SHOW (TTN_FIRST - 1)  // a non-zero answer means the receiver placed the tip
#define TTN_POP (TTN_FIRST - 2)
#define TTN_LINKCLICK (TTN_FIRST - 3)
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_NEEDTEXTA

typedef struct tagNMTTDISPINFOA {
  NMHDR hdr;        // idFrom: the tool's uId
  LPSTR lpszText;   // points at szText, another buffer, or a resource id with hinst
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;      // the tool's TTF_ flags; TTF_DI_SETITEM keeps the answer
  LPARAM lParam;
} NMTTDISPINFOA, NMTTDISPINFO, *LPNMTTDISPINFOA, *LPNMTTDISPINFO;
typedef struct tagNMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
} NMTTDISPINFOW, *LPNMTTDISPINFOW;
typedef NMTTDISPINFOA TOOLTIPTEXTA;
typedef NMTTDISPINFOW TOOLTIPTEXTW;
typedef NMTTDISPINFOA TOOLTIPTEXT;
typedef LPNMTTDISPINFOA LPTOOLTIPTEXTA;
typedef LPNMTTDISPINFOW LPTOOLTIPTEXTW;
typedef LPNMTTDISPINFOA LPTOOLTIPTEXT;

// ---- Month calendar ------------------------------------------------------------------

#define MONTHCAL_CLASSA "SysMonthCal32"
#define MONTHCAL_CLASS MONTHCAL_CLASSA

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010
#define MCS_NOTRAILINGDATES 0x0040
#define MCS_SHORTDAYSOFWEEK 0x0080
#define MCS_NOSELCHANGEONNAV 0x0100

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)        // lParam: SYSTEMTIME*
#define MCM_SETCURSEL (MCM_FIRST + 2)        // lParam: const SYSTEMTIME*
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)      // lParam: SYSTEMTIME[2]
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)    // wParam: GMR_*, lParam: SYSTEMTIME[2]; answer: months
#define MCM_SETDAYSTATE (MCM_FIRST + 8)      // wParam: count, lParam: MONTHDAYSTATE*
#define MCM_GETMINREQRECT (MCM_FIRST + 9)    // lParam: RECT*
#define MCM_SETCOLOR (MCM_FIRST + 10)        // wParam: MCSC_*, lParam: colour; answer: previous
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)        // lParam: SYSTEMTIME* or NULL for the clock's day
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)         // lParam: MCHITTESTINFO*
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)  // lParam: 0 Monday .. 6 Sunday, -1 the locale's
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)        // lParam: SYSTEMTIME[2]; answer: GDTR_ flags
#define MCM_SETRANGE (MCM_FIRST + 18)        // wParam: GDTR_ flags, lParam: SYSTEMTIME[2]
#define MCM_GETMONTHDELTA (MCM_FIRST + 19)
#define MCM_SETMONTHDELTA (MCM_FIRST + 20)
#define MCM_GETMAXTODAYWIDTH (MCM_FIRST + 21)

#define MCSC_BACKGROUND 0
#define MCSC_TEXT 1
#define MCSC_TITLEBK 2
#define MCSC_TITLETEXT 3
#define MCSC_MONTHBK 4
#define MCSC_TRAILINGTEXT 5

#define GMR_VISIBLE 0
#define GMR_DAYSTATE 1

typedef DWORD MONTHDAYSTATE, *LPMONTHDAYSTATE;  // bit n-1 set: day n is drawn bold

typedef struct {
  UINT cbSize;
  POINT pt;
  UINT uHit;
  SYSTEMTIME st;
  RECT rc;       // the part that was hit
  int iOffset;   // which month of the view
  int iRow;
  int iCol;
} MCHITTESTINFO, *PMCHITTESTINFO;
#define MCHITTESTINFO_V1_SIZE offsetof(MCHITTESTINFO, rc)

#define MCHT_TITLE 0x00010000
#define MCHT_CALENDAR 0x00020000
#define MCHT_TODAYLINK 0x00030000
#define MCHT_NEXT 0x01000000
#define MCHT_PREV 0x02000000
#define MCHT_NOWHERE 0x00000000
#define MCHT_TITLEBK (MCHT_TITLE)
#define MCHT_TITLEMONTH (MCHT_TITLE | 0x0001)
#define MCHT_TITLEYEAR (MCHT_TITLE | 0x0002)
#define MCHT_TITLEBTNNEXT (MCHT_TITLE | MCHT_NEXT | 0x0003)
#define MCHT_TITLEBTNPREV (MCHT_TITLE | MCHT_PREV | 0x0003)
#define MCHT_CALENDARBK (MCHT_CALENDAR)
#define MCHT_CALENDARDATE (MCHT_CALENDAR | 0x0001)
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002)
#define MCHT_CALENDARWEEKNUM (MCHT_CALENDAR | 0x0003)

#define MCN_SELCHANGE (MCN_FIRST - 3)
#define MCN_GETDAYSTATE (MCN_FIRST - 1)
#define MCN_SELECT (MCN_FIRST)
#define MCN_VIEWCHANGE (MCN_FIRST - 4)

typedef struct tagNMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
} NMSELCHANGE, *LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT, *LPNMSELECT;

typedef struct tagNMDAYSTATE {
  NMHDR nmhdr;
  SYSTEMTIME stStart;         // first month asked for (day 1)
  int cDayState;              // months asked for
  LPMONTHDAYSTATE prgDayState;  // the receiver fills cDayState entries
} NMDAYSTATE, *LPNMDAYSTATE;

inline BOOL MonthCal_GetCurSel(HWND h, SYSTEMTIME* st) { return (BOOL)SendMessage(h, MCM_GETCURSEL, 0, (LPARAM)st); }
inline BOOL MonthCal_SetCurSel(HWND h, const SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, MCM_SETCURSEL, 0, (LPARAM)st);
}
inline DWORD MonthCal_GetMaxSelCount(HWND h) { return (DWORD)SendMessage(h, MCM_GETMAXSELCOUNT, 0, 0); }
inline BOOL MonthCal_SetMaxSelCount(HWND h, UINT n) { return (BOOL)SendMessage(h, MCM_SETMAXSELCOUNT, (WPARAM)n, 0); }
inline BOOL MonthCal_GetSelRange(HWND h, SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, MCM_GETSELRANGE, 0, (LPARAM)st);
}
inline BOOL MonthCal_SetSelRange(HWND h, const SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, MCM_SETSELRANGE, 0, (LPARAM)st);
}
inline DWORD MonthCal_GetMonthRange(HWND h, DWORD flags, SYSTEMTIME* st) {
  return (DWORD)SendMessage(h, MCM_GETMONTHRANGE, (WPARAM)flags, (LPARAM)st);
}
inline BOOL MonthCal_SetDayState(HWND h, int count, const MONTHDAYSTATE* states) {
  return (BOOL)SendMessage(h, MCM_SETDAYSTATE, (WPARAM)count, (LPARAM)states);
}
inline BOOL MonthCal_GetMinReqRect(HWND h, RECT* r) { return (BOOL)SendMessage(h, MCM_GETMINREQRECT, 0, (LPARAM)r); }
inline COLORREF MonthCal_SetColor(HWND h, int which, COLORREF c) {
  return (COLORREF)SendMessage(h, MCM_SETCOLOR, (WPARAM)which, (LPARAM)c);
}
inline COLORREF MonthCal_GetColor(HWND h, int which) {
  return (COLORREF)SendMessage(h, MCM_GETCOLOR, (WPARAM)which, 0);
}
inline void MonthCal_SetToday(HWND h, const SYSTEMTIME* st) { SendMessage(h, MCM_SETTODAY, 0, (LPARAM)st); }
inline BOOL MonthCal_GetToday(HWND h, SYSTEMTIME* st) { return (BOOL)SendMessage(h, MCM_GETTODAY, 0, (LPARAM)st); }
inline DWORD MonthCal_HitTest(HWND h, MCHITTESTINFO* info) {
  return (DWORD)SendMessage(h, MCM_HITTEST, 0, (LPARAM)info);
}
inline DWORD MonthCal_SetFirstDayOfWeek(HWND h, int day) {
  return (DWORD)SendMessage(h, MCM_SETFIRSTDAYOFWEEK, 0, (LPARAM)day);
}
inline DWORD MonthCal_GetFirstDayOfWeek(HWND h) { return (DWORD)SendMessage(h, MCM_GETFIRSTDAYOFWEEK, 0, 0); }
inline DWORD MonthCal_GetRange(HWND h, SYSTEMTIME* st) { return (DWORD)SendMessage(h, MCM_GETRANGE, 0, (LPARAM)st); }
inline BOOL MonthCal_SetRange(HWND h, DWORD flags, const SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, MCM_SETRANGE, (WPARAM)flags, (LPARAM)st);
}
inline int MonthCal_GetMonthDelta(HWND h) { return (int)SendMessage(h, MCM_GETMONTHDELTA, 0, 0); }
inline int MonthCal_SetMonthDelta(HWND h, int n) { return (int)SendMessage(h, MCM_SETMONTHDELTA, (WPARAM)n, 0); }
inline DWORD MonthCal_GetMaxTodayWidth(HWND h) { return (DWORD)SendMessage(h, MCM_GETMAXTODAYWIDTH, 0, 0); }

// ---- Date-time picker ----------------------------------------------------------------

#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)  // lParam: SYSTEMTIME*; answer: GDT_VALID or GDT_NONE
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)  // wParam: GDT_VALID or GDT_NONE, lParam: const SYSTEMTIME*
#define DTM_GETRANGE (DTM_FIRST + 3)       // lParam: SYSTEMTIME[2]; answer: GDTR_ flags
#define DTM_SETRANGE (DTM_FIRST + 4)       // wParam: GDTR_ flags, lParam: SYSTEMTIME[2]
#define DTM_SETFORMATA (DTM_FIRST + 5)     // lParam: format, NULL for the style's default
#define DTM_SETMCCOLOR (DTM_FIRST + 6)     // wParam: MCSC_*, lParam: colour
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)    // the dropped calendar, NULL while closed
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)
#define DTM_SETMCSTYLE (DTM_FIRST + 11)
#define DTM_GETMCSTYLE (DTM_FIRST + 12)
#define DTM_CLOSEMONTHCAL (DTM_FIRST + 13)
#define DTM_GETIDEALSIZE (DTM_FIRST + 15)
#define DTM_SETFORMAT DTM_SETFORMATA

#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_USERSTRINGA (DTN_FIRST2 - 5)
#define DTN_WMKEYDOWNA (DTN_FIRST2 - 4)
#define DTN_FORMATA (DTN_FIRST2 - 3)
#define DTN_FORMATQUERYA (DTN_FIRST2 - 2)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_CLOSEUP (DTN_FIRST2)
#define DTN_USERSTRING DTN_USERSTRINGA
#define DTN_WMKEYDOWN DTN_WMKEYDOWNA
#define DTN_FORMAT DTN_FORMATA
#define DTN_FORMATQUERY DTN_FORMATQUERYA

typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// Callback fields ('X' runs of the format): the owner supplies their text and size.
typedef struct tagNMDATETIMEFORMATA {
  NMHDR nmhdr;
  LPCSTR pszFormat;  // the run of X characters
  SYSTEMTIME st;
  LPCSTR pszDisplay; // the answer: points at szDisplay or elsewhere
  CHAR szDisplay[64];
} NMDATETIMEFORMATA, NMDATETIMEFORMAT, *LPNMDATETIMEFORMATA, *LPNMDATETIMEFORMAT;

typedef struct tagNMDATETIMEFORMATQUERYA {
  NMHDR nmhdr;
  LPCSTR pszFormat;
  SIZE szMax;  // the answer: the widest text of the field
} NMDATETIMEFORMATQUERYA, NMDATETIMEFORMATQUERY, *LPNMDATETIMEFORMATQUERYA, *LPNMDATETIMEFORMATQUERY;

typedef struct tagNMDATETIMEWMKEYDOWNA {
  NMHDR nmhdr;
  int nVirtKey;
  LPCSTR pszFormat;
  SYSTEMTIME st;  // the owner changes it as the key asks
} NMDATETIMEWMKEYDOWNA, NMDATETIMEWMKEYDOWN, *LPNMDATETIMEWMKEYDOWNA, *LPNMDATETIMEWMKEYDOWN;

inline DWORD DateTime_GetSystemtime(HWND h, SYSTEMTIME* st) {
  return (DWORD)SendMessage(h, DTM_GETSYSTEMTIME, 0, (LPARAM)st);
}
inline BOOL DateTime_SetSystemtime(HWND h, DWORD flag, const SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, DTM_SETSYSTEMTIME, (WPARAM)flag, (LPARAM)st);
}
inline DWORD DateTime_GetRange(HWND h, SYSTEMTIME* st) { return (DWORD)SendMessage(h, DTM_GETRANGE, 0, (LPARAM)st); }
inline BOOL DateTime_SetRange(HWND h, DWORD flags, const SYSTEMTIME* st) {
  return (BOOL)SendMessage(h, DTM_SETRANGE, (WPARAM)flags, (LPARAM)st);
}
inline BOOL DateTime_SetFormat(HWND h, LPCSTR format) { return (BOOL)SendMessage(h, DTM_SETFORMAT, 0, (LPARAM)format); }
inline COLORREF DateTime_SetMonthCalColor(HWND h, int which, COLORREF c) {
  return (COLORREF)SendMessage(h, DTM_SETMCCOLOR, (WPARAM)which, (LPARAM)c);
}
inline COLORREF DateTime_GetMonthCalColor(HWND h, int which) {
  return (COLORREF)SendMessage(h, DTM_GETMCCOLOR, (WPARAM)which, 0);
}
inline HWND DateTime_GetMonthCal(HWND h) { return (HWND)SendMessage(h, DTM_GETMONTHCAL, 0, 0); }
inline void DateTime_SetMonthCalFont(HWND h, HFONT font, BOOL redraw) {
  SendMessage(h, DTM_SETMCFONT, (WPARAM)font, (LPARAM)redraw);
}
inline HFONT DateTime_GetMonthCalFont(HWND h) { return (HFONT)SendMessage(h, DTM_GETMCFONT, 0, 0); }
inline void DateTime_CloseMonthCal(HWND h) { SendMessage(h, DTM_CLOSEMONTHCAL, 0, 0); }
