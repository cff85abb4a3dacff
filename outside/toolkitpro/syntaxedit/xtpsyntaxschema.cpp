// The syntax editor's schema: colours, keywords, tab size, and the lexer of script lines.
#include <algorithm>
#include <cstring>

#include "platform/winprofile.h"
#include "toolkitpro/xtpsyntaxedit.h"

namespace {

// Keeps the colours, keywords and tab size the editor draws with, and cuts script lines into
// coloured tokens. The constructor sets working defaults, and LoadFromFile replaces those for
// which an INI file gives a usable value. Lex handles one line per call and carries nothing to the
// next but bInComment, so lines have to be lexed from the top down with the same flag. Keyword
// lookup is a binary search, so whoever changes m_keywords has to leave it sorted.
const char* const kColorKeys[xtpEditTokenCount] = {"Text",   "Keyword", "Identifier", "Number",
                                                   "String", "Comment", "Operator"};

const char* const kDefaultKeywords[] = {
    "break", "case",   "catch", "const",  "continue", "default", "delete", "do",    "else",
    "false", "finally", "for",  "function", "if",     "in",      "instanceof", "let", "new",
    "null",  "return", "switch", "this",  "throw",    "true",    "try",    "typeof", "undefined",
    "var",   "void",   "while", "with"};

// Plain ASCII ranges, independent of the locale; bytes of double-byte characters never count as
// part of a name.
bool IdentStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool IdentPart(unsigned char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

// "r,g,b" as a colour; the fallback when it is not three numbers of 0 to 255.
COLORREF ParseColor(const char* text, COLORREF fallback) {
  int r = -1, g = -1, b = -1;
  // %d skips leading blanks, so "0, 128, 0" is accepted. "300,0,0" also yields three numbers and
  // is turned down by the range test below.
  if (std::sscanf(text, "%d,%d,%d", &r, &g, &b) != 3) return fallback;
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return fallback;
  return RGB(r, g, b);
}

}  // namespace

CXTPSyntaxEditSchema::CXTPSyntaxEditSchema()
    : m_colors{RGB(0, 0, 0),     RGB(0, 0, 255),  RGB(0, 0, 0),      RGB(128, 0, 128),
               RGB(163, 21, 21), RGB(0, 128, 0),  RGB(64, 64, 64)},
      m_clrBack(RGB(255, 255, 255)),
      m_clrLineNumbers(RGB(43, 145, 175)),
      m_clrSelection(RGB(173, 214, 255)),
      m_nTabSize(4),
      m_strOpen("."),
      m_strClose("(;) ") {
  for (const char* k : kDefaultKeywords) m_keywords.emplace_back(k);
  // The order has to be that of std::string's operator<, which IsKeyword's search uses.
  std::sort(m_keywords.begin(), m_keywords.end());
}

BOOL CXTPSyntaxEditSchema::LoadFromFile(LPCSTR lpszPath) {
  // The profile functions answer with defaults for a missing file, which would look like a
  // successful load, so existence is tested first.
  if (lpszPath == nullptr || ::GetFileAttributesA(lpszPath) == INVALID_FILE_ATTRIBUTES) return FALSE;
  char text[4096] = {};
  for (int i = 0; i < xtpEditTokenCount; ++i) {
    ::GetPrivateProfileStringA("Colors", kColorKeys[i], "", text, sizeof text, lpszPath);
    // The present colour is the fallback, so a missing or malformed entry changes nothing.
    m_colors[i] = ParseColor(text, m_colors[i]);
  }
  ::GetPrivateProfileStringA("Colors", "Background", "", text, sizeof text, lpszPath);
  m_clrBack = ParseColor(text, m_clrBack);
  ::GetPrivateProfileStringA("Colors", "LineNumbers", "", text, sizeof text, lpszPath);
  m_clrLineNumbers = ParseColor(text, m_clrLineNumbers);
  ::GetPrivateProfileStringA("Colors", "Selection", "", text, sizeof text, lpszPath);
  m_clrSelection = ParseColor(text, m_clrSelection);
  const int tab = static_cast<int>(::GetPrivateProfileIntA("Schema", "TabSize", m_nTabSize, lpszPath));
  if (tab >= 1 && tab <= 16) m_nTabSize = tab;
  // A list in the file replaces the built-in keywords and does not add to them. A missing or empty
  // one returns 0 and keeps them.
  if (::GetPrivateProfileStringA("Keywords", "List", "", text, sizeof text, lpszPath) > 0) {
    m_keywords.clear();
    // strtok writes zeros into text, which is fine because each later read fills the buffer anew.
    for (char* word = std::strtok(text, " \t,"); word != nullptr; word = std::strtok(nullptr, " \t,"))
      m_keywords.emplace_back(word);
    std::sort(m_keywords.begin(), m_keywords.end());
  }
  if (::GetPrivateProfileStringA("Completion", "Open", "", text, sizeof text, lpszPath) > 0) m_strOpen = text;
  if (::GetPrivateProfileStringA("Completion", "Close", "", text, sizeof text, lpszPath) > 0) m_strClose = text;
  return TRUE;
}

// p need not end in a zero; nLength bounds the word. The comparison is case-sensitive.
BOOL CXTPSyntaxEditSchema::IsKeyword(const char* p, int nLength) const {
  const std::string word(p, static_cast<size_t>(nLength));
  return std::binary_search(m_keywords.begin(), m_keywords.end(), word);
}

// The tokens cover the line from first byte to last, in order and without gaps, blanks included as
// text. An empty line gives no tokens and leaves bInComment as it was.
void CXTPSyntaxEditSchema::Lex(const std::string& line, bool& bInComment, std::vector<XTP_EDIT_TOKEN>& tokens) const {
  tokens.clear();
  const int n = static_cast<int>(line.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  auto add = [&](int start, int end, XTPSyntaxEditToken kind) {
    if (end <= start) return;
    // Joins touching text or comment pieces, so a run of blanks is one token. Other kinds stay
    // apart: "+=" gives two operator tokens.
    if (!tokens.empty() && tokens.back().kind == kind && tokens.back().nStart + tokens.back().nLength == start &&
        (kind == xtpEditTokenText || kind == xtpEditTokenComment)) {
      tokens.back().nLength += end - start;
      return;
    }
    tokens.push_back({start, end - start, kind});
  };
  int i = 0;
  if (bInComment) {
    const size_t close = line.find("*/");
    if (close == std::string::npos) {
      add(0, n, xtpEditTokenComment);
      return;
    }
    i = static_cast<int>(close) + 2;
    add(0, i, xtpEditTokenComment);
    bInComment = false;
  }
  while (i < n) {
    const unsigned char c = s[i];
    // Both comment tests have to precede the operator test, which also accepts '/'.
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      add(i, n, xtpEditTokenComment);
      return;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t close = line.find("*/", static_cast<size_t>(i) + 2);
      if (close == std::string::npos) {
        add(i, n, xtpEditTokenComment);
        bInComment = true;
        return;
      }
      add(i, static_cast<int>(close) + 2, xtpEditTokenComment);
      i = static_cast<int>(close) + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      int j = i + 1;
      while (j < n && s[j] != c) {
        if (s[j] == '\\') ++j;
        else if (s[j] >= 0x81) ++j;  // a trail byte may be a quote's code
        ++j;
      }
      // Takes in the closing quote. An unclosed string ends with the line, and a backslash as last
      // byte pushes j past n, hence the limit.
      j = std::min(n, j + 1);
      add(i, j, xtpEditTokenString);
      i = j;
      continue;
    }
    // Deliberately loose in what it takes: "0xFF" and "1.5e3" are one token each, while "1e+5"
    // splits at the plus sign.
    if (c >= '0' && c <= '9') {
      int j = i + 1;
      while (j < n && (IdentPart(s[j]) || s[j] == '.')) ++j;
      add(i, j, xtpEditTokenNumber);
      i = j;
      continue;
    }
    if (IdentStart(c)) {
      int j = i + 1;
      while (j < n && IdentPart(s[j])) ++j;
      add(i, j, IsKeyword(line.data() + i, j - i) ? xtpEditTokenKeyword : xtpEditTokenIdentifier);
      i = j;
      continue;
    }
    // strchr also finds the terminating zero, so a zero byte in the line has to be excluded
    // separately.
    if (std::strchr("+-*/%=<>!&|^~?:;,.()[]{}", c) != nullptr && c != '\0') {
      add(i, i + 1, xtpEditTokenOperator);
      ++i;
      continue;
    }
    // Blanks and other characters (a double-byte character whole).
    const int width = c >= 0x81 ? (i + 1 < n && s[i + 1] >= 0x30 && s[i + 1] <= 0x39 ? 4 : 2) : 1;
    // A digit as second byte marks a four-byte GB18030 character. If the line ends inside a
    // character, the token is cut at n, and i passing n just ends the loop.
    add(i, std::min(n, i + width), xtpEditTokenText);
    i += width;
  }
}
