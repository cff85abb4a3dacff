#pragma once
// The strategy host's tests: a stand-in main frame that answers the terminal's account,
// password, order, data-request and registration messages and keeps what it was sent; code
// tables of a small instrument set; the play window and screen the host reports to; and
// strategy files written into a scratch folder under the test run folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autopanel/strategyhost.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "autopanel/screen.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"
#include "tradewatch/accountbooks.h"
#include "widgetplus/accounts.h"

namespace hostfixture {

// What the terminal answers and what it was sent.
struct TerminalRecords {
  // 1528: the account table; every ask and the release address after it.
  std::vector<KEJA_DETAIL> accounts;
  int accountTableAsks = 0;
  std::vector<LPARAM> accountTableReleases;
  // 1533: the held passwords by account.
  std::map<std::string, std::string> passwords;
  // 1639 and 5024.
  CTradeManger* tradeManager = nullptr;
  void* optionSiseWnd = nullptr;
  // 3525: the frames sent, their answer and the next sequence number.
  std::vector<ORDER_COMMONFRAME> frames;
  std::vector<std::string> framePasswords;  // as the frame carried them
  LRESULT orderAnswer = 3;
  int nextSequence = 41;
  // 3576: the refusal records and texts.
  std::vector<REQ_TRADE> refusals;
  std::vector<std::string> refusalTexts;
  // 2033: the data requests.
  struct Request {
    int tr;
    DATA_REQHEADER head;
    std::string body;  // the fixed body bytes (TR 4703: with the item text after them)
    HWND from;
  };
  std::vector<Request> requests;
  LRESULT requestAnswer = 1;
  // 2034: the registrations (1 on, 0 off, -1 every registration of a receiver).
  struct Registration {
    int mode;
    std::string code;
    std::string exchange;
  };
  std::vector<Registration> registrations;
  int listenersAdded = 0, listenersRemoved = 0;
  char login[64] = {};

  void AddAccount(const char* number, const char* password) {
    KEJA_DETAIL d;
    d.Init();
    d.cKind = '3';
    std::memcpy(d.szAccNo, number, std::min(std::strlen(number), sizeof d.szAccNo));
    accounts.push_back(d);
    passwords[number] = password;
  }
  void AnswerOn(testframe::CStandInMainFrame& frame);

 private:
  KEJA_TABLE table_{};
};

using Frame = testframe::CStandInMainFrameWith<TerminalRecords>;

// A host whose unfilled orders are the test's rows.
class TestHost : public CWrapSpotWnd {
 public:
  std::map<std::string, GWMICHE_ITEM> unfilled;
  bool useRows = false;

 protected:
  GWMICHE_ITEM* FindUnfilledOrder(const char* account, const char* number) override {
    if (!useRows) return CWrapSpotWnd::FindUnfilledOrder(account, number);
    auto it = unfilled.find(std::string(account) + "/" + number);
    return it != unfilled.end() ? &it->second : nullptr;
  }
};

// The tests' application, the shared font and the language resources, made once.
void StartApp();

// The texts of the message boxes shown since the test began; every box answers OK.
std::vector<std::string>& Boxes();

// How the tests answer the screen's modal dialogs once each is up: the option-data wait
// gets its poll tick; the setting dialog runs the script (default: OK) and is cancelled
// when the script leaves it open.
struct DialogAnswers {
  std::function<void(CCheckOptLoadDlg&)> wait;
  std::function<void(CSetupSpotdlg&)> setup;
  int waits = 0;
  int setups = 0;
  bool leftOpen = false;  // a setting dialog the script left open was cancelled
};
DialogAnswers& Dialogs();

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A strategy file of the objects and script, in the scratch folder's Spot folder.
  std::string Strategy(const std::string& name, const std::string& objects, const std::string& script = "");
  // A host of the strategy, created under the play window with the screen set.
  std::unique_ptr<TestHost> Host(const std::string& path, bool bScreen = true);
  // The 40-character key of a symbol.
  static std::string Key(const char* code, const char* exchange);
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }
  // A MarketData object of the symbol and an Account object of the account.
  static std::string MarketData(const char* name, const char* code, const char* exchange);
  static std::string Account(const char* name, const char* number);
  // Serves the frame's and the hosts' posted messages.
  static void Pump();

  std::filesystem::path runFolder_;
  std::filesystem::path folder_;
  Frame* frame_ = nullptr;
  CStrategyPlayWnd play_;
  CTivSpotScreen* screen_ = nullptr;
};

}  // namespace hostfixture
