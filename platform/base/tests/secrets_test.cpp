// Memory for secrets: whole pages, zero-filled, left out of core files, locked
// where the limit allows, wiped on release; and the process that keeps itself
// out of core files.
#include "platform/secrets.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The flags ("VmFlags:") and the locked size of the mapping that holds p, from
// smaps.
struct Mapping {
  std::string flags;
  long lockedKb = -1;
};

Mapping MappingOf(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(p);
  Mapping m;
  bool inside = false;
  std::string line;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      inside = begin <= at && at < end;
      continue;
    }
    if (!inside) continue;
    if (line.rfind("Locked:", 0) == 0) m.lockedKb = std::stol(line.substr(7));
    if (line.rfind("VmFlags:", 0) == 0) m.flags = line.substr(8);
  }
  return m;
}

TEST(SecretMemory, IsZeroFilledPagesLeftOutOfCoreFilesAndLocked) {
  bool locked = false;
  const size_t n = 100;
  auto* p = static_cast<unsigned char*>(platform::AllocSecretMemory(n, &locked));
  ASSERT_NE(p, nullptr);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % page, 0u);
  for (size_t i = 0; i < page; ++i) ASSERT_EQ(p[i], 0) << i;  // the whole page is usable
  std::memset(p, 'x', page);
  const Mapping m = MappingOf(p);
  EXPECT_NE(m.flags.find(" dd"), std::string::npos) << m.flags;
  if (locked) {
    EXPECT_NE(m.flags.find(" lo"), std::string::npos) << m.flags;
    EXPECT_GE(m.lockedKb, static_cast<long>(page / 1024));
  }
  platform::FreeSecretMemory(p, n);
}

TEST(SecretMemory, UnderAZeroLockLimitIsStillGivenButNotLocked) {
  // In a child: the limit stays with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_MEMLOCK, &none) != 0) _exit(3);
    bool locked = true;
    void* p = platform::AllocSecretMemory(10, &locked);
    if (p == nullptr) _exit(4);
    // A privileged process may lock whatever the limit says.
    if (locked && geteuid() != 0) _exit(5);
    std::memset(p, 'x', 10);
    platform::FreeSecretMemory(p, 10);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SecretMemory, NothingIsGivenForZeroBytesAndNullIsReleasedQuietly) {
  bool locked = true;
  EXPECT_EQ(platform::AllocSecretMemory(0, &locked), nullptr);
  EXPECT_FALSE(locked);
  platform::FreeSecretMemory(nullptr, 10);
  platform::SecureWipe(nullptr, 10);
}

TEST(SecretMemory, SecureWipeZeroesExactlyTheGivenBytes) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  platform::SecureWipe(buf + 2, 4);
  EXPECT_EQ(std::string(buf, sizeof buf), std::string("xx\0\0\0\0xx", 8));
}

TEST(KeepOutOfCoreFiles, MakesTheProcessNotDumpable) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 1) _exit(3);
    if (!platform::KeepOutOfCoreFiles()) _exit(4);
    _exit(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
