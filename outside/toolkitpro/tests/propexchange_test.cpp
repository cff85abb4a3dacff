// The property exchange over XML: typed keys with defaults, sections by name, the switch of
// direction, and the text that loads back to the same tree.
#include <gtest/gtest.h>

#include "platform/objbase.h"
#include "toolkitpro/xtppropexchange.h"

namespace propexchange_test {

// CoInitialize runs once for the whole process because its result is kept in a static; each later
// test only checks that stored result again. The XML tree is built on COM, so SetUp stops a test
// here if the call failed.
class PropExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const HRESULT com = ::CoInitialize(nullptr);
    ASSERT_TRUE(SUCCEEDED(com));
  }
};

TEST_F(PropExchangeTest, StoredKeysReadBackAndMissingOrBadOnesGiveTheirDefaults) {
  // FALSE opens the tree for storing, so the PX_ calls below write; TRUE, as used for loaded,
  // makes the same calls read.
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "Config");
  {
    CXTPPropExchangeSection open(store.GetSection("OpenChilds"));
    int childs = 2;
    CString selected = "均线";
    PX_Int(&open, "Childs", childs, 0);
    PX_String(&open, "SelChild", selected, "");
    CXTPPropExchangeSection child(open->GetSection("Child1"));
    CString name = "Second";
    PX_String(&child, "ChildName", name, "");
    CString bad = "12x";
    // Writing the key as raw text gets a value into the tree that PX_Int cannot parse. The key is
    // therefore present but bad, unlike "Missing", which is absent.
    child->ExchangeText("Number", bad);
    double ratio = 0.25;
    PX_Double(&child, "Ratio", ratio, 0);
  }
  const CString xml = store.GetXML();
  CXTPPropExchangeXMLNode loaded(TRUE, nullptr, "Config");
  ASSERT_TRUE(loaded.LoadFromString(xml));
  CXTPPropExchangeSection open(loaded.GetSection("openchilds"));  // sections by name, case ignored
  int childs = 0;
  CString selected;
  PX_Int(&open, "Childs", childs, 0);
  PX_String(&open, "selchild", selected, "");
  EXPECT_EQ(childs, 2);
  EXPECT_EQ(selected, "均线");
  CXTPPropExchangeSection child(open->GetSection("Child1"));
  CString name;
  // Both start at 0, so the 7 and 9 checked below can only come from the defaults passed to
  // PX_Int.
  int number = 0, missing = 0;
  double ratio = 0;
  PX_String(&child, "ChildName", name, "");
  PX_Int(&child, "Number", number, 7);
  PX_Int(&child, "Missing", missing, 9);
  PX_Double(&child, "Ratio", ratio, 1);
  EXPECT_EQ(name, "Second");
  EXPECT_EQ(number, 7) << "a value that is not wholly a number";
  EXPECT_EQ(missing, 9);
  EXPECT_DOUBLE_EQ(ratio, 0.25);
  // A section loading does not find is empty and creates nothing.
  EXPECT_FALSE(open->IsSectionExists("Child0"));
  CXTPPropExchangeSection none(open->GetSection("Child0"));
  EXPECT_FALSE(open->IsSectionExists("Child0"));
  // Switched to storing, the same tree takes new values.
  loaded.SetLoading(FALSE);
  // The section opened while loading is used again without reopening it: it follows the direction
  // of its tree.
  childs = 5;
  PX_Int(&open, "Childs", childs, 0);
  loaded.SetLoading(TRUE);
  CXTPPropExchangeXMLNode again(TRUE, nullptr, "Config");
  ASSERT_TRUE(again.LoadFromString(loaded.GetXML()));
  CXTPPropExchangeSection reopened(again.GetSection("OpenChilds"));
  // Had the new value not reached the text, the default 0 would replace the 5 already in childs.
  PX_Int(&reopened, "Childs", childs, 0);
  EXPECT_EQ(childs, 5);
}

TEST_F(PropExchangeTest, TextOfAnotherFormLoadsAsAnEmptyTree) {
  // The last text is well-formed XML, but its root is Other instead of Config, so its section A
  // must not be found.
  for (const char* text : {"", "not xml", "<Other><Section Name=\"A\"/></Other>"}) {
    CXTPPropExchangeXMLNode store(TRUE, nullptr, "Config");
    EXPECT_FALSE(store.LoadFromString(text)) << text;
    EXPECT_FALSE(store.IsSectionExists("A")) << text;
    int value = 0;
    // A failed load leaves the store usable: sections still open and keys give their defaults.
    CXTPPropExchangeSection section(store.GetSection("A"));
    PX_Int(&section, "K", value, 3);
    EXPECT_EQ(value, 3);
  }
  CXTPPropExchangeXMLNode store(TRUE, nullptr, "Config");
  EXPECT_FALSE(store.LoadFromFile("no/such/folder/autostudio.layout"));
}

}  // namespace propexchange_test
