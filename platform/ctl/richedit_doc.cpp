// The rich edit's text model, the CHARFORMAT records and RTF.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/detail/text.h"
#include "platform/winnls.h"
#include "richedit_internal.h"

namespace platform::ctl::rich {

// The records are told apart by their cbSize, as rich edit does; these are Windows' sizes.
static_assert(sizeof(CHARFORMATA) == 60 && sizeof(CHARFORMAT2A) == 84);
// The four CHARFORMAT sizes differ (60, 84, 92 and 116), so the first UINT alone tells
// ReadCharFormat and WriteCharFormat which record they were given.
static_assert(sizeof(CHARFORMATW) == 92 && sizeof(CHARFORMAT2W) == 116);
static_assert(sizeof(PARAFORMAT) == 156 && sizeof(PARAFORMAT2) == 188);

// ---- Formats -----------------------------------------------------------------------------

namespace {

// Effects whose CFE_ bit has the same value as its mask bit, so mask & kEffectBits gives the bits
// to copy. The two automatic colour bits are left out because they travel with their colours in
// Merge.
constexpr DWORD kEffectBits = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED | CFE_LINK |
                              CFE_SUBSCRIPT | CFE_SUPERSCRIPT;

}  // namespace

// A masked effect is copied whether it is on or off in change. With a bold italic base, an empty
// change and mask CFM_BOLD, the result is italic only and its weight drops to FW_NORMAL.
Format Merge(const Format& base, const Format& change, DWORD mask) {
  Format f = base;
  DWORD bits = mask & kEffectBits;
  f.effects = (f.effects & ~bits) | (change.effects & bits);
  // CFM_SUBSCRIPT covers the subscript and superscript bits together, so a superscript base under
  // a subscript change loses its superscript.
  if (mask & CFM_SUBSCRIPT) f.effects = (f.effects & ~CFM_SUBSCRIPT) | (change.effects & CFM_SUBSCRIPT);
  // The colour and its automatic flag move as one. Copying only the colour onto an automatic base
  // would have no effect, since WriteRtf and Agree look at the flag first.
  if (mask & CFM_COLOR) {
    f.effects = (f.effects & ~CFE_AUTOCOLOR) | (change.effects & CFE_AUTOCOLOR);
    f.color = change.color;
  }
  if (mask & CFM_BACKCOLOR) {
    f.effects = (f.effects & ~CFE_AUTOBACKCOLOR) | (change.effects & CFE_AUTOBACKCOLOR);
    f.back = change.back;
  }
  if (mask & CFM_SIZE) f.height = change.height;
  if (mask & CFM_OFFSET) f.offset = change.offset;
  if (mask & CFM_CHARSET) f.charset = change.charset;
  // The pitch has no mask bit of its own and comes with the face; the charset is chosen separately
  // by CFM_CHARSET.
  if (mask & CFM_FACE) {
    f.face = change.face;
    f.pitch = change.pitch;
  }
  // An explicit weight wins over CFM_BOLD and sets the bold flag to match: 600 turns bold on, 500
  // turns it off, even if change.effects says otherwise.
  if (mask & CFM_WEIGHT) {
    f.weight = change.weight;
    if (change.weight >= FW_SEMIBOLD) f.effects |= CFE_BOLD;
    else f.effects &= ~CFE_BOLD;
  } else if (mask & CFM_BOLD) {
    // With only CFM_BOLD the weight follows the merged flag, so a base of weight 900 made bold
    // again ends at 700.
    f.weight = (f.effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  }
  return f;
}

// Compares property by property; two equal formats give exactly kKnownMask. The pitch is not
// compared.
DWORD Agree(const Format& a, const Format& b) {
  DWORD m = 0;
  for (DWORD bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED, CFM_LINK})
    if ((a.effects & bit) == (b.effects & bit)) m |= bit;
  if ((a.effects & CFM_SUBSCRIPT) == (b.effects & CFM_SUBSCRIPT)) m |= CFM_SUBSCRIPT;
  // Two automatic colours agree whatever values are stored beside them, while an automatic and an
  // explicit colour differ even if the stored values are the same.
  if ((a.effects & CFE_AUTOCOLOR) == (b.effects & CFE_AUTOCOLOR) && ((a.effects & CFE_AUTOCOLOR) || a.color == b.color))
    m |= CFM_COLOR;
  if ((a.effects & CFE_AUTOBACKCOLOR) == (b.effects & CFE_AUTOBACKCOLOR) &&
      ((a.effects & CFE_AUTOBACKCOLOR) || a.back == b.back))
    m |= CFM_BACKCOLOR;
  if (a.height == b.height) m |= CFM_SIZE;
  if (a.offset == b.offset) m |= CFM_OFFSET;
  if (a.charset == b.charset) m |= CFM_CHARSET;
  if (a.face == b.face) m |= CFM_FACE;
  if (a.weight == b.weight) m |= CFM_WEIGHT;
  return m;
}

namespace {

// Works on the ANSI and the wide records because these fields have the same names in both. The
// face name differs in character type, so ReadCharFormat reads it.
template <class Record>
void ReadCommon(const Record* r, Format* f, DWORD* mask) {
  *mask = r->dwMask;
  // All effect bits are taken, masked or not; the mask returned beside them tells Merge which ones
  // count.
  f->effects = r->dwEffects;
  f->height = r->yHeight;
  f->offset = r->yOffset;
  // Dropping the top byte leaves plain RGB, so equal colours compare equal in Format's operator==
  // and in WriteRtf's colour table.
  f->color = r->crTextColor & 0x00FFFFFF;
  f->charset = r->bCharSet;
  f->pitch = r->bPitchAndFamily;
  // A weight taken from the bold flag keeps the two in step for records without a weight;
  // ReadCharFormat overrides it when CFM_WEIGHT is given.
  f->weight = (r->dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
}

// Fills every field whatever the mask, which only goes into dwMask for the caller to judge by.
// cbSize is left as it was, so the record keeps its kind.
template <class Record>
void WriteCommon(const Format& f, DWORD mask, Record* r) {
  r->dwMask = mask;
  r->dwEffects = f.effects;
  r->yHeight = f.height;
  r->yOffset = f.offset;
  r->crTextColor = f.color;
  r->bCharSet = f.charset;
  r->bPitchAndFamily = f.pitch;
}

}  // namespace

// The caller must have set cbSize. A null record or an unknown size returns false with out and
// mask untouched.
bool ReadCharFormat(const void* record, Format* out, DWORD* mask) {
  if (!record) return false;
  UINT size = *static_cast<const UINT*>(record);
  Format f;
  if (size == sizeof(CHARFORMATA) || size == sizeof(CHARFORMAT2A)) {
    auto* r = static_cast<const CHARFORMATA*>(record);
    ReadCommon(r, &f, mask);
    // The name may fill the whole array without a terminator, so the length search is bounded.
    f.face.assign(r->szFaceName, strnlen(r->szFaceName, LF_FACESIZE));
    // Only the longer record has a back colour and a weight. For the short one both mask bits are
    // cleared, or Merge would copy values the caller never gave.
    if (size == sizeof(CHARFORMAT2A)) {
      auto* r2 = static_cast<const CHARFORMAT2A*>(record);
      f.back = r2->crBackColor & 0x00FFFFFF;
      if (r2->dwMask & CFM_WEIGHT) f.weight = r2->wWeight;
    } else {
      *mask &= ~(CFM_BACKCOLOR | CFM_WEIGHT);
    }
  } else if (size == sizeof(CHARFORMATW) || size == sizeof(CHARFORMAT2W)) {
    auto* r = static_cast<const CHARFORMATW*>(record);
    ReadCommon(r, &f, mask);
    size_t n = 0;
    while (n < LF_FACESIZE && r->szFaceName[n]) ++n;
    // Format keeps faces in the system code page, so the same font read from an ANSI and from a
    // wide record compares equal and Intern can share the format.
    f.face = Utf16ToAcp(std::u16string_view(r->szFaceName, n));
    if (size == sizeof(CHARFORMAT2W)) {
      auto* r2 = static_cast<const CHARFORMAT2W*>(record);
      f.back = r2->crBackColor & 0x00FFFFFF;
      if (r2->dwMask & CFM_WEIGHT) f.weight = r2->wWeight;
    } else {
      *mask &= ~(CFM_BACKCOLOR | CFM_WEIGHT);
    }
  } else {
    return false;
  }
  *out = f;
  return true;
}

// Here cbSize also says how much memory the caller owns: the back colour and weight are written
// only when the size is that of the longer record.
bool WriteCharFormat(const Format& f, DWORD mask, void* record) {
  if (!record) return false;
  UINT size = *static_cast<const UINT*>(record);
  if (size == sizeof(CHARFORMATA) || size == sizeof(CHARFORMAT2A)) {
    auto* r = static_cast<CHARFORMATA*>(record);
    WriteCommon(f, mask, r);
    // lstrcpyn cuts the name to LF_FACESIZE - 1 characters and always ends it with a zero.
    lstrcpyn(r->szFaceName, f.face.c_str(), LF_FACESIZE);
    if (size == sizeof(CHARFORMAT2A)) {
      auto* r2 = static_cast<CHARFORMAT2A*>(record);
      r2->crBackColor = f.back;
      r2->wWeight = f.weight;
    } else {
      // The short record has no room for these two, so the mask must not claim that they were
      // filled in.
      r->dwMask &= ~(CFM_BACKCOLOR | CFM_WEIGHT);
    }
    return true;
  }
  if (size == sizeof(CHARFORMATW) || size == sizeof(CHARFORMAT2W)) {
    auto* r = static_cast<CHARFORMATW*>(record);
    WriteCommon(f, mask, r);
    std::u16string w = AcpToUtf16(f.face);
    // One place stays free for the terminator: a name of 40 units is cut to 31 and the zero goes
    // to index 31.
    size_t n = std::min<size_t>(w.size(), LF_FACESIZE - 1);
    std::memcpy(r->szFaceName, w.data(), n * sizeof(WCHAR));
    r->szFaceName[n] = 0;
    if (size == sizeof(CHARFORMAT2W)) {
      auto* r2 = static_cast<CHARFORMAT2W*>(record);
      r2->crBackColor = f.back;
      r2->wWeight = f.weight;
    } else {
      r->dwMask &= ~(CFM_BACKCOLOR | CFM_WEIGHT);
    }
    return true;
  }
  return false;
}

// Covers what a LOGFONT can hold; the colours and the vertical offset are left to whoever draws
// the text.
LOGFONTA LogFontOf(const Format& f, int dpi) {
  LOGFONTA lf{};
  LONG h = f.height;
  // Raised and lowered text is drawn at two thirds of its size: 180 twips become 120.
  if (f.effects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT)) h = h * 2 / 3;
  // An inch is 1440 twips, so 180 twips at 96 dpi give 12 pixels. The negative sign asks GDI for
  // that character height, not cell height. The floor of 20 twips, one point, keeps tiny or zero
  // heights from reaching 0, which GDI takes as a default size.
  lf.lfHeight = -MulDiv(std::max<LONG>(h, 20), dpi, 1440);
  // The bold flag raises the weight to at least FW_BOLD but leaves a heavier one, such as 900,
  // alone.
  lf.lfWeight = (f.effects & CFE_BOLD) ? std::max<int>(f.weight, FW_BOLD) : f.weight;
  lf.lfItalic = (f.effects & CFE_ITALIC) ? 1 : 0;
  // Links are shown underlined without having the underline effect themselves.
  lf.lfUnderline = (f.effects & (CFE_UNDERLINE | CFE_LINK)) ? 1 : 0;
  lf.lfStrikeOut = (f.effects & CFE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = f.charset;
  lf.lfPitchAndFamily = f.pitch;
  lstrcpyn(lf.lfFaceName, f.face.c_str(), LF_FACESIZE);
  return lf;
}

// ---- The document ------------------------------------------------------------------------

Document::Document() { formats.push_back(Format{}); }

// Equal formats share one index, so runs can be told apart by comparing indices, as WriteRtf does.
// The search is linear in the number of formats. A new entry may move the vector's storage, so
// hold no reference into formats across this call.
uint16_t Document::Intern(const Format& f) {
  for (size_t i = 0; i < formats.size(); ++i)
    if (formats[i] == f) return static_cast<uint16_t>(i);
  // Indices stay valid for the control's life (undo keeps them); a full table lends the
  // default format.
  if (formats.size() >= 0xFFF0) return 0;
  formats.push_back(f);
  return static_cast<uint16_t>(formats.size() - 1);
}

// Looks outward from pos for the nearest '\r' on each side. In "ab\rcd", positions 0 to 2 give [0,
// 2) and positions 3 to 5 give [3, 5).
void Document::Paragraph(LONG pos, LONG* start, LONG* end) const {
  LONG n = Length();
  pos = std::clamp<LONG>(pos, 0, n);
  // Testing the character before s makes a '\r' at pos belong to the paragraph it ends, not to the
  // next one.
  LONG s = pos;
  while (s > 0 && text[static_cast<size_t>(s - 1)] != u'\r') --s;
  LONG e = pos;
  while (e < n && text[static_cast<size_t>(e)] != u'\r') ++e;
  *start = s;
  *end = e;
}

// Only the entry at the paragraph's '\r' is read; the align values of its other characters have no
// effect here. The last paragraph has no '\r' and uses endAlign.
uint8_t Document::AlignOf(LONG pos) const {
  LONG s, e;
  Paragraph(pos, &s, &e);
  return e < Length() ? align[static_cast<size_t>(e)] : endAlign;
}

// Walks from paragraph to paragraph and sets the alignment at each end. In "ab\rcd\ref" the range
// 1 to 4 sets the entries at 2 and 5. At least one paragraph is set, even when from equals to.
void Document::SetAlign(LONG from, LONG to, uint8_t a) {
  LONG s, e;
  Paragraph(from, &s, &e);
  for (;;) {
    if (e < Length()) align[static_cast<size_t>(e)] = a;
    else endAlign = a;
    if (e >= to || e >= Length()) break;
    Paragraph(e + 1, &s, &e);
  }
}

// Keeps text, fmt and align at the same length, which the rest of the class relies on when it uses
// one index for all three.
void Document::Replace(LONG pos, LONG count, const std::u16string& s, const std::vector<uint16_t>& fmts) {
  pos = std::clamp<LONG>(pos, 0, Length());
  // Depends on the clamped pos: the count can't reach past the end of the text.
  count = std::clamp<LONG>(count, 0, Length() - pos);
  // The alignment of the paragraph the change starts in goes to the new paragraph ends.
  uint8_t a = AlignOf(pos);
  size_t p = static_cast<size_t>(pos);
  // AlignOf had to run before this line, as it searches the old text. A removed '\r' takes its
  // alignment with it, so the joined paragraph gets that of the next '\r', or endAlign.
  text.replace(p, static_cast<size_t>(count), s);
  fmt.erase(fmt.begin() + pos, fmt.begin() + pos + count);
  align.erase(align.begin() + pos, align.begin() + pos + count);
  // No formats means the default, index 0. A list whose length differs from that of s lends its
  // first entry to all characters.
  std::vector<uint16_t> f(s.size(), fmts.empty() ? 0 : fmts[0]);
  if (fmts.size() == s.size()) f = fmts;
  fmt.insert(fmt.begin() + pos, f.begin(), f.end());
  align.insert(align.begin() + pos, s.size(), a);
}

// Changes only fmt. A range with to before from is clamped to an empty one and does nothing.
void Document::Apply(LONG from, LONG to, const Format& change, DWORD mask) {
  from = std::clamp<LONG>(from, 0, Length());
  to = std::clamp<LONG>(to, from, Length());
  // Maps each old format index to its new one, so Merge and the search in Intern run once per
  // distinct format: 1000 characters in two formats cost two merges.
  std::map<uint16_t, uint16_t> done;
  for (LONG i = from; i < to; ++i) {
    uint16_t& f = fmt[static_cast<size_t>(i)];
    auto it = done.find(f);
    if (it == done.end()) {
      // Merge returns its own copy, so it does no harm that Intern may move the formats vector.
      uint16_t to16 = Intern(Merge(formats[f], change, mask));
      it = done.emplace(f, to16).first;
    }
    f = it->second;
  }
}

// ---- RTF out -----------------------------------------------------------------------------

namespace {

// Writes a byte as RTF's four-character hex escape; 0xB5 becomes \'b5.
std::string Hex(unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02x", b);
  return buf;
}

std::string Escaped(const std::string& acp) {
  std::string out;
  // The bytes must be unsigned here: as signed chars, those from 0x80 up would be negative and
  // fail the test for the hex escape.
  for (unsigned char c : acp) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x80 || c < 0x20) {
      out += Hex(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The fallback serves charsets without a case here, such as DEFAULT_CHARSET. Writer and reader
// must agree on this table, or text written in one code page would be read in another.
int CodePageOf(BYTE charset, int fallback) {
  switch (charset) {
    case ANSI_CHARSET: return 1252;
    case GB2312_CHARSET: return 936;
    case 136: return 950;   // Chinese Big5
    case 129: return 949;   // Hangul
    case 128: return 932;   // Shift-JIS
    default: return fallback;
  }
}

}  // namespace

// The body is built first because the font and colour tables fill up while it is written; the
// header with the tables is then put in front of it.
std::string WriteRtf(const Document& doc, LONG from, LONG to) {
  from = std::clamp<LONG>(from, 0, doc.Length());
  to = std::clamp<LONG>(to, from, doc.Length());
  // The fonts and colours the range uses.
  std::vector<std::pair<std::string, BYTE>> fonts;
  std::vector<COLORREF> colors;
  // A font is a face together with its charset, as the charset decides the code page of the bytes.
  // One face with two charsets gets two entries.
  auto fontIndex = [&](const Format& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].first == f.face && fonts[i].second == f.charset) return static_cast<int>(i);
    fonts.emplace_back(f.face, f.charset);
    return static_cast<int>(fonts.size() - 1);
  };
  // Numbers start at 1, because entry 0 of the written table is the empty, automatic one.
  auto colorIndex = [&](COLORREF c) {
    for (size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == c) return static_cast<int>(i) + 1;
    colors.push_back(c);
    return static_cast<int>(colors.size());
  };
  // Puts the default format's font at number 0, the one \deff0 names.
  fontIndex(doc.formats[0]);
  std::string body;
  int last = -1;
  bool paraStart = true;
  for (LONG i = from; i < to; ++i) {
    if (paraStart) {
      // AlignOf looks in the whole document, so a paragraph cut off by to still gets its own
      // alignment. Left needs no word, as \pard resets to it.
      uint8_t a = doc.AlignOf(i);
      body += "\\pard";
      if (a == PFA_CENTER) body += "\\qc";
      else if (a == PFA_RIGHT) body += "\\qr";
      else if (a == PFA_JUSTIFY) body += "\\qj";
      // Forces a new \plain run after \pard. That run also separates the words from the text:
      // without it a following "x" would read as part of \pard.
      last = -1;
      paraStart = false;
    }
    int fi = doc.fmt[static_cast<size_t>(i)];
    if (fi != last) {
      const Format& f = doc.formats[static_cast<size_t>(fi)];
      char buf[96];
      // \plain drops what the last run set, so only the effects that are on need writing. \fs
      // counts half points of 10 twips each: a height of 180 is written as 18, which is 9 points.
      std::snprintf(buf, sizeof buf, "\\plain\\f%d\\fs%ld", fontIndex(f), static_cast<long>(f.height / 10));
      body += buf;
      if (!(f.effects & CFE_AUTOCOLOR)) body += "\\cf" + std::to_string(colorIndex(f.color));
      if (!(f.effects & CFE_AUTOBACKCOLOR)) body += "\\highlight" + std::to_string(colorIndex(f.back));
      if (f.effects & CFE_BOLD) body += "\\b";
      if (f.effects & CFE_ITALIC) body += "\\i";
      if (f.effects & CFE_UNDERLINE) body += "\\ul";
      if (f.effects & CFE_STRIKEOUT) body += "\\strike";
      if (f.effects & CFE_SUPERSCRIPT) body += "\\super";
      if (f.effects & CFE_SUBSCRIPT) body += "\\sub";
      if (f.effects & CFE_PROTECTED) body += "\\protect";
      if (f.offset > 0) body += "\\up" + std::to_string(f.offset / 10);
      if (f.offset < 0) body += "\\dn" + std::to_string(-f.offset / 10);
      // This space ends the last control word and is not text, so a space that starts the run
      // itself survives.
      body += ' ';
      last = fi;
    }
    char16_t c = doc.text[static_cast<size_t>(i)];
    if (c == u'\r') {
      body += "\\par\r\n";
      paraStart = true;
    } else if (c == u'\t') {
      body += "\\tab ";
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      body += '\\';
      body += static_cast<char>(c);
    } else if (c < 0x80) {
      body += static_cast<char>(c);
    } else {
      // A character of the font's code page as its bytes; anything else as \u.
      size_t n = (c >= 0xD800 && c <= 0xDBFF && i + 1 < to) ? 2 : 1;
      // A high surrogate is taken together with the unit after it, so that the pair is converted
      // as one character.
      std::u16string one = doc.text.substr(static_cast<size_t>(i), n);
      const Format& f = doc.formats[static_cast<size_t>(fi)];
      // The fallback 936 matches the \ansicpg936 of the header, which a reader uses when the
      // charset names no code page.
      int cp = CodePageOf(f.charset, 936);
      char bytes[8] = {};
      BOOL usedDefault = FALSE;
      int got = WideCharToMultiByte(static_cast<UINT>(cp), 0, one.data(), static_cast<int>(n), bytes, sizeof bytes,
                                    nullptr, &usedDefault);
      // usedDefault shows that the code page lacks the character and a substitute was written.
      // U+4E2D in code page 936 gives two bytes, written as \'d6\'d0.
      if (got > 0 && got <= 2 && !usedDefault) {
        for (int k = 0; k < got; ++k) body += Hex(static_cast<unsigned char>(bytes[k]));
      } else {
        for (size_t k = 0; k < n; ++k) body += "\\u" + std::to_string(static_cast<short>(one[k])) + "?";
      }
      i += static_cast<LONG>(n) - 1;
    }
  }
  // The text's end closes its last paragraph, as rich text documents do.
  if (to == doc.Length()) body += "\\par\r\n";
  std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{\\f%zu\\fnil\\fcharset%u ", i, fonts[i].second);
    out += buf + Escaped(fonts[i].first) + ";}";
  }
  out += "}";
  // The table starts with a lone semicolon for entry 0, which is why colorIndex counts from 1.
  if (!colors.empty()) {
    out += "\r\n{\\colortbl ;";
    for (COLORREF c : colors) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "\\red%u\\green%u\\blue%u;", GetRValue(c), GetGValue(c), GetBValue(c));
      out += buf;
    }
    out += "}";
  }
  out += "\r\n\\viewkind4\\uc1" + body + "}\r\n";
  return out;
}

// ---- RTF in ------------------------------------------------------------------------------

bool LooksLikeRtf(const std::string& data) {
  // Leading spaces and line ends are allowed. Empty or blank data compares unequal and gives
  // false.
  size_t i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n')) ++i;
  return data.compare(i, 5, "{\\rtf") == 0;
}

namespace {

// Says where a group's characters go: to the document, into a font name, to the colour entries or
// nowhere. Being part of State, it passes to inner groups and ends with its own group.
enum class Dest { Text, FontTable, ColorTable, Skip };

// What an opening brace saves and a closing brace restores. The font and colour tables and the
// undecoded bytes are kept in the reader instead and outlast the group.
struct State {
  Format f;
  Dest dest = Dest::Text;
  int uc = 1;
  uint8_t align = PFA_LEFT;
  int font = -1;
};

struct FontEntry {
  std::string name;
  BYTE charset = DEFAULT_CHARSET;
};

// Reads the data in a single pass. Text bytes gather in bytes_ and are decoded by Flush, control
// words go to Word, and both add to the output through Text. An object serves one Run, since its
// tables are not reset.
class RtfReader {
 public:
  RtfReader(const std::string& d, const Format& base, RtfText* out) : d_(d), base_(base), out_(out) {}

  // Returns false only for groups nested too deeply. Data that breaks off early gives what was
  // read up to there.
  bool Run() {
    State s;
    s.f = base_;
    std::vector<State> stack;
    size_t i = 0;
    int skipChars = 0;
    while (i < d_.size()) {
      char c = d_[i];
      if (c == '{') {
        // The waiting bytes belong to the state before the brace and have to be decoded with its
        // font and format.
        Flush(s);
        if (stack.size() > 200) return false;
        stack.push_back(s);
        ++i;
        continue;
      }
      if (c == '}') {
        Flush(s);
        // A font entry may close with its group instead of a semicolon.
        if (s.dest == Dest::FontTable && !fontName_.empty()) EndFont();
        if (stack.empty()) break;
        State inner = s;
        s = stack.back();
        stack.pop_back();
        // Clears what a last, incomplete entry left behind when the whole font table ends.
        if (inner.dest == Dest::FontTable && s.dest != Dest::FontTable) EndFont();
        ++i;
        continue;
      }
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c != '\\') {
        if (skipChars > 0) {
          --skipChars;
        } else if (s.dest == Dest::Text) {
          // Kept as raw bytes because a double-byte character can be spread over several escapes
          // and can't be decoded byte by byte.
          bytes_ += c;
        } else if (s.dest == Dest::FontTable) {
          if (c == ';') EndFont();
          else fontName_ += c;
        } else if (s.dest == Dest::ColorTable && c == ';') {
          // A semicolon without colour words before it is the automatic colour. "\colortbl
          // ;\red255\green0\blue0;" gives CLR_INVALID and then red, so \cf1 is red.
          colors_.push_back(haveColor_ ? RGB(r_, g_, b_) : CLR_INVALID);
          haveColor_ = false;
          r_ = g_ = b_ = 0;
        }
        ++i;
        continue;
      }
      // A control symbol or word.
      ++i;
      if (i >= d_.size()) break;
      char n = d_[i];
      if (n == '\'') {
        if (i + 2 >= d_.size()) break;
        int v = 0;
        // HexDigit shifts v by one digit each time: "b5" gives 11, then 11 * 16 + 5 = 181.
        bool ok = HexDigit(d_[i + 1], &v) && HexDigit(d_[i + 2], &v);
        i += 3;
        if (!ok) continue;
        if (skipChars > 0) {
          --skipChars;
        } else if (s.dest == Dest::Text) {
          bytes_ += static_cast<char>(v);
        } else if (s.dest == Dest::FontTable) {
          fontName_ += static_cast<char>(v);
        }
        continue;
      }
      if (n == '\\' || n == '{' || n == '}') {
        if (skipChars > 0) --skipChars;
        else if (s.dest == Dest::Text) bytes_ += n;
        else if (s.dest == Dest::FontTable) fontName_ += n;
        ++i;
        continue;
      }
      if (n == '*') {
        // An optional destination: skipped unless it is one we read.
        ++i;
        s.dest = Dest::Skip;
        continue;
      }
      if (n == '~') {
        Text(s, u"\u00A0");
        ++i;
        continue;
      }
      if (n == '-' || n == '_' || n == ':' || n == '|') {
        ++i;
        continue;
      }
      if (n == '\r' || n == '\n') {
        Text(s, u"\r");
        ++i;
        continue;
      }
      if (!std::isalpha(static_cast<unsigned char>(n))) {
        ++i;
        continue;
      }
      size_t w = i;
      while (i < d_.size() && std::isalpha(static_cast<unsigned char>(d_[i])) && i - w < 32) ++i;
      std::string word = d_.substr(w, i - w);
      bool hasParam = false;
      long param = 0;
      bool neg = false;
      if (i < d_.size() && d_[i] == '-') {
        neg = true;
        ++i;
      }
      size_t digits = 0;
      while (i < d_.size() && std::isdigit(static_cast<unsigned char>(d_[i])) && digits < 10) {
        param = param * 10 + (d_[i] - '0');
        ++i;
        ++digits;
        hasParam = true;
      }
      if (neg) param = -param;
      // One space after a control word ends it and is swallowed; a second one is text.
      if (i < d_.size() && d_[i] == ' ') ++i;
      Word(word, hasParam, param, &s, &skipChars);
    }
    Flush(s);
    return true;
  }

 private:
  static bool HexDigit(char c, int* v) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    *v = *v * 16 + d;
    return true;
  }

  // Stores the entry and resets the fields for the next. It may be called twice for one entry, at
  // the semicolon and at the brace: the second call finds an empty name and only resets.
  void EndFont() {
    size_t a = fontName_.find_first_not_of(' ');
    std::string name = a == std::string::npos ? std::string() : fontName_.substr(a);
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    if (fontNumber_ >= 0 && !name.empty()) {
      // Names are in the font's own code page.
      int cp = CodePageOf(fontCharset_, 936);
      // Goes through UTF-16 from the font's code page to the system one, in which Format keeps its
      // face.
      std::u16string w = ToWide(name, cp);
      fonts_[fontNumber_] = FontEntry{Utf16ToAcp(w), fontCharset_};
    }
    fontName_.clear();
    fontNumber_ = -1;
    fontCharset_ = DEFAULT_CHARSET;
  }

  static std::u16string ToWide(const std::string& bytes, int cp) {
    if (bytes.empty()) return {};
    int n = MultiByteToWideChar(static_cast<UINT>(cp), 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    // A code page the system can't convert from makes the count 0; the bytes are then read in the
    // system code page instead of being lost.
    if (n <= 0) return AcpToUtf16(bytes);
    std::u16string w(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(static_cast<UINT>(cp), 0, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
    return w;
  }

  // Bytes are in the code page of the document's font, else of \ansicpg.
  void Flush(const State& s) {
    // Has to run before a change of font, format or destination, as the bytes are decoded and
    // stamped with the state passed in.
    if (bytes_.empty()) return;
    int cp = ansiCp_;
    auto it = s.font >= 0 ? fonts_.find(s.font) : fonts_.end();
    if (it != fonts_.end()) cp = CodePageOf(it->second.charset, ansiCp_);
    std::u16string w = ToWide(bytes_, cp);
    bytes_.clear();
    Text(s, w);
  }

  // Appends to the three vectors together, so their lengths stay equal. Line feeds are dropped,
  // which leaves '\r' as the only paragraph end.
  void Text(const State& s, const std::u16string& w) {
    for (char16_t c : w) {
      if (c == u'\n') continue;
      out_->text.push_back(c);
      out_->formats.push_back(s.f);
      out_->aligns.push_back(s.align);
    }
  }

  // The destination decides first what a word means: \f defines an entry inside the font table but
  // selects a font in text.
  void Word(const std::string& word, bool hasParam, long param, State* s, int* skipChars) {
    if (s->dest == Dest::Skip) return;
    if (s->dest == Dest::ColorTable) {
      if (word == "red") r_ = static_cast<int>(std::clamp(param, 0L, 255L));
      if (word == "green") g_ = static_cast<int>(std::clamp(param, 0L, 255L));
      if (word == "blue") b_ = static_cast<int>(std::clamp(param, 0L, 255L));
      // The \colortbl word itself arrives while the destination is still text, so it doesn't count
      // as a colour and an empty first entry stays automatic.
      haveColor_ = true;
      return;
    }
    if (s->dest == Dest::FontTable) {
      if (word == "f") {
        // A new number while a name is waiting means that the entry before had no closing
        // semicolon.
        if (!fontName_.empty()) EndFont();
        fontNumber_ = static_cast<int>(param);
      } else if (word == "fcharset") {
        fontCharset_ = static_cast<BYTE>(std::clamp(param, 0L, 255L));
      }
      return;
    }
    // Destinations whose contents would otherwise end up in the text. For a word known nowhere in
    // this method only the word is ignored, and the text of its group is still read.
    static const char* const kSkipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "headerl",
                                           "headerr", "footerl", "footerr", "fldinst", "themedata", "listtable",
                                           "listoverridetable", "rsidtbl", "generator", "latentstyles", "datastore",
                                           "xmlnstbl", "colorschememapping", "pgdsctbl", "filetbl", "revtbl",
                                           "bkmkstart", "bkmkend"};
    for (const char* k : kSkipped) {
      if (word == k) {
        Flush(*s);
        s->dest = Dest::Skip;
        return;
      }
    }
    if (word == "fonttbl") {
      Flush(*s);
      s->dest = Dest::FontTable;
      return;
    }
    if (word == "colortbl") {
      Flush(*s);
      s->dest = Dest::ColorTable;
      return;
    }
    if (word == "rtf") {
      sawRtf_ = true;
      return;
    }
    if (word == "ansicpg" && hasParam) {
      ansiCp_ = static_cast<int>(param);
      return;
    }
    // Words that change the text or its format end the bytes so far.
    Flush(*s);
    Format& f = s->f;
    // A bare word or a non-zero number turns an effect on and 0 turns it off: \b and \b1 against
    // \b0.
    bool on = !hasParam || param != 0;
    auto effect = [&](DWORD bit) { f.effects = on ? (f.effects | bit) : (f.effects & ~bit); };
    if (word == "par" || word == "line") Text(*s, u"\r");
    else if (word == "tab") Text(*s, u"\t");
    else if (word == "emdash") Text(*s, u"\u2014");
    else if (word == "endash") Text(*s, u"\u2013");
    else if (word == "bullet") Text(*s, u"\u2022");
    else if (word == "lquote") Text(*s, u"\u2018");
    else if (word == "rquote") Text(*s, u"\u2019");
    else if (word == "ldblquote") Text(*s, u"\u201C");
    else if (word == "rdblquote") Text(*s, u"\u201D");
    else if (word == "u" && hasParam) {
      char16_t c = static_cast<char16_t>(param < 0 ? param + 65536 : param);
      Text(*s, std::u16string(1, c));
      *skipChars = s->uc;
    } else if (word == "uc" && hasParam) s->uc = static_cast<int>(std::clamp(param, 0L, 8L));
    else if (word == "plain") {
      // Back to the caller's base format, but with the face and charset of the font selected last.
      f = base_;
      if (s->font >= 0) ApplyFont(f, s->font);
    } else if (word == "pard") s->align = PFA_LEFT;
    else if (word == "ql") s->align = PFA_LEFT;
    else if (word == "qc") s->align = PFA_CENTER;
    else if (word == "qr") s->align = PFA_RIGHT;
    else if (word == "qj") s->align = PFA_JUSTIFY;
    else if (word == "b") {
      effect(CFE_BOLD);
      // Keeps the weight in step with the bold flag, as Merge does.
      f.weight = on ? FW_BOLD : FW_NORMAL;
    } else if (word == "i") effect(CFE_ITALIC);
    else if (word == "ul") effect(CFE_UNDERLINE);
    else if (word == "ulnone") f.effects &= ~CFE_UNDERLINE;
    else if (word == "strike") effect(CFE_STRIKEOUT);
    else if (word == "protect") effect(CFE_PROTECTED);
    else if (word == "super") f.effects = (f.effects & ~CFE_SUBSCRIPT) | CFE_SUPERSCRIPT;
    else if (word == "sub") f.effects = (f.effects & ~CFE_SUPERSCRIPT) | CFE_SUBSCRIPT;
    else if (word == "nosupersub") f.effects &= ~(CFE_SUPERSCRIPT | CFE_SUBSCRIPT);
    else if (word == "up") f.offset = (hasParam ? param : 6) * 10;
    else if (word == "dn") f.offset = -(hasParam ? param : 6) * 10;
    else if (word == "fs" && hasParam && param > 0) f.height = std::min(param, 3276L) * 10;
    else if (word == "f" && hasParam) {
      // Remembered even if the table has no such number; Flush then decodes with the document's
      // code page.
      s->font = static_cast<int>(param);
      ApplyFont(f, s->font);
    } else if (word == "cf" && hasParam) {
      COLORREF c = ColorAt(param);
      if (c == CLR_INVALID) f.effects |= CFE_AUTOCOLOR;
      else {
        f.effects &= ~CFE_AUTOCOLOR;
        f.color = c;
      }
    } else if ((word == "highlight" || word == "cb") && hasParam) {
      COLORREF c = ColorAt(param);
      if (c == CLR_INVALID) f.effects |= CFE_AUTOBACKCOLOR;
      else {
        f.effects &= ~CFE_AUTOBACKCOLOR;
        f.back = c;
      }
    }
  }

  // An unknown number changes nothing, and a font with DEFAULT_CHARSET leaves the charset as it
  // was.
  void ApplyFont(Format& f, int n) {
    auto it = fonts_.find(n);
    if (it == fonts_.end()) return;
    f.face = it->second.name;
    if (it->second.charset != DEFAULT_CHARSET) f.charset = it->second.charset;
  }

  // Entry 0 of a colour table is usually empty: the automatic colour.
  COLORREF ColorAt(long i) const {
    // An index outside the table counts as automatic, like an empty entry.
    if (i < 0 || static_cast<size_t>(i) >= colors_.size()) return CLR_INVALID;
    return colors_[static_cast<size_t>(i)];
  }

  // Held by reference, so the data must outlive the reader.
  const std::string& d_;
  Format base_;
  RtfText* out_;
  std::string bytes_;
  int ansiCp_ = 1252;
  std::map<int, FontEntry> fonts_;
  std::string fontName_;
  int fontNumber_ = -1;
  BYTE fontCharset_ = DEFAULT_CHARSET;
  std::vector<COLORREF> colors_;
  bool haveColor_ = false;
  int r_ = 0, g_ = 0, b_ = 0;
  bool sawRtf_ = false;
};

}  // namespace

// Parses into a local result, so out is unchanged when this returns false.
bool ReadRtf(const std::string& data, const Format& base, RtfText* out) {
  if (!LooksLikeRtf(data)) return false;
  RtfText p;
  RtfReader r(data, base, &p);
  if (!r.Run()) return false;
  // Must come before the final '\r' is removed, because that character carries the last
  // paragraph's alignment.
  p.lastAlign = p.aligns.empty() ? PFA_LEFT : p.aligns.back();
  // A final \par ends the last paragraph without starting a new one.
  if (!p.text.empty() && p.text.back() == u'\r') {
    // All three lose their last entry to stay equally long. Just one '\r' goes, the counterpart of
    // the \par WriteRtf adds at the document's end: "ab" is written with a \par and read back as
    // "ab".
    p.text.pop_back();
    p.formats.pop_back();
    p.aligns.pop_back();
  }
  *out = std::move(p);
  return true;
}

}  // namespace platform::ctl::rich
