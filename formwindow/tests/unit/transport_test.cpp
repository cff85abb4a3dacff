// The host's requests, registrations, replies and notices against a recording main frame.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "basekit/window_messages.h"
#include "formparts/form.h"
#include "formparts/textobjects.h"
#include "formrunner/scripthost.h"
#include "hosttest.h"

namespace hosttest {
namespace {

using formwindow::kMsgRequestDataRaw;

constexpr DISPID kNotifyDataLoadEX = CScreen::eventNotifyDataLoadEX;
constexpr DISPID kGetNetworkMessage = CScreen::eventGetNetworkMessage;
constexpr DISPID kGetReqExchangeCode = CScreen::eventGetReqExchangeCode;

std::string Text(const char* p, size_t n) { return std::string(p, n); }

std::string Hex(HWND h) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(gateway::HandleToInt(h)));
  return text;
}

using TransportTest = HostTest;

TEST_F(TransportTest, DataRequestsCarryTheScreenTagAndTheServerOfTheirSelector) {
  ASSERT_TRUE(MakeHost());
  frame_->answers[formwindow::kMsgExchangeNumber] = [](WPARAM, LPARAM l) -> LRESULT {
    return std::string(reinterpret_cast<const char*>(l)) == "SHFE" ? 7 : 0;
  };
  frame_->answers[kMsgRequestDataRaw] = [](WPARAM, LPARAM) -> LRESULT { return 5; };
  struct {
    int selector;
    const char* exchange;  // the screen's exchange code for the TR, or none
    int continuation;
    int kind, number;
  } cases[] = {
      {0, nullptr, 0, 1, 0}, {1, nullptr, 0, 2, 1}, {2, nullptr, 1, 2, 2}, {1, "SHFE", 0, 2, 7}, {0, "SHFE", 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    frame_->sent.clear();
    if (c.exchange != nullptr) sink_.textAnswers[kGetReqExchangeCode] = c.exchange;
    else sink_.textAnswers.erase(kGetReqExchangeCode);
    std::string data = "SHFE     cu2701";
    EXPECT_EQ(Request(1130, 0, c.selector, data, c.continuation, 1), 5);
    ASSERT_EQ(frame_->Of(kMsgRequestDataRaw).size(), 1u);
    const Sent& s = *frame_->Of(kMsgRequestDataRaw)[0];
    EXPECT_EQ(s.request.hdr.nDeviceID, c.kind);
    EXPECT_EQ(s.request.hdr.nOption, c.number);
    EXPECT_EQ(Text(s.request.hdr.szFlags, 4), "NN0N");
    EXPECT_EQ(s.request.hdr.nReserved, 1);
    std::string tag = "SCRIPT" + Hex(ScreenHwnd());
    tag.resize(20, ' ');
    if (c.continuation) tag[14] = '1';
    EXPECT_EQ(Text(s.request.hdr.szReqTag, 20), tag);
    EXPECT_EQ(s.request.hdr.nTrCode, 1130);
    EXPECT_EQ(s.data, "SHFE     cu2701");
    EXPECT_EQ(s.raw.pWnd, host_);
    EXPECT_EQ(s.raw.nLength, 15);
    EXPECT_EQ(s.raw.nExchange, c.selector != 0 ? 1 : 0);
  }
  // Each request first shows the querying text; the screen's own message wins over it.
  ASSERT_FALSE(owner_->texts.empty());
  EXPECT_EQ(owner_->texts.front(), "查询中...");
  sink_.textAnswers[kGetNetworkMessage] = "own text";
  std::string data = "x";
  Request(1130, 0, 0, data);
  EXPECT_EQ(owner_->texts.back(), "own text");
}

TEST_F(TransportTest, RepliesReachTheFacadeThatAskedAndShowTheirState) {
  ASSERT_TRUE(MakeHost());
  std::string ok = Reply(ScreenHwnd(), 1130, 0, std::string(537, 'b'), true);
  EXPECT_EQ(host_->SendMessage(WM_TIV_RCV_DATA, 537, reinterpret_cast<LPARAM>(ok.data())), TRUE);
  ASSERT_EQ(sink_.Of(kNotifyDataLoadEX).size(), 1u);
  EXPECT_EQ(sink_.Of(kNotifyDataLoadEX)[0].args, (std::vector<long>{1130, 537}));
  EXPECT_EQ(owner_->texts.back(), "已正常处理.");

  // An error shows its message and ends the request with no data.
  std::string bad = Reply(ScreenHwnd(), 1130, 11000, "", false, "no such symbol");
  EXPECT_EQ(host_->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(bad.data())), 0);
  ASSERT_EQ(sink_.Of(kNotifyDataLoadEX).size(), 2u);
  EXPECT_EQ(sink_.Of(kNotifyDataLoadEX)[1].args, (std::vector<long>{1130, 0}));
  EXPECT_EQ(owner_->texts.back(), "no such symbol");
  std::string silent = Reply(ScreenHwnd(), 1130, 1, "");
  host_->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(silent.data()));
  EXPECT_EQ(owner_->texts.back(), "error");

  // A reply for another window (or none) is dropped.
  for (HWND other : {outer_->GetSafeHwnd(), static_cast<HWND>(nullptr)}) {
    std::string stray = Reply(other, 1130, 0, "x");
    EXPECT_EQ(host_->SendMessage(WM_TIV_RCV_DATA, 1, reinterpret_cast<LPARAM>(stray.data())), 0);
  }
  EXPECT_EQ(sink_.Of(kNotifyDataLoadEX).size(), 3u);
}

TEST_F(TransportTest, ASubScreenGetsItsOwnReply) {
  ASSERT_TRUE(MakeHost());
  WriteForm("sub");
  CWrappingScreen sub(1);
  ASSERT_EQ(sub.LoadScreen(CWrappingScreen::GetScreenPath("sub"), CRect(0, 0, 100, 50), Facade()->GetScreenWnd(),
                           static_cast<_IFBaseForm*>(host_), 2, -1),
            1);
  ScreenSink subSink;
  ASSERT_TRUE(Advise(&sub, &subSink));
  std::string reply = Reply(sub.GetScreenWnd()->GetSafeHwnd(), 1130, 0, "abc");
  EXPECT_EQ(host_->SendMessage(WM_TIV_RCV_DATA, 3, reinterpret_cast<LPARAM>(reply.data())), TRUE);
  EXPECT_EQ(subSink.Of(kNotifyDataLoadEX).size(), 1u);
  EXPECT_TRUE(sink_.Of(kNotifyDataLoadEX).empty());
  // Its requests carry its own window.
  SCRIPT_REQUEST request{1130, 1, 0, 0, 0, reinterpret_cast<BYTE*>(const_cast<char*>("x"))};
  host_->OnSetBaseFormReqData(&sub, reinterpret_cast<BYTE*>(&request), 0);
  ASSERT_FALSE(frame_->Of(kMsgRequestDataRaw).empty());
  const std::string subHex = Hex(sub.GetScreenWnd()->GetSafeHwnd());
  EXPECT_EQ(Text(frame_->Of(kMsgRequestDataRaw).back()->request.hdr.szReqTag + 6, subHex.size()), subHex);
  sub.DestroyScreen();
}

TEST_F(TransportTest, AccountQueriesCheckTheirLengthAndCarryTheBroker) {
  ASSERT_TRUE(MakeHost());
  static const char kBroker[] = "9999\0rest";
  frame_->answers[WM_TIV_GET_ACCOUNT_RECORD] = [](WPARAM w, LPARAM) -> LRESULT {
    return std::string(reinterpret_cast<const char*>(w)) == "demo01       " ? reinterpret_cast<LRESULT>(kBroker) : 0;
  };
  frame_->answers[WM_TIV_SEND_ORDER] = [](WPARAM, LPARAM) -> LRESULT { return 3; };
  struct {
    int tr;
    size_t length;
    int answer;
  } lengths[] = {{52001, 58, 0}, {52002, 40, 0}, {2532, 34, 0}, {52003, 35, 3}, {52001, 59, 3}};
  for (const auto& c : lengths) {
    SCOPED_TRACE(c.tr);
    frame_->sent.clear();
    std::string data(c.length, ' ');
    EXPECT_EQ(Request(c.tr, 2, 1, data), c.answer);
    EXPECT_EQ(frame_->Of(WM_TIV_SEND_ORDER).size(), c.answer != 0 ? 1u : 0u);
  }
  frame_->sent.clear();
  std::string data(35, '\0');
  data[1] = 'Q';
  data += std::string(11, ' ') + "demo01       " + "tail";
  ASSERT_EQ(Request(52001, 2, 1, data), 3);
  const Sent& s = *frame_->Of(WM_TIV_SEND_ORDER)[0];
  EXPECT_EQ(s.wParam, 0u);
  EXPECT_EQ(s.trade.szReqTag[0], 2);
  EXPECT_EQ(Text(s.trade.szReqTag + 1, Hex(ScreenHwnd()).size()), Hex(ScreenHwnd()));
  EXPECT_EQ(s.trade.nReqWnd, gateway::HandleToInt(host_->GetSafeHwnd()));
  EXPECT_EQ(s.trade.nTrCode, 52001);
  EXPECT_EQ(s.trade.nValue3, -1);
  EXPECT_EQ(s.trade.cFlag1, 'Q');
  int kind = 0, number = 0;
  std::memcpy(&kind, s.trade.szHead0, 4);
  std::memcpy(&number, s.trade.szHead0 + 4, 4);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(std::string(s.trade.szBrokerID), "9999");
  EXPECT_EQ(Text(s.trade.szUserID, 13), "demo01       ");
  EXPECT_EQ(s.trade.nBodyLen, static_cast<int>(data.size()) - 35);
  EXPECT_EQ(s.data.substr(0, 4), "9999");

  frame_->sent.clear();
  std::string plain(40, ' ');
  Request(2532, 2, 0, plain);
  EXPECT_EQ(frame_->Of(WM_TIV_SEND_ORDER)[0]->wParam, 3000u);
}

TEST_F(TransportTest, OrdersResolveTheirSymbolAndFillTheFrame) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  ASSERT_NE(cu, nullptr);
  const LONG handle = CScriptHandles::Instance().AddSymbol(cu);
  frame_->answers[WM_TIV_SEND_INTEGRATION_ORDER] = [](WPARAM, LPARAM) -> LRESULT { return 3; };
  std::string data = OrderData(handle);
  ASSERT_EQ(Request(53000, 3, 1, data), 3);
  ASSERT_EQ(frame_->Of(WM_TIV_SEND_INTEGRATION_ORDER).size(), 1u);
  const ORDER_COMMONFRAME& f = frame_->Of(WM_TIV_SEND_INTEGRATION_ORDER)[0]->order;
  EXPECT_EQ(f.nServerKind, 2);
  EXPECT_EQ(f.szReqTag[0], 3);
  EXPECT_EQ(Text(f.szReqTag + 1, Hex(ScreenHwnd()).size()), Hex(ScreenHwnd()));
  EXPECT_EQ(std::string(f.szReqTag + 9, 5), "53000");
  EXPECT_EQ(f.nOrderKind, ORDERKIND_BUY_OPEN);
  EXPECT_EQ(f.nScreenTrNo, 2150);
  EXPECT_EQ(f.nScreenNo, 215);
  EXPECT_EQ(Text(f.szAccountNo, 6), "demo01");
  EXPECT_EQ(Text(f.szPassword, 9), "pw-secret");
  EXPECT_EQ(f.nQty, 1);
  EXPECT_EQ(f.nPrice, 75000);
  EXPECT_EQ(f.cAllOrPart, '1');
  EXPECT_EQ(f.dRefPrice, 70000.0);
  EXPECT_EQ(f.cErrOrderCheck, '1');
  EXPECT_EQ(f.nRepeatCount, 1);
  EXPECT_EQ(f.nCloseToday, 1);
  EXPECT_EQ(f.nHedgeMode, 1);
  EXPECT_EQ(f.cExecAction, '1');
  EXPECT_EQ(f.nReqWnd, gateway::HandleToInt(host_->GetSafeHwnd()));
  EXPECT_EQ(f.pCodeTable, cu);

  // Whatever confirmation and check the form writes, its order is confirmed as the order
  // settings ask (or always, when it asks for that) and checked as the order dialog's.
  struct {
    char confirm, check;  // as the form writes them
    char frameConfirm;
  } modes[] = {{'0', '0', '1'}, {'1', '0', '1'}, {'2', '0', '2'}, {' ', ' ', '1'}, {'0', '1', '1'}};
  for (const auto& m : modes) {
    SCOPED_TRACE(std::string("confirm '") + m.confirm + "' check '" + m.check + "'");
    std::string written = OrderData(handle);
    written[offsetof(SCRIPT_ORDER_DATA, cConfirmMode)] = m.confirm;
    written[offsetof(SCRIPT_ORDER_DATA, cErrOrderCheck)] = m.check;
    ASSERT_EQ(Request(53000, 3, 1, written), 3);
    const ORDER_COMMONFRAME& sent = frame_->Of(WM_TIV_SEND_INTEGRATION_ORDER).back()->order;
    EXPECT_EQ(sent.cConfirmMode, m.frameConfirm);
    EXPECT_EQ(sent.cErrOrderCheck, '1');
  }

  // A market order carries no price.
  data = OrderData(handle, orders::kPriceMarket);
  Request(53000, 3, 1, data);
  EXPECT_EQ(frame_->Of(WM_TIV_SEND_INTEGRATION_ORDER).back()->order.nPrice, 0);

  // Refused, an unknown symbol and short data: answer 0; the first two tell the screen.
  frame_->answers[WM_TIV_SEND_INTEGRATION_ORDER] = [](WPARAM, LPARAM) -> LRESULT { return 0; };
  struct {
    const char* name;
    std::string data;
    size_t orders;  // frames sent
    size_t told;    // empty replies to the screen
  } cases[] = {
      {"refused by the main frame", OrderData(handle), 1, 1},
      {"unknown symbol handle", OrderData(handle + 100000), 0, 1},
      {"shorter than the order data", OrderData(handle).substr(0, 155), 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame_->sent.clear();
    sink_.events.clear();
    owner_->texts.clear();
    EXPECT_EQ(Request(53000, 3, 1, c.data), 0);
    EXPECT_EQ(frame_->Of(WM_TIV_SEND_INTEGRATION_ORDER).size(), c.orders);
    EXPECT_EQ(sink_.Of(kNotifyDataLoadEX).size(), c.told);
    if (c.told != 0) {
      EXPECT_EQ(sink_.Of(kNotifyDataLoadEX)[0].args, (std::vector<long>{53000, 0}));
      EXPECT_EQ(owner_->texts.back(), "error");
    }
  }
}

TEST_F(TransportTest, TradeRequestsAreTrueOnlyWhenAccepted) {
  ASSERT_TRUE(MakeHost());
  for (LRESULT answer : {0, 1, 3}) {
    frame_->answers[WM_TIV_SEND_ORDER] = [answer](WPARAM, LPARAM) -> LRESULT { return answer; };
    std::string data = "body";
    EXPECT_EQ(Request(6000, 4, 1, data), answer == 3 ? TRUE : FALSE) << answer;
  }
  const REQ_TRADE& t = frame_->Of(WM_TIV_SEND_ORDER).back()->trade;
  EXPECT_EQ(t.szReqTag[0], 4);
  EXPECT_EQ(t.szHead0[8], 'Y');
  EXPECT_EQ(t.nBodyLen, 4);
  EXPECT_EQ(t.cFlag1, ' ');
  std::string data = "body";
  Request(6000, 4, 0, data);
  int kind = 0;
  std::memcpy(&kind, frame_->Of(WM_TIV_SEND_ORDER).back()->trade.szHead0, 4);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(frame_->Of(WM_TIV_SEND_ORDER).back()->trade.szHead0[8], 'N');
  std::string other = "x";
  EXPECT_EQ(Request(6000, 5, 0, other), 0);
}

TEST_F(TransportTest, CodeListsSendTheFullSymbolCodes) {
  ASSERT_TRUE(MakeHost());
  const std::string e1 = std::string("SHFE     ") + "cu2701" + std::string(25, ' ') + "F";
  const std::string e2 = std::string("CFFEX    ") + "IF2701" + std::string(25, ' ') + "F";
  ASSERT_EQ(e1.size(), 41u);
  auto code = [](const std::string& e) { return e.substr(9, 31); };
  auto be = [](int v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<unsigned>(v) >> (24 - 8 * i)) & 0xFF);
    return s;
  };
  struct {
    long tr, selector;
    int sentTr, sentSelector;
    std::string data;
  } cases[] = {
      {1239, 1, 1239, 1, be(-1) + be(2) + code(e1) + code(e2)},
      {1004, 0, 1004, 0, be(2) + code(e1) + code(e2)},
      {1130, 0, 1004, 0, be(2) + code(e1) + code(e2)},
      {1130, 2, 11008, 2, "0002" + ("0" + e1) + ("0" + e2)},
  };
  frame_->answers[formwindow::kMsgModeCode] = [](WPARAM, LPARAM) -> LRESULT { return '0'; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tr);
    frame_->sent.clear();
    host_->OnSetBaseFormDataCodeList(Facade(), CString((e1 + e2).c_str()), c.selector, c.tr);
    ASSERT_EQ(frame_->Of(kMsgRequestDataRaw).size(), 1u);
    const Sent& s = *frame_->Of(kMsgRequestDataRaw)[0];
    EXPECT_EQ(s.request.hdr.nTrCode, c.sentTr);
    EXPECT_EQ(s.raw.nExchange, c.sentSelector != 0 ? 1 : 0);
    EXPECT_EQ(s.data, c.data);
    EXPECT_EQ(s.request.hdr.szReqTag[14], '1');
  }
  frame_->sent.clear();
  host_->OnSetBaseFormDataCodeList(Facade(), CString(e1.substr(0, 40).c_str()), 0, 1004);
  EXPECT_TRUE(frame_->Of(kMsgRequestDataRaw).empty());
}

TEST_F(TransportTest, RegistrationsGoInTheMainFramesOrder) {
  ASSERT_TRUE(MakeHost());
  frame_->answers[WM_TIV_REGISTER_REALTIME] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
  std::string entries = std::string(" SHFE    ") + "  cu2701" + std::string(23, ' ') + "F";
  const int option = 3;
  entries.append(reinterpret_cast<const char*>(&option), 4);
  ASSERT_EQ(entries.size(), 45u);
  SCRIPT_REALTIME_LIST list{1, 1, reinterpret_cast<BYTE*>(entries.data())};
  for (long mode : {0L, 1L}) {
    frame_->sent.clear();
    EXPECT_EQ(host_->OnSetBaseFormReqUpdate(Facade(), reinterpret_cast<BYTE*>(&list), mode), 1);
    const Sent& s = *frame_->Of(WM_TIV_REGISTER_REALTIME)[0];
    EXPECT_EQ(s.wParam, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(Facade())));
    EXPECT_EQ(s.update.nLead1, mode == 1 ? 2 : 1);
    EXPECT_EQ(s.update.nLead2, 0);
    EXPECT_EQ(s.update.cLead, 'N');
    EXPECT_EQ(s.update.nMode, 1);
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(std::string(s.entries[0].szCode, 31), std::string("cu2701") + std::string(25, '\0'));
    EXPECT_EQ(std::string(s.entries[0].szExchange, 9), std::string("SHFE") + std::string(5, '\0'));
    EXPECT_EQ(s.entries[0].cCodeKind, 'F');
    EXPECT_EQ(s.entries[0].nFieldMask, 3);
  }
  SCRIPT_REALTIME_LIST bad{1, -1, reinterpret_cast<BYTE*>(entries.data())};
  SCRIPT_REALTIME_LIST missing{1, 2, nullptr};
  frame_->sent.clear();
  EXPECT_EQ(host_->OnSetBaseFormReqUpdate(Facade(), reinterpret_cast<BYTE*>(&bad), 0), 0);
  EXPECT_EQ(host_->OnSetBaseFormReqUpdate(Facade(), reinterpret_cast<BYTE*>(&missing), 0), 0);
  EXPECT_TRUE(frame_->sent.empty());
}

TEST_F(TransportTest, TradeNoticesFindTheirScreen) {
  ASSERT_TRUE(MakeHost());
  const HWND screen = ScreenHwnd(), host = host_->GetSafeHwnd(), other = outer_->GetSafeHwnd();
  std::string answer(287, ' ');
  std::memcpy(answer.data() + 207, "order accepted", 14);
  std::string shortAnswer(250, ' ');
  std::string account = "ACCT";
  std::string text = "refused  ";
  std::string fill = "fill";
  struct {
    const char* name;
    TRADE_NOTIFY_HEADER head;
    std::string* data;
    LRESULT result;
    std::vector<long> event;  // NotifyDataLoadEX args, empty when none
    const char* status;       // last status text, or nullptr when none
  } cases[] = {
      {"order answer", Notice(screen, host, 3, 53000, 2098, 0, 287), &answer, TRUE, {53000, 287}, "order accepted"},
      {"short order answer", Notice(screen, host, 3, 53000, 2098, 0, 250), &shortAnswer, TRUE, {53000, 250},
       "已正常处理."},
      {"order answer for another window", Notice(screen, other, 3, 53000, 2098, 0, 287), &answer, 0, {}, nullptr},
      {"account answer", Notice(screen, host, 2, 52001, 52001, 0, 4), &account, TRUE, {52001, 39}, "已正常处理."},
      {"refusal", Notice(screen, host, 3, 53000, 2098, 5, 9), &text, 0, {53000, 0}, "refused"},
      {"notice for a window of no screen", Notice(other, host, 2, 52001, 52001, 0, 4), &account, 0, {}, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.events.clear();
    owner_->texts.clear();
    EXPECT_EQ(host_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&c.head),
                                 reinterpret_cast<LPARAM>(c.data->data())),
              c.result);
    const auto events = sink_.Of(kNotifyDataLoadEX);
    if (c.event.empty()) {
      EXPECT_TRUE(events.empty());
    } else {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].args, c.event);
    }
    if (c.status == nullptr) EXPECT_TRUE(owner_->texts.empty());
    else if (!owner_->texts.empty()) EXPECT_EQ(owner_->texts.back(), c.status);
    else ADD_FAILURE() << "no status text";
  }
  // A pending-modify answer is ignored; fills go to the host's facade when they carry data.
  TRADE_NOTIFY_HEADER modify = Notice(screen, host, 3, 53000, 2098, 0, 287);
  modify.nModifyDone = 1;
  EXPECT_EQ(host_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&modify),
                               reinterpret_cast<LPARAM>(answer.data())),
            0);
  sink_.events.clear();
  for (int kind : {2099, 12099}) {
    TRADE_NOTIFY_HEADER empty = Notice(nullptr, host, 3, 53000, kind, 0, 0);
    TRADE_NOTIFY_HEADER failed = Notice(nullptr, host, 3, 53000, kind, 1, 4);
    TRADE_NOTIFY_HEADER ok = Notice(nullptr, host, 3, 53000, kind, 0, 4);
    EXPECT_EQ(host_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&empty),
                                 reinterpret_cast<LPARAM>(fill.data())),
              0);
    EXPECT_EQ(host_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&failed),
                                 reinterpret_cast<LPARAM>(fill.data())),
              0);
    EXPECT_EQ(host_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&ok),
                                 reinterpret_cast<LPARAM>(fill.data())),
              TRUE);
  }
  EXPECT_EQ(sink_.Of(CScreen::eventNotifyConclusion).size(), 2u);
}

TEST_F(TransportTest, MonitorCopiesHaveTheirHeadAndNoPassword) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  MonitorWindow monitor;
  CScriptBaseWnd::s_bLoggingScript = 1;
  frame_->answers[WM_TIV_SEND_INTEGRATION_ORDER] = [](WPARAM, LPARAM) -> LRESULT { return 3; };
  const LONG handle = CScriptHandles::Instance().AddSymbol(CCodeTableMan::GetCodeRecord("cu2701", 1));
  std::string order = OrderData(handle);
  ASSERT_EQ(Request(53000, 3, 1, order), 3);
  std::string query = "q";
  Request(1130, 0, 0, query);
  std::string reply = Reply(ScreenHwnd(), 1130, 0, "reply");
  host_->SendMessage(WM_TIV_RCV_DATA, 5, reinterpret_cast<LPARAM>(reply.data()));
  CScriptBaseWnd::s_bLoggingScript = 0;

  ASSERT_EQ(monitor.copies.size(), 3u);
  const std::string screenNo = CString(Facade()->GetScreenNumber()).GetString();
  char head[32];
  std::snprintf(head, sizeof head, "%10s|%10d|", screenNo.c_str(), 53000);
  EXPECT_EQ(monitor.copies[0].first, 1u);
  ASSERT_EQ(monitor.copies[0].second.size(), 22u + 156u);
  EXPECT_EQ(monitor.copies[0].second.substr(0, 22), head);
  std::string expected = order;
  std::memset(expected.data() + 24, ' ', 40);
  EXPECT_EQ(monitor.copies[0].second.substr(22), expected);
  EXPECT_EQ(monitor.copies[0].second.find("pw-secret"), std::string::npos);
  std::snprintf(head, sizeof head, "%10s|%10d|", screenNo.c_str(), 1130);
  EXPECT_EQ(monitor.copies[1], std::make_pair(ULONG_PTR{1}, std::string(head) + "q"));
  EXPECT_EQ(monitor.copies[2], std::make_pair(ULONG_PTR{2}, std::string(head) + "reply"));
}

// A form whose request takes an account from a static and a password from a password edit.
class PasswordForm : public formparts::CBaseForm {
 public:
  PasswordForm() {
    SetLoadingSize(CSize(200, 100));
    SetDefRect(CRect(0, 0, 200, 100));
    SetFormName("t");
    formparts::CEventEntryArray entries;
    for (int i = 0; i < 18; ++i) entries.Add({formparts::kEventKindScript, true});
    SetScriptCode("var n = 0;", nullptr);
    SetCheckItemArray(&entries);
  }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && nIndex < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(nIndex)].get()
                                                                     : nullptr;
  }
  formparts::CBaseObject* Add(const char* lpszType, const char* lpszName, const char* lpszText, int nUnique) {
    formparts::CBaseObject* object = formparts::CBaseForm::GetNewBaseObject(lpszType);
    object->SetTypeName(lpszType);
    object->SetName(lpszName);
    const int row = static_cast<int>(objects.size());
    object->SetRect(CRect(10, 10 + 30 * row, 150, 35 + 30 * row));
    object->SetCtrlID(100 + row);
    object->SetTRID(2);
    object->SetREQDID(nUnique);
    object->SetREQDataIndex(nUnique);
    object->SetTitle(lpszText);
    objects.emplace_back(object);
    return object;
  }
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
};

TEST_F(TransportTest, MonitorCopiesBlankTheFieldsOfPasswordInputs) {
  std::string table =
      "<TR Type='0' Server='0' Encryption='0' Transmission='7001'>"
      "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='10' perUnit='0'/>"
      "<Data ID='2' Unique='2' type='1' Size='12' perUnit='0'/></I>"
      "<O Kind='Out'><Data ID='3' Unique='3' type='1' Size='4' perUnit='0'/></O></TR>";
  CZMCLibrary().Encryption(table.data(), static_cast<int>(table.size()), 1);
  std::filesystem::create_directories(Path("TRTable"));
  WriteFile("TRTable/T0002.tbl", table);
  PasswordForm form;
  form.Add("Static", "account", "demo01", 1)->SetAutoREQ(TRUE);
  static_cast<formparts::CBaseEdit*>(form.Add("Edit", "password", "pw-secret", 2))->SetDSPKind(3);
  form.SaveForm(Path("map/Builder/t.qsf").c_str());
  ASSERT_TRUE(MakeHost());
  MonitorWindow monitor;
  CScriptBaseWnd::s_bLoggingScript = 1;
  Facade()->InitScreen(0);  // the automatic request
  CScriptBaseWnd::s_bLoggingScript = 0;
  ASSERT_EQ(monitor.copies.size(), 1u);
  char head[32];
  std::snprintf(head, sizeof head, "%10s|%10d|", CString(Facade()->GetScreenNumber()).GetString(), 7001);
  EXPECT_EQ(monitor.copies[0].second, std::string(head) + "demo01" + std::string(4 + 12, ' '));
}

TEST_F(TransportTest, AMonitorInAnotherProcessGetsTheCopies) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  const std::string out = Path("monitor.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char program[] = FORMWINDOW_TRMONITOR;
  char copies[] = "3";
  char* argv[] = {program, copies, nullptr};
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  auto pump = [] {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  };
  // Its window, then the copies; the process ends once it has all three.
  bool found = false;
  for (int i = 0; i < 2000 && !found; ++i) {
    pump();
    found = ::FindWindow(formwindow::kTrMonitorClass, nullptr) != nullptr;
    if (!found) ::usleep(5000);
  }
  ASSERT_TRUE(found);
  CScriptBaseWnd::s_bLoggingScript = 1;
  frame_->answers[WM_TIV_SEND_INTEGRATION_ORDER] = [](WPARAM, LPARAM) -> LRESULT { return 3; };
  std::string order = OrderData(CScriptHandles::Instance().AddSymbol(CCodeTableMan::GetCodeRecord("cu2701", 1)));
  EXPECT_EQ(Request(53000, 3, 1, order), 3);
  std::string account(60, '\0');
  std::memcpy(account.data() + 35, "pw-body", 7);
  Request(52003, 2, 1, account);
  std::string reply = Reply(ScreenHwnd(), 1130, 0, "reply");
  host_->SendMessage(WM_TIV_RCV_DATA, 5, reinterpret_cast<LPARAM>(reply.data()));
  CScriptBaseWnd::s_bLoggingScript = 0;
  int status = -1;
  for (int i = 0; i < 2000 && pid > 0; ++i) {
    pump();
    if (::waitpid(pid, &status, WNOHANG) == pid) pid = -1;
    else ::usleep(5000);
  }
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the monitor did not get three copies";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(out);
  std::vector<std::pair<unsigned long, std::string>> got;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    unsigned long kind = 0;
    size_t length = 0;
    std::string hex;
    fields >> kind >> length >> hex;
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    EXPECT_EQ(bytes.size(), length);
    got.emplace_back(kind, bytes);
  }
  ASSERT_EQ(got.size(), 3u);
  const std::string screenNo = CString(Facade()->GetScreenNumber()).GetString();
  auto head = [&](int code) {
    char text[32];
    std::snprintf(text, sizeof text, "%10s|%10d|", screenNo.c_str(), code);
    return std::string(text);
  };
  EXPECT_EQ(got[0].first, 1u);
  EXPECT_EQ(got[0].second.substr(0, 22), head(53000));
  EXPECT_EQ(got[0].second.size(), 22u + 156u);
  EXPECT_EQ(got[0].second.find("pw-secret"), std::string::npos);
  EXPECT_EQ(got[0].second.substr(22 + 24, 40), std::string(40, ' '));
  EXPECT_EQ(got[1].first, 1u);
  EXPECT_EQ(got[1].second, head(52003) + account);
  EXPECT_EQ(got[2], std::make_pair(2ul, head(1130) + "reply"));
}

}  // namespace
}  // namespace hosttest
