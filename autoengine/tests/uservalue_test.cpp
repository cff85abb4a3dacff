// The user values: a sorted table (case kept, width ignored), written in table order through
// the stylesheet or without it, replaced whole, and read back.
#include "autoengine/uservalue.h"
#include "support.h"

namespace uservalue_tests {

using autoengine_test::AutoengineTest;
using autoengine_test::ReadBytes;

std::vector<std::string> Names(const CUserValue& values) {
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < values.arrValue.GetSize(); ++i)
    names.emplace_back(static_cast<SPOT_USER_VALUE*>(values.arrValue.GetAt(i))->strName.GetString());
  return names;
}

class UserValueTest : public AutoengineTest {};

TEST_F(UserValueTest, NamesAreKeptSortedCaseApartAndWidthAsOne) {
  CUserValue values;
  values.SetValue("b", "2");
  values.SetValue("a", "1");
  values.SetValue("c", "3");
  EXPECT_EQ(Names(values), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(values.bModified, 1);
  values.SetValue("b", "two");
  EXPECT_EQ(values.arrValue.GetSize(), 3);
  EXPECT_EQ(values.GetValue("b"), "two");
  EXPECT_EQ(values.GetValue("never"), "");
  values.SetValue("Key", "upper");
  values.SetValue("key", "lower");
  EXPECT_EQ(values.GetValue("Key"), "upper");
  EXPECT_EQ(values.GetValue("key"), "lower");
  // Full-width letters find the entry of the same letters in half width.
  EXPECT_EQ(values.GetValue("ｋｅｙ"), "lower");
  values.SetValue("ｋｅｙ", "wide");
  EXPECT_EQ(values.GetValue("key"), "wide");
  EXPECT_EQ(values.arrValue.GetSize(), 5);
}

TEST_F(UserValueTest, TheFileHoldsTheTableInOrderAndReadsBack) {
  CUserValue values;
  values.SetValue("b", "2");
  values.SetValue("a", "1 & <x>");
  values.SetValue("c", "값");
  ASSERT_EQ(values.Save(), 1);
  const std::string text = ReadBytes(Path("Spot/UserValue.quv"));
  EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
  EXPECT_LT(text.find("\"b\""), text.find("\"c\""));
  CUserValue again;
  again.Load();
  EXPECT_EQ(Names(again), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(again.GetValue("a"), "1 & <x>");
  EXPECT_EQ(again.GetValue("c"), "값");
  EXPECT_EQ(again.bModified, 0);
  // Only an empty table loads.
  again.SetValue("d", "4");
  std::filesystem::remove(Path("Spot/UserValue.quv"));
  again.Load();
  EXPECT_EQ(again.arrValue.GetSize(), 4);
  // Without the stylesheet the file still holds the document.
  std::filesystem::remove(Path("Spot/BaseForm.xsl"));
  ASSERT_EQ(again.Save(), 1);
  CUserValue plain;
  plain.Load();
  EXPECT_EQ(Names(plain), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(UserValueTest, AMissingOrDamagedFileGivesAnEmptyTableAndAWriteReplacesTheFileWhole) {
  CUserValue values;
  values.Load();
  EXPECT_EQ(values.arrValue.GetSize(), 0);
  autoengine_test::WriteBytes(Path("Spot/UserValue.quv"), "<UserValues><UserValue Name=");
  values.Load();
  EXPECT_EQ(values.arrValue.GetSize(), 0);
  // A link at the path is replaced by the new file; what it pointed at stays as it was.
  autoengine_test::WriteBytes(Path("elsewhere.txt"), "kept");
  std::filesystem::remove(Path("Spot/UserValue.quv"));
  std::filesystem::create_symlink(Path("elsewhere.txt"), Path("Spot/UserValue.quv"));
  values.SetValue("n", "v");
  ASSERT_EQ(values.Save(), 1);
  EXPECT_FALSE(std::filesystem::is_symlink(Path("Spot/UserValue.quv")));
  EXPECT_EQ(ReadBytes(Path("elsewhere.txt")), "kept");
  // A path that cannot be written fails and leaves what is there.
  std::filesystem::remove(Path("Spot/UserValue.quv"));
  std::filesystem::create_directory(Path("Spot/UserValue.quv"));
  EXPECT_EQ(values.Save(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Path("Spot/UserValue.quv")));
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Path("Spot"))) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1u);  // the stylesheet, no temporary file left
}

}  // namespace uservalue_tests
