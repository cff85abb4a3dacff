// Fuzz target: the chart pipe as the chart host program speaks it. The input is a series of
// pipe messages, each a 16-bit little-endian length and its bytes (a request's 16-byte head
// and payload, or anything else); each is written on the host's end of a live link and its
// reply read whole, and the requests the link hands to the GUI thread are run before the
// next message. A head whose target is 1 is given the token of the chart attached to the
// link, so that requests reach the container. A request that closes the link stops its
// listener: the link is made again for the messages after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "charthost.h"
#include "platform/afxwin.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/exsystemchart.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/pipes/chart_pipe.h"

namespace {

int CollectBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void PumpMessages() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

class Link {
 public:
  Link() {
    if (!AfxGetApp()) new CWinApp("chart_pipe_fuzz");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    AfxSetMessageBoxHook(CollectBox);
    if (!m_window.CreateManWnd()) std::abort();
    m_name = "chartpipefuzz_" + std::to_string(::GetCurrentProcessId());
    Open();
  }

  // What the container recorded of the last input is dropped.
  void Forget() {
    m_host.requests.clear();
    m_host.registrations.clear();
  }

  // Writes one message, reads its reply and runs what the link posted to the GUI thread.
  void Send(std::string message) {
    PipeRequestHeader head{};
    const bool headed = message.size() >= sizeof head;
    if (headed) {
      std::memcpy(&head, message.data(), sizeof head);
      if (head.target == 1) {
        head.target = m_token;
        std::memcpy(&message[0], &head, sizeof head);
      }
    }
    DWORD n = 0;
    if (!::WriteFile(m_client, message.data(), static_cast<DWORD>(message.size()), &n, nullptr)) std::abort();
    int32_t length = -1;
    if (!::ReadFile(m_client, &length, sizeof length, &n, nullptr) || n != sizeof length || length < 0) std::abort();
    if (length > 0) {
      std::string reply(static_cast<size_t>(length), '\0');
      if (!::ReadFile(m_client, &reply[0], static_cast<DWORD>(length), &n, nullptr) || n != static_cast<DWORD>(length))
        std::abort();
    }
    PumpMessages();
    const int payload = static_cast<int>(message.size() - sizeof head);
    if (headed && head.command == PIPEREQ_CLOSE && head.target == m_token && head.length == payload &&
        m_pipe->AcceptsPayload(head.command, head.length)) {
      Close();
      Open();
    }
  }

 private:
  void Open() {
    m_pipe = new CChartPipe;
    m_pipe->SetPeerProcess(::GetCurrentProcessId());
    if (!m_pipe->CreateServerPipe(m_name.c_str(), &m_window)) std::abort();
    CEXSystemChart::m_pipeArray.Add(m_pipe);
    m_token = m_pipe->Attach(&m_proxy, &m_host);
    const std::string full = "\\\\.\\PIPE\\" + m_name;
    m_client = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_client == INVALID_HANDLE_VALUE) std::abort();
    DWORD mode = PIPE_READMODE_MESSAGE;
    ::SetNamedPipeHandleState(m_client, &mode, nullptr, nullptr);
  }

  void Close() {
    ::CloseHandle(m_client);
    m_client = nullptr;
    CEXSystemChart::RemovePipe(m_pipe);
    m_pipe = nullptr;
    PumpMessages();
  }

  CPipeManWnd m_window;
  charttest::TestChartHost m_host;
  CEXSystemChart m_proxy;
  CChartPipe* m_pipe = nullptr;
  HANDLE m_client = nullptr;
  std::string m_name;
  int m_token = 0;
};

}  // namespace

// About 800 inputs a second in the test build, more than half of it waiting: each message
// goes over the link's socket to its listener thread and its reply comes back (some 28
// reads and 12 writes an input), and a closed link is made again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made at the first input: the listener thread must belong to the process that fuzzes.
  static Link* link = new Link;
  link->Forget();
  for (size_t at = 0; at + 2 <= size;) {
    size_t len = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    if (len > size - at) len = size - at;
    const std::string message(reinterpret_cast<const char*>(data + at), len);
    at += len;
    if (!message.empty()) link->Send(message);  // an empty write carries no message
  }
  return 0;
}
