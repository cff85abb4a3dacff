#pragma once
// The chart order windows: strategy chart windows that sit inside order screens. They show a
// smaller toolbar, never wait for a request, load a fixed basic chart form and stay linked to
// the screen around them: symbols chosen in the chart go through the screen, the price lines
// of orders and positions follow the user's show switches, and a price line the user drops
// reaches the screen as request 1040 once the chart's own call has returned.
//
// CChartOrderChartWnd is the click-order chart; CChartOrderChartWnd2 the same without the
// symbol selector and the data view button. The click-chart mode is set before creation.
#include <cstdint>

#include "plotwindows/chartwindow.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

#define WM_TIV_FORWARD_JUMUN 3548  // to a chart order window: wParam CODE_TABLE* or null; 0

// Request code of WM_TIV_MAINFRAME_REQUEST from a chart order window to its screen.
#define CHART_ORDER_REQUEST_CODE 1040

// Show switches of the price lines of the owner screen.
enum : int {
  CHART_ORDER_SHOW_AVERAGE = 0x1,   // type 0: the average price of the position
  CHART_ORDER_SHOW_POSITION = 0x2,  // type 1: the position
  CHART_ORDER_SHOW_PARKED = 0x4,    // type 2: parked orders
};

// The chart's price-line record, field for field.
struct PRICE_LINE_INFO {
  CString strName;
  CString strSecond;
  CString strTip;
  int32_t nID1 = 0;
  int32_t nID2 = 0;
  double dPrice = 0;
  int32_t nColor = 255;
  int32_t nWeight = 0;
  int32_t nPenStyle = 0;
  int32_t nMarkerKind = 0;
  int32_t nDisplayMode = 0;
  int32_t nScaleFollow = 0;
};

struct PRICE_LINE_NOTICE {
  int32_t nKind = 0;     // 0 a price line, 1 the show switches changed
  int32_t bPending = 0;  // 1 while queued
  PRICE_LINE_INFO* pInfo = nullptr;  // the copy (null for kind 1)
};

struct CHART_ORDER_REQUEST {
  int nRequestCode = CHART_ORDER_REQUEST_CODE;
  HWND hSender = nullptr;
  PRICE_LINE_NOTICE* pNotice = nullptr;
};

class CJongCodeSelect;
class CTivChartControlToolBar;

class PLOTWINDOWS_API CChartOrderChartWnd : public CTivChartWindow {
  DECLARE_DYNCREATE(CChartOrderChartWnd)
 public:
  CChartOrderChartWnd();
  ~CChartOrderChartWnd() override;

  // ---- For the owner screen ----
  void SetHogaClickChartMode(int nMode) { m_nClickChartMode = nMode; }
  int GetHogaClickChartMode() const { return m_nClickChartMode; }
  int GetShowSwitches() const { return m_nShowSwitches; }
  // Type 0 needs the average switch, 1 the position switch, 2 the parked switch; 3 and 4
  // always show; any other type never does.
  int SetPriceLine(long nKind, LONGLONG nID, const char* pszInfo, void* pAssist, int nType);
  void ChartSerialize(CArchive& ar);
  void SetToolBarCurrentPeriod2(long nKind, long nValue);
  void SetToolBarJongMokFullCode2(const char* pszCode);
  CString GetFinishJongMokFullCode2();
  int GetLastValidJongMokCode(int nKind, CString& strCode);
  int GetCurrentPeriod2(long& nKind, long& nPeriod);
  void IndicatorSelectWnd();
  CJongCodeSelect* GetJongCodeInputWnd2();
  void SetJongCodeSelWndFocus2();
  int SetActiveATLChart2();

  // The toolbar this window made (null without one).
  CTivChartControlToolBar* GetOrderToolBar() const;
  // The toolbar's settings of this form: code select type, flag words A and B and the
  // window its selector reports to.
  virtual void GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB, CWnd*& pSelectorWnd);

  // ---- Host virtuals ----
  int GetChartType() override { return 0; }
  int IsMyItemUsage() override { return 0; }
  int IsReqChartWaitMode() override { return 0; }
  int CreateToolBar() override;
  UINT GetJongMokSelectDlgTabStyle(int nTab) override;
  int ChartDataRcvNotify(int nKind, int nState) override;
  void TivGetCodeSelect(CString& strCode, int nMode) override;
  void TivGetLimitAbility(unsigned int& uFlags) override;
  void TivGetBasicChartForm(CString& strName, int nKind, int& nResult) override;
  int TivGetCheckDragNDrop(int nMode, const char* pszCode40) override;
  int TivSendPriceLineInfo(unsigned int uKind, void* pInfo) override;
  // Reached through the host base by the toolbar's display-switch button (1083).
  void ShowHogaClickChartMenu(CPoint point) override;

 protected:
  virtual const char* BasicChartFormName() const { return "ChartClickOrder"; }
  // Tracks the menu at the point and answers the chosen command (0 for none).
  virtual UINT TrackShowMenu(CMenu& menu, CPoint point);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnForwardJumunMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnForwardChangeMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGlobalMSG(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void SendToScreen(CHART_ORDER_REQUEST& request);

  int m_nClickChartMode = 0;
  int m_nShowSwitches = CHART_ORDER_SHOW_AVERAGE | CHART_ORDER_SHOW_POSITION | CHART_ORDER_SHOW_PARKED;
};

class PLOTWINDOWS_API CChartOrderChartWnd2 : public CChartOrderChartWnd {
  DECLARE_DYNCREATE(CChartOrderChartWnd2)
 public:
  void SetTabStyle(UINT nStyle) { m_nTabStyle = nStyle; }
  UINT GetJongMokSelectDlgTabStyle(int nTab) override;

 public:
  void GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB, CWnd*& pSelectorWnd) override;

 protected:
  UINT m_nTabStyle = 0x8041;
};
