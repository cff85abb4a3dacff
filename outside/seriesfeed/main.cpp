// seriesfeed: the user-data server. It owns a top-level window of class "seriesfeed" and
// answers the terminal's WM_COPYDATA requests for its demo "$$" series (protocol.h): the list,
// a description and the items at once, while the request is sent; the bars after the request
// has returned, as their answer goes the way of the other data answers.
//   seriesfeed            (as the terminal starts it, in the program folder)
// Its series are those of demo/seriesfeed/series.ini in the current folder; a missing or bad
// file is named on stderr with its reason and the program ends with 1 before its window is
// made. A second start leaves the running one alone. It prints "SERIESFEED READY <n> series"
// once its window is there, and ends on WM_CLOSE to its window, on SIGTERM, or when the
// process that started it has ended.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "platform/win32.h"
#include "protocol.h"

namespace {

constexpr char kClass[] = "seriesfeed";
constexpr UINT kSendPending = WM_APP + 1;
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchMs = 250;
constexpr UINT kAnswerTimeoutMs = 5000;
// Bars answers waiting to be sent; a request beyond them is refused.
constexpr size_t kMaxPending = 64;

struct Server {
  std::vector<seriesfeed::Series> series;
  std::deque<std::pair<HWND, std::vector<char>>> pending;
  pid_t starter = 0;
};
Server g_server;
volatile std::sig_atomic_t g_terminate = 0;

void OnTerminate(int) { g_terminate = 1; }

bool Send(HWND self, HWND to, uint32_t code, std::vector<char>& block) {
  if (to == nullptr || !::IsWindow(to)) return false;
  COPYDATASTRUCT cds{code, static_cast<DWORD>(block.size()), block.data()};
  DWORD_PTR result = 0;
  return ::SendMessageTimeout(to, WM_COPYDATA, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(&cds),
                              SMTO_NORMAL, kAnswerTimeoutMs, &result) != 0;
}

LRESULT OnRequest(HWND self, HWND from, const COPYDATASTRUCT* cds) {
  seriesfeed::Request request;
  if (cds == nullptr || !seriesfeed::ReadRequest(cds->dwData, cds->lpData, cds->cbData, &request)) return 0;
  if (request.kind == seriesfeed::kRegistration) return 1;  // the demo series do not move
  std::vector<char> answer = seriesfeed::Answer(g_server.series, request);
  if (answer.empty() || from == nullptr || !::IsWindow(from)) return 0;
  if (request.kind == seriesfeed::kBars) {
    if (g_server.pending.size() >= kMaxPending) return 0;
    g_server.pending.emplace_back(from, std::move(answer));
    ::PostMessage(self, kSendPending, 0, 0);
    return 1;
  }
  return Send(self, from, request.kind, answer) ? 1 : 0;
}

bool StarterGone() { return g_server.starter > 1 && ::getppid() != g_server.starter; }

LRESULT CALLBACK FeedProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA:
      return OnRequest(hWnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kSendPending:
      while (!g_server.pending.empty()) {
        auto next = std::move(g_server.pending.front());
        g_server.pending.pop_front();
        Send(hWnd, next.first, seriesfeed::kBars, next.second);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kWatchTimer && (g_terminate != 0 || StarterGone())) ::DestroyWindow(hWnd);
      return 0;
    case WM_CLOSE:
      ::DestroyWindow(hWnd);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "seriesfeed: unknown argument %s (it takes none)\n", argv[1]);
    return 2;
  }
  if (::FindWindow(kClass, nullptr) != nullptr) {
    std::printf("seriesfeed: already running\n");
    return 0;
  }
  std::vector<seriesfeed::Recipe> recipes;
  std::string error;
  if (!seriesfeed::LoadRecipes(seriesfeed::kSeriesFile, &recipes, &error)) {
    std::fprintf(stderr, "seriesfeed: %s\n", error.c_str());
    return 1;
  }
  g_server.starter = ::getppid();
  std::signal(SIGTERM, OnTerminate);
  g_server.series = seriesfeed::DrawSeries(recipes, Today());

  WNDCLASS wc{};
  wc.lpfnWndProc = FeedProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = kClass;
  if (!::RegisterClass(&wc)) {
    std::fprintf(stderr, "seriesfeed: its window class cannot be registered\n");
    return 1;
  }
  HWND hWnd = ::CreateWindowEx(0, kClass, kClass, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  if (hWnd == nullptr) {
    std::fprintf(stderr, "seriesfeed: its window cannot be made\n");
    return 1;
  }
  ::SetTimer(hWnd, kWatchTimer, kWatchMs, nullptr);
  std::printf("SERIESFEED READY %zu series\n", g_server.series.size());
  std::fflush(stdout);
  MSG m;
  while (::GetMessage(&m, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
  return 0;
}
