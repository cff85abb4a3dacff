// The main frame in the test's process: its window class, the notices of the terminal and
// the engine, its title, and the layout it records at close.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/editorlink.h"
#include "autoengine/enginetesting.h"
#include "frame/mainframe.h"
#include "panes/errorlogpane.h"
#include "panes/outputpane.h"
#include "panes/resultpane.h"
#include "platform/testing/capture.h"
#include "platform/faults.h"
#include "platform/testing/display.h"
#include "platform/winmodule.h"
#include "platform/winprocess.h"
#include "support.h"

namespace frame_test {

using autostudio::CMainFrame;
using studio_test::Boxes;
using studio_test::StudioTest;
using studio_test::WriteBytes;

// SetUp stops short of creating the frame, so a test can first put its own files in place and then
// call Create with the parent class it needs. A test that closes the frame must set frame_ to
// null.
class MainFrameTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    globals.strEditorClass = ("StudioFrameTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
  }
  void TearDown() override {
    // After WM_CLOSE the frame object has deleted itself, and even asking it for its handle would
    // read freed memory. That is why the tests null the pointer right after closing.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    autostudio::SetLayoutStore(nullptr);
    StudioTest::TearDown();
  }
  // The settings of the link, then the frame.
  CMainFrame* Create(const std::string& parentClass) {
    // Rewrites the link settings on each call. An empty parent class means no terminal is asked
    // for accounts; a named one makes the frame look for that window as it starts.
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=" + parentClass +
                                           "\r\nParentName=TivTrader\r\nReqAccount=2001\r\n");
    frame_ = new CMainFrame;
    if (!frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
      // A frame whose creation fails is already gone, so the pointer is dropped. The boxes shown
      // are reported as failures because they carry the reason for the refusal.
      frame_ = nullptr;
      for (const std::string& box : Boxes::Shown()) ADD_FAILURE() << box;
    }
    return frame_;
  }
  // The size is given apart from the data so that a test can send a short or empty block.
  // SendMessage returns only when the frame is done, so the data need live no longer than the
  // call.
  LRESULT Send(ULONG_PTR code, const void* data, size_t size) {
    COPYDATASTRUCT cds{code, static_cast<DWORD>(size), const_cast<void*>(data)};
    return frame_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  CString Title() {
    CString title;
    frame_->GetWindowText(title);
    return title;
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, UnderTheEditorClassItTakesTheNoticesOfTheTerminalAndTheEngine) {
  ASSERT_NE(Create(""), nullptr);
  EXPECT_EQ(::FindWindowA(autostudio::Globals().strEditorClass, nullptr), frame_->GetSafeHwnd());
  EXPECT_TRUE(Boxes::Shown().empty()) << "no ParentClass: no request, no box";
  EXPECT_GT(frame_->GetObjectInfo().GetObjectCount(), 0);

  // The block is a four-character count, "0001", followed by one record of 1024 bytes. The account
  // number stands 256 bytes into the record, so it is written at offset 260 of the block.
  std::string accounts = "0001" + std::string(1024, '\0');
  std::memcpy(&accounts[4 + 256], "1001", 4);
  EXPECT_EQ(Send(2001, accounts.data(), accounts.size()), TRUE);
  EXPECT_EQ(frame_->GetAccountList().GetAccountNumber(0), "1001");

  SCRIPT_PRINT_RECORD print{};
  // The builder returns how many bytes of the record are in use, and only those are sent, not the
  // whole structure.
  const int printed = autoengine::BuildPrintRecord(print, "Avg", "hello", 5);
  EXPECT_EQ(Send(2003, &print, static_cast<size_t>(printed)), TRUE);
  SCRIPT_MESSAGE_RECORD message{};
  autoengine::BuildMessageRecord(message, "Avg", "line 3: bad", kScriptMessageError, 3, 4);
  EXPECT_EQ(Send(2004, &message, sizeof message), TRUE);
  EXPECT_EQ(Send(2004, &message, sizeof message - 1), TRUE) << "a short record is taken and dropped";
  EXPECT_EQ(Send(2008, "items", 5), TRUE) << "a damaged item list is taken and named";
  // The size of 14 is the path without its closing zero, so the frame has to go by the size of the
  // block and not look for an end mark.
  EXPECT_EQ(Send(2007, "/p/result.qsdb", 14), TRUE) << "a path of no result file is taken and ignored";
  EXPECT_EQ(Send(2000, "item", 4), TRUE);
  platform::test::PumpMessages();
  auto* output = frame_->GetOutputPane();
  auto* errors = frame_->GetErrorLogPane();
  // Six notices after the account list leave three records: the print, the error and the damaged
  // item list. The short error record, the path and the item add nothing here, though all were
  // answered with TRUE.
  ASSERT_EQ(output->GetRecords().size(), 3u);
  EXPECT_EQ(output->GetRecords()[0]->strText, "hello");
  EXPECT_EQ(output->GetRecords()[0]->strStrategy, "Avg");
  EXPECT_EQ(output->GetRecords()[1]->strText, "Avg(行号 3): line 3: bad") << "the error's whole text";
  EXPECT_EQ(output->GetRecords()[1]->strStrategy, "Avg");
  EXPECT_EQ(output->GetRecords()[2]->strStrategy, "") << "the damaged item list";
  ASSERT_EQ(errors->GetErrorCount(), 1);
  EXPECT_EQ(std::string(errors->GetError(0).szText), "line 3: bad");
  EXPECT_EQ(frame_->GetResultPane()->GetTabCount(), 0);
  EXPECT_EQ(Send(2006, nullptr, 0), TRUE);
  EXPECT_TRUE(output->GetRecords().empty()) << "2006 clears the output";
  const auto& notices = frame_->GetPaneNotices();
  EXPECT_EQ(notices.itemRecords, (std::vector<std::string>{"item"}));
  // Without a block there is nothing to read; the frame has to check the pointer before it looks
  // at the code.
  EXPECT_EQ(frame_->SendMessage(WM_COPYDATA, 0, 0), 0) << "no block: 0";
  // The output pane comes forward on new output when its option (403) is on; the error
  // log's option (406) is on from the start.
  frame_->SendMessage(WM_COMMAND, 118);
  EXPECT_EQ(Send(2003, &print, static_cast<size_t>(printed)), TRUE);
  EXPECT_FALSE(frame_->GetDockingPaneManager().FindPane(116)->IsSelected());
  // The command switches the option over. Pane 118 was selected just before, so 116 can be in
  // front afterwards only because the new print brought it there.
  output->SendMessage(WM_COMMAND, 403);
  EXPECT_TRUE(output->ComesForward());
  EXPECT_EQ(Send(2003, &print, static_cast<size_t>(printed)), TRUE);
  EXPECT_TRUE(frame_->GetDockingPaneManager().FindPane(116)->IsSelected());
  // Another window in front: the error brings the frame forward.
  frame_->ShowWindow(SW_SHOW);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  other.SetForegroundWindow();
  // A precondition for the checks below: if the other window were not in front, finding the frame
  // in front later would prove nothing.
  ASSERT_EQ(::GetForegroundWindow(), other.GetSafeHwnd());
  EXPECT_EQ(Send(2004, &message, sizeof message), TRUE);
  EXPECT_TRUE(frame_->GetDockingPaneManager().FindPane(117)->IsSelected());
  EXPECT_EQ(::GetForegroundWindow(), frame_->GetSafeHwnd());
  // With 406 off it stays behind.
  errors->SendMessage(WM_COMMAND, 406);
  // The error before has left 117 selected, so 118 is put in front again. Otherwise the check that
  // 117 stays behind would fail for the wrong reason.
  frame_->SendMessage(WM_COMMAND, 118);
  other.SetForegroundWindow();
  EXPECT_EQ(Send(2004, &message, sizeof message), TRUE);
  EXPECT_FALSE(frame_->GetDockingPaneManager().FindPane(117)->IsSelected());
  EXPECT_EQ(::GetForegroundWindow(), other.GetSafeHwnd());
  other.DestroyWindow();
  // A strategy file added by the studio's own panes.
  const char path[] = "/p/Spot/Avg.qssx";
  // The message carries a pointer to the local text, so it has to be sent and not posted: the text
  // must still exist when the frame reads it.
  frame_->SendMessage(2024, reinterpret_cast<WPARAM>(path), 0);
  EXPECT_EQ(notices.addedStrategies, (std::vector<CString>{path}));
}

TEST_F(MainFrameTest, ANoticeFromAForeignProgramIsDropped) {
  ASSERT_NE(Create(""), nullptr);
  std::string accounts = "0001" + std::string(1024, '\0');
  // The same notice sent from this process is taken first. The list then holds one account, and a
  // dropped notice can be told from a list that was empty all along.
  EXPECT_EQ(Send(2001, accounts.data(), accounts.size()), TRUE);
  // The terminal's probe, a program not of the system, sends 2001 without data.
  std::string command = "\"" + std::string(TERMINAL_COPYDATA_PROBE) + "\" " +
                        std::to_string(reinterpret_cast<uintptr_t>(frame_->GetSafeHwnd())) + " StudioProbe" +
                        std::to_string(getpid());
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The command line is passed through data() because CreateProcess takes a writable buffer, not a
  // constant string.
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ::CloseHandle(pi.hThread);
  // The frame answers on this thread while the probe waits.
  for (int i = 0; i < 2000 && ::WaitForSingleObject(pi.hProcess, 5) != WAIT_OBJECT_0; ++i)
    platform::test::PumpMessages();
  // The wait above lasts about ten seconds at most, 2000 rounds of 5 ms. A probe still running
  // then gives a code other than 2, and if no code can be read the 99 stays, so both end in a
  // failure.
  DWORD code = 99;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 2u) << "the probe reached the frame and got no list: " << command;
  EXPECT_EQ(frame_->GetAccountList().GetCount(), 1) << "the list stays";
}

TEST_F(MainFrameTest, NinePanesInTheirGroupsSidesAndSelections) {
  ASSERT_NE(Create(""), nullptr);
  CXTPDockingPaneManager& panes = frame_->GetDockingPaneManager();
  EXPECT_EQ(panes.GetPaneCount(), 9);
  struct Case {
    UINT id;
    XTPDockingPaneDirection side;
    // The group is listed in the order of its tabs, and the comparison keeps that order: 109 comes
    // before 108 whichever of the two is asked.
    std::vector<UINT> group;
    bool selected;
  };
  // Six panes stand for all nine, since 117, 118 and 119 appear as members of the bottom group.
  // Each group has exactly one selected pane, here 107, 109, 110 and 116.
  const Case cases[] = {
      {107, xtpPaneDockLeft, {107}, true},
      {109, xtpPaneDockRight, {109, 108}, true},
      {108, xtpPaneDockRight, {109, 108}, false},
      {110, xtpPaneDockRight, {110}, true},
      {116, xtpPaneDockBottom, {116, 117, 118, 119, 121}, true},
      {121, xtpPaneDockBottom, {116, 117, 118, 119, 121}, false},
  };
  for (const Case& c : cases) {
    CXTPDockingPane* pane = panes.FindPane(c.id);
    ASSERT_NE(pane, nullptr) << c.id;
    EXPECT_EQ(pane->GetDirection(), c.side) << c.id;
    std::vector<UINT> group;
    for (CXTPDockingPane* member : pane->GetGroupPanes()) group.push_back(member->GetID());
    EXPECT_EQ(group, c.group) << c.id;
    EXPECT_EQ(pane->IsSelected() != FALSE, c.selected) << c.id;
    EXPECT_NE(pane->GetChild(), nullptr) << c.id << " has its window";
  }
  // The menu bar with the menu's pop-ups, and the two tool bars.
  CXTPCommandBars* bars = frame_->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  std::vector<std::string> menus;
  CXTPControls* controls = bars->GetMenuBar()->GetControls();
  // A hidden menu is listed with a mark instead of being left out, so the comparison shows both a
  // missing menu and one that is there but not visible.
  for (int i = 0; i < controls->GetCount(); ++i)
    menus.push_back(std::string(controls->GetAt(i)->GetCaption()) + (controls->GetAt(i)->IsVisible() ? "" : "(hidden)"));
  EXPECT_EQ(menus, (std::vector<std::string>{"文件(&F)", "视图(&V)", "帮助(&H)"}));

  EXPECT_NE(bars->GetToolBar(150), nullptr);
  EXPECT_NE(bars->GetToolBar(165), nullptr);
  CString title = panes.FindPane(117)->GetTitle();
  EXPECT_EQ(title, "错误报告");
  // 110 lies below 109 on the right side.
  CXTPDockingPaneSide* right = panes.GetSide(xtpPaneDockRight);
  // The right side has two groups, one above the other: 109 with 108 as tabs, and 110 alone below
  // them.
  ASSERT_EQ(right->Groups().size(), 2u);
  EXPECT_EQ(right->Groups()[1]->panes[0]->GetID(), 110u);
  // 120 and 122 have no window of their own: an empty pane docked right.
  frame_->SendMessage(WM_COMMAND, 120);
  // The pane is made by its command. It was not among the nine counted at the start.
  ASSERT_NE(panes.FindPane(120), nullptr);
  EXPECT_EQ(panes.FindPane(120)->GetDirection(), xtpPaneDockRight);
  EXPECT_NE(panes.FindPane(120)->GetChild(), nullptr);
  // A picture of the frame with its menu and panes.
  frame_->MoveWindow(0, 0, 1024, 700);
  frame_->ShowWindow(SW_SHOW);
  frame_->UpdateWindow();
  platform::test::PumpMessages();
  const auto pictures = runFolder_ / "screenshots" / "autostudio";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (pictures / "studio-main.png").string()));
  // A command of a pane in a group selects it.
  frame_->SendMessage(WM_COMMAND, 121);
  EXPECT_TRUE(panes.FindPane(121)->IsSelected());
  EXPECT_FALSE(panes.FindPane(116)->IsSelected());
}

TEST_F(MainFrameTest, ThePaneLayoutIsStoredAtCloseAndRestoredAtTheNextStart) {
  ASSERT_NE(Create(""), nullptr);
  CXTPDockingPaneManager& panes = frame_->GetDockingPaneManager();
  // 110 becomes a tab beside 107. That moves it from the right side to the left and leaves the
  // right with one group, which the last check of this test looks for after the restart.
  panes.AttachPane(panes.FindPane(110), panes.FindPane(107));
  panes.GetSide(xtpPaneDockLeft)->SetSize(260);
  frame_->SendMessage(WM_COMMAND, 117);
  frame_->SendMessage(WM_CLOSE);
  frame_ = nullptr;
  auto store = std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config");
  ASSERT_TRUE(store->LoadFromFile(Path("Spot/autostudio.layout").string().c_str()));
  // The store has to be set before the next frame is created, because the frame takes its layout
  // from it while it starts.
  autostudio::SetLayoutStore(std::move(store));
  ASSERT_NE(Create(""), nullptr);
  CXTPDockingPaneManager& again = frame_->GetDockingPaneManager();
  std::vector<UINT> left;
  for (CXTPDockingPane* member : again.FindPane(107)->GetGroupPanes()) left.push_back(member->GetID());
  EXPECT_EQ(left, (std::vector<UINT>{107, 110}));
  EXPECT_EQ(again.GetSide(xtpPaneDockLeft)->GetSize(), 260);
  // A new layout selects 116 in this group, so 117 in front can only come from the stored file.
  EXPECT_TRUE(again.FindPane(117)->IsSelected());
  EXPECT_EQ(again.GetSide(xtpPaneDockRight)->Groups().size(), 1u);
}

TEST_F(MainFrameTest, TheTitleSaysWhetherTheTerminalRuns) {
  ASSERT_NE(Create(""), nullptr);
  EXPECT_EQ(Title(), "TivSpot Studio");
  frame_->DestroyWindow();

  // With the process id in it, the class name belongs to no other window, so the terminal is
  // missing until the test creates one.
  const std::string cls = "StudioFrameTerminal" + std::to_string(getpid());
  ASSERT_NE(Create(cls), nullptr);
  EXPECT_EQ(Title(), "TivSpot Studio - TivTrader - 无法找到主程序.");
  ASSERT_EQ(Boxes::Shown().size(), 1u) << "ReqAccount without a terminal: 60031 once";
  // The terminal's window appears: the title timer drops the suffix.
  WNDCLASS wc{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.lpszClassName = cls.c_str();
  ::RegisterClass(&wc);
  HWND terminal = ::CreateWindow(cls.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The timer message is sent directly with the timer's id, so the test does not wait for the
  // clock. Each tick looks for the terminal anew, which is why the suffix can go and come back.
  frame_->SendMessage(WM_TIMER, 10000, 0);
  EXPECT_EQ(Title(), "TivSpot Studio - TivTrader");
  ::DestroyWindow(terminal);
  frame_->SendMessage(WM_TIMER, 10000, 0);
  EXPECT_EQ(Title(), "TivSpot Studio - TivTrader - 无法找到主程序.");
}

TEST_F(MainFrameTest, ClosingRecordsThePlacementAndNoStrategies) {
  ASSERT_NE(Create(""), nullptr);
  frame_->MoveWindow(10, 20, 600, 400);
  // Old content that is no valid layout. The file can be loaded below only if closing the frame
  // has replaced it.
  WriteBytes(Path("Spot/autostudio.layout"), "old");
  frame_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(::IsWindow(::FindWindowA(autostudio::Globals().strEditorClass, nullptr)));
  frame_ = nullptr;
  CXTPPropExchangeXMLNode stored(TRUE, nullptr, "Config");
  ASSERT_TRUE(stored.LoadFromFile(Path("Spot/autostudio.layout").string().c_str()));
  WINDOWPLACEMENT placement{};
  // The placement is filled in even though the function returns false, so the return value must
  // not be read as a sign that nothing was stored. The right edge is the left one plus the width,
  // 10 + 600 = 610.
  EXPECT_FALSE(autostudio::ReadMainPlacement(&stored, placement)) << "First is 0 after a close";
  EXPECT_EQ(placement.rcNormalPosition.left, 10);
  EXPECT_EQ(placement.rcNormalPosition.right, 610);
  CXTPPropExchangeSection open(stored.GetSection("OpenChilds"));
  // Both variables start with values the file should not hold. A missing entry would leave -1 and
  // "x", so 0 and the empty text prove that the entries were written.
  int childs = -1;
  CString selected = "x";
  PX_Int(&open, "Childs", childs, -1);
  PX_String(&open, "SelChild", selected, "x");
  EXPECT_EQ(childs, 0);
  EXPECT_EQ(selected, "");
  // The mark of an unsaved strategy and the blanks around it are cut from the caption, which
  // leaves the bare name.
  EXPECT_EQ(CMainFrame::StrategyNameOfCaption("Avg *  "), "Avg");
}

TEST_F(MainFrameTest, ADamagedUserModuleFileIsNamedAndLeftAsItIs) {
  WriteBytes(Path("Spot/UserModule.qum"), "damaged");
  // Boxes from before are cleared, so the last box found below belongs to this start.
  Boxes::Shown().clear();
  frame_ = new CMainFrame;
  EXPECT_FALSE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) << "the frame refuses creation";
  frame_ = nullptr;
  ASSERT_FALSE(Boxes::Shown().empty());
  const std::string& box = Boxes::Shown().back();
  EXPECT_NE(box.find("UserModule.qum"), std::string::npos) << box;
  EXPECT_NE(box.find("用户定义模块文件未作改动."), std::string::npos) << box;
  // The user's file must come through a refused start byte for byte; a default written over it
  // would destroy what could still be rescued.
  EXPECT_EQ(studio_test::ReadBytes(Path("Spot/UserModule.qum")), "damaged");
}

TEST_F(MainFrameTest, ADamagedOptionTableIsRefusedByNameAndTheStudioStarts) {
  // The table claims two billion entries and has one. The count has to be checked before anything
  // is sized by it, and the one readable entry is not taken either: the table stays empty.
  WriteBytes(Path("Spot/OptionGoods.tbl"), "[Option]\r\nCount=2000000000\r\nCode0=au;黄金期权;au\r\n");
  // Written here and not through Create, which would overwrite the settings and lose the name of
  // the option table.
  WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nOptionTable=OptionGoods.tbl\r\n");
  frame_ = new CMainFrame;
  ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
  platform::test::PumpMessages();
  EXPECT_EQ(frame_->GetOptionTable().GetCount(), 0);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_NE(Boxes::Shown()[0].find("OptionGoods.tbl"), std::string::npos) << Boxes::Shown()[0];
  EXPECT_NE(Boxes::Shown()[0].find("已损坏"), std::string::npos) << Boxes::Shown()[0];
  const auto& records = frame_->GetOutputPane()->GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::string(records[0]->strText), Boxes::Shown()[0]) << "the output pane keeps it";
}

TEST_F(MainFrameTest, TheScriptBarHasTheEventDropDownAndTheBarsTheirImagesAndTips) {
  ASSERT_NE(Create(""), nullptr);
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* script = bars->GetToolBar(165);
  ASSERT_NE(script, nullptr);
  CXTPControl* events = script->GetControls()->FindControl(319);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->GetType(), xtpControlSplitButtonPopup) << "created through the frame's answer to 10334";
  EXPECT_EQ(events->GetTooltip(), "事件函数");
  EXPECT_EQ(events->GetDescription(), "在脚本中插入对象的事件函数");
  // 10334 and 10331 as the frame answers them for other bars and commands.
  XTP_CONTROL_CREATE create{bars->GetToolBar(150), 319, xtpControlButton, nullptr};
  EXPECT_EQ(frame_->SendMessage(XTPWM_CONTROL_CREATE, 0, reinterpret_cast<LPARAM>(&create)), FALSE);
  create = {script, 107, xtpControlButton, nullptr};
  EXPECT_EQ(frame_->SendMessage(XTPWM_CONTROL_CREATE, 0, reinterpret_cast<LPARAM>(&create)), FALSE);
  EXPECT_EQ(frame_->SendMessage(XTPWM_COMMANDBARS_CONTROLS, reinterpret_cast<WPARAM>(script), 0),
            reinterpret_cast<LRESULT>(script->GetControls()));
  EXPECT_EQ(frame_->SendMessage(XTPWM_CONTROL_NOTIFY, 319, 0), 0) << "no notice: nothing";
  // The drop-down part without a strategy window opens nothing and answers 0.
  script->RecalcLayout();
  // The rectangle is known only after the layout has been worked out, and an empty one would send
  // the clicks below to no control.
  const CRect rect = events->GetRect();
  ASSERT_FALSE(rect.IsRectEmpty());
  // Three pixels in from the right edge lies in the arrow part of the split button. A press
  // further left would be the button itself.
  script->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.right - 3, rect.CenterPoint().y));
  script->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.right - 3, rect.CenterPoint().y));
  // Images of resource 153 at 24 by 24, the menu's commands among them.
  EXPECT_EQ(bars->GetIconSize(), CSize(24, 24));
  for (UINT id : {57600u, 57601u, 57664u, 107u, 109u, 116u, 117u, 319u}) {
    CXTPImageManagerIcon* icon = bars->GetImageManager()->GetImage(id, 24);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(icon->GetWidth(), 24) << id;
  }
  CXTPToolTipContext* tips = bars->GetToolTipContext();
  EXPECT_EQ(tips->GetStyle(), 4);
  EXPECT_TRUE(tips->IsShowTitleAndDescription());
  EXPECT_TRUE(tips->IsShowImage());
  // The mouse over the drop-down shows its tip: title and description.
  frame_->ShowWindow(SW_SHOW);
  script->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 3, rect.CenterPoint().y));
  EXPECT_EQ(tips->GetCurrentTool(), 319u);
  EXPECT_EQ(tips->GetShownTitle(), "事件函数");
  EXPECT_EQ(tips->GetShownText(), "在脚本中插入对象的事件函数");
}

TEST_F(MainFrameTest, APaneDraggedByItsCaptionFloatsAndDocksAgainAndTheLayoutKeepsIt) {
  ASSERT_NE(Create(""), nullptr);
  // The fixed size gives the drag points below a known place: the middle is far from every edge,
  // and five pixels from the right edge is near enough to dock.
  frame_->MoveWindow(0, 0, 1024, 700);
  frame_->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  CXTPDockingPaneManager& panes = frame_->GetDockingPaneManager();
  CXTPDockingPaneSide* left = panes.GetSide(xtpPaneDockLeft);
  CWnd* strategies = panes.FindPane(107)->GetChild();
  // Press on 107's caption, release in the middle of the frame.
  CRect client;
  frame_->GetClientRect(&client);
  // The release points are given on the screen, so the client rectangle is converted once here.
  frame_->ClientToScreen(&client);
  // Presses and releases on the same window, as a window that has captured the mouse would see it.
  // The release point is turned into that window's own coordinates, even when it lies outside it.
  auto drag = [](CWnd* from, CPoint pressClient, CPoint releaseScreen) {
    from->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pressClient.x, pressClient.y));
    CPoint release = releaseScreen;
    from->ScreenToClient(&release);
    from->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  };
  drag(left, CPoint(20, 5), client.CenterPoint());
  ASSERT_TRUE(panes.FindPane(107)->IsFloating());
  ASSERT_EQ(panes.GetFloatingCount(), 1);
  CXTPDockingPaneSide* floating = panes.GetFloating(0);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(strategies->GetParent(), floating) << "the pane's window goes with it";
  EXPECT_TRUE(left->Groups().empty());
  CRect placed;
  floating->GetWindowRect(&placed);
  // The floating window's upper left corner is placed exactly where the button was released.
  EXPECT_EQ(placed.TopLeft(), client.CenterPoint());
  // Its caption dropped near the frame's right edge docks it there, after the right groups.
  drag(floating, CPoint(20, 5), CPoint(client.right - 5, client.CenterPoint().y));
  EXPECT_FALSE(panes.FindPane(107)->IsFloating());
  EXPECT_EQ(panes.FindPane(107)->GetDirection(), xtpPaneDockRight);
  EXPECT_EQ(panes.GetSide(xtpPaneDockRight)->Groups().back()->panes[0]->GetID(), 107u);
  // The emptied window is hidden, but its object is still used here, so the manager must not
  // delete it during the drop.
  EXPECT_FALSE(floating->IsWindowVisible()) << "the emptied window goes";
  EXPECT_EQ(strategies->GetParent(), panes.GetSide(xtpPaneDockRight));
  // A group dropped on another side's window docks on that side; dropped outside, it floats.
  panes.FloatPane(panes.FindPane(110), CRect(300, 200, 500, 400));
  ASSERT_TRUE(panes.FindPane(110)->IsFloating());
  // The floating group and its place go into the layout and come back.
  frame_->SendMessage(WM_CLOSE);
  frame_ = nullptr;
  auto store = std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config");
  ASSERT_TRUE(store->LoadFromFile(Path("Spot/autostudio.layout").string().c_str()));
  autostudio::SetLayoutStore(std::move(store));
  ASSERT_NE(Create(""), nullptr);
  CXTPDockingPaneManager& again = frame_->GetDockingPaneManager();
  ASSERT_TRUE(again.FindPane(110)->IsFloating());
  CRect restored;
  // The pane's own window is a child of the floating one, so its parent gives the place of the
  // group that was restored.
  again.FindPane(110)->GetChild()->GetParent()->GetWindowRect(&restored);
  EXPECT_EQ(restored, CRect(300, 200, 500, 400));
  EXPECT_EQ(again.FindPane(107)->GetDirection(), xtpPaneDockRight);
  again.DockPane(again.FindPane(110), xtpPaneDockBottom);
  EXPECT_EQ(again.FindPane(110)->GetDirection(), xtpPaneDockBottom);
  EXPECT_FALSE(again.FindPane(110)->IsFloating());
}

TEST_F(MainFrameTest, AClosedFrameEndsTheScriptEngineAndAFailedLayoutWriteKeepsTheOldFile) {
  ASSERT_NE(Create(""), nullptr);
  WriteBytes(Path("Spot/autostudio.layout"), "old layout");
  // The counter runs on through the whole process, so the test compares with the value before
  // closing and not with a fixed number.
  const int before = autoengine::testing::LeaveScriptCalls();
  // Every rename of the layout's temporary file fails.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRename ? EIO : 0; });
  // The close has to go through although the rename fails. The new layout is written beside the
  // old file and only the rename puts it in place, so this failure leaves the old one whole.
  frame_->SendMessage(WM_CLOSE);
  // The hook acts on the whole process and is taken out at once, before the files are read and the
  // fixture cleans up.
  platform::SetFileFaultHook(nullptr);
  frame_ = nullptr;
  // The engine is ended once, neither skipped because of the failed write nor called again.
  EXPECT_EQ(autoengine::testing::LeaveScriptCalls(), before + 1);
  EXPECT_EQ(studio_test::ReadBytes(Path("Spot/autostudio.layout")), "old layout");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Path("Spot"))) files += entry.is_regular_file() ? 1 : 0;
  // The object information was copied in by SetUp. A third file would be the temporary layout left
  // behind after the failed rename.
  EXPECT_EQ(files, 2u) << "the layout and the object information; no temporary file left";
}

}  // namespace frame_test
