// Figures the ledger computes from its books, its price table and the stored funds
// records: average prices, valuation, sums over positions, funds fields and the value of
// unfilled option orders.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "dealpad/amounts.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"

namespace {

using fixedfields::Field;

// The broker plays no part here: rows and funds are matched by account text alone, up to 16 bytes
// or the first NUL. A null account matches nothing.
bool SameAccount(const char* headAccount, const char* pszAccount) {
  return pszAccount != nullptr && Field(headAccount, 16) == Field(pszAccount, 16);
}

// The kind flags: 1 passes every row; otherwise the instrument's kind decides.
bool MatchCodeKind(const CODE_TABLE& code, int nFlags) {
  if (nFlags & 1) return true;
  switch (code.cInstKind) {
    case '1': case '2': case '8': case '9': case 'L': return (nFlags & 2) != 0;
    case '4': return (nFlags & 4) != 0;
    case '6':
      if (code.szCode[3] == '2') return (nFlags & 8) != 0;
      if (code.szCode[3] == '3') return (nFlags & 16) != 0;
      return false;
    default: return false;
  }
}

// Side 0 takes both sides; a number other than 0, 1 or 2 matches no row, so the sum over it stays
// 0.
bool MatchDirection(const GWJANGO_ITEM& row, int nSide) {
  switch (nSide) {
    case 0: return true;
    case 1: return row.cSide == '3';
    case 2: return row.cSide == '2';
    default: return false;
  }
}

// Visits the live rows with an instrument record of the account's positions heads, in
// book order.
template <class Visit>
void ForEachRow(const char* pszAccount, Visit visit) {
  // Skipping rows without an instrument record here is what lets the visitors dereference
  // pCodeTable without a test of their own. Several heads of one account are all visited.
  for (int slot = 0; slot < LibJangoSlots(); ++slot) {
    LIB_JANGOPACKET* h = LibJangoHeadAt(slot);
    if (h == nullptr || !SameAccount(h->szAccount, pszAccount)) continue;
    for (int i = 0; i < h->nCount; ++i)
      if (books::IsLive(h->pItems[i]) && h->pItems[i].pCodeTable != nullptr) visit(h->pItems[i]);
  }
}

double FundsField(const CThostFtdcTradingAccountField& f, int nIndex) {
  switch (nIndex) {
    case 0: return f.PreMortgage;
    case 1: return f.PreCredit;
    case 2: return f.PreDeposit;
    case 3: return f.PreBalance;
    case 4: return f.PreMargin;
    case 5: return f.InterestBase;
    case 6: return f.Interest;
    case 7: return f.Deposit;
    case 8: return f.Withdraw;
    case 9: return f.FrozenMargin;
    case 10: return f.FrozenCash;
    case 11: return f.FrozenCommission;
    case 12: case -1: return f.CurrMargin;
    case 13: return f.CashIn;
    case 14: return f.Commission;
    case 15: return f.CloseProfit;
    case 16: return f.PositionProfit;
    case 17: return f.Balance;
    case 18: return f.Available;
    case 19: return f.WithdrawQuota;
    case 20: return f.Reserve;
    // The trading day is text in the record. It is returned as its digits read as one number,
    // which a double holds exactly.
    case 21: return std::atoi(Field(f.TradingDay, sizeof f.TradingDay).c_str());
    case 22: return f.SettlementID;
    case 23: return f.Credit;
    case 24: return f.Mortgage;
    case 25: return f.ExchangeMargin;
    case 26: return f.DeliveryMargin;
    case 27: return f.ExchangeDeliveryMargin;
    case 1000: return f.Available - f.PositionProfit;
    default: return 0;
  }
}

}  // namespace

double ledger::AveragePrice(const GWJANGO_ITEM& row) {
  if (row.pCodeTable == nullptr) return 0;
  const double units = static_cast<double>(row.pCodeTable->nMultiplier) * row.nPosition;
  // A refresh can leave a live row at quantity 0.
  if (units == 0) return 0;
  // With no quantity from before today the opening cost is the basis, otherwise the position cost.
  // A cost of 60000 on 2 lots with a multiplier of 10000 gives 60000 / 20000 = 3.
  return (row.nYdPosition < 1 ? row.dOpenCost : row.dPositionCost) / units;
}

double CGawonManager::LibCalcValuation(const char* pszAccount) const {
  double total = 0;
  ForEachRow(pszAccount, [&](const GWJANGO_ITEM& row) {
    const double current = CalcDoubleValidNumber(GetCurrentPriceByFullCode(Field(row.pCodeTable->szCode, 31).c_str()));
    double p = GetPyungkaPrice(row.pCodeTable, current, ledger::AveragePrice(row), row.nPosition, 0, 0.0, "", "");
    // Side '3' is the short side in the exchange API, so its value is taken off the total instead
    // of added.
    if (row.cSide == '3') p = -p;
    total = CalcDoubleValidNumber(total) + CalcDoubleValidNumber(p);
  });
  return total;
}

double CGawonManager::GetTotalBalanceData(const char* pszAccount, int nKindFlags, int nSide, int nFigure) {
  // The option window is asked for once and then kept. While the answer is null, the next call
  // asks again.
  if (m_pOptionSise == nullptr) {
    const HWND hMain = MainWnd();
    if (hMain != nullptr && ::IsWindow(hMain))
      m_pOptionSise = reinterpret_cast<COptionSiseWnd*>(::SendMessage(hMain, WM_TIV_GET_OPTION_SISE_WND, 0, 0));
  }
  // The figure number less 3 is the index: figure 5 reads entry 2, which is item 7.
  static const int kOptionItems[] = {0, 3, 7, 10};  // figures 3 to 6
  double sum = 0;
  ForEachRow(pszAccount, [&](const GWJANGO_ITEM& row) {
    if (!MatchCodeKind(*row.pCodeTable, nKindFlags) || !MatchDirection(row, nSide)) return;
    switch (nFigure) {
      case 0: {
        const double current = CalcDoubleValidNumber(GetCurrentPriceByFullCode(Field(row.pCodeTable->szCode, 31).c_str()));
        sum += GetTradePrice(row.pCodeTable, current, row.nPosition, 0, 0.0);
        break;
      }
      case 1: sum += ledger::AveragePrice(row); break;
      case 2: sum += row.nPosition; break;
      case 3: case 4: case 5: case 6: {
        if (m_pOptionSise == nullptr) return;
        const double v = m_pOptionSise->GetOptionData(CCodeTableMan::GetDisplayShortCode(row.pCodeTable),
                                                      kOptionItems[nFigure - 3], 0);
        // A value that is not a number would turn the whole sum into one, so the row is left out
        // and the other rows still count.
        if (std::isnan(v)) return;
        sum += CalcDoubleValidNumber(v * row.nPosition * (row.cSide == '3' ? -1 : 1));
        break;
      }
      default: break;
    }
  });
  return sum;
}

double CGawonManager::GetDepositData(const char* pszAccount, int nIndex) const {
  const CThostFtdcTradingAccountField* funds = nullptr;
  for (int slot = 0; slot < LibJangoSlots(); ++slot) {
    LIB_JANGOPACKET* h = LibJangoHeadAt(slot);
    // The loop does not stop at the first hit: if several heads of the account carry a funds
    // record, the one in the highest slot is used.
    if (h != nullptr && h->pDeposit != nullptr && SameAccount(h->szAccount, pszAccount)) funds = h->pDeposit;
  }
  if (funds == nullptr) return 0;
  // Index 100 is composed, not read from one field. A valuation of 5000, previous balance 100000,
  // close profit 300, commission 20, deposit 1000 and withdrawal 500 give 105780.
  if (nIndex == 100) {
    // The day's deposits and withdrawals belong to the account's value too.
    const std::string account = Field(funds->AccountID, sizeof funds->AccountID);
    return LibCalcValuation(account.c_str()) + funds->PreBalance + funds->CloseProfit - funds->Commission +
           funds->Deposit - funds->Withdraw;
  }
  return FundsField(*funds, nIndex);
}

long long CGawonManager::GetOptNocPrice(const char* pszBrokerID, const char* pszAccount) const {
  const LIB_MICHEPACKET* h = LibFindMichePacket(pszBrokerID, pszAccount);
  long long sum = 0;
  for (int i = 0; h != nullptr && i < h->nCount; ++i) {
    const GWMICHE_ITEM& row = h->pItems[i];
    // Only rows whose instrument ID has '2' or '3' as its fourth character are counted, the same
    // character MatchCodeKind tests in the code.
    if (!books::IsLive(row) || (row.szInstrumentID[3] != '2' && row.szInstrumentID[3] != '3')) continue;
    long long v = 0;
    // An order without a price of its own takes its value from the instrument record's text. The
    // buffer is one byte longer than the copy, so the text stays terminated.
    if (row.dPrice * 100 == 0) {
      if (row.pCodeTable == nullptr) continue;
      char text[18] = {};
      std::memcpy(text, row.pCodeTable->szReserved1, 17);
      v = atoin(text, 17);
    } else {
      // The small addition guards the cut to an integer: 0.29 * 100 is just under 29 in binary and
      // would become 28, while 0.29001 * 100 gives 29. With 2 lots left the row then adds 29 * 2 *
      // 1000 = 58000.
      v = static_cast<long long>((row.dPrice + 0.00001) * 100);
    }
    sum += v * row.nRemain * 1000LL;
  }
  return sum;
}

int CGawonManager::GetCountBalanceAccout() const { return LibHeadCount(orders::kTrQueryPositions); }
