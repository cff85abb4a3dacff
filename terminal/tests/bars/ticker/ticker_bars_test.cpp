// The watch-list bar against a stand-in main window and the demo symbol master: what it
// requests and registers for each source, how replies and real-time records reach the
// strip and the list, rotation, the hidden bar, failed requests, clicks and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/ticker_fixture.h"
#include "basekit/rtreceiver.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "platform/testing/display.h"
#include "support/realtime_fixture.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "widgetplus/buttons.h"

namespace watchlist_bar_test {

using tickertest::TickerTest;

void Put(char* p, int width, const std::string& text) {
  std::memset(p, ' ', static_cast<size_t>(width));
  std::memcpy(p, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width)));
}

std::string Row(int size, const char* exchange, const char* code, const char* price, const char* time) {
  std::string row(static_cast<size_t>(size), ' ');
  Put(&row[0], 9, exchange);
  Put(&row[9], 31, code);
  Put(&row[40], 16, price);
  row[56] = '2';
  Put(&row[57], 16, "10");
  Put(&row[99], 10, "100");
  Put(&row[225], 10, time);
  return row;
}

// A reply record as the frame delivers it: the head, the count text and the rows.
std::vector<BYTE> Reply(int nTrCode, const std::vector<std::string>& rows, int nClaimed = -1, int nResult = 0) {
  DATA_RCVHEADER head{};
  head.nResult = nResult;
  head.nTrCode = nTrCode;
  char count[6];
  std::snprintf(count, sizeof count, "%05d", nClaimed < 0 ? static_cast<int>(rows.size()) : nClaimed);
  std::vector<BYTE> out(reinterpret_cast<BYTE*>(&head), reinterpret_cast<BYTE*>(&head) + sizeof head);
  out.insert(out.end(), count, count + 5);
  for (const std::string& r : rows) out.insert(out.end(), r.begin(), r.end());
  return out;
}

std::string TickBody(const char* code, const char* price, const char* time, const char* date) {
  std::string body(sizeof(RT_TICK), ' ');
  auto* t = reinterpret_cast<RT_TICK*>(&body[0]);
  Put(t->szTime, 10, time);
  Put(t->szCode, 31, code);
  Put(t->szExchange, 9, "SHFE");
  t->cSign = '2';
  Put(t->szChange, 16, "20");
  Put(t->szRate, 16, "0.03");
  Put(t->szPrice, 16, price);
  Put(t->szVolume, 10, "200");
  Put(t->szTurnover, 15, "1000");
  t->pCodeTable = nullptr;
  Put(t->szDate, 8, date);
  return body;
}

class ProbeBar : public CInterestBarParent {
 public:
  using CInterestBarParent::CInterestBarParent;
  CCurPriceUpdateRcvThread* Thread() const { return m_pThread; }
  // Hands a tick to the receiver as the frame's drain does; nCut bytes short of the record.
  int Push(const std::string& body, int nCut = 0) {
    RT_PUSH head{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(const_cast<char*>(body.data()))};
    return Thread()->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(body.size()) - nCut,
                                       reinterpret_cast<BYTE*>(&head));
  }
};

class TickerBarsTest : public TickerTest {
 protected:
  void SetUp() override {
    TickerTest::SetUp();
    rttest::LoadDemoSymbols(folder_->Path());
    host_.CreateEx(0, nullptr, "bar host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 200, 400, 18, nullptr,
                   nullptr, nullptr);
  }
  void TearDown() override {
    bar_.reset();
    host_.DestroyWindow();
    platform::test::PumpMessages();
    rttest::UnloadSymbols();
    TickerTest::TearDown();
  }
  ProbeBar* Make(const std::string& section) {
    WriteUser("Ticker_Interest.ini", "[0_00]\n" + section);
    bar_ = std::make_unique<ProbeBar>(0);
    bar_->m_nBorderFlags = 3;
    EXPECT_TRUE(bar_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             CRect(0, 0, 400, 18), &host_, kTickerSlotCtrlID, nullptr));
    return bar_.get();
  }
  LRESULT Deliver(const std::vector<BYTE>& reply, long nCut = 0) {
    return bar_->SendMessage(WM_TIV_RCV_DATA, reply.size() - sizeof(DATA_RCVHEADER) - nCut,
                             reinterpret_cast<LPARAM>(reply.data()));
  }
  double ShownPrice() const { return bar_->GetInnerBar()->GetQuote().m_dPrice; }

  CWnd host_;
  std::unique_ptr<ProbeBar> bar_;
};

TEST_F(TickerBarsTest, OneSymbolRequestsThenRegistersIt) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  ASSERT_EQ(main_.requests.size(), 1u);
  EXPECT_EQ(main_.requests[0].nTrCode, 1110);
  EXPECT_EQ(main_.requests[0].count, std::string("0001\0", 5));
  ASSERT_EQ(main_.requests[0].entries.size(), 1u);
  EXPECT_EQ(main_.requests[0].entries[0].substr(0, 9), "SHFE     ");
  EXPECT_EQ(main_.requests[0].entries[0].substr(9, 6), "cu2701");
  EXPECT_EQ(main_.requests[0].hRequester, p->GetSafeHwnd());
  EXPECT_TRUE(main_.registrations.empty()) << "nothing is registered before the reply";

  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "71010", "0930000000")}));
  ASSERT_EQ(main_.registrations.size(), 1u);
  const auto& reg = main_.registrations[0];
  EXPECT_EQ(reg.nMode, 1);
  EXPECT_EQ(reg.nLead1, 1);
  EXPECT_EQ(reg.nLead2, 0);
  EXPECT_EQ(reg.cLead, 'N');
  EXPECT_EQ(reg.pReceiver, static_cast<void*>(static_cast<CIFAutoCommRcv*>(p->Thread())));
  ASSERT_EQ(reg.entries.size(), 1u);
  ASSERT_EQ(reg.entries[0].size(), 45u);
  EXPECT_EQ(std::string(reg.entries[0].c_str()), "cu2701");
  EXPECT_EQ(reg.entries[0].substr(31, 9), "SHFE     ");
  EXPECT_EQ(reg.entries[0][40], '4');
  int option = 0;
  std::memcpy(&option, reg.entries[0].data() + 41, 4);
  EXPECT_EQ(option, 1);
  EXPECT_DOUBLE_EQ(ShownPrice(), 71010);
  EXPECT_FALSE(p->IsRotating()) << "one symbol never rotates";
  EXPECT_EQ(p->GetInnerBar()->GetListButton(), nullptr) << "no list button";
  EXPECT_EQ(std::string(p->GetTitle()), "cu2701name");
}

TEST_F(TickerBarsTest, ExchangeModeFindsTheExchangeInAnyCaseAndRotates) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=5\nINTEREST_ExchangeCode=shfe\nINTEREST_Time=3\n");
  ASSERT_EQ(main_.requests.size(), 1u);
  EXPECT_EQ(main_.requests[0].nTrCode, 1111);
  EXPECT_EQ(main_.requests[0].entries[0], "SHFE     ");
  EXPECT_TRUE(p->IsRotating());
  ASSERT_NE(p->GetInnerBar()->GetListButton(), nullptr);

  Deliver(Reply(1111, {Row(292, "SHFE", "cu2701", "100", "0930000000"), Row(292, "SHFE", "xx9999", "1", "0930000000"),
                       Row(292, "SHFE", "cu2702", "200", "0930000000"), Row(292, "SHFE", "au2702", "300", "0930000000")}));
  EXPECT_EQ(p->GetArticle().GetCount(), 3) << "an unknown symbol is skipped";
  EXPECT_EQ(p->GetSymbolList()->GetRowCount(), 3);
  EXPECT_EQ(p->GetSymbolList()->GetShownRows(), 3);
  EXPECT_EQ(std::string(p->GetSymbolList()->GetHeading()), "SHFE");
  ASSERT_EQ(main_.registrations.size(), 1u);
  EXPECT_EQ(main_.registrations[0].entries.size(), 3u);
  std::vector<double> shown{ShownPrice()};
  for (int i = 0; i < 3; ++i) {
    p->SendMessage(WM_TIMER, kTickerRotateTimer, 0);
    shown.push_back(ShownPrice());
  }
  EXPECT_EQ(shown, (std::vector<double>{100, 200, 300, 100})) << "rotation wraps to the first";
}

TEST_F(TickerBarsTest, GroupModeRequestsTheGroupAndRotatesEveryPeriod) {
  std::filesystem::create_directories(folder_->File("Data/InterestGroup"));
  CPtrArray rows;
  for (const char* code : {"cu2701", "m2705", "IF2703"}) {
    auto* pItem = new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(code)};
    ASSERT_NE(pItem->pCode, nullptr) << code;
    rows.Add(pItem);
  }
  ASSERT_EQ(CInterestCodeMan::MakeGroupHTS("demo", &rows, TRUE), 1);
  ProbeBar* p = Make("INTEREST_SelectJongmok=1\nINTEREST_GROUP=demo\n");
  ASSERT_EQ(main_.requests.size(), 1u);
  EXPECT_EQ(main_.requests[0].count, std::string("0003\0", 5));
  EXPECT_EQ(main_.requests[0].entries.size(), 3u);
  EXPECT_TRUE(p->IsRotating()) << "default period 3 s";
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "1", "0930000000"), Row(358, "DCE", "m2705", "2", "0930000000"),
                       Row(358, "CFFEX", "IF2703", "3", "0930000000")}));
  EXPECT_EQ(std::string(p->GetListTitle()), "demo");
  std::vector<double> shown{ShownPrice()};
  for (int i = 0; i < 3; ++i) {
    p->SendMessage(WM_TIMER, kTickerRotateTimer, 0);
    shown.push_back(ShownPrice());
  }
  EXPECT_EQ(shown, (std::vector<double>{1, 2, 3, 1}));
  // A reload with another symbol replaces the quotes.
  WriteUser("Ticker_Interest.ini", "[0_00]\nINTEREST_SelectJongmok=0\nINTEREST_Jongmok=au2702\n");
  p->InvokeLoadSetting();
  EXPECT_EQ(p->GetArticle().GetCount(), 0);
  EXPECT_FALSE(p->IsRotating());
}

// A watch-list file whose cell holds a value out of its bounds is read from the factory
// copy, with one log line naming the file and the key; the user's file stays.
TEST_F(TickerBarsTest, ADamagedInterestFileIsReadFromTheFactoryCopy) {
  folder_->Write("SysFiles/default/Ticker_Interest.ini",
                 "[0_00]\nINTEREST_SelectJongmok=0\nINTEREST_Jongmok=au2702\nINTEREST_Info=3\n");
  struct Case {
    const char* what;
    std::string section;
    const char* code;  // the symbol requested
    const char* key;   // named by the log line; nullptr for none
  } const cases[] = {
      {"a rotation of 2147483647 s", "INTEREST_Time=2147483647\n", "au2702", "INTEREST_Time"},
      {"a rotation of 0 s", "INTEREST_Time=0\n", "au2702", "INTEREST_Time"},
      {"fields past bit 9", "INTEREST_Info=-1\n", "au2702", "INTEREST_Info"},
      {"a click screen of text", "INTEREST_Screen=\x8f\x01\n", "au2702", "INTEREST_Screen"},
      {"readable", "INTEREST_Time=5\nINTEREST_Info=1023\n", "cu2701", nullptr},
  };
  for (const Case& c : cases) {
    main_.logs.clear();
    main_.requests.clear();
    bar_.reset();
    const std::string section = "INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n" + c.section;
    Make(section);
    ASSERT_EQ(main_.requests.size(), 1u) << c.what;
    ASSERT_EQ(main_.requests[0].entries.size(), 1u) << c.what;
    EXPECT_EQ(main_.requests[0].entries[0].substr(9, 6), c.code) << c.what;
    ASSERT_EQ(main_.logs.size(), c.key != nullptr ? 1u : 0u) << c.what;
    if (c.key != nullptr) {
      EXPECT_NE(main_.logs[0].find("Ticker_Interest.ini"), std::string::npos) << main_.logs[0];
      EXPECT_NE(main_.logs[0].find(c.key), std::string::npos) << c.what << ": " << main_.logs[0];
    }
    EXPECT_EQ(folder_->Read("SysFiles/user/Ticker_Interest.ini"), "[0_00]\n" + section) << c.what;
  }
}

TEST_F(TickerBarsTest, ReplyRowsAreBoundedByTheBody) {
  Make("INTEREST_SelectJongmok=5\nINTEREST_ExchangeCode=SHFE\n");
  // The count claims four rows; the body holds two and a half.
  std::vector<BYTE> reply = Reply(1111, {Row(292, "SHFE", "cu2701", "1", "0930000000"),
                                         Row(292, "SHFE", "cu2702", "2", "0930000000"),
                                         Row(292, "SHFE", "au2702", "3", "0930000000")},
                                  4);
  Deliver(reply, 146);
  EXPECT_EQ(bar_->GetArticle().GetCount(), 2);
}

TEST_F(TickerBarsTest, RealtimeUpdatesTheShownQuoteUnlessStale) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  main_.nToday = 20261216;
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "71010", "2245000000")}));
  ASSERT_DOUBLE_EQ(ShownPrice(), 71010);
  p->Push(TickBody("cu2701", "71000", "2244590000", "20261216"));
  p->Push(TickBody("cu2701", "71020", "2245010000", "20261216"), 1);  // short: refused
  PumpUntil([] { return false; }, 20);
  EXPECT_DOUBLE_EQ(ShownPrice(), 71010) << "an earlier time and a short body change nothing";
  p->Push(TickBody("CU2701", "71030", "2245010000", "20261216"));
  EXPECT_TRUE(PumpUntil([&] { return ShownPrice() == 71030; }));
}

TEST_F(TickerBarsTest, HiddenBarKeepsTheNewestAndShowsItWhenShown) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "100", "0930000000")}));
  host_.ShowWindow(SW_HIDE);
  p->Push(TickBody("cu2701", "101", "0930010000", "20261216"));
  p->Push(TickBody("cu2701", "102", "0930020000", "20261216"));
  PumpUntil([] { return false; }, 30);
  EXPECT_DOUBLE_EQ(ShownPrice(), 100) << "nothing is applied while hidden";
  host_.ShowWindow(SW_SHOW);
  p->UpdateWindow();
  EXPECT_TRUE(PumpUntil([&] { return ShownPrice() == 102; })) << "the newest is shown";
}

TEST_F(TickerBarsTest, FailedRequestsStillLeadToRegistration) {
  main_.nRequestAnswer = 0;  // the frame refuses the request
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  (void)p;
  EXPECT_EQ(bar_->GetOutstanding(), 0);
  main_.nRequestAnswer = 1;
  bar_->InvokeLoadSetting();
  EXPECT_EQ(bar_->GetOutstanding(), 1);
  Deliver(Reply(1110, {}, 0, 7));  // an error reply
  EXPECT_EQ(bar_->GetOutstanding(), 0);
}

TEST_F(TickerBarsTest, ClicksOpenTheScreenAndTheSettings) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\nINTEREST_Screen=6001\n");
  p->OnBarClick();
  EXPECT_TRUE(main_.frameRequests.empty()) << "no quote yet";
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "71010", "0930000000")}));
  p->GetInnerBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_EQ(main_.frameRequests.size(), 1u);
  EXPECT_EQ(main_.frameRequests[0].nCode, 1038);
  EXPECT_EQ(main_.frameRequests[0].nScreen, 6001);
  EXPECT_EQ(main_.frameRequests[0].nLinkType, 2001);
  EXPECT_EQ(main_.frameRequests[0].linkCode.substr(0, 7), "cu2701 ");
  EXPECT_EQ(main_.frameRequests[0].nValue50, 50);
  p->GetInnerBar()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  platform::test::PumpMessages();
  ASSERT_FALSE(main_.posted.empty());
  EXPECT_EQ(main_.posted.back(), (std::pair<UINT, WPARAM>{WM_TIV_OPEN_SETTINGS_PAGE5, 0}));
}

TEST_F(TickerBarsTest, MaskChoosesTheItemsAndSkinTheColours) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\nINTEREST_Info=0\n");
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "71010", "0930000000")}));
  CStringArray texts;
  EXPECT_EQ(p->GetInnerBar()->FormatItems(texts), 0) << "mask 0 draws only the background";
  p->GetInnerBar()->SetQuote(p->GetInnerBar()->GetQuote(), 1 | 4, 2);
  ASSERT_EQ(p->GetInnerBar()->FormatItems(texts), 2);
  EXPECT_EQ(std::string(texts[0]), "71,010");
  EXPECT_EQ(ticker::BarColorsOf(0).rise, 0x0000FFu);
  EXPECT_EQ(ticker::BarColorsOf(3).fall, 0xFFAE00u);
  EXPECT_EQ(ticker::BarColorsOf(9).back, ticker::BarColorsOf(0).back);
}

// The list button shows the list right-aligned with the bar, above it with a gap of 5
// when there is room, else just below it; losing activation hides it.
TEST_F(TickerBarsTest, TheListOpensAboveTheBarOrBelowItNearTheTop) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=5\nINTEREST_ExchangeCode=SHFE\n");
  Deliver(Reply(1111, {Row(292, "SHFE", "cu2701", "100", "0930000000"), Row(292, "SHFE", "cu2702", "200", "0930000000")}));
  CTickerJongmokGrid* list = p->GetSymbolList();
  ASSERT_NE(list, nullptr);
  CRect rcList;
  list->GetWindowRect(&rcList);
  const int h = rcList.Height();
  ASSERT_GT(h, 0);
  struct Case {
    int hostTop;
    bool above;
  } const cases[] = {{600, true}, {0, false}, {h - 18, false}, {h - 17, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostTop);
    list->ShowWindow(SW_HIDE);
    host_.MoveWindow(30, c.hostTop, 400, 18);
    p->GetInnerBar()->GetListButton()->SendMessage(BM_CLICK, 0, 0);
    platform::test::PumpMessages();
    ASSERT_TRUE(list->IsWindowVisible());
    CRect rcBar, rc;
    p->GetWindowRect(&rcBar);
    list->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), h) << "the list keeps its size";
    EXPECT_EQ(rc.right, rcBar.right);
    if (c.above)
      EXPECT_EQ(rc.bottom, rcBar.top - 5);
    else
      EXPECT_EQ(rc.top, rcBar.bottom + 1);
  }
  EXPECT_EQ(list->GetShownRows(), 2);
  list->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(list->IsWindowVisible());
}

// The pop-up list on the grid: one row per quote with its colour and rise/fall mark, the
// code in the hidden column, the flash of a real-time update and its reset, the heading,
// the sizing of the first column and the skin's background.
TEST_F(TickerBarsTest, SymbolListIsAGridWithMarksAndUpdateFlash) {
  CTickerJongmokGrid list;
  ASSERT_TRUE(list.Create(nullptr, 200, 200, 492, 400));
  CBaseGridCtrl* g = list.GetGrid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetDlgCtrlID(), static_cast<int>(CTickerJongmokGrid::kGridCtrlID));
  EXPECT_EQ(g->GetNumberCols(), 5);
  EXPECT_EQ(g->GetColWidth(4), 0) << "the code column is hidden";
  for (int i = 0; i < 5; ++i) ASSERT_NE(g->GetBitmap(i), nullptr) << "mark " << i;
  EXPECT_EQ(g->GetBitmapDrawROPMode(), 0x008800C6u);
  EXPECT_EQ(list.GetShownRows(), 10) << "made with ten empty rows";

  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  struct Case {
    const char* code;
    int sign;
    double change;
    char kind;
    COLORREF colour;
    int mark;  // bitmap index, -1 none
  } const cases[] = {
      {"cu2701", 2, 10, '4', data.clrTextUp, 1},    {"cu2702", 5, -20, '4', data.clrTextDown, 4},
      {"au2702", 3, 0, '4', RGB(0, 0, 0), -1},      {"ag2702", 7, 5, '4', data.clrTextUp, -1},
      {"IO2701-C-4000", 12, 1, '5', RGB(255, 255, 255), -1},
  };
  for (const Case& c : cases) {
    CStockData d;
    Put(d.m_szCode, 31, c.code);
    d.m_strName = CString("N_") + c.code;
    d.m_dPrice = 71010;
    d.m_dChange = c.change;
    d.m_nSign = c.sign;
    d.m_cKind = c.kind;
    d.m_nVolume = 7;
    d.m_nSource = ticker::kSourceSnapshot;
    d.m_nDate = 20261216;
    d.m_nTime = 930000000;
    list.AddRow(d);
  }
  list.RefillRows();
  list.SetHeading("SHFE");
  ASSERT_EQ(list.GetShownRows(), 5);
  EXPECT_EQ(std::string(list.GetHeading()), "SHFE");
  for (int r = 0; r < 5; ++r) {
    const Case& c = cases[r];
    SCOPED_TRACE(c.code);
    CUGCell cell;
    EXPECT_EQ(std::string(g->QuickGetText(0, r)), std::string("N_") + c.code);
    g->GetCell(0, r, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(0x43, 0x43, 0x43));
    EXPECT_EQ(std::string(g->QuickGetText(1, r)), "71,010");
    g->GetCell(1, r, &cell);
    EXPECT_EQ(cell.GetTextColor(), c.colour);
    g->GetCell(2, r, &cell);
    EXPECT_EQ(cell.GetTextColor(), c.colour);
    EXPECT_EQ(cell.GetBitmap(), c.mark >= 0 ? g->GetBitmap(c.mark) : nullptr);
    EXPECT_EQ(std::string(g->QuickGetText(2, r)), std::to_string(static_cast<int>(c.change < 0 ? -c.change : c.change)))
        << "the change without its sign";
    EXPECT_EQ(std::string(g->QuickGetText(4, r)), c.code);
  }
  EXPECT_NE(std::string(g->QuickGetText(3, 4)), std::string(g->QuickGetText(3, 0)))
      << "a kind 5 snapshot volume is shown a thousand times larger";
  CString code;
  EXPECT_EQ(g->GetFullCode(0, 0, code), CCodeTableMan::GetCodeRecord("cu2701"));
  EXPECT_EQ(std::string(code), "cu2701");
  EXPECT_EQ(g->GetFullCode(0, 9, code), nullptr) << "past the last row";

  CStockData tick;
  Put(tick.m_szCode, 31, "CU2702");
  tick.m_dPrice = 70000;
  tick.m_dChange = -30;
  tick.m_nSign = 5;
  tick.m_nDate = 20261216;
  tick.m_nTime = 930010000;
  tick.m_nSource = ticker::kSourceRealtime;
  ASSERT_EQ(list.UpdateRow(tick), 1);
  CUGCell cell;
  for (int c = 0; c < 5; ++c) {
    g->GetCell(c, 1, &cell);
    EXPECT_EQ(cell.GetBackColor(), CTickerJongmokGrid::kUpdatedBack) << "column " << c;
  }
  EXPECT_EQ(std::string(g->QuickGetText(1, 1)), "70,000");
  EXPECT_EQ(std::string(g->QuickGetText(0, 1)), "N_cu2702") << "the name stays the row's";
  g->GetCell(0, 0, &cell);
  EXPECT_NE(cell.GetBackColor(), CTickerJongmokGrid::kUpdatedBack) << "other rows keep theirs";
  g->ResetAutoSelectBar();
  g->GetCell(3, 1, &cell);
  EXPECT_NE(cell.GetBackColor(), CTickerJongmokGrid::kUpdatedBack) << "the timer's reset restores the row";

  list.MoveWindow(0, 0, 400, 200);
  CRect rc;
  list.GetClientRect(&rc);
  EXPECT_EQ(g->GetColWidth(0), rc.Width() - 55 - 70 - 65 - 10);

  list.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  g->GetCell(2, 3, &cell);
  EXPECT_EQ(cell.GetBackColor(), data.clrGridCellBack);

  list.ClearRows();
  EXPECT_EQ(list.GetShownRows(), 0);
  list.RefillRows();
  EXPECT_EQ(list.GetShownRows(), 0) << "no records, no data rows";
}

class TickerBarsThreadTest : public TickerBarsTest {};

// The shown symbol's quotes, rising, pushed from another thread as the frame's drain does,
// while the receiver's worker announces them and the caller's thread reads the strip: the
// last price stands at the end.
TEST_F(TickerBarsThreadTest, QuotesPushedFromAnotherThreadEndWithTheLastPrice) {
  ProbeBar* p = Make("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  main_.nToday = 20261216;
  Deliver(Reply(1110, {Row(358, "SHFE", "cu2701", "70000", "0930000000")}));
  ASSERT_DOUBLE_EQ(ShownPrice(), 70000);
  struct Pusher {
    ProbeBar* bar;
    std::vector<std::string> bodies;
    int refused = 0;
    static DWORD WINAPI Run(LPVOID self) {
      auto* me = static_cast<Pusher*>(self);
      for (const std::string& b : me->bodies) {
        if (me->bar->Push(b) != 1) ++me->refused;
        ::Sleep(1);
      }
      return 0;
    }
  } pusher{p, {}};
  constexpr int kCount = 200;
  for (int i = 1; i <= kCount; ++i) {
    char time[11];
    std::snprintf(time, sizeof time, "09%02d%02d0000", 30 + i / 60, i % 60);
    pusher.bodies.push_back(TickBody("cu2701", std::to_string(70000 + 10 * i).c_str(), time, "20261216"));
  }
  HANDLE thread = ::CreateThread(nullptr, 0, &Pusher::Run, &pusher, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  double seen = 0;
  EXPECT_TRUE(PumpUntil(
      [&] {
        seen = std::max(seen, ShownPrice());
        return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 && ShownPrice() == 70000 + 10 * kCount;
      },
      4000))
      << ShownPrice();
  while (::WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) platform::test::PumpMessages();
  ::CloseHandle(thread);
  EXPECT_EQ(pusher.refused, 0);
  EXPECT_GT(seen, 70000);
}

}  // namespace watchlist_bar_test
