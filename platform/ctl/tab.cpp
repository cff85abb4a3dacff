// The tab control (SysTabControl32): a strip of tabs or buttons above, below or beside a
// display area, one of them selected; single-line with scroll arrows or multi-line.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/imagelist.h"
#include "platform/winnls.h"

namespace platform::ctl {
namespace {

// Layout leaves this margin at the outer edge and at both ends of a strip of tabs, and
// SelectedRect grows into it. The two must use the same value, or the selected tab would be cut
// off at the window's edge.
constexpr int kSelGrow = 2;          // the selected tab stands out by this much
constexpr int kFrame = 2;            // the display area's 3-D frame
constexpr int kDisplayPad = 2;       // between the frame and the display rectangle
constexpr int kButtonGap = 3;        // between buttons and between rows of buttons
constexpr int kFlatButtonGap = 8;    // between flat buttons (room for a separator)
constexpr int kDefaultMinWidth = 54;
constexpr int kDefaultFixedWidth = 96;
constexpr int kScrollerId = 1;

// One tab as the caller set it, plus the place Layout gave it. Both rect and row are derived and
// go stale after a change to the items, the font, the style or the client size, until Layout runs
// again.
struct TabItem {
  std::string text;
  // An index into Tab::images; a negative value means the tab has no icon.
  int image = -1;
  // TCIS_* bits: TCIS_BUTTONPRESSED for buttons held down by multi-selection and TCIS_HIGHLIGHTED
  // for the highlight colours.
  DWORD state = 0;
  // The caller's data, Tab::extraBytes long. With the default size it holds exactly one LPARAM.
  std::vector<BYTE> extra;
  RECT rect{};  // laid out, before scrolling
  int row = 0;  // row in filling order
};

// The state of one control, created at WM_NCCREATE and deleted at WM_NCDESTROY. Message handlers
// change the upper fields and then call Layout, which derives the layout fields and the item
// rectangles that painting, hit testing and the tool tip read. The indexes sel, focus, hot and
// pressed use -1 for none, and inserting or deleting items must keep them pointing at the right
// tab.
struct Tab {
  HWND hwnd = nullptr;
  std::vector<TabItem> items;
  int sel = -1;
  int focus = -1;
  int hot = -1;
  int pressed = -1;  // button held by the mouse
  // Only the handle is kept; the control does not delete the font.
  HFONT font = nullptr;
  // This belongs to the caller: TCM_SETIMAGELIST hands the previous list back instead of
  // destroying it.
  HIMAGELIST images = nullptr;
  int padX = 6;
  int padY = 3;
  // A negative value selects kDefaultMinWidth through EffectiveMinWidth, so 0 remains usable as a
  // real minimum.
  int minWidth = -1;
  // Zero means not set, in which case fixed-width tabs use kDefaultFixedWidth.
  int fixedWidth = 0;   // TCM_SETITEMSIZE width
  int fixedHeight = 0;  // TCM_SETITEMSIZE height
  size_t extraBytes = sizeof(LPARAM);
  DWORD exStyle = 0;
  // Layout.
  int rows = 1;
  // For vertical tabs this is the width of one column, since their rows stand side by side.
  int itemHeight = 0;  // thickness of one row
  // Index of the first tab shown. Layout keeps it within 0..maxFirst and resets it to 0 when the
  // strip does not scroll.
  int firstVisible = 0;
  int maxFirst = 0;
  bool scrolling = false;
  HWND scroller = nullptr;
  HWND tooltip = nullptr;
  // True only for a tool tip made by CreateOwnTooltip. One given through TCM_SETTOOLTIPS stays the
  // caller's and is not destroyed with the control.
  bool ownTooltip = false;
  int toolCount = 0;  // tools registered with the tool tip
};

bool Vertical(DWORD style) { return (style & TCS_VERTICAL) != 0; }
bool Buttons(DWORD style) { return (style & TCS_BUTTONS) != 0; }
// Vertical tabs count as multi-line even without TCS_MULTILINE, so they wrap into further columns
// and never get scroll arrows.
bool Multiline(DWORD style) { return (style & (TCS_MULTILINE | TCS_VERTICAL)) != 0; }
// Tabs on the far side: below the display area, or right of it.
bool FarSide(DWORD style) { return (style & TCS_BOTTOM) != 0; }

int EffectiveMinWidth(const Tab& s) { return s.minWidth < 0 ? kDefaultMinWidth : s.minWidth; }

// This is the gap along the strip only. Rows of buttons are kButtonGap apart even when the buttons
// are flat.
int Gap(DWORD style) {
  if (!Buttons(style)) return 0;
  return (style & TCS_FLATBUTTONS) ? kFlatButtonGap : kButtonGap;
}

SIZE TextSize(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  // Empty text still reports the height of a line, with a width of 0.
  if (text.empty()) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return SIZE{0, tm.tmHeight};
  }
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE IconSize(const Tab& s) {
  int cx = 0, cy = 0;
  // Without an image list the size stays 0 by 0, which callers take to mean that there is no icon
  // to make room for.
  if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
  return SIZE{cx, cy};
}

// Extent of the strip of tabs across the display area's edge (rows and the selection's growth).
int StripThickness(const Tab& s, DWORD style) {
  if (s.items.empty()) return 0;
  if (Buttons(style)) return s.rows * s.itemHeight + (s.rows - 1) * kButtonGap;
  return kSelGrow + s.rows * s.itemHeight;
}

void UpdateTooltipRects(Tab& s);

// Lays the tabs out in rows (or columns for vertical tabs) for the current client size.
void Layout(Tab& s) {
  DWORD style = StyleBits(s.hwnd);
  RECT client;
  GetClientRect(s.hwnd, &client);
  HDC dc = GetDC(s.hwnd);
  // The measuring DC needs the font that Paint selects, or the measured widths would not fit the
  // drawn text.
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE icon = IconSize(s);
  bool vertical = Vertical(style);
  // With a font 16 high, no icon and the default padding, a row is 16 + 2 * 3 + 2 = 24 thick. An
  // icon taller than the font takes the font's place in the sum.
  int height = s.fixedHeight > 0 ? s.fixedHeight : std::max<int>(tm.tmHeight, icon.cy) + 2 * s.padY + 2;
  s.itemHeight = height;
  int gap = Gap(style);
  // The length of each tab along the strip.
  std::vector<int> lengths(s.items.size());
  for (size_t i = 0; i < s.items.size(); ++i) {
    const TabItem& it = s.items[i];
    int w;
    // An owner-drawn tab has a fixed length only once a width was set; otherwise it is measured by
    // its text like the rest.
    if ((style & TCS_FIXEDWIDTH) || ((style & TCS_OWNERDRAWFIXED) && s.fixedWidth > 0)) {
      w = s.fixedWidth > 0 ? s.fixedWidth : kDefaultFixedWidth;
    } else {
      w = TextSize(dc, it.text).cx + 2 * s.padX;
      if (it.image >= 0 && icon.cx > 0) w += icon.cx + (it.text.empty() ? 0 : s.padX / 2);
      // Text 30 wide gives 30 + 12 = 42, raised to the default minimum of 54. With an icon 16 wide
      // it is 30 + 12 + 16 + 3 = 61, which stands.
      w = std::max(w, EffectiveMinWidth(s));
    }
    lengths[i] = w;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(s.hwnd, dc);

  int span = vertical ? client.bottom - client.top : client.right - client.left;
  int start = Buttons(style) ? 0 : kSelGrow;
  // Tabs keep kSelGrow free at this end too, so that the last tab can grow when it is selected.
  int limit = span - (Buttons(style) ? 0 : kSelGrow);
  // Fill rows: positions along the strip, row numbers in filling order.
  std::vector<int> along(s.items.size());
  int row = 0, x = start;
  for (size_t i = 0; i < s.items.size(); ++i) {
    // The test x > start lets a tab longer than the whole strip have a row of its own instead of
    // leaving an empty row before it. With start 2, limit 198 and three tabs of 80, the first two
    // stand at 2 and 82; the third would end at 242, so it opens row 1 at 2.
    if (Multiline(style) && x > start && x + lengths[i] > limit) {
      ++row;
      x = start;
    }
    along[i] = x;
    s.items[i].row = row;
    x += lengths[i] + gap;
  }
  // An empty control still counts one row, which keeps the modulo by s.rows below valid.
  s.rows = s.items.empty() ? 1 : row + 1;
  // Stretch every row to the full length unless ragged (only when there are several rows).
  if (Multiline(style) && s.rows > 1 && !(style & TCS_RAGGEDRIGHT) && !(style & TCS_FIXEDWIDTH)) {
    for (int r = 0; r < s.rows; ++r) {
      std::vector<size_t> members;
      for (size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].row == r) members.push_back(i);
      if (members.empty()) continue;
      int used = 0;
      for (size_t i : members) used += lengths[i];
      used += gap * static_cast<int>(members.size() - 1);
      // The room left over in this row. A row holding one overlong tab has none and keeps its
      // length.
      int extra = limit - start - used;
      if (extra <= 0) continue;
      int pos = start;
      for (size_t k = 0; k < members.size(); ++k) {
        size_t i = members[k];
        // The remainder goes to the first tabs, one pixel each, so that the row ends exactly at
        // the limit: 10 spare pixels among three tabs become 4, 3 and 3.
        int share = extra / static_cast<int>(members.size()) + (static_cast<int>(k) < extra % static_cast<int>(members.size()) ? 1 : 0);
        lengths[i] += share;
        along[i] = pos;
        pos += lengths[i] + gap;
      }
    }
  }
  // Which row stands next to the display area: the selected one (tabs only).
  int selRow = (s.sel >= 0 && s.sel < static_cast<int>(s.items.size())) ? s.items[s.sel].row : 0;
  // The same step that StripThickness counts: buttons have a gap between rows, while rows of tabs
  // touch.
  int rowStep = height + (Buttons(style) ? kButtonGap : 0);
  int across = vertical ? client.right - client.left : client.bottom - client.top;
  for (size_t i = 0; i < s.items.size(); ++i) {
    int r = s.items[i].row;
    // Distance from the display area, in rows: 0 for the nearest.
    // Buttons keep their rows in order; for tabs the selected row moves next to the
    // display area and the others follow it round.
    int offset;  // from the strip's outer edge
    if (Buttons(style)) {
      offset = r * rowStep;
    } else {
      // Rows rotate instead of swapping places. With three rows and the selection in row 1, row 1
      // gets distance 0, row 2 gets 1 and row 0 gets 2; at 24 per row their offsets are 50, 26 and
      // 2. Adding s.rows keeps the left operand of % from being negative.
      int fromBody = (r - selRow + s.rows) % s.rows;
      offset = kSelGrow + (s.rows - 1 - fromBody) * height;
    }
    int a0 = along[i], a1 = along[i] + lengths[i];
    RECT rc;
    if (!vertical) {
      // The offset counts from the strip's outer edge, so on the far side it is measured back from
      // the client's bottom, or right for vertical tabs.
      int top = FarSide(style) ? across - offset - height : offset;
      rc = RECT{a0, top, a1, top + height};
    } else {
      int left = FarSide(style) ? across - offset - height : offset;
      rc = RECT{left, a0, left + height, a1};
    }
    s.items[i].rect = rc;
  }
  // Single line that does not fit: scroll arrows at the end of the strip.
  int total = s.items.empty() ? 0 : along.back() + lengths.back();
  // The end of the last tab is the total length only because a single line never returns to the
  // start.
  bool needScroll = !Multiline(style) && !s.items.empty() && total > limit;
  s.scrolling = needScroll;
  if (needScroll) {
    // Room for two arrows side by side, each as wide as a scroll bar's arrow. ScrollIntoView
    // reserves the same width.
    int arrowW = 2 * GetSystemMetrics(SM_CXHSCROLL);
    int room = span - arrowW;
    // The last tab fully visible with the first index as small as possible.
    int first = static_cast<int>(s.items.size()) - 1;
    while (first > 0 && total - along[first - 1] + start <= room) --first;
    // Five tabs of 60 start at 2, 62, 122, 182 and 242 and end at 302. With 166 of room, starting
    // at tab 3 needs 302 - 182 + 2 = 122 and fits, while starting at tab 2 needs 182 and does not,
    // so maxFirst is 3.
    s.maxFirst = first;
    // The old position may be too large after tabs were removed or the window became wider.
    s.firstVisible = std::clamp(s.firstVisible, 0, s.maxFirst);
    // The arrows are created the first time they are needed; later layouts only move, show or hide
    // them.
    if (!s.scroller) {
      s.scroller = CreateWindowEx(0, UPDOWN_CLASS, nullptr, WS_CHILD | UDS_HORZ, 0, 0, 0, 0, s.hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollerId)), nullptr, nullptr);
    }
    if (s.scroller) {
      int top = FarSide(style) ? across - kSelGrow - height : kSelGrow;
      SetWindowPos(s.scroller, HWND_TOP, client.right - arrowW, top, arrowW, height - 2,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
      // The range goes first, so that the position is set within the new limits. One step of the
      // up-down control is one tab.
      SendMessage(s.scroller, UDM_SETRANGE32, 0, s.maxFirst);
      SendMessage(s.scroller, UDM_SETPOS32, 0, s.firstVisible);
    }
  } else {
    s.firstVisible = 0;
    s.maxFirst = 0;
    if (s.scroller) ShowWindow(s.scroller, SW_HIDE);
  }
  // Must come last, since ItemRect reads the rectangles and the scroll state set above.
  UpdateTooltipRects(s);
}

// The item's rectangle as shown (scrolled).
RECT ItemRect(const Tab& s, int i) {
  RECT r = s.items[i].rect;
  if (s.scrolling && s.firstVisible > 0) {
    DWORD style = StyleBits(s.hwnd);
    int shift = s.items[s.firstVisible].rect.left - kSelGrow;
    if (Vertical(style)) {
      shift = s.items[s.firstVisible].rect.top - kSelGrow;
      OffsetRect(&r, 0, -shift);
    } else {
      OffsetRect(&r, -shift, 0);
    }
  }
  return r;
}

// The display area (inside the frame) for a window rectangle, or the reverse.
void AdjustRect(const Tab& s, bool larger, RECT* r) {
  DWORD style = StyleBits(s.hwnd);
  int strip = StripThickness(s, style);
  int inset = Buttons(style) ? 0 : kFrame + kDisplayPad;
  int stripGap = Buttons(style) ? kButtonGap : kFrame + kDisplayPad;
  int sign = larger ? -1 : 1;
  // Pointers to the four sides let one calculation serve all four placements: nearEdge is the side
  // with the strip, farEdge the one opposite.
  LONG* nearEdge;
  LONG* farEdge;
  LONG* side1;
  LONG* side2;
  bool far = FarSide(style);
  if (!Vertical(style)) {
    nearEdge = far ? &r->bottom : &r->top;
    farEdge = far ? &r->top : &r->bottom;
    side1 = &r->left;
    side2 = &r->right;
  } else {
    nearEdge = far ? &r->right : &r->left;
    farEdge = far ? &r->left : &r->right;
    side1 = &r->top;
    side2 = &r->bottom;
  }
  // Inward means a growing coordinate for top or left and a shrinking one for bottom or right. The
  // far edge uses the opposite direction.
  int nearDir = far ? -1 : 1;  // moving the strip side inward
  *nearEdge += nearDir * sign * (strip + stripGap);
  *farEdge -= nearDir * sign * inset;
  *side1 += sign * inset;
  *side2 -= sign * inset;
}

// Returns the index of the tab at pt in client coordinates, or -1. The optional flags tell which
// part was hit, with TCHT_NOWHERE left in place on a miss.
int HitTest(const Tab& s, POINT pt, UINT* flags) {
  if (flags) *flags = TCHT_NOWHERE;
  RECT client;
  GetClientRect(s.hwnd, &client);
  // Tabs are laid out on beneath the scroll arrows, so the arrows' rectangle has to be ruled out
  // before the tabs are tried.
  if (s.scrolling && s.scroller && IsWindowVisible(s.scroller)) {
    RECT ur;
    GetWindowRect(s.scroller, &ur);
    MapWindowPoints(nullptr, s.hwnd, reinterpret_cast<POINT*>(&ur), 2);
    if (PtInRect(&ur, pt)) return -1;
  }
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
    // Tabs scrolled off at the start keep their rectangles but can't be hit.
    if (s.scrolling && i < s.firstVisible) continue;
    RECT r = ItemRect(s, i);
    if (!PtInRect(&r, pt)) continue;
    if (flags) {
      *flags = TCHT_ONITEM;
      DWORD style = StyleBits(s.hwnd);
      if (!(style & TCS_OWNERDRAWFIXED)) {
        SIZE icon = IconSize(s);
        bool hasIcon = s.items[i].image >= 0 && icon.cx > 0;
        if (hasIcon && !Vertical(style) && pt.x < r.left + s.padX + icon.cx && pt.x >= r.left + s.padX)
          *flags = TCHT_ONITEMICON;
        else if (!s.items[i].text.empty())
          *flags = TCHT_ONITEMLABEL;
      }
    }
    return i;
  }
  return -1;
}

void Invalidate(Tab& s) { InvalidateRect(s.hwnd, nullptr, TRUE); }

// For changes that affect size or position. Handlers that change only the look call Invalidate
// alone.
void Relayout(Tab& s) {
  Layout(s);
  Invalidate(s);
}

// Makes item i fully visible in a scrolling strip.
void ScrollIntoView(Tab& s, int i) {
  if (!s.scrolling || i < 0) return;
  if (i < s.firstVisible) {
    s.firstVisible = i;
  } else {
    DWORD style = StyleBits(s.hwnd);
    RECT client;
    GetClientRect(s.hwnd, &client);
    int room = (Vertical(style) ? client.bottom : client.right) - 2 * GetSystemMetrics(SM_CXHSCROLL);
    // Steps one tab at a time and stops once tab i fits, becomes the first one shown, or maxFirst
    // is reached. With five tabs of 60 and 166 of room, tab 3 ends at 242, then 182, then 122, so
    // firstVisible goes from 0 to 2.
    while (s.firstVisible < std::min(i, s.maxFirst)) {
      RECT r = ItemRect(s, i);
      if ((Vertical(style) ? r.bottom : r.right) <= room) break;
      ++s.firstVisible;
    }
  }
  if (s.scroller) SendMessage(s.scroller, UDM_SETPOS32, 0, s.firstVisible);
  Invalidate(s);
}

// A user's choice of tab: TCN_SELCHANGING (which may refuse), the change, TCN_SELCHANGE.
bool SelectByUser(Tab& s, int i) {
  if (i < 0 || i >= static_cast<int>(s.items.size())) return false;
  if (i == s.sel) {
    s.focus = i;
    return true;
  }
  NMHDR hdr{};
  // A copy of the handle, because s itself may be gone when the notification returns.
  HWND self = s.hwnd;
  if (NotifyParent(self, &hdr, TCN_SELCHANGING)) return false;
  // The parent's handler may have destroyed the window, which deletes s, or removed tabs. IsWindow
  // has to be tested first, as the second test reads s.
  if (!IsWindow(self) || i >= static_cast<int>(s.items.size())) return false;
  s.sel = i;
  s.focus = i;
  // The new selection may bring another row next to the display area, so the layout has to be
  // redone before scrolling and drawing.
  Relayout(s);
  ScrollIntoView(s, i);
  NMHDR done{};
  NotifyParent(self, &done, TCN_SELCHANGE);
  return true;
}

// ---- Tool tips -------------------------------------------------------------------------

void UpdateTooltipRects(Tab& s) {
  if (!s.tooltip || !IsWindow(s.tooltip)) return;
  int count = static_cast<int>(s.items.size());
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = s.hwnd;
  for (int i = count; i < s.toolCount; ++i) {
    ti.uId = static_cast<UINT_PTR>(i);
    SendMessage(s.tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
  for (int i = 0; i < count; ++i) {
    ti.uId = static_cast<UINT_PTR>(i);
    ti.rect = ItemRect(s, i);
    // An empty rectangle keeps the tool registered for a tab scrolled out of sight, but the
    // pointer can't hit it.
    if (s.scrolling && i < s.firstVisible) SetRectEmpty(&ti.rect);
    if (i >= s.toolCount) {
      ti.uFlags = 0;
      // The text is asked for when the tip is about to show, so inserting or deleting tabs never
      // leaves a tool with another tab's text. The request reaches this window as WM_NOTIFY, and
      // TabProc passes it to the parent.
      ti.lpszText = LPSTR_TEXTCALLBACK;
      SendMessage(s.tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
      SendMessage(s.tooltip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  s.toolCount = count;
}

// The tools are added without TTF_SUBCLASS, so the tool tip sees the pointer only through the
// messages relayed here. The window procedure has no MSG record, so one is rebuilt from its
// arguments.
void RelayToTooltip(Tab& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!s.tooltip || !IsWindow(s.tooltip)) return;
  MSG m{};
  m.hwnd = s.hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<DWORD>(GetMessageTime());
  GetCursorPos(&m.pt);
  SendMessage(s.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// ---- Drawing ---------------------------------------------------------------------------

// Text turned a quarter: reading upward (counterClockwise) or downward.
void DrawTurnedText(HDC dc, const std::string& text, const RECT& box, bool counterClockwise, COLORREF fg,
                    COLORREF bg, UINT format) {
  int w = box.bottom - box.top, h = box.right - box.left;  // the unturned text box
  if (w <= 0 || h <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from top to bottom, and 32 bits per pixel leave no
  // padding between them, so a pixel's index is simply y * w + x.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* flatBits = nullptr;
  HBITMAP flat = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &flatBits, nullptr, 0);
  BITMAPINFO bt = bi;
  bt.bmiHeader.biWidth = h;
  bt.bmiHeader.biHeight = -w;
  void* turnedBits = nullptr;
  HBITMAP turned = CreateDIBSection(dc, &bt, DIB_RGB_COLORS, &turnedBits, nullptr, 0);
  // Either bitmap may have been created without the other, so each is released on its own before
  // giving up on the text.
  if (!flat || !turned || !flatBits || !turnedBits) {
    if (flat) DeleteObject(flat);
    if (turned) DeleteObject(turned);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ oldBmp = SelectObject(mem, flat);
  // A new memory DC starts with the system font; the text must use the one the caller selected
  // into dc.
  HGDIOBJ oldFont = SelectObject(mem, GetCurrentObject(dc, OBJ_FONT));
  RECT r{0, 0, w, h};
  FillSolid(mem, r, bg);
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, fg);
  DrawText(mem, text.c_str(), static_cast<int>(text.size()), &r, format);
  // GDI may still hold the drawing in its batch, so it has to be flushed before the bitmap's
  // memory is read directly.
  GdiFlush();
  const uint32_t* src = static_cast<const uint32_t*>(flatBits);
  uint32_t* dst = static_cast<uint32_t*>(turnedBits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Counter-clockwise: (x, y) -> (y, w-1-x); clockwise: (x, y) -> (h-1-y, x).
      int tx = counterClockwise ? y : h - 1 - y;
      int ty = counterClockwise ? w - 1 - x : x;
      // The turned bitmap is h wide, hence the step of h. With w = 3 and h = 2, the text's first
      // pixel (0, 0) goes to (0, 2), the bottom left, when reading upward, and to (1, 0), the top
      // right, when reading downward.
      dst[ty * h + tx] = src[y * w + x];
    }
  SelectObject(mem, turned);
  BitBlt(dc, box.left, box.top, h, w, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldFont);
  // Bitmaps and font must be deselected before the DC and the bitmaps are deleted, because a
  // bitmap still selected into a DC can't be deleted.
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
  DeleteObject(flat);
  DeleteObject(turned);
}

// Fills in the inside of a tab whose background and edge DrawItem has already drawn. With
// TCS_OWNERDRAWFIXED the parent does it through WM_DRAWITEM, and neither text nor icon is drawn
// here.
void DrawLabel(Tab& s, HDC dc, int i, RECT content, bool selected) {
  DWORD style = StyleBits(s.hwnd);
  const TabItem& it = s.items[i];
  if (style & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (GetFocus() == s.hwnd && i == s.focus ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(s.hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = s.hwnd;
    dis.hDC = dc;
    dis.rcItem = content;
    // Starting from zero leaves the upper bytes clear when an item has fewer extra bytes than a
    // pointer; longer data is passed only as far as it fits.
    ULONG_PTR data = 0;
    std::memcpy(&data, it.extra.data(), std::min(it.extra.size(), sizeof data));
    dis.itemData = data;
    HWND parent = GetParent(s.hwnd);
    if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
  bool highlighted = (it.state & TCIS_HIGHLIGHTED) != 0;
  if (highlighted) FillSolid(dc, content, GetSysColor(COLOR_HIGHLIGHT));
  COLORREF fg = GetSysColor(!enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  SetTextColor(dc, fg);
  SetBkMode(dc, TRANSPARENT);
  SIZE icon = IconSize(s);
  bool hasIcon = it.image >= 0 && icon.cx > 0 && s.images;
  if (Vertical(style)) {
    // Icon at the start of the tab's length, text turned a quarter.
    RECT textBox = content;
    // Tabs on the left read upward, so their length starts at the bottom and the icon sits there;
    // tabs on the right read downward and start at the top.
    bool ccw = !FarSide(style);
    if (hasIcon) {
      int x = content.left + (content.right - content.left - icon.cx) / 2;
      int y = ccw ? content.bottom - s.padX - icon.cy : content.top + s.padX;
      ImageList_Draw(s.images, it.image, dc, x, y, 0);
      if (ccw)
        textBox.bottom = y;
      else
        textBox.top = y + icon.cy;
    }
    COLORREF bg = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    DrawTurnedText(dc, it.text, textBox, ccw, fg, bg, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return;
  }
  SIZE text = TextSize(dc, it.text);
  // The same half padding that Layout adds between icon and text when it measures the tab.
  int gapIconText = (hasIcon && !it.text.empty()) ? s.padX / 2 : 0;
  int contentW = (hasIcon ? icon.cx + gapIconText : 0) + text.cx;
  int x;
  // The two left-alignment styles count only together with TCS_FIXEDWIDTH; otherwise icon and text
  // are centred as one block.
  bool labelLeft = (style & TCS_FIXEDWIDTH) && (style & (TCS_FORCELABELLEFT | TCS_FORCEICONLEFT));
  if (labelLeft)
    x = content.left + s.padX;
  else
    x = content.left + (content.right - content.left - contentW) / 2;
  if (hasIcon) {
    int iconX = (style & TCS_FIXEDWIDTH) && (style & TCS_FORCEICONLEFT) ? content.left + s.padX : x;
    ImageList_Draw(s.images, it.image, dc, iconX, content.top + (content.bottom - content.top - icon.cy) / 2, 0);
    x = std::max(x, iconX) + icon.cx + gapIconText;
  }
  RECT tr{x, content.top, content.right, content.bottom};
  DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void Span(HDC dc, int l, int t, int r, int b, int sysColor) {
  // Very small tabs make some of the edge pieces empty or reversed, and those are skipped.
  if (r <= l || b <= t) return;
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, GetSysColorBrush(sysColor));
}

// The outline of a tab; its open side faces the display area. The selected tab runs on
// into the frame (`joined`).
void DrawTabEdge(HDC dc, RECT r, DWORD style, bool joined) {
  int L = r.left, T = r.top, R = r.right, B = r.bottom;
  // For an unselected tab the side lines stop at its own edge. For the selected one they run one
  // pixel further, which together with SelectedRect's growth crosses both lines of the frame.
  int j = joined ? 0 : 1;
  // The four cases shade as if light came from the top left: highlight on left and top edges, two
  // shades of shadow on right and bottom ones. A single pixel set diagonally at the outer corners
  // makes them look rounded.
  if (!Vertical(style) && !FarSide(style)) {
    Span(dc, L, T + 2, L + 1, B - j + 1, COLOR_BTNHIGHLIGHT);
    Span(dc, L + 1, T + 1, L + 2, T + 2, COLOR_BTNHIGHLIGHT);
    Span(dc, L + 2, T, R - 2, T + 1, COLOR_BTNHIGHLIGHT);
    Span(dc, R - 2, T + 1, R - 1, T + 2, COLOR_3DDKSHADOW);
    Span(dc, R - 1, T + 2, R, B - j + 1, COLOR_3DDKSHADOW);
    Span(dc, R - 2, T + 2, R - 1, B - j + 1, COLOR_BTNSHADOW);
  } else if (!Vertical(style)) {
    Span(dc, L, T + j - 1, L + 1, B - 2, COLOR_BTNHIGHLIGHT);
    Span(dc, L + 1, B - 2, L + 2, B - 1, COLOR_3DDKSHADOW);
    Span(dc, L + 2, B - 1, R - 2, B, COLOR_3DDKSHADOW);
    Span(dc, L + 2, B - 2, R - 2, B - 1, COLOR_BTNSHADOW);
    Span(dc, R - 2, B - 2, R - 1, B - 1, COLOR_3DDKSHADOW);
    Span(dc, R - 1, T + j - 1, R, B - 2, COLOR_3DDKSHADOW);
    Span(dc, R - 2, T + j - 1, R - 1, B - 2, COLOR_BTNSHADOW);
  } else if (!FarSide(style)) {
    Span(dc, L + 2, T, R - j + 1, T + 1, COLOR_BTNHIGHLIGHT);
    Span(dc, L + 1, T + 1, L + 2, T + 2, COLOR_BTNHIGHLIGHT);
    Span(dc, L, T + 2, L + 1, B - 2, COLOR_BTNHIGHLIGHT);
    Span(dc, L + 1, B - 2, L + 2, B - 1, COLOR_3DDKSHADOW);
    Span(dc, L + 2, B - 1, R - j + 1, B, COLOR_3DDKSHADOW);
    Span(dc, L + 2, B - 2, R - j + 1, B - 1, COLOR_BTNSHADOW);
  } else {
    Span(dc, L + j - 1, T, R - 2, T + 1, COLOR_BTNHIGHLIGHT);
    Span(dc, R - 2, T + 1, R - 1, T + 2, COLOR_3DDKSHADOW);
    Span(dc, R - 1, T + 2, R, B - 2, COLOR_3DDKSHADOW);
    Span(dc, R - 2, T + 2, R - 1, B - 2, COLOR_BTNSHADOW);
    Span(dc, R - 2, B - 2, R - 1, B - 1, COLOR_3DDKSHADOW);
    Span(dc, L + j - 1, B - 1, R - 2, B, COLOR_3DDKSHADOW);
    Span(dc, L + j - 1, B - 2, R - 2, B - 1, COLOR_BTNSHADOW);
  }
}

// The selected tab: grown, and joined to the display frame.
RECT SelectedRect(const RECT& r, DWORD style) {
  RECT g = r;
  bool vertical = Vertical(style), far = FarSide(style);
  if (!vertical) {
    g.left -= kSelGrow;
    g.right += kSelGrow;
    if (far) {
      g.top -= 1;
      g.bottom += kSelGrow;
    } else {
      g.top -= kSelGrow;
      g.bottom += 1;
    }
  } else {
    g.top -= kSelGrow;
    g.bottom += kSelGrow;
    if (far) {
      g.left -= 1;
      g.right += kSelGrow;
    } else {
      g.left -= kSelGrow;
      g.right += 1;
    }
  }
  return g;
}

// Draws background, edge, label and focus rectangle, in that order, each over the one before. The
// caller must have selected the font and set the clipping.
void DrawItem(Tab& s, HDC dc, int i, const RECT& clipStrip) {
  DWORD style = StyleBits(s.hwnd);
  RECT r = ItemRect(s, i);
  bool selected = i == s.sel;
  RECT visible;
  if (!IntersectRect(&visible, &r, &clipStrip) && !selected) return;
  bool focused = GetFocus() == s.hwnd && i == s.focus && !(style & TCS_FOCUSNEVER);
  RECT content;
  if (Buttons(style)) {
    // A button looks pressed for any of three reasons: it is the selection, multi-selection
    // toggled it, or the mouse is holding it.
    bool down = selected || (s.items[i].state & TCIS_BUTTONPRESSED) || s.pressed == i;
    RECT e = r;
    FillSolid(dc, e, GetSysColor(COLOR_BTNFACE));
    if (style & TCS_FLATBUTTONS) {
      if (down) DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
      else if (s.hot == i) DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
      if ((s.exStyle & TCS_EX_FLATSEPARATORS) && i + 1 < static_cast<int>(s.items.size())) {
        // The separator is centred in the gap after the button: with a gap of 8 it covers the
        // pixels from 3 to 5 past the right edge. The last button gets none.
        RECT sep{e.right + kFlatButtonGap / 2 - 1, e.top + 1, e.right + kFlatButtonGap / 2 + 1, e.bottom - 1};
        DrawEdge(dc, &sep, EDGE_ETCHED, BF_LEFT);
      }
    } else {
      DrawEdge(dc, &e, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    content = r;
    InflateRect(&content, -2, -2);
    // Shifting the content down and right by a pixel along with the sunken edge makes the button
    // look pushed in.
    if (down) OffsetRect(&content, 1, 1);
  } else {
    RECT e = selected ? SelectedRect(r, style) : r;
    RECT fill = e;
    if (selected) {
      // Wipe the frame's lines where the tab opens into the display area.
      if (!Vertical(style)) {
        // A top tab laid out down to 26 has its outline at 27 and its fill at 28, which covers the
        // frame's two lines at 26 and 27.
        if (FarSide(style)) fill.top -= 1; else fill.bottom += 1;
      } else {
        if (FarSide(style)) fill.left -= 1; else fill.right += 1;
      }
      // One pixel is left at either end, so that the frame's lines meet the selected tab's side
      // lines without a break.
      InflateRect(&fill, Vertical(style) ? 0 : -1, Vertical(style) ? -1 : 0);
    }
    FillSolid(dc, fill, GetSysColor(COLOR_BTNFACE));
    DrawTabEdge(dc, e, style, selected);
    // The content starts from the ungrown rectangle and moves one pixel away from the display area
    // when selected, so the label rises with its tab.
    content = r;
    if (Vertical(style)) {
      InflateRect(&content, -1, -1);
      if (selected) OffsetRect(&content, FarSide(style) ? 1 : -1, 0);
    } else {
      InflateRect(&content, -1, -1);
      if (selected) OffsetRect(&content, 0, FarSide(style) ? 1 : -1);
    }
  }
  DrawLabel(s, dc, i, content, selected);
  if (focused && !(style & TCS_OWNERDRAWFIXED)) {
    RECT f = content;
    InflateRect(&f, -1, -1);
    DrawFocusRect(dc, &f);
  }
}

// Draws from back to front: background, frame, tabs, then the selected tab over the frame and its
// neighbours. Buttons don't overlap, so their selected one is drawn in its turn.
void Paint(Tab& s, HDC dc) {
  DWORD style = StyleBits(s.hwnd);
  RECT client;
  GetClientRect(s.hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  // The display area's frame.
  if (!Buttons(style)) {
    RECT body = client;
    AdjustRect(s, false, &body);
    // Undoes the inset of AdjustRect on three sides and leaves the strip's side exactly at the
    // strip's edge, for example at 30 - 4 = 26 for one row of tabs 24 thick.
    InflateRect(&body, kDisplayPad + kFrame, kDisplayPad + kFrame);
    if (s.items.empty()) body = client;
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // The strip, without the scroll arrows.
  RECT strip = client;
  if (s.scrolling && s.scroller) {
    RECT ur;
    GetWindowRect(s.scroller, &ur);
    MapWindowPoints(nullptr, s.hwnd, reinterpret_cast<POINT*>(&ur), 2);
    if (Vertical(style))
      strip.bottom = ur.top;
    else
      strip.right = ur.left;
  }
  // The clipping holds for the tabs only; RestoreDC takes it off again so the caller gets its DC
  // back unchanged.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
    if (i == s.sel && !Buttons(style)) continue;
    if (s.scrolling && i < s.firstVisible) continue;
    DrawItem(s, dc, i, strip);
  }
  if (s.sel >= 0 && s.sel < static_cast<int>(s.items.size()) && !Buttons(style) &&
      !(s.scrolling && s.sel < s.firstVisible))
    DrawItem(s, dc, s.sel, strip);
  RestoreDC(dc, saved);
  SelectObject(dc, oldFont);
}

// ---- Items -------------------------------------------------------------------------------

void ApplyItem(Tab& s, TabItem& it, const TCITEM& in) {
  // A null pointer or LPSTR_TEXTCALLBACK is stored as empty text, so the tab is measured and drawn
  // without a label.
  if (in.mask & TCIF_TEXT) it.text = (in.pszText && in.pszText != LPSTR_TEXTCALLBACK) ? in.pszText : "";
  if (in.mask & TCIF_IMAGE) it.image = in.iImage;
  // The extra bytes start where lParam is and may run past the record's end.
  if (in.mask & TCIF_PARAM) {
    it.extra.assign(s.extraBytes, 0);
    if (s.extraBytes) std::memcpy(it.extra.data(), &in.lParam, s.extraBytes);
  }
  // Bits outside dwStateMask survive: state 1 with mask 2 and new bits 3 becomes 3, and with new
  // bits 1 it stays 1.
  if (in.mask & TCIF_STATE) it.state = (it.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

BOOL GetItem(const Tab& s, int i, TCITEM* out) {
  if (!out || i < 0 || i >= static_cast<int>(s.items.size())) return FALSE;
  const TabItem& it = s.items[i];
  // The text goes into the caller's buffer, cut to cchTextMax including the terminating null.
  if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) lstrcpyn(out->pszText, it.text.c_str(), out->cchTextMax);
  if (out->mask & TCIF_IMAGE) out->iImage = it.image;
  if (out->mask & TCIF_PARAM) {
    // Clears the field first, so that extra data shorter than an LPARAM leaves no old bytes behind
    // it.
    if (s.extraBytes <= sizeof out->lParam) out->lParam = 0;
    std::memcpy(&out->lParam, it.extra.data(), std::min(it.extra.size(), s.extraBytes));
  }
  if (out->mask & TCIF_STATE) out->dwState = it.state & out->dwStateMask;
  return TRUE;
}

void CreateOwnTooltip(Tab& s) {
  s.tooltip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, s.hwnd, nullptr, nullptr, nullptr);
  s.ownTooltip = s.tooltip != nullptr;
  // The new window knows no tools yet; a count of zero makes the next UpdateTooltipRects add every
  // tab.
  s.toolCount = 0;
}

// For buttons the arrow keys move only the focus, and Space or Enter then selects. For tabs,
// moving is selecting, so the parent is notified and can refuse.
void MoveFocus(Tab& s, int delta) {
  int n = static_cast<int>(s.items.size());
  if (n == 0) return;
  DWORD style = StyleBits(s.hwnd);
  int from = Buttons(style) ? (s.focus >= 0 ? s.focus : std::max(s.sel, 0)) : std::max(s.sel, 0);
  // Stops at the ends instead of wrapping: from the last of four tabs, one step right stays at 3,
  // which SelectByUser treats as no change.
  int to = std::clamp(from + delta, 0, n - 1);
  if (Buttons(style)) {
    s.focus = to;
    ScrollIntoView(s, to);
    Invalidate(s);
  } else {
    SelectByUser(s, to);
  }
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tab* s = StateOf<Tab>(hwnd);
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, and after WM_NCDESTROY
  // there is no state either. Both get the default handling.
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Tab;
      s->hwnd = hwnd;
      SetState(hwnd, s);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // This stands ahead of the switch because the mouse cases below return on their own, and the
  // tool tip needs to see clicks as well as movement.
  if (s->tooltip && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) RelayToTooltip(*s, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      // The tool tip is made before the first layout, which then registers its tools.
      if (StyleBits(hwnd) & TCS_TOOLTIPS) CreateOwnTooltip(*s);
      Layout(*s);
      return 0;
    case WM_DESTROY:
      if (s->ownTooltip && s->tooltip && IsWindow(s->tooltip)) DestroyWindow(s->tooltip);
      // Cleared so that messages still to come during destruction don't relay to a window that is
      // gone.
      s->tooltip = nullptr;
      return 0;
    case WM_NCDESTROY:
      // The link is cut before the delete, so that a message arriving afterwards finds no state
      // instead of a dangling pointer.
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE:
      Relayout(*s);
      return 0;
    case WM_STYLECHANGED:
      Relayout(*s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      Layout(*s);
      if (LOWORD(lParam)) Invalidate(*s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(*s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only cause flicker.
      return 1;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate(*s);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Testing the scroller as well keeps a message with a null lParam from matching while no
      // arrows exist.
      if (reinterpret_cast<HWND>(lParam) == s->scroller && s->scroller) {
        if (LOWORD(wParam) == SB_THUMBPOSITION) {
          // The position arrives as a signed 16-bit value in the high word; the clamp keeps it a
          // valid index for ItemRect.
          s->firstVisible = std::clamp(static_cast<int>(static_cast<short>(HIWORD(wParam))), 0, s->maxFirst);
          // The tools hold rectangles as shown on screen, so they have to follow each scroll step
          // even though the layout is unchanged.
          UpdateTooltipRects(*s);
          Invalidate(*s);
        }
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
      // The tool tip asks the tab's parent for tab texts.
      if (hdr && s->tooltip && hdr->hwndFrom == s->tooltip) {
        HWND parent = GetParent(hwnd);
        return parent ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      DWORD style = StyleBits(hwnd);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int hit = HitTest(*s, pt, nullptr);
      if (hit < 0) return 0;
      // Tabs take the focus on a click; buttons do so only with TCS_FOCUSONBUTTONDOWN, and
      // TCS_FOCUSNEVER overrules both.
      bool takeFocus = !(style & TCS_FOCUSNEVER) && (!Buttons(style) || (style & TCS_FOCUSONBUTTONDOWN));
      if (takeFocus && GetFocus() != hwnd) SetFocus(hwnd);
      // Ctrl and click toggles the button without touching the selection and without notifying the
      // parent of a selection change.
      if (Buttons(style) && (style & TCS_MULTISELECT) && (wParam & MK_CONTROL)) {
        s->items[hit].state ^= TCIS_BUTTONPRESSED;
        s->focus = hit;
        Invalidate(*s);
        return 0;
      }
      if (Buttons(style)) {
        // An ordinary click ends a multi-selection, so every toggled button is released first.
        for (TabItem& it : s->items) it.state &= ~TCIS_BUTTONPRESSED;
        // The press and the capture are recorded before SelectByUser, because the parent's handler
        // may destroy the control and s with it.
        s->pressed = hit;
        SetCapture(hwnd);
        Invalidate(*s);
      }
      SelectByUser(*s, hit);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (s->pressed >= 0) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds nothing left to do.
        s->pressed = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        Invalidate(*s);
      }
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd, &client);
      // The capture also delivers releases outside the control, and those don't count as clicks.
      if (PtInRect(&client, pt)) {
        NMHDR hdr{};
        NotifyParent(hwnd, &hdr, NM_CLICK);
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      NMHDR hdr{};
      // A nonzero answer from the parent suppresses the default handling, which would go on to
      // produce WM_CONTEXTMENU.
      if (!NotifyParent(hwnd, &hdr, NM_RCLICK)) return DefWindowProc(hwnd, msg, wParam, lParam);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture in mid-press, so no button-up will come and the button
      // must be let go here.
      if (s->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
        s->pressed = -1;
        Invalidate(*s);
      }
      return 0;
    case WM_MOUSEMOVE: {
      if (StyleBits(hwnd) & (TCS_HOTTRACK | TCS_FLATBUTTONS)) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int hit = HitTest(*s, pt, nullptr);
        if (hit != s->hot) {
          s->hot = hit;
          Invalidate(*s);
          // A leave request is used up when WM_MOUSELEAVE is sent. That handler resets hot to -1,
          // so the next tab the pointer enters counts as a change and asks again.
          TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd, 0};
          TrackMouseEvent(&tme);
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (s->hot >= 0) {
        s->hot = -1;
        Invalidate(*s);
      }
      return 0;
    case WM_KEYDOWN: {
      NMTCKEYDOWN nm{};
      nm.wVKey = static_cast<WORD>(wParam);
      nm.flags = static_cast<UINT>(lParam);
      HWND self = hwnd;
      NotifyParent(self, &nm.hdr, TCN_KEYDOWN);
      // The parent may have destroyed the control on TCN_KEYDOWN, and everything below uses s.
      if (!IsWindow(self)) return 0;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          MoveFocus(*s, -1);
          return 0;
        case VK_RIGHT:
        case VK_DOWN:
          MoveFocus(*s, 1);
          return 0;
        case VK_SPACE:
        case VK_RETURN:
          if (Buttons(StyleBits(hwnd)) && s->focus >= 0) SelectByUser(*s, s->focus);
          return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      Relayout(*s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(s->items.size());
    case TCM_GETITEMA:
      return GetItem(*s, static_cast<int>(wParam), reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEMA: {
      int i = static_cast<int>(wParam);
      const TCITEM* in = reinterpret_cast<const TCITEM*>(lParam);
      if (!in || i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      ApplyItem(*s, s->items[i], *in);
      Relayout(*s);
      return TRUE;
    }
    case TCM_INSERTITEMA: {
      const TCITEM* in = reinterpret_cast<const TCITEM*>(lParam);
      int i = static_cast<int>(wParam);
      if (!in || i < 0) return -1;
      // An index past the end appends the tab; the result is the index actually used.
      i = std::min(i, static_cast<int>(s->items.size()));
      TabItem it;
      // Gives the item its full block of zero bytes even when the mask lacks TCIF_PARAM.
      it.extra.assign(s->extraBytes, 0);
      ApplyItem(*s, it, *in);
      s->items.insert(s->items.begin() + i, std::move(it));
      if (s->sel < 0)
        s->sel = 0;
      else if (i <= s->sel && s->items.size() > 1)
        ++s->sel;
      // The focus stays on the same tab as it moves up: focus 2 with an insertion at 1 becomes 3,
      // while an insertion at 3 leaves it.
      if (s->focus >= i) ++s->focus;
      Relayout(*s);
      return i;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected tab leaves no selection and sends no notification. Deleting one
      // before it moves the index down, so selection 3 becomes 2 and still means the same tab.
      if (s->sel == i)
        s->sel = -1;
      else if (s->sel > i)
        --s->sel;
      if (s->focus == i)
        s->focus = -1;
      else if (s->focus > i)
        --s->focus;
      if (s->hot >= static_cast<int>(s->items.size())) s->hot = -1;
      Relayout(*s);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->sel = s->focus = s->hot = -1;
      s->firstVisible = 0;
      Relayout(*s);
      return TRUE;
    case TCM_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (!out || i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      *out = ItemRect(*s, i);
      return TRUE;
    }
    case TCM_GETCURSEL:
      return s->sel;
    // Returns the previous selection, or -1 for an index out of range. The parent is not notified,
    // which separates a change made by the program from one made by the user.
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return -1;
      int old = s->sel;
      if (i != old) {
        s->sel = i;
        s->focus = i;
        Relayout(*s);
        ScrollIntoView(*s, i);
      }
      return old;
    }
    case TCM_GETCURFOCUS:
      // While no tab has had the focus set, the selected one stands in for it.
      return s->focus >= 0 ? s->focus : s->sel;
    case TCM_SETCURFOCUS: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return 0;
      // For buttons only the focus moves. For tabs this is a full selection, with both
      // notifications.
      if (Buttons(StyleBits(hwnd))) {
        s->focus = i;
        Invalidate(*s);
      } else {
        SelectByUser(*s, i);
      }
      return 0;
    }
    case TCM_HITTEST: {
      TCHITTESTINFO* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return HitTest(*s, info->pt, &info->flags);
    }
    case TCM_SETITEMEXTRA:
      // The size can change only while there are no items, because each item's block was allocated
      // at the size in force when it was added.
      if (!s->items.empty() || static_cast<INT_PTR>(wParam) < 0) return FALSE;
      s->extraBytes = wParam;
      return TRUE;
    case TCM_ADJUSTRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (r) AdjustRect(*s, wParam != 0, r);
      return 0;
    }
    case TCM_SETITEMSIZE: {
      // The previous size is read before anything changes, width in the low word and row thickness
      // in the high word. The width reads as 96 until one has been set.
      LRESULT old = MAKELONG(s->fixedWidth > 0 ? s->fixedWidth : kDefaultFixedWidth, s->itemHeight);
      int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
      // Zero or a negative number leaves that dimension as it was, so a caller can set just one of
      // the two.
      if (cx > 0) s->fixedWidth = cx;
      if (cy > 0) s->fixedHeight = cy;
      Relayout(*s);
      return old;
    }
    case TCM_REMOVEIMAGE: {
      int image = static_cast<int>(wParam);
      if (s->images) ImageList_Remove(s->images, image);
      // Removing an image moves the later ones down by one, and the items have to follow: after
      // removing image 2, an item with 2 has no icon and one with 3 uses 2.
      for (TabItem& it : s->items) {
        if (it.image == image)
          it.image = -1;
        else if (it.image > image)
          --it.image;
      }
      Relayout(*s);
      return 0;
    }
    case TCM_SETPADDING:
      // The padding is part of every measured length and of the row thickness, so a new layout is
      // needed.
      s->padX = static_cast<short>(LOWORD(lParam));
      s->padY = static_cast<short>(HIWORD(lParam));
      Relayout(*s);
      return 0;
    case TCM_GETROWCOUNT:
      return s->rows;
    case TCM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltip);
    case TCM_SETTOOLTIPS:
      // A tool tip the control made itself would be orphaned by the replacement, so it is
      // destroyed, unless the caller is handing back the same window.
      if (s->ownTooltip && s->tooltip && IsWindow(s->tooltip) && s->tooltip != reinterpret_cast<HWND>(wParam))
        DestroyWindow(s->tooltip);
      s->tooltip = reinterpret_cast<HWND>(wParam);
      s->ownTooltip = false;
      s->toolCount = 0;
      UpdateTooltipRects(*s);
      return 0;
    case TCM_SETMINTABWIDTH: {
      // Reports the width really in use, so the caller sees 54 rather than the internal -1 while
      // the default applies.
      int old = EffectiveMinWidth(*s);
      s->minWidth = static_cast<int>(lParam) < 0 ? -1 : static_cast<int>(lParam);
      Relayout(*s);
      return old;
    }
    case TCM_DESELECTALL:
      for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
        if (!(wParam && i == s->focus)) s->items[i].state &= ~TCIS_BUTTONPRESSED;
      Invalidate(*s);
      return 0;
    case TCM_HIGHLIGHTITEM: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      if (LOWORD(lParam))
        s->items[i].state |= TCIS_HIGHLIGHTED;
      else
        s->items[i].state &= ~TCIS_HIGHLIGHTED;
      Invalidate(*s);
      return TRUE;
    }
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = s->exStyle;
      // A mask of 0 means that all bits are replaced; otherwise only the bits in the mask change.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      s->exStyle = (s->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Invalidate(*s);
      return old;
    }
    case TCM_GETEXTENDEDSTYLE:
      return s->exStyle;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which TabProc treats like a
// first press. The two redraw styles repaint the whole control on resizing, as frame and strip
// both depend on its size.
void Register() {
  RegisterControlClass(WC_TABCONTROL, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl
