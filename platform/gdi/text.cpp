// Text: fonts as objects, glyph coverage from pango/cairo combined by the rasteriser,
// TextOut/ExtTextOut, extents and metrics.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "fonts.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "text_internal.h"

namespace platform::gdi {

namespace {

// The context is built once, on the first call, and kept for the life of the process. Antialiasing
// is off, and metric hinting is on so that advances are rounded to whole pixels. The font options
// can be destroyed right after being set because the context keeps its own copy.
PangoContext* AliasedContext() {
  static PangoContext* ctx = [] {
    PangoContext* c = pango_font_map_create_context(FontMap());
    pango_cairo_context_set_resolution(c, 96);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    return c;
  }();
  return ctx;
}

// Rendered coverage of one run of text.
struct Mask {
  int x0 = 0, y0 = 0;  // mask origin relative to the run's top-left (cell top)
  int w = 0, h = 0;
  // Row-major coverage of exactly w * h bytes, without the row padding cairo uses. It is empty
  // when w and h are 0, and Composite relies on that to skip the mask.
  std::vector<uint8_t> cov;
  int advance = 0;
};

// Least-recently-used cache of masks. The front of lru is the newest entry, and index maps a key
// to its list node. List iterators stay valid when nodes are spliced or others are erased, which
// is why they can be stored. An entry must be added to or removed from both containers together,
// with bytes adjusted by the same amount.
struct MaskCache {
  using Entry = std::pair<std::string, std::shared_ptr<Mask>>;
  std::list<Entry> lru;
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  // Sum of coverage size plus key size over the entries in lru. A mask's cov must keep its size
  // once it is cached, or the later subtraction would not match what was added.
  size_t bytes = 0;
  static constexpr size_t kMaxBytes = 32u << 20;
  static constexpr size_t kMaxEntries = 8192;

  std::shared_ptr<Mask> Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // Moves the hit to the front without copying the node, so the iterator held in index still
    // points at it.
    lru.splice(lru.begin(), lru, it->second);
    return it->second->second;
  }
  // Expects a key that is not yet cached; RenderRun calls it only after Find has missed. A second
  // insert of the same key would leave the older node in lru with no index entry of its own.
  void Put(const std::string& key, std::shared_ptr<Mask> m) {
    // The size has to be read before m is moved into the list on the next line.
    bytes += m->cov.size() + key.size();
    lru.emplace_front(key, std::move(m));
    index[key] = lru.begin();
    // Evicts from the old end until both limits hold. The size check on the right keeps at least
    // the entry just added, so a single mask larger than kMaxBytes stays cached alone until the
    // next Put.
    while ((bytes > kMaxBytes || lru.size() > kMaxEntries) && lru.size() > 1) {
      auto& back = lru.back();
      bytes -= back.second->cov.size() + back.first.size();
      // The index entry goes first, because back.first is a reference into the node that pop_back
      // destroys.
      index.erase(back.first);
      lru.pop_back();
    }
  }
  // Removes the masks whose key starts with the address of this face. It must run before the face
  // is freed: a later face could be allocated at the same address and would then find glyphs drawn
  // for the old one. The cost is a walk over the whole list.
  void DropFace(const FontFace* f) {
    std::string prefix(reinterpret_cast<const char*>(&f), sizeof(f));
    for (auto it = lru.begin(); it != lru.end();) {
      if (it->first.compare(0, prefix.size(), prefix) == 0) {
        bytes -= it->second->cov.size() + it->first.size();
        index.erase(it->first);
        it = lru.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// The cache is allocated and never deleted, so it can still be used by code that releases fonts
// while static objects are being destroyed at exit.
MaskCache& Cache() {
  static MaskCache* c = new MaskCache;
  return *c;
}

// Returns one of two shared layouts, antialiased or aliased, set up for this face. The next call
// for the same kind overwrites font and attributes, and callers set their own text on it, so a
// caller must finish with the layout before another run is prepared.
PangoLayout* RenderLayout(FontFace& f) {
  static PangoLayout* aa = nullptr;
  static PangoLayout* mono = nullptr;
  PangoLayout*& l = f.antialias ? aa : mono;
  if (!l) {
    l = pango_layout_new(f.antialias ? TextContext() : AliasedContext());
    pango_layout_set_single_paragraph_mode(l, TRUE);
  }
  pango_layout_set_font_description(l, f.desc);
  // A fresh list is set on each call, even an empty one, so that underline or strikeout from the
  // previous font does not carry over. The layout takes its own reference, hence the unref below.
  PangoAttrList* attrs = pango_attr_list_new();
  if (f.lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (f.lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
  return l;
}

// Gives the mask of unrotated text, from the cache if it is there. The result is shared: a
// caller's pointer keeps the mask alive even if the entry is evicted while drawing. The mask is
// placed relative to the cell's top-left and carries no colour, so one entry serves any position
// and text colour.
std::shared_ptr<Mask> RenderRun(FontFace& f, std::string_view utf8) {
  const FontFace* face = &f;
  // The key is the raw bytes of the face pointer followed by the text. The pointer has a fixed
  // size, so the two parts cannot run into each other, and DropFace can match on the prefix alone.
  std::string key(reinterpret_cast<const char*>(&face), sizeof(face));
  key.append(utf8.data(), utf8.size());
  if (auto m = Cache().Find(key)) return m;
  auto m = std::make_shared<Mask>();
  PangoLayout* l = RenderLayout(f);
  pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(l, &ink, &logical);
  m->advance = MeasureUtf8(f, utf8, 0);
  int baseline = PANGO_PIXELS(pango_layout_get_baseline(l));
  // Layout coordinates -> cell coordinates: the cell's baseline is at f.ascent.
  int shift = f.ascent - baseline;
  // The box is the union of ink and logical extents, widened by one pixel on each side. Ink can
  // reach outside the logical box, as with slanted letters, and would be cut off if only the
  // logical size were used.
  int left = std::min(ink.x, logical.x) - 1, top = std::min(ink.y, logical.y) - 1;
  int right = std::max(ink.x + ink.width, logical.x + logical.width) + 1;
  int bottom = std::max(ink.y + ink.height, logical.y + logical.height) + 1;
  m->w = std::max(0, right - left);
  m->h = std::max(0, bottom - top);
  m->x0 = left;
  m->y0 = top + shift;
  if (m->w > 0 && m->h > 0 && m->w < 16384 && m->h < 4096) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, m->w, m->h);
    cairo_t* cr = cairo_create(s);
    // The box can start at negative layout coordinates; the translation brings its top-left corner
    // to pixel (0, 0) of the surface.
    cairo_translate(cr, -left, -top);
    pango_cairo_show_layout(cr, l);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    m->cov.resize(static_cast<size_t>(m->w) * m->h);
    // Rows are copied one at a time because cairo pads each row to its stride, which can be larger
    // than w.
    for (int y = 0; y < m->h; ++y) std::memcpy(&m->cov[static_cast<size_t>(y) * m->w], data + y * stride, static_cast<size_t>(m->w));
    cairo_surface_destroy(s);
  } else {
    // An empty or oversized run gets an empty mask, which draws nothing. It is still cached below,
    // so the same text is not laid out again next time.
    m->w = m->h = 0;
  }
  Cache().Put(key, m);
  return m;
}

// Blends the mask in the given colour over the canvas, with (x, y) as the point the mask's origin
// is relative to. Each rectangle of the canvas clip is cut by the optional clip and by the mask's
// own box, and c.Touch is told about each area that remains.
void Composite(Canvas& c, const Mask& m, int x, int y, uint32_t color, const RECT* clip) {
  if (m.cov.empty()) return;
  int ox = x + m.x0, oy = y + m.y0;
  uint32_t cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
  for (const RECT& r0 : c.clip) {
    RECT r = r0;
    if (clip) {
      r.left = std::max(r.left, clip->left);
      r.top = std::max(r.top, clip->top);
      r.right = std::min(r.right, clip->right);
      r.bottom = std::min(r.bottom, clip->bottom);
    }
    int l = std::max<int>(r.left, ox), t = std::max<int>(r.top, oy);
    int rr = std::min<int>(r.right, ox + m.w), b = std::min<int>(r.bottom, oy + m.h);
    if (l >= rr || t >= b) continue;
    for (int yy = t; yy < b; ++yy) {
      const uint8_t* cov = &m.cov[static_cast<size_t>(yy - oy) * m.w - ox];
      uint32_t* row = c.Px(0, yy);
      for (int xx = l; xx < rr; ++xx) {
        // Coverage is mostly empty: eight uncovered pixels are passed at once.
        uint64_t eight = 1;
        while (xx + 8 <= rr && (std::memcpy(&eight, cov + xx, 8), eight == 0)) xx += 8;
        if (xx >= rr) break;
        uint32_t a = cov[xx];
        if (!a) continue;
        if (c.mono) {
          // A mono canvas cannot blend, so a pixel is set when coverage is at least half (128 of
          // 255) and otherwise left as it was.
          if (a >= 128) row[xx] = MonoOf(color);
          continue;
        }
        if (a == 255) {
          row[xx] = color;
          continue;
        }
        uint32_t d = row[xx];
        uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        // Moves each channel towards the text colour by a/255 of the distance. Black over white at
        // a = 128: 255 + (0 - 255) * 128 / 255 = 127. The casts to int are needed because the
        // difference can be negative, and unsigned arithmetic would spoil the division.
        dr += ((static_cast<int>(cr) - static_cast<int>(dr)) * static_cast<int>(a)) / 255;
        dg += ((static_cast<int>(cg) - static_cast<int>(dg)) * static_cast<int>(a)) / 255;
        db += ((static_cast<int>(cb) - static_cast<int>(db)) * static_cast<int>(a)) / 255;
        row[xx] = (dr << 16) | (dg << 8) | db;
      }
    }
    c.Touch(l, t, rr, b);
  }
}

// One piece of a rotated run: text at an x offset along the baseline.
struct Piece {
  // A view into the run's utf8, so the run must outlive the piece.
  std::string_view utf8;
  int x;
};

// Coverage of pieces laid out along a baseline turned by `degrees` (counter-clockwise)
// about the reference point; (cellX, cellY) is the unturned cell's top-left relative to
// it. The mask's origin is relative to the reference point.
std::shared_ptr<Mask> RenderRotated(FontFace& f, const std::vector<Piece>& pieces, double degrees, int cellX,
                                    int cellY, int width) {
  auto m = std::make_shared<Mask>();
  PangoLayout* l = RenderLayout(f);
  // Empty text still has a baseline, that of the font itself. One shift is then used for all
  // pieces, which keeps them on a common line.
  pango_layout_set_text(l, "", 0);
  int baseline = PANGO_PIXELS(pango_layout_get_baseline(l));
  int shift = f.ascent - baseline;
  double a = degrees * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
  // Turned corners of the cell (with a margin for overhangs), in device pixels.
  double margin = f.height / 2.0 + 2;
  double xs[2] = {cellX - margin, cellX + width + margin}, ys[2] = {cellY - margin, cellY + f.height + margin};
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (double cx : xs)
    for (double cy : ys) {
      // Counter-clockwise turn with y pointing down. At 90 degrees the corner (100, 0) goes to (0,
      // -100), that is, straight up. DrawRotatedRun uses the same formula for the background, and
      // the two must agree for the text to sit on its cell.
      double rx = cx * ca + cy * sa, ry = -cx * sa + cy * ca;
      minX = std::min(minX, rx);
      maxX = std::max(maxX, rx);
      minY = std::min(minY, ry);
      maxY = std::max(maxY, ry);
    }
  m->x0 = static_cast<int>(std::floor(minX));
  m->y0 = static_cast<int>(std::floor(minY));
  m->w = static_cast<int>(std::ceil(maxX)) - m->x0 + 1;
  m->h = static_cast<int>(std::ceil(maxY)) - m->y0 + 1;
  // A box beyond 8192 pixels either way is not drawn; the caller gets an empty mask.
  if (m->w <= 0 || m->h <= 0 || m->w > 8192 || m->h > 8192) {
    m->w = m->h = 0;
    return m;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, m->w, m->h);
  cairo_t* cr = cairo_create(s);
  if (!f.antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Order matters: the translation puts the reference point at its place in the mask, and the
  // rotation then turns about that point. Cairo's positive angles run clockwise on a y-down
  // surface, hence -a.
  cairo_translate(cr, -m->x0, -m->y0);
  cairo_rotate(cr, -a);
  for (const Piece& p : pieces) {
    pango_layout_set_text(l, p.utf8.data(), static_cast<int>(p.utf8.size()));
    cairo_move_to(cr, cellX + p.x, cellY + shift);
    pango_cairo_show_layout(cr, l);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  m->cov.resize(static_cast<size_t>(m->w) * m->h);
  for (int y = 0; y < m->h; ++y)
    std::memcpy(&m->cov[static_cast<size_t>(y) * m->w], data + y * stride, static_cast<size_t>(m->w));
  if (!f.antialias)  // aliased output: every pixel is either text or not
    for (uint8_t& v : m->cov) v = v >= 128 ? 255 : 0;
  cairo_surface_destroy(s);
  return m;
}

// Composites text; on a printer page also keeps it for the PDF (see PrintText).
void CompositeText(DC* d, Canvas& c, const Mask& m, int x, int y, uint32_t color, const RECT* clip, FontFace& f,
                   PrintText&& text) {
  if (d->dcKind != DCKind::Printer || m.cov.empty()) {
    Composite(c, m, x, y, color, clip);
    return;
  }
  int ox = x + m.x0, oy = y + m.y0;
  for (const RECT& r0 : c.clip) {
    RECT r = r0;
    if (clip) IntersectRect(&r, &r0, clip);
    if (r.left >= r.right || r.top >= r.bottom) continue;
    text.clip.push_back(r);
    int l = std::max<int>(r.left, ox), t = std::max<int>(r.top, oy);
    int rr = std::min<int>(r.right, ox + m.w), b = std::min<int>(r.bottom, oy + m.h);
    for (int yy = t; yy < b; ++yy)
      for (int xx = l; xx < rr; ++xx)
        if (m.cov[static_cast<size_t>(yy - oy) * m.w + (xx - ox)]) {
          // Clip rectangles are in canvas coordinates; c.ox and c.oy turn them into page
          // coordinates for the row-major index into d->page.
          uint32_t idx = static_cast<uint32_t>((yy + c.oy) * d->pageWidth + xx + c.ox);
          text.at.push_back(idx);
          text.before.push_back(d->page[idx]);
        }
  }
  // Drawing has to happen between the two captures: the loop above saved the old pixels and the
  // loop below reads the new ones, index for index.
  Composite(c, m, x, y, color, clip);
  for (uint32_t idx : text.at) text.after.push_back(d->page[idx]);
  // A private copy of the description, so the record stays valid after the face is released or
  // rebuilt. The deleter is needed because shared_ptr<void> cannot know how to free it.
  text.desc = std::shared_ptr<void>(pango_font_description_copy(f.desc),
                                    [](void* p) { pango_font_description_free(static_cast<PangoFontDescription*>(p)); });
  text.underline = f.lf.lfUnderline;
  text.strike = f.lf.lfStrikeOut;
  text.ascent = f.ascent;
  text.color = color;
  text.seq = d->pageSeq++;
  if (!text.clip.empty()) d->pageText.push_back(std::move(text));
}

}  // namespace

void ReleaseFontFace(Font* f) {
  // The masks are dropped while the face's address is still known; after the reset there would be
  // nothing to match them by.
  if (f->face) Cache().DropFace(f->face.get());
  f->face.reset();
}

// Gives the face for the DC's font at the DC's current scale, or for the system font when no valid
// font is selected. A font holds one face at a time, so using it at another scale rebuilds the
// face and drops its masks. The returned pointer belongs to the font and is dangling once that
// happens, so it should not be kept between calls.
FontFace* FaceOf(DC* d) {
  Font* f = GetFont(d->s.font);
  if (!f) f = GetFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  int h = f->lf.lfHeight;
  // The sign must survive scaling, since a negative height means character height and a positive
  // one cell height. If 13 units map to 26 pixels, -13 becomes -26. Zero asks for the default
  // size, here -12.
  int dh = h == 0 ? -12 : (h < 0 ? -ScaleY(d, -h) : ScaleY(d, h));
  // A small font scaled down to nothing is kept at one pixel with its original sign, since 0 would
  // mean the default size.
  if (dh == 0) dh = h < 0 ? -1 : 1;
  if (!f->face || f->face->deviceHeight != dh) {
    if (f->face) Cache().DropFace(f->face.get());
    f->face = MakeFace(f->lf, dh);
    f->face->deviceHeight = dh;
  }
  return f->face.get();
}

// Converts the whole string at once, then pairs each code-page character with a UTF-8 sequence by
// the length in its lead byte. A two-byte character followed by 'A', with the first becoming three
// UTF-8 bytes, gives off 0, len 2, u8Off 0, u8Len 3 and then off 2, len 1, u8Off 3, u8Len 1.
TextRun MakeRun(std::string_view acp) {
  TextRun run;
  run.utf8 = AcpToUtf8(acp);
  // One code point per code-page character; walk both in step.
  const char* p = acp.data();
  const char* end = p + acp.size();
  size_t u = 0;
  bool ok = true;
  while (p < end) {
    int len = AcpCharLength(p, end);
    // A length of zero or less would stop p from advancing; taking one byte guarantees the loop
    // ends.
    if (len <= 0) len = 1;
    if (u >= run.utf8.size()) {
      ok = false;
      break;
    }
    size_t ulen = 1;
    unsigned char c = static_cast<unsigned char>(run.utf8[u]);
    if (c >= 0xF0) ulen = 4;
    else if (c >= 0xE0) ulen = 3;
    else if (c >= 0xC0) ulen = 2;
    run.chars.push_back(TextChar{static_cast<int>(p - acp.data()), len, static_cast<int>(u), static_cast<int>(ulen)});
    p += len;
    u += ulen;
  }
  // The walk failed if UTF-8 ran out early or some was left over, meaning that the conversion did
  // not yield one code point per character. The offsets would then point at the wrong text.
  if (!ok || u != run.utf8.size()) {
    // Fall back to converting each character on its own.
    run.utf8.clear();
    run.chars.clear();
    p = acp.data();
    while (p < end) {
      int len = AcpCharLength(p, end);
      if (len <= 0) len = 1;
      std::string one = AcpToUtf8(std::string_view(p, static_cast<size_t>(len)));
      run.chars.push_back(TextChar{static_cast<int>(p - acp.data()), len, static_cast<int>(run.utf8.size()),
                                   static_cast<int>(one.size())});
      run.utf8 += one;
      p += len;
    }
  }
  return run;
}

TextRun MakeRunW(std::u16string_view w) {
  TextRun run;
  for (size_t i = 0; i < w.size();) {
    // A high surrogate takes the following unit with it, so the pair becomes one character with
    // len 2. At the end of the string it stands alone with len 1.
    size_t n = (w[i] >= 0xD800 && w[i] < 0xDC00 && i + 1 < w.size()) ? 2 : 1;
    std::string one = Utf16ToUtf8(w.substr(i, n));
    run.chars.push_back(TextChar{static_cast<int>(i), static_cast<int>(n), static_cast<int>(run.utf8.size()),
                                 static_cast<int>(one.size())});
    run.utf8 += one;
    i += n;
  }
  return run;
}

int RunWidth(DC* d, FontFace* f, const TextRun& run) {
  // Spacing is added after each character, the last one included: three characters with an extra
  // of 2 widen the run by 6 pixels.
  return MeasureUtf8(*f, run.utf8, 0) + d->s.charExtra * static_cast<int>(run.chars.size());
}

// The result is used as n + 1 positions for n characters, so xs[i + 1] is the right edge of
// character i.
std::vector<int> RunOffsets(DC* d, FontFace* f, const TextRun& run) {
  std::vector<int> starts, xs;
  for (auto& c : run.chars) starts.push_back(c.u8Off);
  CharOffsets(*f, run.utf8, starts, &xs);
  // xs[i]: left edge of char i; xs[n]: total. Add character spacing.
  for (size_t i = 0; i < xs.size(); ++i) xs[i] += d->s.charExtra * static_cast<int>(i);
  // Keep them monotonic (clusters share positions).
  for (size_t i = 1; i < xs.size(); ++i) xs[i] = std::max(xs[i], xs[i - 1]);
  return xs;
}

// Text along a turned baseline: the alignment places the unturned cell about the
// reference point, and the whole cell turns about it. Clip and opaque rectangles stay
// upright, as extents do.
BOOL DrawRotatedRun(DC* d, FontFace* f, POINT ref, UINT options, const RECT* lrect, const TextRun& run,
                    const std::vector<int>& pos, bool perChar, int width) {
  UINT align = d->s.align;
  // Counter-clockwise on the page whichever way the mapping mode's y axis points.
  double degrees = (f->lf.lfEscapement % 3600) / 10.0;
  double a = degrees * M_PI / 180.0;
  int cellX = 0, cellY = 0;
  switch (align & TA_CENTER) {
    case TA_RIGHT: cellX = -width; break;
    case TA_CENTER: cellX = -width / 2; break;
    default: break;
  }
  switch (align & TA_BASELINE) {
    case TA_BASELINE: cellY = -f->ascent; break;
    case TA_BOTTOM: cellY = -f->height; break;
    default: break;
  }
  if (align & TA_UPDATECP) {
    // The current position moves along the turned baseline, so both coordinates can change. At 90
    // degrees with left alignment and a width of 50 it goes 50 pixels up. Centred text leaves it
    // at the reference point.
    double step = (align & TA_CENTER) == TA_LEFT ? width : (align & TA_CENTER) == TA_RIGHT ? -width : 0;
    POINT l = ToLogical(d, ref.x + static_cast<int>(std::lround(step * std::cos(a))),
                        ref.y - static_cast<int>(std::lround(step * std::sin(a))));
    d->s.cur = l;
  }
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  RECT clip{};
  bool clipped = false;
  RECT drect{};
  if (lrect) drect = RectToDevice(d, lrect->left, lrect->top, lrect->right, lrect->bottom);
  if (lrect && (options & ETO_CLIPPED)) {
    clip = drect;
    clipped = true;
  }
  Paint bk;
  bk.color = ToPixel(d->s.bk);
  if (lrect && (options & ETO_OPAQUE)) FillRectDevice(c, drect, bk, R2_COPYPEN);
  double ca = std::cos(a), sa = std::sin(a);
  // ETO_OPAQUE with a rectangle has already painted the background, so the cell is not filled as
  // well.
  if (d->s.bkMode == OPAQUE && !(lrect && (options & ETO_OPAQUE)) && width > 0) {
    // The turned cell, filled as a polygon.
    std::vector<std::pair<double, double>> quad;
    for (auto [cx, cy] : {std::pair<int, int>{cellX, cellY}, {cellX + width, cellY},
                          {cellX + width, cellY + f->height}, {cellX, cellY + f->height}})
      quad.emplace_back(ref.x + cx * ca + cy * sa, ref.y - cx * sa + cy * ca);
    SpanSet spans;
    PolygonSpansF({quad}, WINDING, &spans);
    if (clipped) {
      SpanSet keep;
      keep.AddRect(clip);
      // The spans are cut to the clip by subtracting its complement: the canvas bounds minus the
      // clip rectangle are taken away, leaving only what lies inside.
      SpanSet outside;
      outside.AddRect(RECT{c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom});
      outside.Subtract(keep);
      spans.Subtract(outside);
    }
    spans.Paint(c, bk, R2_COPYPEN);
  }
  if (run.chars.empty()) return TRUE;
  std::vector<Piece> pieces;
  if (!perChar) {
    pieces.push_back(Piece{run.utf8, 0});
  } else {
    for (size_t i = 0; i < run.chars.size(); ++i) {
      auto& ch = run.chars[i];
      // pos is filled only in per-character mode, which is why it is read in this branch alone.
      pieces.push_back(Piece{std::string_view(run.utf8).substr(static_cast<size_t>(ch.u8Off),
                                                               static_cast<size_t>(ch.u8Len)),
                             pos[i]});
    }
  }
  auto m = RenderRotated(*f, pieces, degrees, cellX, cellY, width);
  PrintText text;
  if (d->dcKind == DCKind::Printer) {
    text.ox = ref.x;
    text.oy = ref.y;
    text.degrees = degrees;
    for (const Piece& p : pieces) text.pieces.push_back(PrintText::Piece{std::string(p.utf8), double(cellX + p.x), double(cellY)});
  }
  CompositeText(d, c, *m, ref.x, ref.y, ToPixel(d->s.text), clipped ? &clip : nullptr, *f, std::move(text));
  return TRUE;
}

// Common path of the narrow and wide output calls. It works out widths, resolves the reference
// point, hands rotated fonts to DrawRotatedRun, and otherwise aligns, moves the current position,
// paints the background and then the glyphs. Having no canvas or no characters still counts as
// success.
BOOL DrawRun(DC* d, int x, int y, UINT options, const RECT* lrect, const TextRun& run, const INT* dx, bool dxPerByte,
             int* advanceOut) {
  FontFace* f = FaceOf(d);
  // Widths per character.
  std::vector<int> pos;  // left of each char relative to the start, then total
  // Explicit widths or extra spacing mean that characters must be placed one by one. Otherwise the
  // run is drawn as a whole, which lets pango shape and kern across characters.
  bool perChar = dx || d->s.charExtra;
  int width;
  // dx holds one entry per unit of the caller's text, not per character, so a character's entries
  // are summed: a double-byte character with entries 8 and 8 is 16 wide. Sums are scaled to device
  // pixels before being accumulated. The DC's extra spacing is not added here.
  if (dx) {
    pos.push_back(0);
    int acc = 0;
    for (auto& ch : run.chars) {
      int w = 0;
      if (dxPerByte)
        for (int k = 0; k < ch.len; ++k) w += dx[ch.off + k];
      else
        for (int k = 0; k < ch.len; ++k) w += dx[ch.off + k];
      acc += ScaleX(d, w);
      pos.push_back(acc);
    }
    width = acc;
  } else if (perChar) {
    pos = RunOffsets(d, f, run);
    width = pos.empty() ? 0 : pos.back();
  } else {
    width = MeasureUtf8(*f, run.utf8, 0);
  }
  if (advanceOut) *advanceOut = width;
  UINT align = d->s.align;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts from the DC's current
  // position.
  POINT ref = (align & TA_UPDATECP) ? ToDevice(d, d->s.cur.x, d->s.cur.y) : ToDevice(d, x, y);
  if (f->lf.lfEscapement % 3600 != 0)
    return DrawRotatedRun(d, f, ref, options, lrect, run, pos, perChar, width);
  int left = ref.x, top = ref.y;
  // The alignment values share bits, so the masked value is compared as a whole: TA_CENTER
  // contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. Testing single bits would
  // confuse them.
  switch (align & TA_CENTER) {
    case TA_RIGHT: left -= width; break;
    case TA_CENTER: left -= width / 2; break;
    default: break;
  }
  switch (align & TA_BASELINE) {
    case TA_BASELINE: top -= f->ascent; break;
    case TA_BOTTOM: top -= f->height; break;
    default: break;
  }
  // Done before the canvas is requested, so the position advances even when nothing can be drawn.
  // Only x changes, since the baseline is level here.
  if (align & TA_UPDATECP) {
    int nx = ref.x;
    if ((align & TA_CENTER) == TA_LEFT) nx += width;
    else if ((align & TA_CENTER) == TA_RIGHT) nx -= width;
    POINT l = ToLogical(d, nx, ref.y);
    d->s.cur.x = l.x;
  }
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  RECT clip{};
  bool clipped = false;
  RECT drect{};
  if (lrect) drect = RectToDevice(d, lrect->left, lrect->top, lrect->right, lrect->bottom);
  if (lrect && (options & ETO_CLIPPED)) {
    clip = drect;
    clipped = true;
  }
  Paint bk;
  bk.color = ToPixel(d->s.bk);
  if (lrect && (options & ETO_OPAQUE)) FillRectDevice(c, drect, bk, R2_COPYPEN);
  if (d->s.bkMode == OPAQUE && !(lrect && (options & ETO_OPAQUE))) {
    // The background covers the advance width by the cell height, cut to the clip rectangle. Glyph
    // ink may reach beyond it.
    RECT box{left, top, left + width, top + f->height};
    if (clipped) IntersectRect(&box, &box, &clip);
    FillRectDevice(c, box, bk, R2_COPYPEN);
  }
  if (run.chars.empty()) return TRUE;
  uint32_t color = ToPixel(d->s.text);
  // Copies the text only for a printer DC; for other DCs the record stays empty and CompositeText
  // does not use it.
  auto keep = [&](std::string_view utf8) {
    PrintText text;
    if (d->dcKind == DCKind::Printer) {
      text.ox = 0;
      text.oy = 0;
      text.pieces.push_back(PrintText::Piece{std::string(utf8), 0, 0});
    }
    return text;
  };
  if (!perChar) {
    auto m = RenderRun(*f, run.utf8);
    PrintText text = keep(run.utf8);
    text.ox = left;
    text.oy = top;
    CompositeText(d, c, *m, left, top, color, clipped ? &clip : nullptr, *f, std::move(text));
  } else {
    for (size_t i = 0; i < run.chars.size(); ++i) {
      auto& ch = run.chars[i];
      std::string_view one = std::string_view(run.utf8).substr(static_cast<size_t>(ch.u8Off), static_cast<size_t>(ch.u8Len));
      auto m = RenderRun(*f, one);
      PrintText text = keep(one);
      text.ox = left + pos[i];
      text.oy = top;
      CompositeText(d, c, *m, left + pos[i], top, color, clipped ? &clip : nullptr, *f, std::move(text));
    }
  }
  return TRUE;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Only stores the description. The face is made by FaceOf at first use, because its size depends
// on the DC's scale.
HFONT WINAPI CreateFontIndirect(const LOGFONTA* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto f = std::make_shared<Font>();
  f->lf = *lf;
  // The caller's name may fill the array without a terminator, and later code reads it as a C
  // string.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Insert(f));
}

HFONT WINAPI CreateFont(int height, int width, int esc, int orient, int weight, DWORD italic, DWORD underline,
                        DWORD strike, DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch,
                        LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = esc;
  lf.lfOrientation = orient;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strike != 0);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(outPrec);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrec);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch);
  // strncpy may leave out the terminator, but lf was zeroed and the last byte is not written, so
  // the name always ends. A null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  // Null text is drawn as an empty run rather than refused, so a call that only fills an opaque
  // rectangle still works.
  if (!text) count = 0;
  TextRun run = MakeRun(std::string_view(text ? text : "", count));
  return DrawRun(d, x, y, options, rect, run, dx, true, nullptr);
}

BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  // Must be tested before the cast, which would turn -1 into a huge unsigned count.
  if (count < 0) return FALSE;
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const INT* dx) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  if (!text) count = 0;
  // Offsets in this run count UTF-16 units, so dx is read with one entry per unit, two for a
  // surrogate pair.
  TextRun run = MakeRunW(std::u16string_view(text ? text : u"", count));
  return DrawRun(d, x, y, options, rect, run, dx, true, nullptr);
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL WINAPI GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !size || count < 0 || (!text && count)) return FALSE;
  FontFace* f = FaceOf(d);
  TextRun run = MakeRun(std::string_view(text ? text : "", static_cast<size_t>(count)));
  int w = RunWidth(d, f, run);
  // Mapping two points and subtracting cancels the window and viewport origins, and abs covers
  // axes that point the other way.
  POINT a = ToLogical(d, 0, 0), b = ToLogical(d, w, f->height);
  size->cx = std::abs(b.x - a.x);
  size->cy = std::abs(b.y - a.y);
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32(dc, text, count, size);
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !size || count < 0 || (!text && count)) return FALSE;
  FontFace* f = FaceOf(d);
  TextRun run = MakeRunW(std::u16string_view(text ? text : u"", static_cast<size_t>(count)));
  size->cx = ScaleBackX(d, RunWidth(d, f, run));
  size->cy = ScaleBackY(d, f->height);
  return TRUE;
}

// Reports each character's right edge and how much of the text fits in maxExtent. If a one-byte
// character ends at 8 and a two-byte one at 24, an extent of 20 fits 1 byte and an extent of 24
// fits 3. A negative maxExtent means no limit.
BOOL WINAPI GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || count < 0 || (!text && count)) return FALSE;
  FontFace* f = FaceOf(d);
  TextRun run = MakeRun(std::string_view(text ? text : "", static_cast<size_t>(count)));
  std::vector<int> xs = RunOffsets(d, f, run);
  int fitted = 0;
  // dx and fit count code-page bytes, as the narrow API does.
  for (size_t i = 0; i < run.chars.size(); ++i) {
    int right = xs[i + 1];
    for (int k = 0; k < run.chars[i].len; ++k)
      if (dx) dx[run.chars[i].off + k] = ScaleBackX(d, right);
    // There is no early exit, since dx must be filled for the whole text. RunOffsets never lets
    // positions decrease, so the last character that passes marks the end of the fitting prefix.
    if (maxExtent >= 0 && right <= ScaleX(d, maxExtent)) fitted = run.chars[i].off + run.chars[i].len;
  }
  if (fit) *fit = maxExtent < 0 ? count : fitted;
  if (size) {
    size->cx = ScaleBackX(d, xs.empty() ? 0 : xs.back());
    size->cy = ScaleBackY(d, f->height);
  }
  return TRUE;
}

BOOL WINAPI GetTextMetrics(HDC dc, LPTEXTMETRIC tm) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !tm) return FALSE;
  FontFace* f = FaceOf(d);
  *tm = TEXTMETRICA{};
  tm->tmHeight = ScaleBackY(d, f->height);
  tm->tmAscent = ScaleBackY(d, f->ascent);
  tm->tmDescent = ScaleBackY(d, f->descent);
  // The part of the cell height beyond the em size: a height of 16 with an em of 13 gives 3.
  tm->tmInternalLeading = ScaleBackY(d, std::max(0, f->height - f->em));
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = ScaleBackX(d, f->aveWidth);
  tm->tmMaxCharWidth = ScaleBackX(d, f->maxWidth);
  tm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->lf.lfItalic;
  tm->tmUnderlined = f->lf.lfUnderline;
  tm->tmStruckOut = f->lf.lfStrikeOut;
  // Pitch bit set means variable pitch (the Windows convention), plus TrueType.
  bool fixed = (f->lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (f->lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = f->lf.lfCharSet == DEFAULT_CHARSET ? GB2312_CHARSET : f->lf.lfCharSet;
  return TRUE;
}

namespace {

std::string CharUtf8(UINT ch) {
  // Character codes of the narrow API: single bytes or double-byte codes (lead << 8).
  char buf[3];
  int n = 0;
  // The lead byte goes first: 0xB0A1 becomes the bytes B0 A1, while 0x41 is the single byte 41.
  if (ch > 0xFF) buf[n++] = static_cast<char>(ch >> 8);
  buf[n++] = static_cast<char>(ch & 0xFF);
  return AcpToUtf8(std::string_view(buf, static_cast<size_t>(n)));
}

}  // namespace

BOOL WINAPI GetCharWidth32(HDC dc, UINT first, UINT last, LPINT widths) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  // last < first is tested before the subtraction, which would wrap otherwise. The range is
  // limited to 65536 codes, and widths must have room for last - first + 1 entries.
  if (!d || !widths || last < first || last - first > 0xFFFF) return FALSE;
  FontFace* f = FaceOf(d);
  for (UINT c = first; c <= last; ++c) widths[c - first] = ScaleBackX(d, MeasureUtf8(*f, CharUtf8(c), 0));
  return TRUE;
}

BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths) { return GetCharWidth32(dc, first, last, widths); }

BOOL WINAPI GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC abc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !abc || last < first || last - first > 0xFFFF) return FALSE;
  FontFace* f = FaceOf(d);
  for (UINT c = first; c <= last; ++c) {
    std::string u = CharUtf8(c);
    // Underline and strikeout lines count as ink in pango, so they are removed to measure the
    // glyph alone.
    pango_layout_set_attributes(f->layout, nullptr);
    pango_layout_set_text(f->layout, u.data(), static_cast<int>(u.size()));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(f->layout, &ink, &logical);
    ABC& a = abc[c - first];
    // Blank characters have no ink. The advance is reported as B, which is kept at 1 or more, and
    // C makes up the difference: an advance of 4 gives 0, 4, 0 and an advance of 0 gives 0, 1, -1.
    if (ink.width <= 0) {
      a.abcA = 0;
      a.abcB = static_cast<UINT>(std::max(1, logical.width));
      a.abcC = logical.width - static_cast<int>(a.abcB);
    } else {
      // A + B + C equals the advance. With an advance of 8 and ink 6 wide starting at 1, the
      // result is 1, 6, 1. A or C turns negative where the ink hangs over the cell.
      a.abcA = ink.x - logical.x;
      a.abcB = static_cast<UINT>(ink.width);
      a.abcC = logical.width - a.abcA - ink.width;
    }
  }
  return TRUE;
}

int WINAPI GetTextFace(HDC dc, int size, LPSTR face) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return 0;
  Font* f = GetFont(d->s.font);
  // The name the font was created with wins; the family of the resolved face is used only when
  // that name is empty or no font is selected.
  std::string name = f && f->lf.lfFaceName[0] ? std::string(f->lf.lfFaceName) : Utf8ToAcp(FaceOf(d)->family);
  // A null buffer asks for the size needed, terminator included: 6 for a five-letter name.
  // Otherwise the name is cut to fit, so a buffer of 4 receives three bytes and a terminator, and
  // 4 is returned.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n) + 1;
}

int WINAPI SetTextJustification(HDC dc, int, int) {
  Lock lock(Mutex());
  return GetDC(dc) ? 1 : 0;
}
