// rescomp: compiles a resource script (the RC language subset the system uses) and the
// images it names into a resource bundle (format in ../bundle_format.h).
//
//   rescomp [-I dir]... [-D NAME[=VALUE]]... [-d depfile] -o bundle script.rc
//
// Errors are reported as file:line: error: text, and no bundle is written.
#include <png.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "../bundle_format.h"
#include "platform/atomicfile.h"
#include "builtins.h"

namespace rescomp {
namespace {

// Carries the message in the form file:line: error: text, built once here. It derives from
// std::runtime_error, so the single catch in main prints it like the usage and write errors and
// turns it into exit status 1. There is no error recovery: the first CompileError ends the run.
struct CompileError : std::runtime_error {
  CompileError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + what) {}
};

// ---- Text ----------------------------------------------------------------------------

// UTF-8 to UTF-16; false on a malformed sequence.
bool Utf8ToUtf16(const std::string& in, std::u16string* out) {
  // The output is cleared first, so after a false return it holds just the characters decoded
  // before the bad one.
  out->clear();
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    int n;
    // The lead byte gives the number of continuation bytes n and the top bits of the code point. A
    // stray continuation byte (10xxxxxx) matches none of the masks and is refused.
    if (c < 0x80) { cp = c; n = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 3; }
    else return false;
    for (int k = 1; k <= n; ++k) {
      if (i + k >= in.size()) return false;
      unsigned char t = static_cast<unsigned char>(in[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    i += n + 1;
    // Surrogate values are refused as input because UTF-16 uses them for pairs; letting one
    // through would put half a pair into the output.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // Code points above the 16-bit range become a surrogate pair. U+1F600 less 0x10000 is
      // 0xF600: the high ten bits 0x3D give 0xD83D, and the low ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
  }
  return true;
}

// Converts narrow text in raw data blocks to the system code page, which is fixed here as GB18030.
// It returns false when iconv refuses the text, and *out is then left as it was.
bool Utf8ToAcp(const std::string& in, std::string* out) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A GB18030 character takes at most four bytes and comes from at least one UTF-8 byte, so four
  // times the input size is enough and a single iconv call can finish the job.
  std::string buf(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return false;
  // iconv lowered dstLeft by what it wrote, so the difference is the real length of the converted
  // text.
  buf.resize(buf.size() - dstLeft);
  *out = buf;
  return true;
}

// Changes ASCII letters only and does not depend on the locale, so the bytes of multi-byte UTF-8
// characters pass through intact. Keywords and resource names are compared in this form.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Reads the file in binary mode so that images arrive byte for byte. An empty file is a success
// and gives an empty string; false means the file could not be opened.
bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  *out = ss.str();
  return true;
}

// Returns the folder without its final slash, since callers append "/" and a name: "res/a.rc"
// gives "res", "a.rc" gives ".", and "/a.rc" gives an empty string, which still joins to "/name".
std::string DirOf(const std::string& path) {
  size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// Tests for read permission as well as presence, so the searches that use it pass over a file they
// could not open and go on to the next folder.
bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// ---- Tokens and the preprocessor -----------------------------------------------------

enum class Tok { Num, Str, Ident, Punct, End };

// One lexical unit. The file pointer is borrowed: it refers to a string held by
// Preprocessor::names_ or to a static one, so the Preprocessor must outlive the tokens it hands
// out. A default-made token has kind End, which Parser::Peek uses to mark the end of the input.
struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, string contents (UTF-8)
  uint32_t num = 0;
  bool isLong = false;  // number with an L suffix
  bool wide = false;    // L"..."
  const std::string* file = nullptr;
  int line = 0;
};

// Turns script text into one flat token list. Directives act at once on macros_ and conds_, while
// other lines are tokenized, expanded and appended to out_. Include files run through the same
// object, so macros and open conditions carry across files in the order in which the text is met.
class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}

  void Define(const std::string& name, const std::string& value) {
    static const std::string cmdline = "<command line>";
    // The value is stored as unexpanded tokens. Names inside it are looked up when the macro is
    // used, so a macro may refer to one that is defined later.
    macros_[name] = Tokenize(value, &cmdline, 0);
  }

  // Works in three passes: strip comments, join continued lines, then run each line as a directive
  // or as script text. With headerOnly set, directives still work but other lines are dropped, so
  // C declarations in a header never reach the resource parser.
  void ProcessText(const std::string& text, const std::string& file, bool headerOnly) {
    const std::string* name = Intern(file);
    std::string clean = StripComments(text, *name);
    std::vector<std::string> lines;
    std::vector<int> lineNumbers;
    {
      std::string cur;
      int lineNo = 1, startLine = 1;
      for (size_t i = 0; i < clean.size(); ++i) {
        char c = clean[i];
        // A backslash before a line end joins the two lines with a space. lineNo still advances,
        // but startLine does not, so an error in a long #define is reported at the line where it
        // begins.
        if (c == '\\' && i + 1 < clean.size() && (clean[i + 1] == '\n' || clean[i + 1] == '\r')) {
          if (clean[i + 1] == '\r' && i + 2 < clean.size() && clean[i + 2] == '\n') ++i;
          ++i;
          ++lineNo;
          cur += ' ';
          continue;
        }
        if (c == '\n') {
          lines.push_back(cur);
          lineNumbers.push_back(startLine);
          cur.clear();
          ++lineNo;
          startLine = lineNo;
          continue;
        }
        if (c != '\r') cur += c;
      }
      // The last line is added here because it may have no newline at its end.
      lines.push_back(cur);
      lineNumbers.push_back(startLine);
    }
    // conds_ is shared with the including file, so the depth at the start is kept. The text must
    // end at the same depth, which means that an #if opened in an include file has to be closed in
    // that file.
    size_t depth = conds_.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      int ln = lineNumbers[i];
      size_t p = l.find_first_not_of(" \t");
      // Directives are handled even in a skipped region, since #else and #endif must still be seen
      // there. Directive itself ignores the kinds that need an active region.
      if (p != std::string::npos && l[p] == '#') {
        Directive(l.substr(p + 1), name, ln);
        continue;
      }
      if (!Active() || headerOnly) continue;
      for (Token& t : Tokenize(l, name, ln)) Emit(t, 0);
    }
    if (conds_.size() != depth) throw CompileError(*name, conds_.back().line, "#if without #endif");
  }

  // Reads a file, notes it as a dependency and feeds it to ProcessText. The from and line
  // arguments name the #include that asked for it, so a read failure is reported there; for the
  // main script from is null and the path itself is named.
  void ProcessFile(const std::string& path, const std::string* from, int line) {
    std::string text;
    if (!ReadFile(path, &text)) throw CompileError(from ? *from : path, line, "cannot read " + path);
    deps_.insert(path);
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The name decides how the file is treated: .h, .hpp and .c files contribute directives only,
    // while others such as .rc or .rc2 also contribute script text.
    bool header = lower.size() > 2 && (lower.ends_with(".h") || lower.ends_with(".hpp") || lower.ends_with(".c"));
    // Files that include themselves without a guard would recurse without end; the limit turns
    // this into an error at the thirty-third level.
    if (++includeDepth_ > 32) throw CompileError(from ? *from : path, line, "#include nested too deeply");
    ProcessText(text, path, header);
    --includeDepth_;
  }

  std::vector<Token>& Tokens() { return out_; }
  const std::set<std::string>& Deps() const { return deps_; }
  // Keeps a file name alive for the tokens that point to it. Each string has its own heap
  // allocation, so its address stays the same when names_ grows.
  const std::string* Intern(const std::string& s) {
    names_.push_back(std::make_unique<std::string>(s));
    return names_.back().get();
  }

  // Splits one logical line into tokens, without expanding macros. The same function serves script
  // lines, macro values and #if expressions. The file pointer is copied into each token and has to
  // stay valid as long as the tokens do.
  static std::vector<Token> Tokenize(const std::string& l, const std::string* file, int line) {
    std::vector<Token> out;
    size_t i = 0;
    auto fail = [&](const std::string& what) { throw CompileError(*file, line, what); };
    while (i < l.size()) {
      char c = l[i];
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
        ++i;
        continue;
      }
      Token t;
      t.file = file;
      t.line = line;
      // The L prefix has to be tested before identifiers, or L"text" would be read as a name L
      // followed by a narrow string.
      if ((c == 'L' || c == 'l') && i + 1 < l.size() && l[i + 1] == '"') {
        t.wide = true;
        ++i;
        c = '"';
      }
      if (c == '"') {
        t.kind = Tok::Str;
        ++i;
        std::string s;
        for (;;) {
          if (i >= l.size()) fail("unterminated string");
          char d = l[i];
          if (d == '"') {
            // A doubled quote inside a string stands for one quote, as resource scripts write it:
            // "say ""hi""" gives say "hi".
            if (i + 1 < l.size() && l[i + 1] == '"') {
              s += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (d == '\\' && i + 1 < l.size()) {
            char e = l[i + 1];
            i += 2;
            switch (e) {
              case 'n': s += '\n'; break;
              case 't': s += '\t'; break;
              case 'r': s += '\r'; break;
              case 'a': s += '\a'; break;
              case 'b': s += '\b'; break;
              case '\\': s += '\\'; break;
              case '"': s += '"'; break;
              case '\'': s += '\''; break;
              // Reads up to four hexadecimal digits as one code point. \xE9 becomes the UTF-8
              // bytes C3 A9, which Utf8ToUtf16 later turns into the single unit 0x00E9.
              case 'x': case 'X': {
                unsigned v = 0;
                int n = 0;
                while (i < l.size() && n < 4 && isxdigit(static_cast<unsigned char>(l[i]))) {
                  v = v * 16 + static_cast<unsigned>(isdigit(static_cast<unsigned char>(l[i])) ? l[i] - '0' : (tolower(l[i]) - 'a' + 10));
                  ++i;
                  ++n;
                }
                if (v < 0x80) s += static_cast<char>(v);
                else {
                  // Encode the code point as UTF-8 so it stays one character.
                  if (v < 0x800) {
                    s += static_cast<char>(0xC0 | (v >> 6));
                    s += static_cast<char>(0x80 | (v & 0x3F));
                  } else {
                    s += static_cast<char>(0xE0 | (v >> 12));
                    s += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                    s += static_cast<char>(0x80 | (v & 0x3F));
                  }
                }
                break;
              }
              default:
                if (e >= '0' && e <= '7') {
                  unsigned v = static_cast<unsigned>(e - '0');
                  int n = 1;
                  while (i < l.size() && n < 3 && l[i] >= '0' && l[i] <= '7') {
                    v = v * 8 + static_cast<unsigned>(l[i] - '0');
                    ++i;
                    ++n;
                  }
                  s += static_cast<char>(v & 0x7F);
                } else {
                  // An unknown escape keeps its backslash, so "res\icon.ico" survives as written
                  // and FindImage can turn the backslash into a slash.
                  s += '\\';
                  s += e;
                }
            }
            continue;
          }
          s += d;
          ++i;
        }
        t.text = s;
        out.push_back(t);
        continue;
      }
      if (c == '\'') {  // character constant
        // Takes exactly one byte between the quotes and yields a number: 'A' is 65.
        if (i + 2 < l.size() && l[i + 2] == '\'') {
          t.kind = Tok::Num;
          t.num = static_cast<unsigned char>(l[i + 1]);
          i += 3;
          out.push_back(t);
          continue;
        }
        fail("bad character constant");
      }
      if (isdigit(static_cast<unsigned char>(c))) {
        t.kind = Tok::Num;
        size_t j = i;
        uint64_t v = 0;
        if (c == '0' && j + 1 < l.size() && (l[j + 1] == 'x' || l[j + 1] == 'X')) {
          j += 2;
          // At least one digit must follow 0x; without this test a bare "0x" would pass as zero.
          if (j >= l.size() || !isxdigit(static_cast<unsigned char>(l[j]))) fail("bad hexadecimal number");
          while (j < l.size() && isxdigit(static_cast<unsigned char>(l[j]))) {
            char d = static_cast<char>(tolower(static_cast<unsigned char>(l[j])));
            v = v * 16 + static_cast<unsigned>(isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
            ++j;
          }
        } else {
          while (j < l.size() && isdigit(static_cast<unsigned char>(l[j]))) {
            v = v * 10 + static_cast<unsigned>(l[j] - '0');
            ++j;
          }
        }
        // Suffix letters may come in either case and in a row. L is remembered because DataBlock
        // writes such a number as four bytes instead of two; U has no effect.
        while (j < l.size() && (l[j] == 'L' || l[j] == 'l' || l[j] == 'U' || l[j] == 'u')) {
          if (l[j] == 'L' || l[j] == 'l') t.isLong = true;
          ++j;
        }
        // A letter or underscore straight after the number is an error, so 12ab is refused instead
        // of becoming a number followed by a name.
        if (j < l.size() && (isalnum(static_cast<unsigned char>(l[j])) || l[j] == '_')) fail("bad number");
        // Only the low 32 bits are kept: 0x100000001 becomes 1.
        t.num = static_cast<uint32_t>(v);
        i = j;
        out.push_back(t);
        continue;
      }
      if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
        t.kind = Tok::Ident;
        size_t j = i;
        while (j < l.size() && (isalnum(static_cast<unsigned char>(l[j])) || l[j] == '_')) ++j;
        t.text = l.substr(i, j - i);
        i = j;
        out.push_back(t);
        continue;
      }
      // The two-character operators are tried before single characters, or << would come out as
      // two separate < tokens and the #if evaluator would not recognise a shift.
      static const std::string two[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
      t.kind = Tok::Punct;
      bool matched = false;
      for (const std::string& op : two) {
        if (l.compare(i, 2, op) == 0) {
          t.text = op;
          i += 2;
          matched = true;
          break;
        }
      }
      if (!matched) {
        // The accepted set covers the script grammar and the #if operators. # is accepted as a
        // token although it has no use in an expression, so a macro value that holds one can still
        // be stored.
        if (std::strchr(",|&+-*/~(){}!<>^%=#", c) == nullptr) fail(std::string("unexpected character '") + c + "'");
        t.text = std::string(1, c);
        ++i;
      }
      out.push_back(t);
    }
    return out;
  }

 private:
  // One open #if, #ifdef or #ifndef. taken keeps a later #elif or #else from starting a second
  // branch, and parentActive keeps the branches of a nested #if off while the surrounding region
  // is skipped.
  struct Cond {
    bool active;     // this branch is being compiled
    bool taken;      // some branch of this #if was taken
    bool parentActive;
    int line = 0;    // of the #if
  };

  // Looking at the innermost condition is enough, because active is set only when the enclosing
  // region was active too.
  bool Active() const { return conds_.empty() || conds_.back().active; }

  std::string StripComments(const std::string& s, const std::string& file) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    bool inStr = false;
    while (i < s.size()) {
      char c = s[i];
      if (inStr) {
        out += c;
        if (c == '"') inStr = false;
        if (c == '\n') inStr = false;
        ++i;
        continue;
      }
      if (c == '"') {
        inStr = true;
        out += c;
        ++i;
        continue;
      }
      if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
        while (i < s.size() && s[i] != '\n') ++i;
        continue;
      }
      if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        size_t end = s.find("*/", i + 2);
        if (end == std::string::npos) {
          int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(i), '\n'));
          throw CompileError(file, line, "unterminated comment");
        }
        for (size_t k = i; k < end; ++k)
          if (s[k] == '\n') out += '\n';
        out += ' ';
        i = end + 2;
        continue;
      }
      out += c;
      ++i;
    }
    return out;
  }

  // Appends a token to out_, replacing a macro name with its value and expanding that value in
  // turn. The value goes in as plain tokens without brackets, as in C: with #define B A+1, B*2
  // means A+1*2.
  void Emit(const Token& t, int depth) {
    if (t.kind == Tok::Ident) {
      auto it = macros_.find(t.text);
      // A name that is already being expanded is emitted as it stands. This ends cycles such as A
      // defined as B and B defined as A; the depth limit below handles long chains of different
      // names.
      if (it != macros_.end() && !expanding_.count(t.text)) {
        if (depth > 64) throw CompileError(*t.file, t.line, "macro expansion too deep");
        expanding_.insert(t.text);
        for (Token m : it->second) {
          // The copied tokens take the position of the use, so that an error points to the script
          // line and not to the #define.
          m.file = t.file;
          m.line = t.line;
          Emit(m, depth + 1);
        }
        expanding_.erase(t.text);
        return;
      }
    }
    out_.push_back(t);
  }

  // Expands a token list and returns the result instead of adding it to the output. Emit writes to
  // out_, so the real output is swapped aside for the time of the call and put back at the end.
  std::vector<Token> Expand(const std::vector<Token>& in, bool forIf) {
    std::vector<Token> saved;
    saved.swap(out_);
    for (size_t i = 0; i < in.size(); ++i) {
      const Token& t = in[i];
      // The name after "defined" must be looked up before expansion, or defined(X) with X set to 1
      // would turn into defined(1). Both defined X and defined(X) are replaced with 1 or 0.
      if (forIf && t.kind == Tok::Ident && t.text == "defined") {
        size_t j = i + 1;
        bool paren = j < in.size() && in[j].kind == Tok::Punct && in[j].text == "(";
        if (paren) ++j;
        if (j >= in.size() || in[j].kind != Tok::Ident) throw CompileError(*t.file, t.line, "defined without a name");
        Token n = t;
        n.kind = Tok::Num;
        n.num = macros_.count(in[j].text) ? 1 : 0;
        out_.push_back(n);
        if (paren) {
          ++j;
          if (j >= in.size() || in[j].text != ")") throw CompileError(*t.file, t.line, "missing ) after defined");
        }
        i = j;
        continue;
      }
      Emit(t, 0);
    }
    std::vector<Token> result;
    result.swap(out_);
    out_.swap(saved);
    return result;
  }

  // #if expression: C integer arithmetic, unknown names are 0.
  struct IfEval {
    // Evaluates an expanded token list by recursive descent, with one method for each precedence
    // level from Primary (tightest) to Cond (||). The tokens are held by reference, so an IfEval
    // must not outlive the list it was made from.
    const std::vector<Token>& t;
    size_t i = 0;
    const std::string& file;
    int line;
    bool Is(const char* p) const { return i < t.size() && t[i].kind == Tok::Punct && t[i].text == p; }
    long long Primary() {
      if (i >= t.size()) throw CompileError(file, line, "incomplete #if expression");
      const Token& k = t[i];
      if (Is("(")) {
        ++i;
        long long v = Cond();
        if (!Is(")")) throw CompileError(file, line, "missing ) in #if");
        ++i;
        return v;
      }
      if (Is("!")) { ++i; return !Primary(); }
      if (Is("-")) { ++i; return -Primary(); }
      if (Is("~")) { ++i; return ~Primary(); }
      if (Is("+")) { ++i; return Primary(); }
      ++i;
      // Numbers are read as signed 32-bit values, so 0xFFFFFFFF == -1 is true here.
      // Parser::Primary treats numbers differently and keeps them unsigned.
      if (k.kind == Tok::Num) return static_cast<long long>(static_cast<int32_t>(k.num));
      // Macros have been expanded by now, so a name that is left has no definition and counts as
      // 0, as in C.
      if (k.kind == Tok::Ident) return 0;
      throw CompileError(file, line, "bad token in #if: " + k.text);
    }
    long long Mul() {
      long long v = Primary();
      while (Is("*") || Is("/") || Is("%")) {
        std::string op = t[i++].text;
        long long r = Primary();
        if (op == "*") v *= r;
        else if (r == 0) throw CompileError(file, line, "division by zero in #if");
        else v = op == "/" ? v / r : v % r;
      }
      return v;
    }
    long long Add() {
      long long v = Mul();
      while (Is("+") || Is("-")) {
        bool plus = t[i++].text == "+";
        long long r = Mul();
        v = plus ? v + r : v - r;
      }
      return v;
    }
    long long Shift() {
      long long v = Add();
      while (Is("<<") || Is(">>")) {
        bool left = t[i++].text == "<<";
        long long r = Add();
        v = left ? (v << r) : (v >> r);
      }
      return v;
    }
    long long Rel() {
      long long v = Shift();
      while (Is("<") || Is(">") || Is("<=") || Is(">=")) {
        std::string op = t[i++].text;
        long long r = Shift();
        v = op == "<" ? v < r : op == ">" ? v > r : op == "<=" ? v <= r : v >= r;
      }
      return v;
    }
    long long Eq() {
      long long v = Rel();
      while (Is("==") || Is("!=")) {
        bool eq = t[i++].text == "==";
        long long r = Rel();
        v = eq ? v == r : v != r;
      }
      return v;
    }
    long long BitAnd() {
      long long v = Eq();
      while (Is("&")) { ++i; v &= Eq(); }
      return v;
    }
    long long BitXor() {
      long long v = BitAnd();
      while (Is("^")) { ++i; v ^= BitAnd(); }
      return v;
    }
    long long BitOr() {
      long long v = BitXor();
      while (Is("|")) { ++i; v |= BitXor(); }
      return v;
    }
    long long And() {
      long long v = BitOr();
      // The right side is parsed into r before the logical step. Writing v && BitOr() would skip
      // the call when v is 0, leave its tokens unread and make EvalIf report junk. The || loop in
      // Cond follows the same pattern.
      while (Is("&&")) { ++i; long long r = BitOr(); v = v && r; }
      return v;
    }
    long long Cond() {
      long long v = And();
      while (Is("||")) { ++i; long long r = And(); v = v || r; }
      return v;
    }
  };

  bool EvalIf(const std::string& rest, const std::string* file, int line) {
    std::vector<Token> toks = Expand(Tokenize(rest, file, line), true);
    if (toks.empty()) throw CompileError(*file, line, "#if without an expression");
    IfEval e{toks, 0, *file, line};
    long long v = e.Cond();
    // Cond stops at the first token it cannot use; tokens left over mean a malformed expression
    // such as "1 2".
    if (e.i != toks.size()) throw CompileError(*file, line, "junk after #if expression");
    return v != 0;
  }

  // Runs one directive; body is the line after its #. The conditionals come first because they
  // must be tracked in skipped regions as well. The rest is reached only in an active region, so
  // an unknown directive or an #error inside a skipped part does no harm.
  void Directive(const std::string& body, const std::string* file, int line) {
    size_t p = body.find_first_not_of(" \t");
    if (p == std::string::npos) return;  // null directive
    size_t e = p;
    while (e < body.size() && (isalnum(static_cast<unsigned char>(body[e])) || body[e] == '_')) ++e;
    std::string name = body.substr(p, e - p);
    std::string rest = body.substr(e);
    auto word = [&](const std::string& s) {
      size_t a = s.find_first_not_of(" \t");
      if (a == std::string::npos) return std::string();
      size_t b = a;
      while (b < s.size() && (isalnum(static_cast<unsigned char>(s[b])) || s[b] == '_')) ++b;
      return s.substr(a, b - a);
    };
    if (name == "ifdef" || name == "ifndef") {
      std::string w = word(rest);
      if (w.empty()) throw CompileError(*file, line, "#" + name + " without a name");
      bool parent = Active();
      bool v = macros_.count(w) != 0;
      if (name == "ifndef") v = !v;
      conds_.push_back({parent && v, v, parent, line});
      return;
    }
    if (name == "if") {
      bool parent = Active();
      // In a skipped region the expression is not evaluated at all, so it may be malformed there
      // without causing an error.
      bool v = parent ? EvalIf(rest, file, line) : false;
      conds_.push_back({parent && v, v, parent, line});
      return;
    }
    if (name == "elif") {
      if (conds_.empty()) throw CompileError(*file, line, "#elif without #if");
      Cond& c = conds_.back();
      // Once a branch has been taken, later #elif expressions are not evaluated. #else also sets
      // taken, so an #elif after it stays inactive.
      if (c.taken || !c.parentActive) c.active = false;
      else {
        bool v = EvalIf(rest, file, line);
        c.active = v;
        c.taken = v;
      }
      return;
    }
    if (name == "else") {
      if (conds_.empty()) throw CompileError(*file, line, "#else without #if");
      Cond& c = conds_.back();
      c.active = c.parentActive && !c.taken;
      c.taken = true;
      return;
    }
    if (name == "endif") {
      if (conds_.empty()) throw CompileError(*file, line, "#endif without #if");
      conds_.pop_back();
      return;
    }
    if (!Active()) return;
    if (name == "define") {
      size_t a = rest.find_first_not_of(" \t");
      if (a == std::string::npos) throw CompileError(*file, line, "#define without a name");
      size_t b = a;
      while (b < rest.size() && (isalnum(static_cast<unsigned char>(rest[b])) || rest[b] == '_')) ++b;
      std::string macro = rest.substr(a, b - a);
      if (macro.empty() || isdigit(static_cast<unsigned char>(macro[0])))
        throw CompileError(*file, line, "bad macro name");
      if (b < rest.size() && rest[b] == '(') return;  // function-like macros are not used by scripts
      // The rest of the line becomes the value. It may be empty, in which case the name counts as
      // defined and vanishes from the script text where it is used.
      macros_[macro] = Tokenize(rest.substr(b), file, line);
      return;
    }
    if (name == "undef") {
      macros_.erase(word(rest));
      return;
    }
    if (name == "include") {
      size_t a = rest.find_first_not_of(" \t");
      if (a == std::string::npos) throw CompileError(*file, line, "#include without a file");
      char open = rest[a];
      char close = open == '<' ? '>' : '"';
      if (open != '<' && open != '"') throw CompileError(*file, line, "#include expects \"file\" or <file>");
      size_t b = rest.find(close, a + 1);
      if (b == std::string::npos) throw CompileError(*file, line, "unterminated #include file name");
      std::string inc = rest.substr(a + 1, b - a - 1);
      // Scripts often write paths with backslashes; turning them into slashes lets the names work
      // with this platform's file functions.
      for (char& c : inc)
        if (c == '\\') c = '/';
      std::vector<std::string> where;
      if (open == '"') where.push_back(DirOf(*file));
      for (const std::string& d : includeDirs_) where.push_back(d);
      for (const std::string& d : where) {
        std::string path = inc.starts_with("/") ? inc : d + "/" + inc;
        if (Exists(path)) {
          ProcessFile(path, file, line);
          return;
        }
      }
      // The system headers a script names: their symbols are built in.
      static const std::set<std::string> kSystem = {"windows.h", "winres.h", "winresrc.h", "afxres.h", "winuser.h",
                                                    "commctrl.h", "dlgs.h", "winver.h", "afxres.rc", "verrsrc.h",
                                                    "ntdef.h", "winnt.h", "afxprint.rc", "afxolecl.rc"};
      std::string base = inc.substr(inc.rfind('/') + 1);
      for (char& c : base) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      // The list is consulted only after the search has failed, so a real file of the same name in
      // an -I folder takes precedence. The comparison uses the last path part in lower case.
      if (kSystem.count(base) || base.starts_with("l.")) return;
      throw CompileError(*file, line, "cannot find #include file " + inc);
    }
    if (name == "error") throw CompileError(*file, line, "#error" + rest);
    if (name == "pragma" || name == "line") return;
    throw CompileError(*file, line, "unknown directive #" + name);
  }

  std::vector<std::string> includeDirs_;
  // Maps each name to its unexpanded value tokens. Names are case-sensitive here, unlike the
  // script keywords that Parser compares in upper case.
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> expanding_;
  std::vector<Cond> conds_;
  std::vector<Token> out_;
  std::set<std::string> deps_;
  std::vector<std::unique_ptr<std::string>> names_;
  int includeDepth_ = 0;
};

// ---- Resources -----------------------------------------------------------------------

struct ResName {
  // A resource type or name is either a number or a string. isId says which of the other two
  // fields counts, and both comparisons ignore the unused one.
  bool isId = true;
  uint32_t id = 0;
  std::string str;  // upper case
  bool operator<(const ResName& o) const {
    if (isId != o.isId) return isId;  // ids first
    return isId ? id < o.id : str < o.str;
  }
  bool operator==(const ResName& o) const { return isId == o.isId && (isId ? id == o.id : str == o.str); }
};

// One finished resource, ready for WriteBundle. The triple of type, name and language is its key,
// which Parser::Add keeps unique.
struct Resource {
  ResName type;
  ResName name;
  uint16_t lang = 0;
  std::vector<uint8_t> data;
};

// A growing byte buffer that writes numbers in little-endian order. U16 takes a 32-bit value and
// keeps the low 16 bits, so a caller that cares about range has to check it first.
class Writer {
 public:
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void WStr(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  // Pads relative to the start of this buffer. Templates built here therefore rely on WriteBundle,
  // which places the data of each resource at a multiple of four.
  void Align4() {
    while (b.size() % 4) b.push_back(0);
  }
  void Bytes(const void* p, size_t n) {
    auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  }
};

// These are the Windows style bits that the compiler adds by itself. kWsCaption is two bits and
// includes kWsBorder.
constexpr uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabstop = 0x10000, kWsGroup = 0x20000,
                   kWsBorder = 0x800000, kWsCaption = 0xC00000, kWsPopup = 0x80000000, kWsSysmenu = 0x80000,
                   kDsSetFont = 0x40;

// Reads the expanded token list by recursive descent and gathers finished resources in out_. i_ is
// the index of the next unread token. The token vector is borrowed and must not change during the
// run, because methods hold references into it.
class Parser {
 public:
  Parser(std::vector<Token>& toks, std::vector<std::string> imageDirs, std::set<std::string>* deps)
      : t_(toks), imageDirs_(std::move(imageDirs)), deps_(deps) {}

  // String tables are written last because several STRINGTABLE statements may fill the same block
  // of 16. out_ is moved to the caller at the end, so Run is meant to be called once.
  std::vector<Resource> Run() {
    while (!AtEnd()) Statement();
    // String tables: one block of 16 per (block, language).
    for (auto& [key, strings] : stringBlocks_) {
      Resource r;
      r.type = Id(6);
      r.name = Id(key.first);
      r.lang = key.second;
      Writer w;
      // Each of the 16 slots is a 16-bit length followed by that many UTF-16 units with no
      // terminator. An unused slot is simply a length of 0, which keeps the position of a string
      // equal to the low four bits of its id.
      for (const std::u16string& s : strings) {
        w.U16(static_cast<uint32_t>(s.size()));
        for (char16_t c : s) w.U16(c);
      }
      r.data = w.b;
      // No token belongs to a whole block, so Add gets no position. A clash with a resource
      // written under the type number 6 is reported at the end of the input.
      Add(std::move(r), nullptr);
    }
    return std::move(out_);
  }

 private:
  static ResName Id(uint32_t v) {
    ResName n;
    n.isId = true;
    n.id = v;
    return n;
  }

  bool AtEnd() const { return i_ >= t_.size(); }
  // Past the end this returns one static End token that carries the position of the last real
  // token, so "missing END" errors still name a file and line. Callers can look ahead without
  // testing the bounds.
  const Token& Peek(size_t k = 0) const {
    static Token end;
    if (i_ + k < t_.size()) return t_[i_ + k];
    if (!t_.empty()) {
      end.file = t_.back().file;
      end.line = t_.back().line;
    }
    return end;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    const Token& k = Peek();
    static const std::string unknown = "<input>";
    throw CompileError(k.file ? *k.file : unknown, k.line, what);
  }
  bool IsPunct(const char* p, size_t k = 0) const { return Peek(k).kind == Tok::Punct && Peek(k).text == p; }
  // The argument must be in upper case, since only the token is converted. Script keywords are
  // thus accepted in any case, and a quoted string never matches a keyword.
  bool IsWord(const char* w, size_t k = 0) const {
    return Peek(k).kind == Tok::Ident && Upper(Peek(k).text) == w;
  }
  bool AcceptPunct(const char* p) {
    if (IsPunct(p)) {
      ++i_;
      return true;
    }
    return false;
  }
  void ExpectPunct(const char* p) {
    if (!AcceptPunct(p)) Fail(std::string("expected '") + p + "'" + Found());
  }
  std::string Found() const {
    if (AtEnd()) return " at end of file";
    const Token& k = Peek();
    // The text of a number token is empty, so its value is printed instead.
    return k.kind == Tok::Str ? " before string \"" + k.text + "\"" : " before '" + k.text + (k.kind == Tok::Num ? std::to_string(k.num) : "") + "'";
  }
  bool IsBegin() const { return IsWord("BEGIN") || IsPunct("{"); }
  bool IsEndBlock() const { return IsWord("END") || IsPunct("}"); }
  void ExpectBegin() {
    if (!IsBegin()) Fail("expected BEGIN" + Found());
    ++i_;
  }
  bool AcceptEnd() {
    if (IsEndBlock()) {
      ++i_;
      return true;
    }
    return false;
  }
  // Strings that follow each other with nothing between them are joined, as in C: "ab" "cd" is one
  // string abcd. A grammar that allows two separate strings in a row needs a comma between them.
  std::string ExpectString() {
    if (Peek().kind != Tok::Str) Fail("expected a string" + Found());
    std::string s = t_[i_++].text;
    while (Peek().kind == Tok::Str) s += t_[i_++].text;
    return s;
  }
  std::u16string Wide(const std::string& utf8) const {
    std::u16string w;
    if (!Utf8ToUtf16(utf8, &w)) Fail("text is not valid UTF-8");
    return w;
  }

  // Expressions.
  bool StartsExpr() const {
    const Token& k = Peek();
    return k.kind == Tok::Num || (k.kind == Tok::Punct && (k.text == "(" || k.text == "-" || k.text == "~" || k.text == "+"));
  }
  // Works in 64 bits with unsigned numbers, so 0xFFFFFFFF is 4294967295 here. The callers narrow
  // the result: Number keeps the low 32 bits, while Short and Name check the range.
  int64_t Primary() {
    const Token& k = Peek();
    if (k.kind == Tok::Num) {
      ++i_;
      return k.num;
    }
    if (AcceptPunct("(")) {
      int64_t v = Or();
      ExpectPunct(")");
      return v;
    }
    if (AcceptPunct("-")) return -Primary();
    if (AcceptPunct("+")) return Primary();
    if (AcceptPunct("~")) return ~Primary();
    if (k.kind == Tok::Ident && Upper(k.text) == "NOT") {
      ++i_;
      return ~Primary();
    }
    // Known names were replaced by the preprocessor, so an identifier where a number is needed
    // means a missing definition and gets its own message.
    if (k.kind == Tok::Ident) Fail("undefined symbol " + k.text);
    Fail("expected a number" + Found());
  }
  int64_t Mul() {
    int64_t v = Primary();
    while (IsPunct("*") || IsPunct("/")) {
      bool mul = t_[i_++].text == "*";
      int64_t r = Primary();
      if (!mul && r == 0) Fail("division by zero");
      v = mul ? v * r : v / r;
    }
    return v;
  }
  int64_t Add() {
    int64_t v = Mul();
    while (IsPunct("+") || IsPunct("-")) {
      bool plus = t_[i_++].text == "+";
      int64_t r = Mul();
      v = plus ? v + r : v - r;
    }
    return v;
  }
  int64_t And() {
    int64_t v = Add();
    while (AcceptPunct("&")) v &= Add();
    return v;
  }
  int64_t Or() {
    int64_t v = And();
    while (AcceptPunct("|")) v |= And();
    return v;
  }
  uint32_t Number() { return static_cast<uint32_t>(Or()); }
  // Accepts both the signed and the unsigned reading of 16 bits, from -32768 to 65535; 65535 is
  // stored as -1.
  int16_t Short() {
    int64_t v = Or();
    if (v < -32768 || v > 65535) Fail("value out of range: " + std::to_string(v));
    return static_cast<int16_t>(v);
  }
  // Style: bits ORed in, NOT x clears x.
  uint32_t Style(uint32_t base) {
    // Each term is read with And so that the | stays for this loop. Reading with Or would swallow
    // the whole list and turn NOT x into a nearly full mask that gets ORed in. From base
    // 0x50000000, NOT 0x10000000 | 0x800000 gives 0x40800000.
    uint32_t v = base;
    for (;;) {
      if (IsWord("NOT")) {
        ++i_;
        v &= ~static_cast<uint32_t>(Primary());
      } else {
        v |= static_cast<uint32_t>(And());
      }
      if (!AcceptPunct("|")) break;
    }
    return v;
  }

  // An identifier here becomes a string name in upper case, not an error. A misspelt or undefined
  // symbol such as IDD_MAIN therefore yields a resource with that text as its name instead of a
  // number.
  ResName Name() {
    if (StartsExpr()) {
      int64_t v = Or();
      if (v < 0 || v > 0xFFFF) {
        // Small negative ids wrap into 16 bits: -1 becomes 65535.
        if (v >= -32768 && v < 0) v &= 0xFFFF;
        else Fail("resource id out of range");
      }
      return Id(static_cast<uint32_t>(v));
    }
    if (Peek().kind == Tok::Ident || Peek().kind == Tok::Str) {
      ResName n;
      n.isId = false;
      n.str = Upper(t_[i_++].text);
      return n;
    }
    Fail("expected a resource name or id" + Found());
  }

  // These memory options come from 16-bit Windows and change nothing in the bundle, so they are
  // read and dropped.
  void SkipOptions() {
    static const std::set<std::string> opts = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                               "DISCARDABLE", "SHARED", "NONSHARED"};
    while (Peek().kind == Tok::Ident && opts.count(Upper(Peek().text))) ++i_;
  }

  // LANGUAGE, CHARACTERISTICS, VERSION inside a resource header.
  bool CommonOption(uint16_t* lang) {
    if (IsWord("LANGUAGE")) {
      ++i_;
      uint32_t p = Number();
      ExpectPunct(",");
      // The main language takes the low ten bits and the sublanguage the bits above them: LANGUAGE
      // 9, 1 gives 0x0409.
      uint32_t s = Number();
      *lang = static_cast<uint16_t>((s << 10) | p);
      return true;
    }
    if (IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
      ++i_;
      Number();
      return true;
    }
    return false;
  }

  // Stores a resource and refuses a second one with the same type, name and language. at gives the
  // position for the error; with null the current token is used. WriteBundle relies on the keys
  // being unique.
  void Add(Resource r, const Token* at) {
    for (const Resource& o : out_)
      if (o.type == r.type && o.name == r.name && o.lang == r.lang) {
        if (at) throw CompileError(*at->file, at->line, "duplicate resource");
        Fail("duplicate resource");
      }
    out_.push_back(std::move(r));
  }

  // Looks first in the folder of the file in which the name was written, which may be an include
  // file, and then in the image folders. The path found is added to *deps_, so the dependency file
  // lists images as well as scripts.
  std::string FindImage(const std::string& name, const Token& at) {
    std::string n = name;
    for (char& c : n)
      if (c == '\\') c = '/';
    std::vector<std::string> dirs{DirOf(*at.file)};
    for (const std::string& d : imageDirs_) dirs.push_back(d);
    for (const std::string& d : dirs) {
      std::string p = n.starts_with("/") ? n : d + "/" + n;
      if (Exists(p)) {
        deps_->insert(p);
        return p;
      }
    }
    throw CompileError(*at.file, at.line, "cannot find file " + name);
  }

  std::vector<uint8_t> ReadBinary(const std::string& path, const Token& at) {
    std::string s;
    if (!ReadFile(path, &s)) throw CompileError(*at.file, at.line, "cannot read " + path);
    return std::vector<uint8_t>(s.begin(), s.end());
  }

  // PNG to 32-bit BGRA rows, top row first.
  bool DecodePng(const std::string& path, std::vector<uint8_t>* pixels, uint32_t* w, uint32_t* h) {
    // Uses libpng's simplified interface: begin reads the header, then format is set, then finish
    // writes the pixels. The order matters, because PNG_IMAGE_SIZE depends on the chosen format.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_BGRA;
    // The limit keeps later 32-bit sizes from overflowing: 16384 * 16384 * 4 is 1073741824, which
    // leaves room for the mask of an icon as well.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
      png_image_free(&img);
      return false;
    }
    pixels->resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels->data(), 0, nullptr)) {
      png_image_free(&img);
      return false;
    }
    *w = img.width;
    *h = img.height;
    return true;
  }

  // Writes the 40-byte BITMAPINFOHEADER. A positive height means that the bottom row comes first,
  // so callers write their rows from the last to the first.
  void InfoHeader(Writer& wr, uint32_t w, int32_t h, uint16_t bits, uint32_t imageSize) {
    wr.U32(40);
    wr.U32(w);
    wr.U32(static_cast<uint32_t>(h));
    wr.U16(1);
    wr.U16(bits);
    wr.U32(0);  // BI_RGB
    wr.U32(imageSize);
    wr.U32(3780);  // 96 DPI in pixels per metre
    wr.U32(3780);
    wr.U32(0);
    wr.U32(0);
  }

  // A BITMAP resource: the DIB without its file header.
  std::vector<uint8_t> BitmapData(const std::string& path, const Token& at) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (lower.ends_with(".png")) {
      std::vector<uint8_t> px;
      uint32_t w, h;
      if (!DecodePng(path, &px, &w, &h)) throw CompileError(*at.file, at.line, "not a readable PNG image: " + path);
      Writer wr;
      InfoHeader(wr, w, static_cast<int32_t>(h), 32, w * h * 4);
      // DecodePng delivers the top row first, so the rows are copied in reverse. The test y-- > 0
      // lets the unsigned counter include row 0 and still stop.
      for (uint32_t y = h; y-- > 0;) wr.Bytes(px.data() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
      return wr.b;
    }
    std::vector<uint8_t> f = ReadBinary(path, at);
    // Even the shortest accepted file has the 14-byte file header and 40 bytes more, so the header
    // size at offset 14 can be read without a further test.
    if (f.size() < 14 + 40 || f[0] != 'B' || f[1] != 'M')
      throw CompileError(*at.file, at.line, "not a BMP file: " + path);
    uint32_t hdr = platform::resfile::Get32(f.data() + 14);
    if (hdr < 12 || 14 + static_cast<size_t>(hdr) > f.size())
      throw CompileError(*at.file, at.line, "bad BMP header: " + path);
    // The 14-byte file header is dropped; a BITMAP resource starts at the info header.
    return std::vector<uint8_t>(f.begin() + 14, f.end());
  }

  // An icon image (DIB with XOR and AND masks, height doubled) from a PNG.
  std::vector<uint8_t> IconImageFromPng(const std::string& path, const Token& at, uint32_t* w, uint32_t* h) {
    std::vector<uint8_t> px;
    if (!DecodePng(path, &px, w, h)) throw CompileError(*at.file, at.line, "not a readable PNG image: " + path);
    // The AND mask has one bit per pixel, and its rows are padded to 32 bits: a width of 16 takes
    // 4 bytes and a width of 33 takes 8.
    uint32_t maskStride = ((*w + 31) / 32) * 4;
    Writer wr;
    // The header states twice the height because the colour rows and the mask rows count as one
    // image; a 32 by 32 icon says 64.
    InfoHeader(wr, *w, static_cast<int32_t>(*h * 2), 32, *w * *h * 4 + maskStride * *h);
    for (uint32_t y = *h; y-- > 0;) wr.Bytes(px.data() + static_cast<size_t>(y) * *w * 4, static_cast<size_t>(*w) * 4);
    for (uint32_t y = *h; y-- > 0;) {
      // A mask bit is set where the alpha value is 0, which marks the pixel as transparent. The
      // leftmost pixel of each group of eight is the highest bit, so x = 0 sets 0x80.
      std::vector<uint8_t> row(maskStride, 0);
      for (uint32_t x = 0; x < *w; ++x)
        if (px[(static_cast<size_t>(y) * *w + x) * 4 + 3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      wr.Bytes(row.data(), row.size());
    }
    return wr.b;
  }

  // ICON and CURSOR: each image its own RT_ICON/RT_CURSOR entry, plus the group.
  void IconOrCursor(const ResName& name, uint16_t lang, bool cursor, const std::string& path, const Token& at) {
    // Icon and cursor sources are first brought into this common form, from a PNG or from a file
    // directory, so the writing loop below need not know where an image came from.
    struct Image {
      uint8_t w, h, colors;
      uint16_t planes, bits;
      uint16_t hotX, hotY;
      std::vector<uint8_t> data;
    };
    std::vector<Image> images;
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (lower.ends_with(".png")) {
      uint32_t w, h;
      // Im{} sets the fields to zero, so a cursor made from a PNG has its hot spot at the top left
      // corner.
      Image im{};
      im.data = IconImageFromPng(path, at, &w, &h);
      if (w > 256 || h > 256) throw CompileError(*at.file, at.line, "icon image larger than 256 pixels: " + path);
      // Sizes are single bytes in which 0 stands for 256, so the mask turns 256 into 0. Larger
      // sizes were refused just above.
      im.w = static_cast<uint8_t>(w & 0xFF);
      im.h = static_cast<uint8_t>(h & 0xFF);
      im.planes = 1;
      im.bits = 32;
      images.push_back(std::move(im));
    } else {
      std::vector<uint8_t> f = ReadBinary(path, at);
      using platform::resfile::Get16;
      using platform::resfile::Get32;
      // An icon or cursor file starts with a zero word, a type word (1 icon, 2 cursor) and the
      // image count, followed by directory entries of 16 bytes.
      if (f.size() < 6 || Get16(f.data()) != 0 || Get16(f.data() + 2) != (cursor ? 2 : 1))
        throw CompileError(*at.file, at.line, std::string("not an ") + (cursor ? "cursor" : "icon") + " file: " + path);
      uint16_t count = Get16(f.data() + 4);
      if (count == 0 || 6 + static_cast<size_t>(count) * 16 > f.size())
        throw CompileError(*at.file, at.line, "bad image directory in " + path);
      for (uint16_t k = 0; k < count; ++k) {
        const uint8_t* e = f.data() + 6 + k * 16;
        Image im{};
        im.w = e[0];
        im.h = e[1];
        im.colors = e[2];
        // In a cursor file the two words at offset 4 hold the hot spot instead of the planes and
        // bit count, so the bit count is read below from the image's own header.
        if (cursor) {
          im.hotX = Get16(e + 4);
          im.hotY = Get16(e + 6);
          im.planes = 1;
          im.bits = 0;
        } else {
          im.planes = Get16(e + 4);
          im.bits = Get16(e + 6);
        }
        uint32_t size = Get32(e + 8), off = Get32(e + 12);
        // The offset is tested first, so the subtraction cannot wrap and a large size cannot slip
        // past as it could with off + size.
        if (off > f.size() || size > f.size() - off) throw CompileError(*at.file, at.line, "bad image entry in " + path);
        im.data.assign(f.begin() + off, f.begin() + off + size);
        if (cursor && im.data.size() >= 16) im.bits = Get16(im.data.data() + 14);
        images.push_back(std::move(im));
      }
    }
    Writer group;
    group.U16(0);
    group.U16(cursor ? 2 : 1);
    group.U16(static_cast<uint32_t>(images.size()));
    for (Image& im : images) {
      // Numbers run from 1 across icons and cursors of the whole script, so images of different
      // groups do not collide. The group entry below stores the same number to find its image.
      uint32_t id = ++nextImageId_;
      Resource r;
      r.type = Id(cursor ? 1 : 3);
      r.name = Id(id);
      r.lang = lang;
      if (cursor) {
        // A cursor image starts with its hot spot, four bytes that an icon does not have.
        Writer cw;
        cw.U16(im.hotX);
        cw.U16(im.hotY);
        cw.Bytes(im.data.data(), im.data.size());
        r.data = cw.b;
        // Cursor groups use 16-bit sizes, so the byte 0 is turned back into 256. The height is
        // doubled to count the mask: a 32 by 32 cursor is written as 32, 64.
        group.U16(im.w ? im.w : 256);
        group.U16((im.h ? im.h : 256) * 2);
        group.U16(1);
        group.U16(im.bits);
      } else {
        r.data = im.data;
        group.U8(im.w);
        group.U8(im.h);
        group.U8(im.colors);
        group.U8(0);
        group.U16(im.planes);
        group.U16(im.bits);
      }
      // The size must be taken before Add moves r away. For a cursor it includes the four hot spot
      // bytes.
      group.U32(static_cast<uint32_t>(r.data.size()));
      group.U16(id);
      Add(std::move(r), &at);
    }
    Resource g;
    g.type = Id(cursor ? 12 : 14);
    g.name = name;
    g.lang = lang;
    g.data = group.b;
    Add(std::move(g), &at);
  }

  // Raw data items: numbers (WORD, or DWORD with L), strings (narrow: system code page).
  std::vector<uint8_t> DataBlock() {
    Writer w;
    // No terminator is added after a string, so a script that needs one has to write it as \0 or
    // as a number. The commas between items are optional, and an empty block gives empty data.
    ExpectBegin();
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END");
      if (Peek().kind == Tok::Str) {
        bool wide = Peek().wide;
        std::string s = ExpectString();
        if (wide) {
          for (char16_t c : Wide(s)) w.U16(c);
        } else {
          std::string acp;
          if (!Utf8ToAcp(s, &acp)) Fail("text cannot be converted to the system code page");
          w.Bytes(acp.data(), acp.size());
        }
      } else {
        // The first token of the expression decides the width, so it is looked at before Or
        // consumes it: 5L gives the bytes 05 00 00 00, while 5 gives 05 00.
        bool isLong = Peek().isLong;
        int64_t v = Or();
        if (isLong) w.U32(static_cast<uint32_t>(v));
        else w.U16(static_cast<uint32_t>(v) & 0xFFFF);
      }
      AcceptPunct(",");
    }
    return w.b;
  }

  // Drops the tokens up to the BEGIN and then the block with its nested blocks, counting the depth
  // so that the END of an inner block does not stop it early.
  void SkipBlock() {
    while (!IsBegin()) {
      if (AtEnd()) Fail("missing BEGIN");
      ++i_;
    }
    ++i_;
    int depth = 1;
    while (depth > 0) {
      if (AtEnd()) Fail("missing END");
      if (IsBegin()) ++depth;
      else if (IsEndBlock()) --depth;
      ++i_;
    }
  }

  // Reads one complete statement, either a global one or a resource in the form name, type, body.
  // The leading token is copied because later errors, such as a duplicate, should point to the
  // start of the statement.
  void Statement() {
    const Token at = Peek();
    if (IsWord("LANGUAGE")) {
      ++i_;
      uint32_t p = Number();
      ExpectPunct(",");
      uint32_t s = Number();
      // Sets the language for the statements that follow. A LANGUAGE inside a resource header
      // changes a local copy instead, so it ends with that resource.
      lang_ = static_cast<uint16_t>((s << 10) | p);
      return;
    }
    if (IsWord("STRINGTABLE")) {
      ++i_;
      uint16_t lang = lang_;
      SkipOptions();
      while (!IsBegin()) {
        if (!CommonOption(&lang)) Fail("unexpected" + Found() + " in STRINGTABLE");
      }
      ExpectBegin();
      while (!AcceptEnd()) {
        if (AtEnd()) Fail("missing END of STRINGTABLE");
        const Token idTok = Peek();
        uint32_t id = Number() & 0xFFFF;
        AcceptPunct(",");
        std::u16string s = Wide(ExpectString());
        // Blocks are numbered from 1 and hold 16 ids: id 100 goes to block (100 >> 4) + 1 = 7,
        // slot 100 & 15 = 4.
        auto& block = stringBlocks_[{(id >> 4) + 1, lang}];
        if (block.empty()) block.resize(16);
        // Ids are tracked for each language over the whole script, so the same id in two tables of
        // one language is an error, while a translation may reuse it.
        auto& seen = stringIds_[lang];
        if (!seen.insert(id).second)
          throw CompileError(*idTok.file, idTok.line, "duplicate string id " + std::to_string(id));
        block[id & 15] = s;
      }
      return;
    }
    // Punctuation is let through because an id may be an expression that starts with a bracket or
    // a sign, such as (100+1).
    if (at.kind != Tok::Num && at.kind != Tok::Ident && at.kind != Tok::Punct) Fail("expected a resource" + Found());
    ResName name = Name();
    if (Peek().kind != Tok::Ident && Peek().kind != Tok::Num && Peek().kind != Tok::Str)
      Fail("expected a resource type" + Found());
    const Token typeTok = Peek();
    // type stays empty for a number or a quoted string, so the keyword tests below fail for it. A
    // quoted "BITMAP" is therefore a user-defined type with that name, not a bitmap.
    std::string type = typeTok.kind == Tok::Ident ? Upper(typeTok.text) : "";
    // These blocks are read over and leave nothing in the bundle.
    if (typeTok.kind == Tok::Ident && (type == "TEXTINCLUDE" || type == "DESIGNINFO" || type == "VERSIONINFO")) {
      ++i_;
      SkipBlock();
      return;
    }
    if (type == "DIALOG" || type == "DIALOGEX") {
      ++i_;
      Dialog(name, type == "DIALOGEX", at);
      return;
    }
    if (type == "MENU" || type == "MENUEX") {
      ++i_;
      Menu(name, type == "MENUEX", at);
      return;
    }
    if (type == "ACCELERATORS") {
      ++i_;
      Accelerators(name, at);
      return;
    }
    if (type == "TOOLBAR") {
      ++i_;
      Toolbar(name, at);
      return;
    }
    if (type == "BITMAP" || type == "ICON" || type == "CURSOR") {
      ++i_;
      uint16_t lang = lang_;
      SkipOptions();
      const Token fileTok = Peek();
      std::string file = ExpectString();
      std::string path = FindImage(file, fileTok);
      if (type == "BITMAP") {
        Resource r;
        r.type = Id(2);
        r.name = name;
        r.lang = lang;
        r.data = BitmapData(path, fileTok);
        Add(std::move(r), &at);
      } else {
        IconOrCursor(name, lang, type == "CURSOR", path, fileTok);
      }
      return;
    }
    // RCDATA, HTML and user-defined types: a file or a data block.
    ResName rtype;
    if (type == "RCDATA") rtype = Id(10);
    else if (type == "HTML") rtype = Id(23);
    else if (type == "MESSAGETABLE") rtype = Id(11);
    else if (type == "DLGINIT") rtype = Id(240);
    else if (typeTok.kind == Tok::Num) rtype = Id(typeTok.num & 0xFFFF);
    else {
      rtype.isId = false;
      rtype.str = Upper(typeTok.text);
    }
    ++i_;
    uint16_t lang = lang_;
    SkipOptions();
    while (CommonOption(&lang)) {
    }
    Resource r;
    r.type = rtype;
    r.name = name;
    r.lang = lang;
    if (Peek().kind == Tok::Str) {
      const Token fileTok = Peek();
      r.data = ReadBinary(FindImage(ExpectString(), fileTok), fileTok);
    } else {
      r.data = DataBlock();
    }
    // Tests the type number and not the keyword, so data given under the number 240 is checked as
    // well.
    if (r.type.isId && r.type.id == 240) CheckDlgInit(r.data, at);
    Add(std::move(r), &at);
  }

  // Dialog initialisation data: records of u16 control id, u16 message, u32 length and
  // that many bytes, closed by a zero id (added when the script leaves it out).
  void CheckDlgInit(std::vector<uint8_t>& d, const Token& at) {
    size_t pos = 0;
    for (;;) {
      // The data ended cleanly after a record, or was empty, so the closing zero id is appended to
      // d. This is why d is passed by reference.
      if (pos == d.size()) {
        d.push_back(0);
        d.push_back(0);
        return;
      }
      if (d.size() - pos < 2) break;
      uint16_t id = static_cast<uint16_t>(d[pos] | (d[pos + 1] << 8));
      if (id == 0) {
        // The zero id has to be the very last thing; bytes after it are an error.
        if (pos + 2 != d.size()) break;
        return;
      }
      if (d.size() - pos < 8) break;
      uint32_t len = static_cast<uint32_t>(d[pos + 4]) | (static_cast<uint32_t>(d[pos + 5]) << 8) |
                     (static_cast<uint32_t>(d[pos + 6]) << 16) | (static_cast<uint32_t>(d[pos + 7]) << 24);
      pos += 8;
      // The length is compared with what is left, not added to pos first, so a huge length cannot
      // wrap round.
      if (len > d.size() - pos) break;
      pos += len;
    }
    throw CompileError(*at.file, at.line, "malformed DLGINIT data at byte " + std::to_string(pos));
  }

  // Name or ordinal in a template: 0xFFFF + ordinal, or a UTF-16 string.
  void SzOrOrd(Writer& w, const ResName& n) {
    if (n.isId) {
      w.U16(0xFFFF);
      w.U16(n.id);
    } else {
      w.WStr(Wide(n.str));
    }
  }

  // One dialog control as parsed, before it is written. When cls is a number it is the class atom;
  // otherwise className holds the class text, because ResName strings are stored in upper case
  // elsewhere and here the case is kept.
  struct Control {
    std::u16string text;
    bool textIsId = false;
    uint16_t textId = 0;
    uint32_t id = 0;
    ResName cls;  // ordinal atom or class name (case kept)
    std::u16string className;
    uint32_t style = 0, exStyle = 0, helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::vector<uint8_t> extra;
  };

  static bool PredefinedClass(const std::string& upper, uint16_t* atom) {
    static const std::map<std::string, uint16_t> k = {{"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82},
                                                      {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    auto it = k.find(upper);
    if (it == k.end()) return false;
    *atom = it->second;
    return true;
  }

  // Accepts a string, a number for a resource id, or a bare name. StartsExpr does not match
  // identifiers, so the order of the tests sends an undefined symbol to the last case, where it is
  // stored as text.
  void ControlText(Control& c) {
    if (Peek().kind == Tok::Str) {
      c.text = Wide(ExpectString());
    } else if (StartsExpr()) {
      c.textIsId = true;
      c.textId = static_cast<uint16_t>(Number());
    } else if (Peek().kind == Tok::Ident) {
      c.text = Wide(t_[i_++].text);  // a resource named by a string (ICON name ...)
    } else {
      Fail("expected control text" + Found());
    }
  }

  void Rect(Control& c) {
    c.x = Short();
    ExpectPunct(",");
    c.y = Short();
    ExpectPunct(",");
    c.cx = Short();
    ExpectPunct(",");
    c.cy = Short();
  }

  Control ParseControl(bool ex) {
    Control c;
    // The keyword is consumed before it is known to be valid; the unknown case below steps back so
    // that the error names it.
    std::string kw = Upper(t_[i_++].text);
    uint16_t atom = 0;
    // The general form lists text, id, class, style and position, while the short forms list text,
    // id and position with the style after them. That is why the two are parsed separately.
    if (kw == "CONTROL") {
      ControlText(c);
      ExpectPunct(",");
      c.id = Number();
      ExpectPunct(",");
      if (Peek().kind == Tok::Str) {
        std::string cls = ExpectString();
        if (PredefinedClass(Upper(cls), &atom)) c.cls = Id(atom);
        else {
          c.cls.isId = false;
          c.className = Wide(cls);
        }
      } else if (Peek().kind == Tok::Ident && PredefinedClass(Upper(Peek().text), &atom)) {
        ++i_;
        c.cls = Id(atom);
      } else {
        Fail("expected a control class" + Found());
      }
      ExpectPunct(",");
      c.style = Style(kWsChild | kWsVisible);
      ExpectPunct(",");
      Rect(c);
      if (AcceptPunct(",")) {
        c.exStyle = Style(0);
        if (AcceptPunct(",")) c.helpId = Number();
      }
    } else {
      struct Kind {
        uint16_t atom;
        uint32_t style;
        bool text;
      };
      // Maps each short form to its class atom, its own style bits and whether a text comes first.
      // Child and visible are added to the style later. EDITTEXT, COMBOBOX, LISTBOX and SCROLLBAR
      // start with the id.
      static const std::map<std::string, Kind> kinds = {
          {"PUSHBUTTON", {0x80, 0x00 | kWsTabstop, true}},
          {"DEFPUSHBUTTON", {0x80, 0x01 | kWsTabstop, true}},
          {"PUSHBOX", {0x80, 0x0A | kWsTabstop, true}},
          {"CHECKBOX", {0x80, 0x02 | kWsTabstop, true}},
          {"AUTOCHECKBOX", {0x80, 0x03 | kWsTabstop, true}},
          {"RADIOBUTTON", {0x80, 0x04 | kWsTabstop, true}},
          {"AUTORADIOBUTTON", {0x80, 0x09 | kWsTabstop, true}},
          {"STATE3", {0x80, 0x05 | kWsTabstop, true}},
          {"AUTO3STATE", {0x80, 0x06 | kWsTabstop, true}},
          {"GROUPBOX", {0x80, 0x07, true}},
          {"LTEXT", {0x82, 0x00 | kWsGroup, true}},
          {"CTEXT", {0x82, 0x01 | kWsGroup, true}},
          {"RTEXT", {0x82, 0x02 | kWsGroup, true}},
          {"ICON", {0x82, 0x03, true}},
          {"EDITTEXT", {0x81, kWsBorder | kWsTabstop, false}},
          {"COMBOBOX", {0x85, 0x01 | kWsTabstop, false}},
          {"LISTBOX", {0x83, 0x01 | kWsBorder, false}},
          {"SCROLLBAR", {0x84, 0x00, false}},
      };
      auto it = kinds.find(kw);
      if (it == kinds.end()) {
        --i_;
        Fail("unknown control " + t_[i_].text);
      }
      const Kind& k = it->second;
      c.cls = Id(k.atom);
      if (k.text) {
        ControlText(c);
        ExpectPunct(",");
      }
      c.id = Number();
      ExpectPunct(",");
      // An icon may leave out its size, in which case cx and cy stay 0; the other short forms need
      // all four numbers.
      if (kw == "ICON") {
        c.x = Short();
        ExpectPunct(",");
        c.y = Short();
        c.style = kWsChild | kWsVisible | k.style;
        if (AcceptPunct(",")) {
          c.cx = Short();
          ExpectPunct(",");
          c.cy = Short();
          if (AcceptPunct(",")) {
            // The style so far is the base, so the script adds to the defaults and removes one by
            // writing NOT: LTEXT with NOT WS_GROUP loses just that bit.
            c.style = Style(c.style);
            if (AcceptPunct(",")) c.exStyle = Style(0);
          }
        }
      } else {
        Rect(c);
        c.style = kWsChild | kWsVisible | k.style;
        if (AcceptPunct(",")) {
          c.style = Style(c.style);
          if (AcceptPunct(",")) {
            c.exStyle = Style(0);
            if (AcceptPunct(",")) c.helpId = Number();
          }
        }
      }
    }
    if (ex && IsBegin()) c.extra = DataBlock();
    return c;
  }

  // Parses the whole dialog first and writes it afterwards, because the template's header needs
  // the final style and the number of controls before the first control.
  void Dialog(const ResName& name, bool ex, const Token& at) {
    uint16_t lang = lang_;
    SkipOptions();
    int16_t x = Short();
    ExpectPunct(",");
    int16_t y = Short();
    ExpectPunct(",");
    int16_t cx = Short();
    ExpectPunct(",");
    int16_t cy = Short();
    uint32_t helpId = 0;
    if (ex && AcceptPunct(",")) helpId = Number();
    uint32_t style = kWsPopup | kWsBorder | kWsSysmenu, exStyle = 0;
    bool styleGiven = false, captionGiven = false, fontGiven = false;
    std::u16string caption, face;
    ResName menu, cls;
    bool hasMenu = false, hasClass = false;
    uint16_t pointSize = 0, weight = 0;
    uint8_t italic = 0, charset = 1;
    while (!IsBegin()) {
      if (AtEnd()) Fail("missing BEGIN of dialog");
      if (CommonOption(&lang)) continue;
      if (IsWord("STYLE")) {
        ++i_;
        // A STYLE line replaces the default style completely, as it starts from 0. Only the
        // caption and font bits are added back below.
        style = Style(0);
        styleGiven = true;
      } else if (IsWord("EXSTYLE")) {
        ++i_;
        exStyle = Style(0);
      } else if (IsWord("CAPTION")) {
        ++i_;
        caption = Wide(ExpectString());
        captionGiven = true;
      } else if (IsWord("FONT")) {
        ++i_;
        pointSize = static_cast<uint16_t>(Number());
        ExpectPunct(",");
        face = Wide(ExpectString());
        fontGiven = true;
        if (AcceptPunct(",")) {
          weight = static_cast<uint16_t>(Number());
          if (AcceptPunct(",")) {
            italic = static_cast<uint8_t>(Number() ? 1 : 0);
            if (AcceptPunct(",")) charset = static_cast<uint8_t>(Number());
          }
        }
        if (!ex && (weight || italic)) Fail("FONT weight and italic need DIALOGEX");
      } else if (IsWord("MENU")) {
        ++i_;
        menu = Name();
        hasMenu = true;
      } else if (IsWord("CLASS")) {
        ++i_;
        cls = Name();
        hasClass = true;
      } else {
        Fail("unexpected" + Found() + " in dialog header");
      }
      AcceptPunct(",");
    }
    (void)styleGiven;
    // These bits are added after the header has been read, so CAPTION and FONT work the same
    // before or after STYLE.
    if (captionGiven) style |= kWsCaption;
    if (fontGiven) style |= kDsSetFont;
    ExpectBegin();
    std::vector<Control> controls;
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END of dialog");
      if (Peek().kind != Tok::Ident) Fail("expected a control" + Found());
      controls.push_back(ParseControl(ex));
    }
    // The count field in the template has 16 bits.
    if (controls.size() > 0xFFFF) Fail("too many controls");
    Writer w;
    if (ex) {
      w.U16(1);
      // The version 1 and 0xFFFF at the start tell an extended template from a plain one, which
      // begins directly with its style. The two forms also differ in the order of style and
      // extended style.
      w.U16(0xFFFF);
      w.U32(helpId);
      w.U32(exStyle);
      w.U32(style);
    } else {
      w.U32(style);
      w.U32(exStyle);
    }
    w.U16(static_cast<uint32_t>(controls.size()));
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    w.U16(static_cast<uint16_t>(cx));
    w.U16(static_cast<uint16_t>(cy));
    if (hasMenu) SzOrOrd(w, menu);
    else w.U16(0);
    if (hasClass) SzOrOrd(w, cls);
    else w.U16(0);
    w.WStr(caption);
    // The test looks at the style bit and not at fontGiven, because readers of the template use
    // this bit to know whether font fields follow. A script that sets the bit without a FONT line
    // gets a size of 0 and an empty face name, and the layout still fits.
    if (style & kDsSetFont) {
      w.U16(pointSize);
      if (ex) {
        w.U16(weight);
        w.U8(italic);
        w.U8(charset);
      }
      w.WStr(face);
    }
    for (const Control& c : controls) {
      // Every control starts on a 4-byte boundary within the template; the variable text before it
      // can end anywhere.
      w.Align4();
      if (ex) {
        w.U32(c.helpId);
        w.U32(c.exStyle);
        w.U32(c.style);
      } else {
        w.U32(c.style);
        w.U32(c.exStyle);
      }
      w.U16(static_cast<uint16_t>(c.x));
      w.U16(static_cast<uint16_t>(c.y));
      w.U16(static_cast<uint16_t>(c.cx));
      w.U16(static_cast<uint16_t>(c.cy));
      // Extended templates have 32-bit control ids and plain ones 16-bit, so in a plain dialog an
      // id of -1 is stored as 0xFFFF.
      if (ex) w.U32(c.id);
      else w.U16(c.id & 0xFFFF);
      if (c.cls.isId) {
        w.U16(0xFFFF);
        w.U16(c.cls.id);
      } else {
        w.WStr(c.className);
      }
      if (c.textIsId) {
        w.U16(0xFFFF);
        w.U16(c.textId);
      } else {
        w.WStr(c.text);
      }
      if (c.extra.size() > 0xFFFF) Fail("creation data too large");
      w.U16(static_cast<uint32_t>(c.extra.size()));
      if (!c.extra.empty()) {
        if (!ex) w.Align4();
        w.Bytes(c.extra.data(), c.extra.size());
      }
    }
    Resource r;
    r.type = Id(5);
    r.name = name;
    r.lang = lang;
    r.data = w.b;
    Add(std::move(r), &at);
  }

  // MENU: flags, [id], text; MF_POPUP items are followed by their items; MF_END on the last.
  void MenuItems(Writer& w) {
    ExpectBegin();
    // Holds the offset of each item's flags on this level. The last item is known only at the
    // closing END, so its mark is set afterwards. Offsets are used because the buffer may move as
    // it grows.
    std::vector<size_t> starts;
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END of menu");
      size_t flagsAt = w.b.size();
      starts.push_back(flagsAt);
      if (IsWord("MENUITEM")) {
        ++i_;
        if (IsWord("SEPARATOR")) {
          ++i_;
          // A separator is three zero words: no flags, id 0 and an empty text.
          w.U16(0);
          w.U16(0);
          w.U16(0);
          continue;
        }
        std::u16string text = Wide(ExpectString());
        ExpectPunct(",");
        uint32_t id = Number();
        uint32_t flags = MenuOptions();
        w.U16(flags);
        w.U16(id & 0xFFFF);
        w.WStr(text);
      } else if (IsWord("POPUP")) {
        ++i_;
        std::u16string text = Wide(ExpectString());
        uint32_t flags = MenuOptions() | 0x10;
        w.U16(flags);
        w.WStr(text);
        // The nested call has its own starts list, so each level marks its own last item. A popup
        // has no id in this format; its text is followed directly by its items.
        MenuItems(w);
      } else {
        Fail("expected MENUITEM or POPUP" + Found());
      }
    }
    if (starts.empty()) Fail("empty menu");
    // The flags are little-endian, so their low byte, which holds this bit, is at the recorded
    // offset itself.
    w.b[starts.back()] |= 0x80;  // MF_END
  }

  // Collects the option words after an item, with or without commas between them, and stops at the
  // first word it does not know. That word stays unread for the caller.
  uint32_t MenuOptions() {
    uint32_t flags = 0;
    for (;;) {
      AcceptPunct(",");
      if (IsWord("CHECKED")) flags |= 0x8;
      else if (IsWord("GRAYED")) flags |= 0x1;
      else if (IsWord("INACTIVE")) flags |= 0x2;
      else if (IsWord("MENUBARBREAK")) flags |= 0x20;
      else if (IsWord("MENUBREAK")) flags |= 0x40;
      else if (IsWord("HELP")) flags |= 0x4000;
      else break;
      ++i_;
    }
    return flags;
  }

  void MenuExItems(Writer& w) {
    ExpectBegin();
    std::vector<size_t> resInfoAt;
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END of menu");
      bool popup;
      if (IsWord("MENUITEM")) popup = false;
      else if (IsWord("POPUP")) popup = true;
      else Fail("expected MENUITEM or POPUP" + Found());
      ++i_;
      uint32_t type = 0, state = 0, id = 0, help = 0;
      std::u16string text;
      // An extended popup cannot be a separator, so the word is looked for only after MENUITEM.
      if (!popup && IsWord("SEPARATOR")) {
        ++i_;
        type = 0x800;
      } else {
        text = Wide(ExpectString());
        if (AcceptPunct(",")) {
          // A field may be left empty and then stays 0: in "Open", 101, , 3 the id is 101, the
          // type 0 and the state 3.
          if (StartsExpr()) id = Number();
          if (AcceptPunct(",")) {
            if (StartsExpr()) type = Number();
            if (AcceptPunct(",")) {
              if (StartsExpr()) state = Number();
              if (popup && AcceptPunct(",")) help = Number();
            }
          }
        }
      }
      // Items start on a 4-byte boundary. The padding after the text does the same for the help id
      // or the next item.
      w.Align4();
      w.U32(type);
      w.U32(state);
      w.U32(id);
      resInfoAt.push_back(w.b.size());
      // Here 0x01 marks a popup and 0x80, set at the end, the last item of a level; a popup that
      // is last holds 0x81.
      w.U16(popup ? 0x01 : 0);
      w.WStr(text);
      w.Align4();
      if (popup) {
        w.U32(help);
        MenuExItems(w);
      }
    }
    if (resInfoAt.empty()) Fail("empty menu");
    w.b[resInfoAt.back()] |= 0x80;
  }

  void Menu(const ResName& name, bool ex, const Token& at) {
    uint16_t lang = lang_;
    SkipOptions();
    while (CommonOption(&lang)) {
    }
    Writer w;
    if (ex) {
      // Version 1, then the offset 4 from the end of this field to the first item, which skips the
      // 4-byte help id of 0. A plain menu has two zero words instead.
      w.U16(1);
      w.U16(4);
      w.U32(0);
      MenuExItems(w);
    } else {
      w.U16(0);
      w.U16(0);
      MenuItems(w);
    }
    Resource r;
    r.type = Id(4);
    r.name = name;
    r.lang = lang;
    r.data = w.b;
    Add(std::move(r), &at);
  }

  // Writes one 8-byte record for each key: flags, key, command id and a zero word. An empty table
  // is allowed and gives empty data.
  void Accelerators(const ResName& name, const Token& at) {
    uint16_t lang = lang_;
    SkipOptions();
    while (CommonOption(&lang)) {
    }
    ExpectBegin();
    Writer w;
    size_t count = 0;
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END of ACCELERATORS");
      uint32_t key;
      bool fromString = false, ctrlChar = false;
      std::string keyText;
      if (Peek().kind == Tok::Str) {
        keyText = ExpectString();
        fromString = true;
        // "^C" stands for a control character: 'C' - '@' is 3. The letter's case does not matter,
        // and the range from '@' to '_' covers the values 0 to 31.
        if (keyText.size() == 2 && keyText[0] == '^') {
          ctrlChar = true;
          char ch = static_cast<char>(toupper(static_cast<unsigned char>(keyText[1])));
          if (ch < '@' || ch > '_') Fail("bad control character in accelerator");
          key = static_cast<uint32_t>(ch - '@');
        } else if (keyText.size() == 1) {
          key = static_cast<unsigned char>(keyText[0]);
        } else {
          Fail("accelerator key must be one character");
        }
      } else {
        key = Number();
      }
      ExpectPunct(",");
      uint32_t id = Number();
      uint32_t flags = 0;
      bool ascii = false;
      while (AcceptPunct(",")) {
        if (IsWord("VIRTKEY")) flags |= 0x01;
        else if (IsWord("ASCII")) ascii = true;
        else if (IsWord("NOINVERT")) flags |= 0x02;
        else if (IsWord("SHIFT")) flags |= 0x04;
        else if (IsWord("CONTROL")) flags |= 0x08;
        else if (IsWord("ALT")) flags |= 0x10;
        else Fail("unknown accelerator option" + Found());
        ++i_;
      }
      if (ascii && (flags & 0x01)) Fail("accelerator is both ASCII and VIRTKEY");
      if (ctrlChar && (flags & 0x01)) Fail("^ keys cannot be VIRTKEY");
      // SHIFT and CONTROL are refused for character keys, where the character already reflects
      // them; ALT is allowed with both kinds.
      if (!(flags & 0x01) && (flags & (0x04 | 0x08))) Fail("SHIFT and CONTROL need VIRTKEY");
      // Virtual key codes of letters equal their upper case characters, so "a" with VIRTKEY
      // becomes 65. A key given as a number is left as it is.
      if (fromString && (flags & 0x01) && key >= 'a' && key <= 'z') key -= 32;
      w.U16(flags);
      w.U16(key & 0xFFFF);
      w.U16(id & 0xFFFF);
      w.U16(0);
      ++count;
    }
    // The last record starts 8 bytes before the end, and its first byte is the low byte of the
    // flags, where 0x80 marks the end of the table.
    if (count) w.b[w.b.size() - 8] |= 0x80;
    Resource r;
    r.type = Id(9);
    r.name = name;
    r.lang = lang;
    r.data = w.b;
    Add(std::move(r), &at);
  }

  // The framework's tool bar resource: version 1, button size, the command ids (0: separator).
  void Toolbar(const ResName& name, const Token& at) {
    uint16_t lang = lang_;
    SkipOptions();
    uint32_t cx = Number();
    ExpectPunct(",");
    uint32_t cy = Number();
    while (CommonOption(&lang)) {
    }
    ExpectBegin();
    std::vector<uint32_t> ids;
    while (!AcceptEnd()) {
      if (AtEnd()) Fail("missing END of TOOLBAR");
      if (IsWord("SEPARATOR")) {
        ++i_;
        ids.push_back(0);
      } else if (IsWord("BUTTON")) {
        ++i_;
        ids.push_back(Number());
      } else {
        Fail("expected BUTTON or SEPARATOR" + Found());
      }
    }
    Writer w;
    w.U16(1);
    w.U16(cx);
    w.U16(cy);
    w.U16(static_cast<uint32_t>(ids.size()));
    // Ids are cut to 16 bits on writing, and a separator takes a place in the count like a button
    // does.
    for (uint32_t id : ids) w.U16(id);
    Resource r;
    r.type = Id(241);
    r.name = name;
    r.lang = lang;
    r.data = w.b;
    Add(std::move(r), &at);
  }

  std::vector<Token>& t_;
  size_t i_ = 0;
  std::vector<std::string> imageDirs_;
  // Points to a set owned by the caller, which FindImage extends; the caller reads it after Run.
  std::set<std::string>* deps_;
  // Language 0, the neutral one, applies until the script's first LANGUAGE statement.
  uint16_t lang_ = 0;
  uint32_t nextImageId_ = 0;
  // The key is the block number and the language. Each value has 16 slots once it has been used,
  // which Run relies on when it writes them in order.
  std::map<std::pair<uint32_t, uint16_t>, std::vector<std::u16string>> stringBlocks_;
  std::map<uint16_t, std::set<uint32_t>> stringIds_;
  std::vector<Resource> out_;
};

// ---- Bundle --------------------------------------------------------------------------

std::vector<uint8_t> WriteBundle(std::vector<Resource> res) {
  // The order in the bundle depends on the keys alone and not on the order in the script. Add
  // keeps the keys unique, so no two entries compare equal and the unstable sort gives one
  // definite result.
  std::sort(res.begin(), res.end(), [](const Resource& a, const Resource& b) {
    if (!(a.type == b.type)) return a.type < b.type;
    if (!(a.name == b.name)) return a.name < b.name;
    return a.lang < b.lang;
  });
  Writer pool;
  std::map<std::string, uint32_t> pooled;
  // Turns a type or name into the 32-bit directory value: an id as it is, or kNameFlag with an
  // offset into the pool. An equal string is stored once and shared. The text is stored as UTF-8
  // bytes after a 16-bit length in bytes.
  auto encode = [&](const ResName& n) -> uint32_t {
    if (n.isId) return n.id & 0xFFFF;
    auto it = pooled.find(n.str);
    if (it != pooled.end()) return it->second;
    uint32_t off = static_cast<uint32_t>(pool.b.size());
    pool.U16(static_cast<uint32_t>(n.str.size()));
    pool.Bytes(n.str.data(), n.str.size());
    uint32_t v = platform::resfile::kNameFlag | off;
    pooled[n.str] = v;
    return v;
  };
  std::vector<std::pair<uint32_t, uint32_t>> names;
  // This pass must be finished before the offsets below are worked out, because it fills the pool
  // and the data starts after the pool.
  for (const Resource& r : res) names.emplace_back(encode(r.type), encode(r.name));
  uint32_t dirOffset = platform::resfile::kHeaderSize;
  uint32_t poolOffset = dirOffset + static_cast<uint32_t>(res.size()) * platform::resfile::kEntrySize;
  // Rounds up to a multiple of 4: 45 becomes 48 and 48 stays 48. The f.Align4() after the pool
  // must arrive at the same place, since the directory stores absolute offsets based on this
  // value.
  uint32_t dataStart = (poolOffset + static_cast<uint32_t>(pool.b.size()) + 3) & ~3u;
  Writer data;
  std::vector<uint32_t> offsets;
  for (const Resource& r : res) {
    // dataStart is itself a multiple of 4, so aligning within this buffer aligns the resource in
    // the file as well.
    data.Align4();
    offsets.push_back(dataStart + static_cast<uint32_t>(data.b.size()));
    data.Bytes(r.data.data(), r.data.size());
  }
  Writer f;
  // The header takes 32 bytes (8 for the magic and six 32-bit fields) and each directory entry
  // below 24. These sizes must stay equal to kHeaderSize and kEntrySize, or the stored offsets
  // point to the wrong places.
  f.Bytes(platform::resfile::kMagic, 8);
  f.U32(platform::resfile::kVersion);
  f.U32(static_cast<uint32_t>(res.size()));
  f.U32(dirOffset);
  f.U32(poolOffset);
  f.U32(static_cast<uint32_t>(pool.b.size()));
  // The last header field is the total size of the file.
  f.U32(dataStart + static_cast<uint32_t>(data.b.size()));
  for (size_t k = 0; k < res.size(); ++k) {
    f.U32(names[k].first);
    f.U32(names[k].second);
    f.U16(res[k].lang);
    f.U16(0);
    f.U32(offsets[k]);
    f.U32(static_cast<uint32_t>(res[k].data.size()));
    f.U32(0);
  }
  f.Bytes(pool.b.data(), pool.b.size());
  f.Align4();
  f.Bytes(data.b.data(), data.b.size());
  return f.b;
}

std::string DepEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == ' ' || c == '#') o += '\\';
    if (c == '$') o += '$';
    o += c;
  }
  return o;
}

// Runs the stages in order: options, preprocessing, parsing, bundle, dependency file. Errors leave
// as exceptions, and the output is written only after the stages before it have succeeded, so a
// bad script does not touch an existing bundle.
int Main(int argc, char** argv) {
  std::vector<std::string> includes;
  std::vector<std::pair<std::string, std::string>> defines;
  std::string output, depfile, script;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    // Accepts the value attached, as in -Iinclude, or as the next argument. In the second case it
    // advances k, so the loop does not read the value again as an option.
    auto value = [&](const std::string& opt) -> std::string {
      if (a.size() > opt.size()) return a.substr(opt.size());
      if (k + 1 >= argc) throw std::runtime_error("rescomp: " + opt + " needs a value");
      return argv[++k];
    };
    if (a.starts_with("-I")) includes.push_back(value("-I"));
    else if (a.starts_with("-D")) {
      std::string d = value("-D");
      size_t eq = d.find('=');
      // A name without = is defined as 1, as C compilers do; NAME= gives an empty value. When
      // there is no =, eq is npos and substr returns the whole name.
      defines.emplace_back(d.substr(0, eq), eq == std::string::npos ? "1" : d.substr(eq + 1));
    } else if (a.starts_with("-o")) output = value("-o");
    else if (a.starts_with("-d")) depfile = value("-d");
    else if (!a.empty() && a[0] == '-') throw std::runtime_error("rescomp: unknown option " + a);
    else script = a;
  }
  if (output.empty() || script.empty())
    throw std::runtime_error("usage: rescomp [-I dir]... [-D NAME[=VALUE]]... [-d depfile] -o bundle script.rc");
  Preprocessor pp(includes);
  // The built-in definitions come first, so that -D and the script can replace them. ProcessText
  // is called directly, which keeps this text out of the dependencies.
  pp.ProcessText(kBuiltinHeader, "<built-in>", true);
  for (auto& [n, v] : defines) pp.Define(n, v);
  pp.Define("RC_INVOKED", "1");
  pp.ProcessFile(script, nullptr, 0);
  // A copy of the script files read so far; the parser adds the images to it through the pointer.
  // pp must stay alive until the parser is done, because it owns the tokens and their file names.
  std::set<std::string> deps = pp.Deps();
  std::vector<std::string> imageDirs = includes;
  Parser parser(pp.Tokens(), imageDirs, &deps);
  std::vector<Resource> res = parser.Run();
  std::vector<uint8_t> bundle = WriteBundle(std::move(res));
  if (!platform::WriteFileAtomically(output, std::string_view(reinterpret_cast<const char*>(bundle.data()), bundle.size())))
    throw std::runtime_error("rescomp: cannot write " + output + ": " + std::strerror(errno));
  // The dependency file comes after the bundle, so it is not written for a run whose bundle
  // failed.
  if (!depfile.empty()) {
    std::string d = DepEscape(output) + ":";
    for (const std::string& p : deps) d += " " + DepEscape(p);
    d += "\n";
    if (!platform::WriteFileAtomically(depfile, d))
      throw std::runtime_error("rescomp: cannot write " + depfile + ": " + std::strerror(errno));
  }
  return 0;
}

}  // namespace
}  // namespace rescomp

// The one place where exceptions end: the message goes to standard error and the exit status is 1,
// which tells the build that the step failed.
int main(int argc, char** argv) {
  try {
    return rescomp::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
