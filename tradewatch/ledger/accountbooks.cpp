// The account books: the module-wide tables of unfilled-order and positions heads, built
// from query answers and changed by order answers and fills.
#include "tradewatch/accountbooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/exchcode.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"

namespace {

// The tables grow as accounts arrive; an empty slot is null and is taken again first.
std::vector<LIB_MICHEPACKET*> g_miche;
std::vector<LIB_JANGOPACKET*> g_jango;
// Fills already applied, per broker and account: exchange, trade ID and direction.
std::map<std::string, std::set<std::string>> g_appliedFills;

using fixedfields::Field;
using fixedfields::Put;

bool Same(const char* a, const char* b, size_t n) { return Field(a, n) == Field(b, n); }

bool Matches(const char* headBroker, const char* headAccount, const char* broker, const char* account) {
  if (account == nullptr || Field(headAccount, 16) != Field(account, 16)) return false;
  if (broker == nullptr || broker[0] == '\0' || headBroker[0] == '\0') return true;
  return Field(headBroker, 11) == Field(broker, 11);
}

template <class Head>
Head* Find(const std::vector<Head*>& table, const char* broker, const char* account) {
  for (Head* h : table)
    if (h != nullptr && Matches(h->szBrokerID, h->szAccount, broker, account)) return h;
  return nullptr;
}

template <class Head>
void Place(std::vector<Head*>& table, Head* head) {
  for (Head*& slot : table)
    if (slot == nullptr) {
      slot = head;
      return;
    }
  table.push_back(head);
}

void FreeHead(LIB_MICHEPACKET* h) { LibFreePacket(h); }
void FreeHead(LIB_JANGOPACKET* h) { LibFreePacket(h); }

template <class Head>
void Remove(std::vector<Head*>& table, Head* head) {
  for (Head*& slot : table)
    if (slot == head) {
      FreeHead(head);
      slot = nullptr;
      return;
    }
}

// The head is byte-packed: its count and rows are read and written by name, never bound to
// references.
template <class Head, class Row>
void Append(Head& head, const Row& row) {
  const int count = head.nCount;
  Row* grown = new Row[count + 1]();
  if (count > 0) std::memcpy(grown, head.pItems, sizeof(Row) * count);
  grown[count] = row;
  delete[] head.pItems;
  head.pItems = grown;
  head.nCount = count + 1;
}

template <class Head>
Head* NewHead(const char* broker, size_t brokerLen, const char* account, size_t accountLen) {
  auto* h = new Head();
  Put(h->szBrokerID, sizeof h->szBrokerID, broker, brokerLen);
  Put(h->szAccount, sizeof h->szAccount, account, accountLen);
  return h;
}

CODE_TABLE* CodeOf(const char* symbol) {
  const std::string s = Field(symbol, 31);
  return s.empty() ? nullptr : CCodeTableMan::GetCodeRecord(s.c_str(), 1);
}

bool ShanghaiType(const char* exchange, size_t n) { return IsShanghaiType(Field(exchange, n).c_str()) != FALSE; }

// The leading count of an answer body, or -1 when the body cannot hold that many records.
int RecordCount(const TRADE_NOTIFY_HEADER* pHead, const BYTE* pBody, int recordSize) {
  if (pBody == nullptr || pHead->nDataLen < 4) return pHead->nDataLen <= 0 ? 0 : -1;
  int count = 0;
  std::memcpy(&count, pBody, 4);
  if (count < 0) count = 0;
  if (static_cast<long long>(count) * recordSize + 4 > pHead->nDataLen) return -1;
  return count;
}

void MakeMicheRow(GWMICHE_ITEM& r, const CThostFtdcOrderField& o) {
  std::memset(&r, 0, sizeof r);
  r.cState = '0';
  Put(r.szOrderRef, 13, o.OrderRef, sizeof o.OrderRef);
  r.nRemain = o.VolumeTotal;
  r.nOriginal = o.VolumeTotalOriginal;
  r.nFilled = o.VolumeTraded;
  r.dPrice = o.LimitPrice;
  Put(r.szInstrumentID, 31, o.InstrumentID, sizeof o.InstrumentID);
  r.pCodeTable = CodeOf(r.szInstrumentID);
  r.cDirection = o.Direction;
  r.cOffsetFlag = o.CombOffsetFlag[0];
  r.cPriceType = o.OrderPriceType;
  r.cTimeCondition = o.TimeCondition;
  r.cVolumeCondition = o.VolumeCondition;
  Put(r.szBrokerID, 11, o.BrokerID, sizeof o.BrokerID);
  Put(r.szAccount, 16, o.InvestorID, sizeof o.InvestorID);
  r.nFrontID = o.FrontID;
  r.nSessionID = o.SessionID;
  Put(r.szOrderSysID, 21, o.OrderSysID, sizeof o.OrderSysID);
  std::memcpy(r.szInsertTime, o.InsertTime, 8);
  r.cHedgeFlag = o.CombHedgeFlag[0];
  r.cOrderStatus = o.OrderStatus;
}

void MakeJangoRow(GWJANGO_ITEM& r, const CThostFtdcInvestorPositionField& p) {
  std::memset(&r, 0, sizeof r);
  r.cState = p.Position == 0 ? '2' : '0';
  r.cChanged = '0';
  Put(r.szInstrumentID, 31, p.InstrumentID, sizeof p.InstrumentID);
  r.pCodeTable = CodeOf(r.szInstrumentID);
  r.nYdPosition = p.YdPosition;
  r.nPosition = p.Position;
  r.nCloseVolume = p.CloseVolume;
  r.cSide = p.PosiDirection;
  r.cHedgeFlag = p.HedgeFlag;
  r.dPositionCost = p.PositionCost;
  r.dOpenCost = p.OpenCost;
  r.dSettlementPrice = p.SettlementPrice;
  r.dPreSettlementPrice = p.PreSettlementPrice;
  r.dUseMargin = p.UseMargin;
}

template <class Head, class Row, class Record>
int Rebuild(std::vector<Head*>& table, const TRADE_NOTIFY_HEADER* pHead, const BYTE* pBody, bool empty,
            void (*make)(Row&, const Record&)) {
  const int count = empty ? 0 : RecordCount(pHead, pBody, sizeof(Record));
  if (count < 0) return -1;  // a body shorter than its count: the book stays as it was
  if (Head* old = Find(table, pHead->szBrokerID, pHead->szAccountID)) Remove(table, old);
  Head* h = NewHead<Head>(pHead->szBrokerID, 11, pHead->szAccountID, 16);
  h->nCount = count;
  h->pItems = count > 0 ? new Row[count]() : nullptr;
  for (int i = 0; i < count; ++i) {
    Record rec;
    std::memcpy(&rec, pBody + 4 + static_cast<size_t>(i) * sizeof(Record), sizeof rec);
    make(h->pItems[i], rec);
  }
  Place(table, h);
  return 0;
}

// Three-way order of position records by symbol (ignoring case), side and, when the key
// has one, yesterday quantity.
int ComparePosition(const CThostFtdcInvestorPositionField& rec, const std::string& symbol, char side, bool withYd,
                    int yd) {
  const int c = _stricmp(Field(rec.InstrumentID, 31).c_str(), symbol.c_str());
  if (c != 0) return c < 0 ? -1 : 1;
  if (rec.PosiDirection != side) return rec.PosiDirection < side ? -1 : 1;
  if (withYd && rec.YdPosition != yd) return rec.YdPosition < yd ? -1 : 1;
  return 0;
}

int Refresh(const TRADE_NOTIFY_HEADER* pHead, const BYTE* pBody) {
  const int count = RecordCount(pHead, pBody, sizeof(CThostFtdcInvestorPositionField));
  if (count < 0) return -1;
  std::vector<CThostFtdcInvestorPositionField> recs(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    std::memcpy(&recs[i], pBody + 4 + static_cast<size_t>(i) * sizeof recs[i], sizeof recs[i]);
  std::sort(recs.begin(), recs.end(), [](const auto& a, const auto& b) {
    return ComparePosition(a, Field(b.InstrumentID, 31), b.PosiDirection, true, b.YdPosition) < 0;
  });
  LIB_JANGOPACKET* h = Find(g_jango, pHead->szBrokerID, pHead->szAccountID);
  if (h == nullptr) return -1;
  for (int i = 0; i < h->nCount; ++i) {
    GWJANGO_ITEM& row = h->pItems[i];
    if (row.cChanged != '1') continue;
    const bool withYd = row.pCodeTable != nullptr && ShanghaiType(row.pCodeTable->szExchangeId, 9);
    const std::string symbol = Field(row.szInstrumentID, 31);
    size_t lo = 0, hi = recs.size();
    const CThostFtdcInvestorPositionField* found = nullptr;
    while (lo < hi && found == nullptr) {
      const size_t mid = lo + (hi - lo) / 2;
      const int c = ComparePosition(recs[mid], symbol, row.cSide, withYd, row.nYdPosition);
      if (c == 0) found = &recs[mid];
      else if (c < 0) lo = mid + 1;
      else hi = mid;
    }
    if (found == nullptr) continue;
    row.nYdPosition = found->YdPosition;
    row.nPosition = found->Position;
    row.nCloseVolume = found->CloseVolume;
    row.cHedgeFlag = found->HedgeFlag;
    row.dPositionCost = found->PositionCost;
    row.dOpenCost = found->OpenCost;
    row.dSettlementPrice = found->SettlementPrice;
    row.dPreSettlementPrice = found->PreSettlementPrice;
    row.dUseMargin = found->UseMargin;
  }
  return 0;
}

// The result's broker (10) and account (15) as the packets carry them.
std::string ResultBroker(const RCV_CONTRACT& r) { return Field(r.szBrokerID, sizeof r.szBrokerID); }
std::string ResultAccount(const RCV_CONTRACT& r) { return Field(r.szInvestorID, sizeof r.szInvestorID); }

template <class Head>
Head* NewPacket(const RCV_CONTRACT& r) {
  const std::string broker = ResultBroker(r), account = ResultAccount(r);
  auto* p = new Head();
  std::memcpy(p->szBrokerID, broker.data(), std::min<size_t>(broker.size(), 10));
  std::memcpy(p->szAccount, account.data(), std::min<size_t>(account.size(), 15));
  return p;
}

LIB_MICHEPACKET* MichePacket(const RCV_CONTRACT& r, const GWMICHE_ITEM& row) {
  auto* p = NewPacket<LIB_MICHEPACKET>(r);
  p->nCount = 1;
  p->pItems = new GWMICHE_ITEM[1];
  p->pItems[0] = row;
  return p;
}

int AddOrder(const RCV_CONTRACT& r, LIB_MICHEPACKET** ppMiche) {
  LIB_MICHEPACKET* h = Find(g_miche, ResultBroker(r).c_str(), ResultAccount(r).c_str());
  if (h == nullptr) return -1;
  GWMICHE_ITEM row{};
  row.cState = '0';
  Put(row.szOrderRef, 13, r.szOrderRef, 13);
  row.nRemain = r.nVolume;
  row.nOriginal = r.nOrderVolume;
  row.nFilled = r.nTradedVolume;
  row.dPrice = r.dOrderPrice;
  Put(row.szInstrumentID, 31, r.szInstrumentID, 31);
  row.pCodeTable = r.pCodeTable;
  row.cDirection = r.cDirection;
  row.cOffsetFlag = r.cOffsetFlag;
  row.cPriceType = r.cPriceType;
  row.cTimeCondition = r.cTimeCondition;
  row.cVolumeCondition = r.cVolumeCondition;
  Put(row.szBrokerID, 11, r.szBrokerID, 10);
  Put(row.szAccount, 16, r.szInvestorID, 13);
  row.nFrontID = r.nFrontID;
  row.nSessionID = r.nSessionID;
  Put(row.szOrderSysID, 21, r.szOrderSysID, 21);
  std::memcpy(row.szInsertTime, r.szInsertTime, 8);
  row.cHedgeFlag = r.cHedgeFlag;
  row.cOrderStatus = r.cOrderStatus;
  std::memcpy(row.szTail, r.szReserved5, 4);
  Append(*h, row);
  *ppMiche = MichePacket(r, row);
  return 0;
}

int CancelOrder(const RCV_CONTRACT& r, LIB_MICHEPACKET** ppMiche) {
  LIB_MICHEPACKET* h = Find(g_miche, ResultBroker(r).c_str(), ResultAccount(r).c_str());
  if (h == nullptr) return -1;
  for (int i = 0; i < h->nCount; ++i) {
    GWMICHE_ITEM& row = h->pItems[i];
    if (!Same(row.szOrderRef, r.szOrderRef, 13) || row.nFrontID != r.nFrontID || row.nSessionID != r.nSessionID)
      continue;
    row.cState = '2';
    row.nLastChange = r.nVolume;
    *ppMiche = MichePacket(r, row);
    return 0;
  }
  return -1;
}

// Whether a position row takes a fill of this offset flag and direction.
bool Fits(const GWJANGO_ITEM& row, char offset, char direction, bool shanghai) {
  const bool closesLong = row.cSide == '2' && direction == '1';
  const bool closesShort = row.cSide == '3' && direction == '0';
  switch (offset) {
    case '0':
      if (shanghai && row.nYdPosition > 0) return false;
      return (row.cSide == '2' && direction == '0') || (row.cSide == '3' && direction == '1');
    case '3':
      return row.nPosition > 0 && row.nYdPosition == 0 && (closesLong || closesShort);
    case '1':
      return row.nPosition > 0 && (closesLong || closesShort);
    case '4':
      return row.nYdPosition > 0 && (closesLong || closesShort);
    default:
      return false;
  }
}

int ApplyFill(RCV_CONTRACT& r, const char* pszTradeID, LIB_MICHEPACKET** ppMiche, LIB_JANGOPACKET** ppJango,
              BOOL* pbChanged) {
  const std::string broker = ResultBroker(r), account = ResultAccount(r);
  if (pszTradeID != nullptr && pszTradeID[0] != '\0') {
    const std::string key = Field(r.szExchangeID, 9) + '\n' + pszTradeID + '\n' + r.cDirection;
    if (!g_appliedFills[broker + '\n' + account].insert(key).second) return 0;  // delivered before
  }
  const int q = r.nTradedVolume;
  const double price = r.dTradePrice;
  bool oversize = false;
  if (LIB_MICHEPACKET* h = Find(g_miche, broker.c_str(), account.c_str())) {
    for (int i = 0; i < h->nCount; ++i) {
      GWMICHE_ITEM& row = h->pItems[i];
      if (!Same(row.szOrderRef, r.szOrderRef, 13) || !Same(row.szOrderSysID, r.szOrderSysID, 21)) continue;
      if (row.nRemain > q) {
        row.cState = '1';
        row.nRemain -= q;
        row.nFilled += q;
      } else {
        // A fill beyond the remaining quantity still happened: the order ends, and the
        // position refresh that follows puts the server's figures in.
        oversize = row.nRemain < q;
        row.cState = '2';
        row.cOrderStatus = '0';
        row.nRemain = 0;
        row.nFilled = row.nOriginal;
      }
      row.nLastChange = q;
      *ppMiche = MichePacket(r, row);
      break;
    }
  }
  LIB_JANGOPACKET* h = Find(g_jango, broker.c_str(), account.c_str());
  if (h == nullptr) return 0;
  const bool shanghai = ShanghaiType(r.szExchangeID, 9);
  CODE_TABLE* code = r.pCodeTable != nullptr ? r.pCodeTable : CodeOf(r.szInstrumentID);
  const double m = code != nullptr && code->nMultiplier > 0 ? code->nMultiplier : 1;
  GWJANGO_ITEM* fit = nullptr;
  for (int i = 0; i < h->nCount && fit == nullptr; ++i) {
    GWJANGO_ITEM& row = h->pItems[i];
    if (books::IsLive(row) && Same(row.szInstrumentID, r.szInstrumentID, 31) &&
        Fits(row, r.cOffsetFlag, r.cDirection, shanghai))
      fit = &row;
  }
  auto* packet = NewPacket<LIB_JANGOPACKET>(r);
  packet->nCount = 1;
  packet->pItems = new GWJANGO_ITEM[1]();
  *ppJango = packet;
  if (fit != nullptr) {
    const int n = fit->nPosition;
    if (n <= 0) return 0;
    const double average = fit->dPositionCost / n;
    fit->cLastOffsetFlag = r.cOffsetFlag;
    if (r.cOffsetFlag == '0') {
      fit->nPosition += q;
      fit->dPositionCost += q * price * m;
      fit->dOpenCost += q * price * m;
      fit->cState = '1';
      fit->cChanged = '1';
      *pbChanged = TRUE;
    } else {
      fit->nCloseVolume += q;
      fit->nPosition = std::max(0, fit->nPosition - q);
      // On exchanges that keep yesterday's lots apart, a close and a close of yesterday
      // take them from the yesterday quantity; a close of today leaves it.
      if (shanghai && (r.cOffsetFlag == '1' || r.cOffsetFlag == '4'))
        fit->nYdPosition = std::max(0, fit->nYdPosition - q);
      if (fit->nPosition > 0) {
        fit->dPositionCost = fit->dOpenCost = fit->nPosition * average;
        fit->cState = '1';
        fit->cChanged = '1';
        *pbChanged = TRUE;
      } else {
        fit->cState = '2';
        fit->cChanged = '0';
        fit->dPositionCost = fit->dOpenCost = 0;
      }
    }
    if (oversize) *pbChanged = TRUE;
    packet->pItems[0] = *fit;
    return 0;
  }
  if (r.cOffsetFlag != '0') return 0;
  const double first = 0, whole = code != nullptr ? q * price * m : 0;
  std::memcpy(reinterpret_cast<BYTE*>(&r) + 185, &first, 8);
  std::memcpy(reinterpret_cast<BYTE*>(&r) + 193, &whole, 8);
  GWJANGO_ITEM row{};
  row.cState = '0';
  row.cChanged = '1';
  row.nPosition = r.nFillQty;
  row.cSide = r.cDirection == '0' ? '2' : '3';
  row.cHedgeFlag = r.cHedgeFlag;
  row.dPositionCost = row.dOpenCost = first != 0 ? first : whole;
  row.dSettlementPrice = price;
  Put(row.szInstrumentID, 31, r.szInstrumentID, 31);
  row.pCodeTable = code;
  Append(*h, row);
  *pbChanged = TRUE;
  packet->pItems[0] = row;
  return 0;
}

std::string Trimmed(const char* p, size_t n) {
  std::string s = Field(p, n);
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

int LibRcvQueryData(const TRADE_NOTIFY_HEADER* pHead, const BYTE* pBody, BOOL bRefresh) {
  if (pHead == nullptr || (pHead->nResult != 0 && pHead->nResult != books::kResultEmptyAnswer)) return -1;
  const bool empty = pHead->nResult == books::kResultEmptyAnswer;
  switch (pHead->nNoticeKind) {
    case orders::kTrQueryOrders:
      return Rebuild(g_miche, pHead, pBody, empty, &MakeMicheRow);
    case orders::kTrQueryPositions:
      if (bRefresh) return empty ? -1 : Refresh(pHead, pBody);
      return Rebuild(g_jango, pHead, pBody, empty, &MakeJangoRow);
    default:
      return -1;
  }
}

int LibApplyNotice(const TRADE_NOTIFY_HEADER* pHead, RCV_CONTRACT* pResult, LIB_MICHEPACKET** ppMiche,
                   LIB_JANGOPACKET** ppJango, BOOL* pbPositionChanged, const char* pszTradeID) {
  *ppMiche = nullptr;
  *ppJango = nullptr;
  *pbPositionChanged = FALSE;
  if (pHead == nullptr || pResult == nullptr) return 0;
  RCV_CONTRACT& r = *pResult;
  const std::string kind(r.szAnswerCode, 2);
  if (pHead->nNoticeKind == orders::kNoticeOrderAnswer) {
    if (pHead->nTrCode == orders::kTrNewOrder && r.cAnswerType >= '1' && r.cAnswerType <= '4' &&
        (kind == "13" || kind == "14"))
      CancelOrder(r, ppMiche);
    else if (r.cAnswerType == '3' || r.cAnswerType == '4') {
      if (kind == "01") AddOrder(r, ppMiche);
      else if (kind == "13") CancelOrder(r, ppMiche);
    }
  } else if (pHead->nNoticeKind == orders::kNoticeFill) {
    ApplyFill(r, pszTradeID, ppMiche, ppJango, pbPositionChanged);
  }
  return 0;
}

void LibFreePacket(LIB_MICHEPACKET* p) {
  if (p == nullptr) return;
  delete[] p->pItems;
  delete p;
}

void LibFreePacket(LIB_JANGOPACKET* p) {
  if (p == nullptr) return;
  delete[] p->pItems;
  delete p->pDeposit;
  delete p;
}

void LibStoreDeposit(int nTrCode, const BYTE* pBody) {
  if (nTrCode != books::kTrFunds || pBody == nullptr) return;
  int count = 0;
  std::memcpy(&count, pBody, 4);
  for (int i = 0; i < count; ++i) {
    CThostFtdcTradingAccountField rec;
    std::memcpy(&rec, pBody + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    const std::string broker = Field(rec.BrokerID, sizeof rec.BrokerID);
    const std::string account = Field(rec.AccountID, sizeof rec.AccountID);
    for (LIB_JANGOPACKET* h : g_jango) {
      if (h == nullptr || Field(h->szBrokerID, 11) != broker || Field(h->szAccount, 16) != account) continue;
      if (h->pDeposit == nullptr) h->pDeposit = new CThostFtdcTradingAccountField;
      *h->pDeposit = rec;
      h->nDepositMark = books::kTrFunds;
    }
  }
}

BOOL LibHasAccount(int nTrCode, const char* pszBrokerID, const char* pszAccount) {
  if (nTrCode == orders::kTrQueryPositions) return Find(g_jango, pszBrokerID, pszAccount) != nullptr;
  if (nTrCode == orders::kTrQueryOrders) return Find(g_miche, pszBrokerID, pszAccount) != nullptr;
  return FALSE;
}

void* LibGetPacket(const char* pszBrokerID, const char* pszAccount, int nTrCode) {
  if (nTrCode == orders::kTrQueryPositions) {
    LIB_JANGOPACKET* h = Find(g_jango, pszBrokerID, pszAccount);
    return h != nullptr && h->nCount > 0 ? h : nullptr;
  }
  if (nTrCode == orders::kTrQueryOrders) {
    LIB_MICHEPACKET* h = Find(g_miche, pszBrokerID, pszAccount);
    return h != nullptr && h->nCount > 0 ? h : nullptr;
  }
  return nullptr;
}

LIB_MICHEPACKET* LibFindMichePacket(const char* pszBrokerID, const char* pszAccount) {
  return Find(g_miche, pszBrokerID, pszAccount);
}

LIB_JANGOPACKET* LibFindJangoPacket(const char* pszBrokerID, const char* pszAccount) {
  return Find(g_jango, pszBrokerID, pszAccount);
}

void LibClearAll() {
  for (LIB_MICHEPACKET* h : g_miche) LibFreePacket(h);
  for (LIB_JANGOPACKET* h : g_jango) LibFreePacket(h);
  g_miche.clear();
  g_jango.clear();
  g_appliedFills.clear();
}

int LibHeadCount(int nTrCode) {
  int n = 0;
  if (nTrCode == orders::kTrQueryPositions)
    for (auto* h : g_jango) n += h != nullptr;
  if (nTrCode == orders::kTrQueryOrders)
    for (auto* h : g_miche) n += h != nullptr;
  return n;
}

int LibJangoSlots() { return static_cast<int>(g_jango.size()); }

LIB_JANGOPACKET* LibJangoHeadAt(int nSlot) {
  return nSlot >= 0 && nSlot < static_cast<int>(g_jango.size()) ? g_jango[static_cast<size_t>(nSlot)] : nullptr;
}

namespace books {

int GetTheNumberOfBalances(const char* pszAccount) {
  LIB_JANGOPACKET* h = Find(g_jango, nullptr, pszAccount);
  if (h == nullptr) return -1;
  int n = 0;
  for (int i = 0; i < h->nCount; ++i) n += IsLive(h->pItems[i]) ? 1 : 0;
  return n;
}

int GetTheNumberOfUncontracts(const char* pszAccount) {
  LIB_MICHEPACKET* h = Find(g_miche, nullptr, pszAccount);
  if (h == nullptr) return -1;
  int n = 0;
  for (int i = 0; i < h->nCount; ++i) n += IsWorking(h->pItems[i]) ? 1 : 0;
  return n;
}

int CountWorkingOrders() {
  int n = 0;
  for (const LIB_MICHEPACKET* h : g_miche)
    for (int i = 0; h != nullptr && i < h->nCount; ++i) n += IsWorking(h->pItems[i]) ? 1 : 0;
  return n;
}

GWJANGO_ITEM* GetBalanceInfoByIndex(const char* pszAccount, int nIndex) {
  LIB_JANGOPACKET* h = Find(g_jango, nullptr, pszAccount);
  for (int i = 0; h != nullptr && i < h->nCount; ++i)
    if (IsLive(h->pItems[i]) && nIndex-- == 0) return &h->pItems[i];
  return nullptr;
}

GWMICHE_ITEM* GetUncontractInfoByIndex(const char* pszAccount, int nIndex) {
  LIB_MICHEPACKET* h = Find(g_miche, nullptr, pszAccount);
  for (int i = 0; h != nullptr && i < h->nCount; ++i)
    if (IsWorking(h->pItems[i]) && nIndex-- == 0) return &h->pItems[i];
  return nullptr;
}

GWMICHE_ITEM* GetUncontractInfoByOrderNumber(const char* pszAccount, const char* pszOrderSysID) {
  if (pszOrderSysID == nullptr) return nullptr;
  const std::string wanted = Trimmed(pszOrderSysID, std::strlen(pszOrderSysID));
  if (wanted.empty()) return nullptr;
  for (LIB_MICHEPACKET* h : g_miche) {
    if (h == nullptr || (pszAccount != nullptr && !Matches(h->szBrokerID, h->szAccount, nullptr, pszAccount))) continue;
    for (int i = 0; i < h->nCount; ++i) {
      GWMICHE_ITEM& row = h->pItems[i];
      if (IsLive(row) && _stricmp(Trimmed(row.szOrderSysID, 21).c_str(), wanted.c_str()) == 0) return &row;
    }
  }
  return nullptr;
}

GWJANGO_ITEM* GetBalanceInfoByFullCode(const char* pszAccount, const char* pszCode, int nSide, int nToday) {
  CODE_TABLE* code = pszCode != nullptr ? CCodeTableMan::GetCodeRecord(pszCode, 1) : nullptr;
  LIB_JANGOPACKET* h = code != nullptr ? Find(g_jango, nullptr, pszAccount) : nullptr;
  for (int i = 0; h != nullptr && i < h->nCount; ++i) {
    GWJANGO_ITEM& row = h->pItems[i];
    if (!IsLive(row) || row.pCodeTable == nullptr || !Same(row.pCodeTable->szCode, code->szCode, 31)) continue;
    if ((nSide == 1 && row.cSide != '3') || (nSide == 2 && row.cSide != '2')) continue;
    if (ShanghaiType(row.pCodeTable->szExchangeId, 9) && (nToday == 0 ? row.nYdPosition <= 0 : row.nYdPosition > 0))
      continue;
    return &row;
  }
  return nullptr;
}

BOOL IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                   const char* pszAccount) {
  LIB_MICHEPACKET* h = Find(g_miche, pszBrokerID, pszAccount);
  for (int i = 0; h != nullptr && i < h->nCount; ++i) {
    const GWMICHE_ITEM& row = h->pItems[i];
    if (IsLive(row) && Field(row.szOrderRef, 13) == Field(pszOrderRef, 13) &&
        Field(row.szOrderSysID, 21) == Field(pszOrderSysID, 21))
      return TRUE;
  }
  return FALSE;
}

BOOL IsExistYdPosition(CODE_TABLE* pCode, const char* pszKindAndAccount, HWND hMain) {
  if (pCode == nullptr || pszKindAndAccount == nullptr) return FALSE;
  const std::string text(pszKindAndAccount);
  const size_t bar = text.find('|');
  if (bar == std::string::npos) return FALSE;
  const int kind = std::atoi(text.substr(0, bar).c_str());
  const std::string account = text.substr(bar + 1);
  if (kind != ORDERKIND_BUY_OPEN && kind != ORDERKIND_SELL_OPEN) return FALSE;
  std::string broker;
  if (hMain == nullptr && AfxGetMainWnd() != nullptr) hMain = AfxGetMainWnd()->GetSafeHwnd();
  if (hMain != nullptr && ::IsWindow(hMain)) {
    const auto* p = reinterpret_cast<const char*>(
        ::SendMessage(hMain, WM_TIV_GET_ACCOUNT_RECORD, reinterpret_cast<WPARAM>(account.c_str()), 0));
    if (p != nullptr) broker = Trimmed(p, 10);
  }
  LIB_JANGOPACKET* h = Find(g_jango, broker.c_str(), account.c_str());
  for (int i = 0; h != nullptr && i < h->nCount; ++i) {
    const GWJANGO_ITEM& row = h->pItems[i];
    if (!IsLive(row) || !Same(row.szInstrumentID, pCode->szCode, 31) || row.nYdPosition <= 0 || row.nPosition <= 0)
      continue;
    if ((kind == ORDERKIND_BUY_OPEN && row.cSide == '2') || (kind == ORDERKIND_SELL_OPEN && row.cSide == '3'))
      return TRUE;
  }
  return FALSE;
}

}  // namespace books
