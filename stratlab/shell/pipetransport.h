#pragma once
// The two-way request link over named pipes between the chart library and the chart host
// program. Each side serves the other's requests on its own server pipe (one listener thread)
// and sends its own on a client handle to the other side's pipe, waiting for the reply.
// Wire: a request is one message of the 16-byte header and its payload; a reply is a 4-byte
// length message, then, when the length is not 0, one message of that many bytes.
#include <atomic>
#include <cstdint>

#include "platform/afxmt.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CBasePipe;
class CPipeThread;

#pragma pack(push, 1)
// The head of every pipe message (little-endian).
struct PipeRequestHeader {
  int32_t command;  // 1000-1015 to the host, 3000-3012 and 4000 from it
  int32_t length;   // payload bytes that follow
  int32_t reply;    // written as 0; the serving side keeps its reply length here
  int32_t target;   // the chart id for commands, the callback token for host requests
};
#pragma pack(pop)
static_assert(sizeof(PipeRequestHeader) == 16, "pipe message head");

// One request as served. The payload (length + 1 bytes, zero-terminated) and the reply
// (reply length bytes, new[]) are null when empty. Freed by the listener after the reply,
// or, when the handler hands the request to the GUI thread, by the request window.
struct PipeRequestRecord {
  PipeRequestHeader header{};
  char* payload = nullptr;
  char* reply = nullptr;
};
STRATLAB_API void FreePipeRequest(PipeRequestRecord* pRecord);

// What HandlePipeRequest answers.
enum : int {
  PIPE_REPLY_NOW = 0,
  PIPE_REPLY_ON_GUI = 1,      // posted to the request window, empty reply at once
  PIPE_REPLY_AND_STOP = 2,
  PIPE_REPLY_UNKNOWN = -1,    // empty reply
};

// The request window's message for a request run on the GUI thread (lParam the record).
#define WM_PIPE_REQUEST 6034

// The listener's parameter record.
struct PipeThreadParam {
  CPipeThread* pThread = nullptr;
  CBasePipe* pPipe = nullptr;
  CWnd* pRequestWnd = nullptr;
  HANDLE hServerPipe = nullptr;
  std::atomic<int> running{0};
};

// The listener of a server pipe: waits for its peer, then serves one request at a time.
class STRATLAB_API CPipeThread : public CWinThread {
 public:
  explicit CPipeThread(PipeThreadParam* pParam);
  ~CPipeThread() override;

  static UINT ListenPipe(LPVOID pParam);
  // Serves the next request, already waited for; false when the link is to be left alone.
  bool ServePipeRequest(PipeThreadParam* pParam);

  CCriticalSection m_lock;  // the flags and the serving of one request
  HANDLE m_hWake = nullptr; // set by a stop, so a stopped listener waits for nothing else
  std::atomic<int> m_bStopped{1};
  std::atomic<int> m_bConnected{0};
  std::atomic<int> m_bDeclaredDead{0};  // the sender gave up waiting for the peer
  PipeThreadParam* m_pParam;

 private:
  void Broken(PipeThreadParam* pParam);
  int m_nFailures = 0;  // read errors in a row that are not a lost peer
};

class STRATLAB_API CBasePipe {
 public:
  CBasePipe();
  CBasePipe(const CBasePipe&) = delete;
  CBasePipe& operator=(const CBasePipe&) = delete;

  // Serves one request on the listener thread; sets the reply length (header.reply) and
  // buffer and answers one of the PIPE_REPLY_ values.
  virtual int HandlePipeRequest(PipeRequestRecord* pRecord) = 0;
  // The peer's end is gone (listener thread). Closes the client handle.
  virtual void OnPipeBroken(CWnd* pRequestWnd);
  // Whether a request of that command may carry that many payload bytes; others get an
  // empty reply unread. By default anything up to kMaxVariablePayload.
  virtual bool AcceptsPayload(int nCommand, int nLength) const;
  virtual ~CBasePipe();

  static constexpr int kMaxVariablePayload = 16 << 20;

  // The only process allowed at the other end of both pipes; its handle, when given, ends
  // the connect wait once the process has ended. Until set, any process of the user.
  void SetPeerProcess(DWORD dwProcessId, HANDLE hProcess = nullptr);

  // "\\.\PIPE\<name>": creates the server pipe and starts its listener; FALSE on failure.
  BOOL CreateServerPipe(const char* pszName, CWnd* pRequestWnd);
  // Opens the peer's server pipe: retries while it does not exist, for at most the connect
  // bound, or until the peer process has ended; FALSE then.
  BOOL ConnectClientPipe(const char* pszName);
  // Stops the listener (pumping this thread's messages until it has ended) and closes the
  // server pipe.
  void CloseServerPipe();
  // Sends one request on the client handle and waits for the reply: a new[] buffer of
  // reply length + 1 bytes, or null (empty reply, no link, broken pipe). A reply that has
  // not begun within the reply bound breaks the link as a dead peer does.
  char* SendRequest(int nCommand, int nTarget, int nLength, const void* pPayload, int* pReplyLength = nullptr);

  HANDLE GetClientHandle() const;
  HANDLE GetPeerProcess() const { return m_hPeerProcess; }
  HANDLE GetServerHandle() const { return m_hServerPipe; }
  bool IsListening() const { return m_pThread.load() != nullptr; }

  // Process-wide bounds (tests shorten them): the wait for a reply and for the peer's pipe.
  static DWORD s_dwReplyTimeout;
  static DWORD s_dwConnectTimeout;

  std::atomic<int> m_nChartCount{0};  // charts attached (GUI thread); read by the listener when the link breaks

 protected:
  friend class CPipeThread;
  HANDLE m_hServerPipe = INVALID_HANDLE_VALUE;
  HANDLE m_hClientPipe = nullptr;
  std::atomic<CPipeThread*> m_pThread{nullptr};
  CString m_strName;
  CWnd* m_pRequestWnd = nullptr;
  DWORD m_dwPeerProcessId = 0;
  HANDLE m_hPeerProcess = nullptr;  // not owned
  mutable CCriticalSection m_clientLock;  // the client handle against its close on the listener
  void CloseClientPipe();
  void DeclarePeerDead();
};

// Sends one request and waits for its reply (see CBasePipe::SendRequest); *pTimedOut tells
// that the link cannot be used any more: a reply that did not begin within dwTimeout, or one
// announcing a length out of bounds.
STRATLAB_API char* SendPipeRequest(HANDLE hClient, int nCommand, int nTarget, int nLength, const void* pPayload,
                                   int* pReplyLength, DWORD dwTimeout, bool* pTimedOut);
