#pragma once
// Text runs shared by the text files: characters of the caller's encoding mapped onto
// the UTF-8 given to pango.
#include <string>
#include <string_view>
#include <vector>

#include "gdi_internal.h"

namespace platform::gdi {

struct FontFace;

struct TextChar {
  int off, len;      // in the caller's units (code-page bytes or UTF-16 units)
  int u8Off, u8Len;  // in utf8
};
struct TextRun {
  std::string utf8;
  std::vector<TextChar> chars;
};

TextRun MakeRun(std::string_view acp);
TextRun MakeRunW(std::u16string_view w);
FontFace* FaceOf(DC* d);
int RunWidth(DC* d, FontFace* f, const TextRun& run);
// Left edge of every character, then the total width (device pixels).
std::vector<int> RunOffsets(DC* d, FontFace* f, const TextRun& run);
// Draws a run at a logical point with the DC's alignment (ExtTextOut semantics).
BOOL DrawRun(DC* d, int x, int y, UINT options, const RECT* rect, const TextRun& run, const INT* dx, bool dxPerByte,
             int* advance);

inline int ScaleBackX(const DC* d, int len) {
  if (d->s.winExt.cx == d->s.vpExt.cx) return len;
  return std::abs(static_cast<int>(static_cast<int64_t>(len) * d->s.winExt.cx / d->s.vpExt.cx));
}
inline int ScaleBackY(const DC* d, int len) {
  if (d->s.winExt.cy == d->s.vpExt.cy) return len;
  return std::abs(static_cast<int>(static_cast<int64_t>(len) * d->s.winExt.cy / d->s.vpExt.cy));
}

}  // namespace platform::gdi
