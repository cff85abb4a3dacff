// The chart host program: started by a chart proxy with one argument "hostpipe|program", it
// serves its parent's commands on the pipe of that name and hosts each chart in a top-level
// frame of its own. Anything else on the command line ends it at once.
// With TIVCHART_CAPTURE_DIR set, it writes a PNG of each chart frame after every command.
#include <memory>
#include <string>

#include "host_link.h"
#include "platform/afxwin.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"

namespace {

// The process that started this one, or 0.
DWORD ParentProcessId() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD parent = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL ok = ::Process32First(snapshot, &entry); ok; ok = ::Process32Next(snapshot, &entry))
    if (entry.th32ProcessID == ::GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  ::CloseHandle(snapshot);
  return parent;
}

// "hostpipe|program", both parts present, one bar, a pipe name that fits its field.
bool IsHostArgument(const std::string& a) {
  const size_t bar = a.find('|');
  return bar != std::string::npos && bar > 0 && bar < 100 && bar + 1 < a.size() &&
         a.find('|', bar + 1) == std::string::npos && a.find_first_of("\\/") > bar;
}

class CTivChartApp : public CWinApp {
 public:
  CTivChartApp() : CWinApp("TivChart") {}

  BOOL InitInstance() override {
    m_initFailed = true;
    const std::string argument = m_lpCmdLine ? m_lpCmdLine : "";
    const std::string pipeName = argument.substr(0, argument.find('|'));
    const DWORD parent = ParentProcessId();
    if (!parent) return FALSE;
    m_parent = ::OpenProcess(SYNCHRONIZE, FALSE, parent);
    m_link = std::make_unique<tivchart::HostLink>();
    m_window = std::make_unique<tivchart::HostWindow>(m_link.get());
    if (!m_parent || !m_window->CreateHostWindow()) return FALSE;
    m_link->m_window = m_window.get();
    m_link->m_guiThread = ::GetCurrentThreadId();
    m_link->SetPeerProcess(parent, m_parent);
    if (!m_link->CreateServerPipe(pipeName.c_str(), m_window.get())) return FALSE;
    m_pMainWnd = m_window.get();
    m_initFailed = false;
    return TRUE;
  }

  int ExitInstance() override {
    const int code = CWinApp::ExitInstance();
    if (m_link && m_link->GetServerHandle() != INVALID_HANDLE_VALUE) m_link->CloseServerPipe();
    m_pMainWnd = nullptr;
    if (m_window && m_window->GetSafeHwnd()) m_window->DestroyWindow();
    m_window.reset();
    m_link.reset();
    if (m_parent) ::CloseHandle(m_parent);
    return m_initFailed ? 1 : code;
  }

 private:
  std::unique_ptr<tivchart::HostLink> m_link;
  std::unique_ptr<tivchart::HostWindow> m_window;
  HANDLE m_parent = nullptr;
  bool m_initFailed = false;
};

CTivChartApp theApp;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !IsHostArgument(argv[1])) return 2;
  return AfxRunMain(argc, argv);
}
