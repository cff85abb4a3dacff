#pragma once
// The framework's window classes: command targets and message maps, command UI, CWnd
// and the handle maps, threads and the application object, extension libraries.
// Frames, views and documents are in afxframe.h (included at the end).
#include <atomic>

#include "platform/afx.h"
#include "platform/afxtypes.h"
#include "platform/winmdi.h"
#include "platform/winreg.h"

#ifndef PLATFORM_AFX_API
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif
#ifndef afx_msg
#define afx_msg
#endif
#ifndef AFX_MSG_CALL
#define AFX_MSG_CALL
#endif

class CCmdTarget;
class CCmdUI;
class CWnd;
class CWinThread;
class CWinApp;
class CDocument;
class CDocTemplate;
class CDocManager;
class CView;
class CFrameWnd;
class CMDIFrameWnd;
class CMDIChildWnd;
class CMenu;
class CDC;
class CFont;
class CRgn;
class CScrollBar;
struct CCreateContext;
class CCommandLineInfo;

// ---------------------------------------------------------------------------------------
// Records and numbers of the Win32 surface the framework needs. NMHDR belongs with the
// window manager's records; it is defined here until winuser.h carries it.

#ifndef PLATFORM_HAVE_NMHDR
#define PLATFORM_HAVE_NMHDR 1
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;
#endif

#ifndef PLATFORM_HAVE_DRAWITEMSTRUCT
#define PLATFORM_HAVE_DRAWITEMSTRUCT 1
typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;
typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;
typedef struct tagCOMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
} COMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;
typedef struct tagDELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
} DELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;
#endif

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#endif
#ifndef MB_OK
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#endif

// Control notifications carried by WM_COMMAND.
#ifndef BN_CLICKED
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_PUSHED BN_HILITE
#define BN_UNPUSHED BN_UNHILITE
#define BN_DBLCLK BN_DOUBLECLICKED
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602
#endif
#ifndef CBN_SELCHANGE
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#endif
#ifndef LBN_SELCHANGE
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
#endif

// Framework messages.
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_POPMESSAGESTRING 0x0375
#define WM_REFLECT_BASE 0xBC00

// Codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))

// Frame styles and ids.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00040000L
#define FWS_SNAPTOBARS 0x00080000L
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#define AFX_IDW_SIZE_BOX 0xEA20
#define AFX_IDW_PANE_SAVE 0xEA21
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// Standard commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FIRST 0xE110
#define ID_FILE_MRU_LAST 0xE11F
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_SPLIT 0xE135
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xF000
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104

// ---------------------------------------------------------------------------------------
// Message maps.
//
// An entry names the message (or WM_COMMAND / WM_NOTIFY with a control code and an id
// range) and a thunk generated by the entry's macro: the thunk cracks the parameters and
// calls the handler with MFC's signature. Window messages are looked up through a table
// per class, built on first dispatch from the class's map and its bases' maps.

// The arguments of one dispatch, handed to a thunk.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;         // commands and notifications: the control or command id
  int nCode;        // commands: the notification code; notifications: the NMHDR code
  void* pExtra;     // CCmdUI* for command UI, AFX_NOTIFY* for notifications
  LRESULT result;   // the answer of a window message
};
// FALSE: the handler declined (the _EX forms), routing goes on.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

enum AfxSig : UINT {
  AfxSig_end = 0,
  AfxSig_msg,        // a window message (ON_WM_*, ON_MESSAGE)
  AfxSig_registered, // ON_REGISTERED_MESSAGE: nLastID unused, pnMessage set
  AfxSig_thread,     // ON_THREAD_MESSAGE / ON_REGISTERED_THREAD_MESSAGE
  AfxSig_cmd,        // ON_COMMAND, ON_CONTROL, ON_BN_CLICKED ...
  AfxSig_cmdEx,      // ON_COMMAND_EX
  AfxSig_cmdRange,   // ON_COMMAND_RANGE, ON_CONTROL_RANGE
  AfxSig_cmdUI,      // ON_UPDATE_COMMAND_UI(_RANGE)
  AfxSig_notify,     // ON_NOTIFY(_RANGE)
  AfxSig_notifyEx,   // ON_NOTIFY_EX(_RANGE)
  AfxSig_reflect,    // reflected messages (ON_*_REFLECT)
  AfxSig_reflectEx,  // ON_NOTIFY_REFLECT_EX, ON_CONTROL_REFLECT_EX
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;           // window message; 0xC000 for registered messages
  UINT nCode;              // control code (WORD of a notification code)
  UINT nID;                // first id
  UINT nLastID;            // last id (nID for single ids)
  UINT nSig;               // AfxSig
  const UINT* pnMessage;   // registered messages: the variable holding the number
  AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
  mutable std::atomic<const void*> pCache;  // the lookup table, built on first dispatch
};

// What OnCmdMsg answers when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

// pExtra of ON_NOTIFY dispatches.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                          \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;  \
                                                     \
 private:

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                           \
  template <typename type_name>                                                             \
  const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
  template <typename type_name>                                                             \
  const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() {                        \
    typedef theClass<type_name> ThisClass;                                                  \
    typedef baseClass TheBaseClass;                                                         \
    (void)sizeof(ThisClass*);                                                               \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                        \
    typedef theClass ThisClass;                                                   \
    typedef baseClass TheBaseClass;                                               \
    (void)sizeof(ThisClass*);                                                     \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                          \
  {0, 0, 0, 0, AfxSig_end, nullptr, nullptr}                                       \
  }                                                                                \
  ;                                                                                \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                              \
  }

// ---------------------------------------------------------------------------------------
// CCmdTarget.

class PLATFORM_AFX_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command, a command-UI update (nCode CN_UPDATE_COMMAND_UI, pExtra the
  // CCmdUI) or a notification (nCode MAKELONG(code, WM_NOTIFY), pExtra AFX_NOTIFY*) to
  // the handler in this object's message map. With pHandlerInfo only reports the handler.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  virtual void OnFinalRelease();

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The window-message entry of a map chain (nullptr when none); registered and
  // thread messages included. Uses the map's table.
  static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);
  // The command/notification entry of one map (no bases).
  static const AFX_MSGMAP_ENTRY* PASCAL FindCommandEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMessage,
                                                        UINT nCode, UINT nID);

 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  friend class CWnd;
  friend class CWinThread;
};

// ---------------------------------------------------------------------------------------
// CCmdUI: the state of one user-interface item (menu item, bar button, dialog control)
// that a command-UI handler sets.

class PLATFORM_AFX_API CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI();

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks pTarget's routing for the item's state; with bDisableIfNoHndler an item whose
  // command has no handler and no update handler is disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;  // a window item (bar, dialog control)
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;
  CMenu* m_pParentMenu = nullptr;
};

// ---------------------------------------------------------------------------------------
// Minimal device-context and GDI-object wrappers: the handle and the handle maps. The
// drawing members arrive with the GDI wrappers.

class PLATFORM_AFX_API CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC();
  ~CDC() override;
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  HDC GetSafeHdc() const;  // NULL for a NULL object
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC hDC);
  HDC Detach();
  virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
  virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
  virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  virtual void ReleaseOutputDC() { m_hDC = nullptr; }
  // A temporary wrapper (deleted at idle time) when hDC has no permanent one.
  static CDC* PASCAL FromHandle(HDC hDC);
  static void PASCAL DeleteTempMap();
};

class PLATFORM_AFX_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

class PLATFORM_AFX_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

class PLATFORM_AFX_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};

class PLATFORM_AFX_API CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject();
  ~CGdiObject() override;
  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const;  // NULL for a NULL object
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
};

class PLATFORM_AFX_API CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  operator HFONT() const { return (HFONT)GetSafeHandle(); }
  static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
};
class PLATFORM_AFX_API CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
  static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
};
class PLATFORM_AFX_API CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  operator HRGN() const { return (HRGN)GetSafeHandle(); }
  static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
};

// A menu handle with its temporary wrapper; the menu functions arrive with the menus.
class PLATFORM_AFX_API CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu();
  ~CMenu() override;
  HMENU m_hMenu = nullptr;
  operator HMENU() const { return GetSafeHmenu(); }
  HMENU GetSafeHmenu() const;  // NULL for a NULL object
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  static CMenu* PASCAL FromHandle(HMENU hMenu);
};

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#define CTLCOLOR_MAX 7
// lParam of a reflected WM_CTLCOLOR.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};
inline UINT AfxCtlColorType(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? message - WM_CTLCOLORMSGBOX : 0;
}

// RepositionBars: the layout request each bar answers in WM_SIZEPARENT.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;    // the space left; a bar takes its part and shrinks it
  SIZE sizeTotal;
  BOOL bStretch;
};

// ---------------------------------------------------------------------------------------
// Thread state: the message being dispatched and the window being created.

struct PLATFORM_AFX_API _AFX_THREAD_STATE {
  MSG m_lastSentMsg{};       // the message of the innermost dispatch (Default answers it)
  MSG m_msgCur{};            // the loop's current message
  POINT m_ptCursorLast{-1, -1};
  UINT m_nMsgLast = 0;
  CWnd* m_pWndInit = nullptr;  // attached by the creation hook
  HHOOK m_hHookOldCbtFilter = nullptr;
  CWinThread* m_pCurrentWinThread = nullptr;
  int m_nTempMapLock = 0;
  CView* m_pRoutingView = nullptr;
  CFrameWnd* m_pRoutingFrame = nullptr;
  CWnd* m_pWndThreadMain = nullptr;  // the app's main window, wrapped for this thread
};
PLATFORM_AFX_API _AFX_THREAD_STATE* AFXAPI AfxGetThreadState();

// ---------------------------------------------------------------------------------------
// CWnd.

typedef void(CALLBACK* AFX_TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

class PLATFORM_AFX_API CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  explicit CWnd(HWND hWnd);  // attaches (permanent map)
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return GetSafeHwnd(); }
  // NULL for a NULL object, as the framework's callers rely on. Out of line: the library
  // is compiled so that the test of this is kept.
  HWND GetSafeHwnd() const;
  bool operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  bool operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

  // z-order helpers for SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // Handle maps (per thread, as the framework keeps them).
  static CWnd* PASCAL FromHandle(HWND hWnd);           // temporary wrapper when none exists
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);  // nullptr when none exists
  static void PASCAL DeleteTempMap();
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  // Creation and subclassing.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // The message path.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual void PostNcDestroy();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  // The default answer to the current message of the thread.
  LRESULT Default();
  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before it was subclassed
  static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE);
  static void PASCAL SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                               BOOL bOnlyPerm);

  // Styles.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

  // Relations.
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const;
  CWnd* GetTopLevelOwner() const;
  CWnd* GetParentOwner() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
  CWnd* GetTopWindow() const;
  CWnd* GetLastActivePopup() const;
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  static CWnd* PASCAL GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm);
  BOOL IsChild(const CWnd* pWnd) const;
  CWnd* ChildWindowFromPoint(POINT point) const;
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const;
  static CWnd* PASCAL WindowFromPoint(POINT point);
  static CWnd* PASCAL FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName);
  static CWnd* PASCAL FindWindowEx(HWND hwndParent, HWND hwndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);
  static CWnd* PASCAL GetDesktopWindow();

  // Dialog items.
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemText(int nID, LPCSTR lpszString);
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // Text.
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // Geometry.
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  void BringWindowToTop();
  BOOL FlashWindow(BOOL bInvert);
  int SetWindowRgn(HRGN hRgn, BOOL bRedraw);

  // Painting.
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  BOOL LockWindowUpdate();
  void UnlockWindowUpdate();
  void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw, 0); }

  // Focus, activation, capture.
  CWnd* SetFocus();
  static CWnd* PASCAL GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* PASCAL GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* PASCAL GetForegroundWindow();
  CWnd* SetCapture();
  static CWnd* PASCAL GetCapture();
  BOOL IsTopParentActive() const;
  void ActivateTopParent();

  // Timers and properties.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, AFX_TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);
  BOOL SetProp(LPCSTR lpString, HANDLE hData);
  HANDLE GetProp(LPCSTR lpString) const;
  HANDLE RemoveProp(LPCSTR lpString);
  int GetClassName(LPSTR lpClassName, int nMaxCount) const { return ::GetClassName(m_hWnd, lpClassName, nMaxCount); }

  // Lays out the bars with ids nIDFirst..nIDLast (WM_SIZEPARENT) and gives the rest of
  // the client area to the child nIDLeftOver. reposQuery only computes the rest.
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

  // Message boxes with the application's title.
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // Handlers with MFC's signatures; each gives the default answer.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT nSide, LPRECT lpRect);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnMoving(UINT nSide, LPRECT lpRect);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseLeave();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnCancelMode();
  afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
  afx_msg void OnSysColorChange();
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg BOOL OnHelpInfo(void* lpHelpInfo);
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg void OnEnterSizeMove();
  afx_msg void OnExitSizeMove();
  afx_msg void OnChildActivate();
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);

 protected:
  HWND m_hWndOwner = nullptr;  // SetOwner
  friend LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  friend class CWinThread;

  DECLARE_MESSAGE_MAP()
};

class PLATFORM_AFX_API CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
};

// The framework's window procedure and its dispatch of one message to an object.
PLATFORM_AFX_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
PLATFORM_AFX_API LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
PLATFORM_AFX_API WNDPROC AFXAPI AfxGetAfxWndProc();
// Before CreateWindowEx: the next window created on this thread is attached to pWnd
// (before WM_NCCREATE) and subclassed to AfxWndProc. AfxUnhookWindowCreate returns
// TRUE when the hook attached it.
PLATFORM_AFX_API void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
PLATFORM_AFX_API BOOL AFXAPI AfxUnhookWindowCreate();
// A window class with the framework's procedure; the name is made from the arguments,
// the class is registered once. The text lives as long as the process.
PLATFORM_AFX_API LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                                  HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
PLATFORM_AFX_API BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);
PLATFORM_AFX_API void AFXAPI AfxLockTempMaps();
PLATFORM_AFX_API BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);

// The standard window classes of the framework.
#define AFX_WND "AfxWnd"
#define AFX_WNDFRAMEORVIEW "AfxFrameOrView"
#define AFX_WNDMDIFRAME "AfxMDIFrame"
#define AFX_WNDCONTROLBAR "AfxControlBar"

// ---------------------------------------------------------------------------------------
// Threads.

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class PLATFORM_AFX_API CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread (always; CREATE_SUSPENDED leaves it waiting for ResumeThread).
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  operator HANDLE() const;  // NULL for a NULL object

  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  virtual BOOL InitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int ExitInstance();
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
  virtual CWnd* GetMainWnd();
  virtual void Delete();  // deletes the object when m_bAutoDelete

  // A thread message (hwnd NULL) to the thread's message map; TRUE when handled.
  BOOL DispatchThreadMessageEx(MSG* msg);

  MSG m_msgCur{};
  LPVOID m_pThreadParams = nullptr;
  AFX_THREADPROC m_pfnThreadProc = nullptr;

 protected:
  void CommonConstruct();
  friend struct AfxThreadStart;
  DECLARE_MESSAGE_MAP()
};

// A worker thread running pfnThreadProc, or a user-interface thread of the class.
PLATFORM_AFX_API CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                                  DWORD dwCreateFlags = 0,
                                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
PLATFORM_AFX_API CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass,
                                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                                  DWORD dwCreateFlags = 0,
                                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling framework thread (deletes its object when it auto-deletes).
[[noreturn]] PLATFORM_AFX_API void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
PLATFORM_AFX_API CWinThread* AFXAPI AfxGetThread();
PLATFORM_AFX_API MSG* AFXAPI AfxGetCurrentMessage();

// ---------------------------------------------------------------------------------------
// The application.

class PLATFORM_AFX_API CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCSTR m_pszExeName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  CDocManager* m_pDocManager = nullptr;
  BOOL m_bHelpMode = FALSE;

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  virtual BOOL SaveAllModified();
  virtual void AddToRecentFileList(LPCSTR lpszPathName);
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);

  // Documents.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  void CloseAllDocuments(BOOL bEndSession);
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void EnableHtmlHelp() {}

  // Profile: HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section> once
  // SetRegistryKey has run, the profile's INI file (m_pszProfileName) before.
  void SetRegistryKey(LPCSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCSTR lpszSection);
  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
  // *ppData is allocated with new BYTE[] (the caller deletes it); FALSE when missing.
  BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnAppExit();

 protected:
  CPtrList* m_pTemplateList = nullptr;  // templates added before a manager exists
  DECLARE_MESSAGE_MAP()
};

PLATFORM_AFX_API CWinApp* AFXAPI AfxGetApp();
PLATFORM_AFX_API CWnd* AFXAPI AfxGetMainWnd();
PLATFORM_AFX_API HINSTANCE AFXAPI AfxGetInstanceHandle();
PLATFORM_AFX_API HINSTANCE AFXAPI AfxGetResourceHandle();
PLATFORM_AFX_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
PLATFORM_AFX_API LPCSTR AFXAPI AfxGetAppName();
PLATFORM_AFX_API BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
PLATFORM_AFX_API void AFXAPI AfxWinTerm();
// The program entry: initialises the application object, runs InitInstance and Run
// (or ExitInstance when InitInstance fails) and returns the exit code.
PLATFORM_AFX_API int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// main(argc, argv) for a framework program: the arguments become the command line.
PLATFORM_AFX_API int AFXAPI AfxRunMain(int argc, char** argv);

// Message boxes. The box itself is shown by the hook (the resource layer installs
// MessageBox there); without one the text goes to stderr and the box answers its
// default button.
typedef int (*AFX_MESSAGEBOX_HOOK)(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);
PLATFORM_AFX_API AFX_MESSAGEBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook);
PLATFORM_AFX_API int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
PLATFORM_AFX_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// "%1" (and "%2") in the text replaced by the arguments.
PLATFORM_AFX_API void AFXAPI AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString);
PLATFORM_AFX_API void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
PLATFORM_AFX_API void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);

// ---------------------------------------------------------------------------------------
// Extension libraries: each initialises its module record and creates a CDynLinkLibrary,
// which puts it on the chain that class and resource lookups search.

struct PLATFORM_AFX_API AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  CRuntimeClass* pFirstSharedClass;
  void* pFirstSharedFactory;
};

class PLATFORM_AFX_API CDynLinkLibrary : public CCmdTarget {
  DECLARE_DYNAMIC(CDynLinkLibrary)
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL = nullptr;  // the chain, newest first
};

PLATFORM_AFX_API BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
PLATFORM_AFX_API void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
// The libraries on the chain, newest first (nullptr ends it).
PLATFORM_AFX_API CDynLinkLibrary* AFXAPI AfxGetFirstDynLinkLibrary();
// The module whose resources hold the item: the resource handle of the program first,
// then each library of the chain. The hook decides whether a module holds it (the
// resource layer installs it; without one the program's resource handle answers).
typedef BOOL (*AFX_RESOURCE_PROBE)(HINSTANCE hInst, LPCSTR lpszName, LPCSTR lpszType);
PLATFORM_AFX_API AFX_RESOURCE_PROBE AFXAPI AfxSetResourceProbe(AFX_RESOURCE_PROBE pfnProbe);
PLATFORM_AFX_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// A run-time class by name: the process registry, which holds the classes of every
// loaded library (the extension chain loads them).
PLATFORM_AFX_API CRuntimeClass* AFXAPI AfxFindRuntimeClass(LPCSTR lpszClassName);

#include "platform/afxmsg.h"
#include "platform/afxframe.h"
