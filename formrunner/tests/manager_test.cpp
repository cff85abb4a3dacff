// The screen manager: the control factory, replies and notices to the Screen object, the
// script error in the status line, saved state, and closing, from a handler or not.
#include <functional>

#include "formparts/textobjects.h"
#include "platform/testing/display.h"
#include "screentest.h"

namespace manager_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::CTestHost;
using screentest::ScreenTest;

// A host that runs a step whenever the screen shows a status text.
class CHookedHost : public CTestHost {
 public:
  std::function<void()> onStatus;
  void OnSetBaseFormStringtoStatusBar(CString strText) override {
    CTestHost::OnSetBaseFormStringtoStatusBar(strText);
    if (onStatus) onStatus();
  }
};

class ManagerTest : public ScreenTest {
 protected:
  int LoadHooked(CWrappingScreen& facade, const std::string& name) {
    hooked_.facade = &facade;
    return facade.LoadScreen(CWrappingScreen::GetScreenPath(name.c_str()), CRect(0, 0, 0, 0), &parent_, &hooked_,
                             100, -1);
  }
  void WriteScript(const std::string& name, const char* script) {
    CFormWriter form;
    form.Add("Static", "Price", CRect(10, 10, 110, 30), 1);
    form.SetScript(script, AllEvents());
    form.Write(Folder(), name);
  }
  static std::string Text(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  CHookedHost hooked_;
};

TEST_F(ManagerTest, APasswordWithoutItsAccountGetsNoControl) {
  struct Case {
    std::vector<const char*> types;
    size_t controls;
    size_t windowless;  // kinds without a control class, and statics the form draws
  };
  const Case cases[] = {
      {{"AccountNo", "Static", "PassWord"}, 2, 1},
      {{"AccountNo", "PassWord"}, 2, 0},
      // A grid the form does not draw and a tab have windows.
      {{"PassWord", "Button", "Grid", "Tab", "GroupBox"}, 4, 1},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    int id = 1;
    for (const char* type : c.types) form.Add(type, type, CRect(0, 0, 50, 20), id++);
    form.Write(Folder(), "kinds");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "kinds"), 1);
    CScreenManager* manager = facade.GetScreenManager();
    EXPECT_EQ(manager->GetControls().size(), c.controls) << c.types.front();
    EXPECT_EQ(manager->GetWindowlessObjects().size(), c.windowless) << c.types.front();
    EXPECT_EQ(manager->GetBaseObject(static_cast<int>(c.types.size()) - 1)->GetTypeName(), c.types.back())
        << "the form keeps every object";
    for (CIFControl* control : manager->GetControls())
      EXPECT_EQ(control->GetBaseObject()->GetParent(), manager) << "the manager is each object's parent";
  }
}

TEST_F(ManagerTest, AnUpDownStaticBindsUpDownFieldsAndWindowlessValuesLandInTheTitle) {
  CFormWriter form;
  auto* updown = form.AddAs<formparts::CBaseStatic>("Static", "Change", CRect(0, 0, 80, 20), 1);
  updown->SetDSPKind(32);
  form.Add("Static", "Name", CRect(0, 30, 80, 50), 2);
  form.Write(Folder(), "statics");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "statics"), 1);
  const auto& controls = facade.GetScreenManager()->GetControls();
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_TRUE(controls[0]->IsUpDnMode());
  EXPECT_FALSE(controls[1]->IsUpDnMode());
  controls[1]->SetText("rb2701");
  EXPECT_STREQ(controls[1]->GetBaseObject()->GetTitle(), "rb2701");
  EXPECT_TRUE(controls[1]->GetBaseObject()->GetReDrawMode()) << "marked for the manager to redraw";
  facade.ReceiveData(9, nullptr, 0, 0);
  EXPECT_FALSE(controls[1]->GetBaseObject()->GetReDrawMode()) << "redrawn after the reply";
}

TEST_F(ManagerTest, RepliesAndNoticesAreScreenDataWhileTheirEventRuns) {
  WriteScript("notices",
              "function Screen::OnNotifyDataLoadEX(code, len) { Screen.String += 'reply ' + code + ' ' + len + ';'; }\n"
              "function Screen::OnNotifyConclusion() { Screen.String += 'fill;'; }\n"
              "function Screen::OnNotifyAcceptance() { Screen.String += 'accepted;'; }\n"
              "function Screen::OnTimer(id) { Screen.String += 'timer ' + id + ';'; }\n"
              "function Screen::OnSize(cx, cy) { Screen.String += 'size ' + cx + 'x' + cy + ';'; }\n");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "notices"), 1);
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  screen.SetString("");
  BYTE reply[5] = {'a', 'b', 'c', 'd', 'e'};
  EXPECT_EQ(facade.ReceiveData(1234, reply, 5, 0), TRUE) << "a reply no entity takes goes to the script";
  EXPECT_EQ(screen.GetScrnData(1234), nullptr) << "the entry goes after the event";
  EXPECT_EQ(facade.ReceiveConclusion(reply, 5), TRUE);
  EXPECT_EQ(facade.ReceiveConclusion(reply, 0), FALSE);
  EXPECT_EQ(facade.ReceiveAcceptance(reply, 1), TRUE);
  EXPECT_EQ(screen.GetScrnData(CScreen::kConclusionKey), nullptr);
  EXPECT_EQ(screen.GetScrnData(CScreen::kAcceptanceKey), nullptr);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 9);
  facade.MoveScreen(300, 200);
  EXPECT_EQ(Text(facade), "reply 1234 5;fill;accepted;timer 9;size 300x200;");
}

TEST_F(ManagerTest, AScriptErrorShowsOnceAnEntryInTheStatusLine) {
  WriteScript("errors",
              "function Screen::OnTimer(id) {\n"
              "  missingOne();\n"
              "}\n"
              "function Screen::OnApply() { missingOne(); }\n");
  CWrappingScreen facade;
  ASSERT_EQ(LoadHooked(facade, "errors"), 1);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  ASSERT_EQ(hooked_.status.size(), 1u);
  EXPECT_EQ(hooked_.status[0].rfind("脚本错误(第2行): ", 0), 0u) << hooked_.status[0];
  EXPECT_NE(hooked_.status[0].find("missingOne"), std::string::npos) << hooked_.status[0];
  facade.FireEventApply();
  EXPECT_EQ(hooked_.status.size(), 2u) << "a new entry shows its error again";
}

TEST_F(ManagerTest, AScreenClosedFromAHandlerGoesWhenTheDeliveryHasEnded) {
  WriteScript("closing",
              "function Screen::OnNotifyDataLoadEX(code, len) { closeMe(); }\n"
              "function Screen::OnDestory() { destroyed(); }\n");
  CWrappingScreen facade;
  ASSERT_EQ(LoadHooked(facade, "closing"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  const HWND window = manager->GetSafeHwnd();
  size_t controlsAtDestroy = 0;
  bool engineAtDestroy = false;
  hooked_.onStatus = [&] {
    if (hooked_.status.size() == 1) {
      EXPECT_EQ(manager->GetScreen().GetCurrentData()[0], 'x') << "the reply is the current data";
      facade.DestroyScreen();  // the host closes the screen from inside the handler
    } else {
      controlsAtDestroy = manager->GetControls().size();
      engineAtDestroy = manager->GetScreen().GetScriptEngine() != nullptr;
    }
  };
  BYTE reply[3] = {'x', 'y', 'z'};
  EXPECT_EQ(facade.ReceiveData(77, reply, 3, 0), TRUE) << "the delivery ends on a live manager";
  EXPECT_EQ(facade.GetScreenWnd(), nullptr);
  EXPECT_EQ(facade.GetSendWrapClass(window), nullptr);
  EXPECT_TRUE(::IsWindow(window)) << "destroyed after the delivery";
  EXPECT_FALSE(::IsWindowVisible(window));
  platform::test::PumpMessages();
  EXPECT_FALSE(::IsWindow(window));
  ASSERT_EQ(hooked_.status.size(), 2u) << "OnDestory ran";
  EXPECT_EQ(controlsAtDestroy, 1u) << "OnDestory first: the controls were still there";
  EXPECT_TRUE(engineAtDestroy) << "and so was the script engine";
}

TEST_F(ManagerTest, DestroyingRaisesOnDestoryBeforeTheEngineAndControlsGo) {
  WriteScript("destroy", "function Screen::OnDestory() { destroyed(); }\n");
  CWrappingScreen facade;
  ASSERT_EQ(LoadHooked(facade, "destroy"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  size_t controls = 0;
  bool engine = false;
  hooked_.onStatus = [&] {
    controls = manager->GetControls().size();
    engine = manager->GetScreen().GetScriptEngine() != nullptr;
  };
  facade.DestroyScreen();
  EXPECT_EQ(hooked_.status.size(), 1u);
  EXPECT_EQ(controls, 1u);
  EXPECT_TRUE(engine);
  EXPECT_EQ(facade.GetScreenWnd(), nullptr);
}

TEST_F(ManagerTest, SavedStateKeepsTheScriptsTextAndTellsTheScriptBothWays) {
  WriteScript("state",
              "function Screen::OnSerializeData(mode) {\n"
              "  if (mode == 0) Screen.String = 'kept <&> text'; else Screen.String += ' restored';\n"
              "}\n");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "state"), 1);
  const CString saved = facade.SaveScreen();
  EXPECT_STREQ(saved, "<SScr><CUSTOM_DATA>kept &lt;&amp;&gt; text</CUSTOM_DATA></SScr>\r\n");
  CWrappingScreen other;
  ASSERT_EQ(Load(other, "state"), 1);
  other.LoadScreen(saved);
  EXPECT_EQ(Text(other), "kept <&> text restored");
  other.LoadScreen("<SScr/>");
  EXPECT_EQ(Text(other), "kept <&> text restored restored") << "without CUSTOM_DATA the text stays";
  other.LoadScreen("<broken");
  EXPECT_EQ(Text(other), "kept <&> text restored restored");
}

}  // namespace manager_test
