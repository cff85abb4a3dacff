// The own-server socket: frames out (compressed from 5,120 bytes on), frames in through the
// receive cache, polls, connection events and the network log.
#include <algorithm>
#include <cstring>
#include <new>

#include "commlog.h"
#include "compactor.h"
#include "gateway/commsocket.h"

using namespace gateway;

IMPLEMENT_DYNAMIC(CCommClientSocket, CAsyncSocket)

namespace {

void PutBE(BYTE* p, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<BYTE>(u >> 24);
  p[1] = static_cast<BYTE>(u >> 16);
  p[2] = static_cast<BYTE>(u >> 8);
  p[3] = static_cast<BYTE>(u);
}

// A message sent synchronously to a window of another thread, bounded so that a hung
// receiver cannot stop the connection.
void SendNotifySync(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd || !::IsWindow(hWnd)) return;
  DWORD_PTR result = 0;
  ::SendMessageTimeout(hWnd, nMsg, wParam, lParam, SMTO_NORMAL, 10000, &result);
}

constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

}  // namespace

CCommClientSocket::CCommClientSocket() : CCommClientSocket(nullptr, 0, 0, 0, 0) {}

CCommClientSocket::CCommClientSocket(HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg,
                                     UINT nIOErrorMsg) {
  m_pCache = new BYTE[kReceiveCacheSize];
  m_pFrame = new BYTE[kMaxFrameLength];
  InitFlags(hNotifyWnd, nDataMsg, nSpareMsg, nStatusMsg, nIOErrorMsg);
  Initialize();
}

CCommClientSocket::~CCommClientSocket() {
  if (m_hSocket != INVALID_SOCKET) {
    if (m_nConnected) SetLinger0();
    Close();
  }
  delete[] m_pCache;
  delete[] m_pFrame;
}

void CCommClientSocket::InitFlags(HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg,
                                  UINT nIOErrorMsg) {
  m_hNotifyWnd = hNotifyWnd;
  m_nDataMsg = nDataMsg;
  m_nSpareMsg = nSpareMsg;
  m_nStatusMsg = nStatusMsg;
  m_nIOErrorMsg = nIOErrorMsg;
}

void CCommClientSocket::Initialize() {
  LockState();
  m_nConnected = 0;
  m_nLastSocketError = 0;
  UnlockState();
  m_pNetworkInfo = nullptr;
  m_nPollTick = 0;
  m_nLastPollNo = 0;
  m_nPollsSent = 0;
  m_nCachePos = 0;
  m_nCacheFill = 0;
  m_nLengthRead = 0;
  m_nFrameLen = 0;
  m_nFrameRead = 0;
  m_nLastIOSizeError = 0;
  m_nIOErrorSent = 0;
}

// ---- connecting ----

int CCommClientSocket::Connect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg,
                               UINT nStatusMsg, UINT nIOErrorMsg) {
  InitFlags(hNotifyWnd, nDataMsg, nSpareMsg, nStatusMsg, nIOErrorMsg);
  return Connecting(lpszAddress, nPort);
}

int CCommClientSocket::ReConnect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg,
                                 UINT nStatusMsg, UINT nIOErrorMsg) {
  CloseSocket();
  Initialize();
  m_nReconnecting = 1;
  return Connect(lpszAddress, nPort, hNotifyWnd, nDataMsg, nSpareMsg, nStatusMsg, nIOErrorMsg);
}

int CCommClientSocket::Connecting(LPCSTR lpszAddress, UINT nPort) {
  LockState();
  if (m_hSocket != INVALID_SOCKET) {
    // A connection (or an attempt still going on) is replaced.
    if (m_nConnected) SetLinger0();
    Close();
    m_nConnected = 0;
  }
  m_nCachePos = m_nCacheFill = 0;
  m_nLengthRead = m_nFrameLen = m_nFrameRead = 0;
  if (!Create(0, SOCK_STREAM, kAllEvents)) {
    m_nLastSocketError = CAsyncSocket::GetLastError();
    UnlockState();
    return 0;
  }
  int rcvBuf = 65536;
  SetSockOpt(SO_RCVBUF, &rcvBuf, sizeof rcvBuf);
  BOOL done = CAsyncSocket::Connect(lpszAddress, nPort);
  int error = done ? 0 : CAsyncSocket::GetLastError();
  UnlockState();
  CheckMessageOutFile();
  MessageOutString("Connect attempt");
  // The outcome comes through OnConnect; an address that does not resolve ends here.
  if (!done && error != WSAEWOULDBLOCK) OnConnect(error);
  return 1;
}

void CCommClientSocket::OnConnect(int nErrorCode) { OnConnectProcessing(nErrorCode); }

void CCommClientSocket::OnConnectProcessing(int nErrorCode) {
  CString text;
  text.Format("OnConnect => ErrCode[%d]", nErrorCode);
  MessageOutString(text);
  LockState();
  if (nErrorCode) {
    m_nConnected = 0;
    m_nLastSocketError = nErrorCode;
  } else {
    m_nConnected = 1;
  }
  UnlockState();
  if (!nErrorCode) {
    CheckMessageOutFile();  // the peer is known from here on
    OnConnected();
  }
  const int status = nErrorCode ? 0 : 1;
  if (IsSessionStatusSend(status) == 1 && m_nStatusMsg && m_hNotifyWnd)
    SendNotifySync(m_hNotifyWnd, m_nStatusMsg, static_cast<WPARAM>(status),
                   reinterpret_cast<LPARAM>(m_pNetworkInfo ? m_pNetworkInfo : this));
}

void CCommClientSocket::OnClose(int nErrorCode) {
  CString text;
  text.Format("OnClose => ErrCode[%d]", nErrorCode);
  MessageOutString(text);
  // Frames that arrived before the close are still delivered.
  if (m_nConnected) RecvPacket();
  NetworkClose(nErrorCode);
  // The peer is gone: our end is closed too, instead of staying half-open until the
  // connection is made again.
  LockState();
  if (m_hSocket != INVALID_SOCKET) Close();
  UnlockState();
}

void CCommClientSocket::NetworkClose(int nErrorCode) {
  CString text;
  text.Format("NetWorkClose => ErrCode[%d]", nErrorCode);
  MessageOutString(text);
  LockState();
  const bool wasConnected = m_nConnected == 1;
  m_nConnected = 0;
  UnlockState();
  // Reported once per connection, however many paths see it end.
  if (wasConnected && IsSessionStatusSend(-1) == 1 && m_nStatusMsg && m_hNotifyWnd)
    SendNotifySync(m_hNotifyWnd, m_nStatusMsg, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(m_pNetworkInfo ? m_pNetworkInfo : this));
}

void CCommClientSocket::AbortConnection(int nErrorCode) {
  NetworkClose(nErrorCode);
  LockState();
  if (m_hSocket != INVALID_SOCKET) {
    SetLinger0();
    Close();
  }
  UnlockState();
  m_nCachePos = m_nCacheFill = 0;
  m_nLengthRead = m_nFrameLen = m_nFrameRead = 0;
}

void CCommClientSocket::SetLinger0() {
  LINGER l;
  l.l_onoff = 1;
  l.l_linger = 0;
  SetSockOpt(SO_LINGER, &l, sizeof l);
}

int CCommClientSocket::CloseSocket() {
  LockState();
  if (m_hSocket != INVALID_SOCKET) {
    ShutDown(both);
    if (m_nConnected) SetLinger0();
    m_nConnected = 0;
    Close();
  }
  m_nConnected = 0;
  UnlockState();
  MessageOutString("CCommClientSocket::CloseSocket");
  Initialize();
  return 1;
}

int CCommClientSocket::CloseSocketEx() {
  LockState();
  Close();
  m_nConnected = 0;
  UnlockState();
  return 1;
}

// ---- base behaviour of the virtual operations ----

int CCommClientSocket::SendPacket(NetWorkInOutHeader* pHeader, const BYTE* pBody, int nLen) {
  if (!IsConnectStatus()) return 0;
  return PutData(pHeader, pBody, nLen);
}

int CCommClientSocket::IsSessionStatusSend(int) { return 1; }
void CCommClientSocket::OnOneSecondMessage() {}
int CCommClientSocket::SendSessionStausNotify(int, int) { return 0; }
void CCommClientSocket::SelfAutoReConnect() {}
HWND CCommClientSocket::GetTargetIOSizeErrNotifyWnd() { return m_hNotifyWnd; }

BOOL CCommClientSocket::PostNotify(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (PostMessageBounded(hWnd, nMsg, wParam, lParam)) return TRUE;
  ::InterlockedIncrement(&m_nDroppedNotices);
  CString text;
  text.Format("PostMessage => Msg[%u] wParam[%d] dropped", nMsg, static_cast<int>(wParam));
  MessageOutString(text);
  return FALSE;
}

// ---- sending ----

int CCommClientSocket::PutData(NetWorkInOutHeader* pHeader, const BYTE* pBody, int nLen) {
  if (!pHeader || nLen < 0 || (nLen > 0 && !pBody) || nLen > kMaxExpandedBody) return 0;
  const size_t n = static_cast<size_t>(nLen);
  BYTE* buf = new (std::nothrow) BYTE[2 * n + 92];
  if (!buf) return 0;
  int orgLen = 0;
  if (nLen >= kCompressFrom) {
    pHeader->nFlags |= kFlagCompressed;
    orgLen = nLen;
  }
  pHeader->nOrgBodyLen = orgLen;
  BYTE* h = buf + 4;
  PutBE(h, kFrameKind);
  PutBE(h + 4, 0);
  PutBE(h + 8, orgLen);
  PutBE(h + 12, pHeader->nFlags);
  PutBE(h + 16, pHeader->nRequester);
  PutBE(h + 20, pHeader->nMsgKind);
  memcpy(h + 24, pHeader->szReqTag, sizeof pHeader->szReqTag);
  PutBE(h + 44, pHeader->nTrCode);
  PutBE(h + 48, pHeader->nResult);
  size_t m = n;
  if (orgLen) {
    unsigned int capacity = static_cast<unsigned int>(2 * n + 32);
    if (!DataCompress2(buf + 56, &capacity, pBody, static_cast<unsigned int>(n), COMPACTOR_COMPRESS)) {
      delete[] buf;
      MessageOutString("PutData => Compress Fail");
      return 0;
    }
    m = capacity;
  } else if (n) {
    memcpy(buf + 56, pBody, n);
  }
  const size_t length = 56 + m;
  if (length > static_cast<size_t>(kMaxFrameLength)) {
    // No peer takes it.
    delete[] buf;
    MessageOutString("PutData => Frame Size Error");
    return 0;
  }
  PutBE(buf, static_cast<int>(length));
  PutBE(buf + 4 + 52 + m, static_cast<int>(length));
  int ok = SendAll(buf, static_cast<int>(length + 4), "PutData");
  delete[] buf;
  return ok;
}

int CCommClientSocket::SendAll(const BYTE* pData, int nLen, LPCSTR lpszWhat) {
  int sent = 0;
  ULONGLONG blockedSince = 0;
  while (sent < nLen) {
    if (m_hSocket == INVALID_SOCKET) return 0;
    int r = Send(pData + sent, nLen - sent);
    if (r > 0) {
      sent += r;
      blockedSince = 0;
      continue;
    }
    const int error = CAsyncSocket::GetLastError();
    if (r == SOCKET_ERROR && error == WSAEWOULDBLOCK) {
      const ULONGLONG now = ::GetTickCount64();
      if (!blockedSince) blockedSince = now;
      if (now - blockedSince >= m_dwSendWaitLimit) {
        // The peer stopped reading: the connection is of no use any more.
        CString text;
        text.Format("%s => Send Timeout[%u ms]", lpszWhat, static_cast<unsigned>(m_dwSendWaitLimit));
        MessageOutString(text);
        AbortConnection(WSAETIMEDOUT);
        return 0;
      }
      ::Sleep(50);
      continue;
    }
    if (error == WSAECONNABORTED || error == WSAECONNRESET || error == WSAETIMEDOUT) {
      NetworkClose(error);
      CString text;
      text.Format("%s => ErrCode[%d]", lpszWhat, error);
      MessageOutString(text);
    }
    return 0;
  }
  return 1;
}

int CCommClientSocket::SendPollPacket() {
  const int number = m_nLastPollNo + m_nPollsSent;
  // Counted before it goes out, so the count never lags a poll already on the wire.
  ++m_nPollsSent;
  BYTE poll[kPollFrameSize];
  PutBE(poll, kPollLength);
  PutBE(poll + 4, kFrameKind);
  PutBE(poll + 8, number);
  PutBE(poll + 12, kPollLength);
  int ok = m_hSocket != INVALID_SOCKET ? SendAll(poll, kPollFrameSize, "SendPollPacket") : 0;
  CString text;
  text.Format("PollSend=>%d[ErrCode:%d]", number, ok ? 0 : CAsyncSocket::GetLastError());
  MessageOutString(text);
  return ok;
}

int CCommClientSocket::CheckPollTimer(int nSeconds) {
  if (nSeconds > 1) m_nPollTick += nSeconds - 1;
  m_nPollTick += 1;
  if (m_nPollTick < 5) return 0;
  m_nPollTick = 0;
  return 1;
}

// ---- receiving ----

void CCommClientSocket::OnReceive(int) { RecvPacket(); }

int CCommClientSocket::ForceRecvPacket() {
  if (!IsConnectStatus()) return 0;
  RecvPacket();
  OnOneSecondMessage();
  return 1;
}

void CCommClientSocket::RecvPacket() {
  if (m_bInReceive) return;  // a receiver that pumps messages does not read twice
  m_bInReceive = TRUE;
  for (;;) {
    if (m_hSocket == INVALID_SOCKET || !m_nConnected) break;
    if (m_nCachePos >= m_nCacheFill) {
      int n = Receive(m_pCache, kReceiveCacheSize);
      if (n == 0) MessageOutString("ReadReceiveData => ReceiveSize == 0");
      if (n <= 0) break;
      m_nCachePos = 0;
      m_nCacheFill = n;
    }
    bool goOn = true;
    while (goOn && m_nCachePos < m_nCacheFill) {
      if (m_nLengthRead < 4) {
        m_lengthBytes[m_nLengthRead++] = m_pCache[m_nCachePos++];
        if (m_nLengthRead < 4) continue;
        const int length = ConvLong(m_lengthBytes);
        if (length <= 0 || length > kMaxFrameLength) {
          CString text;
          text.Format("ReadReceiveData => Frame Size Error[%d]", length);
          FramingError(length <= 0 ? kIoErrorBadLength : kIoErrorTooLarge, text);
          goOn = false;
          break;
        }
        m_nFrameLen = length;
        m_nFrameRead = 0;
        continue;
      }
      const int take = std::min(m_nFrameLen - m_nFrameRead, m_nCacheFill - m_nCachePos);
      memcpy(m_pFrame + m_nFrameRead, m_pCache + m_nCachePos, static_cast<size_t>(take));
      m_nFrameRead += take;
      m_nCachePos += take;
      if (m_nFrameRead == m_nFrameLen) {
        const int length = m_nFrameLen;
        m_nLengthRead = 0;
        m_nFrameLen = 0;
        m_nFrameRead = 0;
        RcvDataManage(m_pFrame, length);
        // The receiver may have closed or replaced the connection.
        if (m_hSocket == INVALID_SOCKET || !m_nConnected) goOn = false;
      }
    }
    if (!goOn) break;
  }
  m_bInReceive = FALSE;
}

void CCommClientSocket::RcvDataManage(BYTE* pData, int nLen) {
  if (nLen >= kMinFrameLength) {
    if (ConvLong(pData + nLen - 4) != nLen) {
      FramingError(kIoErrorBadTrailer, "RcvDataManage => Trailer Error");
      return;
    }
    NetWorkInOutHeader h;
    h.nFrameKind = ConvLong(pData);
    h.nReserved = ConvLong(pData + 4);
    h.nOrgBodyLen = ConvLong(pData + 8);
    h.nFlags = ConvLong(pData + 12);
    h.nRequester = ConvLong(pData + 16);
    h.nMsgKind = ConvLong(pData + 20);
    memcpy(h.szReqTag, pData + 24, sizeof h.szReqTag);
    h.nTrCode = ConvLong(pData + 44);
    h.nResult = ConvLong(pData + 48);
    BYTE* body = pData + kFrameHeaderSize;
    const int bodyLen = nLen - kMinFrameLength;
    if (!(h.nFlags & kFlagCompressed)) {
      RcvNotify(&h, body, bodyLen);
      return;
    }
    if (h.nOrgBodyLen <= 0 || h.nOrgBodyLen > kMaxExpandedBody) {
      CString text;
      text.Format("RcvDataManage => OrgSize Error[%d]", h.nOrgBodyLen);
      FramingError(h.nOrgBodyLen <= 0 ? kIoErrorBadLength : kIoErrorTooLarge, text);
      return;
    }
    unsigned int capacity = static_cast<unsigned int>(h.nOrgBodyLen) + 32;
    BYTE* out = new (std::nothrow) BYTE[capacity];
    if (!out) {
      MessageOutString("RcvDataManage => Memory Error");
      return;
    }
    if (!DataCompress2(out, &capacity, body, static_cast<unsigned int>(bodyLen), COMPACTOR_EXPAND)) {
      // The frame is whole and the stream in step: only this frame is lost.
      MessageOutString("RcvDataManage => Expand Error");
      delete[] out;
      return;
    }
    RcvNotify(&h, out, static_cast<int>(capacity));
    delete[] out;
    return;
  }
  if (nLen == kPollLength) {
    if (ConvLong(pData + 8) != kPollLength) {
      MessageOutString("SZ_POLLBODY Size Error #1!!!!");
      return;
    }
    m_nLastPollNo = ConvLong(pData + 4);
    m_nPollTick = 0;
    m_nPollsSent = 0;
    CString text;
    text.Format("PollReceive=>%d", m_nLastPollNo);
    MessageOutString(text);
    return;
  }
  MessageOutString("SZ_POLLBODY Size Error #2!!!!");
}

int CCommClientSocket::SendIOSizeErrorNotify(int nCode) {
  m_nLastIOSizeError = nCode;
  HWND hWnd = GetTargetIOSizeErrNotifyWnd();
  if (hWnd && m_nIOErrorMsg && !m_nIOErrorSent) {
    m_nIOErrorSent = 1;
    SendNotifySync(hWnd, m_nIOErrorMsg, static_cast<WPARAM>(nCode), reinterpret_cast<LPARAM>(this));
  }
  return 1;
}

void CCommClientSocket::FramingError(int nCode, LPCSTR lpszWhat) {
  MessageOutString(lpszWhat);
  SendIOSizeErrorNotify(nCode);
  // The stream is out of step (or not to be trusted): the connection ends.
  AbortConnection(WSAECONNABORTED);
}

// ---- addresses ----

int CCommClientSocket::GetLocalIPnPort(CString& strIP, UINT& nPort) {
  SOCKADDR_IN a{};
  int len = sizeof a;
  if (m_hSocket == INVALID_SOCKET || !GetSockName(reinterpret_cast<SOCKADDR*>(&a), &len)) return 0;
  strIP.Format("%03d.%03d.%03d.%03d", a.sin_addr.S_un.S_un_b.s_b1, a.sin_addr.S_un.S_un_b.s_b2,
               a.sin_addr.S_un.S_un_b.s_b3, a.sin_addr.S_un.S_un_b.s_b4);
  nPort = platform::ws::ntohs(a.sin_port);
  return 1;
}

int CCommClientSocket::GetRemoteIPnPort(CString& strIP, UINT& nPort) {
  if (m_hSocket == INVALID_SOCKET) return 0;
  return GetPeerName(strIP, nPort) ? 1 : 0;
}

CString CCommClientSocket::GetLocalIP() {
  char name[256] = {};
  if (gethostname(name, sizeof name) != 0) return CString();
  HOSTENT* host = platform::ws::gethostbyname(name);
  if (!host || host->h_addrtype != AF_INET || !host->h_addr_list || !host->h_addr_list[0]) return CString();
  IN_ADDR a;
  memcpy(&a, host->h_addr_list[0], 4);
  return CString(platform::ws::inet_ntoa(a));
}

// ---- byte order ----

int CCommClientSocket::SwapLong(LONG* pValue) {
  *pValue = static_cast<LONG>(__builtin_bswap32(static_cast<uint32_t>(*pValue)));
  return 1;
}

int CCommClientSocket::SwapWord(short* pValue) {
  *pValue = static_cast<short>(__builtin_bswap16(static_cast<uint16_t>(*pValue)));
  return 1;
}

int CCommClientSocket::SwapInt64(LONGLONG* pValue) {
  *pValue = static_cast<LONGLONG>(__builtin_bswap64(static_cast<uint64_t>(*pValue)));
  return 1;
}

LONG CCommClientSocket::ConvLong(const void* p) {
  const BYTE* b = static_cast<const BYTE*>(p);
  return static_cast<LONG>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]));
}

short CCommClientSocket::ConvWord(const void* p) {
  const BYTE* b = static_cast<const BYTE*>(p);
  return static_cast<short>((uint16_t(b[0]) << 8) | uint16_t(b[1]));
}

LONGLONG CCommClientSocket::ConvInt64(const void* p) {
  const BYTE* b = static_cast<const BYTE*>(p);
  const uint64_t high = static_cast<uint32_t>(ConvLong(b));
  const uint64_t low = static_cast<uint32_t>(ConvLong(b + 4));
  return static_cast<LONGLONG>((high << 32) | low);
}

// ---- network log ----

int CCommClientSocket::CheckMessageOutFile() {
  const int flag = ReadNetworkLogFlag();
  CString ip;
  UINT port = 0;
  if (flag && GetRemoteIPnPort(ip, port)) {
    char dir[MAX_PATH] = {};
    ::GetCurrentDirectory(sizeof dir, dir);
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    m_strLogPath.Format("%s\\SysFiles\\user\\%04d%02d%02d.%s.%u", dir, t.wYear, t.wMonth, t.wDay, (LPCSTR)ip, port);
  }
  return flag;
}

int CCommClientSocket::MessageOutString(LPCSTR lpszText) { return WriteLogLine(m_strLogPath, lpszText); }
