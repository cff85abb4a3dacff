// The listener of a server pipe: waits for the one allowed peer, then reads each request
// (blocking on the pipe, outside the lock), checks its framing and size, hands it to the
// owning pipe under the lock and writes the reply.
#include <cstring>

#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/pipes/pipewrites.h"
#include "stratlab/shell/pipetransport.h"

namespace {

using pipewrites::IsPipeGone;
using pipewrites::kRetries;
using pipewrites::kRetryWait;
using pipewrites::WriteMessage;

// Reads and drops what is left of the current message.
void DrainMessage(HANDLE h) {
  char sink[65536];
  DWORD n = 0;
  while (!::ReadFile(h, sink, sizeof sink, &n, nullptr) && ::GetLastError() == ERROR_MORE_DATA) {
  }
}

void WriteReply(HANDLE h, int32_t length, const char* pReply) {
  if (!WriteMessage(h, &length, sizeof length)) return;
  if (length > 0) WriteMessage(h, pReply, static_cast<DWORD>(length));
}

}  // namespace

CPipeThread::CPipeThread(PipeThreadParam* pParam)
    : CWinThread(&CPipeThread::ListenPipe, pParam), m_pParam(pParam) {
  m_hWake = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CPipeThread::~CPipeThread() {
  delete m_pParam;
  if (m_hWake) ::CloseHandle(m_hWake);
}

UINT CPipeThread::ListenPipe(LPVOID pParam) {
  auto* param = static_cast<PipeThreadParam*>(pParam);
  CPipeThread* self = param->pThread;
  CBasePipe* pipe = param->pPipe;
  const HANDLE server = param->hServerPipe;
  while (param->running) {
    if (self->m_bStopped) {
      ::WaitForSingleObject(self->m_hWake, INFINITE);
      continue;
    }
    if (!self->m_bConnected) {
      const BOOL ok = ::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED;
      if (!param->running) break;
      if (!ok) {
        if (self->m_bDeclaredDead)
          self->Broken(param);
        else
          ::Sleep(5);
        continue;
      }
      ULONG peer = 0;
      if (pipe->m_dwPeerProcessId &&
          (!::GetNamedPipeClientProcessId(server, &peer) || peer != pipe->m_dwPeerProcessId)) {
        ::DisconnectNamedPipe(server);  // not the process this link serves
        continue;
      }
      CSingleLock lock(&self->m_lock, TRUE);
      self->m_bConnected = 1;
      continue;
    }
    self->ServePipeRequest(param);
  }
  // The last touch of the pipe: CloseServerPipe waits for this, then the pipe may go.
  pipe->m_pThread = nullptr;
  return 0;
}

void CPipeThread::Broken(PipeThreadParam* pParam) {
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_bStopped) return;
    m_bStopped = 1;
  }
  pParam->pPipe->OnPipeBroken(pParam->pRequestWnd);
}

bool CPipeThread::ServePipeRequest(PipeThreadParam* pParam) {
  const HANDLE server = pParam->hServerPipe;
  CBasePipe* pipe = pParam->pPipe;
  PipeRequestHeader header{};
  DWORD got = 0;
  const BOOL whole = ::ReadFile(server, &header, sizeof header, &got, nullptr);
  const DWORD error = whole ? 0 : ::GetLastError();

  CSingleLock lock(&m_lock, TRUE);
  if (m_bStopped || !pParam->running) return false;
  if (!whole && error != ERROR_MORE_DATA) {
    lock.Unlock();
    // Other errors are rare; a run of them means the peer is lost too.
    if (IsPipeGone(error) || m_bDeclaredDead || ++m_nFailures > kRetries) {
      Broken(pParam);
      return false;
    }
    ::Sleep(kRetryWait);
    return true;
  }
  m_nFailures = 0;
  DWORD left = 0;
  if (!whole) ::PeekNamedPipe(server, nullptr, 0, nullptr, nullptr, &left);
  // A short head, a length other than the bytes that came, or a size the command does not
  // take gets an empty reply and changes nothing.
  if (got < sizeof header || header.length < 0 || static_cast<DWORD>(header.length) != left ||
      !pipe->AcceptsPayload(header.command, header.length)) {
    if (!whole) DrainMessage(server);
    WriteReply(server, 0, nullptr);
    return true;
  }
  auto* record = new PipeRequestRecord;
  record->header = header;
  record->header.reply = 0;
  if (header.length > 0) {
    record->payload = new char[static_cast<size_t>(header.length) + 1];
    record->payload[header.length] = 0;  // the read fills the rest
    DWORD n = 0;
    if (!::ReadFile(server, record->payload, static_cast<DWORD>(header.length), &n, nullptr) ||
        n != static_cast<DWORD>(header.length)) {
      const DWORD e = ::GetLastError();
      FreePipeRequest(record);
      if (IsPipeGone(e)) {
        lock.Unlock();
        Broken(pParam);
        return false;
      }
      DrainMessage(server);
      WriteReply(server, 0, nullptr);
      return true;
    }
  }
  const int result = pipe->HandlePipeRequest(record);
  if (result == PIPE_REPLY_ON_GUI) {
    bool posted = false;
    CWnd* wnd = pParam->pRequestWnd;
    for (int attempt = 0; wnd && attempt <= kRetries && !posted; ++attempt) {
      posted = ::PostMessage(wnd->GetSafeHwnd(), WM_PIPE_REQUEST, 0, reinterpret_cast<LPARAM>(record)) != FALSE;
      if (!posted) ::Sleep(kRetryWait);
    }
    if (!posted) FreePipeRequest(record);
    WriteReply(server, 0, nullptr);
    return true;
  }
  if (result == PIPE_REPLY_AND_STOP) m_bStopped = 1;
  int32_t length = record->header.reply;
  if (result == PIPE_REPLY_UNKNOWN || length < 0 || !record->reply) length = 0;
  WriteReply(server, length, record->reply);
  FreePipeRequest(record);
  return true;
}
