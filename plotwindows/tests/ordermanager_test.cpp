// The chart strategy order manager against a recording main window: the order frames of a
// signal, its prices from the book and the tick table, the book answers and pushes, the
// trade notices matched to a signal, the frames of other screens and the registrations.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "basekit/exchcode.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "charthost.h"  // stratengine's test host and the demo instruments
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "hostfixture.h"
#include "ordersfixture.h"
#include "platform/clock.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"

namespace {

using namespace orderstest;

// Gives a test a temporary folder as its current directory, a recording main window and a manager
// created on it. What the manager writes by relative path, such as its report file, lands in that
// folder and is removed with it.
class OrderManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    // Has to run before the current directory moves to the temporary folder, which starts out
    // empty. Being static, the probe runs for the first test alone.
    static const bool s_cipher = [] {  // reads its settings from the program folder once
      char probe[4] = "abc";
      CZMCLibrary().Encryption(probe, 3, 1);
      return true;
    }();
    (void)s_cipher;
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/chartordersXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    folder_ = folder;
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, previous);
    previous_ = previous;
    ASSERT_TRUE(SetCurrentDirectory(folder_.c_str()));
    clock_ = std::make_unique<platform::ManualClock>();
    main_ = std::make_unique<RecordingMain>();
    man_ = new TestManager;
    ASSERT_TRUE(man_->CreateManager(main_.get()));
  }
  // A new manager in place of the current one.
  void Renew() {
    // The window may already be gone, as a test can destroy the manager itself. The object goes
    // with its window, so nothing is deleted here by hand.
    if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();  // deletes it
    man_ = new TestManager;
    ASSERT_TRUE(man_->CreateManager(main_.get()));
  }
  void TearDown() override {
    // The manager goes before main_, because its destruction still sends the removal of its
    // registrations to that window.
    if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();  // deletes it
    main_.reset();
    clock_.reset();
    // The handler is set on the class, not on one manager, so without this it would stay in force
    // for the tests that follow.
    CSystemOrderManEX::SetAlertHandler(nullptr);
    SetCurrentDirectory(previous_.c_str());
    std::string command = "rm -rf " + folder_;
    (void)system(command.c_str());
  }
  // A one-account automatic signal whose frame was sent; its signal number.
  int SendOne(const char* code = "IF2701", int type = 1) {
    // The account's own quantity is 0, so the frame carries the signal's quantity, 3. The number
    // returned is read from the frame just recorded; 0 means that none was sent.
    Signal s(code, type, 2, {{"demo01", 0}});
    s.info.PriceField1 = 4000.2;
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    return main_->frames.empty() ? 0 : main_->frames.back().nOrderSeqNo;
  }
  // Builds a trade notice and delivers it with SendMessage, so the manager has handled it when
  // this returns. A nonzero result carries plain text as its data, a zero result a contract
  // record. A reqWnd of -1 stands for the manager's own window.
  LRESULT Notice(int seq, int kind, int tr, const char* ref, char status, int result = 0,
                 const char* answerCode = "01", int reqWnd = -1) {
    TRADE_NOTIFY_HEADER head{};
    head.nOrderSeqNo = seq;
    head.nNoticeKind = kind;
    head.nTrCode = tr;
    head.nResult = result;
    head.nReqWnd = reqWnd == -1 ? gateway::HandleToInt(man_->GetSafeHwnd()) : reqWnd;
    std::string data;
    if (result != 0) {
      data = "refused by the exchange   ";
    } else {
      // Zeroed first, so a short reference such as "12" is followed by nulls and the fields not
      // set below are 0.
      RCV_CONTRACT c{};
      c.cRecordKind = kind == orders::kNoticeFill ? orders::kContractFill : orders::kContractOrderAnswer;
      std::strncpy(c.szOrderRef, ref, sizeof c.szOrderRef);
      std::strncpy(c.szOrderSysID, "   X77", sizeof c.szOrderSysID);
      c.nOrderVolume = 3;
      c.nFillQty = 3;
      c.dOrderPrice = 4000.2;
      c.dTradePrice = 4000.2;
      c.nFrontID = 5;
      c.nSessionID = 91;
      c.cOrderStatus = status;
      std::memcpy(c.szAnswerCode, answerCode, 2);
      // Copied by length, since the record contains null bytes that would end a C string early.
      data.assign(reinterpret_cast<const char*>(&c), orders::kContractSize);
    }
    head.nDataLen = static_cast<int>(data.size());
    return man_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head),
                             reinterpret_cast<LPARAM>(data.data()));
  }

  std::string folder_, previous_;
  std::unique_ptr<platform::ManualClock> clock_;
  std::unique_ptr<RecordingMain> main_;
  // A plain pointer, because the object deletes itself with its window; an owning pointer would
  // delete it a second time.
  TestManager* man_ = nullptr;
  PricedChart chart_;
};

// Reads a fixed-width field up to its first null or its full width, whichever comes first, so the
// field needs no terminator.
std::string Text(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Compares the frame with 199 bytes laid out by hand, so a field that moves or changes its padding
// fails here even where a check by field name would still pass.
TEST_F(OrderManagerTest, AFrameHoldsTheDefaultsAndTheSignalsFieldsByteForByte) {
  Signal s("IF2701", 1, 2, {{"demo-01", 0}});
  s.info.PriceField1 = 4000.2;
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  ASSERT_EQ(main_->frames.size(), 1u);
  const ORDER_COMMONFRAME& f = main_->frames[0];

  unsigned char want[199];
  std::memset(want, 0, sizeof want);
  // Uses memcpy because offsets such as 169 and 173 are not aligned for an int.
  auto put32 = [&](int at, int v) { std::memcpy(want + at, &v, 4); };
  put32(0, 2);
  put32(24, 4);       // buy open
  put32(28, 10001);   // the signal number
  put32(32, 0);
  put32(36, kScreenNo);
  want[40] = '0';
  std::memcpy(want + 41, "demo01", 6);  // dashes removed
  // The paddings differ: the account above is followed by nulls, while the password is filled up
  // with spaces to 40 bytes.
  std::memset(want + 56, ' ', 40);
  std::memcpy(want + 56, "pw-secret", 9);
  put32(96, 3);       // the signal's quantity replaces the account's
  put32(100, 40002);  // 4000.2 at one decimal
  put32(104, 0);
  std::memset(want + 112, ' ', 8);
  want[154] = ' ';
  want[155] = ' ';
  want[156] = '2';
  want[168] = '0';
  put32(169, 1);
  put32(173, 1);
  want[193] = '1';
  want[194] = '1';
  // gtest evaluates the streamed text only on a failure, so the lambda runs just then and gives
  // the index of the first mismatch.
  EXPECT_EQ(std::memcmp(&f, want, sizeof want), 0) << "first differing byte " << [&] {
    for (int i = 0; i < 199; ++i)
      if (reinterpret_cast<const unsigned char*>(&f)[i] != want[i]) return i;
    return -1;
  }();
  // The window handle and the table pointer change from run to run, so they are compared by name
  // and not as fixed bytes.
  EXPECT_EQ(f.nReqWnd, gateway::HandleToInt(man_->GetSafeHwnd()));
  EXPECT_EQ(f.pCodeTable, CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX")));

  // The report file holds the account enciphered by the text cipher, and no password.
  std::string file;
  // A missing file leaves the string empty, and the size check below then ends the test before the
  // comparison can read past its end.
  if (FILE* in = fopen((folder_ + "/data/RSList.rpt").c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) file.append(buffer, n);
    fclose(in);
  }
  ASSERT_GE(file.size(), sizeof(RISE_SIGNAL_INFO));
  // The cipher runs over the whole 15-byte field, nulls included, so the comparison covers the
  // padding as well.
  char account[15] = "demo01";
  CZMCLibrary().Encryption(account, sizeof account, 1);
  EXPECT_EQ(std::memcmp(file.data() + offsetof(RISE_SIGNAL_INFO_DETAIL, Account), account, sizeof account), 0);
  // Searches for eight characters, because the detail keeps no more than that of the
  // nine-character password. A search for the full password would miss the shortened copy.
  EXPECT_EQ(file.find("pw-secre"), std::string::npos);
}

// Runs a table of signals through one manager. In markets 4 and 6, entry types 1 and 3 become
// order kinds 4 and 6, and exit types 2 and 4 become kinds 5 and 7. In market 1 the two entries
// become 0 and -1.
TEST_F(OrderManagerTest, SignalsBecomeFramesByMarketTypeAndPriceKind) {
  struct Case {
    const char* name;
    const char* code;
    int type, market, priceKind;
    std::vector<std::pair<const char*, int>> owners;
    // With 0 the first account takes the signal's quantity, so owners with 5 and 2 send 3 and 2.
    // With 1 they keep their own 5 and 2.
    int multi;
    // The main window's answer about a position from an earlier day: 1 sends the exit with
    // close-today 0, and 0 sends it with 1. The question names the kind that opened the position,
    // so an exit of kind 5 asks "4|demo01". Entries ask nothing and go out with 1.
    LRESULT yesterday;
    std::vector<int> kinds, quantities;
    // Price kinds 7 and 9 become price types 3 and 6 and carry price 0. Kind 0 stays type 0 and
    // carries the signal's 80000.
    int priceType, price, closeToday;
    const char* question;
  } cases[] = {
      {"two accounts, signal quantity first", "cu2701", 1, 4, 0, {{"demo01", 5}, {"demo02", 2}}, 0, 0,
       {4, 4}, {3, 2}, 0, 80000, 1, nullptr},
      {"per-account quantities kept", "cu2701", 1, 4, 0, {{"demo01", 5}, {"demo02", 2}}, 1, 0,
       {4, 4}, {5, 2}, 0, 80000, 1, nullptr},
      {"exit long of a position from an earlier day", "cu2701", 2, 4, 0, {{"demo01", 0}}, 0, 1,
       {5}, {3}, 0, 80000, 0, "4|demo01"},
      {"exit short of today's position", "cu2701", 4, 4, 0, {{"demo01", 0}}, 0, 0,
       {7}, {3}, 0, 80000, 1, "6|demo01"},
      {"market price kind", "cu2701", 1, 4, 7, {{"demo01", 0}}, 0, 0, {4}, {3}, 3, 0, 1, nullptr},
      {"price kind 9", "cu2701", 3, 6, 9, {{"demo01", 0}}, 0, 0, {6}, {3}, 6, 0, 1, nullptr},
      {"sell entry outside futures and options", "cu2701", 3, 1, 0, {{"demo01", 0}}, 0, 0,
       {-1}, {3}, 0, 80000, 1, nullptr},
      {"buy entry outside futures and options", "cu2701", 1, 1, 0, {{"demo01", 0}}, 0, 0,
       {0}, {3}, 0, 80000, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main_->frames.clear();
    main_->yesterdayQuestions.clear();
    main_->yesterdayAnswer = c.yesterday;
    Signal s(c.code, c.type, 2, c.owners);
    // Overwritten after construction, so one instrument can serve for markets 1, 4 and 6.
    s.info.CodeInfo.subCategory = c.market;
    s.info.MultiAccount = c.multi;
    s.info.EnterPrice = s.info.ExitPrice = c.priceKind;
    s.info.PriceField1 = 80000;
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    // An ASSERT, since the loop below indexes the frames by the expected count.
    ASSERT_EQ(main_->frames.size(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      const ORDER_COMMONFRAME& f = main_->frames[i];
      EXPECT_EQ(f.nOrderKind, c.kinds[i]);
      EXPECT_EQ(f.nQty, c.quantities[i]);
      EXPECT_EQ(f.nPriceType, c.priceType);
      EXPECT_EQ(f.nPrice, c.price);
      EXPECT_EQ(f.nCloseToday, c.closeToday);
      if (c.owners.size() == 1) EXPECT_GT(f.nOrderSeqNo, 10000);
      else EXPECT_EQ(f.nOrderSeqNo, -1) << "a signal of several accounts has no number";
    }
    if (c.question) {
      ASSERT_EQ(main_->yesterdayQuestions.size(), 1u);
      EXPECT_EQ(main_->yesterdayQuestions[0], c.question);
    } else {
      EXPECT_TRUE(main_->yesterdayQuestions.empty());
    }
  }
}

TEST_F(OrderManagerTest, SendingAnswersOneOnlyWhenEveryFrameWasAccepted) {
  // Makes a fresh request for each send, because sending fills in the CodeTable that is left unset
  // here.
  auto request = [] {
    auto* r = new SIGNAL_ORDER_REQUEST;
    r->Code = "cu2701";
    r->Exchange = "SHFE";
    r->SignalType = 1;
    r->MarketKind = 4;
    r->Price = 80000;
    for (const char* a : {"demo01", "demo02"}) {
      auto* acc = new SIGNAL_ORDER_ACCOUNT;
      std::memcpy(acc->Account, a, 6);
      acc->Quantity = 1;
      acc->Price = 80000;
      r->Accounts.Add(acc);
    }
    return std::unique_ptr<SIGNAL_ORDER_REQUEST>(r);
  };
  auto r = request();
  EXPECT_EQ(man_->SendSignalOrder(r.get(), '1'), 1);
  EXPECT_EQ(main_->frames.back().cReqFlag, '1');
  EXPECT_NE(r->CodeTable, nullptr) << "looked up by code and exchange";

  main_->frames.clear();
  // The two frames get different answers, 0 and 3. One frame that is not accepted turns the whole
  // result into 0, but the loop over the accounts goes on.
  main_->sendAnswers = {0, 3};
  EXPECT_EQ(man_->SendSignalOrder(request().get(), '2'), 0);
  EXPECT_EQ(main_->frames.size(), 2u) << "the other account is still sent";

  main_->frames.clear();
  auto unknown = request();
  // A code without a code-table record stops the send before a frame reaches the main window.
  unknown->Code = "zz9999";
  EXPECT_EQ(man_->SendSignalOrder(unknown.get(), '2'), 0);
  EXPECT_TRUE(main_->frames.empty());
}

TEST_F(OrderManagerTest, AlertModeHandsTheRequestOver) {
  // Static, so the handler can reach it without a capture. The handler takes ownership of the
  // request it is given.
  static std::unique_ptr<SIGNAL_ORDER_REQUEST> taken;
  CSystemOrderManEX::SetAlertHandler([](SIGNAL_ORDER_REQUEST* r) { taken.reset(r); });
  // The third argument, 1, selects the alert path; the other tests pass 2, which sends the frames
  // at once.
  Signal s("cu2701", 3, 1, {{"demo-01", 4}, {"demo02", 6}});
  s.info.PriceField1 = 80010;
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  EXPECT_TRUE(main_->frames.empty());
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Code, "cu2701");
  EXPECT_EQ(taken->Exchange, "SHFE");
  EXPECT_EQ(taken->StrategyName, "breakout");
  EXPECT_EQ(taken->SignalType, 3);
  EXPECT_EQ(taken->Price, 80010);
  EXPECT_EQ(taken->ScreenNo, kScreenNo);
  ASSERT_EQ(taken->Accounts.GetSize(), 2);
  const auto* first = static_cast<SIGNAL_ORDER_ACCOUNT*>(taken->Accounts[0]);
  EXPECT_EQ(Text(first->Account, 15), "demo01");
  // The signal's quantity 3 replaces the first account's 4, while the second account keeps its 6.
  EXPECT_EQ(first->Quantity, 3);
  EXPECT_EQ(static_cast<SIGNAL_ORDER_ACCOUNT*>(taken->Accounts[1])->Quantity, 6);
  // Frees the request now, as the static would otherwise hold it until the program ends.
  taken.reset();
}

TEST_F(OrderManagerTest, BookPricesComeFromTheAnswerAndThePushes) {
  const CString key = Key("IF2701", "CFFEX");
  // The watch entry has to exist first, because answers and pushes are stored in it. Without one a
  // price question gives back the caller's own price, as the last check shows.
  man_->Watch(key);
  man_->OnReqHokaData(key);
  ASSERT_EQ(main_->dataRequests.size(), 1u);
  EXPECT_EQ(main_->dataRequests[0].first, 1202);
  EXPECT_EQ(main_->dataRequests[0].second.substr(0, 9), "CFFEX    ");
  EXPECT_EQ(main_->dataRequests[0].second.substr(9, 6), "IF2701");

  // The answer: ask then bid text of five levels.
  std::string reply(sizeof(DATA_RCVHEADER) + 466, ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(reply.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1202;
  char* body = reply.data() + sizeof(DATA_RCVHEADER);
  std::memcpy(body, "CFFEX", 5);
  std::memcpy(body + 9, "IF2701", 6);
  const char* asks[] = {"4000.2", "4000.4", "F", "4000.8", "4001.0"};
  const char* bids[] = {"4000.0", "3999.8", "3999.6", "", "3999.2"};
  for (int k = 0; k < 5; ++k) {
    // A level takes 72 bytes, with its ask text at offset 40 and its bid text at 56. For level 1
    // that means 112 and 128.
    std::memcpy(body + 40 + 72 * k, asks[k], std::strlen(asks[k]));
    std::memcpy(body + 56 + 72 * k, bids[k], std::strlen(bids[k]));
  }
  // The length in wParam counts the body without the header, so 466 is complete and 465 is one
  // byte short.
  auto deliver = [&](size_t length) {
    man_->SendMessage(WM_TIV_RCV_DATA, length, reinterpret_cast<LPARAM>(reply.data()));
  };
  deliver(465);
  EXPECT_EQ(man_->Hoka(0)->Level[0][0], 0) << "a short answer is ignored";
  head->nResult = 1;
  deliver(466);
  EXPECT_EQ(man_->Hoka(0)->Level[0][0], 0) << "an error answer changes nothing";
  head->nResult = 0;
  deliver(466);
  // Stored as bid, then ask, the reverse of the text, and as integers at one decimal: "4000.0"
  // becomes 40000. The "F" and the blank text both become 0.
  const int want[5][2] = {{40000, 40002}, {39998, 40004}, {39996, 0}, {0, 40008}, {39992, 40010}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(man_->Hoka(0)->Level[k][0], want[k][0]) << k;
    EXPECT_EQ(man_->Hoka(0)->Level[k][1], want[k][1]) << k;
  }

  // A push: each level's bid, then its ask.
  RT_HOKA book;
  std::memset(&book, ' ', sizeof book);
  std::memcpy(book.szCode, "IF2701", 6);
  std::memcpy(book.szExchange, "CFFEX", 5);
  // Set after the fill, which has overwritten this pointer with spaces too.
  book.pCodeTable = CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX"));
  for (int k = 0; k < 5; ++k) {
    // Room for sixteen characters and the terminator that snprintf adds; the terminator is not
    // copied into the book.
    char text[17];
    std::snprintf(text, sizeof text, "%-16.1f", 4100.0 - 0.2 * k);
    std::memcpy(book.level[k].szBid, text, 16);
    std::snprintf(text, sizeof text, "%-16.1f", 4100.2 + 0.2 * k);
    std::memcpy(book.level[k].szAsk, text, 16);
  }
  RT_PUSH push{1, 0, 0, TIV_PUSH_HOKA, reinterpret_cast<BYTE*>(&book)};
  // The length covers the push head and the whole book, although the push only points to the book.
  // One byte less is refused, and the stored prices stay as they were.
  const LONG full = basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_HOKA));
  EXPECT_EQ(man_->RcvAutoUpdateData(full - 1, reinterpret_cast<BYTE*>(&push)), 0);
  EXPECT_EQ(man_->Hoka(0)->Level[0][0], 40000);
  EXPECT_EQ(man_->RcvAutoUpdateData(full, reinterpret_cast<BYTE*>(&push)), 1);
  EXPECT_EQ(man_->Hoka(0)->Level[0][0], 41000);
  EXPECT_EQ(man_->Hoka(0)->Level[4][1], 41010);
  // Even at full length, a push of another kind is not taken as a book and answers 0.
  push.nKind = TIV_PUSH_TICK;
  EXPECT_EQ(man_->RcvAutoUpdateData(full, reinterpret_cast<BYTE*>(&push)), 0);

  // Kinds 12 to 16 the own side, 17 to 21 the other; a missing level moves from the
  // nearer one by a tick per level.
  CODE_TABLE* t = book.pCodeTable;
  struct {
    int kind, buy;
    double want;
  } prices[] = {
      {12, 1, 4100.0}, {16, 1, 4099.2}, {17, 1, 4100.2}, {21, 1, 4101.0},
      {12, 0, 4100.2}, {13, 0, 4100.4}, {17, 0, 4100.0}, {18, 0, 4099.8}, {11, 1, 0.0}, {22, 1, 0.0},
  };
  // For a buy, kind 12 reads the best bid, 16 the fifth bid and 17 the best ask. For a sell the
  // sides swap, so 13 reads the second ask, 4100.4. Kinds 11 and 22 lie just outside the range and
  // give 0.
  for (const auto& p : prices)
    EXPECT_NEAR(man_->OnGetHokaPrice(key, 4000, p.buy, p.kind, t), p.want, 1e-9) << p.kind << " " << p.buy;
  // A stored 0 marks the level as missing. Kind 13 for a buy then starts from the best bid,
  // 4100.0, and goes down one tick of 0.2 to 4099.8.
  man_->Hoka(0)->Level[1][0] = 0;
  EXPECT_NEAR(man_->OnGetHokaPrice(key, 4000, 1, 13, t), 4099.8, 1e-9) << "level 1 moved down a tick";
  EXPECT_NEAR(man_->OnGetHokaPrice(Key("IF2702", "CFFEX"), 4000, 1, 13, t), 4000, 1e-9) << "no watch entry";
}

TEST_F(OrderManagerTest, PriceOperationsFollowTheTickTable) {
  CODE_TABLE* t = CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX"));
  ASSERT_NE(t, nullptr);
  const CString key = Key("IF2701", "CFFEX");
  // A nonzero price moves by steps, down for side 1 and up for side 0: 40002 with two steps gives
  // 3999.8 or 4000.6. A price of 0 falls back to def moved by level ticks, so 4000.0 at level 3
  // gives 3999.4 or 4000.6. A negative price counts as 0, and one step up from it gives 0.2.
  struct {
    int price;
    double def;
    int steps, level, side;
    double want;
  } checks[] = {
      {40002, 0, 0, 1, 1, 4000.2},     {40002, 0, 2, 1, 1, 3999.8}, {40002, 0, 2, 1, 0, 4000.6},
      {0, 4000.0, 0, 3, 1, 3999.4},    {0, 4000.0, 0, 3, 0, 4000.6}, {-5, 4000.0, 0, 1, 0, 0.0},
      {-5, 4000.0, 1, 1, 0, 0.2},
  };
  for (const auto& c : checks)
    EXPECT_NEAR(man_->OnCheckHokaPrice(key, c.price, c.def, c.steps, c.level, c.side, t), c.want, 1e-9)
        << c.price << " steps " << c.steps << " side " << c.side;
  EXPECT_NEAR(man_->OnCheckHokaPrice(key, 40002, 0, 0, 1, 1, nullptr), 4000.2, 1e-9) << "looked up by key";
  // With neither a table nor a known key there is no tick to work with, so the default comes back
  // unchanged.
  EXPECT_EQ(man_->OnCheckHokaPrice(Key("nope", "CFFEX"), 40002, 12.5, 0, 1, 1, nullptr), 12.5);

  // A middle value of 0 applies the tick count to the price in place: 3 ticks of 0.2 turn 4000.0
  // into 4000.6, and -2 ticks then give 4000.2. With 5 the call answers 0 and leaves the price
  // alone.
  ORDER_SETTING ticks{0, 0, 3}, other{0, 5, 3};
  double price = 4000.0;
  EXPECT_EQ(man_->OnGetUserPrice(key, price, &ticks, nullptr), 1);
  EXPECT_NEAR(price, 4000.6, 1e-9);
  ticks.Ticks = -2;
  EXPECT_EQ(man_->OnGetUserPrice(key, price, &ticks, t), 1);
  EXPECT_NEAR(price, 4000.2, 1e-9);
  EXPECT_EQ(man_->OnGetUserPrice(key, price, &other, t), 0);
  EXPECT_NEAR(price, 4000.2, 1e-9);
  // An unknown instrument leaves the price as it was, yet the call still answers 1.
  price = 17;
  EXPECT_EQ(man_->OnGetUserPrice(Key("nope", "X"), price, &ticks, nullptr), 1);
  EXPECT_EQ(price, 17);

  // One tick from the current price towards the order's side.
  EXPECT_NEAR(man_->OnGetSignalPrice(key, 4000.0, 4100.0, 0, 0, 1, 1, nullptr), 4100.2, 1e-9);
  // The base is the third argument, 4100.0; the 4000.0 before it does not enter the result. Here
  // the tick is taken off, where the call above added it.
  EXPECT_NEAR(man_->OnGetSignalPrice(key, 4000.0, 4100.0, 0, 0, 0, 1, t), 4099.8, 1e-9);
  EXPECT_EQ(man_->OnGetSignalPrice(Key("nope", "X"), 4000.0, 4100.0, 0, 0, 1, 1, nullptr), 4100.0);

  // A null source gives the default setup. The caller owns the returned object, hence the
  // unique_ptr.
  std::unique_ptr<TRADE_EXTEND_INFO> fresh(man_->OnCopyExtendSetup(nullptr));
  // The comparison covers the whole object, so members not named below have to come out as 0.
  TRADE_EXTEND_INFO want{};
  want.Setting.DelaySeconds = 5;
  want.Setting.FirstSeconds = want.Setting.SecondSeconds = 60;
  want.Setting.FirstPriceKind = want.Setting.SecondPriceKind = 17;
  EXPECT_EQ(std::memcmp(fresh.get(), &want, sizeof want), 0);
  want.Entry.Buy.Setting[1].Ticks = -4;
  std::unique_ptr<TRADE_EXTEND_INFO> copy(man_->OnCopyExtendSetup(&want));
  EXPECT_EQ(std::memcmp(copy.get(), &want, sizeof want), 0);

  EXPECT_TRUE(man_->OnGetUserPriceKind(22) && !man_->OnGetUserPriceKind(21));
  // Both ends of the book range are checked, along with 22, the first kind beyond it.
  EXPECT_TRUE(man_->OnGetHokaPriceKind(12) && man_->OnGetHokaPriceKind(21) && !man_->OnGetHokaPriceKind(22));
  EXPECT_TRUE(man_->OnGetCurrentPriceKind(0) && !man_->OnGetCurrentPriceKind(7));
}

TEST_F(OrderManagerTest, NoticesAreMatchedToTheirSignal) {
  // seq: 0 the signal's number; status: the detail's before the notice; then the notice.
  struct Case {
    const char* name;
    int seq;
    int status;
    int tr;
    const char* ref;
    char orderStatus;
    int result;
    int wantStatus;
    const char* wantOrder;
    const char* wantParent;
  } cases[] = {
      {"new answer", 0, 0, 53000, "12", '3', 0, 4, "12", ""},
      {"modify answer (the replacement)", 0, 6, 53000, "13", '3', 0, 4, "13", "12"},
      {"the modify's cancel step", 0, 6, 53000, "12", '5', 0, 6, "12", ""},
      {"the modify refused", 0, 6, 53001, "12", '3', 25, 10, "12", ""},
      {"a cancel by the exchange", 0, 4, 53000, "12", '5', 0, 5, "12", ""},
      {"sequence 500, a held order cancelled", 500, 4, 53000, "12", '5', 0, 5, "12", ""},
      {"sequence 500, a held order's other notice", 500, 4, 53000, "12", '3', 0, 4, "12", ""},
      {"sequence 500, another order cancelled", 500, 4, 53000, "99", '5', 0, 4, "12", ""},
      {"sequence 500, a modify answer code", 500, 4, 53001, "12", '3', 0, 4, "12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case, because sequence 500 is matched by order reference and the
    // cases share "12". A signal left over from an earlier case could be matched instead.
    Renew();
    const int nSeq = SendOne();
    RISE_SIGNAL_INFO_DETAIL* d = man_->Detail(nSeq);
    ASSERT_NE(d, nullptr);
    // The detail sits at the start of its record, so its address serves for both. The pointer is
    // kept because Detail() gives null once the signal is settled.
    const auto* record = reinterpret_cast<RISE_SIGNAL_INFO*>(d);
    if (c.status != 0) {
      // This first answer stores order number "12" and brings the detail to status 4. Only then is
      // the status overwritten with the one the case starts from.
      Notice(nSeq, 2098, 53000, "12", '3');
      ASSERT_EQ(d->Status, 4);
      d->Status = c.status;
    }
    // While a modify is pending (status 6), an answer under reference "13" makes that the order
    // number and moves "12" to the parent. A cancel of "12" must leave status 6, since the
    // replacement's answer is still to come. Under sequence 500 only a cancel of the held order
    // changes anything.
    Notice(c.seq ? c.seq : nSeq, 2098, c.tr, c.ref, c.orderStatus, c.result);
    EXPECT_EQ(record->Detail.Status, c.wantStatus);
    EXPECT_EQ(Text(record->Detail.OrderNumber, 13), c.wantOrder);
    EXPECT_EQ(Text(record->Detail.ParentOrderNumber, 13), c.wantParent);
  }
}

TEST_F(OrderManagerTest, RefusalsAndFillsSettleTheSignal) {
  int nSeq = SendOne();
  auto* record = reinterpret_cast<RISE_SIGNAL_INFO*>(man_->Detail(nSeq));
  // A nonzero result brings text and no contract record, so the refusal is settled from the header
  // alone.
  Notice(nSeq, 2098, 53000, "", '0', 1);
  EXPECT_EQ(record->Detail.Status, 2) << "the trade manager's refusal";

  nSeq = SendOne();
  record = reinterpret_cast<RISE_SIGNAL_INFO*>(man_->Detail(nSeq));
  // Here the result is 0 and the refusal lies inside the record, in answer code "14" in place of
  // "01". Both ways end in status 2.
  Notice(nSeq, 2098, 53000, "31", '0', 0, "14");
  EXPECT_EQ(record->Detail.Status, 2) << "refused by the exchange";

  nSeq = SendOne();
  record = reinterpret_cast<RISE_SIGNAL_INFO*>(man_->Detail(nSeq));
  Notice(nSeq, 2098, 53000, "32", '3');
  // The detail takes over the front and session numbers of the answer; a later modify needs them
  // to name its target.
  EXPECT_EQ(record->Detail.Answer1, 5);
  EXPECT_EQ(record->Detail.Answer2, 91);
  EXPECT_EQ(Text(record->Detail.ExchangeOrderNumber, 21), "   X77");
  // The fill covers the whole quantity of 3, which settles the signal: its number no longer finds
  // a detail.
  Notice(nSeq, 2099, 53002, "32", '0');
  EXPECT_EQ(record->Detail.Status, 13);
  EXPECT_EQ(record->FilledQuantity, 3);
  EXPECT_EQ(man_->Detail(nSeq), nullptr);

  // Data too short for an answer, or not an answer, changes nothing.
  nSeq = SendOne();
  record = reinterpret_cast<RISE_SIGNAL_INFO*>(man_->Detail(nSeq));
  TRADE_NOTIFY_HEADER head{};
  head.nOrderSeqNo = nSeq;
  head.nNoticeKind = 2098;
  head.nTrCode = 53000;
  // Sent by hand, because Notice() builds full-length records when the result is 0. The status
  // stays at 0, as it was after sending.
  head.nDataLen = 40;
  char shortData[40] = "2";
  man_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(shortData));
  EXPECT_EQ(record->Detail.Status, 0);
}

TEST_F(OrderManagerTest, AModifyFrameNamesItsTarget) {
  const int nSeq = SendOne("cu2701", 1);
  // The answer supplies reference "12", front 5 and session 91, which the modify frame must repeat
  // as its target.
  Notice(nSeq, 2098, 53000, "12", '3');
  RISE_SIGNAL_INFO_DETAIL* d = man_->Detail(nSeq);
  ASSERT_NE(d, nullptr);
  main_->frames.clear();
  // The new price goes into the detail first, as the modify frame is built from there.
  d->OrderPrice = 80010;
  man_->OnSetModOrder(d);
  ASSERT_EQ(main_->frames.size(), 1u);
  const ORDER_COMMONFRAME& f = main_->frames[0];
  EXPECT_EQ(f.nOrderKind, ORDERKIND_MODIFY);
  EXPECT_EQ(Text(f.szTargetOrderRef, 13), "12");
  EXPECT_EQ(f.nTargetFrontNo, 5);
  EXPECT_EQ(f.nTargetSessionNo, 91);
  EXPECT_EQ(f.nReplaceKind, ORDERKIND_BUY_OPEN);
  EXPECT_EQ(f.nOrderSeqNo, nSeq);
  EXPECT_EQ(f.cReqFlag, '2');
  EXPECT_EQ(f.nPrice, 80010);
  EXPECT_EQ(f.nQty, 3);
  EXPECT_EQ(Text(f.szAccountNo, 15), "demo01");
  EXPECT_EQ(std::string(f.szPassword, 9), "pw-secre ") << "the detail keeps 8 characters";
}

TEST_F(OrderManagerTest, OtherScreensModifiesAndCancelsAreTiedToTheSignal) {
  const int nSeq = SendOne();
  Notice(nSeq, 2098, 53000, "12", '3');
  auto* record = reinterpret_cast<RISE_SIGNAL_INFO*>(man_->Detail(nSeq));
  ORDER_COMMONFRAME frame;
  frame.Init();
  frame.nScreenNo = 3001;
  frame.nOrderKind = ORDERKIND_BUY_OPEN;
  std::memcpy(frame.szTargetOrderRef, "12", 2);
  // The frame is passed by address, and the manager writes the signal's number back into it, so
  // the checks read the caller's own frame.
  auto forward = [&] { return man_->SendMessage(WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, reinterpret_cast<WPARAM>(&frame), 0); };
  EXPECT_EQ(forward(), 0) << "a new order";
  frame.nOrderKind = ORDERKIND_CANCEL;
  frame.nScreenNo = kScreenNo;
  EXPECT_EQ(forward(), 0) << "the manager's own";
  frame.nScreenNo = 3001;
  std::memcpy(frame.szTargetOrderRef, "77", 2);
  // Answer 1 means the frame was examined, not that it matched: reference "77" gets -1 as its
  // number, while "12" below gets the signal's number and settles it with status 5.
  EXPECT_EQ(forward(), 1);
  EXPECT_EQ(frame.nOrderSeqNo, -1) << "no strategy order";
  std::memcpy(frame.szTargetOrderRef, "12", 2);
  EXPECT_EQ(forward(), 1);
  EXPECT_EQ(frame.nOrderSeqNo, nSeq);
  EXPECT_EQ(record->Detail.Status, 5);
  EXPECT_EQ(man_->Detail(nSeq), nullptr);
}

TEST_F(OrderManagerTest, RegistrationsLastFromCreationToDestruction) {
  ASSERT_EQ(main_->listeners.size(), 1u);
  EXPECT_EQ(main_->listeners[0].first, static_cast<UINT>(WM_TIV_ADD_ACCOUNT_LISTENER));
  EXPECT_EQ(main_->listeners[0].second, reinterpret_cast<WPARAM>(static_cast<CWnd*>(man_)));
  ASSERT_EQ(main_->orderMessageBodies.size(), 1u);
  // The first value is 1 here and 0 at destruction, with the rest of the body the same, so the
  // second message takes back the first.
  EXPECT_EQ(main_->orderMessageBodies[0], (std::vector<int>{1, 112, 10100, 0, 0}));
  EXPECT_EQ(CSystemOrderManEX::GetInstance(), man_);
  EXPECT_EQ(man_->GetDlgCtrlID(), 4469);
  EXPECT_FALSE(man_->IsWindowVisible());

  REQ_UPDATECODE update;
  // Copies 40 bytes whatever the text, so the key has to be padded to at least 39 characters.
  std::memcpy(update.Code, Key("IF2701", "CFFEX").GetString(), 40);
  update.On = 1;
  man_->OnReqUpdateInfo(&update);
  ASSERT_EQ(main_->registrations.size(), 1u);
  EXPECT_EQ(main_->registrations[0].nLead1, 3);
  EXPECT_EQ(main_->registrations[0].cLead, 'N');
  EXPECT_EQ(main_->registrations[0].nMode, 1);
  EXPECT_EQ(main_->registrations[0].nCount, 1);
  EXPECT_EQ(Text(main_->registeredItems[0].szCode, 31), "IF2701");
  // The exchange is padded with spaces to nine characters, so it is read by width and not up to a
  // null.
  EXPECT_EQ(std::string(main_->registeredItems[0].szExchange, 9), "CFFEX    ");
  EXPECT_EQ(main_->registeredItems[0].nFieldMask, AUTOUPDATE_BIT_HOKA);

  man_->DestroyWindow();
  // The object went with its window. Cleared so that TearDown() does not touch it again.
  man_ = nullptr;
  ASSERT_EQ(main_->listeners.size(), 2u);
  EXPECT_EQ(main_->listeners[1].first, static_cast<UINT>(WM_TIV_REMOVE_ACCOUNT_LISTENER));
  ASSERT_EQ(main_->orderMessageBodies.size(), 2u);
  EXPECT_EQ(main_->orderMessageBodies[1], (std::vector<int>{0, 112, 10100, 0, 0}));
  EXPECT_EQ(CSystemOrderManEX::GetInstance(), nullptr);
}

// A monitor that keeps the order messages.
class MessageMonitor : public CIFSystemMonitor {
 public:
  std::vector<std::string> messages;
  LRESULT OnSystemRiseSignalInfo(WPARAM, LPARAM) override { return 0; }
  LRESULT OnAcceptOrder(WPARAM, LPARAM) override { return 0; }
  LRESULT OnSystemDelete(WPARAM, LPARAM) override { return 0; }
  LRESULT OnSystemPositionString(WPARAM, LPARAM) override { return 0; }
  LRESULT OnSystemModify(WPARAM, LPARAM) override { return 0; }
  LRESULT OnAddOrderMsg(WPARAM wParam, LPARAM lParam) override {
    // The text comes as a pointer and a length. It is copied, because the pointer leads into the
    // sender's buffer.
    messages.emplace_back(reinterpret_cast<const char*>(wParam), static_cast<size_t>(lParam));
    return 0;
  }
};

TEST_F(OrderManagerTest, OrderMessagesOfTheTradeManagerReachTheMonitors) {
  // Lives on the stack, so it has to be taken off the list again before the test returns.
  MessageMonitor monitor;
  CSystemOrderMan::AddIFMonitor(&monitor);
  struct {
    int code, kind;
    const char* text;
  } cases[] = {{14, 2, "order sent: cu2701 buy 1"}, {14, 1, "not an order message"}, {9, 2, "another request"}};
  for (const auto& c : cases) {
    // A head of four ints, 16 bytes, comes before the text: the kind is in the first and the text
    // length in the last. Only request 14 with kind 2 reaches the monitors, although the three
    // requests all answer 0.
    std::vector<char> line(16 + std::strlen(c.text) + 1);
    const int head[4] = {c.kind, 32, 0, static_cast<int>(std::strlen(c.text))};
    std::memcpy(line.data(), head, sizeof head);
    std::memcpy(line.data() + 16, c.text, std::strlen(c.text));
    MAINFRAME_REQUEST request{c.code, main_->GetSafeHwnd(), line.data()};
    EXPECT_EQ(man_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)), 0);
  }
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  EXPECT_EQ(monitor.messages, std::vector<std::string>{"order sent: cu2701 buy 1"});
}

// Scales by the number of decimals, then rounds: "12.346" at two decimals is 1234.6 and becomes
// 1235. Text that does not start as a number gives 0, and so does a value too large for 32 bits.
TEST(BookPriceTextTest, TextsAreScaledAndRounded) {
  struct {
    const char* text;
    int decimals;
    int32_t want;
  } cases[] = {
      {"4000.2          ", 1, 40002}, {"  12.346", 2, 1235}, {"F4000", 1, 0}, {"", 2, 0},
      {"abc", 0, 0},                  {"-3.5", 1, -35},     {"99999999999", 2, 0},
  };
  // The length is passed along, so a fixed-width field without a terminator can be read the same
  // way.
  for (const auto& c : cases)
    EXPECT_EQ(ScaleBookPrice(c.text, static_cast<int>(std::strlen(c.text)), c.decimals), c.want) << c.text;
}

}  // namespace
