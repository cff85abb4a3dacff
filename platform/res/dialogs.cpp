// Dialogs from templates: the dialog class and DefDlgProc, creation from DLGTEMPLATE(EX)
// in dialog units of the dialog's font, modal loops, EndDialog and the GetDlgItem family.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dialog_internal.h"
#include "platform/detail/resources.h"
#include "platform/detail/win.h"
#include "platform/detail/text.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "resources_internal.h"

namespace platform::res {

namespace {

// Turns binary dialog templates into windows and runs them, modeless or modal. CreateFromTemplate
// parses the template, picks the font, scales dialog units to pixels, creates the window and its
// controls, and sends WM_INITDIALOG. A dialog's state is a DialogInfo in a map under one mutex,
// while its procedure sits in the window's DWLP_DLGPROC slot; t_pending carries both into
// DefDlgProc during creation. DefDlgProc asks the dialog procedure first and falls back on
// DefDlgDefault. RunModal pumps messages until EndDialog sets the ended flag, and then destroys
// the window.
std::mutex& DialogLock() {
  static std::mutex m;
  return m;
}
std::map<HWND, std::shared_ptr<DialogInfo>>& Dialogs() {
  static std::map<HWND, std::shared_ptr<DialogInfo>> d;
  return d;
}

// Handed from the creating call to DefDlgProc's WM_NCCREATE on the same thread.
struct Pending {
  DLGPROC proc = nullptr;
  std::shared_ptr<DialogInfo> info;
};
// Points to a local of CreateFromTemplate, so it is set just around CreateWindowEx. The first
// WM_NCCREATE that reaches DefDlgProc clears it, which keeps windows created further inside from
// taking the same state.
thread_local Pending* t_pending = nullptr;

// One control as read from the template, with position and size still in dialog units. A nonzero
// classAtom takes precedence over className, and textIsId chooses textId over text.
struct TemplateItem {
  DWORD style = 0, exStyle = 0, helpId = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string className;  // system code page
  WORD classAtom = 0;
  std::string text;
  WORD textId = 0;
  bool textIsId = false;
  std::vector<BYTE> data;  // creation data, with its WORD size in front
};

// The parsed template, in dialog units. With hasMenu set, a menuId of 0 means the menu goes by
// menuName. Plain templates carry no weight, italic or charset, so these defaults stand for them.
struct Template {
  bool ex = false;
  DWORD style = 0, exStyle = 0, helpId = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  bool hasMenu = false;
  WORD menuId = 0;
  std::string menuName;
  WORD classAtom = 0;
  std::string className;
  std::string caption;
  WORD pointSize = 0, weight = FW_NORMAL;
  BYTE italic = 0, charset = DEFAULT_CHARSET;
  std::string face;
  std::vector<TemplateItem> items;
};

// sz_Or_Ord: 0 (none), 0xFFFF + ordinal, or a UTF-16 string.
bool ReadSzOrOrd(TemplateReader& r, bool* isOrd, WORD* ord, std::string* str) {
  size_t at = r.pos;
  WORD first = r.U16();
  if (!r.ok) return false;
  *isOrd = false;
  str->clear();
  if (first == 0) return true;
  if (first == 0xFFFF) {
    *isOrd = true;
    *ord = r.U16();
    return r.ok;
  }
  // In the string form the word just read is already the first character, so the reader goes back
  // to it.
  r.pos = at;
  *str = Utf16ToAcp(r.WStr());
  return r.ok;
}

// Reads the template at p within its first bound bytes; *length gets the bytes it spans.
bool ParseTemplate(const void* p, size_t bound, Template* t, size_t* length = nullptr) {
  TemplateReader r{static_cast<const unsigned char*>(p), bound};
  WORD w0 = r.U16(), w1 = r.U16();
  // An extended template opens with the words 1 and 0xFFFF. A plain one opens with its style, so
  // those four bytes are read again from position 0.
  t->ex = w0 == 1 && w1 == 0xFFFF;
  if (t->ex) {
    t->helpId = r.U32();
    t->exStyle = r.U32();
    t->style = r.U32();
  } else {
    r.pos = 0;
    t->style = r.U32();
    t->exStyle = r.U32();
  }
  WORD count = r.U16();
  t->x = static_cast<short>(r.U16());
  t->y = static_cast<short>(r.U16());
  t->cx = static_cast<short>(r.U16());
  t->cy = static_cast<short>(r.U16());
  bool ord;
  if (!ReadSzOrOrd(r, &ord, &t->menuId, &t->menuName)) return false;
  t->hasMenu = ord || !t->menuName.empty();
  if (!ord) t->menuId = 0;
  std::string cls;
  WORD clsAtom = 0;
  if (!ReadSzOrOrd(r, &ord, &clsAtom, &cls)) return false;
  t->classAtom = ord ? clsAtom : 0;
  t->className = cls;
  t->caption = Utf16ToAcp(r.WStr());
  if (t->style & (DS_SETFONT | DS_FIXEDSYS)) {
    t->pointSize = r.U16();
    if (t->ex) {
      t->weight = r.U16();
      t->italic = r.U8();
      t->charset = r.U8();
    }
    t->face = Utf16ToAcp(r.WStr());
  }
  for (WORD k = 0; k < count && r.ok; ++k) {
    TemplateItem it;
    // Items start on a 4-byte boundary; the strings or data before may end off it.
    r.Align4();
    if (t->ex) {
      it.helpId = r.U32();
      it.exStyle = r.U32();
      it.style = r.U32();
    } else {
      it.style = r.U32();
      it.exStyle = r.U32();
    }
    it.x = static_cast<short>(r.U16());
    it.y = static_cast<short>(r.U16());
    it.cx = static_cast<short>(r.U16());
    it.cy = static_cast<short>(r.U16());
    // The id is 32 bits wide in the extended form and 16 in the plain one; reading the wrong width
    // would shift the fields after it.
    it.id = t->ex ? r.U32() : r.U16();
    if (!ReadSzOrOrd(r, &ord, &it.classAtom, &it.className)) return false;
    if (!ord) it.classAtom = 0;
    if (!ReadSzOrOrd(r, &it.textIsId, &it.textId, &it.text)) return false;
    WORD extra = r.U16();
    if (extra) {
      if (!t->ex) r.Align4();
      // Checked before the copy, so a count larger than the remaining bytes fails the parse
      // instead of reading past the end.
      if (r.size - r.pos < extra) return false;
      // The size word goes in front of the data because the control receives a pointer to this
      // buffer: 6 bytes of data make a buffer of 8 that starts with the value 6.
      it.data.resize(extra + 2u);
      std::memcpy(it.data.data(), &extra, 2);
      std::memcpy(it.data.data() + 2, r.p + r.pos, extra);
      r.Skip(extra);
    }
    t->items.push_back(std::move(it));
  }
  if (length) *length = r.pos;
  return r.ok;
}

// Gives null for other atoms, for which the caller builds a "#number" name instead.
const char* PredefinedClass(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
  }
  return nullptr;
}

// called tells a missing procedure from one that answered 0; DefDlgProc needs the difference for
// WM_INITDIALOG.
INT_PTR CallDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* called) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
  *called = proc != nullptr;
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// Messages whose dialog-procedure answer is the message result itself.
bool DirectResult(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
  }
  return false;
}

HWND FirstTabStop(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  return first;
}

// The old button is demoted before the new one is promoted, and a style is sent just where the
// button's own code shows that it must change. The id is stored even if no control has it; 0
// leaves the dialog without a default.
void ApplyDefaultButton(HWND dialog, const std::shared_ptr<DialogInfo>& info, UINT newId) {
  UINT old = info->defId;
  if (old && old != newId) {
    HWND b = GetDlgItem(dialog, static_cast<int>(old));
    if (b && (DlgCode(b) & DLGC_DEFPUSHBUTTON)) SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  info->defId = newId;
  if (newId) {
    HWND b = GetDlgItem(dialog, static_cast<int>(newId));
    if (b && (DlgCode(b) & DLGC_UNDEFPUSHBUTTON)) SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// Handles what the dialog procedure left unanswered. Cases that break go on to DefWindowProc,
// those that return end here. info is null for a window without a map entry, so the cases that use
// it test it first.
LRESULT DefDlgDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto info = DialogOf(hwnd);
  switch (msg) {
    case WM_SETFONT:
      if (info) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // Closing becomes a Cancel command for the dialog procedure; the window is not destroyed
      // here. Without a Cancel control the command still goes out with a null handle, while a
      // disabled one blocks closing.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID:
      if (info && info->defId) return MAKELRESULT(info->defId, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (info) ApplyDefaultButton(hwnd, info, static_cast<UINT>(wParam));
      return TRUE;
    case DM_REPOSITION:
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word means that wParam is the control itself; otherwise wParam gives the
      // direction, nonzero for the previous tab stop.
      if (LOWORD(lParam)) target = reinterpret_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) DialogSetFocus(hwnd, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (!info) break;
      // Deactivation remembers the focused control and activation gives the focus back. If that
      // control is gone or no longer inside the dialog, the first tab stop takes its place.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) info->focusSave = f;
      } else {
        HWND f = info->focusSave;
        if (!f || !IsWindow(f) || !IsChild(hwnd, f)) f = FirstTabStop(hwnd);
        if (f) DialogSetFocus(hwnd, f);
        else SetFocus(hwnd);
      }
      return 0;
    case WM_SETFOCUS: {
      // Focus that lands on the dialog itself is passed on to a control in the same way.
      if (!info) break;
      HWND f = info->focusSave;
      if (!f || !IsWindow(f) || !IsChild(hwnd, f)) f = FirstTabStop(hwnd);
      if (f) DialogSetFocus(hwnd, f);
      return 0;
    }
    case WM_SHOWWINDOW:
      if (info && !wParam) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) info->focusSave = f;
      }
      break;
    case WM_NCDESTROY: {
      // The entry leaves the map under the lock, and the font is deleted after the lock is
      // released. Calls that hold their own shared pointer, such as RunModal, can still read the
      // state afterwards.
      std::shared_ptr<DialogInfo> gone;
      {
        std::lock_guard<std::mutex> g(DialogLock());
        auto it = Dialogs().find(hwnd);
        if (it != Dialogs().end()) {
          gone = it->second;
          Dialogs().erase(it);
        }
      }
      if (gone && gone->ownsFont && gone->font) DeleteObject(gone->font);
      break;
    }
    case WM_ERASEBKGND: {
      // The dialog's own colour answer gives the brush, as on Windows; the face colour
      // when it gives none.
      RECT rc;
      GetClientRect(hwnd, &rc);
      auto brush = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      FillRect(reinterpret_cast<HDC>(wParam), &rc, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
      return 1;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DialogClassProc;
    // Makes room for the DWLP_ slots, which DefDlgProc writes on each message.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
    wc.lpszClassName = "#32770";
    RegisterClassEx(&wc);
  });
}

// MulDiv rounds to the nearest value where plain division would cut: 7 units at a base of 6 over 4
// are 10.5 and give 11.
int Round(int v, int base, int div) { return MulDiv(v, base, div); }

// Creates the window hidden, then the controls, then sends WM_INITDIALOG, and shows the window
// last. Returns null if parsing or creation fails or if a handler destroys the dialog on the way;
// infoOut is written on success only.
HWND CreateFromTemplate(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc, LPARAM param, bool modal,
                        std::shared_ptr<DialogInfo>* infoOut) {
  Template t;
  if (!tmpl || !ParseTemplate(tmpl, TemplateBytes(tmpl), &t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  RegisterDialogClass();
  auto info = std::make_shared<DialogInfo>();
  info->modal = modal;
  // The font and its base units.
  if ((t.style & DS_SETFONT) && t.pointSize != 0x7FFF) {
    LOGFONT lf{};
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    // The negative height asks for character height rather than cell height. 8 points at 96 dpi
    // are 10.67 pixels, which gives -11.
    lf.lfHeight = -MulDiv(t.pointSize, dpi, 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.face.c_str());
    info->font = CreateFontIndirect(&lf);
    info->ownsFont = info->font != nullptr;
  } else if (t.style & DS_SETFONT) {
    info->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  // Must come before the scaling below, which relies on these units. Without a font, the system
  // font is measured.
  FontBaseUnits(info->font, &info->baseX, &info->baseY);
  auto cleanupFont = [&] {
    if (info->ownsFont && info->font) DeleteObject(info->font);
  };

  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  // A DS_CONTROL dialog is embedded in another one: it loses its caption, becomes a child, and
  // lets tabbing reach into its controls.
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    style |= WS_CHILD;
    exStyle |= WS_EX_CONTROLPARENT;
  }
  HMENU menu = nullptr;
  if (t.hasMenu && !(style & WS_CHILD)) {
    menu = LoadMenu(instance, t.menuId ? MAKEINTRESOURCE(t.menuId) : t.menuName.c_str());
  }
  // The template gives the client size, in quarters of baseX and eighths of baseY. With base units
  // of 8 by 16, 200 by 100 units are 400 by 200 pixels; the frame and the menu bar are added after
  // that.
  RECT r{0, 0, Round(t.cx, info->baseX, 4), Round(t.cy, info->baseY, 8)};
  AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = Round(t.x, info->baseX, 4), y = Round(t.y, info->baseY, 8);
  HWND owner = parent;
  // A top-level dialog is owned by a top-level window, so a child passed as parent is replaced by
  // its root.
  if (!(style & WS_CHILD) && owner) owner = GetAncestor(owner, GA_ROOT);
  if (style & WS_CHILD) {
    // Child dialogs sit in the parent's client area at their template position.
  } else if (style & (DS_CENTER | DS_CENTERMOUSE)) {
    POINT pt;
    RECT area;
    if (style & DS_CENTERMOUSE) {
      GetCursorPos(&pt);
      MONITORINFO mi{sizeof mi};
      GetMonitorInfo(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
      area = mi.rcWork;
    } else {
      MONITORINFO mi{sizeof mi};
      HMONITOR mon = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
      GetMonitorInfo(mon, &mi);
      area = mi.rcWork;
      pt = POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    }
    x = pt.x - w / 2;
    y = pt.y - h / 2;
    // The lower bound is applied last, so a dialog larger than the work area keeps its left and
    // top edges in view. In an area from 0 to 1000 a width of 1200 first gives -200, then 0.
    x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - w));
    y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - h));
  } else if (!(style & DS_ABSALIGN) && owner) {
    // The template position counts from the owner's client area; with DS_ABSALIGN or without an
    // owner it is taken as screen coordinates.
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    x += o.x;
    y += o.y;
  }

  LPCSTR cls = WC_DIALOG;
  if (t.classAtom) cls = MAKEINTATOM(t.classAtom);
  else if (!t.className.empty()) cls = t.className.c_str();

  Pending pending{proc, info};
  Pending* saved = t_pending;
  t_pending = &pending;
  // WS_VISIBLE is held back until WM_INITDIALOG has run, so the dialog does not appear half built.
  HWND hwnd = CreateWindowEx(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, x, y, w, h,
                             (style & WS_CHILD) ? parent : owner, menu, instance, reinterpret_cast<LPVOID>(param));
  // Also drops the pointer to the local pending when the class did not pass WM_NCCREATE to
  // DefDlgProc.
  t_pending = saved;
  if (!hwnd) {
    cleanupFont();
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> g(DialogLock());
    Dialogs()[hwnd] = info;  // a template class whose procedure skipped DefDlgProc
  }
  // Written only if the slot is still empty, so a procedure put there during creation stays.
  if (GetWindowLongPtr(hwnd, DWLP_DLGPROC) == 0 && proc)
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (info->font) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);

  for (const TemplateItem& it : t.items) {
    const char* icls = it.classAtom ? PredefinedClass(it.classAtom) : it.className.c_str();
    std::string atomName;
    if (!icls) {
      atomName = "#" + std::to_string(it.classAtom);
      icls = atomName.c_str();
    }
    LPCSTR text = it.textIsId ? MAKEINTRESOURCE(it.textId) : it.text.c_str();
    // A control's id travels in the menu parameter. WS_POPUP is removed because it cannot be
    // combined with WS_CHILD.
    HWND c = CreateWindowEx(it.exStyle | WS_EX_NOPARENTNOTIFY, icls, text, (it.style | WS_CHILD) & ~WS_POPUP,
                            Round(it.x, info->baseX, 4), Round(it.y, info->baseY, 8), Round(it.cx, info->baseX, 4),
                            Round(it.cy, info->baseY, 8), hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)),
                            instance, it.data.empty() ? nullptr : const_cast<BYTE*>(it.data.data()));
    if (!c) {
      // With DS_NOFAILCREATE a control that cannot be created is left out; otherwise one failure
      // takes down the whole dialog. The error is set after DestroyWindow, whose handlers could
      // overwrite it.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(hwnd);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // Controls follow each other in template order (the tab order).
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (info->font) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
    // The first default push button in template order gives the default id. It is cut to 16 bits
    // because DM_GETDEFID returns it in a low word.
    if (!info->defId && (DlgCode(c) & DLGC_DEFPUSHBUTTON)) info->defId = it.id & 0xFFFF;
  }
  if (!IsWindow(hwnd)) return nullptr;

  HWND first = FirstTabStop(hwnd);
  info->focusSave = first;
  LRESULT setFocus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // Handlers run by the message may have destroyed the dialog, so the handle is checked again
  // before it is used; the same goes for ShowWindow below.
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (setFocus) {
    // The first tab stop of what the dialog holds once set up: WM_INITDIALOG may have
    // made controls of its own and put them first.
    HWND made = FirstTabStop(hwnd);
    if (made) first = made;
  }
  if (setFocus && first && IsWindow(first)) {
    info->focusSave = first;
    // A dialog made active while it was set up (a control of it took the focus) gets it now.
    if (IsWindowVisible(hwnd) || GetActiveWindow() == hwnd) DialogSetFocus(hwnd, first);
  } else if (!setFocus) {
    // A zero answer to WM_INITDIALOG means that the procedure placed the focus itself, so its
    // choice is remembered instead of being replaced.
    HWND f = GetFocus();
    if (f && IsChild(hwnd, f)) info->focusSave = f;
  }
  if (infoOut) *infoOut = info;
  return hwnd;
}

// Returns a pointer to the resource bytes, not a copy. The size is dropped because
// CreateFromTemplate gets its bound from TemplateBytes.
const void* FindTemplate(HINSTANCE instance, LPCSTR name) {
  const unsigned char* p;
  size_t size;
  if (!ResourceBytes(instance, name, RT_DIALOG, &p, &size)) return nullptr;
  return p;
}

// Returns -1 if the dialog could not be created, otherwise the value given to EndDialog, or 0 if
// the loop ended without that call.
INT_PTR RunModal(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  bool disabled = false;
  // An owner that is already disabled is left so, and this call will not enable it at the end. In
  // nested dialogs the outer one thus keeps its hold on a shared owner.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabled = true;
  }
  std::shared_ptr<DialogInfo> info;
  HWND dlg = CreateFromTemplate(instance, tmpl, owner ? owner : parent, proc, param, true, &info);
  if (!dlg) {
    if (disabled) EnableWindow(owner, TRUE);
    return -1;
  }
  // EndDialog may already have run during WM_INITDIALOG, before this field was set; the owner is
  // then enabled after the loop.
  if (disabled) info->ownerDisabled = owner;
  // A modal dialog is shown even if its template lacks WS_VISIBLE, unless it has already ended.
  if (!info->ended && !IsWindowVisible(dlg)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (info->focusSave && IsWindow(info->focusSave)) DialogSetFocus(dlg, info->focusSave);
  }
  // Painted at once, whatever waits in the queue of the loop it opens from.
  if (!info->ended && IsWindow(dlg)) UpdateWindow(dlg);
  bool idleSent = false;
  DWORD dlgStyle = static_cast<DWORD>(GetWindowLong(dlg, GWL_STYLE));
  platform::EnterModalLoop();
  while (!info->ended && IsWindow(dlg)) {
    MSG msg;
    // An empty queue tells the owner once that the dialog is idle; the next message fetched arms
    // this again. The owner's handler may end the dialog, hence the second look at the flag before
    // GetMessage waits.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!idleSent && owner && !(dlgStyle & DS_NOIDLEMSG))
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
      idleSent = true;
      if (info->ended) break;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT was taken from the queue here, so it is posted again for the outer loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    idleSent = false;
    if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
    // Keyboard navigation comes first; a message it handled must not be dispatched a second time.
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  platform::LeaveModalLoop();
  INT_PTR result = info->result;
  // Covers exits that did not go through EndDialog, which otherwise enables the owner and clears
  // this field itself.
  if (info->ownerDisabled) {
    EnableWindow(info->ownerDisabled, TRUE);
    info->ownerDisabled = nullptr;
  }
  if (IsWindow(dlg)) {
    if (owner && GetActiveWindow() == dlg) SetActiveWindow(owner);
    DestroyWindow(dlg);
  }
  return result;
}

}  // namespace

std::shared_ptr<DialogInfo> DialogOf(HWND hwnd) {
  std::lock_guard<std::mutex> g(DialogLock());
  auto it = Dialogs().find(hwnd);
  return it == Dialogs().end() ? nullptr : it->second;
}

UINT DlgCode(HWND control, const MSG* msg) {
  if (!control) return 0;
  return static_cast<UINT>(
      SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// The width is the extent of 52 letters divided by 52 and rounded: an extent of 338 gives 338 / 26
// = 13, then (13 + 1) / 2 = 7. The height is tmHeight. If there is no DC or measuring fails, the
// result is 8 by 16.
void FontBaseUnits(HFONT font, int* cx, int* cy) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    *cx = 8;
    *cy = 16;
    return;
  }
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  SIZE size{};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  bool ok = GetTextMetrics(dc, &tm) && GetTextExtentPoint32(dc, kLetters, 52, &size);
  // The caller's font must be out of the DC before the DC is deleted.
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  if (!ok || tm.tmHeight <= 0 || size.cx <= 0) {
    *cx = 8;
    *cy = 16;
    return;
  }
  *cx = (size.cx / 26 + 1) / 2;
  *cy = tm.tmHeight;
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (!control || !IsWindow(control)) return;
  auto info = DialogOf(dialog);
  UINT code = DlgCode(control);
  if (info) {
    // A focused push button acts as the default; elsewhere the dialog's default shows.
    UINT focusId = static_cast<UINT>(GetDlgCtrlID(control));
    bool pushButton = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      UINT cc = DlgCode(c);
      if (!(cc & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
      UINT id = static_cast<UINT>(GetDlgCtrlID(c));
      // defId itself does not change here. With defId 1, focus on button 2 moves the default look
      // to 2, and focus on an edit field then gives it back to 1.
      bool shouldBeDefault = pushButton ? c == control : id == info->defId;
      if (shouldBeDefault && (cc & DLGC_UNDEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      if (!shouldBeDefault && (cc & DLGC_DEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    (void)focusId;
    info->focusSave = control;
  }
  SetFocus(control);
  // Entering a field of this kind selects its whole text, so typing replaces it.
  if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

}  // namespace platform::res

namespace platform {

// Parses the template just to learn how many bytes it spans; null data or a failed parse gives 0.
size_t DialogTemplateLength(const void* data, size_t size) {
  res::Template t;
  size_t length = 0;
  return data && res::ParseTemplate(data, size, &t, &length) ? length : 0;
}

}  // namespace platform

using namespace platform::res;

LRESULT WINAPI DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE && t_pending) {
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_pending->proc));
    // The guard ends with this block, before the dialog procedure is called. That procedure may
    // reach DialogOf, which takes the same non-recursive mutex.
    std::lock_guard<std::mutex> g(DialogLock());
    Dialogs()[hwnd] = t_pending->info;
    t_pending = nullptr;
  }
  bool called = false;
  // Cleared first, so a procedure that returns TRUE without setting a result yields 0 and not the
  // value of an earlier message.
  SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
  INT_PTR r = CallDlgProc(hwnd, msg, wParam, lParam, &called);
  if (called && r) {
    if (DirectResult(msg)) return r;
    return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
  }
  // Without a procedure the answer is TRUE, which lets CreateFromTemplate set the initial focus.
  if (msg == WM_INITDIALOG) return called ? 0 : TRUE;
  // The procedure may have destroyed the window while handling the message.
  if (!IsWindow(hwnd)) return 0;
  return DefDlgDefault(hwnd, msg, wParam, lParam);
}

HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dlgTemplate, HWND parent, DLGPROC proc,
                                      LPARAM initParam) {
  return CreateFromTemplate(instance, dlgTemplate, parent, proc, initParam, false, nullptr);
}

HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  const void* t = FindTemplate(instance, templateName);
  if (!t) return nullptr;
  return CreateFromTemplate(instance, t, parent, proc, initParam, false, nullptr);
}

INT_PTR WINAPI DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dlgTemplate, HWND parent, DLGPROC proc,
                                      LPARAM initParam) {
  return RunModal(instance, dlgTemplate, parent, proc, initParam);
}

INT_PTR WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  const void* t = FindTemplate(instance, templateName);
  if (!t) return -1;
  return RunModal(instance, t, parent, proc, initParam);
}

// Records the result and sets the flag; the modal loop destroys the window later, once the running
// handler has returned. A modeless dialog gets just the flag and the result, and its window stays.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  auto info = DialogOf(dialog);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->result = result;
  info->ended = true;
  if (info->modal) {
    // The owner is enabled before the dialog is hidden; a disabled owner could not take the
    // activation, and it might go to another application's window.
    if (info->ownerDisabled) {
      EnableWindow(info->ownerDisabled, TRUE);
      info->ownerDisabled = nullptr;
    }
    ShowWindow(dialog, SW_HIDE);
    PostMessage(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  }
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
  static int cx = 0, cy = 0;
  static std::once_flag once;
  std::call_once(once, [] { FontBaseUnits(nullptr, &cx, &cy); });
  return MAKELONG(cx, cy);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  auto info = DialogOf(dialog);
  if (!info || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Same scaling as at creation. With base units of 6 by 13, a left of 10 becomes 15 and a top of
  // 10 becomes 16.
  rect->left = MulDiv(rect->left, info->baseX, 4);
  rect->right = MulDiv(rect->right, info->baseX, 4);
  rect->top = MulDiv(rect->top, info->baseY, 8);
  rect->bottom = MulDiv(rect->bottom, info->baseY, 8);
  return TRUE;
}

BOOL WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SetWindowText(c, text);
}

UINT WINAPI GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
  // Emptied first, so the caller finds an empty string when the control does not exist.
  if (text && size > 0) text[0] = 0;
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, text, size));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest text, -2147483648, needs 11 characters and the terminator.
  char buf[16];
  if (isSigned) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemText(dialog, id, buf);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Returning 0 can mean failure or a real zero; translated tells them apart and turns TRUE only
  // when the whole text was accepted.
  if (translated) *translated = FALSE;
  char buf[64];
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  int n = GetWindowText(c, buf, sizeof buf);
  // A text of 63 characters fills the buffer and may have been cut, so it is refused rather than
  // read in part.
  if (n <= 0 || n >= static_cast<int>(sizeof buf) - 1) return 0;
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (isSigned && *p == '-') {
    neg = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Tested after each digit, so v cannot overflow 64 bits however long the number is.
    if (v > 0xFFFFFFFFull) return 0;
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Blanks may follow the number, but anything else fails: "12 " gives 12, "12a" gives 0.
  if (*p) return 0;
  if (isSigned) {
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  return static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    HWND c = GetDlgItem(dialog, id);
    // Ids without a control are skipped. A checkId outside the range clears the whole group.
    if (c) SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  // A missing control gives 0, which looks the same as a control that answered 0.
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}
