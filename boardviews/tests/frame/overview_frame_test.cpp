// The check-information and option total screens in the connected terminal, over the demo
// instrument set: the exchanges' periods and the continuous futures, and an option with the
// demo account on its positions tab.
#include <set>

#include "basekit/cipher.h"
#include "frame_fixture.h"
#include "plotwindows/jusikboardviewschartwnd.h"
#include "trade.h"

namespace {

using namespace boardframe;

class OverviewFrameTest : public ResultGridFrameTest {
 protected:
  void TearDown() override {
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    delete screen_;
    screen_ = nullptr;
    ResultGridFrameTest::TearDown();
  }
  // The user screens the option total screen embeds, as forms of the program folder.
  void WriteEmbeddedForms() {
    ::CoInitialize(nullptr);
    for (const char* name : {"821010", "840100", "840110"}) {
      std::string text = std::string("<Form FormName=\"") + name +
                         "\"><Rect Left=\"0\" Top=\"0\" Right=\"358\" Bottom=\"576\"/>"
                         "<Property BkDSPKind=\"0\" clrBkgnd=\"16777215\" FixBkgnd=\"0\"/><Controls/>"
                         "<Script Language=\"JavaScript\" EKey=\"000000000000000000\">var n = 0;</Script></Form>";
      CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
      folder_->Write(std::string("map/Builder/") + name + ".qsf", text);
    }
  }
  // The account last handed to an embedded screen (the newest data ID it made).
  static CString HandedAccount(CScriptTmpWnd& wnd) {
    for (long id = CWrappingScreen::StaticMakeDataID(nullptr) - 1; id >= 0; --id)
      if (CWrappingScreen::StaticGetDataMaker(id) == static_cast<_ISCRIPTDATA*>(&wnd))
        return CWrappingScreen::StaticGetDataValue(id, "S_KEJA", FALSE);
    return CString();
  }
  template <class Screen>
  Screen* Open(int cx, int cy) {
    host_.MoveWindow(0, 0, cx, cy);
    auto* screen = new Screen;
    screen_ = screen;
    EXPECT_TRUE(screen->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &host_, 11));
    return screen;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    CRect rc;
    host_.GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
  static std::string Text(CBasicGridCtrl& grid, int col, LONG row) {
    CString t;
    grid.QuickGetText(col, row, &t);
    return t.GetString();
  }

  CScreenBase* screen_ = nullptr;
};

TEST_F(OverviewFrameTest, CheckInfoListsTheDemoExchangesAndTheirContinuousFutures) {
  auto* screen = Open<CCheckInfoScreen>(600, 534);
  CBasicGridCtrl& exchanges = screen->GetExchangeGrid();
  ASSERT_EQ(exchanges.GetNumberRows(), static_cast<LONG>(set_.exchanges.size()));
  bool night = false;
  for (LONG r = 0; r < exchanges.GetNumberRows(); ++r) {
    EXPECT_EQ(Text(exchanges, 0, r), set_.exchanges[static_cast<size_t>(r)].code);
    if (Text(exchanges, 0, r) == "SHFE") {
      night = Text(exchanges, 3, r) == "21:00:000000";
      EXPECT_EQ(Text(exchanges, 5, r), "09:00:000000");
      EXPECT_EQ(Text(exchanges, 8, r), "15:00:000000");
    }
  }
  EXPECT_TRUE(night) << "the night period of SHFE";
  size_t links = 0;
  for (const instruments::Instrument& in : set_.instruments) links += in.kind == instruments::Kind::Link ? 1 : 0;
  ASSERT_GT(links, 0u);
  EXPECT_EQ(screen->GetContinuousGrid().GetNumberRows(), static_cast<LONG>(links));
  Picture("board-check-info.png");
}

TEST_F(OverviewFrameTest, OptionTotalShowsTheOptionAndGivesTheAccountToItsPositionsTab) {
  LOGIN_INFO_BLOCK& login = frame_->m_LoginInfo;
  auto put = [](char* p, size_t n, const char* text) {
    std::memset(p, ' ', n);
    std::memcpy(p, text, std::strlen(text));
  };
  put(login.szBrokerID, sizeof login.szBrokerID, "9999");
  put(login.szLoginID, sizeof login.szLoginID, "demo01");
  put(login.szID, sizeof login.szID, "demo01");
  put(login.szSiteID, sizeof login.szSiteID, "DEMO");
  ACCOUNT_RECORD rec;
  rec.Init();
  std::memcpy(rec.szSiteID, "DEMO", 4);
  rec.cKind = '3';
  std::memcpy(rec.szAccNo, "demo01", 6);
  std::memcpy(rec.szBrokerID, "9999", 4);
  std::memcpy(rec.szPassword, "pw-demo01", 9);
  ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
  const instruments::Instrument* option = nullptr;
  for (const instruments::Instrument& in : set_.instruments)
    if (option == nullptr && in.IsOption() && in.exchange == "SHFE") option = &in;
  ASSERT_NE(option, nullptr);
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(option->code.c_str(), 1);
  ASSERT_NE(pCode, nullptr);

  WriteEmbeddedForms();
  auto* screen = Open<COptTotalScreen>(1010, 578);
  screen->OnInitialScreenBase(0);
  // Opened from a linked screen: the start record names the account and the option.
  TIV_DRAG_RECORD info{};
  info.nKind = 2;
  info.nContents = 3;
  std::memset(info.szAccount, ' ', sizeof info.szAccount);
  std::memcpy(info.szAccount, "demo01", 6);
  info.pCodeTable = pCode;
  struct {
    int nCode;
    TIV_DRAG_RECORD* pInfo;
  } __attribute__((packed)) request{2001, &info};
  screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&request), 0);
  EXPECT_EQ(screen->GetCurrentCodeTable(), pCode);
  EXPECT_EQ(HandedAccount(screen->GetPanel()), "demo01");

  // The panel's screen answers the account it was handed when the board asks for it.
  ASSERT_NE(screen->GetPanel().GetHost(), nullptr);
  CScriptBaseWnd::StaticSetDataValue(screen->GetPanel().GetHost()->GetScreenLinkDataID(), "SCREENLINK_ACCOUNT",
                                     "demo01");
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  tabs.SendMessage(WM_BOARD_OPEN_SELECT_TAB, OPTTOTAL_TAB_POSITIONS, 0);
  auto* positions = dynamic_cast<CKejaInfoSubJangoWnd*>(tabs.GetTabWnd());
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions->GetAccount(), "demo01");
  Picture("board-option-total.png");
}

TEST_F(OverviewFrameTest, TheChartTabShowsTheSymbolsBarsFromTheDataServer) {
  // The chart tab loads the chart control from the current folder, as the terminal does from
  // its program folder: a link to the program folder's copy, loaded from there first.
  char library[1024] = {};
  ASSERT_GT(::GetModuleFileName(::GetModuleHandle("plotwindows"), library, sizeof library), 0u);
  const std::string chartControl = (std::filesystem::path(library).parent_path() / "liblabctl.so").string();
  const HINSTANCE resources = AfxGetResourceHandle();
  ASSERT_NE(::LoadLibrary(chartControl.c_str()), nullptr);
  AfxSetResourceHandle(resources);
  std::filesystem::create_symlink(chartControl, folder_->File("liblabctl.so"));
  WriteEmbeddedForms();
  auto* screen = Open<COptTotalScreen>(1010, 578);
  screen->OnInitialScreenBase(0);
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  ASSERT_EQ(tabs.GetSelectTab(), OPTTOTAL_TAB_CHART);
  CJusikBoardviewsChartWnd* chart = tabs.GetChartTab()->GetChartPointer();
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->GetATLChart(), nullptr) << "the chart control was loaded";
  long kind = 0, period = 0;
  // A futures contract typed in the chart's own selector, as the board passes it on.
  CODE_TABLE* future = nullptr;
  for (const instruments::Instrument& in : set_.instruments)
    if (future == nullptr && !in.IsOption()) future = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
  ASSERT_NE(future, nullptr);
  // The screen opened on its default option, which reaches the chart a message later.
  ASSERT_NE(screen->GetCurrentCodeTable(), nullptr);
  const CString shown(screen->GetCurrentCodeTable()->szCode);
  ASSERT_TRUE(PumpUntil([&] { return chart->GetFinishJongMokFullCode2() == shown; })) << "the chart shows the screen's option";
  chart->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(future), 0);
  ASSERT_TRUE(PumpUntil([&] {
    return chart->GetCurrentPeriod2(kind, period) == 1 && chart->GetFinishJongMokFullCode2() == CString(future->szCode);
  })) << "the chart holds the future's series, not " << chart->GetFinishJongMokFullCode2().GetString();
  Picture("board-option-total-chart-tab.png");
}

}  // namespace
