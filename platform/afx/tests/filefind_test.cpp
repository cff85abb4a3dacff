// CFileFind over a small folder: what a loop sees, and what the getters give around it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afxfilefind.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// Runs CFileFind over a fresh temporary folder holding three five-byte files and a subfolder.
// Visit walks a whole search the way callers do and turns its entries into strings, which the
// first test compares in order with the expected list. The second test calls the finder step by
// step, to pin down what the getters answer before, during and after a search and when the object
// is used again.
class FileFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char tmpl[] = "/tmp/afx_filefind_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ + "/Work/Sub");
    // Created out of order and in mixed case, so the expected lists also check the sorting; the
    // five characters are what GetLength reports later.
    for (const char* name : {"b.qwf", "A.qwf", "c.txt"}) std::ofstream(root_ + "/Work/" + name) << "12345";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Every entry the loop visits: name, path, and whether it is dots or a folder.
  std::vector<std::string> Visit(const std::string& pattern, BOOL* found = nullptr) {
    std::vector<std::string> seen;
    CFileFind find;
    BOOL more = find.FindFile(pattern.c_str());
    if (found) *found = more;
    while (more) {
      // The result says whether a further entry follows, not whether this one is valid, so the
      // entry is read even after FALSE. With A.qwf and b.qwf the calls give TRUE, then FALSE, and
      // both are recorded.
      more = find.FindNextFile();
      std::string entry = std::string(find.GetFileName()) + " " + std::string(find.GetFilePath());
      // Asked first because "." and ".." are folders too and would otherwise be marked "dir".
      if (find.IsDots()) entry += " dots";
      else if (find.IsDirectory()) entry += " dir";
      seen.push_back(entry);
    }
    return seen;
  }

  std::string root_;
};

TEST_F(FileFindTest, TheLoopVisitsEveryMatchOnce) {
  const std::string w = root_ + "/Work";
  struct Case {
    std::string pattern;
    std::vector<std::string> seen;
  } const cases[] = {
      {w + "/*.qwf", {"A.qwf " + w + "/A.qwf", "b.qwf " + w + "/b.qwf"}},
      {w + "/*.*",
       {". " + w + "/. dots", ".. " + w + "/.. dots", "A.qwf " + w + "/A.qwf", "b.qwf " + w + "/b.qwf",
        "c.txt " + w + "/c.txt", "Sub " + w + "/Sub dir"}},
      // One exact name: the file as it is spelt on disk; the path keeps the name's folder.
      {w + "/C.TXT", {"c.txt " + w + "/c.txt"}},
      {w + "/*.ini", {}},
      {root_ + "/Missing/*.*", {}},
  };
  for (const Case& c : cases) {
    BOOL found = FALSE;
    EXPECT_EQ(Visit(c.pattern, &found), c.seen) << c.pattern;
    // FindFile itself must already report failure when nothing matches, as the loop relies on it
    // to be skipped.
    EXPECT_EQ(found, !c.seen.empty()) << c.pattern;
  }
}

TEST_F(FileFindTest, GettersDescribeTheCurrentEntryOnly) {
  CFileFind find;
  EXPECT_FALSE(find.FindNextFile()) << "no search yet";
  // Backslashes and a lower-case name on purpose: the file is still found, and the later checks
  // expect the spelling on disk with the separators given here.
  ASSERT_TRUE(find.FindFile((root_ + "\\Work\\a.qwf").c_str()));
  EXPECT_EQ(find.GetFileName(), "") << "nothing is current before FindNextFile";
  EXPECT_EQ(find.GetRoot(), CString((root_ + "\\Work").c_str()));
  EXPECT_FALSE(find.FindNextFile()) << "the only match is the last";
  EXPECT_EQ(find.GetFileName(), "A.qwf");
  EXPECT_EQ(find.GetFileTitle(), "A");
  EXPECT_EQ(find.GetFilePath(), CString((root_ + "\\Work\\A.qwf").c_str())) << "the separator as given";
  EXPECT_EQ(find.GetLength(), 5u);
  EXPECT_FALSE(find.IsDots());
  EXPECT_FALSE(find.IsDirectory());
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "A.qwf") << "the last entry stays current";

  // The same object is searched again without a Close, so the failed search must also clear the
  // entry left by the first one.
  EXPECT_FALSE(find.FindFile((root_ + "/Work/none.qwf").c_str()));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(find.GetFileName(), "") << "a new search drops the old entry";
  EXPECT_FALSE(find.FindNextFile());
}

}  // namespace
