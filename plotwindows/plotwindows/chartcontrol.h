#pragma once
// CTivChartControl: the strategy chart as a child control any screen can place, name and
// drive by symbol. Every display default comes from the control's own settings file
// ".\SysFiles\User\<name>.cfg" (only read here); the toolbar is optional, chosen by the first
// flag word of the chart control toolbar; a symbol change made while the chart waits for a
// reply is held and applied once the reply has arrived. CTivChartControl2 is the same control
// with one fixed toolbar. CPlotwindowsScript is the screen of user screens that holds one
// chart control; the library's CreateDLLScreen makes it. GUI thread only.
#include "basekit/dllscreen.h"
#include "plotwindows/charthost.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

// A control that shows one instrument.
class CIFControlWnd {
 public:
  virtual int TargetCodeChanged(const char* pszCode, const char* pszMarket) = 0;

 protected:
  ~CIFControlWnd() = default;
};


class PLOTWINDOWS_API CTivChartControl : public CTivChartBase, public CIFControlWnd {
  DECLARE_DYNCREATE(CTivChartControl)
 public:
  CTivChartControl();
  ~CTivChartControl() override;

  // Stores the flags and the name and creates the child window; 1 on success.
  int Create(DWORD dwStyle, RECT rect, CWnd* pParent, UINT nID, const char* pszName, int nToolBarFlags);
  int SetLastPeriodInfo(int nKind, int nPeriod);
  // The toolbar's period when the toolbar window exists; else 0 with both untouched.
  int GetLastPeriodInfo(int& nKind, int& nPeriod);
  void SetNoMouseActive(int nFlag) { m_nMouseActive = nFlag; }
  CWnd* GetJongCodeInputWnd();  // the toolbar's symbol selector, or null
  CODE_TABLE* GetCurrentCodeTable();
  const CString& GetControlName() const { return m_strName; }
  int GetToolBarFlags() const { return m_nToolBarFlags; }
  int GetFixedBarCount() const { return m_nFixBarCount; }

  // The settings file of a control name: "" without a name and for a name that holds '\',
  // '/', ':' or "..", which would leave ".\SysFiles\User".
  static CString ConfigProfileName(const CString& strName);

  // ---- CIFControlWnd ----
  int TargetCodeChanged(const char* pszCode, const char* pszMarket) override;

  // ---- Host virtuals ----
  int GetChartType() override { return 2; }
  int IsMyItemUsage() override { return 0; }
  int CreateToolBar() override;
  int ChartDataRcvNotify(int nKind, int nState) override;

  // ---- Own virtuals (reading operations fill the caller's record and answer 1) ----
  virtual int SetDefChartDataInfo();
  virtual int SetDefIndicatorInfo();
  virtual int GetDefChartDataInfo(void* pChartInfo);
  virtual int GetDefChartStyle(void* pStyle);
  virtual int GetDefCandleStyle(void* pCandle);
  // The file's indicator count, bounded by its sections and by 100.
  virtual int GetDefIndicatorCount();
  virtual int GetDefIndicatorInfo(int nIndex, CString& strName, int& nPos);
  virtual int GetDefCanvasForeGroundInfo(void* pDspInfo, long& nFixBarCount);
  virtual int GetDefCanvasBackGroundInfo(void* pBkInfo);
  virtual int GetDefCanvasFontInfo(void* pFontInfo);

 protected:
  CString GetConfigProfileName() const { return ConfigProfileName(m_strName); }
  int IsZoomInOutViewWnd();
  int SetDefCanvasForeGroundInfo();
  int SetDefCanvasBackGroundInfo();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnScreenSettings() {}
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nToolBarFlags = 0;
  CString m_strName;
  int m_nLastPeriodKind = -1;
  int m_nLastPeriod = 5;
  int m_nFixBarCount = -1;
  int m_nMouseActive = 1;
};

class PLOTWINDOWS_API CTivChartControl2 : public CTivChartControl {
  DECLARE_DYNCREATE(CTivChartControl2)
 public:
  // Add-symbol, data view, minute, day, week, month, tick and indicator, no symbol selector.
  static constexpr int kFixedToolBarFlags = 2028;
  static constexpr UINT kFixedCodeSelectType = 33399;
  int CreateToolBar() override;
};

class PLOTWINDOWS_API CPlotwindowsScript : public CScriptDllBaseWnd {
 public:
  CPlotwindowsScript();
  ~CPlotwindowsScript() override;

  CTivChartControl* GetChartControl() const { return m_pControl; }
  // Splits a screen argument "name|flags" (missing fields empty, flags by atoi).
  static void SplitScreenArgument(const CString& strArgument, CString& strName, int& nFlags);
  // The first 9 characters are the exchange, the rest the code (both right-trimmed).
  int OnDLLScrnChangeCode(char* lpszCode) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CTivChartControl* m_pControl = nullptr;
};

extern "C" PLOTWINDOWS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                          CString strName, CSize size);
