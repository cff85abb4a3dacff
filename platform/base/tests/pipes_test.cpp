/*
 * Exercises named and anonymous pipes through the Win32 calls, within one process and against
 * child processes that run the roles registered here. The fixture gives each test a pipe name and
 * a scratch runtime folder; a test creates the server end first, then lets a client open the name,
 * and connects before it exchanges data. A child gets the name on its command line and reports
 * through its exit code: 0 for success, another number for the step that failed. Where data from
 * the other end may still be on its way, the tests wait or poll with a limit.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "childproc.h"
#include "platform/detail/pipe.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "platform/winprocess.h"

namespace {

// Byte i is i * 31 + seed, cut to eight bits: seed 3 gives 3, 34, 65 and so on. Two processes can
// thus build the same text from a size and a seed.
std::string Pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xff);
  return s;
}

// Child: connects, switches to message mode, writes a 10 KB message and a short one,
// then reads one answer and exits with 0 when it is right.
int PipeClientRole(const std::vector<std::string>& a) {
  HANDLE h = platform::OpenPipeClient(a.at(0).c_str(), GENERIC_READ | GENERIC_WRITE, 0);
  if (h == INVALID_HANDLE_VALUE) return 10;
  // A client end starts in byte mode, so message mode has to be asked for.
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(h, &mode, nullptr, nullptr)) return 11;
  // Size and seed must equal those the server test uses for its expected text.
  std::string big = Pattern(10 * 1024, 3);
  DWORD n = 0;
  // The message is larger than the 4096-byte buffers the server asks for, yet one call has to
  // write all of it.
  if (!WriteFile(h, big.data(), DWORD(big.size()), &n, nullptr) || n != big.size()) return 12;
  if (!WriteFile(h, "tail", 4, &n, nullptr)) return 13;
  char buf[64];
  // The server answers only after it has read both messages, so this read also keeps the client's
  // end open until then.
  if (!ReadFile(h, buf, sizeof(buf), &n, nullptr) || std::string(buf, n) != "thanks") return 14;
  CloseHandle(h);
  return 0;
}
// The constructor runs before main, and the name has to match the one given to CommandLine.
childproc::RegisterRole pipeRole("pipe-client", PipeClientRole);

// Child: connects and exits with 0 when the pipe names its parent (first argument) as the
// server and itself as the client; it waits for one byte before closing.
int PipePeerRole(const std::vector<std::string>& a) {
  HANDLE h = platform::OpenPipeClient(a.at(0).c_str(), GENERIC_READ | GENERIC_WRITE, 0);
  if (h == INVALID_HANDLE_VALUE) return 10;
  ULONG server = 0, client = 0;
  // The parent passes its process id as decimal text.
  if (!GetNamedPipeServerProcessId(h, &server) || server != std::stoul(a.at(1))) return 11;
  if (!GetNamedPipeClientProcessId(h, &client) || client != GetCurrentProcessId()) return 12;
  char c;
  DWORD n;
  // The server sends this byte after its own checks, so the client is still alive and connected
  // while the server asks for the ids.
  if (!ReadFile(h, &c, 1, &n, nullptr)) return 13;
  CloseHandle(h);
  return 0;
}
childproc::RegisterRole peerRole("pipe-peer", PipePeerRole);

// Points XDG_RUNTIME_DIR at a scratch folder for the length of a test and puts the old state back
// afterwards. Children started meanwhile with the inherited environment see the same folder.
class PipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pipetestXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    const char* old = getenv("XDG_RUNTIME_DIR");
    // Kept apart from the text, so TearDown can tell a variable that was unset from one that was
    // empty.
    hadRuntime_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (old) oldRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    // The process id keeps test programs that run side by side from using the same pipe name.
    name_ = "\\\\.\\pipe\\PipeTest_" + std::to_string(getpid());
  }
  void TearDown() override {
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }
  // The instance limit is 1 unless a test asks for more. The handle can be INVALID_HANDLE_VALUE,
  // and closing it is the caller's task.
  HANDLE Server(DWORD pipeMode, DWORD instances = 1) {
    return CreateNamedPipe(name_.c_str(), PIPE_ACCESS_DUPLEX, pipeMode, instances, 4096, 4096, 0, nullptr);
  }
  std::string dir_, name_, oldRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(PipeTest, MessageFromAnotherProcessArrivesInParts) {
  HANDLE server = Server(PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  EXPECT_EQ(DWORD(FILE_TYPE_PIPE), GetFileType(server));
  // CreateProcess takes a writable command line, so the text is held in a string of its own.
  std::string cmd = childproc::CommandLine("pipe-client", {name_});
  STARTUPINFO si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_TRUE(ConnectNamedPipe(server, nullptr));

  std::string expected = Pattern(10 * 1024, 3), got;
  char buf[4096];
  DWORD n = 0;
  int partial = 0;
  for (;;) {
    BOOL ok = ReadFile(server, buf, sizeof(buf), &n, nullptr);
    // A read that returns FALSE with ERROR_MORE_DATA has still delivered n bytes, so they are
    // added before the result is looked at. The 10240 bytes come as 4096, 4096 and 2048, and only
    // the last read returns TRUE.
    got.append(buf, n);
    if (ok) break;
    ASSERT_EQ(DWORD(ERROR_MORE_DATA), GetLastError());
    ASSERT_EQ(sizeof(buf), n);
    ++partial;
  }
  EXPECT_EQ(2, partial);  // 4 KB + 4 KB + 2 KB
  EXPECT_EQ(expected, got);
  ASSERT_TRUE(ReadFile(server, buf, sizeof(buf), &n, nullptr));  // the next message on its own
  EXPECT_EQ("tail", std::string(buf, n));
  ASSERT_TRUE(WriteFile(server, "thanks", 6, &n, nullptr));
  // The exit code is final only after the process has ended; the limit of 30 seconds keeps a stuck
  // child from hanging the test.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
  // No role returns 99, so a query that fails to fill in the code cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(0u, code);
  // The client is gone.
  EXPECT_FALSE(ReadFile(server, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ(DWORD(ERROR_BROKEN_PIPE), GetLastError());
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(server);
}

TEST_F(PipeTest, ByteModeJoinsWritesAndPeekSeesThem) {
  HANDLE server = Server(PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  EXPECT_TRUE(WaitNamedPipe(name_.c_str(), 1000));
  std::string upper = name_;
  for (char& c : upper) c = char(toupper(c));
  HANDLE client = CreateFile(upper.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);  // names ignore case
  ASSERT_NE(INVALID_HANDLE_VALUE, client);
  // The client opened the pipe before this call, and the call still has to return TRUE.
  ASSERT_TRUE(ConnectNamedPipe(server, nullptr));
  DWORD n;
  ASSERT_TRUE(WriteFile(server, "abc", 3, &n, nullptr));
  ASSERT_TRUE(WriteFile(server, "defg", 4, &n, nullptr));

  // The client reads in byte mode (its default): the messages run together.
  char buf[16] = {};
  DWORD read = 0, total = 0, left = 0;
  // The two writes may arrive one after the other, so this polls for up to about a second (200
  // times 5 ms) until all 7 bytes are there.
  for (int i = 0; i < 200 && total < 7; ++i) {
    ASSERT_TRUE(PeekNamedPipe(client, nullptr, 0, nullptr, &total, nullptr));
    if (total < 7) Sleep(5);
  }
  // A peek takes nothing out: the reads below still get the same bytes. In byte mode no message is
  // left over, so left is 0.
  ASSERT_TRUE(PeekNamedPipe(client, buf, sizeof(buf), &read, &total, &left));
  EXPECT_EQ(7u, read);
  EXPECT_EQ(7u, total);
  EXPECT_EQ(0u, left);
  // Five bytes run across the border between "abc" and "defg".
  ASSERT_TRUE(ReadFile(client, buf, 5, &n, nullptr));
  EXPECT_EQ("abcde", std::string(buf, n));
  ASSERT_TRUE(ReadFile(client, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ("fg", std::string(buf, n));

  // The server reads in message mode: a peek sees one message and what is left of it.
  ASSERT_TRUE(WriteFile(client, "hello", 5, &n, nullptr));
  ASSERT_TRUE(WriteFile(client, "x", 1, &n, nullptr));
  // The buffer holds 2 of the 5 bytes of "hello"; the rest stays for the next calls.
  ASSERT_FALSE(ReadFile(server, buf, 2, &n, nullptr));
  EXPECT_EQ(DWORD(ERROR_MORE_DATA), GetLastError());
  EXPECT_EQ("he", std::string(buf, n));
  for (int i = 0; i < 200 && total < 4; ++i) {
    ASSERT_TRUE(PeekNamedPipe(server, nullptr, 0, nullptr, &total, nullptr));
    if (total < 4) Sleep(5);
  }
  // The total of 4 counts "llo" and the separate "x", while left counts only the current message:
  // 3 bytes less the 2 peeked makes 1.
  ASSERT_TRUE(PeekNamedPipe(server, buf, 2, &read, &total, &left));
  EXPECT_EQ("ll", std::string(buf, read));
  EXPECT_EQ(4u, total);
  EXPECT_EQ(1u, left);
  // There is room for more, but the read stops at the end of the message and leaves "x" behind.
  ASSERT_TRUE(ReadFile(server, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ("llo", std::string(buf, n));

  // Disconnect: the client's reads end, its writes fail; the instance takes a new client.
  ASSERT_TRUE(DisconnectNamedPipe(server));
  // The end that disconnected reports that it is not connected, whereas the client it dropped sees
  // a broken pipe.
  EXPECT_FALSE(ReadFile(server, buf, 1, &n, nullptr));
  EXPECT_EQ(DWORD(ERROR_PIPE_NOT_CONNECTED), GetLastError());
  ASSERT_TRUE(ReadFile(client, buf, sizeof(buf), &n, nullptr) == FALSE);
  EXPECT_EQ(DWORD(ERROR_BROKEN_PIPE), GetLastError());
  CloseHandle(client);
  HANDLE second = platform::OpenPipeClient(name_.c_str(), GENERIC_WRITE, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, second);
  ASSERT_TRUE(ConnectNamedPipe(server, nullptr));
  ASSERT_TRUE(WriteFile(second, "again", 5, &n, nullptr));
  // The first client's "x" was still unread at the disconnect and must not turn up in front of the
  // new client's data.
  ASSERT_TRUE(ReadFile(server, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ("again", std::string(buf, n));
  EXPECT_FALSE(ReadFile(second, buf, 1, &n, nullptr));  // opened for writing only
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  CloseHandle(second);
  CloseHandle(server);

  // The only instance is closed, so the name itself is gone, which is a different error from a
  // pipe that is merely busy.
  EXPECT_FALSE(WaitNamedPipe(name_.c_str(), 0));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, platform::OpenPipeClient(name_.c_str(), GENERIC_READ, 0));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(PipeTest, InstancesAndModes) {
  HANDLE a = Server(PIPE_TYPE_BYTE, 2);
  ASSERT_NE(INVALID_HANDLE_VALUE, a);
  HANDLE b = Server(PIPE_TYPE_BYTE, 2);
  ASSERT_NE(INVALID_HANDLE_VALUE, b);
  // Two instances exist and the limit is 2, so a third is refused.
  EXPECT_EQ(INVALID_HANDLE_VALUE, Server(PIPE_TYPE_BYTE, 2));
  EXPECT_EQ(DWORD(ERROR_PIPE_BUSY), GetLastError());
  // The limit is reached here too, but the demand to be the first instance has to decide the
  // error.
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateNamedPipe(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                                  PIPE_TYPE_BYTE, 2, 0, 0, 0, nullptr));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());

  // A byte pipe cannot be read in message mode; bad mode bits are refused.
  DWORD mode = PIPE_READMODE_MESSAGE;
  EXPECT_FALSE(SetNamedPipeHandleState(a, &mode, nullptr, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  mode = 0x10;
  EXPECT_FALSE(SetNamedPipeHandleState(a, &mode, nullptr, nullptr));

  // Before a client: I/O reports the listening state; no-wait connect does not block.
  char c;
  DWORD n;
  EXPECT_FALSE(ReadFile(a, &c, 1, &n, nullptr));
  EXPECT_EQ(DWORD(ERROR_PIPE_LISTENING), GetLastError());
  mode = PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(a, &mode, nullptr, nullptr));
  EXPECT_FALSE(ConnectNamedPipe(a, nullptr));
  EXPECT_EQ(DWORD(ERROR_PIPE_LISTENING), GetLastError());

  // Two clients, two instances.
  HANDLE c1 = platform::OpenPipeClient(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0);
  HANDLE c2 = platform::OpenPipeClient(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, c1);
  ASSERT_NE(INVALID_HANDLE_VALUE, c2);
  // The test does not fix which client lands on which instance. Instance b waits on a thread while
  // a, in no-wait mode, is asked again for up to about a second until it has its client.
  std::thread t([&] { EXPECT_TRUE(ConnectNamedPipe(b, nullptr)); });
  for (int i = 0; i < 500 && !ConnectNamedPipe(a, nullptr); ++i) Sleep(2);
  t.join();
  ASSERT_TRUE(WriteFile(c1, "1", 1, &n, nullptr));
  ASSERT_TRUE(WriteFile(c2, "2", 1, &n, nullptr));
  std::string seen;
  // Back to waiting mode, so the read below waits if its byte has not arrived yet.
  mode = PIPE_WAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(a, &mode, nullptr, nullptr));
  for (HANDLE h : {a, b}) {
    ASSERT_TRUE(ReadFile(h, &c, 1, &n, nullptr));
    seen += c;
  }
  // Either instance may have served either client, so "21" is as good as "12".
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ("12", seen);
  for (HANDLE h : {c1, c2, a, b}) CloseHandle(h);
}

TEST_F(PipeTest, EachEndNamesTheProcessesOfTheConnection) {
  HANDLE server = Server(PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  ULONG id = 0;
  EXPECT_FALSE(GetNamedPipeClientProcessId(server, &id));  // nobody yet
  EXPECT_EQ(DWORD(ERROR_PIPE_LISTENING), GetLastError());
  EXPECT_FALSE(GetNamedPipeClientProcessId(nullptr, &id));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  // The second argument is this process's id, which the child compares with the server id that the
  // pipe reports.
  std::string cmd = childproc::CommandLine("pipe-peer", {name_, std::to_string(GetCurrentProcessId())});
  STARTUPINFO si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_TRUE(ConnectNamedPipe(server, nullptr));
  ASSERT_TRUE(GetNamedPipeClientProcessId(server, &id));
  EXPECT_EQ(pi.dwProcessId, id);
  ASSERT_TRUE(GetNamedPipeServerProcessId(server, &id));
  EXPECT_EQ(GetCurrentProcessId(), id);
  DWORD n;
  // Releases the child from its read; sent earlier, it could let the child exit before the ids
  // were checked.
  ASSERT_TRUE(WriteFile(server, "x", 1, &n, nullptr));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(0u, code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(server);
}

// Round 0 ends the wait with a disconnect, round 1 by closing the handle, and each has its own
// error code.
TEST_F(PipeTest, AWaitingConnectEndsAtADisconnectOrTheClose) {
  HANDLE server = Server(PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  for (int round = 0; round < 2; ++round) {
    const bool close = round == 1;
    BOOL result = TRUE;
    DWORD error = 0;
    // The last error belongs to the thread, so the waiter has to fetch it itself. The variables
    // are read only after the join.
    std::thread waiter([&] {
      result = ConnectNamedPipe(server, nullptr);
      error = GetLastError();
    });
    Sleep(50);  // the waiter is in its wait
    if (close)
      CloseHandle(server);
    else
      EXPECT_TRUE(DisconnectNamedPipe(server));
    waiter.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(close ? DWORD(ERROR_BROKEN_PIPE) : DWORD(ERROR_PIPE_NOT_CONNECTED), error);
    if (!close) {
      // The end still takes a client after the cancelled wait.
      HANDLE client = platform::OpenPipeClient(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0);
      ASSERT_NE(INVALID_HANDLE_VALUE, client);
      EXPECT_TRUE(ConnectNamedPipe(server, nullptr));
      CloseHandle(client);
      // Drops the client again, so the wait of the next round starts with nobody connected.
      EXPECT_TRUE(DisconnectNamedPipe(server));
    }
  }
}

TEST(AnonymousPipe, EndsAtTheWritersClose) {
  HANDLE r, w;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  DWORD n;
  ASSERT_TRUE(WriteFile(w, "data", 4, &n, nullptr));
  // The write end cannot be read, not even for zero bytes.
  EXPECT_FALSE(ReadFile(w, nullptr, 0, &n, nullptr));
  // Closed before the reads: what was written is still delivered, and only then does the pipe
  // report its end. With the writer open, the second read would wait for more data.
  CloseHandle(w);
  char buf[8];
  ASSERT_TRUE(ReadFile(r, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ("data", std::string(buf, n));
  EXPECT_FALSE(ReadFile(r, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ(DWORD(ERROR_BROKEN_PIPE), GetLastError());
  CloseHandle(r);
}

}  // namespace
