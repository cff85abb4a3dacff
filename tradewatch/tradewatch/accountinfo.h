#pragma once
// The trade manager's answers to the account interfaces of strategy automation and of the
// formula language, read from the local ledger and the main frame's account table. Nothing
// goes to a server. GUI thread only; the answers read the ledger's live rows.
#include "basekit/spotaccountinfo.h"
#include "basekit/systemaccountinfo.h"
#include "platform/afxstate.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

class CGawonManager;
struct GWJANGO_ITEM;
struct GWMICHE_ITEM;

class TRADEWATCH_API CTradeAccountInfo : public ISpotAccountInfo, public CIFSystemAccountInfo {
 public:
  CTradeAccountInfo();
  virtual ~CTradeAccountInfo();

  // The ledger answered from and the main window whose account table is read.
  void Attach(CGawonManager* pLedger, HWND hMain);
  // Keeps the current module state as the trade manager's own (at its creation).
  void SaveMyModuleState() { m_pMyState = AfxGetModuleState(); }

  AFX_MODULE_STATE* GetMyModuleState() const { return m_pMyState; }
  AFX_MODULE_STATE* GetTargetModuleState() const { return m_pTargetState; }
  void SetTargetModuleState(AFX_MODULE_STATE* pState) { m_pTargetState = pState; }
  // Keeps the caller's state as the target and makes the trade manager's own current.
  void ChangeTargetToMyModuleState();
  // Makes the kept caller's state current again.
  void ChangeMyToTargetModuleState();

  // ISpotAccountInfo
  double OnGetBalanceAssessedAmount(LPCSTR lpszAccount, int nIndex) override;
  double OnGetBalanceAssessedAmountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  double OnGetBalanceAvgUnitCost(LPCSTR lpszAccount, int nIndex) override;
  double OnGetBalanceAvgUnitCostOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  int OnGetBalanceCount(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceCountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  double OnGetBalanceCurrent(LPCSTR lpszAccount, int nIndex) override;
  double OnGetBalanceCurrentOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  int OnGetBalanceCountToday(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceCountOfItemToday(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  double OnGetBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  double OnGetBalanceProfit(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetBalanceItemCode(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceDay(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceOrderKind(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceOrderKindOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  CString OnGetBalanceUnderlying(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetBalanceUnderlyingOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;
  int OnGetTheNumberOfBalances(LPCSTR lpszAccount) override;
  int OnGetTheNumberOfUncontracts(LPCSTR lpszAccount) override;
  int OnGetUncontractCount(LPCSTR lpszAccount, int nIndex) override;
  int OnGetUncontractCountOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  CString OnGetUncontractItemCode(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetUncontractItemCodeOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  int OnGetUncontractOrderCondition(LPCSTR lpszAccount, int nIndex) override;
  int OnGetUncontractOrderConditionOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  int OnGetUncontractOrderKind(LPCSTR lpszAccount, int nIndex) override;
  int OnGetUncontractOrderKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  CString OnGetUncontractOrderNumber(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetUncontractOriginalOrderNumber(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetUncontractOriginalOrderNumberOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  double OnGetUncontractPrice(LPCSTR lpszAccount, int nIndex) override;
  double OnGetUncontractPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  int OnGetUncontractTradeKind(LPCSTR lpszAccount, int nIndex) override;
  int OnGetUncontractTradeKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  double OnGetDeposit(LPCSTR lpszAccount, int nKind) override;
  double OnGetTotalBalanceData(LPCSTR lpszAccount, int nKindFlags, int nSide, int nFigure) override;
  double OnGetUncontractStopPrice(LPCSTR lpszAccount, int nIndex) override;
  double OnGetUncontractStopPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override;
  int OnGetBalanceLoadKind(LPCSTR lpszAccount, int nIndex) override;
  int OnGetBalanceLoadDate(LPCSTR lpszAccount, int nIndex) override;
  double OnGetLoanBalanceAmount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  double OnGetLoanBalanceAvgCost(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  int OnGetLoanBalanceCount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  double OnGetLoanBalanceCurrent(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  double OnGetLoanBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  int OnGetLoanBalanceTradeKind(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override;
  CString OnGetBalancePositionNum(LPCSTR lpszAccount, int nIndex) override;
  CString OnGetBalancePositionOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override;

  // CIFSystemAccountInfo
  CString GetAccount(long n) override;
  long GetAccountStatus(CString strAccount) override;
  long GetAccountType(CString strAccount) override;
  long GetNumAccounts() override;
  long GetNumPositions(CString strAccount) override;
  double GetOpenOrderInitialMargin(CString strAccount) override;
  double GetPositionAveragePrice(CString strAccount, CString strSymbol, long nKind) override;
  double GetPositionMarketValue(CString strAccount, CString strSymbol) override;
  double GetPositionOpenPL(CString strAccount, CString strSymbol, long nKind) override;
  long GetPositionQuantity(CString strAccount, CString strSymbol, long nKind) override;
  CString GetPositionSymbol(long nIndex, CString strAccount) override;
  double GetUnclearedDeposits(CString strAccount) override;

 private:
  class CModuleSwitch;
  bool ManagesPositions(LPCSTR lpszAccount) const;
  bool ManagesOrders(LPCSTR lpszAccount) const;
  double Current(const GWJANGO_ITEM& row) const;
  double Valuation(const GWJANGO_ITEM& row) const;
  double OpenPL(const GWJANGO_ITEM& row) const;
  static CString CodeText(const GWJANGO_ITEM& row);
  static CString CodeText(const GWMICHE_ITEM& row);
  static int OrderKind(const GWMICHE_ITEM& row);

  CGawonManager* m_pLedger = nullptr;
  HWND m_hMain = nullptr;
  AFX_MODULE_STATE* m_pMyState = nullptr;
  AFX_MODULE_STATE* m_pTargetState = nullptr;
};
