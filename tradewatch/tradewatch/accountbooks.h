#pragma once
// The account books of the local ledger: per account an unfilled-order head and a
// positions head with their rows, built from query answers, changed by order answers and
// fills, and read by the ledger's accessors. The books are module-wide tables, used on the
// GUI thread only. Records stay in the process: real pointers, fields read by name.
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

struct CThostFtdcTradingAccountField;

namespace books {
constexpr int kTrFunds = 52000;           // funds query; also the stored-funds mark
constexpr int kResultEmptyAnswer = -2;    // LibRcvQueryData: rebuild the book empty
constexpr int kPositionRecordSize = 328;  // CThostFtdcInvestorPositionField
constexpr int kOrderRecordSize = 656;     // CThostFtdcOrderField
constexpr int kFundsRecordSize = 376;     // CThostFtdcTradingAccountField
}  // namespace books

#pragma pack(push, 1)

// One unfilled order (161 bytes in its 32-bit form).
struct GWMICHE_ITEM {
  char cState;                 // '0' as built, '1' partly filled, '2' gone
  char szOrderRef[13];
  char szZero[13];
  int nRemain;
  int nOriginal;
  int nFilled;
  int nLastChange;             // quantity of the last fill or cancel
  double dPrice;
  char szInstrumentID[31];
  CODE_TABLE* pCodeTable;      // null for a symbol the master does not know
  char cDirection;             // '0' buy, '1' sell
  char cOffsetFlag;
  char cPriceType;
  char cTimeCondition;
  char cVolumeCondition;
  char szBrokerID[11];
  char szAccount[16];
  int nFrontID;
  int nSessionID;
  char szOrderSysID[21];
  char szInsertTime[8];
  char cHedgeFlag;
  char cOrderStatus;
  char szTail[4];
};

// One position (92 bytes in its 32-bit form).
struct GWJANGO_ITEM {
  char cState;                 // '0' as built, '1' changed by a fill, '2' closed
  char cChanged;               // '1' set by a fill, '0' once a refresh notice carried it
  char szInstrumentID[31];
  CODE_TABLE* pCodeTable;
  int nYdPosition;
  int nPosition;
  int nCloseVolume;
  char cSide;                  // '2' long, '3' short
  char cHedgeFlag;
  double dPositionCost;
  double dOpenCost;
  double dSettlementPrice;
  double dPreSettlementPrice;
  double dUseMargin;
  char cLastOffsetFlag;
};

// Head of one account's unfilled-order book, and an unfilled change packet.
struct LIB_MICHEPACKET {
  char szBrokerID[11];
  char szAccount[16];
  int nCount;
  GWMICHE_ITEM* pItems;        // nCount rows, new[], owned by the head
};

// Head of one account's positions book, and a positions change packet.
struct LIB_JANGOPACKET {
  char szBrokerID[11];
  char szAccount[16];
  int nCount;
  CThostFtdcTradingAccountField* pDeposit;  // owned, or null
  int nDepositMark;            // books::kTrFunds once a funds record is stored
  GWJANGO_ITEM* pItems;
};

#pragma pack(pop)

static_assert(offsetof(GWMICHE_ITEM, nRemain) == 27);
static_assert(offsetof(GWMICHE_ITEM, dPrice) == 43);
static_assert(offsetof(GWMICHE_ITEM, pCodeTable) == 82);
static_assert(offsetof(GWJANGO_ITEM, pCodeTable) == 33);
static_assert(offsetof(LIB_JANGOPACKET, pDeposit) == 31);

// Feeds a query answer (body: a leading count, then the records) to the book of the
// header's TR code for the header's broker and account. Result code 0 builds the book
// (TR 52001 with bRefresh: overwrites the rows marked changed), -2 builds it empty; 0 when
// a book was built or refreshed, -1 otherwise.
TRADEWATCH_API int LibRcvQueryData(const TRADE_NOTIFY_HEADER* pHead, const BYTE* pBody, BOOL bRefresh);

// Applies an order answer (notice kind 2098) or a fill (2099). Hands back heap change
// packets (free them with LibFreePacket) and whether a position row was changed so that a
// refresh should follow. A fill whose (exchange, trade ID, direction) was already applied
// to the account changes nothing; without a trade ID no repeat is detected. Result 0.
TRADEWATCH_API int LibApplyNotice(const TRADE_NOTIFY_HEADER* pHead, RCV_CONTRACT* pResult,
                                  LIB_MICHEPACKET** ppMiche, LIB_JANGOPACKET** ppJango, BOOL* pbPositionChanged,
                                  const char* pszTradeID = nullptr);
TRADEWATCH_API void LibFreePacket(LIB_MICHEPACKET* p);
TRADEWATCH_API void LibFreePacket(LIB_JANGOPACKET* p);

// Stores each funds record of the answer with the positions head of its broker and account.
TRADEWATCH_API void LibStoreDeposit(int nTrCode, const BYTE* pBody);
TRADEWATCH_API BOOL LibHasAccount(int nTrCode, const char* pszBrokerID, const char* pszAccount);
// The head of the TR code's book when it has rows, else null.
TRADEWATCH_API void* LibGetPacket(const char* pszBrokerID, const char* pszAccount, int nTrCode);
// A head by broker and account; an empty or null broker matches the account alone.
TRADEWATCH_API LIB_MICHEPACKET* LibFindMichePacket(const char* pszBrokerID, const char* pszAccount);
TRADEWATCH_API LIB_JANGOPACKET* LibFindJangoPacket(const char* pszBrokerID, const char* pszAccount);
// Frees both books and the memory of applied fills.
TRADEWATCH_API void LibClearAll();
// Number of heads in the book of the TR code (52001 or 52002).
TRADEWATCH_API int LibHeadCount(int nTrCode);
// The positions table in table order: its number of slots and the head of a slot (null
// for an empty slot or one outside the table).
TRADEWATCH_API int LibJangoSlots();
TRADEWATCH_API LIB_JANGOPACKET* LibJangoHeadAt(int nSlot);

namespace books {

inline BOOL IsLive(const GWMICHE_ITEM& r) { return r.cState == '0' || r.cState == '1'; }
inline BOOL IsLive(const GWJANGO_ITEM& r) { return r.cState == '0' || r.cState == '1'; }
inline BOOL IsWorking(const GWMICHE_ITEM& r) { return IsLive(r) && (r.cOrderStatus == '1' || r.cOrderStatus == '3'); }

// The accessors the trade manager answers the automation engine and the converters with;
// the account alone names the head.
TRADEWATCH_API int GetTheNumberOfBalances(const char* pszAccount);
TRADEWATCH_API int GetTheNumberOfUncontracts(const char* pszAccount);
// Working orders over every account of the books.
TRADEWATCH_API int CountWorkingOrders();
TRADEWATCH_API GWJANGO_ITEM* GetBalanceInfoByIndex(const char* pszAccount, int nIndex);
TRADEWATCH_API GWMICHE_ITEM* GetUncontractInfoByIndex(const char* pszAccount, int nIndex);
// A null account looks in every account.
TRADEWATCH_API GWMICHE_ITEM* GetUncontractInfoByOrderNumber(const char* pszAccount, const char* pszOrderSysID);
// nSide 0 any, 1 short, 2 long; on Shanghai-type exchanges nToday 0 takes rows with a
// yesterday quantity, any other value rows without.
TRADEWATCH_API GWJANGO_ITEM* GetBalanceInfoByFullCode(const char* pszAccount, const char* pszCode, int nSide,
                                                     int nToday);
TRADEWATCH_API BOOL IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                                  const char* pszAccount);
// pszKindAndAccount: "<order kind>|<account>"; the broker is the first 10 characters of the
// account record hMain (the application's main window without one) gives for the account.
TRADEWATCH_API BOOL IsExistYdPosition(CODE_TABLE* pCode, const char* pszKindAndAccount, HWND hMain = nullptr);

}  // namespace books
