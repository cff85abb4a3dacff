// The option overview (1103) and the greeks board (1104) opened from their menu entries with
// no linked screen, over the delivered forms: each shows the default option (the newest
// option chosen in the process, else the table's opening option) with live values, and the
// overview's panel shows its form's board of the same option.
#include <filesystem>

#include "core/protocol/window_messages.h"
#include "frame_fixture.h"
#include "quoteviews/greeksboard.h"
#include "quoteviews/screenentry.h"
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/symboldialog.h"

namespace fs = std::filesystem;

namespace {

using namespace boardframe;

// The first window below the parent whose object is of that class.
template <class Wnd>
Wnd* Descendant(CWnd* parent) {
  if (parent == nullptr) return nullptr;
  for (HWND h = ::GetWindow(parent->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* child = CWnd::FromHandlePermanent(h);
    if (auto* found = dynamic_cast<Wnd*>(child)) return found;
    if (Wnd* deeper = Descendant<Wnd>(child != nullptr ? child : CWnd::FromHandle(h))) return deeper;
  }
  return nullptr;
}

// Runs inside a modal loop: finds the selection dialog once it is up, pictures it and
// cancels it. Reposts itself until the dialog shows (bounded).
class CDialogWatcher : public CWnd {
 public:
  static constexpr UINT kLook = WM_APP + 71;
  CJongMokSelectDlg* found = nullptr;
  int activePage = -1;
  std::string picture;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr && found == nullptr;
         h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* dlg = dynamic_cast<CJongMokSelectDlg*>(CWnd::FromHandlePermanent(h));
          dlg != nullptr && dlg->IsWindowVisible())
        found = dlg;
    if (found == nullptr) {
      if (wParam < 2000) PostMessage(kLook, wParam + 1, 0);
      return 0;
    }
    activePage = found->GetActivePageIndex();
    found->UpdateWindow();
    CRect rc;
    found->GetWindowRect(&rc);
    if (!picture.empty()) platform::test::CaptureScreenToPng(picture, &rc);
    found->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
};

class OptionScreensFrameTest : public ResultGridFrameTest {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ResultGridFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    for (const char* dir : {"Table", "map/Builder"}) fs::create_directories(folder_->File(dir));
    // The delivered menu and the forms of the two screens, as the program folder holds them.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "map/Builder/1104.qsf", "map/Builder/821010.qsf", "map/Builder/840100.qsf",
                             "map/Builder/840110.qsf"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->OpenRecentSymbolFiles();  // as at the end of the log-in
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ResultGridFrameTest::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
  // The board of a screen once its option is shown (the default comes a message later).
  CQuoteviewsScript* BoardOf(CWnd* parent, CODE_TABLE* option) {
    CQuoteviewsScript* board = nullptr;
    PumpUntil([&] {
      board = Descendant<CQuoteviewsScript>(parent);
      return board != nullptr && board->GetGreeksGrid() != nullptr && board->GetGreeksGrid()->GetOption() == option;
    }, 3000);
    return board;
  }
  static std::string Text(COptGreeksGrid* grid, int col, LONG row) { return std::string(grid->QuickGetText(col, row)); }

  // The snapshot fills the board, the exchange's ticks move its underlying's row and the
  // greeks service's values arrive.
  void ExpectLive(COptGreeksGrid* grid) {
    ASSERT_TRUE(PumpUntil([&] { return !Text(grid, 1, 1).empty() && !Text(grid, 1, 0).empty(); }, 5000))
        << "the server's snapshot reaches the board";
    EXPECT_NE(Text(grid, 1, 0), "-") << "the underlying is listed";
    PumpUntil([] { return false; }, 300);  // the registrations reach the exchange
    const std::string before = Text(grid, 1, 0) + Text(grid, 2, 0) + Text(grid, 3, 1);
    bool moved = false;
    for (int i = 0; i < 60 && !moved; ++i) {
      ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
      moved = PumpUntil([&] { return Text(grid, 1, 0) + Text(grid, 2, 0) + Text(grid, 3, 1) != before; }, 200);
    }
    EXPECT_TRUE(moved) << "the board follows the exchange";
    EXPECT_TRUE(PumpUntil([&] { return !Text(grid, 1, 8).empty() && !Text(grid, 1, 9).empty(); }, 5000))
        << "the implied volatility and delta are shown";
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
};

TEST_F(OptionScreensFrameTest, GreeksBoardOpensOnTheTablesOpeningOptionThenOnTheNewestChosen) {
  CODE_TABLE* opening = CJongCodeSelect::OpeningOptionOfTable();
  ASSERT_NE(opening, nullptr);
  ASSERT_EQ(CJongCodeSelect::GetDefaultOption(), opening) << "no option chosen yet";
  EXPECT_EQ(opening->cOptionType, '1') << "a call";

  CScreenBase* screen = OpenFromMenu(1104);
  ASSERT_NE(screen, nullptr);
  CQuoteviewsScript* board = BoardOf(screen, opening);
  ASSERT_NE(board, nullptr) << "the board shows the opening option";
  EXPECT_FALSE(board->IsFollower()) << "its title offers the choice";
  EXPECT_EQ(std::string(board->GetTitleText()).rfind(CString(opening->szCode).Trim().GetString(), 0), 0u);
  ExpectLive(board->GetGreeksGrid());
  Picture("option-greeks-1104-default.png");

  // A click on the title opens the option selection dialog on its options page; cancelled,
  // the board keeps its option.
  CDialogWatcher watcher;
  ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  watcher.picture = Shot("option-greeks-1104-choice.png");
  watcher.PostMessage(CDialogWatcher::kLook, 0, 0);
  board->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, kGreeksTitleHeight / 2));
  EXPECT_NE(watcher.found, nullptr) << "the dialog opened";
  EXPECT_EQ(watcher.activePage, 1) << "on its options page";
  EXPECT_EQ(board->GetGreeksGrid()->GetOption(), opening);
  watcher.DestroyWindow();
  frame_->GetMDIClient()->TerminateAllScreens();
  PumpUntil([] { return false; }, 50);

  // An option chosen elsewhere in the process: the next board opens on it.
  CODE_TABLE* chosen = nullptr;
  for (const instruments::Instrument& in : set_.instruments) {
    CODE_TABLE* c = in.IsOption() ? CCodeTableMan::GetCodeRecord(in.code.c_str(), 1) : nullptr;
    if (c != nullptr && c != opening && c->cOptionType != '1' && chosen == nullptr) chosen = c;
  }
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(CGtsCodeFullDownList::HistoryFile(), nullptr) << "the frame maps the exchange history";
  CGtsCodeFullDownList::RecordChoice(chosen);
  screen = OpenFromMenu(1104);
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(BoardOf(screen, chosen), nullptr) << "the newest option chosen, a put too";
}

TEST_F(OptionScreensFrameTest, OverviewOpensOnTheDefaultOptionAndItsPanelShowsIt) {
  CODE_TABLE* option = CJongCodeSelect::GetDefaultOption();
  ASSERT_NE(option, nullptr);
  auto* screen = dynamic_cast<COptTotalScreen*>(OpenFromMenu(1103));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return screen->GetCurrentCodeTable() == option; }, 3000));
  EXPECT_EQ(screen->GetLeftWnd().GetTabWnd().GetIFCodeSelect(), option) << "the tabs follow";

  // The panel: the delivered form's board, following the overview.
  CQuoteviewsScript* panel = BoardOf(&screen->GetPanel(), option);
  ASSERT_NE(panel, nullptr) << "the panel's form loads and shows the overview's option";
  EXPECT_TRUE(panel->IsFollower());
  EXPECT_FALSE(panel->ChooseOption()) << "no choice of its own";
  ExpectLive(panel->GetGreeksGrid());
  CRect rc;
  panel->GetWindowRect(&rc);
  EXPECT_GT(rc.Width(), 300);
  EXPECT_GT(rc.Height(), 300);
  Picture("option-overview-1103-default.png");

  // Another option from a linked screen reaches the panel too.
  CODE_TABLE* other = nullptr;
  for (const instruments::Instrument& in : set_.instruments) {
    CODE_TABLE* c = in.IsOption() ? CCodeTableMan::GetCodeRecord(in.code.c_str(), 1) : nullptr;
    if (c != nullptr && c != option && other == nullptr && screen->IsCorrectItem(c)) other = c;
  }
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(screen->ChangeCodeTable(other), 1);
  EXPECT_NE(BoardOf(&screen->GetPanel(), other), nullptr);
}

}  // namespace
