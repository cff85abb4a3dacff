#pragma once
// The rich edit's text model: UTF-16 text with a character format per character and an
// alignment per paragraph, the conversions of the CHARFORMAT records, and RTF in and out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/richedit.h"
#include "platform/wingdi.h"

namespace platform::ctl::rich {

// One character format. Heights and offsets in twips.
struct Format {
  DWORD effects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;  // CFE_ bits
  LONG height = 180;
  LONG offset = 0;
  COLORREF color = 0;
  COLORREF back = 0;
  BYTE charset = GB2312_CHARSET;
  BYTE pitch = 0;
  WORD weight = FW_NORMAL;
  std::string face = "宋体";  // system code page
  bool operator==(const Format& o) const {
    return effects == o.effects && height == o.height && offset == o.offset && color == o.color && back == o.back &&
           charset == o.charset && pitch == o.pitch && weight == o.weight && face == o.face;
  }
};

// The CFM_ bits a Format carries.
constexpr DWORD kKnownMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK |
                             CFM_SUBSCRIPT | CFM_WEIGHT | CFM_BACKCOLOR | CFM_CHARSET | CFM_OFFSET | CFM_FACE |
                             CFM_COLOR | CFM_SIZE;

// base with the masked parts of change.
Format Merge(const Format& base, const Format& change, DWORD mask);
// The CFM_ bits in which a and b agree.
DWORD Agree(const Format& a, const Format& b);
// A CHARFORMAT(A/W, 2A/2W) by its cbSize into a Format and its mask; false for a bad size.
bool ReadCharFormat(const void* record, Format* out, DWORD* mask);
// A Format into a CHARFORMAT of any kind (by cbSize), with dwMask = mask.
bool WriteCharFormat(const Format& f, DWORD mask, void* record);

// A LOGFONT of the format at a resolution (dots per inch).
LOGFONTA LogFontOf(const Format& f, int dpi);

class Document {
 public:
  Document();
  std::u16string text;
  std::vector<uint16_t> fmt;    // per character: an index into formats
  std::vector<uint8_t> align;   // per character; counts at each '\r' for its paragraph
  uint8_t endAlign = PFA_LEFT;  // the last paragraph's (it has no '\r')
  std::vector<Format> formats;  // [0]: the control's default format

  LONG Length() const { return static_cast<LONG>(text.size()); }
  uint16_t Intern(const Format& f);
  // Removes count characters at pos and puts s there, character i with format fmts[i]
  // (one format for all when fmts has one entry). New paragraph ends take the alignment
  // of the paragraph they split.
  void Replace(LONG pos, LONG count, const std::u16string& s, const std::vector<uint16_t>& fmts);
  // The paragraph holding pos: [start, end) where end is its '\r' (or the length).
  void Paragraph(LONG pos, LONG* start, LONG* end) const;
  uint8_t AlignOf(LONG pos) const;
  void SetAlign(LONG from, LONG to, uint8_t a);
  // Sets the masked parts of change on [from, to).
  void Apply(LONG from, LONG to, const Format& change, DWORD mask);
};

// RTF of text[from, to).
std::string WriteRtf(const Document& doc, LONG from, LONG to);
// Text, formats per character and alignments per paragraph end read from RTF; false when
// the data is not RTF. Unknown control words and destinations are skipped.
struct RtfText {
  std::u16string text;
  std::vector<Format> formats;  // per character
  std::vector<uint8_t> aligns;  // per character, counts at each '\r'
  uint8_t lastAlign = PFA_LEFT;
};
bool ReadRtf(const std::string& data, const Format& base, RtfText* out);
bool LooksLikeRtf(const std::string& data);

}  // namespace platform::ctl::rich
