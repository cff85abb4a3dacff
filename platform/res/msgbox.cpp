// Message boxes: a modal dialog with an icon, the text and a row of buttons, laid out as
// Windows lays out its message box; its buttons and text are small window classes of
// their own, drawn with GDI.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dialog_internal.h"
#include "platform/detail/gdi.h"
#include "platform/detail/text.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"

namespace platform::res {
namespace {

// Turns a flag word, text and caption into a modal answer. MessageBoxEx decodes the flags into a
// Box on its own stack, builds a dialog template without controls and blocks in
// DialogBoxIndirectParam. BoxProc receives the Box at WM_INITDIALOG, where Layout measures the
// content, creates the child windows and resizes the dialog around them. A button reports its
// click to the dialog as WM_COMMAND, and BoxProc ends the dialog with that button's id, which
// becomes the return value. The window classes have to be registered before Layout runs, so
// MessageBoxEx does that first.
constexpr int kTextId = 0xFFFF;
// Must stay clear of the button ids, because icon, text and buttons are children of one dialog and
// GetDlgItem looks buttons up by id.
constexpr int kIconId = 20;
constexpr char kTextClass[] = "PlatformMsgBoxText";

// What one call asks for. BoxProc and Layout hold only a pointer to it, which stays good because
// the modal call does not return before the dialog has ended.
struct Box {
  std::string text;
  UINT type = 0;
  HWND owner = nullptr;
  bool chinese = true;
  std::vector<int> buttons;
  // Index into buttons, not a control id. MessageBoxEx clamps it to the row, so it can be used as
  // a subscript without a further check.
  int defIndex = 0;
  // True when Esc or the close box may end the dialog. Yes/No and Abort/Retry/Ignore leave it
  // false, so there the user has to pick a button.
  bool cancelable = false;
};

// The & marks the access key, which DrawText underlines when the button is painted. An id outside
// the table gives an empty label rather than null, so callers can take its length directly.
const char* Label(int id, bool chinese) {
  if (chinese) {
    switch (id) {
      case IDOK: return "确定";
      case IDCANCEL: return "取消";
      case IDABORT: return "中止(&A)";
      case IDRETRY: return "重试(&R)";
      case IDIGNORE: return "忽略(&I)";
      case IDYES: return "是(&Y)";
      case IDNO: return "否(&N)";
      case IDHELP: return "帮助";
      case IDTRYAGAIN: return "重试(&T)";
      case IDCONTINUE: return "继续(&C)";
    }
  } else {
    switch (id) {
      case IDOK: return "OK";
      case IDCANCEL: return "Cancel";
      case IDABORT: return "&Abort";
      case IDRETRY: return "&Retry";
      case IDIGNORE: return "&Ignore";
      case IDYES: return "&Yes";
      case IDNO: return "&No";
      case IDHELP: return "Help";
      case IDTRYAGAIN: return "&Try Again";
      case IDCONTINUE: return "&Continue";
    }
  }
  return "";
}

// Layout measures with this font and the window procedures paint with it. The two must agree, or
// text would wrap or clip differently from the space reserved for it. A stock object needs no
// deletion.
HFONT BoxFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// ---- The button --------------------------------------------------------------------

struct ButtonState {
  bool pressed = false;
  bool tracking = false;
};

// The default-button state lives in the window style and the pressed state in a window property,
// so the procedure keeps no memory of its own to allocate or free.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto click = [&] {
    HWND parent = GetParent(hwnd);
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  };
  switch (msg) {
    case WM_GETDLGCODE:
      // The dialog manager asks this to find which button is the default one, and moves that role
      // between buttons with BM_SETSTYLE as the focus changes.
      return DLGC_BUTTON | ((GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                                               : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Only the type bits are replaced. Writing wParam over the whole style would drop
      // WS_VISIBLE, WS_TABSTOP and the others.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      click();
      return 0;
    case WM_SETFONT:
      // Kept just to answer WM_GETFONT; painting goes through BoxFont.
      SetProp(hwnd, "PlatformFont", reinterpret_cast<HANDLE>(wParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetProp(hwnd, "PlatformFont"));
    case WM_LBUTTONDOWN:
      // With the capture held, the release arrives here even when the mouse has left the button,
      // so the pressed state is always taken back.
      SetCapture(hwnd);
      SetFocus(hwnd);
      SetProp(hwnd, "PlatformPressed", reinterpret_cast<HANDLE>(1));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      // Has to be read before the property is removed, since it tells a release that began on this
      // button from one that began elsewhere.
      bool was = GetProp(hwnd, "PlatformPressed") != nullptr;
      RemoveProp(hwnd, "PlatformPressed");
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      RECT rc;
      GetClientRect(hwnd, &rc);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Dragging off the button before letting go cancels the click. The coordinates are signed,
      // so a release left of the button gives a negative x and fails the test. The click goes last
      // because it is sent synchronously and may end the dialog.
      if (was && PtInRect(&rc, pt)) click();
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) click();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        bool pressed = GetProp(hwnd, "PlatformPressed") != nullptr;
        bool def = (GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = rc;
        if (def) {
          FrameRect(dc, &edge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
          // The raised edge moves in by one pixel to leave the black default frame visible around
          // it.
          InflateRect(&edge, -1, -1);
        }
        DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        char text[128];
        int n = GetWindowText(hwnd, text, sizeof text);
        HGDIOBJ old = SelectObject(dc, BoxFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT tr = rc;
        if (pressed) OffsetRect(&tr, 1, 1);
        DrawText(dc, text, n, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SelectObject(dc, old);
        if (GetFocus() == hwnd) {
          RECT fr = rc;
          InflateRect(&fr, -4, -4);
          DrawFocusRect(dc, &fr);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      // Window properties must be removed before the window is gone, and this is the last message
      // it gets.
      RemoveProp(hwnd, "PlatformFont");
      RemoveProp(hwnd, "PlatformPressed");
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        int len = GetWindowTextLength(hwnd);
        std::string text(static_cast<size_t>(len) + 1, '\0');
        GetWindowText(hwnd, text.data(), len + 1);
        HGDIOBJ old = SelectObject(dc, BoxFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // Same wrapping flags as the measuring call in Layout, so the lines break where they were
        // measured. DT_NOPREFIX shows an & in the message as it is.
        DrawText(dc, text.c_str(), len, &rc, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK IconProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Layout stores the handle after creating the window. It stays null when the icon could not be
    // loaded, and then nothing is drawn.
    auto icon = reinterpret_cast<HICON>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (dc && icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registering a class name twice fails, and boxes may be opened from several threads, hence the
// once flag. One structure serves all three classes, with only the procedure and the name changed
// between calls.
void RegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ButtonProc;
    wc.lpszClassName = PLATFORM_MSGBOX_BUTTON_CLASS;
    RegisterClassEx(&wc);
    wc.lpfnWndProc = &TextProc;
    wc.lpszClassName = kTextClass;
    RegisterClassEx(&wc);
    wc.lpfnWndProc = &IconProc;
    wc.lpszClassName = "PlatformMsgBoxIcon";
    RegisterClassEx(&wc);
  });
}

LPCSTR IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return nullptr;
}

// Works from the inside out: measure text and labels, derive the client size, create the children,
// then size and place the dialog. With base units of 6 by 13, the margin is 11 + 4 = 15, a button
// at least 75 by 23 and the gap 6, so three such buttons take 3 * 75 + 2 * 6 = 237 pixels.
void Layout(HWND dlg, Box* box) {
  int baseX, baseY;
  FontBaseUnits(BoxFont(), &baseX, &baseY);
  int margin = MulDiv(7, baseX, 4) + 4;
  HICON icon = nullptr;
  if (LPCSTR name = IconFor(box->type)) icon = LoadIcon(nullptr, name);
  int iconSize = GetSystemMetrics(SM_CXICON);
  if (iconSize <= 0) iconSize = 32;
  // Decided by the flag, not by the loaded handle, so the column for the icon is reserved even if
  // loading fails.
  bool hasIcon = IconFor(box->type) != nullptr;
  // The text wraps at 5/8 of the work area.
  MONITORINFO mi{sizeof mi};
  GetMonitorInfo(MonitorFromWindow(box->owner ? box->owner : dlg, MONITOR_DEFAULTTOPRIMARY), &mi);
  int maxText = (mi.rcWork.right - mi.rcWork.left) * 5 / 8 - 2 * margin - (hasIcon ? iconSize + margin : 0);
  // The floor of 100 keeps the wrap width usable when the work area is tiny or unknown.
  // DT_CALCRECT then changes the rectangle to the size the text really takes.
  RECT tr{0, 0, std::max(maxText, 100), 0};
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = mdc ? SelectObject(mdc, BoxFont()) : nullptr;
  if (mdc) {
    DrawText(mdc, box->text.c_str(), static_cast<int>(box->text.size()), &tr,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  }
  int bw = MulDiv(50, baseX, 4), bh = MulDiv(14, baseY, 8), gap = MulDiv(4, baseX, 4);
  for (int id : box->buttons) {
    SIZE s{0, 0};
    const char* l = Label(id, box->chinese);
    if (mdc) GetTextExtentPoint32(mdc, l, static_cast<int>(std::strlen(l)), &s);
    // All buttons share the width of the widest label plus one base unit on each side.
    bw = std::max(bw, static_cast<int>(s.cx) + 2 * baseX);
  }
  if (mdc) {
    SelectObject(mdc, old);
    DeleteDC(mdc);
  }
  // An empty message, or a failed memory DC, still gets one line of height.
  int textW = tr.right - tr.left, textH = std::max(static_cast<int>(tr.bottom - tr.top), baseY);
  int n = static_cast<int>(box->buttons.size());
  int rowW = n * bw + (n - 1) * gap;
  int contentW = (hasIcon ? iconSize + margin : 0) + textW;
  int clientW = std::max(contentW, rowW) + 2 * margin;
  // Wide enough for the whole caption beside the system icon and the close box.
  char caption[256] = "";
  const int captionLength = GetWindowText(dlg, caption, sizeof caption);
  if (captionLength > 0) {
    HDC cdc = CreateCompatibleDC(nullptr);
    if (cdc) {
      HGDIOBJ was = SelectObject(cdc, platform::NonClientCaptionFont());
      SIZE s{0, 0};
      GetTextExtentPoint32(cdc, caption, captionLength, &s);
      SelectObject(cdc, was);
      DeleteDC(cdc);
      const int around = GetSystemMetrics(SM_CXSMICON) + 2 + 2 + 2 + GetSystemMetrics(SM_CXSIZE) + baseX;
      clientW = std::max(clientW, static_cast<int>(s.cx) + around);
    }
  }
  int topH = std::max(textH, hasIcon ? iconSize : 0);
  int clientH = margin + topH + margin + bh + margin;
  int x = margin;
  if (hasIcon) {
    HWND ic = CreateWindowEx(0, "PlatformMsgBoxIcon", "", WS_CHILD | WS_VISIBLE, x, margin, iconSize, iconSize, dlg,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIconId)), nullptr, nullptr);
    if (ic) SetWindowLongPtr(ic, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(icon));
    x += iconSize + margin;
  }
  // Centres the text against the icon. When the text is taller, topH equals textH and it starts at
  // the margin.
  int textY = margin + (topH - textH) / 2;
  HWND t = CreateWindowEx(0, kTextClass, box->text.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP, x, textY, textW, textH,
                          dlg, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), nullptr, nullptr);
  if (t) SendMessage(t, WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont()), FALSE);
  int bx = (clientW - rowW) / 2, by = margin + topH + margin;
  for (int i = 0; i < n; ++i) {
    // Only the first button opens a group, which ends the text's group and makes the row one group
    // for the arrow keys.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == box->defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b = CreateWindowEx(0, PLATFORM_MSGBOX_BUTTON_CLASS, Label(box->buttons[static_cast<size_t>(i)], box->chinese),
                            style, bx + i * (bw + gap), by, bw, bh, dlg,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(box->buttons[static_cast<size_t>(i)])),
                            nullptr, nullptr);
    if (b) SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont()), FALSE);
  }
  RECT wr{0, 0, clientW, clientH};
  DWORD style = static_cast<DWORD>(GetWindowLong(dlg, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLong(dlg, GWL_EXSTYLE));
  AdjustWindowRectEx(&wr, style, FALSE, ex);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  RECT area = mi.rcWork;
  RECT around = area;
  if (box->owner && IsWindowVisible(box->owner)) GetWindowRect(box->owner, &around);
  int px = (around.left + around.right) / 2 - w / 2, py = (around.top + around.bottom) / 2 - h / 2;
  // The upper limit is applied first and the left edge last, so a box wider than the work area
  // still shows its left side. The next line does the same for the top.
  px = std::max(static_cast<int>(area.left), std::min(px, static_cast<int>(area.right) - w));
  py = std::max(static_cast<int>(area.top), std::min(py, static_cast<int>(area.bottom) - h));
  SetWindowPos(dlg, nullptr, px, py, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  auto info = DialogOf(dlg);
  if (info && box->defIndex < n) {
    // Makes Enter answer with the default button.
    info->defId = static_cast<UINT>(box->buttons[static_cast<size_t>(box->defIndex)]);
  }
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<Box*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtr(dlg, DWLP_USER, lParam);
      // Creates the buttons, so it has to come before the default one is looked up.
      Layout(dlg, box);
      if (!box->cancelable) EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      HWND def = GetDlgItem(dlg, box->buttons[static_cast<size_t>(box->defIndex)]);
      if (def) DialogSetFocus(dlg, def);
      MessageBeep(box->type & MB_ICONMASK);
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose a
      // control itself.
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (!box) return FALSE;
      // Help leaves the box open and only notifies the owner.
      if (id == IDHELP) {
        if (box->owner) SendMessage(box->owner, WM_HELP, 0, 0);
        return TRUE;
      }
      bool hasCancel = std::find(box->buttons.begin(), box->buttons.end(), IDCANCEL) != box->buttons.end();
      if (id == IDCANCEL && !hasCancel) {
        // Esc or the close box without a Cancel button: OK alone answers IDOK, else nothing.
        if (box->cancelable) EndDialog(dlg, IDOK);
        return TRUE;
      }
      // Ids without a button in this box are swallowed, so the caller never gets an answer it did
      // not offer.
      if (std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end()) EndDialog(dlg, id);
      return TRUE;
    }
  }
  return FALSE;
}

// A box without a caption takes the caption of its owner's top-level window, or the
// program's own name.
std::string DefaultCaption(HWND root) {
  if (root) {
    char text[256] = "";
    if (GetWindowText(root, text, sizeof text) > 0) return text;
  }
  char path[MAX_PATH] = "";
  DWORD n = GetModuleFileName(nullptr, path, sizeof path);
  // A return equal to the buffer size means the path was cut off, and the name is then left empty.
  std::string name(path, n < sizeof path ? n : 0);
  name = name.substr(name.find_last_of("/\\") + 1);
  // "/opt/app/viewer.exe" gives "viewer". A leading dot does not count as an extension, so ".tool"
  // stays whole.
  if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

BOOL CALLBACK DisableThreadWindow(HWND hwnd, LPARAM lParam) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lParam);
  // Windows that were already disabled are not recorded, so they stay disabled once the box has
  // closed.
  if (IsWindowEnabled(hwnd) && !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    EnableWindow(hwnd, FALSE);
    list->push_back(hwnd);
  }
  return TRUE;
}

}  // namespace
}  // namespace platform::res

using namespace platform::res;

int WINAPI MessageBoxEx(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) {
  RegisterClasses();
  Box box;
  box.text = text ? text : "";
  box.type = type;
  WORD primary = PRIMARYLANGID(language);
  // Language 0x0804 has primary language 4 and gives Chinese labels, as does neutral; 0x0409 has 9
  // and gives English ones, like any other language.
  box.chinese = primary == LANG_NEUTRAL || primary == LANG_CHINESE;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: box.buttons = {IDOK, IDCANCEL}; box.cancelable = true; break;
    case MB_ABORTRETRYIGNORE: box.buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: box.buttons = {IDYES, IDNO, IDCANCEL}; box.cancelable = true; break;
    case MB_YESNO: box.buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: box.buttons = {IDRETRY, IDCANCEL}; box.cancelable = true; break;
    case MB_CANCELTRYCONTINUE: box.buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; box.cancelable = true; break;
    default: box.buttons = {IDOK}; box.cancelable = true; break;
  }
  if (type & MB_HELP) box.buttons.push_back(IDHELP);
  // The mask leaves the button number in bits 8 and up: MB_DEFBUTTON2 is 0x100 and gives 1.
  // MB_DEFBUTTON4 on an OK/Cancel box gives 3 and is clamped to 1, the last button.
  box.defIndex = std::min(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(box.buttons.size()) - 1);
  // A stale handle counts as no owner, which also matters for the task-modal test below.
  if (owner && !IsWindow(owner)) owner = nullptr;
  box.owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;

  // Only a null caption is replaced; an empty string stays empty.
  std::string cap = caption ? caption : DefaultCaption(box.owner);
  std::u16string wcap = platform::Utf8ToUtf16(platform::AcpToUtf8(cap));
  // An in-memory template: the dialog itself, its children are made at WM_INITDIALOG.
  std::vector<WORD> tmpl;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG | DS_CENTER;
  DWORD ex = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) ex |= WS_EX_TOPMOST;
  tmpl.resize(sizeof(DLGTEMPLATE) / 2);
  // Valid only until the first push_back, which may move the vector's storage, so the header is
  // filled in completely before anything is appended.
  auto* dt = reinterpret_cast<DLGTEMPLATE*>(tmpl.data());
  dt->style = style;
  dt->dwExtendedStyle = ex;
  dt->cdit = 0;
  dt->x = dt->y = 0;
  // A placeholder size, in dialog units; Layout sets the real one.
  dt->cx = 100;
  dt->cy = 40;
  tmpl.push_back(0);  // no menu
  tmpl.push_back(0);  // dialog class
  for (char16_t c : wcap) tmpl.push_back(c);
  tmpl.push_back(0);
  std::vector<HWND> disabled;
  // Without an owner there is no window for the dialog to disable, so the thread's own top-level
  // windows are disabled here. This has to happen before the dialog exists, or it would be
  // disabled too.
  if ((type & MB_MODEMASK) == MB_TASKMODAL && !owner) EnumThreadWindows(GetCurrentThreadId(), &DisableThreadWindow,
                                                                         reinterpret_cast<LPARAM>(&disabled));
  INT_PTR r = DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), box.owner, &BoxProc,
                                     reinterpret_cast<LPARAM>(&box));
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // The dialog call reports failure as a negative value, while a message box reports it as 0.
  return r < 0 ? 0 : static_cast<int>(r);
}

// Language 0 is neutral, so this form shows the Chinese labels.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxEx(owner, text, caption, type, 0);
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }
