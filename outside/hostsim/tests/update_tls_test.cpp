// The platform's TLS client against the update server's own certificate, as the launcher
// connects: the certificate made at start is the trust file, 127.0.0.1 the checked name.
#include <gtest/gtest.h>

#include <string>

#include "hostsim_fixture.h"
#include "platform/winsock.h"
#include "update_protocol.h"

namespace hostsim {
namespace {

TEST(UpdateTlsTest, PlatformClientTrustsTheServersCertificateOnlyForItsNames) {
  WSADATA d;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &d));
  HostSimProcess server;
  ASSERT_TRUE(server.Start()) << server.error();
  struct Case {
    const char* host;
    int port;
    int error;  // of connect
  } cases[] = {
      {"127.0.0.1", server.updateTlsPort(), 0},
      {"localhost", server.updateTlsPort(), 0},
      {"update.example", server.updateTlsPort(), WSA_TLS_HOST_MISMATCH},
      {"127.0.0.1", server.updatePort(), WSA_TLS_FAILED},  // the plain port speaks no TLS
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    // A short handshake limit: the plain port waits for a greeting and never answers TLS.
    TLS_CLIENT_OPTIONS o{sizeof o, c.host, server.trustFile().c_str(), 0, 500};
    ASSERT_EQ(0, WSAEnableTls(s, &o));
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(u_short(c.port));
    int rc = connect(s, (SOCKADDR*)&a, sizeof a);
    if (c.error) {
      EXPECT_EQ(SOCKET_ERROR, rc);
      EXPECT_EQ(c.error, WSAGetLastError());
    } else {
      ASSERT_EQ(0, rc) << WSAGetLastError();
      std::string hello = upd::EncodeFrame(upd::GreetingBody());
      ASSERT_EQ(int(hello.size()), send(s, hello.data(), int(hello.size()), 0));
      std::string got;
      char buf[64];
      while (got.size() < hello.size()) {
        int n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
      }
      EXPECT_EQ(hello, got);  // the greeting answered
    }
    closesocket(s);
  }
  WSACleanup();
}

}  // namespace
}  // namespace hostsim
