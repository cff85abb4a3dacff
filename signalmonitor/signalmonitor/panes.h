#pragma once
// The monitor's two panes: the upper one with the strategy, signal and order-message tabs,
// their filter bar and the position totals strip; the lower one with the strategy order
// grid under its fill-state tabs. Both are made by the splitter from their run-time
// classes and delete themselves when their windows go.
#include "platform/afxwin.h"
#include "signalmonitor/grids.h"
#include "widgetplus/combos.h"
#include "widgetplus/layout.h"
#include "widgetplus/statics.h"

struct SYSTEM_MONITOR_INFO;

// Control identifiers of the panes.
enum : UINT {
  kIdOrderMsgList = 10243,
  kIdStrategyList = 10241,
  kIdSignalList = 10242,
  kIdOrderGrid = 10241,
  kIdLabel1 = 10243,
  kIdLabel2 = 10244,
  kIdLabel3 = 10245,
  kIdTotals = 10246,
  kIdApplyCombo = 10077,
  kIdDisplayCombo = 10078,
  kIdModeCombo = 10079,
  kIdAccountCombo = 10080,
  kIdPaneTab = 10794,
};

// The long, short and net position of the listed strategies.
class SIGNALMONITOR_API CTContractStatic : public CStatic {
 public:
  void SetTotals(int nLong, int nShort);
  int GetLong() const { return m_nLong; }
  int GetShort() const { return m_nShort; }
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetBackColor() const { return m_clrBack; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  int m_nLong = 0;
  int m_nShort = 0;
  COLORREF m_clrBack = ::GetSysColor(COLOR_BTNFACE);
};

// The filter of the signal list: apply kind (0 all, 1 symbol, 2 strategy), the chosen
// display text (empty for "全部") and the order mode (0 all, 1 test, 2 alert, 3 automatic).
struct SIGNAL_FILTER {
  int nApplyKind = 0;
  CString strDisplay;
  int nMode = 0;
};

class SIGNALMONITOR_API CSignalInfoWnd : public CWnd {
  DECLARE_DYNCREATE(CSignalInfoWnd)
 public:
  CSignalInfoWnd();
  ~CSignalInfoWnd() override;

  void RefreshAll(int nTab);
  void SelectTab(int nTab);
  int GetSelectedTab() const;
  void FillStrategyList(BOOL bRebuildFilters);
  void LoadOrderMessages();
  void AddOrderMessage(const CString& text);
  void ClearSignals();
  int AddSignal(const RISE_SIGNAL_INFO& record);
  void EndSignals(BOOL bAdded);
  void AddLiveSignal(const RISE_SIGNAL_INFO& record);
  void OnStrategyDelete(int nIndex);
  void OnStrategyModify(int nIndex, int nKind);
  void OnStrategyPosition(int nIndex);
  SIGNAL_FILTER GetSignalFilter() const;
  CString GetFilterLabel(const SYSTEM_MONITOR_INFO& info) const;
  void SetPositionTotals(int nLong, int nShort);
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd);

  // The filter combos' upkeep: counts in the item data.
  static void AddFilterItem(CComboBox& combo, const CString& text);
  static int RemoveFilterItem(CComboBox& combo, const CString& text);

  CSystemMonitor* Screen() const { return FindSystemMonitor(const_cast<CSignalInfoWnd*>(this)); }

  COrderMsgGrid m_OrderMsgGrid;
  CSystemKindGrid m_StrategyGrid;
  CSystemSignalGrid m_SignalGrid;
  CColorStatic m_Label1, m_Label2, m_Label3;
  CTContractStatic m_Totals;
  CColorAdjustWidthCombo m_ApplyCombo, m_DisplayCombo, m_ModeCombo, m_AccountCombo;
  CXTFlatManyColorTab m_Tab;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnApplyKindChanged();
  afx_msg void OnDisplayChanged();
  afx_msg void OnModeChanged();
  afx_msg void OnAccountChanged();
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void LayoutTab(int nTab);
  CPtrArray* Strategies() const;
  SYSTEM_MONITOR_INFO* StrategyAt(int nIndex) const;
  void AddStrategyFilters(const SYSTEM_MONITOR_INFO& info, bool bDisplay);
  void RemoveStrategyFilters(const SYSTEM_MONITOR_INFO& info);
  void Reload(int nKind);
};

class SIGNALMONITOR_API CSignalOrderWnd : public CWnd {
  DECLARE_DYNCREATE(CSignalOrderWnd)
 public:
  CSignalOrderWnd();
  ~CSignalOrderWnd() override;

  void ClearOrders();
  int AddOrder(const RISE_SIGNAL_INFO& record);
  void EndOrders(BOOL bAdded);
  void AddLiveOrder(const RISE_SIGNAL_INFO& record);
  void UpdateOrder(const RISE_SIGNAL_INFO& record);
  int GetSelectedTab() const { return m_Tab.GetSafeHwnd() ? m_Tab.GetCurSel() : 0; }
  void SetSelectedTab(int nTab);
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd);

  CXTFlatManyColorTab m_Tab;
  CSystemOrderGrid m_Grid;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
