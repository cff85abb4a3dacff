// The framed client socket of the update link and the conversion of its replies.
#include <chrono>
#include <cstring>
#include <thread>

#include "basekit/datasecurity.h"
#include "launcher.h"

namespace {

constexpr BYTE kStart = 0x02;
constexpr BYTE kEnd = 0x03;
constexpr BYTE kEscape = 0x10;

bool NeedsEscape(BYTE b) { return b == 0x02 || b == 0x03 || b == 0x10 || b == 0x11 || b == 0x13; }

BYTE CheckValue(BYTE x) { return x < 0x20 ? BYTE(x + 0x20) : x; }

void PutBE(BYTE* p, uint32_t v) {
  p[0] = BYTE(v >> 24);
  p[1] = BYTE(v >> 16);
  p[2] = BYTE(v >> 8);
  p[3] = BYTE(v);
}

int32_t GetBE(const BYTE* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

void AppendInt(std::vector<BYTE>& out, int32_t v) {
  BYTE b[4];
  PutBE(b, uint32_t(v));
  out.insert(out.end(), b, b + 4);
}

void AppendHost(std::vector<BYTE>& out, int32_t v) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&v);
  out.insert(out.end(), p, p + 4);
}

// Converts count big-endian ints at p into host order.
void AppendInts(std::vector<BYTE>& out, const BYTE* p, int count) {
  for (int i = 0; i < count; ++i) AppendHost(out, GetBE(p + 4 * i));
}

}  // namespace

std::string EncodeUpdateFrame(const void* body, size_t length) {
  const BYTE* p = static_cast<const BYTE*>(body);
  std::string out;
  out.reserve(length * 2 + 3);
  BYTE check = kStart;
  out.push_back(char(kStart));
  for (size_t i = 0; i < length; ++i) {
    BYTE b = p[i];
    if (NeedsEscape(b)) {
      out.push_back(char(kEscape));
      out.push_back(char(b + 0x20));
      check ^= kEscape;
      check ^= BYTE(b + 0x20);
    } else {
      out.push_back(char(b));
      check ^= b;
    }
  }
  out.push_back(char(kEnd));
  check ^= kEnd;
  out.push_back(char(CheckValue(check)));
  return out;
}

bool DecodeUpdateFrame(const std::string& frame, std::string& body) {
  body.clear();
  if (frame.size() < 3) return false;
  const size_t checkAt = frame.size() - 1;
  BYTE check = 0;
  for (size_t i = 0; i < checkAt; ++i) {
    BYTE b = BYTE(frame[i]);
    check ^= b;
    if (b == kStart || b == kEnd) continue;
    if (b == kEscape && i + 1 < checkAt) {
      BYTE next = BYTE(frame[++i]);
      check ^= next;
      body.push_back(char(BYTE(next - 0x20)));
      continue;
    }
    body.push_back(char(b));
  }
  if (CheckValue(check) != BYTE(frame[checkAt])) return false;
  return body.size() >= 4;
}

void CUpdateFrameReader::Reset() {
  m_frame.clear();
  m_bInFrame = false;
  m_bEndSeen = false;
}

bool CUpdateFrameReader::Take(BYTE b, std::string& body) {
  if (m_frame.size() >= size_t(kUpdateFrameLimit)) Reset();
  if (b == kStart) {
    m_frame.assign(1, char(b));
    m_bInFrame = true;
    m_bEndSeen = false;
    return false;
  }
  if (!m_bInFrame) return false;
  if (b == kEnd && !m_bEndSeen) {
    m_frame.push_back(char(b));
    m_bEndSeen = true;
    return false;
  }
  m_frame.push_back(char(b));
  if (!m_bEndSeen) return false;
  bool ok = DecodeUpdateFrame(m_frame, body);
  Reset();
  return ok;
}

LONG GetUpdateLoginKey() {
  LONG key = kDefaultUpdateLoginKey;
  if (!GetDataSecurityKey(UPDATE_LOGIN_KEY_NAME, key)) key = kDefaultUpdateLoginKey;
  return key;
}

bool ParseUpdateReply(const BYTE* payload, size_t length, LONG lLoginKey, std::vector<BYTE>& record,
                      size_t& dataLength, uint32_t* pTarget) {
  record.clear();
  dataLength = 0;
  if (!payload || length < sizeof(UPDATE_REPLY_HEADER)) return false;
  const uint32_t target = uint32_t(GetBE(payload));
  const int32_t headerSize = GetBE(payload + 4);
  const int32_t kind = GetBE(payload + 8);
  const int32_t errorFlag = GetBE(payload + 12);
  if (headerSize != 12) return false;
  const BYTE* data = payload + sizeof(UPDATE_REPLY_HEADER);
  // All sizes below are computed in 64 bits from the received length.
  const uint64_t n = uint64_t(length - sizeof(UPDATE_REPLY_HEADER));
  if (pTarget) *pTarget = target;

  std::vector<BYTE> out;
  AppendHost(out, kind);
  AppendHost(out, errorFlag);
  const size_t head = out.size();
  static_assert(sizeof(UPDATE_REPLY) == 8);

  if (errorFlag != 0) {
    // An error text, copied unchanged, whatever the kind.
    out.insert(out.end(), data, data + n);
  } else {
    switch (kind) {
      case UPD_LOGIN: {
        if (n < 104) return false;
        std::vector<BYTE> plain(data, data + n);
        if (n > uint64_t(INT32_MAX)) return false;
        DataSecurity(plain.data(), int(plain.size()), lLoginKey, 0);
        char digits[7];
        std::memcpy(digits, plain.data() + 98, 6);
        digits[6] = 0;
        // Six characters read as a decimal number; anything else is no length.
        long long announced = 0;
        bool any = false;
        for (int i = 0; i < 6; ++i) {
          char c = digits[i];
          if (c >= '0' && c <= '9') {
            announced = announced * 10 + (c - '0');
            any = true;
          } else if (c == ' ' && !any) {
            continue;
          } else if (c == ' ' || c == 0) {
            break;
          } else {
            return false;
          }
        }
        if (announced < 0 || uint64_t(announced) > n - 104) return false;
        out.insert(out.end(), plain.begin(), plain.begin() + ptrdiff_t(104 + announced));
        break;
      }
      case UPD_BEGIN:
      case UPD_FILES_DONE:
        out.insert(out.end(), data, data + n);
        break;
      case UPD_FILE_LIST: {
        if (n < 4) return false;
        const int32_t count = GetBE(data);
        if (count < 0 || 4 + 104 * uint64_t(count) > n) return false;
        AppendHost(out, count);
        for (int32_t i = 0; i < count; ++i) {
          const BYTE* item = data + 4 + 104 * size_t(i);
          AppendHost(out, GetBE(item));
          out.insert(out.end(), item + 4, item + 104);
        }
        break;
      }
      case UPD_FILE_OPEN:
        if (n < 120) return false;
        AppendInts(out, data, 5);
        out.insert(out.end(), data + 20, data + 120);
        break;
      case UPD_FILE_DATA:
        if (n < 4) return false;
        AppendInts(out, data, 1);
        out.insert(out.end(), data + 4, data + n);
        break;
      case UPD_FILE_CLOSE:
        if (n < 116) return false;
        AppendInts(out, data, 4);
        out.insert(out.end(), data + 16, data + 116);
        break;
      case UPD_FINISH:
        if (n < 20) return false;
        AppendInts(out, data, 5);
        break;
      default:
        return false;
    }
  }
  dataLength = out.size() - head;
  record = std::move(out);
  return true;
}

// ---------------------------------------------------------------------------------------

CCommClientSocketExt::CCommClientSocketExt() = default;

CCommClientSocketExt::~CCommClientSocketExt() { CCommClientSocketExt::Close(); }

BOOL CCommClientSocketExt::Connect(LPCSTR lpszHost, UINT nPort, HWND hOwner, int nReplyMsg,
                                   int nStatusMsg, const UPDATE_TLS_SETTINGS* pTls) {
  Close();
  m_hOwner = hOwner;
  m_nReplyMsg = nReplyMsg;
  m_nStatusMsg = nStatusMsg;
  m_strTlsError.Empty();
  if (!Socket(SOCK_STREAM, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE)) {
    m_nLastError = CAsyncSocket::GetLastError();
    return 0;
  }
  if (pTls && pTls->bEnabled) {
#ifdef WSA_TLS_UNTRUSTED
    CString host = pTls->strHostName.IsEmpty() ? CString(lpszHost) : pTls->strHostName;
    TLS_CLIENT_OPTIONS options{};
    options.cbSize = sizeof options;
    options.pszHostName = host;
    options.pszTrustFile = pTls->strTrustFile;
    options.dwFlags = 0;
    if (!EnableTls(options)) {
      m_nLastError = CAsyncSocket::GetLastError();
      m_strTlsError = "TLS cannot be set up (trust file missing or unreadable)";
      CAsyncSocket::Close();
      return 0;
    }
#else
    m_nLastError = WSAEPROTONOSUPPORT;
    m_strTlsError = "TLS is not available";
    CAsyncSocket::Close();
    return 0;
#endif
  }
  if (!CAsyncSocket::Connect(lpszHost, nPort)) {
    int err = CAsyncSocket::GetLastError();
    if (err != WSAEWOULDBLOCK) {
      m_nLastError = err;
      CAsyncSocket::Close();
      return 0;
    }
  }
  return 1;
}

void CCommClientSocketExt::Close() {
  if (m_hSocket != INVALID_SOCKET) {
    if (m_bConnected) {
      LINGER lg{1, 0};
      SetSockOpt(SO_LINGER, &lg, sizeof lg);
    }
    CAsyncSocket::Close();
  }
  m_bConnected = 0;
  m_reader.Reset();
}

BOOL CCommClientSocketExt::GetPeerAddress(CString& rAddress, UINT& rPort) {
  return GetPeerName(rAddress, rPort);
}

int CCommClientSocketExt::OnStatus(int, LPARAM) { return 0; }

void CCommClientSocketExt::PostStatus(int nStatus, LPARAM lParam) {
  OnStatus(nStatus, lParam);
  if (m_hOwner && ::IsWindow(m_hOwner)) ::PostMessage(m_hOwner, UINT(m_nStatusMsg), WPARAM(nStatus), lParam);
}

BOOL CCommClientSocketExt::SendFrame(int nCode, const void* pPayload, int nLength) {
  if (nLength < 0 || m_hSocket == INVALID_SOCKET) return 0;
  std::vector<BYTE> body(8 + size_t(nLength));
  PutBE(body.data(), uint32_t(nCode));
  PutBE(body.data() + 4, uint32_t(nLength));
  if (nLength > 0) std::memcpy(body.data() + 8, pPayload, size_t(nLength));
  std::string frame = EncodeUpdateFrame(body.data(), body.size());
  size_t sent = 0;
  int waits = 0;
  while (sent < frame.size()) {
    int n = Send(frame.data() + sent, int(frame.size() - sent));
    if (n > 0) {
      sent += size_t(n);
      waits = 0;
      continue;
    }
    int err = CAsyncSocket::GetLastError();
    // A peer that stops reading for about a minute ends the wait.
    if (n == SOCKET_ERROR && err == WSAEWOULDBLOCK && ++waits < 1200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    m_nLastError = err;
    return 0;
  }
  return 1;
}

void CCommClientSocketExt::OnReceive(int nErrorCode) {
  if (nErrorCode != 0) return;
  std::vector<BYTE> buf(kUpdateReadChunk);
  for (;;) {
    int n = Receive(buf.data(), int(buf.size()));
    if (n <= 0) break;
    m_reader.Feed(buf.data(), size_t(n), [this](const std::string& body) {
      if (m_hSocket == INVALID_SOCKET) return;
      const BYTE* p = reinterpret_cast<const BYTE*>(body.data());
      OnFrame(GetBE(p), p + 4, int(body.size() - 4));
    });
    // The frame handler may have closed the link.
    if (m_hSocket == INVALID_SOCKET) break;
  }
}

void CCommClientSocketExt::OnConnect(int nErrorCode) {
  if (nErrorCode != 0) {
    m_nLastError = nErrorCode;
#ifdef WSA_TLS_UNTRUSTED
    char text[256] = {0};
    if (WSAGetTlsError(m_hSocket, text, int(sizeof text)) != 0) m_strTlsError = text;
#endif
    CAsyncSocket::Close();
    m_reader.Reset();
    PostStatus(UPDATE_STATUS_CONNECT_FAILED, LPARAM(nErrorCode));
    return;
  }
  m_bConnected = 1;
  OnConnected();
}

void CCommClientSocketExt::OnClose(int) {
  m_bConnected = 0;
  PostStatus(UPDATE_STATUS_CLOSED, 0);
}

// ---------------------------------------------------------------------------------------

CCommFileRcvSock::CCommFileRcvSock() : m_lLoginKey(GetUpdateLoginKey()) {}

CCommFileRcvSock::~CCommFileRcvSock() = default;

void CCommFileRcvSock::OnConnected() {
  try {
    m_request.assign(size_t(kUpdateRequestBufferSize), 0);
  } catch (...) {
    m_nErrorCode = -1000;
    m_strErrorText = "CreateReqDefMemory";
    PostStatus(UPDATE_STATUS_NO_MEMORY, -1000);
    return;
  }
  static const char kHello[] = "Hello";
  SendFrame(0, kHello, 5);
}

int CCommFileRcvSock::OnStatus(int, LPARAM) { return 0; }

void CCommFileRcvSock::OnFrame(int nCode, const BYTE* pRest, int nLength) {
  if (nCode == 0 && nLength >= 9 && GetBE(pRest) == 5 && std::memcmp(pRest + 4, "Hello", 5) == 0) {
    PostStatus(UPDATE_STATUS_GREETED, 0);
    return;
  }
  // The rest is the payload's length and the payload.
  if (nLength < 4) return;
  const BYTE* payload = pRest + 4;
  const size_t payloadLength = size_t(nLength - 4);
  std::vector<BYTE> record;
  size_t dataLength = 0;
  uint32_t target = 0;
  if (!ParseUpdateReply(payload, payloadLength, m_lLoginKey, record, dataLength, &target)) return;
  // Replies go only to the socket's owner: a window field naming any other window is a
  // server trying to reach another window of this desktop.
  if (target != 0 && target != uint32_t(uintptr_t(m_hOwner))) return;
  if (!m_hOwner || !::IsWindow(m_hOwner)) return;
  ::SendMessage(m_hOwner, UINT(m_nReplyMsg), WPARAM(dataLength), reinterpret_cast<LPARAM>(record.data()));
}

BOOL CCommFileRcvSock::SendUpdateRequest(HWND hWnd, int nKind, const void* pData, int nLength) {
  if (m_request.empty() || nLength < 0) return 0;
  std::vector<BYTE> req;
  AppendInt(req, int32_t(uint32_t(uintptr_t(hWnd))));
  AppendInt(req, 12);
  AppendInt(req, nKind);
  const BYTE* data = static_cast<const BYTE*>(pData);
  switch (nKind) {
    case UPD_LOGIN: {
      if (nLength != int(sizeof(UPDATE_LOGIN_RECORD)) || !data) return 0;
      BYTE rec[sizeof(UPDATE_LOGIN_RECORD)];
      std::memcpy(rec, data, sizeof rec);
      DataSecurity(rec, int(sizeof rec), m_lLoginKey, 1);
      req.insert(req.end(), rec, rec + sizeof rec);
      std::memset(rec, 0, sizeof rec);
      break;
    }
    case UPD_BEGIN:
    case UPD_FILE_OPEN:
    case UPD_FILE_DATA:
    case UPD_FILE_CLOSE:
    case UPD_FILES_DONE:
    case UPD_CANCEL: {
      if (nLength < 4 || !data) return 0;
      int32_t v;
      std::memcpy(&v, data, 4);
      AppendInt(req, v);
      break;
    }
    case UPD_FILE_LIST: {
      if (nLength < 8 || !data) return 0;
      int32_t first, count;
      std::memcpy(&first, data, 4);
      std::memcpy(&count, data + 4, 4);
      if (count < 0 || 8 + uint64_t(count) * sizeof(UPD_FILE_VERSION) > uint64_t(nLength)) return 0;
      if (12 + 8 + uint64_t(count) * sizeof(UPD_FILE_VERSION) > uint64_t(m_request.size())) return 0;
      AppendInt(req, first);
      AppendInt(req, count);
      for (int32_t i = 0; i < count; ++i) {
        UPD_FILE_VERSION v;
        std::memcpy(&v, data + 8 + size_t(i) * sizeof v, sizeof v);
        AppendInt(req, v.nFileID);
        AppendInt(req, v.nTime);
        AppendInt(req, v.nSize);
      }
      break;
    }
    case UPD_FINISH:
      break;
    default:
      return 0;
  }
  if (req.size() > m_request.size()) return 0;
  std::memcpy(m_request.data(), req.data(), req.size());
  BOOL ok = SendFrame(UPDATE_REQUEST_CODE, m_request.data(), int(req.size()));
  // The buffer held the scrambled password: leave nothing behind.
  std::memset(m_request.data(), 0, req.size());
  std::fill(req.begin(), req.end(), 0);
  return ok;
}
