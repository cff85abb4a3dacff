#pragma once
// The older base library of the strategy tools and the older controls. It carries the
// base library's interface under the same names, in a namespace of its own so that both
// libraries live in one process: the operations that share a name with the base
// library's do what the base library does (they call it), the settings block has an
// older layout of its own, and the resource library it loads is the common libraries'
// one (kitres). The exception type, the message texts, the text cipher, the file encoding,
// unit texts and temporary files are the base library's own.
#include <ctime>

#include "basekit/cipher.h"
#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/tivexcept.h"
#include "platform/afxcoll.h"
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
  COLORREF clrInactiveBorder;   // border of the charts' views that are not active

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

  // The bar-key slot: 17, 18 or 19 choose a bar's key at byte 136, 144 or 152 of its record
  // as the working one; 19 when the charts' axes use market times.
  int nAxisMode;
  LONG lBaseShiftTime;          // seconds added to session times (GetShiftTime)
  void* pAccountIF;             // the host's account interface, or NULL
  int nAccountNo;               // the account number the host set, 0 when none
  // While above 0, message boxes that ask nothing are collected here (see ScreenMsgBox).
  int nLoadCount;
  CStringArray arLoadMessages;
  int nMarketKind;              // the host's market kind: 9 converts trade settings before a back-test
  COLORREF clrHeader;           // heading cells of the report grids
  int nTimeLabel;               // time labels: 2 shows seconds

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
// The main window's message box (the base library's ScreenMsgBox). Kind 4 shows the text
// of string nStringID of the resource library, kinds 1, 2 and 5 the text given. While the
// settings block's load counter is above 0, a box of kind 1, 2 or 5 that asks no question
// (MB_OK) is not shown: its text joins arLoadMessages and the answer is IDOK.
LEGACYKIT_API int ScreenMsgBox(int nKind, UINT nStringID, CWnd* pOwner, UINT nStyle,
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

// A form window over a dialog template: the template's controls in a child window of the
// given style (WS_CHILD | WS_VISIBLE when 0). OnInitialUpdate runs once after Create; the
// object deletes itself when its window is destroyed, so it is made with new.
class LEGACYKIT_API CFormWnd : public CDialog {
 public:
  explicit CFormWnd(UINT nIDTemplate, DWORD dwStyle = 0);
  ~CFormWnd() override;
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual void OnInitialUpdate();

 protected:
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;
  UINT m_nIDTemplate;
  DWORD m_dwStyle;
};

// The colour of the bitmap's pixel at pt (pt is clamped into the bitmap); CLR_INVALID for
// a bitmap that cannot be read.
LEGACYKIT_API COLORREF GetMaskColor(HBITMAP hBitmap, CPoint pt);

// A price or quantity as display text.
// nBase 1 (or below): decimal notation with nDecimals places, rounded half away from zero.
// nBase above 1: fractional notation, the integer part, an apostrophe, the fraction in
// units of 1/nBase as nBaseDigits digits and, when nDecimals is not 0, a point and
// nDecimals decimals of that numerator (110.515625 with base 32, 2 and 1: "110'16.5").
// nFlag 1 groups an integer part of four digits or more by three with ','; any other value
// gives plain digits, which read back unchanged.
LEGACYKIT_API CString ConvertDoubleToString(double dValue, int nBase, int nBaseDigits, int nDecimals, int nFlag);

// The price text back to its value: the inverse of ConvertDoubleToString (',' ignored;
// with nBase above 1 "whole'numerator" in units of 1/nBase). 0 for a text that is no number.
LEGACYKIT_API double ConvertStringToDouble(CString strText, int nBase);
// Digits with one optional '.' and a leading '-' (the base library's CheckMinusFloat).
LEGACYKIT_API BOOL CheckMinusFloat(LPCSTR lpszText, double& dOut);

// ---- Exceptions, messages, the cipher and file encoding: the base library's own ---------

using ::AfxThrowAllTivException;
using ::AfxThrowFileTivException;
using ::AfxThrowGeneralTivException;
using ::AfxThrowMemoryTivException;
using ::AfxThrowTivException;
using ::CTivException;
using ::CZMCLibrary;
using ::DisplayMsg;
using ::FileDecode;
using ::FileEncode;

// ---- Date-times ----------------------------------------------------------------------------
// A date-time is date * 10^10 + HHMMSSxxxx in 64 bits (the four trailing digits are kept
// as they are); the calendar work below is plain date arithmetic, free of time zones.

// Times are unsigned: HHMMSSxxxx passes 2^31 after 21:47.
LEGACYKIT_API LONGLONG MergeDateTime(LONG lDate, ULONG ulTime);
LEGACYKIT_API void SeparateDateTime(LONG& lDate, ULONG& ulTime, LONGLONG llDateTime);
// llDateTime moved by nSeconds (across days, months and years), its four trailing digits kept.
LEGACYKIT_API LONGLONG GetNextDtimeBySec(LONGLONG llDateTime, LONGLONG nSeconds);
// Whole seconds from a to b (b - a); the trailing digits are not counted.
LEGACYKIT_API LONGLONG GetDiffrentSecFromDateTime(LONGLONG a, LONGLONG b);
// The end of the nPeriod-second interval (counted from midnight) that holds llDateTime: a
// time on an interval's end stays, any other moves up to it (trailing digits cleared); a
// period of 0 or less leaves the value unchanged.
LEGACYKIT_API LONGLONG AdjustMinTime(LONGLONG llDateTime, int nPeriod);
// Local calendar times in seconds since 1970: midnight of a date, and a date-time.
LEGACYKIT_API time_t ConvertDateToTime(LONG lDate);
LEGACYKIT_API time_t ConvertINT64TimeToTime(LONGLONG llDateTime);
// The base shift time of the settings block, in seconds.
LEGACYKIT_API LONG GetShiftTime();
// Week of the year of a date (yyyymmdd), Sunday to Saturday, from 1 (the base library's).
LEGACYKIT_API int GetWeeksFromDateTime(LONG lDate);
// What differs between two dates (yyyymmdd): 8 day, 4 week, 2 month, 1 year, where a
// change of a larger unit also sets the smaller calendar units (a new month sets the day
// flag, a new year the month and day flags); the week flag is set when week + 100 * year
// differs. 0 when either date is 0 or both are the same day.
LEGACYKIT_API int GetChangedDate(LONG lDate1, LONG lDate2);

// ---- Numbers -------------------------------------------------------------------------------

// Tolerant comparisons (within 1e-8): IsGreatThan(a, b) is 1 when b is the greater,
// IsLessThan(a, b) when b is the smaller.
LEGACYKIT_API int IsEqual(double a, double b);
LEGACYKIT_API int IsGreatThan(double a, double b);
LEGACYKIT_API int IsLessThan(double a, double b);
// dValue rounded half away from zero to nDigits decimals (0 to 15).
LEGACYKIT_API double CalcDoubleValidNumber(double dValue, int nDigits);
// ConvertDoubleToString's text (no grouping) without trailing zeros after the point, nor
// the point itself when nothing follows it.
LEGACYKIT_API CString CvtDblValidValueToStr(double dValue, int nBase, int nBaseDigits, int nDecimals);
// Comparisons at nDigits decimals (both values rounded as CalcDoubleValidNumber does):
// gIsEqual is 1 when they are equal, gIsLessThan when b is below a.
LEGACYKIT_API int gIsEqual(double a, double b, int nDigits);
LEGACYKIT_API int gIsLessThan(double a, double b, int nDigits);
// A value with its unit (the base library's).
using ::GetStringUint;
using ::STRING_UNIT;

// ---- Texts and paths -------------------------------------------------------------------

// Part nIndex (from 0) of string nStringID of the resource library, split at chSeparator.
LEGACYKIT_API CString ExtractSubString(UINT nStringID, int nIndex, char chSeparator = '|');
// The string nStringID of the resource library; empty when it is not there.
LEGACYKIT_API CString LoadResString(UINT nStringID);
LEGACYKIT_API CString GetShortString(LPCSTR lpszText, UINT nMax, int bEllipsis);
LEGACYKIT_API void TrimRight(CString& strText, BYTE ch);

// ---- Date and time texts -------------------------------------------------------------------
// Dates are yyyymmdd, times the time part of a date-time (HHMMSSxxxx, as SeparateDateTime
// gives it; the trailing digits are not shown). Every field has two digits, the year four
// (two in __strYY); "/" separates date fields, ":" time fields and a blank the date from
// the time: __strYYYYMMDDhhmmss gives "2026/12/16 09:30:05".
LEGACYKIT_API CString __strYY(LONG lDate);
LEGACYKIT_API CString __strDD(LONG lDate);
LEGACYKIT_API CString __strYYYYMM(LONG lDate);
LEGACYKIT_API CString __strYYYYMMDD(LONG lDate);
LEGACYKIT_API CString __strMMDD(LONG lDate);
LEGACYKIT_API CString __strhhmm(ULONG ulTime);
LEGACYKIT_API CString __strhhmmss(ULONG ulTime);
LEGACYKIT_API CString __strMMDDhhmm(LONG lDate, ULONG ulTime);
LEGACYKIT_API CString __strMMDDhhmmss(LONG lDate, ULONG ulTime);
LEGACYKIT_API CString __strYYYYMMDDhhmm(LONG lDate, ULONG ulTime);
LEGACYKIT_API CString __strYYYYMMDDhhmmss(LONG lDate, ULONG ulTime);

// ---- Paths and files -------------------------------------------------------------------
LEGACYKIT_API CString GetCurrentDirectoryA();
LEGACYKIT_API CString GetFileNameFromPath(LPCSTR lpszPath);
LEGACYKIT_API CString GetFileNameExceptExt(LPCSTR lpszPath);
LEGACYKIT_API CString GetExtFromPath(LPCSTR lpszPath);
// Part nPart of a path with '/' or '\' separators: 0 drive, 1 folder (with '\' separators but a
// leading '/', and the last one), 2 title (the file name without its extension), 3 extension
// with its '.'; empty for other parts.
LEGACYKIT_API CString GetSplitPath(LPCSTR lpszPath, int nPart);
LEGACYKIT_API void ConvertSlashToBackSlash(CString& strPath);
LEGACYKIT_API void ConvertBackSlashToSlash(CString& strPath);
LEGACYKIT_API int MakeDirectory(CString strPath);
// The folder with its missing parents: nonzero when it exists afterwards, 0 on failure.
// Always called qualified (legacykit::CreateDirectoryA), beside the system's function.
LEGACYKIT_API BOOL CreateDirectoryA(CString strPath);
LEGACYKIT_API BOOL IsExistDirectory(LPCSTR lpszPath);
// The folder part of a path, without its last separator; empty without a separator.
LEGACYKIT_API CString GetDirFromPath(LPCSTR lpszPath);
// A new empty temporary file, and file removal (the base library's).
using ::FileRemove;
using ::GetTempFileNameA;
using ::Remove;

// ---- The receiver-thread base ------------------------------------------------------------

class CUpdateRcvBaseThread;

// The thread parameter record: {0, window, message}; SetThreadParams fills the thread and
// the running flag and owns the record from then on.
struct UpdateRcvThreadParam {
  CUpdateRcvBaseThread* pThread;
  CWnd* pOwnerWnd;
  UINT nNotifyMsg;
  int bRunning;
};

// A worker whose loop runs the derived packing step (PackRcvData) every 5 ms unless it is
// suspended. Records are queued by the derived class under the one critical section m_cs,
// which the packing step also takes (and leaves before it notifies the owner window).
// SetSuspendMode(1) pauses the loop, (0) resumes it. DestroyThread ends the loop: the
// worker runs one last packing step unless suspended, then CleanUp, and the object frees
// itself. A thread never started is freed by DestroyThread at once.
class LEGACYKIT_API CUpdateRcvBaseThread : public CWinThread {
 public:
  CUpdateRcvBaseThread();
  ~CUpdateRcvBaseThread() override;

  static UINT ThreadFunc(LPVOID pParam);
  void SetThreadProc(AFX_THREADPROC pfnThreadProc);
  void SetThreadParams(UpdateRcvThreadParam* pParam);
  void SetScreenID(LONG nScreenID);
  unsigned int GetScreenID();
  void SetSuspendMode(int nMode);
  int GetSuspendMode();
  void DestroyThread();

  // Takes one record (derived classes queue it); 0 here.
  virtual int RcvAutoUpdateData(LONG nLen, BYTE* pData);
  // The packing step of the loop; nothing here.
  virtual void PackRcvData();
  // Frees what the derived class holds; called by the worker as it ends.
  virtual void CleanUp();
  // The first data time the thread has seen, -1 when none.
  virtual LONGLONG GetValidFirstDataTime();
  virtual CString GetStringLog();

 protected:
  virtual int ThreadRun(UpdateRcvThreadParam* pParam);
  UpdateRcvThreadParam* GetParams();

  CRITICAL_SECTION m_cs;
  int m_bSuspend = 0;
  int m_bStarted = 0;             // set by the derived class once data has been merged
  CPtrArray m_arMainRcvList;      // the derived class's incoming records of the main symbol
  int m_nMainPeriodKind = 0;
  int m_nMainPeriodCount = 0;
  UINT m_nScreenID = 0;
  HANDLE m_hWake = NULL;
};

}  // namespace legacykit
