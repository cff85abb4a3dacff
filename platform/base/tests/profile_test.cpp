/*
 * Checks the INI-file calls (private profiles, win.ini, whole sections and checksummed structures)
 * against exact bytes on disk. Tests usually lay down a file with WriteRaw, go through the API,
 * and compare the result with ReadRaw, so that reading and writing are judged independently of
 * each other. The fixture gives each test its own directory and points PLATFORM_REGISTRY into it,
 * which also moves win.ini there. Buffers are prefilled with 0x7f so that a byte written too far
 * shows up. The Chinese literals are counted as two bytes a character, so the source must be
 * compiled to a double-byte character set.
 */
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winprofile.h"

namespace {

// Owns the temp directory and the PLATFORM_REGISTRY setting for one test; TearDown restores the
// variable before it removes the directory.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp then replaces the X characters
    // inside this string.
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/profile_test.XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    const char* old = getenv("PLATFORM_REGISTRY");
    hadRegistry_ = old != nullptr;
    if (old) oldRegistry_ = old;
    // The "user" folder is deliberately not there yet: WinIniLivesBesideTheRegistry expects the
    // first write to create it.
    setenv("PLATFORM_REGISTRY", (dir_ + "/user/registry.ini").c_str(), 1);
  }

  void TearDown() override {
    if (hadRegistry_)
      setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
    else
      unsetenv("PLATFORM_REGISTRY");
    RemoveTree(dir_);
  }

  static void RemoveTree(const std::string& path) {
    // A test may leave a folder without write permission, as FailedWriteKeepsTheOldFile does for a
    // while; its entries could not be removed otherwise.
    chmod(path.c_str(), 0700);
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = path + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is removed itself and the folder
        // behind it is not entered.
        if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
          RemoveTree(child);
        else
          unlink(child.c_str());
      }
      closedir(d);
    }
    rmdir(path.c_str());
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Truncates and rewrites in place, so an existing file keeps its inode; the API's own writes are
  // expected to change it.
  static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
  }

  static std::string ReadRaw(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // Lists one level only and in no set order, so callers compare just the count or a single name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) out.push_back(e->d_name);
      closedir(d);
    }
    return out;
  }

  // Reads a value and cuts the buffer at the returned count, not at the first NUL, so a wrong
  // count shows in the text too. A size of 0 still gets a one-byte buffer.
  std::string Get(const char* section, const char* key, const char* def, const std::string& file,
                  DWORD size = 256, DWORD* ret = nullptr) {
    std::string buf(size ? size : 1, '\x7f');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    if (ret) *ret = n;
    return buf.substr(0, n);
  }

  std::string dir_;
  bool hadRegistry_ = false;
  std::string oldRegistry_;
};

// A file exercising the reading rules: case, blanks, quotes, comments, duplicates, LF-only lines.
const char kRulesFile[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "[General]\r\n"
    "  Name   =   Alpha  \r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "mismatched=\"y'\r\n"
    "lonequote=\"\r\n"
    "empty=\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "noequals\r\n"
    ";commented=1\r\n"
    "number=12ab\r\n"
    "[general]\r\n"
    "late=1\r\n"
    "[ Spaced Section ]\n"
    "k = v\n"
    "eq=a=b\n";

TEST_F(ProfileTest, ReadingRules) {
  std::string file = Path("rules.ini");
  WriteRaw(file, kRulesFile);
  // One matching pair of quotes is removed and protects the blanks inside it; a mixed pair or a
  // lone quote stays as it is. The first of two equal keys wins, and a line without "=" is no key.
  // A default loses its trailing blanks, and a null default reads as empty.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
  } cases[] = {
      {"GENERAL", "name", "d", "Alpha"},
      {"general", "QUOTED", "d", "  spaced  "},
      {"General", "single", "d", "x"},
      {"General", "mismatched", "d", "\"y'"},
      {"General", "lonequote", "d", "\""},
      {"General", "empty", "d", ""},
      {"General", "dup", "d", "first"},
      {"General", "noequals", "d", "d"},
      {"General", ";commented", "d", "d"},
      {"General", "late", "d", "d"},  // the second [general] is ignored
      {"Spaced Section", "K", "d", "v"},
      {"spaced section", "eq", "d", "a=b"},
      {"Missing", "x", "fallback  ", "fallback"},
      {"Missing", "x", nullptr, ""},
      {"General", "orphan", "d", "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    DWORD n = 0;
    EXPECT_EQ(Get(c.section, c.key, c.def, file, 256, &n), c.expected);
    EXPECT_EQ(n, strlen(c.expected));
  }
}

TEST_F(ProfileTest, IntegerValues) {
  std::string file = Path("ints.ini");
  WriteRaw(file, "[N]\r\na=12ab\r\nb=ab\r\nc=-7\r\nd=+5\r\ne=  42  \r\nf=\r\ng=\"33\"\r\n");
  // Digits are read up to the first other character, so "12ab" is 12 and "ab" is 0. Only an empty
  // or missing value gives the default. Negative numbers come back wrapped into UINT: -7 is
  // 4294967289.
  struct Case {
    const char* key;
    INT def;
    UINT expected;
  } cases[] = {
      {"a", 99, 12}, {"b", 99, 0},  {"c", 99, static_cast<UINT>(-7)}, {"d", 99, 5},
      {"e", 99, 42}, {"f", 99, 99}, {"g", 99, 33},                    {"missing", -3, static_cast<UINT>(-3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(GetPrivateProfileInt("n", c.key, c.def, file.c_str()), c.expected);
  }
}

TEST_F(ProfileTest, WriteKeepsOtherLinesByteForByte) {
  std::string file = Path("keep.ini");
  WriteRaw(file,
           "; header comment\n"
           "[One]\n"
           "a = 1   ; not a comment\n"
           "\tstrange line without equals\n"
           "b=2\n"
           "; trailing comment of One\n"
           "\n"
           "[Two]\r\n"
           "x=old\r\n"
           "last=line without newline");
  // A changed line keeps the file's own key spelling and line ending: "b=2" with LF becomes "b=20"
  // with LF, although the call says "B".
  EXPECT_TRUE(WritePrivateProfileString("one", "B", "20", file.c_str()));
  // A new key goes after the section's last entry and before its trailing comment and blank line.
  // It gets CRLF even where its neighbours end in LF.
  EXPECT_TRUE(WritePrivateProfileString("ONE", "c", "3", file.c_str()));
  // The last line has no line end, so it must get one first, or the new key would be glued to it.
  EXPECT_TRUE(WritePrivateProfileString("Two", "y", "new", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("Three", "z", "  padded  ", file.c_str()));
  EXPECT_EQ(ReadRaw(file),
            "; header comment\n"
            "[One]\n"
            "a = 1   ; not a comment\n"
            "\tstrange line without equals\n"
            "b=20\n"
            "c=3\r\n"
            "; trailing comment of One\n"
            "\n"
            "[Two]\r\n"
            "x=old\r\n"
            "last=line without newline\r\n"
            "y=new\r\n"
            "[Three]\r\n"
            "z=padded\r\n");
  // A semicolon starts a comment only at the beginning of a line; after a value it is part of the
  // value.
  EXPECT_EQ(Get("one", "a", "", file), "1   ; not a comment");
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  std::string file = Path("del.ini");
  WriteRaw(file, "[A]\r\nk1=1\r\n; about k2\r\nk2=2\r\n[B]\r\nm=1\r\n\r\n[C]\r\nn=1\r\n");
  // Only the key's own line goes; the comment above it stays.
  EXPECT_TRUE(WritePrivateProfileString("a", "K2", nullptr, file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nk1=1\r\n; about k2\r\n[B]\r\nm=1\r\n\r\n[C]\r\nn=1\r\n");
  // A section reaches to the next header, so the blank line after m=1 goes with it.
  EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nk1=1\r\n; about k2\r\n[C]\r\nn=1\r\n");
  EXPECT_EQ(Get("B", "m", "gone", file), "gone");
  // Deleting what is not there succeeds and leaves the file alone.
  EXPECT_TRUE(WritePrivateProfileString("A", "nothing", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("Nothing", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nk1=1\r\n; about k2\r\n[C]\r\nn=1\r\n");
  // Neither creates a missing file.
  EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, Path("absent.ini").c_str()));
  // The single entry is del.ini, so absent.ini was not created.
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ProfileTest, MissingFileAndSectionAreCreated) {
  std::string file = Path("new.ini");
  // Cleared first so that the error checked below must come from this read.
  SetLastError(0);
  EXPECT_EQ(Get("S", "k", "def", file), "def");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", file.c_str()));  // unchanged: no rewrite needed
  EXPECT_TRUE(WritePrivateProfileString("T", "k", "w", file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[S]\r\nk=v\r\n[T]\r\nk=w\r\n");
  // A folder that does not exist is not created for a private profile.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", Path("no/such/dir.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, SectionAndKeyListsWithTruncation) {
  std::string file = Path("lists.ini");
  WriteRaw(file, "[ab]\r\nx=1\r\nyy=2\r\nX=dup\r\n[cd]\r\n[AB]\r\nz=3\r\n");
  // A list is names with a NUL after each and one more NUL at the end, which the result does not
  // count: "ab", "cd" need 7 bytes and return 6. When cut, two bytes are kept for the closing NULs
  // and the result is size - 2, so size 6 returns 4 for "ab\0c". Sizes 2 and 1 return 0.
  struct Case {
    DWORD size;
    DWORD ret;
    std::string bytes;  // the first ret+2 (or size) bytes
  } sections[] = {
      {7, 6, std::string("ab\0cd\0\0", 7)},   // fits exactly
      {6, 4, std::string("ab\0c\0\0", 6)},    // last name cut, size-2
      {5, 3, std::string("ab\0\0\0", 5)},     // nothing of "cd" fits
      {4, 2, std::string("ab\0\0", 4)},       // even the first name's NUL goes to the closing pair
      {3, 1, std::string("a\0\0", 3)},
      {2, 0, std::string("\0\0", 2)},
      {1, 0, std::string("\0", 1)},
  };
  for (const Case& c : sections) {
    SCOPED_TRACE(c.size);
    std::string buf(16, '\x7f');
    EXPECT_EQ(GetPrivateProfileSectionNames(buf.data(), c.size, file.c_str()), c.ret);
    EXPECT_EQ(buf.substr(0, c.bytes.size()), c.bytes);
    // buf is longer than every size in the table, so this byte lies just outside what the call may
    // touch.
    EXPECT_EQ(buf[c.size], '\x7f') << "wrote past the buffer";
    std::string viaString(16, '\x7f');
    // A null section asks for the section names; neither the key nor the default plays a part.
    EXPECT_EQ(GetPrivateProfileString(nullptr, "ignored", "def", viaString.data(), c.size, file.c_str()), c.ret);
    EXPECT_EQ(viaString.substr(0, c.bytes.size()), c.bytes);
  }

  // Keys of the first [ab] only, duplicates once.
  std::string keys(32, '\x7f');
  // x, NUL, y, y, NUL make 5. "X" repeats "x" in another case, and z belongs to the second [AB],
  // so both are left out.
  EXPECT_EQ(GetPrivateProfileString("AB", nullptr, "def", keys.data(), 32, file.c_str()), 5u);
  EXPECT_EQ(keys.substr(0, 6), std::string("x\0yy\0\0", 6));
  EXPECT_EQ(GetPrivateProfileString("AB", nullptr, "def", keys.data(), 5, file.c_str()), 3u);
  EXPECT_EQ(keys.substr(0, 5), std::string("x\0y\0\0", 5));
  // A missing section gives an empty list, not the default text.
  EXPECT_EQ(GetPrivateProfileString("none", nullptr, "def", keys.data(), 32, file.c_str()), 0u);
  EXPECT_EQ(keys.substr(0, 2), std::string("\0\0", 2));

  // A double-byte name is never cut in half.
  std::string mb = Path("mb.ini");
  WriteRaw(mb, "[a]\r\n[中文]\r\n");  // a\0, two double-byte characters and \0, \0
  std::string buf(16, '\x7f');
  // Size 7 leaves 5 bytes for names: "a", NUL and the first character take 4, and the fifth would
  // be half of the second character. It becomes a NUL, yet the result is still size - 2 = 5.
  EXPECT_EQ(GetPrivateProfileSectionNames(buf.data(), 7, mb.c_str()), 5u);
  EXPECT_EQ(buf.substr(0, 7), std::string("a\0", 2) + std::string("中", 2) + std::string("\0\0\0", 3));
  EXPECT_EQ(GetPrivateProfileSectionNames(buf.data(), 5, mb.c_str()), 3u);
  EXPECT_EQ(buf.substr(0, 5), std::string("a\0\0\0\0", 5));
}

TEST_F(ProfileTest, ValueTruncation) {
  std::string file = Path("trunc.ini");
  // One character in four bytes, of which the second and fourth are the digits "2" and "6" in
  // ASCII. A cut that knows only two-byte characters could split it in the middle.
  const std::string fourByte = "\x95\x32\x82\x36";  // U+20000
  WriteRaw(file, "[S]\r\nascii=abcdef\r\nmb=a中b\r\nfour=x" + fourByte + "y\r\n");
  // A cut value returns size - 1 even when a split character is dropped and the text is shorter.
  // "four" holds 6 bytes; size 5 has room for 4, but only "x" is whole, so the text is "x" and the
  // result 4.
  struct Case {
    const char* key;
    DWORD size;
    DWORD ret;
    std::string text;
  } cases[] = {
      {"ascii", 7, 6, "abcdef"}, {"ascii", 6, 5, "abcde"}, {"ascii", 4, 3, "abc"},
      {"ascii", 1, 0, ""},       {"mb", 5, 4, "a中b"},     {"mb", 4, 3, "a中"},
      {"mb", 3, 2, "a"},  // the lead byte alone is not copied
      {"four", 6, 5, "x" + fourByte}, {"four", 5, 4, "x"}, {"four", 3, 2, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.size));
    std::string buf(16, '\x7f');
    SetLastError(0);
    DWORD n = GetPrivateProfileString("S", c.key, "", buf.data(), c.size, file.c_str());
    EXPECT_EQ(n, c.ret);
    // Compared up to the first NUL because the returned count may be larger than the text.
    EXPECT_EQ(std::string(buf.c_str()), c.text);
    EXPECT_EQ(buf[c.size - 1], '\0');
    EXPECT_EQ(buf[c.size], '\x7f') << "wrote past the buffer";
  }
  char untouched = '\x7f';
  // With size 0 there is no room even for the NUL, so nothing may be written.
  EXPECT_EQ(GetPrivateProfileString("S", "ascii", "", &untouched, 0, file.c_str()), 0u);
  EXPECT_EQ(untouched, '\x7f');
  // Defaults follow the same rule.
  std::string buf(8, '\x7f');
  EXPECT_EQ(GetPrivateProfileString("S", "missing", "defaultvalue", buf.data(), 4, file.c_str()), 3u);
  EXPECT_STREQ(buf.c_str(), "def");
}

TEST_F(ProfileTest, LongValueIntoMaxPathBuffer) {
  std::string file = Path("long.ini");
  std::string value(300, 'v');
  // A running alphabet instead of one repeated letter, so that text lost or shifted in the middle
  // would be noticed.
  for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", value.c_str(), file.c_str()));
  char buf[MAX_PATH];
  // MAX_PATH is 260, which leaves 259 characters and the NUL.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, sizeof buf, file.c_str()), 259u);
  EXPECT_EQ(std::string(buf), value.substr(0, 259));
}

TEST_F(ProfileTest, SectionReadAndReplace) {
  std::string file = Path("sect.ini");
  WriteRaw(file, "[A]\r\nk1 = v1\r\n; note\r\nbare\r\nk2=\"q\"\r\n\r\n[B]\r\nz=1\r\n");
  std::string buf(64, '\x7f');
  // 6 bytes for k1=v1, 5 for bare and 7 for k2="q", NULs included, make 18. The comment is left
  // out and the blanks around "=" are dropped, but the quotes stay, unlike in a single-value read.
  EXPECT_EQ(GetPrivateProfileSection("a", buf.data(), 64, file.c_str()), 18u);
  EXPECT_EQ(buf.substr(0, 19), std::string("k1=v1\0bare\0k2=\"q\"\0\0", 19));
  // Size 10 keeps 8 bytes: the first 6, then "ba" of the next line.
  EXPECT_EQ(GetPrivateProfileSection("a", buf.data(), 10, file.c_str()), 8u);
  EXPECT_EQ(buf.substr(0, 10), std::string("k1=v1\0ba\0\0", 10));

  // The list needs two NULs at its end; the second is the literal's own terminator. All old lines
  // of the section go, the comment included, but the blank line before [B] stays.
  EXPECT_TRUE(WritePrivateProfileSection("A", "n1=1\0n2=2\0", file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nn1=1\r\nn2=2\r\n\r\n[B]\r\nz=1\r\n");
  EXPECT_TRUE(WritePrivateProfileSection("C", "c=3\0", file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nn1=1\r\nn2=2\r\n\r\n[B]\r\nz=1\r\n[C]\r\nc=3\r\n");
  // A null list removes the section with its header.
  EXPECT_TRUE(WritePrivateProfileSection("b", nullptr, file.c_str()));
  EXPECT_EQ(ReadRaw(file), "[A]\r\nn1=1\r\nn2=2\r\n\r\n[C]\r\nc=3\r\n");
}

TEST_F(ProfileTest, StructHexWithChecksum) {
  std::string file = Path("struct.ini");
  const BYTE data[] = {0x01, 0x02, 0xFF};
  ASSERT_TRUE(WritePrivateProfileStruct("S", "blob", data, sizeof data, file.c_str()));
  // The bytes are followed by one checksum byte, the low byte of their sum, here 02.
  EXPECT_EQ(ReadRaw(file), "[S]\r\nblob=0102FF02\r\n");  // 1+2+255 = 0x102
  BYTE back[3] = {};
  EXPECT_TRUE(GetPrivateProfileStruct("s", "BLOB", back, sizeof back, file.c_str()));
  EXPECT_EQ(memcmp(back, data, sizeof data), 0);

  // Three bytes are stored, so asking for two is refused rather than cut short.
  BYTE wrongSize[2] = {};
  EXPECT_FALSE(GetPrivateProfileStruct("S", "blob", wrongSize, sizeof wrongSize, file.c_str()));
  // Correct data with a checksum of 03 instead of 02.
  WritePrivateProfileString("S", "bad", "0102FF03", file.c_str());
  EXPECT_FALSE(GetPrivateProfileStruct("S", "bad", back, sizeof back, file.c_str()));
  WritePrivateProfileString("S", "nothex", "01G2FF02", file.c_str());
  EXPECT_FALSE(GetPrivateProfileStruct("S", "nothex", back, sizeof back, file.c_str()));
  EXPECT_FALSE(GetPrivateProfileStruct("S", "missing", back, sizeof back, file.c_str()));
}

TEST_F(ProfileTest, ReplaceIsAtomicAndLeavesNoTemporaryFile) {
  std::string file = Path("atomic.ini");
  WriteRaw(file, "[S]\r\nk=old\r\n");
  struct stat before;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", file.c_str()));
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // The new content is made as a second file while the old one still exists, so their inodes
  // differ; equal numbers would mean an in-place write, which a crash could leave half done.
  EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";
  EXPECT_EQ(Entries(), std::vector<std::string>{"atomic.ini"});
}

TEST_F(ProfileTest, FailedWriteKeepsTheOldFile) {
  std::string sub = Path("ro");
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  std::string file = sub + "/settings.ini";
  const std::string original = "; keep me\r\n[S]\r\nk=old\r\n";
  WriteRaw(file, original);
  chmod(file.c_str(), 0644);
  // The file stays writable for its owner but the folder does not, so no replacement file can be
  // created beside it.
  ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
  // mkdtemp creates the directory for its owner alone; the other user used below has to pass
  // through it.
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);

  // Root ignores folder permissions: try as an ordinary user in a child process.
  auto attempt = [&]() -> int {
    if (WritePrivateProfileString("S", "k", "new", file.c_str())) return 1;
    if (GetLastError() != ERROR_ACCESS_DENIED) return 2;
    char buf[16];
    GetPrivateProfileString("S", "k", "", buf, sizeof buf, file.c_str());
    return strcmp(buf, "old") == 0 ? 0 : 3;
  };
  if (geteuid() != 0) {
    EXPECT_EQ(attempt(), 0);
  } else {
    struct passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no unprivileged user to try with";
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group goes first, because after setuid the process may no longer change it. The child
      // leaves through _exit throughout, so it never runs the fixture's TearDown and deletes the
      // directory under the parent.
      if (setgid(gid) != 0 || setuid(uid) != 0) _exit(10);
      if (access(file.c_str(), R_OK) != 0) _exit(20);  // the temporary folder is closed to others
      _exit(attempt());
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Code 20 means the file could not even be reached, which says nothing about writing, so the
    // test is skipped.
    if (WEXITSTATUS(status) == 20) {
      chmod(sub.c_str(), 0755);
      GTEST_SKIP() << "an unprivileged user cannot reach " << dir_;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  chmod(sub.c_str(), 0755);
  EXPECT_EQ(ReadRaw(file), original);
  DIR* d = opendir(sub.c_str());
  int count = 0;
  while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
  closedir(d);
  // Only settings.ini may be there; the failed write left nothing beside it.
  EXPECT_EQ(count, 1);
}

TEST_F(ProfileTest, ChangeOnDiskIsSeenAtOnce) {
  std::string file = Path("change.ini");
  WriteRaw(file, "[S]\r\nk=1\r\n");
  EXPECT_EQ(Get("S", "k", "", file), "1");
  // Same size, same inode, rewritten within the same time-stamp tick.
  {
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    int fd = open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // "[S]" with CRLF takes 5 bytes and "k=" two more, so offset 7 is the value itself.
    ASSERT_EQ(pwrite(fd, "2", 1, 7), 1);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // With the modification time put back, neither size nor time shows the change. The new value
    // is still expected, so a stamp this recent must not be relied on.
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }
  EXPECT_EQ(Get("S", "k", "", file), "2");
  WriteRaw(file, "[S]\r\nk=three\r\n");
  EXPECT_EQ(Get("S", "k", "", file), "three");
  unlink(file.c_str());
  EXPECT_EQ(Get("S", "k", "gone", file), "gone");
}

// Readers that ask for a dozen keys per call rely on this: a file whose size and time
// stamp are unchanged is answered from its parsed copy without being read again, and a
// write goes to disk at once and is what the next read answers.
TEST_F(ProfileTest, UnchangedFileIsAnsweredFromItsParsedCopy) {
  std::string file = Path("parsed.ini");
  WriteRaw(file, "[S]\r\nk=1\r\n");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  struct timespec old[2] = {st.st_atim, st.st_mtim};
  old[1].tv_sec -= 10;  // well past the margin in which a time stamp cannot tell changes apart
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  // This read creates the parsed copy that the next one is meant to use.
  EXPECT_EQ(Get("S", "k", "", file), "1");
  {
    // Same size, same time stamp: to the cache nothing happened.
    int fd = open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "2", 1, 7), 1);
    ASSERT_EQ(futimens(fd, old), 0);
    close(fd);
  }
  // The disk already holds "2", so the answer "1" proves that the file was not read again. The
  // only difference from ChangeOnDiskIsSeenAtOnce is the age of the time stamp.
  EXPECT_EQ(Get("S", "k", "", file), "1") << "the parsed copy answered";
  ASSERT_TRUE(WritePrivateProfileString("S", "other", "x", file.c_str()));
  EXPECT_NE(ReadRaw(file).find("other=x\r\n"), std::string::npos) << "written through at once";
  EXPECT_EQ(Get("S", "other", "", file), "x");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  std::string file = Path("threads.ini");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop goes on changing it while the threads run; the path is shared
    // by reference and outlives them through the join.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        // All 80 keys go into one section of one file. Each write replaces the whole file, so a
        // writer working from a copy taken before another's write would drop that key.
        WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(), file.c_str());
        GetPrivateProfileInt("S", key.c_str(), -1, file.c_str());
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 20; ++i) {
      std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
      // The default of -1 turns into the largest UINT, so a lost key cannot pass for any i from 0
      // to 19.
      EXPECT_EQ(GetPrivateProfileInt("S", key.c_str(), -1, file.c_str()), static_cast<UINT>(i)) << key;
    }
}

TEST_F(ProfileTest, BadInputIsRefusedOrSurvived) {
  std::string file = Path("bad.ini");
  // The explicit length keeps the NULs inside the text; the tenth byte is the literal's own
  // terminator.
  std::string garbage("\0\x01\xff\xfe[\0]=\x80", 10);
  std::string longLine(1 << 20, 'x');
  WriteRaw(file, garbage + "\n" + longLine + "\n[S]\nk=v");
  EXPECT_EQ(Get("S", "k", "", file), "v");
  EXPECT_EQ(Get("x", "y", "def", file), "def");
  ASSERT_TRUE(WritePrivateProfileString("S", "n", "1", file.c_str()));
  // The unreadable bytes and the line of 1 MiB must come through the rewrite unchanged; only the
  // unfinished last line gets its line end.
  EXPECT_EQ(ReadRaw(file), garbage + "\n" + longLine + "\n[S]\nk=v\r\nn=1\r\n");

  // Line breaks would smuggle lines into the file; '=' and ']' would be read back differently.
  std::string before = ReadRaw(file);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\r\n[Evil]\r\nx=1", file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "1", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S]x", "a", "1", file.c_str()));
  // A refused write must leave the file as it was, not just return FALSE.
  EXPECT_EQ(ReadRaw(file), before);
  // A folder is not a settings file.
  EXPECT_EQ(Get("S", "k", "def", dir_), "def");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir_.c_str()));
}

TEST_F(ProfileTest, BareNameIsInTheCurrentDirectory) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  // The results are kept and checked only after the old directory is back, since a failed check
  // must not leave later tests in a folder that TearDown removes.
  BOOL ok = WritePrivateProfileString("S", "k", "here", "Bare.ini");
  char buf[16] = {};
  // The same file by another route: a backslash path and different letter case must lead to
  // Bare.ini.
  GetPrivateProfileString("s", "K", "", buf, sizeof buf, ".\\BARE.INI");
  ASSERT_EQ(chdir(old), 0);
  EXPECT_TRUE(ok);
  EXPECT_STREQ(buf, "here");
  EXPECT_EQ(ReadRaw(Path("Bare.ini")), "[S]\r\nk=here\r\n");
}

TEST_F(ProfileTest, WinIniLivesBesideTheRegistry) {
  // Neither win.ini nor its folder exists yet, so the default is returned.
  EXPECT_EQ(GetProfileInt("Windows", "Beep", 7), 7u);
  ASSERT_TRUE(WriteProfileString("Windows", "Beep", "1"));  // creates the folder too
  EXPECT_EQ(GetProfileInt("windows", "beep", 7), 1u);
  char buf[8];
  EXPECT_EQ(GetProfileString("Windows", "Beep", "", buf, sizeof buf), 1u);
  // The registry path is user/registry.ini, so win.ini is expected in the same "user" folder.
  EXPECT_EQ(ReadRaw(Path("user/win.ini")), "[Windows]\r\nBeep=1\r\n");
  // A NULL file name of the private forms means win.ini too.
  EXPECT_EQ(GetPrivateProfileInt("Windows", "Beep", 7, nullptr), 1u);
}

}  // namespace
