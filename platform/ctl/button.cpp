// The "Button" class: push buttons, check boxes (two and three states), radio buttons,
// group boxes and owner-drawn buttons, with text, bitmap or icon faces.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// Implements the button window class with one Button record per window, created at WM_NCCREATE and
// deleted at WM_NCDESTROY, for the state that the window style does not hold. ButtonProc turns
// mouse, keyboard and BM_ messages into Press, Release, SetPushed and SetCheck, and state changes
// are drawn at once through Redraw and Paint. A completed press ends in Clicked, which advances
// the automatic types before it sends BN_CLICKED. Notifications and focus changes run other code
// that may destroy the button, so IsWindow is tested before the work goes on.
struct Button {
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE. BM_SETSTYLE can change the type without
  // resetting this, so BM_GETCHECK reports it for check and radio types only.
  UINT check = BST_UNCHECKED;
  bool pushed = false;     // drawn pressed (BST_PUSHED)
  bool focused = false;
  bool mouseDown = false;  // the left button went down on it and the mouse is captured
  bool spaceDown = false;
  bool isDefault = false;  // an owner-drawn button made the default by BM_SETSTYLE
  // Set by BM_SETDONTCLICK. It stops the click after a mouse release or Space, but BM_CLICK does
  // not look at it.
  bool dontClick = false;
  HFONT font = nullptr;
  // Belongs to the caller: BM_SETIMAGE only stores the handle, and destroying the button does not
  // delete it.
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

Button* Get(HWND hwnd) { return StateOf<Button>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The type bits hold one number, not separate flags, so types have to be compared with == and not
// tested with &.
UINT Type(DWORD style) { return style & BS_TYPEMASK; }

bool IsCheckType(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsThreeState(UINT t) { return t == BS_3STATE || t == BS_AUTO3STATE; }

// Falls back to the stock GUI font when there is no record or WM_SETFONT has set nothing.
HFONT FontOf(const Button* b) {
  return b && b->font ? b->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One character more than the text, for the terminator; the string is then cut to what was
  // really copied.
  std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE s{0, 0};
  if (!image) return s;
  if (type == IMAGE_BITMAP) {
    BITMAP bm{};
    if (GetObject(image, sizeof bm, &bm)) s = SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
  } else {
    ICONINFO ii{};
    // GetIconInfo creates both bitmaps for the caller, so they must be deleted below or each paint
    // would leak them.
    if (GetIconInfo(static_cast<HICON>(image), &ii)) {
      BITMAP bm{};
      // An icon without a colour bitmap keeps its two masks stacked in one bitmap, so a mask of 32
      // x 64 stands for an icon of 32 x 32.
      HBITMAP src = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
      if (src && GetObject(src, sizeof bm, &bm))
        s = SIZE{bm.bmWidth, ii.hbmColor ? std::abs(bm.bmHeight) : std::abs(bm.bmHeight) / 2};
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
    }
  }
  return s;
}

// Every other button of the radio group (between WS_GROUP siblings) that is a radio button.
std::vector<HWND> RadioGroupOthers(HWND hwnd) {
  std::vector<HWND> out;
  HWND first = hwnd;
  // Walks back to the button that starts the group, or to the first sibling if none carries
  // WS_GROUP.
  while (!(Style(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The next WS_GROUP starts another group. The first window is exempt, since it normally
    // carries the style itself.
    if (c != first && (Style(c) & WS_GROUP)) break;
    if (c == hwnd) continue;
    // Asks the window rather than reading its style bits, so other window classes, whose low style
    // bits mean something else, are not mistaken for radio buttons.
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) out.push_back(c);
  }
  return out;
}

// ---- Drawing -------------------------------------------------------------------------

// Text, bitmap or icon inside r, aligned by the style's BS_ alignment (push buttons
// centre by default, check boxes and radio buttons start at the left).
void DrawLabel(HWND hwnd, HDC dc, RECT r, DWORD style, bool pushLook, bool enabled, RECT* drawn) {
  Button* b = Get(hwnd);
  // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
  // so each also serves as the mask for its axis. Zero means that the style chose nothing.
  UINT h = style & BS_CENTER, v = style & BS_VCENTER;
  if (!h) h = pushLook ? BS_CENTER : BS_LEFT;
  if (!v) v = BS_VCENTER;
  // With the bitmap or icon style but no image set yet, the text is drawn instead.
  if ((style & (BS_BITMAP | BS_ICON)) && b && b->image) {
    SIZE s = ImageSize(b->image, b->imageType);
    // Centring example: r from 3 to 73 and an image 16 wide give x = (3 + 73 - 16) / 2 = 30.
    int x = h == BS_LEFT ? r.left : h == BS_RIGHT ? r.right - s.cx : (r.left + r.right - s.cx) / 2;
    int y = v == BS_TOP ? r.top : v == BS_BOTTOM ? r.bottom - s.cy : (r.top + r.bottom - s.cy) / 2;
    UINT kind = b->imageType == IMAGE_BITMAP ? DST_BITMAP : DST_ICON;
    DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(b->image), 0, x, y, s.cx, s.cy,
              kind | (enabled ? DSS_NORMAL : DSS_DISABLED));
    if (drawn) *drawn = RECT{x, y, x + s.cx, y + s.cy};
    return;
  }
  std::string text = TextOf(hwnd);
  UINT fmt = (h == BS_LEFT ? DT_LEFT : h == BS_RIGHT ? DT_RIGHT : DT_CENTER);
  RECT box = r;
  if (style & BS_MULTILINE) {
    fmt |= DT_WORDBREAK;
    RECT calc = r;
    // DrawText centres vertically on single lines only, so wrapped text is measured first and its
    // box placed by hand. In a box 40 high, text 26 high starts 7 below the top.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, fmt | DT_CALCRECT);
    int th = calc.bottom - calc.top;
    if (v == BS_VCENTER) box.top = r.top + (r.bottom - r.top - th) / 2;
    else if (v == BS_BOTTOM) box.top = r.bottom - th;
    box.bottom = box.top + th;
  } else {
    fmt |= DT_SINGLELINE | (v == BS_TOP ? DT_TOP : v == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER);
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (!enabled) {
    // Disabled text is drawn twice for an embossed look: a light copy one pixel down and right,
    // then the grey text over it. The other order would cover the grey.
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT off = box;
    OffsetRect(&off, 1, 1);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &off, fmt);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, fmt);
    SetTextColor(dc, old);
  } else {
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, fmt);
  }
  SetBkMode(dc, oldMode);
  if (drawn) {
    // The text's own extent, for the focus rectangle.
    RECT calc = box;
    // The vertical flags are left out because only the size is wanted here; the position is worked
    // out again below from the same alignment.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, (fmt & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    int w = calc.right - calc.left, hh = calc.bottom - calc.top;
    int x = h == BS_LEFT ? box.left : h == BS_RIGHT ? box.right - w : (box.left + box.right - w) / 2;
    // A multi-line box was already moved to where the text starts, so its top is used as it is.
    int y = (style & BS_MULTILINE) ? box.top
            : v == BS_TOP          ? box.top
            : v == BS_BOTTOM       ? box.bottom - hh
                                   : (box.top + box.bottom - hh) / 2;
    *drawn = text.empty() ? RECT{0, 0, 0, 0} : RECT{x, y, x + w, y + hh};
  }
}

void PaintOwnerDraw(HWND hwnd, HDC dc, const RECT& rc, UINT action) {
  Button* b = Get(hwnd);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORBTN);
  // Only a full draw clears the background. For a focus or selection change the earlier picture
  // stays, and the parent draws over it.
  if (action == ODA_DRAWENTIRE && brush) FillRect(dc, &rc, brush);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = action;
  if (b && b->pushed) dis.itemState |= ODS_SELECTED;
  if (b && b->focused) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
  // The type bits say BS_OWNERDRAW and cannot also say "default", so that comes from the flag
  // BM_SETSTYLE keeps.
  if (b && b->isDefault) dis.itemState |= ODS_DEFAULT;
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = rc;
  // The parent must draw during this call, as the structure lives on this stack frame.
  if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void PaintPush(HWND hwnd, HDC dc, RECT r, DWORD style, bool checked) {
  Button* b = Get(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  // A push-like check box or radio button that is checked stays drawn as pressed after the mouse
  // is released.
  bool pressed = (b && b->pushed) || checked;
  bool flat = style & BS_FLAT;
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORBTN);
  if (brush) FillRect(dc, &r, brush);
  // A BS_PUSHBOX gets only a plain face, with neither frame nor edge.
  if (Type(style) != BS_PUSHBOX) {
    // The default frame takes the outermost pixel, and everything after it is drawn inside the
    // smaller rectangle.
    if (Type(style) == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    if (flat) {
      FrameRect(dc, &r, GetSysColorBrush(pressed ? COLOR_3DDKSHADOW : COLOR_WINDOWFRAME));
      RECT in = r;
      InflateRect(&in, -1, -1);
      FillRect(dc, &in, GetSysColorBrush(pressed ? COLOR_3DLIGHT : COLOR_BTNFACE));
    } else if (pressed && Type(style) == BS_DEFPUSHBUTTON && !checked) {
      // A pressed default button: one shadow line inside its black frame.
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
      RECT in = r;
      InflateRect(&in, -1, -1);
      FillRect(dc, &in, GetSysColorBrush(COLOR_BTNFACE));
    } else {
      RECT e = r;
      DrawFrameControl(dc, &e, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
      // Checked but not held down: the lighter face tells this state from a button that is being
      // pressed.
      if (checked && !(b && b->pushed)) {
        RECT in = r;
        InflateRect(&in, -2, -2);
        FillRect(dc, &in, GetSysColorBrush(COLOR_3DLIGHT));
      }
    }
  } else {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  }
  RECT content = r;
  InflateRect(&content, -3, -3);
  // The label moves with the face by one pixel, so that it seems to be pushed in.
  if (pressed) OffsetRect(&content, 1, 1);
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawLabel(hwnd, dc, content, style, true, enabled, nullptr);
  SetTextColor(dc, old);
  if (b && b->focused) {
    RECT f = r;
    InflateRect(&f, -3, -3);
    DrawFocusRect(dc, &f);
  }
}

void PaintCheck(HWND hwnd, HDC dc, const RECT& rc, DWORD style) {
  Button* b = Get(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  UINT t = Type(style);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  if (brush) FillRect(dc, &rc, brush);
  const int box = 13;
  UINT v = style & BS_VCENTER;
  // No vertical alignment counts as centred. In a client area 20 high, the box of 13 starts at (20
  // - 13) / 2 = 3.
  int top = v == BS_TOP ? rc.top : v == BS_BOTTOM ? rc.bottom - box : rc.top + (rc.bottom - rc.top - box) / 2;
  bool rightBox = style & BS_LEFTTEXT;
  RECT boxRect = rightBox ? RECT{rc.right - box, top, rc.right, top + box} : RECT{rc.left, top, rc.left + box, top + box};
  UINT state = IsRadioType(t) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  UINT check = b ? b->check : 0;
  if (check == BST_CHECKED) state |= DFCS_CHECKED;
  // The third state is shown as a greyed check mark, hence both the checked and the inactive flag.
  if (check == BST_INDETERMINATE) state |= DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE;
  if (b && b->pushed) state |= DFCS_PUSHED;
  if (!enabled) state |= DFCS_INACTIVE;
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &boxRect, DFC_BUTTON, state);
  RECT text = rc;
  // Leaves a gap of 4 pixels between the box and the label on whichever side the label lies.
  if (rightBox) text.right = boxRect.left - 4;
  else text.left = boxRect.right + 4;
  RECT drawn{};
  DrawLabel(hwnd, dc, text, style, false, enabled, &drawn);
  // An empty label comes back as an empty rectangle, and then no focus rectangle is drawn.
  if (b && b->focused && !IsRectEmpty(&drawn)) {
    RECT f = drawn;
    InflateRect(&f, 1, 1);
    // Growing by one pixel can reach past the client area, so the rectangle is clipped back to it.
    IntersectRect(&f, &f, &rc);
    DrawFocusRect(dc, &f);
  }
}

void PaintGroup(HWND hwnd, HDC dc, const RECT& rc, DWORD style) {
  bool enabled = IsWindowEnabled(hwnd);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  std::string text = TextOf(hwnd);
  RECT frame = rc;
  // The frame starts half a text line down, so its top edge runs through the middle of the label:
  // with a font 16 high, at 8.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT | ((style & BS_FLAT) ? (BF_FLAT | BF_MONO) : 0));
  if (text.empty()) return;
  SIZE ext{};
  RECT calc{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
  ext.cx = calc.right - calc.left;
  // The text plus 2 pixels on either side, but at least 8 pixels of frame stay visible at both
  // ends. In a box 100 wide, text 120 wide is limited to 84 and ends in an ellipsis.
  int w = std::min<int>(ext.cx + 4, rc.right - rc.left - 16);
  if (w < 0) w = 0;
  UINT h = style & BS_CENTER;
  int left = h == BS_RIGHT ? rc.right - 8 - w : h == BS_CENTER ? (rc.left + rc.right - w) / 2 : rc.left + 8;
  RECT label{left, rc.top, left + w, rc.top + tm.tmHeight};
  // Clears the piece of frame behind the label, so this has to follow DrawEdge and come before the
  // text.
  if (brush) FillRect(dc, &label, brush);
  RECT inner = label;
  InflateRect(&inner, -2, 0);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = 0;
  if (!enabled) old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_END_ELLIPSIS);
  if (!enabled) SetTextColor(dc, old);
  SetBkMode(dc, oldMode);
}

void Paint(HWND hwnd, HDC dc, UINT action) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = Style(hwnd);
  Button* b = Get(hwnd);
  // The font must be selected before the drawing routines run, since PaintGroup and DrawLabel
  // measure text with it.
  HGDIOBJ oldFont = SelectObject(dc, FontOf(b));
  // The push-like test has to come before the plain check and radio test, because both match the
  // same types. Whatever matches no branch is drawn as a push button.
  UINT t = Type(style);
  if (t == BS_OWNERDRAW) PaintOwnerDraw(hwnd, dc, rc, action);
  else if (t == BS_GROUPBOX) PaintGroup(hwnd, dc, rc, style);
  else if ((IsCheckType(t) || IsRadioType(t)) && (style & BS_PUSHLIKE))
    PaintPush(hwnd, dc, rc, style, b && b->check != BST_UNCHECKED);
  else if (IsCheckType(t) || IsRadioType(t)) PaintCheck(hwnd, dc, rc, style);
  else PaintPush(hwnd, dc, rc, style, false);
  SelectObject(dc, oldFont);
}

// Draws now, as the button does on state changes. A pending paint of the button (or of
// its parent over it) still comes; nothing is validated here.
void Redraw(HWND hwnd, UINT action) {
  // A hidden button draws nothing here; WM_PAINT draws its current state once it is shown.
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  Paint(hwnd, dc, action);
  ReleaseDC(hwnd, dc);
}

// ---- Behaviour -----------------------------------------------------------------------

void SetPushed(HWND hwnd, bool pushed) {
  Button* b = Get(hwnd);
  // Mouse moves call this again and again, so an unchanged state must neither notify nor redraw.
  if (!b || b->pushed == pushed) return;
  b->pushed = pushed;
  DWORD style = Style(hwnd);
  // The parent hears of the change before it is drawn and may destroy the button in reply, hence
  // the test below.
  if (Type(style) == BS_USERBUTTON || (style & BS_NOTIFY)) NotifyParent(hwnd, pushed ? BN_HILITE : BN_UNHILITE);
  if (IsWindow(hwnd)) Redraw(hwnd, ODA_SELECT);
}

void SetCheck(HWND hwnd, UINT check) {
  Button* b = Get(hwnd);
  if (!b) return;
  DWORD style = Style(hwnd);
  UINT t = Type(style);
  if (!IsCheckType(t) && !IsRadioType(t)) return;
  // Only the two low bits count. 3 becomes checked, 2 becomes checked unless the button has three
  // states, and 4 is reduced to 0, unchecked.
  check &= 3;
  if (check == BST_INDETERMINATE && !IsThreeState(t)) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadioType(t)) {
    // The checked radio button of a group is the group's tab stop.
    DWORD ns = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (ns != style) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(ns));
  }
  // Returns only after the tab stop is settled, so a repeated BM_SETCHECK still puts WS_TABSTOP
  // right.
  if (b->check == check) return;
  b->check = check;
  Redraw(hwnd, ODA_SELECT);
}

// The button was activated (mouse release over it, Space, BM_CLICK).
void Clicked(HWND hwnd) {
  Button* b = Get(hwnd);
  if (!b) return;
  // The types without AUTO match no branch: their check state stays as it is, and the parent sets
  // it when it gets BN_CLICKED.
  UINT t = Type(Style(hwnd));
  if (t == BS_AUTOCHECKBOX) {
    SetCheck(hwnd, b->check ? BST_UNCHECKED : BST_CHECKED);
  } else if (t == BS_AUTO3STATE) {
    // Cycles unchecked, checked, indeterminate and back to unchecked.
    SetCheck(hwnd, b->check == BST_UNCHECKED ? BST_CHECKED : b->check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
  } else if (t == BS_AUTORADIOBUTTON) {
    SetCheck(hwnd, BST_CHECKED);
    // The others are cleared before the parent is notified, so a BN_CLICKED handler finds one
    // button of the group checked.
    for (HWND other : RadioGroupOthers(hwnd)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  if (IsWindow(hwnd)) NotifyParent(hwnd, BN_CLICKED);
}

void Press(HWND hwnd, bool doubleClick) {
  Button* b = Get(hwnd);
  if (!b) return;
  DWORD style = Style(hwnd);
  UINT t = Type(style);
  // These buttons report a double click and do not start a press. For the others the second click
  // is a normal press, so fast clicking on a check box toggles it each time.
  if (doubleClick && ((style & BS_NOTIFY) || t == BS_RADIOBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW)) {
    NotifyParent(hwnd, BN_DOUBLECLICKED);
    return;
  }
  // Taking the focus runs the focus handlers of both windows. If one of them destroys the button,
  // b is gone, so IsWindow is tested before it is used again.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  // With the mouse captured, the button also sees moves and the release outside its own area.
  SetCapture(hwnd);
  b->mouseDown = true;
  SetPushed(hwnd, true);
}

void Release(HWND hwnd, POINT pt) {
  Button* b = Get(hwnd);
  if (!b || !b->mouseDown) return;
  // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; the handler would
  // otherwise treat this release as a cancelled press.
  b->mouseDown = false;
  bool wasPushed = b->pushed;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  SetPushed(hwnd, false);
  // Clicks only if the button was still drawn pressed and the release lies inside it. Dragging off
  // and letting go does nothing.
  if (wasPushed && PtInRect(&rc, pt) && IsWindow(hwnd) && !b->dontClick) Clicked(hwnd);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Button* b = Get(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      SetState(hwnd, new Button);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      delete b;
      SetState(hwnd, nullptr);
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no record.
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  DWORD style = Style(hwnd);
  UINT t = Type(style);
  switch (msg) {
    case WM_NCHITTEST:
      // Lets the mouse through to the windows that the group box surrounds.
      if (t == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      // Dialogs use these codes to find the default button and move within groups, and
      // RadioGroupOthers depends on DLGC_RADIOBUTTON.
      switch (t) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
        case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_OWNERDRAW: return DLGC_BUTTON | (b->isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_SETFONT:
      b->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(b->font);
    case WM_SETTEXT: {
      // The new text has to be stored before anything is repainted with it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (t == BS_GROUPBOX) {
        // The group box is transparent: what lay behind the old label shows again.
        RECT wr;
        GetWindowRect(hwnd, &wr);
        if (HWND parent = GetParent(hwnd)) {
          // Converts both corners of the screen rectangle to the parent's coordinates, which
          // InvalidateRect expects.
          MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
          InvalidateRect(parent, &wr, TRUE);
        }
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT draws everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam), ODA_DRAWENTIRE);
      return 0;
    case WM_SETFOCUS:
      // Set before the redraw, because the drawing code reads it to decide on the focus rectangle.
      b->focused = true;
      Redraw(hwnd, ODA_FOCUS);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      // Losing the focus cancels a press made with Space, without a click.
      if (b->spaceDown) {
        b->spaceDown = false;
        SetPushed(hwnd, false);
      }
      // The release sends WM_CAPTURECHANGED, and that handler clears mouseDown and the pressed
      // look.
      if (b->mouseDown && GetCapture() == hwnd) ReleaseCapture();
      if (!IsWindow(hwnd)) return 0;
      Redraw(hwnd, ODA_FOCUS);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (t == BS_GROUPBOX) return 0;
      Press(hwnd, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      if (b->mouseDown) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // While the mouse is held, the button pops up outside its area and goes down again inside.
        // Release reads this state to decide on the click.
        SetPushed(hwnd, PtInRect(&rc, pt) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      Release(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press ends without a click.
      if (b->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd) {
        b->mouseDown = false;
        SetPushed(hwnd, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && t != BS_GROUPBOX) {
        // Bit 30 of lParam is set when the key was already down, so auto-repeat does not start
        // another press.
        if (!b->spaceDown && !(lParam & 0x40000000)) {
          b->spaceDown = true;
          SetPushed(hwnd, true);
        }
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        // Read before SetPushed clears it; a press that was cancelled in the meantime must not
        // click.
        bool was = b->pushed;
        SetPushed(hwnd, false);
        if (was && IsWindow(hwnd) && !b->dontClick) Clicked(hwnd);
        return 0;
      }
      break;
    case WM_CHAR:
      // '+' or '=' checks a check box, '-' clears it.
      if (IsCheckType(t) && (wParam == '+' || wParam == '=' || wParam == '-')) {
        UINT want = wParam == '-' ? BST_UNCHECKED : BST_CHECKED;
        // Automatic types change first and then notify. The others only notify, and the parent has
        // to set the check. A key that asks for the state already shown does nothing.
        if (t == BS_AUTOCHECKBOX || t == BS_AUTO3STATE) {
          if (b->check != want) {
            SetCheck(hwnd, want);
            NotifyParent(hwnd, BN_CLICKED);
          }
        } else if (b->check != want) {
          NotifyParent(hwnd, BN_CLICKED);
        }
        return 0;
      }
      break;
    case BM_GETCHECK:
      return (IsCheckType(t) || IsRadioType(t)) ? b->check : 0;
    case BM_SETCHECK:
      SetCheck(hwnd, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      UINT nt = static_cast<UINT>(wParam) & BS_TYPEMASK;
      if (t == BS_OWNERDRAW) {
        // Changing the type here would stop the button from being owner-drawn, so only the default
        // state is remembered.
        b->isDefault = nt == BS_DEFPUSHBUTTON;
      } else {
        DWORD ns = (style & ~BS_TYPEMASK) | nt;
        if (ns != style) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(ns));
      }
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd) || t == BS_GROUPBOX) return 0;
      // The button goes down and up, so a parent that gets BN_HILITE and BN_UNHILITE sees the same
      // order as for a mouse click.
      SetPushed(hwnd, true);
      if (!IsWindow(hwnd)) return 0;
      SetPushed(hwnd, false);
      if (IsWindow(hwnd)) Clicked(hwnd);
      return 0;
    case BM_GETIMAGE:
      return static_cast<UINT>(wParam) == b->imageType ? reinterpret_cast<LRESULT>(b->image) : 0;
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      // The old handle is returned only if it is of the kind being set; a bitmap replaced by an
      // icon gives 0.
      HANDLE old = b->imageType == wParam ? b->image : nullptr;
      b->image = reinterpret_cast<HANDLE>(lParam);
      b->imageType = static_cast<UINT>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_SETDONTCLICK:
      b->dontClick = wParam != 0;
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and Press could not report double clicks.
  // The redraw styles are needed because labels and frames are placed relative to the size.
  RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW,
                       nullptr);
}

ControlClassRegistrar g_registrar(&Register);

}  // namespace
}  // namespace platform::ctl
