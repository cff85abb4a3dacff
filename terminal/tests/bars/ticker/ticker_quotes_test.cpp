// The ticker's quote records: reading reply rows and tick bodies, the stale-update rule in
// the rotation list and in the pop-up list, the change rate, the shown volume, the code
// comparison and the reply row count.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/ticker_quotes.h"
#include "symboltable/symboltable.h"

namespace {

void Put(char* row, int offset, int width, const std::string& text) {
  std::memset(row + offset, ' ', static_cast<size_t>(width));
  std::memcpy(row + offset, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width)));
}

std::string ReplyRow(const char* code, const char* price, const char* change, const char* time,
                     const char* volume = "12", char sign = '2') {
  std::string row(ticker::kQuote1110RowSize, ' ');
  Put(&row[0], 0, 9, "SHFE");
  Put(&row[0], 9, 31, code);
  Put(&row[0], 40, 16, price);
  row[56] = sign;
  Put(&row[0], 57, 16, change);
  Put(&row[0], 99, 10, volume);
  Put(&row[0], 109, 16, "70990");
  Put(&row[0], 135, 16, "71000");
  Put(&row[0], 161, 16, "70500");
  Put(&row[0], 177, 16, "71200");
  Put(&row[0], 193, 16, "70400");
  Put(&row[0], 225, 10, time);
  Put(&row[0], 259, 16, "70800");    // settlement
  Put(&row[0], 275, 15, "123456789");  // turnover
  return row;
}

std::string TickBody(const char* code, const char* price, const char* time, const char* date,
                     const char* volume = "30") {
  std::string body(sizeof(RT_TICK), ' ');
  RT_TICK* t = reinterpret_cast<RT_TICK*>(&body[0]);
  Put(t->szTime, 0, 10, time);
  Put(t->szCode, 0, 31, code);
  Put(t->szExchange, 0, 9, "SHFE");
  t->cSign = '2';
  Put(t->szChange, 0, 16, "10");
  Put(t->szRate, 0, 16, "0.01");
  Put(t->szPrice, 0, 16, price);
  Put(t->szVolume, 0, 10, volume);
  Put(t->szTurnover, 0, 15, "5000");
  t->pCodeTable = nullptr;
  Put(t->szDate, 0, 8, date);
  return body;
}

CStockData Snapshot(const char* code, const char* price, const char* time, int date) {
  CStockData d;
  d.ReadReplyRow(ReplyRow(code, price, "0", time).data());
  d.m_nDate = date;
  return d;
}

CStockData Tick(const char* code, const char* price, const char* time, const char* date) {
  CStockData d;
  const std::string body = TickBody(code, price, time, date);
  EXPECT_TRUE(d.ReadTickBody(reinterpret_cast<const BYTE*>(body.data()), static_cast<long>(body.size())));
  return d;
}

TEST(TickerQuotes, ReplyRowColumns) {
  CStockData d;
  d.ReadReplyRow(ReplyRow("cu2701", "71010", "-90", "2245000000", "1234").data());
  EXPECT_EQ(std::string(d.GetCode()), "cu2701");
  EXPECT_EQ(std::string(d.m_szExchange, 4), "SHFE");
  EXPECT_DOUBLE_EQ(d.m_dPrice, 71010);
  EXPECT_DOUBLE_EQ(d.m_dChange, -90);
  EXPECT_EQ(d.m_nSign, 2);
  EXPECT_EQ(d.m_nVolume, 1234);
  EXPECT_DOUBLE_EQ(d.m_dBid, 70990);
  EXPECT_DOUBLE_EQ(d.m_dAsk, 71000);
  EXPECT_DOUBLE_EQ(d.m_dOpen, 70500);
  EXPECT_DOUBLE_EQ(d.m_dHigh, 71200);
  EXPECT_DOUBLE_EQ(d.m_dLow, 70400);
  EXPECT_EQ(d.m_nTime, 2245000000u) << "a night-session time keeps its value";
  EXPECT_DOUBLE_EQ(d.m_dTurnover, 123456789) << "the turnover sits after the settlement";
  EXPECT_EQ(d.m_nSource, ticker::kSourceSnapshot);
  EXPECT_NEAR(d.m_dRate, -90.0 / 71100.0 * 100.0, 1e-9);
}

TEST(TickerQuotes, TickBodyAndItsLength) {
  const std::string body = TickBody("cu2701", "71020", "2245010000", "20261216");
  CStockData d;
  EXPECT_FALSE(d.ReadTickBody(reinterpret_cast<const BYTE*>(body.data()), static_cast<long>(body.size()) - 1))
      << "a body shorter than the record is refused";
  EXPECT_DOUBLE_EQ(d.m_dPrice, 0);
  ASSERT_TRUE(d.ReadTickBody(reinterpret_cast<const BYTE*>(body.data()), static_cast<long>(body.size())));
  EXPECT_DOUBLE_EQ(d.m_dPrice, 71020);
  EXPECT_EQ(d.m_nTime, 2245010000u);
  EXPECT_EQ(d.m_nDate, 20261216) << "the date is read by field name, after the pointer";
  EXPECT_EQ(d.m_nVolume, 30);
  EXPECT_DOUBLE_EQ(d.m_dTurnover, 5000);
  EXPECT_EQ(d.m_nSource, ticker::kSourceRealtime);
}

// Each case: a stored quote, then an update; whether the article and the list apply it.
TEST(TickerQuotes, StaleUpdatesAreDroppedInTheArticleAndTheList) {
  struct Case {
    const char* name;
    CStockData stored;
    CStockData update;
    bool applied;
  } const cases[] = {
      {"same date, earlier time", Tick("cu2701", "100", "1000000000", "20261216"),
       Tick("cu2701", "101", "0959590000", "20261216"), false},
      {"later date, earlier time", Tick("cu2701", "100", "2245000000", "20261215"),
       Tick("cu2701", "101", "0900000000", "20261216"), true},
      {"night snapshot, tick a second later", Snapshot("cu2701", "100", "2245000000", 20261216),
       Tick("cu2701", "101", "2245010000", "20261216"), true},
      {"night snapshot, tick a second earlier", Snapshot("cu2701", "100", "2245000000", 20261216),
       Tick("cu2701", "101", "2244590000", "20261216"), false},
      {"code in other letter case", Tick("cu2701", "100", "1000000000", "20261216"),
       Tick("CU2701", "101", "1000010000", "20261216"), true},
      {"another symbol", Tick("cu2701", "100", "1000000000", "20261216"),
       Tick("cu2702", "101", "1000010000", "20261216"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStockArticle article;
    CStockData stored = c.stored;
    stored.m_strName = "沪铜2701";
    stored.m_nDecimals = 0;
    stored.m_cKind = '4';
    article.AddOrUpdate(stored);
    EXPECT_EQ(article.Update(c.update), c.applied ? 1 : 0);
    ASSERT_EQ(article.GetCount(), 1);
    EXPECT_DOUBLE_EQ(article.GetAt(0)->m_dPrice, c.applied ? 101 : 100);
    EXPECT_EQ(std::string(article.GetAt(0)->m_strName), "沪铜2701") << "the name stays with the stored record";

    CTickerJongmokGrid list;
    list.AddRow(stored);
    EXPECT_EQ(list.UpdateRow(c.update), c.applied ? 1 : 0);
    EXPECT_DOUBLE_EQ(list.GetRow(0)->m_dPrice, c.applied ? 101 : 100);
  }
}

TEST(TickerQuotes, ChangeRateVolumeAndRotation) {
  EXPECT_DOUBLE_EQ(ticker::ChangeRate(10, 10), 0) << "base 0";
  EXPECT_DOUBLE_EQ(ticker::ChangeRate(110, 10), 10);
  EXPECT_DOUBLE_EQ(ticker::ChangeRate(90, -10), -10);

  CStockData snap = Snapshot("IO2701", "1", "0930000000", 20261216);
  snap.m_nVolume = 7;
  snap.m_cKind = '5';
  EXPECT_DOUBLE_EQ(snap.ShownVolume(), 7000) << "kind 5 snapshot volumes are in thousands";
  CStockData tick = snap;
  tick.m_nSource = ticker::kSourceRealtime;
  EXPECT_DOUBLE_EQ(tick.ShownVolume(), 7);
  snap.m_cKind = '4';
  EXPECT_DOUBLE_EQ(snap.ShownVolume(), 7);

  CStockArticle article;
  EXPECT_EQ(article.MoveNext(), nullptr);
  article.AddOrUpdate(Snapshot("cu2701", "1", "0930000000", 20261216));
  article.MoveFirst();
  CStockData* pOnly = article.GetCurrent();
  ASSERT_NE(pOnly, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(article.MoveNext(), pOnly);
  article.AddOrUpdate(Snapshot("cu2702", "1", "0930000000", 20261216));
  article.AddOrUpdate(Snapshot("CU2701", "2", "0930000000", 20261216));
  EXPECT_EQ(article.GetCount(), 2) << "the same code in other case updates";
  EXPECT_EQ(std::string(article.MoveNext()->GetCode()), "cu2702");
  EXPECT_EQ(std::string(article.MoveNext()->GetCode()), "CU2701");
}

TEST(TickerQuotes, ReplyRowCountNeverExceedsTheBody) {
  auto body = [](const char* count, int rows) {
    std::string b(count);
    b.resize(5, ' ');
    b += std::string(static_cast<size_t>(rows) * 358, 'x');
    return b;
  };
  struct Case {
    const char* count;
    int rowsInBody;
    long cut;  // bytes taken off the end
    int expected;
  } const cases[] = {
      {"00003", 3, 0, 3}, {"00009", 3, 0, 3}, {"00003", 3, 1, 2}, {"00000", 3, 0, 0}, {"abcde", 3, 0, 0},
      {"-0001", 3, 0, 0}, {"00002", 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string b = body(c.count, c.rowsInBody);
    EXPECT_EQ(ticker::ReplyRowCount(b.data(), static_cast<long>(b.size()) - c.cut, 358), c.expected);
  }
  EXPECT_EQ(ticker::ReplyRowCount("0000", 4, 358), 0) << "no room for the count";
}

}  // namespace
