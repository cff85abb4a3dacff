// DrawText and tabbed text: prefixes, tabs, line and word breaking, ellipses, alignment,
// clipping and rectangle calculation.
#include <algorithm>
#include <cstring>

#include "fonts.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "text_internal.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// One output line after breaking. prefix is -1 when nothing is underlined, and putting an ellipsis
// into a line resets it to -1.
struct Line {
  std::string text;  // code page
  int prefix = -1;   // byte offset of the underlined character
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Widths come back in device pixels, so they compare directly with the device-pixel `width`, but
// not with the logical rectangle. Empty text measures 0 without building a run.
struct Measurer {
  DC* d;
  FontFace* f;
  int Width(const std::string& s) const { return s.empty() ? 0 : RunWidth(d, f, MakeRun(s)); }
};

// Removes '&' prefixes; returns the display text and the prefixed character's offset.
std::string StripPrefix(const std::string& in, int* prefix) {
  // A doubled "&&" yields one literal '&', and a lone '&' at the very end is dropped without
  // moving the prefix. With several prefixes the last one wins: "&Save && &Exit" becomes "Save &
  // Exit" with *prefix = 7.
  std::string out;
  *prefix = -1;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') {
        out += '&';
        ++i;
        continue;
      }
      if (i + 1 < in.size()) *prefix = static_cast<int>(out.size());
      continue;
    }
    out += in[i];
  }
  return out;
}

// Columns are counted in code-page bytes, so a two-byte character takes two columns. With tabChars
// 8, "abc\t" gets 5 spaces to reach column 8, while a tab already at column 8 gets a full 8.
// tabChars must be above zero because it is a divisor.
std::string ExpandTabs(const std::string& in, int tabChars) {
  std::string out;
  int col = 0;
  for (size_t i = 0; i < in.size();) {
    if (in[i] == '\t') {
      int n = tabChars - (col % tabChars);
      out.append(static_cast<size_t>(n), ' ');
      col += n;
      ++i;
      continue;
    }
    int len = AcpCharLength(in.data() + i, in.data() + in.size());
    // The length is forced to at least one byte so that the loop moves on whatever the character
    // test returns.
    if (len <= 0) len = 1;
    out.append(in, i, static_cast<size_t>(len));
    col += len;
    i += static_cast<size_t>(len);
  }
  return out;
}

// Breaks a paragraph into lines no wider than `width` at spaces and between wide characters.
void BreakParagraph(const Measurer& m, const std::string& para, int width, bool edit, std::vector<std::string>* out) {
  // An empty paragraph still gives one empty line, which keeps blank lines in the total height.
  if (para.empty()) {
    out->push_back(std::string());
    return;
  }
  TextRun run = MakeRun(para);
  // The loop below reads xs[ci + 1] up to xs[n], so it relies on one offset per character plus the
  // end position.
  std::vector<int> xs = RunOffsets(m.d, m.f, run);
  size_t n = run.chars.size();
  auto xAt = [&](size_t ci) { return xs[ci]; };
  // Break opportunities: before a word after spaces, and around wide characters.
  auto breakable = [&](size_t ci) {
    if (ci == 0 || ci >= n) return true;
    const TextChar& prev = run.chars[ci - 1];
    const TextChar& cur = run.chars[ci];
    bool prevSpace = prev.len == 1 && IsSpace(para[static_cast<size_t>(prev.off)]);
    bool curSpace = cur.len == 1 && IsSpace(para[static_cast<size_t>(cur.off)]);
    if (prevSpace && !curSpace) return true;
    // A multi-byte character allows a break on either side of it, except in front of a space, so
    // that the space stays with the line it ends.
    if (prev.len > 1 || cur.len > 1) return !curSpace;
    return false;
  };
  size_t start = 0;
  while (start < n) {
    size_t lastBreak = start, end = start;
    size_t ci = start;
    // Trace with characters 10 wide and width 40: "aa bb" overflows at ci = 4 (50 > 40), lastBreak
    // is 3, so the lines are "aa" and "bb".
    for (; ci < n; ++ci) {
      if (ci > start && breakable(ci)) lastBreak = ci;
      int w = xAt(ci + 1) - xAt(start);
      bool space = run.chars[ci].len == 1 && IsSpace(para[static_cast<size_t>(run.chars[ci].off)]);
      // Spaces may hang past the edge because they are trimmed afterwards. The ci > start test
      // makes a line accept its first character even when that alone is too wide, which guarantees
      // progress.
      if (w > width && !space && ci > start) break;
    }
    if (ci >= n) {
      end = n;
    } else if (lastBreak > start) {
      end = lastBreak;
    } else if (edit) {
      // Edit-control mode splits a long word at the character that overflowed: "abcdef" at 10 per
      // character and width 30 gives "abc" and "def".
      end = std::max(ci, start + 1);
    } else {
      // A word longer than the line stays whole.
      end = ci;
      while (end < n && !breakable(end)) ++end;
    }
    size_t a = static_cast<size_t>(run.chars[start].off);
    size_t b = end < n ? static_cast<size_t>(run.chars[end].off) : para.size();
    // Trailing spaces are trimmed from the line, and the spaces after the break are skipped below,
    // so a continuation line starts with a non-space. Spaces that open the paragraph are kept.
    std::string line = para.substr(a, b - a);
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    out->push_back(line);
    start = end;
    while (start < n && run.chars[start].len == 1 && IsSpace(para[static_cast<size_t>(run.chars[start].off)])) ++start;
  }
}

// Cuts whole characters off the end until text + "..." fits.
std::string EndEllipsis(const Measurer& m, const std::string& text, int width, bool wordOnly) {
  TextRun run = MakeRun(text);
  size_t lo = 0, hi = run.chars.size();
  auto cut = [&](size_t k) { return k >= run.chars.size() ? text : text.substr(0, static_cast<size_t>(run.chars[k].off)); };
  // Largest k with width(cut(k) + "...") <= width.
  while (lo < hi) {
    // Rounding up is needed: with hi == lo + 1, rounding down would give mid == lo and the search
    // would never end. For six characters and dots all 10 wide and width 60, mid goes 3, 5, 4 and
    // lo stays 3, giving "abc...".
    size_t mid = (lo + hi + 1) / 2;
    if (m.Width(cut(mid) + "...") <= width) lo = mid;
    else hi = mid - 1;
  }
  std::string head = cut(lo);
  // The word variant backs up to the last space and drops it. Without a space in the head, the cut
  // stays in the middle of the word.
  if (wordOnly) {
    size_t sp = head.find_last_of(' ');
    if (sp != std::string::npos && lo < run.chars.size()) head = head.substr(0, sp);
  }
  // When not even the dots fit, lo is 0 and the result is still "...", so the returned text can be
  // wider than width.
  return head + "...";
}

std::string PathEllipsis(const Measurer& m, const std::string& text, int width) {
  size_t slash = text.find_last_of("\\/");
  if (slash == std::string::npos) return EndEllipsis(m, text, width, false);
  // The tail keeps its separator. Characters are then removed from the end of the head only, so a
  // path shortens like "C:\d...\file.txt" and the file name survives longest.
  std::string tail = text.substr(slash);
  std::string head = text.substr(0, slash);
  TextRun run = MakeRun(head);
  for (size_t k = run.chars.size(); k-- > 0;) {
    std::string cand = head.substr(0, static_cast<size_t>(run.chars[k].off)) + "..." + tail;
    if (m.Width(cand) <= width) return cand;
  }
  std::string cand = "..." + tail;
  if (m.Width(cand) <= width) return cand;
  // Even "..." plus the file name is too wide here, so the name itself is cut at its end.
  return EndEllipsis(m, cand, width, false);
}

int DrawTextCore(HDC dc, const std::string& input, LPRECT rect, UINT fmt, LPDRAWTEXTPARAMS params, char* modify,
                 size_t modifyCap) {
  // The lock is held to the end because d and f are raw pointers into shared objects. The mutex is
  // recursive, so calls made from here may take it again on this thread.
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return 0;
  FontFace* f = FaceOf(d);
  // A rotated font draws one line, as the window system does.
  bool rotated = f->lf.lfEscapement % 3600 != 0;
  if (rotated) fmt = (fmt | DT_SINGLELINE) & ~static_cast<UINT>(DT_WORDBREAK);
  Measurer m{d, f};
  TEXTMETRICA tm;
  GetTextMetrics(dc, &tm);
  int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int leftMargin = params ? params->iLeftMargin : 0, rightMargin = params ? params->iRightMargin : 0;
  // With DT_TABSTOP, bits 8 to 15 of the format carry the tab size: 0x0480 means 4 columns. A size
  // of 0 is raised to 1, since ExpandTabs divides by it.
  int tabChars = (fmt & DT_TABSTOP) ? std::max(1, static_cast<int>((fmt >> 8) & 0xFF)) : 8;
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  // The same bits double as flags such as DT_NOCLIP, DT_CALCRECT and DT_NOPREFIX, so the tab size
  // must be cleared before those flags are tested below.
  if (fmt & DT_TABSTOP) fmt &= ~0xFF00u;
  RECT area{rect->left + leftMargin, rect->top, rect->right - rightMargin, rect->bottom};
  // Widths in device pixels for breaking; the DC's mapping scales them.
  int width = ScaleX(d, area.right - area.left);

  std::vector<Line> lines;
  std::vector<std::string> paras;
  if (fmt & DT_SINGLELINE) {
    std::string s;
    for (char c : input)
      if (c != '\r' && c != '\n') s += c;
    paras.push_back(s);
  } else {
    std::string cur;
    for (size_t i = 0; i < input.size(); ++i) {
      char c = input[i];
      if (c == '\r' || c == '\n') {
        paras.push_back(cur);
        cur.clear();
        // CR LF counts as one break, but LF CR as two. Text ending in a newline yields a final
        // empty paragraph, so paras is never empty.
        if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
        continue;
      }
      cur += c;
    }
    paras.push_back(cur);
  }
  bool ellipsisUsed = false;
  for (std::string& p : paras) {
    int prefix = -1;
    if (!(fmt & DT_NOPREFIX)) p = StripPrefix(p, &prefix);
    // Tabs are expanded before breaking, so tab columns count from the start of the paragraph and
    // not from the start of a broken line.
    if (fmt & DT_EXPANDTABS) p = ExpandTabs(p, tabChars);
    std::vector<std::string> broken;
    if ((fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE)) BreakParagraph(m, p, width, fmt & DT_EDITCONTROL, &broken);
    else broken.push_back(p);
    int consumed = 0;
    for (auto& b : broken) {
      Line l;
      l.text = b;
      if (prefix >= consumed && prefix < consumed + static_cast<int>(b.size())) l.prefix = prefix - consumed;
      size_t at = p.find(b, static_cast<size_t>(consumed));
      consumed = at == std::string::npos ? consumed + static_cast<int>(b.size()) : static_cast<int>(at + b.size());
      lines.push_back(l);
    }
  }
  if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    for (Line& l : lines) {
      if (m.Width(l.text) <= width) continue;
      if (fmt & DT_PATH_ELLIPSIS) l.text = PathEllipsis(m, l.text, width);
      else l.text = EndEllipsis(m, l.text, width, (fmt & DT_WORD_ELLIPSIS) && !(fmt & DT_END_ELLIPSIS));
      l.prefix = -1;
      ellipsisUsed = true;
    }
  }
  if ((fmt & DT_MODIFYSTRING) && ellipsisUsed && modify && !lines.empty()) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i].text;
    size_t n = std::min(joined.size(), modifyCap);
    std::memcpy(modify, joined.data(), n);
    if (n < modifyCap + 1) modify[n] = 0;
  }
  int maxW = 0;
  std::vector<int> widths;
  for (Line& l : lines) {
    // Widths are taken after the ellipsis step and scaled back to logical units, the units of the
    // rectangle used for alignment and DT_CALCRECT.
    int w = ScaleBackX(d, m.Width(l.text));
    widths.push_back(w);
    maxW = std::max(maxW, w);
  }
  int total = lineH * static_cast<int>(lines.size());
  if (params) params->uiLengthDrawn = static_cast<UINT>(input.size());
  if (fmt & DT_CALCRECT) {
    rect->right = area.left + maxW + rightMargin;
    rect->bottom = rect->top + total;
    if ((fmt & DT_SINGLELINE) && (fmt & (DT_VCENTER | DT_BOTTOM))) rect->bottom = rect->top + lineH;
    return total;
  }
  int y = area.top;
  if (fmt & DT_SINGLELINE) {
    if (fmt & DT_VCENTER) y = area.top + (area.bottom - area.top - lineH) / 2;
    else if (fmt & DT_BOTTOM) y = area.bottom - lineH;
  }
  int startY = y;
  UINT oldAlign = d->s.align;
  // x and y below are already the top left corner of each line, so the DC's own alignment must not
  // shift them again. It is put back after the loop.
  d->s.align = TA_LEFT | TA_TOP;
  for (size_t i = 0; i < lines.size(); ++i, y += lineH) {
    const Line& l = lines[i];
    int x = area.left;
    if (fmt & DT_CENTER) x = area.left + (area.right - area.left - widths[i]) / 2;
    else if (fmt & DT_RIGHT) x = area.right - widths[i];
    TextRun run = MakeRun(l.text);
    DrawRun(d, x, y, (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED, (fmt & DT_NOCLIP) ? nullptr : rect, run, nullptr, true,
            nullptr);
    if (l.prefix >= 0 && !(fmt & DT_HIDEPREFIX) && !rotated) {
      std::vector<int> xs = RunOffsets(d, f, run);
      for (size_t k = 0; k < run.chars.size(); ++k) {
        if (run.chars[k].off != l.prefix) continue;
        POINT o = ToDevice(d, x, y);
        Canvas c;
        if (MakeCanvas(d, &c)) {
          Paint p;
          p.color = ToPixel(d->s.text);
          // o.y is the top of the cell and the ascent leads down to the baseline, so the underline
          // lies one pixel below the baseline.
          int uy = o.y + f->ascent + 1;
          FillSpan(c, uy, o.x + xs[k], o.x + xs[k + 1], p, R2_COPYPEN);
        }
        break;
      }
    }
    if (y > area.bottom && !(fmt & DT_NOCLIP)) break;
  }
  d->s.align = oldAlign;
  if ((fmt & DT_SINGLELINE) && (fmt & (DT_VCENTER | DT_BOTTOM))) return startY - area.top + lineH;
  return total;
}

}  // namespace

int WINAPI DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!text) return 0;
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  // The caller's text is const here, so DT_MODIFYSTRING is masked off and no buffer is passed.
  return DrawTextCore(dc, std::string(text, n), rect, format & ~DT_MODIFYSTRING, nullptr, nullptr, 0);
}

int WINAPI DrawTextEx(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  if (!text) return 0;
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  // A modified string may grow by up to four characters.
  return DrawTextCore(dc, std::string(text, n), rect, format, params, text, n + 4);
}

int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!text) return 0;
  size_t n = 0;
  if (count < 0)
    while (text[n]) ++n;
  else
    n = static_cast<size_t>(count);
  // Conversion happens first, so prefixes, tabs and breaks are all worked out on code-page bytes,
  // as in the narrow version.
  std::string acp = Utf16ToAcp(std::u16string_view(text, n));
  return DrawTextCore(dc, acp, rect, format & ~DT_MODIFYSTRING, nullptr, nullptr, 0);
}

namespace {

// Drawing and measuring share this walk, so both place the tab stops alike. Each segment between
// tabs is measured, drawn if asked, and then pos jumps to the next stop.
LONG Tabbed(HDC dc, int x, int y, LPCSTR text, int count, int ntabs, const INT* tabs, int origin, bool draw) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !text || count < 0) return 0;
  TEXTMETRICA tm;
  GetTextMetrics(dc, &tm);
  // A single entry in tabs is a repeating interval. No list, or an interval of zero or less, falls
  // back to eight average widths.
  int interval = ntabs == 1 && tabs ? tabs[0] : 8 * tm.tmAveCharWidth;
  if (interval <= 0) interval = 8 * tm.tmAveCharWidth;
  int pos = x;
  int k = 0;
  std::string s(text, static_cast<size_t>(count));
  size_t start = 0;
  UINT oldAlign = d->s.align;
  // With TA_UPDATECP set, TextOut would take its position from the DC and ignore pos, so the flag
  // is off while drawing.
  if (draw) d->s.align = (oldAlign & ~TA_UPDATECP);
  while (true) {
    size_t tab = s.find('\t', start);
    std::string seg = s.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    SIZE sz{};
    GetTextExtentPoint32(dc, seg.c_str(), static_cast<int>(seg.size()), &sz);
    if (draw) TextOut(dc, pos, y, seg.c_str(), static_cast<int>(seg.size()));
    pos += sz.cx;
    if (tab == std::string::npos) break;
    // Next tab stop.
    int next;
    if (ntabs > 1 && tabs) {
      next = -1;
      // k is kept from tab to tab, so a stop already passed is not tried again. With origin 0,
      // stops 40 and 100 and pos 55, the next stop is 100. Once the list runs out, a tab advances
      // by one average width.
      for (; k < ntabs; ++k) {
        int stop = origin + std::abs(tabs[k]);
        if (stop > pos) {
          next = stop;
          ++k;
          break;
        }
      }
      if (next < 0) next = pos + tm.tmAveCharWidth;
    } else {
      // The next stop lies strictly beyond pos: with interval 64 and origin 0, both 64 and 70 lead
      // to 128.
      next = origin + ((pos - origin) / interval + 1) * interval;
    }
    pos = next;
    start = tab + 1;
  }
  if (draw) d->s.align = oldAlign;
  return MAKELONG(pos - x, tm.tmHeight);
}

}  // namespace

LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int ntabs, const INT* tabs, int origin) {
  return Tabbed(dc, x, y, text, count, ntabs, tabs, origin, true);
}

DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int ntabs, const INT* tabs) {
  return static_cast<DWORD>(Tabbed(dc, 0, 0, text, count, ntabs, tabs, 0, false));
}
