// TLS on a Winsock stream socket (client side): OpenSSL over the socket's descriptor. The
// certificate chain is verified against the caller's trust file only and the name the
// caller expects is checked (DNS name, or an IP address against the IP entries).
#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#define PLATFORM_WINSOCK_IMPL 1
#include "platform/winkernel.h"
#include "platform/winsock.h"
#include "sockets.h"

namespace platform::net {

// State of one TLS connection. It starts undecided and ends up either established or failed; the
// code here never resets either flag. The lock guards the SSL object and the flags, as OpenSSL
// does not allow two threads in one SSL at once. After an early failure in TlsCreate ssl is still
// null, so functions must test failed or established before using it. The code can also be
// WSAEINVAL or WSAENOBUFS.
struct TlsLink {
  std::mutex lock;
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;
  std::string host;
  bool established = false;
  bool failed = false;
  bool closed = false;  // close_notify sent
  bool bio = false;     // the socket's BIO is attached
  int timeoutMs = 10000;
  int code = 0;         // WSA_TLS_* of a failure
  std::string text;     // its description

  ~TlsLink() {
    // SSL_free also releases the attached BIO. That BIO has no destroy callback, so the descriptor
    // stays open for its owner to close.
    if (ssl) SSL_free(ssl);
    if (ctx) SSL_CTX_free(ctx);
  }
};

namespace {

// Takes the newest entry of this thread's error queue and empties the queue; returns an empty
// string if nothing was queued.
std::string OpenSslReason() {
  unsigned long e = ERR_peek_last_error();
  std::string out;
  if (e) {
    const char* r = ERR_reason_error_string(e);
    out = r ? r : "error " + std::to_string(e);
  }
  ERR_clear_error();
  return out;
}

// Set while this thread runs a handshake step: the BIO then never blocks, even on a
// blocking socket, so that the caller's poll keeps the handshake's time limit.
thread_local bool t_handshaking = false;

// The socket BIO: send with MSG_NOSIGNAL, so that writing to a connection the peer has
// reset fails with an error instead of raising SIGPIPE in the program.
int BioWrite(BIO* b, const char* data, int len) {
  // The BIO's data pointer carries the descriptor number itself, not an address.
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(b)));
  BIO_clear_retry_flags(b);
  ssize_t n;
  do {
    n = ::send(fd, data, static_cast<size_t>(len), MSG_NOSIGNAL | (t_handshaking ? MSG_DONTWAIT : 0));
  } while (n < 0 && errno == EINTR);
  // The retry flag makes SSL_get_error answer WANT_WRITE; without it a full send buffer would look
  // like a broken connection.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) BIO_set_retry_write(b);
  return static_cast<int>(n);
}

int BioRead(BIO* b, char* data, int len) {
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(b)));
  BIO_clear_retry_flags(b);
  ssize_t n;
  do {
    // Outside a handshake no flag is passed, so the socket's own blocking mode decides whether
    // this waits.
    n = ::recv(fd, data, static_cast<size_t>(len), t_handshaking ? MSG_DONTWAIT : 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) BIO_set_retry_read(b);
  return static_cast<int>(n);
}

// OpenSSL flushes the BIO during the handshake and needs success for it; nothing is buffered here,
// so there is nothing to do.
long BioCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int BioCreate(BIO* b) {
  // OpenSSL refuses reads and writes on a BIO that is not marked as initialised.
  BIO_set_init(b, 1);
  return 1;
}

// The method table is built once, on first use, and shared by all connections; the static
// initialiser makes that thread-safe.
BIO_METHOD* SocketBioMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "winsock stream");
    BIO_meth_set_write(m, BioWrite);
    BIO_meth_set_read(m, BioRead);
    BIO_meth_set_ctrl(m, BioCtrl);
    BIO_meth_set_create(m, BioCreate);
    return m;
  }();
  return method;
}

// Does not take the lock: callers either hold it already, and std::mutex is not recursive, or own
// a link nobody else can see yet.
void SetFailure(TlsLink& t, int code, std::string text) {
  t.failed = true;
  t.code = code;
  t.text = std::move(text);
}

// Classifies a failed handshake by the verification result, else by the library's reason.
void HandshakeFailed(TlsLink& t, int sslError) {
  // The result stays X509_V_OK if no certificate was checked, for example when the server answers
  // in plain text; such failures go on to the library's reason below.
  long v = SSL_get_verify_result(t.ssl);
  if (v != X509_V_OK) {
    const char* what = X509_verify_cert_error_string(v);
    switch (v) {
      case X509_V_ERR_HOSTNAME_MISMATCH:
      case X509_V_ERR_IP_ADDRESS_MISMATCH:
        SetFailure(t, WSA_TLS_HOST_MISMATCH, "host name mismatch: the certificate is not for '" + t.host + "'");
        break;
      case X509_V_ERR_CERT_HAS_EXPIRED:
      case X509_V_ERR_CERT_NOT_YET_VALID:
        SetFailure(t, WSA_TLS_EXPIRED, std::string("certificate not valid now: ") + what);
        break;
      default:
        SetFailure(t, WSA_TLS_UNTRUSTED, std::string("certificate not trusted: ") + what);
        break;
    }
    ERR_clear_error();
    return;
  }
  std::string reason = OpenSslReason();
  // The queue is empty when the peer just drops the connection, so the SSL error has to supply the
  // wording.
  if (reason.empty())
    reason = sslError == SSL_ERROR_SYSCALL || sslError == SSL_ERROR_ZERO_RETURN
                 ? "the connection closed during the handshake"
                 : "handshake failed";
  SetFailure(t, WSA_TLS_FAILED, "TLS handshake failed: " + reason);
}

}  // namespace

// Steady time does not jump when the wall clock is set; only differences between two values mean
// anything.
long long SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int TlsTimeoutMs(TlsLink& t) { return t.timeoutMs; }

void TlsTimedOut(TlsLink& t) {
  std::lock_guard<std::mutex> g(t.lock);
  // The handshake may have been decided just before the caller's time ran out; the first outcome
  // then stands.
  if (t.established || t.failed) return;
  SetFailure(t, WSA_TLS_FAILED,
             "TLS handshake timed out after " + std::to_string(t.timeoutMs) + " ms (does the server speak TLS?)");
}

// Never returns null. On failure the returned link is marked failed and *error is nonzero; on
// success *error is 0 and no network traffic has happened yet.
std::shared_ptr<TlsLink> TlsCreate(const char* host, const char* trustFile, int timeoutMs, int* error,
                                   std::string* text) {
  // A link that cannot be used is kept in its failed state, so that a caller who ignores
  // the error never gets a plain connection instead.
  auto t = std::make_shared<TlsLink>();
  auto fail = [&](int code, std::string why) {
    ERR_clear_error();
    SetFailure(*t, code, why);
    *error = code;
    *text = std::move(why);
    return t;
  };
  t->host = host ? host : "";
  // Zero or a negative value keeps the default of 10000 ms.
  if (timeoutMs > 0) t->timeoutMs = timeoutMs;
  if (!host || !*host) return fail(WSAEINVAL, "TLS needs the host name the certificate must carry");
  if (!trustFile || !*trustFile) return fail(WSAEINVAL, "TLS needs a trust file");
  t->ctx = SSL_CTX_new(TLS_client_method());
  if (!t->ctx) return fail(WSAENOBUFS, "TLS context could not be made");
  SSL_CTX_set_min_proto_version(t->ctx, TLS1_2_VERSION);
  SSL_CTX_set_verify(t->ctx, SSL_VERIFY_PEER, nullptr);
  // Partial writes let TlsSend return a short count, as send may. The moving buffer mode lets a
  // caller repeat a blocked send from another address, provided the bytes are the same.
  SSL_CTX_set_mode(t->ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
#ifdef SSL_OP_IGNORE_UNEXPECTED_EOF
  SSL_CTX_set_options(t->ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
#endif
  // Only this file fills the store; the system's default certificates are never loaded. The object
  // count also rejects a file that loads but adds nothing.
  if (SSL_CTX_load_verify_locations(t->ctx, trustFile, nullptr) != 1 ||
      sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(t->ctx))) == 0)
    return fail(WSAEINVAL, std::string("trust file holds no certificate: ") + trustFile);
  t->ssl = SSL_new(t->ctx);
  if (!t->ssl) return fail(WSAENOBUFS, "TLS session could not be made");
  unsigned char addr[16];
  bool numeric = ::inet_pton(AF_INET, host, addr) == 1 || ::inet_pton(AF_INET6, host, addr) == 1;
  X509_VERIFY_PARAM* param = SSL_get0_param(t->ssl);
  // Accepts a wildcard for a whole label, such as "*.example.com", but not for part of one, such
  // as "www*.example.com".
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  bool ok = numeric ? X509_VERIFY_PARAM_set1_ip_asc(param, host) == 1
                    : SSL_set1_host(t->ssl, host) == 1 && SSL_set_tlsext_host_name(t->ssl, host) == 1;
  if (!ok) return fail(WSAEINVAL, std::string("bad host name for TLS: ") + host);
  // SSL_do_handshake needs to know its role beforehand.
  SSL_set_connect_state(t->ssl);
  *error = 0;
  text->clear();
  return t;
}

// Runs one step without waiting. On WantRead or WantWrite the caller waits for the descriptor in
// that direction and calls again; Done and Failed are final, and repeated calls return the same
// answer.
TlsStep TlsHandshake(TlsLink& t, int fd) {
  std::lock_guard<std::mutex> g(t.lock);
  if (t.established) return TlsStep::Done;
  if (t.failed) return TlsStep::Failed;
  if (!t.bio) {
    BIO* b = BIO_new(SocketBioMethod());
    if (!b) {
      SetFailure(t, WSAENOBUFS, "TLS socket BIO could not be made");
      return TlsStep::Failed;
    }
    BIO_set_data(b, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    // One BIO serves both directions, and the SSL object takes over its single reference.
    SSL_set_bio(t.ssl, b, b);
    t.bio = true;
  }
  // SSL_get_error also looks at this thread's error queue, so a leftover entry from another call
  // could turn a harmless retry into a failure.
  ERR_clear_error();
  t_handshaking = true;
  int rc = SSL_do_handshake(t.ssl);
  t_handshaking = false;
  if (rc == 1) {
    t.established = true;
    return TlsStep::Done;
  }
  int e = SSL_get_error(t.ssl, rc);
  if (e == SSL_ERROR_WANT_READ) return TlsStep::WantRead;
  if (e == SSL_ERROR_WANT_WRITE) return TlsStep::WantWrite;
  if (e == SSL_ERROR_SYSCALL && (errno == EINTR)) return TlsStep::WantRead;
  HandshakeFailed(t, e);
  return TlsStep::Failed;
}

int TlsFailureCode(TlsLink& t) {
  std::lock_guard<std::mutex> g(t.lock);
  return t.failed ? t.code : 0;
}

int TlsSend(TlsLink& t, const char* buf, int len, int* error) {
  std::lock_guard<std::mutex> g(t.lock);
  // The failure test comes first because ssl may be null on a failed link; it also keeps data from
  // ever going out unencrypted.
  if (t.failed) {
    *error = t.code;
    return -1;
  }
  if (t.closed) {
    *error = WSAESHUTDOWN;
    return -1;
  }
  if (len == 0) return 0;
  ERR_clear_error();
  int n = SSL_write(t.ssl, buf, len);
  if (n > 0) return n;
  int e = SSL_get_error(t.ssl, n);
  // TLS may need to read before it can write, so both directions mean "try again" to the caller.
  if (e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) {
    *error = WSAEWOULDBLOCK;
  } else if (e == SSL_ERROR_SYSCALL && errno) {
    *error = WsaErrorFromErrno(errno);
  } else {
    ERR_clear_error();
    *error = WSAECONNRESET;
  }
  return -1;
}

// Returns the byte count, 0 at the end of the stream or for a zero length, and -1 with *error set.
// *more tells that decrypted bytes are still waiting: after 1 byte of a 13-byte record 12 remain,
// although the descriptor may look idle. After a peek it counts the peeked bytes too.
int TlsRecv(TlsLink& t, char* buf, int len, bool peek, int* error, bool* more) {
  std::lock_guard<std::mutex> g(t.lock);
  *more = false;
  if (t.failed) {
    *error = t.code;
    return -1;
  }
  if (len == 0) return 0;
  ERR_clear_error();
  int n = peek ? SSL_peek(t.ssl, buf, len) : SSL_read(t.ssl, buf, len);
  if (n > 0) {
    *more = SSL_pending(t.ssl) > 0;
    return n;
  }
  int e = SSL_get_error(t.ssl, n);
  if (e == SSL_ERROR_ZERO_RETURN) return 0;
  if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
    *error = WSAEWOULDBLOCK;
    return -1;
  }
  if (e == SSL_ERROR_SYSCALL && errno == 0) {
    ERR_clear_error();
    return 0;  // end of stream without close_notify: as a plain close
  }
  if (e == SSL_ERROR_SYSCALL) {
    *error = WsaErrorFromErrno(errno);
    return -1;
  }
  ERR_clear_error();
  *error = WSAECONNRESET;
  return -1;
}

bool TlsEstablished(TlsLink& t) {
  std::lock_guard<std::mutex> g(t.lock);
  return t.established;
}

// Readiness checks need this beside polling, since bytes already decrypted no longer show on the
// descriptor. Testing established first also keeps a null ssl away from SSL_pending.
bool TlsPending(TlsLink& t) {
  std::lock_guard<std::mutex> g(t.lock);
  return t.established && SSL_pending(t.ssl) > 0;
}

void TlsShutdown(TlsLink& t) {
  // A blocking read of another thread holds the lock: close without close_notify then.
  std::unique_lock<std::mutex> g(t.lock, std::try_to_lock);
  if (!g.owns_lock() || !t.established || t.closed) return;
  // Marks the sending side as finished, so that later TlsSend calls report WSAESHUTDOWN; TlsRecv
  // does not look at this flag.
  t.closed = true;
  SSL_shutdown(t.ssl);  // close_notify, best effort (never waits for the answer)
  ERR_clear_error();
}

int TlsErrorText(TlsLink& t, char* text, int size) {
  std::lock_guard<std::mutex> g(t.lock);
  if (text && size > 0) {
    // Cuts the text to leave room for the terminator: with size 8 and "TLS handshake failed", 7
    // bytes are copied and text[7] becomes 0.
    size_t n = t.text.size() < size_t(size - 1) ? t.text.size() : size_t(size - 1);
    std::memcpy(text, t.text.data(), n);
    text[n] = 0;
  }
  return t.failed ? t.code : 0;
}

}  // namespace platform::net
