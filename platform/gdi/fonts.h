#pragma once
// Font faces behind HFONTs: pango descriptions, metrics and a reusable layout.
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gdi_internal.h"

namespace platform::gdi {

struct FontFace {
  ~FontFace();
  LOGFONTA lf{};
  std::string family;  // substituted family (UTF-8)
  PangoFontDescription* desc = nullptr;
  PangoLayout* layout = nullptr;  // measuring
  int em = 12;
  int ascent = 0, descent = 0, height = 0;
  int aveWidth = 1, maxWidth = 1;
  int underlinePos = 0, underlineThickness = 1, strikePos = 0;
  bool antialias = true;
  int deviceHeight = 0;  // the lfHeight in device units it was made for
  std::unordered_map<std::string, int> widths;  // measured texts, kept to a bounded count
};

PangoFontMap* FontMap();
PangoContext* TextContext();
std::string SubstituteFamily(const char* acpFace);
std::shared_ptr<FontFace> MakeFace(const LOGFONTA& lf, int deviceHeight);
int MeasureUtf8(FontFace& f, std::string_view utf8, int charExtra);
// x offsets of the given UTF-8 byte starts, then the total width.
void CharOffsets(FontFace& f, std::string_view utf8, const std::vector<int>& starts, std::vector<int>* xs);
std::vector<std::pair<std::string, std::string>> SubstituteEntries();
std::vector<std::string> InstalledFamilies();

}  // namespace platform::gdi
