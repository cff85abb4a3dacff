// TR replies: spreading over bound controls and rows, price formatting, the script's
// events and reads by index, records the reply does not hold, short and raw replies, and
// the manager's entities.
#include "tr_test_support.h"

namespace {

using trtest::BigEndian;
using trtest::CRowControl;
using trtest::CTrControl;
using trtest::Field;
using trtest::TrTest;

// TR 1 (transmission 1130): code, price, a count, rows of (name, amount), a tail.
const char kQuoteTable[] =
    "<TR Type='0' Server='1' Encryption='0' Transmission='1130'>"
    "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/></I>"
    "<O Kind='Out'>"
    "<Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/>"
    "<Data ID='2' Unique='2' type='2' Size='4' perUnit='1'/>"
    "<Data ID='3' Unique='3' type='1' Size='%d' perUnit='4'/>"
    "<Rows><Data ID='4' Unique='4' type='1' Size='3' perUnit='0'/>"
    "<Data ID='5' Unique='5' type='2' Size='4' perUnit='0' Unit='-2' Decimal='2'/></Rows>"
    "<Data ID='6' Unique='6' type='1' Size='2' perUnit='0'/>"
    "</O></TR>";

class TrReplyTest : public TrTest {
 protected:
  void SetUp() override {
    TrTest::SetUp();
    WriteQuoteTable(2);
    host_.symbols = {{"cu2701", "SHFE", 2, 0}, {"ag2712", "SHFE", 2, 2}};
  }
  void WriteQuoteTable(int nCountSize) {
    CString xml;
    xml.Format(kQuoteTable, nCountSize);
    Table("T0001.tbl", xml.GetString());
  }
  static std::string Reply(const std::string& code, int32_t price, const std::string& count,
                           const std::vector<std::pair<std::string, int32_t>>& rows, const std::string& tail) {
    std::string reply = Field(code, 6) + BigEndian(price) + count;
    for (const auto& row : rows) reply += Field(row.first, 3) + BigEndian(row.second);
    return reply + tail;
  }
  BOOL Receive(CBaseTRManager& manager, const std::string& reply, int nCode = 1130) {
    return manager.ReceiveData(nCode, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()),
                               FALSE);
  }
};

TEST_F(TrReplyTest, PricesFollowTheSymbolAndUnits) {
  CBaseTRManager manager(&screen_);
  CRowControl grid(1, 0, 3);
  CTrControl price(1, 0, 2), amount(1, 0, 5), tail(1, 0, 6);
  for (CTrControl* c : {static_cast<CTrControl*>(&grid), &price, &amount, &tail}) manager.AddControl(c);
  struct Case {
    const char* code;
    const char* price;
  } cases[] = {{"cu2701", "12345.00"}, {"ag2712", "123.45"}, {"zz9999", "12345"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Receive(manager, Reply(c.code, 12345, "1 ", {{"abc", 12345}}, "ZZ")));
    EXPECT_EQ(price.Text(), c.price) << c.code;
    EXPECT_EQ(amount.Text(), "123.45") << "Unit -2, Decimal 2";
    EXPECT_EQ(tail.Text(), "ZZ");
  }
  // A count of 0: the group reads nothing and the tail follows at once.
  ASSERT_TRUE(Receive(manager, Reply("cu2701", 1, "0 ", {}, "YY")));
  EXPECT_EQ(tail.Text(), "YY");
  EXPECT_EQ(screen_.Count("Finished 1"), 4);
}

TEST_F(TrReplyTest, RowsSkippedRecordsAndUnboundGroups) {
  CBaseTRManager manager(&screen_);
  CRowControl grid(1, 0, 3), cells(1, 0, 4);
  CTrControl tail(1, 0, 6);
  for (CTrControl* c : {static_cast<CTrControl*>(&grid), static_cast<CTrControl*>(&cells), &tail})
    manager.AddControl(c);
  grid.Rows()->takeRecords = {1};
  ASSERT_TRUE(Receive(manager, Reply("cu2701", 1, "3 ", {{"r0", 1}, {"r1", 2}, {"r2", 3}}, "TT")));
  EXPECT_EQ(cells.Rows()->rows[0], std::vector<std::string>{"r0"});
  EXPECT_EQ(cells.Rows()->rows.count(1), 0u) << "the record taken by the grid";
  EXPECT_EQ(cells.Rows()->rows[2], std::vector<std::string>{"r2"}) << "read a record further on";
  EXPECT_EQ(grid.Rows()->afterSetData, 2);
  EXPECT_EQ(tail.Text(), "TT");

  // No control bound to the count: the group shows nothing; the tail follows its records.
  CBaseTRManager unbound(&screen_);
  CRowControl lonely(1, 0, 4);
  CTrControl after(1, 0, 6);
  unbound.AddControl(&lonely);
  unbound.AddControl(&after);
  ASSERT_TRUE(Receive(unbound, Reply("cu2701", 1, "2 ", {{"a", 1}, {"b", 2}}, "UU")));
  EXPECT_TRUE(lonely.Rows()->rows.empty());
  EXPECT_EQ(after.Text(), "UU");
}

TEST_F(TrReplyTest, ScriptEventsAndReadsByIndex) {
  CBaseTRManager manager(&screen_);
  CTrControl price(1, 0, 2);
  manager.AddControl(&price);
  price.Set("old");
  std::string seen;
  screen_.onDataLoad = [&](int, BOOL) {
    CString value;
    manager.GetTRData(&value, 1, 1, nullptr);
    seen = value.GetString();
    manager.GetTRLoopData(&value, 1, 0, 1, 0, nullptr);
    seen += "|" + std::string(value.GetString());
  };
  screen_.dataLoadAnswer = 1;
  EXPECT_FALSE(Receive(manager, Reply("cu2701", 777, "2 ", {{"x", 1}, {"yy", 2}}, "ZZ")));
  EXPECT_EQ(price.Text(), "old") << "not spread";
  EXPECT_EQ(screen_.events, std::vector<std::string>{"DataLoad 1 ok"}) << "no Finished";
  EXPECT_EQ(seen, "777|yy");
  // Outside the reply's events every read is empty.
  CString value = "x";
  manager.GetTRData(&value, 1, 1, nullptr);
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(TrReplyTest, RecordsTheReplyDoesNotHold) {
  // 10,000 records promised in 200 bytes: the records that fit are shown, nothing is read
  // past the reply, and the tail after them is not made up.
  WriteQuoteTable(5);
  CBaseTRManager manager(&screen_);
  CRowControl grid(1, 0, 3), cells(1, 0, 4);
  CTrControl tail(1, 0, 6);
  tail.Set("kept");
  for (CTrControl* c : {static_cast<CTrControl*>(&grid), static_cast<CTrControl*>(&cells), &tail})
    manager.AddControl(c);
  std::vector<std::pair<std::string, int32_t>> rows;
  for (int i = 0; i < 27; ++i) rows.emplace_back(std::to_string(i), i);
  std::string reply = Reply("cu2701", 1, "10000", rows, "");
  reply.resize(200);
  auto* heap = new BYTE[reply.size()];  // exactly the reply: a read past it is caught
  std::memcpy(heap, reply.data(), reply.size());
  Log().clear();
  EXPECT_TRUE(manager.ReceiveData(1130, heap, 200, FALSE));
  delete[] heap;
  EXPECT_EQ(cells.Rows()->rows.size(), 26u) << "(200 - 15) / 7 whole records";
  EXPECT_EQ(cells.Rows()->rows[25], std::vector<std::string>{"25"});
  EXPECT_EQ(tail.Text(), "kept");
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(screen_.Count("Finished 1"), 1);

  // Shorter than the fixed length: reset, nothing spread.
  screen_.events.clear();
  const std::string shortReply = Field("cu2701", 6);
  tail.Set("before");
  EXPECT_FALSE(Receive(manager, shortReply));
  EXPECT_EQ(screen_.events, std::vector<std::string>{"DataLoad 1 short"});
  EXPECT_EQ(tail.Text(), "");
  // A failed request comes back empty and takes the same path.
  EXPECT_FALSE(manager.ReceiveData(1130, nullptr, 0, FALSE));
}

TEST_F(TrReplyTest, RawRepliesAndTheManagersEntities) {
  Table("A50000.tbl",
        "<TR Type='0' Server='3' Encryption='0' Transmission='1'><O Kind='Out'>"
        "<Data ID='2' Unique='1' type='1' Size='6' perUnit='5'/></O></TR>");
  Table("A50001.tbl",
        "<TR Type='0' Server='3' Encryption='0' Transmission='10'><O Kind='Out'>"
        "<Data ID='2' Unique='1' type='1' Size='6' perUnit='5'/></O></TR>");
  CBaseTRManager manager(&screen_);
  for (int tr : {50000, 50001, 50000}) manager.AddAutoTR(tr);
  EXPECT_EQ(manager.GetAutoEntities().size(), 2u) << "one entity per real-time TR number";
  EXPECT_EQ(manager.GetKindMask(), 0x11u);
  CTrControl a(1, 0, 2, 2), b(1, 0, 6), none(0, 0, 2, 2);
  CBaseTREntity* first = manager.AddControl(&a);
  EXPECT_EQ(manager.AddControl(&b), first) << "one entity per TR";
  EXPECT_EQ(manager.AddControl(&none), nullptr);
  EXPECT_EQ(manager.GetEntities().size(), 1u);
  EXPECT_EQ(manager.GetAutoEntities()[0]->GetRegisteredControls(), std::vector<CIFControl*>{&a})
      << "a control without TR binds to nothing, not even real-time TRs";

  // Continuation replies and replies of no entity go to the script as raw data.
  EXPECT_TRUE(manager.ReceiveData(1130, reinterpret_cast<const BYTE*>("abc"), 3, TRUE));
  EXPECT_TRUE(manager.ReceiveData(4242, reinterpret_cast<const BYTE*>("abcd"), 4, FALSE));
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"Raw 1130 3", "Raw 4242 4"}));
}

}  // namespace

namespace {

TEST_F(TrTest, TwoCountsTwoGroupsAndAnInlineGroupSpread) {
  Table("T0004.tbl",
        "<TR Type='0' Server='0' Encryption='0'><O Kind='Out'>"
        "<Data ID='1' Unique='1' type='1' Size='1' perUnit='4'/>"
        "<Data ID='2' Unique='2' type='1' Size='1' perUnit='4'/>"
        "<A><Data ID='3' Unique='3' type='1' Size='2' perUnit='0'/></A>"
        "<B><Data ID='4' Unique='4' type='1' Size='3' perUnit='0'/></B>"
        "<C><Data ID='5' Unique='5' type='1' Size='1' perUnit='0'/></C>"
        "</O></TR>");
  CBaseTRManager manager(&screen_);
  trtest::CRowControl firstCount(4, 0, 1), secondCount(4, 0, 2), a(4, 0, 3), b(4, 0, 4);
  trtest::CTrControl inlineField(4, 0, 5);
  for (trtest::CTrControl* c :
       std::initializer_list<trtest::CTrControl*>{&firstCount, &secondCount, &a, &b, &inlineField})
    manager.AddControl(c);
  const std::string reply = "21a1a2b1_Z";
  ASSERT_TRUE(
      manager.ReceiveData(4, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()), FALSE));
  EXPECT_EQ(a.Rows()->rows.size(), 2u) << "the first group takes the first count";
  EXPECT_EQ(a.Rows()->rows[1], std::vector<std::string>{"a2"});
  EXPECT_EQ(b.Rows()->rows.size(), 1u) << "the second group the second";
  EXPECT_EQ(b.Rows()->rows[0], std::vector<std::string>{"b1_"});
  EXPECT_EQ(inlineField.Text(), "Z") << "the inline group once, right after the records";
}

}  // namespace
