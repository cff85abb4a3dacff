// Fuzz target: what the main frame hands a user-screen host. The first byte chooses the
// message and whether the head names the host's own screen window (so that the reply reaches
// the screen rather than being dropped); the rest is the head and the body. A data reply is
// its 117-byte head and the body; a trade notice is its 87-byte head and the data, whose
// length the head claims and the main frame keeps to (it is cut to the bytes given).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "basekit/cipher.h"
#include "basekit/window_messages.h"
#include "formwindow/hostwindow.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"

namespace {

class FuzzApp : public CWinApp {
 public:
  FuzzApp() : CWinApp("HostReplyFuzz") {}
};

CWnd* g_main = nullptr;
CWnd* g_outer = nullptr;
CScriptBaseWnd* g_host = nullptr;

void WriteForm() {
  std::string text =
      "<Form FormName=\"f\"><Rect Left=\"0\" Top=\"0\" Right=\"100\" Bottom=\"50\"/>"
      "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
      "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">var n = 0;</Script></Form>";
  CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
  fuzz::WriteScratchFile("map/Builder/f.qsf", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Puts the handle of the host's screen window into a requester tag.
void NameScreen(char* pTag) {
  char hex[16];
  const HWND screen = g_host->GetWrappingScreen()->GetScreenWnd()->GetSafeHwnd();
  std::snprintf(hex, sizeof hex, "%-8x", static_cast<unsigned>(gateway::HandleToInt(screen)));
  std::memcpy(pTag, hex, 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (FAILED(::CoInitialize(nullptr))) std::abort();
  auto* app = new FuzzApp;
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  WriteForm();
  if (!::SetCurrentDirectory(fuzz::ScratchDir().c_str())) std::abort();
  g_main = new CWnd;
  g_main->CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  app->m_pMainWnd = g_main;
  g_outer = new CWnd;
  g_outer->CreateEx(0, AfxRegisterWndClass(0), "outer", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr);
  g_host = new CScriptBaseWnd;
  if (!g_host->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), g_outer, 1, CString("0001"), CString("f")))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((mode & 1) == 0) {
    if (bytes.size() < sizeof(DATA_RCVHEADER)) bytes.resize(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(bytes.data());
    if (mode & 2) NameScreen(head->szReqTag + 6);
    const WPARAM length = bytes.size() - sizeof(DATA_RCVHEADER);
    g_host->SendMessage(WM_TIV_RCV_DATA, length, reinterpret_cast<LPARAM>(bytes.data()));
  } else {
    TRADE_NOTIFY_HEADER head;
    std::memset(&head, 0, sizeof head);
    std::memcpy(&head, bytes.data(), std::min(bytes.size(), sizeof head));
    std::string body = bytes.size() > sizeof head ? bytes.substr(sizeof head) : std::string();
    if (mode & 2) NameScreen(head.szReqTag + 1);
    if (mode & 4) head.nReqWnd = gateway::HandleToInt(g_host->GetSafeHwnd());
    if (head.nDataLen > static_cast<int>(body.size())) head.nDataLen = static_cast<int>(body.size());
    g_host->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head),
                        reinterpret_cast<LPARAM>(body.empty() ? nullptr : body.data()));
  }
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  return 0;
}
