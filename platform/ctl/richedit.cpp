// The rich edit control: layout of formatted text into lines (word wrap, tabs, paragraph
// alignment), painting with a caret and a selection, keyboard and mouse editing, the
// clipboard, undo and redo, scrolling, streaming, printing with EM_FORMATRANGE, and the
// EM_ messages and EN_ notifications of rich edit. The event mask decides which
// notifications the parent gets.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ctl_internal.h"
#include "platform/detail/text.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winglobal.h"
#include "platform/winnls.h"
#include "platform/winres.h"
#include "richedit_internal.h"

namespace platform::ctl::rich {
namespace {

// Timer ids of the control's own window: the first blinks the caret while the control has the
// focus, the second keeps a drag selection scrolling while the mouse button is down.
constexpr UINT_PTR kBlinkTimer = 0x7E21;
constexpr UINT_PTR kDragTimer = 0x7E22;
constexpr UINT kBlinkMs = 530;
constexpr UINT kDragScrollMs = 60;
// ReplaceRange enforces this limit only when its options ask for it; SetAll switches it off, so a
// window text or a whole-text load may be longer than the limit.
constexpr LONG kDefaultLimit = 32767;
constexpr LONG kMaxStream = 64L * 1024 * 1024;  // bytes read from a stream at most
constexpr UINT kUnicodeCodePage = 1200;

// ---- Measuring ---------------------------------------------------------------------------

struct FontInfo {
  HFONT font = nullptr;
  int height = 16, ascent = 13;
  // Keyed by the UTF-16 unit, or by both halves of a surrogate pair packed together; see Width.
  std::unordered_map<char32_t, int> widths;
  ~FontInfo() {
    if (font) DeleteObject(font);
  }
};

// Fonts and widths of the document's formats on one device.
struct Metrics {
  // Borrowed, not owned: the control's screen metrics use a memory DC that WM_NCDESTROY deletes,
  // and printing puts the caller's DC here.
  HDC dc = nullptr;
  int dpi = 96;
  std::vector<std::unique_ptr<FontInfo>> fonts;

  // Creates the font of a format on first use. The slots hold pointers, so a returned FontInfo
  // stays valid when the vector grows for another format; it dies with Reset.
  FontInfo& Font(const Document& doc, uint16_t index) {
    if (index >= fonts.size()) fonts.resize(doc.formats.size());
    if (index >= fonts.size()) fonts.resize(static_cast<size_t>(index) + 1);
    auto& slot = fonts[index];
    if (!slot) {
      slot = std::make_unique<FontInfo>();
      LOGFONTA lf = LogFontOf(doc.formats[index < doc.formats.size() ? index : 0], dpi);
      slot->font = CreateFontIndirect(&lf);
      HGDIOBJ old = SelectObject(dc, slot->font);
      TEXTMETRIC tm{};
      if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) {
        slot->height = tm.tmHeight;
        slot->ascent = tm.tmAscent;
      }
      // The font must leave the DC again, because GDI does not delete a font that is still
      // selected when FontInfo's destructor runs.
      SelectObject(dc, old);
    }
    return *slot;
  }

  int Width(const Document& doc, uint16_t index, const char16_t* p, int n) {
    FontInfo& f = Font(doc, index);
    // A pair is packed into one key: 0xD83D 0xDE00 becomes 0xD83DDE00. Such a key is at least
    // 0xD8000000, so it cannot collide with a single unit, which is at most 0xFFFF.
    char32_t key = n == 2 ? (static_cast<char32_t>(p[0]) << 16) | p[1] : p[0];
    auto it = f.widths.find(key);
    if (it != f.widths.end()) return it->second;
    HGDIOBJ old = SelectObject(dc, f.font);
    SIZE s{};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(p), n, &s);
    SelectObject(dc, old);
    f.widths.emplace(key, static_cast<int>(s.cx));
    return static_cast<int>(s.cx);
  }

  // Deletes the fonts through their destructors, so it has to run before the DC's formats are
  // measured anew; the next Font call builds what is needed again.
  void Reset() { fonts.clear(); }
};

// ---- Layout --------------------------------------------------------------------------------

struct Line {
  LONG start = 0;
  LONG len = 0;   // without the paragraph end
  LONG brk = 0;   // 1 when a '\r' ends it
  int y = 0;
  int height = 16;
  int ascent = 13;
  int width = 0;
  int x0 = 0;     // the alignment's offset
};

// The result of LayoutText. Lines are sorted by both start and y, which LineOf's binary search and
// the early exits in LineAtY and DrawLines depend on.
struct Layout {
  std::vector<Line> lines;
  // One entry per UTF-16 unit. The low half of a surrogate pair has width 0, so sums over a range
  // come out right without looking at pairs. With a nonzero `first`, the index is the position
  // minus `first`.
  std::vector<int> widths;  // per character of the laid-out range (from `first`)
  LONG first = 0;
  int height = 0;
  int width = 0;
};

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Characters that allow a line break on either side. Surrogates are excluded, so a pair counts as
// an ordinary word character. U+3000 passes this test as well as Blank, which is why ClassAt asks
// Blank first.
bool Wide(char16_t c) { return c >= 0x1100 && !(c >= 0xD800 && c <= 0xDFFF); }
bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// The next tab stop strictly to the right of x. At 96 dpi the step is 48 pixels: x = 0 gives 48, x
// = 47 gives 48, and x = 48 gives 96, so a tab never has zero width. The step is at least 1, which
// keeps the division valid.
int TabStop(int x, int dpi) {
  int step = std::max(1, MulDiv(720, dpi, 1440));  // every half inch
  return (x / step + 1) * step;
}

// Lays out doc.text[from, to) (to: a paragraph end or the length) at wrapWidth (0: no
// wrapping). stopHeight > 0 stops after the line that reaches it.
void LayoutText(const Document& doc, Metrics& m, LONG from, LONG to, int wrapWidth, uint16_t emptyFmt, Layout* out,
                int stopHeight = 0) {
  out->lines.clear();
  out->first = from;
  out->widths.assign(static_cast<size_t>(std::max<LONG>(0, to - from)), 0);
  out->height = 0;
  out->width = 0;
  const std::u16string& t = doc.text;
  int y = 0;
  LONG p = from;
  for (;;) {
    LONG e = p;
    while (e < to && t[static_cast<size_t>(e)] != u'\r') ++e;
    // One paragraph [p, e), with one alignment.
    uint8_t a = doc.AlignOf(p);
    LONG s = p;
    // The test comes last so that an empty paragraph, where s equals e at once, still produces a
    // line.
    do {
      Line line;
      line.start = s;
      int x = 0;
      // Holds the position where the next line would start, not the character before it; -1 or a
      // value not past s means the line has no break yet.
      LONG breakAt = -1;  // a break after this position
      LONG i = s;
      LONG end = e;
      while (i < e) {
        char16_t c = t[static_cast<size_t>(i)];
        int n = (IsHigh(c) && i + 1 < e && IsLow(t[static_cast<size_t>(i + 1)])) ? 2 : 1;
        uint16_t f = doc.fmt[static_cast<size_t>(i)];
        // A tab's width depends on where it stands on the line, so it is computed from x and not
        // cached. Characters carried over to the next line are measured again there, which
        // overwrites the widths stored here.
        int w = c == u'\t' ? TabStop(x, m.dpi) - x : m.Width(doc, f, &t[static_cast<size_t>(i)], n);
        // i > s keeps at least one character on each line, however narrow the width, so the loop
        // makes progress. A blank never starts a new line: a run of blanks stays on the upper line
        // even when it passes the edge.
        if (wrapWidth > 0 && x + w > wrapWidth && i > s && !Blank(c)) {
          // Without a break the word is cut where it stops fitting. With 10-pixel characters and a
          // width of 50, "aaa bbbb" reaches x = 50 after the first b; the second b does not fit,
          // breakAt is 4, and the lines become [0, 4) and [4, 8).
          end = breakAt > s ? breakAt : i;
          break;
        }
        out->widths[static_cast<size_t>(i - from)] = w;
        if (n == 2) out->widths[static_cast<size_t>(i + 1 - from)] = 0;
        x += w;
        // A pair advances by 2, so a wrap can't separate its halves. breakAt below is taken after
        // this step and therefore points past the character just placed.
        i += n;
        // Breaks fall after blanks and beside wide characters.
        if (Blank(c) || Wide(c) || (i < e && Wide(t[static_cast<size_t>(i)]))) breakAt = i;
      }
      // Blanks after the break hang past the edge on the upper line.
      if (end < e) {
        while (end < e && Blank(t[static_cast<size_t>(end)])) {
          out->widths[static_cast<size_t>(end - from)] = 0;
          ++end;
        }
      }
      line.len = end - s;
      // Set only on the last line of a paragraph that has a '\r' inside the range. Wrapped lines
      // have 0, and CaretLine and PosFromPoint use that to recognise a position shared by two
      // lines.
      line.brk = (end == e && e < to) ? 1 : 0;
      int height = 0, ascent = 0;
      int width = 0;
      for (LONG k = s; k < end; ++k) {
        FontInfo& fi = m.Font(doc, doc.fmt[static_cast<size_t>(k)]);
        // A raised or lowered character makes the line taller. With height 16, ascent 13 and an
        // offset of 60 twips at 96 dpi, up is 4: the ascent becomes 17 and the height 20. An
        // offset of -60 leaves the ascent at 13 and also gives 20.
        LONG off = doc.formats[doc.fmt[static_cast<size_t>(k)]].offset;
        int up = MulDiv(off, m.dpi, 1440);
        ascent = std::max(ascent, fi.ascent + std::max(0, up));
        height = std::max(height, fi.height + std::abs(up));
        width += out->widths[static_cast<size_t>(k - from)];
      }
      if (height == 0) {
        // An empty line has the height of its paragraph end (or of new text there).
        uint16_t f = line.brk ? doc.fmt[static_cast<size_t>(end)] : emptyFmt;
        FontInfo& fi = m.Font(doc, f);
        height = fi.height;
        ascent = fi.ascent;
      }
      line.height = height;
      line.ascent = ascent;
      line.width = width;
      line.y = y;
      // The offset is applied only when there is room left; a line that fills the width, or whose
      // trailing blanks pass it, starts at 0 and not at a negative x. Without wrapping there is no
      // width to align in, so alignment has no effect.
      if (wrapWidth > 0 && width < wrapWidth) {
        if (a == PFA_CENTER) line.x0 = (wrapWidth - width) / 2;
        else if (a == PFA_RIGHT) line.x0 = wrapWidth - width;
      }
      y += height;
      out->width = std::max(out->width, width);
      out->lines.push_back(line);
      if (stopHeight > 0 && y >= stopHeight) {
        out->height = y;
        return;
      }
      s = end;
    } while (s < e);
    if (e >= to) break;
    p = e + 1;
    if (p == to) {
      // A '\r' that ends the text starts one more, empty line.
      if (to == doc.Length()) {
        // Added only at the end of the document, where the caret needs a line to stand on after
        // the last '\r'. When a printed range stops after a '\r' in the middle, the next range
        // starts with that paragraph, so no line is added here.
        Line line;
        line.start = p;
        FontInfo& fi = m.Font(doc, emptyFmt);
        line.height = fi.height;
        line.ascent = fi.ascent;
        line.y = y;
        if (wrapWidth > 0 && doc.endAlign == PFA_CENTER) line.x0 = wrapWidth / 2;
        else if (wrapWidth > 0 && doc.endAlign == PFA_RIGHT) line.x0 = wrapWidth;
        y += line.height;
        out->lines.push_back(line);
      }
      break;
    }
  }
  out->height = y;
}

// ---- The control's state -------------------------------------------------------------------

struct UndoStep {
  LONG pos = 0;
  std::u16string removed, inserted;
  std::vector<uint16_t> removedFmt, insertedFmt;
  LONG selA = 0, selB = 0;  // the selection before
  // Marks single typed or backspaced changes; PushUndo joins neighbouring typed insertions that
  // carry it.
  bool typing = false;
};

class RichOle;

// All state of one window, created at WM_NCCREATE and deleted at WM_NCDESTROY. Positions are
// indexes of UTF-16 units into doc.text. `layout` is derived from the text, the formats and the
// format rectangle, so a change to any of these must be followed by Relayout before geometry is
// used.
struct Rich {
  HWND hwnd = nullptr;
  Document doc;
  uint16_t trailFmt = 0;  // the format of the text's end (what goes into an empty control)
  // The anchor stays where a selection began and the caret is the end that moves; either may be
  // the smaller. Code that needs an ordered range goes through SelStart and SelEnd.
  LONG anchor = 0, caret = 0;
  // A wrap position is both the end of the upper line and the start of the lower one. This flag
  // puts the caret on the upper line; see CaretLine.
  bool caretAtLineEnd = false;
  // Lets a format be chosen with nothing selected, for example bold before typing. Moving the
  // caret or changing the text drops it.
  bool insertSet = false;  // a format for the next typed text (set at an empty selection)
  Format insertFmt;
  DWORD eventMask = ENM_NONE;
  LONG limit = kDefaultLimit;
  bool bkSys = true;
  COLORREF bk = RGB(255, 255, 255);
  HFONT font = nullptr;
  Metrics screen;
  // The rectangle in client coordinates that text is laid out in. While userFormat is set, it came
  // from EM_SETRECT and resizing leaves it alone.
  RECT format{};
  bool userFormat = false;
  int leftMargin = 1, rightMargin = 1;
  Layout layout;
  // How many pixels of the document are scrolled off to the left and the top.
  int xOff = 0, yOff = 0;
  // The x in document coordinates that vertical caret moves aim for, or -1 when the next such move
  // should take it from the caret.
  int wantX = -1;
  bool focused = false, caretOn = false, selecting = false, wordDrag = false;
  // The word first double-clicked; it stays selected whichever way the drag goes.
  LONG wordStart = 0, wordEnd = 0;
  bool hideSel = false;
  // The bytes received so far of a multi-byte character that WM_CHAR delivers one byte at a time.
  std::string pending;
  std::vector<UndoStep> undo, redo;
  size_t undoLimit = 100;
  // While false, the next undo step starts on its own and does not join the typing before it;
  // PushUndo then sets it again.
  bool groupTyping = true;
  bool modified = false;
  bool noWrap = false;
  int textMode = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
  bool autoUrl = false;
  bool autoWordSel = false;
  IUnknown* callback = nullptr;
  // -1 is no possible height, so the first resize request always differs from it and is sent.
  int lastRequestedHeight = -1;
  // The selection last reported; SelChanged compares with it so that an unchanged selection causes
  // no notification.
  LONG lastSelA = 0, lastSelB = 0;
  // Not a counted reference. The clients own the object; its last Release clears this pointer, and
  // WM_NCDESTROY detaches the object when clients still hold it.
  RichOle* ole = nullptr;
};

Rich* Get(HWND hwnd) { return StateOf<Rich>(hwnd); }
DWORD Style(const Rich* r) { return static_cast<DWORD>(GetWindowLong(r->hwnd, GWL_STYLE)); }
bool Multi(const Rich* r) { return Style(r) & ES_MULTILINE; }
bool ReadOnly(const Rich* r) { return Style(r) & ES_READONLY; }
LONG Len(const Rich* r) { return r->doc.Length(); }
LONG SelStart(const Rich* r) { return std::min(r->anchor, r->caret); }
LONG SelEnd(const Rich* r) { return std::max(r->anchor, r->caret); }
bool HasSel(const Rich* r) { return r->anchor != r->caret; }

// ---- The OLE interface -----------------------------------------------------------------------

class RichOle final : public IRichEditOle {
 public:
  explicit RichOle(HWND hwnd) : hwnd_(hwnd) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOle)) {
      *out = static_cast<IRichEditOle*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) {
      // The state is looked up again through the window, because the window may have gone since.
      // The comparison with r->ole makes sure that only the pointer to this very object is
      // cleared.
      if (hwnd_ && IsWindow(hwnd_))
        if (Rich* r = Get(hwnd_); r && r->ole == this) r->ole = nullptr;
      delete this;
    }
    return n;
  }
  STDMETHODIMP GetClientSite(LPOLECLIENTSITE* site) override {
    if (site) *site = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP_(LONG) GetObjectCount() override { return 0; }
  STDMETHODIMP_(LONG) GetLinkCount() override { return 0; }
  STDMETHODIMP GetObject(LONG, REOBJECT*, DWORD) override { return E_INVALIDARG; }
  STDMETHODIMP InsertObject(REOBJECT*) override { return E_NOTIMPL; }
  STDMETHODIMP ConvertObject(LONG, REFCLSID, LPCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
  STDMETHODIMP SetHostNames(LPCSTR, LPCSTR) override { return S_OK; }
  STDMETHODIMP SetLinkAvailable(LONG, BOOL) override { return E_INVALIDARG; }
  STDMETHODIMP SetDvaspect(LONG, DWORD) override { return E_INVALIDARG; }
  STDMETHODIMP HandsOffStorage(LONG) override { return E_INVALIDARG; }
  STDMETHODIMP SaveCompleted(LONG, LPSTORAGE) override { return E_INVALIDARG; }
  STDMETHODIMP InPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
  STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) override {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }
  // Called while the window is being destroyed. With a null handle a later Release no longer looks
  // for the control's state.
  void Detach() { hwnd_ = nullptr; }

 private:
  HWND hwnd_;
  // Starts at 1 for the client that EM_GETOLEINTERFACE creates the object for; later requests add
  // their own reference.
  ULONG refs_ = 1;
};

// ---- Notifications ---------------------------------------------------------------------------

void Command(Rich* r, WORD code) { NotifyParent(r->hwnd, code); }

WORD SelType(const Rich* r) {
  LONG n = SelEnd(r) - SelStart(r);
  if (n == 0) return SEL_EMPTY;
  return n > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
}

// The remembered selection is updated before the event mask is tested. A parent that switches
// ENM_SELCHANGE on later therefore hears only of changes from then on, not of an older one.
void SelChanged(Rich* r) {
  LONG a = SelStart(r), b = SelEnd(r);
  if (a == r->lastSelA && b == r->lastSelB) return;
  r->lastSelA = a;
  r->lastSelB = b;
  if (!(r->eventMask & ENM_SELCHANGE)) return;
  SELCHANGE sc{};
  sc.chrg.cpMin = a;
  sc.chrg.cpMax = b;
  sc.seltyp = SelType(r);
  NotifyParent(r->hwnd, &sc.nmhdr, EN_SELCHANGE);
}

// EN_MSGFILTER: true when the parent keeps the message from the control.
bool Filtered(Rich* r, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool key = msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
  bool mouse = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
  if (!(key && (r->eventMask & ENM_KEYEVENTS)) && !(mouse && (r->eventMask & ENM_MOUSEEVENTS))) return false;
  MSGFILTER mf{};
  mf.msg = msg;
  mf.wParam = wParam;
  mf.lParam = lParam;
  return NotifyParent(r->hwnd, &mf.nmhdr, EN_MSGFILTER) != 0;
}

// ---- Text helpers ---------------------------------------------------------------------------

// "\r\n", lone "\n" and lone "\r" into rich edit's '\r'.
std::u16string Normalize(std::u16string_view in, bool multi) {
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    if (c == u'\r' || c == u'\n') {
      if (!multi) break;  // one line only
      if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
      out.push_back(u'\r');
    } else if (c != 0) {
      out.push_back(c);
    }
  }
  return out;
}

// The reverse of Normalize for text that leaves the control. The result is longer than the source
// by one per paragraph end, so its indexes are no longer document positions.
std::u16string WithCrLf(std::u16string_view in) {
  std::u16string out;
  out.reserve(in.size() + 16);
  for (char16_t c : in) {
    out.push_back(c);
    if (c == u'\r') out.push_back(u'\n');
  }
  return out;
}

// Both ends are clamped, so out-of-range positions give a shorter text and a reversed range gives
// an empty one.
std::u16string Range(const Rich* r, LONG a, LONG b) {
  a = std::clamp<LONG>(a, 0, Len(r));
  b = std::clamp<LONG>(b, a, Len(r));
  return r->doc.text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

// Normalises a character range: -1 ends mean the end; the ends come in order.
void Clip(const Rich* r, LONG* a, LONG* b) {
  LONG n = Len(r);
  if (*a < 0) *a = n;
  if (*b < 0 || *b > n) *b = n;
  *a = std::min(*a, n);
  if (*a > *b) std::swap(*a, *b);
}

// A position on a character boundary (never between the halves of a surrogate pair).
LONG Snap(const Rich* r, LONG pos) {
  pos = std::clamp<LONG>(pos, 0, Len(r));
  if (pos > 0 && pos < Len(r) && IsLow(r->doc.text[static_cast<size_t>(pos)]) &&
      IsHigh(r->doc.text[static_cast<size_t>(pos - 1)]))
    --pos;
  return pos;
}

LONG NextChar(const Rich* r, LONG pos) {
  if (pos >= Len(r)) return Len(r);
  const std::u16string& t = r->doc.text;
  if (IsHigh(t[static_cast<size_t>(pos)]) && pos + 1 < Len(r) && IsLow(t[static_cast<size_t>(pos + 1)])) return pos + 2;
  return pos + 1;
}

// Going back one unit may land on the low half of a pair, and Snap then moves on to its high half,
// so a pair is passed in one step.
LONG PrevChar(const Rich* r, LONG pos) {
  if (pos <= 0) return 0;
  return Snap(r, pos - 1);
}

// Word classes: 0 blank, 1 paragraph end, 2 wide, 3 punctuation, 4 word character.
int ClassAt(const Rich* r, LONG pos) {
  char16_t c = r->doc.text[static_cast<size_t>(pos)];
  if (Blank(c)) return 0;
  if (c == u'\r') return 1;
  if (Wide(c)) return 2;
  if (c < 0x80 && !IsCharAlphaNumericW(c) && c != u'_') return 3;
  return 4;
}

// Skips the blanks to the left, then runs back to the start of the characters of one class. In "ab
// cd", position 4 leads to 0. A paragraph end is a stop of its own, so the caret does not jump
// over several paragraphs at once.
LONG WordLeft(const Rich* r, LONG pos) {
  LONG p = PrevChar(r, pos);
  if (p == pos) return pos;
  while (p > 0 && ClassAt(r, p) == 0) p = PrevChar(r, p);
  if (ClassAt(r, p) == 1) return p;
  int cls = ClassAt(r, p);
  while (p > 0) {
    LONG q = PrevChar(r, p);
    if (ClassAt(r, q) != cls) break;
    p = q;
  }
  return p;
}

// Passes the run of the current class and the blanks after it, so the caret lands on the start of
// the next word: in "ab  cd", 0 leads to 4. From a '\r' it passes just that one character.
LONG WordRight(const Rich* r, LONG pos) {
  LONG n = Len(r);
  if (pos >= n) return n;
  LONG p = pos;
  int cls = ClassAt(r, p);
  if (cls == 1) return NextChar(r, p);
  if (cls != 0)
    while (p < n && ClassAt(r, p) == cls) p = NextChar(r, p);
  while (p < n && ClassAt(r, p) == 0) p = NextChar(r, p);
  return p;
}

// Gives the word with the blanks that follow it: in "ab  cd", position 1 gives [0, 4), while
// position 2, on a blank, gives the blanks [2, 4). An empty text gives an empty range.
void WordAt(const Rich* r, LONG pos, LONG* start, LONG* end) {
  LONG n = Len(r);
  if (n == 0) {
    *start = *end = 0;
    return;
  }
  // At the end of a paragraph or of the text there is no word under pos, so the character before
  // it decides; a double-click to the right of a line thus picks the line's last word.
  if (pos >= n || (pos > 0 && ClassAt(r, pos) == 1)) pos = PrevChar(r, pos);
  int cls = ClassAt(r, pos);
  if (cls == 1) {
    *start = *end = pos;
    return;
  }
  LONG s = pos;
  while (s > 0 && ClassAt(r, PrevChar(r, s)) == cls) s = PrevChar(r, s);
  LONG t = pos;
  while (t < n && ClassAt(r, t) == cls) t = NextChar(r, t);
  if (cls != 0)
    while (t < n && ClassAt(r, t) == 0) t = NextChar(r, t);
  *start = s;
  *end = t;
}

// ---- Formats ----------------------------------------------------------------------------------

// The format new text takes at the caret.
Format InsertFormat(const Rich* r) {
  if (r->insertSet) return r->insertFmt;
  const Document& d = r->doc;
  LONG a = SelStart(r);
  if (HasSel(r)) return d.formats[d.fmt[static_cast<size_t>(a)]];
  if (a > 0 && d.text[static_cast<size_t>(a - 1)] != u'\r') return d.formats[d.fmt[static_cast<size_t>(a - 1)]];
  if (a < Len(r)) return d.formats[d.fmt[static_cast<size_t>(a)]];
  return d.formats[r->trailFmt < d.formats.size() ? r->trailFmt : 0];
}

uint16_t EmptyLineFormat(Rich* r) { return r->trailFmt < r->doc.formats.size() ? r->trailFmt : 0; }

// ---- Layout and geometry ---------------------------------------------------------------------

int FormatWidth(const Rich* r) { return std::max<int>(0, r->format.right - r->format.left); }
// At least 1, because it serves as the page size for scrolling even when the window has no height.
int FormatHeight(const Rich* r) { return std::max<int>(1, r->format.bottom - r->format.top); }
bool Wrapping(const Rich* r) { return Multi(r) && !r->noWrap; }

// Rebuilds the rectangle from the client area, the margins and the selection bar's strip. The
// right edge is held at or beyond the left one, so a very narrow window gives a zero width and not
// a negative one. Callers follow it with Relayout, since the wrap width may have changed.
void ResetFormatRect(Rich* r) {
  if (r->userFormat) return;
  RECT c;
  GetClientRect(r->hwnd, &c);
  int bar = (Style(r) & ES_SELECTIONBAR) ? 8 : 0;
  r->format = RECT{c.left + r->leftMargin + bar, c.top + (Multi(r) ? 1 : 0), c.right - r->rightMargin, c.bottom};
  if (r->format.right < r->format.left) r->format.right = r->format.left;
}

// Lays out the whole text from position 0, so the index into layout.widths equals the document
// position, which XOn, PosFromX and LinkAt rely on. It neither scrolls nor repaints; that is left
// to the caller.
void Relayout(Rich* r) {
  if (r->screen.fonts.size() > r->doc.formats.size() + 64) r->screen.Reset();
  // A width of 0 means "no wrapping" to LayoutText, so a wrapping control passes at least 1 even
  // when its rectangle is empty.
  LayoutText(r->doc, r->screen, 0, Len(r), Wrapping(r) ? std::max(1, FormatWidth(r)) : 0, EmptyLineFormat(r),
             &r->layout);
  if (r->layout.lines.empty()) {
    Line line;
    FontInfo& fi = r->screen.Font(r->doc, EmptyLineFormat(r));
    line.height = fi.height;
    line.ascent = fi.ascent;
    r->layout.lines.push_back(line);
    r->layout.height = line.height;
  }
}

int LineOf(const Rich* r, LONG pos) {
  const auto& lines = r->layout.lines;
  auto it = std::upper_bound(lines.begin(), lines.end(), pos, [](LONG p, const Line& l) { return p < l.start; });
  int i = static_cast<int>(it - lines.begin()) - 1;
  return std::clamp(i, 0, static_cast<int>(lines.size()) - 1);
}

// Differs from LineOf only at a wrap position when caretAtLineEnd is set. The flag is checked
// against the actual layout, so a leftover flag has no effect after the lines have moved.
int CaretLine(const Rich* r) {
  int line = LineOf(r, r->caret);
  if (r->caretAtLineEnd && line > 0) {
    const Line& prev = r->layout.lines[static_cast<size_t>(line - 1)];
    if (prev.brk == 0 && prev.start + prev.len == r->caret) return line - 1;
  }
  return line;
}

// Document x of a position on a line.
int XOn(const Rich* r, int line, LONG pos) {
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  int x = l.x0;
  LONG end = std::min(pos, l.start + l.len);
  for (LONG k = l.start; k < end; ++k) x += r->layout.widths[static_cast<size_t>(k)];
  return x;
}

// The top-left corner of a position in client coordinates: document coordinates plus the format
// rectangle's corner, minus the scroll offset. PosFromX and LineAtY do the reverse.
POINT ClientPos(const Rich* r, int line, LONG pos) {
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  return POINT{r->format.left + XOn(r, line, pos) - r->xOff, r->format.top + l.y - r->yOff};
}

// Picks the character boundary nearest to x. With 10-pixel characters, 4 pixels into the line
// still gives the first character's position and 5 gives the next. It steps by whole characters,
// so the result never splits a surrogate pair.
LONG PosFromX(const Rich* r, int line, int x) {
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  int rel = x - r->format.left + r->xOff - l.x0;
  int cur = 0;
  for (LONG k = l.start; k < l.start + l.len;) {
    LONG next = NextChar(r, k);
    int w = 0;
    for (LONG j = k; j < next; ++j) w += r->layout.widths[static_cast<size_t>(j)];
    if (rel < cur + (w + 1) / 2) return k;
    cur += w;
    k = next;
  }
  return l.start + l.len;
}

int LineAtY(const Rich* r, int y) {
  int doc = y - r->format.top + r->yOff;
  const auto& lines = r->layout.lines;
  if (doc < 0) return 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (doc < lines[i].y + lines[i].height) return static_cast<int>(i);
  return static_cast<int>(lines.size()) - 1;
}

// Reports through atLineEnd when the point was at the end of a wrapped line. The position alone
// would put the caret at the start of the line below, away from the mouse.
LONG PosFromPoint(const Rich* r, POINT pt, bool* atLineEnd) {
  int line = LineAtY(r, pt.y);
  LONG pos = PosFromX(r, line, pt.x);
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  if (atLineEnd)
    *atLineEnd = l.brk == 0 && pos == l.start + l.len && line + 1 < static_cast<int>(r->layout.lines.size());
  return pos;
}

// The caret is one pixel wide and as tall as its line. Its x is held inside the right edge,
// because blanks that hang past the edge would otherwise carry it out of view.
RECT CaretRect(const Rich* r) {
  int line = CaretLine(r);
  POINT p = ClientPos(r, line, r->caret);
  int h = r->layout.lines[static_cast<size_t>(line)].height;
  int x = std::min(p.x, static_cast<int>(r->format.right) - 1);
  return RECT{x, p.y, x + 1, p.y + h};
}

void Invalidate(Rich* r) { InvalidateRect(r->hwnd, nullptr, FALSE); }

void UpdateScrollBars(Rich* r) {
  DWORD style = Style(r);
  if (!Multi(r)) return;
  UINT flags = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  if (style & WS_VSCROLL) {
    // The range of a scroll bar includes its maximum, hence height - 1: with a text of 500 pixels
    // and a page of 200, the bar stops at 499 - 200 + 1 = 300, the same limit that ClampScroll
    // uses. The width + 1 below likewise agrees with ClampScroll's width + 2.
    SCROLLINFO si{sizeof si, flags, 0, std::max(0, r->layout.height - 1), static_cast<UINT>(FormatHeight(r)), r->yOff,
                  0};
    SetScrollInfo(r->hwnd, SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    SCROLLINFO si{sizeof si, flags, 0, std::max(0, r->layout.width + 1), static_cast<UINT>(std::max(1, FormatWidth(r))),
                  r->xOff, 0};
    SetScrollInfo(r->hwnd, SB_HORZ, &si, TRUE);
  }
}

// When the text is smaller than the rectangle the upper limit is 0, so the offset goes back to the
// start.
void ClampScroll(Rich* r) {
  r->yOff = std::clamp(r->yOff, 0, std::max(0, r->layout.height - FormatHeight(r)));
  r->xOff = std::clamp(r->xOff, 0, std::max(0, r->layout.width + 2 - FormatWidth(r)));
}

// Scrolling on behalf of the user or the program: any x and y may be passed, since they are
// clamped first. Nothing is redrawn and no notification is sent when the clamped offset is the old
// one. The notifications go out last, when the state is complete.
void ScrollTo(Rich* r, int x, int y) {
  int ox = r->xOff, oy = r->yOff;
  r->xOff = x;
  r->yOff = y;
  ClampScroll(r);
  if (ox == r->xOff && oy == r->yOff) return;
  UpdateScrollBars(r);
  Invalidate(r);
  if (r->eventMask & ENM_SCROLL) {
    if (oy != r->yOff) Command(r, EN_VSCROLL);
    if (ox != r->xOff) Command(r, EN_HSCROLL);
  }
}

// Moves the view by as little as needed to show the caret's line. It writes the offsets directly
// and so sends no EN_VSCROLL or EN_HSCROLL, unlike ScrollTo. The layout must be up to date when it
// is called.
void ScrollToCaret(Rich* r) {
  int line = CaretLine(r);
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  int y = r->yOff, x = r->xOff;
  if (Multi(r)) {
    if (l.y < y) y = l.y;
    else if (l.y + l.height > y + FormatHeight(r)) y = l.y + l.height - FormatHeight(r);
  }
  int cx = XOn(r, line, r->caret);
  int w = FormatWidth(r);
  if (!Wrapping(r) && w > 0) {
    // Sideways the view jumps by a third of its width, so that typing at the edge does not scroll
    // at each character. With a width of 300 and a caret at 310, x goes from 0 to 310 - 300 + 100
    // = 110, which leaves the caret 200 pixels from the left.
    int step = std::max(1, w / 3);
    if (cx - x >= w) x = cx - w + step;
    else if (cx - x < 0) x = std::max(0, cx - step);
  } else {
    x = 0;
  }
  int ox = r->xOff, oy = r->yOff;
  r->xOff = std::max(0, x);
  r->yOff = std::max(0, y);
  if (r->yOff > std::max(0, r->layout.height - FormatHeight(r)) && r->yOff > l.y) ClampScroll(r);
  if (ox != r->xOff || oy != r->yOff) {
    UpdateScrollBars(r);
    Invalidate(r);
  }
}

void CALLBACK BlinkProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Rich* r = Get(hwnd);
  if (!r || !r->focused) return;
  r->caretOn = !r->caretOn;
  // Only the small area of the caret is repainted, widened by a pixel on each side.
  RECT c = CaretRect(r);
  InflateRect(&c, 1, 0);
  InvalidateRect(hwnd, &c, FALSE);
}

// Setting a timer with the same id starts it anew, so the caret stays visible for a full interval
// after each key or move and does not blink out while the user types.
void ResetCaret(Rich* r) {
  if (!r->focused) return;
  r->caretOn = true;
  SetTimer(r->hwnd, kBlinkTimer, kBlinkMs, BlinkProc);
}

// The common ending of a change of caret or selection. Callers set anchor and caret first and make
// sure the layout matches the text. The parent is notified last, after the control's own state is
// settled.
void SelectionMoved(Rich* r) {
  r->insertSet = false;
  ScrollToCaret(r);
  ResetCaret(r);
  Invalidate(r);
  SelChanged(r);
}

// Tells the parent the height the text needs, so that it can resize the control to fit. Without
// `always`, a height already reported is not sent again; this also ends the cycle in which the
// resize itself causes a new layout.
void RequestResize(Rich* r, bool always) {
  if (!(r->eventMask & ENM_REQUESTRESIZE)) return;
  int h = r->layout.height;
  if (!always && h == r->lastRequestedHeight) return;
  r->lastRequestedHeight = h;
  REQRESIZE rr{};
  rr.rc = r->format;
  rr.rc.bottom = rr.rc.top + h;
  NotifyParent(r->hwnd, &rr.nmhdr, EN_REQUESTRESIZE);
}

// ---- Painting -------------------------------------------------------------------------------

COLORREF TextColor(const Format& f, bool enabled) {
  if (!enabled) return GetSysColor(COLOR_GRAYTEXT);
  if ((f.effects & CFE_LINK) && (f.effects & CFE_AUTOCOLOR)) return RGB(0, 0, 255);
  return (f.effects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : f.color;
}

// Draws the lines of a layout with their top-left at (ox, oy), within clip; selected
// characters [selA, selB) in the highlight colours.
void DrawLines(const Document& doc, Metrics& m, const Layout& lay, HDC dc, int ox, int oy, const RECT& clip,
               LONG selA, LONG selB, bool enabled) {
  std::vector<INT> dx;
  for (const Line& l : lay.lines) {
    int top = oy + l.y;
    // The lines are sorted by y, so the first one below the clip ends the loop; those above it are
    // skipped one by one.
    if (top >= clip.bottom) break;
    if (top + l.height <= clip.top) continue;
    int baseline = top + l.ascent;
    int x = ox + l.x0;
    LONG k = l.start, end = l.start + l.len;
    while (k < end) {
      uint16_t fi = doc.fmt[static_cast<size_t>(k)];
      bool sel = k >= selA && k < selB;
      bool tab = doc.text[static_cast<size_t>(k)] == u'\t';
      LONG j = k + 1;
      while (j < end && doc.fmt[static_cast<size_t>(j)] == fi && (j >= selA && j < selB) == sel &&
             (doc.text[static_cast<size_t>(j)] == u'\t') == tab)
        ++j;
      int w = 0;
      dx.clear();
      for (LONG q = k; q < j; ++q) {
        // The widths measured by LayoutText are handed to ExtTextOutW as character advances. The
        // glyphs thus land where the caret and the mouse code expect them, and printed text keeps
        // its line widths even when drawn on another device.
        int cw = lay.widths[static_cast<size_t>(q - lay.first)];
        dx.push_back(cw);
        w += cw;
      }
      const Format& f = doc.formats[fi];
      RECT cell{x, top, x + w, top + l.height};
      if (sel) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
      else if (!(f.effects & CFE_AUTOBACKCOLOR)) {
        HBRUSH b = CreateSolidBrush(f.back);
        FillRect(dc, &cell, b);
        DeleteObject(b);
      }
      // A tab has no glyph: its cell gets just the background or highlight painted above.
      if (!tab) {
        FontInfo& font = m.Font(doc, fi);
        HGDIOBJ old = SelectObject(dc, font.font);
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColor(f, enabled));
        // ExtTextOutW places the top of the font's cell, so the font's own ascent is subtracted
        // from the baseline. Two fonts with ascents 13 and 10 on one line start 3 pixels apart and
        // share the baseline.
        int up = MulDiv(f.offset, m.dpi, 1440);
        if (f.effects & CFE_SUPERSCRIPT) up += font.ascent / 2;
        if (f.effects & CFE_SUBSCRIPT) up -= font.ascent / 3;
        ExtTextOutW(dc, x, baseline - font.ascent - up, 0, nullptr,
                    reinterpret_cast<LPCWSTR>(doc.text.data() + k), static_cast<UINT>(j - k), dx.data());
        SelectObject(dc, old);
      }
      x += w;
      k = j;
    }
  }
}

// Draws into a memory bitmap and copies it over in one step, which avoids flicker. If the DC or
// the bitmap can't be created, dc stays the target and the same code draws directly.
void Paint(Rich* r, HDC target) {
  RECT client;
  GetClientRect(r->hwnd, &client);
  int w = client.right - client.left, h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(target);
  HBITMAP bmp = CreateCompatibleBitmap(target, w, h);
  HDC dc = target;
  HGDIOBJ oldBmp = nullptr;
  if (mem && bmp) {
    oldBmp = SelectObject(mem, bmp);
    dc = mem;
  }
  bool enabled = IsWindowEnabled(r->hwnd);
  HBRUSH bg = r->bkSys ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(r->bk);
  FillRect(dc, &client, bg);
  // Only the brush created here is deleted; the system colour brush belongs to the system.
  if (!r->bkSys) DeleteObject(bg);
  // Text is clipped to the format rectangle from left to right, and the state is restored before
  // the caret is drawn, because the caret's area reaches one pixel further on each side.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r->format.left, client.top, r->format.right, client.bottom);
  SetBkMode(dc, TRANSPARENT);
  bool showSel = !r->hideSel && (r->focused || (Style(r) & ES_NOHIDESEL));
  // A hidden selection is drawn as the empty range [0, 0); the selection itself stays as it is.
  LONG a = showSel ? SelStart(r) : 0, b = showSel ? SelEnd(r) : 0;
  DrawLines(r->doc, r->screen, r->layout, dc, r->format.left - r->xOff, r->format.top - r->yOff, client, a, b,
            enabled);
  RestoreDC(dc, saved);
  if (r->focused && r->caretOn && !HasSel(r)) {
    RECT c = CaretRect(r);
    RECT vis;
    RECT area{r->format.left - 1, client.top, r->format.right + 1, client.bottom};
    // Inverts the pixels, so the caret shows on any background colour. The intersection keeps it
    // from being drawn outside the text area when it is scrolled out of view.
    if (IntersectRect(&vis, &c, &area)) PatBlt(dc, vis.left, vis.top, vis.right - vis.left, vis.bottom - vis.top, DSTINVERT);
  }
  if (dc == mem) {
    BitBlt(target, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    // The bitmap has to be taken out of the DC before it can be deleted.
    SelectObject(mem, oldBmp);
  }
  if (bmp) DeleteObject(bmp);
  if (mem) DeleteDC(mem);
}

// ---- Changing the text -------------------------------------------------------------------------

void PushUndo(Rich* r, UndoStep step) {
  r->redo.clear();
  if (r->undoLimit == 0) return;
  if (step.typing && r->groupTyping && !r->undo.empty()) {
    UndoStep& last = r->undo.back();
    // Typed text joins the previous step when both only insert and the new text starts where the
    // last ended: "ab" at 5 followed by "c" at 7 becomes "abc" at 5. Backspaces carry the typing
    // mark too but have removed text, so each remains a step of its own.
    if (last.typing && last.removed.empty() && step.removed.empty() &&
        last.pos + static_cast<LONG>(last.inserted.size()) == step.pos) {
      last.inserted += step.inserted;
      last.insertedFmt.insert(last.insertedFmt.end(), step.insertedFmt.begin(), step.insertedFmt.end());
      return;
    }
  }
  r->undo.push_back(std::move(step));
  // Past the limit the oldest step goes.
  if (r->undo.size() > r->undoLimit) r->undo.erase(r->undo.begin());
  // One step has now begun on its own, so typing after it may be joined again.
  r->groupTyping = true;
}

// Protected text in [a, b): the parent may refuse the change (EN_PROTECTED).
bool Refused(Rich* r, LONG a, LONG b, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool hit = false;
  // For an empty range the characters on both sides matter: [from, a) is the one before. At the
  // very start or end of the text one neighbour is missing, and the insertion is allowed.
  LONG from = std::max<LONG>(0, a == b ? a - 1 : a);
  LONG to = std::min(Len(r), a == b ? a + 1 : b);
  if (a == b) {
    // Typing between two protected characters is protected.
    hit = from < a && a < Len(r) && (r->doc.formats[r->doc.fmt[static_cast<size_t>(from)]].effects & CFE_PROTECTED) &&
          (r->doc.formats[r->doc.fmt[static_cast<size_t>(a)]].effects & CFE_PROTECTED);
  } else {
    for (LONG k = from; k < to && !hit; ++k) hit = r->doc.formats[r->doc.fmt[static_cast<size_t>(k)]].effects & CFE_PROTECTED;
  }
  if (!hit) return false;
  if (!(r->eventMask & ENM_PROTECTED)) return false;
  ENPROTECTED ep{};
  ep.msg = msg;
  ep.wParam = wParam;
  ep.lParam = lParam;
  ep.chrg.cpMin = a;
  ep.chrg.cpMax = b;
  return NotifyParent(r->hwnd, &ep.nmhdr, EN_PROTECTED) != 0;
}

// How ReplaceRange treats a change. The defaults suit a user's edit such as a paste; loading the
// whole text switches off undo and the limit.
struct EditOptions {
  bool undoable = true;
  bool typing = false;
  bool limited = true;  // the text limit applies
  bool notify = true;
};

// Replaces [a, b) with s (formats per character, or one for all). Returns false when the
// text limit left no room.
bool ReplaceRange(Rich* r, LONG a, LONG b, std::u16string s, std::vector<uint16_t> fmts, const EditOptions& o) {
  a = Snap(r, a);
  b = Snap(r, b);
  if (!Multi(r)) {
    size_t cr = s.find(u'\r');
    if (cr != std::string::npos) {
      s.resize(cr);
      // A list of one format stands for the whole text and must not be shortened; a longer list
      // holds one entry per character and has to follow the text's length.
      if (fmts.size() > 1) fmts.resize(cr);
    }
  }
  bool truncated = false;
  if (o.limited) {
    // The range being replaced makes room for itself: with a limit of 10, a length of 9 and 2
    // characters selected, room is 10 - 7 = 3, so 5 new characters are cut to 3 and EN_MAXTEXT is
    // sent.
    LONG room = r->limit - (Len(r) - (b - a));
    if (room < static_cast<LONG>(s.size())) {
      LONG keep = std::max<LONG>(0, room);
      // Does not leave the first half of a surrogate pair at the cut.
      if (keep > 0 && IsHigh(s[static_cast<size_t>(keep - 1)])) --keep;
      s.resize(static_cast<size_t>(keep));
      if (fmts.size() > 1) fmts.resize(static_cast<size_t>(keep));
      truncated = true;
    }
  }
  if (truncated) Command(r, EN_MAXTEXT);
  if (s.empty() && a == b) return !truncated;
  // A list that fits neither form is reduced to its first format, or to format 0, so that the
  // lookups per character below stay in range.
  if (fmts.size() != 1 && fmts.size() != s.size()) fmts.assign(1, fmts.empty() ? 0 : fmts[0]);
  if (o.undoable) {
    // The old text, its formats and the selection are copied here because the Replace below
    // overwrites them.
    UndoStep step;
    step.pos = a;
    step.removed = Range(r, a, b);
    step.removedFmt.assign(r->doc.fmt.begin() + a, r->doc.fmt.begin() + b);
    step.inserted = s;
    step.insertedFmt = fmts.size() == 1 ? std::vector<uint16_t>(s.size(), fmts[0]) : fmts;
    step.selA = r->anchor;
    step.selB = r->caret;
    step.typing = o.typing;
    PushUndo(r, std::move(step));
  }
  r->doc.Replace(a, b - a, s, fmts);
  r->anchor = r->caret = a + static_cast<LONG>(s.size());
  r->caretAtLineEnd = false;
  r->insertSet = false;
  r->modified = true;
  // Scrolling, scroll bars and the caret rectangle all read the layout, so it is rebuilt before
  // any of them and also before EN_UPDATE, whose handler may ask for the line count or the height.
  Relayout(r);
  if (o.notify && (r->eventMask & ENM_UPDATE)) Command(r, EN_UPDATE);
  ScrollToCaret(r);
  UpdateScrollBars(r);
  Invalidate(r);
  ResetCaret(r);
  if (o.notify && (r->eventMask & ENM_CHANGE)) Command(r, EN_CHANGE);
  SelChanged(r);
  RequestResize(r, false);
  return !truncated;
}

// The format is taken before the text changes, since InsertFormat looks at the selection and at
// the format set for the next text, and ReplaceRange clears both. In plain text mode all text has
// format 0.
void ReplaceSelection(Rich* r, const std::u16string& s, const EditOptions& o) {
  uint16_t f = r->doc.Intern(InsertFormat(r));
  if (r->textMode & TM_PLAINTEXT) f = 0;
  ReplaceRange(r, SelStart(r), SelEnd(r), s, {f}, o);
}

// The whole text replaced, undo forgotten.
void SetAll(Rich* r, const std::u16string& s, const std::vector<uint16_t>& fmts, bool notify) {
  r->undo.clear();
  r->redo.clear();
  EditOptions o;
  o.undoable = false;
  o.limited = false;
  o.notify = notify;
  r->anchor = 0;
  r->caret = Len(r);
  ReplaceRange(r, 0, Len(r), s, fmts, o);
  r->anchor = r->caret = 0;
  r->modified = false;
  r->xOff = r->yOff = 0;
  ScrollToCaret(r);
  UpdateScrollBars(r);
  SelChanged(r);
}

// Takes the last step from one stack, applies it and puts it on the other. It does not go through
// PushUndo, which would clear the redo stack.
void Undo(Rich* r, bool redo) {
  auto& from = redo ? r->redo : r->undo;
  auto& to = redo ? r->undo : r->redo;
  if (from.empty()) return;
  UndoStep step = std::move(from.back());
  from.pop_back();
  const std::u16string& put = redo ? step.inserted : step.removed;
  const std::vector<uint16_t>& putFmt = redo ? step.insertedFmt : step.removedFmt;
  // The number of characters of this step that now stand in the text. For a step at 3 that
  // replaced "ab" with "xyz", undo takes 3 characters and puts "ab" back, selecting [3, 5); redo
  // takes 2 and puts "xyz".
  LONG take = static_cast<LONG>((redo ? step.removed : step.inserted).size());
  r->doc.Replace(step.pos, take, put, putFmt.empty() ? std::vector<uint16_t>{0} : putFmt);
  // The restored text comes back selected.
  r->anchor = step.pos;
  r->caret = step.pos + static_cast<LONG>(put.size());
  r->modified = true;
  Relayout(r);
  if (r->eventMask & ENM_UPDATE) Command(r, EN_UPDATE);
  // `put` and `putFmt` refer to the inside of step, so it may be moved only after their last use.
  to.push_back(std::move(step));
  // Text typed after an undo starts a new step and is not joined to an older one.
  r->groupTyping = false;
  UpdateScrollBars(r);
  SelectionMoved(r);
  if (r->eventMask & ENM_CHANGE) Command(r, EN_CHANGE);
}

// ---- Clipboard --------------------------------------------------------------------------------

UINT RtfFormat() {
  static UINT f = RegisterClipboardFormat("Rich Text Format");
  return f;
}

// Copies data into a movable global block, the kind that SetClipboardData requires. The caller
// owns the block until the clipboard has accepted it.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  if (void* p = GlobalLock(h)) {
    std::memcpy(p, data, size);
    GlobalUnlock(h);
  }
  return h;
}

// Offers the selection as UTF-16, as text in the system code page and, outside plain text mode, as
// RTF, so that each receiver can take the richest form it knows. An empty selection leaves the
// clipboard's contents alone.
void Copy(Rich* r) {
  if (!HasSel(r)) return;
  std::u16string text = WithCrLf(Range(r, SelStart(r), SelEnd(r)));
  if (!OpenClipboard(r->hwnd)) return;
  EmptyClipboard();
  // The size includes the terminating zero. After a successful SetClipboardData the system owns
  // the block; it is freed here only when the call fails.
  if (HGLOBAL h = Block(text.c_str(), (text.size() + 1) * sizeof(char16_t)))
    if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);
  std::string acp = Utf16ToAcp(text);
  if (HGLOBAL h = Block(acp.c_str(), acp.size() + 1))
    if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  if (!(r->textMode & TM_PLAINTEXT)) {
    std::string rtf = WriteRtf(r->doc, SelStart(r), SelEnd(r));
    if (HGLOBAL h = Block(rtf.c_str(), rtf.size() + 1))
      if (!SetClipboardData(RtfFormat(), h)) GlobalFree(h);
  }
  CloseClipboard();
}

bool CanPaste(UINT format) {
  if (format) return IsClipboardFormatAvailable(format);
  return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT) ||
         IsClipboardFormatAvailable(RtfFormat());
}

// Tries RTF first, then UTF-16, then the system code page, and takes the first that gives data. A
// nonzero `format` restricts it to that one. The contents are copied out and the clipboard is
// closed before the parent is asked, so its handler can open the clipboard itself.
void Paste(Rich* r, UINT format) {
  if (ReadOnly(r) || !OpenClipboard(r->hwnd)) return;
  bool rich = !(r->textMode & TM_PLAINTEXT);
  std::string rtf;
  std::u16string text;
  bool haveText = false;
  if (rich && (!format || format == RtfFormat()) && IsClipboardFormatAvailable(RtfFormat())) {
    if (HANDLE h = GetClipboardData(RtfFormat())) {
      const char* p = static_cast<const char*>(GlobalLock(h));
      // The block may lack a terminating zero, so its size bounds the search; the same goes for
      // the two text formats below. The handle belongs to the clipboard and is unlocked, not
      // freed.
      if (p) rtf.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  if (rtf.empty() && (!format || format == CF_UNICODETEXT) && IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
      const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
      size_t max = GlobalSize(h) / sizeof(char16_t);
      if (p) {
        size_t n = 0;
        while (n < max && p[n]) ++n;
        text.assign(p, n);
        haveText = true;
      }
      GlobalUnlock(h);
    }
  }
  if (rtf.empty() && !haveText && (!format || format == CF_TEXT)) {
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      const char* p = static_cast<const char*>(GlobalLock(h));
      if (p) {
        text = AcpToUtf16(std::string_view(p, strnlen(p, GlobalSize(h))));
        haveText = true;
      }
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  if (Refused(r, SelStart(r), SelEnd(r), WM_PASTE, 0, 0)) return;
  RtfText parsed;
  if (!rtf.empty() && ReadRtf(rtf, InsertFormat(r), &parsed)) {
    std::vector<uint16_t> fmts;
    fmts.reserve(parsed.formats.size());
    // The parsed text brings one format per character; each is turned into an index of this
    // document's format table before the text goes in.
    for (const Format& f : parsed.formats) fmts.push_back(r->doc.Intern(f));
    ReplaceRange(r, SelStart(r), SelEnd(r), parsed.text, fmts, EditOptions{});
    return;
  }
  if (haveText) ReplaceSelection(r, Normalize(text, Multi(r)), EditOptions{});
}

// ---- Keyboard ---------------------------------------------------------------------------------

void MoveTo(Rich* r, LONG pos, bool extend, bool atLineEnd = false) {
  r->caret = Snap(r, pos);
  r->caretAtLineEnd = atLineEnd;
  if (!extend) r->anchor = r->caret;
  SelectionMoved(r);
}

// With a selection the range is the selection and the direction has no effect; without one it
// reaches to the next or previous character or word. At the edge of the text the range stays empty
// and nothing happens.
void Delete(Rich* r, bool forward, bool word) {
  if (ReadOnly(r)) return;
  LONG a = SelStart(r), b = SelEnd(r);
  if (a == b) {
    if (forward) b = word ? WordRight(r, a) : NextChar(r, a);
    else a = word ? WordLeft(r, a) : PrevChar(r, a);
  }
  if (a == b) return;
  if (Refused(r, a, b, WM_KEYDOWN, forward ? VK_DELETE : VK_BACK, 0)) return;
  EditOptions o;
  // Anchor and caret are still untouched here, so HasSel tells whether the range came from a
  // selection or from a backspace.
  o.typing = !forward && !HasSel(r);
  ReplaceRange(r, a, b, u"", {0}, o);
}

// Entry point for typed characters, tabs and paragraph ends. Typing over a selection isn't marked
// as typing, so an undo brings the replaced text back as a step separate from what is typed
// afterwards.
void TypeText(Rich* r, const std::u16string& s) {
  if (ReadOnly(r) || s.empty()) return;
  if (Refused(r, SelStart(r), SelEnd(r), WM_CHAR, s[0], 0)) return;
  EditOptions o;
  o.typing = !HasSel(r);
  ReplaceSelection(r, s, o);
}

// The first selected character decides the direction: if it is bold, the whole selection loses
// bold, otherwise all of it becomes bold, whatever the rest looked like. With no selection the
// change waits for the next typed text.
void ToggleEffect(Rich* r, DWORD bit) {
  Format f = InsertFormat(r);
  Format change;
  change.effects = (f.effects & bit) ? 0 : bit;
  if (HasSel(r)) {
    r->doc.Apply(SelStart(r), SelEnd(r), change, bit);
    Relayout(r);
    Invalidate(r);
  } else {
    r->insertFmt = Merge(f, change, bit);
    r->insertSet = true;
  }
}

// The height of the first visible line serves as the scroll step, since lines can differ in
// height.
int LineStep(const Rich* r) {
  const Line& l = r->layout.lines[static_cast<size_t>(LineAtY(r, r->format.top))];
  return std::max(1, l.height);
}

void KeyDown(Rich* r, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  // The caret's line is taken once, with caretAtLineEnd considered, so that Home, End, Up and Down
  // at a wrap position start from the line on which the caret is seen.
  int line = CaretLine(r);
  int lines = static_cast<int>(r->layout.lines.size());
  auto vertical = [&](int target) {
    // The column is kept over several moves: with wantX = 120, a line only 40 pixels wide puts the
    // caret at its end, and the next long line puts it at 120 again. The keys that move sideways
    // or delete reset it to -1.
    if (r->wantX < 0) r->wantX = XOn(r, line, r->caret);
    target = std::clamp(target, 0, lines - 1);
    const Line& l = r->layout.lines[static_cast<size_t>(target)];
    // PosFromX takes a client coordinate, so the document x is converted first.
    LONG pos = PosFromX(r, target, r->format.left + r->wantX - r->xOff);
    bool atEnd = l.brk == 0 && pos == l.start + l.len && target + 1 < lines;
    int keepX = r->wantX;
    MoveTo(r, pos, shift, atEnd);
    r->wantX = keepX;
  };
  switch (vk) {
    case VK_LEFT:
      r->wantX = -1;
      if (HasSel(r) && !shift) MoveTo(r, SelStart(r), false);
      else MoveTo(r, ctrl ? WordLeft(r, r->caret) : PrevChar(r, r->caret), shift);
      return;
    case VK_RIGHT:
      r->wantX = -1;
      if (HasSel(r) && !shift) MoveTo(r, SelEnd(r), false);
      else MoveTo(r, ctrl ? WordRight(r, r->caret) : NextChar(r, r->caret), shift);
      return;
    case VK_UP:
      if (Multi(r)) vertical(line - 1);
      return;
    case VK_DOWN:
      if (Multi(r)) vertical(line + 1);
      return;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(r)) return;
      const Line& l = r->layout.lines[static_cast<size_t>(line)];
      // The goal is one page away from the top of the caret's line, and the last line that starts
      // at or above it is taken. Scrolling by the same page first keeps the caret at about the
      // same height in the window.
      int y = l.y + (vk == VK_NEXT ? FormatHeight(r) : -FormatHeight(r));
      int target = line;
      for (int i = 0; i < lines; ++i)
        if (r->layout.lines[static_cast<size_t>(i)].y <= y) target = i;
      // With y above the text the loop finds no line and target would stay where it is; the first
      // line is meant.
      if (vk == VK_PRIOR && y < 0) target = 0;
      ScrollTo(r, r->xOff, r->yOff + (vk == VK_NEXT ? FormatHeight(r) : -FormatHeight(r)));
      vertical(target);
      return;
    }
    case VK_HOME: {
      r->wantX = -1;
      if (ctrl) MoveTo(r, 0, shift);
      else MoveTo(r, r->layout.lines[static_cast<size_t>(line)].start, shift);
      return;
    }
    case VK_END: {
      r->wantX = -1;
      if (ctrl) {
        MoveTo(r, Len(r), shift);
      } else {
        const Line& l = r->layout.lines[static_cast<size_t>(line)];
        // At the end of a wrapped line the flag keeps the caret there; the same position without
        // it would appear at the start of the next line.
        MoveTo(r, l.start + l.len, shift, l.brk == 0 && line + 1 < lines);
      }
      return;
    }
    case VK_DELETE:
      r->wantX = -1;
      // Cut, copy and paste are sent as messages to the window, so the keys take the same path as
      // a program's WM_CUT, WM_COPY or WM_PASTE.
      if (shift && !ctrl) SendMessage(r->hwnd, WM_CUT, 0, 0);
      else Delete(r, true, ctrl);
      return;
    // Backspace and Return are handled here as keys. Their WM_CHAR codes have no case in
    // CharTyped, so the characters that follow the key presses do not act a second time.
    case VK_BACK:
      r->wantX = -1;
      Delete(r, false, ctrl);
      return;
    case VK_INSERT:
      if (ctrl) SendMessage(r->hwnd, WM_COPY, 0, 0);
      else if (shift) SendMessage(r->hwnd, WM_PASTE, 0, 0);
      return;
    case VK_RETURN:
      if (Multi(r) && !ReadOnly(r)) TypeText(r, u"\r");
      return;
  }
}

// Control characters of WM_CHAR: the editing and formatting shortcuts.
void CharTyped(Rich* r, UINT c) {
  bool editable = !ReadOnly(r);
  auto align = [&](uint8_t a) {
    if (!editable || !Multi(r)) return;
    r->doc.SetAlign(SelStart(r), SelEnd(r), a);
    Relayout(r);
    Invalidate(r);
  };
  switch (c) {
    case 0x01:  // Ctrl+A
      r->anchor = 0;
      r->caret = Len(r);
      SelectionMoved(r);
      return;
    case 0x03: SendMessage(r->hwnd, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(r->hwnd, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(r->hwnd, WM_CUT, 0, 0); return;
    case 0x1A: Undo(r, false); return;  // Ctrl+Z
    case 0x19: Undo(r, true); return;   // Ctrl+Y
    case 0x02: if (editable) ToggleEffect(r, CFE_BOLD); return;
    case 0x15: if (editable) ToggleEffect(r, CFE_UNDERLINE); return;
    case 0x05: align(PFA_CENTER); return;  // Ctrl+E
    case 0x0C: align(PFA_LEFT); return;    // Ctrl+L
    case 0x12: align(PFA_RIGHT); return;   // Ctrl+R
    case 0x0A: align(PFA_JUSTIFY); return; // Ctrl+J
    case 0x09:
      // Tab (Ctrl+Tab in a dialog) types a tab; Ctrl+I is italic.
      if (GetKeyState(VK_TAB) >= 0 && GetKeyState(VK_CONTROL) < 0) {
        if (editable) ToggleEffect(r, CFE_ITALIC);
      } else if (Multi(r)) {
        TypeText(r, u"\t");
      }
      return;
  }
}

// How many more bytes the character in s needs at least; 0 means complete. As in GB18030, a second
// byte that is a digit, 0x30 to 0x39, makes a four-byte character: with 2 bytes present the answer
// is 2, with 3 it is 1. Any other second byte completes a two-byte one.
int StillExpected(const std::string& s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty() || b(0) < 0x81 || b(0) == 0xFF) return 0;
  if (s.size() == 1) return 1;
  if (b(1) >= 0x30 && b(1) <= 0x39) return static_cast<int>(4 - std::min<size_t>(s.size(), 4));
  return 0;
}

// Whether c can follow the bytes collected so far. The byte ranges alternate in a four-byte
// character: lead, digit, lead-like, digit; the second position also accepts the trail bytes of
// two-byte characters.
bool ValidContinuation(const std::string& s, unsigned char c) {
  size_t n = s.size();
  if (n == 1) return (c >= 0x30 && c <= 0x39) || (c >= 0x40 && c <= 0xFE && c != 0x7F);
  if (n == 2) return c >= 0x81 && c <= 0xFE;
  if (n == 3) return c >= 0x30 && c <= 0x39;
  return false;
}

// WM_CHAR bytes in the system code page: a lead byte waits for the rest of its character.
void CharByte(Rich* r, unsigned char c) {
  if (!r->pending.empty()) {
    if (ValidContinuation(r->pending, c)) {
      r->pending += static_cast<char>(c);
      if (StillExpected(r->pending) == 0) {
        std::string ch;
        // The buffer is emptied before the text is typed, because typing notifies the parent, and
        // a message it sends back may bring further characters.
        ch.swap(r->pending);
        TypeText(r, AcpToUtf16(ch));
      }
      return;
    }
    // The byte does not fit, so the incomplete character is dropped and the byte is treated as the
    // start of something new.
    r->pending.clear();
  }
  if (c >= 0x81 && c <= 0xFE) {
    r->pending.assign(1, static_cast<char>(c));
    return;
  }
  if (c < 0x20 || c == 0x7F) {
    CharTyped(r, c);
    return;
  }
  TypeText(r, std::u16string(1, static_cast<char16_t>(c)));
}

// ---- Mouse ------------------------------------------------------------------------------------

void DragTo(Rich* r, POINT pt) {
  bool atEnd = false;
  LONG pos = PosFromPoint(r, pt, &atEnd);
  if (r->wordDrag) {
    LONG s, e;
    WordAt(r, pos, &s, &e);
    if (pos < r->wordStart) {
      r->anchor = r->wordEnd;
      r->caret = s;
    } else {
      r->anchor = r->wordStart;
      r->caret = std::max(e, r->wordEnd);
    }
  } else {
    r->caret = pos;
    r->caretAtLineEnd = atEnd;
  }
  SelectionMoved(r);
}

// A mouse held still outside the window sends no move messages, so this timer reads its position
// and goes on scrolling and extending. Inside the rectangle it does nothing and leaves the work to
// WM_MOUSEMOVE.
void CALLBACK DragProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Rich* r = Get(hwnd);
  if (!r || !r->selecting) {
    KillTimer(hwnd, kDragTimer);
    return;
  }
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd, &pt);
  const RECT& f = r->format;
  // Scrolls first and extends afterwards, so that DragTo finds the line that has just come into
  // view under the mouse.
  if (pt.y < f.top) ScrollTo(r, r->xOff, r->yOff - LineStep(r));
  else if (pt.y >= f.bottom) ScrollTo(r, r->xOff, r->yOff + LineStep(r));
  if (pt.x < f.left || pt.x >= f.right || pt.y < f.top || pt.y >= f.bottom) DragTo(r, pt);
}

// The link under a point: its range, or false.
bool LinkAt(const Rich* r, POINT pt, CHARRANGE* range) {
  int line = LineAtY(r, pt.y);
  const Line& l = r->layout.lines[static_cast<size_t>(line)];
  int doc = pt.y - r->format.top + r->yOff;
  // LineAtY gives the nearest line for points above or below the text; these must not count as
  // being over a link.
  if (doc < l.y || doc >= l.y + l.height) return false;
  LONG pos = PosFromX(r, line, pt.x);
  // The character whose cell holds the point.
  int x = r->format.left - r->xOff + l.x0;
  LONG hit = -1;
  // PosFromX rounds to the nearest boundary and may name the neighbour of the character under the
  // mouse, so the cells are tested directly. A point beside the text leaves hit at -1.
  for (LONG k = l.start; k < l.start + l.len; ++k) {
    int w = r->layout.widths[static_cast<size_t>(k)];
    if (pt.x >= x && pt.x < x + w) hit = k;
    x += w;
  }
  (void)pos;
  if (hit < 0) return false;
  auto isLink = [&](LONG k) { return (r->doc.formats[r->doc.fmt[static_cast<size_t>(k)]].effects & CFE_LINK) != 0; };
  if (!isLink(hit)) return false;
  // Extends in both directions over all neighbouring characters with the link effect, across lines
  // and other differences of format.
  LONG a = hit, b = hit + 1;
  while (a > 0 && isLink(a - 1)) --a;
  while (b < Len(r) && isLink(b)) ++b;
  range->cpMin = a;
  range->cpMax = b;
  return true;
}

// EN_LINK for a mouse message over a link: true when the parent handled it.
bool LinkNotify(Rich* r, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(r->eventMask & ENM_LINK)) return false;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  CHARRANGE range;
  if (!LinkAt(r, pt, &range)) return false;
  ENLINK el{};
  el.msg = msg;
  el.wParam = wParam;
  el.lParam = lParam;
  el.chrg = range;
  return NotifyParent(r->hwnd, &el.nmhdr, EN_LINK) != 0;
}

// ---- Streams ----------------------------------------------------------------------------------

bool ReadStream(EDITSTREAM* es, std::string* out) {
  if (!es || !es->pfnCallback) return false;
  es->dwError = 0;
  std::vector<BYTE> buf(4096);
  for (;;) {
    LONG got = 0;
    DWORD err = es->pfnCallback(es->dwCookie, buf.data(), static_cast<LONG>(buf.size()), &got);
    if (err) {
      es->dwError = err;
      return false;
    }
    if (got <= 0) break;
    // The count comes from the callback, so it is limited to the size of the buffer before it is
    // used to copy.
    got = std::min<LONG>(got, static_cast<LONG>(buf.size()));
    if (static_cast<LONG>(out->size()) + got > kMaxStream) {
      es->dwError = static_cast<DWORD>(-1);
      return false;
    }
    out->append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
  }
  return true;
}

// Hands the data over in blocks of up to 4096 bytes. The callback may take less than offered; the
// remainder is offered again. It stops when the callback reports an error or takes nothing.
void WriteStream(EDITSTREAM* es, const std::string& data) {
  if (!es || !es->pfnCallback) return;
  es->dwError = 0;
  size_t at = 0;
  std::vector<BYTE> buf(4096);
  while (at < data.size()) {
    LONG n = static_cast<LONG>(std::min(buf.size(), data.size() - at));
    std::memcpy(buf.data(), data.data() + at, static_cast<size_t>(n));
    LONG done = 0;
    DWORD err = es->pfnCallback(es->dwCookie, buf.data(), n, &done);
    if (err) {
      es->dwError = err;
      return;
    }
    if (done <= 0) return;
    at += static_cast<size_t>(std::min(done, n));
  }
}

// The first call measures and the second converts. A code page that can't be converted falls back
// to the system code page, so the text is not lost.
std::u16string FromCodePage(const std::string& bytes, UINT cp) {
  if (cp == CP_ACP || cp == kSystemCodePage) return AcpToUtf16(bytes);
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return AcpToUtf16(bytes);
  std::u16string w(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), reinterpret_cast<LPWSTR>(w.data()), n);
  return w;
}

// The counterpart of FromCodePage, with the same fallback. The result has no terminating zero
// beyond the one that std::string keeps itself.
std::string ToCodePage(const std::u16string& w, UINT cp) {
  if (cp == CP_ACP || cp == kSystemCodePage) return Utf16ToAcp(w);
  if (w.empty()) return {};
  int n = WideCharToMultiByte(cp, 0, reinterpret_cast<LPCWSTR>(w.data()), static_cast<int>(w.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return Utf16ToAcp(w);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, reinterpret_cast<LPCWSTR>(w.data()), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

// Text or RTF into the selection (or the whole text); the characters taken in.
LONG Insert(Rich* r, const std::string& data, bool rtf, bool unicode, UINT cp, bool selection, bool undoable) {
  RtfText parsed;
  std::vector<uint16_t> fmts;
  std::u16string text;
  // What the data leaves unformatted looks like its surroundings in a selection, and like the
  // default format when the whole text is replaced.
  Format base = selection ? InsertFormat(r) : r->doc.formats[0];
  if (rtf && ReadRtf(data, base, &parsed)) {
    if (r->textMode & TM_PLAINTEXT) {
      fmts = {0};
    } else {
      for (const Format& f : parsed.formats) fmts.push_back(r->doc.Intern(f));
    }
    text = parsed.text;
  } else if (rtf) {
    return 0;
  } else {
    if (unicode) {
      // The bytes are copied into a UTF-16 string, which gives them proper alignment; an odd last
      // byte is ignored. A leading byte order mark is not part of the text.
      std::u16string w(data.size() / 2, u'\0');
      std::memcpy(w.data(), data.data(), w.size() * 2);
      if (!w.empty() && w[0] == 0xFEFF) w.erase(0, 1);
      text = Normalize(w, Multi(r));
    } else {
      text = Normalize(FromCodePage(data, cp), Multi(r));
    }
    fmts = {r->doc.Intern(base)};
  }
  if (selection) {
    EditOptions o;
    o.undoable = undoable;
    LONG before = Len(r);
    ReplaceRange(r, SelStart(r), SelEnd(r), text, fmts, o);
    (void)before;
  } else {
    SetAll(r, text, fmts, true);
  }
  // ReplaceRange knows nothing of paragraph alignment, so it is applied afterwards. It is stored
  // at each paragraph's '\r'.
  if (rtf && !parsed.aligns.empty() && !(r->textMode & TM_PLAINTEXT)) {
    LONG at = selection ? r->caret - static_cast<LONG>(text.size()) : 0;
    for (size_t i = 0; i < parsed.text.size() && i < text.size(); ++i)
      if (text[i] == u'\r') r->doc.align[static_cast<size_t>(at) + i] = parsed.aligns[i];
    // The last paragraph has no '\r' and keeps its alignment in endAlign, which is therefore
    // replaced only when the new text reaches the end of the document.
    if (!selection || r->caret == Len(r)) r->doc.endAlign = parsed.lastAlign;
    // The layout made during the replacement still had the old alignment.
    Relayout(r);
    Invalidate(r);
  }
  return static_cast<LONG>(text.size());
}

// ---- Printing -----------------------------------------------------------------------------------

LRESULT FormatRange(Rich* r, BOOL render, const FORMATRANGE* fr) {
  if (!fr) {
    return 0;  // frees cached printing data: nothing is cached
  }
  if (!fr->hdc) return 0;
  // Lines are broken for the target device, even when hdc shows only a preview of it, so that
  // preview and print have the same pages.
  HDC target = fr->hdcTarget ? fr->hdcTarget : fr->hdc;
  int dpiX = GetDeviceCaps(target, LOGPIXELSX), dpiY = GetDeviceCaps(target, LOGPIXELSY);
  if (dpiX <= 0) dpiX = 96;
  if (dpiY <= 0) dpiY = 96;
  LONG a = fr->chrg.cpMin, b = fr->chrg.cpMax;
  Clip(r, &a, &b);
  if (a >= b) return a;
  // The rectangle comes in twips, 1440 to the inch: a width of 11520 twips is 8 inches, or 4800
  // pixels at 600 dpi.
  RECT area{MulDiv(fr->rc.left, dpiX, 1440), MulDiv(fr->rc.top, dpiY, 1440), MulDiv(fr->rc.right, dpiX, 1440),
            MulDiv(fr->rc.bottom, dpiY, 1440)};
  int width = std::max<int>(1, area.right - area.left), height = std::max<int>(1, area.bottom - area.top);
  Metrics m;
  m.dc = target;
  m.dpi = dpiY;
  Layout lay;
  LayoutText(r->doc, m, a, b, width, EmptyLineFormat(r), &lay, 0);
  // The lines that fit the page.
  size_t fit = 0;
  for (; fit < lay.lines.size(); ++fit)
    if (lay.lines[fit].y + lay.lines[fit].height > height) break;
  // Otherwise the returned position would equal the starting one, and a caller that loops over
  // pages would never finish. The clip rectangle cuts off what does not fit.
  if (fit == 0 && !lay.lines.empty()) fit = 1;  // a line taller than the page still prints
  // With lines of 20 pixels and a page of 50, two lines fit and the third line's start is
  // returned. When all fit, the result is the end of the range.
  LONG next = fit < lay.lines.size() ? lay.lines[fit].start : b;
  if (render) {
    Layout shown = lay;
    shown.lines.resize(fit);
    int saved = SaveDC(fr->hdc);
    SetBkMode(fr->hdc, TRANSPARENT);
    IntersectClipRect(fr->hdc, area.left, area.top, area.right, area.bottom);
    // Fonts belong to the device they are drawn on, so hdc gets its own set, with the target's
    // resolution, while the character widths come from the layout.
    Metrics out;
    out.dc = fr->hdc;
    out.dpi = dpiY;
    DrawLines(r->doc, out, shown, fr->hdc, area.left, area.top, area, 0, 0, true);
    RestoreDC(fr->hdc, saved);
  }
  return next;
}

// ---- Messages -------------------------------------------------------------------------------------

UINT DlgCode(const Rich* r, const MSG* msg) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  DWORD style = Style(r);
  if (!(style & ES_MULTILINE)) return code;
  if (!msg) return (style & ES_WANTRETURN) ? code | DLGC_WANTALLKEYS : code;
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    WPARAM k = msg->wParam;
    bool isReturn = msg->message == WM_KEYDOWN ? k == VK_RETURN : k == '\r';
    bool isTab = msg->message == WM_KEYDOWN ? k == VK_TAB : k == '\t';
    if (isReturn && ((style & ES_WANTRETURN) || ctrl)) code |= DLGC_WANTMESSAGE;
    if (isTab && ctrl) code |= DLGC_WANTMESSAGE;
  }
  return code;
}

// The control's default font (WM_SETFONT) as a format of the whole text.
void TakeFont(Rich* r, HFONT font) {
  LOGFONTA lf{};
  // A null or invalid handle falls back to the system's GUI font.
  if (!font || !GetObject(font, sizeof lf, &lf)) {
    font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObject(font, sizeof lf, &lf);
  }
  Format change;
  change.face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  change.pitch = lf.lfPitchAndFamily;
  change.charset = lf.lfCharSet == DEFAULT_CHARSET ? static_cast<BYTE>(GB2312_CHARSET) : lf.lfCharSet;
  // A negative lfHeight is the character height and only loses its sign; a positive one is the
  // cell height and must be measured; 0 stands for the default size.
  LONG px = lf.lfHeight;
  if (px > 0) {
    // A cell height: the character height is the cell without its internal leading.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm)) px = tm.tmHeight - tm.tmInternalLeading;
    SelectObject(dc, old);
    DeleteDC(dc);
  } else {
    px = -px;
  }
  // Formats store their height in twips: 16 pixels at 96 dpi are 240, which is 12 points. Without
  // a usable height it becomes 180, or 9 points.
  change.height = px > 0 ? MulDiv(px, 1440, r->screen.dpi) : 180;
  change.weight = static_cast<WORD>(lf.lfWeight ? lf.lfWeight : FW_NORMAL);
  change.effects = (lf.lfWeight >= FW_SEMIBOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0);
  DWORD mask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_WEIGHT;
  r->doc.formats[0] = Merge(r->doc.formats[0], change, mask);
  r->doc.Apply(0, Len(r), change, mask);
  r->trailFmt = r->doc.Intern(Merge(r->doc.formats[r->trailFmt], change, mask));
  if (r->insertSet) r->insertFmt = Merge(r->insertFmt, change, mask);
  // Format 0 was overwritten under its old index, so the cached font for it would be the wrong
  // one.
  r->screen.Reset();
}

// Changes only the attributes named in the mask. The target is the whole text, the selection, the
// word at the caret, the next typed text or the default format, depending on the flags. Plain text
// has one format, so there each request means the whole text.
LRESULT SetCharFormat(Rich* r, WPARAM scf, const void* record) {
  Format change;
  DWORD mask = 0;
  if (!ReadCharFormat(record, &change, &mask)) return FALSE;
  mask &= kKnownMask;
  if (r->textMode & TM_PLAINTEXT) scf = SCF_ALL;
  if (scf & SCF_ALL) {
    r->doc.Apply(0, Len(r), change, mask);
    r->trailFmt = r->doc.Intern(Merge(r->doc.formats[r->trailFmt], change, mask));
    if (r->insertSet) r->insertFmt = Merge(r->insertFmt, change, mask);
  } else if (scf & SCF_SELECTION) {
    LONG a = SelStart(r), b = SelEnd(r);
    // The word is looked up only for an empty selection; an existing selection is formatted as it
    // is.
    if ((scf & SCF_WORD) && a == b) WordAt(r, a, &a, &b);
    if (a == b) {
      r->insertFmt = Merge(InsertFormat(r), change, mask);
      r->insertSet = true;
      // An empty text has no characters to carry the format, so the trailing format does, and it
      // lasts when the caret moves and insertFmt is dropped.
      if (Len(r) == 0) r->trailFmt = r->doc.Intern(r->insertFmt);
      return TRUE;
    }
    r->doc.Apply(a, b, change, mask);
    // When the range reaches the end of the text, what is added after it and an empty last line
    // take the new format too.
    if (b == Len(r)) r->trailFmt = r->doc.Intern(Merge(r->doc.formats[r->trailFmt], change, mask));
  } else {
    // The default format: what unformatted text and an empty control use.
    Format merged = Merge(r->doc.formats[0], change, mask);
    // Overwritten in place, so all characters that use index 0 change with it; hence the cached
    // fonts are dropped.
    r->doc.formats[0] = merged;
    if (r->trailFmt != 0 && Len(r) == 0) r->trailFmt = 0;
    r->screen.Reset();
  }
  if (r->screen.fonts.size() > r->doc.formats.size()) r->screen.Reset();
  Relayout(r);
  ScrollToCaret(r);
  UpdateScrollBars(r);
  Invalidate(r);
  RequestResize(r, false);
  return TRUE;
}

// Gives the attributes of the first character in the range, and a mask of those that are the same
// throughout. If one word is bold and another is not, the mask lacks the bold bit, which a caller
// can show as an undecided state.
LRESULT GetCharFormat(Rich* r, WPARAM scf, void* record) {
  if (!record) return 0;
  const Document& d = r->doc;
  Format f;
  DWORD mask = kKnownMask;
  if (scf & (SCF_SELECTION | SCF_ALL)) {
    LONG a = SelStart(r), b = SelEnd(r);
    if (scf & SCF_ALL) {
      a = 0;
      b = Len(r);
    }
    if (a == b) {
      f = InsertFormat(r);
    } else {
      f = d.formats[d.fmt[static_cast<size_t>(a)]];
      // Formats are compared only where the index changes from one character to the next, and the
      // loop ends as soon as nothing is left in common.
      for (LONG k = a + 1; k < b && mask; ++k)
        if (d.fmt[static_cast<size_t>(k)] != d.fmt[static_cast<size_t>(k - 1)])
          mask &= Agree(f, d.formats[d.fmt[static_cast<size_t>(k)]]);
    }
  } else {
    f = d.formats[0];
  }
  if (!WriteCharFormat(f, mask, record)) return 0;
  return static_cast<LRESULT>(static_cast<const CHARFORMATA*>(record)->dwMask);
}

// Of the paragraph attributes only the alignment is applied; a record with others is accepted all
// the same. Both structure versions are allowed, told apart by cbSize. Values out of range are
// clamped to the nearest alignment.
LRESULT SetParaFormat(Rich* r, const PARAFORMAT* pf) {
  if (!pf || (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2))) return FALSE;
  if (pf->dwMask & PFM_ALIGNMENT) {
    uint8_t a = static_cast<uint8_t>(std::clamp<int>(pf->wAlignment, PFA_LEFT, PFA_JUSTIFY));
    r->doc.SetAlign(SelStart(r), SelEnd(r), a);
    Relayout(r);
    Invalidate(r);
  }
  return TRUE;
}

LRESULT GetParaFormat(Rich* r, PARAFORMAT* pf) {
  if (!pf || (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2))) return 0;
  UINT size = pf->cbSize;
  // Clears the caller's record except for cbSize, its first member, so that attributes the control
  // does not keep read as 0.
  std::memset(reinterpret_cast<BYTE*>(pf) + sizeof(UINT), 0, size - sizeof(UINT));
  uint8_t a = r->doc.AlignOf(SelStart(r));
  DWORD mask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_TABSTOPS | PFM_NUMBERING;
  LONG s, e;
  r->doc.Paragraph(SelStart(r), &s, &e);
  // Goes through the paragraphs that the selection touches, each starting after the '\r' that ends
  // the one before. If one differs in alignment, the bit is removed and wAlignment holds that of
  // the first.
  while (e < SelEnd(r) && e < Len(r)) {
    r->doc.Paragraph(e + 1, &s, &e);
    if (r->doc.AlignOf(s) != a) mask &= ~PFM_ALIGNMENT;
  }
  pf->dwMask = mask;
  pf->wAlignment = a;
  return mask;
}

// Searches down in [from, to) or up from `from` to the lower bound `to`; negative ends mean the
// edge of the text in that direction. Returns the start of the match, or -1, and sets matchEnd
// only when something is found.
LONG FindText(const Rich* r, DWORD flags, LONG from, LONG to, const std::u16string& what, LONG* matchEnd) {
  if (what.empty()) return -1;
  const std::u16string& t = r->doc.text;
  LONG n = Len(r), m = static_cast<LONG>(what.size());
  bool down = flags & FR_DOWN;
  if (down) {
    if (to < 0 || to > n) to = n;
  } else {
    if (from < 0 || from > n) from = n;
    if (to < 0) to = 0;
  }
  // Ignoring case covers the letters A to Z only.
  auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
  auto matchAt = [&](LONG p) {
    if (p < 0 || p + m > n) return false;
    for (LONG k = 0; k < m; ++k) {
      char16_t a = t[static_cast<size_t>(p + k)], b = what[static_cast<size_t>(k)];
      if (!(flags & FR_MATCHCASE)) {
        a = fold(a);
        b = fold(b);
      }
      if (a != b) return false;
    }
    if (flags & FR_WHOLEWORD) {
      // A whole word may not begin or end inside a longer one: "cat" in "concat" is refused,
      // because both the n before it and the c are word characters. Next to a blank or punctuation
      // the match counts.
      auto wordChar = [&](LONG q) { return q >= 0 && q < n && ClassAt(r, q) == 4; };
      if (wordChar(p - 1) && wordChar(p)) return false;
      if (wordChar(p + m - 1) && wordChar(p + m)) return false;
    }
    return true;
  };
  if (down) {
    for (LONG p = std::max<LONG>(0, from); p + m <= to; ++p)
      if (matchAt(p)) {
        *matchEnd = p + m;
        return p;
      }
  } else {
    // Searching up, the match must end at or before `from`: from 10 with 3 characters, the first
    // try is at 7.
    for (LONG p = std::min(from, n) - m; p >= to; --p)
      if (matchAt(p)) {
        *matchEnd = p + m;
        return p;
      }
  }
  return -1;
}

// Copies text in the system code page (or UTF-16) into a caller's buffer of `room` bytes;
// the count copied (characters of the buffer's unit).
LRESULT CopyOut(const std::u16string& text, void* buffer, size_t room, bool unicode) {
  if (!buffer || room == 0) return 0;
  if (unicode) {
    size_t n = std::min(text.size(), room / 2 - (room >= 2 ? 1 : 0));
    if (room < 2) return 0;
    // A cut must not leave the first half of a surrogate pair at the end.
    if (n > 0 && IsHigh(text[n - 1])) --n;
    std::memcpy(buffer, text.data(), n * 2);
    static_cast<char16_t*>(buffer)[n] = 0;
    return static_cast<LRESULT>(n);
  }
  std::string acp = Utf16ToAcp(text);
  int n = static_cast<int>(std::min(acp.size() + 1, room));
  lstrcpyn(static_cast<char*>(buffer), acp.c_str(), n);
  return static_cast<LRESULT>(std::strlen(static_cast<char*>(buffer)));
}

// (0, -1) selects everything, a negative start selects nothing, and otherwise a becomes the anchor
// and b the caret. The order is kept, so a program can place the caret at the front of a selection
// by passing a > b.
void SetSelection(Rich* r, LONG a, LONG b) {
  LONG n = Len(r);
  if (a == 0 && b == -1) {
    r->anchor = 0;
    r->caret = n;
  } else if (a < 0) {
    // No selection: the caret goes to the end (both ends -1) or stays.
    r->caret = b < 0 ? n : r->caret;
    r->anchor = r->caret;
  } else {
    if (b < 0 || b > n) b = n;
    r->anchor = Snap(r, std::min(a, n));
    r->caret = Snap(r, b);
  }
  r->caretAtLineEnd = false;
  r->wantX = -1;
  SelectionMoved(r);
}

// Most options live in the window style and are read from there each time, so a style that is
// changed directly shows up here as well. Automatic word selection has no style bit and is kept in
// the state.
DWORD Options(const Rich* r) {
  DWORD s = Style(r), o = 0;
  if (s & ES_READONLY) o |= ECO_READONLY;
  if (s & ES_AUTOVSCROLL) o |= ECO_AUTOVSCROLL;
  if (s & ES_AUTOHSCROLL) o |= ECO_AUTOHSCROLL;
  if (s & ES_NOHIDESEL) o |= ECO_NOHIDESEL;
  if (s & ES_WANTRETURN) o |= ECO_WANTRETURN;
  if (s & ES_SAVESEL) o |= ECO_SAVESEL;
  if (s & ES_SELECTIONBAR) o |= ECO_SELECTIONBAR;
  if (r->autoWordSel) o |= ECO_AUTOWORDSELECTION;
  return o;
}

void SetOptions(Rich* r, WPARAM op, DWORD value) {
  DWORD now = Options(r);
  switch (op) {
    case ECOOP_SET: now = value; break;
    case ECOOP_OR: now |= value; break;
    case ECOOP_AND: now &= value; break;
    case ECOOP_XOR: now ^= value; break;
    default: return;
  }
  // Only the bits that mirror options are cleared and set again; the rest of the style is
  // preserved.
  DWORD s = Style(r) & ~(ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | ES_SAVESEL |
                         ES_SELECTIONBAR);
  if (now & ECO_READONLY) s |= ES_READONLY;
  if (now & ECO_AUTOVSCROLL) s |= ES_AUTOVSCROLL;
  if (now & ECO_AUTOHSCROLL) s |= ES_AUTOHSCROLL;
  if (now & ECO_NOHIDESEL) s |= ES_NOHIDESEL;
  if (now & ECO_WANTRETURN) s |= ES_WANTRETURN;
  if (now & ECO_SAVESEL) s |= ES_SAVESEL;
  if (now & ECO_SELECTIONBAR) s |= ES_SELECTIONBAR;
  r->autoWordSel = now & ECO_AUTOWORDSELECTION;
  SetWindowLong(r->hwnd, GWL_STYLE, static_cast<LONG>(s));
  // The selection bar takes space from the text rectangle, so the rectangle and the line breaks
  // may both change with the options.
  ResetFormatRect(r);
  Relayout(r);
  Invalidate(r);
}

// The length in characters or in bytes of the chosen code page, without a terminating zero. With
// GTL_USECRLF each paragraph end counts as two characters. For UTF-16 the number of bytes is twice
// the number of characters.
LONG TextLength(const Rich* r, DWORD flags, UINT cp) {
  std::u16string t = (flags & GTL_USECRLF) ? WithCrLf(r->doc.text) : r->doc.text;
  if (cp == kUnicodeCodePage) return static_cast<LONG>((flags & GTL_NUMBYTES) ? t.size() * 2 : t.size());
  if (flags & GTL_NUMCHARS) return static_cast<LONG>(t.size());
  return static_cast<LONG>(ToCodePage(t, cp).size());
}

// Turns a scroll bar code into a new offset. The values may go past either end, as SB_BOTTOM does
// on purpose, because ScrollTo clamps them. Unknown codes, such as the end of scrolling, do
// nothing.
void Scroll(Rich* r, int bar, int code, int thumb) {
  bool vert = bar == SB_VERT;
  int page = vert ? FormatHeight(r) : std::max(1, FormatWidth(r));
  int step = vert ? LineStep(r) : std::max(8, page / 10);
  int pos = vert ? r->yOff : r->xOff;
  int max = vert ? r->layout.height : r->layout.width;
  switch (code) {
    case SB_LINEUP: pos -= step; break;
    case SB_LINEDOWN: pos += step; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    default: return;
  }
  if (vert) ScrollTo(r, r->xOff, pos);
  else ScrollTo(r, pos, r->yOff);
}

int FirstVisibleLine(const Rich* r) { return LineAtY(r, r->format.top); }

LRESULT CALLBACK RichProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Rich* r = Get(hwnd);
  // Some messages arrive before WM_NCCREATE has made the state, and others after WM_NCDESTROY has
  // removed it; both get the default handling.
  if (!r && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  // The parent sees keyboard and mouse messages before the control acts on them, and a message it
  // keeps has no effect here.
  if (r && Filtered(r, msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* st = new Rich;
      st->hwnd = hwnd;
      // The screen metrics keep a DC of their own, so the text can be measured outside of
      // painting. Its resolution must be known before TakeFont, which converts the font height
      // with it.
      st->screen.dc = CreateCompatibleDC(nullptr);
      if (st->screen.dc) {
        int dpi = GetDeviceCaps(st->screen.dc, LOGPIXELSY);
        if (dpi > 0) st->screen.dpi = dpi;
      }
      // The helpers below work on st directly, but window messages caused meanwhile find the state
      // through the window.
      SetState(hwnd, st);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // The default format and the text rectangle have to be ready before the first layout, which
      // uses both.
      TakeFont(st, nullptr);
      ResetFormatRect(st);
      if (cs && cs->lpszName && *cs->lpszName)
        SetAll(st, Normalize(AcpToUtf16(cs->lpszName), (cs->style & ES_MULTILINE) != 0), {0}, false);
      else
        Relayout(st);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY: {
      KillTimer(hwnd, kBlinkTimer);
      KillTimer(hwnd, kDragTimer);
      // Clients may hold the OLE interface longer than the window lives; detached, it no longer
      // looks for this state.
      if (r->ole) r->ole->Detach();
      if (r->callback) r->callback->Release();
      // The fonts are deleted before the DC they were measured with, and the state is taken off
      // the window before it is freed, so that later messages don't find a dangling pointer.
      r->screen.Reset();
      if (r->screen.dc) DeleteDC(r->screen.dc);
      SetState(hwnd, nullptr);
      delete r;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
      ResetFormatRect(r);
      Relayout(r);
      ClampScroll(r);
      UpdateScrollBars(r);
      Invalidate(r);
      return 0;
    case WM_STYLECHANGED:
      ResetFormatRect(r);
      Relayout(r);
      Invalidate(r);
      return 0;
    case WM_GETDLGCODE:
      return DlgCode(r, reinterpret_cast<const MSG*>(lParam));
    case WM_SETFONT:
      // Kept only to answer WM_GETFONT. The control draws with fonts it creates itself, and the
      // handle remains the caller's.
      r->font = reinterpret_cast<HFONT>(wParam);
      TakeFont(r, r->font);
      Relayout(r);
      ScrollToCaret(r);
      UpdateScrollBars(r);
      if (LOWORD(lParam)) Invalidate(r);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(r->font);
    case WM_SETTEXT: {
      std::string data = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // A window text that starts as RTF is parsed as such, unless the control is in plain text
      // mode, where it appears literally.
      if (LooksLikeRtf(data) && !(r->textMode & TM_PLAINTEXT)) {
        Insert(r, data, true, false, CP_ACP, false, false);
      } else {
        SetAll(r, Normalize(AcpToUtf16(data), Multi(r)), {0}, true);
      }
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyOut(WithCrLf(r->doc.text), reinterpret_cast<void*>(lParam), wParam, false);
    case WM_GETTEXTLENGTH:
      // Counted after the conversion to "\r\n" and the system code page, the same form in which
      // WM_GETTEXT delivers the text, so the result plus one is the buffer size needed.
      return static_cast<LRESULT>(Utf16ToAcp(WithCrLf(r->doc.text)).size());
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; erasing before that would only cause flicker.
      return 1;
    case WM_PAINT: {
      // A DC in wParam means that the caller wants the control drawn there, outside the usual
      // BeginPaint cycle.
      if (wParam) {
        Paint(r, reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(r, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(r, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ENABLE:
      Invalidate(r);
      return 0;
    case WM_SETFOCUS:
      r->focused = true;
      ResetCaret(r);
      Invalidate(r);
      Command(r, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      r->focused = false;
      r->caretOn = false;
      KillTimer(hwnd, kBlinkTimer);
      Invalidate(r);
      Command(r, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      KeyDown(r, wParam);
      return 0;
    case WM_CHAR:
      CharByte(r, static_cast<unsigned char>(wParam));
      return 0;
    case WM_IME_CHAR:
      // A double-byte character comes in one message with the lead byte in the high half; CharByte
      // gets its bytes in the order in which WM_CHAR would bring them.
      if (wParam > 0xFF) {
        CharByte(r, static_cast<unsigned char>((wParam >> 8) & 0xFF));
        CharByte(r, static_cast<unsigned char>(wParam & 0xFF));
      } else {
        CharByte(r, static_cast<unsigned char>(wParam));
      }
      return 0;
    case WM_LBUTTONDOWN: {
      if (LinkNotify(r, msg, wParam, lParam)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus sends messages to this window and others, and their handlers may destroy
      // the control, so the state is fetched again.
      r = Get(hwnd);
      if (!r) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool atEnd = false;
      LONG pos = PosFromPoint(r, pt, &atEnd);
      r->wantX = -1;
      r->wordDrag = false;
      r->caret = pos;
      r->caretAtLineEnd = atEnd;
      // With Shift held the old anchor stays, and the click extends the selection.
      if (!(wParam & MK_SHIFT)) r->anchor = pos;
      r->selecting = true;
      // With the mouse captured, moves and the release of the button arrive even when they happen
      // outside the window.
      SetCapture(hwnd);
      SetTimer(hwnd, kDragTimer, kDragScrollMs, DragProc);
      SelectionMoved(r);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (LinkNotify(r, msg, wParam, lParam)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      LONG pos = PosFromPoint(r, pt, nullptr);
      LONG s, e;
      WordAt(r, pos, &s, &e);
      r->anchor = s;
      r->caret = e;
      r->wordStart = s;
      r->wordEnd = e;
      // From here until the button is released, DragTo extends by whole words from the one just
      // selected.
      r->wordDrag = true;
      r->selecting = true;
      SetCapture(hwnd);
      SelectionMoved(r);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (r->selecting && (wParam & MK_LBUTTON)) DragTo(r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      else LinkNotify(r, msg, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      // The parent may handle the click on a link, but a selection in progress must still be
      // ended, or the control would go on selecting.
      if (LinkNotify(r, msg, wParam, lParam) && !r->selecting) return 0;
      [[fallthrough]];
    case WM_CAPTURECHANGED:
      if (r->selecting) {
        // Cleared before ReleaseCapture, because that call sends WM_CAPTURECHANGED back into this
        // case, which then finds nothing left to do.
        r->selecting = false;
        KillTimer(hwnd, kDragTimer);
        if (msg != WM_CAPTURECHANGED && GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      LinkNotify(r, msg, wParam, lParam);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETCURSOR: {
      POINT pt;
      GetCursorPos(&pt);
      ScreenToClient(hwnd, &pt);
      CHARRANGE range;
      // The hand shows over links whether or not the parent asked for EN_LINK.
      if (LOWORD(lParam) == HTCLIENT && LinkAt(r, pt, &range)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_MOUSEWHEEL: {
      int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      // Three lines per notch: a delta of -120 moves the text on by three times the height of the
      // first visible line.
      ScrollTo(r, r->xOff, r->yOff - delta / WHEEL_DELTA * 3 * LineStep(r));
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
      int thumb = HIWORD(wParam);
      if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
        // The message carries only 16 bits of the thumb's position, too few for a text taller than
        // 65535 pixels, so the full value is read from the scroll bar.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        if (GetScrollInfo(hwnd, bar, &si)) thumb = si.nTrackPos;
      }
      Scroll(r, bar, LOWORD(wParam), thumb);
      return 0;
    }
    case WM_COPY:
      Copy(r);
      return 0;
    case WM_CUT:
      if (!ReadOnly(r) && HasSel(r)) {
        Copy(r);
        Delete(r, true, false);
      }
      return 0;
    case WM_PASTE:
      Paste(r, 0);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(r) && HasSel(r)) Delete(r, true, false);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      // The answer says whether there was something to undo, so it must be taken before the step
      // leaves the stack.
      bool can = !r->undo.empty();
      Undo(r, false);
      return can;
    }
    case EM_REDO: {
      bool can = !r->redo.empty();
      Undo(r, true);
      return can;
    }
    case EM_CANUNDO:
      return !r->undo.empty();
    case EM_CANREDO:
      return !r->redo.empty();
    case EM_EMPTYUNDOBUFFER:
      r->undo.clear();
      r->redo.clear();
      return 0;
    case EM_SETUNDOLIMIT:
      r->undoLimit = std::min<WPARAM>(wParam, 100000);
      while (r->undo.size() > r->undoLimit) r->undo.erase(r->undo.begin());
      return static_cast<LRESULT>(r->undoLimit);
    case EM_STOPGROUPTYPING:
      r->groupTyping = false;
      return 0;
    case EM_GETUNDONAME:
    case EM_GETREDONAME:
      return 0;
    case EM_GETSEL: {
      LONG a = SelStart(r), b = SelEnd(r);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
      // The return value has 16 bits for each end; larger positions are available only through the
      // two pointers.
      if (a > 0xFFFF || b > 0xFFFF) return -1;
      return MAKELRESULT(a, b);
    }
    case EM_SETSEL:
      SetSelection(r, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return 0;
    case EM_EXGETSEL:
      // Unlike EM_GETSEL, this gives both ends in full width in any case.
      if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) {
        cr->cpMin = SelStart(r);
        cr->cpMax = SelEnd(r);
      }
      return 0;
    case EM_EXSETSEL:
      if (auto* cr = reinterpret_cast<const CHARRANGE*>(lParam)) SetSelection(r, cr->cpMin, cr->cpMax);
      return SelEnd(r);
    case EM_REPLACESEL: {
      std::u16string s = Normalize(AcpToUtf16(lParam ? reinterpret_cast<const char*>(lParam) : ""), Multi(r));
      EditOptions o;
      o.undoable = wParam != 0;
      if (!Refused(r, SelStart(r), SelEnd(r), msg, wParam, lParam)) ReplaceSelection(r, s, o);
      return 0;
    }
    case EM_GETSELTEXT:
      // The message brings no buffer size, so the room passed is exactly what the text and its
      // zero need; the caller must have provided that much. Paragraph ends remain a single '\r'
      // here.
      return CopyOut(Range(r, SelStart(r), SelEnd(r)), reinterpret_cast<void*>(lParam),
                     Utf16ToAcp(Range(r, SelStart(r), SelEnd(r))).size() + 1, false);
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEA*>(lParam);
      if (!tr || !tr->lpstrText) return 0;
      LONG a = tr->chrg.cpMin, b = tr->chrg.cpMax;
      Clip(r, &a, &b);
      std::u16string t = Range(r, a, b);
      return CopyOut(t, tr->lpstrText, Utf16ToAcp(t).size() + 1, false);
    }
    case EM_GETTEXTEX: {
      auto* gt = reinterpret_cast<GETTEXTEX*>(wParam);
      if (!gt || !lParam) return 0;
      std::u16string t = (gt->flags & GT_SELECTION) ? Range(r, SelStart(r), SelEnd(r)) : r->doc.text;
      if (gt->flags & GT_USECRLF) t = WithCrLf(t);
      if (gt->codepage == kUnicodeCodePage) return CopyOut(t, reinterpret_cast<void*>(lParam), gt->cb, true);
      std::string bytes = ToCodePage(t, gt->codepage);
      if (gt->cb == 0) return 0;
      // cb counts bytes and includes the terminating zero, for which one is set aside.
      size_t n = std::min<size_t>(bytes.size(), gt->cb - 1);
      // Never half a double-byte character.
      if (gt->codepage == CP_ACP || gt->codepage == kSystemCodePage) {
        size_t ok = 0;
        while (ok < n) {
          // Moves on by whole characters while they fit. With cb = 4 there is room for 3 bytes; of
          // two double-byte characters only the first goes in, and 2 bytes are copied.
          int len = std::max(1, AcpCharLength(bytes.data() + ok, bytes.data() + bytes.size()));
          if (ok + static_cast<size_t>(len) > n) break;
          ok += static_cast<size_t>(len);
        }
        n = ok;
      }
      std::memcpy(reinterpret_cast<char*>(lParam), bytes.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_GETTEXTLENGTHEX: {
      auto* gl = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
      return gl ? TextLength(r, gl->flags, gl->codepage) : E_INVALIDARG;
    }
    case EM_SETTEXTEX: {
      auto* st = reinterpret_cast<const SETTEXTEX*>(wParam);
      if (!st) return 0;
      std::string data;
      bool unicode = st->codepage == kUnicodeCodePage;
      if (lParam) {
        if (unicode) {
          const char16_t* w = reinterpret_cast<const char16_t*>(lParam);
          // With the UTF-16 code page the string ends at a 16-bit zero; its bytes are carried in a
          // std::string, which Insert turns back into UTF-16.
          size_t n = 0;
          while (w[n]) ++n;
          data.assign(reinterpret_cast<const char*>(w), n * 2);
        } else {
          data = reinterpret_cast<const char*>(lParam);
        }
      }
      bool rtf = !unicode && LooksLikeRtf(data) && !(r->textMode & TM_PLAINTEXT);
      // Success is 1. Setting an empty text inserts nothing but still counts as a success.
      return Insert(r, data, rtf, unicode, st->codepage, st->flags & ST_SELECTION, st->flags & ST_KEEPUNDO) > 0 ||
             data.empty();
    }
    case EM_STREAMIN: {
      auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
      std::string data;
      // The stream is read to its end before the document is touched, so an error in the callback
      // leaves the text as it was.
      if (!ReadStream(es, &data)) return 0;
      bool rtf = (wParam & 0x0F) == SF_RTF || (wParam & 0x0F) == SF_RTFNOOBJS;
      // The code page is passed in the high word of wParam and counts only with its flag set.
      UINT cp = (wParam & SF_USECODEPAGE) ? HIWORD(wParam) : CP_ACP;
      return Insert(r, data, rtf, (wParam & SF_UNICODE) != 0, cp, (wParam & SFF_SELECTION) != 0, true);
    }
    case EM_STREAMOUT: {
      auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
      bool sel = wParam & SFF_SELECTION;
      LONG a = sel ? SelStart(r) : 0, b = sel ? SelEnd(r) : Len(r);
      bool rtf = (wParam & 0x0F) == SF_RTF || (wParam & 0x0F) == SF_RTFNOOBJS;
      std::string out;
      std::u16string t = Range(r, a, b);
      if (rtf) {
        out = WriteRtf(r->doc, a, b);
      } else if (wParam & SF_UNICODE) {
        t = WithCrLf(t);
        out.assign(reinterpret_cast<const char*>(t.data()), t.size() * 2);
      } else {
        out = ToCodePage(WithCrLf(t), (wParam & SF_USECODEPAGE) ? HIWORD(wParam) : CP_ACP);
      }
      WriteStream(es, out);
      // RTF reports the bytes produced, plain text the number of document characters; the added
      // '\n' characters are not counted.
      return rtf ? static_cast<LRESULT>(out.size()) : static_cast<LRESULT>(b - a);
    }
    case EM_SETCHARFORMAT:
      return SetCharFormat(r, wParam, reinterpret_cast<const void*>(lParam));
    case EM_GETCHARFORMAT:
      return GetCharFormat(r, wParam, reinterpret_cast<void*>(lParam));
    case EM_SETPARAFORMAT:
      return SetParaFormat(r, reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT:
      return GetParaFormat(r, reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_SETBKGNDCOLOR: {
      COLORREF old = r->bkSys ? GetSysColor(COLOR_WINDOW) : r->bk;
      r->bkSys = wParam != 0;
      r->bk = static_cast<COLORREF>(lParam);
      Invalidate(r);
      return old;
    }
    case EM_SETEVENTMASK: {
      DWORD old = r->eventMask;
      r->eventMask = static_cast<DWORD>(lParam);
      return old;
    }
    case EM_GETEVENTMASK:
      return r->eventMask;
    case EM_SETOPTIONS:
      SetOptions(r, wParam, static_cast<DWORD>(lParam));
      return Options(r);
    case EM_GETOPTIONS:
      return Options(r);
    case EM_SETREADONLY: {
      DWORD s = Style(r);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (s | ES_READONLY) : (s & ~ES_READONLY)));
      Invalidate(r);
      return TRUE;
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
      LONG v = static_cast<LONG>(msg == EM_LIMITTEXT ? wParam : lParam);
      // Zero or a negative value asks for the default, which for these messages is 64000 and not
      // the limit a new control starts with.
      r->limit = v > 0 ? v : 64000;
      return 0;
    }
    case EM_GETLIMITTEXT:
      return r->limit;
    case EM_GETMODIFY:
      return r->modified;
    case EM_SETMODIFY:
      r->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(r->layout.lines.size());
    case EM_LINEFROMCHAR: {
      LONG c = static_cast<LONG>(wParam);
      // A negative position stands for the start of the selection.
      return LineOf(r, c < 0 ? SelStart(r) : c);
    }
    case EM_EXLINEFROMCHAR: {
      LONG c = static_cast<LONG>(lParam);
      return LineOf(r, c < 0 ? SelStart(r) : c);
    }
    case EM_LINEINDEX: {
      int line = static_cast<int>(static_cast<LONG>(wParam));
      if (line < 0) line = CaretLine(r);
      if (line >= static_cast<int>(r->layout.lines.size())) return -1;
      return r->layout.lines[static_cast<size_t>(line)].start;
    }
    case EM_LINELENGTH: {
      LONG c = static_cast<LONG>(wParam);
      if (c < 0) {
        // The unselected characters of the lines the selection touches.
        int a = LineOf(r, SelStart(r)), b = LineOf(r, SelEnd(r));
        const Line& la = r->layout.lines[static_cast<size_t>(a)];
        const Line& lb = r->layout.lines[static_cast<size_t>(b)];
        // For a line of 10 characters with [3, 6) selected, the result is 3 before and 4 after, 7
        // in all. Over several lines it is the part before the selection on the first and after it
        // on the last.
        return (SelStart(r) - la.start) + (lb.start + lb.len - SelEnd(r));
      }
      return r->layout.lines[static_cast<size_t>(LineOf(r, c))].len;
    }
    case EM_GETLINE: {
      int line = static_cast<int>(wParam);
      if (!lParam || line < 0 || line >= static_cast<int>(r->layout.lines.size())) return 0;
      WORD room;
      // The first word of the buffer holds its size on entry. It has to be read before the text
      // overwrites it, and memcpy is used because the buffer may not be aligned.
      std::memcpy(&room, reinterpret_cast<const void*>(lParam), sizeof room);
      const Line& l = r->layout.lines[static_cast<size_t>(line)];
      std::string acp = Utf16ToAcp(Range(r, l.start, l.start + l.len));
      size_t n = std::min<size_t>(acp.size(), room);
      std::memcpy(reinterpret_cast<char*>(lParam), acp.data(), n);
      // The zero is written only when there is space left; the caller relies on the returned
      // count.
      if (n < room) reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return FirstVisibleLine(r);
    case EM_LINESCROLL: {
      int first = FirstVisibleLine(r);
      int target = std::clamp(first + static_cast<int>(static_cast<LONG>(lParam)), 0,
                              static_cast<int>(r->layout.lines.size()) - 1);
      // Lines and fonts vary, so the horizontal step is estimated: half the average line height
      // stands for the width of one character.
      int avg = std::max(1, r->layout.height / std::max<int>(1, static_cast<int>(r->layout.lines.size())));
      ScrollTo(r, r->xOff + static_cast<int>(static_cast<LONG>(wParam)) * avg / 2,
               r->layout.lines[static_cast<size_t>(target)].y);
      return TRUE;
    }
    case EM_SCROLL: {
      int before = FirstVisibleLine(r);
      Scroll(r, SB_VERT, static_cast<int>(wParam), 0);
      // The low word tells how many lines the view really moved, which is less than asked for near
      // either end.
      return MAKELRESULT(static_cast<WORD>(FirstVisibleLine(r) - before), TRUE);
    }
    case EM_SCROLLCARET:
      ScrollToCaret(r);
      return 0;
    case EM_GETSCROLLPOS:
      if (auto* p = reinterpret_cast<POINT*>(lParam)) *p = POINT{r->xOff, r->yOff};
      return 1;
    case EM_SETSCROLLPOS:
      if (auto* p = reinterpret_cast<const POINT*>(lParam)) ScrollTo(r, p->x, p->y);
      return 1;
    case EM_POSFROMCHAR: {
      // In rich edit's form of this message the result goes to the point in wParam and the
      // position is in lParam.
      auto* out = reinterpret_cast<POINTL*>(wParam);
      if (!out) return 0;
      LONG c = std::clamp<LONG>(static_cast<LONG>(lParam), 0, Len(r));
      POINT p = ClientPos(r, LineOf(r, c), c);
      out->x = p.x;
      out->y = p.y;
      return 0;
    }
    case EM_CHARFROMPOS: {
      auto* p = reinterpret_cast<const POINTL*>(lParam);
      if (!p) return 0;
      return PosFromPoint(r, POINT{p->x, p->y}, nullptr);
    }
    case EM_GETRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = r->format;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (auto* in = reinterpret_cast<const RECT*>(lParam)) {
        r->format = *in;
        // A rectangle set by the program survives resizing until a null pointer restores the
        // automatic one.
        r->userFormat = true;
      } else {
        r->userFormat = false;
        ResetFormatRect(r);
      }
      Relayout(r);
      if (msg == EM_SETRECT) Invalidate(r);
      return 0;
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) r->leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 1 : LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) r->rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 1 : HIWORD(lParam);
      ResetFormatRect(r);
      Relayout(r);
      Invalidate(r);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(r->leftMargin, r->rightMargin);
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
      // The plain search record is the beginning of the extended one, so one pointer type serves
      // both messages; chrgText exists only in the extended record and is written only for that
      // message.
      auto* ft = reinterpret_cast<FINDTEXTEXA*>(lParam);
      if (!ft || !ft->lpstrText) return -1;
      LONG end = 0;
      LONG at = FindText(r, static_cast<DWORD>(wParam), ft->chrg.cpMin, ft->chrg.cpMax, AcpToUtf16(ft->lpstrText), &end);
      if (msg == EM_FINDTEXTEX) {
        ft->chrgText.cpMin = at;
        ft->chrgText.cpMax = at < 0 ? -1 : end;
      }
      return at;
    }
    case EM_FINDWORDBREAK: {
      LONG pos = std::clamp<LONG>(static_cast<LONG>(lParam), 0, Len(r));
      switch (wParam) {
        case WB_MOVEWORDLEFT:
        case WB_LEFT: return WordLeft(r, pos);
        case WB_MOVEWORDRIGHT:
        case WB_RIGHT: return WordRight(r, pos);
        // Blanks and paragraph ends, classes 0 and 1, are the delimiters.
        case WB_ISDELIMITER: return pos < Len(r) && ClassAt(r, pos) <= 1;
        case WB_CLASSIFY: return pos < Len(r) ? ClassAt(r, pos) : 0;
        case WB_LEFTBREAK: {
          LONG s, e;
          WordAt(r, pos, &s, &e);
          return s;
        }
        case WB_RIGHTBREAK: {
          LONG s, e;
          WordAt(r, pos, &s, &e);
          return e;
        }
      }
      return 0;
    }
    case EM_HIDESELECTION:
      r->hideSel = wParam != 0;
      Invalidate(r);
      return 0;
    case EM_SELECTIONTYPE:
      return SelType(r);
    case EM_CANPASTE:
      return !ReadOnly(r) && CanPaste(static_cast<UINT>(wParam));
    case EM_PASTESPECIAL:
      Paste(r, static_cast<UINT>(wParam));
      return 0;
    case EM_SETTARGETDEVICE:
      // No device and a line width of 1 switch wrapping off; any other combination switches it on
      // again.
      r->noWrap = !wParam && lParam == 1;
      Relayout(r);
      ScrollToCaret(r);
      UpdateScrollBars(r);
      Invalidate(r);
      return TRUE;
    case EM_REQUESTRESIZE:
      RequestResize(r, true);
      return 0;
    case EM_SETTEXTMODE: {
      // The mode decides how text is stored and formatted, so it can be changed only while the
      // control is empty; 1 reports the failure.
      if (Len(r) != 0) return 1;
      int mode = static_cast<int>(wParam);
      // The bits of each pair exclude one another, so both are cleared before the new one is set.
      // A pair that the caller does not mention keeps its setting.
      if (mode & (TM_PLAINTEXT | TM_RICHTEXT))
        r->textMode = (r->textMode & ~(TM_PLAINTEXT | TM_RICHTEXT)) | (mode & (TM_PLAINTEXT | TM_RICHTEXT));
      if (mode & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) {
        r->textMode = (r->textMode & ~(TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) |
                      (mode & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO));
        // Single-level undo is simply a limit of one step; PushUndo then drops the older one.
        r->undoLimit = (mode & TM_SINGLELEVELUNDO) ? 1 : 100;
      }
      return 0;
    }
    case EM_GETTEXTMODE:
      return r->textMode;
    case EM_AUTOURLDETECT:
      r->autoUrl = wParam != 0;
      return 0;
    case EM_GETAUTOURLDETECT:
      return r->autoUrl;
    case EM_GETOLEINTERFACE: {
      auto** out = reinterpret_cast<IRichEditOle**>(lParam);
      if (!out) return FALSE;
      // A new object starts with one reference, which passes to the caller; an existing one gets
      // another. Either way the caller owes one Release.
      if (!r->ole) r->ole = new RichOle(hwnd);
      else r->ole->AddRef();
      *out = r->ole;
      return TRUE;
    }
    case EM_SETOLECALLBACK: {
      auto* cb = reinterpret_cast<IUnknown*>(lParam);
      // The new callback is retained before the old one is released, so setting the same object
      // again can't destroy it in between.
      if (cb) cb->AddRef();
      if (r->callback) r->callback->Release();
      r->callback = cb;
      return TRUE;
    }
    case EM_FORMATRANGE:
      return FormatRange(r, static_cast<BOOL>(wParam), reinterpret_cast<const FORMATRANGE*>(lParam));
    case EM_DISPLAYBAND:
      return FALSE;
    case EM_SHOWSCROLLBAR:
      ShowScrollBar(hwnd, static_cast<int>(wParam), static_cast<BOOL>(lParam));
      return 0;
    case EM_GETZOOM:
      // A zoom of 0/0 means that none is in effect; accordingly EM_SETZOOM accepts only that
      // value.
      if (wParam) *reinterpret_cast<int*>(wParam) = 0;
      if (lParam) *reinterpret_cast<int*>(lParam) = 0;
      return TRUE;
    case EM_SETZOOM:
      return wParam == 0 && lParam == 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// All the class names of the different rich edit versions lead to the same window procedure.
// CS_DBLCLKS is required, as without it Windows sends no WM_LBUTTONDBLCLK and words could not be
// selected by double-click.
void RegisterClasses() {
  for (const char* name : {RICHEDIT_CLASSA, "RichEdit20W", RICHEDIT_CLASS10A, MSFTEDIT_CLASS, "RichEdit50W"})
    RegisterControlClass(name, &RichProc, CS_DBLCLKS, 0, IDC_IBEAM, nullptr);
}
ControlClassRegistrar registrar(&RegisterClasses);

}  // namespace
}  // namespace platform::ctl::rich
