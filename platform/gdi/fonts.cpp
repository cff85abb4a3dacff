// Fonts: the substitution table of the layer's settings (platform/fonts.ini), the font
// map, faces made from LOGFONTs with their metrics, and font enumeration.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include "fonts.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"

namespace platform::gdi {

namespace {

// Folds ASCII letters only, independent of the locale, so multi-byte UTF-8 sequences pass through
// unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// '\r' is stripped too, because getline leaves it at the end of lines in files with CR LF endings.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// Filled once by Subs. When a face is listed twice in the settings, table keeps the last entry
// while ordered keeps both.
struct Substitutes {
  std::map<std::string, std::string> table;  // lower-case UTF-8 face -> family
  std::vector<std::pair<std::string, std::string>> ordered;  // as written, for enumeration
  std::string fallback = "AR PL UMing CN";
  std::set<std::string> installed;  // lower-case families
  std::vector<std::string> families;
  std::string source;  // the file read, or empty
};

std::string LibraryDir() {
  Dl_info info{};
  // dladdr finds the module that contains InitGdi, so the settings are looked up beside that
  // module and not only relative to the working directory.
  if (dladdr(reinterpret_cast<void*>(&platform::InitGdi), &info) && info.dli_fname) {
    std::string p = info.dli_fname;
    size_t slash = p.rfind('/');
    if (slash != std::string::npos) return p.substr(0, slash);
  }
  return ".";
}

// The initialiser runs on the first call and its result is never freed, so the returned reference
// stays valid for the life of the process.
Substitutes& Subs() {
  static Substitutes* s = [] {
    auto* out = new Substitutes;
    // The first file that opens is the only one read; the two are not merged. With neither
    // present, the table stays empty and the built-in fallback applies.
    for (const std::string& path : {LibraryDir() + "/platform/fonts.ini", std::string("platform/fonts.ini")}) {
      std::ifstream in(path);
      if (!in) continue;
      out->source = path;
      std::string line, section;
      while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
          section = Lower(line);
          continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = Trim(line.substr(0, eq)), v = Trim(line.substr(eq + 1));
        // Lines with an empty or overlong key or value are skipped without an error, and reading
        // goes on with the next line.
        if (k.empty() || v.empty() || k.size() > 64 || v.size() > 128) continue;
        if (section == "[substitutes]") {
          out->table[Lower(k)] = v;
          out->ordered.emplace_back(k, v);
        } else if (section == "[default]" && Lower(k) == "face") {
          out->fallback = v;
        }
      }
      break;
    }
    PangoFontFamily** fams = nullptr;
    int n = 0;
    pango_font_map_list_families(FontMap(), &fams, &n);
    for (int i = 0; i < n; ++i) {
      std::string name = pango_font_family_get_name(fams[i]);
      out->installed.insert(Lower(name));
      out->families.push_back(name);
    }
    // Only the array belongs to the caller. The families in it belong to the font map and must not
    // be released here.
    g_free(fams);
    std::sort(out->families.begin(), out->families.end());
    return out;
  }();
  return *s;
}

}  // namespace

// One map serves the whole process, so the text context, the family list and AddFontResource all
// work on the same set of fonts.
PangoFontMap* FontMap() {
  static PangoFontMap* map = pango_cairo_font_map_new();
  return map;
}

PangoContext* TextContext() {
  static PangoContext* ctx = [] {
    PangoContext* c = pango_font_map_create_context(FontMap());
    pango_cairo_context_set_resolution(c, 96);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    // Hinted metrics round glyph advances to whole pixels, which suits the integer widths used
    // throughout the layer.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(c, o);
    // The context keeps its own copy of the options, so they can be destroyed here.
    cairo_font_options_destroy(o);
    return c;
  }();
  return ctx;
}

// The order is substitution table, installed family, fallback. A table entry therefore wins even
// over an installed font of the same name, and a null or blank face gives the fallback.
std::string SubstituteFamily(const char* acpFace) {
  Substitutes& s = Subs();
  std::string face = AcpToUtf8(acpFace ? acpFace : "");
  std::string key = Lower(Trim(face));
  if (key.empty()) return s.fallback;
  auto it = s.table.find(key);
  if (it != s.table.end()) return it->second;
  if (s.installed.count(key)) return face;
  return s.fallback;
}

// The face owns one description and one reference to its layout, which is why it is shared through
// shared_ptr and not copied.
FontFace::~FontFace() {
  if (desc) pango_font_description_free(desc);
  if (layout) g_object_unref(layout);
}

std::shared_ptr<FontFace> MakeFace(const LOGFONTA& lf, int deviceHeight) {
  auto f = std::make_shared<FontFace>();
  f->lf = lf;
  f->family = SubstituteFamily(lf.lfFaceName);
  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, f->family.c_str());
  // A weight of 0 means "don't care" and becomes FW_NORMAL; other values are forced into 100 to
  // 1000 before the cast to PangoWeight.
  int w = lf.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
  pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(w));
  pango_font_description_set_style(f->desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  f->antialias = lf.lfQuality != NONANTIALIASED_QUALITY;
  // Logical heights: negative is the em height, positive the cell height.
  int h = deviceHeight;
  int em = h < 0 ? -h : h;
  if (em == 0) em = 12;
  em = std::min(em, 2000);
  // An absolute size is in device units, so the context's 96 dpi resolution does not scale it
  // again.
  pango_font_description_set_absolute_size(f->desc, em * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(TextContext(), f->desc, nullptr);
  int asc = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
  int desc = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
  if (h > 0 && asc + desc > 0) {
    // Cell height given: scale the em so ascent + descent matches it.
    double scale = static_cast<double>(h) / (asc + desc);
    // Suppose h is 20 and an em of 20 measures 18 + 5 = 23. The scale is 20/23, the em becomes 17,
    // and the metrics are read again at that size.
    em = std::max(1, static_cast<int>(std::lround(em * scale)));
    pango_font_description_set_absolute_size(f->desc, em * PANGO_SCALE);
    pango_font_metrics_unref(m);
    m = pango_context_get_metrics(TextContext(), f->desc, nullptr);
    asc = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
    desc = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
    // Rounding can still miss the requested height, so the descent takes up the difference and
    // ascent + descent equals h. If the ascent alone exceeds h, the descent is 0.
    if (asc + desc != h) desc = std::max(0, h - asc);
  }
  f->em = em;
  f->ascent = asc;
  f->descent = desc;
  f->height = asc + desc;
  f->aveWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m)));
  f->underlinePos = PANGO_PIXELS(pango_font_metrics_get_underline_position(m));
  f->underlineThickness = std::max(1, PANGO_PIXELS(pango_font_metrics_get_underline_thickness(m)));
  f->strikePos = PANGO_PIXELS(pango_font_metrics_get_strikethrough_position(m));
  pango_font_metrics_unref(m);
  // The layout has to exist before the MeasureUtf8 calls below, which measure through it.
  f->layout = pango_layout_new(TextContext());
  pango_layout_set_font_description(f->layout, f->desc);
  pango_layout_set_single_paragraph_mode(f->layout, TRUE);
  // Average width as Windows reports it: of the lower-case letters for Latin faces.
  f->aveWidth = std::max(1, (MeasureUtf8(*f, "x", 0) + f->aveWidth) / 2);
  f->maxWidth = std::max({MeasureUtf8(*f, "W", 0), MeasureUtf8(*f, "\xE4\xB8\xAD", 0), f->aveWidth});
  return f;
}

// The cache stores widths without charExtra, so one entry serves every spacing. Three characters
// measuring 30 with charExtra 2 return 36. The spacing counts characters, not bytes.
int MeasureUtf8(FontFace& f, std::string_view utf8, int charExtra) {
  if (utf8.empty()) return 0;
  const int chars = charExtra ? static_cast<int>(g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()))) : 0;
  const int extra = charExtra * chars;
  const std::string text(utf8);
  // A cache hit returns without touching the layout, so callers must not expect the layout to hold
  // the text just measured.
  if (auto it = f.widths.find(text); it != f.widths.end()) return it->second + extra;
  pango_layout_set_attributes(f.layout, nullptr);
  pango_layout_set_text(f.layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(f.layout, nullptr, &logical);
  // Labels repeat from draw to draw; the count stays bounded for faces that measure much.
  if (f.widths.size() >= 4096) f.widths.clear();
  f.widths.emplace(text, logical.width);
  return logical.width + extra;
}

// Each entry of starts is a byte index into utf8. The result has one more element than starts,
// except for empty text, which gives an empty list.
void CharOffsets(FontFace& f, std::string_view utf8, const std::vector<int>& starts, std::vector<int>* xs) {
  xs->clear();
  if (utf8.empty()) return;
  pango_layout_set_attributes(f.layout, nullptr);
  pango_layout_set_text(f.layout, utf8.data(), static_cast<int>(utf8.size()));
  for (int s : starts) {
    PangoRectangle r;
    pango_layout_index_to_pos(f.layout, s, &r);
    // Pango reports a negative width for right-to-left characters, so the smaller edge is the left
    // one: x 30 with width -10 gives 20.
    xs->push_back(PANGO_PIXELS(std::min(r.x, r.x + r.width)));
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(f.layout, nullptr, &logical);
  xs->push_back(logical.width);
}

std::vector<std::pair<std::string, std::string>> SubstituteEntries() { return Subs().ordered; }
std::vector<std::string> InstalledFamilies() { return Subs().families; }

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

int WINAPI EnumFontFamiliesEx(HDC dc, LPLOGFONTA lf, FONTENUMPROCA proc, LPARAM data, DWORD) {
  if (!proc) return 0;
  std::vector<std::string> names;  // code-page names
  {
    // The lock covers only the gathering of names. The loop below calls the caller's proc, which
    // therefore runs without this lock held here.
    Lock lock(Mutex());
    for (auto& e : SubstituteEntries()) names.push_back(Utf8ToAcp(e.first));
    for (auto& f : InstalledFamilies()) names.push_back(Utf8ToAcp(f));
  }
  std::set<std::string> seen;
  std::string want = lf ? Lower(lf->lfFaceName) : std::string();
  int result = 1;
  for (const std::string& n : names) {
    // Names that would not fit lfFaceName with its terminator are left out. Substituted faces come
    // first in names, so a family installed under the same name is reported once, ignoring case.
    if (n.empty() || n.size() >= LF_FACESIZE || !seen.insert(Lower(n)).second) continue;
    if (!want.empty() && Lower(n) != want) continue;
    ENUMLOGFONTEXA elf{};
    std::strncpy(elf.elfLogFont.lfFaceName, n.c_str(), LF_FACESIZE - 1);
    elf.elfLogFont.lfHeight = -12;
    elf.elfLogFont.lfWeight = FW_NORMAL;
    elf.elfLogFont.lfCharSet = lf && lf->lfCharSet != DEFAULT_CHARSET ? lf->lfCharSet : GB2312_CHARSET;
    elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
    elf.elfLogFont.lfQuality = DRAFT_QUALITY;
    elf.elfLogFont.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), n.c_str(), LF_FULLFACESIZE - 1);
    std::strcpy(reinterpret_cast<char*>(elf.elfStyle), "Regular");
    NEWTEXTMETRICEXA tm{};
    // A real font is created and selected so that the metrics handed to proc are those text drawn
    // in this face would have.
    HFONT f = CreateFontIndirect(&elf.elfLogFont);
    HDC mem = dc ? dc : CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, f);
    TEXTMETRICA t{};
    GetTextMetrics(mem, &t);
    // The old font goes back before the delete, because a font must not be deleted while a DC has
    // it selected.
    SelectObject(mem, old);
    if (!dc) DeleteDC(mem);
    DeleteObject(f);
    // NEWTEXTMETRIC starts with the same fields as TEXTMETRIC, so the block is copied whole and
    // the extra fields are set after it.
    std::memcpy(&tm.ntmTm, &t, sizeof(t));
    tm.ntmTm.ntmSizeEM = 2048;
    tm.ntmTm.ntmCellHeight = static_cast<UINT>(t.tmHeight);
    tm.ntmTm.ntmAvgWidth = static_cast<UINT>(t.tmAveCharWidth);
    result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&tm), TRUETYPE_FONTTYPE, data);
    // A zero from proc ends the enumeration and becomes the return value. If no name matches, the
    // result stays 1.
    if (!result) break;
  }
  return result;
}

int WINAPI EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // lf is zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays terminated even
  // when it is cut. A null family leaves it empty, which enumerates all names.
  if (family) std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
  return EnumFontFamiliesEx(dc, &lf, proc, data, 0);
}

int WINAPI EnumFonts(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data) {
  return EnumFontFamilies(dc, face, proc, data);
}

int WINAPI AddFontResource(LPCSTR file) {
  if (!file) return 0;
  std::string path = AcpToUtf8(file);
  FcConfig* cfg = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(FontMap()));
  if (!cfg) cfg = FcConfigGetCurrent();
  if (!FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(path.c_str()))) return 0;
  // The font map caches its lookups, so it has to be told of the change before it can find the
  // added file.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(FontMap()));
  return 1;
}

BOOL WINAPI RemoveFontResource(LPCSTR) { return TRUE; }
