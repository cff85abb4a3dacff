#pragma once
// The work space of the main frame: the subclassed MDI client with its six dock stations
// (the virtual screens), the work-group files and the command-bar theme.
#include "terminal.h"
#include "dock.h"
#include "toolkitpro_frame.h"
#include "platform/afxgdi.h"

struct MAINMENU;

// Work-group files.
inline constexpr char kWorkGroupMagic[] = "TivTraderNewChina_Workgroup_File____";
inline constexpr UINT kWorkGroupMagicLength = 36;
inline constexpr UINT kWorkGroupLayoutOffset = 56;
inline constexpr UINT kWorkGroupLayoutSize = 10240;
inline constexpr int kWorkGroupStationCount = 6;
inline constexpr UINT kMDIClientStationFirstID = 9733;
static_assert(sizeof(kWorkGroupMagic) == kWorkGroupMagicLength + 1);
static_assert(kWorkGroupLayoutOffset == kWorkGroupMagicLength + 5 * 4);

// Request code of WM_TIV_MAINFRAME_REQUEST answered by the client, and its data: word 0
// asks for the group of pStation, word 1 for the current group.
inline constexpr int kRequestStationGroup = 1036;
struct STATION_GROUP_QUERY {
  int nWord;
  CDockStation* pStation;
};

// TRUE when a work-group name can become a file name in the work-group folder: not empty,
// no separator ('\\' or '/'), no "..", no control character, no leading '.'.
TERMINAL_API BOOL IsValidWorkGroupName(LPCSTR lpszName, int nLength = -1);

class TERMINAL_API CMDIClient : public CWnd {
  DECLARE_DYNAMIC(CMDIClient)
 public:
  CMDIClient();
  ~CMDIClient() override;

  // Subclasses the frame's MDI client window and makes the six stations.
  BOOL SubclassMDIClient(HWND hWndClient);

  TERMINAL_EXPORT CDockStation* GetStation(int nGroup) const;
  // The group shown: the main frame's when the client belongs to one.
  TERMINAL_EXPORT int GetCurrentGroup() const;
  void SelectGroup(int nGroup);
  void SetMDIMode(int bMDIMode);
  int GetMDIMode() const { return m_bMDIMode; }
  CDockStation* GetCurrentStation() const { return GetStation(GetCurrentGroup()); }
  CScreenBase* GetActiveScreen() const;
  void ShowCurrentStation(int nCmdShow);
  void ActivateScreen(CScreenBase* pScreen, int bShowOnly);
  // The screens of all six stations, in group order.
  void GetAllScreens(CPtrList& list, int nFlag);
  void GetAllScreens(CPtrArray& list, int nFlag);
  void GetGroupButtonScreens(int nGroup, CPtrArray& screens);
  BOOL HasAnyScreen();
  BOOL CanCloseWorkSpace(int nFlag1, int nFlag2, int nFlag3);
  void TerminateAllScreens();
  void TerminateGroupScreens(int nGroup);
  void SetModifyAllFalse();
  void ClearStationFlags(int nValue);
  // Any station changed since the last save or load.
  BOOL IsAnyStationChanged() const;
  void BroadcastToScreens(UINT message, WPARAM wParam, LPARAM lParam);
  void SetNonTitlePane(int bNonTitle);
  void StartInterlocking(CScreenBase* pScreen, void* pData, int bAllGroups);

  // Background.
  BOOL LoadLogo(LPCSTR lpszName, UINT nLoadFlags);
  void SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const { return m_clrBack; }
  BOOL HasLogo() const { return m_imgLogo.GetSafeHandle() != nullptr; }
  CSize GetLogoSize() const { return CSize(m_nLogoWidth, m_nLogoHeight); }
  void ResetBackground();

  // Work-group files: 1 done, 0 nothing written (the old file stays and the change flags
  // are kept) or nothing opened.
  int SaveWorkGroup(LPCSTR lpszPath, int nTabTitle);
  // Throws CTivException for a file that is not a work group; *pTabTitle receives the
  // file's tab-title value when it carries one.
  int LoadWorkGroup(LPCSTR lpszPath, int* pTabTitle);
  // The text of the last save failure (empty after a success).
  CString GetLastSaveError() const { return m_strLastError; }

  int m_bUseProfile = 0;  // read and write the "MDIClient" profile keys

 protected:
  void DeleteStations();
  void CreateStations();
  void ReadProfile();
  void WriteProfile();
  void WriteWorkGroup(CFile& file, int nTabTitle);
  void ReadStations(CArchive& ar, int bFileMDIMode);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnStationEscape(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMainframeRequest(WPARAM wParam, LPARAM lParam);

  CDockStation* m_pStations[kWorkGroupStationCount] = {};
  int m_nCurrentGroup = 0;
  int m_bMDIMode = 0;
  COLORREF m_clrBack;
  CBrush m_brBack;
  CImageList m_imgLogo;
  int m_nLogoWidth = 0;
  int m_nLogoHeight = 0;
  CString m_strLogoFile;
  int m_nOriginX = 0;
  int m_nOriginY = 0;
  int m_nDisplayMode = 1;
  CString m_strLastError;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// The command-bar theme: bar backgrounds from bitmaps chosen by the skin, own grippers,
// separators and highlights.

inline constexpr int kThemeBitmapCount = 5;

class TERMINAL_API CLeadingTheme : public CXTPOfficeTheme {
  DECLARE_DYNAMIC(CLeadingTheme)
 public:
  CLeadingTheme();
  ~CLeadingTheme() override;

  void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
  COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                 XTPBarType barType, XTPBarPosition barPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                     BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
  CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw = TRUE) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw = TRUE) override;
  void FillDockBar(CDC* pDC, CXTPDockBar* pBar) override;
  CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
  void DrawSlantedEdges(CDC* pDC, CRect rc, int nColor) override;

  // Loads the five bitmaps of the current skin (TIV_AFX_DATA's skin index).
  static void PASCAL LoadBitmaps();
  static void PASCAL SetTwoRowToolbar(int bTwoRows);
  static int PASCAL IsTwoRowToolbar() { return s_bTwoRows; }
  static void PASCAL Reload();
  // Width and height of the bitmap a bar uses.
  static CSize PASCAL GetBarSize(UINT nBarID);
  // The resource id of bitmap nIndex (0-4) for a skin (0-3; others the default set).
  static UINT PASCAL GetBitmapID(int nIndex, int nSkin);
  static CBitmap* PASCAL GetBitmap(int nIndex);
  static int PASCAL GetInstanceCount() { return s_nInstances; }

  // Colours of a skin (0 default, 1-3 their own sets).
  static COLORREF PASCAL MenuBarLineColor(int nSkin);
  static COLORREF PASCAL TickerFillColor(int nSkin);
  static COLORREF PASCAL MenuTextColor(int nSkin, BOOL bEnabled);

 protected:
  static int PASCAL Skin();
  void GripperPens(CXTPCommandBar* pBar, COLORREF& clrLight, COLORREF& clrDark) const;

  static int s_nInstances;
  static int s_bTwoRows;
  static CBitmap s_bitmaps[kThemeBitmapCount];
  static CSize s_sizes[kThemeBitmapCount];
};
