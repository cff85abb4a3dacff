// Text: UTF-16 texts laid out by pango with the font's substituted family, placed in the
// layout rectangle by the format's alignments, drawn anti-aliased and measured by their
// logical extent.
#include <cmath>
#include <mutex>

#include "gdiplus_internal.h"
#include "platform/detail/text.h"

using namespace Gdiplus;
using platform::gdiplus::Live;

namespace platform::gdiplus {

namespace {

std::mutex& TextMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

PangoContext* Context() {
  static PangoContext* ctx = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* c = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(c, 96);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    return c;
  }();
  return ctx;
}

std::string TextOf(const WCHAR* text, INT length) {
  size_t n = 0;
  if (length < 0) {
    while (text[n]) ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  return platform::Utf16ToUtf8(std::u16string_view(text, n));
}

}  // namespace

PangoLayout* MakeLayout(const GpFont* font, const std::string& utf8, const GpStringFormat* format,
                        const RectF& rect) {
  PangoLayout* layout = pango_layout_new(Context());
  pango_layout_set_font_description(layout, font->desc);
  if (font->underline || font->strikeout) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (font->underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font->strikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  const bool wrap = rect.Width > 0 && !(format && (format->flags & StringFormatFlagsNoWrap));
  if (wrap) {
    pango_layout_set_width(layout, static_cast<int>(rect.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  const StringAlignment align = format ? format->align : StringAlignmentNear;
  if (wrap) {
    pango_layout_set_alignment(layout, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
  }
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

RectF PlaceText(PangoLayout* layout, const GpStringFormat* format, const RectF& rect) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const REAL w = static_cast<REAL>(logical.width) / PANGO_SCALE, h = static_cast<REAL>(logical.height) / PANGO_SCALE;
  const StringAlignment align = format ? format->align : StringAlignmentNear;
  const StringAlignment line = format ? format->lineAlign : StringAlignmentNear;
  auto place = [](REAL at, REAL room, REAL size, StringAlignment a) {
    if (a == StringAlignmentCenter) return at + (room - size) / 2;
    if (a == StringAlignmentFar) return at + room - size;
    return at;
  };
  // A wrapped layout aligns its own lines within the width.
  const bool wrapped = pango_layout_get_width(layout) > 0;
  RectF out;
  out.Width = w;
  out.X = wrapped ? rect.X + static_cast<REAL>(logical.x) / PANGO_SCALE : place(rect.X, rect.Width, w, align);
  out.Y = place(rect.Y, rect.Height, h, line);
  out.Height = h;
  return out;
}

}  // namespace platform::gdiplus

namespace Gdiplus::DllExports {

Status WINAPI GdipDrawString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                             const GpStringFormat* format, const GpBrush* brush) {
  using namespace platform::gdiplus;
  if (!Live()) return GdiplusNotInitialized;
  if (!g || !text || !font || !layout || !brush) return InvalidParameter;
  const std::string utf8 = TextOf(text, length);
  if (utf8.empty()) return Ok;
  const bool clip = layout->Width > 0 && layout->Height > 0 && !(format && (format->flags & StringFormatFlagsNoClip));
  // Text kept to its box draws nothing when the box is outside the clips.
  if (clip && OutsideClip(g, *layout)) return Ok;
  std::lock_guard<std::mutex> lock(TextMutex());
  PangoLayout* pl = MakeLayout(font, utf8, format, *layout);
  const RectF at = PlaceText(pl, format, *layout);
  PangoRectangle logical;
  pango_layout_get_extents(pl, nullptr, &logical);
  const REAL layoutX = pango_layout_get_width(pl) > 0 ? layout->X : at.X;
  Op op;
  op.paints = true;
  op.antialias = true;
  // Ink may overhang the logical box: leave room of an em about it.
  op.bounds = RectF(at.X - font->em, at.Y - font->em, at.Width + 2 * font->em, at.Height + 2 * font->em);
  const RectF box = *layout;
  const Status s = Render(g, op, [&](cairo_t* cr) {
    if (clip) {
      cairo_rectangle(cr, box.X, box.Y, box.Width, box.Height);
      cairo_clip(cr);
    }
    SetBrushSource(cr, brush);
    cairo_move_to(cr, layoutX, at.Y);
    pango_cairo_show_layout(cr, pl);
  });
  g_object_unref(pl);
  return s;
}

Status WINAPI GdipMeasureString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                                const RectF* layout, const GpStringFormat* format, RectF* bounds,
                                INT* codepointsFitted, INT* linesFilled) {
  using namespace platform::gdiplus;
  if (!Live()) return GdiplusNotInitialized;
  if (!g || !text || !font || !layout || !bounds) return InvalidParameter;
  const std::string utf8 = TextOf(text, length);
  std::lock_guard<std::mutex> lock(TextMutex());
  PangoLayout* pl = MakeLayout(font, utf8, format, *layout);
  *bounds = PlaceText(pl, format, *layout);
  if (codepointsFitted) {
    size_t n = 0;
    if (length < 0) {
      while (text[n]) ++n;
    } else {
      n = static_cast<size_t>(length);
    }
    *codepointsFitted = static_cast<INT>(n);
  }
  if (linesFilled) *linesFilled = utf8.empty() ? 0 : pango_layout_get_line_count(pl);
  g_object_unref(pl);
  return Ok;
}

}  // namespace Gdiplus::DllExports
