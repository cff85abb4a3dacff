#pragma once
// Dialogs and windows of the older control library: the hook chain, the password edit,
// the progress window, the check message dialog, the group name dialog, the tip window,
// the display items dialog and the list control printer (buttons and tabs in their own
// headers, included here).
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"
#include "toolkitex/xtbutton.h"
#include "toolkitex/xttipwnd.h"
#include "legacykit.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/common.h"
#include "widgetlegacy/tabs.h"

namespace widgetlegacy {

// ---- Hook chain ------------------------------------------------------------------------

typedef int (*PFN_USERMSGRCV)(HWND, UINT, WPARAM, LPARAM);

// Sees the messages of a window before its own procedure; several hooks chain on one
// window, the newest first.
class WIDGETLEGACY_API CSubclassWnd : public CObject {
  DECLARE_DYNAMIC(CSubclassWnd)
 public:
  CSubclassWnd();
  ~CSubclassWnd() override;

  BOOL HookWindow(HWND hWnd);
  BOOL HookWindow(CWnd* pWnd) { return HookWindow(pWnd ? pWnd->m_hWnd : (HWND) nullptr); }
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  void SetUserMsgRcvProc(PFN_USERMSGRCV pfn) { m_pfnUserMsg = pfn; }

  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Default();

  HWND m_hWnd;
  WNDPROC m_pOldWndProc;
  CSubclassWnd* m_pNext;
  PFN_USERMSGRCV m_pfnUserMsg;
};

// The process-wide table of window to head hook.
class WIDGETLEGACY_API CSubclassWndMap : public CMapPtrToPtr {
 public:
  CSubclassWndMap();
  ~CSubclassWndMap() override;
  static CSubclassWndMap& GetHookMap();
  CSubclassWnd* Lookup(HWND hWnd);
  void Add(HWND hWnd, CSubclassWnd* pHook);
  void Remove(CSubclassWnd* pHook);
  void RemoveAll(HWND hWnd);
};

// ---- Password edit ---------------------------------------------------------------------

// Binds the outside keyboard-protection library by name.
class WIDGETLEGACY_API CKDefenseLancher : public CObject {
 public:
  typedef int (*PFN_AUTOSTART)(int, int, int);
  typedef int (*PFN_VOID)();
  typedef void (*PFN_ADDEDIT)(HWND, HWND);
  typedef void (*PFN_DELEDIT)(HWND);
  typedef int (*PFN_GETPASSWORD)(HWND, char*, int);
  typedef void (*PFN_SETPASSWORD)(HWND, const char*, int);

  CKDefenseLancher();
  ~CKDefenseLancher() override;
  bool Init(bool bForget);
  bool kdfAutoStart();

  HMODULE m_hModule = nullptr;
  PFN_AUTOSTART m_pfnAutoStart = nullptr;
  PFN_VOID m_pfnProtectModeOn = nullptr;
  PFN_VOID m_pfnProtectModeCheck = nullptr;
  PFN_ADDEDIT m_pfnAddEditCtrl = nullptr;
  PFN_DELEDIT m_pfnDelEditCtrl = nullptr;
  PFN_GETPASSWORD m_pfnGetPassword = nullptr;
  PFN_SETPASSWORD m_pfnSetPassword = nullptr;

 private:
  CKDefenseLancher(const CKDefenseLancher&) = delete;
  CKDefenseLancher& operator=(const CKDefenseLancher&) = delete;
};

// The launcher of this library's password edits (null clears it).
WIDGETLEGACY_API void SetKDefenseLauncherForEdit(CObject* pLauncher);

class WIDGETLEGACY_API CPasswordEdit : public CEdit {
 public:
  CPasswordEdit();
  ~CPasswordEdit() override;

  BOOL CreateEditWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
                     void* lpParam = nullptr);
  int GetWindowTextA(char* lpszBuffer, int nSize);
  void GetWindowTextA(CString& rText);
  int GetWindowTextLengthA();
  void SetWindowTextA(const char* lpszText);
  BOOL IsRegistered() const { return m_bRegistered; }

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnNcDestroy();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL RegEditControl();
  BOOL UnRegEditControl();
  int m_bRegistered;
};

// ---- Progress window -------------------------------------------------------------------

// A device context that draws into a memory bitmap and copies it to the target at the end.
class WIDGETLEGACY_API CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* pDC);
  ~CMemDC() override;
  CMemDC* operator->() { return this; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
};

// A progress bar that draws its text, inverted over the filled part.
class WIDGETLEGACY_API CTextProgressCtrl : public CProgressCtrl {
 public:
  CTextProgressCtrl();
  ~CTextProgressCtrl() override;

  COLORREF m_crText;
  int m_nPos;
  int m_nStep;
  int m_nMax;
  int m_nMin;
  CString m_strText;
  int m_bShowText;
  int m_nBarWidth;
  COLORREF m_crBar;
  COLORREF m_crBk;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();
  LRESULT SetPos(int nPos);
};

// A thin progress strip with a percentage and a cancel button.
class WIDGETLEGACY_API CProgressWnd : public CWnd {
  DECLARE_DYNCREATE(CProgressWnd)
 public:
  CProgressWnd();
  ~CProgressWnd() override;

  void SetWndSize(CRect rect) { m_rcWnd = rect; }
  void SetProgessTitle(CString strTitle) { m_strTitle = strTitle; }
  void SetRefDailyData(int nMode) { m_bRefDaily = nMode; }
  BOOL CreateCtrl(CWnd* pParent, CString strTitle, BOOL bParentNotify);
  void SetMaxCount(int nMax);
  int GetMaxCount();
  int GetProgressPos();
  void SetCurrentCount(int nCurrent, int nTotal);
  void SetCurrentCount(int nCurrent, int nTotal, double dShare, int nPhase);
  void SetWindowTextA(CString strText);
  static BOOL ResisterClass();

  CTextProgressCtrl m_progress;
  CXTButton m_btnCancel;
  CWnd* m_pNotifyWnd;
  CString m_strTitle;
  CRect m_rcWnd;
  int m_bParentNotify;
  int m_bRefDaily;

 protected:
  void ShowPercent(int nPercent, int nPos);
  afx_msg void OnCancelClicked();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// ---- Check message dialog --------------------------------------------------------------

// A notice with a "do not show again" box remembered per topic in .\saree.ini.
class WIDGETLEGACY_API CTivCheckMsgDlg : public CDialog {
 public:
  CTivCheckMsgDlg(const char* lpszTopic, const char* lpszText, CWnd* pParent = nullptr);
  CTivCheckMsgDlg(const char* lpszTopic, UINT nStringID, CWnd* pParent = nullptr);
  ~CTivCheckMsgDlg() override;

  INT_PTR DoModal() override;
  void CalcText(const CString& strText);

  int m_bAgree = 0;
  CStringArray m_arrLines;
  int m_nLineCount = 0;
  CString m_strSection;
  int m_nTextWidth = 0;
  int m_nLineHeight = 0;
  CString m_strLongest;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadAgree();
  UINT m_nStringID = 0;
};

// ---- Group name dialog -----------------------------------------------------------------

class WIDGETLEGACY_API CNewGroupNameDlg : public CDialog {
 public:
  explicit CNewGroupNameDlg(CWnd* pParent = nullptr);
  CNewGroupNameDlg(const char* lpszTitle, int nNumber, CWnd* pParent = nullptr);
  ~CNewGroupNameDlg() override;

  INT_PTR DoModal(const char* lpszName, const char* lpszCaption);
  INT_PTR DoModal() override;
  void setValue(const char* lpszName);
  static CString getValue();
  static BOOL IsFilenameAvailable(const char* lpszName);
  static BOOL IsAvaliableCommName(const char* lpszText);

  CString m_strCaption;
  CString m_strTitle;
  int m_nNumber;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// ---- Tip window ------------------------------------------------------------------------

// A corner notice with a red title, black lines and a close box.
class WIDGETLEGACY_API CTivTipWnd : public CXTTipWindow {
 public:
  CTivTipWnd();
  ~CTivTipWnd() override;

  void GetTexts(CString& strTitle, CString& strText) const;
  BOOL ShowTipWindow(const CPoint& point, CWnd* pParentWnd, DWORD dwTipStyle = TWS_XT_DROPSHADOW,
                     UINT nDelay = 0, bool bCenter = false) override;
  void InitPos();
  static BOOL ResisterClass();

  CBitmap m_bmpClose;
  CRect m_rcClose;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()
};

// ---- Display items dialog --------------------------------------------------------------

// A toolkit button with its own three-dimensional frame.
class WIDGETLEGACY_API CXTExtendBtn : public CXTButton {
  DECLARE_DYNCREATE(CXTExtendBtn)
 public:
  CXTExtendBtn();
  ~CXTExtendBtn() override;
  int m_nBorder;

 protected:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void PreSubclassWindow() override;
};

// One entry of the shown-items array, allocated with new; on OK the dialog deletes the
// records it finds and writes new ones that the caller then owns.
struct DSPITEM {
  int nIndex;
  int nReserved;
};
static_assert(sizeof(DSPITEM) == 8, "shown item record");

class WIDGETLEGACY_API CGridDSPSettingDlg : public CDialog {
 public:
  CGridDSPSettingDlg(CWnd* pParent, const char* lpszItems, UINT nTotal, UINT nSecond, CPtrArray* pShown,
                     int nLastFixed, int nTrailFixed);
  ~CGridDSPSettingDlg() override;
  INT_PTR DoModal() override;

  CString m_strItems;
  int m_nSelectable;
  UINT m_nSecond;
  int m_nLastFixed;
  int m_nTrailFixed;
  CPtrArray* m_pShown;
  legacykit::CDialogHeader m_header;
  CListBox m_listShown;
  CListBox m_listBasic;
  CXTExtendBtn m_btn[10];

  // The commands (public for hosts that drive the dialog).
  void OnAdd();
  void OnInsert();
  void OnDelete();
  void OnDeleteAll();
  void OnMoveTop();
  void OnMoveUp();
  void OnMoveDown();
  void OnMoveBottom();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnShownSelChange();
  afx_msg void OnBasicSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  CString ItemName(int nIndex) const;
  void EnableShownCommands(BOOL bEnable);
  void MoveEntry(int nFrom, int nTo);
};

}  // namespace widgetlegacy

namespace widgetlegacy {

// ---- List control printer --------------------------------------------------------------

// Prints a report-style list control on a printer, directly or page by page for a view.
class WIDGETLEGACY_API CPrintListCtrl {
 public:
  CPrintListCtrl();
  virtual ~CPrintListCtrl();

  void SetListCtrl(HWND hList) { m_hList = hList; }
  HWND GetListCtrl() const { return m_hList; }

  void PrintHead(int b) { m_bPrintHead = b; }
  void PrintFoot(int b) { m_bPrintFoot = b; }
  void TruncateColumn(int b) { m_bTruncate = b; }
  void PrintColumnSeparator(int b) { m_bColSep = b; }
  void PrintLineSeparator(int b) { m_bLineSep = b; }
  void ResizeColumnsToFitContent(int b) { m_bResize = b; }
  int GetPrintHead() const { return m_bPrintHead; }
  int GetPrintFoot() const { return m_bPrintFoot; }
  int GetTruncateColumn() const { return m_bTruncate; }
  int GetPrintColumnSeparator() const { return m_bColSep; }
  int GetPrintLineSeparator() const { return m_bLineSep; }
  int GetResizeColumnsToFitContent() const { return m_bResize; }

  // Face names are kept within 254 bytes, user lines within 511 (cut at a character).
  void SetHeadFont(const char* lpszFace, int nHeight);
  void SetFootFont(const char* lpszFace, int nHeight);
  void SetListFont(const char* lpszFace, int nHeight);
  const char* GetHeadFontName() const { return m_szHeadFace; }
  const char* GetFootFontName() const { return m_szFootFace; }
  const char* GetListFontName() const { return m_szListFace; }
  int GetHeadFontHeight() const { return m_nHeadHeight; }
  int GetFootFontHeight() const { return m_nFootHeight; }
  int GetListFontHeight() const { return m_nListHeight; }
  void SetHeaderLine1(const char* lpszText, UINT nAlign = DT_RIGHT);
  void SetHeaderLine2(const char* lpszText, UINT nAlign = DT_RIGHT);
  void PrintHeadBkgnd(int bOn, COLORREF clr = RGB(255, 255, 255));
  void PrintFootBkgnd(int bOn, COLORREF clr = RGB(255, 255, 255));

  int SetPrinterOrientation(int bLandscape);
  int SetPrinterPaperSize(int nSize);
  int PrintSetup(CWnd* pOwner, int bUseDefault);
  void SetDefaultPrinterSettings(CWnd* pOwner);
  int Print(CWnd* pOwner, const char* lpszTitle, const char* lpszSubtitle, int bUseDefault);

  int OnPreparePrinting(CPrintInfo* pInfo, const char* lpszTitle);
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

  int ScreenHeightToPrinterHeight(int n);
  int ScreenWidthToPrinterWidth(int n);

  // The printer context in use (owned), or NULL.
  HDC GetPrinterDC() const { return m_hPrinterDC; }
  // The lines per page of page-wise printing (at least 1).
  int GetLinesPerPage() const { return m_nLinesPerPage; }
  const SYSTEMTIME& GetPrintTime() const { return m_time; }

 protected:
  BOOL MakeFonts(HDC hDC);
  void DeleteFonts();
  void LayoutColumns(int nExtra);
  void FreeColumns();
  int DrawHead(HDC hDC, int t, const char* lpszTitle, const char* lpszSubtitle, int nPage);
  int DrawColumnTitles(HDC hDC, int t, int nRight);
  // The next position, or -1 when the row does not fit above nBottom.
  int DrawLine(HDC hDC, int nRow, int t, int nRight, int nBottom);
  void DrawFoot(HDC hDC, int nPage);
  HWND Header() const;

  HWND m_hList;
  HDC m_hPrinterDC;
  int m_bResize, m_bPrintHead, m_bPrintFoot, m_bTruncate, m_bColSep, m_bLineSep;
  int m_bHeadBk, m_bFootBk, m_bLine1, m_bLine2;
  char m_szHeadFace[255];
  char m_szFootFace[255];
  char m_szListFace[255];
  char m_szLine1[512];
  char m_szLine2[512];
  int m_nHeadHeight, m_nFootHeight, m_nListHeight;
  UINT m_nLine1Align, m_nLine2Align;
  COLORREF m_clrHeadBk, m_clrFootBk;
  SYSTEMTIME m_time;
  HGLOBAL m_hDevMode;
  CUIntArray m_arrWidth;
  CUIntArray m_arrAlign;
  CStringArray m_arrTitle;
  CString m_strTitle;
  HFONT m_hHeadFont, m_hListFont, m_hFootFont;
  int m_nRows, m_nCols, m_nLinesPerPage, m_nPageHeight, m_nPageWidth;
};

}  // namespace widgetlegacy
