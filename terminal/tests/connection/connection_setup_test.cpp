// The connection set-up of the main frame after the hand-over: the two entries, which of
// them is enabled and started, the time-outs, the manual server override, the user's
// menu levels and title, and the ends without a connection or with a refused ID.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connection/connection_setup.h"
#include "core/connection/handover_file.h"
#include "gateway/commthread.h"
#include "gateway/exchapi.h"
#include "support/handover_image.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"

namespace {

using termtest::BuildHandoverImage;
using termtest::HandoverSpec;
using termtest::MainFrameTest;

// A frame whose message boxes are recorded, not shown.
class SetupFrame : public termtest::NoGreeksFrame {
 public:
  // One recorded call of ConnectMessageBox. The caption is kept after the null case is resolved,
  // so a test can compare it whether or not the caller passed one.
  struct Box {
    std::string text, caption;
    UINT type;
  };
  std::vector<Box> boxes;
  // Feeds ReadRegisteredAccountTexts. The tests here leave it empty, so a hand-over with the trade
  // flag gives an account table of one record, the log-in user's.
  std::vector<std::string> registered;  // registered-account record texts

  using CMainFrame::ApplyUserLevel;

 protected:
  // Answers IDOK at once and opens no modal loop, so a test runs on without a user. Without the
  // load of string 6039 a null caption would be recorded as empty text.
  int ConnectMessageBox(LPCSTR lpszText, UINT nType, LPCSTR lpszCaption) override {
    CString caption = lpszCaption ? CString(lpszCaption) : CString();
    if (!lpszCaption) caption.LoadString(6039);
    boxes.push_back({lpszText, (LPCSTR)caption, nType});
    return IDOK;
  }
  // Stands in for the source of the registered accounts. The array is emptied first, or texts
  // already in it would be counted in the result.
  int ReadRegisteredAccountTexts(CStringArray& records) override {
    records.RemoveAll();
    for (const std::string& r : registered) records.Add(r.c_str());
    return static_cast<int>(records.GetSize());
  }
};

class ConnectSetupTest : public MainFrameTest {
 protected:
  // The order matters: the base set-up comes first because folder_ is used right after it, and the
  // broker file is written before Load so that it is there when a hand-over names the site DEMO.
  void SetUp() override {
    MainFrameTest::SetUp();
    // Two server addresses per side for the site, which nothing answers.
    folder_->Write("SysFiles/Default/Brokers.ini",
                   "[DEMO]\nCount00=4\nAddress00_000=0|0|tcp://127.0.0.1:9\nAddress00_001=0|0|tcp://127.0.0.1:9\n"
                   "Address00_002=1|0|tcp://127.0.0.1:9\nAddress00_003=1|0|tcp://127.0.0.1:9\n");
    frame_ = new SetupFrame;
    Load(frame_);
  }
  void TearDown() override {
    // The restart request sits in the application object, not in the frame. Uncleared, the
    // nRestart of 1 left by the refused-level test could still be set when a later test runs.
    if (auto* app = dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp())) app->SetRestartRequest(0, 0, 0, "");
    MainFrameTest::TearDown();
  }
  // The default key equals the number the tests send with WM_TIV_START_SESSION; the two must
  // agree, as the file is unscrambled with it. The ASSERT leaves just this helper, so after a
  // failed write the calling test still runs on.
  void HandOver(const HandoverSpec& h, LONG key = 4321) {
    const std::string image = BuildHandoverImage(h);
    ASSERT_TRUE(WriteHandoverFile(kHandoverFileName, image.data(), static_cast<int>(image.size()), key));
  }
  // Runs the set-up's posted end (and nothing else that is queued).
  bool DispatchSetupEnd() {
    MSG m;
    // False means that no end message was queued, so the helper also serves to check its absence.
    // PM_REMOVE takes the message out, so a second call does not find it again.
    if (!::PeekMessage(&m, frameWnd_, g_nTivConnectSetupEndMsg, g_nTivConnectSetupEndMsg, PM_REMOVE)) return false;
    ::DispatchMessage(&m);
    return true;
  }
  // After a hand-over index 0 is the exchange API and index 1 the own server.
  CONNECTION_ENTRY* Entry(int i) { return frame_->m_ConnList.GetAt(i); }

  SetupFrame* frame_ = nullptr;
};

TEST_F(ConnectSetupTest, BothEntriesAreMadeAndTheExchangeApiStartsFirst) {
  HandoverSpec h;
  h.products = {{"9999", "PRODA", "AUTHA", "DEMO", 'N'}};
  HandOver(h);
  // SendMessage returns after the handler has run, so the entries can be checked at once, without
  // serving the queue.
  EXPECT_EQ(frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321), 1);
  EXPECT_FALSE(folder_->Exists("formula.org")) << "read and deleted";

  ASSERT_EQ(frame_->m_ConnList.GetCount(), 2);
  CONNECTION_ENTRY* ctp = Entry(0);
  CONNECTION_ENTRY* tiv = Entry(1);
  EXPECT_EQ(ctp->nKind, CONN_KIND_CTPAPI);
  EXPECT_EQ(ctp->nDeviceNo, 1);
  EXPECT_EQ(ctp->nTimerID, 12346);
  EXPECT_EQ(ctp->bEnabled, 1);
  EXPECT_EQ(ctp->nState, CONN_STARTING);
  ASSERT_NE(ctp->GetThread(), nullptr);
  EXPECT_TRUE(ctp->GetThread()->IsKindOf(RUNTIME_CLASS(CCommRcvDataManCTPSvrThread)));
  EXPECT_EQ(ctp->GetThread()->GetNetworkInfo(), ctp) << "state messages carry the entry";
  EXPECT_EQ(tiv->nKind, CONN_KIND_TIVSVR);
  EXPECT_EQ(tiv->nDeviceNo, 0);
  EXPECT_EQ(tiv->nTimerID, 12345);
  EXPECT_EQ(tiv->bEnabled, 1);
  EXPECT_EQ(tiv->nState, CONN_IDLE) << "the second entry waits for the first";
  EXPECT_EQ(frame_->m_strOwnServerAddress, "127.0.0.1");
  EXPECT_EQ(frame_->m_nOwnServerPort, 7000u);
  EXPECT_EQ(frame_->m_nCtpLoginCount, 2) << "market data and trading";
  // The time-out follows the number of log-ins: two give 70000 ms here and one gives 65000 in the
  // market-data test, so the second log-in adds 5000.
  EXPECT_EQ(frame_->m_nCtpTimeoutMs, 70000u);
  ASSERT_NE(ctp->pTrayIcon, nullptr);
  EXPECT_STREQ((LPCSTR)ctp->pTrayIcon->m_strName, "交易系统");
  EXPECT_STREQ((LPCSTR)tiv->pTrayIcon->m_strName, "Brevanto");
  EXPECT_TRUE(::IsWindow(tiv->pTrayIcon->GetSafeHwnd()));
  EXPECT_FALSE(tiv->pTrayIcon->IsVisible()) << "shown by the next refresh";
  EXPECT_EQ(frame_->m_AccTable.nCount, 1) << "the trade flag builds the account table";
  EXPECT_EQ(frame_->m_LoginInfo.cQuoteOnly, 'N');
  EXPECT_TRUE(frame_->m_ConnList.FromParam(reinterpret_cast<LPARAM>(tiv)) == tiv);
  // 12345 is the own server's timer ID, not the address of an entry. FromParam must answer null
  // for such a number and not take it for a pointer.
  EXPECT_EQ(frame_->m_ConnList.FromParam(12345), nullptr);

  // The next one starts once the first has connected.
  EXPECT_EQ(frame_->StartNextConnection(ctp), 1);
  EXPECT_EQ(tiv->nState, CONN_STARTING);
  EXPECT_EQ(frame_->StartNextConnection(tiv), 0);
  EXPECT_FALSE(DispatchSetupEnd()) << "no end message while something connects";
}

TEST_F(ConnectSetupTest, MarketDataOnlyGivesOneLogInAndSixtyFiveSeconds) {
  HandoverSpec h;
  // The third letter is the trade flag: Y in the default UYYN, N here. It changes the log-in
  // count, the time-out, the account table and cQuoteOnly together.
  h.level = "UYNN";
  HandOver(h);
  frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321);
  ASSERT_EQ(frame_->m_ConnList.GetCount(), 2);
  EXPECT_EQ(frame_->m_nCtpLoginCount, 1);
  EXPECT_EQ(frame_->m_nCtpTimeoutMs, 65000u);
  EXPECT_EQ(frame_->m_AccTable.nCount, 0) << "no account table without the trade flag";
  EXPECT_EQ(frame_->m_LoginInfo.cQuoteOnly, 'Y');
}

class ConnectNoAddressTest : public ConnectSetupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConnectNoAddressTest, OnlyTheExchangeApiRuns) {
  HandoverSpec h;
  // An empty parameter builds an image without a tail; other text goes in as the tail itself. In
  // the second case port 7000 is given, yet the short address alone keeps the own server off.
  h.tail = *GetParam() != 0;
  h.tailText = GetParam();
  HandOver(h);
  frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321);
  ASSERT_EQ(frame_->m_ConnList.GetCount(), 2);
  EXPECT_EQ(Entry(0)->nState, CONN_STARTING);
  // The disabled entry stays in the list, so the count is still 2 and StartNextConnection has to
  // pass over it, which gives 0.
  EXPECT_EQ(Entry(1)->bEnabled, 0);
  EXPECT_EQ(frame_->StartNextConnection(Entry(0)), 0);
}

// No tail, and an address of six characters.
INSTANTIATE_TEST_SUITE_P(Tails, ConnectNoAddressTest, ::testing::Values("", "1.2.34|7000|N|S|0"));

TEST_F(ConnectSetupTest, AManualServerEntryOverridesTheHandOver) {
  folder_->Write("ManualServerInfo.ini", "[launcher]\r\nIP=  10.1.2.3  \r\nPort=7443\r\n");
  HandOver(HandoverSpec{});
  frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321);
  EXPECT_EQ(frame_->m_strOwnServerAddress, "10.1.2.3");
  EXPECT_EQ(frame_->m_nOwnServerPort, 7443u);
}

TEST_F(ConnectSetupTest, WithoutAHandOverFileNothingConnectsAndTheUserIsTold) {
  // The answer is 1 even though no file could be read; the failure shows in the two disabled
  // entries and in the message posted for later.
  EXPECT_EQ(frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321), 1);
  ASSERT_EQ(frame_->m_ConnList.GetCount(), 2);
  EXPECT_EQ(frame_->m_ConnList.GetAt(0)->bEnabled, 0);
  EXPECT_EQ(frame_->m_ConnList.GetAt(1)->bEnabled, 0);
  EXPECT_TRUE(frame_->boxes.empty()) << "told after the launcher has its answer";
  ASSERT_TRUE(DispatchSetupEnd());
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].text, "接入端口不存在.");
  EXPECT_TRUE(frame_->boxes[0].type & MB_ICONERROR);
  EXPECT_TRUE(frame_->boxes[0].type & MB_TOPMOST);
}

TEST_F(ConnectSetupTest, ARefusedUserLevelEndsWithARestartOfTheLauncher) {
  HandoverSpec h;
  // The first letter refuses the user: UYYN, with the same three letters after it, is accepted in
  // the other tests.
  h.level = "NYYN";
  h.userId = "baduser";
  HandOver(h);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321), 1);
  EXPECT_EQ(frame_->m_ConnList.GetCount(), 0) << "no connection is made";
  ASSERT_TRUE(DispatchSetupEnd());
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].text, "[baduser]无法登入的帐户(ID)。");
  EXPECT_EQ(frame_->boxes[0].caption, "TivTrader") << "the program's name, not the launcher's";
  auto* app = dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->GetRestartRequest().nRestart, 1);
  EXPECT_EQ(app->GetRestartRequest().nOptions, 1);
  // PM_NOREMOVE looks at the exit message without running it, so the frame is still there for
  // TearDown.
  MSG m;
  EXPECT_TRUE(::PeekMessage(&m, frameWnd_, WM_TIV_EXIT_PROGRAM, WM_TIV_EXIT_PROGRAM, PM_NOREMOVE));
}

TEST_F(ConnectSetupTest, MenuLevelsAndTitleFollowTheUser) {
  struct Case {
    const char* level;
    char media, mode;
    bool view;
    const char* levels;
  } const cases[] = {
      {"AYYN", 'C', 'N', false, "S2"}, {"AYYN", 'C', 'N', true, "S2 S1"}, {"SYYN", 'C', 'N', false, "S5"},
      {"UYYN", 'C', 'N', false, "C3"}, {"UYNN", 'X', 'Y', true, "C2 C4 C5 C1"}, {"QYYN", 'C', 'N', false, "C6"},
  };
  // One frame serves all cases, so ApplyUserLevel must build the levels anew. If it appended, the
  // second case would give "S2 S2 S1" instead of "S2 S1".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    // Written in each round, empty when the view is off; otherwise VIEW=1 of the second case would
    // still hold in the third.
    folder_->Write("MakeBrevantoPathglow.ini", c.view ? "[IsViewMakeMenu]\r\nVIEW=1\r\n" : "");
    HandoverSpec h;
    h.level = c.level;
    h.media = c.media;
    h.mode = c.mode;
    const std::string image = BuildHandoverImage(h);
    CMainFrameData& data = frame_->m_MFData;
    HANDOVER_RESULT result;
    // The image is parsed straight into the frame's data, without the start message. The media
    // kind and cQuoteOnly are therefore set by hand below, before ApplyUserLevel is called.
    ParseHandoverImage(image.data(), static_cast<int>(image.size()), data, result, nullptr);
    frame_->m_cHandoverMedia = result.cMedia;
    // UYNN has N at index 2 and gives 'Y', market data only; the other levels have Y there and
    // give 'N'.
    frame_->m_LoginInfo.cQuoteOnly = c.level[2] == 'Y' ? 'N' : 'Y';
    frame_->ApplyUserLevel();
    EXPECT_STREQ((LPCSTR)frame_->m_strMenuLevels, c.levels);
    EXPECT_STREQ((LPCSTR)frame_->m_strTitle, c.mode == 'Y' ? "TivTrader [SimServer] " : "TivTrader ");
  }
}

TEST_F(ConnectSetupTest, TrayIconsShowTheConnectionState) {
  HandOver(HandoverSpec{});
  frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321);
  CTivTrayIcon* icon = Entry(1)->pTrayIcon;
  ASSERT_NE(icon, nullptr);
  icon->SetTrayIconState(2);
  EXPECT_STREQ((LPCSTR)icon->GetTooltipText(), "TivTrader(Brevanto) 正常连接中.");
  icon->SetTrayIconState(1);
  EXPECT_STREQ((LPCSTR)icon->GetTooltipText(), "TivTrader(Brevanto)");
  icon->StartAnimation(250);
  // A stop timer of 0 means that none is armed, so a nonzero value shows that StartAnimation(250)
  // also arranged its own end.
  EXPECT_NE(icon->m_nStopTimer, 0u) << "the animation ends by itself";
  icon->SetTrayIconState(1);
  EXPECT_FALSE(icon->IsAnimating());
  EXPECT_EQ(icon->m_nStopTimer, 0u) << "any state but 3 stops it";
}

TEST_F(ConnectSetupTest, ClosingEveryConnectionEndsTheThreads) {
  HandOver(HandoverSpec{});
  frame_->SendMessage(WM_TIV_START_SESSION, 0, 4321);
  // Starts the own server too, so that the close has both connection threads to end.
  frame_->StartNextConnection(Entry(0));
  frame_->CloseAllConnections();
  for (int i = 0; i < frame_->m_ConnList.GetCount(); ++i) EXPECT_EQ(Entry(i)->GetThread(), nullptr);
}

// A connection thread that idles in its loop until told to close, and tells which thread
// deleted its object.
class IdleCommThread : public CCommThread {
 public:
  IdleCommThread() : CCommThread(CONN_KIND_TIVSVR, 0) {}
  // A destructor runs on the thread that deletes the object, so its thread ID tells who deleted
  // it. deletedBy is written without a null check and must be set before the object can die.
  ~IdleCommThread() override { *deletedBy = ::GetCurrentThreadId(); }
  int Running() override { return 1; }
  DWORD* deletedBy = nullptr;
};

// A connection started past the set-up (its entry not marked as started), as the test kit
// and an outside starter start one: the frame's end, here the end of a frame never handed
// over, closes the thread and lets it delete itself, never deleting it under its loop.
TEST_F(ConnectSetupTest, ClosingAConnectionStartedPastTheSetUpLetsItsThreadEnd) {
  DWORD deletedBy = 0;
  auto* entry = new CONNECTION_ENTRY;
  entry->nKind = CONN_KIND_TIVSVR;
  entry->nState = CONN_CONNECTED;
  auto* thread = new IdleCommThread;
  thread->deletedBy = &deletedBy;
  entry->pThread = thread;
  // The thread is tied to its entry before CreateThread, so its loop does not start without one.
  thread->SetNetworkInfo(entry, entry->ThreadSlot());
  frame_->m_ConnList.Add(entry);
  ASSERT_TRUE(thread->CreateThread());
  // Copied while the object is alive: the thread deletes its own object, so m_nThreadID cannot be
  // read after the frame's end.
  const DWORD threadId = thread->m_nThreadID;
  ASSERT_TRUE(frame_->IsWaitingForLauncher());
  // Sent by hand, so the test need not wait for the launcher's time to run out. The local
  // deletedBy is written before the test returns because the frame waits for the thread.
  frame_->SendMessage(WM_TIMER, kLauncherReplyTimer, 0);
  // The frame and its entries are gone now; the frame waited for the thread's end.
  EXPECT_FALSE(::IsWindow(frameWnd_)) << "the frame ends without a hand-over";
  EXPECT_EQ(deletedBy, threadId) << "the connection thread's object is deleted at its own end, not under its loop";
}

}  // namespace
