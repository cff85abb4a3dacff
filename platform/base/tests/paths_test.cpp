// The path resolver against real folders, and the path text helpers.
#include "platform/detail/paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/detail/text.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace {

// Takes over the bytes of a u8 literal unchanged as a std::string, so it can be joined with +.
// This compiles only while u8 literals are plain char arrays, that is, before C++20.
std::string U8(const char* utf8) { return utf8; }

// A fresh folder as the current directory; removed afterwards.
class PathResolver : public ::testing::Test {
 protected:
  // The old working directory is saved first, because the tests use relative names and need the
  // scratch folder to be current. TearDown goes back to it.
  void SetUp() override {
    char* saved = getcwd(nullptr, 0);
    ASSERT_NE(saved, nullptr);
    saved_ = saved;
    free(saved);
    const char* tmp = getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp.
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/paths_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    ASSERT_EQ(chdir(tmpl.c_str()), 0);
    // The root is read back instead of copied from the template: getcwd gives the path with links
    // resolved, so the two differ when the temporary folder is reached through a link.
    char* root = getcwd(nullptr, 0);
    root_ = root;
    free(root);
  }
  // The process leaves the folder before deleting it. The error_code overload keeps a failed
  // removal from throwing.
  void TearDown() override {
    ASSERT_EQ(chdir(saved_.c_str()), 0);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Names are relative to the scratch folder, and a parent has to be created before its child. A
  // failed assertion here returns only from this helper, so the test itself runs on.
  void Dir(const std::string& utf8) { ASSERT_EQ(mkdir(utf8.c_str(), 0755), 0) << utf8; }
  void File(const std::string& utf8) {
    int fd = open(utf8.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << utf8;
    close(fd);
  }
  // The root folder written the Windows way: "C:" and backslashes.
  std::string WindowsRoot() const {
    // A root_ of "/tmp/t1" becomes "C:\tmp\t1".
    std::string out = "C:" + root_;
    for (char& c : out)
      if (c == '/') c = '\\';
    return out;
  }

  std::string saved_;
  std::string root_;
};

// Components found on disk take the spelling they have there, and the ones not found keep the
// spelling given: "sysfiles\NewDir\New.INI" gives "/SysFiles/NewDir/New.INI".
TEST_F(PathResolver, MatchesExistingComponentsIgnoringCaseAndKeepsTheRest) {
  Dir("SysFiles");
  Dir("SysFiles/User");
  File("SysFiles/User/launcher.ini");
  Dir("Table");
  File("Table/x");

  // The rows also fix the text rules. ".." cancels the component before it even if that one does
  // not exist, as in "SYSFILES\Missing\..\USER". Doubled separators and "." vanish, while a
  // trailing separator stays, even after the plain file x. A single leading backslash starts at
  // the current folder, not at the root of the file system.
  struct Case {
    std::string input;
    std::string expected;  // below the root
  } cases[] = {
      {"sysfiles\\user\\LAUNCHER.INI", "/SysFiles/User/launcher.ini"},
      {".\\Table\\x", "/Table/x"},
      {"\\Table\\x", "/Table/x"},
      {"./TABLE/X", "/Table/x"},
      {"table\\\\x", "/Table/x"},
      {"Table//.//x", "/Table/x"},
      {"SysFiles\\User\\..\\..\\table\\X", "/Table/x"},
      {"SYSFILES\\Missing\\..\\USER", "/SysFiles/User"},
      {"sysfiles\\NewDir\\New.INI", "/SysFiles/NewDir/New.INI"},
      {"sysfiles\\user\\New.ini", "/SysFiles/User/New.ini"},
      {"table\\", "/Table/"},
      {"Table\\x\\", "/Table/x/"},
      {".", ""},
      {"\\", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.input.c_str()), root_ + c.expected) << c.input;
}

// The drive prefix is dropped and what follows starts at "/". A leading forward slash is absolute
// too, unlike the lone leading backslash in the test above.
TEST_F(PathResolver, DrivePrefixAndAbsolutePathsStartAtTheRoot) {
  Dir("Table");
  File("Table/x");
  EXPECT_EQ(platform::ResolvePath((WindowsRoot() + "\\table\\X").c_str()), root_ + "/Table/x");
  EXPECT_EQ(platform::ResolvePath((root_ + "/TABLE/x").c_str()), root_ + "/Table/x");
  // Going up from "/" stays at "/", so the two leading ".." change nothing.
  EXPECT_EQ(platform::ResolvePath(("/../.." + root_ + "/Table/x").c_str()), root_ + "/Table/x");
  EXPECT_EQ(platform::ResolvePath("C:\\"), "/");
  EXPECT_EQ(platform::ResolvePath("c:\\..\\.."), "/");
  EXPECT_EQ(platform::ResolvePath(""), "");
  EXPECT_EQ(platform::ResolvePath(nullptr), "");
}

// The three names differ only in case, so this test needs a file system that tells case apart.
TEST_F(PathResolver, PrefersTheExactNameThenTheFirstInByteOrder) {
  File("data.txt");
  File("Data.txt");
  File("DATA.TXT");
  EXPECT_EQ(platform::ResolvePath("data.txt"), root_ + "/data.txt");
  EXPECT_EQ(platform::ResolvePath("Data.txt"), root_ + "/Data.txt");
  // No entry has this exact spelling, so byte order decides: 'A' is 0x41 and 'a' is 0x61, which
  // puts "DATA.TXT" before "Data.txt" and "data.txt".
  EXPECT_EQ(platform::ResolvePath("dAtA.tXt"), root_ + "/DATA.TXT");
}

TEST_F(PathResolver, SeesEntriesCreatedAfterAnEarlierLookup) {
  Dir("Cache");
  File("Cache/Old");
  struct timespec past[2] = {{946684800, 0}, {946684800, 0}};  // old enough for the listing to be kept
  // The time is set back after "Old" was created, because creating an entry moves the folder's
  // modification time to now.
  ASSERT_EQ(utimensat(AT_FDCWD, "Cache", past, 0), 0);
  EXPECT_EQ(platform::ResolvePath("cache\\old"), root_ + "/Cache/Old");
  // The same entry in another spelling; this lookup may be answered from the listing kept by the
  // one before.
  EXPECT_EQ(platform::ResolvePath("CACHE\\OLD"), root_ + "/Cache/Old");
  // Nothing matches yet, so the folder is corrected and the last name stays as typed. That miss
  // must not outlive the creation of "file" below.
  EXPECT_EQ(platform::ResolvePath("cache\\FILE"), root_ + "/Cache/FILE");
  File("Cache/file");
  EXPECT_EQ(platform::ResolvePath("cache\\FILE"), root_ + "/Cache/file");
  // A rename changes the folder as well: the old name has to stop matching and the new one has to
  // start.
  ASSERT_EQ(rename("Cache/file", "Cache/File2"), 0);
  EXPECT_EQ(platform::ResolvePath("cache\\FILE"), root_ + "/Cache/FILE");
  EXPECT_EQ(platform::ResolvePath("cache\\file2"), root_ + "/Cache/File2");
}

TEST_F(PathResolver, ChangesWithinOneTimestampTickAreSeen) {
  // A folder changed twice within the file system's timestamp granularity keeps its
  // modification time; a listing taken in between must not be trusted.
  Dir("Busy");
  // These times are taken before the lookup and the new file, so they are the ones the folder had
  // when it was listed.
  struct stat st;
  ASSERT_EQ(stat("Busy", &st), 0);
  EXPECT_EQ(platform::ResolvePath("busy\\NEW"), root_ + "/Busy/NEW");
  File("Busy/new");
  // Puts the earlier modification time back, so the folder looks unchanged although it has a new
  // entry. A resolver that trusted an equal time alone would answer "NEW" from its old listing.
  struct timespec same[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, "Busy", same, 0), 0);
  EXPECT_EQ(platform::ResolvePath("busy\\NEW"), root_ + "/Busy/new");
}

TEST_F(PathResolver, RemembersCaseMatchesOnlyWhileTheirFolderIsUnchanged) {
  // A settled folder's case match is remembered; a new exact name, another folder in its
  // place or a renamed entry is still seen.
  Dir("Conf");
  Dir("Conf/User");
  File("Conf/User/a.ini");
  struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
  // This has to follow the creation of "User", which would otherwise leave the folder with a fresh
  // time.
  ASSERT_EQ(utimensat(AT_FDCWD, "Conf", past, 0), 0);
  // The second round asks the same questions again, so answers that come from a remembered match
  // are checked against those of the first.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(platform::ResolvePath("Conf\\user\\a.ini"), root_ + "/Conf/User/a.ini");
    EXPECT_EQ(platform::ResolvePath("Conf\\user\\B.ini"), root_ + "/Conf/User/B.ini");
    EXPECT_EQ(platform::ResolvePath("Conf\\user"), root_ + "/Conf/User");
  }

  Dir("Conf/user");  // the name as given now exists
  // The exact name now wins over the remembered "User". The folder "user" is empty, so "a.ini" is
  // simply kept as typed.
  EXPECT_EQ(platform::ResolvePath("Conf\\user\\a.ini"), root_ + "/Conf/user/a.ini");
  ASSERT_EQ(rmdir("Conf/user"), 0);
  // Removing the entry touched the folder; with the old time back it counts as settled again, and
  // the next lookup has to return to "User".
  ASSERT_EQ(utimensat(AT_FDCWD, "Conf", past, 0), 0);
  EXPECT_EQ(platform::ResolvePath("Conf\\user\\a.ini"), root_ + "/Conf/User/a.ini");

  // Another folder with the same time in its place.
  ASSERT_EQ(rename("Conf", "Conf.old"), 0);
  Dir("Conf");
  Dir("Conf/USER");
  // The new folder has the same path and the same modification time as the one moved away, so
  // neither can tell them apart. Answering "User" here would mean that the old match was reused.
  ASSERT_EQ(utimensat(AT_FDCWD, "Conf", past, 0), 0);
  EXPECT_EQ(platform::ResolvePath("Conf\\user\\a.ini"), root_ + "/Conf/USER/a.ini");

  // The matched entry renamed: its folder's time moves on.
  ASSERT_EQ(rename("Conf/USER", "Conf/Users"), 0);
  // "Users" is a different name, not another spelling of "user", so nothing matches and the path
  // stays as typed.
  EXPECT_EQ(platform::ResolvePath("Conf\\user\\a.ini"), root_ + "/Conf/user/a.ini");
}

// Plain literals stand for code page text as callers pass it, and u8 literals for the names on
// disk. ResolvePath goes from the first to the second, and ToSystemPath goes back.
TEST_F(PathResolver, CodePageNamesBecomeUtf8) {
  Dir(U8(u8"数据"));
  File(U8(u8"数据/行情.txt"));
  // The extension differs in case, so the match has to work on the converted name as well.
  EXPECT_EQ(platform::ResolvePath("数据\\行情.TXT"), root_ + U8(u8"/数据/行情.txt"));
  EXPECT_EQ(platform::ToSystemPath(root_ + U8(u8"/数据/行情.txt")), root_ + "/数据/行情.txt");

  // A double-byte character whose trail byte is 0x5C is one character, not a separator.
  const std::string trail = "\x81\x5C";
  const std::string trailUtf8 = platform::AcpToUtf8(trail);
  // In UTF-8 the bytes of a multi-byte character are all 0x80 or higher, so a backslash left here
  // would mean that the pair had been split during conversion.
  ASSERT_EQ(trailUtf8.find('\\'), std::string::npos);
  EXPECT_EQ(platform::ResolvePath(("数据\\" + trail + "a.txt").c_str()), root_ + U8(u8"/数据/") + trailUtf8 + "a.txt");
}

TEST(PathErrors, ErrnoMapsToWin32Errors) {
  struct Case {
    int err;
    DWORD expected;
  } cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EEXIST, ERROR_ALREADY_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},
      {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EBADF, ERROR_INVALID_HANDLE},
      {EINVAL, ERROR_INVALID_PARAMETER},
      {EISDIR, ERROR_ACCESS_DENIED},
      {EBUSY, ERROR_BUSY},
      {EXDEV, ERROR_NOT_SAME_DEVICE},
      {0, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    // No row expects this value, so finding the expected code afterwards proves that ErrnoToWin32
    // also sets the last error, even for 0, where it has to store ERROR_SUCCESS.
    SetLastError(12345);
    EXPECT_EQ(platform::ErrnoToWin32(c.err), c.expected) << c.err;
    EXPECT_EQ(GetLastError(), c.expected) << c.err;
  }
}

// ---------------------------------------------------------------------------------

TEST(PathText, FindFileNameAndExtension) {
  // The edge rows: a trailing separator belongs to the name ("b\"), a dot in a folder name gives
  // no extension, only the last dot counts ("y.tar.gz" gives ".gz"), and a space after the dot
  // means no extension. The pair 0x81 0x5C is one character, so its second byte does not separate.
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt", ".txt"},
      {"C:\\a\\b\\", "b\\", ""},
      {"C:\\", "C:\\", ""},
      {"dir.d\\file", "file", ""},
      {"./x/y.tar.gz", "y.tar.gz", ".gz"},
      {"name. ext", "name. ext", ""},
      {"plain", "plain", ""},
      {"dir\\\x81\x5C", "\x81\x5C", ""},
      {"\x81\x5C.ini", "\x81\x5C.ini", ".ini"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(PathFindFileName(c.path), c.name) << c.path;
    EXPECT_STREQ(PathFindExtension(c.path), c.extension) << c.path;
  }
}

// The root keeps its backslash: RemoveFileSpec turns "C:\a" into "C:\" and returns FALSE for "C:\"
// itself, where nothing is left to remove. Append also resolves "..", so "C:\a\b" with "..\c"
// becomes "C:\a\c".
TEST(PathText, EditInPlace) {
  struct Case {
    const char* op;
    const char* before;
    const char* argument;
    const char* after;
    BOOL result;
  } cases[] = {
      {"RemoveFileSpec", "C:\\a\\b.txt", "", "C:\\a", TRUE},
      {"RemoveFileSpec", "C:\\a\\", "", "C:\\a", TRUE},
      {"RemoveFileSpec", "C:\\a", "", "C:\\", TRUE},
      {"RemoveFileSpec", "C:\\", "", "C:\\", FALSE},
      {"RemoveFileSpec", "\\a", "", "\\", TRUE},
      {"RemoveFileSpec", "/tmp/x", "", "/tmp", TRUE},
      {"RemoveFileSpec", "name", "", "", TRUE},
      {"RemoveFileSpec", "dir\\\x81\x5C", "", "dir", TRUE},
      {"AddBackslash", "C:\\a", "", "C:\\a\\", TRUE},
      {"AddBackslash", "C:\\a\\", "", "C:\\a\\", TRUE},
      {"AddBackslash", "./a/", "", "./a/", TRUE},
      {"AddBackslash", "", "", "", TRUE},
      {"AddBackslash", "a\\\x81\x5C", "", "a\\\x81\x5C\\", TRUE},
      {"RemoveBackslash", "C:\\a\\", "", "C:\\a", TRUE},
      {"RemoveBackslash", "C:\\", "", "C:\\", TRUE},
      {"Append", "C:\\a", "b.txt", "C:\\a\\b.txt", TRUE},
      {"Append", "C:\\a\\", "\\b", "C:\\a\\b", TRUE},
      {"Append", ".\\SysFiles", "User\\x.ini", ".\\SysFiles\\User\\x.ini", TRUE},
      {"Append", "C:\\a\\b", "..\\c", "C:\\a\\c", TRUE},
      {"Append", "/home/x/", "y", "/home/x/y", TRUE},
      {"RenameExtension", "C:\\a\\b.txt", ".bak", "C:\\a\\b.bak", TRUE},
      {"RenameExtension", "C:\\a.d\\b", ".ini", "C:\\a.d\\b.ini", TRUE},
      {"StripPath", "C:\\a\\b.txt", "", "b.txt", TRUE},
      {"StripPath", "C:\\a\\b\\", "", "b\\", TRUE},
      {"RemoveExtension", "x\\y.z.txt", "", "x\\y.z", TRUE},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    strcpy(buffer, c.before);
    // The functions whose result is not assigned below leave this at TRUE, so their rows expect
    // TRUE.
    BOOL result = TRUE;
    std::string op = c.op;
    if (op == "RemoveFileSpec")
      result = PathRemoveFileSpec(buffer);
    else if (op == "AddBackslash")
      result = PathAddBackslash(buffer) == buffer + strlen(buffer);
    else if (op == "RemoveBackslash")
      PathRemoveBackslash(buffer);
    else if (op == "Append")
      result = PathAppend(buffer, c.argument);
    else if (op == "RenameExtension")
      result = PathRenameExtension(buffer, c.argument);
    else if (op == "StripPath")
      PathStripPath(buffer);
    else if (op == "RemoveExtension")
      PathRemoveExtension(buffer);
    EXPECT_STREQ(buffer, c.after) << op << " " << c.before;
    EXPECT_EQ(result, c.result) << op << " " << c.before;
  }
}

TEST(PathText, RefusesResultsLongerThanMaxPath) {
  char buffer[MAX_PATH];
  // The text and its terminator take MAX_PATH - 1 bytes, which leaves one byte free: too little
  // for a separator and "bbbb", but enough for a single backslash.
  std::string longName(MAX_PATH - 2, 'a');
  strcpy(buffer, longName.c_str());
  EXPECT_FALSE(PathAppend(buffer, "bbbb"));
  // The expected end is worked out before the call, because the call lengthens the text.
  char* end = buffer + strlen(buffer) + 1;
  EXPECT_EQ(PathAddBackslash(buffer), end) << "one byte of room is enough";
  // One more character fills the buffer completely. Both functions have to refuse, and the text
  // has to come through unchanged.
  strcpy(buffer, (longName + "a").c_str());
  EXPECT_EQ(PathAddBackslash(buffer), nullptr);
  EXPECT_FALSE(PathRenameExtension(buffer, ".txt"));
  EXPECT_STREQ(buffer, (longName + "a").c_str());
}

// A second part with a drive replaces the first entirely, while one that starts with a backslash
// keeps only the drive. Leading ".." of a relative path cannot be resolved and stay: "..\a" with
// "..\..\b" loses "a" to one "..", which leaves "..\..\b". Below a drive root they are dropped.
TEST(PathText, CombineAndCanonicalize) {
  struct Case {
    const char* dir;
    const char* file;
    const char* combined;
  } cases[] = {
      {"C:\\a\\b", "c.txt", "C:\\a\\b\\c.txt"},
      {"C:\\a\\b", "..\\..\\c", "C:\\c"},
      {"C:\\a\\b", "\\c", "C:\\c"},
      {"C:\\a", "D:\\x", "D:\\x"},
      {"C:\\a\\.\\b\\", "", "C:\\a\\b\\"},
      {"", "x\\y", "x\\y"},
      {"..\\a", "..\\..\\b", "..\\..\\b"},
      {"C:\\..\\..", "x", "C:\\x"},
      {".\\a\\.\\b", "c", ".\\a\\b\\c"},
      {".\\", "..\\x", "..\\x"},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    EXPECT_EQ(PathCombine(buffer, c.dir, c.file), buffer) << c.dir << " + " << c.file;
    EXPECT_STREQ(buffer, c.combined) << c.dir << " + " << c.file;
  }
  // Output and first input share one buffer, so the input must be used up before the result is
  // written over it.
  char same[MAX_PATH] = "C:\\a\\b";
  EXPECT_STREQ(PathCombine(same, same, "..\\c"), "C:\\a\\c");
}

// A path with a leading separator counts as not relative here, although ResolvePath starts a
// leading backslash at the current folder.
TEST(PathText, Predicates) {
  struct Case {
    const char* path;
    BOOL relative;
    BOOL root;
    BOOL fileSpec;
  } cases[] = {
      {"a\\b", TRUE, FALSE, FALSE},    {"\\a", FALSE, FALSE, FALSE},    {"C:\\a", FALSE, FALSE, FALSE},
      {"/usr", FALSE, FALSE, FALSE},   {"C:\\", FALSE, TRUE, FALSE},    {"\\", FALSE, TRUE, FALSE},
      {"name.txt", TRUE, FALSE, TRUE}, {"\x81\x5C", TRUE, FALSE, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathIsRelative(c.path), c.relative) << c.path;
    EXPECT_EQ(PathIsRoot(c.path), c.root) << c.path;
    EXPECT_EQ(PathIsFileSpec(c.path), c.fileSpec) << c.path;
  }
}

TEST(PathText, SplitAndMakePath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\Program\\Table\\code.dat", "C:", "\\Program\\Table\\", "code", ".dat"},
      {".\\SysFiles\\launcher.ini", "", ".\\SysFiles\\", "launcher", ".ini"},
      {"/tmp/a.b/c", "", "/tmp/a.b/", "c", ""},
      {"name", "", "", "name", ""},
      {"d\\\x81\x5C.x", "", "d\\", "\x81\x5C", ".x"},
  };
  // The pieces keep their own punctuation (colon, trailing separator, dot), so joining them adds
  // nothing and has to give back the exact input.
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
    char made[_MAX_PATH];
    _makepath(made, drive, dir, fname, ext);
    EXPECT_STREQ(made, c.path);
  }
  char made[_MAX_PATH];
  // Bare pieces get the missing punctuation: a colon after the drive, a backslash after the folder
  // and a dot before the extension.
  _makepath(made, "c", "dir", "file", "txt");
  EXPECT_STREQ(made, "c:dir\\file.txt");
}

}  // namespace
