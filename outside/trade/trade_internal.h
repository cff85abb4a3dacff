#pragma once
// Records the account windows exchange with the terminal, as the terminal lays them out
// (byte-packed, in-process: pointers are 8 bytes), and helpers of the library's files.
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "trade.h"

namespace trade {

#pragma pack(push, 1)

// One trading account of the main window's table.
struct AccountRecord {
  char cKind;             // '3' a trading account
  char szUserID[15];      // the account number
  char szName[80];
  char szPassword[40];
  char szBrokerID[10];
  char szProductID[10];
  char szAuthCode[16];
  char szSiteID[10];
  char szStatus[4];
  char szReserved[3];
};
static_assert(sizeof(AccountRecord) == 189);
static_assert(offsetof(AccountRecord, szBrokerID) == 136);

// The trade request of an account query.
struct TradeRequest {
  int nKind;             // 2: the exchange-API connection
  int nOne;              // 1
  char cType;            // 'N'
  char szHead[20];
  int nReqWnd;           // the window the answer goes to
  int nTrCode;
  int nScreenTR;
  int nScreenNo;
  int nOrderSeq;         // -1
  char cFlag;
  char szAccount[15];
  char szReserved1[5];
  char cReserved2;
  int nFront;
  int nSession;
  char szOrderRef[13];
  int nOrderKind;
  char szBrokerID[11];
  char szUserID[16];
  int nBodyLen;
  BYTE* pBody;
};
static_assert(offsetof(TradeRequest, nReqWnd) == 29);
static_assert(offsetof(TradeRequest, nTrCode) == 33);
static_assert(offsetof(TradeRequest, szAccount) == 50);
static_assert(offsetof(TradeRequest, nFront) == 71);
static_assert(offsetof(TradeRequest, szBrokerID) == 96);
static_assert(offsetof(TradeRequest, szUserID) == 107);
static_assert(offsetof(TradeRequest, nBodyLen) == 123);
static_assert(offsetof(TradeRequest, pBody) == 127);

// The head of a trade notice (wParam of 2046).
struct TradeNotice {
  int nConnKind;
  int nHead[5];
  int nReqWnd;
  int nScreenTR;
  int nScreenNo;
  int nOrderSeq;
  int nNoticeKind;
  int nTrCode;
  int nResult;
  int nModify;
  char szBrokerID[11];
  char szAccount[16];
  int nDataLen;
};
static_assert(sizeof(TradeNotice) == 87);
static_assert(offsetof(TradeNotice, nReqWnd) == 24);
static_assert(offsetof(TradeNotice, nTrCode) == 44);
static_assert(offsetof(TradeNotice, nResult) == 48);
static_assert(offsetof(TradeNotice, szAccount) == 67);
static_assert(offsetof(TradeNotice, nDataLen) == 83);

// What one screen tells another (the fields used here).
struct ScreenLinkInfo {
  int nKind;
  int nFlags;            // bit 0 symbol, bit 1 account
  int nValue;
  char szAccount[15];
};
static_assert(offsetof(ScreenLinkInfo, szAccount) == 12);

// A link notice among the windows of a screen.
struct ScreenLinkNotice {
  BYTE bValid;
  BYTE bWhat;            // bit 0 symbol, bit 1 account
  BYTE bThird;
  void* pSender;
  void* pData;           // for an account: a record whose account number starts at byte 1
  BYTE zero[4];
};
static_assert(offsetof(ScreenLinkNotice, pData) == 11);

// The start record of a screen (4155).
struct ScreenInitRequest {
  int nCode;             // 2001
  ScreenLinkInfo* pInfo;
};

#pragma pack(pop)

constexpr int kLinkSymbol = 1;
constexpr int kLinkAccount = 2;
constexpr int kInitCode = 2001;
constexpr int kMaxRecords = 100000;
constexpr int kResultNoRecords = 10001;  // the exchange's answer of a query without records

// A fixed-width field as text (stops at the first zero, trailing blanks cut).
inline CString Field(const char* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len]) ++len;
  CString s(p, (int)len);
  s.TrimRight();
  return s;
}
template <size_t N>
inline CString Field(const char (&a)[N]) {
  return Field(a, N);
}

// Copies text into a fixed field, zero-filled, at most n - 1 characters when terminated.
inline void PutField(char* p, size_t n, const CString& text, bool terminated = true) {
  std::memset(p, 0, n);
  size_t len = std::min<size_t>((size_t)text.GetLength(), terminated ? n - 1 : n);
  std::memcpy(p, (LPCSTR)text, len);
}

// The accounts of the main window's table (kind '3').
int LoadAccounts(CStringArray& numbers, CStringArray& brokers);

// Validates a 2046 answer's data: count and records; nullptr when it does not hold them.
const BYTE* AnswerRecords(const TradeNotice* pNotice, const BYTE* pData, int nRecordSize, int& nCount);

// Sends a trade request for the window (answer 3: taken); the body stays the caller's.
LRESULT SendTradeRequest(CWnd* pRequester, int nTR, const CString& account, const CString& broker,
                         const void* pBody, int nLength);
// The broker of an account of the table.
CString BrokerOf(const CString& account);

// A money amount as text with two decimals and thousands separators.
CString Money(double value);
// A price as text with thousands separators and the decimals of the symbol's price tick
// (two for a symbol the code table does not know).
CString PriceText(double value, const CString& symbol);

// One position record as the lists value it.
struct PositionMark {
  CString symbol;
  CODE_TABLE* pCode = nullptr;
  char cSide = 0;               // '2' long, '3' short
  int nPosition = 0;
  int nYdPosition = 0;
  double dOpenCost = 0;
  double dPositionCost = 0;
  double dAnswerProfit = 0;     // the answer's PositionProfit
  int nTodayPosition = 0;       // of nPosition, the lots opened today
};

// One order record of an orders list.
struct OrderMark {
  CThostFtdcOrderField rec{};
  CODE_TABLE* pCode = nullptr;
};

// Posted by a list to itself after a double click on a row (wParam the row).
constexpr UINT kMsgRowDoubleClick = WM_USER + 0x332;

// The keys of the order lists: cancel the selected order, cancel all of the account's.
// Section "Accel_Order" of AccelFile.ini (the user copy, else the default copy) names
// them as "F3" or "SHIFT+F3" (a function key, a letter or a digit); F3 and Shift+F3 when
// neither copy does.
struct OrderKeys {
  UINT nCancel = VK_F3;
  BOOL bCancelShift = FALSE;
  UINT nCancelAll = VK_F3;
  BOOL bCancelAllShift = TRUE;
};
OrderKeys LoadOrderKeys();
// A key text as the section writes it; FALSE for anything else.
BOOL ParseOrderKey(const CString& text, UINT& nKey, BOOL& bShift);

// An order still working at the exchange: queued, in part or not at all filled, or taken
// by the front and not yet answered.
inline bool IsWorkingStatus(char c) {
  return c == THOST_FTDC_OST_PartTradedQueueing || c == THOST_FTDC_OST_NoTradeQueueing || c == THOST_FTDC_OST_Unknown;
}

// Sent to the lists of an account when its figures moved (a live price, a positions answer
// or a funds record).
constexpr UINT kMsgMarksMoved = WM_USER + 0x330;

// What the lists of the library share, on the GUI thread: each account's last positions
// answer and funds record, and the live prices of the symbols a positions list watches. A
// row is valued at the live price of its symbol as the ledger values it (current less
// average price, times quantity and multiplier, negated for a short row); without a live
// price it keeps the answer's profit.
class AccountMarks {
 public:
  static AccountMarks& Shared();

  // The window hears kMsgMarksMoved for the account (one account per window).
  void Join(HWND hWnd, const CString& account);
  void Leave(HWND hWnd);

  // The rows of a positions list's last answer; they count while the list lives, the last
  // answer of the account first.
  void SetPositions(HWND hList, const CString& account, std::vector<PositionMark> rows);
  BOOL HasPositions(const CString& account) const;
  void SetFunds(const CString& account, const CThostFtdcTradingAccountField& funds);
  const CThostFtdcTradingAccountField* Funds(const CString& account) const;

  // A positions list watches a symbol while it shows it; a symbol no list watches loses
  // its live price.
  void Watch(const CString& symbol);
  void Unwatch(const CString& symbol);
  // A live price (a price of 0 or below is no price); TRUE when it changed.
  BOOL SetPrice(const CString& symbol, double price);
  BOOL LivePrice(const CString& symbol, double& price) const;
  // Tells the lists of every account that holds one of the symbols.
  void TellHolders(const std::vector<CString>& symbols);

  double Profit(const PositionMark& row) const;
  // Which rows a valuation sums; an option row is one whose instrument record says so.
  enum class Rows { kAll, kFutures, kOptions };
  static bool IsOptionRow(const PositionMark& row);
  // The sum of the profits of the account's last positions answer.
  double Valuation(const CString& account, Rows rows = Rows::kAll) const;

 private:
  struct Answer {
    std::string account;
    std::vector<PositionMark> rows;
    unsigned nSeq = 0;
  };
  const Answer* LastAnswer(const std::string& account) const;
  void Tell(const std::string& account);
  std::map<HWND, Answer> m_positions;
  unsigned m_nSeq = 0;
  std::map<std::string, CThostFtdcTradingAccountField> m_funds;
  std::map<std::string, double> m_prices;
  std::map<std::string, int> m_watchers;
  std::vector<std::pair<HWND, std::string>> m_windows;
};

}  // namespace trade
