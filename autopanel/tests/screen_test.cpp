// The automation screen through its run-time class: the frame's panes and sizes, the layout
// text saved and read back, the closing check, the saved state, and the order list fed with
// order notes and trade notices.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "autoengine/enginetesting.h"
#include "autopanel/screen.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "gateway/orderrecords.h"
#include "hostfixture.h"
#include "symboltable/symboltable.h"

namespace screentest {

using hostfixture::HostTest;

// Fixture for whole screens. Every screen made by Open() goes into opened_, and TearDown destroys
// and deletes it, so a test holds plain pointers and must not delete them. Several screens can be
// open at once, which lets a test save the state of one and load it into another.
class SpotScreenTest : public HostTest {
 protected:
  // A screen made as the dock makes it, 900 by 600.
  CTivSpotScreen* Open() {
    auto* screen = static_cast<CTivSpotScreen*>(RUNTIME_CLASS(CTivSpotScreen)->CreateObject());
    // TearDown deletes the object itself after DestroyWindow, so it must not also be released
    // together with its window.
    screen->m_bAutoDelete = FALSE;
    // The same number that Answer() puts into nScreenTrNo; notices carrying another number are
    // refused by the order list.
    screen->m_nScreenTR = 6004;
    EXPECT_TRUE(screen->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
    // The low word is the width and the high word the height. SendMessage returns after the
    // handler has run, so the pane sizes can be read as soon as Open() returns.
    screen->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 600));
    opened_.push_back(screen);
    return screen;
  }
  void TearDown() override {
    // The window goes before its C++ object, and all screens go before the host's own TearDown.
    for (CTivSpotScreen* s : opened_) {
      s->DestroyWindow();
      delete s;
    }
    opened_.clear();
    HostTest::TearDown();
  }
  // Reads the width set for column 0 of the outer splitter. This is not the client width of the
  // pane inside it, which is smaller by any border.
  static int LeftWidth(CSpotBase* frame) {
    int cur = 0, min = 0;
    frame->m_outer.GetColumnInfo(0, cur, min);
    return cur;
  }
  // The same for row 0 of the inner splitter, whose upper pane is the play window.
  static int TopHeight(CSpotBase* frame) {
    int cur = 0, min = 0;
    frame->m_inner.GetRowInfo(0, cur, min);
    return cur;
  }
  std::vector<CTivSpotScreen*> opened_;
};

TEST_F(SpotScreenTest, OpensWithItsThreePanesAndRestoresPaneSizesAndColumns) {
  CTivSpotScreen* screen = Open();
  CSpotBase* frame = screen->GetFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->m_pListPane, nullptr);
  ASSERT_NE(frame->m_pPlayPane, nullptr);
  ASSERT_NE(frame->m_pOrderPane, nullptr);
  EXPECT_EQ(LeftWidth(frame), 200);
  EXPECT_EQ(TopHeight(frame), 200);
  EXPECT_EQ(frame->m_pPlayPane->m_playGrid.GetNumberCols(), 10);
  EXPECT_EQ(frame->m_pOrderPane->m_allGrid.GetNumberCols(), 15);
  EXPECT_EQ(frame->m_pOrderPane->m_allGrid.HeadingText(1), "策略名");

  // The new sizes differ from the starting 200 and 200, so a load that did nothing would show.
  // SetColumnInfo and SetRowInfo only store the size; the panes move in RecalcLayout, which
  // therefore has to come before SaveLayout.
  frame->m_outer.SetColumnInfo(0, 150, 0);
  frame->m_inner.SetRowInfo(0, 120, 0);
  frame->m_outer.RecalcLayout();
  frame->m_inner.RecalcLayout();
  frame->m_pOrderPane->m_allGrid.SetColWidth(3, 133);
  const CString layout = frame->SaveLayout();
  // Find gives the position or -1: 0 demands the text at the very start, while the checks for 0 or
  // more below accept it anywhere.
  EXPECT_EQ(layout.Find("<?xml version='1.0'?>"), 0) << layout.GetString();
  EXPECT_GE(layout.Find("<?encoding UTF-8?>"), 0) << layout.GetString();
  for (const char* element : {"<Main LeftWidth=", "<AllListGrid>", "<ContractGrid>", "<NotContractGrid>",
                              "<SpotStatus_new>", "<newSpotPlayGrid>", "<ApplyGrid>", "<AppliedSpots"})
    EXPECT_GE(layout.Find(element), 0) << element << "\n" << layout.GetString();

  // A second screen takes the text, so its sizes can come only from the layout and not from what
  // the first screen still holds.
  CSpotBase* other = Open()->GetFrame();
  other->LoadLayout(layout);
  // The saved sizes are the panes' client sizes.
  CRect left, top;
  frame->m_pListPane->GetClientRect(&left);
  frame->m_pPlayPane->GetClientRect(&top);
  EXPECT_EQ(LeftWidth(other), left.Width());
  EXPECT_EQ(TopHeight(other), top.Height());
  EXPECT_EQ(other->m_pOrderPane->m_allGrid.GetColWidth(3), 133);

  // Texts that change nothing.
  for (const char* text : {"", "<Main", "<Other LeftWidth=\"10\"/>"}) {
    // Run after a good load, so the restored width must stay; falling back to 200 would fail as
    // well. The last text is well formed and has a width of 10, but its root element is not Main.
    other->LoadLayout(text);
    EXPECT_EQ(LeftWidth(other), left.Width()) << text;
  }
}

TEST_F(SpotScreenTest, ColumnWidthsFollowTheirHeadings) {
  CSpotBase* frame = Open()->GetFrame();
  COrderListGrid& all = frame->m_pOrderPane->m_allGrid;
  COrderListGrid& filled = frame->m_pOrderPane->m_filledGrid;
  // Read before the load, because the layout has no element for this grid and its width must come
  // out unchanged.
  const int filledWidth = filled.GetColWidth(2);
  // Another order, one heading twice, an unknown heading, a missing width; no ContractGrid.
  frame->LoadLayout(
      "<Main LeftWidth=\"180\"><AllListGrid>"
      "<Columns ColName=\"账号\" ColWidth=\"61\"/><Columns ColName=\"策略名\" ColWidth=\"77\"/>"
      "<Columns ColName=\"账号\" ColWidth=\"62\"/><Columns ColName=\"旧列\" ColWidth=\"5\"/>"
      "<Columns ColName=\"品种名\"/></AllListGrid></Main>");
  EXPECT_EQ(LeftWidth(frame), 180);
  // Main names no height, so the upper pane keeps its starting 200.
  EXPECT_EQ(TopHeight(frame), 200);
  // Widths are matched by heading, not by position: 策略名 stands second in the text but is column 1
  // of the grid, and gets 77.
  EXPECT_EQ(all.GetColWidth(1), 77);
  // 账号 is given twice, 61 and then 62; the later one wins.
  EXPECT_EQ(all.GetColWidth(2), 62);
  // 品种名 comes without a width, so its column stays at 100 instead of dropping to 0.
  EXPECT_EQ(all.GetColWidth(3), 100);
  EXPECT_EQ(filled.GetColWidth(2), filledWidth);
}

TEST_F(SpotScreenTest, AppliesStrategiesOfTheSpotFolderAndRestoresThemWithTheLayout) {
  for (const char* account : {"demo01", "demo02", "demo03"}) frame_->AddAccount(account, "pw");
  CSpotBase* frame = Open()->GetFrame();
  CStrategyPlayWnd* play = frame->m_pPlayPane;
  // Three accounts, so that the account cell has to shorten them: it names the first and counts
  // the others, 3 - 1 = 2, as " 外(2)".
  const std::string first = Strategy("first", Account("Acc", "demo01") + Account("Acc2", "demo02") + Account("Acc3", "demo03"));
  const std::string second = Strategy("second", "");
  ASSERT_NE(play->ApplyStrategy(first.c_str()), nullptr);
  ASSERT_NE(play->ApplyStrategy(second.c_str()), nullptr);
  ASSERT_EQ(play->hosts.GetSize(), 2);
  // Applying by hand starts the strategy at once, unlike restoring from a layout further down.
  EXPECT_TRUE(play->hosts[0]->IsRunning());
  EXPECT_EQ(play->m_playGrid.GetNumberRows(), 2);
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(3, 0)), "first");
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(0, 0)), "测试");
  const CString accounts = play->m_playGrid.QuickGetText(7, 0);
  EXPECT_EQ(accounts.Find("demo01"), 0) << accounts.GetString();
  // Right() counts the units of a narrow CString, which are bytes, so strlen gives the matching
  // length for the Chinese text too.
  EXPECT_EQ(accounts.Right(static_cast<int>(std::strlen(" 외(2)"))), CString(" 외(2)"));
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(6, 1)), "");

  // Files outside the Spot folder or of another kind are not run.
  std::filesystem::create_directories(folder_ / "Other");
  // Copies of a file that was just accepted, so a refusal can come only from the folder or the
  // extension and not from the content.
  std::filesystem::copy_file(second, folder_ / "Other" / "second.qssx");
  std::filesystem::copy_file(second, folder_ / "Spot" / "second.txt");
  // The last path begins with the Spot folder as text but leads out of it through "..", so
  // comparing the beginning of the path is not enough.
  for (const std::string& path : {(folder_ / "Other" / "second.qssx").string(), (folder_ / "Spot" / "second.txt").string(),
                                  (folder_ / "Spot" / ".." / "Other" / "second.qssx").string()})
    EXPECT_EQ(play->ApplyStrategy(path.c_str()), nullptr) << path;

  play->ToggleRun(0);
  EXPECT_TRUE(play->hosts[0]->IsPaused());
  // The caption names what the next click does: 开 on a paused row, 停 on a running one.
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(1, 0)), CString("开"));
  play->ToggleRun(0);
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(1, 0)), CString("停"));

  // The three extra entries are put in after the two real ones. "../Other/second" does exist on
  // disk from the copy above, "gone" has no file, and the last has an ApplyMode that is not a
  // number. None may add a host, so the count stays 2.
  CString layout = frame->SaveLayout();
  // A saved name that leaves the Spot folder is skipped like a missing file.
  layout.Replace("</AppliedSpots>", "<AppliedSpot SpotName=\"../Other/second\" ApplyMode=\"0\"/>"
                                    "<AppliedSpot SpotName=\"gone\" ApplyMode=\"1\"/>"
                                    "<AppliedSpot SpotName=\"second\" ApplyMode=\"x\"/></AppliedSpots>");
  CTivSpotScreen* reopened = Open();
  reopened->GetFrame()->LoadLayout(layout);
  CStrategyPlayWnd* restored = reopened->GetFrame()->m_pPlayPane;
  ASSERT_EQ(restored->hosts.GetSize(), 2) << layout.GetString();
  EXPECT_EQ(restored->hosts[0]->GetStrategyName(), "first");
  EXPECT_EQ(restored->hosts[1]->GetStrategyName(), "second");
  EXPECT_FALSE(restored->hosts[0]->IsRunning());  // until the start notice

  // The start notice runs them.
  reopened->OnInitialScreenBaseFinished(1);
  Pump();
  EXPECT_TRUE(restored->hosts[0]->IsRunning());

  // Host and grid row are removed together; hosts[i] and row i have to keep describing the same
  // strategy.
  play->RemoveStrategy(0);
  EXPECT_EQ(play->hosts.GetSize(), 1);
  EXPECT_EQ(play->m_playGrid.GetNumberRows(), 1);
}

TEST_F(SpotScreenTest, ClosingAsksOnlyWithAppliedStrategies) {
  CTivSpotScreen* screen = Open();
  int flag = 0;
  // With nothing applied both forms of the call allow closing with 1 and leave flag, which is
  // passed by reference, at 0.
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 1);
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 1, 1), 1);
  EXPECT_EQ(flag, 0);
  const std::string path = Strategy("held", "");
  ASSERT_NE(screen->GetFrame()->m_pPlayPane->ApplyStrategy(path.c_str()), nullptr);
  // With a strategy applied the first form answers 0 and leaves flag alone; the second answers 1
  // and sets flag to 1.
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 1, 1), 1);
  EXPECT_EQ(flag, 1);
}

TEST_F(SpotScreenTest, SavedStateCarriesTheLayoutInEitherStringForm) {
  CTivSpotScreen* screen = Open();
  screen->GetFrame()->m_outer.SetColumnInfo(0, 170, 0);
  screen->GetFrame()->m_outer.RecalcLayout();
  CMemFile file;
  {
    // The inner block ends the archive before the file is read: its destructor flushes what is
    // still buffered.
    CArchive ar(&file, CArchive::store);
    screen->Serialize(ar);
  }
  // Storing leaves the position at the end of the file, and loading has to begin at 0.
  file.SeekToBegin();
  CTivSpotScreen* other = Open();
  {
    CArchive ar(&file, CArchive::load);
    other->Serialize(ar);
  }
  CRect left;
  screen->GetFrame()->m_pListPane->GetClientRect(&left);
  EXPECT_EQ(LeftWidth(other->GetFrame()), left.Width());

  // The layout as a wide-character archive string after the base's state.
  CMemFile wide;
  {
    CArchive ar(&wide, CArchive::store);
    // The qualified call writes only the base's part and bypasses the screen's own override, so
    // the rest can be written by hand in the order in which the screen reads it.
    other->CScreenBase::Serialize(ar);
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
    const char16_t text[] = u"<Main LeftWidth=\"144\"/>";
    // Counts characters without the closing null: 23 for this text.
    const size_t n = sizeof text / sizeof text[0] - 1;
    // MFC's prefix for a wide string: 0xFF, then 0xFFFE, then the length in characters. One length
    // byte is enough below 255; a longer text would need the longer form. The 23 characters follow
    // as 46 bytes.
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE) << static_cast<BYTE>(n);
    ar.Write(text, static_cast<UINT>(n * sizeof(char16_t)));
  }
  wide.SeekToBegin();
  {
    CArchive ar(&wide, CArchive::load);
    other->Serialize(ar);
  }
  // Neither the starting width nor the one loaded before is 144, so the value must come from the
  // wide string.
  EXPECT_EQ(LeftWidth(other->GetFrame()), 144);
}

TEST_F(SpotScreenTest, RenamesOrderMessagesAndScriptMessagesReachThePlayWindow) {
  CTivSpotScreen* screen = Open();
  CSpotBase* frame = screen->GetFrame();
  CStrategyPlayWnd* play = frame->m_pPlayPane;
  const std::string path = Strategy("old", "");
  // The same file may be applied twice. That gives two rows of one name, which the rename below
  // must both reach.
  ASSERT_NE(play->ApplyStrategy(path.c_str()), nullptr);
  ASSERT_NE(play->ApplyStrategy(path.c_str()), nullptr);

  // A strategy-list notice of kind 6 through the screen renames every row of the old name;
  // another kind or another dwData renames nothing.
  std::vector<char> notice(1044 + 32, 0);
  // Builds the raw record: kind at offset 0, old name at 264, new name at 1044 with 32 bytes left
  // for it, null included. The buffer is cleared each time so that no longer name from an earlier
  // call remains. SendMessage waits for the handler, so the local structure lives long enough.
  auto send = [&](ULONG_PTR dwData, int kind, const char* newName) {
    std::fill(notice.begin(), notice.end(), 0);
    std::memcpy(notice.data(), &kind, sizeof kind);
    std::strcpy(notice.data() + 264, "old");
    std::strcpy(notice.data() + 1044, newName);
    COPYDATASTRUCT data{dwData, static_cast<DWORD>(notice.size()), notice.data()};
    return screen->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  // The screen answers 1 to dwData 2002 even for a kind that renames nothing, and 0 to 2001. The
  // name check after both calls covers both cases.
  EXPECT_EQ(send(2002, 5, "five"), 1);
  EXPECT_EQ(send(2001, 6, "other"), 0);
  EXPECT_EQ(play->hosts[0]->GetStrategyName(), "old");
  EXPECT_EQ(send(2002, 6, "renamed"), 1);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(play->hosts[row]->GetStrategyName(), "renamed");
    EXPECT_EQ(CString(play->m_playGrid.QuickGetText(3, row)), "renamed");
  }

  // Order messages of this screen (request code 14, action 2) go on top; others do not.
  struct Detail {
    // Only the address of this structure travels in the request, so the order and types of its
    // members must agree with what the play window reads.
    int action, kind, screen, length;
    const char* text;
  };
  auto message = [&](int action, int screenId, const char* text) {
    Detail detail{action, 112, screenId, static_cast<int>(std::strlen(text)), text};
    MAINFRAME_REQUEST request{14, nullptr, &detail};
    play->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  };
  // The line break at the end does not reach the list: the line reads back as "first".
  message(2, screen->m_nScreenID, "first\r\n");
  message(2, screen->m_nScreenID, "second");
  message(2, screen->m_nScreenID + 1, "foreign");
  message(1, screen->m_nScreenID, "subscribe");
  // Of the four messages, the one for the next screen id and the one with action 1 are dropped.
  ASSERT_EQ(play->m_orderMessages.GetNumberRows(), 2);
  EXPECT_EQ(play->m_orderMessages.LineAt(0), "second");
  EXPECT_EQ(play->m_orderMessages.LineAt(1), "first");

  play->AddScriptMessage("one");
  play->AddScriptMessage("two");
  EXPECT_EQ(play->m_scriptMessages.LineAt(0), "two");
  // The row is found through the host pointer, and the text is put after the running state in
  // column 9.
  play->ShowHostMessage(play->hosts[1], "latest");
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(9, 1)), "运行中: latest");
}

// A row says what its strategy does: 运行中 while it runs, 已停止 with the line after a stop by
// the time limit (开 starts it again, and the limit stops it again), 出错 with the line after a
// script error; the whole text in the column's pop-up.
TEST_F(SpotScreenTest, ARowSaysWhetherItsStrategyRunsWasStoppedOrFailedAndWhere) {
  // Written before the screen opens and any strategy is applied. The temporary stream closes at
  // the end of the statement, so the file is complete by then.
  std::ofstream(folder_ / "autoengine.ini") << "[Config]\r\nScriptTimeLimit=200\r\n";
  CStrategyPlayWnd* play = Open()->GetFrame()->m_pPlayPane;
  CStrategyPlayGrid& grid = play->m_playGrid;
  auto caption = [&](int row) { return std::string(grid.QuickGetText(1, row)); };
  auto state = [&](int row) { return std::string(grid.QuickGetText(9, row)); };
  auto starts = [](const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; };
  ASSERT_NE(play->ApplyStrategy(Strategy("Quiet", "", "function Main_OnStart() { Main.MessageLog('up'); }").c_str()), nullptr);
  ASSERT_NE(play->ApplyStrategy(Strategy("LoopForever", "", "var runs = 0;\nfunction Main_OnStart() {\n  runs++;\n"
                                                         "  while (true) {}\n}").c_str()),
            nullptr);
  ASSERT_NE(play->ApplyStrategy(Strategy("Thrower", "", "var n = 0;\nfunction Main_OnStart() {\n"
                                                    "  throw new Error('boom at 3');\n}").c_str()),
            nullptr);
  Pump();
  EXPECT_EQ(caption(0), "停");
  EXPECT_TRUE(starts(state(0), "运行中")) << state(0);

  EXPECT_EQ(caption(1), "开");
  EXPECT_TRUE(starts(state(1), "已停止(行号 4): ")) << state(1);
  CString runs;
  auto ranTimes = [&]() {
    // Reads the script's global out of the engine as text. This works after the stop too, so the
    // limit ends the running call but not the engine.
    autoengine::testing::Evaluate(*play->hosts[1]->GetCore(), "runs", runs);
    return std::string(runs);
  };
  EXPECT_EQ(ranTimes(), "1");
  // 开: Main_OnStart runs again, and the limit stops it again.
  play->ToggleRun(1);
  Pump();
  // 2 and not 1: the start function runs again in the same engine. Loading the script anew would
  // have set runs back to 0 first.
  EXPECT_EQ(ranTimes(), "2");
  EXPECT_EQ(caption(1), "开");
  EXPECT_TRUE(starts(state(1), "已停止(行号 4): ")) << state(1);

  EXPECT_EQ(state(2), "出错(行号 3): Error: boom at 3");
  // Paused and played: the start is tried again and fails again.
  play->ToggleRun(2);
  // A failed row takes two clicks: the first pauses it, the second starts it. The row stopped by
  // the limit started again with one.
  EXPECT_EQ(caption(2), "开");
  EXPECT_TRUE(starts(state(2), "已暂停")) << state(2);
  play->ToggleRun(2);
  Pump();
  EXPECT_EQ(state(2), "出错(行号 3): Error: boom at 3");

  // A click on the column shows the whole text.
  grid.OnLClicked(9, 1, 0, nullptr, nullptr, 0);
  ASSERT_NE(grid.m_pDescription, nullptr);
  CString shown;
  grid.m_pDescription->GetWindowText(shown);
  EXPECT_EQ(std::string(shown), state(1));
}

// ---- Order list ----

struct Notice {
  // Header and record are passed to NotifyTrade as two pointers. Both start zeroed, so a field
  // that Answer() does not set reads as 0 or empty.
  TRADE_NOTIFY_HEADER head{};
  RCV_CONTRACT data{};
};

// Adds one open screen and its order list. The screen still belongs to opened_; both pointers here
// are only for reading and calling.
class SpotOrderListTest : public SpotScreenTest {
 protected:
  void SetUp() override {
    // The base comes first, because Open() needs the host to be set up.
    SpotScreenTest::SetUp();
    screen = Open();
    list = screen->GetFrame()->m_pOrderPane;
  }
  // An order for cu2701 at 70000. number is what a later answer must repeat to find the row; 0 or
  // a negative number stands for an order that got none.
  SPOT_ORDER_NOTE Note(int number, int quantity, int mode = 2) {
    return {"s1", "demo01", 0, quantity, 70000.0, Code("cu2701"), number, mode};
  }
  Notice Answer(int kind, int seq, const char* code, const char* number, int volume, int traded = 0) {
    Notice n;
    n.head.nNoticeKind = kind;
    n.head.nScreenTrNo = 6004;
    // Ties the answer to the note of the same number. Fills are sent with 0 here and are found by
    // the order number instead.
    n.head.nOrderSeqNo = seq;
    // Copied without a closing null; the zeroed record supplies it where the field is longer.
    std::memcpy(n.data.szInvestorID, "demo01", 6);
    std::memcpy(n.data.szAnswerCode, code, 2);
    std::strncpy(n.data.szOrderSysID, number, sizeof n.data.szOrderSysID);
    n.data.nVolume = volume;
    n.data.nOrderVolume = 5;
    n.data.nTradedVolume = traded;
    n.data.dTradePrice = 70010.0;
    n.data.pCodeTable = CCodeTableMan::GetFutureRecentFromLinkCode(Code("cu2701"));
    return n;
  }
  LRESULT Send(const Notice& n) { return list->NotifyTrade(&n.head, reinterpret_cast<const char*>(&n.data)); }
  CString Cell(COrderListGrid& grid, int col, LONG row = 0) { return grid.QuickGetText(col, row); }
  CTivSpotScreen* screen = nullptr;
  COrderListWnd* list = nullptr;
};

TEST_F(SpotOrderListTest, NotesAreListedWithTheirStatus) {
  struct Case {
    int number, mode;
    const char* status;
    const char* col0;
  };
  const Case cases[] = {{0, 0, "试验应用", "测试"}, {-100001, 2, "发生错误", "改/取"}, {42, 2, "买入发生下单", "改/取"}};
  for (const Case& c : cases) {
    SPOT_ORDER_NOTE note = Note(c.number, 5, c.mode);
    ASSERT_EQ(list->AddOrder(&note), 1);
    // New orders go on top, so row 0 is the one just added.
    EXPECT_EQ(Cell(list->m_allGrid, 14), c.status) << c.number;
    EXPECT_EQ(Cell(list->m_allGrid, 0), c.col0) << c.number;
    EXPECT_EQ(Cell(list->m_allGrid, 1), "s1");
  }
  EXPECT_EQ(list->m_allGrid.GetNumberRows(), 3);
}

// What the trader reads in the action cell and the original number fits its column whole in
// the grid's font: "改/取", "测试" and the 13 characters of an original order number.
TEST_F(SpotOrderListTest, ActionTextsAndOriginalNumbersFitTheirColumns) {
  // Added first, so it ends up in row 1 below the live order, which is why the cases read "测试"
  // from row 1.
  SPOT_ORDER_NOTE test = Note(0, 5, 0);
  list->AddOrder(&test);
  SPOT_ORDER_NOTE note = Note(42, 5);
  list->AddOrder(&note);
  Notice answer = Answer(2098, 42, "11", "N1", 5);
  std::memcpy(answer.data.szParentRef, "0000000000000", 13);
  ASSERT_EQ(Send(answer), 1);
  COrderListGrid& grid = list->m_allGrid;
  CClientDC dc(&grid);
  // A new device context has the system font; measuring in it would give widths that the grid does
  // not draw.
  CFont* pOld = dc.SelectObject(grid.m_GI->m_defFont);
  struct Case {
    int col;
    LONG row;
    const char* text;
  };
  // Row -1 is the heading row.
  const Case cases[] = {{0, 0, "改/取"}, {0, 1, "测试"}, {6, 0, "0000000000000"}, {0, -1, ""}, {6, -1, "原下单"}};
  for (const Case& c : cases) {
    const CString text = Cell(grid, c.col, c.row);
    EXPECT_EQ(text, c.text) << c.col << "," << c.row;
    // Text width plus a margin on both sides; an empty text still needs the two margins.
    const int need = dc.GetTextExtent(text, text.GetLength()).cx + 2 * grid.m_GI->m_margin;
    EXPECT_LE(need, grid.GetColWidth(c.col)) << text.GetString();
  }
  // The grid's font must not be selected any more when the device context is destroyed.
  dc.SelectObject(pOld);
}

TEST_F(SpotOrderListTest, AnswersAndFillsBringTheRowUpToDate) {
  SPOT_ORDER_NOTE note = Note(42, 5);
  list->AddOrder(&note);
  // Kept across several notices, which change this row in place. It is not used again after the
  // next order is added above it.
  ORDER_LIST_ROW* row = list->m_allGrid.RowAt(0);
  // Code 11 accepts the order: the whole 5 are open, and the row takes the number N1 by which the
  // fills below find it.
  EXPECT_EQ(Send(Answer(2098, 42, "11", "N1", 5)), 1);
  EXPECT_EQ(row->nUnfilled, 5);
  EXPECT_EQ(Cell(list->m_allGrid, 14), "接单");
  EXPECT_EQ(Cell(list->m_allGrid, 7), "N1");
  EXPECT_EQ(list->m_unfilledGrid.GetNumberRows(), 1);

  // Partial fills of 3 and then 2, each taken on its own.
  EXPECT_EQ(Send(Answer(2099, 0, "00", "N1", 0, 3)), 1);
  // 3 of the order volume of 5 are traded, which leaves 5 - 3 = 2 in column 13.
  EXPECT_EQ(Cell(list->m_allGrid, 14), "部分成交");
  EXPECT_EQ(Cell(list->m_allGrid, 12), "3");
  EXPECT_EQ(Cell(list->m_allGrid, 13), "2");
  EXPECT_EQ(Send(Answer(2099, 0, "00", "N1", 0, 2)), 1);
  EXPECT_EQ(Cell(list->m_allGrid, 12), "2");
  EXPECT_EQ(Cell(list->m_allGrid, 13), "3");
  EXPECT_EQ(list->m_filledGrid.GetNumberRows(), 1);
  EXPECT_EQ(list->m_unfilledGrid.GetNumberRows(), 1);

  // A cancel beyond the open quantity leaves nothing open.
  EXPECT_EQ(Send(Answer(2098, 42, "13", "N1", 0, 9)), 1);
  EXPECT_EQ(Cell(list->m_allGrid, 14), "撤单");
  EXPECT_EQ(row->nUnfilled, 0);

  // Rejected: "拒单" with nothing open.
  SPOT_ORDER_NOTE other = Note(43, 5);
  list->AddOrder(&other);
  EXPECT_EQ(Send(Answer(2098, 43, "14", "N2", 5)), 1);
  EXPECT_EQ(Cell(list->m_allGrid, 14), "拒单");
  EXPECT_EQ(list->m_allGrid.RowAt(0)->nUnfilled, 0);

  // Another screen's answer and an unknown number change nothing.
  Notice foreign = Answer(2098, 43, "12", "N2", 1);
  foreign.head.nScreenTrNo = 2001;
  // Sequence and order number do fit the row, so the screen number alone turns this notice away.
  EXPECT_EQ(Send(foreign), 0);
  EXPECT_EQ(Send(Answer(2098, 99, "12", "N9", 1)), 0);
  EXPECT_EQ(Cell(list->m_allGrid, 14), "拒单");
}

TEST_F(SpotOrderListTest, TheOrderDialogStartsFromTheAnsweredRow) {
  SPOT_ORDER_NOTE note = Note(42, 5);
  list->AddOrder(&note);
  struct Case {
    char direction, offset;
    int kind;
  };
  // The dialog's kind depends on direction and offset together: offset '0' gives 4 with direction
  // '0' but 6 with '1'.
  for (const Case& c : {Case{'0', '0', 4}, Case{'0', '1', 7}, Case{'1', '0', 6}, Case{'1', '3', 5}}) {
    // Each round answers the same order 42, so row 0 is overwritten and no rows are added.
    Notice answer = Answer(2098, 42, "11", "N1", 5);
    answer.data.cDirection = c.direction;
    answer.data.cOffsetFlag = c.offset;
    answer.data.nFrontID = 7;
    std::memcpy(answer.data.szOrderRef, "REF1", 4);
    ASSERT_EQ(Send(answer), 1);
    const ORDERDLG_INFO info = COrderListGrid::DialogInfo(*list->m_allGrid.RowAt(0));
    EXPECT_EQ(info.nReplaceKind, c.kind) << c.direction << c.offset;
    EXPECT_EQ(std::string(info.szAccount, 6), "demo01");
    EXPECT_EQ(std::string(info.szOrderRef, 4), "REF1");
    // The row's own order number becomes the parent number in the dialog, since the new order
    // refers back to this one.
    EXPECT_EQ(std::string(info.szParentOrderNo, 2), "N1");
    EXPECT_EQ(info.nFrontID, 7);
    EXPECT_EQ(info.pCodeTable, Code("cu2701"));
  }
}

TEST_F(SpotScreenTest, TheDescriptionPopupFitsItsLines) {
  CScriptionView* slot = nullptr;
  auto* view = new CScriptionView;
  slot = view;
  // The view is given the address of the caller's pointer and sets it to null when its window is
  // destroyed, so the owner never keeps a dead pointer.
  ASSERT_EQ(view->Create(40, 50, &slot), 1);
  view->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  view->SetText("");
  CRect rect;
  view->GetWindowRect(&rect);
  // Empty text measures 0 by 0, and only the fixed 5 remain each way.
  EXPECT_EQ(rect.Width(), 5);
  EXPECT_EQ(rect.Height(), 5);
  EXPECT_EQ(rect.left, 40);
  view->SetText("a(1)\r\nlonger line(2)\r\n");
  view->GetWindowRect(&rect);
  CClientDC dc(view);
  CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  const CSize wide = dc.GetTextExtent("longer line(2)");
  dc.SelectObject(old);
  // The widest line decides the width.
  EXPECT_EQ(rect.Width(), wide.cx + 5);
  // Two lines, not three: the break after the last line adds no height.
  EXPECT_EQ(rect.Height(), 2 * wide.cy + 5);
  view->DestroyWindow();
  EXPECT_EQ(slot, nullptr);
}

}  // namespace screentest
