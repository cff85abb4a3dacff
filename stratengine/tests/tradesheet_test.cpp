// The strategy settings dialog on an engine window whose host keeps the additional order
// functions: its pages by chart type and mode, the formula pages, the cost and forced-exit
// pages, the checks of OK, the formula file written back and the formula editor; pictures
// under screenshots/stratengine.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "charthost.h"
#include "engine_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/faults.h"
#include "platform/winmodule.h"

namespace enginetest {
namespace sheettest {
namespace {

using charttest::SheetChartHost;
using charttest::TestEngine;

// Records the message boxes and answers them with the answer set.
class AnsweringFrame : public BoxFrame {
 public:
  // Returned for WM_TIV_SHOW_MESSAGE, so a test can play a user pressing Yes or No. It stays IDOK
  // until a test changes it.
  int answer = IDOK;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The base class runs first so that the text is recorded; just the result is then replaced.
    // Other messages keep the result of the base class.
    const LRESULT r = BoxFrame::WindowProc(message, wParam, lParam);
    return message == WM_TIV_SHOW_MESSAGE ? answer : r;
  }
};

// A trade page whose automatic-order confirmation answers as set.
class ConfirmingPage : public CSystemSettingMemePage {
 public:
  // Nothing in these tests changes this, so the confirmation is accepted without a nested modal
  // window that the script could not answer.
  INT_PTR answer = IDOK;

 protected:
  INT_PTR RunConfirmDialog(CAutoOrderConfirm&) override { return answer; }
};

// Replaces the three points where the dialog would leave the test: starting the editor process,
// showing the profit chart dialog and asking for the automatic-order confirmation. Everything else
// runs as in the real dialog.
class TestDialog : public CSysTradeSettingDlg {
 public:
  using CSysTradeSettingDlg::CSysTradeSettingDlg;
  std::vector<std::string> started;  // editor paths started
  int profitRuns = 0;
  PROFITCHART_INFO profitResult{};

 protected:
  // Notes the path and answers 1 as if the editor had started; no process is created.
  int StartEditor(const CString& strPath) override {
    started.emplace_back(strPath.GetString());
    return 1;
  }
  // Stands for a user who fills in the profit chart dialog and presses OK: the prepared
  // profitResult overwrites the caller's record, and the run is counted.
  INT_PTR RunProfitChartDialog(PROFITCHART_INFO& info) override {
    ++profitRuns;
    info = profitResult;
    return IDOK;
  }
  CSystemSettingMemePage* CreateTradePage() override { return new ConfirmingPage; }
};

std::string Text(CWnd* wnd, int id) {
  CString s;
  wnd->GetDlgItemText(id, s);
  return s.GetString();
}
// The control must exist on the window given, since the pointer is used without a check. Controls
// of a page are therefore looked up on the page, and IDOK on the dialog.
bool Enabled(CWnd* wnd, int id) { return wnd->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Reads the control's own WS_VISIBLE style. IsWindowVisible would also look at the parents and
// answer no for a control on a page that is not the active one.
bool Visible(CWnd* wnd, int id) { return (wnd->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
// Sends just the notification, synchronously, so the handler has finished on return. The state of
// a check box does not change by itself; tests that need a tick call CheckDlgButton first.
void Click(CWnd* wnd, int id) { wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
std::string Res(UINT id) { return legacykit::LoadResString(id).GetString(); }

// The instrument the dialogs are opened for: two decimals and no fractional notation. Tests of
// fractional prices change code_ afterwards.
CODE_INFO Code() {
  CODE_INFO c{};
  // The leading text fields have a fixed width and are padded with blanks, so the blanks go in
  // first and the code is copied over them without a terminator.
  std::memset(&c, ' ', 40);
  std::memcpy(&c, "rb2705", 6);
  std::strcpy(c.name, "螺纹钢2705");
  // Exactly ten bytes, blanks included and no terminator. The cost page test expects the unit list
  // to offer the name without the blanks.
  std::memcpy(&c.hostValue1, "手        ", 10);
  c.priceDecimals = 2;
  c.notationBase = 1;
  c.orderField = 2;
  c.orderFlag = 1;
  c.tradingDirection = 2;
  return c;
}

// Opens the dialog modally and drives it by a script. Run hands over setup_, code_, special_ and
// formula_; a test changes these beforehand and checks the record, the formula, the host and the
// files afterwards.
class SettingsDialog : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The main window pointer is cleared before the fixture's frame is destroyed, so the
    // application does not hold a dead window while the answering frame is created.
    App().m_pMainWnd = nullptr;
    frame_->DestroyWindow();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    answering_ = new AnsweringFrame;
    ASSERT_TRUE(answering_->Create(nullptr, "Terminal"));
    // frame_ and answering_ are now the same window, so clearing or reading texts through either
    // acts on one list.
    frame_ = answering_;
    App().m_pMainWnd = frame_;
    // The usage number and the user record are shared by the whole process. Both are saved here
    // and put back by TearDown, or later tests would run with the values set below.
    usage_ = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
    SetUsage(2);
    user_ = *CSysTradeMain::GetTivUserInfo();
    std::memcpy(CSysTradeMain::GetTivUserInfo()->flags, "11001", 5);
    host_.accounts = {{"8001", "张三", "stored"}};
    host_.orderKinds = {{"限价", 1, 3}, {"市价", 2, 3}};
    host_.modifyKinds = {{"对手价", 31, 3}, {"最新价", 32, 3}};
    engine_ = std::make_unique<TestEngine>();
    std::memcpy(host_.user.flags, "11001", 5);
    engine_->SetMasterIF(&host_);
    // Written again after SetMasterIF, so the tests start from these flags whatever that call
    // leaves in the shared record.
    std::memcpy(CSysTradeMain::GetTivUserInfo()->flags, "11001", 5);
    code_ = Code();
    CSysTradeSettingFile::SetDefaultSysTradeInfo(&setup_);
    // The stored values differ from the declared defaults (12.5000 against 20) and carry trailing
    // zeros, so a page that showed the defaults or the raw text would be noticed.
    WriteSignal("Swing", "Inputs: Length(20), Width(2);\r\nBuy();", {{"Length", "12.5000"}, {"Width", "3.000000"}});
    Load(formula_, SignalPath("Swing"));
    // The settings file is written into the current folder (the formula cipher has read its
    // constants from the program's by now).
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The engine was given a pointer to host_, so it goes first, while the host and the shared
    // user record are still as the test left them.
    engine_.reset();
    fs::current_path(start_);
    *CSysTradeMain::GetTivUserInfo() = user_;
    SetUsage(usage_);
    // Frees the entries the dialogs put into the list; the array itself is a member of the fixture
    // and goes with it.
    CSystemSettingMemePage::RemoveAllAccountInfo(&accounts_);
    ::operator delete(setup_.ExtInfo);
    EngineTest::TearDown();
    // Delivers messages still queued for the destroyed windows before the temporary window objects
    // are dropped.
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
  }
  static void SetUsage(int usage) { legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = usage; }
  static void Load(Owned& f, const std::string& path) {
    f->name = fs::path(path).stem().string().c_str();
    f->kind = KIND_SIGNAL;
    f->path = path.c_str();
    try {
      // A fatal assertion here returns from Load alone; the calling test goes on with whatever the
      // formula then holds.
      ASSERT_EQ(CStructManager::LoadFormula(f.get(), "user01", 1, 1), 0);
    } catch (CTivException* e) {
      ADD_FAILURE() << e->GetErrorMessage().GetString();
      // The exception is caught by pointer, so it has to be released by hand with Delete.
      e->Delete();
    }
  }
  // Optimisation entries of the loaded formula: (optimised, value, start, end, step) per input.
  void SetOptimize(std::initializer_list<OptimizeInput> entries) {
    // A reference to the pointer in the formula's block, so a list created on the next line is
    // stored in the formula itself.
    CPtrArray*& list = static_cast<SIGNAL*>(formula_->data)->optimizeInputs;
    if (list == nullptr) list = new CPtrArray;
    // The array holds plain pointers and RemoveAll does not free what they point to, so the old
    // entries are deleted first.
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<OptimizeInput*>(list->GetAt(i));
    list->RemoveAll();
    for (const OptimizeInput& e : entries) list->Add(new OptimizeInput(e));
  }
  // The dialog as shown, in screenshots/stratengine.
  void Shot(CWnd& w, const std::string& name) const {
    w.ShowWindow(SW_SHOW);
    // Paints the dialog and all its children at once; without RDW_UPDATENOW the capture could show
    // controls that still wait for their paint message.
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Built from start_, because the current folder is the test's temporary one by the time a
    // picture is taken.
    const fs::path dir = start_ / "screenshots" / "stratengine";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(w.GetSafeHwnd(), (dir / name).string())) << name;
  }

  // Runs the dialog with the script while it is shown; its DoModal answer.
  INT_PTR Run(TestDialog& dialog, const std::function<void(TestDialog&)>& script) {
    setup_.AccountList = &accounts_;
    // The dialog works on a copy of formula_. Changes reach formula_ after an accepted OK, so a
    // run that is not accepted leaves it as it was for the next one.
    dialog.SetParam(&setup_, &code_, "Swing", '1', 0, &special_, nullptr, formula_.get());
    ModalDriver driver;
    // The script must be armed before DoModal, which does not return until the dialog has ended.
    driver.Arm([&](CWnd& modal) {
      auto& d = static_cast<TestDialog&>(modal);
      // Sends the idle message once by hand, so that controls updated on idle have their state
      // before the script looks at them.
      d.SendMessage(WM_KICKIDLE, 0, 0);
      script(d);
    });
    // A script that does not end the dialog gives IDABORT. The tests use this to tell a refused OK
    // from an accepted one (IDOK) or a cancelled one (IDCANCEL).
    return dialog.DoModal();
  }
  // The formula as its file now holds it.
  void ReadBack(Owned& f) { Load(f, SignalPath("Swing")); }

  AnsweringFrame* answering_ = nullptr;
  SheetChartHost host_;
  std::unique_ptr<TestEngine> engine_;
  CODE_INFO code_{};
  SYSTRADE_SETUP setup_;
  CPtrArray accounts_;
  // Flags for the exits a strategy sets itself, indexed by constants such as kLockTrailing; all
  // zero means that nothing is locked.
  SpecialFuncInfo special_{};
  // The caller's formula, Swing with the inputs Length and Width.
  Owned formula_{KIND_SIGNAL};
  TIV_USERINFO user_{};
  int usage_ = 0;
};

// ---- Pages -----------------------------------------------------------------------------

TEST_F(SettingsDialog, PagesFollowTheChartTypeAndTheScreenshotsShowEachPage) {
  // The captions are compared in tab order, so the table fixes the order of the pages as well as
  // their number. A trading chart opens on its sixth tab, the others on their first.
  struct Case {
    const char* rule;
    int chartType, exPop;
    std::vector<std::string> captions;
    const char* active;
  } cases[] = {
      {"trading chart", 0, 0, {"参数", "显示图表", "分割交易", "费用/数量", "强制平仓", "买卖", "附加功能"}, "买卖"},
      {"back-test chart", 1, 0, {"参数", "显示图表", "分割交易", "费用/数量", "强制平仓"}, "参数"},
      {"ex-pop mode", 0, 1, {"参数", "分割交易", "费用/数量", "强制平仓"}, "参数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TestDialog dialog(c.chartType, 0, engine_.get(), 0, 0);
    dialog.SetExPopMode(c.exPop);
    Run(dialog, [&](TestDialog& d) {
      CTabCtrl* tabs = d.GetTab().GetTabControl();
      // Fatal, because captions is indexed by the tab number below; it leaves the script alone,
      // and the dialog is then ended by the driver.
      ASSERT_EQ(tabs->GetItemCount(), static_cast<int>(c.captions.size()));
      auto tabText = [&](int i) {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tabs->GetItem(i, &item);
        return std::string(text);
      };
      for (int i = 0; i < tabs->GetItemCount(); ++i) EXPECT_EQ(tabText(i), c.captions[i]);
      EXPECT_EQ(tabText(d.GetTab().GetActiveIndex()), c.active);
      EXPECT_EQ(d.GetHeaderTitle().GetString(), std::string(c.chartType == 0 && !c.exPop ? "程序化交易设置" : "策略参数设置"));
      CString caption;
      d.GetWindowText(caption);
      EXPECT_STREQ(caption, "程序化交易设置 - Swing");
      EXPECT_EQ(d.GetParameterPage()->IsOptimizeMode(), c.chartType == 1 && !c.exPop);
      // Pictures and the two buttons are checked for the normal mode alone.
      if (c.exPop) return;
      const char* prefix = c.chartType == 0 ? "tradesheet_trading_" : "tradesheet_backtest_";
      for (int i = 0; i < d.GetTab().GetPageCount(); ++i) {
        d.ActivatePage(d.GetTab().GetPage(i));
        d.SendMessage(WM_KICKIDLE, 0, 0);
        platform::test::PumpMessages();
        const bool display = d.GetTab().GetActivePage() == d.GetDisplayPage();
        // The two buttons replace each other: on the display page of a back-test chart 10590 is
        // shown and 8002 hidden, on the other pages and on a trading chart it is the other way
        // round.
        EXPECT_EQ(Visible(&d, 10590), c.chartType == 1 && display) << i;
        EXPECT_EQ(Visible(&d, 8002), !(c.chartType == 1 && display)) << i;
        // The page index is part of the name, so a trading chart gives the numbers 0 to 6 and a
        // back-test chart 0 to 4.
        Shot(d, prefix + std::to_string(i) + ".png");
      }
    });
  }
}

// A click on a tab shows the heading of the page it switches to, not of the page before.
TEST_F(SettingsDialog, AClickedTabShowsItsOwnPagesHeading) {
  // The last two tabs share one heading, so the test also compares the active page and the
  // selected tab; the heading alone would not tell these two apart.
  const std::vector<std::pair<const char*, const char*>> headings = {
      {"参数", "策略参数设置"},     {"显示图表", "图表显示设置"}, {"分割交易", "分割交易设置"},
      {"费用/数量", "费用/数量设置"}, {"强制平仓", "强制平仓设置"}, {"买卖", "程序化交易设置"},
      {"附加功能", "程序化交易设置"}};
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  Run(dialog, [&](TestDialog& d) {
    // The tab control by its handle: the framework's object for it is a temporary one.
    const HWND tabs = d.GetTab().GetTabControl()->GetSafeHwnd();
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), static_cast<int>(headings.size()));
    d.ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    // Presses and releases the mouse in the middle of the tab, which takes the same path as a
    // user's click. Selecting the tab by message would not send the notifications of a change.
    auto click = [&](int i) {
      RECT r{};
      ASSERT_TRUE(TabCtrl_GetItemRect(tabs, i, &r)) << i;
      const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      ::SendMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
      ::SendMessage(tabs, WM_LBUTTONUP, 0, at);
      platform::test::PumpMessages();
    };
    // Forwards from the first tab, then back from the last, so each click leaves another page.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(headings.size()); ++i) order.push_back(i);
    // Starts at the last but one, as the last tab is already active. With seven tabs the order is
    // 0 to 6 and then 5 down to 0, thirteen clicks.
    for (int i = static_cast<int>(headings.size()) - 2; i >= 0; --i) order.push_back(i);
    for (int i : order) {
      click(i);
      SCOPED_TRACE(headings[i].first);
      ASSERT_EQ(TabCtrl_GetCurSel(tabs), i);
      EXPECT_EQ(d.GetTab().GetActivePage(), d.GetTab().GetPage(i));
      EXPECT_EQ(d.GetHeaderTitle().GetString(), std::string(headings[i].second));
    }
  });
}

// ---- Formula pages ---------------------------------------------------------------------

TEST_F(SettingsDialog, InputValuesLoseTrailingZerosAndACountOfZeroBecomesOne) {
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  Run(dialog, [&](TestDialog& d) {
    CSystemPropertyPage* page = d.GetParameterPage();
    d.ActivatePage(page);
    auto* list = static_cast<CListCtrl*>(page->GetDlgItem(10906));
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_STREQ(list->GetItemText(0, 1), "12.5");
    EXPECT_STREQ(list->GetItemText(1, 1), "3");
    EXPECT_FALSE(Visible(page, 10916)) << "no quick optimisation without optimisation ranges";
    // The edit box must correct itself as soon as its text changes; the test neither moves the
    // focus nor presses OK before it reads the 1.
    page->SetDlgItemText(10917, "0");
    EXPECT_EQ(Text(page, 10917), "1");
  });
}

TEST_F(SettingsDialog, QuickOptimisationNeedsTwoOptimisedInputs) {
  struct Case {
    const char* rule;
    int secondUse;
    bool shown;
  } cases[] = {{"one optimised input", 0, false}, {"two optimised inputs", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Both cases keep a full range for Width; just its use flag differs. The entry then shows its
    // range text (2, 1 to 3, step 0.5) or, with the flag at 0, the plain value 2.
    SetOptimize({{"Length", 1, 20, 10, 30, 5}, {"Width", c.secondUse, 2, 1, 3, 0.5}});
    // The formula asks for quick optimisation with a count of 40 in both cases, so with a single
    // optimised input the page has to clear the stored choice and not merely hide the box.
    static_cast<SIGNAL*>(formula_->data)->optimizeKind = {1, 40};
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    Run(dialog, [&](TestDialog& d) {
      CSystemPropertyPage* page = d.GetParameterPage();
      auto* list = static_cast<CListCtrl*>(page->GetDlgItem(10906));
      EXPECT_STREQ(list->GetItemText(0, 1), "基本 : 20 最小 : 10  最大 : 30  增加 : 5");
      EXPECT_EQ(list->GetItemText(1, 1), CString(c.secondUse ? "基本 : 2 最小 : 1  最大 : 3  增加 : 0.5" : "2"));
      for (int id : {10916, 10917, 10288}) EXPECT_EQ(Visible(page, id), c.shown) << id;
      EXPECT_EQ(page->IsDlgButtonChecked(10916) == BST_CHECKED, c.shown) << "an unoffered box is cleared";
      if (c.shown) EXPECT_EQ(Text(page, 10917), "40");
    });
  }
}

TEST_F(SettingsDialog, CompoundFormulasNeverShowTheBoxesThatSaveDefaults) {
  for (const char* path : {"Swing.qesg", "Swing.ucf", "Swing.UCF"}) {
    SCOPED_TRACE(path);
    const bool compound = std::strcmp(path, "Swing.qesg") != 0;
    // Changes the path in memory after the formula was loaded, so the contents are the same in
    // each case and the extension alone decides. UCF counts in either letter case.
    formula_->path = PathOf(path).c_str();
    TestDialog dialog(0, 0, engine_.get(), 0, 0);
    Run(dialog, [&](TestDialog& d) {
      for (auto [page, box] : {std::pair{d.GetParameterPage(), 11048}, std::pair{d.GetDisplayPage(), 10904},
                               std::pair{d.GetPyramidingPage(), 10573}}) {
        d.ActivatePage(page);
        EXPECT_EQ(Visible(page, box), !compound) << box;
      }
      // Controls 304 and 305 take each other's place, so exactly one of them is visible for either
      // kind of formula.
      EXPECT_EQ(Visible(d.GetPyramidingPage(), 304), !compound);
      EXPECT_EQ(Visible(d.GetPyramidingPage(), 305), compound);
    });
  }
}

TEST_F(SettingsDialog, TheDisplayAndPyramidingPagesStoreIntoTheWorkingFormula) {
  auto* block = static_cast<SIGNAL*>(formula_->data);
  // The flag hides the count while the box shows it: 0 gives a ticked box, and clearing the box
  // stores 1.
  block->show.option3 = 0;  // the open-position count shown
  block->pyramiding = {2, 5, 7};
  struct Case {
    int usage;
    int kind;  // stored pyramiding kind
    bool radios;
  } cases[] = {{2, 2, true}, {9, 0, false}};
  // The second run expects 7 and 5 again although the first stored 1200. This holds because
  // neither run presses OK, so the working copy is dropped. With usage 9 the radio buttons are
  // disabled and the stored kind becomes 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    SetUsage(c.usage);
    TestDialog dialog(0, 0, engine_.get(), 0, 0);
    Run(dialog, [&](TestDialog& d) {
      d.ActivatePage(d.GetDisplayPage());
      CSystemPropertyPage* display = d.GetDisplayPage();
      EXPECT_EQ(display->IsDlgButtonChecked(10168), BST_CHECKED);
      display->CheckDlgButton(10168, BST_UNCHECKED);
      d.ActivatePage(d.GetPyramidingPage());
      CSystemPropertyPage* pyramiding = d.GetPyramidingPage();
      EXPECT_EQ(Enabled(pyramiding, 10576), c.radios);
      EXPECT_EQ(Text(pyramiding, 10914), "7");
      EXPECT_EQ(Text(pyramiding, 10915), "5");
      // The thousands separator has to be skipped when the text is read: "1,200" is stored as
      // 1200, not as 1.
      pyramiding->SetDlgItemText(10914, "1,200");
      // Calls the pages directly, so they store into the working formula while the dialog stays
      // open to be inspected.
      display->OnOK();
      pyramiding->OnOK();
      EXPECT_EQ(CStructManager::GetFormulaSignalShow(d.GetFormulaInfo())->option3, 1) << "the hide flag";
      const FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(d.GetFormulaInfo());
      EXPECT_EQ(p->pyramiding, c.kind);
      EXPECT_EQ(p->openContracts, 1200);
      EXPECT_EQ(d.GetBasicSaveFlag(), 0) << "no box ticked";
    });
  }
}

// ---- Cost and forced-exit pages ------------------------------------------------------

TEST_F(SettingsDialog, CostsAreShownAndReadInTheNotationOfTheirUnit) {
  // In the fractional case half of 32 parts is 16, so 110.5 is shown as 110'16. Percentages and
  // decimal prices show four places, ticks one.
  struct Case {
    const char* rule;
    int method;
    short base, subBase;
    int decimals;
    double value;
    const char* shown;
  } cases[] = {
      {"percent", 0, 1, 0, 2, 0.05, "0.0500"},
      {"price units, decimal", 1, 1, 0, 2, 1.25, "1.2500"},
      {"price units, fractional", 1, 32, 2, 0, 110.5, "110'16"},
      {"ticks", 2, 1, 0, 2, 3, "3.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    code_.notationBase = c.base;
    code_.notationSubBase = c.subBase;
    code_.priceDecimals = c.decimals;
    setup_.Trade.CommissionMethod = c.method;
    setup_.Trade.EntryCommission = c.value;
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    Run(dialog, [&](TestDialog& d) {
      CSystemSettingCostPage* page = d.GetCostPage();
      d.ActivatePage(page);
      EXPECT_EQ(Text(page, 10651), c.shown);
      auto* unit = static_cast<CComboBox*>(page->GetDlgItem(10652));
      CString name;
      unit->GetLBText(1, name);
      EXPECT_STREQ(name, "手");
      // Reads the values back from the controls without pressing OK. The same number must come out
      // as went in, which fails if showing and reading use different notations.
      page->PutValues();
      EXPECT_DOUBLE_EQ(page->GetSetup()->Trade.EntryCommission, c.value);
      if (c.method == 1 && c.base == 32)
        Shot(d, "tradesheet_cost_fractional.png");
    });
  }
}

TEST_F(SettingsDialog, SameDayTimesAreStoredAsHHMMSSOfTheWholeDay) {
  struct Case {
    const char* time;
    int pm;
    int stored;
  } cases[] = {{"12:30:00", 0, 123000}, {"01:00:00", 1, 130000}, {"12:00:00", 1, 0}, {"02:30:00", 1, 143000}};
  // With the second argument at 1 the afternoon hours move up by twelve, so 02:30:00 gives 143000.
  // With 0 the digits are taken as they stand, so 12:30:00 gives 123000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(CSystemSettingStopPage::TimeOfText(c.time, c.pm), c.stored);
  }
  int pm = 0;
  // The half of the day comes back through the second argument, which is overwritten in both
  // directions: 1 for 143000, then 0 for 123000.
  EXPECT_STREQ(CSystemSettingStopPage::TextOfTime(143000, pm), "02:30:00");
  EXPECT_EQ(pm, 1);
  EXPECT_STREQ(CSystemSettingStopPage::TextOfTime(123000, pm), "12:30:00");
  EXPECT_EQ(pm, 0);

  // 12:00:00 PM on a trading chart stores 0, which OK refuses on the exit page.
  setup_.Trade.StopEndOfDay.Enabled = 1;
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  const INT_PTR result = Run(dialog, [&](TestDialog& d) {
    CSystemSettingStopPage* page = d.GetStopPage();
    d.ActivatePage(page);
    EXPECT_EQ(Text(page, 10137), "02:30:00");
    page->SetDlgItemText(10137, "12:00:00");
    static_cast<CComboBox*>(page->GetDlgItem(10138))->SetCurSel(1);
    // Drops messages from opening the dialog, so the count below covers those of OK.
    frame_->texts.clear();
    Click(&d, IDOK);
    ASSERT_EQ(frame_->texts.size(), 1u);
    EXPECT_EQ(frame_->texts[0], Res(60249));
    EXPECT_EQ(page->GetSetup()->Trade.StopEndOfDay.Time, 0);
    EXPECT_EQ(d.GetTab().GetActivePage(), page);
    EXPECT_TRUE(d.ContinueModal()) << "the dialog stays open";
  });
  EXPECT_EQ(result, IDABORT);
}

TEST_F(SettingsDialog, ExitsTheStrategySetsItselfAreLocked) {
  // Locks the trailing exit alone; the stop loss stays free, so the test sees that a lock does not
  // spread to its neighbours.
  special_.reserved[kLockTrailing] = 1;
  setup_.Trade.StopLoss.Enabled = 1;
  setup_.Trade.StopLoss.Unit = 1;
  setup_.Trade.StopLoss.Value = 110.5;
  code_.notationBase = 32;
  code_.notationSubBase = 2;
  code_.priceDecimals = 0;
  TestDialog dialog(1, 0, engine_.get(), 0, 0);
  Run(dialog, [&](TestDialog& d) {
    CSystemSettingStopPage* page = d.GetStopPage();
    d.ActivatePage(page);
    EXPECT_FALSE(Enabled(page, 10122));
    for (int id : {10119, 10120, 10627, 10121, 10117, 10118}) EXPECT_FALSE(Enabled(page, id)) << id;
    // The tick is set first and then announced, as a real click would do. The page's handler has
    // to take the tick away again.
    page->CheckDlgButton(10122, BST_CHECKED);
    Click(page, 10122);
    EXPECT_EQ(page->IsDlgButtonChecked(10122), BST_UNCHECKED) << "a locked exit cannot be ticked";
    EXPECT_TRUE(Enabled(page, 10126));
    EXPECT_TRUE(Enabled(page, 10124));
    EXPECT_EQ(Text(page, 10124), "110'16") << "a stop loss in price units in the code's notation";
    page->PutValues();
    EXPECT_DOUBLE_EQ(page->GetSetup()->Trade.StopLoss.Value, 110.5);
    EXPECT_EQ(page->GetSetup()->Trade.StopTrailing.Enabled, 0);
    Shot(d, "tradesheet_exit_locks.png");
  });
}

// ---- OK --------------------------------------------------------------------------------

TEST_F(SettingsDialog, AutomaticOrdersOfTheSameQuantityNeedAQuantity) {
  setup_.Excute = 2;
  setup_.Trade.SizingMethod = 0;
  setup_.Trade.FixedContracts = 0;
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  Run(dialog, [&](TestDialog& d) {
    // Makes sure the trade page took over the automatic mode; otherwise OK could skip the quantity
    // check for the wrong reason.
    ASSERT_EQ(d.GetTradePage()->GetSetup()->Excute, 2);
    frame_->texts.clear();
    Click(&d, IDOK);
    EXPECT_EQ(frame_->texts, std::vector<std::string>{Res(60739)});
    // The dialog turns to the cost page, where the missing quantity can be entered.
    EXPECT_EQ(d.GetTab().GetActivePage(), d.GetCostPage());
    EXPECT_TRUE(d.ContinueModal());
    // Both questions to the host have been asked once by the time the quantity is refused.
    EXPECT_EQ(host_.orderSettingChecks, 1);
    EXPECT_EQ(host_.accountChecks, 1);
  });
}

TEST_F(SettingsDialog, OKIsEnabledByTheTradePageOnATradingChartOnly) {
  host_.accounts = {{"8001", "张三", ""}};  // no password held
  setup_.Excute = 1;
  for (int chartType : {0, 1}) {
    SCOPED_TRACE(chartType);
    TestDialog dialog(chartType, 0, engine_.get(), 0, 0);
    Run(dialog, [&](TestDialog& d) {
      d.SendMessage(WM_KICKIDLE, 0, 0);
      // The account has no password, which disables OK on a trading chart. A back-test chart has
      // no trade page to object, so OK stays enabled with the same record.
      EXPECT_EQ(Enabled(&d, IDOK), chartType == 1);
    });
  }
}

TEST_F(SettingsDialog, OKStaysOpenOnACompileErrorAndADeclinedPyramiding) {
  // The body is held in scrambled form, so the replacement text must be scrambled too. The
  // unclosed call "Buy(;" makes the compiler fail when OK is pressed.
  CFormulaManager::GetFormulaBody(formula_.get())->text = Scrambled("Inputs: Length(20), Width(2);\r\nBuy(;");
  {
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    EXPECT_EQ(Run(dialog, [&](TestDialog& d) {
                Click(&d, IDOK);
                EXPECT_TRUE(d.ContinueModal());
              }),
              IDABORT);
    ASSERT_EQ(frame_->texts.size(), 1u) << "the compiler's first message";
    EXPECT_FALSE(frame_->texts[0].empty());
  }
  // The body must compile again here, or the compile error would stop OK before the pyramiding
  // question is asked.
  CFormulaManager::GetFormulaBody(formula_.get())->text = Scrambled("Inputs: Length(20), Width(2);\r\nBuy();");
  setup_.Trade.PyramidingMode = 1;
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    frame_->texts.clear();
    answering_->answer = answer;
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    // No keeps the dialog open, so the driver ends it with IDABORT; Yes lets OK go through. Either
    // way the question appears once.
    EXPECT_EQ(Run(dialog, [&](TestDialog& d) { Click(&d, IDOK); }), answer == IDYES ? IDOK : IDABORT);
    EXPECT_EQ(frame_->texts, std::vector<std::string>{Res(60871)});
  }
}

TEST_F(SettingsDialog, ChangedOptimisationRangesAreHandedToTheEngineOnABackTestChart) {
  SetOptimize({{"Length", 1, 20, 10, 30, 5}, {"Width", 0, 2, 1, 3, 1}});
  // The unchanged run comes first and must report 0: an OK by itself does not count as a change of
  // the ranges.
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    EXPECT_EQ(Run(dialog, [&](TestDialog& d) {
                if (changed)
                  static_cast<OptimizeInput*>(CStructManager::GetFormulaOptimizeArr(d.GetFormulaInfo())->GetAt(0))->end = 40;
                Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dialog.GetChangeOptimizeInfo(), changed ? 1 : 0);
  }
  // The end value 40 was set in the working copy; finding it here shows that OK copied the ranges
  // back to the caller's formula.
  EXPECT_DOUBLE_EQ(static_cast<OptimizeInput*>(CStructManager::GetFormulaOptimizeArr(formula_.get())->GetAt(0))->end, 40);
}

TEST_F(SettingsDialog, HostAnswersKeepOrCloseTheDialog) {
  setup_.Excute = 1;
  // The two refusals differ: a refused order setting leaves the dialog open for a correction,
  // while refused accounts end it with IDCANCEL. Neither run leaves a settings file.
  host_.refuseOrderSetting = 1;
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  EXPECT_EQ(Run(dialog, [&](TestDialog& d) {
              Click(&d, IDOK);
              EXPECT_TRUE(d.ContinueModal()) << "a refused price kind keeps it open";
            }),
            IDABORT);
  host_.refuseOrderSetting = 0;
  host_.acceptAccounts = 0;
  TestDialog second(0, 0, engine_.get(), 0, 0);
  EXPECT_EQ(Run(second, [&](TestDialog& d) { Click(&d, IDOK); }), IDCANCEL) << "refused accounts cancel";
  EXPECT_FALSE(fs::exists(folder_ / "TivSysTrade.ini"));
}

TEST_F(SettingsDialog, OKWritesOnlyTheChosenFormulaSettingsAndTheSettingsFile) {
  const std::string path = SignalPath("Swing");
  const auto before = fs::last_write_time(path);
  {
    TestDialog dialog(0, 0, engine_.get(), 0, 0);
    EXPECT_EQ(Run(dialog, [&](TestDialog&) {}), IDABORT);
  }
  EXPECT_FALSE(fs::exists(folder_ / "TivSysTrade.ini")) << "Cancel writes nothing";
  EXPECT_EQ(fs::last_write_time(path), before);

  // OK must also go through when the host offers no kinds of order modification.
  host_.modifyKinds.clear();
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  EXPECT_EQ(Run(dialog, [&](TestDialog& d) {
              CSystemPropertyPage* inputs = d.GetParameterPage();
              d.ActivatePage(inputs);
              // Changes the first input from 12.5 to 30 in the list, as if typed. Just the box on
              // this page is ticked, so this is the one setting that may reach the formula file.
              static_cast<CListCtrl*>(inputs->GetDlgItem(10906))->SetItemText(0, 1, "30");
              inputs->CheckDlgButton(11048, BST_CHECKED);
              d.ActivatePage(d.GetDisplayPage());
              d.GetDisplayPage()->CheckDlgButton(10168, BST_UNCHECKED);  // not to be saved
              Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.GetBasicSaveFlag(), kSaveParameters);
  // Loaded afresh from disk, to tell what was saved from what merely reached the caller's formula:
  // the display flag is still 0 in the file but 1 in formula_.
  Owned saved(KIND_SIGNAL);
  ReadBack(saved);
  EXPECT_STREQ(InputAt(saved.get(), 0)->value, "30");
  EXPECT_EQ(CStructManager::GetFormulaSignalShow(saved.get())->option3, 0) << "the display is not saved";
  EXPECT_STREQ(InputAt(formula_.get(), 0)->value, "30") << "the caller's formula takes the working copy";
  EXPECT_EQ(CStructManager::GetFormulaSignalShow(formula_.get())->option3, 1);
  EXPECT_TRUE(fs::exists(folder_ / "TivSysTrade.ini"));

  // Ex-pop mode never writes the settings file.
  fs::remove(folder_ / "TivSysTrade.ini");
  TestDialog expop(0, 0, engine_.get(), 0, 0);
  expop.SetExPopMode(1);
  EXPECT_EQ(Run(expop, [&](TestDialog& d) { Click(&d, IDOK); }), IDOK);
  EXPECT_EQ(expop.GetSysTradeSetup()->Excute, 0);
  EXPECT_FALSE(fs::exists(folder_ / "TivSysTrade.ini"));
}

// OK with a disk that fails the settings file's replacement at each of its calls: the dialog
// still ends with the record taken, the previous file stays whole and one box names it.
TEST_F(SettingsDialog, AnOKWhoseSettingsFileCannotBeWrittenSaysSoOnceAndKeepsThePreviousFile) {
  const std::string previous = "[SYSSETTING_OTHER]\r\nCount=3\r\n";
  const std::string named = CSysTradeSettingFile::kFileName;
  // Written as Count, so a successful save is recognised by 9 in place of the previous 3.
  setup_.Trade.FixedContracts = 9;
  for (int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    // Put back for each error code, because the last run of the round before has replaced the file
    // with a new one.
    std::ofstream(folder_ / "TivSysTrade.ini", std::ios::binary | std::ios::trunc) << previous;
    auto text = [&] {
      std::ifstream in(folder_ / "TivSysTrade.ini", std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The dialog is run again for each file call to be failed. The second function checks the runs
    // with a failing call, the third the run in which all calls succeed.
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] {
          // The list is cleared for each run, so exactly one box can be demanded of every failing
          // run.
          answering_->texts.clear();
          TestDialog dialog(0, 0, engine_.get(), 0, 0);
          return Run(dialog, [&](TestDialog& d) { Click(&d, IDOK); }) == IDOK;
        },
        [&](long n, bool ended) {
          EXPECT_TRUE(ended) << "call " << n;
          EXPECT_EQ(text(), previous) << "call " << n;
          ASSERT_EQ(answering_->texts.size(), 1u) << "call " << n;
          EXPECT_NE(answering_->texts[0].find(named), std::string::npos) << answering_->texts[0];
        },
        [&](bool ended) {
          EXPECT_TRUE(ended);
          EXPECT_TRUE(answering_->texts.empty());
          EXPECT_EQ(::GetPrivateProfileInt("SYSSETTING_OTHER", "Count", 0, ".\\TivSysTrade.ini"), 9u);
        });
    // Guards the test itself: if the save made fewer calls than this, the loop would prove little
    // about its separate steps.
    EXPECT_GE(runs, 3);
  }
}

// The inputs to be kept as the formula's defaults on a full disk: a box names the formula's
// file, which stays as it was, and the chart takes the settings all the same.
TEST_F(SettingsDialog, DefaultsTheDiskRefusesAreToldNamingTheFormulaFile) {
  const std::string path = SignalPath("Swing");
  const auto before = fs::last_write_time(path);
  // Returning 0 lets a call through. Reads still work, so the formula can be loaded and compiled,
  // while every other file call reports a full disk.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRead ? 0 : ENOSPC; });
  answering_->texts.clear();
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  const INT_PTR ended = Run(dialog, [&](TestDialog& d) {
    CSystemPropertyPage* inputs = d.GetParameterPage();
    d.ActivatePage(inputs);
    static_cast<CListCtrl*>(inputs->GetDlgItem(10906))->SetItemText(0, 1, "30");
    inputs->CheckDlgButton(11048, BST_CHECKED);
    Click(&d, IDOK);
  });
  // The hook applies to the whole process, so it is removed before the checks and before TearDown
  // does its own file work.
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(ended, IDOK);
  const std::string file = fs::path(path).filename().string();
  // Other boxes may appear too, since the settings file meets the same full disk; so the test
  // counts just those that name the formula's file.
  EXPECT_EQ(std::count_if(answering_->texts.begin(), answering_->texts.end(),
                          [&](const std::string& t) { return t.find(file) != std::string::npos; }),
            1);
  EXPECT_EQ(fs::last_write_time(path), before);
  EXPECT_STREQ(InputAt(formula_.get(), 0)->value, "30") << "the chart takes the settings";
}

TEST_F(SettingsDialog, TheAdditionalSettingsGoToTheHost) {
  setup_.Excute = 2;
  // A quantity is needed because automatic orders with a quantity of 0 are refused before anything
  // reaches the host.
  setup_.Trade.FixedContracts = 1;
  // Allocated with the global operator new, because the block is also released with the global
  // operator delete.
  auto* block = static_cast<int*>(::operator new(SheetChartHost::kBlockBytes));
  const int stored[9] = {1, 15, 1, 1, 20, 32, 1, 40, 31};
  std::memcpy(block, stored, sizeof stored);
  setup_.ExtInfo = block;
  TestDialog dialog(0, 0, engine_.get(), 0, 0);
  EXPECT_EQ(Run(dialog, [&](TestDialog& d) {
              CSystemSettingMemeEXPage* page = d.GetExtendPage();
              ASSERT_NE(page, nullptr);
              d.ActivatePage(page);
              EXPECT_EQ(Text(page, 10022), "15");
              EXPECT_EQ(static_cast<CComboBox*>(page->GetDlgItem(10077))->GetCurSel(), 1);
              page->CheckDlgButton(9601, BST_UNCHECKED);  // clears both modifications
              Click(page, 9601);
              EXPECT_FALSE(Enabled(page, 9602));
              // The idle pass must not bring the ticks back: both dependent boxes stay clear once
              // 9601 is off.
              d.SendMessage(WM_KICKIDLE, 0, 0);
              EXPECT_EQ(page->IsDlgButtonChecked(9602), BST_UNCHECKED);
              EXPECT_EQ(page->IsDlgButtonChecked(9603), BST_UNCHECKED);
              Shot(d, "tradesheet_additional.png");
              Click(&d, IDOK);
            }),
            IDOK);
  ASSERT_EQ(host_.storedSettings.size(), 1u);
  // The three flags turn to 0, but the numbers belonging to them (20, 32, 40 and 31) are kept, so
  // switching off does not lose the user's values.
  EXPECT_EQ(host_.storedSettings[0], (std::vector<int>{1, 15, 0, 0, 20, 32, 0, 40, 31}));
  ::operator delete(dialog.GetSysTradeSetup()->ExtInfo == block ? nullptr : dialog.GetSysTradeSetup()->ExtInfo);
  CSystemSettingMemePage::RemoveAllAccountInfo(dialog.GetSysTradeSetup()->AccountList);
  // The dialog's record may hold an account list of its own, which is freed here. accounts_ is a
  // member of the fixture and must not be deleted.
  if (dialog.GetSysTradeSetup()->AccountList != &accounts_) delete dialog.GetSysTradeSetup()->AccountList;
}

// ---- Notices, editor and profit chart ------------------------------------------------

TEST_F(SettingsDialog, AChangedFormulaFileClosesTheDialogThatUsesIt) {
  Write(PathOf("Combo.qesm"), KIND_STRATEGY, "Buy();", {}, true, ComposedOf({"Swing", "Band"}));
  Owned strategy(KIND_STRATEGY);
  strategy->name = "Combo";
  strategy->kind = KIND_STRATEGY;
  strategy->path = PathOf("Combo.qesm").c_str();
  CFormulaManager manager;
  ASSERT_EQ(manager.LoadFormula(strategy.get(), FALSE, TRUE), 0);
  struct Case {
    bool strategy;
    std::string path;
    LRESULT answer;
  } cases[] = {
      {false, SignalPath("Swing"), 1},
      {false, SignalPath("Band"), 0},
      {true, PathOf("Combo.qesm"), 1},
      {true, "/elsewhere/SWING.qesg", 1},
      {true, "/elsewhere/band.qesg", 1},
      {true, "/elsewhere/Trend.qesg", 0},
      {true, "C:\\Tiv\\Signals\\band.qesg", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TestDialog dialog(1, 0, engine_.get(), 0, 0);
    setup_.AccountList = &accounts_;
    // Calls SetParam itself instead of using Run, because the formula handed over is the strategy
    // in some cases.
    dialog.SetParam(&setup_, &code_, "Swing", '1', 0, nullptr, nullptr, c.strategy ? strategy.get() : formula_.get());
    ModalDriver driver;
    // Neither of the two expected answers, so a script that never ran fails the comparison.
    LRESULT answer = -1;
    driver.Arm([&](CWnd& modal) {
      // SendMessage returns after the message is handled, so the pointer to the path stays valid
      // for as long as it is used.
      answer = modal.SendMessage(WM_TIV_FORMULA_FILE_CHANGED, 0, reinterpret_cast<LPARAM>(c.path.c_str()));
    });
    dialog.DoModal();
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(SettingsDialog, TheEditorStartsOnlyFromTheProgramFolder) {
  char module[1024] = {};
  ::GetModuleFileName(nullptr, module, sizeof module);
  const fs::path editor = fs::path(module).parent_path() / "formulapad.exe";
  EXPECT_EQ(std::string(CSysTradeSettingDlg::EditorPath().GetString()), editor.string());
  EXPECT_TRUE(editor.is_absolute());
  // The program's file without the ".exe", as the program folder holds it here.
  const fs::path bare = editor.parent_path() / "formulapad";
  // Creates and removes the file just when the program folder holds neither form, so an editor
  // that is really installed there is not overwritten or deleted.
  if (!fs::exists(editor) && !fs::exists(bare)) {
    std::ofstream(bare) << "editor";
    EXPECT_EQ(std::string(CSysTradeSettingDlg::EditorPath().GetString()), bare.string());
    fs::remove(bare);
  }
  // The current folder is the temporary one, so this file tempts a search by bare name; the path
  // must come from the program's own folder.
  std::ofstream("formulapad.exe") << "not the editor";  // in the current folder: never started
  TestDialog dialog(1, 0, engine_.get(), 0, 0);
  Run(dialog, [&](TestDialog& d) {
    Click(&d, 8002);
    EXPECT_TRUE(d.started.empty());
    if (!fs::exists(editor)) {
      std::ofstream(editor) << "editor";
      Click(&d, 8002);
      fs::remove(editor);
      // Exactly one entry with the full path: the click made before the file existed has started
      // nothing.
      EXPECT_EQ(d.started, std::vector<std::string>{editor.string()});
    }
  });
}

TEST_F(SettingsDialog, TheProfitChartButtonEditsTheRecordsProfitChart) {
  TestDialog dialog(1, 0, engine_.get(), 0, 0);
  dialog.profitResult.DrawProfit = 1;
  dialog.profitResult.ChartColor = 255;
  Run(dialog, [&](TestDialog& d) {
    // The button is offered on the display page of a back-test chart, so that page is activated
    // before the click.
    d.ActivatePage(d.GetDisplayPage());
    Click(&d, 10590);
  });
  EXPECT_EQ(dialog.profitRuns, 1);
  // The script ends without OK, so the colour must have entered the dialog's record when the
  // profit chart dialog answered IDOK.
  EXPECT_EQ(dialog.GetSysTradeSetup()->ProfitChart.ChartColor, 255);
}

}  // namespace
}  // namespace sheettest
}  // namespace enginetest
