// The search through the script code of the strategy files.
#include "find/findinfiles.h"

#include <cstring>

#include "autoshared/document.h"
#include "platform/mbstring.h"

namespace autostudio {

namespace {

// Digits and the underscore do not count as letters. With whole word, "MA" is therefore found in
// "MA5" but not in "EMA".
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the character at p, never past the end.
size_t CharLength(const unsigned char* p, const unsigned char* end) {
  // Needs p < end, as the byte at p is read. A lead byte standing last in the range would reach
  // past it, so it counts as one byte.
  if (*p < 0x80) return 1;
  const size_t n = _mbclen(p);
  return n == 0 || p + n > end ? 1 : n;
}

// The first counted occurrence of the text in [line, end), walking character by character.
bool LineHasText(const unsigned char* line, const unsigned char* end, const unsigned char* text, size_t nText,
                 BOOL bWholeWord) {
  // The start of a line counts as a word boundary, like its end below.
  bool letterBefore = false;
  for (const unsigned char* p = line; p + nText <= end;) {
    const size_t n = CharLength(p, end);
    // The text must hold at least one byte, because text[0] is read; FindInScript turns an empty
    // text away beforehand.
    if (*p == text[0] && std::memcmp(p, text, nText) == 0) {
      if (!bWholeWord) return true;
      const unsigned char* after = p + nText;
      if (!letterBefore && (after == end || !IsAsciiLetter(*after))) return true;
    }
    // The second byte of a double-byte character can have the value of an ASCII letter, so only
    // one-byte characters count here. In "EMA" the E sets this flag and the match of "MA" is
    // refused.
    letterBefore = n == 1 && IsAsciiLetter(*p);
    // Stepping by whole characters keeps a match from beginning at the second byte of a character.
    p += n;
  }
  return false;
}

CString NormalisedPath(const CString& path) {
  CString out = path;
  out.Replace('\\', '/');
  return out;
}

}  // namespace

CFindOptions& FindOptions() {
  // Built at the first call; later calls answer the same object, so a reference to it stays valid
  // until the process ends.
  static CFindOptions options;
  return options;
}

CString UpperAscii(const CString& text) {
  CString out = text;
  const int nLength = out.GetLength();
  auto* p = reinterpret_cast<unsigned char*>(out.GetBuffer(nLength));
  const unsigned char* end = p + nLength;
  while (p < end) {
    const size_t n = CharLength(p, end);
    // Without the length test a second byte of 0x61 would become 0x41 and turn the character into
    // another one.
    if (n == 1 && *p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p - 'a' + 'A');
    p += n;
  }
  // The length is given, so a null byte inside the text does not cut it short.
  out.ReleaseBuffer(nLength);
  return out;
}

void FindInScript(const CString& code, const CString& text, BOOL bMatchCase, BOOL bWholeWord,
                  std::vector<std::unique_ptr<CFindHit>>& hits) {
  if (text.IsEmpty()) return;
  const CString wanted = bMatchCase ? text : UpperAscii(text);
  // The copy compared keeps the code's byte positions, so that its lines are the code's.
  const CString compared = bMatchCase ? code : UpperAscii(code);
  const auto* base = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(compared));
  const auto* want = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(wanted));
  const size_t nWant = static_cast<size_t>(wanted.GetLength());
  const size_t nCode = static_cast<size_t>(compared.GetLength());
  // Matching runs over the compared copy, but the hit's text is cut from here at the same offsets
  // and so keeps its letter case.
  LPCSTR original = code;
  int nLine = 1;
  for (size_t start = 0;; ++nLine) {
    const void* feed = std::memchr(base + start, '\n', nCode - start);
    const size_t stop = feed != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(feed) - base) : nCode;
    size_t lineEnd = stop;
    // The first test keeps an empty line from looking at the byte before its start, which at
    // offset 0 lies outside the buffer.
    if (lineEnd > start && base[lineEnd - 1] == '\r') --lineEnd;
    if (LineHasText(base + start, base + lineEnd, want, nWant, bWholeWord)) {
      auto hit = std::make_unique<CFindHit>();
      hit->nLine = nLine;
      hit->strText = CString(original + start, static_cast<int>(lineEnd - start));
      hits.push_back(std::move(hit));
    }
    if (feed == nullptr) break;
    start = stop + 1;
  }
}

CFindResultList FindInStrategies(const CStringArray& names, const CString& programFolder, const CString& text,
                                 BOOL bMatchCase, BOOL bWholeWord, const COpenScriptText& openText) {
  CFindResultList results;
  for (int i = 0; i < names.GetSize(); ++i) {
    const CString path = programFolder + "Spot\\" + names[i] + ".qssx";
    CString code;
    // The editor's text goes first, so that unsaved edits are searched and the line numbers fit
    // what the window shows. An empty openText is allowed and means stored files only.
    if (!openText || !openText(path, code)) code = autoshared::CBaseSpot::GetScriptCode(path);
    auto result = std::make_unique<CFindFileResult>();
    result->strName = names[i];
    FindInScript(code, text, bMatchCase, bWholeWord, result->hits);
    if (!result->hits.empty()) results.push_back(std::move(result));
  }
  return results;
}

bool SameStrategyPath(const CString& a, const CString& b) {
  // This compares text and does not resolve paths: a relative and a full path to one file count as
  // different.
  return NormalisedPath(a).CompareNoCase(NormalisedPath(b)) == 0;
}

}  // namespace autostudio
