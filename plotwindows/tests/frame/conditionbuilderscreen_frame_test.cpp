// The condition wizard screen in the terminal's main frame: without the wizard control it
// opens empty and may always close; with it the wizard fills the client area after every
// size change; a library that answers neither its class factory nor its interface makes no
// screen; the wizard's 0 and 1 closing answers come through as answers, not as errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builderctl/tivatlconditionbuilder.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "platform/testing/display.h"
#include "plotwindows/conditionbuilderscreen.h"
#include "plotwindows/module.h"
#include "support/mainframe_fixture.h"

namespace fs = std::filesystem;

namespace conditionbuilderframe {

// A wizard control whose closing answer the test sets.
class AnsweringControl : public ITivATLConditionbuilder {
 public:
  HRESULT answer = 1;
  int checks = 0;
  ULONG refs = 1;
  STDMETHOD(QueryInterface)(REFIID, void** ppv) override {
    *ppv = this;
    ++refs;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHOD(Create)(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) override { return S_OK; }
  STDMETHOD(MoveWindow)(int, int, int, int) override { return S_OK; }
  STDMETHOD(CheckOperation)() override {
    ++checks;
    return answer;
  }
  STDMETHOD(ChangeColor)(LONGLONG) override { return S_OK; }
};

// The screen with the test's control in place of its own.
class AnsweredScreen : public CConditionbuilderScreen {
 public:
  void UseControl(ITivATLConditionbuilder* pControl) {
    if (m_pControl != nullptr) m_pControl->Release();
    m_pControl = pControl;
  }
};

// Message boxes: their texts, each answered IDNO.
std::vector<std::string> g_boxes;
int DeclineBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text != nullptr ? text : "");
  return IDNO;
}

CONDITION_ITEM* Item(const char* expression) {
  auto* item = new CONDITION_ITEM;
  item->Name = "item";
  item->PrevCandle = "0";
  auto* entry = new CONDITION_ENTRY;
  entry->Type = 1;
  entry->Name = "Up";
  entry->Check = 1;
  entry->Expression = expression;
  item->Condition.Add(entry);
  return item;
}

}  // namespace conditionbuilderframe

using namespace conditionbuilderframe;

namespace {

const std::string kControlLibrary = std::string(PROGRAM_FOLDER) + "builderctl.dll";

class ConditionbuilderScreenTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    const fs::path program = PROGRAM_FOLDER;
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    // The libraries' resources, from the program folder.
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !fs::exists(to))
        fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 900, 600), frame_, 1));
  }
  void TearDown() override {
    CConditionbuilderScreen::SetControlLibraryName("builderctl.dll");
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    platform::test::PumpMessages();
    MainFrameTest::TearDown();
  }
  // A screen made as the dock station makes one: by its runtime class, then its window.
  CConditionbuilderScreen* Open(const CRect& rect) {
    CObject* made = CConditionbuilderScreen::GetThisClass()->CreateObject();
    auto* screen = static_cast<CConditionbuilderScreen*>(made);
    if (screen == nullptr) return nullptr;
    EXPECT_TRUE(screen->CreateEx(0, AfxRegisterWndClass(0), "condition wizard", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 rect, &host_, 2));
    return screen;
  }
  static HWND WizardWindow(CConditionbuilderScreen* screen) { return ::GetWindow(screen->GetSafeHwnd(), GW_CHILD); }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CWnd host_;
};

}  // namespace

TEST_F(ConditionbuilderScreenTest, WithoutTheControlLibraryTheScreenOpensEmptyAndCloses) {
  // The test program's folder holds no control library, and nothing else is searched.
  CConditionbuilderScreen* screen = Open(CRect(0, 0, 400, 300));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetControl(), nullptr);
  EXPECT_EQ(WizardWindow(screen), nullptr);
  screen->SetWindowPos(nullptr, 0, 0, 500, 350, SWP_NOZORDER);
  int flag = 0;
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 1);
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 1), 1);
  screen->DestroyWindow();
  delete screen;
}

TEST_F(ConditionbuilderScreenTest, TheWizardFillsTheClientAreaAfterEverySizeChange) {
  CConditionbuilderScreen::SetControlLibraryName(kControlLibrary.c_str());
  CConditionbuilderScreen* screen = Open(CRect(0, 0, 640, 480));
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->GetControl(), nullptr);
  const HWND wizard = WizardWindow(screen);
  ASSERT_NE(wizard, nullptr);
  for (const CSize& size : {CSize(640, 480), CSize(820, 560), CSize(500, 360)}) {
    screen->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    CRect client, placed;
    screen->GetClientRect(&client);
    ::GetWindowRect(wizard, &placed);
    screen->ScreenToClient(&placed);
    EXPECT_EQ(placed, client) << size.cx << "x" << size.cy;
  }
  // Nothing unsaved: the wizard lets the screen close for either bAsk, asking nothing.
  int flag = 0;
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 1);
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 1), 1);
  screen->DestroyWindow();
  delete screen;
}

TEST_F(ConditionbuilderScreenTest, LibrariesWithoutTheControlOpenEmptyOrNotAtAll) {
  // No DllGetClassObject: an empty screen.
  CConditionbuilderScreen::SetControlLibraryName((std::string(PROGRAM_FOLDER) + "basekit.dll").c_str());
  CConditionbuilderScreen* empty = Open(CRect(0, 0, 300, 200));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetControl(), nullptr);
  empty->DestroyWindow();
  delete empty;
  // Another server, which answers neither the class factory nor the interface: no screen,
  // and the terminal goes on.
  CConditionbuilderScreen::SetControlLibraryName((std::string(PROGRAM_FOLDER) + "labctl.dll").c_str());
  EXPECT_EQ(CConditionbuilderScreen::GetThisClass()->CreateObject(), nullptr);
  EXPECT_TRUE(::IsWindow(frameWnd_));
}

TEST_F(ConditionbuilderScreenTest, TheWizardsClosingAnswerIsAnAnswerNotAnError) {
  auto* screen = new AnsweredScreen;
  ASSERT_TRUE(screen->CreateEx(0, AfxRegisterWndClass(0), "condition wizard", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                               &host_, 2));
  AnsweringControl control;
  screen->UseControl(&control);
  int flag = 0;
  for (int bAsk : {0, 1}) {
    control.answer = 0;
    EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, bAsk), 0) << bAsk;
    control.answer = 1;
    EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, bAsk), 1) << bAsk;
  }
  EXPECT_EQ(control.checks, 4);
  screen->UseControl(nullptr);
  screen->DestroyWindow();
  delete screen;
}

// Unsaved work: the wizard asks its question when the work space closes (bAsk 0) as when the
// user closes the screen, and a declined question lets the screen close.
TEST_F(ConditionbuilderScreenTest, UnsavedWorkIsAskedAboutForEitherBAsk) {
  CConditionbuilderScreen::SetControlLibraryName(kControlLibrary.c_str());
  CConditionbuilderScreen* screen = Open(CRect(0, 0, 800, 560));
  ASSERT_NE(screen, nullptr);
  auto* wizard = dynamic_cast<CConditionbuilderWnd*>(CWnd::FromHandlePermanent(WizardWindow(screen)));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(wizard->m_pFinalMergeView, nullptr);
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > Open;\n"));
  view->GetSignalWnd(CFinalMergeView::kLongExit).AddItem(Item("Up = Close < Open;\n"));
  const AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(DeclineBox);
  g_boxes.clear();
  int flag = 0;
  for (int bAsk : {0, 1}) {
    view->SetChanged(TRUE);
    EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, bAsk), 1) << bAsk;
  }
  AfxSetMessageBoxHook(old);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"公式未保存. 是否保存?", "公式未保存. 是否保存?"}));
  screen->DestroyWindow();
  delete screen;
}
