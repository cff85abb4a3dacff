#pragma once
// The account interface of the formula language's account functions, answered by the
// trade manager from the terminal's account table and its local ledger. Texts are passed
// by value. Each call runs in the trade manager's module state and returns in the
// caller's. GUI thread only.
#include "platform/afxstr.h"

class CIFSystemAccountInfo {
 public:
  // The n-th account number of the account table; empty outside the table.
  virtual CString GetAccount(long n) = 0;
  // 1 when the ledger keeps the account's positions, else 0.
  virtual long GetAccountStatus(CString strAccount) = 0;
  // 1 or 2 for account kinds '1' and '2', else 3.
  virtual long GetAccountType(CString strAccount) = 0;
  virtual long GetNumAccounts() = 0;
  virtual long GetNumPositions(CString strAccount) = 0;
  // The frozen margin of the account's funds.
  virtual double GetOpenOrderInitialMargin(CString strAccount) = 0;
  // The by-symbol operations take the side (0 any, 1 short, 2 long) in nKind.
  virtual double GetPositionAveragePrice(CString strAccount, CString strSymbol, long nKind) = 0;
  virtual double GetPositionMarketValue(CString strAccount, CString strSymbol) = 0;
  virtual double GetPositionOpenPL(CString strAccount, CString strSymbol, long nKind) = 0;
  virtual long GetPositionQuantity(CString strAccount, CString strSymbol, long nKind) = 0;
  virtual CString GetPositionSymbol(long nIndex, CString strAccount) = 0;
  virtual double GetUnclearedDeposits(CString strAccount) = 0;

 protected:
  ~CIFSystemAccountInfo() = default;
};
