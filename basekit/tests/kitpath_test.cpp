// Paths, directories and files.
#include <filesystem>

#include "kittest.h"

namespace kittest {
namespace {

using PathTest = KitTest;

TEST_F(PathTest, TheCurrentDirectoryAndPathsRelativeToIt) {
  const CString current = GetCurrentDirectoryA();
  EXPECT_STREQ(current, temp_.c_str());
  struct {
    const char* path;
    CString absolute;
  } cases[] = {
      {".\\SysFiles\\User\\a.ini", current + "\\SysFiles\\User\\a.ini"},
      {"./Table/x.txt", current + "/Table/x.txt"},
      {".", current},
      {"..\\other\\b.ini", "..\\other\\b.ini"},  // only "." followed by a separator
      {".hidden", ".hidden"},
      {"C:\\abs\\c.ini", "C:\\abs\\c.ini"},
  };
  for (const auto& c : cases) EXPECT_STREQ(GetAbsolutePath(c.path), c.absolute) << c.path;

  EXPECT_STREQ(GetDependentPath(current + "/Table/x.txt"), "./Table/x.txt");
  EXPECT_STREQ(GetDependentPath(current + "\\a|" + current + "/b"), ".\\a|./b");
  EXPECT_STREQ(GetDependentPath(current + "2/x"), current + "2/x");  // another folder that shares the prefix
  EXPECT_STREQ(GetDependentPath(current), ".");

  ASSERT_TRUE(::SetCurrentDirectory("/"));
  EXPECT_STREQ(GetCurrentDirectoryA(), "");  // the root: nothing before the file name
}

TEST_F(PathTest, PartsOfPaths) {
  struct {
    const char* path;
    const char* dir;
    const char* name;
    const char* exceptExt;
    const char* ext;
  } cases[] = {
      {"C:\\a\\file.txt", "C:/a", "file.txt", "C:/a/file", "txt"},
      {"file.txt", "", "file.txt", "file", "txt"},
      {"C:file.txt", "C:", "C:file.txt", "C:file", "txt"},
      {"./dir.v2/readme", "./dir.v2", "readme", "", ""},  // no '.' in the file name
      {"dir.v2\\name.tar.gz", "dir.v2", "name.tar.gz", "dir.v2/name.tar", "gz"},
      {"/work/dist/", "/work/dist", "", "", ""},
      // A leading '\' means the program folder to the resolver: it stays.
      {"\\formula\\x.org", "\\formula", "x.org", "\\formula/x", "org"},
      // 0x81 0x5C is one character whose trail byte is '\': no separator.
      {"a\\\x81\\b.c", "a", "\x81\\b.c", "a/\x81\\b", "c"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(GetDirFromPath(c.path), c.dir) << c.path;
    EXPECT_STREQ(GetFileNameFromPath(c.path), c.name) << c.path;
    EXPECT_STREQ(GetFileNameExceptExt(c.path), c.exceptExt) << c.path;
    EXPECT_STREQ(GetExtFromPath(c.path), c.ext) << c.path;
  }

  struct {
    const char* path;
    const char* parts[4];
  } splits[] = {
      {"C:/dir/sub/file.txt", {"C:", "\\dir\\sub\\", "file", ".txt"}},
      {"file", {"", "", "file", ""}},
      {"\\\\server\\x.tar.gz", {"", "\\\\server\\", "x.tar", ".gz"}},
      {"d:name.", {"d:", "", "name", "."}},
      {"/work/dist/file.txt", {"", "/work\\dist\\", "file", ".txt"}},  // still the root
  };
  for (const auto& c : splits) {
    for (int part = 0; part < 4; ++part) EXPECT_STREQ(GetSplitPath(c.path, part), c.parts[part]) << c.path << part;
    EXPECT_STREQ(GetSplitPath(c.path, 4), "");
  }
  const std::string longName(300, 'n');
  EXPECT_EQ(GetSplitPath(("C:\\" + longName + ".txt").c_str(), 2).GetLength(), 255);

  struct {
    const char* path;
    const char* slashes;
    const char* backslashes;
  } conversions[] = {
      {"a\\b/c\\\x81\\", "a/b/c/\x81\\", "a\\b\\c\\\x81\\"},  // the trail byte '\' stays
      {"/work/dist\\x", "/work/dist/x", "/work\\dist\\x"},
      {"\\Map\\Finish/f.qwf", "\\Map/Finish/f.qwf", "\\Map\\Finish\\f.qwf"},
      {"", "", ""},
  };
  for (const auto& c : conversions) {
    CString slashes(c.path), backslashes(c.path);
    ConvertBackSlashToSlash(slashes);
    ConvertSlashToBackSlash(backslashes);
    EXPECT_STREQ(slashes, c.slashes) << c.path;
    EXPECT_STREQ(backslashes, c.backslashes) << c.path;
  }

  struct {
    const char* name;
    BOOL available;
  } names[] = {{"报表.txt", TRUE}, {"a:b", FALSE}, {"a|b", FALSE}, {"a?", FALSE}, {"x\"", FALSE},
               {"\x81\\.txt", TRUE}, {"a\\b", FALSE}, {"a/b", FALSE}, {"<a>", FALSE}, {"a*", FALSE}};
  for (const auto& c : names) {
    CString name(c.name);
    EXPECT_EQ(IsFilenameAvailable(name), c.available) << c.name;
  }
}

TEST_F(PathTest, ExistenceGoesThroughTheResolver) {
  WriteFile("SysFiles/User/Data.ini", "x");
  std::filesystem::create_directories(temp_ + "/MixedCase/Sub");
  struct {
    const char* path;
    BOOL exists, directory;
  } cases[] = {
      {".\\SysFiles\\User\\Data.ini", TRUE, FALSE},
      {".\\SYSFILES\\user\\data.INI", TRUE, FALSE},
      {"MixedCase\\Sub", TRUE, TRUE},
      {"mixedcase\\SUB\\", TRUE, TRUE},
      {"MixedCase\\Other", FALSE, FALSE},
      {"", FALSE, FALSE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExistFileName(c.path), c.exists) << c.path;
    EXPECT_EQ(IsLocalFileExist(c.path), c.exists) << c.path;
    EXPECT_EQ(ExistDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(IsExistDirectory(c.path), c.directory) << c.path;
  }
  CString absolute = CString(temp_.c_str()) + "/MIXEDCASE/sub";
  EXPECT_TRUE(ExistDirectory(absolute));
}

TEST_F(PathTest, CreatingEveryLevel) {
  EXPECT_TRUE(CreateDirectoryA("Data\\Chart\\Daily\\"));
  EXPECT_TRUE(Exists("Data/Chart/Daily"));
  EXPECT_TRUE(CreateDirectoryA(".\\DATA\\chart\\Weekly"));  // existing levels in another case
  EXPECT_TRUE(Exists("Data/Chart/Weekly"));
  EXPECT_TRUE(CreateDirectoryA((temp_ + "/abs/one").c_str()));
  EXPECT_TRUE(Exists("abs/one"));
  EXPECT_TRUE(CreateDirectoryA("\\Lead\\Sub"));  // in the program folder
  EXPECT_TRUE(Exists("Lead/Sub"));
  CString absolute = CString(temp_.c_str()) + "/Abs2/Sub";
  ConvertSlashToBackSlash(absolute);
  EXPECT_TRUE(CreateDirectoryA(absolute));
  EXPECT_TRUE(Exists("Abs2/Sub"));
  EXPECT_TRUE(ExistDirectory(GetDirFromPath(absolute + "\\file.txt")));
  WriteFile("blocker", "file");
  EXPECT_FALSE(CreateDirectoryA("blocker/below"));
  EXPECT_FALSE(CreateDirectoryA(""));

  EXPECT_TRUE(CheckDirectory("Logs\\2024\\order.log"));
  EXPECT_TRUE(Exists("Logs/2024"));
  EXPECT_FALSE(Exists("Logs/2024/order.log"));
  EXPECT_TRUE(CheckDirectory("Logs\\2024\\order.log"));
}

TEST_F(PathTest, MakeDirectoryResults) {
  const CString base(temp_.c_str());
  struct {
    CString path;
    int result;
    const char* made;  // relative to the temporary folder, or nullptr
  } cases[] = {
      {base + "/Make/Two", 0, "Make/Two"},  // two levels, letter case kept
      {base + "\\Make\\Two", 0, "Make/Two"},
      {"  " + base + "/Make/Three  ", 0, "Make/Three"},
      {"relative/dir", 2, nullptr},
      {".\\relative", 2, nullptr},
      {"\\relative", 2, nullptr},  // a leading '\' is the current directory, not the root
      {base + "/trailing/", 2, nullptr},
      {base + "//doubled", 2, nullptr},
      {"Q:\\nowhere", 2, nullptr},
      {"x", 2, nullptr},
      {"", 2, nullptr},
      {"/", 0, nullptr},
      {"C:", 0, nullptr},
      {"C:\\", 0, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeDirectory(c.path), c.result) << c.path.GetString();
    if (c.made) {
      EXPECT_TRUE(Exists(c.made)) << c.made;
    }
  }
  EXPECT_FALSE(Exists("relative"));
  EXPECT_FALSE(Exists("trailing"));
  EXPECT_FALSE(Exists("doubled"));
  EXPECT_EQ(MakeDirectory("C:" + base + "\\Drive\\Form"), 0);
  EXPECT_TRUE(Exists("Drive/Form"));

  WriteFile("Make/blocker", "file");
  EXPECT_EQ(MakeDirectory(base + "/Make/blocker/inside"), 2);  // a file where a level should be
}

TEST_F(PathTest, AFailedLevelRemovesWhatTheCallMade) {
  const CString base(temp_.c_str());
  std::filesystem::create_directories(temp_ + "/Kept");
  const CString tooLong(std::string(300, 'n').c_str());  // longer than a file name may be
  EXPECT_EQ(MakeDirectory(base + "/Kept/New1/New2/" + tooLong), 2);
  EXPECT_TRUE(Exists("Kept"));  // it was there before the call
  EXPECT_FALSE(Exists("Kept/New1"));
}

TEST_F(PathTest, DeleteDirectoryRemovesFromTheDeepestUp) {
  std::filesystem::create_directories(temp_ + "/A/B/C/D");
  EXPECT_EQ(DeleteDirectory(CString(temp_.c_str()) + "\\A\\B\\C\\D\\", 2), 2);
  EXPECT_FALSE(Exists("A/B/C"));
  EXPECT_TRUE(Exists("A/B"));
  WriteFile("A/B/keep", "x");
  EXPECT_EQ(DeleteDirectory("A/B/", 2), 0);  // not empty: stops
  EXPECT_TRUE(Exists("A/B/keep"));
  std::filesystem::remove(temp_ + "/A/B/keep");
  EXPECT_EQ(DeleteDirectory("A\\B\\", 5), 2);  // stops at the top of the relative path
  EXPECT_FALSE(Exists("A"));
}

TEST_F(PathTest, RemovingFiles) {
  WriteFile("gone.txt", "x");
  EXPECT_TRUE(FileRemove("GONE.TXT"));
  EXPECT_FALSE(Exists("gone.txt"));
  EXPECT_FALSE(FileRemove("gone.txt"));  // no longer there
  WriteFile("other.txt", "x");
  EXPECT_TRUE(Remove(".\\other.txt"));

  // Held open without delete sharing: every attempt fails and the file stays.
  WriteFile("locked.txt", "x");
  HANDLE held = ::CreateFile("locked.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FileRemove("locked.txt"));
  EXPECT_TRUE(Exists("locked.txt"));
  ::CloseHandle(held);
  EXPECT_TRUE(FileRemove("locked.txt"));
}

TEST_F(PathTest, ListingAndTemporaryFiles) {
  WriteFile("List/a.txt", "1");
  WriteFile("List/B.TXT", "2");
  WriteFile("List/c.dat", "3");
  std::filesystem::create_directories(temp_ + "/List/sub.txt");
  CStringList list;
  GetFileList("List\\*.txt", list);
  std::vector<std::string> names;
  for (POSITION pos = list.GetHeadPosition(); pos;) names.push_back(list.GetNext(pos).GetString());
  const std::string folder = temp_ + "/List/";
  EXPECT_EQ(names, (std::vector<std::string>{folder + "a.txt", folder + "B.TXT", folder + "sub.txt"}));

  CStringList all;
  GetFileList("List/*", all);
  EXPECT_EQ(all.GetCount(), 6);  // the dot entries too
  EXPECT_STREQ(all.GetHead(), (folder + ".").c_str());
  CStringList none;
  GetFileList("Nothing\\*.*", none);
  EXPECT_TRUE(none.IsEmpty());

  CString first = GetTempFileNameA(), second = GetTempFileNameA();
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_STRNE(first, second);
  EXPECT_NE(GetFileNameFromPath(first).Find("tmp"), -1);
  EXPECT_TRUE(IsExistFileName(first));
  EXPECT_TRUE(FileRemove(first));
  EXPECT_TRUE(FileRemove(second));
}

}  // namespace
}  // namespace kittest
