// One save of many settings keys: the text is edited in place and replaces the file whole.
#include <array>
#include <filesystem>

#include "basekit/profilewriter.h"
#include "kittest.h"

namespace kittest {
namespace {

class ProfileWriterTest : public KitTest {};

// What a save makes of a file's text, row by row.
TEST_F(ProfileWriterTest, EditsTheTextAndKeepsWhatItDoesNotWrite) {
  struct Case {
    const char* name;
    const char* before;
    std::vector<std::array<const char*, 3>> writes;
    const char* after;
  } const cases[] = {
      {"a new file", "", {{"S", "a", "1"}, {"S", "b", "2"}}, "[S]\r\na=1\r\nb=2\r\n"},
      {"a value changes in its own line; comments and other keys stay",
       "; top\r\n[S]\r\nx=0\r\na=old\r\n; note\r\ny=9\r\n", {{"S", "A", "new"}},
       "; top\r\n[S]\r\nx=0\r\nA=new\r\n; note\r\ny=9\r\n"},
      {"a new key goes after its section's last line, before the blank line",
       "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", {{"s", "c", "3"}}, "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n"},
      {"other sections stay, a new one comes last", "[T]\r\nb=2", {{"U", "k", "v"}}, "[T]\r\nb=2\r\n[U]\r\nk=v\r\n"},
      {"the first of duplicate sections and keys is the one written",
       "[S]\r\na=1\r\na=2\r\n[S]\r\na=3\r\n", {{"S", "a", "x"}}, "[S]\r\na=x\r\na=2\r\n[S]\r\na=3\r\n"},
      {"keys past a shorter list stay", "[N]\r\nCount=3\r\n0000=a\r\n0001=b\r\n0002=c\r\n",
       {{"N", "Count", "1"}, {"N", "0000", "z"}}, "[N]\r\nCount=1\r\n0000=z\r\n0001=b\r\n0002=c\r\n"},
      {"line ends of the file are kept", "[S]\na=1\n", {{"S", "a", "2"}, {"S", "b", "3"}}, "[S]\na=2\nb=3\r\n"},
      {"an empty value", "[S]\r\na=1\r\n", {{"S", "a", ""}}, "[S]\r\na=\r\n"},
      {"a key written twice, in a padded header's section and in a new one, keeps its last spelling and value",
       "[ S ]\r\n a =1\r\n", {{"S", "A", "2"}, {"S", "a", "3"}, {"T", "k", "1"}, {"T", "K", "2"}},
       "[ S ]\r\na=3\r\n[T]\r\nK=2\r\n"},
  };
  for (const Case& c : cases) {
    CProfileWriter writer("x.ini");
    for (const auto& w : c.writes) writer.WriteProfileString(w[0], w[1], w[2]);
    CString out;
    ASSERT_TRUE(writer.Apply(c.before, out)) << c.name;
    EXPECT_EQ(std::string(out.GetString(), out.GetLength()), c.after) << c.name;
  }
}

TEST_F(ProfileWriterTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } const cases[] = {
      {"S", "a=b", "1"}, {"S", "a\r\nb", "1"}, {"S", "a", "1\r\n[X]"}, {"S]", "a", "1"},
      {"", "a", "1"},    {"S", "", "1"},       {"S", ";a", "1"},
  };
  WriteFile("SysFiles/User/w.ini", "[S]\r\na=1\r\n");
  for (const Case& c : cases) {
    CProfileWriter writer(".\\SysFiles\\User\\w.ini");
    writer.WriteProfileString("S", "ok", "1");
    writer.WriteProfileString(c.section, c.key, c.value);
    EXPECT_FALSE(writer.Save()) << c.section << "/" << c.key;
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ReadFile("SysFiles/User/w.ini"), "[S]\r\na=1\r\n") << "nothing of the save is written";
  }
}

// Save reads what is on disk at the time, makes the missing folders, and what it wrote
// reads back through CProfile at once; nothing but the file is left in the folder.
TEST_F(ProfileWriterTest, SaveReplacesTheFileWhole) {
  CProfileWriter writer(".\\SysFiles\\User\\New\\s.ini");
  writer.WriteProfileInt("ShortName", "ShortName_Count", 2);
  writer.WriteProfileString("ShortName", "0000", "0012|名称");
  ASSERT_TRUE(writer.Save());
  CProfile profile(".\\SysFiles\\User\\New\\s.ini", "ShortName");
  EXPECT_EQ(profile.GetProfileIntA("ShortName_Count", -1), 2);
  EXPECT_EQ(std::string(profile.GetProfileStringA("0000", "")), "0012|名称");

  WriteFile("SysFiles/User/New/s.ini", "[Other]\r\nk=v\r\n[ShortName]\r\nShortName_Count=9\r\n");
  ASSERT_TRUE(writer.Save());
  EXPECT_EQ(profile.GetProfileIntA("ShortName_Count", -1), 2);
  EXPECT_EQ(std::string(CProfile(".\\SysFiles\\User\\New\\s.ini", "Other").GetProfileStringA("k", "")), "v");
  int nFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp_ + "/SysFiles/User/New")) {
    (void)entry;
    ++nFiles;
  }
  EXPECT_EQ(nFiles, 1) << "no temporary copy stays";
}

TEST_F(ProfileWriterTest, AFailedSaveLeavesTheFile) {
  // A folder in the way of the file, and a file in the way of a folder.
  std::filesystem::create_directories(temp_ + "/SysFiles/User/dir.ini");
  WriteFile("SysFiles/User/plain", "x");
  for (const char* path : {".\\SysFiles\\User\\dir.ini", ".\\SysFiles\\User\\plain\\s.ini"}) {
    CProfileWriter writer(path);
    writer.WriteProfileInt("S", "a", 1);
    EXPECT_FALSE(writer.Save()) << path;
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(temp_ + "/SysFiles/User/dir.ini"));
  EXPECT_EQ(ReadFile("SysFiles/User/plain"), "x");
}

}  // namespace
}  // namespace kittest
