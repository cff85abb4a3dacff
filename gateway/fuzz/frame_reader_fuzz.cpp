// Fuzz target: the own-server socket's receiving side. The input, after its first byte, is
// the byte stream from the server; the first byte sets how many bytes each Receive hands
// over (1 to 256), so that lengths, headers, bodies and trailers are split across reads
// at every place. A socket made by Create and never connected stands in for the
// connection: the reader's Receive is answered from the input, and a framing error
// closes it as it would a connection. Compressed bodies go through the expansion.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gateway/commsocket.h"
#include "platform/afxsock.h"
#include "platform/afxwin.h"

namespace {

class CFuzzApp : public CWinApp {
 public:
  CFuzzApp() : CWinApp("FrameReaderFuzz") {}
};

class CFuzzSocket : public CCommClientSocket {
 public:
  // Starts a stream as a new connection; FALSE when no socket could be made.
  BOOL Start(const uint8_t* data, size_t size, size_t chunk) {
    Initialize();
    if (m_hSocket == INVALID_SOCKET && !Create()) return FALSE;
    m_nConnected = 1;
    m_pData = data;
    m_nLeft = size;
    m_nChunk = chunk;
    return TRUE;
  }
  void Read() { RecvPacket(); }

  int Receive(void* lpBuf, int nBufLen, int) override {
    if (m_nLeft == 0) return -1;  // would block: the stream waits for more
    size_t n = m_nChunk < m_nLeft ? m_nChunk : m_nLeft;
    if (n > static_cast<size_t>(nBufLen)) n = static_cast<size_t>(nBufLen);
    std::memcpy(lpBuf, m_pData, n);
    m_pData += n;
    m_nLeft -= n;
    return static_cast<int>(n);
  }
  void OnConnected() override {}
  int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) override {
    // Every byte delivered is read, so that a length beyond the body is caught.
    unsigned sum = static_cast<unsigned>(pHeader->nTrCode);
    for (int i = 0; i < nLen; ++i) sum += pBody[i];
    m_nSum += sum;
    return 1;
  }

 private:
  const uint8_t* m_pData = nullptr;
  size_t m_nLeft = 0;
  size_t m_nChunk = 1;
  unsigned m_nSum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static CFuzzApp* app = new CFuzzApp;  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  AfxSocketInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CFuzzSocket* socket = new CFuzzSocket;  // one socket, as one connection is reused
  if (size == 0) return 0;
  if (!socket->Start(data + 1, size - 1, static_cast<size_t>(data[0]) + 1)) return 0;
  socket->Read();
  return 0;
}
