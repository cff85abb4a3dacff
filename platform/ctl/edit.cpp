// The "Edit" class: single- and multi-line text editing in the system code page, with
// caret and selection by mouse and keyboard, the clipboard, one level of undo, the EM_
// messages and the EN_ notifications in Windows' order. Text is kept as code-page bytes;
// multi-line text keeps its line breaks as "\r\n". The caret never stands inside a
// double-byte character or between the two bytes of a line break.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/detail/text.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winnls.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// Runs an edit control from one Edit record per window, which WM_NCCREATE allocates and
// WM_NCDESTROY deletes. EditProc hands input to the key, character and mouse handlers; caret moves
// go through SelectionMoved, while typed, pasted and deleted text goes through Replace and then
// AfterChange. Replace also brings the lines table up to date, because measuring, hit testing and
// painting read it and it must match the text. Positions are byte offsets into the text. A
// notification to the parent can destroy the window, so code that goes on after one looks the
// record up again or tests the window first.
constexpr UINT_PTR kBlinkTimer = 0x7E01;
constexpr UINT_PTR kDragTimer = 0x7E02;
constexpr UINT kBlinkMs = 530;
constexpr UINT kDragScrollMs = 60;
// The two large limits are what EM_LIMITTEXT sets when it is given 0; kDefaultLimit holds until
// that message comes.
constexpr UINT kSingleLineLimit = 0x7FFFFFFE;
constexpr UINT kMultiLineLimit = 0xFFFFFFFF;
constexpr UINT kDefaultLimit = 30000;

// Context menu commands (the clipboard and undo message numbers).
constexpr UINT kCmdSelectAll = 0x00B1;  // EM_SETSEL

// Lines cover the text without gaps: start + len + brk is where the next line starts. "ab\r\ncd"
// gives {0, 2, 2} and {4, 2, 0}.
struct Line {
  int start = 0;
  int len = 0;  // without the break
  int brk = 0;  // bytes of the hard break that ends it (2 for "\r\n", 1 for "\n"), 0 for a wrap or the last line
};

// RecordUndo joins a change to the one before it when both have the same kind, except Other, which
// starts a new step.
enum class UndoKind { Other, Typing, Backspace, Delete };

// One reversible step: undoing it puts deleted in place of the insertedLen bytes at pos. The
// offsets fit the text as it stood right after the change, so a change that is not recorded has to
// clear the step.
struct Undo {
  bool valid = false;
  int pos = 0;
  int insertedLen = 0;
  std::string deleted;
  UndoKind kind = UndoKind::Other;
};

struct Edit {
  HWND hwnd = nullptr;
  std::string text;
  // The fixed end of the selection; caret is the moving end and may lie before or after it. Equal
  // values mean that nothing is selected.
  int anchor = 0;
  int caret = 0;
  bool caretAtLineEnd = false;  // at a wrap point the caret shows at the end of the upper line
  // In bytes. It is applied to typing, pasting and EM_REPLACESEL, but not to text set by
  // WM_SETTEXT or at creation.
  UINT limit = kDefaultLimit;
  // Set by WM_SETFONT and not deleted here; null stands for the default GUI font.
  HFONT font = nullptr;
  // Owned by the record: UpdateMetrics creates it once and WM_NCDESTROY deletes it.
  HDC measure = nullptr;  // memory DC with the font selected, for measuring
  int lineHeight = 16;
  int aveWidth = 7;
  int leftMargin = 0;
  int rightMargin = 0;
  // The text area in client coordinates: the client area less the margins, or the rectangle from
  // EM_SETRECT.
  RECT format{};
  bool userFormat = false;  // set by EM_SETRECT
  // Holds at least one line from WM_NCCREATE on, even for empty text; LineOf and the code that
  // indexes with its result depend on that.
  std::vector<Line> lines;
  int topLine = 0;
  int xOffset = 0;      // pixels scrolled to the left
  // Holds xOffset added in, so scrolling sideways does not change it; -1 means that no vertical
  // move is under way.
  int wantX = -1;       // remembered column for Up and Down
  char passwordChar = 0;
  bool modified = false;
  bool focused = false;
  bool caretOn = false;
  bool selecting = false;
  bool wordDrag = false;
  int wordStart = 0, wordEnd = 0;  // the word a double click selected
  std::string pending;             // bytes of a character typed so far (lead byte first)
  std::vector<int> tabStops;       // dialog units; empty: every 32
  EDITWORDBREAKPROC wordBreak = nullptr;
  Undo undo;
  int maxWidth = -1;  // widest line (horizontal scroll range), -1 when unknown
};

Edit* Get(HWND hwnd) { return StateOf<Edit>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Multi(const Edit* e) { return Style(e->hwnd) & ES_MULTILINE; }
bool ReadOnly(const Edit* e) { return Style(e->hwnd) & ES_READONLY; }
bool Password(const Edit* e) { return e->passwordChar && !Multi(e); }
int Len(const Edit* e) { return static_cast<int>(e->text.size()); }
int SelStart(const Edit* e) { return std::min(e->anchor, e->caret); }
int SelEnd(const Edit* e) { return std::max(e->anchor, e->caret); }
bool HasSel(const Edit* e) { return e->anchor != e->caret; }

// ---- Characters ------------------------------------------------------------------------

unsigned char At(const Edit* e, int i) { return static_cast<unsigned char>(e->text[static_cast<size_t>(i)]); }

// At least 1 inside the text, so loops that step by it move on even over a byte that starts no
// valid character; 0 at the end.
int CharLen(const Edit* e, int pos) {
  if (pos >= Len(e)) return 0;
  int n = AcpCharLength(e->text.data() + pos, e->text.data() + e->text.size());
  return std::max(n, 1);
}

// A position known to be a character boundary at or before pos: trail bytes are never
// below 0x30, so the byte after a control character, space or punctuation of that range
// starts a character.
int SafeStart(const Edit* e, int pos) {
  while (pos > 0 && At(e, pos - 1) >= 0x30) --pos;
  // Without a byte below 0x30 before pos this goes back to 0, so the cost grows with the length of
  // the unbroken run. Callers walk forward from here by CharLen to find the real boundary.
  return pos;
}

// The start of the character that holds pos (pos itself when it is a boundary).
int SnapDown(const Edit* e, int pos) {
  pos = std::clamp(pos, 0, Len(e));
  int s = SafeStart(e, pos);
  while (s < pos) {
    int n = CharLen(e, s);
    if (s + n > pos) break;
    s += n;
  }
  // A position between "\r" and "\n" goes back before the "\r", since the pair counts as one step
  // for the caret.
  if (s > 0 && s < Len(e) && At(e, s) == '\n' && At(e, s - 1) == '\r') --s;
  return s;
}

int NextChar(const Edit* e, int pos) {
  if (pos >= Len(e)) return Len(e);
  if (At(e, pos) == '\r' && pos + 1 < Len(e) && At(e, pos + 1) == '\n') return pos + 2;
  return pos + CharLen(e, pos);
}

// Double-byte text cannot be read backwards, because a trail byte may look like a lead byte. So it
// starts from a known boundary and steps forward, keeping the last start seen before pos.
int PrevChar(const Edit* e, int pos) {
  if (pos <= 0) return 0;
  if (pos >= 2 && At(e, pos - 1) == '\n' && At(e, pos - 2) == '\r') return pos - 2;
  int s = SafeStart(e, pos - 1);
  int last = s;
  while (s < pos) {
    last = s;
    s += CharLen(e, s);
  }
  return last;
}

// Word classes: 0 blank, 1 line break, 2 double-byte, 3 other.
int ClassAt(const Edit* e, int pos) {
  // Expects pos to be the start of a character; on a trail byte the class would be wrong.
  unsigned char c = At(e, pos);
  if (c == ' ' || c == '\t') return 0;
  if (c == '\r' || c == '\n') return 1;
  if (CharLen(e, pos) > 1) return 2;
  return 3;
}

int CallWordBreak(const Edit* e, int pos, int action) {
  // The procedure takes a writable pointer, so it gets a copy and cannot change the control's
  // text. Callers clamp what it returns.
  std::string copy = e->text;
  return e->wordBreak(copy.data(), pos, Len(e), action);
}

// Start of the word left of pos (Ctrl+Left).
int WordLeft(const Edit* e, int pos) {
  if (e->wordBreak) return std::clamp(CallWordBreak(e, pos, WB_LEFT), 0, Len(e));
  int p = PrevChar(e, pos);
  if (p == pos) return pos;
  while (p > 0 && ClassAt(e, p) == 0) p = PrevChar(e, p);
  // A line break is a stop of its own: the caret lands before it and does not run on into the word
  // on the line above.
  if (ClassAt(e, p) == 1) return p;
  int cls = ClassAt(e, p);
  while (p > 0) {
    int q = PrevChar(e, p);
    if (ClassAt(e, q) != cls) break;
    p = q;
  }
  return p;
}

// Start of the next word right of pos (Ctrl+Right): past this word and the blanks after it.
int WordRight(const Edit* e, int pos) {
  if (e->wordBreak) return std::clamp(CallWordBreak(e, pos, WB_RIGHT), 0, Len(e));
  int n = Len(e);
  if (pos >= n) return n;
  int p = pos;
  // In "foo  bar" a start at 0 skips the word to 3 and then the blanks to 5. A start on a blank
  // skips just the blanks.
  int cls = ClassAt(e, p);
  if (cls == 1) return NextChar(e, p);
  if (cls != 0)
    while (p < n && ClassAt(e, p) == cls) p = NextChar(e, p);
  while (p < n && ClassAt(e, p) == 0) p = NextChar(e, p);
  return p;
}

// The word under pos for a double click: [start, end).
void WordAt(const Edit* e, int pos, int* start, int* end) {
  int n = Len(e);
  if (n == 0) {
    *start = *end = 0;
    return;
  }
  // The end of the text and a line break hold no word, so the character before is used: a double
  // click at the end of "foo" selects "foo".
  if (pos >= n || (pos > 0 && ClassAt(e, pos) == 1)) pos = PrevChar(e, pos);
  if (e->wordBreak) {
    *start = std::clamp(CallWordBreak(e, pos, WB_LEFT), 0, n);
    *end = std::clamp(CallWordBreak(e, pos, WB_RIGHT), *start, n);
    return;
  }
  int cls = ClassAt(e, pos);
  if (cls == 1) {
    *start = *end = pos;
    return;
  }
  // Both ends grow while the class stays the same. In "foo  bar" a double click on the first word
  // gives [0, 5), its two blanks included.
  int s = pos;
  while (s > 0) {
    int q = PrevChar(e, s);
    if (ClassAt(e, q) != cls) break;
    s = q;
  }
  int t = pos;
  while (t < n && ClassAt(e, t) == cls) t = NextChar(e, t);
  // A word takes the blanks after it, as Ctrl+Right does.
  if (cls != 0)
    while (t < n && ClassAt(e, t) == 0) t = NextChar(e, t);
  *start = s;
  *end = t;
}

// ---- Measuring and layout --------------------------------------------------------------

HFONT FontOf(const Edit* e) { return e->font ? e->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Has to run after a change of font and before the next layout, since widths are measured through
// this DC. If the metrics cannot be read the old values stay; lineHeight stays above zero, as
// PosFromPoint divides by it.
void UpdateMetrics(Edit* e) {
  if (!e->measure) e->measure = CreateCompatibleDC(nullptr);
  SelectObject(e->measure, FontOf(e));
  TEXTMETRIC tm{};
  if (GetTextMetrics(e->measure, &tm) && tm.tmHeight > 0) {
    e->lineHeight = tm.tmHeight;
    e->aveWidth = std::max<int>(1, tm.tmAveCharWidth);
  }
}

// About a quarter of the average character width: 7 gives (7 + 2) / 4 = 2 pixels.
int FontMargin(const Edit* e) { return std::clamp((e->aveWidth + 2) / 4, 1, 8); }

int TabWidthAt(const Edit* e, int x) {
  // Tab stops are in dialog units (a quarter of the average character width).
  auto toPx = [&](int du) { return std::max(1, du * e->aveWidth / 4); };
  // A single stop is a repeating distance. With aveWidth 7 and no stops set, a step is 32 * 7 / 4
  // = 56 pixels, so x = 0 goes to 56 and x = 56 to 112.
  if (e->tabStops.size() <= 1) {
    int step = toPx(e->tabStops.empty() ? 32 : e->tabStops[0]);
    return (x / step + 1) * step;
  }
  for (int du : e->tabStops) {
    int px = toPx(du);
    if (px > x) return px;
  }
  // Past the last stop the distance between the last two repeats. Stops 16 and 48 at aveWidth 8
  // are 32 and 96 pixels, so x = 100 goes to 96 + 64 = 160.
  int last = toPx(e->tabStops.back());
  int step = std::max(1, last - toPx(e->tabStops[e->tabStops.size() - 2]));
  return last + ((x - last) / step + 1) * step;
}

// x of every byte boundary of text[start, start+len), from the line's left edge.
std::vector<int> Measure(const Edit* e, int start, int len) {
  // One entry more than there are bytes: xs[0] is 0 and xs.back() is the full width, which callers
  // read even for an empty line.
  std::vector<int> xs(static_cast<size_t>(len) + 1, 0);
  if (len <= 0) return xs;
  // A masked character takes the width of one mask, however many bytes it has, and its bytes share
  // the same right edge.
  if (Password(e)) {
    SIZE s{};
    GetTextExtentPoint32(e->measure, &e->passwordChar, 1, &s);
    int x = 0;
    for (int i = 0; i < len;) {
      int n = std::min(CharLen(e, start + i), len - i);
      x += s.cx;
      for (int k = 1; k <= n; ++k) xs[static_cast<size_t>(i + k)] = x;
      i += n;
    }
    return xs;
  }
  std::vector<int> dx(static_cast<size_t>(len));
  int x = 0;
  for (int i = 0; i < len;) {
    const char* p = e->text.data() + start + i;
    if (*p == '\t') {
      x = TabWidthAt(e, x);
      xs[static_cast<size_t>(i) + 1] = x;
      ++i;
      continue;
    }
    int j = i;
    while (j < len && e->text[static_cast<size_t>(start + j)] != '\t') ++j;
    SIZE size{};
    // Measures the run up to the next tab in one call. dx holds widths added up from the start of
    // the run, so x, the place where the run begins, is added to each.
    GetTextExtentExPoint(e->measure, p, j - i, -1, nullptr, dx.data(), &size);
    for (int k = i; k < j; ++k) xs[static_cast<size_t>(k) + 1] = x + dx[static_cast<size_t>(k - i)];
    x = xs[static_cast<size_t>(j)];
    i = j;
  }
  return xs;
}

std::vector<int> MeasureLine(const Edit* e, const Line& l) { return Measure(e, l.start, l.len); }

// Lines wrap when a multi-line edit has no way to scroll sideways, neither by style nor by scroll
// bar.
bool WordWrap(const Edit* e) {
  DWORD style = Style(e->hwnd);
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

int FormatWidth(const Edit* e) { return std::max<int>(0, e->format.right - e->format.left); }

// A break is allowed after a blank and next to a double-byte character.
bool CanBreakAt(const Edit* e, int pos, int paraStart) {
  if (pos <= paraStart) return false;
  int prev = PrevChar(e, pos);
  if (ClassAt(e, prev) == 0) return true;
  if (CharLen(e, prev) > 1) return true;
  return pos < Len(e) && CharLen(e, pos) > 1;
}

// Appends the lines of the paragraph text[ps, pe) (pe before its break).
void WrapParagraph(const Edit* e, int ps, int pe, std::vector<Line>* out) {
  // Pushes at least one line in each case, an empty one for an empty paragraph; LayoutRange needs
  // that to mark the break on the last line.
  int width = FormatWidth(e);
  if (!WordWrap(e) || width <= 0 || pe <= ps) {
    out->push_back(Line{ps, pe - ps, 0});
    return;
  }
  int s = ps;
  while (s < pe) {
    std::vector<int> xs = Measure(e, s, pe - s);
    if (xs.back() <= width) {
      out->push_back(Line{s, pe - s, 0});
      return;
    }
    // The last boundary that fits.
    int fit = s;
    // The test against pe inside the loop ends it there, since NextChar stops moving at the end of
    // the text.
    for (int b = NextChar(e, s); b <= pe; b = NextChar(e, b)) {
      if (xs[static_cast<size_t>(b - s)] > width) break;
      fit = b;
      if (b == pe) break;
    }
    // Takes that character anyway; with nothing taken, s would not move and the loop would not
    // end.
    if (fit == s) fit = NextChar(e, s);  // one character wider than the line
    int end = fit;
    // Blanks hang past the right edge.
    while (end < pe && ClassAt(e, end) == 0) end = NextChar(e, end);
    if (end == fit) {
      // Goes back from the last fitting place to a permitted break. With room for 7 equal
      // characters "hello world" fits up to 7, and the break after the blank makes the first line
      // "hello ", [0, 6). If none is found the word is cut at fit.
      int b = fit;
      while (b > s && !CanBreakAt(e, b, s)) b = PrevChar(e, b);
      if (b > s) end = b;
    }
    out->push_back(Line{s, end - s, 0});
    s = end;
  }
}

// Lays out text[from, to): paragraphs end at "\n" (a "\r" before it belongs to the break).
// When the range reaches the end of the text, a break at its end starts one more line.
void LayoutRange(const Edit* e, int from, int to, bool toEnd, std::vector<Line>* out) {
  int p = from;
  for (;;) {
    const char* base = e->text.data();
    const void* nl = p < to ? std::memchr(base + p, '\n', static_cast<size_t>(to - p)) : nullptr;
    if (!nl) {
      // An empty rest becomes a line just when the range reaches the end of the text: "a\r\n"
      // gives {0, 1, 2} and the empty line {3, 0, 0}.
      if (p < to || toEnd) WrapParagraph(e, p, to, out);
      return;
    }
    int at = static_cast<int>(static_cast<const char*>(nl) - base);
    // The test at > p keeps the look at the byte before within this paragraph.
    int brk = (at > p && base[at - 1] == '\r') ? 2 : 1;
    WrapParagraph(e, p, at + 1 - brk, out);
    out->back().brk = brk;
    p = at + 1;
    if (p >= to && !toEnd) return;
  }
}

void FullLayout(Edit* e) {
  e->lines.clear();
  e->maxWidth = -1;
  // A single-line edit is one line whatever bytes its text holds; breaks in text set by the
  // program do not split it.
  if (!Multi(e)) {
    e->lines.push_back(Line{0, Len(e), 0});
    return;
  }
  LayoutRange(e, 0, Len(e), true, &e->lines);
  if (e->lines.empty()) e->lines.push_back(Line{0, 0, 0});
}

// Finds the last line that starts at or before pos. At a wrap point that is the lower line;
// CaretLine decides when the caret belongs on the upper one.
int LineOf(const Edit* e, int pos) {
  auto it = std::upper_bound(e->lines.begin(), e->lines.end(), pos,
                             [](int p, const Line& l) { return p < l.start; });
  int i = static_cast<int>(it - e->lines.begin()) - 1;
  return std::clamp(i, 0, static_cast<int>(e->lines.size()) - 1);
}

// After text[pos, pos+removed) became `inserted` bytes: lays out again the paragraphs
// the change touched and shifts the lines after them.
void Relayout(Edit* e, int pos, int removed, int inserted) {
  e->maxWidth = -1;
  if (!Multi(e) || e->lines.empty()) {
    FullLayout(e);
    return;
  }
  int delta = inserted - removed;
  // The text is already new but the lines still describe the old one, so pos and pos + removed are
  // looked up as old offsets. Both ends then widen to whole paragraphs, because a change can move
  // the wraps before and after it.
  int a = LineOf(e, pos);
  while (a > 0 && e->lines[static_cast<size_t>(a - 1)].brk == 0) --a;
  int z = LineOf(e, pos + removed);
  int last = static_cast<int>(e->lines.size()) - 1;
  while (z < last && e->lines[static_cast<size_t>(z)].brk == 0) ++z;
  const Line& zl = e->lines[static_cast<size_t>(z)];
  bool toEnd = z == last;
  int from = e->lines[static_cast<size_t>(a)].start;
  // The old end of the paragraph moved by delta. With "ab\r\ncd\r\nef" and one byte put in at 5,
  // the middle paragraph is laid out from 4 to 4 + 2 + 2 + 1 = 9, and the last line's start goes
  // from 8 to 9.
  int to = toEnd ? Len(e) : zl.start + zl.len + zl.brk + delta;
  std::vector<Line> fresh;
  LayoutRange(e, from, to, toEnd, &fresh);
  if (fresh.empty()) fresh.push_back(Line{from, 0, 0});
  // Must come before the erase, as z counts in the old table.
  for (size_t i = static_cast<size_t>(z) + 1; i < e->lines.size(); ++i) e->lines[i].start += delta;
  e->lines.erase(e->lines.begin() + a, e->lines.begin() + z + 1);
  e->lines.insert(e->lines.begin() + a, fresh.begin(), fresh.end());
}

// Counts whole lines and is at least 1, so paging moves even in a very low window.
int VisibleLines(const Edit* e) { return std::max(1, (e->format.bottom - e->format.top) / std::max(1, e->lineHeight)); }

int LineWidth(const Edit* e, const Line& l) { return MeasureLine(e, l).back(); }

int MaxWidth(Edit* e) {
  // Measures each line, which is slow for long text, so the result is kept until a layout sets
  // maxWidth back to -1.
  if (e->maxWidth < 0) {
    int w = 0;
    for (const Line& l : e->lines) w = std::max(w, LineWidth(e, l));
    e->maxWidth = w;
  }
  return e->maxWidth;
}

// Horizontal offset of a line's text inside the formatting rectangle (ES_CENTER, ES_RIGHT).
int AlignOffset(const Edit* e, int lineWidth) {
  DWORD style = Style(e->hwnd);
  int room = FormatWidth(e) - lineWidth;
  if (room <= 0) return 0;
  if (style & ES_RIGHT) return room - 1;
  if (style & ES_CENTER) return room / 2;
  return 0;
}

// The line the caret shows on.
int CaretLine(const Edit* e) {
  int line = LineOf(e, e->caret);
  if (e->caretAtLineEnd && line > 0) {
    const Line& prev = e->lines[static_cast<size_t>(line - 1)];
    // The flag counts only if the line above ends by wrapping exactly at the caret; after a hard
    // break the position belongs to the lower line.
    if (prev.brk == 0 && prev.start + prev.len == e->caret) return line - 1;
  }
  return line;
}

// Client coordinates of the position's left edge on a line.
POINT PosOnLine(const Edit* e, int line, int pos) {
  const Line& l = e->lines[static_cast<size_t>(line)];
  std::vector<int> xs = MeasureLine(e, l);
  // A position outside the line is pulled to its nearer end, so the lookup in xs stays in range.
  int at = std::clamp(pos - l.start, 0, l.len);
  int x = e->format.left + AlignOffset(e, xs.back()) + xs[static_cast<size_t>(at)] - e->xOffset;
  int y = e->format.top + (line - e->topLine) * e->lineHeight;
  return POINT{x, y};
}

// The nearest boundary to x on a line.
int PosFromX(const Edit* e, int line, int x) {
  const Line& l = e->lines[static_cast<size_t>(line)];
  std::vector<int> xs = MeasureLine(e, l);
  int rel = x - e->format.left - AlignOffset(e, xs.back()) + e->xOffset;
  int best = l.start;
  for (int b = l.start; b <= l.start + l.len;) {
    int bx = xs[static_cast<size_t>(b - l.start)];
    if (bx > rel) {
      int prev = best;
      int px = xs[static_cast<size_t>(prev - l.start)];
      // A tie goes to the left boundary. With boundaries at 0, 8 and 16 and x = 11, the distances
      // are 3 and 5, so the one at 8 is chosen.
      return (rel - px) <= (bx - rel) ? prev : b;
    }
    best = b;
    if (b == l.start + l.len) break;
    // Steps by whole characters, so the result does not fall inside a double-byte character.
    b = std::min(NextChar(e, b), l.start + l.len);
  }
  return best;
}

int PosFromPoint(const Edit* e, POINT pt, bool* atLineEnd) {
  int line = 0;
  if (Multi(e)) {
    int dy = pt.y - e->format.top;
    // Above the rectangle the division rounds away from zero, so one pixel above counts as one
    // line up: with height 16, dy = -1 gives -1. Plain division would give 0 and dragging upwards
    // would not scroll at first.
    int rel = dy >= 0 ? dy / e->lineHeight : -((-dy + e->lineHeight - 1) / e->lineHeight);
    line = std::clamp(e->topLine + rel, 0, static_cast<int>(e->lines.size()) - 1);
  }
  int pos = PosFromX(e, line, pt.x);
  const Line& l = e->lines[static_cast<size_t>(line)];
  // The end of a wrapped line has the same offset as the start of the next; the flag tells which
  // of the two was hit.
  if (atLineEnd) *atLineEnd = l.brk == 0 && pos == l.start + l.len && line + 1 < static_cast<int>(e->lines.size());
  return pos;
}

// ---- Display -------------------------------------------------------------------------

RECT CaretRect(const Edit* e) {
  int line = CaretLine(e);
  POINT p = PosOnLine(e, line, e->caret);
  // Keeps the caret in the last pixel column when the text fills or passes the right edge.
  int x = std::min(p.x, static_cast<int>(e->format.right) - 1);
  return RECT{x, p.y, x + 1, p.y + e->lineHeight};
}

void Invalidate(Edit* e) { InvalidateRect(e->hwnd, nullptr, TRUE); }

void InvalidateCaret(Edit* e) {
  RECT r = CaretRect(e);
  // One pixel wider on both sides, and without erasing, so blinking repaints a narrow strip.
  InflateRect(&r, 1, 0);
  InvalidateRect(e->hwnd, &r, FALSE);
}

void CALLBACK BlinkProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Edit* e = Get(hwnd);
  if (!e || !e->focused) return;
  e->caretOn = !e->caretOn;
  InvalidateCaret(e);
}

// Shows the caret at once (after a move or a change) and restarts its blinking.
void ResetCaret(Edit* e) {
  if (!e->focused) return;
  e->caretOn = true;
  // Setting a timer that already runs under the same id replaces it, so the caret stays visible
  // for a full interval after each move.
  SetTimer(e->hwnd, kBlinkTimer, kBlinkMs, BlinkProc);
}

void UpdateScrollBars(Edit* e) {
  DWORD style = Style(e->hwnd);
  if (!(style & ES_MULTILINE)) return;
  if (style & WS_VSCROLL) {
    // SIF_DISABLENOSCROLL greys the bar when everything fits. Hiding it would change the client
    // width and so the layout.
    SCROLLINFO si{static_cast<UINT>(sizeof si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                  static_cast<int>(e->lines.size()) - 1, static_cast<UINT>(VisibleLines(e)), e->topLine, 0};
    SetScrollInfo(e->hwnd, SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    SCROLLINFO si{static_cast<UINT>(sizeof si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                  std::max(0, MaxWidth(e) - 1), static_cast<UINT>(std::max(1, FormatWidth(e))), e->xOffset, 0};
    SetScrollInfo(e->hwnd, SB_HORZ, &si, TRUE);
  }
}

void ResetFormat(Edit* e) {
  // A rectangle set by the program stays until WM_SIZE or an EM_SETRECT without a rectangle clears
  // the flag.
  if (e->userFormat) return;
  RECT c;
  GetClientRect(e->hwnd, &c);
  e->format = RECT{c.left + e->leftMargin, c.top, c.right - e->rightMargin, c.bottom};
  if (e->format.right < e->format.left) e->format.right = e->format.left;
}

// Scrolls so the caret is inside the formatting rectangle. Returns true when it scrolled.
bool ScrollToCaret(Edit* e) {
  bool moved = false;
  DWORD style = Style(e->hwnd);
  if (Multi(e)) {
    int line = CaretLine(e);
    int vis = VisibleLines(e);
    int top = e->topLine;
    // Moves by the least number of lines that brings the caret into view.
    if (line < top) top = line;
    else if (line >= top + vis) top = line - vis + 1;
    // Also pulls topLine back when a deletion left fewer lines than before.
    top = std::clamp(top, 0, std::max(0, static_cast<int>(e->lines.size()) - 1));
    if (top != e->topLine) {
      e->topLine = top;
      moved = true;
    }
  }
  bool horizontal = Multi(e) ? !WordWrap(e) : (style & ES_AUTOHSCROLL) != 0;
  int width = FormatWidth(e);
  if (horizontal && width > 0) {
    int line = CaretLine(e);
    const Line& l = e->lines[static_cast<size_t>(line)];
    std::vector<int> xs = MeasureLine(e, l);
    int cx = xs[static_cast<size_t>(std::clamp(e->caret - l.start, 0, l.len))] + AlignOffset(e, xs.back());
    int off = e->xOffset;
    // Scrolls a third of the width further than needed, so typing at the edge does not scroll at
    // each character. With width 90 and the caret at 100 the offset becomes 100 - 90 + 30 = 40,
    // and the caret shows at 60.
    int step = std::max(1, width / 3);
    if (cx - off >= width) off = cx - width + step;
    else if (cx - off < 0) off = std::max(0, cx - step);
    if (Multi(e) && (style & WS_HSCROLL)) off = std::min(off, std::max(0, MaxWidth(e) - width + step));
    off = std::max(0, off);
    if (off != e->xOffset) {
      e->xOffset = off;
      moved = true;
    }
  } else if (!horizontal && e->xOffset) {
    // An edit that does not scroll sideways must not keep an offset, or the start of its text
    // would stay hidden.
    e->xOffset = 0;
    moved = true;
  }
  if (moved) {
    UpdateScrollBars(e);
    Invalidate(e);
  }
  return moved;
}

// Caret and selection moved (no change of text).
void SelectionMoved(Edit* e) {
  // Repaints the whole control, since the old and the new selection may cover different lines.
  ScrollToCaret(e);
  ResetCaret(e);
  Invalidate(e);
}

void PaintLines(Edit* e, HDC dc, COLORREF textColor, bool showSel) {
  int first = Multi(e) ? e->topLine : 0;
  RECT client;
  GetClientRect(e->hwnd, &client);
  int selA = SelStart(e), selB = SelEnd(e);
  int count = static_cast<int>(e->lines.size());
  std::string shown;
  for (int i = first; i < count; ++i) {
    int y = e->format.top + (i - e->topLine) * e->lineHeight;
    // A single-line edit draws at the top of the rectangle and pays no heed to topLine.
    if (!Multi(e)) y = e->format.top;
    if (y >= client.bottom) break;
    const Line& l = e->lines[static_cast<size_t>(i)];
    std::vector<int> xs = MeasureLine(e, l);
    int x0 = e->format.left + AlignOffset(e, xs.back()) - e->xOffset;
    auto drawText = [&](COLORREF color) {
      SetTextColor(dc, color);
      if (Password(e)) {
        int chars = 0;
        // Counts characters, not bytes, so a double-byte character shows one mask, as Measure
        // assumes.
        for (int p = l.start; p < l.start + l.len; p = NextChar(e, p)) ++chars;
        shown.assign(static_cast<size_t>(chars), e->passwordChar);
        TextOut(dc, x0, y, shown.data(), chars);
        return;
      }
      for (int k = 0; k < l.len;) {
        // Tabs are not drawn; the gap comes from xs, which places the run after them.
        if (e->text[static_cast<size_t>(l.start + k)] == '\t') {
          ++k;
          continue;
        }
        int j = k;
        while (j < l.len && e->text[static_cast<size_t>(l.start + j)] != '\t') ++j;
        TextOut(dc, x0 + xs[static_cast<size_t>(k)], y, e->text.data() + l.start + k, j - k);
        k = j;
      }
    };
    // The line is drawn once in the normal colour, then the selected part is filled and the same
    // text is drawn again clipped to it. So the letters stay in place when the selection moves.
    drawText(textColor);
    if (showSel && selA < selB) {
      int a = std::max(selA, l.start), b = std::min(selB, l.start + l.len);
      if (a < b) {
        RECT sel{x0 + xs[static_cast<size_t>(a - l.start)], y, x0 + xs[static_cast<size_t>(b - l.start)],
                 y + e->lineHeight};
        RECT vis;
        IntersectRect(&vis, &sel, &e->format);
        // The format rectangle limits the highlight from side to side, but from top to bottom it
        // may run to the client edge, as the text of a partly visible line does.
        vis.top = std::max(sel.top, client.top);
        vis.bottom = std::min(sel.bottom, client.bottom);
        if (!IsRectEmpty(&vis)) {
          FillRect(dc, &vis, GetSysColorBrush(COLOR_HIGHLIGHT));
          int saved = SaveDC(dc);
          IntersectClipRect(dc, vis.left, vis.top, vis.right, vis.bottom);
          drawText(GetSysColor(COLOR_HIGHLIGHTTEXT));
          RestoreDC(dc, saved);
        }
      }
    }
    if (!Multi(e)) break;
  }
}

// Without a usable background brush Paint draws straight onto the target and leaves what is
// already there.
bool HollowBrush(HBRUSH brush) {
  if (!brush) return true;
  LOGBRUSH lb{};
  return GetObject(brush, sizeof lb, &lb) && lb.lbStyle == BS_HOLLOW;
}

void Paint(Edit* e, HDC dc) {
  RECT client;
  GetClientRect(e->hwnd, &client);
  bool enabled = IsWindowEnabled(e->hwnd);
  UINT ctlMsg = (!enabled || ReadOnly(e)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColor(e->hwnd, dc, ctlMsg);
  // Read after ControlColor, so a text colour set on dc during that call is used; a disabled edit
  // takes the system grey.
  COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  int w = client.right - client.left, h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  bool direct = HollowBrush(brush);
  HDC target = dc;
  HDC mem = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ oldBmp = nullptr;
  // Draws into a bitmap first to avoid flicker. If the DC or the bitmap cannot be made, it fills
  // and paints dc directly.
  if (!direct) {
    mem = CreateCompatibleDC(dc);
    bmp = CreateCompatibleBitmap(dc, w, h);
    if (mem && bmp) {
      oldBmp = SelectObject(mem, bmp);
      target = mem;
      FillRect(mem, &client, brush);
    } else {
      if (bmp) DeleteObject(bmp);
      if (mem) DeleteDC(mem);
      mem = nullptr;
      bmp = nullptr;
      FillRect(dc, &client, brush);
    }
  }
  int saved = SaveDC(target);
  SelectObject(target, FontOf(e));
  SetBkMode(target, TRANSPARENT);
  // Cuts text at the margins on the left and right, but lets a last partial line show down to the
  // client edge.
  IntersectClipRect(target, e->format.left, client.top, e->format.right, client.bottom);
  bool showSel = e->focused || (Style(e->hwnd) & ES_NOHIDESEL);
  PaintLines(e, target, textColor, showSel);
  // Restored before the caret is drawn, since the caret area is one pixel wider on both sides than
  // the text clip; it also puts the caller's font back.
  RestoreDC(target, saved);
  if (e->focused && e->caretOn) {
    RECT c = CaretRect(e);
    RECT vis;
    RECT area{e->format.left - 1, client.top, e->format.right + 1, client.bottom};
    if (IntersectRect(&vis, &c, &area)) PatBlt(target, vis.left, vis.top, vis.right - vis.left, vis.bottom - vis.top, DSTINVERT);
  }
  if (mem) {
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
}

// ---- Changes -------------------------------------------------------------------------

void Notify(HWND hwnd, WORD code) { NotifyParent(hwnd, code); }

// Redraws after a change of text and sends EN_UPDATE (before the new text shows) and
// EN_CHANGE (after). Returns false when a notification destroyed the window.
bool AfterChange(HWND hwnd, bool notify) {
  Edit* e = Get(hwnd);
  if (!e) return false;
  // Needs the lines table up to date, so the callers lay out before they come here.
  ScrollToCaret(e);
  UpdateScrollBars(e);
  ResetCaret(e);
  if (notify) {
    Notify(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return false;
  }
  // The new text shows before EN_CHANGE. A pending paint (of the edit, or of its parent
  // over it) still comes.
  InvalidateRect(hwnd, nullptr, FALSE);
  if (IsWindowVisible(hwnd)) {
    if (HDC dc = GetDC(hwnd)) {
      Paint(e, dc);
      ReleaseDC(hwnd, dc);
    }
  }
  if (notify) {
    Notify(hwnd, EN_CHANGE);
    if (!IsWindow(hwnd)) return false;
  }
  return true;
}

void RecordUndo(Edit* e, int pos, const std::string& removed, int inserted, UndoKind kind) {
  Undo& u = e->undo;
  if (u.valid && kind != UndoKind::Other && u.kind == kind) {
    // Typing "a" at 5 stores pos 5 with insertedLen 1; "b" at 6 is 5 + 1 and makes it 2, so one
    // undo takes back both. After a move of the caret the positions no longer meet and a new step
    // starts.
    if (kind == UndoKind::Typing && removed.empty() && pos == u.pos + u.insertedLen) {
      u.insertedLen += inserted;
      return;
    }
    // Backspace works to the left, so the new bytes go in front: from the end of "abc" the step
    // holds "c" at 2, then "bc" at 1.
    if (kind == UndoKind::Backspace && inserted == 0 && pos + static_cast<int>(removed.size()) == u.pos &&
        u.insertedLen == 0) {
      u.deleted.insert(0, removed);
      u.pos = pos;
      return;
    }
    // Delete takes text at the same place each time, so the new bytes go behind the old.
    if (kind == UndoKind::Delete && inserted == 0 && pos == u.pos && u.insertedLen == 0) {
      u.deleted += removed;
      return;
    }
  }
  u.valid = true;
  u.pos = pos;
  u.insertedLen = inserted;
  u.deleted = removed;
  u.kind = kind;
}

// Replaces text[pos, pos+removed) with s; the caret goes after the new text.
void Replace(Edit* e, int pos, int removed, const std::string& s, bool undoable, UndoKind kind) {
  // Saved before the text changes. pos and pos + removed must be character boundaries inside the
  // text.
  std::string old = e->text.substr(static_cast<size_t>(pos), static_cast<size_t>(removed));
  if (undoable) RecordUndo(e, pos, old, static_cast<int>(s.size()), kind);
  else e->undo = Undo{};
  e->text.replace(static_cast<size_t>(pos), static_cast<size_t>(removed), s);
  // Comes after the text is replaced and takes the sizes of the change, since Relayout reads the
  // new text but the old lines.
  Relayout(e, pos, removed, static_cast<int>(s.size()));
  e->anchor = e->caret = pos + static_cast<int>(s.size());
  e->caretAtLineEnd = false;
  e->wantX = -1;
  e->modified = true;
}

void ApplyCase(const Edit* e, std::string* s) {
  DWORD style = Style(e->hwnd);
  if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return;
  for (size_t i = 0; i < s->size();) {
    // Steps by whole characters and changes just the letters of ASCII: a trail byte may have the
    // value of a letter, and changing it would make another character.
    int n = AcpCharLength(s->data() + i, s->data() + s->size());
    if (n <= 1) {
      char& c = (*s)[i];
      if (style & ES_UPPERCASE) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      } else if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      }
      n = 1;
    }
    i += static_cast<size_t>(n);
  }
}

// The longest start of s, cut at a character boundary, that is at most max bytes.
size_t FitBytes(const std::string& s, size_t max) {
  size_t at = 0;
  while (at < s.size()) {
    int n = std::max(1, AcpCharLength(s.data() + at, s.data() + s.size()));
    // Stops before the character that would pass max: two double-byte characters and max 3 give 2.
    if (at + static_cast<size_t>(n) > max) break;
    at += static_cast<size_t>(n);
  }
  return at;
}

// Whether the text would still fit an edit that does not scroll in that direction.
bool FitsWithout(Edit* e, int pos, int removed, const std::string& s) {
  DWORD style = Style(e->hwnd);
  if (!(style & ES_MULTILINE)) {
    if (style & ES_AUTOHSCROLL) return true;
    std::string next = e->text;
    next.replace(static_cast<size_t>(pos), static_cast<size_t>(removed), s);
    // Measure reads the record's text, so the new text is swapped in for the test and swapped out
    // again. The lines table is left alone; nothing between the swaps may paint or send a message.
    std::swap(e->text, next);
    int width = Measure(e, 0, Len(e)).back();
    std::swap(e->text, next);
    return width <= FormatWidth(e);
  }
  if (style & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
  std::string next = e->text;
  next.replace(static_cast<size_t>(pos), static_cast<size_t>(removed), s);
  std::swap(e->text, next);
  std::vector<Line> lines;
  LayoutRange(e, 0, Len(e), true, &lines);
  std::swap(e->text, next);
  // One line is accepted even when the rectangle is lower than a line.
  return static_cast<int>(lines.size()) * e->lineHeight <= std::max<int>(e->lineHeight, e->format.bottom - e->format.top);
}

// A user's insertion at the selection: refused whole (a typed character) or cut to what
// fits (a paste) when the limit or the width refuses it; EN_MAXTEXT tells the parent.
// Returns false when nothing was inserted and nothing was deleted.
bool InsertUser(HWND hwnd, std::string s, bool whole, UndoKind kind) {
  Edit* e = Get(hwnd);
  if (!e) return false;
  ApplyCase(e, &s);
  int pos = SelStart(e), removed = SelEnd(e) - SelStart(e);
  // 64-bit, as the limit may be the largest UINT. The selection is about to go, so its bytes count
  // as free.
  uint64_t rest = static_cast<uint64_t>(Len(e) - removed);
  // Text set by the program can be longer than the limit, and plain subtraction would then wrap
  // round to a huge room.
  uint64_t room = e->limit > rest ? e->limit - rest : 0;
  bool refused = false;
  if (s.size() > room) {
    refused = true;
    if (whole) s.clear();
    else s.resize(FitBytes(s, static_cast<size_t>(room)));
  }
  if (!s.empty() && !FitsWithout(e, pos, removed, s)) {
    refused = true;
    if (whole) {
      s.clear();
    } else {
      // The most characters that still fit.
      std::vector<size_t> cuts{0};
      for (size_t at = 0; at < s.size();) {
        at += static_cast<size_t>(std::max(1, AcpCharLength(s.data() + at, s.data() + s.size())));
        cuts.push_back(at);
      }
      size_t lo = 0, hi = cuts.size() - 1;
      while (lo < hi) {
        // Rounds up so that lo = mid moves on when lo and hi are neighbours. With four characters
        // mid is 2; if 2 fit and 3 do not, both ends meet at 2. Cut 0, nothing inserted, is taken
        // as fitting without a test.
        size_t mid = (lo + hi + 1) / 2;
        if (FitsWithout(e, pos, removed, s.substr(0, cuts[mid]))) lo = mid;
        else hi = mid - 1;
      }
      s.resize(cuts[lo]);
    }
  }
  // A paste cut down to nothing still goes on when there is a selection, and deletes it.
  if ((s.empty() && removed == 0) || (whole && refused)) {
    // Nothing to do, or a typed character that does not fit: the selection stays.
    if (refused) Notify(hwnd, EN_MAXTEXT);
    return false;
  }
  Replace(e, pos, removed, s, true, kind);
  // EN_MAXTEXT follows EN_UPDATE and EN_CHANGE, and is left out if one of them destroyed the
  // window.
  bool alive = AfterChange(hwnd, true);
  if (refused && alive) Notify(hwnd, EN_MAXTEXT);
  return true;
}

// Does not look at the read-only style; its callers test that first.
void DeleteRange(HWND hwnd, int from, int to, UndoKind kind) {
  Edit* e = Get(hwnd);
  if (!e || from >= to) return;
  Replace(e, from, to - from, std::string(), true, kind);
  AfterChange(hwnd, true);
}

bool DoUndo(HWND hwnd) {
  Edit* e = Get(hwnd);
  if (!e || !e->undo.valid) return false;
  // A copy, since e->undo is overwritten below while its values are still needed.
  Undo u = e->undo;
  if (u.pos + u.insertedLen > Len(e)) {
    e->undo = Undo{};
    return false;
  }
  std::string inserted = e->text.substr(static_cast<size_t>(u.pos), static_cast<size_t>(u.insertedLen));
  e->text.replace(static_cast<size_t>(u.pos), static_cast<size_t>(u.insertedLen), u.deleted);
  Relayout(e, u.pos, u.insertedLen, static_cast<int>(u.deleted.size()));
  // Undoing again takes the undo back.
  e->undo = Undo{true, u.pos, static_cast<int>(u.deleted.size()), inserted, UndoKind::Other};
  // The text that came back is left selected; if the step had just inserted text, nothing comes
  // back and the caret stands at its place.
  e->anchor = u.pos;
  e->caret = u.pos + static_cast<int>(u.deleted.size());
  e->caretAtLineEnd = false;
  e->wantX = -1;
  e->modified = true;
  AfterChange(hwnd, true);
  return true;
}

void SetText(HWND hwnd, const char* s) {
  Edit* e = Get(hwnd);
  if (!e) return;
  // Copied before the record changes; null counts as empty text.
  std::string t = s ? s : "";
  ApplyCase(e, &t);
  e->text = t;
  e->anchor = e->caret = 0;
  e->caretAtLineEnd = false;
  e->topLine = 0;
  e->xOffset = 0;
  e->wantX = -1;
  // The old step holds offsets into text that is gone.
  e->undo = Undo{};
  e->modified = false;
  e->pending.clear();
  FullLayout(e);
  // A multi-line edit does not notify for text set by its program.
  AfterChange(hwnd, !Multi(e));
}

// ---- Clipboard -------------------------------------------------------------------------

void Copy(Edit* e) {
  // A password stays out of the clipboard.
  if (!HasSel(e) || Password(e)) return;
  std::string s = e->text.substr(static_cast<size_t>(SelStart(e)), static_cast<size_t>(SelEnd(e) - SelStart(e)));
  if (!OpenClipboard(e->hwnd)) return;
  EmptyClipboard();
  // One byte more for the closing zero that CF_TEXT needs.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
  if (mem) {
    if (auto* p = static_cast<char*>(GlobalLock(mem))) {
      std::memcpy(p, s.c_str(), s.size() + 1);
      GlobalUnlock(mem);
      // Once it is accepted the block belongs to the system, so it is freed here only when the
      // call fails.
      if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

std::string ClipboardText(HWND hwnd) {
  std::string s;
  if (!OpenClipboard(hwnd)) return s;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(GlobalLock(h))) {
      // The block's size bounds the search, in case the data has no closing zero.
      SIZE_T cap = GlobalSize(h);
      size_t n = 0;
      while (n < cap && p[n]) ++n;
      s.assign(p, n);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return s;
}

void Paste(HWND hwnd) {
  Edit* e = Get(hwnd);
  if (!e || ReadOnly(e)) return;
  std::string s = ClipboardText(hwnd);
  if (Multi(e)) {
    // Every break becomes "\r\n".
    std::string out;
    out.reserve(s.size() + 16);
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r') {
        out += "\r\n";
        // Skips the "\n" of a pair, which would otherwise count as a second break.
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      } else if (s[i] == '\n') {
        out += "\r\n";
      } else {
        out += s[i];
      }
    }
    s.swap(out);
  } else {
    // A single line takes the text up to its first break.
    size_t cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
  }
  if (s.empty() && !HasSel(e)) return;
  InsertUser(hwnd, s, false, UndoKind::Other);
}

void ClearSelection(HWND hwnd) {
  Edit* e = Get(hwnd);
  if (!e || ReadOnly(e) || !HasSel(e)) return;
  DeleteRange(hwnd, SelStart(e), SelEnd(e), UndoKind::Other);
}

// ---- Keyboard and mouse ----------------------------------------------------------------

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

void MoveCaret(Edit* e, int pos, bool extend, bool atLineEnd = false) {
  // Clamps but does not move to a character boundary, so callers pass one.
  e->caret = std::clamp(pos, 0, Len(e));
  e->caretAtLineEnd = atLineEnd;
  if (!extend) e->anchor = e->caret;
  SelectionMoved(e);
}

// Up and Down: the same x on another line.
void MoveLines(Edit* e, int delta, bool extend) {
  int line = CaretLine(e);
  POINT p = PosOnLine(e, line, e->caret);
  // Set by the first vertical move and kept by those that follow, so crossing a short line does
  // not lose the column. The key and mouse handlers set it to -1 when the caret moves in another
  // way.
  if (e->wantX < 0) e->wantX = p.x + e->xOffset;
  int target = std::clamp(line + delta, 0, static_cast<int>(e->lines.size()) - 1);
  int want = e->wantX;
  if (target == line) {
    SelectionMoved(e);  // no line further that way
    return;
  }
  int pos = PosFromX(e, target, want - e->xOffset);
  const Line& l = e->lines[static_cast<size_t>(target)];
  // When the nearest place is a wrap, the caret must show on the target line and not at the start
  // of the one below.
  bool atEnd = l.brk == 0 && pos == l.start + l.len && target + 1 < static_cast<int>(e->lines.size());
  MoveCaret(e, pos, extend, atEnd);
  e->wantX = want;
}

void OnKeyDown(HWND hwnd, WPARAM vk) {
  Edit* e = Get(hwnd);
  if (!e) return;
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  bool multi = Multi(e);
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
      bool left = vk == VK_LEFT;
      e->wantX = -1;
      // An arrow without Shift or Ctrl drops the selection and goes to its near side, without a
      // step further.
      if (HasSel(e) && !shift && !ctrl) {
        MoveCaret(e, left ? SelStart(e) : SelEnd(e), false);
        return;
      }
      int pos = ctrl ? (left ? WordLeft(e, e->caret) : WordRight(e, e->caret))
                     : (left ? PrevChar(e, e->caret) : NextChar(e, e->caret));
      MoveCaret(e, pos, shift);
      return;
    }
    case VK_UP:
    case VK_DOWN:
      if (!multi) {
        // In a single-line edit Up and Down act as Left and Right, Shift and Ctrl included.
        OnKeyDown(hwnd, vk == VK_UP ? VK_LEFT : VK_RIGHT);
        return;
      }
      if (HasSel(e) && !shift) {
        // Collapse first, then move from the side the key points at.
        e->caret = vk == VK_UP ? SelStart(e) : SelEnd(e);
        e->anchor = e->caret;
      }
      MoveLines(e, vk == VK_UP ? -1 : 1, shift);
      return;
    case VK_PRIOR:
    case VK_NEXT:
      if (!multi) return;
      // One line less than a page, so a line of the old view stays for orientation.
      MoveLines(e, (vk == VK_PRIOR ? -1 : 1) * std::max(1, VisibleLines(e) - 1), shift);
      return;
    case VK_HOME: {
      e->wantX = -1;
      if (ctrl || !multi) {
        MoveCaret(e, 0, shift);
        return;
      }
      MoveCaret(e, e->lines[static_cast<size_t>(CaretLine(e))].start, shift);
      return;
    }
    case VK_END: {
      e->wantX = -1;
      if (ctrl || !multi) {
        MoveCaret(e, Len(e), shift);
        return;
      }
      int line = CaretLine(e);
      const Line& l = e->lines[static_cast<size_t>(line)];
      // Marks the end of a wrapped line; without the flag the caret would appear at the start of
      // the next.
      MoveCaret(e, l.start + l.len, shift, l.brk == 0 && line + 1 < static_cast<int>(e->lines.size()));
      return;
    }
    case VK_DELETE:
      // Shift+Delete is Cut. It goes out as a message, so a subclass procedure sees it; WM_CUT
      // tests for read-only itself.
      if (shift && !ctrl) {
        SendMessage(hwnd, WM_CUT, 0, 0);
        return;
      }
      if (ReadOnly(e)) return;
      if (HasSel(e)) {
        DeleteRange(hwnd, SelStart(e), SelEnd(e), UndoKind::Other);
      } else {
        // With Ctrl it deletes up to the next word, blanks included.
        int to = ctrl ? WordRight(e, e->caret) : NextChar(e, e->caret);
        DeleteRange(hwnd, e->caret, to, UndoKind::Delete);
      }
      return;
    case VK_INSERT:
      if (shift && !ctrl) SendMessage(hwnd, WM_PASTE, 0, 0);
      else if (ctrl && !shift) SendMessage(hwnd, WM_COPY, 0, 0);
      return;
    case VK_TAB:
      // Ctrl+Tab types a tab where a dialog keeps Tab for itself (it makes no WM_CHAR).
      if (ctrl && multi && !ReadOnly(e)) InsertUser(hwnd, "\t", true, UndoKind::Typing);
      return;
  }
}

// A complete code-page character typed (or a control character).
void TypeChar(HWND hwnd, const std::string& ch) {
  Edit* e = Get(hwnd);
  if (!e) return;
  unsigned char c = static_cast<unsigned char>(ch[0]);
  bool multi = Multi(e);
  if (ch.size() == 1) {
    switch (c) {
      case 0x01:  // Ctrl+A
        e->anchor = 0;
        e->caret = Len(e);
        SelectionMoved(e);
        return;
      // Ctrl with a letter arrives as the letter's place in the alphabet: 0x03 is C, 0x16 is V,
      // 0x18 is X and 0x1A is Z.
      case 0x03: SendMessage(hwnd, WM_COPY, 0, 0); return;
      case 0x16: SendMessage(hwnd, WM_PASTE, 0, 0); return;
      case 0x18:
        if (!ReadOnly(e)) SendMessage(hwnd, WM_CUT, 0, 0);
        return;
      case 0x1A:
        if (!ReadOnly(e)) SendMessage(hwnd, WM_UNDO, 0, 0);
        return;
      case '\b':
        if (ReadOnly(e)) return;
        if (HasSel(e)) DeleteRange(hwnd, SelStart(e), SelEnd(e), UndoKind::Other);
        else if (e->caret > 0) DeleteRange(hwnd, PrevChar(e, e->caret), e->caret, UndoKind::Backspace);
        return;
      case '\r':
      case '\n':
        if (!multi || ReadOnly(e)) return;
        // Inserted whole, so the limit cannot leave half of a line break.
        InsertUser(hwnd, "\r\n", true, UndoKind::Typing);
        return;
      case '\t':
        if (!multi || ReadOnly(e)) return;
        break;
      default:
        if (c < 0x20 || c == 0x7F) return;
        break;
    }
  }
  // Comes after the control characters, so selecting and copying still work in a read-only edit.
  if (ReadOnly(e)) {
    MessageBeep(0);
    return;
  }
  if ((Style(hwnd) & ES_NUMBER) && !(ch.size() == 1 && c >= '0' && c <= '9')) {
    MessageBeep(0);
    return;
  }
  InsertUser(hwnd, ch, true, UndoKind::Typing);
}

// Bytes of a GB18030 character still expected after the bytes in s (0: complete or invalid).
int StillExpected(const std::string& s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty() || b(0) < 0x81 || b(0) == 0xFF) return 0;
  if (s.size() == 1) return 1;
  // A digit as second byte means the four-byte form: after 0x81 0x30 two more bytes are due.
  // Another second byte completes the character.
  if (b(1) >= 0x30 && b(1) <= 0x39) return static_cast<int>(4 - std::min<size_t>(s.size(), 4));
  return 0;
}

bool ValidContinuation(const std::string& s, unsigned char c) {
  size_t n = s.size();  // index of c in the character
  // The second byte decides the form: a digit opens the four-byte one, 0x40 to 0xFE except 0x7F
  // ends the two-byte one. The third and fourth bytes are reached just in the four-byte form.
  if (n == 1) return (c >= 0x30 && c <= 0x39) || (c >= 0x40 && c <= 0xFE && c != 0x7F);
  if (n == 2) return c >= 0x81 && c <= 0xFE;
  if (n == 3) return c >= 0x30 && c <= 0x39;
  return false;
}

// WM_CHAR bytes: a lead byte waits for its trail bytes.
void OnCharByte(HWND hwnd, unsigned char c) {
  Edit* e = Get(hwnd);
  if (!e) return;
  if (!e->pending.empty()) {
    if (ValidContinuation(e->pending, c)) {
      e->pending += static_cast<char>(c);
      if (StillExpected(e->pending) == 0) {
        std::string ch;
        // Emptied before the character is typed, since typing notifies the parent, which may send
        // more input or destroy the window.
        ch.swap(e->pending);
        TypeChar(hwnd, ch);
      }
      return;
    }
    e->pending.clear();  // a lone lead byte is dropped
  }
  // Also reached by a byte that did not fit the pending one: it is judged afresh, as a new lead
  // byte or as a character.
  if (c >= 0x81 && c <= 0xFE) {
    e->pending.assign(1, static_cast<char>(c));
    return;
  }
  TypeChar(hwnd, std::string(1, static_cast<char>(c)));
}

// Mouse moves stop coming while the pointer rests outside, so the timer sends one itself. Each
// then moves the caret towards the pointer and scrolls, which keeps the selection growing.
void CALLBACK DragProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Edit* e = Get(hwnd);
  if (!e || !e->selecting) {
    KillTimer(hwnd, kDragTimer);
    return;
  }
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd, &pt);
  RECT f = e->format;
  bool outside = pt.x < f.left || pt.x >= f.right || (Multi(e) && (pt.y < f.top || pt.y >= f.bottom));
  if (!outside) return;
  SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

void DragTo(Edit* e, POINT pt) {
  bool atEnd = false;
  int pos = PosFromPoint(e, pt, &atEnd);
  if (e->wordDrag) {
    int s, t;
    WordAt(e, pos, &s, &t);
    // The word from the double click stays selected in both directions. With [4, 8) selected, a
    // drag left into [0, 4) sets anchor 8 and caret 0; a drag right keeps anchor 4.
    if (pos < e->wordStart) {
      e->anchor = e->wordEnd;
      e->caret = s;
    } else {
      e->anchor = e->wordStart;
      e->caret = std::max(t, e->wordEnd);
    }
    e->caretAtLineEnd = false;
  } else {
    e->caret = pos;
    e->caretAtLineEnd = atEnd;
  }
  SelectionMoved(e);
}

void ContextMenu(HWND hwnd, LPARAM lParam) {
  Edit* e = Get(hwnd);
  if (!e) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Setting the focus notifies the parent, which may destroy the window, so the record is looked
  // up again.
  e = Get(hwnd);
  if (!e) return;
  bool ro = ReadOnly(e), sel = HasSel(e), pw = Password(e);
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // The commands are message numbers, so a chosen one can be sent to the control as it is.
  AppendMenu(menu, MF_STRING | ((e->undo.valid && !ro) ? 0 : MF_GRAYED), WM_UNDO, "撤消(&U)");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | ((sel && !ro && !pw) ? 0 : MF_GRAYED), WM_CUT, "剪切(&T)");
  AppendMenu(menu, MF_STRING | ((sel && !pw) ? 0 : MF_GRAYED), WM_COPY, "复制(&C)");
  AppendMenu(menu, MF_STRING | ((!ro && IsClipboardFormatAvailable(CF_TEXT)) ? 0 : MF_GRAYED), WM_PASTE, "粘贴(&P)");
  AppendMenu(menu, MF_STRING | ((sel && !ro) ? 0 : MF_GRAYED), WM_CLEAR, "删除(&D)");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | (Len(e) ? 0 : MF_GRAYED), kCmdSelectAll, "全选(&A)");
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The menu was asked for with the keyboard, so there is no pointer position and it opens below
  // the caret.
  if (lParam == -1) {
    RECT c = CaretRect(e);
    pt = POINT{c.left, c.bottom};
    ClientToScreen(hwnd, &pt);
  }
  UINT cmd = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  // Messages run while the menu is open, so the window may be gone; 0 means that nothing was
  // chosen.
  if (!IsWindow(hwnd) || !cmd) return;
  if (cmd == kCmdSelectAll) SendMessage(hwnd, EM_SETSEL, 0, -1);
  else SendMessage(hwnd, cmd, 0, 0);
}

void ScrollTo(HWND hwnd, int top, int xOffset) {
  Edit* e = Get(hwnd);
  if (!e) return;
  // Moves the view and leaves the caret where it is, so the caret may end up out of sight. The
  // last line may become the top one.
  top = std::clamp(top, 0, std::max(0, static_cast<int>(e->lines.size()) - 1));
  xOffset = std::max(0, xOffset);
  if (top == e->topLine && xOffset == e->xOffset) return;
  e->topLine = top;
  e->xOffset = xOffset;
  UpdateScrollBars(e);
  Invalidate(e);
}

int ScrollLinesBy(HWND hwnd, int delta) {
  Edit* e = Get(hwnd);
  if (!e || !Multi(e)) return 0;
  int maxTop = std::max(0, static_cast<int>(e->lines.size()) - VisibleLines(e));
  // Scrolling down stops when the last page is full, unless the view already stands beyond that.
  // With 20 lines, 5 visible and topLine 18, the upper bound is 18 and not 15, so scrolling by one
  // line does not jump back.
  int top = std::clamp(e->topLine + delta, 0, std::max(maxTop, std::min(e->topLine, static_cast<int>(e->lines.size()) - 1)));
  int moved = top - e->topLine;
  ScrollTo(hwnd, top, e->xOffset);
  return moved;
}

void OnScroll(HWND hwnd, bool vertical, WORD code) {
  Edit* e = Get(hwnd);
  if (!e || code == SB_ENDSCROLL) return;
  NotifyParent(hwnd, vertical ? EN_VSCROLL : EN_HSCROLL);
  e = Get(hwnd);
  if (!e) return;
  // Asks for the thumb position because the message carries just 16 bits of it.
  SCROLLINFO si{static_cast<UINT>(sizeof si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si);
  if (vertical) {
    int vis = VisibleLines(e);
    switch (code) {
      case SB_LINEUP: ScrollLinesBy(hwnd, -1); break;
      case SB_LINEDOWN: ScrollLinesBy(hwnd, 1); break;
      case SB_PAGEUP: ScrollLinesBy(hwnd, -std::max(1, vis - 1)); break;
      case SB_PAGEDOWN: ScrollLinesBy(hwnd, std::max(1, vis - 1)); break;
      case SB_TOP: ScrollTo(hwnd, 0, e->xOffset); break;
      case SB_BOTTOM: ScrollTo(hwnd, static_cast<int>(e->lines.size()) - vis, e->xOffset); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: ScrollTo(hwnd, si.nTrackPos, e->xOffset); break;
    }
  } else {
    int width = std::max(1, FormatWidth(e));
    int maxOff = std::max(0, MaxWidth(e) - width);
    int off = e->xOffset;
    switch (code) {
      case SB_LINELEFT: off -= e->aveWidth; break;
      case SB_LINERIGHT: off += e->aveWidth; break;
      case SB_PAGELEFT: off -= width; break;
      case SB_PAGERIGHT: off += width; break;
      case SB_LEFT: off = 0; break;
      case SB_RIGHT: off = maxOff; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: off = si.nTrackPos; break;
    }
    // An offset already past the widest line is allowed to stay, so a click does not make the view
    // jump back.
    ScrollTo(hwnd, e->topLine, std::clamp(off, 0, std::max(maxOff, e->xOffset)));
  }
}

// ---- The window procedure --------------------------------------------------------------

void Create(HWND hwnd, const CREATESTRUCT* cs) {
  Edit* e = Get(hwnd);
  DWORD style = static_cast<DWORD>(cs->style);
  if (style & ES_PASSWORD) e->passwordChar = '*';
  UpdateMetrics(e);
  e->leftMargin = e->rightMargin = FontMargin(e);
  ResetFormat(e);
  // The name may be a resource number instead of a pointer, and then it must not be read as a
  // string.
  std::string t = (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "";
  ApplyCase(e, &t);
  e->text = t;
  FullLayout(e);
  UpdateScrollBars(e);
}

UINT DlgCode(HWND hwnd, const MSG* msg) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  DWORD style = Style(hwnd);
  if (!(style & ES_MULTILINE)) return code;
  // Without a message the dialog asks in general; with one the answer covers that key alone.
  if (!msg) return (style & ES_WANTRETURN) ? code | DLGC_WANTALLKEYS : code;
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    WPARAM k = msg->wParam;
    bool isReturn = msg->message == WM_KEYDOWN ? k == VK_RETURN : k == '\r';
    bool isTab = msg->message == WM_KEYDOWN ? k == VK_TAB : k == '\t';
    // Without ES_WANTRETURN a plain Enter stays with the dialog's default button, and Ctrl+Enter
    // still makes a new line.
    if (isReturn && ((style & ES_WANTRETURN) || ctrl)) code |= DLGC_WANTMESSAGE;
    if (isTab && ctrl) code |= DLGC_WANTMESSAGE;
  }
  return code;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Edit* e = Get(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      auto* st = new Edit;
      st->hwnd = hwnd;
      SetState(hwnd, st);
      // Gives the new record a DC and its first line, so messages that arrive before WM_CREATE can
      // be handled.
      UpdateMetrics(st);
      FullLayout(st);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      if (e) {
        if (e->measure) DeleteDC(e->measure);
        delete e;
        // Messages that still come find no record and go to DefWindowProc.
        SetState(hwnd, nullptr);
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Some messages arrive before WM_NCCREATE, when there is no record yet.
  if (!e) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      Create(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kBlinkTimer);
      KillTimer(hwnd, kDragTimer);
      return 0;
    case WM_GETDLGCODE:
      return DlgCode(hwnd, reinterpret_cast<const MSG*>(lParam));
    case WM_SETFONT: {
      e->font = reinterpret_cast<HFONT>(wParam);
      // The order matters: margins come from the new metrics, the rectangle from the margins, the
      // lines from the rectangle and the scroll position from the lines. Margins set by
      // EM_SETMARGINS are replaced here.
      UpdateMetrics(e);
      e->leftMargin = e->rightMargin = FontMargin(e);
      ResetFormat(e);
      FullLayout(e);
      ScrollToCaret(e);
      UpdateScrollBars(e);
      if (LOWORD(lParam)) Invalidate(e);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e->font);
    case WM_SETTEXT:
      SetText(hwnd, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // wParam counts the closing zero, so a size of 10 leaves 9 bytes for text, cut at a
      // character boundary.
      size_t n = FitBytes(e->text, static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), e->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return Len(e);
    case WM_SIZE:
      // A new size gives up the rectangle from EM_SETRECT and goes back to the margins.
      e->userFormat = false;
      ResetFormat(e);
      FullLayout(e);
      // A wider window can wrap into fewer lines, so topLine must come back into the table before
      // it is used.
      e->topLine = std::min(e->topLine, std::max(0, static_cast<int>(e->lines.size()) - 1));
      ScrollToCaret(e);
      UpdateScrollBars(e);
      Invalidate(e);
      return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
      Invalidate(e);
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      UINT ctl = (!IsWindowEnabled(hwnd) || ReadOnly(e)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
      HBRUSH brush = ControlColor(hwnd, dc, ctl);
      RECT c;
      GetClientRect(hwnd, &c);
      if (brush) FillRect(dc, &c, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(e, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(e, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFOCUS:
      e->focused = true;
      ResetCaret(e);
      Invalidate(e);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focused = false;
      e->caretOn = false;
      // Half a character must not join with the first byte typed after the focus returns.
      e->pending.clear();
      KillTimer(hwnd, kBlinkTimer);
      Invalidate(e);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, wParam);
      return 0;
    case WM_CHAR:
      OnCharByte(hwnd, static_cast<unsigned char>(wParam));
      return 0;
    case WM_IME_CHAR: {
      // A double-byte character in one message: lead byte in the high byte.
      if (wParam > 0xFF) {
        // Both halves take the WM_CHAR path, so the pair is put together in OnCharByte.
        OnCharByte(hwnd, static_cast<unsigned char>((wParam >> 8) & 0xFF));
        OnCharByte(hwnd, static_cast<unsigned char>(wParam & 0xFF));
      } else {
        OnCharByte(hwnd, static_cast<unsigned char>(wParam));
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_BACK && (HIWORD(lParam) & 0x2000)) {  // Alt+Backspace
        if (!ReadOnly(e)) SendMessage(hwnd, WM_UNDO, 0, 0);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      e = Get(hwnd);
      // A focus handler may have destroyed the window or moved the focus on; then the click starts
      // no selection.
      if (!e || GetFocus() != hwnd) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool atEnd = false;
      int pos = PosFromPoint(e, pt, &atEnd);
      e->wantX = -1;
      e->wordDrag = false;
      e->caret = pos;
      e->caretAtLineEnd = atEnd;
      // With Shift the anchor stays and the selection grows to the click.
      if (!(wParam & MK_SHIFT)) e->anchor = pos;
      e->selecting = true;
      // With the mouse captured, moves and the release arrive even outside the window.
      SetCapture(hwnd);
      SetTimer(hwnd, kDragTimer, kDragScrollMs, DragProc);
      SelectionMoved(e);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      e = Get(hwnd);
      if (!e) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int pos = PosFromPoint(e, pt, nullptr);
      int s, t;
      WordAt(e, pos, &s, &t);
      e->anchor = s;
      e->caret = t;
      e->caretAtLineEnd = false;
      // Remembered for DragTo, which keeps this word selected while dragging on.
      e->wordStart = s;
      e->wordEnd = t;
      e->wordDrag = true;
      e->selecting = true;
      SetCapture(hwnd);
      SetTimer(hwnd, kDragTimer, kDragScrollMs, DragProc);
      SelectionMoved(e);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->selecting && (wParam & MK_LBUTTON)) DragTo(e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (e->selecting) {
        // Cleared before the capture is released, since releasing sends WM_CAPTURECHANGED, which
        // would otherwise end the drag a second time.
        e->selecting = false;
        KillTimer(hwnd, kDragTimer);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse, so the drag ends without a button release.
      if (e->selecting && reinterpret_cast<HWND>(lParam) != hwnd) {
        e->selecting = false;
        KillTimer(hwnd, kDragTimer);
      }
      return 0;
    case WM_CONTEXTMENU:
      ContextMenu(hwnd, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      if (Multi(e) && (Style(hwnd) & (WS_VSCROLL | ES_AUTOVSCROLL))) {
        int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // The value used if the system setting cannot be read.
        UINT lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        NotifyParent(hwnd, EN_VSCROLL);
        if (Get(hwnd)) ScrollLinesBy(hwnd, -delta * static_cast<int>(lines) / WHEEL_DELTA);
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (!Multi(e)) return 0;
      OnScroll(hwnd, msg == WM_VSCROLL, LOWORD(wParam));
      return 0;
    case WM_COPY:
      Copy(e);
      return 0;
    case WM_CUT:
      // Copy does nothing in a password edit, so cutting there would lose the text.
      if (ReadOnly(e) || Password(e) || !HasSel(e)) return 0;
      Copy(e);
      ClearSelection(hwnd);
      return 0;
    case WM_PASTE:
      Paste(hwnd);
      return 0;
    case WM_CLEAR:
      ClearSelection(hwnd);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      return DoUndo(hwnd) ? TRUE : FALSE;

    // ---- EM_ messages ----
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(SelStart(e)), b = static_cast<DWORD>(SelEnd(e));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
      // The return value has 16 bits for each end and stops at 0xFFFF; the pointers give the full
      // offsets.
      return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL: {
      int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
      int n = Len(e);
      // A start of -1 drops the selection and leaves the caret in place.
      if (a == -1) {
        e->anchor = e->caret;
      } else {
        // Values out of range mean the end of the text, so 0 and -1 select everything. The second
        // value becomes the caret, even if it is the smaller.
        if (a < 0 || a > n) a = n;
        if (b < 0 || b > n) b = n;
        e->anchor = SnapDown(e, a);
        e->caret = SnapDown(e, b);
      }
      e->caretAtLineEnd = false;
      e->wantX = -1;
      // Does not scroll; a program sends EM_SCROLLCARET for that.
      ResetCaret(e);
      Invalidate(e);
      return 0;
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = e->format;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (!Multi(e)) return 0;
      if (lParam) {
        e->format = *reinterpret_cast<const RECT*>(lParam);
        e->userFormat = true;
      } else {
        e->userFormat = false;
        ResetFormat(e);
      }
      // With wrapping, the width of the rectangle decides where lines end, so they are built anew.
      FullLayout(e);
      ScrollToCaret(e);
      UpdateScrollBars(e);
      if (msg == EM_SETRECT) Invalidate(e);
      return 0;
    case EM_SCROLL: {
      if (!Multi(e)) return FALSE;
      int vis = VisibleLines(e), moved = 0;
      switch (wParam) {
        case SB_LINEUP: moved = ScrollLinesBy(hwnd, -1); break;
        case SB_LINEDOWN: moved = ScrollLinesBy(hwnd, 1); break;
        case SB_PAGEUP: moved = ScrollLinesBy(hwnd, -std::max(1, vis - 1)); break;
        case SB_PAGEDOWN: moved = ScrollLinesBy(hwnd, std::max(1, vis - 1)); break;
        default: return FALSE;
      }
      return MAKELRESULT(static_cast<WORD>(moved), TRUE);
    }
    case EM_LINESCROLL:
      if (!Multi(e)) return FALSE;
      // wParam counts characters of average width and lParam counts lines.
      ScrollTo(hwnd, e->topLine + static_cast<int>(lParam), e->xOffset + static_cast<int>(wParam) * e->aveWidth);
      return TRUE;
    case EM_SCROLLCARET:
      ScrollToCaret(e);
      return TRUE;
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return Multi(e) ? static_cast<LRESULT>(e->lines.size()) : 1;
    case EM_LINEINDEX: {
      int line = static_cast<int>(wParam);
      if (line == -1) line = CaretLine(e);
      if (line < 0 || line >= static_cast<int>(e->lines.size())) return -1;
      return e->lines[static_cast<size_t>(line)].start;
    }
    case EM_LINELENGTH: {
      // The index is a position in the text, not a line number.
      int index = static_cast<int>(wParam);
      if (index == -1) {
        if (!HasSel(e)) return e->lines[static_cast<size_t>(CaretLine(e))].len;
        const Line& a = e->lines[static_cast<size_t>(LineOf(e, SelStart(e)))];
        const Line& b = e->lines[static_cast<size_t>(LineOf(e, SelEnd(e)))];
        // With a selection the answer is the number of unselected bytes on the lines it touches.
        // In "hello world" with [2, 5) selected that is 2 + (11 - 5) = 8.
        return (SelStart(e) - a.start) + std::max(0, b.start + b.len - SelEnd(e));
      }
      if (index < 0 || index > Len(e)) return 0;
      return e->lines[static_cast<size_t>(LineOf(e, index))].len;
    }
    case EM_GETLINE: {
      if (!lParam) return 0;
      int line = Multi(e) ? static_cast<int>(wParam) : 0;
      if (line < 0 || line >= static_cast<int>(e->lines.size())) return 0;
      auto* buf = reinterpret_cast<char*>(lParam);
      WORD size;
      // The caller puts the buffer's size in its first two bytes, so it is read before text
      // overwrites it. memcpy also copes with a buffer that is not aligned.
      std::memcpy(&size, buf, sizeof size);
      const Line& l = e->lines[static_cast<size_t>(line)];
      size_t n = std::min<size_t>(size, static_cast<size_t>(l.len));
      std::string part = e->text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.len));
      n = FitBytes(part, n);
      std::memcpy(buf, part.data(), n);
      // A zero is added just when there is room for it, so callers must use the returned length.
      if (n < size) buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_LIMITTEXT:
      e->limit = wParam ? static_cast<UINT>(wParam) : (Multi(e) ? kMultiLineLimit : kSingleLineLimit);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e->limit);
    case EM_CANUNDO:
      return e->undo.valid ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      e->undo = Undo{};
      return 0;
    case EM_FMTLINES:
      return FALSE;
    case EM_LINEFROMCHAR: {
      int index = static_cast<int>(wParam);
      if (!Multi(e)) return 0;
      if (index == -1) return HasSel(e) ? LineOf(e, SelStart(e)) : CaretLine(e);
      return LineOf(e, std::clamp(index, 0, Len(e)));
    }
    case EM_SETTABSTOPS: {
      e->tabStops.clear();
      const int* stops = reinterpret_cast<const int*>(lParam);
      // A stop is at least 1 unit. No stops at all bring back the default distance.
      for (WPARAM i = 0; stops && i < wParam; ++i) e->tabStops.push_back(std::max(1, stops[i]));
      FullLayout(e);
      Invalidate(e);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (Multi(e)) return 0;
      e->passwordChar = static_cast<char>(wParam);
      DWORD style = Style(hwnd);
      DWORD ns = wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
      if (ns != style) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(ns));
      // Changing the style sends messages to the window, so the record is looked up again.
      e = Get(hwnd);
      if (!e) return 0;
      // The mask and the real text have different widths, so the old scroll offset means nothing
      // now.
      FullLayout(e);
      e->xOffset = 0;
      ScrollToCaret(e);
      Invalidate(e);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(e->passwordChar);
    case EM_GETFIRSTVISIBLELINE: {
      if (Multi(e)) return e->topLine;
      if (e->xOffset <= 0) return 0;
      // A single-line edit answers with the position of the first visible character instead of a
      // line number.
      return PosFromX(e, 0, e->format.left);
    }
    case EM_SETREADONLY: {
      DWORD style = Style(hwnd);
      DWORD ns = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      if (ns != style) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(ns));
      if (Edit* now = Get(hwnd)) Invalidate(now);
      return TRUE;
    }
    case EM_SETWORDBREAKPROC:
      e->wordBreak = reinterpret_cast<EDITWORDBREAKPROC>(lParam);
      return 0;
    case EM_GETWORDBREAKPROC:
      return reinterpret_cast<LRESULT>(e->wordBreak);
    case EM_SETMARGINS: {
      int m = FontMargin(e);
      // The halves are read as signed 16-bit numbers, and a negative margin becomes 0 below.
      if (wParam & EC_LEFTMARGIN) e->leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? m : static_cast<short>(LOWORD(lParam));
      if (wParam & EC_RIGHTMARGIN)
        e->rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? m : static_cast<short>(HIWORD(lParam));
      e->leftMargin = std::max(0, e->leftMargin);
      e->rightMargin = std::max(0, e->rightMargin);
      ResetFormat(e);
      FullLayout(e);
      ScrollToCaret(e);
      Invalidate(e);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELRESULT(e->leftMargin, e->rightMargin);
    case EM_POSFROMCHAR: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index > Len(e)) return -1;
      if (index == Len(e) && index > 0) {
        // Past the end: only where a line (the empty one after a final break) begins.
        int line = LineOf(e, index);
        if (e->lines[static_cast<size_t>(line)].start != index || line == 0) return -1;
      }
      POINT p = PosOnLine(e, Multi(e) ? LineOf(e, index) : 0, index);
      // Goes through short, so a position scrolled out to the left or top keeps its sign within 16
      // bits.
      return MAKELRESULT(static_cast<WORD>(static_cast<short>(p.x)), static_cast<WORD>(static_cast<short>(p.y)));
    }
    case EM_CHARFROMPOS: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int pos = PosFromPoint(e, pt, nullptr);
      int line = Multi(e) ? LineOf(e, pos) : 0;
      return MAKELRESULT(static_cast<WORD>(std::min(pos, 0xFFFF)), static_cast<WORD>(std::min(line, 0xFFFF)));
    }
    case EM_REPLACESEL: {
      std::string s = lParam ? reinterpret_cast<const char*>(lParam) : "";
      ApplyCase(e, &s);
      int pos = SelStart(e), removed = SelEnd(e) - pos;
      // Applies the limit as InsertUser does but not the test of width, so a program may insert
      // text that runs past the edge.
      uint64_t rest = static_cast<uint64_t>(Len(e) - removed);
      uint64_t room = e->limit > rest ? e->limit - rest : 0;
      bool cut = false;
      if (s.size() > room) {
        s.resize(FitBytes(s, static_cast<size_t>(room)));
        cut = true;
      }
      // With wParam 0 the step is not recorded and the old one is dropped, as its offsets no
      // longer fit.
      Replace(e, pos, removed, s, wParam != 0, UndoKind::Other);
      if (AfterChange(hwnd, true) && cut) NotifyParent(hwnd, EN_MAXTEXT);
      return 0;
    }
    case EM_GETTHUMB:
      return Multi(e) ? e->topLine : 0;
    case EM_GETHANDLE:
    case EM_SETHANDLE:
      return 0;  // the text lives in the control, not in a local memory block
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and so for selecting words.
  RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, 0, IDC_IBEAM, nullptr);
}

// Built during static initialisation, so nothing in this code has to call Register by name.
ControlClassRegistrar g_registrar(&Register);

}  // namespace
}  // namespace platform::ctl
