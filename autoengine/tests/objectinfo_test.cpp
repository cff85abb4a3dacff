// The object information table: read from the wide enciphered layout that the build tool
// writes, empty for a missing or foreign file; the delivered table reads back to its source.
#include <cstdlib>

#include "autoengine/objectinfo.h"
#include "support.h"

namespace objectinfo_tests {

using autoengine_test::AutoengineTest;
using autoengine_test::WriteBytes;

class ObjectInfoTest : public AutoengineTest {
 protected:
  // The table of the source as the build tool writes it into the scratch folder.
  void Build(const std::string& source) {
    WriteBytes(Path("source.xml"), source);
    // The tool takes the key from the program folder it runs in.
    const std::string command =
        "cd \"" + runFolder_.string() + "\" && \"" + OBJECT_INFO_BUILD + "\" --source \"" + Path("source.xml").string() + "\" --out \"" + folder_.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

TEST_F(ObjectInfoTest, EntriesListTheirMembersByPositionAndTheLaterOfTwoNamesHoldsIt) {
  Build(R"(<?xml version="1.0"?>
<Project><Objects>
  <Object Name="Main"><Method Name="OrderBuy"/><Method Name="SetTimer"/></Object>
  <Object Name="Account"><Property Name="number"/></Object>
  <Item Name="Option"><Property Name="code"/><Property Name="strike"/><Property Name="code"/></Item>
  <Object Name="Unfill"><Method Name="Refresh"/><Method Name="GetCount"/></Object>
</Objects></Project>)");
  CSpotObjManager manager;
  ASSERT_EQ(manager.Load(), 1);
  EXPECT_EQ(manager.GetCount(), 4);
  // An Account listing only its number offers only that.
  SPOTCORE_OBJECT* account = manager.FindObject("Account");
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->HasProperty("number"));
  EXPECT_FALSE(account->HasProperty("name"));
  EXPECT_EQ(account->mapMethod.GetCount(), 0);
  // Any tag names an object; two properties of one name leave one key at the later position.
  SPOTCORE_OBJECT* option = manager.FindObject("Option");
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->mapProperty.GetCount(), 2);
  int position = -1;
  EXPECT_TRUE(option->mapProperty.Lookup("code", position));
  EXPECT_EQ(position, 2);
  // No properties but its methods.
  SPOTCORE_OBJECT* unfill = manager.FindObject("Unfill");
  ASSERT_NE(unfill, nullptr);
  EXPECT_EQ(unfill->mapProperty.GetCount(), 0);
  EXPECT_TRUE(unfill->mapMethod.Lookup("GetCount", position));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(manager.FindObject("main"), nullptr);  // names are case-sensitive
  // A table holding entries is not read again.
  std::filesystem::remove(Path("Spot/ObjectInfo.oit"));
  EXPECT_EQ(manager.Load(), 1);
  EXPECT_NE(manager.FindObject("Main"), nullptr);
}

TEST_F(ObjectInfoTest, AMissingForeignOrIncompleteFileLeavesTheTableEmpty) {
  CSpotObjManager manager;
  EXPECT_EQ(manager.Load(), 0);  // no file
  // The narrow layout is not the table's.
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  document->loadXML(_bstr_t(u"<Project><Objects><Object Name=\"Main\"/></Objects></Project>"), &ok);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, "Spot\\ObjectInfo.oit", 0), 1);
  EXPECT_EQ(manager.Load(), 0);
  WriteBytes(Path("Spot/ObjectInfo.oit"), "<Project><Objects/></Project>");
  EXPECT_EQ(manager.Load(), 0);
  EXPECT_EQ(manager.GetCount(), 0);
  EXPECT_TRUE(autoengine_test::Boxes::Shown().empty());
}

TEST_F(ObjectInfoTest, TheDeliveredTableReadsBackToItsSource) {
  CSpotObjManager manager;
  ASSERT_EQ(manager.Load((runFolder_ / "Spot" / "ObjectInfo.oit").string().c_str()), 1);
  IXMLDOMDocument2Ptr source = autoshared::CreateXmlDocument();
  ASSERT_EQ(source->load(_variant_t(OBJECT_INFO_SOURCE)), VARIANT_TRUE);
  IXMLDOMNodeListPtr objects = source->selectNodes("Project/Objects/*");
  ASSERT_GT(objects->Getlength(), 0);
  EXPECT_EQ(manager.GetCount(), objects->Getlength());
  for (long i = 0; i < objects->Getlength(); ++i) {
    IXMLDOMElementPtr object = objects->Getitem(i);
    const CString name(static_cast<const char*>(_bstr_t(object->getAttribute("Name"))));
    SPOTCORE_OBJECT* entry = manager.FindObject(name);
    ASSERT_NE(entry, nullptr) << name.GetString();
    for (const char* tag : {"Property", "Method"}) {
      IXMLDOMNodeListPtr members = object->selectNodes(tag);
      auto& map = std::string(tag) == "Method" ? entry->mapMethod : entry->mapProperty;
      EXPECT_EQ(map.GetCount(), members->Getlength()) << name.GetString() << " " << tag;
      for (long m = 0; m < members->Getlength(); ++m) {
        IXMLDOMElementPtr member = members->Getitem(m);
        int position = -1;
        EXPECT_TRUE(map.Lookup(static_cast<const char*>(_bstr_t(member->getAttribute("Name"))), position));
        EXPECT_EQ(position, m);
      }
    }
  }
  // Main offers the 37 methods that are not always registered.
  ASSERT_NE(manager.FindObject("Main"), nullptr);
  EXPECT_EQ(manager.FindObject("Main")->mapMethod.GetCount(), 37);
}

}  // namespace objectinfo_tests
