#pragma once
// The framework's socket class: CAsyncSocket wraps a Winsock handle and turns the socket
// events of WSAAsyncSelect into virtual calls (OnReceive, OnSend, OnConnect, OnAccept,
// OnClose, OnOutOfBandData) on the thread that attached the socket. Each such thread gets
// one hidden message-only window that receives the events; a socket belongs to the thread
// that created (or attached) it and its notifications run there.
//
// A socket object used from another thread than its owner: the plain handle calls (Send,
// Receive, the option and name queries) work, as they do on Windows; the calls that would
// move its notifications (AsyncSelect, Attach of a handle another thread owns, Accept into
// an object another thread owns) fail with WSAEINVAL. Detach on the owner and Attach on the
// other thread hand a socket over. Close works from any thread.
#include "platform/afxwin.h"
#include "platform/winsock.h"

#ifndef PLATFORM_AFX_API
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif

// Messages of the hidden socket window.
#define WM_SOCKET_NOTIFY 0x0373  // wParam the socket, lParam WSAMAKESELECTREPLY(event, error)
#define WM_SOCKET_DEAD 0x0374    // wParam a closed socket whose late notifications are dropped

class PLATFORM_AFX_API CAsyncSocket : public CObject {
  DECLARE_DYNAMIC(CAsyncSocket)
 public:
  CAsyncSocket();
  ~CAsyncSocket() override;  // closes the socket when one is attached
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;

  SOCKET m_hSocket;
  operator SOCKET() const { return m_hSocket; }

  enum { receives = 0, sends = 1, both = 2 };

  // Socket and Bind in one: a socket of the type bound to the port (0 any) and address
  // (NULL any), with the events selected.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM,
              long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
              LPCSTR lpszSocketAddress = nullptr);
  BOOL Socket(int nSocketType = SOCK_STREAM,
              long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
              int nProtocolType = 0, int nAddressFormat = PF_INET);
  // Takes over a handle (made elsewhere, or detached from another object or thread) on the
  // calling thread; lEvent 0 selects nothing.
  BOOL Attach(SOCKET hSocket, long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
  // Gives the handle up without closing it; INVALID_SOCKET when none.
  SOCKET Detach();
  // The object attached to the handle on the calling thread, or NULL.
  static CAsyncSocket* PASCAL FromHandle(SOCKET hSocket);
  static int PASCAL GetLastError();

  BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
  BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
  BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
  BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET);

  // The accepted connection is attached to rConnectedSocket, which must have no handle; it
  // takes over the listening socket's event selection.
  virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr, int* lpSockAddrLen = nullptr);
  BOOL Bind(UINT nSocketPort, LPCSTR lpszSocketAddress = nullptr);
  BOOL Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  virtual void Close();
  // Dotted address or host name. A socket with FD_CONNECT selected answers FALSE with
  // WSAEWOULDBLOCK and reports the result through OnConnect, also when the connection is
  // refused at once (as Windows does); an address that cannot be resolved fails at once
  // with WSAEINVAL.
  BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
  BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  BOOL IOCtl(long lCommand, DWORD* lpArgument);
  BOOL Listen(int nConnectionBacklog = 5);
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  BOOL ShutDown(int nHow = sends);
  BOOL AsyncSelect(long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
  // TLS for the connection (WSAEnableTls): after Create() or Socket(), before Connect().
  // OnConnect then reports the end of the handshake; GetTlsError describes a failure.
  BOOL EnableTls(const platform::ws::TLS_CLIENT_OPTIONS& options) {
    return platform::ws::WSAEnableTls(m_hSocket, &options) == 0 ? TRUE : FALSE;
  }
  int GetTlsError(char* lpszText, int nSize) const { return platform::ws::WSAGetTlsError(m_hSocket, lpszText, nSize); }

  // Notifications, on the owner thread.
  virtual void OnReceive(int nErrorCode);
  virtual void OnSend(int nErrorCode);
  virtual void OnOutOfBandData(int nErrorCode);
  virtual void OnAccept(int nErrorCode);
  virtual void OnConnect(int nErrorCode);
  virtual void OnClose(int nErrorCode);

  // One WM_SOCKET_NOTIFY of the calling thread's socket window.
  static void PASCAL DoCallBack(WPARAM wParam, LPARAM lParam);

 protected:
  virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  long m_lEvent = 0;  // the events selected
};

// Starts Windows Sockets for the process (once); fills *lpwsaData when given.
PLATFORM_AFX_API BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData = nullptr);
