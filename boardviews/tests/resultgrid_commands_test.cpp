// The result grid's commands: auto-rotation and its link notices on a manual clock, the
// arrow keys, the pop-up menu, the screen links and the watch-list edits.
#include <cerrno>

#include "basekit/convert.h"
#include "platform/faults.h"
#include "dock.h"
#include "platform/mmsystem.h"
#include "resultgrid_fixture.h"

namespace resultgridtest {

// The host of a grid: records its notices and answers them as the boards do.
class Host : public CFrameWnd {
 public:
  // Set by the fixture once both windows exist, and not owned here; while it is null, a stop or
  // step is recorded without reaching a grid.
  CResultBaseGrid* grid = nullptr;
  std::vector<WPARAM> commands;  // 2531
  std::vector<UINT> plain;       // WM_COMMAND sent directly
  int steps = 0;                 // 2532
  int cancels = 0;               // 2024, with wParam and lParam 0

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A stop request is answered by clearing the grid's flag first and then stopping it, so
    // IsAutoRotating is already false when this handler returns. Other values of wParam are
    // recorded and change nothing.
    if (message == WM_BOARD_ROTATE_STOP) {
      commands.push_back(wParam);
      if (wParam == ID_RESULT_STOP_ROTATE && grid != nullptr) {
        grid->SetAutoRotating(FALSE);
        grid->StopAutoRotate();
      }
      return 0;
    }
    // A step is counted even when the rotation is off, but it moves the grid only while it is on,
    // so a step still queued after a stop cannot change the row.
    if (message == WM_BOARD_ROTATE_STEP) {
      ++steps;
      if (grid != nullptr && grid->IsAutoRotating()) grid->OnAutoRotateLoop();
      return 0;
    }
    if (message == WM_COMMAND) {
      plain.push_back(LOWORD(wParam));
      return 0;
    }
    if (message == WM_TIV_PROGRESS_CANCEL) {
      // Both arguments must be 0 to count, which lets a test see whether the grid passed its own
      // arguments on.
      if (wParam == 0 && lParam == 0) ++cancels;
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// Stands in for the screen the grid belongs to; the frame hands it out as its owner, and it keeps
// what a click or an order link sends it.
class OwnerScreen : public CScreenBase {
 public:
  std::vector<WPARAM> clicked;               // 4192
  std::vector<TIV_DRAG_RECORD> started;      // WM_TIV_INIT_SCREEN

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SYMBOL_CLICKED) {
      clicked.push_back(wParam);
      return 0;
    }
    if (message == WM_TIV_INIT_SCREEN) {
      // The wParam points at a 4-byte kind, 2001, followed at offset 4 by a pointer to the record.
      // The record itself is copied, because the pointer belongs to the sender and may not outlive
      // the call.
      const char* request = reinterpret_cast<const char*>(wParam);
      EXPECT_EQ(*reinterpret_cast<const int*>(request), 2001);
      started.push_back(**reinterpret_cast<TIV_DRAG_RECORD* const*>(request + 4));
      return 0;
    }
    return CScreenBase::WindowProc(message, wParam, lParam);
  }
};

// Empties this thread's queue for all its windows. The limit of 200 keeps a message that posts
// itself again from hanging the test. Messages go straight to DispatchMessage, so
// PreTranslateMessage is not run here; the key tests call it themselves.
void Pump() {
  MSG m;
  for (int i = 0; i < 200 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&m);
}

// A short PCM wave.
void WriteWave(const std::string& path) {
  // In unsigned 8-bit PCM 0x80 is the middle level, so this is silence: 800 samples at 8000 a
  // second last 0.1 s.
  std::string data(800, '\x80');
  std::string w = "RIFF";
  // The number's bytes are appended as they lie in memory; RIFF wants the low byte first, so this
  // holds on a little-endian machine.
  auto u32 = [&w](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&w](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the first 8 bytes of the file: with 800 samples it is 836 in a file
  // of 844 bytes.
  u32(static_cast<uint32_t>(36 + data.size()));
  w += "WAVEfmt ";
  // The format block is 16 bytes long: PCM, one channel, 8000 samples and 8000 bytes a second, 1
  // byte per sample frame, 8 bits per sample. The byte rate must equal the sample rate times the
  // frame size.
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  w += "data";
  u32(static_cast<uint32_t>(data.size()));
  w += data;
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary) << w;
}

// Adds a host and an owner screen to the base fixture. The host is not the grid's notify window
// until a test or StartRotation makes it so, which lets the tests compare a grid with and without
// one.
class ResultCommandsTest : public ResultGridTest {
 protected:
  void SetUp() override {
    ResultGridTest::SetUp();
    host_ = new Host;
    ASSERT_TRUE(host_->Create(nullptr, "Host"));
    host_->grid = grid_;
    screen_ = new OwnerScreen;
    ASSERT_TRUE(screen_->Create(nullptr, "screen", WS_CHILD, CRect(0, 0, 50, 50), frame_, 1));
    // From here on the frame answers WM_TIV_GET_OWNER_SCREEN with this screen.
    frame_->owner = screen_;
  }
  void TearDown() override {
    // A test's sound output holds references to that test's local counter, so it is replaced
    // before anything else can play.
    platform::SetSoundOutput({});
    // Cleared before the screen is deleted, so that the grid cannot be given a dangling owner
    // while the windows go down.
    frame_->owner = nullptr;
    if (screen_ && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    delete screen_;
    // The grid goes before the host it may still notify. The base TearDown then finds no window
    // and only deletes the object. The host needs no delete: a CFrameWnd deletes itself when its
    // window is destroyed.
    if (grid_ && ::IsWindow(grid_->GetSafeHwnd())) grid_->DestroyWindow();
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) host_->DestroyWindow();
    ResultGridTest::TearDown();
  }

  // Starts a rotation of 2 seconds a step, which is why the tests advance the clock by 2000 ms.
  // The notify window is set before the start because a grid without rows asks for the stop during
  // the start itself.
  void StartRotation(int type, const CString& path = CString()) {
    ROTATE_SETTING s;
    s.Time = 2;
    s.Type = type;
    s.Path = path;
    grid_->SetRotateSetting(s);
    grid_->SetNotifyWnd(host_);
    grid_->SetAutoRotating(TRUE);
    grid_->StartAutoRotate();
  }

  LONG Row() { return grid_->GetCurrentRow(); }

  Host* host_ = nullptr;
  OwnerScreen* screen_ = nullptr;
};

TEST_F(ResultCommandsTest, RotationGoesOnceRoundAndStopsAtTheStartRowWithType1) {
  // Declared before the rotation starts, so its timers run on this clock and move only with
  // AdvanceMs.
  platform::ManualClock clock;
  grid_->SetCodeList(Codes(3), TRUE, "");
  grid_->GotoRow(1);
  StartRotation(1);
  EXPECT_EQ(Row(), 2) << "the first step comes at once";
  std::vector<LONG> rows{Row()};
  // Five intervals are more than the loop needs: row 2 comes at once, row 0 after 2 s, row 1 after
  // 4 s, and the remaining three show that nothing moves after the stop.
  for (int i = 0; i < 5; ++i) {
    clock.AdvanceMs(2000);
    Pump();
    if (Row() != rows.back()) rows.push_back(Row());
  }
  EXPECT_EQ(rows, (std::vector<LONG>{2, 0, 1}));
  EXPECT_EQ(host_->commands, std::vector<WPARAM>{ID_RESULT_STOP_ROTATE});
  // The start makes the move to row 2 itself; the step messages account for the moves to rows 0
  // and 1.
  EXPECT_EQ(host_->steps, 2);
  EXPECT_FALSE(grid_->IsAutoRotating());

  // Every step is followed by a link notice with the row's symbol, 500 ms later.
  ASSERT_FALSE(frame_->links.empty());
  const TIV_CLICK_LINK& last = frame_->links.back();
  EXPECT_EQ(last.pCodeTable, CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1));
  EXPECT_EQ(last.pOwnerScreen, screen_);
  EXPECT_EQ(last.bFlags[0] + last.bFlags[1] + last.bFlags[2], 3);
}

TEST_F(ResultCommandsTest, TheLinkNoticeWaitsHalfASecondAndStepsOverARowWithoutSymbol) {
  platform::ManualClock clock;
  grid_->SetCodeList(Codes(3), TRUE, "");
  grid_->AppendRow();  // a row without a symbol
  ASSERT_EQ(grid_->GetNumberRows(), 4);
  grid_->GotoRow(1);
  // Drops earlier notices, so the counts below belong to the two calls of StepNextRow.
  frame_->links.clear();
  grid_->StepNextRow();
  clock.AdvanceMs(499);
  Pump();
  EXPECT_TRUE(frame_->links.empty());
  clock.AdvanceMs(1);
  Pump();
  ASSERT_EQ(frame_->links.size(), 1u);
  EXPECT_EQ(frame_->links[0].pCodeTable, CCodeTableMan::GetCodeRecord(Code(2).c_str(), 1));
  // This moves from row 2 to row 3. When the 500 ms end there is no symbol to announce, so the
  // grid steps to row 0 and a new wait of 500 ms begins; the notice for row 0 thus comes 1000 ms
  // after this call.
  grid_->StepNextRow();
  clock.AdvanceMs(500);
  Pump();
  EXPECT_EQ(Row(), 0) << "row 3 holds no symbol: the grid went on";
  EXPECT_EQ(frame_->links.size(), 1u);
  clock.AdvanceMs(500);
  Pump();
  ASSERT_EQ(frame_->links.size(), 2u);
  EXPECT_EQ(frame_->links[1].pCodeTable, CCodeTableMan::GetCodeRecord(Code(0).c_str(), 1));
}

TEST_F(ResultCommandsTest, Type2SoundsOncePerLoopAndOnlyAnExistingWaveFile) {
  // A directory with a wave file's name: the path exists and the ending fits, yet it must not be
  // played.
  fs::create_directories(temp_ + "/Data/dir.wav");
  WriteWave(temp_ + "/Data/Alert.wav");
  WriteWave(temp_ + "/Data/notes.wave.txt");  // a good wave under another name
  struct Case {
    std::string path;
    int plays;
  };
  const Case cases[] = {
      {temp_ + "/Data/Alert.wav", 2},
      {temp_ + "/Data/missing.wav", 0},
      {temp_ + "/Data/dir.wav", 0},
      {temp_ + "/Data/notes.wave.txt", 0},
  };
  for (const Case& c : cases) {
    platform::ManualClock clock;
    int plays = 0;
    platform::SoundOutput out;
    // Counts the call and reports success through the comma operator; no real sound device is
    // used.
    out.play = [&plays](const platform::WaveSound&, bool) { return ++plays, true; };
    out.stop = [] {};
    out.playing = [] { return false; };
    platform::SetSoundOutput(out);
    grid_->SetCodeList(Codes(3), TRUE, "");
    grid_->GotoRow(0);
    StartRotation(2, c.path.c_str());
    // The start moves from row 0 to row 1, then the six intervals give rows 2, 0, 1, 2, 0, 1. Row
    // 0 is reached again at the second and fifth, hence two plays for the good file.
    for (int i = 0; i < 6; ++i) {  // two loops
      clock.AdvanceMs(2000);
      Pump();
    }
    EXPECT_EQ(plays, c.plays) << c.path;
    EXPECT_TRUE(grid_->IsAutoRotating()) << "type 2 goes on";
    // Type 2 does not end by itself, so the rotation is stopped before this case's clock and
    // counter go out of scope.
    grid_->SetAutoRotating(FALSE);
    grid_->StopAutoRotate();
  }
}

TEST_F(ResultCommandsTest, AClickAnArrowKeyOrATitleClickStopsTheRotationAndEmptyGridsDoNotStart) {
  grid_->SetCodeList(Codes(3), TRUE, "");
  CWnd* hwndGrid = grid_;
  MSG up{hwndGrid->GetSafeHwnd(), WM_KEYUP, VK_DOWN, 0, 0, {}};
  const std::function<void()> actions[] = {
      [&] { grid_->OnLClicked(0, 1, 0, nullptr, nullptr, 0); },
      [&] { grid_->PreTranslateMessage(&up); },
      [&] { grid_->OnTH_LClicked(1, -1, 1, nullptr, nullptr, 0); },
  };
  // Each action ends the rotation, so it is started anew for the next one. Nothing is pumped: the
  // stop must reach the host within the action's own call.
  for (size_t i = 0; i < std::size(actions); ++i) {
    host_->commands.clear();
    StartRotation(0);
    actions[i]();
    EXPECT_EQ(host_->commands, std::vector<WPARAM>{ID_RESULT_STOP_ROTATE}) << "action " << i;
    EXPECT_FALSE(grid_->IsAutoRotating());
  }
  // The click told the owner screen the symbol.
  ASSERT_EQ(screen_->clicked.size(), 1u);
  // The click was on row 1, which holds Code(1). The key and the title click stop the rotation
  // too, but add no entry here.
  EXPECT_EQ(screen_->clicked[0], reinterpret_cast<WPARAM>(CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1)));

  grid_->SetCodeList(CString(), TRUE, "");
  host_->commands.clear();
  StartRotation(0);
  EXPECT_EQ(host_->commands, std::vector<WPARAM>{ID_RESULT_STOP_ROTATE}) << "no rows: no rotation";
}

TEST_F(ResultCommandsTest, ArrowKeysWrapRoundTheRows) {
  grid_->SetCodeList(Codes(4), TRUE, "");
  // Hands the key to PreTranslateMessage directly, as a message loop would do before dispatching;
  // a result of TRUE means the message is used up.
  auto key = [this](UINT message, WPARAM vk) {
    MSG m{grid_->GetSafeHwnd(), message, vk, 0, 0, {}};
    return grid_->PreTranslateMessage(&m);
  };
  grid_->GotoRow(3);
  EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN)) << "key-down is swallowed";
  EXPECT_EQ(Row(), 3);
  // The move happens on key-up: with four rows, down from row 3 wraps to 0, and up from 0 wraps
  // back to 3.
  EXPECT_TRUE(key(WM_KEYUP, VK_DOWN));
  EXPECT_EQ(Row(), 0);
  EXPECT_EQ(grid_->GetLinkRow(), 0);
  key(WM_KEYUP, VK_UP);
  EXPECT_EQ(Row(), 3);
  key(WM_KEYUP, VK_UP);
  EXPECT_EQ(Row(), 2);
}

TEST_F(ResultCommandsTest, TheMenuGreysExportOnAnEmptyGridAndForwardsScreenCommands) {
  std::vector<std::pair<UINT, UINT>> seen;  // (id, state) of the entries shown
  // Looks at the menu and answers 0, nothing chosen, so no command follows from it.
  grid_->onMenu = [&seen](CMenu* popup) {
    seen.clear();
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
      const UINT id = popup->GetMenuItemID(i);
      seen.emplace_back(id, popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
    }
    return 0u;
  };
  grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
  // The whole list is compared, so an additional entry would fail the test as well as a wrong
  // state.
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, UINT>>{{TIV_ID_GRID_SEND_EXCEL, MF_GRAYED}}));
  grid_->SetCodeList(Codes(3), TRUE, "");
  grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, UINT>>{{TIV_ID_GRID_SEND_EXCEL, 0u}}));

  // Both ends of the forwarded range, 40000 and 40020, and the number just outside each end.
  for (UINT id : {40000u, 40020u, 39999u, 40021u}) {
    frame_->forwarded.clear();
    grid_->onMenu = [id](CMenu*) { return id; };
    grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
    const bool forwarded = id >= 40000 && id <= 40020;
    ASSERT_EQ(frame_->forwarded.size(), forwarded ? 1u : 0u) << id;
    if (forwarded) {
      EXPECT_EQ(frame_->forwarded[0], std::make_pair(WPARAM{id}, reinterpret_cast<LPARAM>(grid_)));
    }
  }
  // The item-setting entry asks the host directly.
  grid_->SetNotifyWnd(host_);
  grid_->onMenu = [](CMenu*) { return UINT{ID_RESULT_ITEM_SETTING}; };
  grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
  EXPECT_EQ(host_->plain, std::vector<UINT>{ID_RESULT_HOST_ITEM_DIALOG});
  EXPECT_TRUE(host_->commands.empty());
  // The progress window's stop goes on to the host, without its arguments.
  EXPECT_EQ(grid_->SendMessage(WM_TIV_PROGRESS_CANCEL, 5, 6), 0);
  EXPECT_EQ(host_->cancels, 1);

  // The rotation dialog's OK takes the stored setting; its cancel leaves the grid's.
  std::ofstream(temp_ + "/SysFiles/User/JongmokSearch.cfg", std::ios::app) << "[STAutoRotate]\nTime=7\nType=2\n";
  grid_->onMenu = [](CMenu*) { return UINT{ID_RESULT_ROTATE_SETTING}; };
  grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
  // The dialog was answered with cancel, so the 7 just written to the file is not taken over and
  // the grid keeps its 5 seconds.
  EXPECT_EQ(grid_->GetRotateSetting().Time, 5);
  grid_->rotateOk = TRUE;
  grid_->OnRClicked(0, 0, 1, nullptr, nullptr, 0);
  EXPECT_EQ(grid_->GetRotateSetting().Time, 7);
  EXPECT_EQ(grid_->GetRotateSetting().Type, 2);
}

TEST_F(ResultCommandsTest, LinksOpenTheScreensOfTheLinkFile) {
  fs::create_directories(temp_ + "/map");
  // The quote and chart commands end at the screens listed under [0], the order commands at those
  // under [1013].
  std::ofstream(temp_ + "/map/screenLink.ini") << "[0]\r\n9003=5101\r\n9004=6001\r\n[1013]\r\n7=2001\r\n11=2005\r\n";
  grid_->SetCodeList(Codes(2), TRUE, "");
  grid_->GotoRow(1);
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1);
  // The loop below changes the shared record in the code tables, so its kind is kept and put back
  // at the end.
  const char savedKind = pCode->cInstKind;

  grid_->SendMessage(WM_COMMAND, ID_RESULT_QUOTE_SCREEN, 0);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_CHART_SCREEN, 0);
  ASSERT_EQ(frame_->opened.size(), 2u);
  EXPECT_EQ(frame_->opened[0].screen, 5101u);
  EXPECT_EQ(frame_->opened[1].screen, 6001u);
  EXPECT_EQ(frame_->opened[0].kind, 2001);
  EXPECT_EQ(frame_->opened[0].record.nKind, 2);
  EXPECT_EQ(frame_->opened[0].record.nContents, 1);
  EXPECT_EQ(std::string(frame_->opened[0].record.szExchange, 4), "SHFE");
  EXPECT_EQ(frame_->opened[0].record.pCodeTable, pCode);

  // With a host the order link goes through the link file by category.
  grid_->SetNotifyWnd(host_);
  struct Case {
    char kind;
    UINT command;
    UINT screen;  // 0: nothing opens
    char side;
  };
  // Kinds '1' and 'L' lead to 2001, the entry under 7, and '4' and 'S' to 2005, the entry under
  // 11. Kind '3' opens nothing, so its side is not compared.
  const Case cases[] = {{'1', ID_RESULT_ORDER_BUY, 2001, '2'}, {'L', ID_RESULT_ORDER_SELL, 2001, '1'},
                        {'4', ID_RESULT_NEW_ORDER, 2005, '2'}, {'S', ID_RESULT_ORDER_SELL, 2005, '1'},
                        {'3', ID_RESULT_ORDER_BUY, 0, '2'}};
  for (const Case& c : cases) {
    frame_->opened.clear();
    pCode->cInstKind = c.kind;
    grid_->SendMessage(WM_COMMAND, c.command, 0);
    ASSERT_EQ(frame_->opened.size(), c.screen ? 1u : 0u) << c.kind;
    if (!c.screen) continue;
    EXPECT_EQ(frame_->opened[0].screen, c.screen) << c.kind;
    // The side is read at its byte offset in the record: '2' for a buy or new order, '1' for a
    // sell.
    EXPECT_EQ(reinterpret_cast<const char*>(&frame_->opened[0].record)[110], c.side) << c.kind;
    EXPECT_EQ(frame_->opened[0].record.nContents, 1);
  }
  // Without a host and fixed items the owner screen is started with the symbol.
  grid_->SetNotifyWnd(nullptr);
  frame_->opened.clear();
  grid_->SendMessage(WM_COMMAND, ID_RESULT_ORDER_SELL, 0);
  EXPECT_TRUE(frame_->opened.empty());
  ASSERT_EQ(screen_->started.size(), 1u);
  // The owner screen's record carries 3 here, where a screen opened through the link file gets 1.
  EXPECT_EQ(screen_->started[0].nContents, 3);
  EXPECT_EQ(reinterpret_cast<const char*>(&screen_->started[0])[110], '1');
  EXPECT_EQ(std::string(screen_->started[0].szExchange, 4), "SHFE");
  // Fixed-item mode links through the file as a host does.
  grid_->SetFixedItemMode();
  pCode->cInstKind = '6';
  grid_->SendMessage(WM_COMMAND, ID_RESULT_ORDER_BUY, 0);
  ASSERT_EQ(frame_->opened.size(), 1u);
  EXPECT_EQ(frame_->opened[0].screen, 2005u);
  // Still the one start from before: in fixed-item mode the owner screen is passed over, although
  // there is no host.
  EXPECT_EQ(screen_->started.size(), 1u);
  pCode->cInstKind = savedKind;
}

// Gives an empty string when the file cannot be opened, so a caller that compares contents first
// checks that there are some.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ResultCommandsTest, WatchListEditsSaveTheGroupAndRefuseADuplicate) {
  CPtrArray rows;
  for (int i = 0; i < 3; ++i) rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(Code(i).c_str(), 1)});
  ASSERT_EQ(CInterestCodeMan::AddNewGroup("grp", &rows, 1), 1);
  const std::string file = temp_ + "/Data/InterestGroup/grp.gup";
  const std::string before = ReadAll(file);
  ASSERT_FALSE(before.empty());
  // Asks the group store afresh on each call, so it shows what was saved and not what the grid
  // displays.
  auto groupCodes = [] {
    CPtrArray codes;
    CInterestCodeMan::GetGroupInfoOnlyCodetable(&codes, "grp", 1);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
      out.push_back(FieldText(static_cast<CODE_TABLE*>(codes[i])->szCode, 31, FieldTrim::TrailingSpaces).Trim().GetString());
    return out;
  };
  grid_->SetCodeList(Codes(3), TRUE, "grp");

  // A symbol already there: the message, and the file untouched.
  grid_->chosen = CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_ADD_ITEM, 0);
  EXPECT_STREQ(screen_->GetStatusBarText().GetString(), "所要添加的商品已存在，无法重复添加.");
  // Compared byte by byte: even a rewrite with the same symbols in another form would be noticed.
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_TRUE(frame_->savedGroups.empty());

  grid_->chosen = CCodeTableMan::GetCodeRecord(Code(7).c_str(), 1);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_ADD_ITEM, 0);
  EXPECT_EQ(groupCodes(), (std::vector<std::string>{Code(0), Code(1), Code(2), Code(7)}));
  EXPECT_EQ(frame_->savedGroups, std::vector<std::string>{"grp"});
  EXPECT_EQ(grid_->GetNumberRows(), 3) << "the save does not change the rows";

  // A delete with a group saves the group without the current row.
  grid_->GotoRow(1);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_DELETE_ITEM, 0);
  // The delete saves the grid's own rows without the current one. Code(7) was added to the stored
  // group but never became a row, so it is gone as well as Code(1).
  EXPECT_EQ(groupCodes(), (std::vector<std::string>{Code(0), Code(2)}));
  EXPECT_EQ(frame_->savedGroups.size(), 2u);
  EXPECT_EQ(grid_->GetNumberRows(), 3);

  // Without a group the selected rows leave the grid and the window is asked again.
  grid_->SetCodeList(Codes(5), TRUE, "");
  grid_->GotoRow(1);
  // Leaves just the request that follows the delete to be counted.
  frame_->requests.clear();
  grid_->SendMessage(WM_COMMAND, ID_RESULT_DELETE_ITEM, 0);
  ASSERT_EQ(grid_->GetNumberRows(), 4);
  CString name;
  grid_->QuickGetText(0, 1, &name);
  // Code(1) has left row 1 and the rows below moved up, so Code(2) now stands there.
  EXPECT_STREQ(name.GetString(), Code(2).c_str());
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].codes.size(), 4u);
  EXPECT_EQ(frame_->savedGroups.size(), 2u);

  grid_->SendMessage(WM_COMMAND, ID_RESULT_EDIT_GROUP, 0);
  EXPECT_EQ(grid_->managerRuns, 1);

  // A disk that refuses the writes: the add and the delete are told as not saved, the stored
  // group stays and no screen hears of a change.
  grid_->SetCodeList(Codes(2), TRUE, "grp");
  const std::string stored = ReadAll(file);
  // Reads go through and other file calls fail with ENOSPC, so the grid can still load the group
  // but cannot store a change.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRead ? 0 : ENOSPC; });
  grid_->chosen = CCodeTableMan::GetCodeRecord(Code(8).c_str(), 1);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_ADD_ITEM, 0);
  grid_->GotoRow(0);
  grid_->SendMessage(WM_COMMAND, ID_RESULT_DELETE_ITEM, 0);
  // Removed before the checks, so that later file work is not refused.
  platform::SetFileFaultHook(nullptr);
  const std::string notSaved = "自选组[grp]的变更未能保存(磁盘已满或无法写入).";
  // One box for each refused edit and none from the steps before: the duplicate symbol was told in
  // the status bar instead.
  EXPECT_EQ(frame_->shown, (std::vector<std::string>{notSaved, notSaved}));
  EXPECT_EQ(ReadAll(file), stored);
  EXPECT_EQ(groupCodes(), (std::vector<std::string>{Code(0), Code(2)}));
  EXPECT_EQ(frame_->savedGroups.size(), 2u);
}

}  // namespace resultgridtest
