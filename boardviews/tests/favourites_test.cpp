// The favourites pane over a group and over an exchange's symbols (TR 1111), the exchange
// and group bars with their toggles, and the group list with its number edit.
#include "dock.h"
#include "platform/testing/capture.h"
#include "resultgrid_fixture.h"
#include "symbolpick/watchlist.h"

namespace resultgridtest {

// Records the choices the selectors tell their parent.
class ChoiceParent : public CFrameWnd {
 public:
  std::vector<std::string> chosen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_BOARD_SELECT_FAVORITE) {
      chosen.emplace_back(reinterpret_cast<const CString*>(wParam)->GetString());
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class FavouritesTest : public ResultGridTest {
 protected:
  void SetUp() override {
    ResultGridTest::SetUp();
    screen_ = new CScreenBase;
    ASSERT_TRUE(screen_->Create(nullptr, "screen", WS_CHILD, CRect(0, 0, 50, 50), frame_, 1));
    frame_->owner = screen_;
    parent_ = new ChoiceParent;
    ASSERT_TRUE(parent_->Create(nullptr, "Boards", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400)));
    parent_->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (pane_ != nullptr && ::IsWindow(pane_->GetSafeHwnd())) pane_->DestroyWindow();  // deletes itself
    if (parent_ && ::IsWindow(parent_->GetSafeHwnd())) parent_->DestroyWindow();
    frame_->owner = nullptr;
    if (screen_ && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    delete screen_;
    ResultGridTest::TearDown();
  }

  CFavoriteBaseWnd* MakePane() {
    pane_ = new CFavoriteBaseWnd;
    EXPECT_TRUE(pane_->Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 2));
    return pane_;
  }

  // A TR 1111 answer: the count text, then 292-byte entries of exchange and code.
  void Answer(const std::string& count, const std::vector<std::pair<std::string, std::string>>& entries,
              int result = 0, const char* message = "") {
    std::string body = count;
    body.resize(5, ' ');
    for (const auto& [exchange, code] : entries) {
      std::string e(292, ' ');
      e.replace(0, exchange.size(), exchange);
      e.replace(9, code.size(), code);
      body += e;
    }
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size());
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    std::memset(head, 0, sizeof *head);
    head->nTrCode = 1111;
    head->nResult = result;
    std::strncpy(head->szMessage, message, sizeof head->szMessage - 1);
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
    pane_->SendMessage(WM_TIV_RCV_DATA, result ? 0 : body.size(), reinterpret_cast<LPARAM>(packet.data()));
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    CResultBaseGrid* grid = pane_->GetResultGrid();
    for (LONG r = 0; r < grid->GetNumberRows(); ++r) {
      CString code;
      grid->GetFullCode(0, r, code);
      out.push_back(code.Trim().GetString());
    }
    return out;
  }

  CScreenBase* screen_ = nullptr;
  ChoiceParent* parent_ = nullptr;
  CFavoriteBaseWnd* pane_ = nullptr;
};

TEST_F(FavouritesTest, AnExchangeIsAskedOnceAndItsFuturesFillTheGrid) {
  MakePane();
  ASSERT_NE(pane_->GetResultGrid(), nullptr);
  screen_->SetStatusBarText("old");
  EXPECT_EQ(pane_->SetSelectExchangeCode("SHFE"), 1);
  for (const char* again : {"SHFE", "shfe", "", "NOPE"}) EXPECT_EQ(pane_->SetSelectExchangeCode(again), 0) << again;
  ASSERT_EQ(frame_->requests.size(), 1u) << "an empty grid asks nothing itself";
  EXPECT_EQ(frame_->requests[0].tr, 1111);
  EXPECT_EQ(frame_->requests[0].body, std::string("SHFE\0\0\0\0\0", 9));
  EXPECT_EQ(frame_->requests[0].requester, pane_->GetSafeHwnd());
  EXPECT_STREQ(screen_->GetStatusBarText().GetString(), "");

  // Options (kind '6') and kind '7' are left out, unknown codes too; the count claims
  // more entries than the body holds.
  CODE_TABLE* option = CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1);
  CODE_TABLE* seven = CCodeTableMan::GetCodeRecord(Code(2).c_str(), 1);
  const char k1 = option->cInstKind, k2 = seven->cInstKind;
  option->cInstKind = '6';
  seven->cInstKind = '7';
  screen_->SetStatusBarText("old");
  Answer("9", {{"SHFE", Code(0)}, {"SHFE", Code(1)}, {"SHFE", Code(2)}, {"SHFE", "zz9999"}, {"SHFE", Code(3)}});
  option->cInstKind = k1;
  seven->cInstKind = k2;
  EXPECT_EQ(Rows(), (std::vector<std::string>{Code(0), Code(3)}));
  EXPECT_STREQ(screen_->GetStatusBarText().GetString(), "");

  screen_->SetStatusBarText("old");
  Answer("0", {});
  EXPECT_TRUE(Rows().empty());
  EXPECT_STREQ(screen_->GetStatusBarText().GetString(), "");
}

TEST_F(FavouritesTest, AFailedAnswerEmptiesTheGridAndTheSameChoiceAsksAgain) {
  MakePane();
  ASSERT_EQ(pane_->SetSelectExchangeCode("SHFE"), 1);
  Answer("1", {{"SHFE", Code(5)}});
  ASSERT_EQ(Rows().size(), 1u);
  ASSERT_EQ(pane_->SetSelectExchangeCode("DCE"), 0) << "not in the code tables";
  Answer("", {}, 99, "server busy");
  EXPECT_TRUE(Rows().empty());
  EXPECT_STREQ(screen_->GetStatusBarText().GetString(), "server busy");
  EXPECT_EQ(pane_->SetSelectExchangeCode("SHFE"), 1) << "the failed choice is asked again";
  EXPECT_EQ(std::count_if(frame_->requests.begin(), frame_->requests.end(), [](const Request& r) { return r.tr == 1111; }),
            2);
}

TEST_F(FavouritesTest, AGroupFillsTheGridAndTheBackgroundModeChoosesTheScheme) {
  CPtrArray rows;
  for (int i : {4, 2, 9}) rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(Code(i).c_str(), 1)});
  ASSERT_EQ(CInterestCodeMan::AddNewGroup("grp", &rows, 1), 1);
  MakePane();
  EXPECT_EQ(pane_->SetSelectInterestGroup("grp"), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Code(4), Code(2), Code(9)}));
  EXPECT_STREQ(pane_->GetSelectGroupName().GetString(), "grp");
  EXPECT_EQ(pane_->SetSelectInterestGroup("gone"), 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(pane_->GetSelectGroupName().IsEmpty());
  EXPECT_EQ(pane_->SetSelectInterestGroup(""), 0);

  for (const auto& [mode, viewer] : {std::pair{0, TRUE}, {2, FALSE}, {1, TRUE}}) {
    pane_->BackColorChange(mode);
    EXPECT_EQ(pane_->GetResultGrid()->IsTotalViewerColor(), viewer) << mode;
  }
}

// Six exchanges whose names differ in length, one future each.
class SelectorTest : public FavouritesTest {
 protected:
  void SetUp() override {
    FavouritesTest::SetUp();
    instruments::InstrumentSet set;
    const char* codes[] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE", "GFEX"};
    const char* names[] = {u8"上海期货交易所", u8"大商所", u8"郑州商品交易所", u8"中金所", u8"上海国际能源交易中心", u8"广期所"};
    for (int e = 0; e < 6; ++e) {
      set.exchanges.push_back({codes[e], reinterpret_cast<const char*>(names[e])});
      instruments::Instrument in;
      in.exchange = codes[e];
      in.code = in.name = std::string("x") + std::to_string(e) + "2701";
      in.product = in.productName = "x";
      in.month = 2701;
      in.multiplier = 5;
      in.tick = 1;
      in.openDate = 20260101;
      in.expireDate = in.startDelivDate = in.endDelivDate = 20271215;
      in.preSettle = 100;
      in.upperLimit = 110;
      in.lowerLimit = 90;
      in.longMargin = in.shortMargin = 0.1;
      in.maxLimitVolume = 10;
      in.file = std::string(codes[e]) + ".csv";
      set.instruments.push_back(in);
    }
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  }

  std::vector<int> Widths(CSelectorBar& bar) {
    std::vector<int> out;
    for (int i = 0; i < bar.GetEntryCount(); ++i) {
      CRect r;
      bar.GetToggle(i)->GetWindowRect(&r);
      out.push_back(r.Width());
    }
    return out;
  }
};

TEST_F(SelectorTest, ExchangeTogglesBeyondTheWidthGetNoneAndNextHidesTheFirst) {
  CExchangeBar bar;
  ASSERT_TRUE(bar.Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 24), parent_, 3));
  ASSERT_EQ(bar.GetEntryCount(), 6);
  EXPECT_EQ(bar.GetToggleSpace(), 300 - 4 * 16 - 1);
  std::vector<int> w = Widths(bar);
  int used = 0, shown = 0;
  for (int x : w) {
    if (x > 0) used += x + 1, ++shown;
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 6) << "not all fit";
  EXPECT_LE(used - 1, bar.GetToggleSpace());
  EXPECT_GT(w[0], 0);

  bar.SendMessage(WM_COMMAND, IDC_BAR_NEXT, 0);
  std::vector<int> after = Widths(bar);
  EXPECT_EQ(after[0], 0) << "next hides the first toggle";
  EXPECT_EQ(bar.GetFirstVisible(), 1);
  bar.SendMessage(WM_COMMAND, IDC_BAR_LAST, 0);
  EXPECT_EQ(bar.GetFirstVisible(), 5);
  bar.SendMessage(WM_COMMAND, IDC_BAR_NEXT, 0);
  EXPECT_EQ(bar.GetFirstVisible(), 5) << "at the limit nothing moves";
  bar.SendMessage(WM_COMMAND, IDC_BAR_FIRST, 0);
  EXPECT_EQ(Widths(bar), w);

  // A press tells the parent the code; the chosen toggle does not choose again.
  bar.SendMessage(WM_COMMAND, IDC_BAR_TOGGLE_FIRST + 1, 0);
  bar.SendMessage(WM_COMMAND, IDC_BAR_TOGGLE_FIRST + 1, 0);
  bar.SendMessage(WM_COMMAND, IDC_BAR_TOGGLE_FIRST + 9, 0);
  EXPECT_EQ(parent_->chosen, std::vector<std::string>{"DCE"});
  // Marking from outside tells nobody and ignores letter case.
  bar.SelectEntry(" cffex ");
  EXPECT_TRUE(bar.GetToggle(3)->IsSelected());
  EXPECT_FALSE(bar.GetToggle(1)->IsSelected());
  EXPECT_STREQ(bar.GetSelectedText().GetString(), "cffex");
  EXPECT_EQ(parent_->chosen.size(), 1u);
  bar.DestroyWindow();
}

TEST_F(SelectorTest, ARenameRebuildsTheGroupBarAndTheOldNameMarksNothing) {
  for (const char* name : {"metals", "grains"}) {
    CPtrArray rows;
    rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord("x02701", 1)});
    ASSERT_EQ(CInterestCodeMan::AddNewGroup(name, &rows, 1), 1) << name;
  }
  CInterestBar bar;
  ASSERT_TRUE(bar.Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 24), parent_, 3));
  ASSERT_EQ(bar.GetEntryCount(), 2);
  bar.SelectEntry("metals");
  ASSERT_STREQ(bar.GetSelectedText().GetString(), "metals");
  ASSERT_EQ(CInterestCodeMan::RenameGroup("metals", "alloys"), 1);
  bar.SendMessage(WM_TIV_BROADCAST_2524, 0, 0);
  std::vector<std::string> texts;
  for (int i = 0; i < bar.GetEntryCount(); ++i) {
    texts.emplace_back(bar.GetEntryText(i).GetString());
    EXPECT_FALSE(bar.GetToggle(i)->IsSelected());
  }
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "alloys"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "metals"), texts.end());
  EXPECT_TRUE(bar.GetSelectedText().IsEmpty());
  bar.DestroyWindow();
}

TEST_F(SelectorTest, AGroupNumberForNoGroupPutsThePreviousNumberBack) {
  for (const char* name : {"metals", "grains"}) {
    CPtrArray rows;
    rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord("x02701", 1)});
    ASSERT_EQ(CInterestCodeMan::AddNewGroup(name, &rows, 1), 1) << name;
  }
  const int metals = CInterestCodeMan::GetShortIndexByGroupName("metals", 1);
  const int grains = CInterestCodeMan::GetShortIndexByGroupName("grains", 1);
  ASSERT_GE(metals, 0);
  CInterestListWnd list;
  ASSERT_TRUE(list.Create(nullptr, "groups", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 22), parent_, 4));
  ASSERT_EQ(list.List().GetCount(), 2);
  ASSERT_EQ(parent_->chosen.size(), 1u) << "the first choice is taken at creation";
  list.SelectGroup("grains", 1);
  EXPECT_STREQ(list.GetSelectedGroup().GetString(), "grains");
  EXPECT_EQ(parent_->chosen.size(), 1u) << "quiet";

  auto enter = [&list](const CString& number) {
    list.NumberEdit().SetWindowTextA(number);
    list.NumberEdit().SetFocus();
    MSG m{list.NumberEdit().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    list.PreTranslateMessage(&m);
    CString shown;
    list.NumberEdit().GetWindowTextA(shown);
    return shown.Trim();
  };
  CString expected;
  expected.Format("%02d", grains);
  EXPECT_STREQ(enter("77").GetString(), expected.GetString()) << "no group 77";
  EXPECT_EQ(parent_->chosen.size(), 1u);
  CString number;
  number.Format("%d", metals);
  enter(number);
  EXPECT_EQ(parent_->chosen.back(), "metals");
  EXPECT_STREQ(list.GetSelectedGroup().GetString(), "metals");
  list.DestroyWindow();
}

TEST_F(SelectorTest, PictureOfAPaneWithAGroupUnderBothBars) {
  CPtrArray rows;
  for (int e = 0; e < 6; ++e) {
    const std::string code = "x" + std::to_string(e) + "2701";
    rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(code.c_str(), 1)});
  }
  ASSERT_EQ(CInterestCodeMan::AddNewGroup("metals", &rows, 1), 1);
  CExchangeBar exchanges;
  CInterestBar groups;
  ASSERT_TRUE(exchanges.Create(nullptr, "exchanges", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 24), parent_, 3));
  ASSERT_TRUE(groups.Create(nullptr, "groups", WS_CHILD | WS_VISIBLE, CRect(0, 26, 640, 50), parent_, 4));
  pane_ = new CFavoriteBaseWnd;
  ASSERT_TRUE(pane_->Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 52, 640, 340), parent_, 5));
  exchanges.SelectEntry("SHFE");
  groups.SelectEntry("metals");
  ASSERT_EQ(pane_->SetSelectInterestGroup("metals"), 1);
  std::vector<std::string> items;
  for (int e = 0; e < 6; ++e) {
    const bool up = e % 2 == 0;
    items.push_back(ReplyItem("x" + std::to_string(e) + "2701", up ? "70120" : "69880", up ? "120" : "-120",
                              up ? '2' : '5', std::to_string(1200 + e * 37).c_str(), "12345678", "1031050000"));
  }
  std::string body = "6    ";
  for (const auto& it : items) body += it;
  std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size());
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1110;
  std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
  pane_->GetResultGrid()->RcvData(static_cast<int>(body.size()), packet.data());
  pane_->BackColorChange(0);
  parent_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG m;
  for (int i = 0; i < 200 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&m);
  const char* dir = std::getenv("BOARDVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : BOARDVIEWS_SCREENSHOT_DIR;
  fs::create_directories(folder);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_->GetSafeHwnd(), folder + "/board-favourites-pane.png", true));
  exchanges.DestroyWindow();
  groups.DestroyWindow();
}

}  // namespace resultgridtest
