#pragma once
// The older base library of the strategy tools and the older controls. It carries the
// base library's interface under the same names, in a namespace of its own so that both
// libraries live in one process: the operations that share a name with the base
// library's do what the base library does (they call it), the settings block has an
// older layout of its own, and the resource library it loads is the common libraries'
// one (kitres). The header needs nothing of the base library.
#include "platform/afxwin.h"

#ifndef LEGACYKIT_API
#define LEGACYKIT_API PLATFORM_EXPORT
#endif

class CProfile;
class CDialogHeader;

namespace legacykit {

// ---- The process-wide settings block (older layout) -------------------------------------

// One instance per process, built on first use. The colours are the older controls'
// defaults until a host changes them; the fonts are made on first use from the face
// "宋体"; the resource-library handle is the one LoadResourceDll loaded first.
class LEGACYKIT_API TIV_AFX_DATA {
 public:
  static TIV_AFX_DATA& GetData();
  virtual ~TIV_AFX_DATA();

  HINSTANCE hResourceDll;       // the common libraries' language resources, or NULL
  int nProcessMode;             // what the host process is (0: the terminal)
  int nLibraryUsage;            // how the host uses the libraries (0: plainly)
  HWND hMainFrame;              // the host's main window, when it gave one

  COLORREF clrBtnFace;          // face of the tip and roll-over buttons
  COLORREF clrBtnFace2;         // second face colour
  COLORREF clrCheckBack;        // first background of the colour check buttons
  COLORREF clrScreenBack;       // surface of dialogs and property pages
  COLORREF clrTabBody;          // page and background of the coloured tabs
  COLORREF clrTabHead;          // unselected tab
  COLORREF clrTabHeadText;
  COLORREF clrTabSelHead;       // selected tab
  COLORREF clrTabSelHeadText;
  COLORREF clrTextUp;           // rising prices
  COLORREF clrTextDown;         // falling prices
  COLORREF clrTextSteady;

  // The standard (12 px regular) and bold (12 px bold) fonts.
  CFont* GetStandardFont();
  CFont* GetBoldFont();

 private:
  TIV_AFX_DATA();
  TIV_AFX_DATA(const TIV_AFX_DATA&) = delete;
  TIV_AFX_DATA& operator=(const TIV_AFX_DATA&) = delete;
  CFont m_fontStandard;
  CFont m_fontBold;
};

// ---- Operations of the base library's interface ----------------------------------------

// The language letter of the installation ('K', 'E', 'C', 'J'), as the base library reads it.
LEGACYKIT_API char IsKoreanVersion();
// Loads the common libraries' resource library of the language from the program folder
// ('C' "/kitres.dll", 'E' "/kitreseng.dll", 'J' "/kitresjap.dll", others
// "/kitreskor.dll"); NULL when it is missing. The first handle loaded is kept in the
// settings block.
LEGACYKIT_API HINSTANCE LoadResourceDll();
// Field nIndex (from 0) of a '|'-separated text.
LEGACYKIT_API CString ConvertStringTable(CString strText, int nIndex);
// The main window's message box (the base library's ScreenMsgBox).
LEGACYKIT_API int ScreenMsgBox(int nSuppressible, UINT nStringID, CWnd* pOwner, UINT nStyle,
                               LPCSTR lpszText = NULL, LPCSTR lpszCaption = NULL);
// The text without ','.
LEGACYKIT_API CString ReConvComma(CString strText);
// A copy of the bitmap with its top-left pixel's colour replaced (the caller deletes it).
LEGACYKIT_API HBITMAP ReplaceColor(HBITMAP hBitmap, POINT ptKey, COLORREF clrNew, HDC hDC);

// Single keys of one section of one settings file.
class LEGACYKIT_API CProfile {
 public:
  CProfile(LPCSTR lpszFileName, LPCSTR lpszSection);
  virtual ~CProfile();

  int GetProfileIntA(LPCSTR lpszKey, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszKey, int nValue);
  CString GetProfileStringA(LPCSTR lpszKey, LPCSTR lpszDefault);
  BOOL WriteProfileStringA(LPCSTR lpszKey, LPCSTR lpszValue);
  LONG GetProfileLong(LPCSTR lpszKey, LONG lDefault);
  BOOL WriteProfileLong(LPCSTR lpszKey, LONG lValue);
  CString SetProfileName(LPCSTR lpszFileName);
  CString SetSectionName(LPCSTR lpszSection);
  CString GetProfileName() const;
  CString GetSectionName() const;

 private:
  CProfile(const CProfile&) = delete;
  CProfile& operator=(const CProfile&) = delete;
  ::CProfile* m_pImpl;
};

// The title band at the top of a dialog (the base library's CDialogHeader).
class LEGACYKIT_API CDialogHeader {
 public:
  CDialogHeader();
  virtual ~CDialogHeader();

  void SetTitleText(const char* lpszTitle);
  void SetDescText(const char* lpszDesc);
  BOOL SetBitmap(UINT nBitmapId, int cx, int cy, COLORREF clrMask);
  BOOL Init(CWnd* pDialog);
  void MoveCtrls(CWnd* pDialog);
  int GetHeaderHeight() const;
  CWnd* GetWnd() const;   // the band's window object

 private:
  CDialogHeader(const CDialogHeader&) = delete;
  CDialogHeader& operator=(const CDialogHeader&) = delete;
  ::CDialogHeader* m_pImpl;
};

// ---- Its own operations --------------------------------------------------------------

// The colour of the bitmap's pixel at pt (pt is clamped into the bitmap); CLR_INVALID for
// a bitmap that cannot be read.
LEGACYKIT_API COLORREF GetMaskColor(HBITMAP hBitmap, CPoint pt);

// A price or quantity as display text.
// nBase 1 (or below): decimal notation with nDecimals places, rounded half away from zero.
// nBase above 1: fractional notation, the integer part, an apostrophe, the fraction in
// units of 1/nBase as nBaseDigits digits and, when nDecimals is not 0, a point and
// nDecimals decimals of that numerator (110.515625 with base 32, 2 and 1: "110'16.5").
// nFlag 0 groups the integer part by three with ','; any other value gives plain digits,
// which read back unchanged.
LEGACYKIT_API CString ConvertDoubleToString(double dValue, int nBase, int nBaseDigits, int nDecimals, int nFlag);

}  // namespace legacykit
