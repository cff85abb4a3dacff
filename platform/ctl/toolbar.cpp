// The tool bar (ToolbarWindow32): a row (or rows) of image buttons, separators, check
// and radio buttons and drop-down buttons, with hot tracking for the flat look, text
// labels, custom draw and tool tips asked of the owner.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/commctrl.h"
#include "platform/imagelist.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// Pixel width for a separator that gives none in its image or cx field.
constexpr int kDefaultSeparator = 8;
// Added to the width of a split drop-down button, and subtracted from its right edge again when
// painting and hit testing, so those places must keep using the same value.
constexpr int kDropArrow = 14;  // the arrow part of a TBSTYLE_EX_DRAWDDARROWS button
// Layout starts the first row this many pixels down, and Paint draws the line inside that strip.
constexpr int kDivider = 2;     // the etched line above a bar without CCS_NODIVIDER
// Pixels of this light grey in bitmaps given to TB_ADDBITMAP become transparent.
constexpr COLORREF kMaskColour = RGB(192, 192, 192);

// One entry of the bar, separators included. The rect is written by Layout and read by painting,
// hit testing and the tips, so a change to anything that affects size or visibility must be
// followed by Layout.
struct Button {
  // For a separator this holds its width in pixels rather than an image index; ButtonWidth looks
  // here before it looks at cx.
  int image = 0;
  int cmd = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = 0;
  DWORD_PTR data = 0;
  // The index is looked up at each use, so buttons may be added before the strings they refer to.
  INT_PTR string = -1;  // string index, or -1 when the text is in `text`
  std::string text;
  int cx = 0;           // a width given by TBBUTTONINFO (0: computed)
  RECT rect{};
};

// State of one bar, created at WM_NCCREATE and deleted at WM_NCDESTROY. Messages change the
// fields, Layout turns them into button rectangles, and Paint and the mouse handlers work from
// those rectangles. hotItem and pressed are indexes into buttons, so code that inserts or removes
// buttons has to reset or check them.
struct Toolbar {
  HWND hwnd = nullptr;
  HWND notify = nullptr;
  std::vector<Button> buttons;
  std::vector<std::string> strings;
  SIZE bitmap{16, 15};
  SIZE button{23, 22};
  SIZE padding{7, 6};
  // Created on the first TB_ADDBITMAP and destroyed with the bar. The three lists below come from
  // the caller and are left alone at destruction.
  HIMAGELIST own = nullptr;  // images of TB_ADDBITMAP
  HIMAGELIST images = nullptr, hot = nullptr, disabled = nullptr;
  HWND tips = nullptr;
  HFONT font = nullptr;
  DWORD exStyle = 0;
  int maxTextRows = 1;
  int indent = 0;
  int hotItem = -1;
  int pressed = -1;        // the button held down by the mouse
  bool pressedInside = false;
  // A leave request is used up by one WM_MOUSELEAVE, so this flag prevents repeated requests while
  // the mouse moves and is cleared when the leave message comes.
  bool tracking = false;   // TrackMouseEvent asked
  UINT structSize = sizeof(TBBUTTON);
  int rows = 1;
  // Measured from the client area's top left corner, so the indent and the divider strip are part
  // of it.
  SIZE extent{0, 0};       // the buttons' bounding size
};

DWORD Style(const Toolbar& s) { return StyleBits(s.hwnd); }

// A list set by TB_SETIMAGELIST hides the bar's own list; setting it back to null brings the own
// images back.
HIMAGELIST Images(const Toolbar& s) { return s.images ? s.images : s.own; }

// An index outside the string table falls through to the button's own text, which is empty for a
// button added by index. The result is then simply a button without a label.
std::string TextOf(const Toolbar& s, const Button& b) {
  if (b.string >= 0 && b.string < static_cast<INT_PTR>(s.strings.size())) return s.strings[b.string];
  return b.text;
}

bool Separator(const Button& b) { return (b.style & TBSTYLE_SEP) != 0; }
bool Hidden(const Button& b) { return (b.state & TBSTATE_HIDDEN) != 0; }
bool Enabled(const Button& b) { return (b.state & TBSTATE_ENABLED) != 0; }
// A whole-drop-down button shows its arrow even when the extended style is off, but it still needs
// TBSTYLE_DROPDOWN.
bool DrawsArrow(const Toolbar& s, const Button& b) {
  return (b.style & TBSTYLE_DROPDOWN) && ((s.exStyle & TBSTYLE_EX_DRAWDDARROWS) || (b.style & BTNS_WHOLEDROPDOWN));
}
// Whether labels are shown on the button itself (else they go to the tool tips).
bool ShowsText(const Toolbar& s, const Button& b) {
  // Zero text rows turns every label off, and WM_NOTIFY can then offer the texts as tool tips.
  if (s.maxTextRows <= 0 || TextOf(s, b).empty()) return false;
  // With mixed buttons a label appears only where the button asks for it, so the others keep their
  // text for the tip.
  if ((s.exStyle & TBSTYLE_EX_MIXEDBUTTONS) && !(b.style & BTNS_SHOWTEXT)) return false;
  return true;
}

SIZE TextSize(const Toolbar& s, const std::string& text) {
  SIZE sz{0, 0};
  if (text.empty()) return sz;
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures: it grows the empty rectangle to the size of the text and draws
  // nothing.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  // The control's font has to leave the device context before the context is released.
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  sz.cx = r.right - r.left;
  sz.cy = r.bottom - r.top;
  return sz;
}

// The common height of the bar's buttons.
int RowHeight(const Toolbar& s) {
  int h = s.button.cy;
  // Outside list mode the label sits below the image, so the tallest labelled button sets the
  // height for all. With a 15 pixel bitmap, padding 6 and text 13 high, 15 + 6 + 13 = 34 replaces
  // the default 22. In list mode the text is beside the image and the button height stands.
  if (!(Style(s) & TBSTYLE_LIST)) {
    for (const Button& b : s.buttons)
      if (!Separator(b) && ShowsText(s, b)) h = std::max<int>(h, s.bitmap.cy + s.padding.cy + TextSize(s, TextOf(s, b)).cy);
  }
  return h;
}

// Works out a width in order of precedence: a separator's own rule, then a fixed cx, then the
// common button width widened by text and arrow. A fixed cx is taken as the full width, with no
// arrow space added.
int ButtonWidth(const Toolbar& s, const Button& b) {
  if (Separator(b)) return b.image > 0 ? b.image : (b.cx > 0 ? b.cx : kDefaultSeparator);
  if (b.cx > 0) return b.cx;
  int w = s.button.cx;
  bool text = ShowsText(s, b);
  // With the default 16 pixel bitmap and padding 7, a 40 pixel label needs 16 + 44 + 7 = 67 in
  // list mode and max(16, 40) + 7 = 47 otherwise.
  if (text || (b.style & TBSTYLE_AUTOSIZE)) {
    SIZE t = text ? TextSize(s, TextOf(s, b)) : SIZE{0, 0};
    int need;
    if (Style(s) & TBSTYLE_LIST)
      need = s.bitmap.cx + (t.cx ? t.cx + 4 : 0) + s.padding.cx;
    else
      need = std::max<int>(s.bitmap.cx, t.cx) + s.padding.cx;
    // An autosize button may become narrower than the common width; other buttons can only grow
    // beyond it.
    w = (b.style & TBSTYLE_AUTOSIZE) ? need : std::max(w, need);
  }
  // A split button gets a full arrow part of 14 pixels. A whole-drop-down button has no separate
  // part and gains only 7.
  if (DrawsArrow(s, b) && !(b.style & BTNS_WHOLEDROPDOWN)) w += kDropArrow;
  else if (b.style & BTNS_WHOLEDROPDOWN) w += kDropArrow / 2;
  return w;
}

void SyncTips(Toolbar& s);

// Places the buttons from left to right and records rows and extent. For example, three 23 pixel
// buttons in a 60 pixel wrapable bar with a divider: two fill x 0 to 46, the third would end at 69
// and so starts row two at y 2 + 22 = 24, giving an extent of 46 by 46. It does not repaint;
// Relayout does both.
void Layout(Toolbar& s) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  DWORD style = Style(s);
  int top = (style & CCS_NODIVIDER) ? 0 : kDivider;
  int height = RowHeight(s);
  int x = s.indent, y = top, maxX = 0;
  bool wrapable = (style & TBSTYLE_WRAPABLE) != 0;
  int limit = client.right - client.left;
  s.rows = 1;
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    Button& b = s.buttons[i];
    if (Hidden(b)) {
      // An empty rectangle keeps a hidden button from being hit and takes no room in the row.
      b.rect = RECT{0, 0, 0, 0};
      continue;
    }
    int w = ButtonWidth(s, b);
    // The test x > s.indent keeps a button wider than the whole client area on the current row, as
    // a new row would not help it. Separators never start a new row themselves; they may run past
    // the edge.
    if (wrapable && limit > 0 && x > s.indent && x + w > limit && !Separator(b)) {
      x = s.indent;
      y += height;
      ++s.rows;
    }
    // The separator's width serves as the height of the gap here, so a default one moves the next
    // row down by 8 pixels. The row count is not raised for it.
    if (Separator(b) && (b.state & TBSTATE_WRAP) && x == s.indent) {
      // A wrapped separator alone on its row is a gap between rows.
      b.rect = RECT{x, y, x + std::max(maxX - x, w), y + w};
      y += w;
      continue;
    }
    b.rect = RECT{x, y, x + w, y + height};
    x += w;
    maxX = std::max(maxX, x);
    // The wrap flag on the last button is ignored, otherwise an empty row would be counted.
    if ((b.state & TBSTATE_WRAP) && i + 1 < s.buttons.size()) {
      x = s.indent;
      y += height;
      ++s.rows;
    }
  }
  // When x is back at the indent the current row is empty and y is already the bottom; otherwise
  // the row in progress still has to be added.
  s.extent = SIZE{maxX, x > s.indent ? y + height : y};
  // The tips hold copies of the rectangles, so they must be refreshed after each layout.
  SyncTips(s);
}

void Redraw(Toolbar& s) { InvalidateRect(s.hwnd, nullptr, TRUE); }

void Relayout(Toolbar& s) {
  Layout(s);
  Redraw(s);
}

// Returns the first match, so when two buttons share a command, messages that name a button by
// command reach only the earlier one.
int IndexOf(const Toolbar& s, int cmd) {
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (s.buttons[i].cmd == cmd) return static_cast<int>(i);
  return -1;
}

// A button gives its index, a separator its negated index (one at index 3 gives -3), and empty
// space gives -1. Hidden buttons are passed over.
int HitTest(const Toolbar& s, POINT pt) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    if (!Hidden(b) && PtInRect(&b.rect, pt)) return Separator(b) ? -static_cast<int>(i) : static_cast<int>(i);
  }
  return -1;
}

// The button (not a separator) under the point, or -1.
int ButtonAt(const Toolbar& s, POINT pt) {
  int i = HitTest(s, pt);
  // A separator at index 0 comes back as 0, since negating zero changes nothing, so the sign alone
  // does not rule out separators.
  if (i < 0 || Separator(s.buttons[i])) return -1;
  if (i == 0 && Separator(s.buttons[0])) return -1;
  return i;
}

// ---- Tool tips -----------------------------------------------------------------------

void SyncTips(Toolbar& s) {
  if (!s.tips || !IsWindow(s.tips)) return;
  // Remove the tools of this bar, then add one per visible button.
  TOOLINFO ti{};
  ti.cbSize = sizeof(ti);
  // Deleting a tool shifts the tip control's list, so the search starts again from the first tool
  // after each removal. The bound of 4096 ends the loop even if a removal has no effect.
  for (int guard = 0; guard < 4096; ++guard) {
    TOOLINFO cur{};
    cur.cbSize = sizeof(cur);
    bool found = false;
    int n = static_cast<int>(SendMessage(s.tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // Tools registered for other windows in the same tip control are skipped and stay in place.
      if (SendMessage(s.tips, TTM_ENUMTOOLS, i, reinterpret_cast<LPARAM>(&cur)) && cur.hwnd == s.hwnd) {
        found = true;
        break;
      }
    }
    if (!found) break;
    SendMessage(s.tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&cur));
  }
  for (const Button& b : s.buttons) {
    if (Separator(b) || Hidden(b)) continue;
    ti = TOOLINFO{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = s.hwnd;
    // The command is the tool's id. It comes back as idFrom in the tip's request, where WM_NOTIFY
    // uses it to find the button.
    ti.uId = static_cast<UINT_PTR>(b.cmd);
    ti.rect = b.rect;
    // The callback value makes the tip control ask the bar for the text each time, so changed
    // texts need no update here.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(s.tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// The tip control sees no mouse input over the bar by itself, as its tools are added without
// subclassing; it depends on these copies for its timing.
void RelayToTips(Toolbar& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!s.tips || !IsWindow(s.tips)) return;
  MSG m{};
  m.hwnd = s.hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  SendMessage(s.tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// ---- Notifications -------------------------------------------------------------------

HWND Owner(const Toolbar& s) { return s.notify ? s.notify : GetParent(s.hwnd); }

// Sends synchronously, and the owner may change the buttons or destroy the bar before this
// returns. Callers that go on using the state must save the window handle first and test it
// afterwards, because WM_NCDESTROY deletes the Toolbar behind the reference.
LRESULT Notify(Toolbar& s, NMHDR* hdr, UINT code) {
  return SendNotify(Owner(s), s.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)), hdr, code);
}

void FillTBButton(const Toolbar& s, const Button& b, TBBUTTON* out) {
  *out = TBBUTTON{};
  out->iBitmap = b.image;
  out->idCommand = b.cmd;
  out->fsState = b.state;
  out->fsStyle = b.style;
  out->dwData = b.data;
  // A text held by the button is passed as a pointer into its std::string, so the receiver may use
  // it only while the button is neither changed, moved nor removed.
  out->iString = b.string >= 0 ? b.string : (b.text.empty() ? -1 : reinterpret_cast<INT_PTR>(b.text.c_str()));
  (void)s;
}

// Changes the highlighted button after asking the owner. Index -1 means that no button is hot;
// callers pass -1 or a valid index.
void SetHot(Toolbar& s, int index, DWORD why) {
  if (index == s.hotItem) return;
  NMTBHOTITEM nm{};
  nm.idOld = s.hotItem >= 0 && s.hotItem < static_cast<int>(s.buttons.size()) ? s.buttons[s.hotItem].cmd : 0;
  nm.idNew = index >= 0 ? s.buttons[index].cmd : 0;
  // Going from no hot button to one adds HICF_ENTERING, and going to none adds HICF_LEAVING; a
  // move between two buttons carries neither.
  nm.dwFlags = why | (s.hotItem < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  HWND self = s.hwnd;
  // A nonzero answer refuses the change, and the old hot item then stays.
  if (Notify(s, &nm.hdr, TBN_HOTITEMCHANGE) || !IsWindow(self)) return;
  if (s.hotItem >= 0 && s.hotItem < static_cast<int>(s.buttons.size()))
    InvalidateRect(s.hwnd, &s.buttons[s.hotItem].rect, TRUE);
  s.hotItem = index;
  if (index >= 0) InvalidateRect(s.hwnd, &s.buttons[index].rect, TRUE);
}

// A check button flips; a group's check button becomes the group's one checked button.
void Toggle(Toolbar& s, int index) {
  Button& b = s.buttons[index];
  if (!(b.style & TBSTYLE_CHECK)) return;
  if (b.style & TBSTYLE_GROUP) {
    // Clicking the checked member of a group leaves it checked, so a click can't leave the group
    // without a choice.
    if (b.state & TBSTATE_CHECKED) return;
    // The group: the run of adjacent group buttons around index.
    int first = index, last = index;
    while (first > 0 && (s.buttons[first - 1].style & TBSTYLE_GROUP) && !Separator(s.buttons[first - 1])) --first;
    while (last + 1 < static_cast<int>(s.buttons.size()) && (s.buttons[last + 1].style & TBSTYLE_GROUP) &&
           !Separator(s.buttons[last + 1]))
      ++last;
    // The whole run is cleared before the one button is set. With buttons 2 to 4 in a group and 2
    // checked, a click on 4 clears all three and then checks 4.
    for (int i = first; i <= last; ++i) s.buttons[i].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    b.state |= TBSTATE_CHECKED;
  } else {
    b.state ^= TBSTATE_CHECKED;
  }
  Redraw(s);
}

// Check buttons flip before WM_COMMAND goes out, so an owner that queries the state in its handler
// sees the new one. Nothing touches the bar after the send, since the handler may destroy it.
void Click(Toolbar& s, int index) {
  int cmd = s.buttons[index].cmd;
  Toggle(s, index);
  HWND owner = Owner(s);
  SendMessage(owner, WM_COMMAND, MAKEWPARAM(cmd, BN_CLICKED), reinterpret_cast<LPARAM>(s.hwnd));
}

// TBN_DROPDOWN; TRUE when the button is then to act as a pressed ordinary button.
bool DropDown(Toolbar& s, int index) {
  Button& b = s.buttons[index];
  NMTOOLBAR nm{};
  nm.iItem = b.cmd;
  FillTBButton(s, b, &nm.tbButton);
  nm.rcButton = b.rect;
  // Kept so that a button which was already pressed before the drop-down is still pressed after
  // it.
  BYTE oldState = b.state;
  b.state |= TBSTATE_PRESSED;
  InvalidateRect(s.hwnd, &b.rect, TRUE);
  // Paints the pressed look at once, because the owner may run a whole menu inside the
  // notification.
  UpdateWindow(s.hwnd);
  HWND self = s.hwnd;
  LRESULT r = Notify(s, &nm.hdr, TBN_DROPDOWN);
  // The owner may have removed buttons or the whole bar, so the index is checked again and the
  // reference taken above is no longer used.
  if (!IsWindow(self) || index >= static_cast<int>(s.buttons.size())) return false;
  // Only the pressed bit is put back; other state bits that the owner changed during the
  // notification are kept.
  s.buttons[index].state = static_cast<BYTE>((s.buttons[index].state & ~TBSTATE_PRESSED) | (oldState & TBSTATE_PRESSED));
  InvalidateRect(s.hwnd, &s.buttons[index].rect, TRUE);
  return r == TBDDRET_TREATPRESSED;
}

// ---- Painting ------------------------------------------------------------------------

// The image greyed as Windows shows a disabled button: embossed highlight and shadow.
void DrawDisabledImage(Toolbar& s, HDC dc, HIMAGELIST list, int image, int x, int y) {
  int cx = s.bitmap.cx, cy = s.bitmap.cy;
  // The list's real image size replaces the bar's bitmap size when it can be read.
  ImageList_GetIconSize(list, &cx, &cy);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Magenta marks the pixels that the image leaves uncovered, so image pixels of exactly this
  // colour are skipped as well.
  const COLORREF key = RGB(255, 0, 255);
  FillSolid(mem, RECT{0, 0, cx, cy}, key);
  ImageList_Draw(list, image, mem, 0, 0, ILD_TRANSPARENT);
  COLORREF hi = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
  // The highlight pass goes first, one pixel down and right, and the shadow pass then covers it
  // where both fall on the same pixel. In the other order the highlight would eat into the shape.
  for (int pass = 0; pass < 2; ++pass) {
    for (int py = 0; py < cy; ++py) {
      for (int px = 0; px < cx; ++px) {
        COLORREF c = GetPixel(mem, px, py);
        if (c == key) continue;
        // Light pixels vanish; the rest become the embossed shape.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 0xC0) continue;
        if (pass == 0) SetPixel(dc, x + px + 1, y + py + 1, hi);
        else SetPixel(dc, x + px, y + py, shadow);
      }
    }
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

void DrawArrow(HDC dc, const RECT& r, bool enabled) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 - 1;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, so the three lines are 5, 3 and 1 pixels wide and form a
  // triangle pointing down.
  for (int i = 0; i < 3; ++i) {
    MoveToEx(dc, cx - 2 + i, cy + i, nullptr);
    LineTo(dc, cx + 3 - i, cy + i);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Draws one button in layers: face, edges, image, text, arrow. cdAnswer is the owner's reply to
// the bar's prepaint stage and decides whether the owner is asked about this item; the item's own
// reply can then switch off single layers or change colours.
void PaintButton(Toolbar& s, HDC dc, int index, DWORD cdAnswer) {
  Button& b = s.buttons[index];
  DWORD style = Style(s);
  bool flat = (style & TBSTYLE_FLAT) != 0;
  RECT r = b.rect;
  if (Separator(b)) {
    // Only a flat bar shows a line. For a separator from x 100 to 108 the middle is 103, and the
    // etched line lies at 103 and 104.
    if (flat && !(b.state & TBSTATE_WRAP)) {
      int mid = (r.left + r.right) / 2 - 1;
      RECT line{mid, r.top + 2, mid + 2, r.bottom - 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = r;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.cmd);
  cd.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
  bool enabled = Enabled(b);
  bool checked = (b.state & TBSTATE_CHECKED) != 0;
  bool pressed = (b.state & TBSTATE_PRESSED) != 0;
  // A disabled button is never drawn hot, even when hotItem still points at it.
  bool hot = index == s.hotItem && enabled;
  cd.nmcd.uItemState = (checked ? CDIS_CHECKED : 0) | (pressed ? CDIS_SELECTED : 0) | (enabled ? 0 : CDIS_DISABLED) |
                       (hot ? CDIS_HOT : 0) | ((b.state & TBSTATE_INDETERMINATE) ? CDIS_INDETERMINATE : 0);
  // The system colours are filled in beforehand so that the owner may replace just some of them;
  // the drawing below reads the values back from this structure.
  cd.clrText = GetSysColor(COLOR_BTNTEXT);
  cd.clrBtnFace = GetSysColor(COLOR_3DFACE);
  cd.clrBtnHighlight = GetSysColor(COLOR_3DHILIGHT);
  cd.clrHighlightHotTrack = GetSysColor(COLOR_HIGHLIGHT);
  cd.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
  cd.nStringBkMode = TRANSPARENT;
  DWORD answer = CDRF_DODEFAULT;
  HWND self = s.hwnd;
  if (cdAnswer & CDRF_NOTIFYITEMDRAW) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    answer = static_cast<DWORD>(Notify(s, &cd.nmcd.hdr, NM_CUSTOMDRAW));
    if (!IsWindow(self)) return;
    if (answer & CDRF_SKIPDEFAULT) return;
  }
  // Left edge of the separate arrow part. It equals r.right when there is none, which the edge
  // drawing uses as its test.
  int arrowLeft = r.right;
  if (DrawsArrow(s, b) && !(b.style & BTNS_WHOLEDROPDOWN)) arrowLeft = r.right - kDropArrow;
  RECT face{r.left, r.top, arrowLeft, r.bottom};
  if (!(answer & TBCDRF_NOBACKGROUND)) {
    if ((answer & TBCDRF_USECDCOLORS) || cd.clrBtnFace != GetSysColor(COLOR_3DFACE)) {
      // This fill covers the arrow part too, while the checked and hot fills below cover only the
      // face.
      if (answer & TBCDRF_USECDCOLORS) FillSolid(dc, r, cd.clrBtnFace);
    }
    if (checked && !pressed) {
      // The checked face: a light dither of face and highlight.
      COLORREF f = cd.clrBtnFace, h = cd.clrBtnHighlight;
      // A solid fill with the mean of both colours in each channel: 192 and 255 give 223.
      FillSolid(dc, face, RGB((GetRValue(f) + GetRValue(h)) / 2, (GetGValue(f) + GetGValue(h)) / 2,
                              (GetBValue(f) + GetBValue(h)) / 2));
    }
    if (hot && (answer & TBCDRF_HILITEHOTTRACK)) FillSolid(dc, face, cd.clrHighlightHotTrack);
  }
  if (!(answer & TBCDRF_NOEDGES)) {
    UINT edge = 0;
    // Pressed and checked win over hot. A flat bar uses the thinner borders and draws none at all
    // on an idle button.
    if (pressed || checked) edge = flat ? BDR_SUNKENOUTER : EDGE_SUNKEN;
    else if (!flat) edge = EDGE_RAISED;
    else if (hot) edge = BDR_RAISEDINNER;
    if (edge) {
      DrawEdge(dc, &face, edge, BF_RECT);
      if (arrowLeft < r.right) {
        RECT a{arrowLeft, r.top, r.right, r.bottom};
        DrawEdge(dc, &a, edge, BF_RECT);
      }
    }
  }
  // Pressed and checked buttons move their contents one pixel down and right to look pushed in.
  int offset = ((pressed || checked) && !(answer & TBCDRF_NOOFFSET)) ? 1 : 0;
  std::string text = ShowsText(s, b) ? TextOf(s, b) : std::string();
  bool list = (style & TBSTYLE_LIST) != 0;
  HIMAGELIST images = Images(s);
  int imgX, imgY;
  if (list) {
    imgX = face.left + s.padding.cx / 2;
    imgY = face.top + (face.bottom - face.top - s.bitmap.cy) / 2;
  } else {
    imgX = face.left + (face.right - face.left - s.bitmap.cx) / 2;
    imgY = face.top + s.padding.cy / 2;
    // Without a label the image is centred vertically instead of leaving room for text below.
    if (text.empty()) imgY = face.top + (face.bottom - face.top - s.bitmap.cy) / 2;
  }
  imgX += offset;
  imgY += offset;
  // An index outside the list draws no image, but the text keeps the place it would have had
  // beside or below one.
  if (images && b.image >= 0 && b.image < ImageList_GetImageCount(images)) {
    // A disabled button uses the disabled list if that has this index, else the embossed form of
    // the normal image. A hot button likewise falls back to the normal image when the hot list is
    // too short.
    if (!enabled && s.disabled && b.image < ImageList_GetImageCount(s.disabled))
      ImageList_Draw(s.disabled, b.image, dc, imgX, imgY, ILD_TRANSPARENT);
    else if (!enabled)
      DrawDisabledImage(s, dc, images, b.image, imgX, imgY);
    else if (hot && s.hot && b.image < ImageList_GetImageCount(s.hot))
      ImageList_Draw(s.hot, b.image, dc, imgX, imgY, ILD_TRANSPARENT);
    else
      ImageList_Draw(images, b.image, dc, imgX, imgY, ILD_TRANSPARENT);
  }
  if (!text.empty()) {
    RECT tr;
    // imgX and imgY already contain the offset, so it is added only to the sides that are measured
    // from the face.
    if (list) tr = RECT{imgX + s.bitmap.cx + 2, face.top + offset, face.right - 2 + offset, face.bottom + offset};
    else tr = RECT{face.left + 2 + offset, imgY + s.bitmap.cy + 1, face.right - 2 + offset, face.bottom - 1 + offset};
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
    SetBkMode(dc, cd.nStringBkMode);
    UINT fmt = DT_SINGLELINE | DT_END_ELLIPSIS | (list ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP);
    if (b.style & TBSTYLE_NOPREFIX) fmt |= DT_NOPREFIX;
    if (!enabled) {
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      RECT t2 = tr;
      // The highlight copy goes one pixel down and right, and the shadow copy is drawn over it
      // afterwards, matching the embossed images.
      OffsetRect(&t2, 1, 1);
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t2, fmt);
      SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else {
      SetTextColor(dc, hot && (answer & TBCDRF_HILITEHOTTRACK) ? cd.clrTextHighlight : cd.clrText);
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, fmt);
    SelectObject(dc, oldFont);
  }
  if (DrawsArrow(s, b)) {
    RECT a = (b.style & BTNS_WHOLEDROPDOWN) ? RECT{r.right - kDropArrow, r.top, r.right, r.bottom}
                                             : RECT{arrowLeft, r.top, r.right, r.bottom};
    OffsetRect(&a, offset, offset);
    DrawArrow(dc, a, enabled);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    Notify(s, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// Asks the owner first, then draws the divider and each visible button. It serves both WM_PAINT
// and WM_PRINTCLIENT, so it relies on nothing but the device context it is given.
void Paint(Toolbar& s, HDC dc) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  DWORD style = Style(s);
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  HWND self = s.hwnd;
  DWORD answer = static_cast<DWORD>(Notify(s, &cd.nmcd.hdr, NM_CUSTOMDRAW));
  if (!IsWindow(self) || (answer & CDRF_SKIPDEFAULT)) return;
  if (!(style & CCS_NODIVIDER)) {
    RECT line{client.left, client.top, client.right, client.top + kDivider};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  }
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    if (Hidden(s.buttons[i])) continue;
    RECT inter;
    if (!IntersectRect(&inter, &s.buttons[i].rect, &client)) continue;
    PaintButton(s, dc, static_cast<int>(i), answer);
    // An owner that destroys the bar in an item notification has also freed the button list, so
    // the loop has to stop.
    if (!IsWindow(self)) return;
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    Notify(s, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// ---- Messages ------------------------------------------------------------------------

void AddButtons(Toolbar& s, int at, const TBBUTTON* src, int count) {
  if (!src || count <= 0) return;
  at = std::clamp(at, 0, static_cast<int>(s.buttons.size()));
  std::vector<Button> add;
  for (int i = 0; i < count; ++i) {
    const TBBUTTON& t = src[i];
    Button b;
    b.image = t.iBitmap;
    b.cmd = t.idCommand;
    b.state = t.fsState;
    b.style = t.fsStyle;
    b.data = t.dwData;
    // Values from 0 to 65535 and -1 are taken as string table indexes or no text. Anything else is
    // a pointer to a text, which is copied, so the caller's buffer need not outlive the call.
    if (t.iString == -1 || (t.iString >= 0 && t.iString < 0x10000)) {
      b.string = t.iString;
    } else {
      b.string = -1;
      b.text = reinterpret_cast<const char*>(t.iString);
    }
    add.push_back(std::move(b));
  }
  s.buttons.insert(s.buttons.begin() + at, add.begin(), add.end());
  // A hot button before the insertion point keeps its index; one at or after it has moved, so the
  // highlight is dropped. Inserting at 3 keeps hot item 1 and clears hot item 3.
  if (s.hotItem >= at) s.hotItem = -1;
  s.pressed = -1;
  Relayout(s);
}

// Adds the images of a bitmap to the bar's own list and returns the index of the first one, or -1
// on failure. If the list already holds 5 images, the new ones start at 5.
int AddBitmap(Toolbar& s, int count, const TBADDBITMAP* ab) {
  if (!ab) return -1;
  HBITMAP bmp = nullptr;
  bool owned = false;
  if (!ab->hInst) {
    // Without an instance nID is itself a bitmap handle, which stays the caller's; only a bitmap
    // loaded here is deleted.
    bmp = reinterpret_cast<HBITMAP>(ab->nID);
  } else if (ab->hInst == HINST_COMMCTRL) {
    return -1;  // the system's standard images are not provided
  } else {
    bmp = LoadBitmap(ab->hInst, MAKEINTRESOURCE(ab->nID));
    owned = true;
  }
  if (!bmp) return -1;
  // The image size is fixed by the bitmap size in force now, so TB_SETBITMAPSIZE should come
  // before the first bitmap. The count only sets the initial capacity.
  if (!s.own) s.own = ImageList_Create(s.bitmap.cx, s.bitmap.cy, ILC_COLOR24 | ILC_MASK, std::max(count, 4), 4);
  int first = ImageList_GetImageCount(s.own);
  int r = ImageList_AddMasked(s.own, bmp, kMaskColour);
  // The image list has made its own copy of the pixels by this point.
  if (owned) DeleteObject(bmp);
  if (r < 0) return -1;
  Redraw(s);
  return first;
}

// Appends texts to the string table, from a resource when an instance is given and otherwise from
// memory, and returns the index of the first new one. Buttons refer to these indexes, so existing
// entries are never moved.
int AddStrings(Toolbar& s, WPARAM hinst, LPARAM lParam) {
  int first = static_cast<int>(s.strings.size());
  if (hinst) {
    char buf[1024];
    int n = LoadString(reinterpret_cast<HINSTANCE>(hinst), LOWORD(lParam), buf, sizeof(buf));
    if (n <= 0) return -1;
    // A resource string holds several texts, each ended by its first character.
    std::string all(buf, n);
    char sep = all[0];
    size_t pos = 1;
    // For "|Open|Save" the separator is '|': pos 1 finds the end at 5 and yields "Open", then pos
    // 6 runs to the end at 10 and yields "Save".
    while (pos <= all.size()) {
      size_t end = all.find(sep, pos);
      if (end == std::string::npos) end = all.size();
      // An empty text between two separators is kept so that later indexes stay right; only the
      // empty rest after a final separator is dropped.
      if (end > pos || end < all.size()) s.strings.push_back(all.substr(pos, end - pos));
      pos = end + 1;
    }
    return first;
  }
  const char* p = reinterpret_cast<const char*>(lParam);
  if (!p) return -1;
  // The texts lie one after another, each ended by a null, and an empty text ends the list. The
  // caller's block therefore needs two nulls at its end.
  for (int guard = 0; *p && guard < 4096; ++guard) {
    s.strings.emplace_back(p);
    p += s.strings.back().size() + 1;
  }
  Relayout(s);
  return first;
}

// wParam is a position when TBIF_BYINDEX is set and a command otherwise. Both the reading and the
// writing message find their button here, and -1 means there is none.
int ButtonInfoIndex(const Toolbar& s, WPARAM wParam, const TBBUTTONINFO* info) {
  if (!info) return -1;
  if (info->dwMask & TBIF_BYINDEX)
    return wParam < s.buttons.size() ? static_cast<int>(wParam) : -1;
  return IndexOf(s, static_cast<int>(wParam));
}

LRESULT GetButtonInfo(Toolbar& s, WPARAM wParam, TBBUTTONINFO* info) {
  int i = ButtonInfoIndex(s, wParam, info);
  if (i < 0) return -1;
  const Button& b = s.buttons[i];
  if (info->dwMask & TBIF_COMMAND) info->idCommand = b.cmd;
  if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
  if (info->dwMask & TBIF_STATE) info->fsState = b.state;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
  if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
  // Reports the width from the last layout, not the stored cx, so a hidden button gives 0.
  if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(b.rect.right - b.rect.left);
  if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
    std::string t = TextOf(s, b);
    // Cuts the text to leave room for the null: a buffer of 4 turns "Open" into "Ope".
    size_t n = std::min<size_t>(t.size(), static_cast<size_t>(info->cchText - 1));
    memcpy(info->pszText, t.data(), n);
    info->pszText[n] = 0;
  }
  return i;
}

LRESULT SetButtonInfo(Toolbar& s, WPARAM wParam, const TBBUTTONINFO* info) {
  int i = ButtonInfoIndex(s, wParam, info);
  if (i < 0) return FALSE;
  Button& b = s.buttons[i];
  if (info->dwMask & TBIF_COMMAND) b.cmd = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
  if (info->dwMask & TBIF_STATE) b.state = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
  if (info->dwMask & TBIF_SIZE) {
    b.cx = info->cx;
    // ButtonWidth prefers a separator's image field, so without this copy an earlier width there
    // would override the new one.
    if (Separator(b)) b.image = info->cx;
  }
  if (info->dwMask & TBIF_TEXT) {
    // The table index has to go, because TextOf would otherwise keep returning the table's text
    // instead of the new one.
    b.string = -1;
    b.text = info->pszText && info->pszText != LPSTR_TEXTCALLBACK ? info->pszText : "";
  }
  Relayout(s);
  return TRUE;
}

// Fits the bar to its parent (unless CCS_NORESIZE / CCS_NOPARENTALIGN say otherwise).
void AutoSize(Toolbar& s) {
  // The height below comes from s.extent, so the layout must be current even when the window is
  // not resized afterwards.
  Layout(s);
  DWORD style = Style(s);
  HWND parent = GetParent(s.hwnd);
  if (!parent || (style & CCS_NORESIZE)) return;
  RECT pc, wr;
  GetClientRect(parent, &pc);
  GetWindowRect(s.hwnd, &wr);
  RECT cr;
  GetClientRect(s.hwnd, &cr);
  // The extent covers the client area only; the difference between window and client height is
  // added for any border.
  int ncx = (wr.right - wr.left) - (cr.right - cr.left), ncy = (wr.bottom - wr.top) - (cr.bottom - cr.top);
  int height = s.extent.cy + ncy;
  int width = pc.right - pc.left;
  POINT at{wr.left, wr.top};
  ScreenToClient(parent, &at);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  int y = at.y;
  if (!(style & CCS_NOPARENTALIGN)) {
    // CCS_BOTTOM consists of more than one bit, hence the comparison with the full value. In a
    // parent 300 pixels high, a 24 pixel bar at the bottom goes to y 276.
    y = ((style & CCS_BOTTOM) == CCS_BOTTOM && !(style & CCS_VERT)) ? pc.bottom - height : 0;
    at.x = 0;
  } else {
    // Without parent alignment the bar keeps its place and width, and only its height follows the
    // rows.
    width = wr.right - wr.left;
  }
  (void)ncx;
  SetWindowPos(s.hwnd, nullptr, at.x, y, width, height, flags);
}

// Looks up the bar's state and dispatches on the message. Messages that arrive before WM_NCCREATE
// or after WM_NCDESTROY find no state and go to DefWindowProc. Handlers that call the owner must
// treat s as possibly deleted when the call returns.
LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Toolbar* s = StateOf<Toolbar>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Toolbar;
      s->hwnd = hwnd;
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      s->notify = cs ? cs->hwndParent : nullptr;
      SetState(hwnd, s);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      if (StyleBits(hwnd) & TBSTYLE_TOOLTIPS) {
        s->tips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd,
                                 nullptr, nullptr, nullptr);
      }
      Layout(*s);
      return 0;
    case WM_NCDESTROY: {
      if (s->tips && IsWindow(s->tips)) DestroyWindow(s->tips);
      if (s->own) ImageList_Destroy(s->own);
      // The pointer is cleared before the delete so that a later message cannot find freed state.
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*s, dc);
      // Uses hwnd and not s, since the owner may have destroyed the bar during a custom draw
      // notification.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(*s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND: {
      if (StyleBits(hwnd) & TBSTYLE_TRANSPARENT) {
        // The parent's background shows through.
        HWND parent = GetParent(hwnd);
        HDC dc = reinterpret_cast<HDC>(wParam);
        POINT org{0, 0};
        MapWindowPoints(hwnd, parent, &org, 1);
        POINT old;
        // Shifts the origin so that the parent can paint in its own coordinates. For a bar at (0,
        // 30) in the parent, the parent's point (0, 30) lands on the bar's (0, 0).
        OffsetWindowOrgEx(dc, org.x, org.y, &old);
        LRESULT r = SendMessage(parent, WM_ERASEBKGND, wParam, 0);
        SetWindowOrgEx(dc, old.x, old.y, nullptr);
        // If the parent did not erase, the code goes on to fill with the face colour.
        if (r) return 1;
      }
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_3DFACE));
      return 1;
    }
    case WM_SIZE:
      Layout(*s);
      Redraw(*s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // Text widths depend on the font, so the layout is redone in either case; lParam only
      // decides about repainting.
      if (lParam) Relayout(*s);
      else Layout(*s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_STYLECHANGED:
      Relayout(*s);
      return 0;
    case WM_NOTIFY: {
      // The tips ask the bar's owner for their texts.
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && s->tips && hdr->hwndFrom == s->tips && hdr->code == TTN_GETDISPINFOA) {
        auto* di = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        HWND self = hwnd;
        // The owner gets the first chance to supply the text. A bar that is its own owner must not
        // send to itself, as that would recurse without end.
        LRESULT r = Owner(*s) != hwnd ? SendMessage(Owner(*s), WM_NOTIFY, hdr->idFrom, lParam) : 0;
        if (!IsWindow(self)) return r;
        // A string resource id counts as an answer too, and is recognised before the pointer is
        // read as text.
        bool answered = di->lpszText && di->lpszText != LPSTR_TEXTCALLBACK &&
                        (IS_INTRESOURCE(di->lpszText) || di->lpszText[0]);
        if (!answered) {
          int i = IndexOf(*s, static_cast<int>(hdr->idFrom));
          // A label already visible on the button is not repeated as a tip.
          if (i >= 0 && !ShowsText(*s, s->buttons[i])) {
            std::string t = TextOf(*s, s->buttons[i]);
            size_t n = std::min<size_t>(t.size(), sizeof(di->szText) - 1);
            memcpy(di->szText, t.data(), n);
            di->szText[n] = 0;
            di->lpszText = di->szText;
          }
        }
        return r;
      }
      // A bar that reports to itself answers what it does not handle with nothing.
      return Owner(*s) != hwnd ? SendMessage(Owner(*s), WM_NOTIFY, wParam, lParam) : 0;
    }

    case WM_MOUSEMOVE: {
      RelayToTips(*s, msg, wParam, lParam);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // While a button is held, only its pressed look follows the mouse; hot tracking rests and no
      // other button reacts.
      if (s->pressed >= 0 && s->pressed < static_cast<int>(s->buttons.size())) {
        Button& b = s->buttons[s->pressed];
        bool inside = PtInRect(&b.rect, pt) != 0;
        if (inside != s->pressedInside) {
          s->pressedInside = inside;
          if (inside) b.state |= TBSTATE_PRESSED;
          else b.state &= static_cast<BYTE>(~TBSTATE_PRESSED);
          InvalidateRect(hwnd, &b.rect, TRUE);
        }
        return 0;
      }
      if (StyleBits(hwnd) & TBSTYLE_FLAT) {
        int i = ButtonAt(*s, pt);
        SetHot(*s, i, HICF_MOUSE);
        if (!s->tracking) {
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
          s->tracking = TrackMouseEvent(&tme) != 0;
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s->tracking = false;
      // While a button is held the hot item stays, as the mouse may come back before it is
      // released.
      if (s->pressed < 0) SetHot(*s, -1, HICF_MOUSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The window class asks for double clicks, so the second of two quick clicks arrives as this
    // message. Handling both alike makes it count as a normal press.
    case WM_LBUTTONDBLCLK: {
      RelayToTips(*s, msg, wParam, lParam);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int i = ButtonAt(*s, pt);
      if (i < 0) return DefWindowProc(hwnd, msg, wParam, lParam);
      Button& b = s->buttons[i];
      if (!Enabled(b)) return 0;
      if (b.style & TBSTYLE_DROPDOWN) {
        // Without drawn arrows, or with a whole-drop-down button, every point opens the drop-down.
        // On a split button with its right edge at 100, only x from 86 on does.
        bool onArrow = !(s->exStyle & TBSTYLE_EX_DRAWDDARROWS) || (b.style & BTNS_WHOLEDROPDOWN) ||
                       pt.x >= b.rect.right - kDropArrow;
        if (onArrow) {
          HWND self = hwnd;
          // Normally the drop-down ends the click here. Only when the owner wants the button
          // treated as pressed does the code go on to an ordinary press.
          if (!DropDown(*s, i) || !IsWindow(self)) return 0;
        }
      }
      s->pressed = i;
      s->pressedInside = true;
      // The button is fetched again by index, because the owner may have changed the list during
      // the drop-down and left b dangling.
      s->buttons[i].state |= TBSTATE_PRESSED;
      InvalidateRect(hwnd, &s->buttons[i].rect, TRUE);
      // Capture lets the bar see the release even when it happens outside the window.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      RelayToTips(*s, msg, wParam, lParam);
      int i = s->pressed;
      if (i < 0) return 0;
      bool inside = s->pressedInside;
      // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with pressed
      // already -1 that handler does nothing.
      s->pressed = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (i < static_cast<int>(s->buttons.size())) {
        s->buttons[i].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
        InvalidateRect(hwnd, &s->buttons[i].rect, TRUE);
        // A release outside the button cancels the click, and so does disabling the button while
        // it is held.
        if (inside && Enabled(s->buttons[i])) Click(*s, i);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // lParam names the window that gains the capture, so the message caused by the bar taking it
      // again is ignored. Otherwise the press is dropped without a command.
      if (s->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
        if (s->pressed < static_cast<int>(s->buttons.size())) {
          s->buttons[s->pressed].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
          InvalidateRect(hwnd, &s->buttons[s->pressed].rect, TRUE);
        }
        s->pressed = -1;
        if (msg == WM_CANCELMODE && GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      RelayToTips(*s, msg, wParam, lParam);
      break;

    case TB_BUTTONSTRUCTSIZE:
      s->structSize = static_cast<UINT>(wParam);
      return 0;
    case TB_ADDBITMAP:
      return AddBitmap(*s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSA:
      AddButtons(*s, static_cast<int>(s->buttons.size()), reinterpret_cast<const TBBUTTON*>(lParam),
                 static_cast<int>(wParam));
      return TRUE;
    case TB_INSERTBUTTONA: {
      int at = static_cast<int>(wParam);
      if (at < 0) at = static_cast<int>(s->buttons.size());
      AddButtons(*s, at, reinterpret_cast<const TBBUTTON*>(lParam), 1);
      return lParam != 0;
    }
    case TB_DELETEBUTTON: {
      if (wParam >= s->buttons.size()) return FALSE;
      NMTOOLBAR nm{};
      nm.iItem = s->buttons[wParam].cmd;
      FillTBButton(*s, s->buttons[wParam], &nm.tbButton);
      Notify(*s, &nm.hdr, TBN_DELETINGBUTTON);
      // The owner is told while the button still exists, and may change the list in reply, so the
      // index is checked once more before the erase.
      if (!IsWindow(hwnd) || wParam >= s->buttons.size()) return FALSE;
      s->buttons.erase(s->buttons.begin() + static_cast<long>(wParam));
      s->hotItem = -1;
      s->pressed = -1;
      Relayout(*s);
      return TRUE;
    }
    case TB_MOVEBUTTON: {
      if (wParam >= s->buttons.size() || static_cast<size_t>(lParam) >= s->buttons.size()) return FALSE;
      Button b = s->buttons[wParam];
      s->buttons.erase(s->buttons.begin() + static_cast<long>(wParam));
      // The target index counts in the list after the removal. Moving 0 to 2 in A B C D first
      // leaves B C D and then gives B C A D.
      s->buttons.insert(s->buttons.begin() + lParam, b);
      Relayout(*s);
      return TRUE;
    }
    case TB_GETBUTTON:
      if (wParam >= s->buttons.size() || !lParam) return FALSE;
      FillTBButton(*s, s->buttons[wParam], reinterpret_cast<TBBUTTON*>(lParam));
      return TRUE;
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX:
      return IndexOf(*s, static_cast<int>(wParam));
    case TB_SETCMDID:
      if (wParam >= s->buttons.size()) return FALSE;
      s->buttons[wParam].cmd = static_cast<int>(lParam);
      // The tools are registered under their commands, so the old id would no longer lead to this
      // button.
      SyncTips(*s);
      return TRUE;

    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_MARKBUTTON: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      if (i < 0) return FALSE;
      BYTE bit = msg == TB_ENABLEBUTTON  ? TBSTATE_ENABLED
                 : msg == TB_CHECKBUTTON ? TBSTATE_CHECKED
                 : msg == TB_PRESSBUTTON ? TBSTATE_PRESSED
                 : msg == TB_HIDEBUTTON  ? TBSTATE_HIDDEN
                 : msg == TB_INDETERMINATE ? TBSTATE_INDETERMINATE
                                           : TBSTATE_MARKED;
      Button& b = s->buttons[i];
      BYTE old = b.state;
      if (LOWORD(lParam)) b.state |= bit;
      else b.state &= static_cast<BYTE>(~bit);
      if (b.state != old) {
        // Hiding or showing moves the buttons that follow, so it needs a new layout; the other
        // bits change only this button's look.
        if (msg == TB_HIDEBUTTON) Relayout(*s);
        else InvalidateRect(hwnd, &b.rect, TRUE);
        // The highlight is dropped directly, without a TBN_HOTITEMCHANGE to the owner.
        if (msg == TB_ENABLEBUTTON && !LOWORD(lParam) && s->hotItem == i) s->hotItem = -1;
      }
      return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_ISBUTTONHIGHLIGHTED: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      if (i < 0) return -1;
      BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                 : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                 : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                 : msg == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                 : msg == TB_ISBUTTONINDETERMINATE ? TBSTATE_INDETERMINATE
                                                   : TBSTATE_MARKED;
      return (s->buttons[i].state & bit) ? TRUE : FALSE;
    }
    case TB_SETSTATE: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      if (i < 0) return FALSE;
      BYTE old = s->buttons[i].state;
      s->buttons[i].state = static_cast<BYTE>(LOWORD(lParam));
      // Hidden and wrap are the only state bits that Layout reads, so a change in any other just
      // repaints the button.
      if ((old ^ s->buttons[i].state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) Relayout(*s);
      else InvalidateRect(hwnd, &s->buttons[i].rect, TRUE);
      return TRUE;
    }
    case TB_GETSTATE: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      return i < 0 ? -1 : s->buttons[i].state;
    }
    case TB_CHANGEBITMAP: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      if (i < 0) return FALSE;
      s->buttons[i].image = static_cast<int>(lParam);
      InvalidateRect(hwnd, &s->buttons[i].rect, TRUE);
      return TRUE;
    }
    case TB_GETBITMAP: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      return i < 0 ? -1 : s->buttons[i].image;
    }
    case TB_GETBUTTONTEXTA: {
      int i = IndexOf(*s, static_cast<int>(wParam));
      if (i < 0) return -1;
      std::string t = TextOf(*s, s->buttons[i]);
      // The text is copied whole with its null. A caller that does not know the length can pass a
      // null lParam first and allocate the returned size plus one.
      if (lParam) memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case TB_GETITEMRECT:
    case TB_GETRECT: {
      int i = msg == TB_GETITEMRECT ? (wParam < s->buttons.size() ? static_cast<int>(wParam) : -1)
                                    : IndexOf(*s, static_cast<int>(wParam));
      if (i < 0 || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = s->buttons[i].rect;
      // A hidden button still gets its empty rectangle written, but the result is FALSE.
      return !Hidden(s->buttons[i]);
    }
    case TB_HITTEST: {
      if (!lParam) return -1;
      return HitTest(*s, *reinterpret_cast<const POINT*>(lParam));
    }
    case TB_SETBUTTONINFOA:
      return SetButtonInfo(*s, wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam));
    case TB_GETBUTTONINFOA:
      return GetButtonInfo(*s, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));

    case TB_SETBITMAPSIZE: {
      SIZE sz{LOWORD(lParam), HIWORD(lParam)};
      if (sz.cx <= 0 || sz.cy <= 0) return FALSE;
      s->bitmap = sz;
      // All images in a list share one size, so the own list can change size only while it is
      // empty.
      if (s->own && ImageList_GetImageCount(s->own) == 0) ImageList_SetIconSize(s->own, sz.cx, sz.cy);
      // The button grows to the bitmap plus 7 pixels but never shrinks: a 24 by 24 bitmap raises
      // the default 23 by 22 to 31 by 31, and going back to 16 by 15 leaves it there.
      s->button.cx = std::max<int>(s->button.cx, sz.cx + 7);
      s->button.cy = std::max<int>(s->button.cy, sz.cy + 7);
      Relayout(*s);
      return TRUE;
    }
    case TB_SETBUTTONSIZE: {
      int cx = LOWORD(lParam), cy = HIWORD(lParam);
      if (cx > 0) s->button.cx = cx;
      if (cy > 0) s->button.cy = cy;
      Relayout(*s);
      return TRUE;
    }
    case TB_GETBUTTONSIZE:
      // The height includes the room for labels, so it can be larger than the value set by
      // TB_SETBUTTONSIZE.
      return MAKELONG(s->button.cx, RowHeight(*s));
    case TB_SETPADDING: {
      LRESULT old = MAKELONG(s->padding.cx, s->padding.cy);
      s->padding = SIZE{LOWORD(lParam), HIWORD(lParam)};
      Relayout(*s);
      return old;
    }
    case TB_GETPADDING:
      return MAKELONG(s->padding.cx, s->padding.cy);
    case TB_SETINDENT:
      s->indent = static_cast<int>(wParam);
      Relayout(*s);
      return TRUE;
    case TB_SETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
      HIMAGELIST* slot = msg == TB_SETIMAGELIST ? &s->images : msg == TB_SETHOTIMAGELIST ? &s->hot : &s->disabled;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      if (msg == TB_SETIMAGELIST && *slot) {
        int cx, cy;
        // The bitmap size follows the new main list, since positions and button sizes are worked
        // out from it. The hot and disabled lists do not affect it.
        if (ImageList_GetIconSize(*slot, &cx, &cy)) s->bitmap = SIZE{cx, cy};
      }
      Relayout(*s);
      // The previous list goes back to the caller, as the bar does not destroy lists it was given.
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(Images(*s));
    case TB_GETHOTIMAGELIST:
      return reinterpret_cast<LRESULT>(s->hot);
    case TB_GETDISABLEDIMAGELIST:
      return reinterpret_cast<LRESULT>(s->disabled);
    case TB_SETSTYLE:
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(lParam));
      Relayout(*s);
      return 0;
    case TB_GETSTYLE:
      return StyleBits(hwnd);
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = s->exStyle;
      // wParam is a mask of the bits to change, and zero replaces them all. In binary, old 0101
      // with mask 0011 and value 0010 gives 0110.
      s->exStyle = wParam ? ((old & ~static_cast<DWORD>(wParam)) | (static_cast<DWORD>(lParam) & wParam))
                          : static_cast<DWORD>(lParam);
      Relayout(*s);
      return old;
    }
    case TB_GETEXTENDEDSTYLE:
      return s->exStyle;
    case TB_AUTOSIZE:
      AutoSize(*s);
      Redraw(*s);
      return 0;
    case TB_GETMAXSIZE:
      if (!lParam) return FALSE;
      Layout(*s);
      *reinterpret_cast<SIZE*>(lParam) = s->extent;
      return TRUE;
    case TB_GETROWS:
      return s->rows;
    case TB_SETTOOLTIPS:
      s->tips = reinterpret_cast<HWND>(wParam);
      SyncTips(*s);
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tips);
    case TB_SETPARENT: {
      HWND old = Owner(*s);
      // Only the receiver of notifications and commands changes. The window's real parent stays,
      // and a null value makes Owner fall back to it.
      s->notify = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_ADDSTRINGA:
      return AddStrings(*s, wParam, lParam);
    case TB_GETSTRINGA: {
      int i = HIWORD(wParam);
      if (i < 0 || i >= static_cast<int>(s->strings.size())) return -1;
      const std::string& t = s->strings[i];
      int room = LOWORD(wParam);
      if (lParam && room > 0) {
        // The copy is cut to the buffer size in the low word, but the return value is the full
        // length, so the caller can tell that text was lost.
        size_t n = std::min<size_t>(t.size(), static_cast<size_t>(room - 1));
        memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case TB_SETMAXTEXTROWS:
      s->maxTextRows = static_cast<int>(wParam);
      Relayout(*s);
      return TRUE;
    case TB_GETTEXTROWS:
      return s->maxTextRows;
    case TB_GETHOTITEM:
      return s->hotItem;
    case TB_SETHOTITEM: {
      int old = s->hotItem;
      int i = static_cast<int>(wParam);
      // An index out of range or one naming a separator clears the highlight. The owner is asked
      // as for the mouse and may refuse.
      SetHot(*s, i >= 0 && i < static_cast<int>(s->buttons.size()) && !Separator(s->buttons[i]) ? i : -1, HICF_OTHER);
      return old;
    }
    case TB_SETDRAWTEXTFLAGS:
    case TB_SETBUTTONWIDTH:
    case TB_SETROWS:
      return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at the procedure.
  RegisterControlClass(TOOLBARCLASSNAME, ToolbarProc, CS_DBLCLKS, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl

// Creates a child bar and sets it up through its own messages. The order matters: the bitmap size
// has to be known before the first bitmap creates the image list, and the button size comes after
// it because TB_SETBITMAPSIZE can enlarge the button.
HWND WINAPI CreateToolbarEx(HWND hwnd, DWORD ws, UINT wID, int nBitmaps, HINSTANCE hBMInst, UINT_PTR wBMID,
                            LPCTBBUTTON lpButtons, int iNumButtons, int dxButton, int dyButton, int dxBitmap,
                            int dyBitmap, UINT uStructSize) {
  HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, ws | WS_CHILD, 0, 0, 0, 0, hwnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
  // Only a failure to create the window gives null; the results of the setup messages are not
  // passed on.
  if (!tb) return nullptr;
  SendMessage(tb, TB_BUTTONSTRUCTSIZE, uStructSize, 0);
  if (dxBitmap > 0 && dyBitmap > 0) SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELONG(dxBitmap, dyBitmap));
  // Sizes are applied only when both parts are positive, so passing zeros keeps the bar's
  // defaults.
  if (dxButton > 0 && dyButton > 0) SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELONG(dxButton, dyButton));
  if (nBitmaps > 0) {
    // With a null instance wBMID is a bitmap handle, otherwise a resource id, as AddBitmap reads
    // it.
    TBADDBITMAP ab{hBMInst, wBMID};
    SendMessage(tb, TB_ADDBITMAP, static_cast<WPARAM>(nBitmaps), reinterpret_cast<LPARAM>(&ab));
  }
  if (lpButtons && iNumButtons > 0)
    SendMessage(tb, TB_ADDBUTTONS, static_cast<WPARAM>(iNumButtons), reinterpret_cast<LPARAM>(lpButtons));
  return tb;
}
