// quotefeed: a DDE server of one service and topic whose quote items change on a timer.
//   quotefeed [--service NAME] [--topic NAME] [--interval MS] [--silent WINDOWCLASS]
// Items: Last, Bid, Ask, Volume and Tick change at every tick and are pushed to their advise
// loops; Long is 300 bytes without a zero byte; Conversations and Advises count the open
// conversations and advise loops. With --silent it answers no request: it tells the first
// window of the class (a sent WM_APP + 7) and holds the request.
// It prints "QUOTEFEED READY" once the service is registered, and ends (telling its clients)
// on WM_CLOSE to its window of class QuoteFeedControl, titled by the service, or on SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/ddeml.h"
#include "platform/winkernel.h"

namespace {

constexpr char kControlClass[] = "QuoteFeedControl";
constexpr UINT kSilentNotice = WM_APP + 7;
const char* const kTicking[] = {"Last", "Bid", "Ask", "Volume", "Tick"};

struct Feed {
  DWORD inst = 0;
  std::string topic = "IF2701";
  std::string silentClass;
  long tick = 0;
  std::set<HCONV> conversations;
  std::set<std::pair<HCONV, std::string>> advises;
};
Feed g_feed;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Text(HSZ hsz) {
  char buffer[256] = {};
  DdeQueryString(g_feed.inst, hsz, buffer, sizeof buffer, CP_WINANSI);
  return buffer;
}

// The item's current value, or false for an item the feed does not have.
bool Value(const std::string& item, std::string* value) {
  const long t = g_feed.tick;
  const std::string name = Lower(item);
  char text[64];
  if (name == "last") std::snprintf(text, sizeof text, "%.1f", 3500.0 + static_cast<double>(t % 50) * 0.2);
  else if (name == "bid") std::snprintf(text, sizeof text, "%.1f", 3499.8 + static_cast<double>(t % 50) * 0.2);
  else if (name == "ask") std::snprintf(text, sizeof text, "%.1f", 3500.2 + static_cast<double>(t % 50) * 0.2);
  else if (name == "volume") std::snprintf(text, sizeof text, "%ld", 1000 + t * 3);
  else if (name == "tick") std::snprintf(text, sizeof text, "%ld", t);
  else if (name == "conversations") std::snprintf(text, sizeof text, "%zu", g_feed.conversations.size());
  else if (name == "advises") std::snprintf(text, sizeof text, "%zu", g_feed.advises.size());
  else if (name == "long") {
    *value = std::string(300, 'x');
    return true;
  } else {
    return false;
  }
  *value = text;
  return true;
}

// Text data without its zero, as a spreadsheet sends it; Long stays without one.
HDDEDATA Data(HSZ hszItem, UINT fmt) {
  std::string value;
  if (fmt != CF_TEXT || !Value(Text(hszItem), &value)) return nullptr;
  return DdeCreateDataHandle(g_feed.inst, reinterpret_cast<LPBYTE>(value.data()), static_cast<DWORD>(value.size()), 0,
                             hszItem, CF_TEXT, 0);
}

HDDEDATA CALLBACK FeedCallback(UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT:
      return Lower(Text(hsz1)) == Lower(g_feed.topic) ? reinterpret_cast<HDDEDATA>(1) : nullptr;
    case XTYP_CONNECT_CONFIRM: g_feed.conversations.insert(conv); return nullptr;
    case XTYP_DISCONNECT:
      g_feed.conversations.erase(conv);
      for (auto it = g_feed.advises.begin(); it != g_feed.advises.end();)
        it = it->first == conv ? g_feed.advises.erase(it) : std::next(it);
      return nullptr;
    case XTYP_REQUEST:
      if (!g_feed.silentClass.empty()) {
        if (HWND w = FindWindow(g_feed.silentClass.c_str(), nullptr)) {
          DWORD_PTR ignored = 0;
          SendMessageTimeout(w, kSilentNotice, 0, 0, SMTO_NORMAL, 5000, &ignored);
        }
        return CBR_BLOCK;
      }
      return Data(hsz2, fmt);
    case XTYP_ADVSTART: {
      std::string value;
      if (fmt != CF_TEXT || !Value(Text(hsz2), &value)) return nullptr;
      g_feed.advises.insert({conv, Lower(Text(hsz2))});
      return reinterpret_cast<HDDEDATA>(1);
    }
    case XTYP_ADVSTOP: g_feed.advises.erase({conv, Lower(Text(hsz2))}); return nullptr;
    case XTYP_ADVREQ: return Data(hsz2, fmt);
    default: return nullptr;
  }
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    ++g_feed.tick;
    HSZ topic = DdeCreateStringHandle(g_feed.inst, g_feed.topic.c_str(), CP_WINANSI);
    for (const char* name : kTicking) {
      HSZ item = DdeCreateStringHandle(g_feed.inst, name, CP_WINANSI);
      DdePostAdvise(g_feed.inst, topic, item);
      DdeFreeStringHandle(g_feed.inst, item);
    }
    DdeFreeStringHandle(g_feed.inst, topic);
    return 0;
  }
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND g_control = nullptr;

// SIGTERM ends the feed as WM_CLOSE does, from a thread of its own.
void* WaitForTerm(void* set) {
  int signal = 0;
  if (sigwait(static_cast<sigset_t*>(set), &signal) == 0 && g_control != nullptr) PostMessage(g_control, WM_CLOSE, 0, 0);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string service = "QuoteFeed";
  UINT interval = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--service") service = argv[i + 1];
    else if (key == "--topic") g_feed.topic = argv[i + 1];
    else if (key == "--interval") interval = static_cast<UINT>(std::strtoul(argv[i + 1], nullptr, 10));
    else if (key == "--silent") g_feed.silentClass = argv[i + 1];
    else {
      std::fprintf(stderr, "quotefeed: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  static sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, nullptr);

  if (DdeInitialize(&g_feed.inst, FeedCallback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
                    0) != DMLERR_NO_ERROR) {
    std::fprintf(stderr, "quotefeed: DDE cannot start\n");
    return 1;
  }
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  RegisterClassEx(&wc);
  g_control = CreateWindowEx(0, kControlClass, service.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  HSZ hszService = DdeCreateStringHandle(g_feed.inst, service.c_str(), CP_WINANSI);
  if (g_control == nullptr || DdeNameService(g_feed.inst, hszService, nullptr, DNS_REGISTER) == nullptr) {
    std::fprintf(stderr, "quotefeed: the service %s cannot be registered\n", service.c_str());
    return 1;
  }
  pthread_t waiter;
  pthread_create(&waiter, nullptr, WaitForTerm, &term);
  pthread_detach(waiter);
  if (interval > 0) SetTimer(g_control, 1, interval, nullptr);
  std::printf("QUOTEFEED READY service=%s topic=%s\n", service.c_str(), g_feed.topic.c_str());
  std::fflush(stdout);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  DdeNameService(g_feed.inst, nullptr, nullptr, DNS_UNREGISTER);
  DdeFreeStringHandle(g_feed.inst, hszService);
  DdeUninitialize(g_feed.inst);  // tells every client
  DestroyWindow(g_control);
  return 0;
}
