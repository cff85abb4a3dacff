// Win32 file functions on real files in a temporary folder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/detail/text.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace {

std::string U8(const char* utf8) { return utf8; }

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char* saved = getcwd(nullptr, 0);
    ASSERT_NE(saved, nullptr);
    saved_ = saved;
    free(saved);
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/files_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    ASSERT_EQ(chdir(tmpl.c_str()), 0);
    char* root = getcwd(nullptr, 0);
    root_ = root;
    free(root);
  }
  void TearDown() override {
    for (HANDLE h : open_) CloseHandle(h);
    ASSERT_EQ(chdir(saved_.c_str()), 0);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Dir(const std::string& utf8) { ASSERT_EQ(mkdir(utf8.c_str(), 0755), 0) << utf8; }
  void Put(const std::string& utf8, const std::string& content) {
    int fd = open(utf8.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << utf8;
    ASSERT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
    close(fd);
  }
  std::string Get(const std::string& utf8) {
    std::string out;
    int fd = open(utf8.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    close(fd);
    return out;
  }
  bool Exists(const std::string& utf8) {
    struct stat st;
    return lstat(utf8.c_str(), &st) == 0;
  }
  std::set<std::string> Listing(const std::string& utf8 = ".") {
    std::set<std::string> names;
    DIR* d = opendir(utf8.c_str());
    while (struct dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.insert(e->d_name);
    closedir(d);
    return names;
  }
  // Opens and remembers the handle for closing at the end.
  HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    HANDLE h = CreateFile(name, access, share, nullptr, disposition, flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) open_.push_back(h);
    return h;
  }
  void Close(HANDLE h) {
    open_.erase(std::remove(open_.begin(), open_.end(), h), open_.end());
    EXPECT_TRUE(CloseHandle(h));
  }
  std::vector<std::string> Find(const char* pattern, DWORD* error = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) {
      if (error) *error = GetLastError();
      return names;
    }
    do names.push_back(data.cFileName);
    while (FindNextFile(h, &data));
    if (error) *error = GetLastError();
    EXPECT_TRUE(FindClose(h));
    return names;
  }

  std::string saved_;
  std::string root_;
  std::vector<HANDLE> open_;
};

TEST_F(Files, DispositionsCreateTruncateAndReportExistingFiles) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, false, true, NO_ERROR, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, NO_ERROR, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {OPEN_EXISTING, true, true, NO_ERROR, "old"},
      {OPEN_ALWAYS, false, true, NO_ERROR, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
    unlink("File.dat");
    unlink("file.DAT");
    if (c.exists) Put("File.dat", "old");
    SetLastError(12345);
    HANDLE h = Open("file.DAT", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) Close(h);
    EXPECT_EQ(Get(c.exists ? "File.dat" : "file.DAT"), c.contentAfter);
  }

  SetLastError(0);
  EXPECT_EQ(Open("missing\\x.dat", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open("x.dat", GENERIC_READ, 0, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Open("File.dat", GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE) << "needs write access";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Files, DirectoriesOpenOnlyWithBackupSemantics) {
  Dir("Folder");
  EXPECT_EQ(Open("folder", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  HANDLE h = Open("folder", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME written;
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &written));
  BY_HANDLE_FILE_INFORMATION info;
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_TRUE(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Files, ReadWriteSeekAndTruncate) {
  HANDLE h = Open("data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[32] = {};
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "world");
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr)) << "end of file is not an error";
  EXPECT_EQ(done, 0u);

  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
  ASSERT_TRUE(SetEndOfFile(h));
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 5u);
  EXPECT_EQ(high, 0u);

  OVERLAPPED at = {};
  at.Offset = 1;
  ASSERT_TRUE(ReadFile(h, buffer, 3, &done, &at));
  EXPECT_EQ(std::string(buffer, done), "ell");
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 4u) << "the pointer follows the transfer";
  at.Offset = 100;
  EXPECT_FALSE(ReadFile(h, buffer, 3, &done, &at));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
  Close(h);
  EXPECT_EQ(Get("data.bin"), "hello");

  HANDLE reader = Open("DATA.BIN", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetFileType(reader), DWORD(FILE_TYPE_DISK));
}

TEST_F(Files, WriteErrorsAreReported) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  HANDLE h = Open("/dev/full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(h, "abc", 3, &done, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
  EXPECT_EQ(done, 0u);
}

TEST_F(Files, SetFilePointerBeyondFourGigabytes) {
  HANDLE h = Open("big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto position = [&] {
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    EXPECT_TRUE(SetFilePointerEx(h, zero, &pos, FILE_CURRENT));
    return pos.QuadPart;
  };

  LONG high = 1;
  EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(position(), 0x100000010LL);

  // Moving by -17 as a 64-bit distance: low part 0xFFFFFFEF, high part -1.
  high = -1;
  SetLastError(12345);
  EXPECT_EQ(SetFilePointer(h, -17, &high, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(NO_ERROR)) << "0xFFFFFFFF is a valid position here";
  EXPECT_EQ(high, 0);
  EXPECT_EQ(position(), 0xFFFFFFFFLL);

  // Without a high part the distance is a signed 32-bit value.
  LARGE_INTEGER to;
  to.QuadPart = 0x80000000LL;
  ASSERT_TRUE(SetFilePointerEx(h, to, nullptr, FILE_BEGIN));
  EXPECT_EQ(SetFilePointer(h, LONG(0x80000000u), nullptr, FILE_CURRENT), 0u);

  // A result that does not fit in 32 bits needs the high part; the pointer stays.
  to.QuadPart = 0x100000005LL;
  ASSERT_TRUE(SetFilePointerEx(h, to, nullptr, FILE_BEGIN));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(position(), 0x100000005LL);

  // Before the start: fails, pointer unchanged.
  EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(position(), 0x100000005LL);
  LARGE_INTEGER back;
  back.QuadPart = -0x200000000LL;
  EXPECT_FALSE(SetFilePointerEx(h, back, nullptr, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));

  // A sparse end of file past 4 GB: the size's high part.
  ASSERT_TRUE(SetEndOfFile(h));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 5u);
  EXPECT_EQ(sizeHigh, 1u);
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 0x100000005LL);
  high = -1;
  EXPECT_EQ(SetFilePointer(h, -5, &high, FILE_END), 0u);
  EXPECT_EQ(high, 1);
}

TEST_F(Files, ShareModesBetweenHandles) {
  Put("shared.txt", "x");
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;
  struct Case {
    DWORD access1, share1, access2, share2;
    bool secondOpens;
  } cases[] = {
      {R, SR, R, SR, true},           {R, SR, W, SR | SW, false},  // the first does not share writing
      {W, SR, R, SR, false},                                       // the second does not share the first's writing
      {W, SR | SW, R, SR | SW, true}, {R | W, SR | SW, R | W, SR | SW, true},
      {R, 0, R, SR | SW | SD, false}, {R, 0, FILE_READ_ATTRIBUTES, SR | SW | SD, true},  // no data access: no conflict
      {DELETE, SR, R, SR, false},     {R, SR | SW | SD, DELETE, SR | SW | SD, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.access1 << "/" << c.share1 << " then " << c.access2 << "/"
                                    << c.share2);
    HANDLE first = Open("shared.txt", c.access1, c.share1, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open("SHARED.TXT", c.access2, c.share2, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
    if (second == INVALID_HANDLE_VALUE)
      EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    else
      Close(second);
    Close(first);
  }

  HANDLE exclusive = Open("shared.txt", R, 0, OPEN_EXISTING);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open("shared.txt", W, SR | SW | SD, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Get("shared.txt"), "x") << "a refused open truncates nothing";
  EXPECT_FALSE(DeleteFile("shared.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFile("shared.txt", "moved.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  Close(exclusive);
  HANDLE again = Open("shared.txt", R | W, 0, OPEN_EXISTING);
  ASSERT_NE(again, INVALID_HANDLE_VALUE) << "closing released the share mode";
  Close(again);

  HANDLE deletable = Open("shared.txt", R, SR | SD, OPEN_EXISTING);
  ASSERT_NE(deletable, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(DeleteFile("Shared.txt"));
  EXPECT_FALSE(Exists("shared.txt"));
  char c;
  DWORD done;
  EXPECT_TRUE(ReadFile(deletable, &c, 1, &done, nullptr)) << "the open handle keeps working";
  EXPECT_EQ(done, 1u);
}

TEST_F(Files, DuplicatedHandlesShareTheFileAndItsPointer) {
  HANDLE h = Open("dup.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  DWORD done;
  ASSERT_TRUE(WriteFile(h, "abc", 3, &done, nullptr));
  EXPECT_EQ(SetFilePointer(copy, 0, nullptr, FILE_CURRENT), 3u);
  Close(h);
  EXPECT_EQ(Open("dup.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE)
      << "the duplicate still holds the exclusive open";
  EXPECT_TRUE(CloseHandle(copy));
  EXPECT_NE(Open("dup.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

TEST_F(Files, DeleteOnCloseRemovesTheFileAtTheLastClose) {
  HANDLE h = Open("Temp.dat", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                  FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  HANDLE other = Open("temp.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "deletion is pending";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(Exists("Temp.dat"));
  Close(h);
  EXPECT_FALSE(Exists("Temp.dat"));
}

TEST_F(Files, ByteRangeLocks) {
  Put("locked.dat", std::string(100, 'x'));
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE a = Open("locked.dat", GENERIC_READ | GENERIC_WRITE, share, OPEN_EXISTING);
  HANDLE b = Open("locked.dat", GENERIC_READ | GENERIC_WRITE, share, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(LockFile(a, 10, 0, 10, 0));
  EXPECT_FALSE(LockFile(b, 15, 0, 1, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_FALSE(LockFile(a, 19, 0, 5, 0)) << "locks of one handle do not overlap either";
  EXPECT_TRUE(LockFile(b, 20, 0, 10, 0)) << "adjacent ranges are free";

  char buffer[8];
  DWORD done;
  EXPECT_EQ(SetFilePointer(b, 8, nullptr, FILE_BEGIN), 8u);
  EXPECT_FALSE(ReadFile(b, buffer, 4, &done, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(SetFilePointer(a, 8, nullptr, FILE_BEGIN), 8u);
  EXPECT_TRUE(ReadFile(a, buffer, 4, &done, nullptr)) << "the owner reads its range";
  EXPECT_EQ(SetFilePointer(b, 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_TRUE(ReadFile(b, buffer, 8, &done, nullptr));

  EXPECT_FALSE(UnlockFile(a, 10, 0, 5, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
  EXPECT_FALSE(UnlockFile(b, 10, 0, 10, 0)) << "only the owner unlocks";
  EXPECT_TRUE(UnlockFile(a, 10, 0, 10, 0));
  EXPECT_TRUE(LockFile(b, 0, 0, 20, 0));
  Close(b);
  EXPECT_TRUE(LockFile(a, 0, 0, 100, 0)) << "closing released b's locks";
}

TEST_F(Files, FileTimesAndAttributes) {
  Put("a.txt", "abc");
  Dir("Sub");
  Put(".hidden", "");
  struct Case {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"A.TXT", FILE_ATTRIBUTE_ARCHIVE},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {".HIDDEN", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {".", FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileAttributes(c.name), c.attributes) << c.name;
  EXPECT_EQ(GetFileAttributes("nothing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributes("nowhere\\nothing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

  // 2020-01-02 03:04:05 UTC as FILETIME.
  const ULONGLONG ticks = (1577934245ULL * 10000000ULL) + 116444736000000000ULL;
  FILETIME when = {DWORD(ticks), DWORD(ticks >> 32)};
  HANDLE h = Open("a.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
  Close(h);
  struct stat st;
  ASSERT_EQ(stat("a.txt", &st), 0);
  EXPECT_EQ(st.st_mtime, 1577934245);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesEx("A.txt", GetFileExInfoStandard, &data));
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, when.dwLowDateTime);
  EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, when.dwHighDateTime);
  EXPECT_EQ(data.nFileSizeLow, 3u);

  // READONLY removes write permission, and Windows' rules follow from it.
  ASSERT_TRUE(SetFileAttributes("a.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes("a.txt"), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(Open("a.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFile("a.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(_access("a.txt", 2), -1);
  EXPECT_EQ(_access("a.txt", 4), 0);
  ASSERT_TRUE(SetFileAttributes("a.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes("a.txt"), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(DeleteFile("A.TXT"));
  EXPECT_FALSE(DeleteFile("a.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFile("sub"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(Files, FindFirstFileWildcards) {
  for (const char* name : {"a.txt", "B.TXT", "readme", "ab.txt", "a.txt.bak", "x.y.z", ".hidden"}) Put(name, "12345");
  Dir("Sub");
  const std::vector<std::string> all = {".",      "..",    ".hidden", "a.txt", "a.txt.bak",
                                        "ab.txt", "B.TXT", "readme",  "Sub",   "x.y.z"};
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*", all},
      {"*.*", all},
      {"*.txt", {"a.txt", "ab.txt", "B.TXT"}},
      {"?.txt", {"a.txt", "B.TXT"}},
      {"A?.TXT", {"a.txt", "ab.txt"}},
      {"*.BAK", {"a.txt.bak"}},
      {"read*", {"readme"}},
      {"README", {"readme"}},
      {"*.", {".", "..", "readme", "Sub"}},
      {"x.*", {"x.y.z"}},
      {"?????", {"Sub"}},  // '?' matches nothing at the end of a name
      {".\\SUB\\*", {".", ".."}},
      {"sub", {"Sub"}},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_EQ(Find(c.pattern, &error), c.names) << c.pattern;
    EXPECT_EQ(error, DWORD(ERROR_NO_MORE_FILES)) << c.pattern;
  }

  struct Missing {
    const char* pattern;
    DWORD error;
  } missing[] = {
      {"*.y", ERROR_FILE_NOT_FOUND},        {"nomatch*", ERROR_FILE_NOT_FOUND}, {"nothing.txt", ERROR_FILE_NOT_FOUND},
      {"nowhere\\*", ERROR_PATH_NOT_FOUND}, {"sub\\", ERROR_FILE_NOT_FOUND},
  };
  for (const Missing& m : missing) {
    DWORD error = 0;
    EXPECT_TRUE(Find(m.pattern, &error).empty()) << m.pattern;
    EXPECT_EQ(error, m.error) << m.pattern;
  }

  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile("SUB", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(FindClose(h));
  h = FindFirstFile("a.TXT", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "a.txt");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(FindNextFile(h, &data));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Files, CodePageNamesOnDiskAreUtf8) {
  HANDLE h = Open("行情数据.txt", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  Close(h);
  const std::string trail = "\x81\x5C";  // trail byte 0x5C
  h = Open(("目录" + trail + ".dat").c_str(), GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  Close(h);
  EXPECT_EQ(Listing(),
            (std::set<std::string>{U8(u8"行情数据.txt"), U8(u8"目录") + platform::AcpToUtf8(trail) + ".dat"}));

  EXPECT_EQ(Find("*.txt"), std::vector<std::string>{"行情数据.txt"});
  EXPECT_EQ(Find(("目录" + trail + ".*").c_str()), std::vector<std::string>{"目录" + trail + ".dat"});
  EXPECT_EQ(Find("目录?.DAT"), std::vector<std::string>{"目录" + trail + ".dat"}) << "'?' is one character";
  EXPECT_TRUE(DeleteFile(("目录" + trail + ".DAT").c_str()));
}

TEST_F(Files, MoveFileReplacesOnlyWhenAsked) {
  struct Case {
    DWORD flags;
    bool targetExists;
    bool moves;
    DWORD error;
  } cases[] = {
      {0, false, true, 0},
      {0, true, false, ERROR_ALREADY_EXISTS},
      {MOVEFILE_REPLACE_EXISTING, true, true, 0},
      {MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.targetExists ? " onto a file" : ""));
    unlink("Target.txt");
    Put("source.txt", "new");
    if (c.targetExists) Put("Target.txt", "old");
    EXPECT_EQ(MoveFileEx("SOURCE.TXT", "target.TXT", c.flags), c.moves);
    if (!c.moves) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(Exists("source.txt"), !c.moves);
    std::string target = c.targetExists ? "Target.txt" : (c.moves ? "target.TXT" : "Target.txt");
    EXPECT_EQ(Get(target), c.moves ? "new" : (c.targetExists ? "old" : "<missing>"));
    unlink("source.txt");
    unlink("target.TXT");
  }

  Put("case.txt", "x");
  EXPECT_TRUE(MoveFile("case.txt", "CASE.TXT"));
  EXPECT_EQ(Listing(), std::set<std::string>{"CASE.TXT"}) << "renaming to another letter case";
  EXPECT_FALSE(MoveFile("absent.txt", "x.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MoveFile("case.txt", "nowhere\\x.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  Dir("Folder");
  EXPECT_TRUE(MoveFile("folder", "Renamed"));
  EXPECT_TRUE(Exists("Renamed"));
}

TEST_F(Files, CopyFileKeepsTimesAndNeverLeavesHalfFiles) {
  Put("src.dat", "payload");
  struct timespec times[2] = {{1500000000, 0}, {1600000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "src.dat", times, 0), 0);
  Put("Dst.dat", "previous");

  EXPECT_FALSE(CopyFile("SRC.DAT", "dst.dat", TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_EQ(Get("Dst.dat"), "previous");

  EXPECT_TRUE(CopyFile("SRC.DAT", "dst.dat", FALSE));
  EXPECT_EQ(Get("Dst.dat"), "payload");
  struct stat st;
  ASSERT_EQ(stat("Dst.dat", &st), 0);
  EXPECT_EQ(st.st_mtime, 1600000000);

  EXPECT_TRUE(CopyFile("src.dat", "New.dat", TRUE));
  EXPECT_EQ(Get("New.dat"), "payload");
  EXPECT_FALSE(CopyFile("absent.dat", "x.dat", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  HANDLE writer = Open("dst.dat", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CopyFile("src.dat", "dst.dat", FALSE)) << "the target is open without write sharing";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  Close(writer);
  EXPECT_EQ(Listing(), (std::set<std::string>{"src.dat", "Dst.dat", "New.dat"})) << "no temporary file is left";
}

TEST_F(Files, TempFileNamesAreUnique) {
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    char name[MAX_PATH];
    UINT number = GetTempFileName(".", "abcdef", 0, name);
    ASSERT_NE(number, 0u);
    std::string s(name);
    char expected[32];
    snprintf(expected, sizeof expected, "./abc%X.tmp", number);
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(Exists(s)) << "the file is created";
    EXPECT_TRUE(names.insert(s).second) << s;
  }
  char name[MAX_PATH];
  EXPECT_EQ(GetTempFileName(".\\Folder", "t", 0x1A2B, name), 0x1A2Bu);
  EXPECT_STREQ(name, ".\\Folder\\t1A2B.tmp");
  EXPECT_FALSE(Exists("Folder")) << "a given number creates nothing";
  EXPECT_EQ(GetTempFileName("missing", "t", 0, name), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));

  const char* previous = getenv("TMPDIR");
  std::string saved = previous ? previous : "";
  setenv("TMPDIR", root_.c_str(), 1);
  char temp[MAX_PATH];
  DWORD n = GetTempPath(MAX_PATH, temp);
  EXPECT_EQ(std::string(temp, n), root_ + "/");
  EXPECT_EQ(GetTempPath(3, temp), root_.size() + 2) << "the size needed with the NUL";
  if (previous)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(Files, CurrentDirectoryBufferRules) {
  const DWORD length = DWORD(root_.size());
  EXPECT_EQ(GetCurrentDirectory(0, nullptr), length + 1);
  std::string buffer(length + 8, '#');
  EXPECT_EQ(GetCurrentDirectory(length, buffer.data()), length + 1) << "too small by the NUL";
  EXPECT_EQ(buffer, std::string(length + 8, '#')) << "a small buffer is left alone";
  EXPECT_EQ(GetCurrentDirectory(length + 1, buffer.data()), length);
  EXPECT_EQ(std::string(buffer.c_str()), root_);

  Dir("Sub");
  EXPECT_TRUE(SetCurrentDirectory(".\\SUB\\"));
  char cwd[MAX_PATH];
  ASSERT_GT(GetCurrentDirectory(MAX_PATH, cwd), 0u);
  EXPECT_EQ(std::string(cwd), root_ + "/Sub") << "system form, no trailing separator";
  EXPECT_TRUE(SetCurrentDirectory(".."));
  EXPECT_FALSE(SetCurrentDirectory("absent"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  Put("plain.txt", "");
  EXPECT_FALSE(SetCurrentDirectory("plain.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));

  char* allocated = _getcwd(nullptr, 0);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::string(allocated), root_);
  free(allocated);
  char tiny[4];
  EXPECT_EQ(_getcwd(tiny, sizeof tiny), nullptr);
  EXPECT_EQ(errno, ERANGE);
}

TEST_F(Files, FullPathNameAndItsFilePart) {
  Dir("Sub");
  char buffer[MAX_PATH];
  LPSTR filePart = nullptr;
  DWORD n = GetFullPathName("sub\\File.txt", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(std::string(buffer, n), root_ + "/Sub/File.txt");
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "File.txt");

  n = GetFullPathName(".\\SUB\\", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(std::string(buffer, n), root_ + "/Sub/");
  EXPECT_EQ(filePart, nullptr);

  const std::string expected = root_ + "/Sub/File.txt";
  EXPECT_EQ(GetFullPathName("sub\\File.txt", 10, buffer, &filePart), expected.size() + 1);
  char* full = _fullpath(nullptr, "SUB\\x", 0);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(std::string(full), root_ + "/Sub/x");
  free(full);

  EXPECT_EQ(GetLongPathName("SUB", buffer, MAX_PATH), DWORD(root_.size() + 4));
  EXPECT_EQ(std::string(buffer), root_ + "/Sub");
  EXPECT_EQ(GetShortPathName("absent", buffer, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, FoldersAndRuntimeHelpers) {
  EXPECT_EQ(SHCreateDirectoryEx(nullptr, ".\\Data\\Deep\\Er", nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(PathIsDirectory("data\\deep\\er"));
  EXPECT_EQ(SHCreateDirectoryEx(nullptr, "DATA\\DEEP", nullptr), ERROR_ALREADY_EXISTS);
  Put("Data/file", "");
  EXPECT_EQ(SHCreateDirectoryEx(nullptr, "data\\FILE", nullptr), ERROR_FILE_EXISTS);

  // Only the levels before the last separator are made; what follows is a file's name.
  EXPECT_TRUE(MakeSureDirectoryPathExists("made\\one\\two\\"));
  EXPECT_TRUE(PathIsDirectory("made\\one\\two"));
  EXPECT_TRUE(MakeSureDirectoryPathExists("MADE\\one\\three\\name.txt"));
  EXPECT_TRUE(PathIsDirectory("made\\one\\three"));
  EXPECT_FALSE(Exists("made/one/three/name.txt"));
  EXPECT_TRUE(MakeSureDirectoryPathExists("bare.txt"));
  EXPECT_FALSE(MakeSureDirectoryPathExists("data\\file\\below\\"));  // a file is in the way

  EXPECT_FALSE(CreateDirectory("data", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory("absent\\x", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectory("DATA"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectory("data\\file"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
  EXPECT_TRUE(RemoveDirectory("data\\deep\\ER"));
  EXPECT_FALSE(Exists("Data/Deep/Er"));

  EXPECT_EQ(_mkdir("Data\\New"), 0);
  EXPECT_EQ(_mkdir("data\\new"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(_access("DATA\\NEW", 0), 0);
  EXPECT_EQ(_rmdir("data\\NEW"), 0);
  EXPECT_EQ(_access("data\\new", 0), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_unlink("data\\FILE"), 0);
  EXPECT_FALSE(PathFileExists("data\\file"));
  EXPECT_TRUE(PathFileExists("DATA"));
  EXPECT_FALSE(PathIsDirectory("absent"));

  FILE* f = OpenFileStream(".\\Data\\Notes.TXT", "wt");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fputs("line\n", f), 1);
  fclose(f);
  f = _tfopen("data\\notes.txt", "rt");
  ASSERT_NE(f, nullptr);
  char line[16] = {};
  EXPECT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "line\n");
  fclose(f);
  EXPECT_TRUE(Exists("Data/Notes.TXT")) << "created with the case given";

  ULARGE_INTEGER available, total, totalFree;
  ASSERT_TRUE(GetDiskFreeSpaceEx("data", &available, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(available.QuadPart, total.QuadPart);
  EXPECT_EQ(GetDriveType("C:\\"), UINT(DRIVE_FIXED));
}

TEST_F(Files, SearchPathLooksInTheFoldersGiven) {
  Dir("One");
  Dir("Two");
  Put("Two/Tool.cfg", "");
  char buffer[MAX_PATH];
  LPSTR filePart = nullptr;
  DWORD n = SearchPath("one;.\\TWO", "tool", ".cfg", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(std::string(buffer, n), root_ + "/Two/Tool.cfg");
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "Tool.cfg");
  EXPECT_EQ(SearchPath("one", "tool.cfg", nullptr, MAX_PATH, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace
