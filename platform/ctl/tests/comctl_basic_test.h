#pragma once
// Shared by the tests of the up-down, progress, tab, tool tip, date-time picker and month
// calendar controls: a parent window that records what its controls tell it, and helpers
// to click and type at controls through the test injector.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace basictest {

// One message the parent saw, with the fields of the records the tests look at.
struct Event {
  UINT msg = 0;
  UINT code = 0;  // WM_NOTIFY code, or LOWORD(wParam) of a scroll message
  HWND from = nullptr;
  UINT_PTR id = 0;
  int pos = 0;    // NMUPDOWN iPos, or HIWORD(wParam) of a scroll message
  int delta = 0;  // NMUPDOWN iDelta
  DWORD flags = 0;     // NMDATETIMECHANGE dwFlags
  SYSTEMTIME st{};     // NMDATETIMECHANGE st, NMSELCHANGE stSelStart
  SYSTEMTIME stEnd{};  // NMSELCHANGE stSelEnd
  DRAWITEMSTRUCT draw{};
  WORD vkey = 0;  // NMTCKEYDOWN
};

inline std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}

// A test's answer to a message of the parent (or of any recording window); true when it
// answered.
using Answer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Answer& TheAnswer() {
  static Answer answer;
  return answer;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Event e;
  e.msg = msg;
  bool keep = false;
  switch (msg) {
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
      e.code = h->code;
      e.from = h->hwndFrom;
      e.id = h->idFrom;
      if (h->code == UDN_DELTAPOS) {
        const NMUPDOWN* n = reinterpret_cast<const NMUPDOWN*>(lParam);
        e.pos = n->iPos;
        e.delta = n->iDelta;
      } else if (h->code == DTN_DATETIMECHANGE) {
        const NMDATETIMECHANGE* n = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        e.flags = n->dwFlags;
        e.st = n->st;
      } else if (h->code == MCN_SELCHANGE || h->code == MCN_SELECT) {
        const NMSELCHANGE* n = reinterpret_cast<const NMSELCHANGE*>(lParam);
        e.st = n->stSelStart;
        e.stEnd = n->stSelEnd;
      } else if (h->code == MCN_GETDAYSTATE) {
        const NMDAYSTATE* n = reinterpret_cast<const NMDAYSTATE*>(lParam);
        e.st = n->stStart;
        e.pos = n->cDayState;
      } else if (h->code == TCN_KEYDOWN) {
        e.vkey = reinterpret_cast<const NMTCKEYDOWN*>(lParam)->wVKey;
      }
      keep = true;
      break;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      e.code = LOWORD(wParam);
      e.pos = static_cast<short>(HIWORD(wParam));
      e.from = reinterpret_cast<HWND>(lParam);
      keep = true;
      break;
    case WM_DRAWITEM:
      e.draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      e.from = e.draw.hwndItem;
      keep = true;
      break;
  }
  if (keep) Events().push_back(e);
  LRESULT r = 0;
  if (TheAnswer() && TheAnswer()(hwnd, msg, wParam, lParam, &r)) return r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline const char* RecordingClass() {
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.lpszClassName = "BasicCtlTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClass(&wc) != 0;
  }();
  (void)done;
  return "BasicCtlTestParent";
}

// Notification codes (WM_NOTIFY) seen, in order, optionally only those from `from`.
inline std::vector<UINT> Codes(HWND from = nullptr) {
  std::vector<UINT> out;
  for (const Event& e : Events())
    if (e.msg == WM_NOTIFY && (!from || e.from == from)) out.push_back(e.code);
  return out;
}

inline std::vector<Event> Only(UINT msg, UINT code) {
  std::vector<Event> out;
  for (const Event& e : Events())
    if (e.msg == msg && e.code == code) out.push_back(e);
  return out;
}

inline SYSTEMTIME Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(hh);
  st.wMinute = static_cast<WORD>(mm);
  st.wSecond = static_cast<WORD>(ss);
  return st;
}

inline bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}


// A dialog template built in memory, as a resource script would give it.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short cx, short cy) {
    Dword(style);
    Dword(0);
    count_ = words_.size();
    words_.push_back(0);
    for (short v : {short(0), short(0), cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    words_.push_back(0);  // no title
  }
  void Add(const char16_t* cls, const char16_t* text, WORD id, DWORD style, short x, short y, short cx, short cy,
           DWORD ex = 0) {
    if (words_.size() % 2) words_.push_back(0);  // items start on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(ex);
    for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(id);
    String(cls);
    String(text);
    words_.push_back(0);  // no creation data
    ++words_[count_];
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD v) {
    words_.push_back(static_cast<WORD>(v & 0xFFFF));
    words_.push_back(static_cast<WORD>(v >> 16));
  }
  void String(const char16_t* text) {
    for (; text && *text; ++text) words_.push_back(static_cast<WORD>(*text));
    words_.push_back(0);
  }
  std::vector<WORD> words_;
  size_t count_ = 0;
};

inline INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Runs a modeless dialog's messages (through IsDialogMessage) until none is waiting.
inline void PumpDialog(HWND dlg) {
  MSG msg;
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

inline void DialogKey(HWND dlg, UINT vk) {
  platform::test::InjectKeyPress(vk);
  PumpDialog(dlg);
}

class BasicCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Events().clear();
    TheAnswer() = nullptr;
    parent_ = CreateWindowEx(0, RecordingClass(), "parent", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100,
                             640, 420, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    SetActiveWindow(parent_);
    Pump();
    Events().clear();
  }
  void TearDown() override {
    TheAnswer() = nullptr;
    ReleaseCapture();
    if (IsWindow(parent_)) DestroyWindow(parent_);
    SetFocus(nullptr);
    Pump();
    Events().clear();
  }
  static void Pump() { platform::test::PumpMessages(); }

  HWND Child(const char* cls, DWORD style, int x, int y, int w, int h, int id = 100, const char* text = nullptr,
             DWORD ex = 0) {
    return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  // A client point of hwnd on the screen.
  static POINT At(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
  }
  static void Click(HWND hwnd, int x, int y) {
    POINT p = At(hwnd, x, y);
    platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
    Pump();
  }
  static void Press(HWND hwnd, int x, int y, bool down) {
    POINT p = At(hwnd, x, y);
    platform::test::InjectMouseButton(platform::test::Button::Left, down, p.x, p.y);
    Pump();
  }
  static void MoveTo(HWND hwnd, int x, int y) {
    POINT p = At(hwnd, x, y);
    platform::test::InjectMouseMove(p.x, p.y);
    Pump();
  }
  static void Key(UINT vk) {
    platform::test::InjectKeyPress(vk);
    Pump();
  }
  static void Type(const char* text) {
    platform::test::InjectText(text);
    Pump();
  }
  static std::string TextOf(HWND hwnd) {
    char buf[256] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
  }

  HWND parent_ = nullptr;
};

// China Standard Time for the tests that read the local date from the layer's clock.
inline void UseChinaTime() {
  setenv("TZ", "CST-8", 1);
  tzset();
}

}  // namespace basictest
