#pragma once
// The records of the strategy order manager: a strategy's order extension block (it travels
// in the chart's archive), the signal report record of .\data\RSList.rpt with its in-memory
// detail, the order-book watch entries and the interface of the monitor screens.
#include <cstddef>
#include <cstdint>

#include "platform/afxstr.h"
#include "platform/wintypes.h"
#include "stratengine/ordersettings.h"

#pragma pack(push, 1)

// How one order kind is priced: at the market price kind (MarketFlag 1) or at a price kind
// moved by Ticks (-10 to 10).
struct ORDER_SETTING {
  int32_t MarketFlag;
  int32_t PriceKind;  // 0 the current price
  int32_t Ticks;
};

// The settings of one direction: OnClose and AtMarket, AtStop, AtLimit, in that order.
struct USER_ORDER_T {
  ORDER_SETTING Setting[3];
};

struct USER_ORDER {
  USER_ORDER_T Buy;
  USER_ORDER_T Sell;
};

// A strategy's order extension block (180 bytes); S_ORDER_SETTING_EX is the strategy
// engine's record of delayed entry and automatic modification.
struct TRADE_EXTEND_INFO {
  USER_ORDER Entry;
  USER_ORDER Exit;
  S_ORDER_SETTING_EX Setting;
};

// The first 190 bytes of a signal report record: the part that changes while the signal's
// order lives. In memory the account is plain and the password present.
struct RISE_SIGNAL_INFO_DETAIL {
  char OrderNumber[13];
  char ParentOrderNumber[13];
  char ExchangeOrderNumber[21];
  char Account[15];          // dashes removed; enciphered in the file
  char Password[8];          // memory only; zero in the file
  char Code[40];             // symbol and exchange, blank-padded
  int32_t Status;
  int32_t ModifyState;
  int32_t SignalType;
  uint32_t ChartRef;         // the manager's reference of the chart's interface
  uint32_t CodeTableRef;     // the chart's reference of the symbol record
  uint32_t ChartWindow;      // the strategy's window handle
  int32_t SignalSeq;         // from 10001; -1 with several accounts
  int32_t Quantity;
  double OrderPrice;
  int32_t Answer1;
  int32_t Answer2;
  int32_t AutoModify;
  int32_t FirstOn;           // also the first modification's attempts
  int32_t FirstDelay;        // -1 once used
  int32_t FirstPriceKind;
  int32_t SecondOn;
  int32_t SecondDelay;
  int32_t SecondPriceKind;
  int32_t FilePos;
};

// One record of the signal report file (600 bytes, little-endian).
struct RISE_SIGNAL_INFO {
  RISE_SIGNAL_INFO_DETAIL Detail;
  int32_t OrderMode;         // 0 test, 1 alert, 2 automatic
  int32_t AccountCount;
  int32_t OrderKind;         // 1 OnClose, 2 AtMarket, 3 AtLimit, 4 AtStop
  int32_t PriceDecimals;
  int32_t EntryDelay;        // seconds; 0 without delay
  int32_t FilledQuantity;
  double SignalTime;         // yyyymmddhhmmss and two fraction digits
  double SignalPrice;
  double FillPrice;
  char SymbolName[52];
  char SignalName[100];
  char StrategyName[100];
  char Period[10];
  char Reserved[100];
};

#pragma pack(pop)

static_assert(sizeof(ORDER_SETTING) == 12 && sizeof(USER_ORDER) == 72);
static_assert(sizeof(TRADE_EXTEND_INFO) == 180 && offsetof(TRADE_EXTEND_INFO, Exit) == 72 &&
              offsetof(TRADE_EXTEND_INFO, Setting) == 144);
static_assert(sizeof(RISE_SIGNAL_INFO_DETAIL) == 190);
static_assert(offsetof(RISE_SIGNAL_INFO_DETAIL, ParentOrderNumber) == 13 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, ExchangeOrderNumber) == 26 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, Account) == 47 && offsetof(RISE_SIGNAL_INFO_DETAIL, Password) == 62 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, Code) == 70 && offsetof(RISE_SIGNAL_INFO_DETAIL, Status) == 110 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, ModifyState) == 114 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, SignalType) == 118 && offsetof(RISE_SIGNAL_INFO_DETAIL, ChartRef) == 122 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, CodeTableRef) == 126 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, ChartWindow) == 130 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, SignalSeq) == 134 && offsetof(RISE_SIGNAL_INFO_DETAIL, Quantity) == 138 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, OrderPrice) == 142 && offsetof(RISE_SIGNAL_INFO_DETAIL, Answer1) == 150 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, Answer2) == 154 && offsetof(RISE_SIGNAL_INFO_DETAIL, AutoModify) == 158 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, FirstOn) == 162 && offsetof(RISE_SIGNAL_INFO_DETAIL, FirstDelay) == 166 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, FirstPriceKind) == 170 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, SecondOn) == 174 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, SecondDelay) == 178 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, SecondPriceKind) == 182 &&
              offsetof(RISE_SIGNAL_INFO_DETAIL, FilePos) == 186,
              "report record: the detail's fields by offset");
static_assert(sizeof(RISE_SIGNAL_INFO) == 600);
static_assert(offsetof(RISE_SIGNAL_INFO, OrderMode) == 190 && offsetof(RISE_SIGNAL_INFO, AccountCount) == 194 &&
              offsetof(RISE_SIGNAL_INFO, OrderKind) == 198 && offsetof(RISE_SIGNAL_INFO, PriceDecimals) == 202 &&
              offsetof(RISE_SIGNAL_INFO, EntryDelay) == 206 && offsetof(RISE_SIGNAL_INFO, FilledQuantity) == 210 &&
              offsetof(RISE_SIGNAL_INFO, SignalTime) == 214 && offsetof(RISE_SIGNAL_INFO, SignalPrice) == 222 &&
              offsetof(RISE_SIGNAL_INFO, FillPrice) == 230 && offsetof(RISE_SIGNAL_INFO, SymbolName) == 238 &&
              offsetof(RISE_SIGNAL_INFO, SignalName) == 290 && offsetof(RISE_SIGNAL_INFO, StrategyName) == 390 &&
              offsetof(RISE_SIGNAL_INFO, Period) == 490 && offsetof(RISE_SIGNAL_INFO, Reserved) == 500,
              "report record: fields by offset");

// A symbol whose order-book prices are watched: five levels of buy- and sell-side prices
// scaled by 10 to the symbol's decimals (0: no price). Stays in the process.
struct HOKA_INFO {
  int32_t RefCount = 0;
  char Code[40] = {};
  int32_t Level[5][2] = {};  // [level][0 buy side, 1 sell side]
  char Reserved[40] = {};
};

// A real-time book registration (On 1) or release (On 0) of a symbol.
struct REQ_UPDATECODE {
  char Code[40] = {};
  int32_t On = 0;
};

// An order answer, refusal or fill as the terminal hands it over (stays in the process).
struct RCV_ORDERINFO {
  int32_t SignalSeq = 0;           // the order frame's sequence number
  int32_t Refused = 0;             // 1 an error answer or refusal
  int32_t Own = 0;                 // 1 the answer of the manager's own request
  char OrderNumber[13] = {};
  char ParentOrderNumber[13] = {}; // the order a modify or cancel acted on
  char ExchangeOrderNumber[21] = {};
  double Price = 0;                // order price of an answer, fill price of a fill
  int32_t Quantity = 0;            // order quantity of an answer, fill quantity of a fill
  int32_t AnswerKind = 0;          // 0 new order, 1 modify, 2 cancel
  int32_t Answer1 = 0;
  int32_t Answer2 = 0;
  CString Message;
};

// Signal statuses of the report record.
enum : int {
  kSignalRegistered = 0,
  kSignalNoOrder = 1,
  kSignalRefused = 2,
  kSignalAccepted = 4,
  kSignalCancelled = 5,
  kSignalModifySent = 6,
  kSignalPartChanged = 7,
  kSignalRefusedAfterCancel = 8,
  kSignalModifyRefused = 10,
  kSignalPartFilled = 12,
  kSignalFilled = 13,
  kSignalAboveMaximum = 14,
};

// Notice codes of the monitors.
enum : UINT {
  kNoticeRiseSignal = 3124,
  kNoticeAcceptOrder = 3125,
  kNoticeSystemDelete = 3126,
  kNoticeSystemPosition = 3127,
  kNoticeSystemModify = 3128,
  kNoticeOrderMessage = 3129,
};

// A monitor screen registered with the manager; called on the GUI thread. Records handed
// over are valid only during the call.
class CIFSystemMonitor {
 public:
  virtual LRESULT OnSystemRiseSignalInfo(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnAcceptOrder(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnSystemDelete(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnSystemPositionString(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnSystemModify(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnAddOrderMsg(WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~CIFSystemMonitor() = default;
};
