// DDE: the process's client and the strategies' DDE objects against the quote feed, a DDE server
// in a process of its own: shared conversations and advise loops, replies cut to 256 bytes,
// notices no listener owns, OnRcvItem as a deferred event, the feed's end and the request
// time-out on the manual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_process.h"
#include "engine/dde/ddeclient.h"
#include "engine_support.h"
#include "platform/clock.h"
#include "server_process.h"

namespace dde_tests {

using engine_test::EngineTest;

// Pumps messages until the condition holds (false after 10 s).
bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before any message is taken, so one that already holds returns at
  // once.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    // Waits for a message but no longer than 50 ms, so that a condition no message announces, such
    // as the end of a process, is still looked at again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  return true;
}

// Writes down what the client tells it.
class Listener : public IDDEClient {
 public:
  // Each notice becomes one line of text, so a test can compare its start: "disconnect
  // service|topic" here and "data item=value" for new data.
  void OnDisconnect(CString service, CString topic) override {
    notices.push_back("disconnect " + std::string(service.GetString()) + "|" + topic.GetString());
  }
  void OnAdviseData(CDDEAdvise* advise, const char* text) override {
    notices.push_back("data " + std::string(advise->strItem.GetString()) + "=" + text);
  }
  std::vector<std::string> notices;
};

class DdeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps parallel runs apart and the serial number the tests of one run, so a
    // client cannot reach the feed of another test.
    service_ = "QuoteFeed" + std::to_string(getpid()) + "x" + std::to_string(++serial_);
  }
  void TearDown() override {
    // The client goes first, while the feed is still there to take the end of its conversations.
    CDDEClient::DestroyInstance();
    feed_.Stop(0, 5000);
    EngineTest::TearDown();
  }
  // Returns once the feed has reported that it is ready, within 10 s. The extra arguments follow
  // the usual ones.
  void StartFeed(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {QUOTEFEED_PROGRAM, "--service", service_, "--topic", "IF2701", "--interval", "50"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(feed_.Start(args, Path("quotefeed.log").string(), "quotefeed", "QUOTEFEED", 10000)) << feed_.error();
  }
  // A DDE object's element: the service in capitals, as a user may type it.
  std::string DdeObject(const std::string& name, const std::vector<std::string>& items,
                        const std::string& service = "") {
    // An empty service stands for the feed's own name in capitals. The topic is in small letters
    // while the feed was given IF2701, so a connection also shows that case does not matter to the
    // server.
    std::string xml = "<Object Name=\"" + name + "\" Type=\"13\" Service=\"" + (service.empty() ? Upper(service_) : service) +
                      "\" Topic=\"if2701\"";
    // All ten attributes, Item0 to Item9, are written. Those past the end of the list are empty,
    // and list entries after the tenth would be left out.
    for (int i = 0; i < 10; ++i)
      xml += " Item" + std::to_string(i) + "=\"" + (i < static_cast<int>(items.size()) ? items[i] : "") + "\"";
    return xml + "/>";
  }
  static std::string Upper(std::string s) {
    // toupper is defined only for values of unsigned char and EOF, hence the cast before the call.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // The client keeps service names in small letters, so direct calls to it have to use this form.
  std::string Lower() const {
    std::string s = service_;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  // The service is passed as the user entered it, because that is how the messages show it.
  static std::string Msg(int n, const std::string& service, const std::string& topic) {
    return std::string(autoshared::GetSpotMsg(n)) + " [" + service + "|" + topic + "]";
  }

  std::string service_;
  serverprocess::ServerProcess feed_;
  // Static, because every test gets a fixture object of its own and the count has to go on across
  // them.
  static int serial_;
};
int DdeTest::serial_ = 0;

TEST_F(DdeTest, ConversationsAndAdviseLoopsAreSharedUntilTheirLastUser) {
  StartFeed();
  const std::string path = Strategy("shared", DdeObject("D1", {"Last", "Bid"}) + DdeObject("D2", {"Last"}));
  const std::string other = Strategy("other", DdeObject("D3", {"Last"}),
                                     "var got = 0; function D3_OnRcvItem(item, value) { got++; }");
  // Held by a pointer so that this strategy can be ended in the middle of the test while the other
  // goes on.
  auto first = std::make_unique<CWrapSpotCore>();
  ASSERT_EQ(first->Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(first->Run(0), 1);
  EXPECT_EQ(Eval(*first, "D1.service + '|' + D1.topic"), Upper(service_) + "|if2701");  // as entered
  // The feed itself answers these two items with its counts. D1 and D2 share one conversation, and
  // of their three items Last is advised once, which leaves two loops.
  EXPECT_EQ(Eval(*first, "D1.Request('Conversations') + ',' + D2.Request('Advises')"), "1,2");
  CWrapSpotCore second;
  ASSERT_EQ(second.Create(other.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(second.Run(0), 1);
  // D3 adds neither a conversation nor a loop, as both exist already.
  EXPECT_EQ(Eval(second, "D3.Request('Conversations') + ',' + D3.Request('Advises')"), "1,2");
  CDDEClient* client = CDDEClient::Instance();
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(client->vecConversation.size(), 1u);
  // One user for each of D1, D2 and D3, across both strategies.
  EXPECT_EQ(client->vecConversation[0]->nRef, 3);
  EXPECT_EQ(std::string(client->vecConversation[0]->strService), Lower());
  // The first strategy ends: Bid's loop goes, Last's and the conversation stay for D3.
  first.reset();
  EXPECT_EQ(Eval(second, "D3.Request('Conversations') + ',' + D3.Request('Advises')"), "1,1");
  // The loop that was left must still deliver: D3's handler counts the values it gets.
  EXPECT_TRUE(PumpUntil([&] { return Eval(second, "got") != "0"; }));
  EXPECT_TRUE(host_.messages.empty()) << ::testing::PrintToString(host_.messages);
}

TEST_F(DdeTest, TheClientCountsUsersAndTellsOnlyTheListenersNoticesItKnows) {
  StartFeed();
  CDDEClient* client = CDDEClient::EnsureInstance();
  ASSERT_NE(client, nullptr);
  CDDEConversation* conv = client->Connect(Lower().c_str(), "if2701");
  // The same pointer comes back with one user more, so the conversation has to be released twice,
  // as happens at the end.
  EXPECT_EQ(client->Connect(Lower().c_str(), "if2701"), conv);
  EXPECT_EQ(client->FindConversation(Upper(service_).c_str(), "if2701"), nullptr);  // exact names
  CDDEAdvise* last = client->StartAdvise(conv, "Last");
  EXPECT_EQ(client->StartAdvise(conv, "Last"), last);
  EXPECT_EQ(last->nRef, 2);
  // A reply of 300 bytes without a zero: its first 256.
  EXPECT_EQ(std::string(client->Request(conv, "Long")), std::string(256, 'x'));

  Listener listener;
  // The listener is a local object whose address the client uses, so it must be removed before it
  // goes out of scope.
  client->AddCallback(&listener);
  ASSERT_TRUE(PumpUntil([&] { return !listener.notices.empty(); }));
  EXPECT_EQ(listener.notices[0].rfind("data Last=35", 0), 0u) << listener.notices[0];
  client->RemoveCallback(&listener);

  // Notices of an item without a loop, and of a conversation the client does not know.
  Listener quiet;
  client->AddCallback(&quiet);
  // No loop was started on Bid, so this notice belongs to nobody; it is handed straight to the
  // callback, as the DDE library would do.
  HSZ item = DdeCreateStringHandle(client->m_dwInst, "Bid", CP_WINANSI);
  char value[] = "1.5";
  // The size includes the closing zero: 4 bytes for "1.5".
  HDDEDATA data = DdeCreateDataHandle(client->m_dwInst, reinterpret_cast<LPBYTE>(value), sizeof value, 0, item, CF_TEXT, 0);
  // Data for an unknown item is still acknowledged, but a notice without data, in the next call,
  // gets a null answer.
  EXPECT_EQ(CDDEClient::Callback(XTYP_ADVDATA, CF_TEXT, conv->hConv, nullptr, item, data, 0, 0),
            reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(DDE_FACK)));
  EXPECT_EQ(CDDEClient::Callback(XTYP_ADVDATA, CF_TEXT, conv->hConv, nullptr, item, nullptr, 0, 0), nullptr);
  // An invented handle that matches none of the client's conversations.
  EXPECT_EQ(CDDEClient::Callback(XTYP_DISCONNECT, 0, reinterpret_cast<HCONV>(0x7777), nullptr, nullptr, nullptr, 0, 0),
            nullptr);
  // The test made the data and string handles, so it frees them itself.
  DdeFreeDataHandle(data);
  DdeFreeStringHandle(client->m_dwInst, item);
  client->RemoveCallback(&quiet);
  // The loop on Last is still running, so its values may arrive in the meantime; anything else
  // would be one of the notices above.
  for (const std::string& n : quiet.notices) EXPECT_EQ(n.rfind("data Last=", 0), 0u) << n;

  // One user less keeps both; the last one frees them.
  client->StopAdvise(last, conv);
  client->ReleaseConversation(conv);
  // Fatal, because the objects used next exist only as long as the conversation does.
  ASSERT_EQ(client->vecConversation.size(), 1u);
  EXPECT_EQ(last->nRef, 1);
  EXPECT_EQ(std::string(client->Request(conv, "Advises")), "1");
  // This was the last user, so the pointer must not be used after this call. The conversation is
  // still needed to end the loop, which is why it is released afterwards.
  client->StopAdvise(last, conv);
  EXPECT_TRUE(conv->vecAdvise.empty());
  EXPECT_EQ(std::string(client->Request(conv, "Advises")), "0");
  client->ReleaseConversation(conv);
  EXPECT_TRUE(client->vecConversation.empty());
}

TEST_F(DdeTest, AServiceThatDoesNotRunIsReportedAndTheStrategyRuns) {
  CDDEClient* client = CDDEClient::EnsureInstance();
  ASSERT_NE(client, nullptr);
  try {
    client->Connect(Lower().c_str(), "if2701");
    ADD_FAILURE() << "connected to a service nobody serves";
  } catch (const CDDEException& e) {
    // The context number selects the first half of the text: 12 for connecting and 14 for a
    // request.
    EXPECT_EQ(e.nContext, 12);
    EXPECT_EQ(e.nError, static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    EXPECT_STREQ(e.what(), "Failed to connect to DDE server: DMLERR_NO_CONV_ESTABLISHED");
  }
  // An unknown context such as 99 leaves only the name of the error, and an unknown error code in
  // a known context reads "unknown error".
  EXPECT_STREQ(CDDEException(0x4011, 99).what(), "DMLERR_UNFOUND_QUEUE_ID");
  EXPECT_STREQ(CDDEException(0x4012, 14).what(), "Failed to request DDE item: unknown error");
  const std::string path = Strategy("absent", DdeObject("D", {"Last"}), "var ran = 1;");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 1);
  // One message, although the object also has an item to advise: without a conversation no loop is
  // tried.
  EXPECT_EQ(host_.messages, std::vector<std::string>{Msg(55, Upper(service_), "if2701")});
  // A request on an object without a conversation gives an empty text and throws nothing, so the
  // result ends at the colon.
  EXPECT_EQ(Eval(engine, "ran + ':' + D.Request('Last')"), "1:");
  const std::string count = "TypeError: " + [] {
    CString t;
    t.Format(autoshared::GetSpotMsg(23), "Request", 1);
    return std::string(t.GetString());
  }();
  // The argument count is checked even when the object is not connected.
  EXPECT_EQ(Eval(engine, "D.Request()"), count);
  EXPECT_EQ(Eval(engine, "D.Request('a', 'b')"), count);
}

TEST_F(DdeTest, ItemsAreAdvisedInIndexOrderAndARefusedOneEndsTheStart) {
  StartFeed();
  // D uses the indexes 0, 3 and 9 with empty ones between, which must be skipped and not end the
  // list. In E the refused item comes second, so Tick after it shows whether the start went on.
  const std::string path = Strategy("items", DdeObject("D", {"Last", "", "", "Bid", "", "", "", "", "", "Ask"}) +
                                                 DdeObject("E", {"Volume", "Nope", "Tick"}));
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 1);  // the strategy starts all the same
  CDDEClient* client = CDDEClient::Instance();
  ASSERT_NE(client, nullptr);
  // D and E share the conversation, so the loops of both are found in one list.
  ASSERT_EQ(client->vecConversation.size(), 1u);
  std::string items;
  for (const CDDEAdvise* advise : client->vecConversation[0]->vecAdvise) items += std::string(advise->strItem) + ",";
  // D's three in index order; E's first keeps its loop, and E stops at the refused one.
  EXPECT_EQ(items, "Last,Bid,Ask,Volume,");
  EXPECT_EQ(host_.messages, std::vector<std::string>{std::string(autoshared::GetSpotMsg(57)) + "[Nope]"});
  EXPECT_EQ(client->vecCallback.size(), 1u);  // D listens, E does not
}

TEST_F(DdeTest, NewValuesArriveAsDeferredEventsAndTheFeedsEndIsReported) {
  autoengine::ForgetScriptEditorClass();
  const std::string cls = "AutoengineTestEditorDde" + std::to_string(getpid());
  autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + cls + "\r\n");
  // Ends after two records, one for each of the two objects that lose their conversation below.
  autoengine_test::Editor editor(Path("received.txt"), cls, "2");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  StartFeed();
  // Quiet has a loop but no handler, so its values must not turn up in D's.
  const std::string path = Strategy("live", DdeObject("D", {"", "", "Last", "", "Volume"}) + DdeObject("Quiet", {"Bid"}),
                                    "var got = []; function D_OnRcvItem(item, value) { got.push(item + '=' + value); }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  // Never inside the client's callback: the queue holds them for the core's window.
  ASSERT_TRUE(PumpUntil([&] { return std::stoi(Eval(engine, "got.length")) >= 3; }));
  const std::string got = Eval(engine, "got.join(';')");
  // The handler gets the item's name and value. Only the beginning of the price is checked, as the
  // feed goes on changing it.
  EXPECT_NE(got.find("Last=35"), std::string::npos) << got;
  EXPECT_NE(got.find("Volume="), std::string::npos) << got;
  // Each object hears its own items only, although both share one conversation.
  EXPECT_EQ(got.find("Bid"), std::string::npos) << got;

  // Closed, it tells its clients as it ends.
  ASSERT_TRUE(PostMessage(FindWindow("QuoteFeedControl", service_.c_str()), WM_CLOSE, 0, 0));
  int code = -1;
  // Waits in steps of no length so that messages are handled in between. A plain wait would leave
  // the feed's last pushes unanswered.
  ASSERT_TRUE(PumpUntil([&] { return feed_.Wait(0, &code); }));  // its last pushes are taken
  EXPECT_EQ(code, 0);
  const std::string ended = Msg(56, Upper(service_), "if2701");
  ASSERT_TRUE(PumpUntil([&] { return host_.Said(ended); }));
  const std::vector<std::string> received = editor.Received();
  autoengine::ForgetScriptEditorClass();
  SCRIPT_MESSAGE_RECORD record;
  // Built by the engine's own function, with the strategy's name and no position, so that the
  // comparison covers the whole record of 1088 bytes.
  autoengine::BuildMessageRecord(record, "live", ended.c_str(), kScriptMessageError);
  std::string hex;
  char two[3];
  for (size_t i = 0; i < sizeof record; ++i) {
    std::snprintf(two, sizeof two, "%02x", reinterpret_cast<const unsigned char*>(&record)[i]);
    hex += two;
  }
  EXPECT_EQ(received, std::vector<std::string>(2, "2004 1088 " + hex));  // D and Quiet
  int once = 0;
  // Adds 1 for each message equal to the expected one.
  for (const std::string& m : host_.messages) once += m == ended;
  EXPECT_EQ(once, 2);  // D and Quiet, once each
  // Once the feed is gone, a request gives an empty text, as for a service that never ran.
  EXPECT_EQ(Eval(engine, "D.Request('Last')"), "");
  EXPECT_TRUE(CDDEClient::Instance()->vecConversation.empty());
}

// The silent feed's notice: the request is under way, so the manual clock jumps its time-out.
LRESULT CALLBACK JumpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP + 7) {
    // The clock's address was stored in the window before the request was made. The message is
    // handled on the thread that waits in Request, so the time moves while that wait is going on.
    auto* clock = reinterpret_cast<platform::ManualClock*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    clock->AdvanceMs(30000);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(DdeTest, ARequestTheServerDoesNotAnswerEndsAfterThirtySecondsOfTheClock) {
  const std::string cls = "AutoengineTestDdeJump" + std::to_string(getpid());
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = JumpProc;
  wc.lpszClassName = cls.c_str();
  RegisterClassEx(&wc);
  // The extra arguments hand the feed the class name of the window that is to receive its notice.
  StartFeed({"--silent", cls});
  platform::ManualClock clock;
  HWND jump = CreateWindowEx(0, cls.c_str(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(jump, nullptr);
  // Has to be done before the request, since JumpProc uses the pointer without a check.
  SetWindowLongPtr(jump, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&clock));
  CDDEClient* client = CDDEClient::EnsureInstance();
  ASSERT_NE(client, nullptr);
  CDDEConversation* conv = client->Connect(Lower().c_str(), "if2701");
  // Read after connecting, so that only the request itself is measured.
  const int64_t before = clock.MonotonicNanos();
  try {
    client->Request(conv, "Last");
    ADD_FAILURE() << "a silent server answered";
  } catch (const CDDEException& e) {
    EXPECT_EQ(e.nContext, 14);
    EXPECT_STREQ(e.what(), "Failed to request DDE item: DMLERR_DATAACKTIMEOUT");
  }
  // Exactly 30 s in nanoseconds. The constant is a long long because 30000 * 1000000 does not fit
  // in 32 bits. Equality is possible because this clock moves only when it is told to.
  EXPECT_EQ(clock.MonotonicNanos() - before, 30000LL * 1000000);
  client->ReleaseConversation(conv);
  // The window holds a pointer to the clock, so it is destroyed while the clock still exists.
  DestroyWindow(jump);
}

}  // namespace dde_tests
