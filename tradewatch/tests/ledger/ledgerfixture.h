#pragma once
// A small symbol master (SHFE cu2702 x5, DCE m2705 x10), a test main frame that records the
// queries sent to it, notice windows that record what reaches them, the manual clock, and
// builders of the exchange API's records and of order results.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "platform/afxstate.h"
#include "platform/clock.h"
#include "tradewatch/ledger.h"
#include "widgetplus/accounts.h"

namespace ledgertest {

// The application object the windows need (made once per process).
void EnsureApp();

// The main frame: records every WM_TIV_SEND_ORDER and answers it with `answer`; answers
// the account-record request with the broker of `brokers`.
class CTestMain : public CWnd {
 public:
  CTestMain();
  ~CTestMain() override;
  struct Sent {
    WPARAM wParam;
    REQ_TRADE req;
    std::string body;
  };
  std::vector<Sent> sent;
  LRESULT answer = 3;
  std::map<std::string, std::string> brokers;  // account -> 136-byte-field broker text
  // Real-time registrations (2034, 2036): the codes held per receiver, and each request.
  std::map<const void*, std::vector<std::string>> registered;
  std::vector<int> registrationModes;
  // Called first with each registration's wParam and lParam, when set.
  std::function<void(WPARAM, LPARAM)> onRegistration;
  // The account table of 1528 (count 0: no table).
  KEJA_TABLE accountTable{0, nullptr};
  // The module state current while the account table was asked.
  AFX_MODULE_STATE* tableAskedIn = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A screen window: records each notice with its head and data; answers `reply`.
class CNoticeWnd : public CWnd {
 public:
  CNoticeWnd();
  ~CNoticeWnd() override;
  struct Notice {
    TRADE_NOTIFY_HEADER head;
    std::string data;
    std::vector<GWMICHE_UPDATE> miche;  // kind 3000 only
    std::vector<GWJANGO_UPDATE> jango;
  };
  std::vector<Notice> notices;
  std::vector<SPOT_ACCOUNT_UPDATE> spot;  // 1640
  LRESULT reply = 1;
  int Handle() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class LedgerTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Serves posted messages and timers (bounded).
  static void Pump();
  void Advance(int ms);

  // A screen's query of the TR for the account, as 2032 hands it to the ledger.
  bool Query(CNoticeWnd& w, int nTrCode, WPARAM wParam, const char* account = "demo01",
             const char* broker = "9999", const char* key = "KEY");
  // The notice head the trade manager builds for an answer to the ledger's query `seq`.
  static TRADE_NOTIFY_HEADER AnswerHead(int nTrCode, int seq, int nResult, int nLen, const char* key,
                                        const char* account = "demo01", const char* broker = "9999");
  // Answers the last query sent with these records (result 0).
  void Answer(const std::string& body, int nResult = 0);

  static CThostFtdcInvestorPositionField Position(const char* symbol, char side, int yd, int qty, double cost,
                                                  double settle = 0, const char* account = "demo01");
  static CThostFtdcOrderField Order(const char* ref, const char* sysId, const char* symbol, char status, int remain,
                                    int original, const char* account = "demo01");
  template <class Record>
  static std::string Body(const std::vector<Record>& records) {
    std::string b(4, '\0');
    const int n = static_cast<int>(records.size());
    std::memcpy(&b[0], &n, 4);
    b.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
    return b;
  }
  // Feeds an answer straight to the books.
  static int Feed(int nTrCode, const std::string& body, const char* account = "demo01", const char* broker = "9999",
                  int nResult = 0);

  // Order results as the converters give them.
  static RCV_CONTRACT Fill(const char* ref, const char* sysId, const char* symbol, char direction, char offset,
                           int qty, double price, const char* account = "demo01", const char* broker = "9999");
  static RCV_CONTRACT OrderAnswer(const char* ref, const char* sysId, const char* symbol, const char* code, int qty,
                                  const char* account = "demo01", const char* broker = "9999");
  static TRADE_NOTIFY_HEADER NoticeHead(int nKind, int nTrCode, int nResult = 0);

  std::unique_ptr<platform::ManualClock> clock_;
  std::unique_ptr<CTestMain> main_;
  std::unique_ptr<CWnd> manager_;
  std::unique_ptr<CGawonManager> ledger_;
  std::string home_, temp_;
  CWnd* savedMain_ = nullptr;
};

}  // namespace ledgertest
