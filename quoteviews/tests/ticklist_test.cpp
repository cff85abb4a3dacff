// The tick list: requests, pages, live rows with the cap, paging and the time-and-sales host.
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "qvtest.h"
#include "tablekit/export.h"

namespace qvtest {
namespace {

// A TR 1120 reply as the main frame delivers it: head, then body.
struct Reply {
  std::vector<char> bytes;
  int BodyLength() const { return static_cast<int>(bytes.size() - sizeof(DATA_RCVHEADER)); }
};

void Put(char* field, size_t n, const std::string& text) {
  std::memset(field, ' ', n);
  std::memcpy(field, text.data(), std::min(n, text.size()));
}

// rows trades of code, newest first: times 10:00:rows-1 .. 10:00:00, price 70000 + i.
// claimed: the row count the head states (-1: rows).
Reply Page(const char* code, int rows, char flag, int claimed = -1, int firstPrice = 70000) {
  Reply r;
  r.bytes.assign(sizeof(DATA_RCVHEADER) + sizeof(TICK_LIST_REPLY) + sizeof(TICK_ROW) * static_cast<size_t>(rows), 0);
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(r.bytes.data());
  head->nTrCode = 1120;
  auto* body = reinterpret_cast<TICK_LIST_REPLY*>(r.bytes.data() + sizeof(DATA_RCVHEADER));
  Put(body->szExchange, 9, "SHFE");
  std::memset(body->szCode, 0, 31);
  std::memcpy(body->szCode, code, std::strlen(code));
  Put(body->szCount, 4, std::to_string(claimed < 0 ? rows : claimed));
  Put(body->szNextKey, 10, "K000000042");
  body->cNextFlag = flag;
  auto* row = reinterpret_cast<TICK_ROW*>(body + 1);
  for (int i = 0; i < rows; ++i) {
    char t[16];
    std::snprintf(t, sizeof t, "1000%02d0000", (rows - 1 - i) % 60);
    std::memcpy(row[i].szTime, t, 10);
    Put(row[i].szPrice, 16, std::to_string(firstPrice - i));
    row[i].cMark = i % 2 ? '5' : '2';
    Put(row[i].szChange, 16, i % 2 ? "-20" : "20");
    Put(row[i].szRate, 16, i % 2 ? "-0.03" : "0.03");
    Put(row[i].szVolume, 10, "1000");
    Put(row[i].szTickVolume, 10, std::to_string(i + 1));
    row[i].cDirection = i % 2 ? '0' : '1';
  }
  return r;
}

class TickListTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  void Make(int height = 250) {
    ASSERT_EQ(grid_.CreateEx(&Host(), CRect(0, 0, 300, height), 100, 1, 1), 1);
  }
  void Deliver(Reply& r) {
    grid_.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(r.BodyLength()), reinterpret_cast<LPARAM>(r.bytes.data()));
  }
  // A live trade of cu2702 at the given price, one second after the last.
  void Live(const char* price, char sign = '2') {
    RT_TICK t = Tick("cu2702", 20270115, 1100000000u + 10000u * static_cast<unsigned>(++seconds_));
    Put(t.szPrice, 16, price);
    Put(t.szTickVolume, 10, "3");
    t.cSign = sign;
    RT_PUSH item{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t), static_cast<LONG>(sizeof t)};
    grid_.OnNotifyAutoData(basekit::kRtPushHeadLen, reinterpret_cast<char*>(&item));
  }
  void ScrollToEnd() {
    grid_.SetTopRow(grid_.GetNumberRows() - 1);
    grid_.PageOnScroll(SB_ENDSCROLL);
  }
  size_t TickRequests() const { return frame_->RequestsOf(1120).size(); }

  CFuoptTimeGrid grid_;
  int seconds_ = 0;
};

TEST_F(TickListTest, RequestCarriesKeyCountNextKeyAndFlag) {
  Make();
  EXPECT_EQ(grid_.InquiryData(Code("cu2702")), 1);
  auto sent = frame_->RequestsOf(1120);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].requester, grid_.GetSafeHwnd());
  const std::string& b = sent[0].body;
  EXPECT_EQ(b.substr(0, 9), "SHFE     ");
  EXPECT_EQ(std::string(b.c_str() + 9), "cu2702");
  EXPECT_EQ(b.substr(40, 4), "0050");
  EXPECT_EQ(b.substr(44, 10), std::string(10, '\0'));
  EXPECT_EQ(b[54], 'N');
  // Pending: the same symbol is not asked for again.
  EXPECT_EQ(grid_.InquiryData(Code("cu2702")), 0);
  EXPECT_EQ(TickRequests(), 1u);

  // The next page carries the key and flag of the last reply.
  Reply page = Page("cu2702", 50, 'Y');
  Deliver(page);
  ScrollToEnd();
  sent = frame_->RequestsOf(1120);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body.substr(44, 10), "K000000042");
  EXPECT_EQ(sent[1].body[54], 'Y');
}

TEST_F(TickListTest, PageThenLiveTradesOnTopWithTheCap) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 50, 'N');
  Deliver(page);
  ASSERT_EQ(grid_.GetNumberRows(), 50);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "10:00:49");  // newest first
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "70,000");
  EXPECT_STREQ(grid_.QuickGetText(0, 49), "10:00:00");
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 1);

  Live("70010");
  EXPECT_EQ(grid_.GetNumberRows(), 51);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "11:00:01");
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "70,010");
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "10:00:49");

  while (grid_.GetNumberRows() < TICKLIST_LIVE_CAP) Live("70010");
  EXPECT_FALSE(grid_.WereRowsTrimmed());
  const CString oldestButOne = grid_.QuickGetText(3, TICKLIST_LIVE_CAP - 2);
  Live("70010");  // the 301st row
  EXPECT_EQ(grid_.GetNumberRows(), TICKLIST_LIVE_CAP);
  EXPECT_TRUE(grid_.WereRowsTrimmed());
  EXPECT_EQ(CString(grid_.QuickGetText(3, TICKLIST_LIVE_CAP - 1)), oldestButOne);

  // Scrolling to the end now asks for the next page although the server said 'N', and the
  // list stops trimming.
  ScrollToEnd();
  EXPECT_EQ(TickRequests(), 2u);
  EXPECT_FALSE(grid_.IsTrimmingActive());
  Reply older = Page("cu2702", 50, 'N');
  Deliver(older);
  EXPECT_EQ(grid_.GetNumberRows(), TICKLIST_LIVE_CAP + 50);
  Live("70010");
  EXPECT_EQ(grid_.GetNumberRows(), TICKLIST_LIVE_CAP + 51);

  // A later symbol starts trimmed again, and paging stays possible after a trim.
  grid_.InquiryData(Code("cu2703"));
  EXPECT_EQ(grid_.GetNumberRows(), 0);
  EXPECT_TRUE(grid_.IsTrimmingActive());
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 0);
  Reply other = Page("cu2703", 50, 'N');
  Deliver(other);
  ScrollToEnd();
  EXPECT_EQ(TickRequests(), 4u);
}

TEST_F(TickListTest, ALateReplyForThePreviousSymbolIsDropped) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  grid_.InquiryData(Code("cu2703"));  // chosen before the first reply came
  Reply late = Page("cu2702", 50, 'N');
  Deliver(late);
  EXPECT_EQ(grid_.GetNumberRows(), 0);
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 0) << "the list does not follow the earlier symbol";
  Reply wanted = Page("cu2703", 50, 'N', -1, 71000);
  Deliver(wanted);
  ASSERT_EQ(grid_.GetNumberRows(), 50);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "71,000");
  EXPECT_EQ(frame_->RegisteredCount("cu2703"), 1);
}

TEST_F(TickListTest, TheDataServersNewLogInLoadsTheFirstPageAnew) {
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  Make();
  EXPECT_EQ(grid_.SendMessage(restored, 0, 0), 0) << "no symbol, nothing to ask";
  EXPECT_EQ(TickRequests(), 0u);
  grid_.InquiryData(Code("cu2702"));
  Reply first = Page("cu2702", 50, 'Y');
  Deliver(first);
  ScrollToEnd();  // the second page is out when the link goes: its answer never comes
  ASSERT_EQ(TickRequests(), 2u);
  Live("70010");
  ASSERT_EQ(grid_.GetNumberRows(), 51);

  EXPECT_EQ(grid_.SendMessage(restored, 0, 0), 1);
  auto sent = frame_->RequestsOf(1120);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].requester, grid_.GetSafeHwnd());
  EXPECT_EQ(std::string(sent[2].body.c_str() + 9), "cu2702");
  EXPECT_EQ(sent[2].body.substr(44, 10), std::string(10, '\0')) << "from the first page";
  EXPECT_EQ(sent[2].body[54], 'N');
  EXPECT_EQ(grid_.GetNumberRows(), 51) << "the rows stay until the answer";

  // The newest trades, those missed while down among them, replace the list.
  Reply fresh = Page("cu2702", 50, 'Y', -1, 72000);
  Deliver(fresh);
  ASSERT_EQ(grid_.GetNumberRows(), 50);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "72,000");
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 1);
  Live("72010");
  EXPECT_EQ(grid_.GetNumberRows(), 51);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "72,010");
  // Paging goes on from the new page's key, appending.
  ScrollToEnd();
  sent = frame_->RequestsOf(1120);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].body.substr(44, 10), "K000000042");
  Reply older = Page("cu2702", 50, 'N');
  Deliver(older);
  EXPECT_EQ(grid_.GetNumberRows(), 101);

  // A refused reload keeps the rows.
  EXPECT_EQ(grid_.SendMessage(restored, 0, 0), 1);
  Reply refused = Page("cu2702", 0, 'N');
  reinterpret_cast<DATA_RCVHEADER*>(refused.bytes.data())->nResult = 1;
  Deliver(refused);
  EXPECT_EQ(grid_.GetNumberRows(), 101);
}

TEST_F(TickListTest, WheelingToTheEndRequestsTheNextPage) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 50, 'Y');
  Deliver(page);
  grid_.m_CUGGrid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(TickRequests(), 1u);  // still far from the end
  for (int i = 0; i < 20; ++i) grid_.m_CUGGrid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(TickRequests(), 2u);
}

TEST_F(TickListTest, LastPageWithoutTrimmingRequestsNothing) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 50, 'N');
  Deliver(page);
  ScrollToEnd();
  EXPECT_EQ(TickRequests(), 1u);
}

TEST_F(TickListTest, EqualPriceKeepsTheDirectionColour) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 2, 'N');  // newest 70000, direction up
  Deliver(page);
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  struct Step {
    const char* price;
    COLORREF colour;
  } steps[] = {{"70000", k.clrTextUp}, {"69990", k.clrTextDown}, {"69990", k.clrTextDown}, {"70001", k.clrTextUp},
               {"70001", k.clrTextUp}};
  for (const Step& s : steps) {
    Live(s.price);
    EXPECT_EQ(grid_.QuickGetTextColor(3, 0), s.colour) << s.price;
    EXPECT_STREQ(grid_.QuickGetText(3, 0), "3");
  }
}

TEST_F(TickListTest, OtherInstrumentKindSendsNothingAndLeavesPagingFree) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 50, 'Y');
  Deliver(page);
  CODE_TABLE spread = *Code("cu2703");
  spread.cInstKind = '7';
  EXPECT_EQ(grid_.InquiryData(&spread), 0);
  EXPECT_EQ(TickRequests(), 1u);
  EXPECT_FALSE(grid_.IsRequestPending());
  EXPECT_EQ(grid_.GetNumberRows(), 50);
  ScrollToEnd();
  EXPECT_EQ(TickRequests(), 2u);
}

TEST_F(TickListTest, BadRepliesDrawOnlyWhatTheBodyHolds) {
  Make();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 3, 'N', 50);
  Deliver(page);
  EXPECT_EQ(grid_.GetNumberRows(), 3);
  EXPECT_FALSE(grid_.IsRequestPending());

  // A body shorter than its head draws nothing.
  Reply shortBody = Page("cu2702", 0, 'N');
  shortBody.bytes.resize(sizeof(DATA_RCVHEADER) + 20);
  Deliver(shortBody);
  EXPECT_EQ(grid_.GetNumberRows(), 3);

  // An error reply empties the list and tells the owner screen.
  CTestScreen screen;
  ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  frame_->ownerScreen = &screen;
  Reply error = Page("cu2702", 0, 'N');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(error.bytes.data());
  head->nResult = 1;
  std::strcpy(head->szMessage, "no data");
  Deliver(error);
  EXPECT_EQ(grid_.GetNumberRows(), 0);
  ASSERT_EQ(screen.texts.size(), 1u);
  EXPECT_EQ(screen.texts[0].second, "no data");
  frame_->ownerScreen = nullptr;
  screen.DestroyWindow();
}

TEST_F(TickListTest, ColResizeSpreadsTheRemainderOverTheFirstRows) {
  Make(252);  // a client area of 250 inside the border
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 20, 'N');
  Deliver(page);
  CRect client;
  grid_.GetClientRect(&client);
  ASSERT_EQ(client.Height(), 250);
  grid_.ColResize();
  for (LONG r = 0; r < 12; ++r) EXPECT_EQ(grid_.GetRowHeight(r), r < 8 ? 23 : 22) << r;
}

TEST_F(TickListTest, ExcelTextsMarkFalls) {
  Make();
  const int kinds[] = {0, 2, 3};
  grid_.InitGridInfo(0, CString(), 3, kinds, 0, 1);
  grid_.OnSetup();
  grid_.InquiryData(Code("cu2702"));
  Reply page = Page("cu2702", 2, 'N');  // row 0 rises, row 1 falls
  Deliver(page);
  CExcelTextTable table;
  grid_.MakeExcelTexts(0, 3, -1, 2, table);
  ASSERT_EQ(table.rows, 3);
  EXPECT_EQ(table.At(0, 1), "涨跌");
  EXPECT_EQ(table.At(1, 1), "20");
  EXPECT_EQ(table.At(2, 1), "-20");
  EXPECT_EQ(table.At(1, 2), "0.03");
  EXPECT_EQ(table.At(2, 2), "-0.03");
  EXPECT_EQ(table.At(2, 0), "10:00:00");
}

// ---- The host window ------------------------------------------------------------------

// An owner screen that answers 4164 as told.
class CLockScreen : public CWnd {
 public:
  LRESULT lock = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_RESIZE_MODE) return lock;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TimePaneTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame_->ownerScreen = &screen_;
  }
  void TearDown() override {
    if (pane_ != nullptr) {
      pane_->DestroyWindow();
      delete pane_;
    }
    frame_->ownerScreen = nullptr;
    screen_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  void Make(int height) {
    pane_ = static_cast<CFuoptTimeGridWnd*>(RUNTIME_CLASS(CFuoptTimeGridWnd)->CreateObject());
    ASSERT_NE(pane_, nullptr);
    pane_->m_pCode = Code("cu2702");
    ASSERT_TRUE(pane_->Create(nullptr, "times", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, height), &Host(), 200));
  }

  CLockScreen screen_;
  CFuoptTimeGridWnd* pane_ = nullptr;
};

TEST_F(TimePaneTest, CreatedByClassAsksForTheStoredSymbolAndForwardsReplies) {
  Make(200);
  CFuoptTimeGrid* grid = pane_->GetGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(frame_->RequestsOf(1120).size(), 1u);
  CRect rc;
  grid->GetWindowRect(&rc);
  pane_->ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(1, 0, 280, 200));
  EXPECT_EQ(grid->GetNumberCols(), 4);
  EXPECT_STREQ(grid->QuickGetText(3, -1), "总手");
  Reply page = Page("cu2702", 5, 'N');
  pane_->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(page.BodyLength()), reinterpret_cast<LPARAM>(page.bytes.data()));
  EXPECT_EQ(grid->GetNumberRows(), 5);
  pane_->SetCode(nullptr);  // ignored
  EXPECT_EQ(pane_->m_pCode, Code("cu2702"));
}

TEST_F(TimePaneTest, ShortHostStillShowsTheVerticalBar) {
  Make(15);
  Pump();
  CFuoptTimeGrid* grid = pane_->GetGrid();
  EXPECT_EQ(grid->GetVS_Width(), 16);
  CRect bar;
  grid->m_CUGVScroll->GetWindowRect(&bar);
  EXPECT_GT(bar.Width(), 0);
}

TEST_F(TimePaneTest, LockedOwnerMovesTheGridWithoutResizingRows) {
  Make(202);  // the grid's client area is 2 pixels smaller (its border)
  CFuoptTimeGrid* grid = pane_->GetGrid();
  Reply page = Page("cu2702", 20, 'N');
  grid->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(page.BodyLength()), reinterpret_cast<LPARAM>(page.bytes.data()));
  // 200 = 9 x 22 + 2: two rows of 23.
  ASSERT_EQ(grid->GetRowHeight(1), 23);
  ASSERT_EQ(grid->GetRowHeight(2), 22);
  screen_.lock = 1;
  pane_->MoveWindow(0, 0, 280, 209);  // 9 x 22 + 9
  CRect rc;
  grid->GetClientRect(&rc);
  EXPECT_EQ(rc.Height(), 207);
  EXPECT_EQ(grid->GetRowHeight(2), 22);
  screen_.lock = 0;
  pane_->MoveWindow(0, 0, 280, 208);
  EXPECT_EQ(grid->GetRowHeight(2), 23);
}

}  // namespace
}  // namespace qvtest
