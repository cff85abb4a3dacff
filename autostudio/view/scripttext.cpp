// Texts of the script editor view.
#include "view/scripttext.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/collation.h"

namespace autostudio::script_text {

namespace {

// The shortest line that passes is one like "function f()", 8 + 1 + 3 = 12 characters. Its
// signature is also 12 long, so it is recognised but not listed, while "function ab()" with 13 is.
constexpr int kMinimumLine = 12;  // a shorter line is no function header
constexpr int kListedAbove = 12;  // signatures of this length or shorter are not listed
constexpr char kFunction[] = "function";
constexpr int kFunctionLength = 8;

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr DWORD kSortFlags = NORM_IGNOREWIDTH | SORT_STRINGSORT;

// The system's collation key of a text: keys compare bytewise as the texts compare.
std::string SortKey(const CString& text) {
  // The first call only asks for the key's size in bytes and the second fills the buffer. A result
  // of 0 leaves the key empty.
  const int n = ::LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | kSortFlags, text, text.GetLength(), nullptr, 0);
  std::string key(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) ::LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | kSortFlags, text, text.GetLength(), key.data(), n);
  return key;
}

}  // namespace

// Expects a line without leading blanks; the keyword matches in any case and keeps its spelling.
// Blanks before the parenthesis are normalised, so "function  On Tick (a, b)" gives "function
// OnTick(a, b)". An empty result means no header.
CString FunctionSignature(const char* pLine, int nLength) {
  if (pLine == nullptr || nLength < kMinimumLine || strncasecmp(pLine, kFunction, kFunctionLength) != 0) return CString();
  int at = kFunctionLength;
  while (at < nLength && Blank(pLine[at])) ++at;
  if (at >= nLength || !Letter(pLine[at])) return CString();
  std::string signature(pLine, kFunctionLength);
  signature += ' ';
  const char* open = static_cast<const char*>(std::memchr(pLine + at, '(', static_cast<size_t>(nLength - at)));
  // Without a parenthesis the whole rest counts as the name and loses its blanks.
  const int nameEnd = open != nullptr ? static_cast<int>(open - pLine) : nLength;
  for (; at < nameEnd; ++at)
    if (!Blank(pLine[at])) signature += pLine[at];
  signature.append(pLine + nameEnd, static_cast<size_t>(nLength - nameEnd));
  return CString(signature.c_str(), static_cast<int>(signature.size()));
}

// A temporary list starts with no cached keys, so every call computes them all anew.
std::vector<CString> BuildFunctionList(const std::vector<std::string>& lines) { return CFunctionList().Build(lines); }

// Keys from the previous build are reused, so only new or changed signatures need a collation
// call.
std::vector<CString> CFunctionList::Build(const std::vector<std::string>& lines) {
  std::vector<CString> list;
  for (const std::string& line : lines) {
    const char* p = line.data();
    const char* end = p + line.size();
    // Only a line whose first word could be "function" is trimmed and reduced.
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // The length is tested before the trailing blanks go, so FunctionSignature tests it again on
    // the trimmed line.
    if (end - p < kMinimumLine || (*p != 'f' && *p != 'F')) continue;
    while (end > p && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    CString signature = FunctionSignature(p, static_cast<int>(end - p));
    if (signature.GetLength() > kListedAbove) list.push_back(std::move(signature));
  }
  // Sorted by the keys; equal keys are equal signatures. Keys of signatures gone are dropped.
  std::unordered_map<std::string, std::string> kept;
  kept.reserve(list.size());
  std::vector<std::pair<const std::string*, size_t>> order;
  order.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    std::string text(list[i].GetString(), static_cast<size_t>(list[i].GetLength()));
    auto known = m_keys.find(text);
    // The key is moved out of the old cache. A duplicate signature may then find an emptied key,
    // which does no harm: emplace keeps the entry already in kept and drops the new one.
    std::string key = known != m_keys.end() ? std::move(known->second) : SortKey(list[i]);
    auto placed = kept.emplace(std::move(text), std::move(key)).first;
    order.emplace_back(&placed->second, i);
  }
  // The pointers in order stay valid, as swapping maps does not move their elements.
  m_keys.swap(kept);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    const int c = a.first->compare(*b.first);
    // Ties go to the earlier line, so the first of several equal signatures is the one kept below.
    return c != 0 ? c < 0 : a.second < b.second;
  });
  std::vector<CString> sorted;
  sorted.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    if (i == 0 || *order[i].first != *order[i - 1].first) sorted.push_back(std::move(list[order[i].second]));
  return sorted;
}

// "function OnTick(a)" becomes "ONTICK".
CString FunctionSearchText(const CString& signature) {
  CString text = signature;
  text.MakeUpper();
  text.Replace("FUNCTION", " ");
  text.TrimLeft();
  const int open = text.Find('(');
  return open >= 0 ? text.Left(open) : text;
}

CString ToggleLineComments(const CString& selected) {
  CString out;
  const int n = selected.GetLength();
  // The start of the selection alone decides the direction. When removing, lines without the marks
  // stay as they are, and "////a" loses one pair only.
  if (selected.Left(2) == "//") {
    for (int i = 0; i < n; ++i) {
      const bool lineStart = i == 0 || selected[i - 1] == '\n';
      if (lineStart && i + 1 < n && selected[i] == '/' && selected[i + 1] == '/') {
        ++i;
        continue;
      }
      out += selected[i];
    }
    return out;
  }
  out = "//";
  for (int i = 0; i < n; ++i) {
    out += selected[i];
    // No marks follow a final line feed, so "a\nb\n" becomes "//a\n//b\n" and the line after the
    // selection is untouched.
    if (selected[i] == '\n' && i + 1 < n) out += "//";
  }
  return out;
}

CString ToggleWrap(const CString& selected, const CString& prefix, const CString& suffix) {
  const int n = selected.GetLength();
  if (n >= prefix.GetLength() + suffix.GetLength() && selected.Left(prefix.GetLength()) == prefix &&
      selected.Right(suffix.GetLength()) == suffix)
    return selected.Mid(prefix.GetLength(), n - prefix.GetLength() - suffix.GetLength());
  return prefix + selected + suffix;
}

}  // namespace autostudio::script_text
