// DefWindowProc and the default non-client area: frame sizes, hit testing, the system
// commands, and moving and sizing with the mouse.
#include <algorithm>
#include <cstring>

#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

// The window scroll bars (scrollbars.cpp).
bool ScrollBarRect(HWND hwnd, int bar, RECT* screen);
void TrackScrollBar(HWND hwnd, int bar, POINT start);
void ForgetScrollBars(HWND hwnd);

namespace {

// The list is built on first use, so a handler can be registered before anything else here has
// run. Both callers hold Lock() while they touch it.
std::vector<DefProcHandler>& Handlers() {
  static std::vector<DefProcHandler> handlers;
  return handlers;
}

// Gives the thickness of the outer frame in pixels, the same on all four sides. The static edge
// counts 1 only when the modal frame style is absent. A captioned window that can't be resized
// gets 2 for WS_DLGFRAME plus 1 for the border, so 3; a plain WS_BORDER window gets 1.
// NcCalcDefault and DefNcHitTest both rely on this value, so layout and hit testing agree.
int EdgeWidth(DWORD style, DWORD ex) {
  int edge = 0;
  bool dlgModal = ex & WS_EX_DLGMODALFRAME;
  if ((ex & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) edge = 1;
  else if (dlgModal || (style & (WS_THICKFRAME | WS_DLGFRAME))) edge = 2;
  if (style & WS_THICKFRAME) edge += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || dlgModal) edge += 1;
  return edge;
}

// For a child window id is the control's number, so a nonzero value means a menu only on windows
// that are not children.
bool HasMenu(const Window& w) { return !(w.style & WS_CHILD) && w.id != 0; }

}  // namespace

// Turns a window rectangle into its client rectangle in place, peeling from the outside in: frame,
// caption, menu, client edge, scroll bars. DefNcHitTest walks the frame, caption and menu in the
// same order, so a change to one needs the matching change in the other.
void NcCalcDefault(DWORD style, DWORD ex, bool menu, RECT* r) {
  if (style & WS_MINIMIZE) {
    r->right = r->left;
    r->bottom = r->top;
    return;
  }
  int edge = EdgeWidth(style, ex);
  InflateRect(r, -edge, -edge);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the test must compare against the whole
  // mask; a plain bit test would also give a caption to windows with only a border.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r->top += GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (menu) r->top += GetSystemMetrics(SM_CYMENU);
  if (ex & WS_EX_CLIENTEDGE) InflateRect(r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  if (style & WS_VSCROLL) {
    if (ex & WS_EX_LEFTSCROLLBAR) r->left += GetSystemMetrics(SM_CXVSCROLL);
    else r->right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area, not a negative one: width 4 with an
  // edge of 3 gives left 3 and right 1, and right is then raised to 3.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

LRESULT DefNcHitTest(HWND hwnd, POINT pt) {
  auto w = Find(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = ScreenRectOf(*w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  DWORD style, ex;
  bool menu;
  POINT co;
  RECT client;
  {
    // Style, menu and client rectangle are read under one lock so that they describe the same
    // moment. The client rectangle is built in screen coordinates because pt is in them.
    Guard g(Lock());
    style = w->style;
    ex = w->exStyle;
    menu = HasMenu(*w);
    co = ClientOriginOf(*w);
    client = RECT{co.x, co.y, co.x + w->client.right - w->client.left, co.y + w->client.bottom - w->client.top};
  }
  // All of a minimized window counts as caption, so it can be dragged from anywhere. This must
  // come before the client test and the frame arithmetic.
  if (style & WS_MINIMIZE) return HTCAPTION;
  if (PtInRect(&client, pt)) return HTCLIENT;
  int edge = EdgeWidth(style, ex);
  RECT inner = wr;
  InflateRect(&inner, -edge, -edge);
  if (!PtInRect(&inner, pt)) {
    if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE)) {
      // The corner zones reach further along each side than the frame is thick, which makes
      // diagonal sizing easier to grab. With a size metric of 18 and an edge of 4, a point on the
      // left frame within 22 pixels of the top gives HTTOPLEFT.
      int corner = GetSystemMetrics(SM_CXSIZE) + edge;
      // PtInRect leaves out the right and bottom lines, so those sides compare with >= while left
      // and top use <.
      bool left = pt.x < inner.left, right = pt.x >= inner.right;
      bool top = pt.y < inner.top, bottom = pt.y >= inner.bottom;
      bool nearTop = pt.y < wr.top + corner, nearBottom = pt.y >= wr.bottom - corner;
      bool nearLeft = pt.x < wr.left + corner, nearRight = pt.x >= wr.right - corner;
      if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
      if (right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
      if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
      if (bottom) return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    // Frames that can't be sized, and those of maximized windows, report a plain border, which
    // starts no sizing in WM_NCLBUTTONDOWN.
    return HTBORDER;
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int cap = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (pt.y < inner.top + cap) {
      int bw = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
      int right = inner.right;
      // Buttons are counted off from the right. With inner.right at 200 and a width of 18, close
      // starts at 182, maximize at 164 and minimize at 146. Either box style alone reserves both
      // slots, and a tool window has only the close button.
      if (style & WS_SYSMENU) {
        if (pt.x >= right - bw) return HTCLOSE;
        right -= bw;
        if (!(ex & WS_EX_TOOLWINDOW) && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
          if (pt.x >= right - bw) return HTMAXBUTTON;
          right -= bw;
          if (pt.x >= right - bw) return HTMINBUTTON;
        }
        if (!(ex & WS_EX_TOOLWINDOW) && pt.x < inner.left + bw) return HTSYSMENU;
      }
      return HTCAPTION;
    }
    // From here on inner.top marks the bottom of the part already tested, so the menu row is
    // measured from below the caption.
    inner.top += cap;
  }
  if (menu) {
    int mh = GetSystemMetrics(SM_CYMENU);
    if (pt.y < inner.top + mh) return HTMENU;
    inner.top += mh;
  }
  RECT vbar, hbar;
  bool hasV = (style & WS_VSCROLL) && ScrollBarRect(hwnd, SB_VERT, &vbar);
  bool hasH = (style & WS_HSCROLL) && ScrollBarRect(hwnd, SB_HORZ, &hbar);
  if (hasV && PtInRect(&vbar, pt)) return HTVSCROLL;
  if (hasH && PtInRect(&hbar, pt)) return HTHSCROLL;
  // With both bars present, the square where they would meet belongs to neither. It takes its
  // columns from the vertical bar and its rows from the horizontal one.
  if (hasV && hasH) {
    RECT corner{vbar.left, hbar.top, vbar.right, hbar.bottom};
    if (PtInRect(&corner, pt)) return HTSIZE;
  }
  // What is left, such as the client edge, counts as border.
  return HTBORDER;
}

// Modal loop: the window follows the mouse until the button goes up (Esc restores).
void TrackMoveSize(HWND hwnd, UINT hit, POINT start) {
  auto w = Find(hwnd);
  if (!w) return;
  if (HasHooks(WH_CBT)) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A nonzero answer from the hook forbids the operation, and nothing has been captured or sent
    // yet at this point.
    if (CallHooks(WH_CBT, HCBT_MOVESIZE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&r))) return;
  }
  RECT orig;  // parent client coordinates
  POINT parentOrigin{0, 0};
  {
    Guard g(Lock());
    orig = w->rect;
    // A child's rectangle is relative to its parent's client area while the mouse is in screen
    // coordinates, so the parent's origin bridges the two. Without a parent, or with one flagged
    // kSystem, the origin stays 0,0.
    if (auto p = Find(w->parent); p && !(p->flags & kSystem)) parentOrigin = ClientOriginOf(*p);
  }
  MINMAXINFO mmi;
  GetMinMax(hwnd, &mmi);
  // Capture keeps mouse messages coming when the pointer leaves the window; losing it also serves
  // as the signal to stop, below.
  SetCapture(hwnd);
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  bool moving = hit == HTCAPTION;
  // Maps hit codes to the WM_SIZING edge codes, which run in the same order: HTLEFT (10) becomes 1
  // and HTBOTTOMRIGHT (17) becomes 8.
  UINT edge = moving ? 0 : hit - HTLEFT + WMSZ_LEFT;
  MSG msg;
  for (;;) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT has been taken from the queue here, so it is posted again for the outer message
      // loop to see with the same exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (CallMsgFilter(&msg, MSGF_USER + 1)) continue;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SetWindowPos(hwnd, nullptr, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    // Enter ends the loop and keeps the place reached so far, unlike Esc.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) break;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_NCMOUSEMOVE) {
      // The offset is measured from the first press and applied to the original rectangle, not the
      // last one, so clamping or changes made by the window's handlers don't add up from one step
      // to the next.
      int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
      RECT r = orig;  // screen
      OffsetRect(&r, parentOrigin.x, parentOrigin.y);
      if (moving) {
        OffsetRect(&r, dx, dy);
        // The window may alter the rectangle while handling this; the altered one is what gets
        // applied. The same holds for WM_SIZING.
        SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
      } else {
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left += dx;
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right += dx;
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top += dy;
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom += dy;
        int cx = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
        int cy = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
        // The side opposite the dragged one must stay put when the size is clamped. With an
        // original span of 100 to 300 and a minimum of 120, dragging the left edge by 150 gives
        // left 250 and width 50; the width becomes 120 and left goes back to 180.
        if (r.left != orig.left + parentOrigin.x) r.left = r.right - cx;
        else r.right = r.left + cx;
        if (r.top != orig.top + parentOrigin.y) r.top = r.bottom - cy;
        else r.bottom = r.top + cy;
        SendMessage(hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
      }
      // SetWindowPos takes parent client coordinates, so the screen offset added above is taken
      // off again.
      OffsetRect(&r, -parentOrigin.x, -parentOrigin.y);
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
      // Checked only after the window was placed, so the point where the button was released
      // counts too.
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    // Other messages still go to their windows, so painting and timers go on during the drag. Any
    // of them may destroy this window or take the capture, hence the test after dispatching.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (GetCapture() != hwnd || !Find(hwnd)) break;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (Find(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT DefSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_SYSCOMMAND, wParam, lParam)) return 0;
  // The low four bits carry the hit code or sizing edge, so they are masked off before the command
  // is compared.
  UINT cmd = static_cast<UINT>(wParam & 0xFFF0);
  switch (cmd) {
    case SC_MOVE:
    case SC_SIZE: {
      UINT low = static_cast<UINT>(wParam & 0x000F);
      if (low == 0) return 0;  // keyboard moving is not offered
      // The reverse of the mapping in WM_NCLBUTTONDOWN: SC_SIZE + 8 has low bits 8, and 8 - 1 + 10
      // gives 17, HTBOTTOMRIGHT. For SC_MOVE the low bits only need to be nonzero.
      UINT hit = cmd == SC_MOVE ? HTCAPTION : low - WMSZ_LEFT + HTLEFT;
      POINT start{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      TrackMoveSize(hwnd, hit, start);
      return 0;
    }
    case SC_CLOSE: {
      auto w = Find(hwnd);
      // Sends WM_CLOSE and does not destroy the window itself, so the window's own procedure can
      // ask the user or refuse.
      if (w && !(w->cls->style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    }
    case SC_VSCROLL:
    case SC_HSCROLL:
      TrackScrollBar(hwnd, cmd == SC_VSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
  }
  return 0;
}

// Presses a caption button: it acts when the button goes up over it.
void TrackCaptionButton(HWND hwnd, LRESULT hit) {
  SetCapture(hwnd);
  MSG msg;
  bool over = true;
  for (;;) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // Tested afresh on each move, so sliding off the button disarms it and sliding back arms it
      // again. It calls the default hit test directly; the window's own WM_NCHITTEST handling is
      // not asked.
      over = DefNcHitTest(hwnd, msg.pt) == hit;
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // If a dispatched message moved the capture elsewhere, the press is dropped without a command.
    if (GetCapture() != hwnd) return;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!over || !Find(hwnd)) return;
  WPARAM cmd = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE : (IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE);
  // Goes through WM_SYSCOMMAND so the window and the hooks can step in. msg still holds the
  // button-up message, whose point is in screen coordinates.
  SendMessage(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(msg.pt.x, msg.pt.y));
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform {

// Handlers run in the order they were added, ahead of the built-in handling in DefWindowProc.
// Duplicates are not filtered, so one added twice can be called twice for a message.
void AddDefWindowProcHandler(DefProcHandler handler) {
  Guard g(Lock());
  Handlers().push_back(handler);
}

}  // namespace platform

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
  auto w = Find(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return nullptr;
  Guard g(Lock());
  // Revert returns no handle and leaves the stored one as it is. Otherwise the handle is derived
  // once from the low 28 bits of the window handle, so window 0x1234 gets 0x10001234, and is then
  // kept.
  if (revert) return nullptr;
  // The menu engine gives it items; until then it is a stable handle per window.
  if (!w->sysMenu) w->sysMenu = reinterpret_cast<HMENU>((reinterpret_cast<uintptr_t>(hwnd) & 0xFFFFFFFu) | 0x10000000u);
  return w->sysMenu;
}

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hwnd);
  if (!w) return 0;
  {
    std::vector<DefProcHandler> handlers;
    {
      Guard g(Lock());
      // The list is copied so the handlers run without the lock and may themselves register more;
      // an addition takes effect from the next message. The first handler to return true settles
      // the message with its result.
      handlers = Handlers();
    }
    for (DefProcHandler h : handlers) {
      LRESULT r = 0;
      if (h(hwnd, msg, wParam, lParam, &r)) return r;
    }
  }
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // The name may be a small integer resource id in place of a pointer, which must not be read
      // as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        Guard g(Lock());
        w->text = cs->lpszName;
      }
      // Returning zero here would make window creation fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      DWORD style, ex;
      bool menu;
      {
        Guard g(Lock());
        style = w->style;
        ex = w->exStyle;
        menu = HasMenu(*w);
      }
      // With wParam set, lParam points to a structure whose first rectangle is the one to adjust;
      // otherwise it points to a bare rectangle.
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (r) NcCalcDefault(style, ex, menu, r);
      return 0;
    }
    case WM_NCHITTEST:
      return DefNcHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN: {
      if (wParam == HTCAPTION) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        // The top-level window is activated before the move loop starts, since that loop does not
        // return until the drag is over.
        if (top && GetActiveWindow() != top && !(w->style & WS_CHILD)) SetActiveWindow(top);
        // The added hit code makes the low bits nonzero, which DefSysCommand needs to tell a mouse
        // move from a keyboard one.
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      } else if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + WMSZ_LEFT), lParam);
      } else if (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON) {
        TrackCaptionButton(hwnd, static_cast<LRESULT>(wParam));
      } else if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        SendMessage(hwnd, WM_SYSCOMMAND, (wParam == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) + wParam, lParam);
      }
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)  // a second press on the bar
        SendMessage(hwnd, WM_SYSCOMMAND, (wParam == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) + wParam, lParam);
      else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) || IsIconic(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (wParam == HTSYSMENU && (w->style & WS_SYSMENU))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SYSCOMMAND:
      return DefSysCommand(hwnd, wParam, lParam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      {
        Guard g(Lock());
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      }
      // The text shows in the frame only when there is a caption, so other windows need no
      // repaint. w->text is already updated, so the frame is redrawn with the new text.
      if ((w->style & WS_CAPTION) == WS_CAPTION)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | RDW_NOERASE);
      return TRUE;
    }
    case WM_GETTEXT: {
      // A zero size must be turned away here, because wParam - 1 below would wrap round to a huge
      // count.
      if (wParam == 0 || !lParam) return 0;
      auto* out = reinterpret_cast<char*>(lParam);
      Guard g(Lock());
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
      // Never split a double-byte character.
      size_t cut = 0;
      // Advances by whole characters. For a one-byte character followed by a two-byte one and a
      // buffer of 3, n is 2: the first step gives cut 1, the second would reach 3, so only one
      // byte is copied, plus the terminator.
      while (cut < n) {
        int len = AcpCharLength(w->text.data() + cut, w->text.data() + w->text.size());
        if (len <= 0 || cut + static_cast<size_t>(len) > n) break;
        cut += static_cast<size_t>(len);
      }
      std::memcpy(out, w->text.data(), cut);
      out[cut] = 0;
      return static_cast<LRESULT>(cut);
    }
    case WM_GETTEXTLENGTH: {
      Guard g(Lock());
      // Length in bytes without the terminator. WM_GETTEXT may copy less when the buffer is short.
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair has to run even though nothing is drawn: it validates the update region, and
      // without that WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        Guard g(Lock());
        brush = w->cls->background;
      }
      // Zero tells the caller that the background was not erased.
      if (!brush) return 0;
      if (DCProvider* p = CurrentDCProvider()) {
        RECT c;
        GetClientRect(hwnd, &c);
        p->FillBackground(hwnd, reinterpret_cast<HDC>(wParam), brush, c);
      }
      return 1;
    }
    case WM_NCPAINT: {
      if (DCProvider* p = CurrentDCProvider()) {
        RECT wr = ScreenRectOf(*w);
        Region upd(wr);
        // The values 0 and 1 are not region handles and mean the whole frame. If a real region
        // can't be read, the whole window rectangle is used as well.
        if (wParam > 1) {
          Region given;
          if (Regions() && Regions()->Read(reinterpret_cast<HRGN>(wParam), &given)) upd.Intersect(given);
        }
        p->DrawNonClient(hwnd, upd, GetActiveWindow() == GetAncestor(hwnd, GA_ROOT));
      }
      return 0;
    }
    case WM_NCACTIVATE: {
      if (DCProvider* p = CurrentDCProvider()) {
        RECT wr = ScreenRectOf(*w);
        p->DrawNonClient(hwnd, Region(wr), wParam != 0);
      }
      return TRUE;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // Limits apply only when the size changes, the window is neither minimized nor maximized,
      // and it is either resizable or neither a popup nor a child.
      if (wp && !(wp->flags & SWP_NOSIZE) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) &&
          ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) {
        MINMAXINFO mmi;
        GetMinMax(hwnd, &mmi);
        // std::clamp needs low <= high, so the upper limit is raised to the minimum if it lies
        // below it: minimum 120 and maximum 100 force the width to 120.
        wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT rect, client;
      DWORD style;
      {
        // Both messages below use these copies, so WM_SIZE still reports this change even if the
        // WM_MOVE handler moves the window again.
        Guard g(Lock());
        w->flags |= kSentSizeMove;
        rect = w->rect;
        client = w->client;
        style = w->style;
      }
      // w->client is relative to the window, so the sum gives the client origin in the parent's
      // coordinates: rect.left 10 and client.left 3 report 13.
      if (!(wp->flags & 0x1000))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
      // A change of state sends WM_SIZE even if bit 0x0800 is set.
      if (!(wp->flags & 0x0800) || (wp->flags & SWP_STATECHANGED)) {
        WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      // The parent is asked first, and a nonzero answer from it overrides the default. Nested
      // children repeat this up to the first window that is not a child.
      if (w->style & WS_CHILD) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      if (w->style & WS_CHILD) {
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      return (LOWORD(lParam) == HTCLIENT && w->cls->cursor) ? TRUE : FALSE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (w->style & WS_CHILD) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates while this message has client ones. The
      // non-client version below already has screen coordinates and passes lParam on as it is.
      ClientToScreen(hwnd, &pt);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      if (wParam == HTCAPTION || wParam == HTSYSMENU)
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_CONTEXTMENU:
      if (w->style & WS_CHILD) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 0x2000 of the high word is bit 29 of lParam, set while Alt is down. The command is
      // posted, not sent, so this key message finishes before the window can close.
      if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000)) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;  // the list box acts on the key itself
    // Only flips the visible bit; nothing is shown, hidden or repainted here.
    case WM_SETREDRAW: {
      Guard g(Lock());
      if (wParam) w->style |= WS_VISIBLE;
      else w->style &= ~WS_VISIBLE;
      return 0;
    }
    case 0x0118:  // system timers: the caret's blink, mouse hover
      if (CaretTimerTick(hwnd, wParam)) return 0;
      if (wParam == 0xFFF0) {
        // The timer is stopped first, so one hover request fires at most once.
        KillTimerSystem(hwnd, 0xFFF0);
        POINT pt;
        GetCursorPos(&pt);
        bool over;
        TRACKMOUSEEVENT t;
        {
          Guard g(Lock());
          t = Input().track;
          // The request may have moved to another window, or the pointer may have left, since the
          // timer was set; the hover is reported only if both still match. Clearing TME_HOVER
          // under the same lock marks the request as served.
          over = t.hwndTrack == hwnd && (t.dwFlags & TME_HOVER) && WindowAtForInput(pt) == hwnd;
          if (over) Input().track.dwFlags &= ~TME_HOVER;
        }
        if (over) {
          bool nc = t.dwFlags & TME_NONCLIENT;
          // Non-client hover messages keep screen coordinates; client ones are converted.
          if (!nc) ScreenToClient(hwnd, &pt);
          PostMessage(hwnd, nc ? WM_NCMOUSEHOVER : WM_MOUSEHOVER, nc ? HTCLIENT : 0, MAKELPARAM(pt.x, pt.y));
        }
      }
      return 0;
    case WM_NCDESTROY:
      ForgetScrollBars(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI
  }
  return 0;
}
