// The strategy-analysis (5501) and synthetic-profit (5502) screens opened from their menu
// entries in the connected terminal, and the condition dialog from the leg grid window's
// button on the opened screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "basekit/window_messages.h"
#include "dealpad/basket.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "miniplot/miniplot.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

// Full path for a picture. The environment variable wins over the folder built into the program,
// and the folder is created first so that the capture can write there.
std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// Runs inside the dialog's modal loop: finds the condition dialog once it is up, pictures
// it and cancels it. Reposts itself until the dialog shows (bounded).
class CDialogWatcher : public CWnd {
 public:
  // In the WM_APP range, so it does not collide with the system's own messages.
  static constexpr UINT kLook = WM_APP + 72;
  // Not cleared when the dialog closes, so afterwards it serves only to tell whether the dialog
  // was seen.
  COptConditionSettingDlg* found = nullptr;
  // Copied while the dialog is still up, for the test to compare after it has gone.
  std::string caption;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    // Walks the top-level windows. FromHandlePermanent yields null for a window without an MFC
    // object in this thread, and the cast then yields null too, so foreign windows drop out.
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr && found == nullptr;
         h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* dlg = dynamic_cast<COptConditionSettingDlg*>(CWnd::FromHandlePermanent(h));
          dlg != nullptr && dlg->IsWindowVisible())
        found = dlg;
    if (found == nullptr) {
      // wParam counts the attempts, from 0 up to 2000. Posting instead of sending lets the loop
      // handle other messages between two looks, among them those that bring the dialog up.
      if (wParam < 2000) PostMessage(kLook, wParam + 1, 0);
      return 0;
    }
    CString text;
    found->GetWindowText(text);
    caption = text.GetString();
    // Paints what is still pending, so the picture does not show an unfinished dialog.
    found->UpdateWindow();
    CRect rc;
    found->GetWindowRect(&rc);
    platform::test::CaptureScreenToPng(Shot("condition-dialog-frame.png"), &rc);
    // Posted, so this handler returns before the dialog starts to close.
    found->PostMessage(WM_COMMAND, MAKEWPARAM(1237, BN_CLICKED), 0);
    return 0;
  }
};

// Inside the basket dialog's modal loop: once it has been up a while (its quotes from
// hostsim), pictures it and presses OK, cancelling it when OK left it open; afterwards it
// answers the main frame's message boxes.
struct BasketSteps {
  // All state is static because a timer callback gets no pointer to an object. Nothing sets
  // pressed back, so these steps serve one basket per process.
  static inline int ticks = 0;
  // passwordShown starts as true, so the test's check for false also fails when the dialog was
  // never looked at.
  static inline bool seen = false, pressed = false, passwordShown = true;
  static inline int framesWithPassword = 0;
  static inline UINT_PTR timer = 0;
  // Hands the window back through lParam; returning FALSE ends the enumeration at the first match.
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    if (::IsWindowVisible(hwnd) && dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(hwnd))) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  // The main frame's message boxes of the refusals, answered once the basket is done.
  static inline int boxes = 0;
  static BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM) {
    char name[16] = {};
    ::GetClassName(hwnd, name, sizeof name);
    // "#32770" is the window class of system dialogs, message boxes included. The program's own
    // MFC dialogs have a permanent object and are passed over, so the basket itself is not
    // answered here.
    if (::IsWindowVisible(hwnd) && std::strcmp(name, "#32770") == 0 && CWnd::FromHandlePermanent(hwnd) == nullptr) {
      // Counts answers posted, not distinct boxes: one still visible at the next tick is counted
      // again. The test therefore asks for at least one.
      ++boxes;
      ::PostMessage(hwnd, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
  }
  // Runs every 50 ms from whichever message loop is active, including the modal loops of the
  // basket and of the boxes. Before the press it counts ticks while the basket is visible; after
  // the press it only answers boxes.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (pressed) ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
    if (found == nullptr || pressed) return;
    seen = true;
    ++ticks;
    auto* dlg = dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(found));
    // 40 ticks of 50 ms give the basket about two seconds for its quotes.
    if (ticks == 40) {
      CRect rc;
      ::GetWindowRect(found, &rc);
      platform::test::CaptureScreenToPng(Shot("basket-dialog.png"), &rc);
      CWnd* password = dlg->AccountWnd().GetEditPassWnd();
      passwordShown = password != nullptr && password->GetSafeHwnd() != nullptr && password->IsWindowVisible();
      framesWithPassword = 0;
      // Looks at the waiting orders before OK is pressed, while the dialog still holds them.
      for (INT_PTR i = 0; i < dlg->Pending().GetSize(); ++i) {
        const auto* f = static_cast<const ORDER_COMMONFRAME*>(dlg->Pending()[i]);
        // The field is taken at its full size, NULs included. The set needs its explicit length 2:
        // built from the literal alone it would end at the NUL and be empty, and every field would
        // count as holding a password.
        if (std::string(f->szPassword, sizeof f->szPassword).find_first_not_of(std::string("\0 ", 2)) != std::string::npos)
          ++framesWithPassword;
      }
      // Set before OK is sent. OK may open a message box whose loop delivers further ticks inside
      // this call; they must answer that box and not press OK again.
      pressed = true;
      // OK sends what passes; a dialog left open is cancelled.
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
      // The handle may be gone by now; IsWindowVisible is then false and nothing is posted.
      if (::IsWindowVisible(found)) ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
    }
  }
};

class AnalysisScreensFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }

  static inline std::string s_dist;
  // The menu files are copied from the directory the tests are started in, so it has to hold Table
  // and SysFiles.
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // A failed ASSERT in the base's SetUp returns only from that function. Without this check the
    // lines below would use a folder and frame that may not exist.
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    // The delivered menu, as the program folder holds it.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    // The menu is static state shared by the tests of this process, so it is reset before loading
    // and again in TearDown.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    // The condition never holds, so this just handles messages until the time is up. The same form
    // is used wherever the tests let the screen settle.
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    // Screens are ended while the frame still exists, and the messages this leaves are handled
    // before the base takes the frame down. The frame is null if the setup failed early.
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  // A demo option whose underlying futures is in the code table, and that futures.
  CODE_TABLE* DemoOption(CODE_TABLE** future) {
    // Returns the first option that qualifies. The second code is written only on success; with no
    // match the result is null and the caller's pointer stays as it was.
    for (const instruments::Instrument& in : set_.instruments) {
      if (!in.IsOption()) continue;
      CODE_TABLE* o = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (o == nullptr || o->cInstKind != '6') continue;
      // The length is bounded to 31 because the field may fill up without a terminator.
      CString und(o->szUnderlyingCode, static_cast<int>(::strnlen(o->szUnderlyingCode, 31)));
      if (CODE_TABLE* f = CCodeTableMan::GetCodeRecord(und.Trim(), 1)) {
        *future = f;
        return o;
      }
    }
    return nullptr;
  }
  static OPT_JONGINFO* Leg(COptionMainWnd* main, int i) { return static_cast<OPT_JONGINFO*>(main->GetLegList()[i]); }
  CScreenBase* OpenFromMenu(int number) {
    // Sent, not posted, so the screen is already open when the active one is read below. The
    // result is null without a station, and the callers' casts turn a wrong screen type into null
    // as well.
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    // RDW_UPDATENOW paints the frame and its children before the call returns, so the capture gets
    // current contents.
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
};

TEST_F(AnalysisScreensFrameTest, MenuEntriesOpenBothScreensAndTheConditionDialog) {
  auto* strategy = dynamic_cast<COptStgAnalysisScreen*>(OpenFromMenu(5501));
  ASSERT_NE(strategy, nullptr) << "5501 opens the strategy analysis screen";
  EXPECT_EQ(strategy->GetScreenNo(), 5501);
  COptionMainWnd* main = strategy->GetMainWnd();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(main->IsInitialised());
  EXPECT_EQ(main->GetOptScreenMode(), 0);
  ASSERT_NE(main->GetGridWnd(), nullptr);
  ASSERT_NE(main->GetChartWnd(), nullptr);
  Picture("strategy-analysis.png");

  // The condition dialog from its button on the opened screen.
  CDialogWatcher watcher;
  ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  // Has to be queued before the click. The click below does not return until the dialog is closed,
  // so the watcher can only act on a message that the dialog's own loop picks up.
  watcher.PostMessage(CDialogWatcher::kLook, 0, 0);
  CButton* button = main->GetGridWnd()->GetButton(4004);
  ASSERT_NE(button, nullptr);
  main->GetGridWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(4004, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  EXPECT_NE(watcher.found, nullptr) << "the condition dialog opened";
  EXPECT_EQ(watcher.caption, "条件设置");
  watcher.DestroyWindow();

  auto* synthetic = dynamic_cast<COptSyntheticProfitScreen*>(OpenFromMenu(5502));
  ASSERT_NE(synthetic, nullptr) << "5502 opens the synthetic profit screen";
  ASSERT_NE(synthetic->GetMainWnd(), nullptr);
  // The two screens share the main window class and differ in its mode: 0 for the analysis, 1 for
  // the synthetic profit.
  EXPECT_EQ(synthetic->GetMainWnd()->GetOptScreenMode(), 1);
  Picture("synthetic-profit.png");
}

TEST_F(AnalysisScreensFrameTest, LegsGetTheirHistoryAndQuotesAndGoOutAsOneBasket) {
  ASSERT_TRUE(termtest::SetDemoAccount(frame_));
  folder_->Write("SysFiles/User/OrderSet.ini", "[Order Info]\nEnterWnd=0\n");
  CODE_TABLE* future = nullptr;
  CODE_TABLE* option = DemoOption(&future);
  ASSERT_NE(option, nullptr);
  auto* screen = dynamic_cast<COptStgAnalysisScreen*>(OpenFromMenu(5501));
  ASSERT_NE(screen, nullptr);
  COptionMainWnd* main = screen->GetMainWnd();
  COptionGridWnd* wnd = main->GetGridWnd();
  COptionBaseGrid* grid = wnd->GetLegGrid();
  // The series comes from szOptUnderlying, a different field from the szUnderlyingCode that
  // DemoOption uses to find the futures.
  const CString series(option->szOptUnderlying, static_cast<int>(::strnlen(option->szOptUnderlying, 31)));
  const CString futures(future->szCode, static_cast<int>(::strnlen(future->szCode, 31)));
  main->SelChangeMonthCombo(CString(future->szExchangeId), series, futures, CString(future->szMonth));
  // Three options of the series and the futures.
  std::vector<CODE_TABLE*> legs;
  for (const instruments::Instrument& in : set_.instruments) {
    if (legs.size() == 3) break;
    CODE_TABLE* o = in.IsOption() ? CCodeTableMan::GetCodeRecord(in.code.c_str(), 1) : nullptr;
    if (o != nullptr && CString(o->szOptUnderlying, static_cast<int>(::strnlen(o->szOptUnderlying, 31))) == series)
      legs.push_back(o);
  }
  ASSERT_EQ(legs.size(), 3u);
  legs.push_back(future);
  // Each call adds one leg, in this order, so rows 0 to 2 are the options and row 3 the futures.
  // The row numbers below rely on it.
  for (CODE_TABLE* leg : legs) wnd->ModifyLeg(1, leg, 0);
  ASSERT_EQ(main->GetLegList().GetSize(), 4);
  ASSERT_TRUE(PumpUntil([&] { return wnd->GetUnderlyingInfo() != nullptr && wnd->GetUnderlyingInfo()->bReady; }, 10000))
      << "hostsim's daily history of the reference";
  EXPECT_GT(wnd->GetUnderlyingInfo()->nHistoryCount, 1);
  // A row counts as quoted once it has a record and its legStatus is no longer negative; one row
  // short keeps the wait going.
  ASSERT_TRUE(PumpUntil([&] {
    for (LONG r = 0; r < 4; ++r)
      if (grid->RowRecord(r) == nullptr || grid->RowRecord(r)->legStatus < 0) return false;  // live ticks may follow
    return true;
  }, 10000)) << "hostsim's quotes of the four legs";
  EXPECT_GT(grid->RowRecord(3)->dPrice, 0);
  Picture("leg-grid-four-legs.png");

  // A leg of quantity 0 and a leg without a quote are refused by the trade manager.
  Leg(main, 1)->nQty = 0;
  // With leg 1 at quantity 0 and leg 2 without a price, legs 0 and 3 remain, hence the two orders
  // expected at the exchange.
  grid->RowRecord(2)->dPrice = 0;
  const std::string before = exchange_.Command("books 9999/demo01");
  // Started before the click, because the click returns only after the basket has closed. A timer
  // without a window gets its id from the system, so the returned value is kept for stopping it.
  BasketSteps::timer = ::SetTimer(nullptr, 0, 50, BasketSteps::Tick);
  CButton* button = wnd->GetButton(4008);
  ASSERT_TRUE(button->IsWindowEnabled());
  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(4008, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  EXPECT_TRUE(BasketSteps::seen) << "the basket dialog opened from the button";
  EXPECT_TRUE(BasketSteps::pressed);
  EXPECT_FALSE(BasketSteps::passwordShown) << "password mode: the stored password, no edit";
  EXPECT_EQ(BasketSteps::framesWithPassword, 0);
  // The exchange takes the two orders that pass; the trade manager refuses the others.
  auto held = [&] {
    // An order that passed may be resting or already filled, so both are counted: one resting and
    // one long position give 2, as do two positions. A reply of another form leaves resting at 0.
    const std::string books = exchange_.Command("books 9999/demo01");
    int resting = 0, positions = 0;
    std::sscanf(books.c_str(), "OK resting %d", &resting);
    for (size_t at = books.find(":long:"); at != std::string::npos; at = books.find(":long:", at + 1)) ++positions;
    return resting + positions;
  };
  EXPECT_TRUE(PumpUntil([&] { return held() == 2; }, 15000)) << before << " / " << exchange_.Command("books 9999/demo01");
  // Waits on after the count was reached, so that a refused leg arriving late would push it past
  // 2. The timer still runs meanwhile and answers the refusals' boxes.
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(held(), 2) << exchange_.Command("books 9999/demo01");
  ::KillTimer(nullptr, BasketSteps::timer);
  EXPECT_GE(BasketSteps::boxes, 1) << "the refusals were told";
  const std::string books = exchange_.Command("books 9999/demo01");
  for (int i : {1, 2}) {
    // The colon is part of the search, so a code that is merely the beginning of a longer one does
    // not match.
    const CString code(legs[static_cast<size_t>(i)]->szCode);
    EXPECT_EQ(books.find(std::string(code.GetString()) + ":"), std::string::npos) << "refused: " << code.GetString();
  }
}

TEST_F(AnalysisScreensFrameTest, StraddleAndBullSpreadOnADemoSeriesDrawTheirProfitAndTwoGreekPanes) {
  CODE_TABLE* future = nullptr;
  CODE_TABLE* option = DemoOption(&future);
  ASSERT_NE(option, nullptr);
  auto* screen = dynamic_cast<COptStgAnalysisScreen*>(OpenFromMenu(5501));
  ASSERT_NE(screen, nullptr);
  COptionMainWnd* main = screen->GetMainWnd();
  COptionGridWnd* wnd = main->GetGridWnd();
  COptionBaseGrid* grid = wnd->GetLegGrid();
  const CString series(option->szOptUnderlying, static_cast<int>(::strnlen(option->szOptUnderlying, 31)));
  const CString futures(future->szCode, static_cast<int>(::strnlen(future->szCode, 31)));
  main->SelChangeMonthCombo(CString(future->szExchangeId), series, futures, CString(future->szMonth));
  // The series' calls and puts by strike; the straddle at the middle strike, the spread
  // from it to the next call up.
  std::map<double, CODE_TABLE*> calls, puts;
  for (const instruments::Instrument& in : set_.instruments) {
    CODE_TABLE* o = in.IsOption() ? CCodeTableMan::GetCodeRecord(in.code.c_str(), 1) : nullptr;
    if (o == nullptr || CString(o->szOptUnderlying, static_cast<int>(::strnlen(o->szOptUnderlying, 31))) != series)
      continue;
    (o->cOptionType == '1' ? calls : puts)[o->dStrikePrice] = o;
  }
  ASSERT_GE(calls.size(), 2u);
  // Rounds down so that a higher call always exists: of 2 calls it takes index 0 and leaves 1, of
  // 5 it takes 2 and leaves 3.
  auto middle = std::next(calls.begin(), static_cast<long>((calls.size() - 1) / 2));
  const double strike = middle->first;
  // Checked before puts[strike] below, which would otherwise insert a null entry for a missing
  // put.
  ASSERT_TRUE(puts.count(strike)) << strike;
  CODE_TABLE* higher = std::next(middle)->second;
  CPtrArray legs;
  // Side 0 buys and side 1 sells; only the higher call of the spread is sold.
  auto add = [&legs](CODE_TABLE* code, int side) {
    auto* leg = new OPT_JONGINFO;
    leg->pCode = code;
    leg->bSide = static_cast<BYTE>(side);
    legs.Add(leg);
  };
  add(middle->second, 0);  // straddle
  add(puts[strike], 0);
  add(middle->second, 0);  // bull spread
  add(higher, 1);
  main->AddFromStrategy(&legs, 0);
  // The middle call is in the list twice, once for each strategy, and stays two legs: equal codes
  // are not merged.
  ASSERT_EQ(main->GetLegList().GetSize(), 4);
  ASSERT_TRUE(PumpUntil([&] {
    for (LONG r = 0; r < 4; ++r)
      if (grid->RowRecord(r) == nullptr || grid->RowRecord(r)->legStatus < 0) return false;
    return true;
  }, 15000)) << "hostsim's history and quotes of the four legs";
  auto* chart = dynamic_cast<COptExpirationPnLChart*>(main->GetChartWnd()->GetChart());
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return chart->GetLegCount() == 4 && chart->GetPointCount() > 0; }, 5000))
      << "the checked legs reached the chart";
  // The Delta and Gamma boxes ticked as a click does.
  for (int i : {0, 1}) {
    // SetCheck only changes the mark and sends no notification, so the click is sent separately;
    // without it the chart would not learn of the change.
    chart->PaneCheck(i).SetCheck(1);
    chart->SendMessage(WM_COMMAND, MAKEWPARAM(COptExpirationPnLChart::kCheckId + i, BN_CLICKED),
                       reinterpret_cast<LPARAM>(chart->PaneCheck(i).GetSafeHwnd()));
  }
  miniplot::CCanvas* canvas = chart->GetChartControl()->GetCanvas();
  // The profit pane plus one for each of the two ticked boxes.
  EXPECT_EQ(canvas->GetSubCanvasCount(), 3);
  EXPECT_NE(canvas->GetContent("理论盈亏:"), nullptr);
  // Long call twice, a put, a short call above: at the top of the range the position gains
  // the call's rise once more than the spread gives back.
  const std::vector<double>& expiry = chart->GetExpiryProfit();
  // Premiums shift all points alike and drop out of the comparison. With strikes 100 and 110, the
  // payoff at 100 is 0; at 70 the put alone gives 30; at 130 the two calls give 60 and the sold
  // one costs 20, leaving 40.
  EXPECT_GT(expiry.front(), expiry[expiry.size() / 2]) << "the put pays below the strike";
  EXPECT_GT(expiry.back(), expiry[expiry.size() / 2]) << "the calls pay above it";
  Picture("strategy-analysis-chart.png");
}

}  // namespace
