#pragma once
// CSystemMonitor: the signal and order monitor screen. It shows what the strategy order
// manager holds (its strategies, the signals of the run and their orders) in two panes of a
// splitter and follows the manager's monitor notices. The screen owns no data: the arrays
// are the manager's and the signal report file is read anew on every reload.
#include "autoorders/records.h"
#include "dock.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "toolkitex/xtsplitter.h"

#ifndef SIGNALMONITOR_API
#define SIGNALMONITOR_API PLATFORM_EXPORT
#endif

class CSignalInfoWnd;
class CSignalOrderWnd;
class CSystemOrderMan;

// Kinds of a reload from the report file.
enum : int { kReloadBoth = 0, kReloadSignals = 1, kReloadOrders = 2 };

class SIGNALMONITOR_API CSystemMonitor : public CScreenBase, public CIFSystemMonitor {
  DECLARE_DYNCREATE(CSystemMonitor)
 public:
  CSystemMonitor();
  ~CSystemMonitor() override;

  // The manager of the process (CTivChartWindow::GetSystemOrderMan), or null.
  static CSystemOrderMan* OrderManager();

  void OnInitialScreenBase(int n) override;
  void Serialize(CArchive& ar) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;

  // The manager's signal details (fetched on the first call that finds the manager, then
  // kept) and its strategy array (refreshed by GetSystemChartInfo).
  CPtrArray* GetRiseSignalArray();
  CPtrArray* GetSystemInfoArray() const { return m_pSystemArray; }
  void GetSystemChartInfo();
  // Reloads the signal grid, the order grid or both (kReload...) from the report file.
  void SetSystemSignalInfo(int nKind);

  // CIFSystemMonitor.
  LRESULT OnSystemRiseSignalInfo(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnAcceptOrder(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSystemDelete(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSystemPositionString(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSystemModify(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnAddOrderMsg(WPARAM wParam, LPARAM lParam) override;

  CSignalInfoWnd* GetInfoPane() const { return m_pInfoWnd; }
  CSignalOrderWnd* GetOrderPane() const { return m_pOrderWnd; }
  CXTSplitterWnd& GetSplitter() { return m_Splitter; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CXTSplitterWnd m_Splitter;
  CSignalInfoWnd* m_pInfoWnd = nullptr;
  CSignalOrderWnd* m_pOrderWnd = nullptr;
  CPtrArray* m_pSystemArray = nullptr;
  CPtrArray* m_pSignalArray = nullptr;
};

// The screen that holds a pane or grid window: the first CSystemMonitor among its parents.
SIGNALMONITOR_API CSystemMonitor* FindSystemMonitor(CWnd* pWnd);
