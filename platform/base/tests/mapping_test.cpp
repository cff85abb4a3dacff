/*
 * Exercises file mappings backed by the paging file and by a disk file, checking both the data
 * seen through views and the error codes. For the cross-process case, this program starts a child
 * in the "map-read" role, which opens the mapping by name, compares its text with a command-line
 * argument and writes a reply that the parent reads through its own view. Handles and views are
 * released in a deliberate order, since later checks depend on what is still open.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "childproc.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winmapping.h"
#include "platform/winprocess.h"

namespace {

// Child: opens the named mapping, checks the text the parent wrote, answers in byte 1000.
int MapReadRole(const std::vector<std::string>& a) {
  // Each failing step returns its own number, so the exit code the parent checks tells a failed
  // open (10), a failed view (11) and wrong text (12) apart.
  HANDLE h = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, a.at(0).c_str());
  if (!h) return 10;
  char* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!view) return 11;
  if (std::strcmp(view, a.at(1).c_str()) != 0) return 12;
  std::strcpy(view + 1000, "seen by the child");
  UnmapViewOfFile(view);
  CloseHandle(h);
  return 0;
}
// Constructed during static initialization, which registers the role under the same string the
// parent passes to CommandLine.
childproc::RegisterRole mapRole("map-read", MapReadRole);

TEST(FileMapping, NamedMappingIsSharedWithAnotherProcess) {
  // The process id keeps test runs going on at the same time from sharing a mapping.
  std::string name = "Local\\MappingTest_" + std::to_string(getpid());
  HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(DWORD(ERROR_SUCCESS), GetLastError());
  char* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(0, view[0]);  // new memory is zero
  std::strcpy(view, "recent symbols: 600000 000001");

  // Creating an existing name still succeeds, so only the last error reveals the duplicate. Read
  // it before another call can change it.
  HANDLE again = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), GetLastError());
  CloseHandle(again);

  // The text is taken from the view before the child runs. It needs 30 bytes with its terminator,
  // well clear of the reply at offset 1000.
  std::string cmd = childproc::CommandLine("map-read", {name, view});
  STARTUPINFO si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
  // 99 is a value the role never returns, so a failed exit code query cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(0u, code);
  EXPECT_STREQ("seen by the child", view + 1000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(DWORD(ERROR_INVALID_ADDRESS), GetLastError());
  CloseHandle(h);
  // The last handle anywhere is gone: so is the name.
  EXPECT_EQ(nullptr, OpenFileMapping(FILE_MAP_READ, FALSE, name.c_str()));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(FileMapping, FileBackedViewGrowsAndFlushesTheFile) {
  char tmpl[] = "/tmp/maptestXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string path = std::string(tmpl) + "/recent.dat";
  std::ofstream(path) << "1abc";
  HANDLE f = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, f);
  // Asking for 888 bytes extends the 4-byte file, and the added part reads as zero.
  HANDLE m = CreateFileMapping(f, nullptr, PAGE_READWRITE, 0, 888, nullptr);
  ASSERT_NE(nullptr, m);
  CloseHandle(f);  // the mapping keeps the file
  char* view = static_cast<char*>(MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, 888));
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(0, std::memcmp(view, "1abc", 4));
  EXPECT_EQ(0, view[887]);
  // Spaces fill offsets 4 to 883 and "tail" takes 884 to 887, so every byte of the 888 is
  // accounted for.
  std::memset(view + 4, ' ', 880);
  std::memcpy(view + 884, "tail", 4);
  // An address inside the view is accepted, not just its start; one 100000 bytes on lies outside
  // it and is refused.
  EXPECT_TRUE(FlushViewOfFile(view + 100, 0));
  EXPECT_FALSE(FlushViewOfFile(reinterpret_cast<char*>(view) + 100000, 0));

  // Offsets other than multiples of 64 KB and views past the end fail.
  EXPECT_EQ(nullptr, MapViewOfFile(m, FILE_MAP_READ, 0, 4096, 0));
  EXPECT_EQ(DWORD(ERROR_MAPPED_ALIGNMENT), GetLastError());
  EXPECT_EQ(nullptr, MapViewOfFile(m, FILE_MAP_READ, 0, 0, 889));
  UnmapViewOfFile(view);
  CloseHandle(m);

  // Read through an ordinary stream once the view and mapping are closed, to show that the changes
  // reached the file.
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(888u, content.size());
  EXPECT_EQ("1abc", content.substr(0, 4));
  EXPECT_EQ("tail", content.substr(884));

  // A read-only mapping gives no writable view; an empty file cannot be mapped whole.
  std::ofstream(path + ".empty").flush();
  HANDLE e = CreateFile((path + ".empty").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, e);
  EXPECT_EQ(nullptr, CreateFileMapping(e, nullptr, PAGE_READONLY, 0, 0, nullptr));
  EXPECT_EQ(DWORD(ERROR_FILE_INVALID), GetLastError());
  CloseHandle(e);
  f = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A size of 0, 0 means the file's current length, here 888, which is why the empty file above
  // was refused.
  m = CreateFileMapping(f, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(nullptr, MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, 0));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  const char* ro = static_cast<const char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, ro);
  EXPECT_EQ('1', ro[0]);
  UnmapViewOfFile(ro);
  CloseHandle(m);
  CloseHandle(f);
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  ASSERT_EQ(0, system(cmd.c_str()));
}

TEST(FileMapping, PagingFileMappingNeedsASize) {
  EXPECT_EQ(nullptr, CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  // The size is valid here, so the refusal comes from the protection value.
  EXPECT_EQ(nullptr, CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, 0x1234, 0, 16, nullptr));
  HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 3115, nullptr);
  ASSERT_NE(nullptr, h);
  char* v = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(nullptr, v);
  // 3114 is the last byte of a size that is not a whole number of pages.
  v[3114] = 'z';
  UnmapViewOfFile(v);
  CloseHandle(h);
}

}  // namespace
