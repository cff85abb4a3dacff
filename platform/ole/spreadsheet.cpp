// The spreadsheet automation object registered as "Excel.Application": application,
// workbooks, sheets, ranges with values, fonts, fills and sizes. Workbooks are written as
// .xlsx files with libxlsxwriter (SaveAs, Save, or a file in a temporary folder when the
// application is made visible, which is then opened with the desktop's opener through
// ShellExecute). Cell texts are always written as text, never as formulas. Workbooks.Open
// reads the values of an .xlsx file (texts, numbers, booleans, column widths; not its
// formats), so a workbook can be changed and saved back.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ole_internal.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"

namespace platform::ole::sheet {
namespace {

// These are the limits of the .xlsx sheet format: 1048576 rows, 16384 columns (the last one is
// XFD) and 32767 characters in a cell.
constexpr LONG kMaxRows = 1048576;
constexpr LONG kMaxCols = 16384;
constexpr size_t kMaxText = 32767;
// 4194304 cells, the most that one read into an array or one fill with a single value may touch.
// Four whole columns just fit, five do not.
constexpr size_t kMaxArrayCells = 4u << 20;

// Excel's constants.
constexpr LONG xlNone = -4142;
constexpr LONG xlLeft = -4131, xlCenter = -4108, xlRight = -4152, xlTop = -4160, xlBottom = -4107;
constexpr LONG xlGeneral = 1, xlFill = 5, xlJustify = -4130, xlCenterAcrossSelection = 7;
constexpr LONG xlContinuous = 1, xlUnderlineStyleSingle = 2, xlUnderlineStyleDouble = -4119;

// The standard 56-colour palette of ColorIndex (as 0xRRGGBB).
constexpr uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Automation colours carry red in the lowest byte, the model and libxlsxwriter carry it in the
// highest. 255 (0x0000FF) becomes 0xFF0000, red. The mask drops the top byte, so the no-fill
// marker 0xFFFFFFFF comes out as white, 0xFFFFFF.
uint32_t BgrToRgb(LONG bgr) {
  uint32_t v = static_cast<uint32_t>(bgr) & 0xFFFFFF;
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
// Swapping the outer bytes is its own inverse, so the same function serves both directions.
LONG RgbToBgr(uint32_t rgb) { return static_cast<LONG>(BgrToRgb(static_cast<LONG>(rgb))); }

// ---- Model ----------------------------------------------------------------------------------

struct Style {
  std::optional<bool> bold, italic, wrap;
  std::optional<uint8_t> underline;
  std::optional<double> size;
  std::optional<std::u16string> fontName, numberFormat;
  std::optional<uint32_t> fontColor, fill;  // 0xRRGGBB; fill 0xFFFFFFFF: no fill
  std::optional<LONG> halign, valign, border, borderWeight, orientation;
  std::optional<uint32_t> borderColor;

  // Lays s over this style: fields set in s replace those here, unset ones leave them alone. A new
  // field must be added here, in Empty and in Key; otherwise it is lost in merging, or two
  // different styles share one cached format.
  void Apply(const Style& s) {
    auto take = [](auto& mine, const auto& other) {
      if (other) mine = other;
    };
    take(bold, s.bold);
    take(italic, s.italic);
    take(wrap, s.wrap);
    take(underline, s.underline);
    take(size, s.size);
    take(fontName, s.fontName);
    take(numberFormat, s.numberFormat);
    take(fontColor, s.fontColor);
    take(fill, s.fill);
    take(halign, s.halign);
    take(valign, s.valign);
    take(border, s.border);
    take(borderWeight, s.borderWeight);
    take(borderColor, s.borderColor);
    take(orientation, s.orientation);
  }
  // True only when no field is set. A style with bold = false is not empty, although it looks like
  // the default.
  bool Empty() const {
    return !bold && !italic && !wrap && !underline && !size && !fontName && !numberFormat && !fontColor && !fill &&
           !halign && !valign && !border && !borderWeight && !borderColor && !orientation;
  }
};

// The kind says which members count: kNumber uses number and date, kBool keeps 0 or 1 in number,
// kText uses text. A kEmpty cell can still be stored in the map; PutCell does that where the
// position has a style.
struct Cell {
  enum Kind { kEmpty, kNumber, kText, kBool } kind = kEmpty;
  double number = 0;
  // Marks number as an automation date serial. It decides whether Value hands out VT_DATE and
  // whether the writer adds a date format when the cell has none.
  bool date = false;
  std::u16string text;
};

// A rectangle with both corners included, so A1 alone is {1, 1, 1, 1} and has one row and one
// column. Code that builds an Area keeps r1 <= r2 and c1 <= c2.
struct Area {
  LONG r1, c1, r2, c2;  // 1-based, inclusive
  bool Contains(LONG r, LONG c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
  LONG Rows() const { return r2 - r1 + 1; }
  LONG Cols() const { return c2 - c1 + 1; }
  // Computed as a double because a whole sheet has 1048576 * 16384 = 17179869184 cells, more than
  // a LONG holds.
  double Cells() const { return static_cast<double>(Rows()) * Cols(); }
};

struct Sheet {
  std::u16string name;
  // Sparse and keyed by row, then column, both 1-based. The order by row lets GetValue start at
  // the first row of its area and stop after the last one.
  std::map<std::pair<LONG, LONG>, Cell> cells;
  std::vector<std::pair<Area, Style>> styles;  // later rules win
  // Widths in characters and heights in points, keyed by the 1-based column or row. An index
  // without an entry has the default size.
  std::map<LONG, double> columnWidths;
  std::map<LONG, double> rowHeights;
  std::vector<Area> merges;

  // Builds the effective style by laying every rule that covers the cell over the ones before it,
  // in the order they were added. Bold on A1:C3 followed by a fill on B2 gives B2 both. The cost
  // grows with the number of rules, which setters only append to.
  Style StyleAt(LONG r, LONG c) const {
    Style s;
    for (const auto& [a, st] : styles)
      if (a.Contains(r, c)) s.Apply(st);
    return s;
  }
};

// Shared by the application's list and by every automation object made for the book, so a script
// can go on using an object after its book was closed.
struct Workbook {
  std::u16string name;
  std::string path;  // Linux path once saved
  std::vector<std::shared_ptr<Sheet>> sheets;
  // Index into sheets. It can lag behind changes of the list, so readers limit it to the last
  // sheet and first make sure that there is one.
  size_t active = 0;
  bool saved = true;
  unsigned version = 0;       // bumped by every change
  unsigned shownVersion = 0;  // what was last handed to the opener
  bool shown = false;
  // Every change of the model that should reach the file must end here. saved tells the script
  // about unsaved changes, while version lets ShowWorkbooks see that what was last opened is out
  // of date.
  void Changed() {
    saved = false;
    ++version;
  }
};

// The whole state behind one application object. It is a member of AppObject, and the other
// objects reach it through their reference to that one.
struct App {
  // Recursive because one call can enter another object on the same thread: Application.Range
  // invokes a worksheet, and writing a range object into a cell reads that range's value.
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<Workbook>> books;
  size_t active = 0;
  // Only ever counts up, also across Quit, so a generated name such as "Book2" is not given out
  // twice by one application.
  int bookCounter = 0;
  LONG sheetsInNewWorkbook = 3;
  bool visible = false, userControl = false, displayAlerts = true, screenUpdating = true, interactive = true,
       enableEvents = true;
  std::u16string statusBar;

  // The index is limited to the last book, so a stale active after books were closed still gives
  // an open one. Null only when no book is open.
  std::shared_ptr<Workbook> ActiveBook() { return books.empty() ? nullptr : books[std::min(active, books.size() - 1)]; }
};

// The form in which automation passes an argument that was left out: VT_ERROR with
// DISP_E_PARAMNOTFOUND. It keeps the position of the arguments after it.
VARIANT vtMissingValue() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// Digits and the minus sign are ASCII, so copying byte by byte into UTF-16 is enough.
std::u16string Num(long long n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// ---- Writing .xlsx ----------------------------------------------------------------------------

std::string Key(const Style& s) {
  std::string k;
  auto add = [&](const auto& o, char tag) {
    k.push_back(tag);
    if (o) {
      // Only the two text fields take the first branch. Flags, sizes and colours go through
      // double, which holds every 32-bit value exactly.
      if constexpr (std::is_same_v<std::decay_t<decltype(*o)>, std::u16string>) k += Utf16ToUtf8(*o);
      else k += std::to_string(static_cast<double>(*o));
    }
    k.push_back('|');
  };
  add(s.bold, 'b');
  add(s.italic, 'i');
  add(s.wrap, 'w');
  add(s.underline, 'u');
  add(s.size, 's');
  add(s.fontName, 'n');
  add(s.numberFormat, 'f');
  add(s.fontColor, 'c');
  add(s.fill, 'F');
  add(s.halign, 'h');
  add(s.valign, 'v');
  add(s.border, 'B');
  add(s.borderWeight, 'W');
  add(s.borderColor, 'C');
  add(s.orientation, 'o');
  return k;
}

// Maps the automation constant to libxlsxwriter's. xlGeneral and unknown values end as "none",
// which leaves the alignment to the kind of content.
uint8_t HAlign(LONG a) {
  switch (a) {
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlRight: return LXW_ALIGN_RIGHT;
    case xlFill: return LXW_ALIGN_FILL;
    case xlJustify: return LXW_ALIGN_JUSTIFY;
    case xlCenterAcrossSelection: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
  }
}

// Vertical values need their own table because xlCenter and xlJustify are shared with the
// horizontal direction but map to different libxlsxwriter constants.
uint8_t VAlign(LONG a) {
  switch (a) {
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlBottom: return LXW_ALIGN_VERTICAL_BOTTOM;
    case xlJustify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    default: return LXW_ALIGN_NONE;
  }
}

// The line style decides first, and the weight matters only for styles not listed here.
// xlContinuous with weight 4 gives a thick line, with weight 2 a thin one, while a dashed line
// stays dashed at any weight.
uint8_t BorderStyle(LONG lineStyle, LONG weight) {
  if (lineStyle == xlNone || lineStyle == 0) return LXW_BORDER_NONE;
  switch (lineStyle) {
    case -4115: return LXW_BORDER_DASHED;      // xlDash
    case -4118: return LXW_BORDER_DOTTED;      // xlDot
    case -4119: return LXW_BORDER_DOUBLE;      // xlDouble
    case 4: return LXW_BORDER_DASH_DOT;        // xlDashDot
    case 5: return LXW_BORDER_DASH_DOT_DOT;    // xlDashDotDot
  }
  if (weight == -4138) return LXW_BORDER_MEDIUM;  // xlMedium
  if (weight == 4) return LXW_BORDER_THICK;       // xlThick
  if (weight == 1) return LXW_BORDER_HAIR;        // xlHairline
  return LXW_BORDER_THIN;
}

// Gives each distinct style one lxw_format in the workbook, so ten thousand bold cells share a
// single one. The formats belong to the workbook and are freed by workbook_close, so nothing from
// here may be used after that call.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}
  // Null means the default format, which libxlsxwriter accepts wherever a format goes. The caller
  // passes the merged style from StyleAt, since a cell in the file refers to exactly one format.
  lxw_format* For(const Style& s, bool date, bool dateTime) {
    Style st = s;
    // A date without a number format would show as a bare serial such as 45000. A format that the
    // script has set wins over this one.
    if (date && !st.numberFormat) st.numberFormat = dateTime ? u"yyyy/m/d h:mm" : u"yyyy/m/d";
    if (st.Empty()) return nullptr;
    std::string key = Key(st);
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    if (!f) return nullptr;
    if (st.bold && *st.bold) format_set_bold(f);
    if (st.italic && *st.italic) format_set_italic(f);
    if (st.wrap && *st.wrap) format_set_text_wrap(f);
    if (st.underline && *st.underline) format_set_underline(f, *st.underline);
    if (st.size && *st.size > 0) format_set_font_size(f, *st.size);
    if (st.fontName && !st.fontName->empty()) format_set_font_name(f, Utf16ToUtf8(*st.fontName).c_str());
    if (st.numberFormat && !st.numberFormat->empty() && *st.numberFormat != u"General" && *st.numberFormat != u"@")
      format_set_num_format(f, Utf16ToUtf8(*st.numberFormat).c_str());
    // The text format has the fixed built-in index 49 in .xlsx, so it is chosen by index and left
    // out of the custom formats above. An explicit "General" needs no call at all, since it is the
    // default.
    if (st.numberFormat && *st.numberFormat == u"@") format_set_num_format_index(f, 49);
    // libxlsxwriter takes black (0) as "no colour"; a near-black keeps an explicit black.
    if (st.fontColor) format_set_font_color(f, *st.fontColor ? *st.fontColor : 0x000001);
    // The marker for "no fill" must not reach the library as a colour. A real fill needs the solid
    // pattern as well, because the colour alone does not say how it is painted.
    if (st.fill && *st.fill != 0xFFFFFFFF) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, *st.fill ? *st.fill : 0x000001);
    }
    if (st.halign) format_set_align(f, HAlign(*st.halign));
    // A value that VAlign does not know is skipped, so the file keeps the library's default
    // vertical position.
    if (st.valign && VAlign(*st.valign) != LXW_ALIGN_NONE) format_set_align(f, VAlign(*st.valign));
    if (st.orientation) {
      LONG o = *st.orientation;
      // Named orientations come first and anything else is taken as degrees, limited to -90 to 90:
      // 45 stays 45 and 120 becomes 90. 270 lies outside the degrees on purpose, as libxlsxwriter
      // uses it for letters stacked from top to bottom.
      int16_t angle = o == -4171 ? 90 : o == -4170 ? -90 : o == -4166 ? 270 : o == -4128 ? 0
                      : static_cast<int16_t>(std::clamp<LONG>(o, -90, 90));
      if (angle) format_set_rotation(f, angle);
    }
    if (st.border) {
      // Weight and colour take effect only inside this branch, when a line style is set. That is
      // why the setters in StyleObject add xlContinuous when a script sets only a weight or a
      // colour.
      format_set_border(f, BorderStyle(*st.border, st.borderWeight.value_or(2)));
      if (st.borderColor) format_set_border_color(f, *st.borderColor ? *st.borderColor : 0x000001);
    }
    formats_.emplace(key, f);
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<std::string, lxw_format*> formats_;
};

// Gives a name that libxlsxwriter accepts, as it refuses a sheet whose name breaks the format's
// rules. Up to 31 characters, none of the forbidden signs, no apostrophe at either end and no
// repeat are required; otherwise the third sheet becomes "Sheet3".
std::string SafeSheetName(const std::u16string& name, size_t index, std::vector<std::string>& used) {
  std::string n = Utf16ToUtf8(name);
  bool ok = !name.empty() && name.size() <= 31 && name.find_first_of(u"[]:*?/\\") == std::u16string::npos &&
            name.front() != u'\'' && name.back() != u'\'';
  // Sheet names in a file must differ by more than case, so "Data" and "data" count as the same
  // here.
  for (const std::string& u : used)
    if (strcasecmp(u.c_str(), n.c_str()) == 0) ok = false;
  if (!ok) n = "Sheet" + std::to_string(index + 1);
  // The name really used is recorded, not the one asked for, so that later sheets are compared
  // with what is in the file.
  used.push_back(n);
  return n;
}

// Writes the workbook to path, replacing it atomically. The message says why it failed.
bool WriteXlsx(const Workbook& book, const std::string& path, std::u16string* message) {
  // The workbook is built under a temporary name and takes the place of path only at Commit. Each
  // failure returns before that, so an existing file at path is left as it was.
  AtomicFile file;
  if (!file.Open(path)) {
    *message = u"The file cannot be created: " + Utf8ToUtf16(path);
    return false;
  }
  lxw_workbook_options options{};
  // The rows have to stay in memory until the end. Cells, blanks and merged ranges are written in
  // separate passes that go back to earlier rows, and constant-memory mode cannot return to a row
  // it has passed.
  options.constant_memory = LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(file.TempPath().c_str(), &options);
  if (!wb) {
    *message = u"The workbook cannot be created.";
    return false;
  }
  FormatCache formats(wb);
  std::vector<std::string> used;
  bool ok = true;
  for (size_t i = 0; i < book.sheets.size() && ok; ++i) {
    // Sheets are written in list order, so the index also serves for the active sheet and for the
    // fallback name.
    const Sheet& sh = *book.sheets[i];
    lxw_worksheet* ws = workbook_add_worksheet(wb, SafeSheetName(sh.name, i, used).c_str());
    if (!ws) {
      ok = false;
      break;
    }
    if (i == book.active) worksheet_activate(ws);
    // The model counts rows and columns from 1, libxlsxwriter from 0, hence the -1 in all calls
    // below.
    for (const auto& [col, width] : sh.columnWidths)
      worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
    for (const auto& [row, height] : sh.rowHeights)
      worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr);
    // Styled empty cells inside bounded areas keep their look.
    std::map<std::pair<LONG, LONG>, bool> written;
    // First pass: each stored cell with its merged style. The positions are remembered so that the
    // style pass below does not replace a value with a blank.
    for (const auto& [pos, cell] : sh.cells) {
      Style st = sh.StyleAt(pos.first, pos.second);
      // A serial with a fraction has a time of day: 45000 is shown as a date alone, 45000.5 as the
      // date with 12:00.
      bool dateTime = cell.date && cell.number != std::floor(cell.number);
      lxw_format* f = formats.For(st, cell.kind == Cell::kNumber && cell.date, dateTime);
      lxw_row_t r = static_cast<lxw_row_t>(pos.first - 1);
      lxw_col_t c = static_cast<lxw_col_t>(pos.second - 1);
      lxw_error e = LXW_NO_ERROR;
      switch (cell.kind) {
        case Cell::kNumber: e = worksheet_write_number(ws, r, c, cell.number, f); break;
        case Cell::kBool: e = worksheet_write_boolean(ws, r, c, cell.number != 0, f); break;
        case Cell::kText: {
          // Cut in UTF-16 units, the measure of the format's limit, before the text is converted
          // and takes more bytes. worksheet_write_string stores it as text, so "=A1+1" stays those
          // five characters.
          std::u16string t = cell.text.substr(0, kMaxText);
          e = worksheet_write_string(ws, r, c, Utf16ToUtf8(t).c_str(), f);
          break;
        }
        // A blank is only worth writing for its format. libxlsxwriter ignores a blank without one
        // anyway.
        case Cell::kEmpty: e = f ? worksheet_write_blank(ws, r, c, f) : LXW_NO_ERROR; break;
      }
      written[pos] = true;
      // A position outside the library's range is left out without failing the save. Any other
      // error spoils the whole file, and ok then also stops the loop over the sheets.
      if (e != LXW_NO_ERROR && e != LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) ok = false;
    }
    for (const auto& [a, st] : sh.styles) {
      // The limit is on the cells of one rule. A whole column has 1048576 and is passed over, a
      // single whole row has 16384 and is still filled, and seven whole rows (114688) are passed
      // over. Without it, a rule on the whole sheet would write 17 billion blanks.
      if (a.Cells() > 100000) continue;  // whole rows and columns: their cells carry it
      for (LONG r = a.r1; r <= a.r2; ++r)
        for (LONG c = a.c1; c <= a.c2; ++c) {
          // Overlapping rules meet the same cell more than once. Since StyleAt already merges all
          // of them, the first visit writes the final look and later ones are skipped.
          if (written.count({r, c})) continue;
          written[{r, c}] = true;
          if (lxw_format* f = formats.For(sh.StyleAt(r, c), false, false))
            worksheet_write_blank(ws, static_cast<lxw_row_t>(r - 1), static_cast<lxw_col_t>(c - 1), f);
        }
    }
    for (const Area& m : sh.merges) {
      // libxlsxwriter refuses to merge a single cell, so such an area is passed over.
      if (m.Cells() < 2) continue;
      auto it = sh.cells.find({m.r1, m.c1});
      std::string text = it != sh.cells.end() && it->second.kind == Cell::kText ? Utf16ToUtf8(it->second.text) : "";
      // worksheet_merge_range writes the corner cell anew and gives all cells of the area its
      // format, so text and style of the upper left cell are passed again.
      worksheet_merge_range(ws, static_cast<lxw_row_t>(m.r1 - 1), static_cast<lxw_col_t>(m.c1 - 1),
                            static_cast<lxw_row_t>(m.r2 - 1), static_cast<lxw_col_t>(m.c2 - 1), text.c_str(),
                            formats.For(sh.StyleAt(m.r1, m.c1), false, false));
    }
  }
  // A workbook file must hold at least one sheet. The null name lets the library choose its
  // default.
  if (book.sheets.empty()) workbook_add_worksheet(wb, nullptr);
  // Runs even when ok is false, since it is also what frees the workbook and its formats. It has
  // to come before Commit, because the file is put together only here.
  lxw_error closed = workbook_close(wb);
  if (!ok || closed != LXW_NO_ERROR) {
    *message = u"The workbook cannot be written: " + Utf8ToUtf16(lxw_strerror(closed));
    return false;
  }
  if (!file.Commit()) {
    *message = u"The file cannot be replaced: " + Utf8ToUtf16(path) + u": " + Utf8ToUtf16(std::strerror(errno));
    return false;
  }
  return true;
}

// Declared ahead because the reader below needs it for the cell positions.
bool ParseRef(std::u16string_view s, LONG* row, LONG* col);

// ---- Reading .xlsx ----------------------------------------------------------------------------

constexpr uLong kMaxEntry = 256u << 20;

// Unpacks one part of the zip into out. The last argument of unzLocateFile asks for a comparison
// that ignores case. A false return means absent, too large or damaged, and out may then hold a
// partial text.
bool ReadEntry(unzFile zip, const std::string& name, std::string* out) {
  if (unzLocateFile(zip, name.c_str(), 2) != UNZ_OK) return false;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // The size stated in the directory is checked before anything is unpacked; the loop below counts
  // the real bytes as well, since the two need not agree.
  if (info.uncompressed_size > kMaxEntry) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  out->clear();
  char buf[65536];
  int n;
  bool ok = true;
  while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) {
    out->append(buf, static_cast<size_t>(n));
    if (out->size() > kMaxEntry) {
      ok = false;
      break;
    }
  }
  // A negative count is a read error. Closing the entry also compares the checksum once everything
  // was read, so a damaged part is reported there.
  if (n < 0) ok = false;
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  return ok;
}

// The caller frees the document with xmlFreeDoc. The cast to int holds because ReadEntry returns
// at most 256 MiB. XML_PARSE_NONET keeps the parser off the network, and XML_PARSE_HUGE lifts
// libxml's own limits, which large sheets would hit.
xmlDocPtr ParseXml(const std::string& text) {
  return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
}

// Compares the local name only, so it matches whatever namespace prefix the writer of the file has
// used. Null and text nodes give false, which lets callers walk all children without checks of
// their own.
bool Named(xmlNodePtr n, const char* local) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST local);
}

// Finds an attribute by its local name, so "id" matches r:id, and sheetId is a different name. A
// missing attribute and an empty one both give "".
std::string Attr(xmlNodePtr n, const char* local) {
  for (xmlAttrPtr a = n->properties; a; a = a->next)
    if (xmlStrEqual(a->name, BAD_CAST local)) {
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
      std::string s = v ? reinterpret_cast<const char*>(v) : "";
      // xmlNodeGetContent hands over a copy, which has to be released with xmlFree.
      xmlFree(v);
      return s;
    }
  return "";
}

// The text of the node and of everything below it, joined.
std::string TextOf(xmlNodePtr n) {
  xmlChar* v = xmlNodeGetContent(n);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// The first direct child of that name. A null parent gives null, so lookups can be chained.
xmlNodePtr Child(xmlNodePtr n, const char* local) {
  for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
    if (Named(c, local)) return c;
  return nullptr;
}

// The text of a shared or inline string: its <t>, or the <t> of each run (phonetic runs
// left out).
std::string StringItem(xmlNodePtr si) {
  std::string out;
  for (xmlNodePtr c = si->children; c; c = c->next) {
    if (Named(c, "t")) out += TextOf(c);
    else if (Named(c, "r"))
      for (xmlNodePtr t = c->children; t; t = t->next)
        if (Named(t, "t")) out += TextOf(t);
  }
  return out;
}

// Fills book from the parts of the file: the shared strings, the relations from sheet ids to
// parts, then each sheet in workbook order. On failure book may already hold some sheets, so the
// caller must drop it, as Workbooks.Open does.
bool ReadXlsx(const std::string& path, Workbook* book, std::u16string* message) {
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) {
    *message = u"The file is not a workbook that can be read: " + Utf8ToUtf16(path);
    return false;
  }
  // Closes the zip on each of the many returns below.
  struct Closer {
    unzFile z;
    ~Closer() { unzClose(z); }
  } closer{zip};
  std::string workbookXml, relsXml, stringsXml;
  if (!ReadEntry(zip, "xl/workbook.xml", &workbookXml) || !ReadEntry(zip, "xl/_rels/workbook.xml.rels", &relsXml)) {
    *message = u"The file is not a workbook that can be read: " + Utf8ToUtf16(path);
    return false;
  }
  // Cells refer to these by position, so every <si> must take a slot, even one with an empty text.
  // Skipping one would shift all later texts.
  std::vector<std::u16string> strings;
  // The part is optional: a workbook that holds only numbers has none.
  if (ReadEntry(zip, "xl/sharedStrings.xml", &stringsXml)) {
    if (xmlDocPtr d = ParseXml(stringsXml)) {
      for (xmlNodePtr si = xmlDocGetRootElement(d)->children; si; si = si->next)
        if (Named(si, "si")) strings.push_back(Utf8ToUtf16(StringItem(si)));
      xmlFreeDoc(d);
    }
  }
  std::map<std::string, std::string> targets;
  if (xmlDocPtr d = ParseXml(relsXml)) {
    for (xmlNodePtr r = xmlDocGetRootElement(d) ? xmlDocGetRootElement(d)->children : nullptr; r; r = r->next)
      if (Named(r, "Relationship")) {
        std::string t = Attr(r, "Target");
        // A target is either absolute in the package or relative to xl/. Both
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" become
        // "xl/worksheets/sheet1.xml", which is how the zip names the entry.
        t = t.compare(0, 1, "/") == 0 ? t.substr(1) : "xl/" + t;
        targets[Attr(r, "Id")] = t;
      }
    xmlFreeDoc(d);
  }
  xmlDocPtr wb = ParseXml(workbookXml);
  if (!wb || !xmlDocGetRootElement(wb)) {
    if (wb) xmlFreeDoc(wb);
    *message = u"The workbook part of the file is damaged: " + Utf8ToUtf16(path);
    return false;
  }
  std::vector<std::pair<std::string, std::string>> sheets;  // name, part
  // The part is looked up through the relation id, because the order of the part names need not be
  // that of the sheets. An id without a relation gives an empty part, which the loop below reports
  // as unreadable.
  if (xmlNodePtr list = Child(xmlDocGetRootElement(wb), "sheets"))
    for (xmlNodePtr sh = list->children; sh; sh = sh->next)
      if (Named(sh, "sheet")) sheets.emplace_back(Attr(sh, "name"), targets[Attr(sh, "id")]);
  xmlFreeDoc(wb);
  // Counted over all sheets, so the limit of ten million holds for the whole workbook.
  size_t cells = 0;
  for (const auto& [name, part] : sheets) {
    auto sheet = std::make_shared<Sheet>();
    sheet->name = Utf8ToUtf16(name);
    std::string xml;
    if (part.empty() || !ReadEntry(zip, part, &xml)) {
      *message = u"A sheet of the file cannot be read: " + sheet->name;
      return false;
    }
    xmlDocPtr d = ParseXml(xml);
    if (!d || !xmlDocGetRootElement(d)) {
      if (d) xmlFreeDoc(d);
      *message = u"A sheet of the file is damaged: " + sheet->name;
      return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(d);
    if (xmlNodePtr cols = Child(root, "cols"))
      for (xmlNodePtr col = cols->children; col; col = col->next)
        if (Named(col, "col")) {
          long lo = std::atol(Attr(col, "min").c_str()), hi = std::atol(Attr(col, "max").c_str());
          double w = std::atof(Attr(col, "width").c_str());
          // One <col> can span many columns, and files often end with one that runs to the last
          // column. Spans of more than 1024 columns are taken for such a default and ignored, so
          // they do not fill the map.
          if (lo >= 1 && hi >= lo && hi <= kMaxCols && w > 0 && hi - lo < 1024)
            for (long c = lo; c <= hi; ++c) sheet->columnWidths[static_cast<LONG>(c)] = std::max(0.0, w - 5.0 / 7.0);
        }
    if (xmlNodePtr data = Child(root, "sheetData"))
      for (xmlNodePtr row = data->children; row; row = row->next) {
        if (!Named(row, "row")) continue;
        for (xmlNodePtr c = row->children; c; c = c->next) {
          if (!Named(c, "c")) continue;
          LONG r, col;
          // Lines without a usable position are passed over. ParseRef accepts "C" or "12" alone,
          // which is why zero is checked as well.
          if (!ParseRef(Utf8ToUtf16(Attr(c, "r")), &r, &col) || r == 0 || col == 0) continue;
          if (++cells > 10u * 1000 * 1000) {
            xmlFreeDoc(d);
            *message = u"The workbook has too many cells.";
            return false;
          }
          std::string type = Attr(c, "t");
          xmlNodePtr v = Child(c, "v");
          Cell cell;
          // Type "s" holds an index into the shared strings: <v>3</v> means strings[3], the fourth
          // text. An index outside the list drops the cell.
          if (type == "s") {
            if (!v) continue;
            long i = std::atol(TextOf(v).c_str());
            if (i < 0 || static_cast<size_t>(i) >= strings.size()) continue;
            cell.kind = Cell::kText;
            cell.text = strings[static_cast<size_t>(i)];
          } else if (type == "inlineStr") {
            xmlNodePtr is = Child(c, "is");
            if (!is) continue;
            cell.kind = Cell::kText;
            cell.text = Utf8ToUtf16(StringItem(is));
          } else if (type == "str") {
            if (!v) continue;
            cell.kind = Cell::kText;
            cell.text = Utf8ToUtf16(TextOf(v));
          } else if (type == "b") {
            if (!v) continue;
            cell.kind = Cell::kBool;
            // Kept as 0 or 1 in number, the form that the writer and CellVariant expect.
            cell.number = TextOf(v) == "1" ? 1 : 0;
          } else if (type == "e") {
            continue;
          } else {
            if (!v) continue;
            double value;
            // Without a type the cell is a number. Dates arrive here as well: the formats that
            // mark them are not read, so they stay plain serials with date left false.
            if (!ParseNumber(Utf8ToUtf16(TextOf(v)), &value)) continue;
            cell.kind = Cell::kNumber;
            cell.number = value;
          }
          // An empty text is not stored, in line with PutCell, so that UsedRange does not grow by
          // cells that look empty.
          if (cell.kind == Cell::kText && cell.text.empty()) continue;
          sheet->cells[{r, col}] = cell;
        }
      }
    // The sheet owns copies of all texts by now, so the document can go before the next one is
    // parsed.
    xmlFreeDoc(d);
    book->sheets.push_back(sheet);
  }
  if (book->sheets.empty()) {
    *message = u"The workbook has no sheet.";
    return false;
  }
  return true;
}

// ---- Addresses ----------------------------------------------------------------------------

std::u16string ColumnName(LONG c) {
  std::u16string s;
  while (c > 0) {
    LONG d = (c - 1) % 26;
    s.insert(s.begin(), static_cast<char16_t>(u'A' + d));
    c = (c - 1) / 26;
  }
  return s;
}

// "A1", "$B$2", "C", "12" (a column or a row alone), case ignored.
bool ParseRef(std::u16string_view s, LONG* row, LONG* col) {
  size_t i = 0;
  *row = 0;
  *col = 0;
  if (i < s.size() && s[i] == u'$') ++i;
  LONG c = 0;
  size_t start = i;
  while (i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z'))) {
    // Reads the letters as a number in base 26: "AB" is 1 * 26 + 2 = 28 and "XFD" is 16384. The
    // 0x20 bit turns capitals into small letters.
    c = c * 26 + ((s[i] | 0x20) - u'a' + 1);
    // Checked after each letter, so a long word fails at once and cannot overflow c. The rows are
    // handled the same way.
    if (c > kMaxCols) return false;
    ++i;
  }
  bool haveCol = i > start;
  if (i < s.size() && s[i] == u'$') ++i;
  LONG r = 0;
  start = i;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
    r = r * 10 + (s[i] - u'0');
    if (r > kMaxRows) return false;
    ++i;
  }
  bool haveRow = i > start;
  // Everything must be used up, so "A1x" fails, and so do "" and a written row zero as in "A0".
  if (i != s.size() || (!haveCol && !haveRow) || (haveRow && r == 0)) return false;
  *row = r;
  *col = haveCol ? c : 0;
  return true;
}

// "A1", "A1:C3", "A:C", "1:3", with an optional "Sheet!" prefix.
bool ParseAddress(std::u16string a, Area* out) {
  a.erase(std::remove(a.begin(), a.end(), u' '), a.end());
  size_t bang = a.rfind(u'!');
  // Whatever stands before the last "!" is dropped without a lookup. The area counts for the sheet
  // on which the caller uses it.
  if (bang != std::u16string::npos) a = a.substr(bang + 1);
  size_t colon = a.find(u':');
  // A single reference is taken as both corners, so "B2" is the area B2:B2.
  std::u16string first = a.substr(0, colon), second = colon == std::u16string::npos ? first : a.substr(colon + 1);
  LONG r1, c1, r2, c2;
  if (!ParseRef(first, &r1, &c1) || !ParseRef(second, &r2, &c2)) return false;
  bool wholeCols = r1 == 0 && r2 == 0, wholeRows = c1 == 0 && c2 == 0;
  // Both sides must leave out the same part: "A:5" and "A1:B" are refused.
  if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return false;
  // A lone "C" or "12" is no address here. Callers that want to allow it write it twice, as Rows
  // and Columns do with "C:C".
  if (colon == std::u16string::npos && (wholeCols || wholeRows)) return false;
  if (wholeCols) {
    r1 = 1;
    r2 = kMaxRows;
  }
  if (wholeRows) {
    c1 = 1;
    c2 = kMaxCols;
  }
  out->r1 = std::min(r1, r2);
  out->r2 = std::max(r1, r2);
  out->c1 = std::min(c1, c2);
  out->c2 = std::max(c1, c2);
  return true;
}

// ---- Automation objects ------------------------------------------------------------------

class AppObject;

// Every object keeps the application (and with it the model lock) alive.
class SheetObjectBase : public Dispatcher {
 public:
  explicit SheetObjectBase(AppObject* app);
  ~SheetObjectBase() override;

 protected:
  const char16_t* SourceName() const override { return u"Excel"; }
  // Final, so that no derived class can get round the lock.
  HRESULT InvokeMember(DISPID id, DispArgs& args, VARIANT* result) final;
  virtual HRESULT Member(DISPID id, DispArgs& args, VARIANT* result) = 0;
  App& Model();
  // Holds a counted reference, taken in the constructor and given back in the destructor. The lock
  // and the model are members of that object, so they outlive all uses here.
  AppObject* app_;
};

class AppObject final : public Dispatcher {
 public:
  App model;
  HRESULT ShowWorkbooks();

 protected:
  const char16_t* SourceName() const override { return u"Excel"; }
  const std::vector<DispMember>& Members() const override;
  HRESULT InvokeMember(DISPID id, DispArgs& args, VARIANT* result) override;
};

SheetObjectBase::SheetObjectBase(AppObject* app) : app_(app) { app_->AddRef(); }
SheetObjectBase::~SheetObjectBase() { app_->Release(); }
App& SheetObjectBase::Model() { return app_->model; }
HRESULT SheetObjectBase::InvokeMember(DISPID id, DispArgs& args, VARIANT* result) {
  std::lock_guard<std::recursive_mutex> g(app_->model.lock);
  return Member(id, args, result);
}

// Anything that is not a property put counts as a read, method calls included: script engines
// often send a get and a call with the same flags.
bool IsGet(const DispArgs& a) { return !(a.flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)); }

IDispatch* NewWorkbooks(AppObject* app);
IDispatch* NewWorkbook(AppObject* app, std::shared_ptr<Workbook> book);
IDispatch* NewSheets(AppObject* app, std::shared_ptr<Workbook> book);
IDispatch* NewWorksheet(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet);
IDispatch* NewRange(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet, Area area);

// Adds a book with the configured number of sheets and makes it the active one. The new book
// counts as saved, since it holds nothing yet. The caller holds the lock.
std::shared_ptr<Workbook> AddWorkbook(App& m) {
  auto book = std::make_shared<Workbook>();
  book->name = u"Book" + Num(++m.bookCounter);
  LONG n = std::clamp<LONG>(m.sheetsInNewWorkbook, 1, 255);
  for (LONG i = 1; i <= n; ++i) {
    auto s = std::make_shared<Sheet>();
    s->name = u"Sheet" + Num(i);
    book->sheets.push_back(s);
  }
  m.books.push_back(book);
  m.active = m.books.size() - 1;
  return book;
}

// The folder for workbooks that are shown before they were saved.
std::string ShowFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::string t = base + "/sheets-XXXXXX";
  // mkdtemp writes the final name over the X signs, so it needs a writable buffer that ends in
  // zero.
  std::vector<char> name(t.begin(), t.end());
  name.push_back(0);
  if (!::mkdtemp(name.data())) return "";
  return name.data();
}

// Writes and opens each book that has not been shown in its present state. Setting Visible to true
// twice opens nothing the second time, unless Changed raised the version in between.
HRESULT AppObject::ShowWorkbooks() {
  for (auto& book : model.books) {
    if (book->shown && book->shownVersion == book->version) continue;
    std::string path = book->path;
    // A book that is saved and has a path is opened as it stands. Other books are written first:
    // to their own path, or to a temporary folder when they have none.
    if (path.empty() || !book->saved) {
      if (path.empty()) {
        std::string folder = ShowFolder();
        if (folder.empty()) return Fail(u"No folder for the workbook can be created.");
        // The temporary path is not stored in the book. The book stays unsaved, and a later Save
        // still chooses a proper place for it.
        path = folder + "/" + Utf16ToUtf8(book->name) + ".xlsx";
      }
      std::u16string message;
      if (!WriteXlsx(*book, path, &message)) return Fail(message);
    }
    // Recorded only after the file was written, so a failed attempt is repeated the next time.
    book->shown = true;
    book->shownVersion = book->version;
    std::string system = ToSystemPath(path);
    ShellExecute(nullptr, "open", system.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return S_OK;
}

// One table of dispatch ids for all objects. The same id can belong to several of them, as kCount
// and kItem do, and each object answers only the ids that its Member handles.
enum AppId : DISPID {
  kWorkbooks = 0x23c, kActiveWorkbook = 0x134, kActiveSheet = 0x133, kWorksheets = 0x1ee, kSheets = 0x1e5,
  kRange = 0xc5, kCells = 0xee, kVisible = 0x22e, kUserControl = 0x4ba, kDisplayAlerts = 0x157,
  kScreenUpdating = 0x17e, kSheetsInNewWorkbook = 0x3e1, kQuit = 0x12e, kName = 0x6e, kApplication = 0x94,
  kParent = 0x96, kVersion = 0x188, kInteractive = 0x169, kCalculation = 0x13c, kStatusBar = 0x182,
  kEnableEvents = 0x4bc, kCaption = 0x8b, kWindowState = 0x18c, kColumns = 0xf1, kRows = 0x102,
  kAdd = 0xb5, kCount = 0x76, kItem = 0xaa, kOpen = 0x2aa, kOpenNew = 0x783, kClose = 0x115,
  kSaveAs = 0x11c, kSaveAsNew = 0x785, kSave = 0x11b, kSaved = 0x12a, kFullName = 0x121, kPath = 0x123,
  kActivate = 0x130, kSelect = 0xeb, kIndex = 0x1e6, kUsedRange = 0x19c, kDelete = 0x75,
  kValue = 0x6, kValue2 = 0x56c, kFormula = 0x105, kText = 0x8a, kResize = 0x100, kOffset = 0xfe,
  kEntireRow = 0xf7, kEntireColumn = 0xf6, kRow = 0x101, kColumn = 0xf0, kAddress = 0xec, kFont = 0x92,
  kInterior = 0x81, kBorders = 0x1b3, kColumnWidth = 0xf2, kRowHeight = 0x110, kNumberFormat = 0xc1,
  kHorizontalAlignment = 0x88, kVerticalAlignment = 0x89, kWrapText = 0x114, kAutoFit = 0xed, kClear = 0x6f,
  kClearContents = 0x71, kClearFormats = 0x70, kMergeCells = 0xd0, kBold = 0x60, kItalic = 0x65,
  kUnderline = 0x6a, kSize = 0x68, kColor = 0x63, kColorIndex = 0x61, kPattern = 0x5f, kLineStyle = 0x77,
  kWeight = 0x78, kOrientation = 0x86, kNumberFormatLocal = 0x449,
};

// Maps names to ids and lists the parameter names in positional order, for calls that pass named
// arguments. The position in the braces is the index that InvokeMember asks for with Arg.
const std::vector<DispMember>& AppObject::Members() const {
  static const std::vector<DispMember> m = {
      {"Workbooks", kWorkbooks, {}}, {"ActiveWorkbook", kActiveWorkbook, {}}, {"ActiveSheet", kActiveSheet, {}},
      {"Worksheets", kWorksheets, {"Index"}}, {"Sheets", kSheets, {"Index"}}, {"Range", kRange, {"Cell1", "Cell2"}},
      {"Cells", kCells, {"RowIndex", "ColumnIndex"}}, {"Columns", kColumns, {"Index"}}, {"Rows", kRows, {"Index"}},
      {"Visible", kVisible, {}}, {"UserControl", kUserControl, {}}, {"DisplayAlerts", kDisplayAlerts, {}},
      {"ScreenUpdating", kScreenUpdating, {}}, {"SheetsInNewWorkbook", kSheetsInNewWorkbook, {}},
      {"Quit", kQuit, {}}, {"Name", kName, {}}, {"Application", kApplication, {}}, {"Parent", kParent, {}},
      {"Version", kVersion, {}}, {"Interactive", kInteractive, {}}, {"Calculation", kCalculation, {}},
      {"StatusBar", kStatusBar, {}}, {"EnableEvents", kEnableEvents, {}}, {"Caption", kCaption, {}},
      {"WindowState", kWindowState, {}},
  };
  return m;
}

// Shared by the plain switches that are only stored and read back. A value that is no boolean
// leaves the flag as it was.
HRESULT FlagProperty(bool* flag, DispArgs& a, VARIANT* result) {
  if (IsGet(a)) {
    ReturnBool(result, *flag);
    return S_OK;
  }
  bool v;
  if (!ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
  *flag = v;
  return S_OK;
}

// Forwards a member of the active sheet (Range, Cells, Columns, Rows).
HRESULT ForwardToSheet(AppObject* app, DISPID id, DispArgs& a, VARIANT* result) {
  auto book = app->model.ActiveBook();
  if (!book || book->sheets.empty()) return DISP_E_EXCEPTION;
  IDispatch* ws = NewWorksheet(app, book, book->sheets[std::min(book->active, book->sheets.size() - 1)]);
  if (!ws) return E_OUTOFMEMORY;
  std::vector<VARIANT> reversed;
  // DISPPARAMS carries its arguments last to first, so Cells(2, 5) is sent as {5, 2}.
  for (size_t i = a.positional.size(); i-- > 0;) {
    VARIANT v;
    VariantInit(&v);
    // A shallow copy: strings and objects still belong to the caller's arguments. The vector must
    // therefore not be cleared with VariantClear.
    if (a.positional[i]) v = *a.positional[i];  // borrowed
    else {
      v.vt = VT_ERROR;
      v.scode = DISP_E_PARAMNOTFOUND;
    }
    reversed.push_back(v);
  }
  DISPPARAMS p{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  HRESULT hr = ws->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &p, result, nullptr, nullptr);
  // Only the temporary worksheet goes. A range returned in result holds its own references to the
  // book, the sheet and the application.
  ws->Release();
  return hr;
}

// The application does not derive from SheetObjectBase, so it takes the lock itself. All members
// below run under it.
HRESULT AppObject::InvokeMember(DISPID id, DispArgs& a, VARIANT* result) {
  std::lock_guard<std::recursive_mutex> g(model.lock);
  switch (id) {
    case kWorkbooks: return ReturnDispatch(result, NewWorkbooks(this));
    case kActiveWorkbook: {
      auto book = model.ActiveBook();
      if (!book) {
        // No open book is a normal state and no error: the script gets a null object, which it can
        // test for.
        result->vt = VT_DISPATCH;
        result->pdispVal = nullptr;
        return S_OK;
      }
      return ReturnDispatch(result, NewWorkbook(this, book));
    }
    case kActiveSheet: {
      auto book = model.ActiveBook();
      if (!book || book->sheets.empty()) {
        result->vt = VT_DISPATCH;
        result->pdispVal = nullptr;
        return S_OK;
      }
      return ReturnDispatch(result, NewWorksheet(this, book, book->sheets[std::min(book->active, book->sheets.size() - 1)]));
    }
    case kWorksheets:
    case kSheets: {
      auto book = model.ActiveBook();
      if (!book) return Fail(u"There is no active workbook.");
      IDispatch* sheets = NewSheets(this, book);
      if (!a.Has(0)) return ReturnDispatch(result, sheets);
      // With an index, Worksheets(1) is the same as Worksheets.Item(1), so the collection is asked
      // under kItem and then released. A single argument needs no reversing.
      std::vector<VARIANT> args{*a.Arg(0)};
      DISPPARAMS p{args.data(), nullptr, 1, 0};
      HRESULT hr = sheets->Invoke(kItem, IID_NULL, 0, DISPATCH_PROPERTYGET, &p, result, nullptr, nullptr);
      sheets->Release();
      return hr;
    }
    case kRange:
    case kCells:
    case kColumns:
    case kRows: {
      if (!model.ActiveBook()) return Fail(u"There is no active workbook.");
      return ForwardToSheet(this, id, a, result);
    }
    case kVisible: {
      if (IsGet(a)) {
        ReturnBool(result, model.visible);
        return S_OK;
      }
      bool v;
      if (!ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
      // Making the application visible is what triggers writing and opening the books. Turning it
      // off changes only the flag.
      model.visible = v;
      return v ? ShowWorkbooks() : S_OK;
    }
    case kUserControl: return FlagProperty(&model.userControl, a, result);
    case kDisplayAlerts: return FlagProperty(&model.displayAlerts, a, result);
    case kScreenUpdating: return FlagProperty(&model.screenUpdating, a, result);
    case kInteractive: return FlagProperty(&model.interactive, a, result);
    case kEnableEvents: return FlagProperty(&model.enableEvents, a, result);
    case kSheetsInNewWorkbook: {
      if (IsGet(a)) {
        ReturnI4(result, model.sheetsInNewWorkbook);
        return S_OK;
      }
      LONG n;
      if (!ArgToI4(a.value, &n)) return DISP_E_TYPEMISMATCH;
      if (n < 1 || n > 255) return Fail(u"The number must be between 1 and 255.");
      model.sheetsInNewWorkbook = n;
      return S_OK;
    }
    case kQuit:
      // Drops the list, including unsaved books. Objects that a script still holds keep their book
      // alive and usable, but it is no longer found through the application.
      model.books.clear();
      model.visible = false;
      return S_OK;
    case kName:
    case kCaption:
      ReturnString(result, u"Spreadsheet");
      return S_OK;
    case kVersion: ReturnString(result, u"16.0"); return S_OK;
    case kApplication:
    case kParent:
      // ReturnDispatch hands the script a reference of its own, so one is added before this object
      // returns itself. The new objects in the other cases come with theirs.
      AddRef();
      return ReturnDispatch(result, this);
    case kStatusBar:
      if (IsGet(a)) {
        ReturnString(result, model.statusBar);
        return S_OK;
      }
      // A value that cannot be read as a text clears the status bar and is not an error.
      if (!ArgToString(a.value, &model.statusBar)) model.statusBar.clear();
      return S_OK;
    case kCalculation:
    case kWindowState:
      // Reads give a fixed value and writes are accepted without effect, so scripts that set these
      // for speed go on running.
      if (IsGet(a)) ReturnI4(result, id == kCalculation ? -4105 : -4143);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// ---- Workbooks ------------------------------------------------------------------------------

class WorkbooksObject final : public SheetObjectBase {
 public:
  using SheetObjectBase::SheetObjectBase;

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> m = {
        {"Add", kAdd, {"Template"}},   {"Count", kCount, {}},
        {"Item", kItem, {"Index"}},    {"_Default", DISPID_VALUE, {"Index"}},
        {"Open", kOpen, {"Filename", "UpdateLinks", "ReadOnly", "Format", "Password", "WriteResPassword",
                         "IgnoreReadOnlyRecommended", "Origin", "Delimiter", "Editable", "Notify", "Converter",
                         "AddToMru", "Local", "CorruptLoad"}},
        {"Open", kOpenNew, {"Filename"}},
        {"Close", kClose, {}},
        {"Application", kApplication, {}}, {"Parent", kParent, {}},
    };
    return m;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override {
    App& m = Model();
    switch (id) {
      case kAdd: return ReturnDispatch(result, NewWorkbook(app_, AddWorkbook(m)));
      case kCount: ReturnI4(result, static_cast<LONG>(m.books.size())); return S_OK;
      case kItem:
      case DISPID_VALUE: {
        const VARIANT* index = a.Arg(0);
        if (!index || IsMissing(index)) return DISP_E_PARAMNOTOPTIONAL;
        std::u16string name;
        LONG i;
        // Only a real string is a name. A number is a position, although ArgToString could turn it
        // into a text as well.
        if (Deref(index)->vt == VT_BSTR && ArgToString(index, &name)) {
          for (auto& b : m.books)
            if (b->name == name || b->name + u".xlsx" == name) return ReturnDispatch(result, NewWorkbook(app_, b));
          return DISP_E_BADINDEX;
        }
        if (!ArgToI4(index, &i)) return DISP_E_TYPEMISMATCH;
        if (i < 1 || static_cast<size_t>(i) > m.books.size()) return DISP_E_BADINDEX;
        return ReturnDispatch(result, NewWorkbook(app_, m.books[static_cast<size_t>(i - 1)]));
      }
      case kOpen:
      case kOpenNew: {
        std::u16string file;
        if (!a.Has(0) || !ArgToString(a.Arg(0), &file) || file.empty()) return DISP_E_PARAMNOTOPTIONAL;
        std::string path = ResolvePath(Utf16ToAcp(file).c_str());
        if (path.empty()) return Fail(u"The file name is not valid.");
        // The path is made absolute so that the comparison below, and later saves, do not depend
        // on the working directory.
        if (path[0] != '/') {
          char cwd[4096];
          if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
        }
        // A file that is already open is activated and returned, with its unsaved changes. A
        // second copy would let two books overwrite each other's file.
        for (size_t i = 0; i < m.books.size(); ++i)
          if (m.books[i]->path == path) {
            m.active = i;
            return ReturnDispatch(result, NewWorkbook(app_, m.books[i]));
          }
        auto book = std::make_shared<Workbook>();
        std::u16string message;
        if (!ReadXlsx(path, book.get(), &message)) return Fail(message);
        // The book is completed and listed only after the whole file was read, so a failed Open
        // leaves the list and the active book unchanged.
        book->path = path;
        size_t slash = path.rfind('/');
        book->name = Utf8ToUtf16(slash == std::string::npos ? path : path.substr(slash + 1));
        m.books.push_back(book);
        m.active = m.books.size() - 1;
        return ReturnDispatch(result, NewWorkbook(app_, book));
      }
      case kClose:
        // Closes all books without saving. active may keep its old value, since ActiveBook limits
        // it and the next new book sets it.
        m.books.clear();
        return S_OK;
      case kApplication:
      case kParent:
        app_->AddRef();
        return ReturnDispatch(result, app_);
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

// ---- Workbook -------------------------------------------------------------------------------

class WorkbookObject final : public SheetObjectBase {
 public:
  WorkbookObject(AppObject* app, std::shared_ptr<Workbook> book) : SheetObjectBase(app), book_(std::move(book)) {}

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> m = {
        {"Worksheets", kWorksheets, {"Index"}},
        {"Sheets", kSheets, {"Index"}},
        {"ActiveSheet", kActiveSheet, {}},
        {"SaveAs", kSaveAs, {"Filename", "FileFormat", "Password", "WriteResPassword", "ReadOnlyRecommended",
                             "CreateBackup", "AccessMode", "ConflictResolution", "AddToMru", "TextCodepage",
                             "TextVisualLayout", "Local"}},
        {"SaveAs", kSaveAsNew, {"Filename", "FileFormat"}},
        {"Save", kSave, {}},
        {"Close", kClose, {"SaveChanges", "Filename", "RouteWorkbook"}},
        {"Saved", kSaved, {}},
        {"Name", kName, {}},
        {"FullName", kFullName, {}},
        {"Path", kPath, {}},
        {"Activate", kActivate, {}},
        {"Application", kApplication, {}},
        {"Parent", kParent, {}},
    };
    return m;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override {
    App& m = Model();
    switch (id) {
      case kWorksheets:
      case kSheets: {
        // The same detour as in the application: with an index the call becomes Item on the
        // collection, without one the collection itself is returned.
        IDispatch* sheets = NewSheets(app_, book_);
        if (!a.Has(0)) return ReturnDispatch(result, sheets);
        std::vector<VARIANT> args{*a.Arg(0)};
        DISPPARAMS p{args.data(), nullptr, 1, 0};
        HRESULT hr = sheets->Invoke(kItem, IID_NULL, 0, DISPATCH_PROPERTYGET, &p, result, nullptr, nullptr);
        sheets->Release();
        return hr;
      }
      case kActiveSheet:
        if (book_->sheets.empty()) return Fail(u"The workbook has no sheet.");
        return ReturnDispatch(result,
                              NewWorksheet(app_, book_, book_->sheets[std::min(book_->active, book_->sheets.size() - 1)]));
      case kSaveAs:
      case kSaveAsNew: {
        std::u16string file;
        if (!a.Has(0) || !ArgToString(a.Arg(0), &file) || file.empty()) return DISP_E_PARAMNOTOPTIONAL;
        return SaveTo(file);
      }
      case kSave:
        // A book that was never saved goes under its own name, such as "Book1.xlsx", at the place
        // ResolvePath gives for a bare name.
        if (book_->path.empty()) return SaveTo(book_->name + u".xlsx");
        // SaveTo expects a name as a script would write it and sends it through ResolvePath, so
        // the stored path is first turned back into its system form.
        return SaveTo(Utf8ToUtf16(ToSystemPath(book_->path)));
      case kClose: {
        // Without SaveChanges the book is closed and its changes are dropped; no question is
        // asked.
        bool save = false;
        if (a.Has(0) && !ArgToBool(a.Arg(0), &save)) return DISP_E_TYPEMISMATCH;
        if (save) {
          // Only a text names another file (a number such as 0 is no name).
          std::u16string file;
          if (a.Has(1) && Deref(a.Arg(1))->vt == VT_BSTR && ArgToString(a.Arg(1), &file) && !file.empty()) {
            HRESULT hr = SaveTo(file);
            // A failed save stops the close, so the book stays open and its content is not lost.
            if (FAILED(hr)) return hr;
          } else {
            HRESULT hr = SaveTo(book_->path.empty() ? book_->name + u".xlsx" : Utf8ToUtf16(ToSystemPath(book_->path)));
            if (FAILED(hr)) return hr;
          }
        }
        auto it = std::find(m.books.begin(), m.books.end(), book_);
        if (it != m.books.end()) {
          m.books.erase(it);
          // Keeps active inside the list after the removal: with three books and the last one
          // active, closing one moves active from 2 to 1.
          if (m.active >= m.books.size()) m.active = m.books.empty() ? 0 : m.books.size() - 1;
        }
        return S_OK;
      }
      case kSaved: {
        if (IsGet(a)) {
          ReturnBool(result, book_->saved);
          return S_OK;
        }
        bool v;
        if (!ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
        // A script sets this to true to drop the notion of unsaved changes. version is left alone,
        // so ShowWorkbooks still notices a changed book.
        book_->saved = v;
        return S_OK;
      }
      case kName: ReturnString(result, book_->name); return S_OK;
      case kFullName:
        ReturnString(result, book_->path.empty() ? book_->name : Utf8ToUtf16(ToSystemPath(book_->path)));
        return S_OK;
      case kPath: {
        // FullName gives the name alone for a book without a file, Path gives an empty text.
        // Otherwise Path is the system form up to the last slash, without that slash.
        std::u16string p = book_->path.empty() ? u"" : Utf8ToUtf16(ToSystemPath(book_->path));
        size_t slash = p.rfind(u'/');
        ReturnString(result, slash == std::u16string::npos ? u"" : p.substr(0, slash));
        return S_OK;
      }
      case kActivate: {
        auto it = std::find(m.books.begin(), m.books.end(), book_);
        if (it != m.books.end()) m.active = static_cast<size_t>(it - m.books.begin());
        return S_OK;
      }
      case kApplication:
        app_->AddRef();
        return ReturnDispatch(result, app_);
      case kParent: return ReturnDispatch(result, NewWorkbooks(app_));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Writes the book and then takes over the new path and name, so the next Save goes to the same
  // file. Nothing in the book changes when writing fails.
  HRESULT SaveTo(const std::u16string& file) {
    std::string acp = Utf16ToAcp(file);
    std::string lower = acp;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    size_t dot = lower.rfind('.'), slash = lower.find_last_of("/\\");
    // ".xlsx" is added when the last part of the path has no dot. "out/report" becomes
    // "out/report.xlsx", and so does "v1.2/report", whose dot lies before the last slash;
    // "report.xlsx" stays.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) acp += ".xlsx";
    std::string path = ResolvePath(acp.c_str());
    if (path.empty()) return Fail(u"The file name is not valid.");
    std::u16string message;
    if (!WriteXlsx(*book_, path, &message)) return Fail(message);
    book_->path = path;
    book_->saved = true;
    size_t s = path.rfind('/');
    std::string base = s == std::string::npos ? path : path.substr(s + 1);
    book_->name = Utf8ToUtf16(base);
    return S_OK;
  }
  std::shared_ptr<Workbook> book_;
};

// ---- Sheets ---------------------------------------------------------------------------------

class SheetsObject final : public SheetObjectBase {
 public:
  SheetsObject(AppObject* app, std::shared_ptr<Workbook> book) : SheetObjectBase(app), book_(std::move(book)) {}

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> m = {
        {"Count", kCount, {}},
        {"Item", kItem, {"Index"}},
        {"_Default", DISPID_VALUE, {"Index"}},
        {"Add", kAdd, {"Before", "After", "Count", "Type"}},
        {"Application", kApplication, {}},
        {"Parent", kParent, {}},
    };
    return m;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override {
    switch (id) {
      case kCount: ReturnI4(result, static_cast<LONG>(book_->sheets.size())); return S_OK;
      case kItem:
      case DISPID_VALUE: {
        const VARIANT* index = a.Arg(0);
        if (!index || IsMissing(index)) return DISP_E_PARAMNOTOPTIONAL;
        int i = Find(index);
        if (i < 0) return i == -2 ? DISP_E_TYPEMISMATCH : DISP_E_BADINDEX;
        return ReturnDispatch(result, NewWorksheet(app_, book_, book_->sheets[static_cast<size_t>(i)]));
      }
      case kAdd: {
        LONG count = 1;
        if (a.Has(2) && !ArgToI4(a.Arg(2), &count)) return DISP_E_TYPEMISMATCH;
        // At most 255 sheets in one call and 1024 in the book. count is checked for being positive
        // before it is cast to an unsigned type.
        if (count < 1 || count > 255 || book_->sheets.size() + static_cast<size_t>(count) > 1024)
          return Fail(u"Too many sheets.");
        // Without Before or After the new sheets go in front of the active one. Before counts
        // first when both are given.
        size_t at = std::min(book_->active, book_->sheets.size());
        if (a.Has(0)) at = Position(a.Arg(0), 0);
        else if (a.Has(1)) at = Position(a.Arg(1), 1);
        // An unknown sheet comes back from Position as SIZE_MAX and is caught here. at equal to
        // the size is allowed and means behind the last sheet.
        if (at > book_->sheets.size()) return DISP_E_BADINDEX;
        std::shared_ptr<Sheet> last;
        for (LONG k = 0; k < count; ++k) {
          auto s = std::make_shared<Sheet>();
          s->name = NewName();
          // Every new sheet goes in at the same place, so each one pushes the one before it to the
          // right. Adding two at the front yields Sheet5, Sheet4 when Sheet4 was made first.
          book_->sheets.insert(book_->sheets.begin() + static_cast<std::ptrdiff_t>(at), s);
          last = s;
        }
        // The sheet now at this place, the last one made, becomes active and is the one returned.
        book_->active = at;
        book_->Changed();
        return ReturnDispatch(result, NewWorksheet(app_, book_, book_->sheets[at]));
      }
      case kApplication:
        app_->AddRef();
        return ReturnDispatch(result, app_);
      case kParent: return ReturnDispatch(result, NewWorkbook(app_, book_));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // -1: no such sheet; -2: not an index.
  int Find(const VARIANT* index) {
    index = Deref(index);
    if (index->vt == VT_BSTR) {
      std::u16string name(BstrView(index->bstrVal));
      for (size_t i = 0; i < book_->sheets.size(); ++i)
        if (book_->sheets[i]->name == name) return static_cast<int>(i);
      return -1;
    }
    // Scripts often pass a worksheet object, as in Add(After = Worksheets(1)), so an object is
    // looked up by the sheet behind it.
    if (index->vt == VT_DISPATCH) return SheetOf(index->pdispVal);
    LONG i;
    if (!ArgToI4(index, &i)) return -2;
    if (i < 1 || static_cast<size_t>(i) > book_->sheets.size()) return -1;
    return i - 1;
  }
  int SheetOf(IDispatch* d);
  // after is 0 or 1 and turns "before this sheet" into "behind it". After the second of three
  // sheets gives 1 + 1 = 2, the slot in front of the third.
  size_t Position(const VARIANT* sheet, int after) {
    int i = Find(sheet);
    return i < 0 ? SIZE_MAX : static_cast<size_t>(i + after);
  }
  // The first free number from 1 upwards, so the name of a deleted or renamed sheet can come back.
  // The loop ends because a book has a limited number of sheets.
  std::u16string NewName() {
    for (LONG n = 1;; ++n) {
      std::u16string name = u"Sheet" + Num(n);
      bool used = false;
      for (auto& s : book_->sheets) used = used || s->name == name;
      if (!used) return name;
    }
  }
  std::shared_ptr<Workbook> book_;
};

// ---- Worksheet ------------------------------------------------------------------------------

// {B2E8C3A4-61D7-4F0B-8C55-7A9E2D14F360}: the sheet behind a worksheet or range object.
constexpr IID IID_ISheetAccess = {0xB2E8C3A4, 0x61D7, 0x4F0B, {0x8C, 0x55, 0x7A, 0x9E, 0x2D, 0x14, 0xF3, 0x60}};

class WorksheetObject;
class RangeObject;

// One sheet together with its book. The object is a thin view: several can exist for the same
// sheet, and they are compared through the shared Sheet pointer.
class WorksheetObject final : public SheetObjectBase {
 public:
  WorksheetObject(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet)
      : SheetObjectBase(app), book_(std::move(book)), sheet_(std::move(sheet)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv && riid == IID_ISheetAccess) {
      *ppv = static_cast<Dispatcher*>(this);
      AddRef();
      return S_OK;
    }
    return Dispatcher::QueryInterface(riid, ppv);
  }
  std::shared_ptr<Sheet> sheet() const { return sheet_; }

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> m = {
        {"Name", kName, {}},
        {"Range", kRange, {"Cell1", "Cell2"}},
        {"Cells", kCells, {"RowIndex", "ColumnIndex"}},
        {"Columns", kColumns, {"Index"}},
        {"Rows", kRows, {"Index"}},
        {"Activate", kActivate, {}},
        {"Select", kSelect, {"Replace"}},
        {"Index", kIndex, {}},
        {"UsedRange", kUsedRange, {}},
        {"Delete", kDelete, {}},
        {"Application", kApplication, {}},
        {"Parent", kParent, {}},
    };
    return m;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override;

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Sheet> sheet_;
};

// Gives the position of the sheet behind a worksheet object, or -1 for null, a foreign object, a
// range, or a sheet that is not in this book.
int SheetsObject::SheetOf(IDispatch* d) {
  if (!d) return -1;
  Dispatcher* base = nullptr;
  if (FAILED(d->QueryInterface(IID_ISheetAccess, reinterpret_cast<void**>(&base))) || !base) return -1;
  auto* w = dynamic_cast<WorksheetObject*>(base);
  // The shared pointer is copied before base is released, as that may be the last reference to the
  // object. A range leaves s null, which no entry in the list equals.
  std::shared_ptr<Sheet> s = w ? w->sheet() : nullptr;
  base->Release();
  for (size_t i = 0; i < book_->sheets.size(); ++i)
    if (book_->sheets[i] == s) return static_cast<int>(i);
  return -1;
}

// ---- Range ------------------------------------------------------------------------------------

class RangeObject final : public SheetObjectBase {
 public:
  RangeObject(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet, Area area)
      : SheetObjectBase(app), book_(std::move(book)), sheet_(std::move(sheet)), area_(area) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv && riid == IID_ISheetAccess) {
      *ppv = static_cast<Dispatcher*>(this);
      AddRef();
      return S_OK;
    }
    return Dispatcher::QueryInterface(riid, ppv);
  }
  Area area() const { return area_; }
  std::shared_ptr<Sheet> sheet() const { return sheet_; }

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> m = {
        {"Value", kValue, {"RangeValueDataType"}},
        {"Value2", kValue2, {}},
        {"_Default", DISPID_VALUE, {"RowIndex", "ColumnIndex"}},
        {"Formula", kFormula, {}},
        {"Text", kText, {}},
        {"Item", kItem, {"RowIndex", "ColumnIndex"}},
        {"Cells", kCells, {"RowIndex", "ColumnIndex"}},
        {"Range", kRange, {"Cell1", "Cell2"}},
        {"Resize", kResize, {"RowSize", "ColumnSize"}},
        {"Offset", kOffset, {"RowOffset", "ColumnOffset"}},
        {"Rows", kRows, {"Index"}},
        {"Columns", kColumns, {"Index"}},
        {"EntireRow", kEntireRow, {}},
        {"EntireColumn", kEntireColumn, {}},
        {"Count", kCount, {}},
        {"Row", kRow, {}},
        {"Column", kColumn, {}},
        {"Address", kAddress, {"RowAbsolute", "ColumnAbsolute"}},
        {"Font", kFont, {}},
        {"Interior", kInterior, {}},
        {"Borders", kBorders, {"Index"}},
        {"ColumnWidth", kColumnWidth, {}},
        {"RowHeight", kRowHeight, {}},
        {"NumberFormat", kNumberFormat, {}},
        {"NumberFormatLocal", kNumberFormatLocal, {}},
        {"Orientation", kOrientation, {}},
        {"HorizontalAlignment", kHorizontalAlignment, {}},
        {"VerticalAlignment", kVerticalAlignment, {}},
        {"WrapText", kWrapText, {}},
        {"AutoFit", kAutoFit, {}},
        {"Select", kSelect, {}},
        {"Activate", kActivate, {}},
        {"Clear", kClear, {}},
        {"ClearContents", kClearContents, {}},
        {"ClearFormats", kClearFormats, {}},
        {"MergeCells", kMergeCells, {}},
        {"Merge", kMergeCells + 0x10000, {"Across"}},
        {"Worksheet", kParent + 0x10000, {}},
        {"Application", kApplication, {}},
        {"Parent", kParent, {}},
    };
    return m;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override;

 private:
  // A new range on the same sheet. The caller must have checked that the area lies within the
  // sheet, as nothing is checked here.
  IDispatch* Sub(Area a) { return NewRange(app_, book_, sheet_, a); }
  HRESULT GetValue(VARIANT* result, bool dates);
  HRESULT PutValue(const VARIANT* v);
  HRESULT PutCell(LONG r, LONG c, const VARIANT* v);
  // Appends a rule and never looks for one to replace. Later rules win, so the new value counts,
  // and s should set only the fields that are meant to change.
  void AddStyle(const Style& s) {
    sheet_->styles.emplace_back(area_, s);
    book_->Changed();
  }
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Sheet> sheet_;
  Area area_;
  // The range as its Columns or Rows collection: Count counts columns or rows.
  enum CountBy { kByCells, kByColumns, kByRows } countBy_ = kByCells;
};

// Font, Interior and Borders of a range: properties that set a style on the area.
class StyleObject final : public SheetObjectBase {
 public:
  enum Kind { kFontKind, kInteriorKind, kBordersKind };
  StyleObject(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet, Area area, Kind kind)
      : SheetObjectBase(app), book_(std::move(book)), sheet_(std::move(sheet)), area_(area), kind_(kind) {}

 protected:
  const std::vector<DispMember>& Members() const override {
    static const std::vector<DispMember> font = {
        {"Bold", kBold, {}}, {"Italic", kItalic, {}}, {"Underline", kUnderline, {}}, {"Size", kSize, {}},
        {"Name", kName, {}}, {"Color", kColor, {}},   {"ColorIndex", kColorIndex, {}},
        {"Application", kApplication, {}}, {"Parent", kParent, {}}};
    static const std::vector<DispMember> interior = {
        {"Color", kColor, {}}, {"ColorIndex", kColorIndex, {}}, {"Pattern", kPattern, {}},
        {"Application", kApplication, {}}, {"Parent", kParent, {}}};
    static const std::vector<DispMember> borders = {
        {"LineStyle", kLineStyle, {}}, {"Weight", kWeight, {}}, {"Color", kColor, {}},
        {"ColorIndex", kColorIndex, {}}, {"Item", kItem, {"Index"}}, {"_Default", DISPID_VALUE, {"Index"}},
        {"Application", kApplication, {}}, {"Parent", kParent, {}}};
    return kind_ == kFontKind ? font : kind_ == kInteriorKind ? interior : borders;
  }
  HRESULT Member(DISPID id, DispArgs& a, VARIANT* result) override {
    // Taken before anything is changed. The reads use it, and the border setters need it to see
    // whether a line style is there already.
    Style cur = sheet_->StyleAt(area_.r1, area_.c1);
    if (id == kApplication) {
      app_->AddRef();
      return ReturnDispatch(result, app_);
    }
    if (id == kParent) return ReturnDispatch(result, NewRange(app_, book_, sheet_, area_));
    if (kind_ == kBordersKind && (id == kItem || id == DISPID_VALUE)) {
      AddRef();
      return ReturnDispatch(result, this);  // each edge shares the area's border here
    }
    bool get = IsGet(a);
    // Starts with no field set. Each case either returns or fills in its field and breaks to the
    // common end, where the rule is appended.
    Style s;
    switch (id) {
      case kBold: case kItalic: {
        std::optional<bool>& field = id == kBold ? s.bold : s.italic;
        if (get) {
          ReturnBool(result, (id == kBold ? cur.bold : cur.italic).value_or(false));
          return S_OK;
        }
        bool v;
        if (!ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
        field = v;
        break;
      }
      case kUnderline: {
        if (get) {
          ReturnI4(result, cur.underline.value_or(0) == 0 ? xlNone : cur.underline.value_or(0) == 2 ? xlUnderlineStyleDouble : xlUnderlineStyleSingle);
          return S_OK;
        }
        const VARIANT* v = Deref(a.value);
        LONG n;
        // True and False are handled first: converted to a number, True would be -1 and not one of
        // the underline constants.
        if (v && v->vt == VT_BOOL) n = v->boolVal ? xlUnderlineStyleSingle : xlNone;
        else if (!ArgToI4(v, &n)) return DISP_E_TYPEMISMATCH;
        s.underline = n == xlNone || n == 0 ? LXW_UNDERLINE_NONE
                      : n == xlUnderlineStyleDouble ? LXW_UNDERLINE_DOUBLE
                                                    : LXW_UNDERLINE_SINGLE;
        break;
      }
      case kSize: {
        if (get) {
          ReturnR8(result, cur.size.value_or(11));
          return S_OK;
        }
        double v;
        if (!ArgToR8(a.value, &v) || v < 1 || v > 409) return Fail(u"The font size must be between 1 and 409.");
        s.size = v;
        break;
      }
      case kName: {
        if (get) {
          ReturnString(result, cur.fontName.value_or(u"Calibri"));
          return S_OK;
        }
        std::u16string n;
        if (!ArgToString(a.value, &n)) return DISP_E_TYPEMISMATCH;
        s.fontName = n;
        break;
      }
      case kColor: {
        std::optional<uint32_t> current =
            kind_ == kFontKind ? cur.fontColor : kind_ == kInteriorKind ? cur.fill : cur.borderColor;
        if (get) {
          // Without a colour, a fill reads as white and a font or border as black. The explicit
          // no-fill marker reads as white too, since the conversion keeps only the lower 24 bits.
          ReturnR8(result, RgbToBgr(current.value_or(kind_ == kInteriorKind ? 0xFFFFFF : 0)));
          return S_OK;
        }
        double v;
        if (!ArgToR8(a.value, &v) || v < 0 || v > 16777215) return Fail(u"The colour is not valid.");
        // The largest colour, 16777215, is 0xFFFFFF, so after the range check the cast to LONG
        // loses nothing but a fraction.
        uint32_t rgb = BgrToRgb(static_cast<LONG>(v));
        if (kind_ == kFontKind) s.fontColor = rgb;
        else if (kind_ == kInteriorKind) s.fill = rgb;
        else {
          s.borderColor = rgb;
          // A colour alone draws nothing, so a continuous line is added if the area has no line
          // style. A style that was set explicitly, even xlNone, is kept.
          if (!cur.border) s.border = xlContinuous;
        }
        break;
      }
      case kColorIndex: {
        if (get) {
          ReturnI4(result, xlNone);
          return S_OK;
        }
        LONG i;
        if (!ArgToI4(a.value, &i)) return DISP_E_TYPEMISMATCH;
        bool none = i == xlNone || i == 0 || i == -4105;  // xlColorIndexNone, xlColorIndexAutomatic
        if (!none && (i < 1 || i > 56)) return Fail(u"The colour index must be between 1 and 56.");
        // The palette counts from 1: index 3 is kPalette[2], 0xFF0000, red. The none and automatic
        // values skip the table and give black for a font and no fill for an interior.
        uint32_t rgb = none ? 0 : kPalette[i - 1];
        if (kind_ == kFontKind) s.fontColor = rgb;
        else if (kind_ == kInteriorKind) s.fill = none ? 0xFFFFFFFF : rgb;
        else s.borderColor = rgb;
        break;
      }
      case kPattern: {
        if (get) {
          ReturnI4(result, cur.fill && *cur.fill != 0xFFFFFFFF ? 1 : xlNone);
          return S_OK;
        }
        LONG p;
        if (!ArgToI4(a.value, &p)) return DISP_E_TYPEMISMATCH;
        if (p == xlNone) s.fill = 0xFFFFFFFF;
        else return S_OK;
        break;
      }
      case kLineStyle:
      case kWeight: {
        if (get) {
          ReturnI4(result, id == kLineStyle ? cur.border.value_or(xlNone) : cur.borderWeight.value_or(2));
          return S_OK;
        }
        LONG v;
        if (!ArgToI4(a.value, &v)) return DISP_E_TYPEMISMATCH;
        if (id == kLineStyle) s.border = v;
        else {
          s.borderWeight = v;
          if (!cur.border) s.border = xlContinuous;
        }
        break;
      }
      default: return DISP_E_MEMBERNOTFOUND;
    }
    sheet_->styles.emplace_back(area_, s);
    book_->Changed();
    return S_OK;
  }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Sheet> sheet_;
  Area area_;
  Kind kind_;
};

// A reference argument: an address text or a range object of the same sheet.
bool AreaOf(const VARIANT* v, const std::shared_ptr<Sheet>& sheet, Area* out) {
  v = Deref(v);
  if (!v) return false;
  if (v->vt == VT_DISPATCH && v->pdispVal) {
    Dispatcher* r = nullptr;
    if (FAILED(v->pdispVal->QueryInterface(IID_ISheetAccess, reinterpret_cast<void**>(&r))) || !r) return false;
    // Worksheet objects answer too; only ranges have an area.
    auto* range = dynamic_cast<RangeObject*>(r);
    bool ok = range && range->sheet() == sheet;
    // The area is copied out before the release, which may destroy the range object.
    if (ok) *out = range->area();
    r->Release();
    return ok;
  }
  std::u16string text;
  return ArgToString(v, &text) && ParseAddress(text, out);
}

HRESULT WorksheetObject::Member(DISPID id, DispArgs& a, VARIANT* result) {
  // The whole sheet as one area, so that positions relative to it equal positions on the sheet.
  const Area all{1, 1, kMaxRows, kMaxCols};
  switch (id) {
    case kName: {
      if (IsGet(a)) {
        ReturnString(result, sheet_->name);
        return S_OK;
      }
      std::u16string n;
      if (!ArgToString(a.value, &n)) return DISP_E_TYPEMISMATCH;
      // The same signs and length that SafeSheetName tests are refused here, so a name set by a
      // script normally reaches the file unchanged.
      if (n.empty() || n.size() > 31 || n.find_first_of(u"[]:*?/\\") != std::u16string::npos)
        return Fail(u"The sheet name is not valid.");
      for (auto& s : book_->sheets)
        if (s != sheet_ && s->name == n) return Fail(u"That name is already taken.");
      sheet_->name = n;
      book_->Changed();
      return S_OK;
    }
    case kRange: {
      Area first, second;
      if (!a.Has(0) || !AreaOf(a.Arg(0), sheet_, &first)) return Fail(u"The reference is not valid.");
      if (a.Has(1)) {
        if (!AreaOf(a.Arg(1), sheet_, &second)) return Fail(u"The reference is not valid.");
        // Two references give the smallest rectangle around both, in whatever order they come:
        // Range("C3", "A1") is A1:C3.
        first = Area{std::min(first.r1, second.r1), std::min(first.c1, second.c1), std::max(first.r2, second.r2),
                     std::max(first.c2, second.c2)};
      }
      return ReturnDispatch(result, NewRange(app_, book_, sheet_, first));
    }
    case kCells:
    case kColumns:
    case kRows: {
      IDispatch* whole = NewRange(app_, book_, sheet_, all);
      if (!a.Has(0)) return ReturnDispatch(result, whole);
      std::vector<VARIANT> args;
      // The arguments go last to first. One that was left out is sent as missing, so that a column
      // keeps its place. The copies borrow the caller's strings and are not cleared.
      for (size_t i = a.positional.size(); i-- > 0;) args.push_back(a.positional[i] ? *a.positional[i] : vtMissingValue());
      DISPPARAMS p{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
      // Cells(r, c) is Item on the whole-sheet range. Columns and Rows keep their id, as the range
      // has members of the same name.
      DISPID target = id == kCells ? kItem : id == kColumns ? kColumns : kRows;
      HRESULT hr = whole->Invoke(target, IID_NULL, 0, DISPATCH_PROPERTYGET, &p, result, nullptr, nullptr);
      whole->Release();
      return hr;
    }
    case kActivate:
    case kSelect:
      // A sheet that was deleted in the meantime is not found, and the active sheet stays.
      // Activating does not count as a change of the book.
      for (size_t i = 0; i < book_->sheets.size(); ++i)
        if (book_->sheets[i] == sheet_) book_->active = i;
      return S_OK;
    case kIndex:
      for (size_t i = 0; i < book_->sheets.size(); ++i)
        if (book_->sheets[i] == sheet_) {
          ReturnI4(result, static_cast<LONG>(i + 1));
          return S_OK;
        }
      return Fail(u"The sheet was deleted.");
    case kUsedRange: {
      // An empty sheet has the used range A1, so scripts that add up its row and row count still
      // get a valid number.
      if (sheet_->cells.empty()) return ReturnDispatch(result, NewRange(app_, book_, sheet_, Area{1, 1, 1, 1}));
      // Starts inside out, with the largest value as minimum and 1 as maximum, so the first cell
      // sets all four sides. Cells at B2 and D5 give B2:D5. Stored empty cells with a style count
      // as well.
      Area u{kMaxRows, kMaxCols, 1, 1};
      for (const auto& [pos, cell] : sheet_->cells) {
        u.r1 = std::min(u.r1, pos.first);
        u.r2 = std::max(u.r2, pos.first);
        u.c1 = std::min(u.c1, pos.second);
        u.c2 = std::max(u.c2, pos.second);
      }
      return ReturnDispatch(result, NewRange(app_, book_, sheet_, u));
    }
    case kDelete: {
      // Refusing the last sheet also guarantees that size() - 1 below cannot wrap round.
      if (book_->sheets.size() <= 1) return Fail(u"A workbook must contain at least one visible worksheet.");
      auto it = std::find(book_->sheets.begin(), book_->sheets.end(), sheet_);
      // Objects for the deleted sheet keep it alive but detached: they still work on its cells,
      // and Index reports that the sheet is gone.
      if (it != book_->sheets.end()) book_->sheets.erase(it);
      book_->active = std::min(book_->active, book_->sheets.size() - 1);
      book_->Changed();
      return S_OK;
    }
    case kApplication:
      app_->AddRef();
      return ReturnDispatch(result, app_);
    case kParent: return ReturnDispatch(result, NewWorkbook(app_, book_));
  }
  return DISP_E_MEMBERNOTFOUND;
}

// ---- Range values -------------------------------------------------------------------------------

VARIANT CellVariant(const Cell& c, bool dates) {
  VARIANT v;
  VariantInit(&v);
  switch (c.kind) {
    case Cell::kEmpty: break;
    case Cell::kNumber:
      // Value asks for dates and gets VT_DATE, while Value2 and Formula get the bare serial as a
      // double.
      if (c.date && dates) {
        v.vt = VT_DATE;
        v.date = c.number;
      } else {
        v.vt = VT_R8;
        v.dblVal = c.number;
      }
      break;
    case Cell::kBool:
      v.vt = VT_BOOL;
      v.boolVal = c.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case Cell::kText:
      v.vt = VT_BSTR;
      v.bstrVal = MakeBstr(c.text);
      break;
  }
  return v;
}

// One cell gives a plain value and anything larger a two-dimensional array, even for a single row.
// An unused cell leaves result as it came in.
HRESULT RangeObject::GetValue(VARIANT* result, bool dates) {
  if (area_.Rows() == 1 && area_.Cols() == 1) {
    auto it = sheet_->cells.find({area_.r1, area_.c1});
    if (it != sheet_->cells.end()) *result = CellVariant(it->second, dates);
    return S_OK;
  }
  if (area_.Cells() > kMaxArrayCells) return Fail(u"The range is too large to be read at once.");
  // Both lower bounds are 1, as scripts expect from a range: the upper left cell of B2:C3 is
  // element (1, 1). New VARIANT elements are empty, so only stored cells have to be filled in.
  SAFEARRAYBOUND b[2] = {{static_cast<ULONG>(area_.Rows()), 1}, {static_cast<ULONG>(area_.Cols()), 1}};
  SAFEARRAY* sa = SafeArrayCreate(VT_VARIANT, 2, b);
  if (!sa) return E_OUTOFMEMORY;
  // Starts at the first stored cell of the first row and stops after the last row, so rows outside
  // the area cost nothing. The columns still need the test inside.
  for (auto it = sheet_->cells.lower_bound({area_.r1, 0}); it != sheet_->cells.end() && it->first.first <= area_.r2; ++it) {
    if (!area_.Contains(it->first.first, it->first.second)) continue;
    LONG idx[2] = {it->first.first - area_.r1 + 1, it->first.second - area_.c1 + 1};
    VARIANT v = CellVariant(it->second, dates);
    SafeArrayPutElement(sa, idx, &v);
    // SafeArrayPutElement stores a copy of the VARIANT, so the local one with its string is
    // released here.
    VariantClear(&v);
  }
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = sa;
  return S_OK;
}

// Sets one cell and is used for single values, fills and arrays alike. It does not mark the book
// as changed; PutValue does that once at the end.
HRESULT RangeObject::PutCell(LONG r, LONG c, const VARIANT* v) {
  v = Deref(v);
  Cell cell;
  // Owns what another object returns as its value, and v then points into it. It must therefore
  // live until v is no longer read, and every return after this point clears it.
  VARIANT value;
  VariantInit(&value);
  if (v && v->vt == VT_DISPATCH) {
    // Another object stands for its value (a cell for its content).
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!v->pdispVal || FAILED(v->pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value,
                                                   nullptr, nullptr)) ||
        value.vt == VT_DISPATCH || (value.vt & VT_ARRAY)) {
      VariantClear(&value);
      return DISP_E_TYPEMISMATCH;
    }
    v = &value;
  }
  VARTYPE vt = v ? v->vt : static_cast<VARTYPE>(VT_EMPTY);
  switch (vt) {
    // All three empty the cell. That makes writing Empty, Null or an omitted argument the same as
    // clearing its content.
    case VT_EMPTY: case VT_NULL: case VT_ERROR: break;
    case VT_BSTR:
      // An empty string leaves the kind at kEmpty, so writing "" removes the content and stores no
      // empty text.
      if (SysStringLen(v->bstrVal)) {
        cell.kind = Cell::kText;
        cell.text.assign(BstrView(v->bstrVal).substr(0, kMaxText));
      }
      break;
    case VT_BOOL:
      cell.kind = Cell::kBool;
      cell.number = v->boolVal ? 1 : 0;
      break;
    case VT_DATE:
      cell.kind = Cell::kNumber;
      cell.number = v->date;
      cell.date = true;
      break;
    default: {
      double d;
      if (!ArgToR8(v, &d)) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
      }
      // Infinity and NaN have no form in an .xlsx number, so they are refused here and not first
      // when the file is written.
      if (!std::isfinite(d)) {
        VariantClear(&value);
        return Fail(u"The number is not valid.");
      }
      cell.kind = Cell::kNumber;
      cell.number = d;
    }
  }
  VariantClear(&value);
  if (cell.kind == Cell::kEmpty) {
    // An emptied cell with a style stays in the map as a styled blank, which the writer still
    // gives its format. Without a style the entry goes, so the map stays sparse and UsedRange can
    // shrink.
    if (!sheet_->StyleAt(r, c).Empty()) sheet_->cells[{r, c}] = cell;
    else sheet_->cells.erase({r, c});
  } else {
    sheet_->cells[{r, c}] = cell;
  }
  return S_OK;
}

// An array is laid over the area from its upper left cell, any other value goes into each cell.
// Cells beyond the array keep their content, and elements beyond the area are ignored.
HRESULT RangeObject::PutValue(const VARIANT* v) {
  v = Deref(v);
  if (v && (v->vt & VT_ARRAY)) {
    // With VT_BYREF the VARIANT holds a pointer to the array pointer, so there is one more step to
    // the array.
    SAFEARRAY* sa = (v->vt & VT_BYREF) ? *v->pparray : v->parray;
    if (!sa) return E_INVALIDARG;
    UINT dims = SafeArrayGetDim(sa);
    if (dims != 1 && dims != 2) return Fail(u"Only one- and two-dimensional arrays can be written.");
    // Bounds are read and not assumed, since scripts pass arrays that start at 0 as well as at 1.
    // Elements 0 to 4 give 4 - 0 + 1 = 5.
    LONG lo1, hi1, lo2 = 0, hi2 = 0;
    SafeArrayGetLBound(sa, 1, &lo1);
    SafeArrayGetUBound(sa, 1, &hi1);
    if (dims == 2) {
      SafeArrayGetLBound(sa, 2, &lo2);
      SafeArrayGetUBound(sa, 2, &hi2);
    }
    // A vector fills a row; a two-dimensional array is rows by columns.
    LONG rows = dims == 2 ? hi1 - lo1 + 1 : 1, cols = dims == 2 ? hi2 - lo2 + 1 : hi1 - lo1 + 1;
    VARTYPE elementType = static_cast<VARTYPE>(v->vt & VT_TYPEMASK);
    for (LONG r = 0; r < area_.Rows() && r < rows; ++r)
      for (LONG c = 0; c < area_.Cols() && c < cols; ++c) {
        LONG idx[2];
        // For two dimensions the first index is the row and the second the column. A vector has
        // only the column index, and rows is 1.
        if (dims == 2) {
          idx[0] = lo1 + r;
          idx[1] = lo2 + c;
        } else {
          idx[0] = lo1 + c;
        }
        VARIANT e;
        VariantInit(&e);
        if (elementType == VT_VARIANT) {
          // SafeArrayGetElement gives a copy, which is cleared below after each cell. An element
          // that cannot be read leaves its cell as it was.
          if (FAILED(SafeArrayGetElement(sa, idx, &e))) continue;
        } else {
          void* p = nullptr;
          if (FAILED(SafeArrayPtrOfIndex(sa, idx, &p))) continue;
          // Arrays of a plain type, such as doubles or strings, hold bare values. A by-reference
          // VARIANT of that type is put over the element, and VariantCopyInd turns it into an
          // ordinary value with its own copy.
          VARIANT ref;
          VariantInit(&ref);
          ref.vt = static_cast<VARTYPE>(elementType | VT_BYREF);
          ref.byref = p;
          if (FAILED(VariantCopyInd(&e, &ref))) continue;
        }
        HRESULT hr = PutCell(area_.r1 + r, area_.c1 + c, &e);
        VariantClear(&e);
        if (FAILED(hr)) return hr;
      }
    book_->Changed();
    return S_OK;
  }
  if (area_.Cells() > kMaxArrayCells) {
    // Clearing a large area: drop what is there.
    if (!v || v->vt == VT_EMPTY || v->vt == VT_NULL) {
      // Walks the stored cells and not the area, so emptying a whole sheet costs only what is in
      // it. erase returns the next position, which keeps the iterator valid.
      for (auto it = sheet_->cells.begin(); it != sheet_->cells.end();)
        it = area_.Contains(it->first.first, it->first.second) ? sheet_->cells.erase(it) : std::next(it);
      book_->Changed();
      return S_OK;
    }
    return Fail(u"The range is too large to be filled at once.");
  }
  for (LONG r = area_.r1; r <= area_.r2; ++r)
    for (LONG c = area_.c1; c <= area_.c2; ++c) {
      HRESULT hr = PutCell(r, c, v);
      if (FAILED(hr)) return hr;
    }
  book_->Changed();
  return S_OK;
}

// The text for Text and for the width estimate of AutoFit. The number format of the cell does not
// enter into it.
std::u16string DisplayText(const Cell& c) {
  switch (c.kind) {
    case Cell::kText: return c.text;
    case Cell::kBool: return c.number ? u"TRUE" : u"FALSE";
    case Cell::kNumber: {
      if (c.date) {
        VARIANT d, s;
        VariantInit(&d);
        VariantInit(&s);
        d.vt = VT_DATE;
        d.date = c.number;
        std::u16string out;
        if (SUCCEEDED(VariantChangeType(&s, &d, 0, VT_BSTR))) out.assign(BstrView(s.bstrVal));
        VariantClear(&s);
        return out;
      }
      return FormatDouble(c.number, 11);
    }
    default: return u"";
  }
}

HRESULT RangeObject::Member(DISPID id, DispArgs& a, VARIANT* result) {
  switch (id) {
    // The default member has two meanings: range(2, 3) picks a cell, and range without arguments
    // is its value. With an index it is therefore turned into kItem and handled by the second
    // switch.
    case DISPID_VALUE:
      if (a.Has(0)) {
        id = kItem;
        break;
      }
      [[fallthrough]];
    case kValue:
    case kValue2:
    case kFormula:
      // Only a plain Value read hands out dates as VT_DATE. Value2 and Formula give the number.
      if (IsGet(a)) return GetValue(result, id != kValue2 && id != kFormula);
      return PutValue(a.value);
  }
  switch (id) {
    case kText: {
      auto it = sheet_->cells.find({area_.r1, area_.c1});
      ReturnString(result, it == sheet_->cells.end() ? u"" : DisplayText(it->second));
      return S_OK;
    }
    case kItem:
    case kCells:
    case DISPID_VALUE: {
      if (!a.Has(0)) {
        AddRef();
        return ReturnDispatch(result, this);
      }
      // Positions are relative to the range and count from 1: Item(2, 2) of B2:D9 is C3. They may
      // point beyond the range, as long as the result is on the sheet.
      LONG r, c = 1;
      const VARIANT* first = a.Arg(0);
      if (!a.Has(1) && Deref(first)->vt == VT_BSTR) {
        Area rel;
        if (!AreaOf(first, sheet_, &rel)) return Fail(u"The reference is not valid.");
        // An address text is relative too, and only its upper left cell counts: Item("B1") of a
        // range starting at C5 is D5.
        r = rel.r1;
        c = rel.c1;
      } else {
        if (!ArgToI4(first, &r)) return DISP_E_TYPEMISMATCH;
        if (a.Has(1)) {
          const VARIANT* second = Deref(a.Arg(1));
          std::u16string letters;
          if (second->vt == VT_BSTR && ArgToString(second, &letters)) {
            LONG row;
            // A column can be given by its letters: Cells(3, "C") is C3. ParseRef returns row 0
            // for letters alone, so "C5" or "7" is refused.
            if (!ParseRef(letters, &row, &c) || row != 0 || c == 0) return Fail(u"The column is not valid.");
          } else if (!ArgToI4(second, &c)) {
            return DISP_E_TYPEMISMATCH;
          }
        } else if (area_.Cols() > 1) {
          // One index counts cells across the rows of the range.
          LONG n = r - 1;
          // In the three-column range B2:D9, index 5 gives n = 4, row 4 / 3 + 1 = 2 and column 4 %
          // 3 + 1 = 2, which is cell C3. A range of one column needs none of this, as the index is
          // the row already.
          r = n / area_.Cols() + 1;
          c = n % area_.Cols() + 1;
        }
      }
      LONG rr = area_.r1 + r - 1, cc = area_.c1 + c - 1;
      if (rr < 1 || cc < 1 || rr > kMaxRows || cc > kMaxCols) return Fail(u"The cell is outside the sheet.");
      return ReturnDispatch(result, Sub(Area{rr, cc, rr, cc}));
    }
    case kRange: {
      Area first, second;
      if (!a.Has(0) || !AreaOf(a.Arg(0), sheet_, &first)) return Fail(u"The reference is not valid.");
      if (a.Has(1)) {
        if (!AreaOf(a.Arg(1), sheet_, &second)) return Fail(u"The reference is not valid.");
        first = Area{std::min(first.r1, second.r1), std::min(first.c1, second.c1), std::max(first.r2, second.r2),
                     std::max(first.c2, second.c2)};
      }
      // Range on a range is relative as well: for a range starting at C5, "A1:B2" means C5:D6. An
      // area that begins at row and column 1 or later can leave the sheet only at the far end, so
      // only that is checked.
      Area rel{area_.r1 + first.r1 - 1, area_.c1 + first.c1 - 1, area_.r1 + first.r2 - 1, area_.c1 + first.c2 - 1};
      if (rel.r2 > kMaxRows || rel.c2 > kMaxCols) return Fail(u"The range is outside the sheet.");
      return ReturnDispatch(result, Sub(rel));
    }
    case kResize: {
      // A dimension that is left out keeps its present size, and the upper left cell stays.
      // Resize(1) of B2:D9 gives B2:D2.
      LONG rows = area_.Rows(), cols = area_.Cols();
      if (a.Has(0) && !ArgToI4(a.Arg(0), &rows)) return DISP_E_TYPEMISMATCH;
      if (a.Has(1) && !ArgToI4(a.Arg(1), &cols)) return DISP_E_TYPEMISMATCH;
      if (rows < 1 || cols < 1 || area_.r1 + rows - 1 > kMaxRows || area_.c1 + cols - 1 > kMaxCols)
        return Fail(u"The size is not valid.");
      return ReturnDispatch(result, Sub(Area{area_.r1, area_.c1, area_.r1 + rows - 1, area_.c1 + cols - 1}));
    }
    case kOffset: {
      LONG dr = 0, dc = 0;
      if (a.Has(0) && !ArgToI4(a.Arg(0), &dr)) return DISP_E_TYPEMISMATCH;
      if (a.Has(1) && !ArgToI4(a.Arg(1), &dc)) return DISP_E_TYPEMISMATCH;
      // Both corners move by the same amount, so the size stays. Offset(1, 0) of B2:D2 is B3:D3,
      // and negative values move up and left.
      Area o{area_.r1 + dr, area_.c1 + dc, area_.r2 + dr, area_.c2 + dc};
      if (o.r1 < 1 || o.c1 < 1 || o.r2 > kMaxRows || o.c2 > kMaxCols) return Fail(u"The range is outside the sheet.");
      return ReturnDispatch(result, Sub(o));
    }
    case kRows:
    case kColumns: {
      if (!a.Has(0)) {
        // Without an index the same area comes back, but marked so that Count gives rows or
        // columns. It is made here directly because NewRange has no way to pass the mark.
        auto* collection = new RangeObject(app_, book_, sheet_, area_);
        collection->countBy_ = id == kRows ? kByRows : kByColumns;
        return ReturnDispatch(result, collection);
      }
      LONG i;
      const VARIANT* arg = Deref(a.Arg(0));
      std::u16string text;
      if (arg->vt == VT_BSTR && ArgToString(arg, &text)) {
        Area whole;
        // ParseAddress refuses a column or row alone, so "C" is written as "C:C" and "4" as "4:4".
        // A text such as "B:D" goes in unchanged.
        std::u16string t = text.find(u':') == std::u16string::npos ? text + u":" + text : text;
        if (!ParseAddress(t, &whole)) return Fail(u"The reference is not valid.");
        return ReturnDispatch(result, Sub(whole));
      }
      if (!ArgToI4(arg, &i) || i < 1) return DISP_E_TYPEMISMATCH;
      if (id == kRows) {
        // A number counts from the start of this range and keeps its width: Rows(2) of B2:D9 is
        // B3:D3. Columns does the same with the height.
        LONG r = area_.r1 + i - 1;
        if (r > kMaxRows) return Fail(u"The row is outside the sheet.");
        return ReturnDispatch(result, Sub(Area{r, area_.c1, r, area_.c2}));
      }
      LONG c = area_.c1 + i - 1;
      if (c > kMaxCols) return Fail(u"The column is outside the sheet.");
      return ReturnDispatch(result, Sub(Area{area_.r1, c, area_.r2, c}));
    }
    case kEntireRow: return ReturnDispatch(result, Sub(Area{area_.r1, 1, area_.r2, kMaxCols}));
    case kEntireColumn: return ReturnDispatch(result, Sub(Area{1, area_.c1, kMaxRows, area_.c2}));
    case kCount:
      if (countBy_ != kByCells) {
        ReturnI4(result, countBy_ == kByRows ? area_.Rows() : area_.Cols());
        return S_OK;
      }
      ReturnR8(result, area_.Cells());
      // The count is a LONG where it fits and a double otherwise. A whole sheet has 17179869184
      // cells, beyond INT_MAX, so the double set before stays.
      if (area_.Cells() <= INT_MAX) ReturnI4(result, static_cast<LONG>(area_.Cells()));
      return S_OK;
    case kRow: ReturnI4(result, area_.r1); return S_OK;
    case kColumn: ReturnI4(result, area_.c1); return S_OK;
    case kAddress: {
      bool absRow = true, absCol = true;
      if (a.Has(0)) ArgToBool(a.Arg(0), &absRow);
      if (a.Has(1)) ArgToBool(a.Arg(1), &absCol);
      // Both switches are on by default, so B2 reads "$B$2"; with RowAbsolute false it is "$B2". A
      // range of several cells gets both corners, as in "$B$2:$D$9".
      auto ref = [&](LONG r, LONG c) {
        return (absCol ? u"$" : u"") + ColumnName(c) + (absRow ? u"$" : u"") + Num(r);
      };
      std::u16string s = ref(area_.r1, area_.c1);
      if (area_.Cells() > 1) s += u":" + ref(area_.r2, area_.c2);
      ReturnString(result, s);
      return S_OK;
    }
    case kFont: return ReturnDispatch(result, new StyleObject(app_, book_, sheet_, area_, StyleObject::kFontKind));
    case kInterior:
      return ReturnDispatch(result, new StyleObject(app_, book_, sheet_, area_, StyleObject::kInteriorKind));
    case kBorders:
      return ReturnDispatch(result, new StyleObject(app_, book_, sheet_, area_, StyleObject::kBordersKind));
    case kColumnWidth:
    case kRowHeight: {
      // Both properties share one path and differ only in the map, the side of the area and the
      // limits. A read gives the first column or row of the range.
      std::map<LONG, double>& sizes = id == kColumnWidth ? sheet_->columnWidths : sheet_->rowHeights;
      LONG first = id == kColumnWidth ? area_.c1 : area_.r1, last = id == kColumnWidth ? area_.c2 : area_.r2;
      if (IsGet(a)) {
        auto it = sizes.find(first);
        ReturnR8(result, it != sizes.end() ? it->second : id == kColumnWidth ? 8.43 : 15.0);
        return S_OK;
      }
      double v;
      if (!ArgToR8(a.value, &v) || v < 0 || v > (id == kColumnWidth ? 255 : 409))
        return Fail(u"The size is not valid.");
      // Sets at most 20001 entries. A sheet has only 16384 columns, so this can only cut off row
      // heights, for instance on whole columns, and keeps the map from taking a million rows.
      if (last - first > 20000) last = first + 20000;
      for (LONG i = first; i <= last; ++i) sizes[i] = v;
      book_->Changed();
      return S_OK;
    }
    case kNumberFormat:
    case kNumberFormatLocal: {
      if (IsGet(a)) {
        // The style getters of a range report its upper left cell, with the usual default when no
        // rule sets the property.
        ReturnString(result, sheet_->StyleAt(area_.r1, area_.c1).numberFormat.value_or(u"General"));
        return S_OK;
      }
      std::u16string f;
      if (!ArgToString(a.value, &f)) return DISP_E_TYPEMISMATCH;
      Style s;
      s.numberFormat = f;
      AddStyle(s);
      return S_OK;
    }
    case kOrientation: {
      if (IsGet(a)) {
        ReturnI4(result, sheet_->StyleAt(area_.r1, area_.c1).orientation.value_or(-4128));
        return S_OK;
      }
      LONG v;
      if (!ArgToI4(a.value, &v)) return DISP_E_TYPEMISMATCH;
      Style s;
      s.orientation = v;
      AddStyle(s);
      return S_OK;
    }
    case kHorizontalAlignment:
    case kVerticalAlignment: {
      Style cur = sheet_->StyleAt(area_.r1, area_.c1);
      if (IsGet(a)) {
        ReturnI4(result, (id == kHorizontalAlignment ? cur.halign : cur.valign)
                             .value_or(id == kHorizontalAlignment ? xlGeneral : xlBottom));
        return S_OK;
      }
      LONG v;
      if (!ArgToI4(a.value, &v)) return DISP_E_TYPEMISMATCH;
      Style s;
      (id == kHorizontalAlignment ? s.halign : s.valign) = v;
      AddStyle(s);
      return S_OK;
    }
    case kWrapText: {
      if (IsGet(a)) {
        ReturnBool(result, sheet_->StyleAt(area_.r1, area_.c1).wrap.value_or(false));
        return S_OK;
      }
      bool v;
      if (!ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
      Style s;
      s.wrap = v;
      AddStyle(s);
      return S_OK;
    }
    case kAutoFit: {
      // Column widths from the longest text (a wide character counts twice).
      std::map<LONG, double> widths;
      for (const auto& [pos, cell] : sheet_->cells) {
        if (!area_.Contains(pos.first, pos.second)) continue;
        double w = 0;
        for (char16_t ch : DisplayText(cell)) w += ch >= 0x1100 ? 2.0 : 1.0;
        widths[pos.second] = std::max(widths[pos.second], w);
      }
      // One character of margin, then limited to 8.43 to 100. "Total" needs 5 + 1 = 6 and gets
      // 8.43; twelve wide characters need 24 + 1 = 25.
      for (const auto& [col, w] : widths) sheet_->columnWidths[col] = std::clamp(w + 1.0, 8.43, 100.0);
      book_->Changed();
      return S_OK;
    }
    case kSelect:
    case kActivate: return S_OK;
    case kClear:
    case kClearContents:
    case kClearFormats: {
      // ClearContents removes only the cells, ClearFormats only changes the look, and Clear does
      // both.
      if (id != kClearFormats)
        for (auto it = sheet_->cells.begin(); it != sheet_->cells.end();)
          it = area_.Contains(it->first.first, it->first.second) ? sheet_->cells.erase(it) : std::next(it);
      if (id != kClearContents) {
        Style none;
        // Rules are never taken back, so a clear adds one with explicit "off" values over the
        // older ones. Leaving these fields unset would let the earlier rules show through.
        none.bold = false;
        none.italic = false;
        none.underline = LXW_UNDERLINE_NONE;
        none.fill = 0xFFFFFFFF;
        none.border = xlNone;
        sheet_->styles.emplace_back(area_, none);
      }
      book_->Changed();
      return S_OK;
    }
    case kMergeCells:
    case kMergeCells + 0x10000: {
      if (id == kMergeCells && IsGet(a)) {
        bool merged = false;
        // True when a merged area begins at the upper left cell of this range; the sizes are not
        // compared.
        for (const Area& m : sheet_->merges) merged = merged || (m.r1 == area_.r1 && m.c1 == area_.c1);
        ReturnBool(result, merged);
        return S_OK;
      }
      bool v = true;
      if (id == kMergeCells && !ArgToBool(a.value, &v)) return DISP_E_TYPEMISMATCH;
      auto& ms = sheet_->merges;
      ms.erase(std::remove_if(ms.begin(), ms.end(),
                              [&](const Area& m) {
                                // Two rectangles are apart when one ends before the other begins,
                                // in rows or in columns. Everything that touches the range is
                                // removed, also when merging anew, because merged areas in a file
                                // may not overlap.
                                return !(m.r2 < area_.r1 || m.r1 > area_.r2 || m.c2 < area_.c1 || m.c1 > area_.c2);
                              }),
               ms.end());
      // Setting MergeCells to false ends with the removal above. A single cell has nothing to
      // merge.
      if (v && area_.Cells() > 1 && area_.Cells() <= 1e6) ms.push_back(area_);
      book_->Changed();
      return S_OK;
    }
    case kParent + 0x10000:
    case kParent: return ReturnDispatch(result, NewWorksheet(app_, book_, sheet_));
    case kApplication:
      app_->AddRef();
      return ReturnDispatch(result, app_);
  }
  return DISP_E_MEMBERNOTFOUND;
}

// These functions are declared before the classes, so that each object can create the others
// without knowing their definitions. The new object's first reference goes to the caller, who
// passes it on through ReturnDispatch or releases it.
IDispatch* NewWorkbooks(AppObject* app) { return new WorkbooksObject(app); }
IDispatch* NewWorkbook(AppObject* app, std::shared_ptr<Workbook> book) { return new WorkbookObject(app, std::move(book)); }
IDispatch* NewSheets(AppObject* app, std::shared_ptr<Workbook> book) { return new SheetsObject(app, std::move(book)); }
IDispatch* NewWorksheet(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet) {
  return new WorksheetObject(app, std::move(book), std::move(sheet));
}
IDispatch* NewRange(AppObject* app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet, Area area) {
  return new RangeObject(app, std::move(book), std::move(sheet), area);
}

// ---- Registration ---------------------------------------------------------------------------

// {00024500-0000-0000-C000-000000000046}
constexpr CLSID kApplicationClass = {0x00024500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// QueryInterface takes the caller's reference and Release gives up the one from creation. If the
// interface is not supported, that Release destroys the object and hr carries the error.
HRESULT CreateApplication(IUnknown* outer, REFIID riid, void** ppv) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* app = new AppObject;
  HRESULT hr = app->QueryInterface(riid, ppv);
  app->Release();
  return hr;
}

// Constructed when the program or library is loaded, which makes the class known under its id and
// both names before a script asks for it. Each creation gives a new application with books of its
// own.
const ComClassRegistration kRegistration(kApplicationClass, CreateApplication,
                                         {"Excel.Application", "Excel.Application.16"});

}  // namespace
}  // namespace platform::ole::sheet
