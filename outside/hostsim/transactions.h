// The data server's transactions: request checks by TR code and the answers built from the
// fixture market data, the demo users and the clock.
//
// Answer bodies follow the application header. Text fields are in the system code page;
// instrument and exchange codes are NUL-padded, other text and numbers space-padded and
// left-aligned; counts, dates and times are zero-padded digits; integers marked BE are
// big-endian. The layouts, field by field, are the tables in transactions.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "market.h"
#include "users.h"

namespace hostsim {

// Result codes of the answers (0 = success) and the texts that come with them.
enum : int32_t {
  kResultOk = 0,
  kResultBadRequest = 9001,     // 请求数据格式错误: the body does not have the TR's size or form
  kResultUnknownSymbol = 9002,  // 品种代码不存在
  kResultNotLoggedIn = 9003,    // 未登录: a data request before a successful TR 501
  kResultUnknownTr = 9004,      // 不支持的交易代码
  kResultUnknownUser = 9005,    // 用户不存在
  kResultWrongBroker = 9006,    // 经纪公司代码不符
  kResultUserDisabled = 9007,   // 用户已停用
  kResultLoginRefused = 9008,   // refused by fault injection, with the configured text
  kResultNotRegistered = 9009,  // 未注册用户 (TR 4001)
  kResultServerError = 9010,    // 服务器内部错误: an answer could not be built
  kResultOtherUser = 9011,      // TR 6320 names a user other than the session's
  kResultNoData = 10001,        // 没有数据
};

enum class PortKind { Data, Simulation };

// What one connection knows about its user.
struct Session {
  bool loggedIn = false;
  std::string userId;
  std::string broker;
  char language = 'C';
  int loginDate = 0;
  int loginTime = 0;  // hhmmss
};

struct Answer {
  int32_t result = kResultOk;
  char status = 'N';      // byte 0 of the application header: 'N' last answer, 'Y' more follow
  std::string message;    // code page, at most 80 bytes are sent
  std::string body;       // after the application header
  bool appHeader = true;  // false for the data port's TR 10 notice (no body at all)
};

// Settings of one request that come from fault injection.
struct HandleOptions {
  bool refuseLogin = false;
  std::string refuseText;  // code page
};

// Request body sizes by TR code (after the application header): the base size, and for
// TRs with rows the count field that gives their number.
struct RequestShape {
  int32_t tr;
  int base;
  enum Count { None, Digits, BigEndian } count = None;
  int countOffset = 0;
  int countSize = 0;
  int rowSize = 0;
  int altRowSize = 0;  // a second accepted row size (0 = none)
};

class LiveQuotes;

class Transactions {
 public:
  Transactions(const MarketData& market, const UserStore& users, const Clock& clock);
  // Live quotes that every quote, list and history answer starts from: snapshots are the
  // live quote and a history's newest bar closes at its last price. Without them (or before
  // an instrument's first update) the fixtures answer.
  void SetLive(const LiveQuotes* live) { live_ = live; }

  // One request of TR tr; body is what follows the frame header (with the application
  // header, except for the data port's TR 10).
  Answer Handle(PortKind port, Session& session, int32_t tr, std::string_view body,
                const HandleOptions& options = {});

  // Pushes of the server: an emergency notice (TR 101) and the duplicate log-in notice
  // (TR 102; close = the terminal closes its connections).
  static std::string NoticeBody(std::string_view title, std::string_view text);
  static std::string DuplicateLoginBody(bool close, std::string_view text);

  static const RequestShape* Shape(int32_t tr);
  static std::vector<int32_t> RequestCodes();  // every TR code a request may carry
  // Checks a request body (without application header) against its shape.
  static bool CheckRequest(int32_t tr, std::string_view body, std::string* why);

 private:
  using Handler = Answer (Transactions::*)(Session&, std::string_view);
  struct Entry {
    int32_t tr;
    Handler handler;
    bool needsLogin;
  };
  static const Entry* Find(int32_t tr);

  Answer Login(Session&, std::string_view);
  Answer Logout(Session&, std::string_view);
  Answer ServerTime(Session&, std::string_view);
  Answer Empty(Session&, std::string_view);
  Answer Echo(Session&, std::string_view);
  Answer Tr103(Session&, std::string_view);
  Answer Tr503(Session&, std::string_view);
  Answer Tr504(Session&, std::string_view);
  Answer ChartData(Session&, std::string_view);       // 1001
  Answer SnapshotList(Session&, std::string_view);    // 1004
  Answer PriceLadder(Session&, std::string_view);     // 1026
  Answer MinuteCloses(Session&, std::string_view);    // 1033
  Answer Summary(Session&, std::string_view);         // 1100
  Answer Quotes(Session&, std::string_view);          // 1110
  Answer ExchangeQuotes(Session&, std::string_view);  // 1111
  Answer TickList(Session&, std::string_view);        // 1120
  Answer MinuteList(Session&, std::string_view);      // 1121
  Answer ChartBars(Session&, std::string_view);       // 1123
  Answer Snapshot(Session&, std::string_view);        // 1130
  Answer DailyHistory(Session&, std::string_view);    // 1140
  Answer OrderBook(Session&, std::string_view);       // 1202
  Answer ContractInfo(Session&, std::string_view);    // 1222
  Answer SymbolInfo(Session&, std::string_view);      // 1223
  Answer SymbolPrices(Session&, std::string_view);    // 1238
  Answer CodeList(Session&, std::string_view);        // 1239
  Answer DailySeries(Session&, std::string_view);     // 1271
  Answer Registration(Session&, std::string_view);    // 4001
  Answer Tr4121(Session&, std::string_view);
  Answer Tr4122(Session&, std::string_view);
  Answer Tr4510(Session&, std::string_view);
  Answer AccountList(Session&, std::string_view);     // 4526
  Answer AccountInfo(Session&, std::string_view);     // 4530
  Answer Upload15(Session&, std::string_view);        // 4702
  Answer RunReport(Session&, std::string_view);       // 4703
  Answer SessionTimes(Session&, std::string_view);    // 6001
  Answer OrderLogStore(Session&, std::string_view);   // 6310
  Answer OrderLogQuery(Session&, std::string_view);   // 6320
  Answer ProgramLog(Session&, std::string_view);      // 6440
  Answer FormulaList(Session&, std::string_view);     // 7001
  Answer FormulaText(Session&, std::string_view);     // 7002
  Answer MasterRecord(Session&, std::string_view);    // 51000
  Answer NoSessions(Session&, std::string_view);      // 59001, 59002

  const Quote* FindKey(std::string_view exchange, std::string_view code) const;
  // The live snapshot of a fixture quote (copied into scratch) when there is one, else q.
  const Quote* Current(const Quote* q, Quote* scratch) const;
  // Daily and minute bars of a quote; an option's priced on its future's current quote.
  std::vector<Bar> Daily(const Quote& q, int count) const;
  std::vector<Bar> Minutes(const Quote& q, int interval, int count) const;
  const Quote* FindLoose(std::string_view bytes) const;

  static const Entry kEntries[];
  const MarketData& market_;
  const LiveQuotes* live_ = nullptr;
  const UserStore& users_;
  const Clock& clock_;
  std::mutex logLock_;
  std::map<std::string, std::vector<std::string>> orderLog_;  // user -> 356-byte records
};

// A text field as the code tables hold it: up to the first NUL, spaces trimmed.
std::string FieldText(std::string_view bytes);

}  // namespace hostsim
