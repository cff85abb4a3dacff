// The colouring rules: keywords, and the whole-line rules of the wizard's colorizer.
#include "conditionbuilder/coloredit.h"
#include "editor/textclasses.h"

namespace {

constexpr int32_t kKeyword = 250;
constexpr int32_t kMarkerLine = 255;
constexpr int32_t kComment = 30720;
constexpr int32_t kLabelLine = 10400;

bool IsOperatorByte(unsigned char b) { return b == '!' || b == '&' || b == '(' || b == ')' || b == '|'; }

bool IsTokenByte(unsigned char b) { return conditionbuilder_text::IsAlnumByte(b) || IsOperatorByte(b); }

}  // namespace

CColorizer::CColorizer() = default;

CColorizer::~CColorizer() = default;

void CColorizer::AddDefaultKeywords() {
  for (const char* keyword : {"AND", "OR", "NOT", "(", ")", "&", "&&", "|", "||", "!"}) m_arKeywords.Add(keyword);
}

BOOL CColorizer::IsKeyword(const CString& word) {
  for (INT_PTR i = 0; i < m_arKeywords.GetSize(); ++i)
    if (m_arKeywords[i].CompareNoCase(word) == 0) return TRUE;
  return FALSE;
}

// Tokens are maximal runs of word and operator bytes; a token that is a keyword is coloured.
void CColorizer::Colorize(const CString& line, std::vector<int32_t>& colours) {
  const int n = line.GetLength();
  if (n == 0) {
    colours.clear();
    return;
  }
  colours.assign(size_t(n), 0);
  const auto* p = reinterpret_cast<const unsigned char*>(line.GetString());
  for (int j = 0; j < n;) {
    if (!IsTokenByte(p[j])) {
      ++j;
      continue;
    }
    const int start = j;
    while (j < n && IsTokenByte(p[j])) ++j;
    if (IsKeyword(line.Mid(start, j - start)))
      for (int k = start; k < j; ++k) colours[size_t(k)] = kKeyword;
  }
}

void CSampleColorizer::Colorize(const CString& line, std::vector<int32_t>& colours) {
  const int n = line.GetLength();
  if (n == 0) {
    colours.clear();
    return;
  }
  int32_t whole = -1;
  if (line[0] == '#')
    whole = kComment;
  else if (line == "@-" || line == "@+")
    whole = kKeyword;
  else if (n >= 3 && (line.Left(2) == "@-" || line.Left(2) == "@+"))
    whole = kMarkerLine;
  else if (n >= 3 && line.Left(2) == "@:")
    whole = kLabelLine;
  if (whole < 0) {
    CColorizer::Colorize(line, colours);
    return;
  }
  colours.assign(size_t(n), whole);
}
