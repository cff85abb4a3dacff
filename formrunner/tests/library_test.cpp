// Library screens through the real manager: the probe library of the tests, quoteviews'
// greeks board, tradewatch's order-log inquiry, autoorders' script log window, and the names
// that load nothing.
#include "screentest.h"

#include <filesystem>

#include "plotwindows/chartcontrol.h"

namespace library_test {

using screentest::CFormWriter;
using screentest::ScreenTest;

constexpr char kMissing[] = "DLL 파일이 존재하지 않습니다.";

class LibraryTest : public ScreenTest {
 protected:
  void WriteLibraryForm(const std::string& name, const char* library, const char* argument = "arg",
                        int splitMode = 1) {
    CFormWriter form(CSize(420, 260));
    form.SetLibrary(library, argument, splitMode);
    form.Write(Folder(), name);
  }
  // What the probe screen was asked since the last call.
  static std::string ProbeLog(CScreenManager* manager) {
    using LogFn = const char* (*)();
    auto log = reinterpret_cast<LogFn>(::GetProcAddress(manager->GetDLLHandle(), "ProbeScreenLog"));
    return log != nullptr ? log() : "no probe";
  }
  static _IFScreenMgr* ProbeManager(CScreenManager* manager) {
    using ManagerFn = _IFScreenMgr* (*)();
    auto get = reinterpret_cast<ManagerFn>(::GetProcAddress(manager->GetDLLHandle(), "ProbeScreenManager"));
    return get != nullptr ? get() : nullptr;
  }
  static std::string ClassOf(CWnd* wnd) {
    char name[64] = {};
    ::GetClassName(wnd->GetSafeHwnd(), name, sizeof name);
    return name;
  }
};

TEST_F(LibraryTest, TheLibraryScreenGetsFontsThenTheEndOfCreation) {
  WriteLibraryForm("probe", "formrunner_probe_screen", "the argument");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "probe"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  ASSERT_NE(manager->GetDLLScreen(), nullptr);
  EXPECT_EQ(ProbeManager(manager), static_cast<_IFScreenMgr*>(manager));
  CWnd* screen = manager->GetDlgItem(3000);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ClassOf(screen), "CProbeScreen");
  EXPECT_EQ(ProbeLog(manager), "created the argument\n");
  facade.InitScreen(3);
  EXPECT_EQ(ProbeLog(manager), "font\ncreate end 3\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LibraryTest, CodesSizesColoursDataAndDataIdsReachTheLibraryScreen) {
  WriteLibraryForm("probe", "formrunner_probe_screen");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "probe"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  ProbeLog(manager);
  char code[] = "SHFE     rb2701";
  EXPECT_EQ(facade.OnChangeCode(code), 1);
  EXPECT_EQ(facade.SendData(41), 42);
  facade.SetBkColor(RGB(1, 2, 3));
  facade.ZoomScreen(840, 260);
  EXPECT_EQ(ProbeLog(manager),
            "code SHFE     rb2701\ndata 41\nface 030201\nsize 840x260 1.0000 1.0000\n");
  CRect rect;
  manager->GetDlgItem(3000)->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(840, 260)) << "the screen follows the manager";

  // The library's calls back: data IDs of the store, requests to the host.
  _IFScreenMgr* back = ProbeManager(manager);
  const int id = back->CreateDataId();
  back->AddDataValue(id, "Code", "rb2701");
  back->AddDataValue(id, "code", "rb2705");
  EXPECT_STREQ(facade.GetDataValue(id, "CODE", FALSE), "rb2705") << "a pair of that name gets the new value";
  EXPECT_STREQ(back->OnScrnMgrGetDataValue(id, "Code", TRUE), "rb2705");
  back->OnScrnMgrRemoveDataID(id);
  char request[] = "query";
  EXPECT_EQ(back->OnScrnMgrReqData(nullptr, request), 7);
  EXPECT_EQ(host_.calls.back(), "library request query");
  facade.MakeScrnData(5, 4);
  EXPECT_NE(back->OnScrnMgrGetScrnData(5), nullptr);
  EXPECT_EQ(back->OnScrnMgrGetScrnData(6), nullptr);
}

TEST_F(LibraryTest, ALibraryScreensStateIsSavedInBase64AndRestored) {
  WriteLibraryForm("probe", "formrunner_probe_screen");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "probe"), 1);
  char code[] = "kept state";
  facade.OnChangeCode(code);
  const CString saved = facade.SaveScreen();
  EXPECT_EQ(saved.Find("<SScr><DLL_FORM>"), 0) << saved.GetString();
  EXPECT_EQ(saved.Find("kept"), -1) << "the bytes are encoded";

  CWrappingScreen other;
  ASSERT_EQ(Load(other, "probe"), 1);
  ProbeLog(other.GetScreenManager());
  other.LoadScreen(saved);
  EXPECT_EQ(ProbeLog(other.GetScreenManager()), "restored kept state\n");
  // A state the library cannot read is dropped without harm.
  other.LoadScreen("<SScr><DLL_FORM>/w==</DLL_FORM></SScr>");  // a length with no text
  other.LoadScreen("not xml");
  EXPECT_EQ(ProbeLog(other.GetScreenManager()), "");
  const std::string whole = saved.GetString();
  const size_t text = whole.find("<DLL_FORM>") + 10;
  const std::string damaged[] = {
      "<SScr></SScr>",                                  // no library state
      "<SScr><DLL_FORM></DLL_FORM></SScr>",              // an empty one
      "<SScr><DLL_FORM>!!*~~</DLL_FORM></SScr>",         // not Base64
      whole.substr(0, whole.size() - 5),                 // cut inside its end tag
      whole.substr(0, text + 2) + whole.substr(text + 6),  // four characters of the state gone
  };
  for (const std::string& state : damaged) {
    other.LoadScreen(state.c_str());
    EXPECT_EQ(ProbeLog(other.GetScreenManager()), "") << state;
  }
  other.LoadScreen(saved);
  EXPECT_EQ(ProbeLog(other.GetScreenManager()), "restored kept state\n") << "the screen still takes a good state";
}

TEST_F(LibraryTest, QuoteviewsAndTradewatchScreensLoadThroughTheManager) {
  WriteLibraryForm("greeks", "quoteviews");
  CWrappingScreen greeks;
  ASSERT_EQ(Load(greeks, "greeks"), 1);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_NE(greeks.GetScreenManager()->GetDLLHandle(), nullptr);
  ASSERT_NE(greeks.GetScreenManager()->GetDLLScreen(), nullptr);
  CWnd* board = greeks.GetScreenManager()->GetDlgItem(3000);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(ClassOf(board), "CQuoteviewsScript");
  ASSERT_NE(board->GetWindow(GW_CHILD), nullptr) << "the greeks board fills the screen";
  greeks.InitScreen(0);
  char code[] = "CFFEX    IO2701-C-4000";
  EXPECT_EQ(greeks.OnChangeCode(code), 0);

  WriteLibraryForm("orderlog", "tradewatch");
  CWrappingScreen orders;
  ASSERT_EQ(Load(orders, "orderlog"), 1);
  CWnd* inquiry = orders.GetScreenManager()->GetDlgItem(3000);
  ASSERT_NE(inquiry, nullptr);
  EXPECT_EQ(ClassOf(inquiry), "CTradewatchScript");
  CWnd* log = inquiry->GetWindow(GW_CHILD);
  ASSERT_NE(log, nullptr);
  CRect rect;
  log->GetClientRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(420, 260)) << "the order log fills the screen";
  EXPECT_TRUE(Boxes().empty());
}

// The delivered chart form: plotwindows' chart script screen with its chart control, named
// and with the toolbar of the form's argument, filling the screen and taking its symbol.
TEST_F(LibraryTest, TheDeliveredChartFormHoldsANamedChartControlWithItsToolbar) {
  if (!std::filesystem::exists("map/Builder/chartcontrol.qsf")) GTEST_SKIP() << "not run in the program folder";
  std::filesystem::copy_file("map/Builder/chartcontrol.qsf", Folder() + "/chartcontrol.qsf");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "chartcontrol"), 1);
  EXPECT_TRUE(Boxes().empty());
  CScreenManager* manager = facade.GetScreenManager();
  ASSERT_NE(manager->GetDLLScreen(), nullptr);
  CWnd* screen = manager->GetDlgItem(3000);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ClassOf(screen), "CPlotwindowsScript");
  auto* script = dynamic_cast<CPlotwindowsScript*>(screen);
  ASSERT_NE(script, nullptr);
  CTivChartControl* control = script->GetChartControl();
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(::IsWindow(control->GetSafeHwnd())) << "the chart of labctl was made";
  EXPECT_EQ(control->GetControlName(), "UserChart");
  EXPECT_EQ(control->GetToolBarFlags(), 2018);
  ASSERT_NE(control->GetToolBar(), nullptr);
  EXPECT_TRUE(::IsWindow(control->GetToolBar()->GetSafeHwnd()));
  EXPECT_NE(control->GetJongCodeInputWnd(), nullptr) << "the form's flags hold the symbol selector";
  facade.InitScreen(0);
  facade.ZoomScreen(900, 500);
  CRect rect;
  control->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(900, 500)) << "the control follows the screen";
  char code[] = "SHFE     cu2701";
  EXPECT_EQ(facade.OnChangeCode(code), 0) << "the chart screen answers 0";
  facade.DestroyScreen();
}

TEST_F(LibraryTest, UnsafeMissingOrEntrylessLibrariesLeaveAnEmptyScreen) {
  struct Case {
    const char* name;
    bool box;
  };
  const Case cases[] = {
      {"no_such_library", true}, {"../dist/quoteviews", true}, {"sub/quoteviews", true}, {"..quoteviews", true},
      {"quote\\views", true},    {"", true},                   {"formrunner_noentry_screen", false},
  };
  WriteLibraryForm("probe", "formrunner_probe_screen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes().clear();
    WriteLibraryForm("named", c.name);
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "named"), 1) << "the screen still opens";
    EXPECT_EQ(facade.GetScreenManager()->GetDLLScreen(), nullptr);
    EXPECT_EQ(facade.GetScreenManager()->GetDLLHandle(), nullptr);
    EXPECT_EQ(facade.GetScreenManager()->GetWindow(GW_CHILD), nullptr);
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{kMissing} : std::vector<std::string>{});
    facade.InitScreen(0);
    EXPECT_EQ(facade.OnChangeCode(nullptr), 0);
  }
}

TEST_F(LibraryTest, ALibraryInsideAScreenRaisesTheDataIdEventOfTheContainingScreen) {
  CFormWriter outer;
  outer.SetScript("function Screen::OnEventReceiveDataID(id) { Screen.String += 'id ' + id + ';'; }\n",
                  screentest::AllEvents());
  outer.Write(Folder(), "outer");
  WriteLibraryForm("inner", "formrunner_probe_screen");
  CWrappingScreen containing;
  ASSERT_EQ(Load(containing, "outer"), 1);
  CWnd holder;  // the sub-screen control's window inside the containing screen
  ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                            containing.GetScreenWnd(), 5));
  CWrappingScreen inner(1);
  ASSERT_EQ(inner.LoadScreen(CWrappingScreen::GetScreenPath("inner"), CRect(0, 0, 200, 100), &holder, &host_, 1, -1),
            1);
  _IFScreenMgr* back = ProbeManager(inner.GetScreenManager());
  back->FireDataEvent(-1);
  back->FireDataEvent(8);
  EXPECT_STREQ(containing.GetScreenManager()->GetScreen().GetString(), "id 8;");
  static_cast<_IFScreenMgr*>(containing.GetScreenManager())->FireDataEvent(9);
  EXPECT_STREQ(containing.GetScreenManager()->GetScreen().GetString(), "id 8;") << "a main screen raises nothing";
  inner.DestroyScreen();
}

// The script log window inside a user screen: a log record handed over under key 10 comes
// back to the containing screen's script as its decoded text and row label.
TEST_F(LibraryTest, TheScriptLogWindowHandsTheDecodedLogToTheContainingScript) {
  CFormWriter outer;
  outer.SetScript(
      "function Screen::OnEventReceiveDataID(id) {\n"
      "  var log = Screen.GetDataValue(id, 'LogData', false);\n"
      "  Screen.String += 'row ' + Screen.GetDataValue(id, 'lRow', false) + ' ' + log.substr(0, 12) + ';';\n"
      "}\n",
      screentest::AllEvents());
  outer.Write(Folder(), "outer");
  WriteLibraryForm("scriptlog", "autoorders");
  CWrappingScreen containing;
  ASSERT_EQ(Load(containing, "outer"), 1);
  CWnd holder;
  ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                            containing.GetScreenWnd(), 5));
  CWrappingScreen inner(1);
  ASSERT_EQ(
      inner.LoadScreen(CWrappingScreen::GetScreenPath("scriptlog"), CRect(0, 0, 200, 100), &holder, &host_, 1, -1), 1);
  CWnd* window = inner.GetScreenManager()->GetDlgItem(3000);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ClassOf(window), "CScriptLogWnd");

  std::string record(286, ' ');
  record.replace(2, 10, "S000000042");
  record.replace(276, 2, "00");
  record.replace(282, 4, "0000");
  const std::string block = "0012" + std::string("00000286") + record;
  inner.MakeScrnData(10, static_cast<long>(block.size()));
  inner.ActiveScrnData(10);
  inner.SetActScrnData(0, static_cast<long>(block.size()), block.c_str(), "STR");
  EXPECT_EQ(inner.SendData(10), 1);
  EXPECT_STREQ(containing.GetScreenManager()->GetScreen().GetString(), "row 0012 |S000000042|;");
  inner.DestroyScreen();
}

TEST_F(LibraryTest, ASplitLibraryFormLoadsNoLibrary) {
  WriteLibraryForm("split", "formrunner_probe_screen", "arg", 2);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "split"), 1);
  EXPECT_EQ(facade.GetScreenManager()->GetDLLHandle(), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace library_test
