// Property sheets. A sheet is a dialog (class #32770) holding a tab control, the pages as
// child dialogs made from their templates when first shown (or at once for
// PSP_PREMATURE), and OK, Cancel, Apply and Help buttons; a wizard shows one page at a
// time above an etched line and Back, Next, Finish, Cancel and Help. The pages learn what
// happens through PSN_ notifications and answer with their window procedure's result.
// Page handles keep a copy of the caller's record, in a table of small handle values.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ctl_internal.h"
#include "platform/prsht.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// ---- Page handles ----------------------------------------------------------------------

// Records larger than this are taken for garbage rather than for a record with private
// data appended.
constexpr DWORD kMaxRecordSize = 64 * 1024;

// Lives on the heap behind a unique_ptr. Pointers inside bytes refer to the strings of the same
// object, so the record must not be copied, nor its strings changed, once they are set.
struct PageRecord {
  // The record as the caller gave it (dwSize bytes), padded with zeros to the full layout.
  std::vector<unsigned char> bytes;
  // Copies of the strings the record points at (ids stay ids).
  std::string templateName, title, headerTitle, headerSubTitle;
  // The pointer holds as long as bytes is not resized; CreatePropertySheetPage sizes it once, to
  // at least the full structure.
  PROPSHEETPAGEA* Psp() { return reinterpret_cast<PROPSHEETPAGEA*>(bytes.data()); }
};

// Guards PageTable and g_nextPage. It is not recursive, so page callbacks have to run after it is
// released.
std::mutex& PageLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<UINT_PTR, std::unique_ptr<PageRecord>>& PageTable() {
  static std::unordered_map<UINT_PTR, std::unique_ptr<PageRecord>> t;
  return t;
}
// Handle values start above the range of resource ids, so PSM_INSERTPAGE can tell a handle
// from an index; they are not reused.
UINT_PTR g_nextPage = 0x10000;

// The lock covers the lookup, not the use of the result: the pointer dies with
// DestroyPropertySheetPage. Code that has run page callbacks should look the record up again from
// the handle.
PageRecord* RecordOf(HPROPSHEETPAGE h) {
  std::lock_guard<std::mutex> g(PageLock());
  auto it = PageTable().find(reinterpret_cast<UINT_PTR>(h));
  return it == PageTable().end() ? nullptr : it->second.get();
}

// Null and integer ids pass through unchanged. For a real string the returned pointer belongs to
// *keep and lives as long as that string is untouched.
LPCSTR Keep(LPCSTR s, std::string* keep) {
  if (!s || IS_INTRESOURCE(s)) return s;
  *keep = s;
  return keep->c_str();
}

std::string Narrow(const std::u16string& w) {
  if (w.empty()) return {};
  // The first call measures and the second converts. Passing the length explicitly keeps the
  // terminator out of the count, so the result has no trailing zero.
  int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(w.c_str()), static_cast<int>(w.size()), nullptr,
                              0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(w.c_str()), static_cast<int>(w.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::u16string Wide(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), reinterpret_cast<LPWSTR>(out.data()), n);
  return out;
}

// A string argument that may be a string id of a module.
std::string ResourceText(HINSTANCE instance, LPCSTR text) {
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return text;
  // Longer resource strings are cut to fit this buffer; a missing one gives an empty string.
  char buf[1024];
  int n = LoadString(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// ---- Dialog templates ------------------------------------------------------------------

// The parts of a page's template the sheet needs, and where its styles are.
struct TemplateInfo {
  bool ex = false;
  DWORD style = 0, exStyle = 0;
  // Byte offsets, because the two layouts differ: a plain template has the style at 0 and the
  // extended style at 4, an extended one has them at 12 and 8. CreatePage patches its copy at
  // these places.
  size_t styleAt = 0, exStyleAt = 4;
  short cx = 0, cy = 0;
  bool hasFont = false;  // a font is described (DS_SETFONT or DS_FIXEDSYS)
  WORD pointSize = 0, weight = FW_NORMAL;
  BYTE italic = 0, charset = DEFAULT_CHARSET;
  std::u16string face, caption;
  // CreatePage copies exactly this many bytes, so the parse has to walk through the items even
  // though it keeps nothing of them.
  size_t length = 0;  // bytes of the whole template, items included
};

// Bounds-checked little-endian reads; a read past the end fails the whole parse.
struct Reader {
  const unsigned char* p;
  size_t size;
  size_t pos = 0;
  bool ok = true;
  // Failure is sticky: once ok is false, each later read yields zero and moves nothing, so
  // ParseTemplate can read on and test ok at the end.
  bool Need(size_t n) {
    if (!ok || size - pos < n || pos > size) ok = false;
    return ok;
  }
  // Assembled byte by byte, so the data needs no alignment.
  WORD U16() {
    if (!Need(2)) return 0;
    WORD v = static_cast<WORD>(p[pos] | (p[pos + 1] << 8));
    pos += 2;
    return v;
  }
  DWORD U32() {
    DWORD lo = U16();
    return lo | (static_cast<DWORD>(U16()) << 16);
  }
  BYTE U8() { return Need(1) ? p[pos++] : 0; }
  std::u16string Str() {
    std::u16string s;
    for (;;) {
      WORD c = U16();
      if (!ok || c == 0) break;
      s.push_back(static_cast<char16_t>(c));
    }
    return s;
  }
  // A name or an ordinal (0xFFFF then the number), or nothing (0).
  void SzOrOrd() {
    WORD first = U16();
    if (!ok || first == 0) return;
    if (first == 0xFFFF) {
      U16();
      return;
    }
    // The word just read was the first character of a name, so it is put back before the string is
    // read.
    pos -= 2;
    Str();
  }
  void Align4() {
    // Rounds up to a multiple of four counted from the start of the template: 18 becomes 20, and
    // 20 stays.
    size_t to = (pos + 3) & ~static_cast<size_t>(3);
    if (to > size) ok = false;
    else pos = to;
  }
  void Skip(size_t n) {
    if (Need(n)) pos += n;
  }
};

// Reads a DLGTEMPLATE or DLGTEMPLATEEX as the resource compiler writes it.
bool ParseTemplate(const void* data, size_t avail, TemplateInfo* t) {
  // 18 bytes is the fixed header of a plain DLGTEMPLATE: two styles of 4 bytes, the item count and
  // four coordinates of 2 bytes each.
  if (!data || avail < 18) return false;
  Reader r{static_cast<const unsigned char*>(data), avail};
  WORD w0 = r.U16(), w1 = r.U16();
  // An extended template begins with version 1 and the signature 0xFFFF; a plain one has its style
  // in the same four bytes.
  t->ex = w0 == 1 && w1 == 0xFFFF;
  if (t->ex) {
    r.U32();  // help id
    t->exStyleAt = r.pos;
    t->exStyle = r.U32();
    t->styleAt = r.pos;
    t->style = r.U32();
  } else {
    // The two words read for the test were the style itself, so the plain layout is read again
    // from the start.
    r.pos = 0;
    t->styleAt = 0;
    t->style = r.U32();
    t->exStyleAt = r.pos;
    t->exStyle = r.U32();
  }
  WORD count = r.U16();
  r.U16();  // x
  r.U16();  // y
  t->cx = static_cast<short>(r.U16());
  t->cy = static_cast<short>(r.U16());
  r.SzOrOrd();  // menu
  r.SzOrOrd();  // class
  t->caption = r.Str();
  // The font block is present only with these style bits. Its fields have to be consumed here, or
  // the items after it would be read from the wrong place.
  if (t->style & (DS_SETFONT | DS_FIXEDSYS)) {
    t->hasFont = true;
    t->pointSize = r.U16();
    if (t->ex) {
      t->weight = r.U16();
      t->italic = r.U8();
      t->charset = r.U8();
    }
    t->face = r.Str();
  }
  // Items start on a four-byte boundary. The loop ends early on a failed read, so a wrong count
  // cannot keep it going past the data.
  for (WORD k = 0; k < count && r.ok; ++k) {
    r.Align4();
    r.Skip(t->ex ? 12 : 8);  // (help id,) extended style, style
    r.Skip(8);               // x, y, cx, cy
    r.Skip(t->ex ? 4 : 2);   // id
    r.SzOrOrd();             // class
    r.SzOrOrd();             // text
    WORD extra = r.U16();
    if (extra) {
      if (!t->ex) r.Align4();
      r.Skip(extra);
    }
  }
  t->length = r.pos;
  return r.ok;
}

// The template of a page: the record's own (PSP_DLGINDIRECT, of unknown length) or its
// module's dialog resource.
bool PageTemplate(const PROPSHEETPAGEA* psp, const void** data, size_t* avail) {
  // The caller gives just a pointer here, so 1 MiB serves as the bound for the parse;
  // ParseTemplate then finds the real length.
  if (psp->dwFlags & PSP_DLGINDIRECT) {
    *data = psp->pResource;
    *avail = static_cast<size_t>(1) << 20;
    return *data != nullptr;
  }
  // Reached only for templates named by id or string, which FindResource takes in the same
  // parameter.
  if (!psp->pszTemplate) return false;
  HRSRC res = FindResource(psp->hInstance, psp->pszTemplate, RT_DIALOG);
  if (!res) return false;
  *avail = SizeofResource(psp->hInstance, res);
  *data = LockResource(LoadResource(psp->hInstance, res));
  return *data != nullptr;
}

// Base units of a template's font, as the dialog manager computes them.
void BaseUnits(const TemplateInfo& t, int* bx, int* by) {
  HFONT font = nullptr;
  bool own = false;
  // A size of 0x7FFF is not used as a point size; it selects the stock GUI font in the branch
  // below.
  if ((t.style & DS_SETFONT) && t.pointSize != 0x7FFF) {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    LOGFONT lf{};
    // A negative height asks for character height rather than cell height. 9 points at 96 dpi give
    // -12.
    lf.lfHeight = -MulDiv(t.pointSize, dpi, 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    std::string face = Narrow(t.face);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.c_str());
    font = CreateFontIndirect(&lf);
    // Remembers that the font was created here; the stock font of the other branch must not be
    // deleted.
    own = font != nullptr;
  } else if (t.style & DS_SETFONT) {
    font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  *bx = 8;
  *by = 16;
  // Without a font the dialog manager's system base units apply, packed as width in the low word
  // and height in the high word.
  if (!font) {
    LONG units = GetDialogBaseUnits();
    *bx = LOWORD(units);
    *by = HIWORD(units);
    return;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    SIZE size{};
    // The average width comes from these 52 letters, rounded: an extent of 312 gives (312 / 26 +
    // 1) / 2 = 6.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetrics(dc, &tm) && GetTextExtentPoint32(dc, kLetters, 52, &size) && tm.tmHeight > 0 && size.cx > 0) {
      *bx = (size.cx / 26 + 1) / 2;
      *by = tm.tmHeight;
    }
    // The old font goes back first, because a font cannot be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  if (own) DeleteObject(font);
}

// The sheet's own template: no controls (the sheet makes them), the caption, and the
// font of the first page.
std::vector<WORD> SheetTemplate(DWORD style, DWORD exStyle, const std::string& caption, const TemplateInfo* font) {
  // Built as words in the plain DLGTEMPLATE layout. PropertySheet hands the buffer to the caller's
  // callback, then reads the style back from its first four bytes.
  std::vector<WORD> w;
  auto dword = [&](DWORD v) {
    w.push_back(static_cast<WORD>(v & 0xFFFF));
    w.push_back(static_cast<WORD>(v >> 16));
  };
  auto str = [&](const std::u16string& s) {
    for (char16_t c : s) w.push_back(static_cast<WORD>(c));
    w.push_back(0);
  };
  bool setFont = font && (font->style & DS_SETFONT);
  // The bit and the font block written at the end must agree, or the dialog manager would misread
  // what follows the caption.
  if (setFont) style |= DS_SETFONT;
  else style &= ~DS_SETFONT;
  dword(style);
  dword(exStyle);
  w.push_back(0);  // no items
  // Position and size stay zero; Layout and Center set them once the controls exist.
  for (int i = 0; i < 4; ++i) w.push_back(0);
  w.push_back(0);  // no menu
  w.push_back(0);  // the dialog class
  str(Wide(caption));
  if (setFont) {
    // A plain template carries just size and face; weight, italic and charset exist only in the
    // extended layout.
    w.push_back(font->pointSize);
    str(font->face);
  }
  return w;
}

// ---- The sheet -------------------------------------------------------------------------

struct SheetPage {
  // The lasting identity of a page. Indices shift when pages come and go, so code that has run
  // page code finds its page again through the handle.
  HPROPSHEETPAGE handle = nullptr;
  // Null until CreatePage makes the window, and for a page that is never visited it stays null.
  HWND hwnd = nullptr;
  bool changed = false;
  SIZE size{0, 0};  // the template's size in pixels
};

// State of one sheet. The Sheets table owns it from WM_INITDIALOG to WM_NCDESTROY, PropertySheet
// holds it for the length of its call, and SheetProc holds it during each message, so a page that
// destroys the sheet from a notification does not free it under the running code.
struct Sheet {
  // Lets SheetProc turn the raw pointer it gets with WM_INITDIALOG into shared ownership. It is
  // weak because a shared pointer to itself would keep the sheet alive for good.
  std::weak_ptr<Sheet> self;
  HWND hwnd = nullptr;
  DWORD flags = 0;
  HINSTANCE instance = nullptr;
  PFNPROPSHEETCALLBACK callback = nullptr;
  std::vector<SheetPage> pages;
  // Index into pages, or -1 when no page is active. InsertPage and RemovePage shift it to stay on
  // the same page.
  int active = -1;
  int startPage = 0;
  std::string startTitle;  // PSH_USEPSTARTPAGE
  bool hasHelp = false;
  HWND tab = nullptr, ok = nullptr, cancel = nullptr, apply = nullptr, help = nullptr;
  HWND back = nullptr, next = nullptr, finish = nullptr, line = nullptr;
  RECT pageRect{};
  DWORD wizButtons = PSWIZB_BACK | PSWIZB_NEXT;
  bool finishText = false;  // PSM_SETFINISHTEXT: Finish alone
  bool modal = false;
  // Set only when PropertySheet itself disabled the owner, so an owner that was disabled before is
  // not enabled at the end.
  HWND ownerDisabled = nullptr;
  // While false, InsertPage fills in the page and its tab but creates and activates nothing.
  bool initialised = false;
  // The result is settled, but the window still exists; destroyed means that the window is going
  // and the page list is empty.
  bool ended = false;
  bool saved = false;  // an apply (or Finish) went through
  bool destroyed = false;
  // When an apply has gone through, a nonzero value here replaces the plain result of 1.
  INT_PTR restart = 0;
  INT_PTR result = -1;
  bool Wizard() const { return (flags & (PSH_WIZARD | PSH_WIZARD97 | PSH_AEROWIZARD)) != 0; }
};

std::mutex& SheetLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<HWND, std::shared_ptr<Sheet>>& Sheets() {
  static std::unordered_map<HWND, std::shared_ptr<Sheet>> s;
  return s;
}
// Returns a counted reference taken under the lock, so the sheet stays valid after the lock is
// released.
std::shared_ptr<Sheet> SheetOf(HWND hwnd) {
  std::lock_guard<std::mutex> g(SheetLock());
  auto it = Sheets().find(hwnd);
  return it == Sheets().end() ? nullptr : it->second;
}

const char kOk[] = "确定";
const char kCancel[] = "取消";
const char kApply[] = "应用(&A)";
const char kHelp[] = "帮助";
const char kBack[] = "< 上一步(&B)";
const char kNext[] = "下一步(&N) >";
const char kFinish[] = "完成";
const char kClose[] = "关闭";
const char kPropertiesSuffix[] = " 属性";

int IndexOfHandle(const Sheet& s, HPROPSHEETPAGE h) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i].handle == h) return static_cast<int>(i);
  return -1;
}
int IndexOfHwnd(const Sheet& s, HWND hwnd) {
  // Pages not created yet have a null window, so a null argument would otherwise match the first
  // of them.
  if (!hwnd) return -1;
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i].hwnd == hwnd) return static_cast<int>(i);
  return -1;
}
// The page whose template is dialog resource id (what PSN_SETACTIVE, PSN_WIZNEXT and
// PSN_WIZBACK may answer).
int IndexOfId(const Sheet& s, LRESULT id) {
  for (size_t i = 0; i < s.pages.size(); ++i) {
    PageRecord* rec = RecordOf(s.pages[i].handle);
    if (!rec) continue;
    const PROPSHEETPAGEA* psp = rec->Psp();
    // Integer ids match by value. A template name matches by the address held in the record, which
    // is the record's own copy of the name and not the caller's string.
    LRESULT mine = (psp->dwFlags & PSP_DLGINDIRECT) ? reinterpret_cast<LRESULT>(psp->pResource)
                                                    : reinterpret_cast<LRESULT>(psp->pszTemplate);
    if (mine == id) return static_cast<int>(i);
  }
  return -1;
}

bool PageHasHelp(HPROPSHEETPAGE h) {
  PageRecord* rec = RecordOf(h);
  return rec && (rec->Psp()->dwFlags & PSP_HASHELP);
}

std::string PageTitle(HPROPSHEETPAGE h) {
  PageRecord* rec = RecordOf(h);
  if (!rec) return {};
  const PROPSHEETPAGEA* psp = rec->Psp();
  // An explicit title wins over the caption of the template, which is parsed only when it is
  // needed.
  if (psp->dwFlags & PSP_USETITLE) return ResourceText(psp->hInstance, psp->pszTitle);
  const void* data;
  size_t avail;
  TemplateInfo t;
  if (PageTemplate(psp, &data, &avail) && ParseTemplate(data, avail, &t)) return Narrow(t.caption);
  return {};
}

SIZE PageSize(HPROPSHEETPAGE h) {
  PageRecord* rec = RecordOf(h);
  const void* data;
  size_t avail;
  TemplateInfo t;
  // A zero size means unknown; Layout leaves such a page out of its maximum in effect, and uses
  // default dimensions if no page has a size.
  if (!rec || !PageTemplate(rec->Psp(), &data, &avail) || !ParseTemplate(data, avail, &t)) return SIZE{0, 0};
  int bx, by;
  BaseUnits(t, &bx, &by);
  // Dialog units are a quarter of the base width and an eighth of the base height. 200 by 160
  // units with base units 6 and 12 give 300 by 240 pixels.
  return SIZE{MulDiv(t.cx, bx, 4), MulDiv(t.cy, by, 8)};
}

// Sends synchronously, so the page's code runs inside this call and may add or remove pages or
// destroy the sheet. Callers check s.destroyed and look indices up again afterwards. A page
// without a window yields 0, which callers read as consent.
LRESULT Notify(Sheet& s, int index, UINT code, LPARAM lParam = 0) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return 0;
  HWND page = s.pages[index].hwnd;
  if (!page || !IsWindow(page)) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = s.hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lParam;
  return SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

bool FocusWithin(HWND hwnd) {
  HWND f = GetFocus();
  return hwnd && f && (f == hwnd || IsChild(hwnd, f));
}
// Reads the window's own style bit. IsWindowVisible would also ask the parents, and a modal sheet
// is still hidden while Init sets up its buttons.
bool Shown(HWND hwnd) { return hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE); }

void FocusControl(Sheet& s, HWND target) {
  // Sent to the dialog rather than calling SetFocus, so that the dialog manager also updates the
  // default button.
  if (target && IsWindow(target)) SendMessage(s.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

// Converts with the sheet's own font, so the spacing grows with the text.
int Dlu(Sheet& s, int x, bool vertical) {
  RECT r{0, 0, vertical ? 0 : x, vertical ? x : 0};
  MapDialogRect(s.hwnd, &r);
  return vertical ? r.bottom : r.right;
}

void Place(HWND hwnd, int x, int y, int w, int h) {
  // Null is accepted because optional buttons such as Help and Apply may not exist.
  if (hwnd) SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpdateApply(Sheet& s) {
  if (!s.apply) return;
  bool any = std::any_of(s.pages.begin(), s.pages.end(), [](const SheetPage& p) { return p.changed; });
  EnableWindow(s.apply, any);
}

void UpdateHelp(Sheet& s) {
  if (!s.help) return;
  // Help follows the active page, so this has to run after each change of page.
  bool on = s.active >= 0 && PageHasHelp(s.pages[s.active].handle);
  EnableWindow(s.help, on);
}

// Picks Next, or Finish when Next is not usable, then Back, then Cancel. The comma expressions
// store the id and return the window in one statement.
HWND DefaultWizardButton(Sheet& s, int* id) {
  bool nextOn = Shown(s.next) && IsWindowEnabled(s.next);
  bool finishOn = Shown(s.finish) && IsWindowEnabled(s.finish);
  bool backOn = Shown(s.back) && IsWindowEnabled(s.back);
  if (finishOn && !nextOn) return *id = ID_WIZFINISH, s.finish;
  if (nextOn) return *id = ID_WIZNEXT, s.next;
  if (backOn) return *id = ID_WIZBACK, s.back;
  return *id = IDCANCEL, s.cancel;
}

// The wizard's buttons after PSM_SETWIZBUTTONS or PSM_SETFINISHTEXT.
void UpdateWizardButtons(Sheet& s) {
  if (!s.Wizard()) return;
  DWORD f = s.wizButtons;
  bool always = (s.flags & PSH_WIZARDHASFINISH) != 0;
  // With PSWIZB_BACK | PSWIZB_FINISH Next is hidden and Finish takes its place; with
  // PSH_WIZARDHASFINISH both stay visible and the flags only enable or disable them.
  bool finishAsked = (f & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  bool finishShown = s.finishText || always || finishAsked;
  bool finishOn = s.finishText || ((f & PSWIZB_FINISH) && !(f & PSWIZB_DISABLEDFINISH));
  bool nextShown = !s.finishText && (always || !finishAsked);
  bool backShown = !s.finishText;
  // Read before the buttons change, because hiding or disabling one can move the focus and lose
  // the information needed at the end.
  HWND focus = GetFocus();
  ShowWindow(s.back, backShown ? SW_SHOWNA : SW_HIDE);
  EnableWindow(s.back, (f & PSWIZB_BACK) != 0);
  ShowWindow(s.next, nextShown ? SW_SHOWNA : SW_HIDE);
  EnableWindow(s.next, (f & PSWIZB_NEXT) != 0);
  ShowWindow(s.finish, finishShown ? SW_SHOWNA : SW_HIDE);
  EnableWindow(s.finish, finishOn);
  int id;
  HWND def = DefaultWizardButton(s, &id);
  // Keeps the Enter key in step with the buttons that are now usable.
  SendMessage(s.hwnd, DM_SETDEFID, static_cast<WPARAM>(id), 0);
  // A focused button that went away hands the focus to the default one.
  if (focus && (focus == s.back || focus == s.next || focus == s.finish) &&
      (!Shown(focus) || !IsWindowEnabled(focus)))
    FocusControl(s, def);
}

// Moves the page to the front of the sheet at the page area and hides the one it replaces.
// True when the replaced page held the focus.
bool ShowPage(Sheet& s, int index) {
  int old = s.active;
  HWND oldPage = old >= 0 && old < static_cast<int>(s.pages.size()) ? s.pages[old].hwnd : nullptr;
  // Has to be found out before the old page is hidden, since that may take the focus away from it.
  bool hadFocus = FocusWithin(oldPage);
  s.active = index;
  if (s.tab) TabCtrl_SetCurSel(s.tab, index);
  HWND page = s.pages[index].hwnd;
  const RECT& r = s.pageRect;
  // The new page is shown on top before the old one is hidden, so the sheet's background does not
  // show in between.
  SetWindowPos(page, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (oldPage && oldPage != page && IsWindow(oldPage)) ShowWindow(oldPage, SW_HIDE);
  UpdateHelp(s);
  return hadFocus;
}

bool CreatePage(Sheet& s, int index) {
  // Safe to call again for a page that already has its window, so Activate calls it without
  // asking.
  if (s.pages[index].hwnd) return true;
  HPROPSHEETPAGE handle = s.pages[index].handle;
  PageRecord* rec = RecordOf(handle);
  if (!rec) return false;
  PROPSHEETPAGEA* psp = rec->Psp();
  const void* data;
  size_t avail;
  TemplateInfo t;
  if (!PageTemplate(psp, &data, &avail) || !ParseTemplate(data, avail, &t)) return false;
  // A child of the sheet: no frame or caption of its own, a control parent for the
  // dialog manager, shown by the sheet.
  std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                  static_cast<const unsigned char*>(data) + t.length);
  DWORD style = t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                            WS_VISIBLE | WS_DISABLED | DS_MODALFRAME | DS_CENTER | DS_CENTERMOUSE | DS_SYSMODAL |
                            DS_ABSALIGN | DS_SETFOREGROUND | DS_CONTEXTHELP);
  style |= WS_CHILD | DS_CONTROL | DS_3DLOOK;
  DWORD exStyle = (t.exStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                 WS_EX_APPWINDOW | WS_EX_CONTEXTHELP)) |
                  WS_EX_CONTROLPARENT;
  // The styles are patched in the copy because resource data is not writable. memcpy is used since
  // the bytes need not be aligned for a DWORD.
  std::memcpy(copy.data() + t.styleAt, &style, 4);
  std::memcpy(copy.data() + t.exStyleAt, &exStyle, 4);
  // A page callback that returns 0 for PSPCB_CREATE refuses to have its window made.
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback && !psp->pfnCallback(nullptr, PSPCB_CREATE, psp))
    return false;
  // The page's WM_INITDIALOG gets the stored record as lParam, so the pointer is good for as long
  // as the page handle.
  HWND page = CreateDialogIndirectParam(psp->hInstance, reinterpret_cast<LPCDLGTEMPLATE>(copy.data()), s.hwnd,
                                        psp->pfnDlgProc, reinterpret_cast<LPARAM>(psp));
  if (!page) return false;
  // Creating the window ran the page's own code, which may have changed the list, so the index
  // passed in is stale. If the page or the sheet is gone, the new window has no owner left and is
  // destroyed.
  int now = s.destroyed ? -1 : IndexOfHandle(s, handle);
  if (now < 0) {
    if (IsWindow(page)) DestroyWindow(page);
    return false;
  }
  s.pages[now].hwnd = page;
  const RECT& r = s.pageRect;
  // Placed but not shown; ShowPage makes it visible when the page is activated.
  SetWindowPos(page, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  return true;
}

// Makes page index the active one: it is created when needed and told PSN_SETACTIVE.
// A page that answers -1 is passed over in direction dir (0: the change is refused); one
// that answers a template id sends the sheet to that page. The page that was active has
// been told PSN_KILLACTIVE when leaveSent; otherwise it is told here and may refuse. When
// no page takes it the active page stays and is told PSN_SETACTIVE again.
bool Activate(Sheet& s, int index, int dir, bool leaveSent) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  // With no active page nobody is asked to leave, which RemovePage uses by setting active to -1
  // first.
  if (!leaveSent && s.active >= 0) {
    if (index == s.active) return true;
    if (Notify(s, s.active, PSN_KILLACTIVE) || s.destroyed) return false;
  }
  HPROPSHEETPAGE from = s.active >= 0 ? s.pages[s.active].handle : nullptr;
  int target = index;
  // Bounds the search so pages that send the sheet to each other cannot loop for ever: three pages
  // allow four tries.
  for (size_t guard = 0; guard <= s.pages.size(); ++guard) {
    if (target < 0 || target >= static_cast<int>(s.pages.size())) break;
    HPROPSHEETPAGE h = s.pages[target].handle;
    if (!CreatePage(s, target) || s.destroyed) break;
    // Looked up again because creating the page or notifying it may have moved or removed it.
    target = IndexOfHandle(s, h);
    if (target < 0) break;
    LRESULT r = Notify(s, target, PSN_SETACTIVE);
    if (s.destroyed) return false;
    target = IndexOfHandle(s, h);
    if (target < 0) break;
    if (r == 0) {
      // The tab control takes the focus only if the page now hidden had it; otherwise the focus
      // stays where the user left it.
      if (ShowPage(s, target) && s.tab && !s.Wizard()) FocusControl(s, s.tab);
      return true;
    }
    if (r == -1) {
      if (dir == 0) break;
      // With pages 0 to 2 and dir 1, a refusal by page 1 tries page 2; a refusal by page 2 leads
      // to 3, which ends the loop without a change.
      target += dir;
      continue;
    }
    // Any other answer is taken as a template id. An unknown id, or the page's own, ends the
    // search.
    int j = IndexOfId(s, r);
    if (j < 0 || j == target) break;
    target = j;
  }
  if (s.destroyed) return false;
  // The old page is looked up by handle, as the notifications above may have removed it or changed
  // its index.
  int stay = from ? IndexOfHandle(s, from) : -1;
  if (stay >= 0 && stay == s.active) {
    Notify(s, stay, PSN_SETACTIVE);
    // After a click on a tab the control has already moved its selection, so it is set back to the
    // page that stays.
    if (!s.destroyed && s.tab) TabCtrl_SetCurSel(s.tab, s.active);
  }
  return false;
}

// The focus on a wizard page: the page's choice (PSN_QUERYINITIALFOCUS), its first
// control, or the default button.
void FocusWizardPage(Sheet& s) {
  if (s.active < 0) return;
  HWND page = s.pages[s.active].hwnd;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  if (first && !IsChild(page, first)) first = nullptr;
  LRESULT r = Notify(s, s.active, PSN_QUERYINITIALFOCUS, reinterpret_cast<LPARAM>(first));
  if (s.destroyed || s.active < 0) return;
  // The page's answer counts only if it is a window inside the page; anything else falls through
  // to the default button.
  HWND target = r ? reinterpret_cast<HWND>(r) : first;
  if (!target || !IsChild(page, target)) {
    int id;
    target = DefaultWizardButton(s, &id);
  }
  FocusControl(s, target);
}

void ButtonPressed(Sheet& s, int button) {
  if ((s.flags & PSH_USECALLBACK) && s.callback) s.callback(s.hwnd, PSCB_BUTTONPRESSED, button);
}

void End(Sheet& s) {
  s.ended = true;
  // Cancelling after a successful Apply still reports 1, or the restart code, because changes were
  // saved. Without any apply the result is 0.
  s.result = s.saved ? (s.restart ? s.restart : 1) : 0;
  if (s.modal) {
    if (s.ownerDisabled) {
      // The owner is enabled before the sheet is hidden; otherwise the system would have no
      // enabled owner to activate and could bring another window forward.
      EnableWindow(s.ownerDisabled, TRUE);
      s.ownerDisabled = nullptr;
    }
    ShowWindow(s.hwnd, SW_HIDE);
    PostMessage(s.hwnd, WM_NULL, 0, 0);  // wakes the modal loop
  }
}

// PSN_KILLACTIVE to the active page, then PSN_APPLY to every page that has a window.
bool Apply(Sheet& s, bool ok) {
  if (s.active >= 0 && (Notify(s, s.active, PSN_KILLACTIVE) || s.destroyed)) return false;
  // Handles are copied first, since a page may add or remove pages while it handles PSN_APPLY.
  std::vector<HPROPSHEETPAGE> order;
  for (const SheetPage& p : s.pages)
    if (p.hwnd) order.push_back(p.handle);
  for (HPROPSHEETPAGE h : order) {
    int i = IndexOfHandle(s, h);
    if (i < 0) continue;
    // TRUE tells the page that the sheet closes after this (OK), FALSE that it stays open (Apply).
    LRESULT r = Notify(s, i, PSN_APPLY, ok ? TRUE : FALSE);
    if (s.destroyed) return false;
    if (r == PSNRET_INVALID) {
      i = IndexOfHandle(s, h);
      // The page that refused is brought forward. PSN_KILLACTIVE was already sent above, hence
      // leaveSent, and dir 0 prevents skipping to some other page.
      if (i >= 0) Activate(s, i, 0, true);
      return false;
    }
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  // Reached only when no page refused, so after a refusal Apply stays enabled for the pages still
  // marked changed.
  for (SheetPage& p : s.pages) p.changed = false;
  UpdateApply(s);
  s.saved = true;
  // Apply alone leaves the page active: it is told so after its PSN_KILLACTIVE.
  if (!ok && s.active >= 0) Notify(s, s.active, PSN_SETACTIVE);
  return true;
}

void Ok(Sheet& s) {
  if (s.ended) return;
  ButtonPressed(s, PSBTN_OK);
  if (Apply(s, true) && !s.destroyed) End(s);
}

void Cancel(Sheet& s, bool closeBox) {
  if (s.ended) return;
  ButtonPressed(s, PSBTN_CANCEL);
  // Only the active page is asked; a nonzero answer keeps the sheet open.
  if (s.active >= 0 && (Notify(s, s.active, PSN_QUERYCANCEL) || s.destroyed)) return;
  std::vector<HWND> pages;
  for (const SheetPage& p : s.pages)
    if (p.hwnd) pages.push_back(p.hwnd);
  // Each page is looked up again by window, so one removed by an earlier PSN_RESET is passed over.
  for (HWND page : pages) {
    int i = IndexOfHwnd(s, page);
    if (i >= 0) Notify(s, i, PSN_RESET, closeBox ? TRUE : FALSE);
    if (s.destroyed) return;
  }
  End(s);
}

void Step(Sheet& s, int dir) {
  if (s.active < 0 || s.ended) return;
  LRESULT r = Notify(s, s.active, dir > 0 ? PSN_WIZNEXT : PSN_WIZBACK);
  if (s.destroyed || r == -1 || s.active < 0) return;
  // 0 means the neighbouring page and another answer names a template id. The range check below
  // makes Next on the last page and Back on the first do nothing.
  int target = r ? IndexOfId(s, r) : s.active + dir;
  if (target < 0 || target >= static_cast<int>(s.pages.size())) return;
  // leaveSent is false, so the page gets PSN_KILLACTIVE after PSN_WIZNEXT or PSN_WIZBACK and can
  // still refuse there.
  if (Activate(s, target, dir, false) && !s.destroyed) FocusWizardPage(s);
}

void Finish(Sheet& s) {
  if (s.ended) return;
  ButtonPressed(s, PSBTN_FINISH);
  if (s.active >= 0 && (Notify(s, s.active, PSN_KILLACTIVE) || s.destroyed)) return;
  // Finishing sends no PSN_APPLY: the active page alone answers, and 0 lets the wizard close.
  LRESULT r = Notify(s, s.active, PSN_WIZFINISH);
  if (s.destroyed) return;
  if (r) {
    // A page that keeps the wizard open may name the control to focus.
    HWND target = reinterpret_cast<HWND>(r);
    // TRUE is a plain refusal; any other value is tried as a window and used only if it lies
    // within the sheet.
    if (r != TRUE && IsWindow(target) && IsChild(s.hwnd, target)) FocusControl(s, target);
    return;
  }
  s.saved = true;
  End(s);
}

void Help(Sheet& s) {
  if (s.active >= 0) Notify(s, s.active, PSN_HELP);
}

// Runs the same functions as a click on the button, so the pages get the same notifications.
void Press(Sheet& s, WPARAM button) {
  switch (button) {
    case PSBTN_BACK: Step(s, -1); break;
    case PSBTN_NEXT: Step(s, 1); break;
    case PSBTN_FINISH: Finish(s); break;
    case PSBTN_OK: Ok(s); break;
    case PSBTN_APPLYNOW:
      ButtonPressed(s, PSBTN_APPLYNOW);
      Apply(s, false);
      break;
    case PSBTN_CANCEL: Cancel(s, false); break;
    case PSBTN_HELP: Help(s); break;
  }
}

// Places the tab control (or the wizard's line), the buttons and the pages, and sizes
// the sheet around them, for the largest page.
void Layout(Sheet& s) {
  int pageW = 0, pageH = 0;
  for (const SheetPage& p : s.pages) {
    pageW = std::max<int>(pageW, p.size.cx);
    pageH = std::max<int>(pageH, p.size.cy);
  }
  // Used when no page gave a usable size, for example in a sheet without pages; a dimension that
  // is known is kept as a lower bound.
  if (pageW <= 0 || pageH <= 0) {
    pageW = std::max(pageW, Dlu(s, s.Wizard() ? WIZ_CXDLG : PROP_SM_CXDLG, false));
    pageH = std::max(pageH, Dlu(s, s.Wizard() ? WIZ_CYDLG : PROP_SM_CYDLG, true));
  }
  int mx = Dlu(s, 7, false), my = Dlu(s, 7, true);
  int bw = Dlu(s, 50, false), bh = Dlu(s, 14, true), gap = Dlu(s, 4, false);
  int clientW, clientH, buttonsY;
  std::vector<HWND> row;  // right to left
  if (!s.Wizard()) {
    // The tab control grows until its display area holds the page (rows of tabs
    // depend on its width).
    int tw = pageW + 8, th = pageH + 32;
    // Each pass asks the tab control which size its window needs for the page, and stops when the
    // answer no longer changes. Four passes bound it in case the number of rows keeps switching.
    for (int k = 0; k < 4; ++k) {
      Place(s.tab, mx, my, tw, th);
      RECT r{0, 0, pageW, pageH};
      // TRUE turns a display area into the window size around it; the FALSE call further down goes
      // the other way.
      TabCtrl_AdjustRect(s.tab, TRUE, &r);
      int ntw = r.right - r.left, nth = r.bottom - r.top;
      if (ntw == tw && nth == th) break;
      tw = ntw;
      th = nth;
    }
    Place(s.tab, mx, my, tw, th);
    RECT d;
    GetClientRect(s.tab, &d);
    TabCtrl_AdjustRect(s.tab, FALSE, &d);
    // The display area is relative to the tab control, but pages are children of the sheet, so
    // both corners are mapped to sheet coordinates.
    MapWindowPoints(s.tab, s.hwnd, reinterpret_cast<POINT*>(&d), 2);
    s.pageRect = d;
    buttonsY = my + th + Dlu(s, 7, true);
    for (HWND b : {s.help, s.apply, s.cancel, s.ok})
      if (b) row.push_back(b);
    // One gap less than buttons: OK, Cancel and Apply take three widths and two gaps.
    int rowW = static_cast<int>(row.size()) * bw + static_cast<int>(row.size() - 1) * gap;
    clientW = std::max(mx + tw + mx, mx + rowW + mx);
  } else {
    s.pageRect = RECT{mx, my, mx + pageW, my + pageH};
    int lineY = my + pageH + Dlu(s, 7, true);
    buttonsY = lineY + 2 + Dlu(s, 7, true);
    int rowW = 4 * bw + 2 * gap + (s.help ? bw + gap : 0) + ((s.flags & PSH_WIZARDHASFINISH) ? bw + gap : 0);
    clientW = std::max(mx + pageW + mx, mx + rowW + mx);
    Place(s.line, mx, lineY, clientW - 2 * mx, 2);
  }
  clientH = buttonsY + bh + my;
  // The right edge of the next button; both branches fill the row from right to left.
  int x = clientW - mx;
  if (!s.Wizard()) {
    for (HWND b : row) {
      Place(b, x - bw, buttonsY, bw, bh);
      x -= bw + gap;
    }
  } else {
    auto put = [&](HWND b, int spacing) {
      Place(b, x - bw, buttonsY, bw, bh);
      x -= bw + spacing;
    };
    if (s.help) put(s.help, gap);
    put(s.cancel, gap);
    if (s.flags & PSH_WIZARDHASFINISH) {
      put(s.finish, gap);
    } else {
      // Without PSH_WIZARDHASFINISH the two share one place, and UpdateWizardButtons shows exactly
      // one of them. x is not moved, so Next lands on the same spot.
      Place(s.finish, x - bw, buttonsY, bw, bh);  // in Next's place
    }
    put(s.next, 0);  // Back and Next touch
    put(s.back, gap);
  }
  DWORD style = static_cast<DWORD>(GetWindowLong(s.hwnd, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLong(s.hwnd, GWL_EXSTYLE));
  RECT wr{0, 0, clientW, clientH};
  // Adds frame and caption, since the sizes so far are those of the client area.
  AdjustWindowRectEx(&wr, style, FALSE, exStyle);
  SetWindowPos(s.hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT& r = s.pageRect;
  // Windows made before a PSM_RECALCPAGESIZES have to follow the new page area.
  for (const SheetPage& p : s.pages)
    if (p.hwnd) SetWindowPos(p.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

// A top-level sheet sits over its owner (or in the middle of the work area).
void Center(Sheet& s) {
  // A sheet used as a child is placed by its host.
  if (GetWindowLong(s.hwnd, GWL_STYLE) & WS_CHILD) return;
  RECT me;
  GetWindowRect(s.hwnd, &me);
  HWND owner = GetWindow(s.hwnd, GW_OWNER);
  RECT area;
  MONITORINFO mi{sizeof mi};
  GetMonitorInfo(MonitorFromWindow(owner ? owner : s.hwnd, MONITOR_DEFAULTTOPRIMARY), &mi);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  else area = mi.rcWork;
  int w = me.right - me.left, h = me.bottom - me.top;
  int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
  // The minimum is taken first, so a sheet wider than the work area keeps its left edge visible:
  // width 800 in 0 to 640 gives max(0, min(x, -160)) = 0.
  x = std::max(static_cast<int>(mi.rcWork.left), std::min(x, static_cast<int>(mi.rcWork.right) - w));
  y = std::max(static_cast<int>(mi.rcWork.top), std::min(y, static_cast<int>(mi.rcWork.bottom) - h));
  SetWindowPos(s.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MakeChild(Sheet& s, const char* cls, const char* text, DWORD style, int id, HFONT font) {
  // The size is a placeholder until Layout runs. For a child window the menu parameter carries the
  // control id.
  HWND c = CreateWindowEx(0, cls, text, WS_CHILD | style, 0, 0, 10, 10, s.hwnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), s.instance, nullptr);
  if (c && font) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

bool InsertPage(Sheet& s, int at, HPROPSHEETPAGE h);

// Runs inside WM_INITDIALOG. The controls must exist before the pages are inserted, since
// InsertPage adds tabs, and Layout must have set pageRect before a page window is made.
void Init(Sheet& s) {
  HFONT font = reinterpret_cast<HFONT>(SendMessage(s.hwnd, WM_GETFONT, 0, 0));
  if (!font) {
    font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessage(s.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // Creation order is the order of the dialog manager after the page.
  DWORD tabStyle = WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP | TCS_MULTILINE | (s.Wizard() ? 0 : WS_VISIBLE);
  // A wizard gets the tab control too, but hidden, so inserting, removing and selecting pages need
  // no separate code.
  s.tab = MakeChild(s, WC_TABCONTROL, "", tabStyle, AFX_IDC_TAB_CONTROL, font);
  if (!s.Wizard()) {
    s.ok = MakeChild(s, "Button", kOk, (button | WS_GROUP | BS_DEFPUSHBUTTON) & ~BS_PUSHBUTTON, IDOK, font);
    s.cancel = MakeChild(s, "Button", kCancel, button, IDCANCEL, font);
    if (!(s.flags & PSH_NOAPPLYNOW)) s.apply = MakeChild(s, "Button", kApply, button | WS_DISABLED, ID_APPLY_NOW, font);
    if (s.hasHelp) s.help = MakeChild(s, "Button", kHelp, button, IDHELP, font);
    SendMessage(s.hwnd, DM_SETDEFID, IDOK, 0);
  } else {
    s.line = MakeChild(s, "Static", "", WS_VISIBLE | SS_ETCHEDHORZ, AFX_IDC_WIZ_SEPARATOR, font);
    s.back = MakeChild(s, "Button", kBack, button | WS_GROUP, ID_WIZBACK, font);
    s.next = MakeChild(s, "Button", kNext, button, ID_WIZNEXT, font);
    s.finish = MakeChild(s, "Button", kFinish, button, ID_WIZFINISH, font);
    s.cancel = MakeChild(s, "Button", kCancel, button, IDCANCEL, font);
    if (s.hasHelp) s.help = MakeChild(s, "Button", kHelp, button, IDHELP, font);
  }
  // PropertySheet stored just the handles. Each page goes through InsertPage to get its size and
  // tab, and the list is emptied first because InsertPage refuses a handle it already contains.
  std::vector<HPROPSHEETPAGE> handles;
  for (const SheetPage& p : s.pages) handles.push_back(p.handle);
  s.pages.clear();
  for (HPROPSHEETPAGE h : handles) InsertPage(s, static_cast<int>(s.pages.size()), h);
  Layout(s);
  Center(s);
  UpdateWizardButtons(s);
  s.initialised = true;
  // Creating a page runs its code, so the size and destroyed are tested again on each round.
  for (size_t i = 0; i < s.pages.size() && !s.destroyed; ++i) {
    PageRecord* rec = RecordOf(s.pages[i].handle);
    if (rec && (rec->Psp()->dwFlags & PSP_PREMATURE)) CreatePage(s, static_cast<int>(i));
  }
  if (s.destroyed) return;
  int start = s.startPage;
  if (!s.startTitle.empty()) {
    // If several pages have the wanted title, the last one is taken; if none has, startPage
    // stands.
    for (size_t i = 0; i < s.pages.size(); ++i)
      if (PageTitle(s.pages[i].handle) == s.startTitle) start = static_cast<int>(i);
  }
  if (start < 0 || start >= static_cast<int>(s.pages.size())) start = 0;
  // Direction 1 lets a first page that refuses pass the start on to the pages after it.
  if (!s.pages.empty()) Activate(s, start, 1, false);
  if (s.destroyed) return;
  // A sheet inside another window leaves the focus where it is.
  if (!(GetWindowLong(s.hwnd, GWL_STYLE) & WS_CHILD)) {
    if (s.Wizard()) FocusWizardPage(s);
    else FocusControl(s, s.tab);
  }
  if ((s.flags & PSH_USECALLBACK) && s.callback) s.callback(s.hwnd, PSCB_INITIALIZED, 0);
}

bool InsertPage(Sheet& s, int at, HPROPSHEETPAGE h) {
  // Refused are unknown handles, a page already in this sheet, and a sheet that is full. The
  // handle then stays with the caller.
  if (!RecordOf(h) || IndexOfHandle(s, h) >= 0 || s.pages.size() >= MAXPROPPAGES) return false;
  at = std::clamp(at, 0, static_cast<int>(s.pages.size()));
  SheetPage p;
  p.handle = h;
  p.size = PageSize(h);
  s.pages.insert(s.pages.begin() + at, p);
  // Keeps active on the same page: with page 2 active, inserting at 1 makes it 3. The value -1 is
  // below any position and stays.
  if (s.active >= at) ++s.active;
  std::string title = PageTitle(h);
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = title.data();
  TabCtrl_InsertItem(s.tab, at, &item);
  // The tab control is told the index again, so its selection matches the shifted active page.
  if (s.active >= 0) TabCtrl_SetCurSel(s.tab, s.active);
  if (!s.initialised) return true;
  PageRecord* rec = RecordOf(h);
  if (rec && (rec->Psp()->dwFlags & PSP_PREMATURE)) CreatePage(s, at);
  // The first page of an empty sheet becomes active.
  if (s.active < 0 && !s.destroyed) Activate(s, IndexOfHandle(s, h), 1, false);
  return true;
}

bool RemovePage(Sheet& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  HPROPSHEETPAGE h = s.pages[index].handle;
  bool hadFocus = FocusWithin(s.pages[index].hwnd);
  if (index == s.active) {
    // The page going away is not asked; a neighbour takes its place.
    s.active = -1;
    int n = static_cast<int>(s.pages.size());
    // The page after it is tried first, then those before it. leaveSent is true because the page
    // being removed gets no PSN_KILLACTIVE.
    bool moved = index + 1 < n && Activate(s, index + 1, 1, true);
    if (!moved && !s.destroyed && index > 0) Activate(s, index - 1, -1, true);
    if (s.destroyed) return true;
  }
  // Activating the neighbour ran page code, so the index is looked up again; if the page is gone
  // already, there is nothing left to do.
  index = IndexOfHandle(s, h);
  if (index < 0) return true;
  HWND page = s.pages[index].hwnd;
  s.pages.erase(s.pages.begin() + index);
  TabCtrl_DeleteItem(s.tab, index);
  // Removing active page 1 of pages 0 to 2 first activates page 2; once page 1 is erased, that
  // page has index 1.
  if (s.active > index) --s.active;
  if (s.active >= 0) TabCtrl_SetCurSel(s.tab, s.active);
  // The focus moves before the window is destroyed, while there is still somewhere to take it
  // from.
  if (hadFocus) {
    if (s.Wizard()) FocusWizardPage(s);
    else FocusControl(s, s.tab);
  }
  if (page && IsWindow(page)) DestroyWindow(page);
  // The sheet owns its pages, so removing one also frees its record; the handle is invalid from
  // here on.
  DestroyPropertySheetPage(h);
  UpdateApply(s);
  UpdateHelp(s);
  return true;
}

// The window whose dialog manager navigates the sheet: the sheet, or the dialog that
// holds it as a control.
HWND NavigationDialog(HWND sheet) {
  HWND d = sheet;
  // Climbs while the window is a child marked as a control parent, so Tab can move between an
  // embedded sheet and the controls around it.
  while ((GetWindowLong(d, GWL_STYLE) & WS_CHILD) && (GetWindowLong(d, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
    HWND p = GetParent(d);
    if (!p) break;
    d = p;
  }
  return d;
}

BOOL IsSheetMessage(Sheet& s, MSG* msg) {
  if (!msg || (msg->hwnd != s.hwnd && !IsChild(s.hwnd, msg->hwnd))) return FALSE;
  // The active page sees its keys first.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && s.active >= 0 && !s.ended) {
    LRESULT r = Notify(s, s.active, PSN_TRANSLATEACCELERATOR, reinterpret_cast<LPARAM>(msg));
    // TRUE also when the sheet was destroyed, so the caller does not pass on a message whose
    // window is gone.
    if (r == PSNRET_MESSAGEHANDLED || s.destroyed) return TRUE;
  }
  if (msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000)) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int dir = 0;
    if (msg->wParam == VK_TAB) dir = shift ? -1 : 1;
    else if (msg->wParam == VK_NEXT) dir = 1;
    else if (msg->wParam == VK_PRIOR) dir = -1;
    if (dir) {
      int n = static_cast<int>(s.pages.size());
      if (!s.Wizard() && n > 1 && s.active >= 0 && !s.ended) {
        bool focusIn = FocusWithin(s.hwnd);
        // Adding n keeps the modulus positive: with three pages, going back from 0 gives (0 - 1 +
        // 3) % 3 = 2.
        if (Activate(s, (s.active + dir + n) % n, dir, false) && focusIn && !s.destroyed) FocusControl(s, s.tab);
      }
      // Consumed even when no page changed, or the dialog manager would go on to treat the key as
      // ordinary navigation.
      return TRUE;
    }
  }
  return IsDialogMessage(NavigationDialog(s.hwnd), msg);
}

void SetTitle(Sheet& s, DWORD style, LPCSTR text) {
  std::string t = ResourceText(s.instance, text);
  if (style & PSH_PROPTITLE) t += kPropertiesSuffix;
  SetWindowText(s.hwnd, t.c_str());
}

// Sets handled apart from the result because 0 is a valid answer to many of these messages.
LRESULT SheetMessage(Sheet& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (msg) {
    case PSM_SETCURSEL: {
      // A handle in lParam takes precedence over the index in wParam; an unknown handle gives -1
      // and is refused.
      int i = lParam ? IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s.pages.size())) return FALSE;
      // If the page refuses, the search goes on in the direction of travel.
      int dir = i >= s.active ? 1 : -1;
      bool ok = Activate(s, i, dir, false);
      if (ok && s.Wizard() && !s.destroyed) FocusWizardPage(s);
      return ok;
    }
    case PSM_SETCURSELID: {
      int i = IndexOfId(s, lParam);
      if (i < 0) return FALSE;
      bool ok = Activate(s, i, i >= s.active ? 1 : -1, false);
      if (ok && s.Wizard() && !s.destroyed) FocusWizardPage(s);
      return ok;
    }
    case PSM_REMOVEPAGE: {
      int i = lParam ? IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
      return RemovePage(s, i);
    }
    case PSM_ADDPAGE:
      return InsertPage(s, static_cast<int>(s.pages.size()), reinterpret_cast<HPROPSHEETPAGE>(lParam));
    case PSM_INSERTPAGE: {
      int at;
      // Small values are a position, others the handle of the page to insert after. Position 0
      // puts the new page first.
      if (IS_INTRESOURCE(wParam)) {
        at = static_cast<int>(wParam);
      } else {
        int after = IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(wParam));
        if (after < 0) return FALSE;
        at = after + 1;
      }
      return InsertPage(s, at, reinterpret_cast<HPROPSHEETPAGE>(lParam));
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      int i = IndexOfHwnd(s, reinterpret_cast<HWND>(wParam));
      // Windows that are no page of this sheet are ignored; the Apply button is recomputed either
      // way.
      if (i >= 0) s.pages[i].changed = msg == PSM_CHANGED;
      UpdateApply(s);
      return TRUE;
    }
    case PSM_RESTARTWINDOWS:
      // The maximum keeps an earlier request for a reboot, which is the stronger of the two.
      s.restart = std::max<INT_PTR>(s.restart, ID_PSRESTARTWINDOWS);
      return TRUE;
    case PSM_REBOOTSYSTEM:
      s.restart = ID_PSREBOOTSYSTEM;
      return TRUE;
    case PSM_CANCELTOCLOSE:
      if (s.cancel) EnableWindow(s.cancel, FALSE);
      if (s.ok) SetWindowText(s.ok, kClose);
      return TRUE;
    case PSM_QUERYSIBLINGS: {
      // The windows are copied because a page may change the list while it answers. The first
      // nonzero answer ends the round.
      std::vector<HWND> pages;
      for (const SheetPage& p : s.pages)
        if (p.hwnd) pages.push_back(p.hwnd);
      for (HWND page : pages) {
        if (!IsWindow(page)) continue;
        LRESULT r = SendMessage(page, PSM_QUERYSIBLINGS, wParam, lParam);
        if (r || s.destroyed) return r;
      }
      return 0;
    }
    case PSM_APPLY:
      return !s.ended && Apply(s, false);
    case PSM_SETTITLEA:
      SetTitle(s, static_cast<DWORD>(wParam), reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case PSM_SETWIZBUTTONS:
      s.wizButtons = static_cast<DWORD>(lParam);
      // Setting the buttons ends the Finish-only state that PSM_SETFINISHTEXT began.
      s.finishText = false;
      UpdateWizardButtons(s);
      return TRUE;
    case PSM_PRESSBUTTON:
      Press(s, wParam);
      return TRUE;
    case PSM_SETFINISHTEXTA:
      if (s.finish) {
        SetWindowText(s.finish, ResourceText(s.instance, reinterpret_cast<LPCSTR>(lParam)).c_str());
        s.finishText = true;
        UpdateWizardButtons(s);
      }
      return TRUE;
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(s.tab);
    case PSM_ISDIALOGMESSAGE:
      return IsSheetMessage(s, reinterpret_cast<MSG*>(lParam));
    case PSM_GETCURRENTPAGEHWND:
      // 0 once the sheet has ended. A modeless sheet is not hidden or destroyed by End, so this is
      // how its owner learns that it can destroy the window.
      return s.ended || s.active < 0 ? 0 : reinterpret_cast<LRESULT>(s.pages[s.active].hwnd);
    case PSM_HWNDTOINDEX:
      return IndexOfHwnd(s, reinterpret_cast<HWND>(wParam));
    case PSM_INDEXTOHWND:
      // A page that was not shown yet has no window, so a valid index can also give 0.
      return wParam < s.pages.size() ? reinterpret_cast<LRESULT>(s.pages[wParam].hwnd) : 0;
    case PSM_PAGETOINDEX:
      return IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lParam));
    case PSM_INDEXTOPAGE:
      return wParam < s.pages.size() ? reinterpret_cast<LRESULT>(s.pages[wParam].handle) : 0;
    case PSM_IDTOINDEX:
      return IndexOfId(s, lParam);
    case PSM_INDEXTOID: {
      if (wParam >= s.pages.size()) return 0;
      PageRecord* rec = RecordOf(s.pages[wParam].handle);
      if (!rec) return 0;
      const PROPSHEETPAGEA* psp = rec->Psp();
      return (psp->dwFlags & PSP_DLGINDIRECT) ? reinterpret_cast<LRESULT>(psp->pResource)
                                              : reinterpret_cast<LRESULT>(psp->pszTemplate);
    }
    case PSM_GETRESULT:
      return s.ended ? s.result : -1;
    case PSM_RECALCPAGESIZES:
      for (SheetPage& p : s.pages) p.size = PageSize(p.handle);
      Layout(s);
      return TRUE;
    case PSM_SETHEADERTITLEA:
    case PSM_SETHEADERSUBTITLEA:
      return 0;  // no header is drawn
  }
  *handled = false;
  return 0;
}

void Release(Sheet& s) {
  s.destroyed = true;
  // The list is emptied before the pages are destroyed: their release callbacks then see a sheet
  // without pages, and no handle can be destroyed twice from here.
  std::vector<SheetPage> pages;
  pages.swap(s.pages);
  s.active = -1;
  for (const SheetPage& p : pages) DestroyPropertySheetPage(p.handle);
  if (s.ownerDisabled) {
    EnableWindow(s.ownerDisabled, TRUE);
    s.ownerDisabled = nullptr;
  }
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    Sheet* raw = reinterpret_cast<Sheet*>(lParam);
    // The sheet enters the table here, so messages that arrive before WM_INITDIALOG find no sheet
    // and get default handling.
    std::shared_ptr<Sheet> s = raw ? raw->self.lock() : nullptr;
    if (!s) return TRUE;
    s->hwnd = hwnd;
    {
      std::lock_guard<std::mutex> g(SheetLock());
      Sheets()[hwnd] = s;
    }
    Init(*s);
    return FALSE;  // the focus is set
  }
  // This reference keeps the sheet alive to the end of the message, even if a handler destroys the
  // window and the table drops its own.
  std::shared_ptr<Sheet> s = SheetOf(hwnd);
  if (!s) return FALSE;
  Sheet& sheet = *s;
  // A dialog procedure returns just whether it handled the message, so the real result goes into
  // DWLP_MSGRESULT. The window may have been destroyed while the message was handled, hence the
  // check.
  auto reply = [&](LRESULT r) {
    if (IsWindow(hwnd)) SetWindowLongPtr(hwnd, DWLP_MSGRESULT, r);
    return TRUE;
  };
  switch (msg) {
    case WM_COMMAND: {
      UINT code = HIWORD(wParam);
      // Accelerators arrive with code 1 in place of a button notification.
      if (code != BN_CLICKED && code != 1) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK: Ok(sheet); return TRUE;
        case IDCANCEL: Cancel(sheet, false); return TRUE;
        case ID_APPLY_NOW:
          if (sheet.ended) return TRUE;
          ButtonPressed(sheet, PSBTN_APPLYNOW);
          Apply(sheet, false);
          return TRUE;
        case IDHELP: Help(sheet); return TRUE;
        case ID_WIZBACK: Step(sheet, -1); return TRUE;
        case ID_WIZNEXT: Step(sheet, 1); return TRUE;
        case ID_WIZFINISH: Finish(sheet); return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE:
      Cancel(sheet, true);
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (!hdr || hdr->hwndFrom != sheet.tab || !sheet.tab) return FALSE;
      if (hdr->code == static_cast<UINT>(TCN_SELCHANGING)) {
        // The active page is asked before the tab changes; TRUE makes the control keep its
        // selection.
        bool refuse = sheet.ended || (sheet.active >= 0 && Notify(sheet, sheet.active, PSN_KILLACTIVE));
        return reply(refuse ? TRUE : FALSE);
      }
      if (hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
        // PSN_KILLACTIVE went out with TCN_SELCHANGING, hence leaveSent. With dir 0 a page that
        // refuses leaves the old one active instead of moving on to a neighbour.
        Activate(sheet, TabCtrl_GetCurSel(sheet.tab), 0, true);
        return reply(0);
      }
      return FALSE;
    }
    case WM_NCDESTROY: {
      // Runs before the lock is taken, because the release callbacks of the pages may message the
      // sheet, and SheetOf takes the same non-recursive mutex.
      Release(sheet);
      std::lock_guard<std::mutex> g(SheetLock());
      Sheets().erase(hwnd);
      return FALSE;
    }
  }
  if (msg >= PSM_SETCURSEL && msg <= PSM_RECALCPAGESIZES) {
    bool handled;
    LRESULT r = SheetMessage(sheet, msg, wParam, lParam, &handled);
    if (handled) return reply(r);
  }
  return FALSE;
}

}  // namespace
}  // namespace platform::ctl

using namespace platform::ctl;

// Returns a handle to a private copy, so the caller may free its record afterwards. Ownership of
// the handle passes to the sheet that takes it; otherwise DestroyPropertySheetPage frees it.
HPROPSHEETPAGE WINAPI CreatePropertySheetPage(LPCPROPSHEETPAGEA lppsp) {
  if (!lppsp || lppsp->dwSize < PROPSHEETPAGEA_V1_SIZE || lppsp->dwSize > kMaxRecordSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto rec = std::make_unique<PageRecord>();
  // A record shorter than the structure reads as zeros in its missing fields; a longer one keeps
  // the caller's private data at the end.
  rec->bytes.assign(std::max<size_t>(lppsp->dwSize, sizeof(PROPSHEETPAGEA)), 0);
  std::memcpy(rec->bytes.data(), lppsp, lppsp->dwSize);
  PROPSHEETPAGEA* p = rec->Psp();
  // With PSP_DLGINDIRECT the same field holds a pointer to a template in memory, which must not be
  // copied as a string.
  if (!(p->dwFlags & PSP_DLGINDIRECT)) p->pszTemplate = Keep(p->pszTemplate, &rec->templateName);
  if (p->dwFlags & PSP_USETITLE) p->pszTitle = Keep(p->pszTitle, &rec->title);
  // The header fields belong to the second version of the record; in a shorter one they are just
  // the zero padding.
  if (p->dwSize >= PROPSHEETPAGEA_V2_SIZE) {
    if (p->dwFlags & PSP_USEHEADERTITLE) p->pszHeaderTitle = Keep(p->pszHeaderTitle, &rec->headerTitle);
    if (p->dwFlags & PSP_USEHEADERSUBTITLE) p->pszHeaderSubTitle = Keep(p->pszHeaderSubTitle, &rec->headerSubTitle);
  }
  UINT_PTR id;
  {
    std::lock_guard<std::mutex> g(PageLock());
    id = g_nextPage++;
    // Moving the unique_ptr does not move the record, so p stays valid below.
    PageTable()[id] = std::move(rec);
  }
  // The counter and the callback are handled after the lock is released, so the callback may
  // itself create or look up pages.
  if ((p->dwFlags & PSP_USEREFPARENT) && p->pcRefParent) ++*p->pcRefParent;
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback) p->pfnCallback(nullptr, PSPCB_ADDREF, p);
  return reinterpret_cast<HPROPSHEETPAGE>(id);
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPage) {
  std::unique_ptr<PageRecord> rec;
  {
    std::lock_guard<std::mutex> g(PageLock());
    auto it = PageTable().find(reinterpret_cast<UINT_PTR>(hPage));
    if (it == PageTable().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Taken out of the table before the callback runs, so a second call with the same handle fails
    // with ERROR_INVALID_HANDLE. The record itself lives until this function returns.
    rec = std::move(it->second);
    PageTable().erase(it);
  }
  PROPSHEETPAGEA* p = rec->Psp();
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback) p->pfnCallback(nullptr, PSPCB_RELEASE, p);
  if ((p->dwFlags & PSP_USEREFPARENT) && p->pcRefParent && *p->pcRefParent) --*p->pcRefParent;
  return TRUE;
}

INT_PTR WINAPI PropertySheet(LPCPROPSHEETHEADERA h) {
  // A count without an array is refused, but a sheet with no pages is allowed; pages can be added
  // later by message.
  if (!h || h->dwSize < PROPSHEETHEADERA_V1_SIZE || h->nPages > MAXPROPPAGES || (h->nPages && !h->ppsp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto sheet = std::make_shared<Sheet>();
  Sheet& s = *sheet;
  s.self = sheet;
  s.flags = h->dwFlags;
  s.instance = h->hInstance;
  s.callback = h->pfnCallback;
  s.modal = !(h->dwFlags & PSH_MODELESS);
  if (h->dwFlags & PSH_USEPSTARTPAGE) s.startTitle = ResourceText(h->hInstance, h->pStartPage);
  else s.startPage = static_cast<int>(h->nStartPage);
  s.hasHelp = (h->dwFlags & PSH_HASHELP) != 0;

  // The pages: records back to back (each as long as it says), or handles the sheet
  // now owns.
  std::vector<HPROPSHEETPAGE> made;
  bool ok = true;
  if (h->dwFlags & PSH_PROPSHEETPAGE) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(h->ppsp);
    for (UINT i = 0; i < h->nPages && ok; ++i) {
      const PROPSHEETPAGEA* rec = reinterpret_cast<const PROPSHEETPAGEA*>(at);
      HPROPSHEETPAGE page = CreatePropertySheetPage(rec);
      if (!page) {
        ok = false;
        break;
      }
      made.push_back(page);
      // The step is the record's own dwSize, which CreatePropertySheetPage has just checked, so
      // records with private data may follow one another.
      at += rec->dwSize;
    }
  } else {
    for (UINT i = 0; i < h->nPages && ok; ++i) {
      // Handles are only checked at this point. If one is unknown, the call fails and the others
      // remain with the caller.
      if (!RecordOf(h->phpage[i])) ok = false;
      else made.push_back(h->phpage[i]);
    }
  }
  if (!ok) {
    // Destroys just what was created in this call.
    if (h->dwFlags & PSH_PROPSHEETPAGE)
      for (HPROPSHEETPAGE p : made) DestroyPropertySheetPage(p);
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (HPROPSHEETPAGE p : made) {
    SheetPage sp;
    sp.handle = p;
    s.pages.push_back(sp);
    if (PageHasHelp(p)) s.hasHelp = true;
  }

  // The sheet's template: the first page's font; a caller's callback may change it.
  TemplateInfo firstPage;
  bool haveFont = false;
  if (!made.empty()) {
    PageRecord* rec = RecordOf(made[0]);
    const void* data;
    size_t avail;
    haveFont = rec && PageTemplate(rec->Psp(), &data, &avail) && ParseTemplate(data, avail, &firstPage) &&
               (firstPage.style & DS_SETFONT);
  }
  // Used when the first page has no template that can be read, or one without a font.
  TemplateInfo fallback;
  fallback.style = DS_SETFONT;
  fallback.pointSize = 9;
  fallback.face = u"宋体";
  std::string caption = ResourceText(h->hInstance, h->pszCaption);
  if (h->dwFlags & PSH_PROPTITLE) caption += kPropertiesSuffix;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | (s.modal ? 0 : WS_VISIBLE);
  if (h->dwFlags & PSH_HASHELP) style |= DS_CONTEXTHELP;
  std::vector<WORD> tmpl = SheetTemplate(style, WS_EX_DLGMODALFRAME, caption, haveFont ? &firstPage : &fallback);
  if ((h->dwFlags & PSH_USECALLBACK) && h->pfnCallback)
    h->pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(tmpl.data()));
  // Read back because the callback may have rewritten the template; the style is its first field.
  DWORD finalStyle = 0;
  std::memcpy(&finalStyle, tmpl.data(), 4);
  // A child sheet runs without a message loop of its own, and its owner is not disabled.
  if (finalStyle & WS_CHILD) s.modal = false;

  HWND owner = h->hwndParent;
  if (s.modal && owner) {
    // The parent given may be a control inside a window; the top-level window is the one to
    // disable.
    owner = GetAncestor(owner, GA_ROOT);
    if (owner && IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      s.ownerDisabled = owner;
    }
  }
  // SheetProc handles WM_INITDIALOG inside this call, so Init has finished, and the sheet may even
  // be gone again, when it returns.
  HWND hwnd = CreateDialogIndirectParam(h->hInstance, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), h->hwndParent,
                                        &SheetProc, reinterpret_cast<LPARAM>(&s));
  if (!hwnd || !IsWindow(hwnd)) {
    // Made pages not handed over yet are the caller's to lose: the sheet destroys them.
    if (!s.destroyed) Release(s);
    return -1;
  }
  // The Sheets table keeps the sheet alive from here until its window is destroyed.
  if (!s.modal) return reinterpret_cast<INT_PTR>(hwnd);

  ShowWindow(hwnd, SW_SHOWNORMAL);
  bool idleSent = false;
  while (!s.ended && !s.destroyed) {
    MSG msg;
    // Peeking without removing finds out whether the queue is empty, so the owner gets
    // WM_ENTERIDLE once per idle period before GetMessage blocks.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!idleSent && owner) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hwnd));
      idleSent = true;
      if (s.ended || s.destroyed) break;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT was meant for the program's own loop, so it is posted again for the loop outside.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    idleSent = false;
    if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
    if (s.destroyed || !IsSheetMessage(s, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // Read before the window is destroyed. If the loop ended without End, the result depends on
  // whether an apply went through.
  INT_PTR result = s.ended ? s.result : (s.saved ? 1 : 0);
  // Still set if the loop ended without End; the owner has to be enabled before the sheet's window
  // goes away.
  if (s.ownerDisabled) {
    EnableWindow(s.ownerDisabled, TRUE);
    s.ownerDisabled = nullptr;
  }
  if (IsWindow(hwnd)) {
    if (owner && GetActiveWindow() == hwnd) SetActiveWindow(owner);
    DestroyWindow(hwnd);
  }
  return result;
}
