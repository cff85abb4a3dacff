// TLS on Winsock sockets against a small OpenSSL server on loopback, with certificates
// made by the test.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winsock.h"
#include "platform/wintime.h"
#include "platform/winuser.h"

namespace {

// A self-signed certificate for the names in san ("DNS:localhost,IP:127.0.0.1").
struct Identity {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  explicit Identity(const char* san) {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 30);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("test server"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    X509_sign(cert, key, EVP_sha256());
  }
  ~Identity() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  void WritePem(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, f);
    PEM_write_X509(f, cert);
    std::fclose(f);
  }
};

// One connection on a loopback port (blocking Winsock calls; the descriptor goes to
// OpenSSL as it is); the script runs on the accepted TLS session, or, without an
// identity, the server answers with plain text and closes.
class TestServer {
 public:
  using Script = std::function<void(SSL*)>;
  TestServer(const Identity* id, Script script, bool silent = false)
      : id_(id), script_(std::move(script)), silent_(silent) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, (SOCKADDR*)&a, sizeof a);
    listen(fd_, 4);
    int len = sizeof a;
    getsockname(fd_, (SOCKADDR*)&a, &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestServer() {
    shutdown(fd_, SD_BOTH);  // ends a waiting accept
    SOCKET c = conn_.load();
    if (c != INVALID_SOCKET) shutdown(c, SD_BOTH);  // and a script waiting for a failed test's client
    thread_.join();
    closesocket(fd_);
  }
  u_short port() const { return port_; }
  bool handshakeFailed() const { return handshakeFailed_; }

 private:
  void Serve() {
    // OpenSSL writes here with write(2): a client gone early must not end the test program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    SOCKET c = accept(fd_, nullptr, nullptr);
    if (c == INVALID_SOCKET) return;
    conn_ = c;
    if (!id_) {
      const char text[] = "plain text, no TLS here\r\n";
      if (!silent_) send(c, text, sizeof text - 1, 0);
      char buf[256];
      while (recv(c, buf, sizeof buf, 0) > 0) {
      }
      conn_ = INVALID_SOCKET;
      closesocket(c);
      return;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, id_->cert);
    SSL_CTX_use_PrivateKey(ctx, id_->key);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, int(c));
    if (SSL_accept(ssl) == 1) {
      script_(ssl);
      SSL_shutdown(ssl);
    } else {
      handshakeFailed_ = true;
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ERR_clear_error();
    conn_ = INVALID_SOCKET;
    closesocket(c);
  }
  const Identity* id_;
  Script script_;
  bool silent_;
  SOCKET fd_ = INVALID_SOCKET;
  std::atomic<SOCKET> conn_{INVALID_SOCKET};
  u_short port_ = 0;
  std::atomic<bool> handshakeFailed_{false};
  std::thread thread_;
};

constexpr UINT kSockMsg = WM_USER + 91;

struct Event {
  WORD event;
  WORD error;
};
std::vector<Event>* g_events = nullptr;
std::function<void(const Event&)>* g_onEvent = nullptr;

LRESULT CALLBACK SockProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kSockMsg) {
    Event e{WORD(WSAGETSELECTEVENT(lParam)), WORD(WSAGETSELECTERROR(lParam))};
    if (g_events) g_events->push_back(e);
    if (g_onEvent && *g_onEvent) (*g_onEvent)(e);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    good_ = new Identity("DNS:localhost,IP:127.0.0.1");
    stranger_ = new Identity("DNS:localhost,IP:127.0.0.1");
  }
  static void TearDownTestSuite() {
    delete good_;
    delete stranger_;
  }
  void SetUp() override {
    WSADATA d;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &d));
    char tmpl[] = "/tmp/tlstestXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    trust_ = dir_ + "/trust.pem";
    good_->WritePem(trust_);
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = SockProc;
      wc.lpszClassName = "TlsTestWnd";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, "TlsTestWnd", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_events = &events_;
    g_onEvent = &onEvent_;
  }
  void TearDown() override {
    if (s_ != INVALID_SOCKET) closesocket(s_);
    DestroyWindow(hwnd_);
    g_events = nullptr;
    g_onEvent = nullptr;
    std::filesystem::remove_all(dir_);
    WSACleanup();
  }
  TLS_CLIENT_OPTIONS Options(const char* host, const std::string& trust, DWORD timeoutMs = 0) {
    trustHeld_ = trust;
    return TLS_CLIENT_OPTIONS{sizeof(TLS_CLIENT_OPTIONS), host, trustHeld_.c_str(), 0, timeoutMs};
  }
  SOCKADDR_IN Loopback(u_short port) {
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }
  bool PumpUntil(const std::function<bool()>& pred, DWORD limitMs = 5000) {
    ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      if (pred()) return true;
      ULONGLONG now = GetTickCount64();
      if (now >= end) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now < 20 ? end - now : 20), QS_ALLINPUT);
    }
  }
  const Event* Find(WORD event) {
    for (const Event& e : events_)
      if (e.event == event) return &e;
    return nullptr;
  }
  int Count(WORD event) {
    int n = 0;
    for (const Event& e : events_) n += e.event == event;
    return n;
  }

  static Identity* good_;
  static Identity* stranger_;
  std::string dir_, trust_, trustHeld_;
  HWND hwnd_ = nullptr;
  SOCKET s_ = INVALID_SOCKET;
  std::vector<Event> events_;
  std::function<void(const Event&)> onEvent_;
};
Identity* TlsTest::good_ = nullptr;
Identity* TlsTest::stranger_ = nullptr;

// Reads n bytes from the TLS session and writes them back upper-cased.
void EchoUpper(SSL* ssl, int n) {
  std::string got;
  char buf[256];
  while (int(got.size()) < n) {
    int k = SSL_read(ssl, buf, sizeof buf);
    if (k <= 0) return;
    got.append(buf, size_t(k));
  }
  for (char& c : got) c = char(toupper(static_cast<unsigned char>(c)));
  SSL_write(ssl, got.data(), int(got.size()));
}

TEST_F(TlsTest, BlockingHandshakeCarriesPlainBytesForNameAndAddress) {
  for (const char* host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    TestServer server(good_, [](SSL* ssl) {
      EchoUpper(ssl, 5);
      char bye[3];
      SSL_read(ssl, bye, 3);  // the descriptor stays quiet until the client says bye
    });
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    TLS_CLIENT_OPTIONS o = Options(host, trust_);
    ASSERT_EQ(0, WSAEnableTls(s_, &o));
    SOCKADDR_IN a = Loopback(server.port());
    ASSERT_EQ(0, connect(s_, (SOCKADDR*)&a, sizeof a)) << WSAGetLastError();
    ASSERT_EQ(5, send(s_, "hello", 5, 0));
    std::string got;
    char buf[16];
    int n = recv(s_, buf, 1, 0);  // one byte of the record: the rest waits decrypted
    ASSERT_EQ(1, n);
    got.append(buf, 1);
    fd_set readable;
    FD_ZERO(&readable);
    SOCKET sock = s_;  // (the FD_SET macro has a local of the member's name)
    FD_SET(sock, &readable);
    timeval none{0, 0};
    EXPECT_EQ(1, select(0, &readable, nullptr, nullptr, &none)) << WSAGetLastError();
    ASSERT_EQ(3, send(s_, "bye", 3, 0));
    while ((n = recv(s_, buf, sizeof buf, 0)) > 0) got.append(buf, size_t(n));
    EXPECT_EQ(0, n);  // the server's close_notify ends the stream as a plain close would
    EXPECT_EQ("HELLO", got);
    EXPECT_EQ(0, WSAGetTlsError(s_, nullptr, 0));
    closesocket(s_);
    s_ = INVALID_SOCKET;
  }
}

// Each refusal arrives with FD_CONNECT, its own code and a text naming the reason; the
// socket never falls back to plain bytes.
TEST_F(TlsTest, RefusedConnectionsReportWhy) {
  struct Case {
    const char* what;
    const Identity* serverId;  // null: a plain server
    const char* host;
    bool strangerTrust;
    int code;
    const char* textPart;
    bool silent = false;  // a plain server that waits for the client to speak first
  } cases[] = {
      {"wrong host name", nullptr, "update.example", false, WSA_TLS_HOST_MISMATCH, "update.example"},
      {"wrong address", nullptr, "127.0.0.2", false, WSA_TLS_HOST_MISMATCH, "127.0.0.2"},
      {"untrusted certificate", nullptr, "localhost", true, WSA_TLS_UNTRUSTED, "not trusted"},
      {"plain server", nullptr, "localhost", false, WSA_TLS_FAILED, "handshake"},
      {"silent plain server", nullptr, "localhost", false, WSA_TLS_FAILED, "timed out", true},
  };
  cases[0].serverId = cases[1].serverId = cases[2].serverId = good_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    std::string trust = trust_;
    if (c.strangerTrust) {
      trust = dir_ + "/stranger.pem";
      stranger_->WritePem(trust);
    }
    bool scriptRan = false;
    TestServer server(c.serverId, [&](SSL*) { scriptRan = true; }, c.silent);
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(0, WSAAsyncSelect(s_, hwnd_, kSockMsg, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE));
    TLS_CLIENT_OPTIONS o = Options(c.host, trust, c.silent ? 200 : 0);
    ASSERT_EQ(0, WSAEnableTls(s_, &o));
    SOCKADDR_IN a = Loopback(server.port());
    int rc = connect(s_, (SOCKADDR*)&a, sizeof a);
    if (rc != 0) {
      ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
    }
    ASSERT_TRUE(PumpUntil([&] { return Find(FD_CONNECT) != nullptr; }));
    EXPECT_EQ(c.code, Find(FD_CONNECT)->error);
    char text[256];
    EXPECT_EQ(c.code, WSAGetTlsError(s_, text, sizeof text));
    EXPECT_NE(std::string::npos, std::string(text).find(c.textPart)) << text;
    char buf[64];
    EXPECT_EQ(SOCKET_ERROR, recv(s_, buf, sizeof buf, 0));
    EXPECT_EQ(c.code, WSAGetLastError());
    EXPECT_EQ(SOCKET_ERROR, send(s_, "x", 1, 0));
    EXPECT_EQ(0, Count(FD_WRITE));
    EXPECT_EQ(0, Count(FD_READ));
    closesocket(s_);
    s_ = INVALID_SOCKET;
    EXPECT_FALSE(scriptRan);
    if (c.strangerTrust) std::remove(trust.c_str());
  }
}

TEST_F(TlsTest, UnusableOptionsAreRefusedAndNeverConnectInPlain) {
  std::string empty = dir_ + "/empty.pem";
  std::FILE* f = std::fopen(empty.c_str(), "w");
  std::fputs("not a certificate\n", f);
  std::fclose(f);
  struct Case {
    const char* host;
    std::string trust;
  } cases[] = {{"localhost", empty}, {"localhost", dir_ + "/missing.pem"}, {"", trust_}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trust);
    TestServer server(good_, [](SSL* ssl) { SSL_write(ssl, "secret", 6); });
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    TLS_CLIENT_OPTIONS o = Options(c.host, c.trust);
    EXPECT_EQ(SOCKET_ERROR, WSAEnableTls(s_, &o));
    EXPECT_EQ(WSAEINVAL, WSAGetLastError());
    char text[256];
    EXPECT_EQ(WSAEINVAL, WSAGetTlsError(s_, text, sizeof text));
    EXPECT_STRNE("", text);
    SOCKADDR_IN a = Loopback(server.port());
    EXPECT_EQ(SOCKET_ERROR, connect(s_, (SOCKADDR*)&a, sizeof a));
    EXPECT_EQ(WSAEINVAL, WSAGetLastError());
    char buf[16];
    EXPECT_EQ(SOCKET_ERROR, recv(s_, buf, sizeof buf, 0));
    closesocket(s_);
    s_ = INVALID_SOCKET;
  }
}

// Writing to a server that reset the connection fails with an error; SIGPIPE (which ends
// a program that does not ignore it) is never raised.
TEST_F(TlsTest, SendingToAResetConnectionFailsWithoutSigpipe) {
  TestServer server(good_, [](SSL* ssl) {
    int fd = SSL_get_fd(ssl);
    LINGER off{1, 0};
    setsockopt(SOCKET(fd), SOL_SOCKET, SO_LINGER, (const char*)&off, sizeof off);
    shutdown(SOCKET(fd), SD_BOTH);
  });
  s_ = socket(AF_INET, SOCK_STREAM, 0);
  TLS_CLIENT_OPTIONS o = Options("localhost", trust_);
  ASSERT_EQ(0, WSAEnableTls(s_, &o));
  SOCKADDR_IN a = Loopback(server.port());
  ASSERT_EQ(0, connect(s_, (SOCKADDR*)&a, sizeof a)) << WSAGetLastError();
  char buf[16];
  recv(s_, buf, sizeof buf, 0);  // the server's end
  std::string block(4096, 'x');
  int rc = 0;
  for (int i = 0; i < 200 && rc != SOCKET_ERROR; ++i) rc = send(s_, block.data(), int(block.size()), 0);
  EXPECT_EQ(SOCKET_ERROR, rc);
  EXPECT_EQ(WSAECONNRESET, WSAGetLastError());
}

// FD_CONNECT after the handshake, then FD_WRITE; FD_READ keeps coming while decrypted
// bytes wait, even when the descriptor has nothing left; FD_CLOSE once the server is gone.
TEST_F(TlsTest, AsyncEventsBehaveAsOnAPlainSocket) {
  const std::string sent = "first record|second record|third";
  TestServer server(good_, [&](SSL* ssl) {
    char buf[8];
    if (SSL_read(ssl, buf, 4) != 4) return;  // "ping"
    SSL_write(ssl, "first record|", 13);
    if (SSL_read(ssl, buf, 4) != 4) return;  // "more": the client read the whole record
    SSL_write(ssl, "second record|", 14);
    SSL_write(ssl, "third", 5);
  });
  s_ = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(0, WSAAsyncSelect(s_, hwnd_, kSockMsg, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE));
  TLS_CLIENT_OPTIONS o = Options("localhost", trust_);
  ASSERT_EQ(0, WSAEnableTls(s_, &o));
  SOCKADDR_IN a = Loopback(server.port());
  int rc = connect(s_, (SOCKADDR*)&a, sizeof a);
  if (rc != 0) {
      ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
    }
  // Before FD_CONNECT the socket takes no data.
  EXPECT_EQ(SOCKET_ERROR, send(s_, "ping", 4, 0));
  EXPECT_EQ(WSAENOTCONN, WSAGetLastError());

  std::string got;
  bool closed = false;
  onEvent_ = [&](const Event& e) {
    if (e.event == FD_READ) {
      char c;
      int n = recv(s_, &c, 1, 0);  // one byte per notice, as a slow reader does
      if (n == 1) got += c;
    }
    if (e.event == FD_CLOSE) closed = true;
  };
  ASSERT_TRUE(PumpUntil([&] { return Find(FD_CONNECT) != nullptr; }));
  EXPECT_EQ(0, Find(FD_CONNECT)->error);
  ASSERT_TRUE(PumpUntil([&] { return Find(FD_WRITE) != nullptr; }));
  EXPECT_EQ(4, send(s_, "ping", 4, 0));
  // The record came in one piece: after its first byte only the TLS buffer holds the rest.
  ASSERT_TRUE(PumpUntil([&] { return got == "first record|"; })) << got;
  EXPECT_EQ(4, send(s_, "more", 4, 0));
  ASSERT_TRUE(PumpUntil([&] { return closed; })) << got;
  // Read what the close left, as Windows programs do in OnClose.
  char buf[64];
  int n;
  while ((n = recv(s_, buf, sizeof buf, 0)) > 0) got.append(buf, size_t(n));
  EXPECT_EQ(sent, got);
  EXPECT_EQ(1, Count(FD_CONNECT));
  EXPECT_EQ(1, Count(FD_CLOSE));
  if (const Event* e = Find(FD_CLOSE)) {
    EXPECT_EQ(0, e->error);
  }
}

}  // namespace
