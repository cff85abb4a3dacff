#pragma once
// The account interface of strategy automation: positions ("balances"), unfilled orders
// ("uncontracts") and funds of one account, answered by the trade manager from its local
// ledger. Account numbers are texts; "index" is the position in the ledger's list of the
// account; the by-item operations take the symbol code and two integers (side 0 any, 1
// short, 2 long; the today mark) that the ledger's lookup by code uses. An account the
// ledger does not manage answers -1 (numbers), -1.0 (prices) or an empty text; a missing
// row answers 0, 0.0 or an empty text. GUI thread only.
#include "platform/afxstr.h"

class ISpotAccountInfo {
 public:
  virtual double OnGetBalanceAssessedAmount(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetBalanceAssessedAmountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual double OnGetBalanceAvgUnitCost(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetBalanceAvgUnitCostOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual int OnGetBalanceCount(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceCountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual double OnGetBalanceCurrent(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetBalanceCurrentOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual int OnGetBalanceCountToday(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceCountOfItemToday(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual double OnGetBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual double OnGetBalanceProfit(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetBalanceItemCode(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceDay(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceOrderKind(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceOrderKindOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual CString OnGetBalanceUnderlying(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetBalanceUnderlyingOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;
  virtual int OnGetTheNumberOfBalances(LPCSTR lpszAccount) = 0;
  virtual int OnGetTheNumberOfUncontracts(LPCSTR lpszAccount) = 0;
  virtual int OnGetUncontractCount(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetUncontractCountOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual CString OnGetUncontractItemCode(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetUncontractItemCodeOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual int OnGetUncontractOrderCondition(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetUncontractOrderConditionOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual int OnGetUncontractOrderKind(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetUncontractOrderKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual CString OnGetUncontractOrderNumber(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetUncontractOriginalOrderNumber(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetUncontractOriginalOrderNumberOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual double OnGetUncontractPrice(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetUncontractPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual int OnGetUncontractTradeKind(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetUncontractTradeKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  // Funds figure by index (as the ledger's GetDepositData).
  virtual double OnGetDeposit(LPCSTR lpszAccount, int nKind) = 0;
  // Sum over positions: kind flags, side, figure (as the ledger's GetTotalBalanceData).
  virtual double OnGetTotalBalanceData(LPCSTR lpszAccount, int nKindFlags, int nSide, int nFigure) = 0;
  virtual double OnGetUncontractStopPrice(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetUncontractStopPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) = 0;
  virtual int OnGetBalanceLoadKind(LPCSTR lpszAccount, int nIndex) = 0;
  virtual int OnGetBalanceLoadDate(LPCSTR lpszAccount, int nIndex) = 0;
  virtual double OnGetLoanBalanceAmount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual double OnGetLoanBalanceAvgCost(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual int OnGetLoanBalanceCount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual double OnGetLoanBalanceCurrent(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual double OnGetLoanBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual int OnGetLoanBalanceTradeKind(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) = 0;
  virtual CString OnGetBalancePositionNum(LPCSTR lpszAccount, int nIndex) = 0;
  virtual CString OnGetBalancePositionOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) = 0;

 protected:
  ~ISpotAccountInfo() = default;
};
