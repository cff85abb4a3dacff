// The menu commands that start outside programs or open a tool dialog: the formula editor is
// brought forward when it runs and started when not; a program that does not start says
// which and why, and the user-data server starts silently when it is there; the composition
// manager opens modal over the frame.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "formulaui/composition.h"
#include "support/mainframe_fixture.h"
#include "support/standins.h"

namespace {

struct Box {
  std::string text;
  HWND owner;
};
std::vector<Box> g_boxes;

int RecordBox(HWND hOwner, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back({text ? text : "", hOwner});
  return IDOK;
}

// Whoever has the modal dialog when the posted message arrives: what it is, who owns it.
struct ModalSeen {
  bool composition = false;
  HWND owner = nullptr;
  CString userId;
};

class ModalWatcher : public CWnd {
 public:
  ModalSeen seen;
  ModalWatcher() { CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ModalWatcher() override { DestroyWindow(); }
  void Arm() { PostMessage(kLook); }

 protected:
  static constexpr UINT kLook = WM_APP + 72;
  static BOOL CALLBACK FindModal(HWND hwnd, LPARAM lParam) {
    auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (dlg == nullptr || !dlg->ContinueModal()) return TRUE;
    *reinterpret_cast<CDialog**>(lParam) = dlg;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    CDialog* dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindModal, reinterpret_cast<LPARAM>(&dlg));
    if (dlg == nullptr) {
      PostMessage(kLook);  // the dialog is not up yet
      return 0;
    }
    if (auto* manager = dynamic_cast<CSystemCompositionManager*>(dlg)) {
      seen.composition = true;
      seen.userId = manager->GetUserID();
    }
    seen.owner = ::GetWindow(dlg->GetSafeHwnd(), GW_OWNER);
    dlg->EndDialog(IDCANCEL);
    return 0;
  }
};

class CommandFrame : public termtest::NoGreeksFrame {
 public:
  using CMainFrame::RunFormulaEditor;
  using CMainFrame::RunSeriesFeed;
};

class OutsideCommandTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new CommandFrame;
    Load(frame_);
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    if (::IsWindow(editor_)) ::DestroyWindow(editor_);
    MainFrameTest::TearDown();
  }
  void Command(UINT nID) { ::SendMessage(frameWnd_, WM_COMMAND, nID, 0); }
  // A window of the editor's class, as a running editor has.
  void OpenEditorWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = "FormulaEditorClass_4";
    ::RegisterClass(&wc);
    editor_ = ::CreateWindow(wc.lpszClassName, "editor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  // An executable stand-in in the current folder that leaves a mark when it runs.
  std::string StandIn(const std::string& name) {
    const std::string mark = folder_->File(name + ".ran");
    folder_->Write(name, "#!/bin/sh\ntouch '" + mark + "'\n");
    ::chmod(folder_->File(name).c_str(), 0755);
    return mark;
  }

  CommandFrame* frame_ = nullptr;
  HWND editor_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(OutsideCommandTest, TheEditorCommandsStartTheEditorOrBringItForward) {
  for (UINT command : {64001u, 8143u}) {
    SCOPED_TRACE(command);
    const std::string mark = StandIn("formulapad");
    Command(command);
    EXPECT_TRUE(termtest::PumpUntil([&] { return folder_->Exists("formulapad.ran"); }));
    EXPECT_TRUE(g_boxes.empty());
    ::unlink(mark.c_str());
  }
  // A running editor comes to the front and none is started beside it.
  OpenEditorWindow();
  ::SetForegroundWindow(frameWnd_);
  ::unlink(folder_->File("formulapad").c_str());
  Command(64001);
  EXPECT_EQ(::GetForegroundWindow(), editor_);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OutsideCommandTest, AProgramThatIsNotThereSaysWhichAndWhy) {
  const struct {
    UINT command;
    const char* program;
  } cases[] = {{64001, "formulapad.exe"}, {8143, "formulapad.exe"}, {64013, "seriesfeed.exe"}, {64041, "autostudio.exe"}};
  for (const auto& c : cases) {
    g_boxes.clear();
    Command(c.command);
    ASSERT_EQ(g_boxes.size(), 1u) << c.command;
    EXPECT_NE(g_boxes[0].text.find(c.program), std::string::npos) << g_boxes[0].text;
    EXPECT_NE(g_boxes[0].text.find("程序文件不存在"), std::string::npos) << g_boxes[0].text;
    EXPECT_EQ(g_boxes[0].owner, frameWnd_) << c.command;
  }
  // At start-up a missing seriesfeed stays silent.
  g_boxes.clear();
  frame_->RunSeriesFeed();
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OutsideCommandTest, TheUserDataServerStartsWhenItsProgramIsThere) {
  ASSERT_EQ(::FindWindow("seriesfeed", nullptr), nullptr);
  // As in the program folder: the file the terminal looks for, a link to the program, and
  // the program's series.
  ASSERT_EQ(::symlink(TERMINAL_SERIESFEED, folder_->File("seriesfeed.exe").c_str()), 0);
  folder_->Write("demo/seriesfeed/series.ini", "[$$ONE]\nname=One\nclose=10\nmove=100\n");
  Command(64013);
  HWND feed = nullptr;
  EXPECT_TRUE(termtest::PumpUntil([&] { return (feed = ::FindWindow("seriesfeed", nullptr)) != nullptr; }));
  EXPECT_TRUE(g_boxes.empty());
  // At start-up too, once it has ended.
  ::PostMessage(feed, WM_CLOSE, 0, 0);
  ASSERT_TRUE(termtest::PumpUntil([] { return ::FindWindow("seriesfeed", nullptr) == nullptr; }));
  frame_->RunSeriesFeed();
  EXPECT_TRUE(termtest::PumpUntil([&] { return (feed = ::FindWindow("seriesfeed", nullptr)) != nullptr; }));
  EXPECT_TRUE(g_boxes.empty());
  ::PostMessage(feed, WM_CLOSE, 0, 0);
  EXPECT_TRUE(termtest::PumpUntil([] { return ::FindWindow("seriesfeed", nullptr) == nullptr; }));
}

TEST_F(OutsideCommandTest, CompositionManagerOpensModalOverTheFrameForTheUser) {
  std::memcpy(frame_->m_LoginInfo.szLoginID, "demo01         ", 15);
  ModalWatcher watcher;
  watcher.Arm();
  Command(64000);
  EXPECT_TRUE(watcher.seen.composition);
  EXPECT_EQ(watcher.seen.owner, frameWnd_);
  EXPECT_STREQ(watcher.seen.userId, "demo01");
}

}  // namespace
