// The HTML view window: litehtml lays the page out, pango and cairo draw it into a DIB
// section that is copied into the window through its DC.
#include <cairo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ole_internal.h"
#include "platform/detail/gdi.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/htmlview.h"
#include "platform/winres.h"
#include "platform/wingdi.h"

namespace platform::ole::html {
namespace {

// The user-agent style sheet: how elements look before the page's own CSS.
const char kMasterCss[] = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main, figure,
figcaption, details, summary { display: block; }
head, script, style, title, meta, link, base, noscript, template, param, area, map { display: none; }
html { background-color: white; color: black; }
body { margin: 8px; font-size: 16px; line-height: normal; }
p, dl, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
center { text-align: center; }
a:link, a:visited, a { color: #0000ee; text-decoration: underline; cursor: pointer; }
ul, ol, dir, menu { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, dir, menu { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ul ol, ol ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
hr { border-style: inset; border-width: 1px; margin: 0.5em auto; color: gray; }
table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
table[border] { border: 1px outset gray; }
table[border] td, table[border] th { border: 1px inset gray; }
col { display: table-column; }
colgroup { display: table-column-group; }
img { display: inline-block; }
input, select, button, textarea { display: inline-block; border: 1px solid #a0a0a0; padding: 1px 4px; }
)css";

// Builds the litehtml context on the first call and keeps it for the life of the process, so the
// user-agent style sheet is parsed once and shared by every view. The object is deliberately left
// on the heap with no owner.
litehtml::context& Context() {
  static litehtml::context* c = [] {
    auto* ctx = new litehtml::context;
    ctx->load_master_stylesheet(kMasterCss);
    return ctx;
  }();
  return *c;
}

// 32 MiB (33,554,432 bytes), the size limit for a page and for each linked or imported style
// sheet.
constexpr size_t kMaxPage = 32u << 20;
// Scroll step in pixels for the arrow keys and scroll bar arrows. The wheel moves three of these
// per notch, and a page step leaves one of them as overlap.
constexpr int kLine = 20;

// Reads a regular file whole into out. A folder, a device or a file larger than limit gives false
// and leaves out untouched. The size is taken once from fstat, so bytes appended during the read
// are left out.
bool ReadFile(const std::string& path, std::string* out, size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= limit;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
      ssize_t r = ::read(fd, &(*out)[got], out->size() - got);
      // Zero means the end came earlier than fstat said, for instance because the file was
      // truncated meanwhile. The resize after the loop then drops the unread tail.
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    out->resize(got);
  }
  ::close(fd);
  return ok;
}

// The explicit length matters: with a length given, GLib also rejects embedded NUL bytes, so such
// a page counts as not UTF-8. An empty string is valid.
bool ValidUtf8(const std::string& s) { return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr); }

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of multibyte text have where char is signed.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Page bytes as UTF-8: a BOM, the charset the page declares, else UTF-8 when it is valid,
// else the system code page.
std::string DecodePage(const std::string& bytes) {
  // The byte order mark outranks any declared charset and is cut off here, so it does not reach
  // the parser as text.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  // A declaration is looked for in the first 4096 bytes, lowercased so that "CHARSET=GBK" matches
  // too.
  std::string head = Lower(bytes.substr(0, 4096));
  size_t c = head.find("charset=");
  if (c != std::string::npos) {
    // For <meta charset="GBK"> b skips the 8 characters of "charset=" and then the quote, e stops
    // at the closing quote, and cs becomes "gbk".
    size_t b = c + 8;
    while (b < head.size() && (head[b] == '"' || head[b] == '\'' || head[b] == ' ')) ++b;
    size_t e = b;
    while (e < head.size() && (isalnum(static_cast<unsigned char>(head[e])) || head[e] == '-' || head[e] == '_')) ++e;
    std::string cs = head.substr(b, e - b);
    if (cs == "gb2312" || cs == "gbk" || cs == "gb18030" || cs == "cp936" || cs == "x-gbk") return AcpToUtf8(bytes);
    // The declaration is checked against the bytes: a page that says UTF-8 but does not validate
    // is converted from the system code page.
    if (cs == "utf-8" || cs == "utf8") return ValidUtf8(bytes) ? bytes : AcpToUtf8(bytes);
  }
  // Reached with no declaration or with a charset not named above; the bytes themselves then
  // decide.
  return ValidUtf8(bytes) ? bytes : AcpToUtf8(bytes);
}

// "http:", "app:", "file:" ... (a drive letter "C:" is not a scheme).
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon < 2) return "";
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    if (!(isalpha(static_cast<unsigned char>(c)) || (i > 0 && (isdigit(static_cast<unsigned char>(c)) || c == '+' ||
                                                              c == '-' || c == '.'))))
      return "";
  }
  return Lower(url.substr(0, colon));
}

// Turns "a%20b" into "a b" in a single pass, so "%2541" becomes "%41" and is not decoded again. A
// '%' without two hex digits after it is copied as it stands, which also keeps std::stoi from
// throwing. A '+' stays a '+'.
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// ---- Fonts and images -------------------------------------------------------------------------

struct Font {
  // Owned by the Font and freed in its destructor. A Font travels through litehtml as an opaque
  // integer handle: create_font allocates it and delete_font deletes it.
  PangoFontDescription* desc = nullptr;
  // Whole pixels, measured once in create_font so that layout and drawing work from the same
  // numbers.
  int ascent = 0, descent = 0, xHeight = 0;
  // underlinePos counts downwards from the baseline, strikePos upwards.
  int underlinePos = 1, underlineThickness = 1, strikePos = 0;
  unsigned decoration = 0;
  ~Font() {
    if (desc) pango_font_description_free(desc);
  }
};

// Owns one reference to its surface. A copy would release that reference twice, so images are held
// through unique_ptr and lent out as raw pointers.
struct Image {
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0;
  ~Image() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Returns null when no loader can read the file. A .png is tried with cairo first and falls
// through to LoadImage if that fails.
std::unique_ptr<Image> LoadImageFile(const std::string& path) {
  auto img = std::make_unique<Image>();
  std::string lower = Lower(path);
  // The test uses the lowercased copy, while the file is opened under the path's own spelling
  // because Linux names are case-sensitive.
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of a surface object, not through a null
    // pointer, so the failed surface has to be destroyed as well.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      img->surface = s;
      img->width = cairo_image_surface_get_width(s);
      img->height = cairo_image_surface_get_height(s);
      return img;
    }
    cairo_surface_destroy(s);
  }
  // Other formats through the layer's image loader.
  std::string system = ToSystemPath(path);
  auto bmp = static_cast<HBITMAP>(::LoadImage(nullptr, system.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bmp) return nullptr;
  PixelBuffer px = BitmapPixels(bmp);
  if (px.pixels && px.width > 0 && px.height > 0) {
    // RGB24 stores 32 bits per pixel and ignores the top byte, so any alpha in the bitmap is
    // dropped and the image is opaque.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, px.width, px.height);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Copied row by row because cairo chooses its own stride. The copy also lets the bitmap be
    // deleted below while the surface lives on.
    for (int y = 0; y < px.height; ++y) std::memcpy(dst + y * stride, px.Row(y), static_cast<size_t>(px.width) * 4);
    // Cairo has to be told that its pixels were written directly, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(s);
    img->surface = s;
    img->width = px.width;
    img->height = px.height;
  }
  DeleteObject(bmp);
  return img->surface ? std::move(img) : nullptr;
}

void SetColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Adds a path to the context without painting or clipping; that is left to the caller. The
// horizontal radii alone are used, so the corners are circular arcs.
void RoundedRect(cairo_t* cr, const litehtml::position& p, const litehtml::border_radiuses& r) {
  double x = p.x, y = p.y, w = p.width, h = p.height;
  if (!r.top_left_x && !r.top_right_x && !r.bottom_left_x && !r.bottom_right_x) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // cairo_arc first draws a line from the current point to the start of the arc, which yields the
  // straight sides. A zero radius puts a plain point at the corner instead.
  auto corner = [&](double cx, double cy, double rad, double a1, double a2) {
    if (rad > 0) cairo_arc(cr, cx, cy, rad, a1, a2);
    else cairo_line_to(cr, cx, cy);
  };
  // Each radius is capped at half the shorter side so that opposite arcs cannot overlap: in a 100
  // by 30 box a radius of 40 becomes 15.
  double tl = std::min<double>(r.top_left_x, std::min(w, h) / 2), tr = std::min<double>(r.top_right_x, std::min(w, h) / 2);
  double br = std::min<double>(r.bottom_right_x, std::min(w, h) / 2), bl = std::min<double>(r.bottom_left_x, std::min(w, h) / 2);
  // Forgets the current point, so no stray line leads into the first arc. The corners then run
  // clockwise from the top right.
  cairo_new_sub_path(cr);
  corner(x + w - tr, y + tr, tr, -M_PI / 2, 0);
  corner(x + w - br, y + h - br, br, 0, M_PI / 2);
  corner(x + bl, y + h - bl, bl, M_PI / 2, M_PI);
  corner(x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// ---- The view -------------------------------------------------------------------------------

class View;

// The callbacks through which litehtml measures, draws and loads. Each view has its own, and
// anything that concerns the window or the page goes back to that View. The hdc in the drawing
// calls is the cairo_t that View::Paint hands to the document, not a GDI device context.
class Container final : public litehtml::document_container {
 public:
  explicit Container(View* view);
  ~Container() { g_object_unref(measure_); }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override { delete reinterpret_cast<Font*>(hFont); }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  // CSS pixels at 96 per inch and points at 72, in integer arithmetic: 12pt gives 16, 10pt gives
  // 13.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  // Loading is synchronous and its result lands in the view's image cache, where the size query
  // and the drawing calls find it later. The last flag is therefore not needed.
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override { FindImage(src, baseurl); }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    // An image that cannot be loaded reports 0 by 0 and so claims no natural size in the layout.
    Image* img = FindImage(src, baseurl);
    sz.width = img ? img->width : 0;
    sz.height = img ? img->height : 0;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base) override;
  void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null tells litehtml to create its own built-in element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }

 private:
  Image* FindImage(const char* src, const char* baseurl);
  // Narrows the context to the intersection of all clips on the stack, since cairo_clip can only
  // shrink the region. Callers wrap it in cairo_save and cairo_restore; without the restore the
  // clip would stay in force for everything drawn afterwards.
  void Clip(cairo_t* cr) {
    for (const litehtml::position& c : clips_) {
      cairo_rectangle(cr, c.x, c.y, c.width, c.height);
      cairo_clip(cr);
    }
  }
  View* view_;
  // Context for measuring outside a paint, when no cairo_t exists. This object holds the reference
  // and releases it in its destructor.
  PangoContext* measure_;
  // A stack: set_clip pushes, del_clip pops the latest.
  std::vector<litehtml::position> clips_;
};

// The state of one window: the parsed document, its images, the addresses and the scroll position.
// HtmlViewProc creates it in WM_NCCREATE and deletes it in WM_NCDESTROY, so any notification that
// lets the parent destroy the window can end its life in the middle of a method.
class View {
 public:
  explicit View(HWND hwnd) : hwnd_(hwnd), container_(this) {}
  // The document gives its fonts back through container_ while it is destroyed, so it has to go
  // while the container still exists.
  ~View() { doc_.reset(); }

  HWND hwnd() const { return hwnd_; }

  // The address of a reference relative to the page (a Linux path for local pages).
  std::string Resolve(const std::string& ref, const std::string& base = "") const;
  std::string LocalPath(const std::string& url) const;

  void Load(const std::string& utf8, const std::string& url, const std::string& basePath);
  bool Navigate(const std::string& acpUrl, bool ask);
  void Layout();
  void Paint();
  void ScrollTo(int y);
  int scroll() const { return scroll_; }
  const std::string& url() const { return url_; }
  const std::string& title() const { return title_; }
  int docWidth() const { return doc_ ? doc_->width() : 0; }
  int docHeight() const { return doc_ ? doc_->height() : 0; }
  bool pointer() const { return pointer_; }
  litehtml::document::ptr doc() const { return doc_; }

  void MouseMove(int x, int y);
  void MouseLeave();
  void ButtonDown(int x, int y);
  void ButtonUp(int x, int y);
  std::string LinkAt(int x, int y);

  // From the container.
  void SetTitle(const std::string& t) { pendingTitle_ = t; }
  void SetBase(const std::string& b) { base_ = b; }
  const std::string& base() const { return base_; }
  // Records the address and nothing more; ButtonUp acts on it once litehtml has returned.
  void Clicked(const std::string& url) { pendingLink_ = url; }
  void SetPointer(bool p) { pointer_ = p; }
  std::map<std::string, std::unique_ptr<Image>>& images() { return images_; }
  int clientWidth() const { return width_; }
  int clientHeight() const { return height_; }

 private:
  LRESULT Notify(UINT code, const std::string& acpUrl, const std::string& acpTitle = "");
  void FollowLink(const std::string& url);
  void UpdateScrollBar();

  HWND hwnd_;
  Container container_;
  // Declared after container_, which it calls into, and so destroyed before it.
  litehtml::document::ptr doc_;
  std::string html_;     // UTF-8, for HVM_REFRESH
  std::string url_;      // as reported (system code page)
  std::string base_;     // directory of the page (Linux path), or a base address
  std::string title_;    // system code page
  // UTF-8, filled through set_caption while the document is parsed. Load converts it and compares
  // it with title_.
  std::string pendingTitle_;
  std::string pendingLink_;
  // Keyed by local path, or by the source text when there is no local path. A null entry stands
  // for an image that could not be loaded.
  std::map<std::string, std::unique_ptr<Image>> images_;
  // scroll_ is the document row at the top of the window, kept from 0 to document height less
  // height_. The width and height are those of the last Layout.
  int scroll_ = 0, width_ = 0, height_ = 0;
  // tracking_ is true while a WM_MOUSELEAVE request is pending.
  bool pointer_ = false, tracking_ = false;
};

// Reads the pointer from the window's extra bytes; it is null before WM_NCCREATE and again from
// WM_NCDESTROY on.
View* ViewOf(HWND hwnd) { return reinterpret_cast<View*>(GetWindowLongPtr(hwnd, 0)); }
// False when the window went away during a notification (its view is gone with it).
bool StillAlive(HWND hwnd) { return IsWindow(hwnd) && ViewOf(hwnd); }

// Takes the default cairo font map, the same one that pango_cairo_create_layout uses in draw_text,
// so measured and drawn text pick the same fonts.
Container::Container(View* view)
    : view_(view), measure_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {}

// Builds a Font for a CSS family list and returns its address as the handle that text_width,
// draw_text and delete_font receive later.
litehtml::uint_ptr Container::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                          litehtml::font_style italic, unsigned int decoration,
                                          litehtml::font_metrics* fm) {
  auto* f = new Font;
  std::string families;
  // Pango expects a plain comma-separated list, so the CSS quotes are removed: "Times New Roman",
  // serif becomes Times New Roman, serif.
  for (const char* p = faceName ? faceName : ""; *p; ++p)
    if (*p != '"' && *p != '\'') families.push_back(*p);
  if (families.empty()) families = "sans-serif";
  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, families.c_str());
  // An absolute size is in device units, so no screen resolution is applied: 16 pixels become 16 *
  // 1024 Pango units. Sizes below 1 count as 1.
  pango_font_description_set_absolute_size(f->desc, std::max(size, 1) * PANGO_SCALE);
  // 100 to 1000 is the range Pango accepts for weights.
  pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
  pango_font_description_set_style(f->desc, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  f->decoration = decoration;
  // The language tells Pango which script the metrics have to suit, so ascent and descent take
  // account of the fonts used for Chinese.
  PangoFontMetrics* m = pango_context_get_metrics(measure_, f->desc, pango_language_from_string("zh-cn"));
  f->ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(m));
  f->descent = PANGO_PIXELS(pango_font_metrics_get_descent(m));
  // Pango gives a negative position for an underline below the baseline. The sign is turned, so -2
  // becomes 2 pixels down, and at least 1 keeps the line clear of the baseline.
  f->underlinePos = std::max(1, -PANGO_PIXELS(pango_font_metrics_get_underline_position(m)));
  f->underlineThickness = std::max(1, PANGO_PIXELS(pango_font_metrics_get_underline_thickness(m)));
  f->strikePos = PANGO_PIXELS(pango_font_metrics_get_strikethrough_position(m));
  pango_font_metrics_unref(m);
  PangoLayout* l = pango_layout_new(measure_);
  pango_layout_set_font_description(l, f->desc);
  pango_layout_set_text(l, "x", 1);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(l, &ink, nullptr);
  g_object_unref(l);
  // The x-height is the inked height of a real "x", with half the ascent as a substitute when the
  // glyph has no ink.
  f->xHeight = ink.height > 0 ? ink.height : f->ascent / 2;
  if (fm) {
    fm->ascent = f->ascent;
    fm->descent = f->descent;
    fm->height = f->ascent + f->descent;
    fm->x_height = f->xHeight;
    // Decorated text needs its spaces drawn too, otherwise an underline would break between words.
    fm->draw_spaces = decoration != 0;
  }
  return reinterpret_cast<litehtml::uint_ptr>(f);
}

// Gives the logical width, in which spaces count although they have no ink. It has to build its
// layout with the same font as draw_text, or words would overlap or drift apart.
int Container::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  auto* f = reinterpret_cast<Font*>(hFont);
  if (!f || !text) return 0;
  PangoLayout* l = pango_layout_new(measure_);
  pango_layout_set_font_description(l, f->desc);
  pango_layout_set_text(l, text, -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  g_object_unref(l);
  return w;
}

// pos.y is the top of the text box and the baseline belongs at pos.y plus the font's ascent. Text
// and decoration lines are both placed from that baseline.
void Container::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                          litehtml::web_color color, const litehtml::position& pos) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  auto* f = reinterpret_cast<Font*>(hFont);
  if (!cr || !f || !text) return;
  cairo_save(cr);
  Clip(cr);
  SetColor(cr, color);
  PangoLayout* l = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(l, f->desc);
  pango_layout_set_text(l, text, -1);
  // The layout's own baseline can differ from the font's ascent when a substitute font supplies
  // glyphs. With ascent 15 and baseline 18 the layout starts 3 pixels higher, and the text still
  // sits on pos.y + 15.
  int baseline = pango_layout_get_baseline(l) / PANGO_SCALE;
  int width = 0, height = 0;
  pango_layout_get_pixel_size(l, &width, &height);
  double top = pos.y + f->ascent - baseline;
  cairo_move_to(cr, pos.x, top);
  pango_cairo_show_layout(cr, l);
  g_object_unref(l);
  double base = pos.y + f->ascent;
  cairo_set_line_width(cr, f->underlineThickness);
  auto line = [&](double y) {
    // Cairo strokes are centred on their coordinates. The added half pixel makes a line of width 1
    // at y = 20 fill row 20 exactly instead of blurring over two rows.
    cairo_move_to(cr, pos.x, std::floor(y) + 0.5);
    cairo_line_to(cr, pos.x + width, std::floor(y) + 0.5);
    cairo_stroke(cr);
  };
  if (f->decoration & litehtml::font_decoration_underline) line(base + f->underlinePos);
  // Without a usable position from the font, the strike line runs through the middle of the
  // lower-case letters.
  if (f->decoration & litehtml::font_decoration_linethrough) line(base - (f->strikePos > 0 ? f->strikePos : f->xHeight / 2));
  if (f->decoration & litehtml::font_decoration_overline) line(pos.y);
  cairo_restore(cr);
}

void Container::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  cairo_save(cr);
  Clip(cr);
  if (!marker.image.empty()) {
    // A marker image is drawn in its natural size. If it cannot be loaded, control goes on to the
    // marker type below.
    if (Image* img = FindImage(marker.image.c_str(), marker.baseurl)) {
      cairo_set_source_surface(cr, img->surface, marker.pos.x, marker.pos.y);
      cairo_paint(cr);
      cairo_restore(cr);
      return;
    }
  }
  SetColor(cr, marker.color);
  const litehtml::position& p = marker.pos;
  // The radius is half the shorter side, but at least 1 pixel so that a marker in tiny text does
  // not vanish.
  double cx = p.x + p.width / 2.0, cy = p.y + p.height / 2.0, r = std::max(1.0, std::min(p.width, p.height) / 2.0);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none: break;
    case litehtml::list_style_type_circle:
      cairo_set_line_width(cr, 1);
      // The radius is reduced by half the line width, so the outer edge of the ring ends at r like
      // the filled disc.
      cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
    case litehtml::list_style_type_square:
      cairo_rectangle(cr, p.x, p.y, p.width, p.height);
      cairo_fill(cr);
      break;
    case litehtml::list_style_type_disc:
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    // Any list style not named above is numbered in decimal, the alphabetic and roman ones
    // included.
    default: {
      // Numbered lists: the number and a dot, right-aligned before the item.
      std::string text = std::to_string(marker.index) + ".";
      if (marker.font) {
        int w = text_width(text.c_str(), marker.font);
        litehtml::position at = p;
        at.x = p.x + p.width - w;
        // Puts the baseline on the bottom of the marker box, since draw_text adds the ascent
        // again. With p.y = 100, height 20 and ascent 15, at.y is 105 and the baseline 120.
        at.y = p.y - (reinterpret_cast<Font*>(marker.font)->ascent - p.height);
        // draw_text does its own save and clip, so this state is closed first. The return then
        // skips the restore at the end, because a second one without a matching save puts the
        // context into an error state.
        cairo_restore(cr);
        draw_text(hdc, text.c_str(), marker.font, marker.color, at);
        return;
      }
    }
  }
  cairo_restore(cr);
}

void Container::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  cairo_save(cr);
  Clip(cr);
  // Two clips are combined: the border box with its rounded corners, then clip_box. Colour and
  // image below can simply paint everything and are cut to shape.
  RoundedRect(cr, bg.border_box, bg.border_radius);
  cairo_clip(cr);
  cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
  cairo_clip(cr);
  if (bg.color.alpha) {
    SetColor(cr, bg.color);
    cairo_paint(cr);
  }
  if (!bg.image.empty()) {
    Image* img = FindImage(bg.image.c_str(), bg.baseurl.c_str());
    // The size checks also protect the matrix: a zero image size would divide by zero, and a zero
    // target size could not be inverted.
    if (img && img->width > 0 && img->height > 0 && bg.image_size.width > 0 && bg.image_size.height > 0) {
      cairo_pattern_t* pat = cairo_pattern_create_for_surface(img->surface);
      cairo_matrix_t m;
      // The matrix is first built the natural way, from image to page, and then inverted because
      // cairo wants pattern matrices from page to image. An image 100 pixels wide shown 50 wide at
      // x = 10 maps page x 10 to image x 0 and page x 60 to image x 100.
      cairo_matrix_init_translate(&m, bg.position_x, bg.position_y);
      cairo_matrix_scale(&m, static_cast<double>(bg.image_size.width) / img->width,
                         static_cast<double>(bg.image_size.height) / img->height);
      cairo_matrix_invert(&m);
      cairo_pattern_set_matrix(pat, &m);
      cairo_pattern_set_extend(pat, bg.repeat == litehtml::background_repeat_no_repeat ? CAIRO_EXTEND_NONE
                                                                                        : CAIRO_EXTEND_REPEAT);
      // CAIRO_EXTEND_REPEAT tiles in both directions. For a single direction an extra clip keeps
      // one row, or one column, of tiles.
      if (bg.repeat == litehtml::background_repeat_repeat_x) {
        cairo_rectangle(cr, bg.clip_box.x, bg.position_y, bg.clip_box.width, bg.image_size.height);
        cairo_clip(cr);
      } else if (bg.repeat == litehtml::background_repeat_repeat_y) {
        cairo_rectangle(cr, bg.position_x, bg.clip_box.y, bg.image_size.width, bg.clip_box.height);
        cairo_clip(cr);
      }
      cairo_set_source(cr, pat);
      cairo_paint(cr);
      // The context holds its own reference to the pattern until the restore, so this one can be
      // dropped here.
      cairo_pattern_destroy(pat);
    }
  }
  cairo_restore(cr);
}

// Draws each side as a filled four-cornered shape whose slanted ends meet the neighbouring sides
// along the corner diagonals. Line styles such as dotted or dashed come out solid.
void Container::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  if (!cr) return;
  cairo_save(cr);
  Clip(cr);
  auto visible = [](const litehtml::border& e) {
    return e.width > 0 && e.style != litehtml::border_style_none && e.style != litehtml::border_style_hidden;
  };
  double x0 = p.x, y0 = p.y, x1 = p.x + p.width, y1 = p.y + p.height;
  // Takes the four corners in drawing order. A box of 100 by 50 at the origin with borders of 2
  // has the top side (0,0), (100,0), (98,2), (2,2), and the left side shares its edge from (0,0)
  // to (2,2).
  auto side = [&](const litehtml::border& e, double ax, double ay, double bx, double by, double cx, double cy,
                  double dx, double dy) {
    if (!visible(e)) return;
    litehtml::web_color c = e.color;
    if (e.style == litehtml::border_style_inset || e.style == litehtml::border_style_groove) {
      // The top and left edges are darker.
      if (ay == y0 && by == y0) c = litehtml::web_color(c.red / 2, c.green / 2, c.blue / 2, c.alpha);
      if (ax == x0 && dx == x0) c = litehtml::web_color(c.red / 2, c.green / 2, c.blue / 2, c.alpha);
    }
    SetColor(cr, c);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, dx, dy);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  // A hidden side counts as width 0, so its neighbours run square to the end and leave no slanted
  // gap.
  double l = visible(b.left) ? b.left.width : 0, t = visible(b.top) ? b.top.width : 0;
  double r = visible(b.right) ? b.right.width : 0, bo = visible(b.bottom) ? b.bottom.width : 0;
  side(b.top, x0, y0, x1, y0, x1 - r, y0 + t, x0 + l, y0 + t);
  side(b.bottom, x0, y1, x1, y1, x1 - r, y1 - bo, x0 + l, y1 - bo);
  side(b.left, x0, y0, x0 + l, y0 + t, x0 + l, y1 - bo, x0, y1);
  side(b.right, x1, y0, x1 - r, y0 + t, x1 - r, y1 - bo, x1, y1);
  cairo_restore(cr);
}

void Container::set_caption(const litehtml::tchar_t* caption) { view_->SetTitle(caption ? caption : ""); }

void Container::set_base_url(const litehtml::tchar_t* base) {
  // An empty base is ignored, and the page's own folder stays in force.
  if (!base || !*base) return;
  std::string resolved = view_->Resolve(base);
  // A base names a folder: keep what comes before the last slash.
  size_t slash = resolved.rfind('/');
  view_->SetBase(slash == std::string::npos ? resolved : resolved.substr(0, slash + 1));
}

// Loads a linked style sheet during parsing. rel has to be exactly "stylesheet" in any case, so
// "alternate stylesheet" is passed over. A web address has an empty local path and the sheet is
// skipped.
void Container::link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) {
  const char* rel = el->get_attr("rel");
  const char* href = el->get_attr("href");
  if (!rel || !href || Lower(rel) != "stylesheet") return;
  std::string path = view_->LocalPath(view_->Resolve(href));
  std::string css;
  if (path.empty() || !ReadFile(path, &css, kMaxPage)) return;
  css = DecodePage(css);
  const char* media = el->get_attr("media");
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(0, slash + 1);
  // The sheet's own folder goes along as its base, so that url() references inside it resolve
  // against the sheet and not against the page.
  doc->add_stylesheet(css.c_str(), base.c_str(), media);
}

void Container::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
  if (url) view_->Clicked(url);
}

// The master style sheet gives links "cursor: pointer"; any other cursor, or none, shows the
// arrow.
void Container::set_cursor(const litehtml::tchar_t* cursor) { view_->SetPointer(cursor && !strcmp(cursor, "pointer")); }

void Container::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (text.empty()) return;
  gchar* out = nullptr;
  if (tt == litehtml::text_transform_uppercase) out = g_utf8_strup(text.c_str(), -1);
  else if (tt == litehtml::text_transform_lowercase) out = g_utf8_strdown(text.c_str(), -1);
  else if (tt == litehtml::text_transform_capitalize) {
    // Steps over one whole UTF-8 character, so a multibyte first letter is not split. The rest of
    // the text keeps its case.
    const char* next = g_utf8_next_char(text.c_str());
    gchar* first = g_utf8_strup(text.c_str(), next - text.c_str());
    text = std::string(first) + std::string(next);
    g_free(first);
    return;
  }
  if (out) {
    text = out;
    g_free(out);
  }
}

// Replaces text with the sheet and baseurl with the sheet's folder, so that imports nested in it
// resolve from there. If the sheet is not local or cannot be read, both stay as they were passed
// in.
void Container::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  std::string path = view_->LocalPath(view_->Resolve(url, baseurl));
  std::string css;
  if (!path.empty() && ReadFile(path, &css, kMaxPage)) {
    text = DecodePage(css);
    size_t slash = path.rfind('/');
    baseurl = slash == std::string::npos ? path : path.substr(0, slash + 1);
  }
}

void Container::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                         bool valid_y) {
  litehtml::position c = pos;
  // An axis that is not to be clipped gets the range -1,000,000 to 1,000,000, so that the
  // intersection in Clip leaves it practically unrestricted.
  if (!valid_x) {
    c.x = -1000000;
    c.width = 2000000;
  }
  if (!valid_y) {
    c.y = -1000000;
    c.height = 2000000;
  }
  clips_.push_back(c);
}

void Container::get_client_rect(litehtml::position& client) const {
  client.x = 0;
  client.y = 0;
  client.width = view_->clientWidth();
  client.height = view_->clientHeight();
}

// The values that media queries are tested against. The resolution of 96 matches pt_to_px, and the
// colour depth is in bits per component.
void Container::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = view_->clientWidth();
  media.height = view_->clientHeight();
  media.device_width = GetSystemMetrics(SM_CXSCREEN);
  media.device_height = GetSystemMetrics(SM_CYSCREEN);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

// Finds or loads an image. The pointer belongs to the view's cache and is valid until the next
// Load clears it. A reference without a local path is stored as null under its source text,
// without any attempt to fetch it.
Image* Container::FindImage(const char* src, const char* baseurl) {
  if (!src || !*src) return nullptr;
  std::string path = view_->LocalPath(view_->Resolve(src, baseurl ? baseurl : ""));
  auto& cache = view_->images();
  auto it = cache.find(path.empty() ? std::string(src) : path);
  if (it != cache.end()) return it->second.get();
  std::unique_ptr<Image> img = path.empty() ? nullptr : LoadImageFile(path);
  Image* raw = img.get();
  cache[path.empty() ? std::string(src) : path] = std::move(img);  // a failed load is remembered too
  return raw;
}

// ---- Addresses ----------------------------------------------------------------------------------

// Absolute references keep their scheme; local ones become absolute Linux paths.
std::string View::Resolve(const std::string& ref, const std::string& baseOverride) const {
  if (ref.empty()) return ref;
  if (!SchemeOf(ref).empty()) return ref;
  // A bare fragment stays as it is; FollowLink recognises a jump within the page by its leading
  // '#'.
  if (ref[0] == '#') return ref;
  std::string base = baseOverride.empty() ? base_ : baseOverride;
  if (!SchemeOf(base).empty() && SchemeOf(base) != "file") {
    // A web base: join the texts; the view will not fetch them anyway.
    if (ref[0] == '/') {
      size_t host = base.find("://");
      size_t end = host == std::string::npos ? std::string::npos : base.find('/', host + 3);
      return base.substr(0, end) + ref;
    }
    return base + ref;
  }
  std::string dir = base;
  if (SchemeOf(dir) == "file") dir = LocalPath(dir);
  std::string r = ref;
  // The fragment is set aside before the path is resolved, since '#' would otherwise be taken as
  // part of the file name, and is put back at the end.
  size_t hash = r.find('#');
  std::string fragment = hash == std::string::npos ? "" : r.substr(hash);
  if (hash != std::string::npos) r = r.substr(0, hash);
  if (r.empty()) return url_ + fragment;
  std::string path;
  if (r[0] == '/' || r[0] == '\\' || (r.size() > 1 && r[1] == ':')) path = ResolvePath(Utf8ToAcp(r).c_str());
  else if (!dir.empty()) path = ResolvePath(Utf8ToAcp(dir + (dir.back() == '/' ? "" : "/") + PercentDecode(r)).c_str());
  else path = ResolvePath(Utf8ToAcp(PercentDecode(r)).c_str());
  // What is still relative is taken from the current directory; if that cannot be read, the path
  // remains relative.
  if (!path.empty() && path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  return path + fragment;
}

// The Linux path of a local address ("" for web addresses).
std::string View::LocalPath(const std::string& url) const {
  std::string scheme = SchemeOf(url);
  if (scheme.empty()) {
    size_t hash = url.find('#');
    return hash == std::string::npos ? url : url.substr(0, hash);
  }
  if (scheme != "file") return "";
  std::string rest = url.substr(5);
  if (rest.compare(0, 2, "//") == 0) rest = rest.substr(2);
  if (rest.compare(0, 9, "localhost") == 0) rest = rest.substr(9);
  size_t hash = rest.find('#');
  if (hash != std::string::npos) rest = rest.substr(0, hash);
  // Decoding comes after the fragment is cut, so that an encoded "%23" stays part of the file
  // name.
  rest = PercentDecode(rest);
  if (rest.size() > 2 && rest[0] == '/' && rest[2] == ':') rest = rest.substr(1);
  return ResolvePath(Utf8ToAcp(rest).c_str());
}

// Sends WM_NOTIFY to the parent, or to the owner if there is no parent, and returns its answer;
// without either the answer is 0, which callers take as consent. The strings are valid during the
// call alone. The parent may destroy this window before SendMessage returns, so a caller has to
// test StillAlive before it touches a member again.
LRESULT View::Notify(UINT code, const std::string& acpUrl, const std::string& acpTitle) {
  HWND parent = GetParent(hwnd_);
  if (!parent) parent = GetWindow(hwnd_, GW_OWNER);
  if (!parent) return 0;
  NMHTMLVIEW nm{};
  nm.hdr.hwndFrom = hwnd_;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
  nm.hdr.code = code;
  nm.pszUrl = acpUrl.c_str();
  nm.pszTitle = acpTitle.c_str();
  return SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void View::Load(const std::string& utf8, const std::string& url, const std::string& basePath) {
  // The old document goes before the images and text that belong to it.
  doc_.reset();
  images_.clear();
  html_ = utf8;
  url_ = url;
  // Has to be set before the document is created: style sheets and images are resolved against it
  // during parsing, and a base element in the page may replace it.
  base_ = basePath;
  pendingTitle_.clear();
  scroll_ = 0;
  // Parsing calls back into container_, which fills pendingTitle_ and images_ before this returns.
  doc_ = litehtml::document::createFromUTF8(html_.c_str(), &container_, &Context());
  Layout();
  std::string title = Utf8ToAcp(pendingTitle_);
  // The parent hears of a title when it differs from the previous page's, which includes a change
  // to no title at all.
  if (title != title_) {
    title_ = title;
    Notify(HVN_TITLECHANGE, url_, title_);
  }
  Notify(HVN_NAVIGATECOMPLETE, url_);
}

// Opens a local address and returns whether a page was loaded. With ask set, the parent can refuse
// by answering HVN_BEFORENAVIGATE with a nonzero value. On any failure the current page stays as
// it is.
bool View::Navigate(const std::string& acpUrl, bool ask) {
  std::string utf8 = AcpToUtf8(acpUrl);
  std::string resolved = Resolve(utf8);
  std::string path = LocalPath(resolved);
  std::string shown = path.empty() ? resolved : "file://" + path;
  std::string fragment;
  size_t hash = resolved.find('#');
  if (hash != std::string::npos && SchemeOf(resolved).empty()) fragment = resolved.substr(hash + 1);
  // Kept in a local because hwnd_ cannot be read once the view has been deleted during the
  // notification.
  HWND self = hwnd_;
  if (ask && Notify(HVN_BEFORENAVIGATE, Utf8ToAcp(shown))) return false;
  if (!StillAlive(self)) return false;  // the parent closed the view meanwhile
  if (path.empty()) return false;  // web addresses are never fetched here
  std::string bytes;
  if (!ReadFile(path, &bytes, kMaxPage)) return false;
  size_t slash = path.rfind('/');
  Load(DecodePage(bytes), Utf8ToAcp("file://" + path), slash == std::string::npos ? "" : path.substr(0, slash + 1));
  if (!fragment.empty() && doc_) {
    // The target is an element with that id, or failing that an anchor with that name.
    litehtml::element::ptr target = doc_->root()->select_one("#" + fragment);
    if (!target) target = doc_->root()->select_one("a[name=\"" + fragment + "\"]");
    if (target) ScrollTo(target->get_placement().y);
  }
  return true;
}

// Lays the page out for the current client width and then updates what depends on the new height.
// It runs after each load and on WM_SIZE.
void View::Layout() {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  width_ = rc.right - rc.left;
  height_ = rc.bottom - rc.top;
  if (doc_) doc_->render(std::max(width_, 1));
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void View::UpdateScrollBar() {
  int max = std::max(0, docHeight() - height_);
  // A wider window or a shorter page can leave the old position beyond the end, so it is pulled
  // back.
  scroll_ = std::clamp(scroll_, 0, max);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_DISABLENOSCROLL greys the bar instead of hiding it when the page fits, so the client width
  // does not change with the length of the page.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // The range is inclusive. A page of 1000 in a window of 300 gives nMax 999 and nPage 300, so the
  // thumb ends at 999 - 300 + 1 = 700, the same limit as max.
  si.nMax = std::max(docHeight() - 1, 0);
  si.nPage = static_cast<UINT>(std::max(height_, 0));
  si.nPos = scroll_;
  SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

// Any value may be passed, since it is limited here; the callers rely on that for the page end and
// for steps beyond either edge. An unchanged position causes no repaint.
void View::ScrollTo(int y) {
  int max = std::max(0, docHeight() - height_);
  y = std::clamp(y, 0, max);
  if (y == scroll_) return;
  scroll_ = y;
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// Draws the whole client area into a bitmap and copies it over in one step. Together with
// WM_ERASEBKGND, which erases nothing, this avoids flicker.
void View::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  int w = std::max(width_, 1), h = std::max(height_, 1);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = -h;  // top-down, as cairo lays rows out
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    // Cairo writes straight into the bitmap's memory. The formats agree: 32 bits per pixel with
    // blue in the lowest byte, and rows of w * 4 bytes without padding.
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_RGB24,
                                                             w, h, w * 4);
    cairo_t* cr = cairo_create(s);
    // The bitmap starts out white, for the time when there is no document and for places the page
    // leaves unpainted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (doc_) {
      litehtml::position clip(0, 0, w, h);
      // The document is shifted up by the scroll position, while the clip is given in window
      // coordinates.
      doc_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -scroll_, &clip);
    }
    cairo_destroy(cr);
    // Cairo has to finish its writes before GDI reads the pixels, and the surface has to go before
    // the bitmap whose memory it borrows.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  if (dib) DeleteObject(dib);
  EndPaint(hwnd_, &ps);
}

void View::MouseMove(int x, int y) {
  // TrackMouseEvent reports a single departure, so it is armed again at the first move after each
  // WM_MOUSELEAVE.
  if (!tracking_) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
    tracking_ = TrackMouseEvent(&t) != FALSE;
  }
  if (!doc_) return;
  litehtml::position::vector boxes;
  // litehtml gets the point twice, in document coordinates and in window coordinates. A true
  // result means hover styles changed; the window is then repainted whole and the boxes are not
  // used.
  if (doc_->on_mouse_over(x, y + scroll_, x, y, boxes)) InvalidateRect(hwnd_, nullptr, FALSE);
}

void View::MouseLeave() {
  tracking_ = false;
  pointer_ = false;
  if (!doc_) return;
  litehtml::position::vector boxes;
  if (doc_->on_mouse_leave(boxes)) InvalidateRect(hwnd_, nullptr, FALSE);
}

void View::ButtonDown(int x, int y) {
  if (!doc_) return;
  litehtml::position::vector boxes;
  if (doc_->on_lbutton_down(x, y + scroll_, x, y, boxes)) InvalidateRect(hwnd_, nullptr, FALSE);
}

void View::ButtonUp(int x, int y) {
  if (!doc_) return;
  // Clears any address left from earlier, so that what is found below comes from this release of
  // the button.
  pendingLink_.clear();
  litehtml::position::vector boxes;
  if (doc_->on_lbutton_up(x, y + scroll_, x, y, boxes)) InvalidateRect(hwnd_, nullptr, FALSE);
  // Followed only now: the document must not go away inside its own mouse handling.
  if (!pendingLink_.empty()) {
    std::string link;
    // The address moves into a local, because following it may replace the document or end the
    // view together with pendingLink_.
    link.swap(pendingLink_);
    FollowLink(link);
  }
}

std::string View::LinkAt(int x, int y) {
  if (!doc_) return "";
  litehtml::element::ptr el = doc_->root()->get_element_by_point(x, y + scroll_, x, y);
  // The hit is often an element inside the link, such as bold text, so the search climbs to the
  // nearest anchor that has an href.
  for (; el; el = el->parent()) {
    const char* tag = el->get_tagName();
    if (tag && !strcmp(tag, "a")) {
      const char* href = el->get_attr("href");
      if (href) return Resolve(href);
    }
  }
  return "";
}

// Reports the click first; a nonzero answer means the parent has dealt with it. Otherwise a bare
// fragment scrolls within the page, and a local page is opened through Navigate, which asks the
// parent once more with HVN_BEFORENAVIGATE.
void View::FollowLink(const std::string& href) {
  std::string resolved = Resolve(href);
  std::string path = LocalPath(resolved);
  std::string shown = path.empty() ? resolved : "file://" + path + (resolved.find('#') != std::string::npos ? resolved.substr(resolved.find('#')) : "");
  HWND self = hwnd_;
  if (Notify(HVN_LINKCLICK, Utf8ToAcp(shown))) return;
  if (!StillAlive(self)) return;
  if (!resolved.empty() && resolved[0] == '#') {
    std::string fragment = resolved.substr(1);
    if (doc_ && !fragment.empty()) {
      litehtml::element::ptr target = doc_->root()->select_one("#" + fragment);
      if (!target) target = doc_->root()->select_one("a[name=\"" + fragment + "\"]");
      if (target) ScrollTo(target->get_placement().y);
    }
    return;
  }
  if (path.empty()) return;  // app:, web addresses and the like are the parent's business
  Navigate(Utf8ToAcp(resolved), true);
}


// Window procedure of the class. Creation and destruction are handled in the first switch, because
// the later cases use the view without testing it.
LRESULT CALLBACK HtmlViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  View* v = ViewOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new View(hwnd)));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      // The slot is emptied before the delete, so a message that arrives during destruction finds
      // no view and takes the default route.
      SetWindowLongPtr(hwnd, 0, 0);
      delete v;
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Some messages arrive before WM_NCCREATE, when there is no view yet.
  if (!v) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SIZE: v->Layout(); return 0;
    // Claims the background as erased; Paint covers the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: v->Paint(); return 0;
    case WM_VSCROLL: {
      // A page step is the window height less one line, so a window of 300 moves by 280 and the
      // last line stays in view. It does not fall below one line.
      int y = v->scroll(), page = std::max(v->clientHeight() - kLine, kLine);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: y -= kLine; break;
        case SB_LINEDOWN: y += kLine; break;
        case SB_PAGEUP: y -= page; break;
        case SB_PAGEDOWN: y += page; break;
        case SB_TOP: y = 0; break;
        case SB_BOTTOM: y = v->docHeight(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // The position in wParam has 16 bits, too few for long pages, so the full 32-bit track
          // position is asked for.
          SCROLLINFO si{sizeof si, SIF_TRACKPOS};
          GetScrollInfo(hwnd, SB_VERT, &si);
          y = si.nTrackPos;
          break;
        }
      }
      v->ScrollTo(y);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int delta = static_cast<SHORT>(HIWORD(wParam));
      // One notch is 120, giving 120 * 3 * 20 / 120 = 60 pixels. Turning the wheel away from the
      // user is positive and moves towards the top. Multiplying first keeps the finer steps of
      // smooth wheels: 30 gives 15 pixels.
      v->ScrollTo(v->scroll() - delta * 3 * kLine / WHEEL_DELTA);
      return 0;
    }
    case WM_KEYDOWN: {
      int page = std::max(v->clientHeight() - kLine, kLine);
      switch (wParam) {
        case VK_UP: v->ScrollTo(v->scroll() - kLine); return 0;
        case VK_DOWN: v->ScrollTo(v->scroll() + kLine); return 0;
        case VK_PRIOR: v->ScrollTo(v->scroll() - page); return 0;
        case VK_NEXT: case VK_SPACE: v->ScrollTo(v->scroll() + page); return 0;
        case VK_HOME: v->ScrollTo(0); return 0;
        case VK_END: v->ScrollTo(v->docHeight()); return 0;
      }
      break;
    }
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_MOUSEMOVE: v->MouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSELEAVE: v->MouseLeave(); return 0;
    case WM_LBUTTONDOWN:
      // A click takes the focus, so that the scroll keys work afterwards.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      v->ButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP: v->ButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        // The shape follows the flag that litehtml set through set_cursor during mouse handling.
        // TRUE stops further processing, which would set the class cursor again.
        SetCursor(LoadCursor(nullptr, v->pointer() ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case HVM_LOADHTML:
    case HVM_LOADHTMLUTF8: {
      // lParam is the page text and wParam its address; either may be null. The address is used
      // for reporting and for relative references, and nothing is read from it.
      const char* text = reinterpret_cast<const char*>(lParam);
      std::string html = text ? text : "";
      if (msg == HVM_LOADHTML) html = AcpToUtf8(html);
      std::string url = wParam ? reinterpret_cast<const char*>(wParam) : "";
      std::string utf8Url = AcpToUtf8(url);
      std::string base;
      std::string path = v->LocalPath(v->Resolve(utf8Url));
      if (!url.empty() && !path.empty()) {
        struct stat st;
        // The address may name a folder or a file in it: for the folder "/docs" and for
        // "/docs/a.htm" the base is "/docs/" in both cases.
        bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        size_t slash = path.rfind('/');
        base = folder ? path + "/" : slash == std::string::npos ? "" : path.substr(0, slash + 1);
      } else if (!url.empty()) {
        size_t slash = utf8Url.rfind('/');
        base = slash == std::string::npos ? utf8Url : utf8Url.substr(0, slash + 1);
      }
      v->Load(html, url, base);
      return TRUE;
    }
    case HVM_NAVIGATE: {
      const char* url = reinterpret_cast<const char*>(lParam);
      return url && v->Navigate(url, true) ? TRUE : FALSE;
    }
    case HVM_GETURL:
    case HVM_GETTITLE: {
      const std::string& s = msg == HVM_GETURL ? v->url() : v->title();
      char* buf = reinterpret_cast<char*>(lParam);
      if (buf && wParam > 0) {
        // wParam is the buffer size including the terminator. With size 5 the text "abcdefgh" is
        // cut to "abcd", and the result is still the full length of 8, so a caller can ask for the
        // length first with a null buffer.
        size_t n = std::min(s.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buf, s.data(), n);
        buf[n] = 0;
      }
      return static_cast<LRESULT>(s.size());
    }
    // Answers with the position actually reached, which may differ from the one requested.
    case HVM_SCROLLTO: v->ScrollTo(static_cast<int>(wParam)); return v->scroll();
    case HVM_GETSCROLLPOS: return v->scroll();
    case HVM_GETDOCSIZE: {
      if (lParam) *reinterpret_cast<SIZE*>(lParam) = SIZE{v->docWidth(), v->docHeight()};
      // Each half of the result holds 16 bits and is capped at 65535; the SIZE passed in lParam
      // receives the full values.
      return MAKELRESULT(std::min(v->docWidth(), 0xFFFF), std::min(v->docHeight(), 0xFFFF));
    }
    case HVM_REFRESH: {
      std::string url = v->url();
      // Reads the file again without asking the parent. A page whose address is not a file: URL
      // has no source to read from, so the answer is FALSE.
      if (SchemeOf(url) == "file") return v->Navigate(url, false);
      return FALSE;
    }
    case HVM_LINKATPOINT: {
      std::string link = v->LinkAt(GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam));
      std::string acp = Utf8ToAcp(link);
      char* buf = reinterpret_cast<char*>(lParam);
      if (buf) {
        // No size is passed with this message, so the caller's buffer has to hold MAX_PATH * 2
        // bytes: 519 characters and the terminator. The result is the full length even when the
        // text was cut.
        size_t n = std::min(acp.size(), static_cast<size_t>(MAX_PATH * 2 - 1));
        std::memcpy(buf, acp.data(), n);
        buf[n] = 0;
      }
      return static_cast<LRESULT>(acp.size());
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::ole::html

// Registers the window class on the first call and returns the same atom afterwards.
ATOM platform::RegisterHtmlViewClass() {
  static ATOM atom = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    // CS_GLOBALCLASS makes the class available to every module in the process, not just to the one
    // that registered it.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = platform::ole::html::HtmlViewProc;
    // Reserves the slot at offset 0 where the window procedure keeps its View pointer.
    wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = HTMLVIEW_CLASS;
    return RegisterClassEx(&wc);
  }();
  return atom;
}

namespace {
// Registers the class during static initialisation, so that a window or dialog template can name
// it without calling the function first.
const ATOM gHtmlViewClass = platform::RegisterHtmlViewClass();
}  // namespace
