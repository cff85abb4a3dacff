// The account interfaces answered from the local ledger and the account table.
#include "tradewatch/accountinfo.h"

#include <cstring>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "dealpad/amounts.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"
#include "tradewatch/orderbodies.h"
#include "widgetplus/accounts.h"

namespace {

CString Text(const char* p, size_t n) {
  const void* nul = std::memchr(p, 0, n);
  CString s(p, static_cast<int>(nul ? static_cast<const char*>(nul) - p : static_cast<ptrdiff_t>(n)));
  s.TrimRight();
  return s;
}

const KEJA_TABLE* AccountTable(HWND hMain) {
  if (hMain == nullptr || !::IsWindow(hMain)) return nullptr;
  const auto* t = reinterpret_cast<const KEJA_TABLE*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  return t != nullptr && t->pRecords != nullptr && t->nCount > 0 ? t : nullptr;
}

}  // namespace

// Runs one answer in the trade manager's module state and returns in the caller's.
class CTradeAccountInfo::CModuleSwitch {
 public:
  explicit CModuleSwitch(CTradeAccountInfo& info) : m_info(info) { m_info.ChangeTargetToMyModuleState(); }
  ~CModuleSwitch() { m_info.ChangeMyToTargetModuleState(); }
  CModuleSwitch(const CModuleSwitch&) = delete;
  CModuleSwitch& operator=(const CModuleSwitch&) = delete;

 private:
  CTradeAccountInfo& m_info;
};

CTradeAccountInfo::CTradeAccountInfo() = default;
CTradeAccountInfo::~CTradeAccountInfo() = default;

void CTradeAccountInfo::Attach(CGawonManager* pLedger, HWND hMain) {
  m_pLedger = pLedger;
  m_hMain = hMain;
}

void CTradeAccountInfo::ChangeTargetToMyModuleState() {
  m_pTargetState = AfxGetModuleState();
  if (m_pMyState != nullptr) AfxSetModuleState(m_pMyState);
}

void CTradeAccountInfo::ChangeMyToTargetModuleState() {
  if (m_pTargetState != nullptr) AfxSetModuleState(m_pTargetState);
}

bool CTradeAccountInfo::ManagesPositions(LPCSTR lpszAccount) const {
  return m_pLedger != nullptr && lpszAccount != nullptr && m_pLedger->IsAccountBalanceManaged(lpszAccount) != 0;
}

bool CTradeAccountInfo::ManagesOrders(LPCSTR lpszAccount) const {
  return m_pLedger != nullptr && lpszAccount != nullptr && m_pLedger->IsAccountUncontractInfoManaged(lpszAccount) != 0;
}

double CTradeAccountInfo::Current(const GWJANGO_ITEM& row) const {
  if (row.pCodeTable == nullptr || m_pLedger == nullptr) return 0.0;
  return m_pLedger->GetCurrentPriceByFullCode(Text(row.pCodeTable->szCode, sizeof row.pCodeTable->szCode));
}

double CTradeAccountInfo::Valuation(const GWJANGO_ITEM& row) const {
  if (row.pCodeTable == nullptr) return 0.0;
  return GetTradePrice(row.pCodeTable, CalcDoubleValidNumber(Current(row)), row.nPosition, 0, 0.0);
}

double CTradeAccountInfo::OpenPL(const GWJANGO_ITEM& row) const {
  if (row.pCodeTable == nullptr) return 0.0;
  const double pl = GetPyungkaPrice(row.pCodeTable, CalcDoubleValidNumber(Current(row)), ledger::AveragePrice(row),
                                    row.nPosition, 0, 0.0, "", "");
  return row.cSide == '3' ? -pl : pl;
}

CString CTradeAccountInfo::CodeText(const GWJANGO_ITEM& row) {
  return row.pCodeTable != nullptr ? CCodeTableMan::GetDisplayShortCode(row.pCodeTable)
                                   : Text(row.szInstrumentID, sizeof row.szInstrumentID);
}

CString CTradeAccountInfo::CodeText(const GWMICHE_ITEM& row) {
  return row.pCodeTable != nullptr ? CCodeTableMan::GetDisplayShortCode(row.pCodeTable)
                                   : Text(row.szInstrumentID, sizeof row.szInstrumentID);
}

int CTradeAccountInfo::OrderKind(const GWMICHE_ITEM& row) {
  const bool open = row.cOffsetFlag == '0';
  if (row.cDirection == '0') return open ? 2 : 3;
  if (row.cDirection == '1') return open ? 1 : 4;
  return 0;
}

// ---- ISpotAccountInfo: positions ----
// BY_INDEX / BY_ITEM: the unmanaged answer, then the row's answer or the missing answer.

#define BY_INDEX(unmanaged, missing, expr)                                                   \
  if (!ManagesPositions(lpszAccount)) return unmanaged;                                      \
  const GWJANGO_ITEM* row = books::GetBalanceInfoByIndex(lpszAccount, nIndex);               \
  if (row == nullptr) return missing;                                                        \
  return expr
#define BY_ITEM(unmanaged, missing, expr)                                                    \
  if (!ManagesPositions(lpszAccount)) return unmanaged;                                      \
  const GWJANGO_ITEM* row = books::GetBalanceInfoByFullCode(lpszAccount, lpszCode, nSide, nToday); \
  if (row == nullptr) return missing;                                                        \
  return expr

double CTradeAccountInfo::OnGetBalanceAssessedAmount(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1.0, 0.0, Valuation(*row));
}
double CTradeAccountInfo::OnGetBalanceAssessedAmountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1.0, 0.0, Valuation(*row));
}
double CTradeAccountInfo::OnGetBalanceAvgUnitCost(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1.0, 0.0, ledger::AveragePrice(*row));
}
double CTradeAccountInfo::OnGetBalanceAvgUnitCostOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1.0, 0.0, ledger::AveragePrice(*row));
}
int CTradeAccountInfo::OnGetBalanceCount(LPCSTR lpszAccount, int nIndex) { BY_INDEX(-1, 0, row->nPosition); }
int CTradeAccountInfo::OnGetBalanceCountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1, 0, row->nPosition);
}
double CTradeAccountInfo::OnGetBalanceCurrent(LPCSTR lpszAccount, int nIndex) { BY_INDEX(-1.0, 0.0, Current(*row)); }
double CTradeAccountInfo::OnGetBalanceCurrentOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1.0, 0.0, Current(*row));
}
int CTradeAccountInfo::OnGetBalanceCountToday(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1, 0, row->nPosition - row->nYdPosition);
}
int CTradeAccountInfo::OnGetBalanceCountOfItemToday(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1, 0, row->nYdPosition - row->nCloseVolume > 0 ? row->nPosition - (row->nYdPosition - row->nCloseVolume)
                                                          : row->nPosition);
}
double CTradeAccountInfo::OnGetBalanceProfit(LPCSTR, LPCSTR, int, int) { return 0.0; }
double CTradeAccountInfo::OnGetBalanceProfit(LPCSTR, int) { return 0.0; }
CString CTradeAccountInfo::OnGetBalanceItemCode(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(CString(), CString(), CodeText(*row));
}
int CTradeAccountInfo::OnGetBalanceDay(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1, 0, row->nPosition > row->nYdPosition ? 1 : 0);
}
int CTradeAccountInfo::OnGetBalanceOrderKind(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1, 0, row->cSide == '2' ? 2 : row->cSide == '3' ? 1 : 0);
}
int CTradeAccountInfo::OnGetBalanceOrderKindOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) {
  BY_ITEM(-1, 0, nSide);
}
CString CTradeAccountInfo::OnGetBalanceUnderlying(LPCSTR, int) { return CString(); }
CString CTradeAccountInfo::OnGetBalanceUnderlyingOfItem(LPCSTR, LPCSTR, int, int) { return CString(); }
int CTradeAccountInfo::OnGetTheNumberOfBalances(LPCSTR lpszAccount) {
  return ManagesPositions(lpszAccount) ? books::GetTheNumberOfBalances(lpszAccount) : -1;
}
int CTradeAccountInfo::OnGetTheNumberOfUncontracts(LPCSTR lpszAccount) {
  return ManagesOrders(lpszAccount) ? books::GetTheNumberOfUncontracts(lpszAccount) : -1;
}

#undef BY_INDEX
#undef BY_ITEM

// ---- ISpotAccountInfo: unfilled orders ----

#define BY_INDEX(unmanaged, missing, expr)                                                   \
  if (!ManagesOrders(lpszAccount)) return unmanaged;                                         \
  const GWMICHE_ITEM* row = books::GetUncontractInfoByIndex(lpszAccount, nIndex);            \
  if (row == nullptr) return missing;                                                        \
  return expr
#define BY_NUMBER(unmanaged, missing, expr)                                                  \
  if (!ManagesOrders(lpszAccount)) return unmanaged;                                         \
  const GWMICHE_ITEM* row = books::GetUncontractInfoByOrderNumber(lpszAccount, lpszOrderNumber); \
  if (row == nullptr) return missing;                                                        \
  return expr

int CTradeAccountInfo::OnGetUncontractCount(LPCSTR lpszAccount, int nIndex) { BY_INDEX(-1, 0, row->nRemain); }
int CTradeAccountInfo::OnGetUncontractCountOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(-1, 0, row->nRemain);
}
CString CTradeAccountInfo::OnGetUncontractItemCode(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(CString(), CString(), CodeText(*row));
}
CString CTradeAccountInfo::OnGetUncontractItemCodeOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(CString(), CString(), CodeText(*row));
}
int CTradeAccountInfo::OnGetUncontractOrderCondition(LPCSTR, int) { return 0; }
int CTradeAccountInfo::OnGetUncontractOrderConditionOfOrderNumber(LPCSTR, LPCSTR) { return 0; }
int CTradeAccountInfo::OnGetUncontractOrderKind(LPCSTR lpszAccount, int nIndex) { BY_INDEX(-1, 0, OrderKind(*row)); }
int CTradeAccountInfo::OnGetUncontractOrderKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(-1, 0, OrderKind(*row));
}
CString CTradeAccountInfo::OnGetUncontractOrderNumber(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(CString(), CString(), Text(row->szOrderSysID, sizeof row->szOrderSysID));
}
CString CTradeAccountInfo::OnGetUncontractOriginalOrderNumber(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(CString(), CString(), Text(row->szOrderRef, sizeof row->szOrderRef));
}
CString CTradeAccountInfo::OnGetUncontractOriginalOrderNumberOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(CString(), CString(), Text(row->szOrderRef, sizeof row->szOrderRef));
}
double CTradeAccountInfo::OnGetUncontractPrice(LPCSTR lpszAccount, int nIndex) { BY_INDEX(-1.0, 0.0, row->dPrice); }
double CTradeAccountInfo::OnGetUncontractPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(-1.0, 0.0, row->dPrice);
}
int CTradeAccountInfo::OnGetUncontractTradeKind(LPCSTR lpszAccount, int nIndex) {
  BY_INDEX(-1, 0, row->cPriceType == '1' ? 1 : 0);
}
int CTradeAccountInfo::OnGetUncontractTradeKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) {
  BY_NUMBER(-1, 0, row->cPriceType == '1' ? 1 : 0);
}

#undef BY_INDEX
#undef BY_NUMBER

// ---- ISpotAccountInfo: funds, sums and the operations of other account kinds ----

double CTradeAccountInfo::OnGetDeposit(LPCSTR lpszAccount, int nKind) {
  return ManagesPositions(lpszAccount) ? m_pLedger->GetDepositData(lpszAccount, nKind) : -1.0;
}
double CTradeAccountInfo::OnGetTotalBalanceData(LPCSTR lpszAccount, int nKindFlags, int nSide, int nFigure) {
  return ManagesPositions(lpszAccount) ? m_pLedger->GetTotalBalanceData(lpszAccount, nKindFlags, nSide, nFigure) : -1.0;
}
double CTradeAccountInfo::OnGetUncontractStopPrice(LPCSTR, int) { return 0.0; }
double CTradeAccountInfo::OnGetUncontractStopPriceOfOrderNumber(LPCSTR, LPCSTR) { return 0.0; }
int CTradeAccountInfo::OnGetBalanceLoadKind(LPCSTR, int) { return 0; }
int CTradeAccountInfo::OnGetBalanceLoadDate(LPCSTR, int) { return 0; }
double CTradeAccountInfo::OnGetLoanBalanceAmount(LPCSTR, LPCSTR, int, int) { return 0.0; }
double CTradeAccountInfo::OnGetLoanBalanceAvgCost(LPCSTR, LPCSTR, int, int) { return 0.0; }
int CTradeAccountInfo::OnGetLoanBalanceCount(LPCSTR, LPCSTR, int, int) { return 0; }
double CTradeAccountInfo::OnGetLoanBalanceCurrent(LPCSTR, LPCSTR, int, int) { return 0.0; }
double CTradeAccountInfo::OnGetLoanBalanceProfit(LPCSTR, LPCSTR, int, int) { return 0.0; }
int CTradeAccountInfo::OnGetLoanBalanceTradeKind(LPCSTR, LPCSTR, int, int) { return 0; }
CString CTradeAccountInfo::OnGetBalancePositionNum(LPCSTR, int) { return CString(); }
CString CTradeAccountInfo::OnGetBalancePositionOfItem(LPCSTR, LPCSTR, int, int) { return CString(); }

// ---- CIFSystemAccountInfo ----

namespace {

// The formula's position of a symbol, of either day: on Shanghai-type exchanges the books
// keep yesterday's and today's positions apart.
const GWJANGO_ITEM* PositionOf(const CString& strAccount, const CString& strSymbol, long nSide) {
  const GWJANGO_ITEM* row = books::GetBalanceInfoByFullCode(strAccount, strSymbol, static_cast<int>(nSide), 0);
  return row != nullptr ? row : books::GetBalanceInfoByFullCode(strAccount, strSymbol, static_cast<int>(nSide), 1);
}

}  // namespace

CString CTradeAccountInfo::GetAccount(long n) {
  CModuleSwitch in(*this);
  const KEJA_TABLE* t = AccountTable(m_hMain);
  if (t == nullptr || n < 0 || n >= t->nCount) return CString();
  return Text(t->pRecords[n].szAccNo, sizeof t->pRecords[n].szAccNo);
}

long CTradeAccountInfo::GetAccountStatus(CString strAccount) {
  CModuleSwitch in(*this);
  return ManagesPositions(strAccount) ? 1 : 0;
}

long CTradeAccountInfo::GetAccountType(CString strAccount) {
  CModuleSwitch in(*this);
  char kind = orderbody::DerivedAccountKind(strAccount);
  CString wanted = strAccount.Left(15);
  wanted.TrimRight();
  if (const KEJA_TABLE* t = AccountTable(m_hMain)) {
    for (int i = 0; i < t->nCount; ++i)
      if (Text(t->pRecords[i].szAccNo, sizeof t->pRecords[i].szAccNo) == wanted) {
        kind = t->pRecords[i].cKind;
        break;
      }
  }
  return kind == '1' ? 1 : kind == '2' ? 2 : 3;
}

long CTradeAccountInfo::GetNumAccounts() {
  CModuleSwitch in(*this);
  const KEJA_TABLE* t = AccountTable(m_hMain);
  return t != nullptr ? t->nCount : 0;
}

long CTradeAccountInfo::GetNumPositions(CString strAccount) {
  CModuleSwitch in(*this);
  return ManagesPositions(strAccount) ? books::GetTheNumberOfBalances(strAccount) : 0;
}

double CTradeAccountInfo::GetOpenOrderInitialMargin(CString strAccount) {
  CModuleSwitch in(*this);
  // The margin the account's unfilled orders hold.
  constexpr int kFrozenMargin = 9;
  return m_pLedger != nullptr ? m_pLedger->GetDepositData(strAccount, kFrozenMargin) : 0.0;
}

double CTradeAccountInfo::GetPositionAveragePrice(CString strAccount, CString strSymbol, long nKind) {
  CModuleSwitch in(*this);
  const GWJANGO_ITEM* row = PositionOf(strAccount, strSymbol, nKind);
  return row != nullptr ? ledger::AveragePrice(*row) : 0.0;
}

double CTradeAccountInfo::GetPositionMarketValue(CString strAccount, CString strSymbol) {
  CModuleSwitch in(*this);
  const GWJANGO_ITEM* row = PositionOf(strAccount, strSymbol, 0);
  return row != nullptr ? CalcDoubleValidNumber(Current(*row)) : 0.0;
}

double CTradeAccountInfo::GetPositionOpenPL(CString strAccount, CString strSymbol, long nKind) {
  CModuleSwitch in(*this);
  const GWJANGO_ITEM* row = PositionOf(strAccount, strSymbol, nKind);
  return row != nullptr ? OpenPL(*row) : 0.0;
}

long CTradeAccountInfo::GetPositionQuantity(CString strAccount, CString strSymbol, long nKind) {
  CModuleSwitch in(*this);
  const GWJANGO_ITEM* row = PositionOf(strAccount, strSymbol, nKind);
  return row != nullptr ? row->nPosition : 0;
}

CString CTradeAccountInfo::GetPositionSymbol(long nIndex, CString strAccount) {
  CModuleSwitch in(*this);
  const GWJANGO_ITEM* row = books::GetBalanceInfoByIndex(strAccount, static_cast<int>(nIndex));
  return row != nullptr ? CodeText(*row) : CString();
}

double CTradeAccountInfo::GetUnclearedDeposits(CString strAccount) {
  CModuleSwitch in(*this);
  return m_pLedger != nullptr ? m_pLedger->GetDepositData(strAccount, -1) : 0.0;
}
