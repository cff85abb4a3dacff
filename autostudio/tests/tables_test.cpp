// The reference tables: the object information read from the wide enciphered layout the
// engine's build tool writes, the option table, and the account list of message 2001.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support.h"
#include "tables/referencetables.h"

namespace tables_test {

using autostudio::CAccountList;
using autostudio::CObjectInfoTable;
using autostudio::COptionTable;
using studio_test::StudioTest;
using studio_test::WriteBytes;

// The fixture compiles only where OBJECT_INFO_BUILD is defined, since Build calls a helper
// declared under that macro. The tests read the table at the path where the tool is expected to
// put it: Spot/ObjectInfo.oit in the scratch folder.
class ObjectInfoTableTest : public StudioTest {
 protected:
  // The helper's ASSERT ends the helper and not the calling test, so a failed build shows up again
  // at the Load that follows.
  void Build(const std::string& source) {
    BuildObjectInfo(source);
  }
  // Returned by value: a c_str() taken from it lives to the end of the full expression, which is
  // long enough for a Load call but not for a stored pointer.
  std::string Table() const { return (folder_ / "Spot" / "ObjectInfo.oit").string(); }
};

// The source mixes the kinds inside one object (property, method, event, property) to show that
// members are sorted into one array per kind and keep their file order there: Name becomes
// property 0 and Count property 1, although a method and an event stand between them.
TEST_F(ObjectInfoTableTest, ObjectsMembersPrototypesAndConstantsInFileOrder) {
  Build(R"(<?xml version="1.0"?>
<Project><Objects>
  <Object Name="Bare" Comment="nothing"/>
  <Object Name="Main" Comment="the strategy">
    <Property Name="Name" Type="string" Comment="its name"/>
    <Method Name="OrderBuy" Type="int" Comment="buys">
      <Prototype><Parameter Name="code" Type="string" Comment="c"/><Parameter Name="qty" Type="int"/></Prototype>
      <Prototype><Parameter Name="code" Type="string"/></Prototype>
    </Method>
    <Event Name="OnTick" Type="void"><Parameter Name="price" Type="double" Comment="p"/></Event>
    <Property Name="Count" Type="int"><Parameter Name="i" Type="int"/></Property>
  </Object>
</Objects>
<Consts><Const Name="LONG" Value="1" Comment="long"/><Const Name="SHORT" Value="2"/></Consts></Project>)");
  CObjectInfoTable table;
  // ASSERT rather than EXPECT here and at the sizes below, because the lines after them index into
  // the arrays.
  ASSERT_TRUE(table.Load(Table().c_str())) << table.LastError();
  ASSERT_EQ(table.GetObjectCount(), 2);
  const auto& bare = table.GetObject(0);
  EXPECT_EQ(bare.strName, "Bare");
  EXPECT_EQ(bare.strComment, "nothing");
  EXPECT_TRUE(bare.arProperties.empty() && bare.arMethods.empty() && bare.arEvents.empty());
  const auto& main = table.GetObject(1);
  ASSERT_EQ(main.arProperties.size(), 2u);
  EXPECT_EQ(main.arProperties[0].strComment, "its name");
  EXPECT_EQ(main.arProperties[1].strName, "Count");
  // A property's parameters lie directly in arParameters, as an event's do; a method's lie one
  // level deeper, one list for each prototype.
  ASSERT_EQ(main.arProperties[1].arParameters.size(), 1u);
  ASSERT_EQ(main.arMethods.size(), 1u);
  const auto& method = main.arMethods[0];
  EXPECT_EQ(method.nKind, autostudio::kMemberMethod);
  ASSERT_EQ(method.arPrototypes.size(), 2u) << "two prototypes, two parameter lists";
  ASSERT_EQ(method.arPrototypes[0].size(), 2u);
  EXPECT_EQ(method.arPrototypes[0][1].strName, "qty");
  EXPECT_EQ(method.arPrototypes[0][0].strComment, "c");
  EXPECT_EQ(method.arPrototypes[1].size(), 1u);
  ASSERT_EQ(main.arEvents.size(), 1u);
  EXPECT_EQ(main.arEvents[0].nKind, autostudio::kMemberEvent);
  EXPECT_EQ(main.arEvents[0].arParameters[0].strType, "double");
  ASSERT_EQ(table.GetConstCount(), 2);
  EXPECT_EQ(table.GetConst(0).strValue, "1");
  EXPECT_EQ(table.GetConst(1).strName, "SHORT");
  // An attribute the source leaves out, here Comment, reads as an empty text.
  EXPECT_EQ(table.GetConst(1).strComment, "");
}

// One table object goes through three loads: no file, a damaged file, then a valid one. The last
// load also shows that earlier failures do not stick to the object.
TEST_F(ObjectInfoTableTest, AnUnreadableFileNamesItselfAndItsCause) {
  CObjectInfoTable table;
  // SetUp creates the Spot folder but no table in it, so this load fails at opening the file.
  EXPECT_FALSE(table.Load(Table().c_str()));
  EXPECT_NE(std::string(table.LastError()).find(Table()), std::string::npos);
  EXPECT_NE(std::string(table.LastError()).find(autoshared::CSecurityXML::DescribeReadError(
                autoshared::XmlReadError::kCannotOpen)),
            std::string::npos);
  // A file of another layout fails its check or its length, and says so.
  WriteBytes(Table(), std::string("\xFF\xFE\xFF\x02\x41\x00\x42\x00\x07", 9));
  // The nine bytes were written with an explicit length because they contain zero bytes; taken as
  // a C string they would end after the fifth.
  EXPECT_FALSE(table.Load(Table().c_str()));
  EXPECT_NE(std::string(table.LastError()), std::string(""));
  // Readable XML without Objects.
  Build("<Project><Objects/></Project>");
  // An empty Objects element is a valid table with no objects, not an error.
  EXPECT_TRUE(table.Load(Table().c_str()));
  EXPECT_EQ(table.GetObjectCount(), 0);
}

// Count=3 is accepted although there is no Code2: Monthly2 still describes entry 2, whose code
// then reads as empty.
TEST_F(StudioTest, TheOptionTableKeepsEntriesAndMonthsAsTheFileGivesThem) {
  WriteBytes(Path("Spot/options.tbl"),
             "[Option]\r\nCount=3\r\nCode0=m;Meal;mg\r\nMonthly0=0\r\nCode1=c;Corn\r\nMonthly1=2|a|b\r\n"
             "Monthly2=3|x\r\n");
  WriteBytes(Path("link.ipc"), "[IPC]\r\nOptionTable=options.tbl\r\n");
  COptionTable table;
  // The name goes through two files: link.ipc gives options.tbl, which is then read from the Spot
  // folder below Folder().
  table.LoadNamedIn(Path("link.ipc").string().c_str(), Folder().c_str());
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.GetEntry(0).strCode, "m");
  EXPECT_EQ(table.GetEntry(0).strGoods, "mg");
  EXPECT_TRUE(table.GetEntry(0).arMonths.empty()) << "0 alone: no months";
  EXPECT_EQ(table.GetEntry(1).strGoods, "") << "a missing field is empty";
  EXPECT_EQ(table.GetEntry(1).arMonths, (std::vector<CString>{"a", "b"}));
  EXPECT_EQ(table.GetEntry(2).strCode, "");
  // The first field of a month text is the number of months, and the list is filled up to it: 3|x
  // gives x and two empty texts.
  EXPECT_EQ(table.GetEntry(2).arMonths, (std::vector<CString>{"x", "", ""}));
  // No file, no name: empty.
  WriteBytes(Path("link.ipc"), "[IPC]\r\nOptionTable=none.tbl\r\n");
  // The table held three entries from the load before, so a count of 0 shows that a failed load
  // empties it.
  table.LoadNamedIn(Path("link.ipc").string().c_str(), Folder().c_str());
  EXPECT_EQ(table.GetCount(), 0);
}

// A count names no more products than the file holds; anything else is a damaged table,
// refused whole and named.
TEST_F(StudioTest, AnOptionTableCountPastWhatTheFileHoldsIsRefusedByName) {
  // An expected count of -1 stands for three things checked below: LoadNamedIn returns FALSE, the
  // table is empty and LastError names the file. A table without products returns TRUE with no
  // error.
  struct Case {
    const char* what;
    const char* text;
    int count;  // -1: refused
  } const cases[] = {
      {"as many as listed", "[Option]\r\nCount=2\r\nCode0=au;Gold;au\r\nCode1=cu;Copper;cu\r\n", 2},
      {"two thousand million", "[Option]\r\nCount=2000000000\r\nCode0=au;Gold;au\r\n", -1},
      {"one past the keys", "[Option]\r\nCount=2\r\nCode0=au;Gold;au\r\n", -1},
      {"negative", "[Option]\r\nCount=-3\r\nCode0=au\r\n", -1},
      {"text", "[Option]\r\nCount=many\r\nCode0=au\r\n", -1},
      {"past the int range", "[Option]\r\nCount=99999999999\r\nCode0=au\r\n", -1},
      {"keys of another section do not count", "[Option]\r\nCount=2\r\nCode0=au\r\n[Other]\r\nCode1=x\r\n", -1},
      {"no count", "[Option]\r\nCode0=au\r\n", 0},
      {"zero", "[Option]\r\nCount=0\r\n", 0},
  };
  WriteBytes(Path("link.ipc"), "[IPC]\r\nOptionTable=OptionGoods.tbl\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path("Spot/OptionGoods.tbl"), c.text);
    COptionTable table;
    const BOOL read = table.LoadNamedIn(Path("link.ipc").string().c_str(), Folder().c_str());
    EXPECT_EQ(read != FALSE, c.count >= 0);
    // A refused table and an empty one both count 0, so this check needs the one on the return
    // value beside it.
    EXPECT_EQ(table.GetCount(), std::max(c.count, 0));
    if (c.count < 0)
      EXPECT_NE(std::string(table.LastError()).find("OptionGoods.tbl"), std::string::npos)
          << table.LastError();
    else
      EXPECT_EQ(table.LastError(), "");
  }
}

// Builds one account record of 1024 bytes: four fields of 256 bytes, at 0, 256, 512 and 768,
// filled up with zeros. Each text must stay below 256 bytes, or it runs into the next field.
std::string Record(const char* name, const char* number, const char* dashed, const char* broker) {
  std::string record(1024, '\0');
  std::memcpy(&record[0], name, std::strlen(name));
  std::memcpy(&record[256], number, std::strlen(number));
  std::memcpy(&record[512], dashed, std::strlen(dashed));
  std::memcpy(&record[768], broker, std::strlen(broker));
  return record;
}

TEST(AccountList, CountsRecordsAndShortOrBadPayloads) {
  // Four digits of count, two records and one closing zero byte: 4 + 2048 + 1 = 2053 bytes.
  const std::string two = "0002" + Record("Demo One", "1001", "10-01", "9999") + Record("Two   ", "2002", "", "") + '\0';
  struct Case {
    const char* what;
    std::string payload;
    int count;
  };
  const Case cases[] = {
      {"two records and the closing zero", two, 2},
      {"count 0000", "0000", 0},
      {"a negative count", "-001" + Record("x", "1", "", ""), 0},
      {"a count that is not four digits", "12a4", 0},
      {"blanks in the count", " 001" + Record("x", "1", "", ""), 0},
      {"shorter than the count", "0003" + Record("a", "1", "", "") + "xy", 3},
      {"shorter than its count field", "00", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    CAccountList list;
    const std::string old = "0001" + Record("old", "9", "", "");
    // Every case starts from a list of one record, so an expected count of 0 proves that a bad
    // payload clears the old list instead of leaving it.
    list.Update(old.data(), old.size());
    list.Update(c.payload.data(), c.payload.size());
    EXPECT_EQ(list.GetCount(), c.count) << c.what;
  }
  CAccountList list;
  list.Update(two.data(), two.size());
  EXPECT_EQ(list.GetAccountName(0), "Demo One");
  EXPECT_EQ(list.GetAccountNumber(0), "1001");
  EXPECT_EQ(list.GetDisplayAccountNumber(0), "10-01");
  EXPECT_EQ(list.GetBrokerID(0), "9999");
  EXPECT_EQ(list.GetAccountName(1), "Two") << "blank padding is not part of the text";
  EXPECT_EQ(list.GetAccountName(2), "");
  // An index out of range gives an empty text from the getters and a null record here.
  EXPECT_EQ(list.GetRecord(-1), nullptr);
  // Records the payload does not hold read as empty texts.
  const std::string shortList = "0003" + Record("a", "1", "", "") + "xy";
  list.Update(shortList.data(), shortList.size());
  // The payload announces three records and holds one and two bytes more. Those bytes begin record
  // 1 and so read as its name; its number, 256 bytes further on, lies past the end.
  EXPECT_EQ(list.GetAccountName(1), "xy");
  EXPECT_EQ(list.GetAccountNumber(1), "");
  EXPECT_EQ(list.GetAccountName(2), "");
  // A later list replaces it; 0000 empties it.
  list.Update("0000", 4);
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace tables_test
