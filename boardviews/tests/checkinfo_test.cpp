// The check-information screen over the answering main window.
#include <algorithm>

#include "basekit/tivexcept.h"
#include "overview_fixture.h"

namespace resultgridtest {
namespace checkinfotest {

class CheckInfoTest : public OverviewTest {
 protected:
  void TearDown() override {
    for (CCheckInfoScreen* s : screens_) {
      if (::IsWindow(s->GetSafeHwnd())) s->DestroyWindow();
      delete s;
    }
    OverviewTest::TearDown();
  }

  CCheckInfoScreen* MakeScreen() {
    auto* screen = new CCheckInfoScreen;
    screens_.push_back(screen);
    EXPECT_TRUE(screen->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 534), frame_, 7));
    return screen;
  }

  static std::string Text(CBasicGridCtrl& grid, int col, LONG row) {
    CString t;
    grid.QuickGetText(col, row, &t);
    return t.GetString();
  }

  std::vector<CCheckInfoScreen*> screens_;
};

TEST_F(CheckInfoTest, PeriodTimesShowTenDigitsWithTwoColons) {
  const struct {
    UINT value;
    const char* text;
  } cases[] = {{0, "00:00:000000"}, {2100000000u, "21:00:000000"}, {900000000u, "09:00:000000"},
               {1015000000u, "10:15:000000"}, {4294967295u, "42:94:967295"}};
  for (const auto& c : cases) EXPECT_EQ(boardviews::CheckInfoTimeText(c.value), c.text) << c.value;
}

TEST_F(CheckInfoTest, ListsTheExchangesWithTheirPeriodsAndTheContinuousFuturesByExchange) {
  CCheckInfoScreen* screen = MakeScreen();
  CBasicGridCtrl& exchanges = screen->GetExchangeGrid();
  ASSERT_EQ(exchanges.GetNumberRows(), 6);
  EXPECT_EQ(Text(exchanges, 0, -1), "ID");
  EXPECT_EQ(Text(exchanges, 3, -1), "NM Start");
  EXPECT_EQ(Text(exchanges, 0, 0), "SHFE");
  EXPECT_EQ(Text(exchanges, 3, 0), "21:00:000000");  // the night period
  EXPECT_EQ(Text(exchanges, 4, 0), "01:00:000000");
  EXPECT_EQ(Text(exchanges, 5, 0), "09:00:000000");
  EXPECT_EQ(Text(exchanges, 8, 0), "15:00:000000");
  EXPECT_EQ(Text(exchanges, 3, 3), "00:00:000000");  // an exchange without a night period
  EXPECT_EQ(exchanges.GetColWidth(1), 74);

  CContinuousGrid& continuous = screen->GetContinuousGrid();
  ASSERT_EQ(continuous.GetNumberRows(), 2);
  CString count;
  screen->GetCountLabel().GetWindowText(count);
  EXPECT_EQ(count, "2");
  std::vector<std::string> byExchange;
  for (LONG r = 0; r < continuous.GetNumberRows(); ++r) {
    byExchange.push_back(Text(continuous, 1, r));
    CString code;
    CODE_TABLE* pCode = continuous.GetFullCode(0, r, code);
    ASSERT_NE(pCode, nullptr);
    EXPECT_EQ(std::string(code.GetString()), Text(continuous, 2, r));
    EXPECT_EQ(Text(continuous, 3, r), Text(continuous, 2, r) == "cu00" ? "cu2702" : "m2705");
  }
  EXPECT_TRUE(std::is_sorted(byExchange.rbegin(), byExchange.rend())) << byExchange[0] << byExchange[1];
  EXPECT_EQ(continuous.GetJongSelectCol(), 0);

  // Six exchanges: the continuous grid starts 22 x 6 + 57 pixels from the top.
  CRect rect;
  continuous.GetWindowRect(&rect);
  screen->ScreenToClient(&rect);
  EXPECT_EQ(rect.top, 189);
  EXPECT_EQ(rect.bottom, 534 - 2);
}

TEST_F(CheckInfoTest, StoresEightZeroBytesBeforeTheBaseAndRefusesAShortArchive) {
  CCheckInfoScreen* screen = MakeScreen();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    screen->Serialize(ar);
  }
  ASSERT_GT(file.GetLength(), 8u);
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 8, [](BYTE b) { return b == 0; }));
  {
    CMemFile back(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&back, CArchive::load);
    EXPECT_NO_THROW(MakeScreen()->Serialize(ar));
  }
  CMemFile shortFile(bytes.data(), 6);
  CArchive ar(&shortFile, CArchive::load);
  bool tiv = false;
  try {
    MakeScreen()->Serialize(ar);
  } catch (CException* e) {
    tiv = e->IsKindOf(RUNTIME_CLASS(CTivException));
    e->Delete();
  }
  EXPECT_TRUE(tiv);
}

TEST_F(CheckInfoTest, OrderAsksFirstAndSendsOneFramePerContinuousFutureOnlyOnOk) {
  CCheckInfoScreen* screen = MakeScreen();
  overview_->boxAnswer = IDCANCEL;
  screen->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECKINFO_ORDER, BN_CLICKED),
                      reinterpret_cast<LPARAM>(screen->GetOrderButton().GetSafeHwnd()));
  ASSERT_EQ(overview_->boxes.size(), 1u);
  EXPECT_NE(overview_->boxes[0].find("Send 2 new orders"), std::string::npos) << overview_->boxes[0];
  EXPECT_NE(overview_->boxes[0].find("8001"), std::string::npos);
  EXPECT_NE(overview_->boxes[0].find("price 1, quantity 1"), std::string::npos);
  EXPECT_TRUE(overview_->orderLists.empty());

  overview_->boxAnswer = IDOK;
  screen->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECKINFO_ORDER, BN_CLICKED),
                      reinterpret_cast<LPARAM>(screen->GetOrderButton().GetSafeHwnd()));
  ASSERT_EQ(overview_->orderLists.size(), 1u);
  EXPECT_EQ(overview_->orderSenders[0], screen->GetSafeHwnd());
  const auto& frames = overview_->orderLists[0];
  ASSERT_EQ(frames.size(), 2u);
  std::vector<CODE_TABLE*> codes;
  for (const ORDER_COMMONFRAME& f : frames) {
    EXPECT_EQ(f.nOrderKind, 4);
    EXPECT_EQ(f.nQty, 1);
    EXPECT_EQ(f.nPrice, 1);
    EXPECT_EQ(std::string(f.szAccountNo, 15), "8001           ");
    EXPECT_EQ(f.nReqWnd, static_cast<int>(reinterpret_cast<INT_PTR>(screen->GetSafeHwnd())));
    codes.push_back(f.pCodeTable);
  }
  std::sort(codes.begin(), codes.end());
  std::vector<CODE_TABLE*> expected{Code("cu00"), Code("m00")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(codes, expected);
}

TEST_F(CheckInfoTest, DescribesTheCurrentContinuousFutureToLinkedScreens) {
  CCheckInfoScreen* screen = MakeScreen();
  EXPECT_EQ(screen->GetScreenLinkInfo(nullptr, nullptr), 0);
  CContinuousGrid& continuous = screen->GetContinuousGrid();
  continuous.GotoRow(1);
  TIV_DRAG_RECORD info{};
  EXPECT_EQ(screen->GetScreenLinkInfo(&info, screen->GetSafeHwnd()), 1);
  EXPECT_EQ(info.nContents & 1, 1);
  CString code;
  EXPECT_EQ(info.pCodeTable, continuous.GetFullCode(0, 1, code));
  EXPECT_EQ(std::string(info.szCode, static_cast<size_t>(code.GetLength())), code.GetString());
  screen->OnInitialScreenBase(0);
  EXPECT_EQ(screen->GetTitle(), "Check Info");
}

}  // namespace checkinfotest
}  // namespace resultgridtest
