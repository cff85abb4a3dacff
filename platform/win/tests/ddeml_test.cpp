// The DDE library: string handles and data handles, and a client against a server on a thread
// of its own: connecting, requests, advise loops with DdePostAdvise, and disconnection in both
// directions; a client-only instance names no service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/ddeml.h"
#include "platform/winkernel.h"

namespace ddeml_tests {

// A callback that answers null to everything, enough for an instance that holds no conversation.
HDDEDATA CALLBACK Quiet(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Runs the message loop until done() holds, or gives up after 10 s. Each wait lasts at most 50 ms,
// so a condition changed by another thread is noticed even if no message arrives here.
bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  return true;
}

TEST(DdeStrings, HandlesCompareWithoutCaseAndDataCopiesOut) {
  DWORD inst = 0;
  ASSERT_EQ(DdeInitialize(&inst, Quiet, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  HSZ a = DdeCreateStringHandle(inst, "QuoteFeed", CP_WINANSI);
  HSZ b = DdeCreateStringHandle(inst, "quotefeed", CP_WINANSI);
  // The two spellings differ in case alone and share one handle, but each creation counts as a
  // use. That is why a is freed once and b once before the string is gone.
  EXPECT_EQ(a, b);
  EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
  char text[5] = {};
  // With no buffer the call returns the length without the ending zero: 9 for QuoteFeed.
  EXPECT_EQ(DdeQueryString(inst, a, nullptr, 0, CP_WINANSI), 9u);
  EXPECT_EQ(DdeQueryString(inst, a, text, sizeof text, CP_WINANSI), 4u);  // cut, ended with a zero
  EXPECT_STREQ(text, "Quot");
  // A DDE string holds at most 255 characters, so 256 is the first length refused.
  EXPECT_EQ(DdeCreateStringHandle(inst, std::string(256, 'x').c_str(), CP_WINANSI), nullptr);
  EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_INVALIDPARAMETER));
  // A client-only instance serves nothing.
  EXPECT_EQ(DdeNameService(inst, a, nullptr, DNS_REGISTER), nullptr);
  EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_DLL_USAGE));
  BYTE bytes[] = {'a', 'b', 'c', 'd'};
  // Takes 3 bytes starting at offset 1 of the source, so the handle holds "bcd". Its size is 3 and
  // the first two bytes read back are "bc".
  HDDEDATA data = DdeCreateDataHandle(inst, bytes, 3, 1, a, CF_TEXT, 0);
  BYTE out[8] = {};
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 3u);
  EXPECT_EQ(DdeGetData(data, out, 2, 0), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 2), "bc");
  EXPECT_TRUE(DdeFreeDataHandle(data));
  // The handle ended with the first free, so the second one must report failure.
  EXPECT_FALSE(DdeFreeDataHandle(data));
  DdeFreeStringHandle(inst, a);
  DdeFreeStringHandle(inst, b);
  EXPECT_EQ(DdeQueryString(inst, a, nullptr, 0, CP_WINANSI), 0u);  // gone with its last user
  EXPECT_TRUE(DdeUninitialize(inst));
  EXPECT_FALSE(DdeUninitialize(inst));
}

// A server on its own thread: topic "Prices", items answered as "<item>#<n>".
class ThreadServer {
 public:
  // Starts the thread and returns once the service is registered, so a test can connect at once.
  // The thread uses the local promise by reference, which is valid because the constructor waits
  // for it to be set.
  explicit ThreadServer(std::string service) : service_(std::move(service)) {
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, &ready] {
      // DDE calls the callback on the thread that initialised the instance, so a thread-local
      // pointer lets the static function find its server.
      self_ = this;
      DdeInitialize(&inst_, &ThreadServer::Callback, APPCLASS_STANDARD, 0);
      HSZ name = DdeCreateStringHandle(inst_, service_.c_str(), CP_WINANSI);
      DdeNameService(inst_, name, nullptr, DNS_REGISTER);
      // Stored before the promise is set: Push and the destructor read it from the test's thread.
      tid_ = GetCurrentThreadId();
      ready.set_value();
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_APP) {
          // Spelled with a capital while the client connects with "prices"; string handles ignore
          // case, so the advise still finds the conversation.
          HSZ topic = DdeCreateStringHandle(inst_, "Prices", CP_WINANSI);
          HSZ item = DdeCreateStringHandle(inst_, "last", CP_WINANSI);
          // Raised before DdePostAdvise, whose XTYP_ADVREQ callback puts the new count into the
          // item's value.
          ++pushes_;
          DdePostAdvise(inst_, topic, item);
          DdeFreeStringHandle(inst_, topic);
          DdeFreeStringHandle(inst_, item);
        }
        DispatchMessage(&m);
      }
      // Runs once WM_QUIT ends the loop. DdeUninitialize also ends the open conversations, and
      // their clients hear of it as XTYP_DISCONNECT.
      DdeFreeStringHandle(inst_, name);
      DdeUninitialize(inst_);
    });
    started.wait();
  }
  // Joins before the members go away, since the thread uses them until it has uninitialised DDE.
  ~ThreadServer() {
    PostThreadMessage(tid_, WM_QUIT, 0, 0);
    thread_.join();
  }
  // Only posts the request and returns; the caller has to pump until the new value arrives.
  void Push() { PostThreadMessage(tid_, WM_APP, 0, 0); }

  // Changed by the callback on the server's thread and read by the test's thread, hence atomic.
  // pushes_ is a plain int because only the server's thread touches it.
  std::atomic<int> connects{0}, disconnects{0}, advises{0};

 private:
  static HDDEDATA CALLBACK Callback(UINT type, UINT fmt, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    ThreadServer* s = self_;
    char item[256] = {};
    switch (type) {
      case XTYP_CONNECT: {
        char topic[256] = {};
        DdeQueryString(s->inst_, hsz1, topic, sizeof topic, CP_WINANSI);
        if (std::string(topic) != "prices") return nullptr;  // compared as the client wrote it
        ++s->connects;
        return reinterpret_cast<HDDEDATA>(1);
      }
      case XTYP_DISCONNECT: ++s->disconnects; return nullptr;
      case XTYP_ADVSTART: ++s->advises; return reinterpret_cast<HDDEDATA>(1);
      case XTYP_ADVSTOP: --s->advises; return nullptr;
      case XTYP_REQUEST:
      // A request and an advise update build the same answer, so a client sees one value format
      // from both. A null return makes the client's request fail with DMLERR_NOTPROCESSED.
      case XTYP_ADVREQ: {
        DdeQueryString(s->inst_, hsz2, item, sizeof item, CP_WINANSI);
        if (std::string(item) == "none") return nullptr;
        const std::string value = std::string(item) + "#" + std::to_string(s->pushes_);
        // The size counts the ending zero, so clients can read the data as a C string: "last#0" is
        // 6 characters and 7 bytes.
        return DdeCreateDataHandle(s->inst_, reinterpret_cast<LPBYTE>(const_cast<char*>(value.data())),
                                   static_cast<DWORD>(value.size() + 1), 0, hsz2, fmt, 0);
      }
      default: return nullptr;
    }
  }

  std::string service_;
  std::thread thread_;
  DWORD inst_ = 0;
  DWORD tid_ = 0;
  int pushes_ = 0;
  static thread_local ThreadServer* self_;
};
thread_local ThreadServer* ThreadServer::self_ = nullptr;

// Filled by Client on the test's own thread while it pumps, so it needs no lock.
std::vector<std::string> g_seen;
HDDEDATA CALLBACK Client(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_ADVDATA) {
    char text[64] = {};
    // Reads one byte less than the buffer holds, which leaves the last zero in place as the end of
    // the text.
    DdeGetData(data, reinterpret_cast<LPBYTE>(text), sizeof text - 1, 0);
    g_seen.push_back(text);
    return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(DDE_FACK));
  }
  if (type == XTYP_DISCONNECT) g_seen.push_back("disconnect");
  return nullptr;
}

TEST(DdeConversations, RequestsAdviseLoopsAndEndsReachTheOtherSide) {
  g_seen.clear();
  // The process id keeps test runs going on at the same time from reaching each other's server.
  const std::string service = "DdemlTest" + std::to_string(GetCurrentProcessId());
  auto server = std::make_unique<ThreadServer>(service);
  DWORD inst = 0;
  ASSERT_EQ(DdeInitialize(&inst, Client, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  HSZ hszService = DdeCreateStringHandle(inst, service.c_str(), CP_WINANSI);
  HSZ wrong = DdeCreateStringHandle(inst, "Volumes", CP_WINANSI);
  HSZ topic = DdeCreateStringHandle(inst, "prices", CP_WINANSI);
  HSZ last = DdeCreateStringHandle(inst, "last", CP_WINANSI);
  HSZ none = DdeCreateStringHandle(inst, "none", CP_WINANSI);
  EXPECT_EQ(DdeConnect(inst, hszService, wrong, nullptr), nullptr);  // the server refuses the topic
  EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
  HCONV conv = DdeConnect(inst, hszService, topic, nullptr);
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(server->connects, 1);

  HDDEDATA reply = DdeClientTransaction(nullptr, 0, conv, last, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
  ASSERT_NE(reply, nullptr);
  DWORD size = 0;
  EXPECT_STREQ(reinterpret_cast<const char*>(DdeAccessData(reply, &size)), "last#0");
  EXPECT_EQ(size, 7u);
  DdeFreeDataHandle(reply);
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, none, CF_TEXT, XTYP_REQUEST, 5000, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_NOTPROCESSED));
  // A poke has to carry data; with a null pointer it is refused before the server is asked.
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, last, CF_TEXT, XTYP_POKE, 5000, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_INVALIDPARAMETER));

  ASSERT_NE(DdeClientTransaction(nullptr, 0, conv, last, CF_TEXT, XTYP_ADVSTART, 5000, nullptr), nullptr);
  server->Push();
  ASSERT_TRUE(PumpUntil([] { return !g_seen.empty(); }));
  // One push since the start makes the count 1; the earlier request saw 0.
  EXPECT_EQ(g_seen[0], "last#1");
  ASSERT_NE(DdeClientTransaction(nullptr, 0, conv, last, CF_TEXT, XTYP_ADVSTOP, 5000, nullptr), nullptr);
  EXPECT_EQ(server->advises, 0);

  // The client ends the conversation: the server hears it; then the server ends, and a second
  // conversation hears that.
  EXPECT_TRUE(DdeDisconnect(conv));
  // The handle ended with the first call, so a repeated disconnect fails.
  EXPECT_FALSE(DdeDisconnect(conv));
  EXPECT_TRUE(PumpUntil([&] { return server->disconnects == 1; }));
  HCONV second = DdeConnect(inst, hszService, topic, nullptr);
  ASSERT_NE(second, nullptr);
  // Joins the server's thread, so its side has fully ended before the client looks for the
  // disconnect.
  server.reset();
  // back() has an element to read, because "last#1" was recorded earlier in this test.
  ASSERT_TRUE(PumpUntil([] { return g_seen.back() == "disconnect"; }));
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, second, last, CF_TEXT, XTYP_REQUEST, 5000, nullptr), nullptr);
  for (HSZ h : {hszService, wrong, topic, last, none}) DdeFreeStringHandle(inst, h);
  DdeUninitialize(inst);
}

}  // namespace ddeml_tests
