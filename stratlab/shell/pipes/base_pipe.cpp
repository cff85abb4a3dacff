// Both ends of one pipe link: the server pipe with its listener, the client handle to the
// peer's pipe, and the sending of requests with bounded retries and waits.
#include <cstring>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/pipes/pipewrites.h"
#include "stratlab/shell/pipetransport.h"

namespace {

using pipewrites::IsPipeGone;
using pipewrites::kRetries;
using pipewrites::kRetryWait;
using pipewrites::WriteMessage;

constexpr DWORD kPipeBuffer = 307200;
constexpr DWORD kNotFoundWait = 300;
constexpr DWORD kBusyWait = 20000;

CString FullName(const char* pszName) {
  CString s;
  s.Format("\\\\.\\PIPE\\%s", pszName);
  return s;
}

// Waits until the pipe holds a message, at most dwTimeout ms. 1 ready, 0 timed out, -1 gone.
// The first moments are spent looking often, since most replies come within microseconds.
int WaitReadable(HANDLE h, DWORD dwTimeout) {
  const DWORD start = ::GetTickCount();
  for (int round = 0;; ++round) {
    DWORD total = 0;
    if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &total, nullptr)) return -1;
    if (total > 0) return 1;
    if (::GetTickCount() - start >= dwTimeout) return 0;
    if (round < 2000)
      ::SwitchToThread();
    else
      ::Sleep(1);
  }
}

}  // namespace

void FreePipeRequest(PipeRequestRecord* pRecord) {
  if (!pRecord) return;
  delete[] pRecord->payload;
  delete[] pRecord->reply;
  delete pRecord;
}

DWORD CBasePipe::s_dwReplyTimeout = 30000;
DWORD CBasePipe::s_dwConnectTimeout = 10000;

char* SendPipeRequest(HANDLE hClient, int nCommand, int nTarget, int nLength, const void* pPayload,
                      int* pReplyLength, DWORD dwTimeout, bool* pTimedOut) {
  if (pReplyLength) *pReplyLength = 0;
  if (pTimedOut) *pTimedOut = false;
  if (!hClient || hClient == INVALID_HANDLE_VALUE || nLength < 0) return nullptr;
  // One buffer per sending thread, kept: a large hand-over touches no fresh pages.
  static thread_local std::vector<char> message;
  const size_t size = sizeof(PipeRequestHeader) + static_cast<size_t>(nLength);
  if (message.size() < size) message.resize(size);
  const PipeRequestHeader header{nCommand, nLength, 0, nTarget};
  std::memcpy(message.data(), &header, sizeof header);
  if (nLength > 0) {
    if (pPayload)
      std::memcpy(message.data() + sizeof header, pPayload, static_cast<size_t>(nLength));
    else
      std::memset(message.data() + sizeof header, 0, static_cast<size_t>(nLength));
  }
  if (!WriteMessage(hClient, message.data(), static_cast<DWORD>(size))) return nullptr;

  const int ready = WaitReadable(hClient, dwTimeout);
  if (ready <= 0) {
    if (ready == 0 && pTimedOut) *pTimedOut = true;
    return nullptr;
  }
  int32_t length = 0;
  for (int attempt = 0;; ++attempt) {
    DWORD done = 0;
    if (::ReadFile(hClient, &length, sizeof length, &done, nullptr) && done == sizeof length) break;
    const DWORD e = ::GetLastError();
    if (e == ERROR_MORE_DATA) {
      // Not a length message: the peer does not speak this protocol.
      char sink[4096];
      while (!::ReadFile(hClient, sink, sizeof sink, &done, nullptr) && ::GetLastError() == ERROR_MORE_DATA) {
      }
      return nullptr;
    }
    if (IsPipeGone(e) || attempt >= kRetries) return nullptr;
  }
  if (length == 0) return nullptr;
  if (length < 0 || length > CBasePipe::kMaxVariablePayload) {
    // The reply that follows would be read as the next request's: the link is given up.
    if (pTimedOut) *pTimedOut = true;
    return nullptr;
  }
  char* reply = new char[static_cast<size_t>(length) + 1]();
  for (int attempt = 0;; ++attempt) {
    DWORD done = 0;
    if (::ReadFile(hClient, reply, static_cast<DWORD>(length), &done, nullptr) &&
        done == static_cast<DWORD>(length))
      break;
    const DWORD e = ::GetLastError();
    if (e == ERROR_MORE_DATA || done != 0 || IsPipeGone(e) || attempt >= kRetries) {
      // A reply longer or shorter than announced is no reply.
      if (e == ERROR_MORE_DATA) {
        char sink[4096];
        while (!::ReadFile(hClient, sink, sizeof sink, &done, nullptr) && ::GetLastError() == ERROR_MORE_DATA) {
        }
      }
      delete[] reply;
      return nullptr;
    }
    ::Sleep(kRetryWait);
  }
  if (pReplyLength) *pReplyLength = length;
  return reply;
}

CBasePipe::CBasePipe() = default;

CBasePipe::~CBasePipe() { CloseClientPipe(); }

void CBasePipe::OnPipeBroken(CWnd*) { CloseClientPipe(); }

bool CBasePipe::AcceptsPayload(int, int nLength) const { return nLength >= 0 && nLength <= kMaxVariablePayload; }

void CBasePipe::SetPeerProcess(DWORD dwProcessId, HANDLE hProcess) {
  m_dwPeerProcessId = dwProcessId;
  m_hPeerProcess = hProcess;
}

HANDLE CBasePipe::GetClientHandle() const {
  CSingleLock lock(&m_clientLock, TRUE);
  return m_hClientPipe;
}

void CBasePipe::CloseClientPipe() {
  HANDLE h;
  {
    CSingleLock lock(&m_clientLock, TRUE);
    h = m_hClientPipe;
    m_hClientPipe = nullptr;
  }
  if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
}

BOOL CBasePipe::CreateServerPipe(const char* pszName, CWnd* pRequestWnd) {
  HANDLE h = ::CreateNamedPipe(FullName(pszName), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                               1, kPipeBuffer, kPipeBuffer, NMPWAIT_NOWAIT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
  m_hServerPipe = h;
  m_strName = pszName;
  m_pRequestWnd = pRequestWnd;
  auto* param = new PipeThreadParam;
  param->pPipe = this;
  param->pRequestWnd = pRequestWnd;
  param->hServerPipe = h;
  param->running = 1;
  auto* thread = new CPipeThread(param);
  param->pThread = thread;
  m_pThread = thread;
  thread->m_bStopped = 0;
  if (!thread->CreateThread(CREATE_SUSPENDED)) {
    m_pThread = nullptr;
    delete thread;
    ::CloseHandle(h);
    m_hServerPipe = INVALID_HANDLE_VALUE;
    return FALSE;
  }
  thread->ResumeThread();
  return TRUE;
}

BOOL CBasePipe::ConnectClientPipe(const char* pszName) {
  const CString name = FullName(pszName);
  const DWORD start = ::GetTickCount();
  for (;;) {
    HANDLE h = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD mode = PIPE_READMODE_MESSAGE;
      ULONG server = 0;
      if (!::SetNamedPipeHandleState(h, &mode, nullptr, nullptr) ||
          (m_dwPeerProcessId && (!::GetNamedPipeServerProcessId(h, &server) || server != m_dwPeerProcessId))) {
        ::CloseHandle(h);  // somebody else serves that name
        return FALSE;
      }
      CSingleLock lock(&m_clientLock, TRUE);
      m_hClientPipe = h;
      return TRUE;
    }
    const DWORD e = ::GetLastError();
    if (e == ERROR_PIPE_BUSY) {
      if (!::WaitNamedPipe(name, kBusyWait)) return FALSE;
      continue;
    }
    if (e != ERROR_FILE_NOT_FOUND) return FALSE;
    if (m_hPeerProcess && ::WaitForSingleObject(m_hPeerProcess, 0) == WAIT_OBJECT_0) return FALSE;
    if (::GetTickCount() - start >= s_dwConnectTimeout) return FALSE;
    if (m_hPeerProcess)
      ::WaitForSingleObject(m_hPeerProcess, kNotFoundWait);
    else
      ::Sleep(kNotFoundWait);
  }
}

char* CBasePipe::SendRequest(int nCommand, int nTarget, int nLength, const void* pPayload, int* pReplyLength) {
  HANDLE h;
  {
    CSingleLock lock(&m_clientLock, TRUE);
    h = m_hClientPipe;
  }
  bool timedOut = false;
  char* reply = SendPipeRequest(h, nCommand, nTarget, nLength, pPayload, pReplyLength, s_dwReplyTimeout, &timedOut);
  if (timedOut) DeclarePeerDead();
  return reply;
}

void CBasePipe::DeclarePeerDead() {
  CloseClientPipe();
  CPipeThread* thread = m_pThread.load();
  if (!thread) return;
  thread->m_bDeclaredDead = 1;
  // Wakes the listener from its wait for the next request or for the peer.
  ::DisconnectNamedPipe(m_hServerPipe);
}

void CBasePipe::CloseServerPipe() {
  if (CPipeThread* thread = m_pThread.load()) {
    {
      CSingleLock lock(&thread->m_lock, TRUE);  // not while a request is being served
      thread->m_bStopped = 1;
      if (thread->m_bConnected) ::FlushFileBuffers(m_hServerPipe);
    }
    ::SetEvent(thread->m_hWake);
    // The last touch of the listener: once it sees this it may end and delete itself.
    thread->m_pParam->running = 0;
    ::DisconnectNamedPipe(m_hServerPipe);
    // The listener may not have begun its wait when the disconnect came: repeat it.
    DWORD last = ::GetTickCount();
    while (m_pThread.load()) {
      MSG msg;  // one message a look: a busy queue must not keep the listener's end unseen
      if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      } else {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      }
      if (::GetTickCount() - last >= 20) {
        ::DisconnectNamedPipe(m_hServerPipe);
        last = ::GetTickCount();
      }
    }
  }
  if (m_hServerPipe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(m_hServerPipe);
    m_hServerPipe = INVALID_HANDLE_VALUE;
  }
}
