#pragma once
// CVerifySpotWnd: the host a strategy is verified against. A zero-sized child window that runs
// the engine on a strategy file in memory while it is created (load, check, compile and the
// script's top level) and answers the engine's every request neutrally: no market, no
// accounts, no orders. What the engine reports reaches the studio's main window through the
// editor link; the creation fails when the engine could not load or start the strategy.
#include <memory>

#include "autoengine/spotcoremanager.h"
#include "autoengine/wrapspotcore.h"
#include "platform/afxwin.h"

namespace autostudio {

class CVerifySpotWnd : public CWnd, public ISpotCoreManager {
 public:
  CVerifySpotWnd();
  ~CVerifySpotWnd() override;

  // The window over the file (not owned), a child of the parent: FALSE when the engine did not
  // load or start the strategy.
  BOOL Create(CFile* pFile, CWnd* pParent);
  // The engine goes first, while its window and this one still exist; then the window.
  BOOL DestroyWindow() override;
  CWrapSpotCore* GetEngine() const { return m_pEngine.get(); }

  int RequestData(SPOT_DATA_REQ* pReq) override;
  int SendOrder(SPOT_ORDER_REQ* pReq) override;
  void PrintMessage(const char* lpszText) override;
  int CreateChartWnd(CREATE_WND_REQ* pReq) override;
  int ConnectChart(WPARAM wParam, LPARAM lParam) override;
  CString GetDisplayCode(CODE_TABLE* pItem, const char* lpszCode) override;
  CString GetItemKey(const char* lpszCode, CString& strName) override;
  CString GetATMCallRecent(int a, int b) override;
  CString GetATMPutRecent(int a, int b) override;
  double GetOptionData(const char* lpszCode, int nItem, int nField) override;
  double GetOptionDataEx(int a, int b, int c, int d) override;
  double GetRiskFreeRate() override;
  double GetVolatility() override;
  int ReservedSlot13(int a, int b) override;
  int GetATMCount(int nDirection) override;
  void OnPaused() override;
  CString GetRecentFutureCode(const char* lpszCode) override;
  CString ReservedSlot17(const char* lpszText) override;
  double GetInvestorInfo(int a, int b, int c, int d, int e) override;
  int GetItemCountOfInterest(int nKind, const char* lpszGroup) override;
  CString GetItemCodeInInterest(int nKind, const char* lpszGroup, int nIndex) override;
  int GetItemCodes(int nKind, const char* lpszGroup, CStringArray* pCodes) override;
  double GetTickSize(CODE_TABLE* pItem, double dPrice) override;
  void RemoveRealData(CString strKey) override;
  void RefreshAccount(const char* lpszAccount) override;
  int ReqPowerSearch(CString strCondition) override;
  int GetMarketStatus() override;
  CString SendInterests(const char* lpszGroup, CStringArray* pCodes, BOOL bAppend) override;
  CString GetCodeByExercisePrice(int nKind, double dPrice) override;
  int GetLimitedTime(int nKind) override;
  double GetTickValue(CODE_TABLE* pItem) override;
  CString ConvertDecimalToNBases(double dValue, CODE_TABLE* pItem) override;
  double ConvertNBasesToDecimal(const char* lpszText, CODE_TABLE* pItem) override;
  ISpotGrid* CreateGridWnd(SPOT_GRID_REQ* pReq) override;
  int IsAccountUsable(CString strAccount) override;
  CString GetUnderlyingCode(CODE_TABLE* pItem, int nField) override;
  double GetPriceInfo(CODE_TABLE* pItem, int nField) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CFile* m_pFile = nullptr;
  std::unique_ptr<CWrapSpotCore> m_pEngine;
};

}  // namespace autostudio
