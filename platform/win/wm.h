#pragma once
// Internals of the window manager shared by its source files.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/detail/kernel.h"
#include "platform/detail/win.h"
#include "platform/winuser.h"

namespace platform {
RemoteTransport* CurrentRemoteTransport();
DCProvider* CurrentDCProvider();
}

namespace platform::wm {


struct Queue;

struct WindowClass {
  std::string name;  // as registered
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSm = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  uintptr_t menuId = 0;  // MAKEINTRESOURCE menu name
  std::vector<char> extra;
  int windows = 0;
  bool system = false;
};

struct Subclass {
  SUBCLASSPROC proc;
  UINT_PTR id;
  DWORD_PTR ref;
};

struct Prop {
  std::string name;  // "#atom" for atoms
  HANDLE value;
};

enum : uint32_t {
  kNeedNcPaint = 1,
  kNeedErase = 2,
  kInternalPaint = 4,
  kSentSizeMove = 8,
  kDestroying = 16,
  kDestroyed = 32,
  kMessageOnly = 64,
  kSystem = 128,  // desktop, task bar: served on the calling thread
  kHasWindowRgn = 256,
  kNeedsPaint = 512,  // counted in the queue's paintCount
  kLayerAttributes = 1024,  // SetLayeredWindowAttributes was called on the layered window
};

struct Window {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // desktop for top-level windows, the message root for message-only
  HWND owner = nullptr;
  UINT_PTR id = 0;  // child id, or HMENU of a top-level window
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::string text;
  std::vector<char> extra;
  std::vector<Prop> props;
  std::vector<Subclass> subclasses;  // newest first
  RECT rect{};    // in the parent's client coordinates (screen for top-level windows)
  RECT client{};  // relative to the window's top-left corner
  std::vector<HWND> children;  // front first
  DWORD tid = 0;
  std::shared_ptr<Queue> queue;
  uint32_t flags = 0;
  Region update;  // window coordinates
  Region windowRgn;
  // Layered-window attributes, valid with kLayerAttributes.
  COLORREF layerKey = 0;
  BYTE layerAlpha = 255;
  DWORD layerFlags = 0;
  WINDOWPLACEMENT placement{};  // normal, min and max positions
  HMENU sysMenu = nullptr;
  HWND lastActivePopup = nullptr;
};

// The process whose request the current thread serves (remote.cpp); 0 for our own threads.
extern thread_local DWORD t_remoteSenderPid;

// A message sent to another thread's window.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  DeliveryKind kind;
  std::shared_ptr<Queue> sender;  // null for notifications
  SENDASYNCPROC callback = nullptr;
  ULONG_PTR callbackData = 0;
  LRESULT result = 0;
  bool replied = false;
  bool abandoned = false;  // the sender gave up waiting
  std::atomic<bool> answered{false};  // replied, readable without the lock
  DWORD senderPid = 0;     // the sending process
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapseMs;
  TIMERPROC proc;
  int64_t due;  // monotonic nanoseconds
  bool system = false;
};

// Raw input waiting in a thread's queue; turned into messages when retrieved.
struct InputEvent {
  UINT msg;  // WM_MOUSEMOVE, WM_LBUTTONDOWN ..., WM_KEYDOWN, WM_KEYUP, WM_CHAR
  HWND hwnd;
  WPARAM wParam;
  LPARAM lParam;
  POINT pt;
  DWORD time;
  UINT vk;          // keyboard
  bool sys = false; // Alt held
};

struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  DWORD tid;  // 0: every thread
  bool dead = false;
};

struct Queue {
  DWORD tid = 0;
  std::shared_ptr<EventObject> wake = std::make_shared<EventObject>(false, false);
  HANDLE wakeHandle = nullptr;
  std::deque<std::shared_ptr<SentMessage>> inbox;
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  std::vector<std::shared_ptr<SentMessage>> receiving;  // sent messages being handled
  DWORD msgTime = 0;
  DWORD msgPos = 0;
  LPARAM extraInfo = 0;
  int64_t lastServed = 0;  // ServedNowNs() of the last time the thread looked at its queue
  bool alive = true;
  bool waiting = false;  // blocked in a wait for messages
  // A thread waiting for the answer to its SendMessage sleeps on sendSignal, which
  // Wake and the answer bump while sendWaiting is set: one futex wake, not an event.
  std::atomic<uint32_t> sendSignal{0};
  std::atomic<uint32_t> wakeCount{0};  // bumped by every Wake
  std::atomic<bool> sendWaiting{false};
  int paintCount = 0;    // windows of the thread that need WM_PAINT
  int modalDepth = 0;    // modal loops running on the thread
  int postedInARow = 0;  // posted messages taken since input or paint was last taken
  BYTE keys[256]{};  // key states as of the messages retrieved
  // Double-click tracking.
  UINT lastClickMsg = 0;
  HWND lastClickHwnd = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPt{};
  int hookDepth = 0;
  // Subclass dispatch: (window, index of the subclass being called) stack.
  std::vector<std::pair<HWND, size_t>> subclassStack;
};

// The one lock over the window table, classes, queues, hooks and input state.
std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

// Window table.
std::shared_ptr<Window> Find(HWND hwnd);  // null for stale or unknown handles
HWND AllocHandle(std::shared_ptr<Window> w);
// The slot bits of this process's window handles (remote.cpp); claims the slot and
// starts serving the other processes on first use.
uint32_t ProcessHandleBase();
void FreeHandle(HWND hwnd);
std::vector<std::shared_ptr<Window>> AllWindows();
HWND Desktop();
HWND MessageRoot();
std::shared_ptr<Window> DesktopWindowObject();
void EnsureSystemWindows();

// Queues.
std::shared_ptr<Queue> CurrentQueue();
std::shared_ptr<Queue> QueueOf(DWORD tid);  // null when the thread has none
// True while the ending thread's windows are destroyed: its other thread-local state is gone,
// so no window procedure of the thread is called any more (as when a thread ends on Windows).
bool ThreadWindowsEnding();
void Wake(Queue& q);  // the thread looks at its queue again
void SignalSender(Queue& q);  // a thread waiting in SendMessage looks again
std::vector<std::shared_ptr<Queue>> AllQueues();
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, UINT flags, bool wait);

// Dispatch within the window's own thread: through subclasses, hooks, the procedure.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// SendMessage path for a window of the calling thread (hooks WH_CALLWNDPROC/RET).
LRESULT SendLocal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Serves one sent message of the calling thread's inbox; false when empty.
bool ServeOne(Queue& q);
// Serves the sent messages waiting when called, not those sent meanwhile: senders that keep
// sending cannot hold the thread here. Returns how many.
int ServeWaiting(Queue& q);
void ReplyTo(const std::shared_ptr<SentMessage>& m, LRESULT result);
// Releases every sender waiting on messages to hwnd (window destroyed).
void ReleaseSendersOf(HWND hwnd);
// Drops posted messages, input, timers of a destroyed window.
void PurgeWindowMessages(Queue& q, HWND hwnd);

// Hooks.
bool HasHooks(int type);
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam);

// Geometry helpers (lock held or not; they take it).
RECT ScreenRectOf(const Window& w);   // window rectangle in screen coordinates
POINT ClientOriginOf(const Window& w);  // screen point of the client area's (0,0)
bool IsVisibleChain(HWND hwnd);
void NcCalcDefault(DWORD style, DWORD exStyle, bool menu, RECT* r);
LRESULT DefNcHitTest(HWND hwnd, POINT screen);
void SetPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
RECT WorkAreaOf(HMONITOR m);
void GetMinMax(HWND hwnd, MINMAXINFO* mmi);
LRESULT DefSysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam);
void TrackMoveSize(HWND hwnd, UINT hit, POINT start);

// Focus and activation.
struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  POINT cursor{};
  BYTE asyncKeys[256]{};
  HWND hover = nullptr;  // window under the cursor last time
  TRACKMOUSEEVENT track{};
  int64_t hoverStart = 0;
  bool hoverDone = false;
  UINT doubleClickMs = 500;
  std::deque<InputEvent> raw;  // not yet routed to a window
  bool swapButtons = false;
};
InputState& Input();
void ActivateWindow(HWND hwnd, bool mouse);
void OnWindowGone(HWND hwnd);  // focus, capture, activation move on
// Input retrieval: turns the head of q.input into a message (hit test, clicks).
bool NextInputMessage(Queue& q, HWND filter, UINT min, UINT max, bool remove, MSG* out);
void CheckMouseTracking();
HWND WindowAtForInput(POINT screen);
// Where a point goes that `h` lets through (it answered HTTRANSPARENT): the next visible
// sibling beneath it at the point that belongs to thread `tid` (its deepest child there),
// else the parent. Null when the parent is the desktop.
HWND WindowBeneath(HWND h, POINT screen, DWORD tid);
void TrackCaptionButton(HWND hwnd, LRESULT hit);

// Painting.
bool NextPaintWindow(Queue& q, HWND filter, HWND* out);
void InvalidateInternal(HWND hwnd, const Region* rgn, UINT flags);
void ShowHidePaint(HWND hwnd, bool show);

// Timers.
bool NextTimerMessage(Queue& q, HWND filter, UINT min, UINT max, bool remove, MSG* out);
int64_t NextTimerDue(Queue& q);  // INT64_MAX when none
void KillWindowTimers(Queue& q, HWND hwnd);
// System timers (0x0118, not seen as WM_TIMER): one id per window, replaced when set again;
// proc (if any) is called by DispatchMessage.
void SetTimerSystem(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc = nullptr);
void KillTimerSystem(HWND hwnd, UINT_PTR id);
// The caret's share of the system timer and of painting (caret.cpp).
bool CaretTimerTick(HWND hwnd, UINT_PTR id);
void CaretBeginPaint(HWND hwnd);
void CaretEndPaint(HWND hwnd);

// Subclassing (SetWindowSubclass chains).
LRESULT CallSubclassed(HWND hwnd, size_t index, UINT msg, WPARAM wParam, LPARAM lParam);

// Helpers.
bool MatchFilter(HWND target, HWND filter);
bool InRange(UINT msg, UINT min, UINT max);
DWORD NowMs();
int64_t NowNs();
int64_t ServedNowNs();  // real monotonic ns, for the hung-thread stamps
std::string ClassKey(LPCSTR name);  // case-folded name or "#atom"
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance);
RegionBridge* Regions();
bool IsTopLevel(const Window& w);

}  // namespace platform::wm
