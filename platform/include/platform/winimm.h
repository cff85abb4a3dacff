#pragma once
// The input method manager: input contexts, their open and conversion state, and where
// the composition and candidate windows go. The desktop's input method (through the
// display back end) composes; committed text arrives as WM_CHAR bytes in the code page.
#include "platform/wintypes.h"
#include "platform/winuser.h"

extern "C++" {

#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080

#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_CHINESE IME_CMODE_NATIVE
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_SMODE_NONE 0x0000

#define IGP_GETIMEVERSION ((DWORD)-4)
#define IGP_PROPERTY 0x00000004
#define IGP_CONVERSION 0x00000008
#define IGP_SENTENCE 0x0000000C
#define IGP_UI 0x00000010
#define IGP_SETCOMPSTR 0x00000014
#define IGP_SELECT 0x00000018
#define IME_PROP_AT_CARET 0x00010000
#define IME_PROP_SPECIAL_UI 0x00020000
#define IME_PROP_UNICODE 0x00080000

#define ISC_SHOWUICANDIDATEWINDOW 0x00000001
#define ISC_SHOWUICOMPOSITIONWINDOW 0x80000000
#define ISC_SHOWUIGUIDELINE 0x40000000
#define ISC_SHOWUIALL 0xC000000F

#define GCS_COMPSTR 0x0008
#define GCS_RESULTSTR 0x0800

#define NI_COMPOSITIONSTR 0x0015
#define CPS_COMPLETE 0x0001
#define CPS_CANCEL 0x0004

#define IMN_SETOPENSTATUS 0x0008
#define IMN_SETCONVERSIONMODE 0x0006

typedef struct tagCOMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
} COMPOSITIONFORM, *PCOMPOSITIONFORM, *LPCOMPOSITIONFORM;

typedef struct tagCANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
} CANDIDATEFORM, *PCANDIDATEFORM, *LPCANDIDATEFORM;

// Each thread has a default context, associated with its windows until
// ImmAssociateContext says otherwise (NULL: no input method for that window).
PLATFORM_WIN_API HIMC WINAPI ImmGetContext(HWND hwnd);
PLATFORM_WIN_API BOOL WINAPI ImmReleaseContext(HWND hwnd, HIMC himc);
PLATFORM_WIN_API HIMC WINAPI ImmCreateContext();
PLATFORM_WIN_API BOOL WINAPI ImmDestroyContext(HIMC himc);
PLATFORM_WIN_API HIMC WINAPI ImmAssociateContext(HWND hwnd, HIMC himc);
PLATFORM_WIN_API BOOL WINAPI ImmGetOpenStatus(HIMC himc);
PLATFORM_WIN_API BOOL WINAPI ImmSetOpenStatus(HIMC himc, BOOL open);
PLATFORM_WIN_API BOOL WINAPI ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence);
PLATFORM_WIN_API BOOL WINAPI ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence);
PLATFORM_WIN_API BOOL WINAPI ImmGetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form);
PLATFORM_WIN_API BOOL WINAPI ImmSetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form);
PLATFORM_WIN_API BOOL WINAPI ImmGetCandidateWindow(HIMC himc, DWORD index, LPCANDIDATEFORM form);
PLATFORM_WIN_API BOOL WINAPI ImmSetCandidateWindow(HIMC himc, LPCANDIDATEFORM form);
// The desktop's input method keeps its composition to itself: there is never a string.
PLATFORM_WIN_API LONG WINAPI ImmGetCompositionString(HIMC himc, DWORD index, LPVOID buffer, DWORD bytes);
PLATFORM_WIN_API BOOL WINAPI ImmNotifyIME(HIMC himc, DWORD action, DWORD index, DWORD value);
PLATFORM_WIN_API DWORD WINAPI ImmGetProperty(HKL hkl, DWORD index);
PLATFORM_WIN_API BOOL WINAPI ImmIsIME(HKL hkl);
PLATFORM_WIN_API HWND WINAPI ImmGetDefaultIMEWnd(HWND hwnd);
// The keyboard layout of a thread: Chinese (PRC) with an input method.
PLATFORM_WIN_API HKL WINAPI GetKeyboardLayout(DWORD threadId);

}  // extern "C++"
