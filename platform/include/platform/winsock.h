#pragma once
// Windows Sockets on POSIX sockets: the Winsock 2 calls the system uses, Windows' WSAE
// error codes, Windows' option numbers and records, and WSAAsyncSelect, which delivers
// socket events as window messages through one poller thread.
//
// The records and functions live in platform::ws so that they never clash with the C
// library's socket names; the header brings them into the global namespace. SOCKET
// values are the descriptors themselves and fit in 32 bits.
#include <sys/select.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/wintypes.h"
#include "platform/winuser.h"

#define PLATFORM_NET_API PLATFORM_EXPORT

namespace platform::ws {

typedef UINT_PTR SOCKET;
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef ULONG u_long;  // 32-bit, as on Windows

constexpr SOCKET kInvalidSocket = ~SOCKET(0);
constexpr int kFdSetSize = 64;

struct fd_set {
  u_int fd_count;
  SOCKET fd_array[kFdSetSize];
};

struct timeval {
  LONG tv_sec;
  LONG tv_usec;
};

struct in_addr {
  union {
    union {
      struct {
        u_char s_b1, s_b2, s_b3, s_b4;
      } S_un_b;
      struct {
        u_short s_w1, s_w2;
      } S_un_w;
      u_long S_addr;
    } S_un;
    u_long s_addr;
  };
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;
  struct in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16);

struct in6_addr {
  union {
    u_char Byte[16];
    u_short Word[8];
  } u;
};

struct sockaddr_in6 {
  short sin6_family;
  u_short sin6_port;
  u_long sin6_flowinfo;
  struct in6_addr sin6_addr;
  u_long sin6_scope_id;
};
static_assert(sizeof(sockaddr_in6) == 28);

struct sockaddr_storage {
  short ss_family;
  char ss_pad1[6];
  long long ss_align;
  char ss_pad2[112];
};

struct linger {
  u_short l_onoff;
  u_short l_linger;
};

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;
};

struct servent {
  char* s_name;
  char** s_aliases;
  char* s_proto;
  short s_port;
};

struct addrinfo {
  int ai_flags;
  int ai_family;
  int ai_socktype;
  int ai_protocol;
  size_t ai_addrlen;
  char* ai_canonname;
  struct sockaddr* ai_addr;
  struct addrinfo* ai_next;
};

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};

// Option levels and names with their Windows numbers.
constexpr int kSolSocket = 0xffff;
constexpr int kSoDebug = 0x0001;
constexpr int kSoAcceptConn = 0x0002;
constexpr int kSoReuseAddr = 0x0004;
constexpr int kSoKeepAlive = 0x0008;
constexpr int kSoDontRoute = 0x0010;
constexpr int kSoBroadcast = 0x0020;
constexpr int kSoLinger = 0x0080;
constexpr int kSoOobInline = 0x0100;
constexpr int kSoDontLinger = ~0x0080;
constexpr int kSoExclusiveAddrUse = ~0x0004;
constexpr int kSoSndBuf = 0x1001;
constexpr int kSoRcvBuf = 0x1002;
constexpr int kSoSndLowat = 0x1003;
constexpr int kSoRcvLowat = 0x1004;
constexpr int kSoSndTimeo = 0x1005;
constexpr int kSoRcvTimeo = 0x1006;
constexpr int kSoError = 0x1007;
constexpr int kSoType = 0x1008;
constexpr int kIpProtoIp = 0;
constexpr int kIpProtoTcp = 6;
constexpr int kIpProtoUdp = 17;
constexpr int kTcpNoDelay = 0x0001;
constexpr int kAfInet = 2;
constexpr int kAfInet6 = 23;
constexpr int kAfUnspec = 0;
constexpr int kMsgOob = 0x1;
constexpr int kMsgPeek = 0x2;
constexpr int kMsgDontRoute = 0x4;
constexpr int kMsgWaitAll = 0x8;
constexpr long kFionRead = 0x4004667F;
constexpr long kFionBio = static_cast<long>(0x8004667EL);
constexpr long kSiocAtMark = 0x40047307;

// Functions. Errors are reported through WSAGetLastError (the thread's last error).
PLATFORM_NET_API int WSAStartup(WORD versionRequested, WSAData* data);
PLATFORM_NET_API int WSACleanup();
PLATFORM_NET_API int WSAGetLastError();
PLATFORM_NET_API void WSASetLastError(int error);

PLATFORM_NET_API SOCKET socket(int af, int type, int protocol);
PLATFORM_NET_API int closesocket(SOCKET s);
PLATFORM_NET_API int bind(SOCKET s, const struct sockaddr* name, int nameLen);
PLATFORM_NET_API int listen(SOCKET s, int backlog);
PLATFORM_NET_API SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrLen);
PLATFORM_NET_API int connect(SOCKET s, const struct sockaddr* name, int nameLen);
PLATFORM_NET_API int send(SOCKET s, const char* buf, int len, int flags);
PLATFORM_NET_API int recv(SOCKET s, char* buf, int len, int flags);
PLATFORM_NET_API int sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int toLen);
PLATFORM_NET_API int recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromLen);
PLATFORM_NET_API int shutdown(SOCKET s, int how);
PLATFORM_NET_API int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
                            const struct timeval* timeout);
PLATFORM_NET_API int __WSAFDIsSet(SOCKET s, fd_set* set);
PLATFORM_NET_API int ioctlsocket(SOCKET s, long cmd, u_long* argp);
PLATFORM_NET_API int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
PLATFORM_NET_API int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
PLATFORM_NET_API int getpeername(SOCKET s, struct sockaddr* name, int* nameLen);
PLATFORM_NET_API int getsockname(SOCKET s, struct sockaddr* name, int* nameLen);

// Names. gethostbyname and inet_ntoa return storage of the calling thread, valid until
// its next call of the same function.
PLATFORM_NET_API int gethostname(char* name, int nameLen);
PLATFORM_NET_API struct hostent* gethostbyname(const char* name);
PLATFORM_NET_API int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                                 struct addrinfo** result);
PLATFORM_NET_API void freeaddrinfo(struct addrinfo* info);
PLATFORM_NET_API u_long inet_addr(const char* text);
PLATFORM_NET_API char* inet_ntoa(struct in_addr in);
PLATFORM_NET_API int inet_pton(int family, const char* text, void* out);
PLATFORM_NET_API const char* inet_ntop(int family, const void* addr, char* out, size_t size);

// The C library defines these as macros when optimising.
#undef htonl
#undef htons
#undef ntohl
#undef ntohs
PLATFORM_NET_API u_long htonl(u_long v);
PLATFORM_NET_API u_short htons(u_short v);
PLATFORM_NET_API u_long ntohl(u_long v);
PLATFORM_NET_API u_short ntohs(u_short v);

// Socket events as window messages: lParam = WSAMAKESELECTREPLY(event, error), wParam the
// socket. FD_READ is re-armed by recv, FD_ACCEPT by accept, FD_WRITE by a send that
// failed with WSAEWOULDBLOCK; FD_CONNECT and FD_CLOSE come once. Makes the socket
// non-blocking; wMsg 0 and events 0 cancel.
PLATFORM_NET_API int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT wMsg, LONG events);

// TLS for a client stream socket: call after socket() and before connect(). The server's
// certificate chain must lead to a certificate of the trust file (a PEM file; the system's
// store is never used) and the certificate must carry pszHostName (a DNS name, or a dotted
// IPv4 / IPv6 address matched against its IP entries). connect() on a blocking socket
// returns after the handshake; with WSAAsyncSelect, FD_CONNECT comes once the handshake is
// over, with 0 or the WSA_TLS_* code, and the socket then behaves as a plain one (send
// and recv carry plain bytes; after WSAEWOULDBLOCK from send, send the same bytes again).
// select() reports a TLS socket readable while decrypted bytes wait; FIONREAD counts the
// descriptor's (encrypted) bytes; MSG_OOB and MSG_WAITALL are refused (WSAEOPNOTSUPP).
// Options that cannot be used fail with WSAEINVAL and leave the socket unable to connect
// in plain. A handshake that does not end in time (a server that speaks no TLS and waits)
// fails with WSA_TLS_FAILED.
struct TLS_CLIENT_OPTIONS {
  DWORD cbSize;                // sizeof(TLS_CLIENT_OPTIONS)
  LPCSTR pszHostName;          // the name the certificate must carry
  LPCSTR pszTrustFile;         // PEM file of the trusted certificates
  DWORD dwFlags;               // 0
  DWORD dwHandshakeTimeoutMs;  // from the end of the TCP connect; 0: 10 000
};
PLATFORM_NET_API int WSAEnableTls(SOCKET s, const TLS_CLIENT_OPTIONS* options);
// The socket's TLS failure (a WSA_TLS_* code or WSAEINVAL for bad options; 0 none) with a
// one-line English description in text (may be NULL).
PLATFORM_NET_API int WSAGetTlsError(SOCKET s, char* text, int size);

}  // namespace platform::ws

#ifndef PLATFORM_WINSOCK_IMPL
using namespace platform::ws;

// The C library's headers (included above, so they are not read again) declare BSD
// names of other widths; Windows code means these.
#define u_char ::platform::ws::u_char
#define u_short ::platform::ws::u_short
#define u_int ::platform::ws::u_int
#define u_long ::platform::ws::u_long
#define fd_set ::platform::ws::fd_set
#define timeval ::platform::ws::timeval
#define gethostname ::platform::ws::gethostname
#define select ::platform::ws::select
#undef FD_SETSIZE
#undef FD_CLR
#undef FD_SET
#undef FD_ZERO
#undef FD_ISSET

typedef platform::ws::SOCKET SOCKET;
typedef struct platform::ws::sockaddr SOCKADDR, *PSOCKADDR, *LPSOCKADDR;
typedef struct platform::ws::sockaddr_in SOCKADDR_IN, *PSOCKADDR_IN, *LPSOCKADDR_IN;
typedef struct platform::ws::sockaddr_in6 SOCKADDR_IN6, *PSOCKADDR_IN6, *LPSOCKADDR_IN6;
typedef struct platform::ws::sockaddr_storage SOCKADDR_STORAGE;
typedef struct platform::ws::in_addr IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
typedef struct platform::ws::hostent HOSTENT, *PHOSTENT, *LPHOSTENT;
typedef struct platform::ws::linger LINGER, *PLINGER, *LPLINGER;
typedef struct timeval TIMEVAL, *PTIMEVAL, *LPTIMEVAL;
typedef fd_set FD_SET, *PFD_SET, *LPFD_SET;
typedef struct platform::ws::addrinfo ADDRINFOA, *PADDRINFOA;
typedef platform::ws::WSAData WSADATA, *LPWSADATA;

#define INVALID_SOCKET (platform::ws::kInvalidSocket)
#define SOCKET_ERROR (-1)
#define FD_SETSIZE 64

#define FD_CLR(fd, set)                                                     \
  do {                                                                      \
    fd_set* s_ = (set);                                       \
    for (u_int i_ = 0; i_ < s_->fd_count; ++i_) {                           \
      if (s_->fd_array[i_] == (SOCKET)(fd)) {                               \
        for (; i_ + 1 < s_->fd_count; ++i_) s_->fd_array[i_] = s_->fd_array[i_ + 1]; \
        --s_->fd_count;                                                     \
        break;                                                              \
      }                                                                     \
    }                                                                       \
  } while (0)
#define FD_SET(fd, set)                                                       \
  do {                                                                        \
    fd_set* s_ = (set);                                         \
    u_int i_ = 0;                                                             \
    while (i_ < s_->fd_count && s_->fd_array[i_] != (SOCKET)(fd)) ++i_;       \
    if (i_ == s_->fd_count && s_->fd_count < FD_SETSIZE) s_->fd_array[s_->fd_count++] = (SOCKET)(fd); \
  } while (0)
#define FD_ZERO(set) (((fd_set*)(set))->fd_count = 0)
#define FD_ISSET(fd, set) ::platform::ws::__WSAFDIsSet((SOCKET)(fd), (fd_set*)(set))

#define AF_UNSPEC 0
#define AF_INET 2
#define AF_INET6 23
#define PF_INET AF_INET
#define PF_INET6 AF_INET6
#define PF_UNSPEC AF_UNSPEC
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3
#define IPPROTO_IP 0
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17
#define INADDR_ANY ((u_long)0x00000000)
#define INADDR_LOOPBACK 0x7f000001
#define INADDR_BROADCAST ((u_long)0xffffffff)
#define INADDR_NONE 0xffffffff
#define SOMAXCONN 0x7fffffff
#define h_addr h_addr_list[0]

#define SOL_SOCKET 0xffff
#define SO_DEBUG 0x0001
#define SO_ACCEPTCONN 0x0002
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_DONTROUTE 0x0010
#define SO_BROADCAST 0x0020
#define SO_LINGER 0x0080
#define SO_OOBINLINE 0x0100
#define SO_DONTLINGER ((int)(~SO_LINGER))
#define SO_EXCLUSIVEADDRUSE ((int)(~SO_REUSEADDR))
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_SNDLOWAT 0x1003
#define SO_RCVLOWAT 0x1004
#define SO_SNDTIMEO 0x1005
#define SO_RCVTIMEO 0x1006
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define TCP_NODELAY 0x0001

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
#define MSG_DONTROUTE 0x4
#define MSG_WAITALL 0x8

#define SD_RECEIVE 0x00
#define SD_SEND 0x01
#define SD_BOTH 0x02

#define FIONREAD 0x4004667F
#define FIONBIO ((long)0x8004667EL)
#define SIOCATMARK 0x40047307

#define AI_PASSIVE 0x00000001
#define AI_CANONNAME 0x00000002
#define AI_NUMERICHOST 0x00000004
#define AI_NUMERICSERV 0x00000008
#define NI_MAXHOST 1025
#define NI_MAXSERV 32
#define INET_ADDRSTRLEN 22
#define INET6_ADDRSTRLEN 65

#endif  // PLATFORM_WINSOCK_IMPL

// Socket events of WSAAsyncSelect.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20
#define FD_ALL_EVENTS 0x3FF
#define WSAMAKESELECTREPLY(event, error) ((LONG)MAKELONG(event, error))
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// Error codes (also SetLastError values).
#define WSABASEERR 10000
#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAEINPROGRESS 10036L
#define WSAEALREADY 10037L
#define WSAENOTSOCK 10038L
#define WSAEDESTADDRREQ 10039L
#define WSAEMSGSIZE 10040L
#define WSAEPROTOTYPE 10041L
#define WSAENOPROTOOPT 10042L
#define WSAEPROTONOSUPPORT 10043L
#define WSAESOCKTNOSUPPORT 10044L
#define WSAEOPNOTSUPP 10045L
#define WSAEPFNOSUPPORT 10046L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAENETRESET 10052L
#define WSAECONNABORTED 10053L
#define WSAECONNRESET 10054L
#define WSAENOBUFS 10055L
#define WSAEISCONN 10056L
#define WSAENOTCONN 10057L
#define WSAESHUTDOWN 10058L
#define WSAETOOMANYREFS 10059L
#define WSAETIMEDOUT 10060L
#define WSAECONNREFUSED 10061L
#define WSAELOOP 10062L
#define WSAENAMETOOLONG 10063L
#define WSAEHOSTDOWN 10064L
#define WSAEHOSTUNREACH 10065L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAEDISCON 10101L
#define WSATYPE_NOT_FOUND 10109L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L
#define WSA_NOT_ENOUGH_MEMORY 8L
// TLS failures (the numbers Windows gives these certificate and channel errors).
#define WSA_TLS_EXPIRED 12037L        // the certificate is not valid at this time
#define WSA_TLS_HOST_MISMATCH 12038L  // the certificate is for another name
#define WSA_TLS_UNTRUSTED 12045L      // the chain does not lead to the trust file
#define WSA_TLS_FAILED 12157L         // any other handshake failure
