// The common quote window: TR 1100 summary, one registration at a time, live quotes.
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "qvtest.h"

namespace qvtest {
namespace {

void Put(char* field, size_t n, const char* text) {
  std::memset(field, ' ', n);
  std::memcpy(field, text, std::min(n, std::strlen(text)));
}

struct Summary {
  const char* price = "70500";
  char mark = '2';
  const char* change = "500";
  const char* prevClose = "70000";
  const char* open = "70100";
  const char* high = "70600";
  const char* low = "69900";
};

std::vector<char> SummaryReply(const char* code, const Summary& s = {}) {
  std::vector<char> bytes(sizeof(DATA_RCVHEADER) + sizeof(TR1100_REPLY), ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(bytes.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1100;
  auto* r = reinterpret_cast<TR1100_REPLY*>(bytes.data() + sizeof(DATA_RCVHEADER));
  Put(r->szExchange, 9, "SHFE");
  std::memset(r->szCode, 0, 31);
  std::memcpy(r->szCode, code, std::strlen(code));
  Put(r->szPrice, 16, s.price);
  r->cMark = s.mark;
  Put(r->szChange, 16, s.change);
  Put(r->szPrevClose, 16, s.prevClose);
  Put(r->szOpen, 16, s.open);
  Put(r->szHigh, 16, s.high);
  Put(r->szLow, 16, s.low);
  return bytes;
}

class QuoteWindowTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    ASSERT_TRUE(wnd_.Create(nullptr, "quote", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 68), &Host(), 300));
  }
  void TearDown() override {
    if (wnd_.GetSafeHwnd()) wnd_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  void Deliver(std::vector<char>& bytes) {
    wnd_.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(bytes.size() - sizeof(DATA_RCVHEADER)),
                     reinterpret_cast<LPARAM>(bytes.data()));
  }
  std::string Text(int col, LONG row) { return wnd_.GetGrid().QuickGetText(col, row); }
  COLORREF Colour(int col, LONG row) { return wnd_.GetGrid().QuickGetTextColor(col, row); }

  CFuoptCommSiseWnd wnd_;
};

TEST_F(QuoteWindowTest, LayoutAndTitles) {
  CFuoptTopGrid& g = wnd_.GetGrid();
  ASSERT_NE(g.GetSafeHwnd(), nullptr);
  EXPECT_EQ(g.GetDlgCtrlID(), IDC_QUOTE_TOPGRID);
  EXPECT_EQ(g.GetNumberRows(), 3);
  EXPECT_EQ(g.GetNumberCols(), 4);
  const char* titles[3][2] = {{"最高", "昨收"}, {"开盘", "对比"}, {"最低", "现价"}};
  for (LONG r = 0; r < 3; ++r) {
    EXPECT_EQ(Text(0, r), titles[r][0]);
    EXPECT_EQ(Text(2, r), titles[r][1]);
  }
  EXPECT_NE(wnd_.GetRcvThread(), nullptr);
}

TEST_F(QuoteWindowTest, SymbolChangeBeforeTheFirstReplyDrawsOnlyTheSecond) {
  wnd_.SetQuoteCode(Code("cu2702"));
  wnd_.SetQuoteCode(Code("cu2703"));
  wnd_.SetQuoteCode(nullptr);  // ignored
  auto sent = frame_->RequestsOf(1100);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].requester, wnd_.GetSafeHwnd());
  EXPECT_EQ(sent[1].key.substr(0, 9), "SHFE     ");
  EXPECT_EQ(std::string(sent[1].key.c_str() + 9), "cu2703");

  auto first = SummaryReply("cu2702");
  Deliver(first);
  EXPECT_EQ(Text(3, 2), "");
  EXPECT_EQ(wnd_.GetShownCode(), nullptr);

  Summary s;
  s.price = "71000";
  auto second = SummaryReply("cu2703", s);
  Deliver(second);
  EXPECT_EQ(Text(3, 2), "71,000");
  EXPECT_EQ(wnd_.GetShownCode(), Code("cu2703"));
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 0);
  EXPECT_EQ(frame_->RegisteredCount("cu2703"), 1);

  // Another symbol's reply, and one for a symbol not in the code table, change nothing.
  auto late = SummaryReply("cu2702");
  Deliver(late);
  auto unknown = SummaryReply("zz9999");
  Deliver(unknown);
  EXPECT_EQ(wnd_.GetShownCode(), Code("cu2703"));
  EXPECT_EQ(Text(3, 2), "71,000");
}

TEST_F(QuoteWindowTest, ValuesTextsAndColours) {
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  wnd_.SetQuoteCode(Code("cu2702"));
  Summary s;
  s.price = "0";
  s.mark = '3';
  s.change = "0";
  s.high = "70600";  // above the previous close
  s.open = "70000";  // equal to it
  s.low = "F";
  auto reply = SummaryReply("cu2702", s);
  Deliver(reply);
  struct Cell {
    int col;
    LONG row;
    const char* text;
    COLORREF colour;
  } cells[] = {
      {3, 2, "-", k.clrTextSteady},      // a price of 0
      {3, 1, "0", k.clrTextSteady},      // a change of 0 with the steady mark
      {1, 0, "70,600", k.clrTextUp},     // high against the previous close
      {1, 1, "70,000", k.clrTextSteady}, // open equal to it
      {1, 2, "-", k.clrTextSteady},      // no value
      {3, 0, "70,000", k.clrTextSteady}, // previous close has no reference
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(Text(c.col, c.row), c.text) << c.col << "," << c.row;
    EXPECT_EQ(Colour(c.col, c.row), c.colour) << c.col << "," << c.row;
  }
  CFuoptTopGrid& g = wnd_.GetGrid();
  g.WriteQuoteCell(1, 0, "69000           ", 16, 0, "70000", 1);
  EXPECT_EQ(Colour(1, 0), k.clrTextDown);
  g.WriteQuoteCell(1, 0, "                ", 16, 0, "70000", 0);
  EXPECT_EQ(Text(1, 0), "-");
}

TEST_F(QuoteWindowTest, LiveQuotesOfTheShownSymbolOnly) {
  wnd_.SetQuoteCode(Code("cu2702"));
  auto reply = SummaryReply("cu2702");
  Deliver(reply);
  ASSERT_EQ(Text(3, 2), "70,500");

  RT_TICK other = Tick("cu2703", 20270115, 1000000000u);
  std::memcpy(other.szPrice, "99999           ", 16);
  PushQuote(wnd_.GetRcvThread(), TIV_PUSH_TICK, &other, sizeof other);
  RT_TICK own = Tick("cu2702", 20270115, 900000000u);  // older than the other, still drawn
  std::memcpy(own.szPrice, "70800           ", 16);
  std::memcpy(own.szHigh, "70900           ", 16);
  PushQuote(wnd_.GetRcvThread(), TIV_PUSH_TICK, &own, sizeof own);
  ASSERT_TRUE(PumpUntil([&] { return Text(3, 2) == "70,800"; })) << Text(3, 2);
  EXPECT_EQ(Text(1, 0), "70,900");
  EXPECT_EQ(Text(3, 0), "70,000");  // the previous settlement
  Pump();
  EXPECT_EQ(Text(3, 2), "70,800");

  // A quote of the shown symbol cut one byte short is taken from the queue and not drawn.
  RT_TICK cut = Tick("cu2702", 20270115, 1100000000u);
  std::memcpy(cut.szPrice, "77777           ", 16);
  PushQuote(wnd_.GetRcvThread(), TIV_PUSH_TICK, &cut, sizeof cut - 1);
  ASSERT_TRUE(PumpUntil([&] {
    CPtrArray queued;
    return wnd_.GetRcvThread()->GetReadBuffer(&queued) == 0;
  }));
  EXPECT_EQ(Text(3, 2), "70,800");
}

TEST_F(QuoteWindowTest, ErrorReplyGoesToTheStatusBarAndKeepsTheValues) {
  wnd_.SetQuoteCode(Code("cu2702"));
  auto reply = SummaryReply("cu2702");
  Deliver(reply);
  CTestScreen screen;
  ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  frame_->ownerScreen = &screen;
  std::vector<char> error(sizeof(DATA_RCVHEADER), 0);
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(error.data());
  head->nResult = 7;
  head->nTrCode = 1100;
  std::strcpy(head->szMessage, "server busy");
  Deliver(error);
  ASSERT_EQ(screen.texts.size(), 1u);
  EXPECT_EQ(screen.texts[0].second, "server busy");
  EXPECT_EQ(Text(3, 2), "70,500");
  frame_->ownerScreen = nullptr;
  screen.DestroyWindow();

  // Destruction unregisters the shown symbol.
  wnd_.DestroyWindow();
  EXPECT_EQ(frame_->RegisteredCount("cu2702"), 0);
}

}  // namespace
}  // namespace qvtest
