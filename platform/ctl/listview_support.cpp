// Helpers shared by the header, list view and tree view classes.
#include "listview_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/mbstring.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winres.h"
#include "platform/wintime.h"

namespace platform::ctl::views {

// A stock object belongs to the system, so callers need not delete this font.
HFONT DefaultFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Null and empty text both measure 0 without touching the DC.
int TextWidth(HDC dc, const char* text) {
  if (!text || !*text) return 0;
  SIZE sz{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &sz);
  return sz.cx;
}

int TextWidth(HDC dc, const std::string& text) {
  if (text.empty()) return 0;
  SIZE sz{0, 0};
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &sz);
  return sz.cx;
}

namespace {
// Measures through a temporary memory DC, so no window is needed. The old font goes back in before
// the DC is deleted, and tm starts zeroed so that a failed call yields zeros, which both callers
// raise to 1.
TEXTMETRIC MetricsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm;
}
}  // namespace

int FontHeight(HFONT font) { return std::max<int>(1, MetricsOf(font).tmHeight); }
int FontAveWidth(HFONT font) { return std::max<int>(1, MetricsOf(font).tmAveCharWidth); }

// Cuts to cch - 1 bytes plus the terminator: "abcdef" with cch 4 gives "abc" and returns 3. With a
// null buffer or no room nothing is written.
int CopyText(const std::string& text, LPSTR out, int cch) {
  if (!out || cch <= 0) return 0;
  lstrcpyn(out, text.c_str(), cch);
  return lstrlen(out);
}

// A text shorter than the prefix is refused before comparing; an empty prefix matches every text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return _mbsnbicmp(reinterpret_cast<const unsigned char*>(text.c_str()),
                    reinterpret_cast<const unsigned char*>(prefix.c_str()), prefix.size()) == 0;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// Scans from the front because a trail byte can have the same value as a lead byte, so the last
// byte alone does not tell. Where 0xB0 is a lead byte, B0 A1 B0 steps over the pair B0 A1 and
// returns true at the lone B0, while B0 A1 returns false.
bool EndsWithLeadByte(const std::string& bytes) {
  // Walks whole characters of the code page (one, two or four bytes); a sequence cut off
  // by the end is a character still arriving.
  auto in = [](unsigned char c, int lo, int hi) { return c >= lo && c <= hi; };
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0, n = bytes.size();
  while (i < n) {
    size_t left = n - i;
    if (!IsDBCSLeadByte(u[i])) {
      i += 1;
      continue;
    }
    if (left == 1) return true;
    if (in(u[i + 1], 0x40, 0x7E) || in(u[i + 1], 0x80, 0xFE)) {
      i += 2;
      continue;
    }
    // A digit in second place can only belong to the four-byte form: lead, 0x30-0x39, 0x81-0xFE,
    // 0x30-0x39. Input that ends after two or three fitting bytes is still incomplete.
    if (in(u[i + 1], 0x30, 0x39)) {
      if (left == 2) return true;
      if (in(u[i + 2], 0x81, 0xFE)) {
        if (left == 3) return true;
        if (in(u[i + 3], 0x30, 0x39)) {
          i += 4;
          continue;
        }
      }
    }
    i += 1;  // not a sequence of the code page: a byte of its own
  }
  return false;
}

LRESULT SendCustomDraw(HWND hwnd, NMCUSTOMDRAW* cd, DWORD stage) {
  cd->dwDrawStage = stage;
  return NotifyParent(hwnd, &cd->hdr, NM_CUSTOMDRAW);
}

// Either axis is enough and the comparison is strict: with a drag metric of 4, moving 4 pixels is
// not yet a drag and moving 5 is.
bool BeyondDragDistance(POINT start, POINT now) {
  return std::abs(now.x - start.x) > GetSystemMetrics(SM_CXDRAG) ||
         std::abs(now.y - start.y) > GetSystemMetrics(SM_CYDRAG);
}

// Pulls messages itself until one decides the press or the queue runs dry for long enough. Every
// result but Pending leaves the capture released or already lost, and *where stays at start unless
// the result is Released or Dragged.
Press FollowPress(HWND hwnd, POINT start, bool rightButton, POINT* where) {
  const UINT up = rightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
  SetCapture(hwnd);
  *where = start;
  // A press held still this long is finished by the window's own handlers instead.
  const DWORD waitMs = 300;
  // With a manual clock the loop returns Pending as soon as the queue is empty, instead of waiting
  // on a tick count that may not advance.
  bool manual = CurrentClock().IsManual();
  DWORD began = GetTickCount();
  for (;;) {
    // Checked on each turn because a message dispatched below may have destroyed the window or
    // moved the capture.
    if (!IsWindow(hwnd) || GetCapture() != hwnd) return Press::Cancelled;
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Unsigned subtraction stays right when the tick count wraps. Past the next test waited is
      // below waitMs, so the remaining wait cannot underflow.
      DWORD waited = GetTickCount() - began;
      if (manual || waited >= waitMs) return Press::Pending;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs - waited, QS_ALLINPUT);
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The loop has taken WM_QUIT off the queue, so it is posted again for the outer message loop
      // to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      ReleaseCapture();
      return Press::Cancelled;
    }
    if (msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE) {
      POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (BeyondDragDistance(start, pt)) {
        *where = pt;
        ReleaseCapture();
        return Press::Dragged;
      }
      continue;
    }
    if (msg.hwnd == hwnd && msg.message == up) {
      *where = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ReleaseCapture();
      return Press::Released;
    }
    // The release of the opposite button cancels too, as does any new press; the cancelling
    // message is consumed, not dispatched.
    bool otherButton = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                       msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                       msg.message == WM_RBUTTONDBLCLK || msg.message == (rightButton ? WM_LBUTTONUP : WM_RBUTTONUP);
    if (otherButton || ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE)) {
      ReleaseCapture();
      return Press::Cancelled;
    }
    // Other keys are dropped while the press is undecided, and because they skip TranslateMessage
    // they produce no WM_CHAR.
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// The range is inclusive, so the last reachable position is max - page + 1: 0..99 with a page of
// 10 scrolls to 90. A max below min is raised to min and a negative page counts as 0.
void SetBar(HWND hwnd, int bar, int min, int max, int page, int pos) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = min;
  si.nMax = std::max(min, max);
  si.nPage = static_cast<UINT>(std::max(0, page));
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, TRUE);
}

// Codes not listed, such as SB_ENDSCROLL, keep pos. The result is clamped to 0..maxPos, so a page
// of 10 up from 5 gives 0, and a negative maxPos also gives 0.
int ScrollTarget(HWND hwnd, int bar, WPARAM wParam, int pos, int line, int page, int maxPos) {
  int target = pos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: target = pos - line; break;
    case SB_LINEDOWN: target = pos + line; break;
    case SB_PAGEUP: target = pos - page; break;
    case SB_PAGEDOWN: target = pos + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = maxPos; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // wParam holds just 16 bits of the thumb position, so the full value is read from nTrackPos;
      // the sign-extended high word is the fallback.
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(hwnd, bar, &si)) target = si.nTrackPos;
      else target = static_cast<short>(HIWORD(wParam));
      break;
    }
    default: break;
  }
  return std::clamp(target, 0, std::max(0, maxPos));
}

// ---- Label editing -------------------------------------------------------------------

namespace {

// Allocated by CreateLabelEdit and owned by the subclass, which deletes it at WM_NCDESTROY.
struct EditLink {
  HWND owner;
  FinishEdit finish;
};

LRESULT CALLBACK LabelEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  auto* link = reinterpret_cast<EditLink*>(ref);
  switch (msg) {
    // Claims all keys so that a dialog's message handling does not take Enter and Escape for its
    // default buttons.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // finish destroys the edit, which frees link, so nothing may use link after this call.
        link->finish(link->owner, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      // Swallows the character that follows the key press; a single-line edit would beep at it.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit handles the loss of focus first, while it still exists; finish may destroy it.
      LRESULT r = DefSubclassProc(hwnd, msg, wParam, lParam);
      link->finish(link->owner, true);
      return r;
    }
    // The last message the edit gets, whichever way it is destroyed, so link is freed here and not
    // in finish.
    case WM_NCDESTROY: {
      RemoveWindowSubclass(hwnd, LabelEditProc, 1);
      LRESULT r = DefSubclassProc(hwnd, msg, wParam, lParam);
      delete link;
      return r;
    }
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateLabelEdit(HWND owner, const RECT& rc, const std::string& text, HFONT font, FinishEdit finish) {
  HWND edit = CreateWindowEx(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rc.left,
                             rc.top, rc.right - rc.left, rc.bottom - rc.top, owner, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOr(font)), FALSE);
  // The subclass id 1 must match the one passed to RemoveWindowSubclass.
  SetWindowSubclass(edit, LabelEditProc, 1, reinterpret_cast<DWORD_PTR>(new EditLink{owner, finish}));
  return edit;
}

void ShowLabelEdit(HWND edit) {
  // The edit may have been destroyed between its creation and this call.
  if (!IsWindow(edit)) return;
  SendMessage(edit, EM_SETSEL, 0, -1);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
}

std::string WindowTextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One extra byte leaves room for the terminator. The final resize uses the count really copied,
  // since the reported length may be larger than the text.
  std::string s(static_cast<size_t>(std::max(0, n)) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(0, got)));
  return s;
}

// ---- Images --------------------------------------------------------------------------

namespace {

// A 32-bit bitmap selected into its own memory DC, used to draw a picture before it goes into an
// image list.
struct DibCanvas {
  HDC dc = nullptr;
  HBITMAP bm = nullptr;
  HGDIOBJ old = nullptr;
  DibCanvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run from top to bottom.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bm);
  }
  // Hands the bitmap to the caller, who must delete it. It is deselected first because a bitmap
  // still selected in a DC cannot be deleted or used freely elsewhere.
  HBITMAP Release() {
    SelectObject(dc, old);
    DeleteDC(dc);
    dc = nullptr;
    HBITMAP b = bm;
    bm = nullptr;
    return b;
  }
  ~DibCanvas() {
    if (dc) Release();
    if (bm) DeleteObject(bm);
  }
};

// Pixels of exactly this colour become transparent when a picture is added with
// ImageList_AddMasked.
constexpr COLORREF kMaskKey = RGB(255, 0, 255);

}  // namespace

// Draws all images side by side in one strip, which ImageList_AddMasked cuts into pieces cx wide.
// The caller owns the returned list.
HIMAGELIST CreateCheckBoxImages(int cx, int cy, bool leadingBlank) {
  int count = leadingBlank ? 3 : 2;
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, count, 1);
  if (!list) return nullptr;
  DibCanvas canvas(cx * count, cy);
  RECT all{0, 0, cx * count, cy};
  HBRUSH key = CreateSolidBrush(kMaskKey);
  FillRect(canvas.dc, &all, key);
  DeleteObject(key);
  // The box is at most 13 pixels and centred. For 16 x 16 images with a leading blank, the
  // unchecked box starts at x = 16 + 1 = 17 and the checked one at 33, both at y = 1.
  int box = std::min({13, cx, cy});
  for (int i = leadingBlank ? 1 : 0, n = 0; i < count; ++i, ++n) {
    RECT r{i * cx + (cx - box) / 2, (cy - box) / 2, 0, 0};
    r.right = r.left + box;
    r.bottom = r.top + box;
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (n == 1 ? DFCS_CHECKED : 0));
  }
  HBITMAP strip = canvas.Release();
  ImageList_AddMasked(list, strip, kMaskKey);
  DeleteObject(strip);
  return list;
}

int ImageCount(HIMAGELIST list) { return list ? ImageList_GetImageCount(list) : 0; }

SIZE ImageSize(HIMAGELIST list) {
  SIZE s{0, 0};
  int cx = 0, cy = 0;
  if (list && ImageList_GetIconSize(list, &cx, &cy)) s = SIZE{cx, cy};
  return s;
}

// Text is measured first because the canvas needs its size. A 16-pixel icon and 50 pixels of text
// give 16 + 2 + 50 + 4 = 72 wide, with the text starting at x = 20. The caller owns the list.
HIMAGELIST CreateDragImage(HIMAGELIST icons, int image, const std::string& text, HFONT font) {
  SIZE icon = (icons && image >= 0) ? ImageSize(icons) : SIZE{0, 0};
  HDC probe = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(probe, FontOr(font));
  SIZE ts{0, 0};
  if (!text.empty()) GetTextExtentPoint32(probe, text.data(), static_cast<int>(text.size()), &ts);
  TEXTMETRIC tm{};
  GetTextMetrics(probe, &tm);
  SelectObject(probe, oldFont);
  DeleteDC(probe);
  int gap = icon.cx ? 2 : 0;
  int w = std::max(1, static_cast<int>(icon.cx + gap + ts.cx + 4));
  int h = std::max<int>({1, icon.cy, tm.tmHeight + 2});
  HIMAGELIST list = ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (!list) return nullptr;
  DibCanvas canvas(w, h);
  RECT all{0, 0, w, h};
  HBRUSH key = CreateSolidBrush(kMaskKey);
  FillRect(canvas.dc, &all, key);
  DeleteObject(key);
  // Transparent parts of the icon leave the key colour showing, so they stay transparent in the
  // drag image.
  if (icon.cx) ImageList_Draw(icons, image, canvas.dc, 0, (h - icon.cy) / 2, ILD_TRANSPARENT);
  RECT tr{icon.cx + gap, 0, w, h};
  FillRect(canvas.dc, &tr, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ f = SelectObject(canvas.dc, FontOr(font));
  SetBkMode(canvas.dc, TRANSPARENT);
  SetTextColor(canvas.dc, GetSysColor(COLOR_WINDOWTEXT));
  tr.left += 2;
  DrawText(canvas.dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(canvas.dc, f);
  HBITMAP bm = canvas.Release();
  ImageList_AddMasked(list, bm, kMaskKey);
  DeleteObject(bm);
  return list;
}

// Draws just the pixels whose x + y is even, so lines that meet keep one dot pattern. From (4, 3)
// downwards the first dot is at y = 4. The far end is excluded, and a line that is not vertical is
// drawn horizontally at y0.
void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  if (x0 == x1) {
    if (y1 < y0) std::swap(y0, y1);
    for (int y = y0 + ((y0 + x0) & 1); y < y1; y += 2) SetPixelV(dc, x0, y, color);
  } else {
    if (x1 < x0) std::swap(x0, x1);
    for (int x = x0 + ((x0 + y0) & 1); x < x1; x += 2) SetPixelV(dc, x, y0, color);
  }
}

}  // namespace platform::ctl::views
