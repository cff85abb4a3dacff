// The series file: sections "[$$CODE]" with the keys name, close and move, ';' comments.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

#include "catalogue.h"

namespace seriesfeed {
namespace {

// These limits match the wire fields: 12 bytes for a code, and 32 for a name with its closing NUL.
constexpr size_t kMaxCode = 12;
constexpr size_t kMaxName = 31;
constexpr int64_t kMaxClose = 100000000000;  // 1e9 in hundredths
// 2000 hundredths of a percent, that is 20 %.
constexpr int32_t kMaxMove = 2000;

// Dropping '\r' lets files with CRLF line ends read the same; a blank line comes back empty.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// Stricter than the check on requests, which takes any visible character after "$$"; the length
// test also refuses a bare "$$".
bool IsCode(const std::string& code) {
  if (code.size() < 3 || code.size() > kMaxCode || code.compare(0, 2, "$$") != 0) return false;
  for (size_t i = 2; i < code.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(code[i])) && code[i] != '_') return false;
  return true;
}

// Bytes above 0x7e are refused whether char is signed or not: as negative values they fall below
// 0x20.
bool IsName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (char c : name)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// A positive price with at most two decimals, in hundredths.
bool ReadClose(const std::string& text, int64_t* out) {
  int64_t whole = 0, cents = 0;
  size_t i = 0, digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    whole = whole * 10 + (text[i] - '0');
    // Tested after each digit, so whole stays far from overflow however long the text is.
    if (whole * 100 > kMaxClose) return false;
  }
  if (digits == 0) return false;
  if (i < text.size()) {
    // A point needs one or two digits behind it: "5." and "1.234" are refused.
    if (text[i] != '.' || text.size() - i - 1 < 1 || text.size() - i - 1 > 2) return false;
    for (size_t k = i + 1; k < text.size(); ++k) {
      if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
      cents = cents * 10 + (text[k] - '0');
    }
    // "52000.5" has cents = 5, which must count as 50: 52000 * 100 + 50 = 5200050.
    if (text.size() - i - 1 == 1) cents *= 10;
  }
  *out = whole * 100 + cents;
  return *out > 0 && *out <= kMaxClose;
}

bool ReadMove(const std::string& text, int32_t* out) {
  // Four digits are enough for 2000 and keep v from overflowing.
  if (text.empty() || text.size() > 4) return false;
  int32_t v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return v >= 1 && v <= kMaxMove;
}

// The section being read. keys records what was given, which tells both a repeated key and a
// missing one; line is its header's, for errors found after it.
struct Section {
  Recipe recipe;
  size_t line = 0;
  std::set<std::string> keys;
};

bool Fail(std::string* error, size_t line, const std::string& why) {
  *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// A missing key shows only when the section is over, so this runs at the next header and once more
// at the end of the text.
bool Finish(const Section& s, std::vector<Recipe>* out, std::string* error) {
  for (const char* key : {"name", "close", "move"})
    if (s.keys.count(key) == 0) return Fail(error, s.line, "[" + s.recipe.code + "] has no " + key);
  out->push_back(s.recipe);
  return true;
}

}  // namespace

bool ReadRecipes(const std::string& text, std::vector<Recipe>* out, std::string* error) {
  if (text.size() > kMaxSeriesFileSize) {
    *error = "larger than " + std::to_string(kMaxSeriesFileSize) + " bytes";
    return false;
  }
  // Collected locally and moved to out at the end, so a failure on a late line leaves out
  // unchanged.
  std::vector<Recipe> recipes;
  std::set<std::string> codes;
  Section current;
  bool inSection = false;
  size_t lineNo = 0;
  // start may equal the size: an empty text, or the rest after a final newline, is still one empty
  // line. The step to end + 1 then ends the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return Fail(error, lineNo, "a section without its ']'");
      const std::string code = Trim(line.substr(1, line.size() - 2));
      if (!IsCode(code))
        return Fail(error, lineNo, "'" + code + "' is no code: \"$$\" and 1 to 10 letters, digits or _");
      // Covers the whole file, the open section included, so a code cannot come back further down.
      if (!codes.insert(code).second) return Fail(error, lineNo, "[" + code + "] again");
      if (codes.size() > kMaxSeries) return Fail(error, lineNo, "more than " + std::to_string(kMaxSeries) + " series");
      // The previous section is stored before current is replaced; without the reset, its keys
      // would count as repeats in the new one.
      if (inSection && !Finish(current, &recipes, error)) return false;
      current = Section{};
      current.recipe.code = code;
      current.line = lineNo;
      inSection = true;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return Fail(error, lineNo, "neither a section nor key=value");
    if (!inSection) return Fail(error, lineNo, "a value before the first section");
    // Only the first '=' divides the line, so a name may contain others.
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key != "name" && key != "close" && key != "move") return Fail(error, lineNo, "unknown key '" + key + "'");
    if (!current.keys.insert(key).second) return Fail(error, lineNo, key + " again");
    if (key == "name" && !IsName(value))
      return Fail(error, lineNo, "the name must be 1 to 31 characters of printable ASCII");
    if (key == "name") current.recipe.name = value;
    if (key == "close" && !ReadClose(value, &current.recipe.firstClose))
      return Fail(error, lineNo, "close must be a positive price with at most two decimals, below 1e9");
    if (key == "move" && !ReadMove(value, &current.recipe.move))
      return Fail(error, lineNo, "move must be a whole number from 1 to 2000");
  }
  // No header follows the last section, so it is finished here.
  if (inSection && !Finish(current, &recipes, error)) return false;
  if (recipes.empty()) return Fail(error, lineNo, "no series");
  *out = std::move(recipes);
  return true;
}

bool LoadRecipes(const std::string& path, std::vector<Recipe>* out, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = path + ": no such file";
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxSeriesFileSize) {
    *error = path + " larger than " + std::to_string(kMaxSeriesFileSize) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text;
  // Room for one byte over the limit: a file that grew after stat still arrives too long, and
  // ReadRecipes refuses it.
  text.resize(kMaxSeriesFileSize + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end early is the normal case and sets only eofbit and failbit, so bad() alone is
  // tested.
  if (in.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  // Cuts the buffer to the bytes read; otherwise the NULs behind them would be parsed as a line.
  text.resize(static_cast<size_t>(in.gcount()));
  if (!ReadRecipes(text, out, error)) {
    *error = path + " " + *error;
    return false;
  }
  return true;
}

}  // namespace seriesfeed
