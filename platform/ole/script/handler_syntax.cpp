// The handler-syntax scanner: a small JavaScript tokenizer that knows enough to skip
// comments, strings, templates and regular expressions.
#include "script/handler_syntax.h"

#include <vector>

namespace platform::script {

namespace {

// Walks UTF-16 script text once from left to right and rewrites each function Item::Event header
// in place. Scanner::Run picks a skipper by the character at i_, and the skipper leaves i_ where
// the scan goes on. Two pieces of state carry context between tokens: operand_ decides whether a
// slash opens a regular expression, and braces_ tells a block's closing brace from the end of a
// template substitution. Word does the rewriting, so a header is matched only where the scan meets
// it as code.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0xFEFF; }
bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
// Code units from 0x80 up count as letters unless they are blanks or line breaks, so both halves
// of a surrogate pair stay inside one name.
bool IsIdentStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
         (c >= 0x80 && !IsBlank(c) && !IsLineBreak(c));
}
bool IsIdentPart(char16_t c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); }

// Words after which a '/' starts a regular expression rather than a division.
bool WordTakesOperand(const std::u16string& text, size_t begin, size_t end) {
  static const char16_t* const kWords[] = {u"return", u"typeof", u"instanceof", u"in",    u"of",   u"new",
                                           u"delete", u"void",   u"throw",      u"case",  u"do",   u"else",
                                           u"yield",  u"await"};
  std::u16string_view w(text.data() + begin, end - begin);
  for (const char16_t* k : kWords)
    if (w == k) return true;
  return false;
}

class Scanner {
 public:
  explicit Scanner(std::u16string& text) : t_(text), n_(text.size()) {}

  int Run() {
    while (i_ < n_) {
      char16_t c = t_[i_];
      if (c == u'/' && i_ + 1 < n_ && t_[i_ + 1] == u'/') {
        SkipLineComment();
      } else if (c == u'/' && i_ + 1 < n_ && t_[i_ + 1] == u'*') {
        SkipBlockComment();
      } else if (c == u'\'' || c == u'"') {
        SkipString(c);
        operand_ = false;
      } else if (c == u'`') {
        ++i_;
        SkipTemplate();
        operand_ = false;
      } else if (c == u'/') {
        if (operand_) {
          SkipRegex();
          operand_ = false;
        } else {
          ++i_;
          operand_ = true;
        }
      } else if (IsIdentStart(c) || c == u'\\') {
        Word();
      } else if (c >= u'0' && c <= u'9') {
        while (i_ < n_ && (IsIdentPart(t_[i_]) || t_[i_] == u'.')) ++i_;
        operand_ = false;
      } else if (c == u'{') {
        // Braces are counted only inside a substitution. In ${ {a:1}.a } the opening pushes 0, the
        // inner pair goes to 1 and back to 0, and the last brace meets 0 and resumes the template.
        if (!braces_.empty()) ++braces_.back();
        ++i_;
        operand_ = true;
      } else if (c == u'}') {
        if (!braces_.empty() && braces_.back() == 0) {
          // The end of a template substitution: the template goes on.
          braces_.pop_back();
          ++i_;
          SkipTemplate();
          operand_ = false;
        } else {
          if (!braces_.empty()) --braces_.back();
          ++i_;
          operand_ = true;
        }
      } else if (c == u')' || c == u']') {
        ++i_;
        operand_ = false;
      } else if (IsBlank(c) || IsLineBreak(c)) {
        ++i_;
      } else {
        ++i_;
        operand_ = true;
      }
    }
    return count_;
  }

 private:
  void SkipLineComment() {
    while (i_ < n_ && !IsLineBreak(t_[i_])) ++i_;
  }
  void SkipBlockComment() {
    i_ += 2;
    while (i_ < n_ && !(t_[i_] == u'*' && i_ + 1 < n_ && t_[i_ + 1] == u'/')) ++i_;
    i_ = i_ < n_ ? i_ + 2 : n_;
  }
  void SkipString(char16_t quote) {
    ++i_;
    while (i_ < n_) {
      char16_t c = t_[i_];
      if (c == u'\\') {
        // An escape takes its next character along, so an escaped quote does not close the string.
        // At the end of the text this can step past n_, which the check after the loop pulls back.
        i_ += 2;
      } else if (c == quote) {
        ++i_;
        return;
      } else if (c == u'\n' || c == u'\r') {
        return;  // an unterminated string ends with its line
      } else {
        ++i_;
      }
    }
    if (i_ > n_) i_ = n_;
  }
  // From just after a '`' or a substitution's '}' to the closing '`' or the next "${".
  void SkipTemplate() {
    while (i_ < n_) {
      char16_t c = t_[i_];
      if (c == u'\\') {
        i_ += 2;
      } else if (c == u'`') {
        ++i_;
        return;
      } else if (c == u'$' && i_ + 1 < n_ && t_[i_ + 1] == u'{') {
        i_ += 2;
        braces_.push_back(0);
        operand_ = true;
        return;
      } else {
        ++i_;
      }
    }
    if (i_ > n_) i_ = n_;
  }
  void SkipRegex() {
    ++i_;
    // Inside a class a slash is an ordinary character: in /[/]x/ the second slash is passed over
    // and the third ends the literal.
    bool inClass = false;
    while (i_ < n_) {
      char16_t c = t_[i_];
      if (c == u'\\') {
        i_ += 2;
        continue;
      }
      if (IsLineBreak(c)) return;
      ++i_;
      if (c == u'[') inClass = true;
      else if (c == u']') inClass = false;
      else if (c == u'/' && !inClass) break;
    }
    if (i_ > n_) i_ = n_;
    while (i_ < n_ && IsIdentPart(t_[i_])) ++i_;
  }
  size_t IdentEnd(size_t p) const {
    while (p < n_ && (IsIdentPart(t_[p]) || t_[p] == u'\\')) ++p;
    return p;
  }
  size_t SkipBlanks(size_t p) const {
    while (p < n_ && IsBlank(t_[p])) ++p;
    return p;
  }
  void Word() {
    size_t begin = i_;
    i_ = IdentEnd(i_);
    // After a dot the word is a property name: in a.return / 2 the slash divides, and a.function
    // starts no header.
    bool prevDot = begin > 0 && t_[begin - 1] == u'.';
    operand_ = !prevDot && WordTakesOperand(t_, begin, i_);
    if (prevDot || std::u16string_view(t_.data() + begin, i_ - begin) != u"function") return;
    // function [blanks] Item [blanks] :: [blanks] Event
    size_t p = SkipBlanks(i_);
    // A test that fails from here on leaves i_ just behind the keyword, and Run takes what follows
    // as ordinary tokens. SkipBlanks does not cross line breaks, so a header is matched only when
    // it stands on one line.
    if (p == i_ || p >= n_ || !IsIdentStart(t_[p])) return;
    size_t itemBegin = p, itemEnd = IdentEnd(p);
    p = SkipBlanks(itemEnd);
    if (p + 1 >= n_ || t_[p] != u':' || t_[p + 1] != u':') return;
    size_t eventBegin = SkipBlanks(p + 2);
    if (eventBegin >= n_ || !IsIdentStart(t_[eventBegin])) return;
    size_t eventEnd = IdentEnd(eventBegin);
    std::u16string name = t_.substr(itemBegin, itemEnd - itemBegin);
    name += kHandlerSeparator;
    name.append(t_, eventBegin, eventEnd - eventBegin);
    // The separator is as wide as the '::', so the name never outgrows its span and this only
    // pads. Item :: Event spans 13 characters; Item$$Event takes 11 and gets two blanks behind it.
    name.resize(eventEnd - itemBegin, u' ');
    t_.replace(itemBegin, name.size(), name);
    i_ = eventEnd;
    operand_ = false;
    ++count_;
  }

  std::u16string& t_;
  // Stays valid for the whole scan because Word replaces a span with one of equal length.
  const size_t n_;
  size_t i_ = 0;
  bool operand_ = true;        // a '/' here starts a regular expression
  std::vector<int> braces_;    // open braces inside each template substitution
  int count_ = 0;
};

}  // namespace

int RewriteHandlerNames(std::u16string& text) { return Scanner(text).Run(); }

}  // namespace platform::script
