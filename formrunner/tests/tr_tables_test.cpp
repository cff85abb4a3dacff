// TR tables and the data dictionary: symbol keys, table attributes and layouts, the
// dictionary's overrides, and the tables and dictionaries that cannot be used.
#include "tr_test_support.h"

namespace {

using trtest::TrTest;

TEST(TrKeys, KeyFormMatchingAndKindBits) {
  char key[40];
  formrunner::MakeSymbolKey("  cu2701 ", 9, key);
  EXPECT_EQ(std::string(key, 40), std::string(9, ' ') + trtest::Field("cu2701", 31));
  const std::string full = trtest::Field("SHFE", 9) + trtest::Field("cu2701", 31);
  formrunner::MakeSymbolKey(full.c_str(), 40, key);
  EXPECT_EQ(std::string(key, 40), full);

  const std::string option = trtest::Field("CFFEX", 9) + trtest::Field("IO2501-C-4000", 31);
  struct Case {
    std::string text;
    bool matches;
  } cases[] = {
      {"IO2501-C-4000", true}, {" IO2501-C-4000  ", true}, {"IO2501", false}, {"IO2501-C-40000", false},
      {"", false},
      {option, true},
      {trtest::Field("SHFE", 9) + trtest::Field("IO2501-C-4000", 31), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formrunner::CodeMatchesKey(c.text.c_str(), static_cast<int>(c.text.size()), option.c_str()), c.matches)
        << "'" << c.text << "'";

  EXPECT_EQ(formrunner::RealtimeKindBits(1), 0x1u);
  EXPECT_EQ(formrunner::RealtimeKindBits(2), 0x2u);
  EXPECT_EQ(formrunner::RealtimeKindBits(10) | formrunner::RealtimeKindBits(1), 0x11u);
  EXPECT_EQ(formrunner::RealtimeKindBits(101), 0x101u);
}

TEST_F(TrTest, TableAttributesOffsetsAndGroups) {
  // Two count fields, then two groups: each group takes the oldest unclaimed count; an
  // inline group continues the offsets; the dictionary overrides a field's own attributes.
  Table("DataControl.dct",
        "<Data_Control><D ID='10' type='1' Size='6' perUnit='5'/><D ID='20' type='2' Size='4' perUnit='1'/>"
        "</Data_Control>");
  CEgMainDataMananger::Instance().LoadDataControlTable();
  ASSERT_EQ(CEgMainDataMananger::Instance().GetCount(), 2);
  Table("T0007.tbl",
        "<TR Type='3' Server='2' Encryption='1'>"
        " <Out Kind='Out'>"
        "  <Data ID='10' Unique='1' type='9' Size='99' perUnit='0'/>"
        "  <Data ID='1' Unique='2' type='1' Size='2' perUnit='4'/>"
        "  <Data ID='2' Unique='3' type='1' Size='3' perUnit='4'/>"
        "  <A><Data ID='3' Unique='4' type='1' Size='5' perUnit='0'/></A>"
        "  <B><Data ID='4' Unique='5' type='1' Size='7' perUnit='0'/><Data ID='20' Unique='6'/></B>"
        "  <C><Data ID='5' Unique='7' type='1' Size='1' perUnit='0'/></C>"
        "  <Data ID='6' Unique='8' type='1' Size='2' perUnit='0'/>"
        " </Out>"
        " <In Kind='In'><Data ID='10' Unique='1'/></In>"
        "</TR>");
  CBaseTREntity entity(&screen_);
  ASSERT_TRUE(entity.LoadTRTable(7));
  EXPECT_EQ(entity.GetTransmission(), 7) << "no Transmission: the TR number";
  EXPECT_EQ(entity.GetByteOrder(), 1) << "no ByteOrder: big-endian";
  EXPECT_EQ(entity.GetType(), 3);
  EXPECT_EQ(entity.GetServer(), 2);
  EXPECT_EQ(entity.GetRequestLength(), 6);
  TR_ITEM_LIST& out = entity.GetReplyItems();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0]->wType, 1);
  EXPECT_EQ(out[0]->nSize, 6) << "the dictionary's Size";
  EXPECT_EQ(entity.GetCodeOffset(), 0);
  EXPECT_EQ(out[3]->pCountField, out[1]);
  EXPECT_EQ(out[4]->pCountField, out[2]);
  EXPECT_EQ(out[4]->nSize, 11) << "record size";
  EXPECT_EQ(out[4]->children[1]->nOffset, 7) << "offsets count from the record";
  EXPECT_EQ(out[5]->pCountField, nullptr) << "no count left: inline";
  EXPECT_EQ(out[5]->nOffset, 11);
  EXPECT_EQ(out[6]->nOffset, 12);
  EXPECT_EQ(entity.GetReplyLength(), 14) << "repeated groups left out";

  Table("T0008.tbl", "<TR Type='0' Server='0' Encryption='0' ByteOrder='0' Transmission='0'/>");
  CBaseTREntity little(&screen_);
  ASSERT_TRUE(little.LoadTRTable(8));
  EXPECT_EQ(little.GetTransmission(), 8);
  EXPECT_EQ(little.GetByteOrder(), 0);
}

TEST_F(TrTest, DictionaryOutOfOrderAndUnusable) {
  // Entries out of ID order: bisection misses some, whose fields then use their own attributes.
  Table("DataControl.dct",
        "<Data_Control><D ID='50' type='1' Size='9' perUnit='0'/><D ID='10' type='1' Size='8' perUnit='0'/>"
        "<D ID='30' type='1' Size='7' perUnit='0'/></Data_Control>");
  CEgMainDataMananger& dictionary = CEgMainDataMananger::Instance();
  dictionary.LoadDataControlTable();
  EXPECT_NE(dictionary.Find(30), nullptr);
  EXPECT_EQ(dictionary.Find(50), nullptr);
  Table("T0001.tbl",
        "<TR Type='0' Server='0' Encryption='0'><O Kind='Out'><Data ID='50' Unique='1' type='1' Size='3' perUnit='0'/>"
        "<Data ID='30' Unique='2' type='1' Size='3' perUnit='0'/></O></TR>");
  CBaseTREntity entity(&screen_);
  ASSERT_TRUE(entity.LoadTRTable(1));
  EXPECT_EQ(entity.GetReplyItems()[0]->nSize, 3);
  EXPECT_EQ(entity.GetReplyItems()[1]->nSize, 7);

  struct Case {
    const char* xml;
    const char* reason;
  } cases[] = {
      {"<Other/>", "Data_Control"},
      {"<Data_Control><D ID='1' type='1' Size='2' perUnit='0'/><!-- x --></Data_Control>", "no element"},
      {"<Data_Control><D ID='1' type='1' perUnit='0'/></Data_Control>", "Size"},
  };
  for (const Case& c : cases) {
    dictionary.Clear();
    Log().clear();
    Table("DataControl.dct", c.xml);
    dictionary.LoadDataControlTable();
    EXPECT_EQ(dictionary.GetCount(), 0) << c.xml;
    ASSERT_EQ(Log().size(), 1u) << c.xml;
    EXPECT_NE(Log()[0].find(c.reason), std::string::npos) << Log()[0];
  }
  dictionary.Clear();
  Log().clear();
  dictionary.LoadDataControlTable((dir_ + "/missing.dct").c_str());
  EXPECT_EQ(dictionary.GetCount(), 0);
  EXPECT_TRUE(Log().empty()) << "an unreadable file is silent";
}

TEST_F(TrTest, UnusableTablesAreInert) {
  const std::string good = "<Data ID='1' Unique='1' type='1' Size='4' perUnit='0'/>";
  const std::string out = "<TR Type='0' Server='0' Encryption='0'><O Kind='Out'>";
  const std::string in = "<TR Type='0' Server='0' Encryption='0'><O Kind='In'>";
  const std::string end = "</O></TR>";
  struct Case {
    const char* name;
    std::string xml;
    const char* reason;
  } cases[] = {
      {"unreadable", "<TR Type='0'", "cannot be read"},
      {"no TR", "<Table/>", "\"TR\""},
      {"no Type", "<TR Server='0' Encryption='0'/>", "Type"},
      {"no Server", "<TR Type='0' Encryption='0'/>", "Server"},
      {"no Kind", "<TR Type='0' Server='0' Encryption='0'><O>" + good + "</O></TR>", "Kind"},
      {"no Unique", out + "<Data ID='1' type='1' Size='4' perUnit='0'/>" + end, "Unique"},
      {"no Size", out + "<Data ID='1' Unique='1' type='1' perUnit='0'/>" + end, "Size"},
      {"comment child", out + good + "<!-- c -->" + end, "no element"},
      {"wide integer", out + "<Data ID='1' Unique='1' type='2' Size='5' perUnit='0'/>" + end, "4 bytes"},
      {"wide double", out + "<Data ID='1' Unique='1' type='9' Size='9' perUnit='0'/>" + end, "8 bytes"},
      {"wide code", in + "<Data ID='1' Unique='1' type='1' Size='41' perUnit='5'/>" + end, "40 bytes"},
      {"negative size", in + "<Data ID='1' Unique='1' type='1' Size='-3' perUnit='0'/>" + end, "size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().clear();
    host_.status.clear();
    host_.requests.clear();
    Table("T0042.tbl", c.xml);
    CBaseTRManager manager(&screen_);
    trtest::CTrControl control(42, 1, 1);
    CBaseTREntity* entity = manager.AddControl(&control);
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->IsUsable());
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("TR 42"), std::string::npos) << Log()[0];
    EXPECT_NE(Log()[0].find("T0042.tbl"), std::string::npos) << Log()[0];
    EXPECT_NE(Log()[0].find(c.reason), std::string::npos) << Log()[0];
    ASSERT_EQ(host_.status.size(), 1u);
    EXPECT_EQ(host_.status[0], Log()[0]);
    EXPECT_EQ(manager.SendRequest(entity, FALSE, FALSE), 0);
    EXPECT_TRUE(host_.requests.empty()) << "an inert entity sends nothing";
    const BYTE reply[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    screen_.events.clear();
    EXPECT_FALSE(manager.ReceiveData(42, reply, 8, FALSE));
    EXPECT_TRUE(screen_.events.empty()) << "and spreads nothing";
  }
}

}  // namespace

namespace {

using trtest::CRowControl;
using trtest::CTrControl;
using trtest::Field;

// The delivered tables of the program folder, read as the terminal reads them.
class TrDeliveredTest : public TrTest {
 protected:
  void SetUp() override {
    TrTest::SetUp();
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    CEgMainDataMananger::Instance().LoadDataControlTable();
  }
};

TEST_F(TrDeliveredTest, TablesAndDictionaryReadAsDelivered) {
  ASSERT_GT(CEgMainDataMananger::Instance().GetCount(), 30);
  CBaseTRManager manager(&screen_);
  manager.AddAutoTR(formrunner::kRealtimeQuoteTR);
  manager.AddAutoTR(formrunner::kRealtimeBookTR);
  EXPECT_EQ(manager.GetKindMask(), DWORD{1 | 2}) << "quotes and order books";
  EXPECT_EQ(manager.GetAutoEntities()[0]->GetReplyLength(), 435) << "the pushed quote body";
  EXPECT_EQ(manager.GetAutoEntities()[0]->GetCodeOffset(), 18);
  EXPECT_EQ(manager.GetAutoEntities()[1]->GetReplyLength(), 386) << "the pushed order-book body";
  CTrControl snapshot(1, 1, 2);
  CBaseTREntity* quote = manager.AddControl(&snapshot);
  ASSERT_TRUE(quote->IsUsable()) << quote->GetTableError().GetString();
  EXPECT_EQ(quote->GetTransmission(), 1130);
  EXPECT_EQ(quote->GetRequestLength(), 40);
  EXPECT_EQ(quote->GetReplyLength(), 537);
  EXPECT_TRUE(Log().empty()) << Log()[0];
}

TEST_F(TrDeliveredTest, TradeListPagesOnWithItsKeyAndFlag) {
  host_.symbols = {{"cu2701", "SHFE", 0, 0}};
  CBaseTRManager manager(&screen_);
  CTrControl code(3, 1, 1), rows(3, 2, 0), key(3, 3, 3), flag(3, 4, 4);
  CRowControl list(3, 0, 2);
  CRowControl prices(3, 0, 6);
  code.Set((Field("SHFE", 9) + Field("cu2701", 31)).c_str());
  rows.Set("50");
  key.Set("0000000999");  // not sent on a first request
  CBaseTREntity* trades = nullptr;
  for (CTrControl* c : std::initializer_list<CTrControl*>{&code, &rows, &key, &flag, &list, &prices})
    trades = manager.AddControl(c);
  ASSERT_TRUE(trades->IsUsable()) << trades->GetTableError().GetString();
  EXPECT_EQ(trades->GetTransmission(), 1120);
  EXPECT_EQ(trades->GetReplyLength(), 55);
  ASSERT_EQ(manager.SendRequest(trades, FALSE, FALSE), 1);
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].bytes, Field("SHFE", 9) + Field("cu2701", 31) + "0050" + std::string(11, ' '));

  std::string reply = Field("SHFE", 9) + Field("cu2701", 31) + "0002" + "0000000002" + "Y";
  for (const char* price : {"74230", "74220"})
    reply += Field("0930000000", 10) + Field(price, 16) + "2" + Field("10", 16) + Field("0.01", 16) + Field("5", 10) +
             Field("1", 10) + "1" + Field("", 10);
  ASSERT_TRUE(
      manager.ReceiveData(1120, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()), FALSE));
  EXPECT_EQ(prices.Rows()->rows[0], std::vector<std::string>{"74230"});
  EXPECT_EQ(prices.Rows()->rows[1], std::vector<std::string>{"74220"});
  EXPECT_EQ(key.Text(), "0000000002");
  EXPECT_EQ(flag.Text(), "Y");
  ASSERT_EQ(manager.SendRequest(trades, TRUE, FALSE), 1);
  ASSERT_EQ(host_.requests.size(), 2u);
  EXPECT_EQ(host_.requests[1].bytes.substr(40), "00500000000002Y") << "the next page from the reply's key";
}

TEST_F(TrDeliveredTest, QuotesOfAListAskEachSymbolAndSpreadTheRecordsFound) {
  host_.symbols = {{"cu2701", "SHFE", 0, 0}, {"rb2705", "SHFE", 0, 0}};
  CBaseTRManager manager(&screen_);
  CTrControl count(2, 1, 0);
  CRowControl list(2, 0, 1), codes(2, 0, 2), prices(2, 0, 3), bids(2, 0, 9), asks(2, 0, 11), filler(2, 0, 26);
  CBaseTREntity* quotes = nullptr;
  for (CTrControl* c : std::initializer_list<CTrControl*>{&count, &list, &codes, &prices, &bids, &asks, &filler})
    quotes = manager.AddControl(c);
  ASSERT_TRUE(quotes->IsUsable()) << quotes->GetTableError().GetString();
  EXPECT_EQ(quotes->GetTransmission(), 1110);
  EXPECT_EQ(quotes->GetReplyLength(), 5) << "the records follow the count";
  TR_ITEM_LIST& out = quotes->GetReplyItems();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1]->nSize, 358) << "the quote record";
  EXPECT_EQ(out[1]->children[9]->nOffset, 135) << "the ask";
  EXPECT_EQ(out[1]->children[19]->nOffset, 275) << "the turnover";

  // A control holds the count; the script names each symbol of the list.
  const std::string keys[] = {Field("SHFE", 9) + Field("cu2701", 31), Field("SHFE", 9) + Field("rb2705", 31)};
  count.Set("2");
  screen_.reqData = [&](int, int nGroup, int nIndex) -> CString {
    return nGroup == 0 && nIndex < 2 ? CString(keys[nIndex].c_str()) : CString();
  };
  ASSERT_EQ(manager.SendRequest(quotes, FALSE, FALSE), 1);
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].bytes, "00002" + keys[0] + keys[1]);

  // Two records of the demo's layout; a count that promises three holds two.
  auto record = [](const std::string& code, const char* last, const char* bid, const char* ask) {
    std::string r = Field("SHFE", 9) + Field(code, 31) + Field(last, 16) + "2";
    r += std::string(109 - r.size(), ' ') + Field(bid, 16) + std::string(10, ' ') + Field(ask, 16);
    return r + std::string(358 - r.size(), ' ');
  };
  std::string reply = "00003" + record("cu2701", "74230", "74220", "74240") + record("rb2705", "3510", "3509", "3511");
  ASSERT_TRUE(
      manager.ReceiveData(1110, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()), FALSE));
  ASSERT_EQ(prices.Rows()->rows.size(), 2u);
  EXPECT_EQ(prices.Rows()->rows[0], std::vector<std::string>{"74230"});
  EXPECT_EQ(prices.Rows()->rows[1], std::vector<std::string>{"3510"});
  EXPECT_EQ(bids.Rows()->rows[1], std::vector<std::string>{"3509"});
  EXPECT_EQ(asks.Rows()->rows[0], std::vector<std::string>{"74240"});
}

}  // namespace
