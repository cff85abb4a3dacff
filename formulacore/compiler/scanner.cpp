#include "formulacore/scanners.h"

// One hand-written scanner for both dialects and both forms. Each call starts in the initial
// condition, skips blanks, newlines, comments and skip words, and returns the next token;
// a string that does not close on its first line and every comment are read to their end
// within the call. Rules by the first byte, longest match first:
//   operators    ! != ** ^ * / % + - == <> > < >= <= && || : := , ( ) [ ] ; = { }
//   number       digits [. digits*] | . digits, then [e|E [+|-] digits]
//   string       "..." on one line; a lone " reads on to the next " as an empty string
//   comments     // to the line's end, /* */, { } (dialect Other), # to the line's end (Q)
//   name         letter (letter | digit | .)*, then keyword, numbered name or TNAME
// A letter is A-Z, a-z, _ or a character of the code page beginning with a byte from 0x81
// to 0xFE, taken whole (two or four bytes), so its trail byte never ends a name or a
// comment; a lone lead byte is a letter of one byte.

#include <cerrno>
#include <cstring>

#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/records.h"
#include "platform/detail/text.h"
#include "scanner_rules.h"

namespace {

using namespace scanrules;

enum : uint32_t {
  kDeclaringFlags = 0x03,
  kCallParenFlag = 0x08,
  kOrderParenFlag = 0x10,
  kDataParenFlag = 0x20,
  kPriceStringFlag = 0x40,
  kOrderPriceFlag = 0x80,
};

enum {
  kMessageNotDeclarable = 135,
  kMessageSystemError = 137,
  kMessageStringAtEnd = 175,
  kMessageBadCharacter = 176,
  kMessageStringOverLine = 177,
  kMessageCommentAtEnd = 178,
};

// What a token does to the statement position (statement form of dialect Other).
enum Position {
  kLeave,
  kInside,  // 1 while no parenthesis and no bracket is open
  kInsideAlways,
  kStart,
};

// One token as the rules matched it, before it is returned.
struct Match {
  Token token = kNoToken;
  Position position = kLeave;
  bool keepText = false;
  int32_t textOffset = 0;
  int32_t textLength = 0;
  bool resets = false;  // `;`, `End`, `}`: flags and depths to 0
};

bool IsDigit(int b) { return b >= '0' && b <= '9'; }
bool IsAsciiLetter(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_'; }
bool IsLeadByte(int b) { return b >= 0x81 && b <= 0xFE; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool StartsWithFolded(const char* text, int32_t length, const char* prefix) {
  int32_t n = int32_t(strlen(prefix));
  if (length < n)
    return false;
  for (int32_t i = 0; i < n; ++i)
    if (Upper(text[i]) != Upper(prefix[i]))
      return false;
  return true;
}

// 1 to 99 without a leading zero.
bool IsPlotNumber(const char* text, int32_t length) {
  if (length < 1 || length > 2 || text[0] < '1' || text[0] > '9')
    return false;
  return length == 1 || IsDigit(text[1]);
}

class TokenReader {
 public:
  TokenReader(FormulaScanner scanner, LexState* lex, SemanticValue** value,
              TokenLocation* location)
      : scanner_(scanner),
        dialectQ_(scanner == kScanQStatement || scanner == kScanQExpression),
        statement_(scanner == kScanOtherStatement || scanner == kScanQStatement),
        lex_(lex),
        value_(value),
        location_(location) {
    buffer_ = CurrentScanBuffer(lex);
    if (buffer_) {
      data_ = reinterpret_cast<const uint8_t*>(buffer_->data);
      length_ = buffer_->length;
    }
  }

  int Next();

 private:
  int Byte(int32_t offset) const { return offset < length_ ? data_[offset] : 0; }
  int32_t CharLength(int32_t offset) const {
    const char* text = reinterpret_cast<const char*>(data_);
    int n = platform::AcpCharLength(text + offset, text + length_);
    return n > 0 ? n : 1;
  }
  int32_t NewlineLength(int32_t offset) const {
    int b = Byte(offset);
    if (b == '\r')
      return Byte(offset + 1) == '\n' ? 2 : 1;
    return b == '\n' ? 1 : 0;
  }
  void Step(int32_t bytes) {
    lex_->offset += bytes;
    lex_->column += bytes;
  }
  void StepLine(int32_t bytes) {
    lex_->offset += bytes;
    lex_->line += 1;
    lex_->column = 1;
  }
  int32_t LetterLength(int32_t offset) const {
    int b = Byte(offset);
    if (IsAsciiLetter(b))
      return 1;
    return IsLeadByte(b) ? CharLength(offset) : 0;
  }

  int End();
  int OutOfMemory();
  void Message(int kind, int line, int column, int number);
  char* CopyText(int32_t offset, int32_t length);
  int Return(const Match& match);
  Match Operator(int b);
  Match Paren();
  Match Number();
  bool String(Match* match);
  bool LineComment(int32_t openerLength);
  // A comment from its opener to the closer, which may span lines; false, with the message of
  // a comment left open, at the end of the text.
  bool ClosedComment(int32_t openerLength, const char* closer);
  bool Name(Match* match, int* rc);
  Token NumberedName(const char* text, int32_t length) const;

  FormulaScanner scanner_;
  bool dialectQ_;
  bool statement_;
  LexState* lex_;
  SemanticValue** value_;
  TokenLocation* location_;
  ScanBuffer* buffer_ = nullptr;
  const uint8_t* data_ = nullptr;
  int32_t length_ = 0;
  // Start of the token being read.
  int32_t tokenOffset_ = 0;
  int32_t tokenLine_ = 1;
  int32_t tokenColumn_ = 1;
  // Set when the rules failed for lack of memory.
  bool failed_ = false;
};

void TokenReader::Message(int kind, int line, int column, int number) {
  if (lex_->messages)
    AddErrorInfoAt(lex_->messages, line, column, kind, "%s", GetLangMessage(number));
}

int TokenReader::End() {
  if (buffer_ && !lex_->stop)
    buffer_->ended = 1;
  lex_->lastLine = lex_->line;
  lex_->lastColumn = lex_->column;
  if (location_)
    *location_ = {lex_->line, lex_->column, lex_->line, lex_->column, lex_->offset, lex_->offset};
  return 0;
}

int TokenReader::OutOfMemory() {
  if (lex_->messages)
    AddErrorInfo(lex_->messages, 0, GetLangMessage(kMessageSystemError), strerror(ENOMEM), ENOMEM);
  if (value_)
    *value_ = nullptr;
  lex_->stop = 1;
  failed_ = true;
  int rc = End();
  errno = ENOMEM;
  return rc;
}

char* TokenReader::CopyText(int32_t offset, int32_t length) {
  char* copy = static_cast<char*>(FcAlloc(size_t(length) + 1));
  if (!copy)
    return nullptr;
  memcpy(copy, data_ + offset, size_t(length));
  return static_cast<char*>(PushBlockListItem(lex_->strings, copy));
}

int TokenReader::Return(const Match& match) {
  uint16_t code = TokenCode(scanner_, match.token);
  SemanticValue* value = NewSemanticValue(lex_->values);
  if (!value)
    return OutOfMemory();
  value->token = code;
  value->line = tokenLine_;
  value->column = tokenColumn_;
  if (match.keepText) {
    value->text = CopyText(match.textOffset, match.textLength);
    if (!value->text)
      return OutOfMemory();
    value->textLength = match.textLength;
  }
  if (value_)
    *value_ = value;
  if (location_)
    *location_ = {tokenLine_,  tokenColumn_,      lex_->line,
                  lex_->column - 1, tokenOffset_, lex_->offset - 1};
  lex_->lastLine = tokenLine_;
  lex_->lastColumn = tokenColumn_;

  if (scanner_ == kScanOtherStatement) {
    bool open = lex_->parenDepth > 0 || lex_->bracketDepth > 0;
    if (match.position == kStart)
      lex_->statementPosition = 2;
    else if (match.position == kInsideAlways || (match.position == kInside && !open))
      lex_->statementPosition = 1;
  }
  if (match.resets) {
    lex_->flags = 0;
    lex_->parenDepth = 0;
    lex_->bracketDepth = 0;
  } else if (scanner_ == kScanOtherStatement) {
    lex_->flags &= ~uint32_t(kCallParenFlag | kOrderParenFlag);
  } else if (scanner_ == kScanOtherExpression) {
    lex_->flags &= ~uint32_t(kCallParenFlag);
  } else {
    lex_->flags &= ~uint32_t(kCallParenFlag | kDataParenFlag | kPriceStringFlag);
  }
  return code;
}

// Operators and punctuation; kNoToken for a byte no such rule takes.
Match TokenReader::Operator(int b) {
  Match m;
  m.position = kInside;
  int next = Byte(lex_->offset + 1);
  int32_t length = 1;
  switch (b) {
    case '!':
      if (next == '=') {
        m.token = TNEQ;
        length = 2;
      } else {
        m.token = TNOT;
      }
      break;
    case '*':
      if (next == '*' && !dialectQ_) {
        m.token = TPOW;
        length = 2;
      } else {
        m.token = TMUL;
      }
      break;
    case '^': m.token = TPOW; break;
    case '/': m.token = TDIV; break;
    case '%': m.token = TMOD; break;
    case '+': m.token = TADD; break;
    case '-': m.token = TSUB; break;
    case '<':
      if (next == '>') {
        m.token = TNEQ;
        length = 2;
      } else if (next == '=') {
        m.token = TLEQ;
        length = 2;
      } else {
        m.token = TLT;
      }
      break;
    case '>':
      if (next == '=') {
        m.token = TGEQ;
        length = 2;
      } else {
        m.token = TGT;
      }
      break;
    case '&':
      if (next == '&') {
        m.token = TAND;
        length = 2;
      }
      break;
    case '|':
      if (next == '|') {
        m.token = TOR;
        length = 2;
      }
      break;
    case ',': m.token = TCOMMA; break;
    case '=':
      if (next == '=') {
        m.token = TEQ;
        length = 2;
      } else if (dialectQ_) {
        if (statement_)
          m.token = TASSIGN;
      } else if (statement_) {
        bool open = lex_->parenDepth > 0 || lex_->bracketDepth > 0;
        m.token = lex_->statementPosition == 2 && !open ? TASSIGN : TEQ;
        m.position = kInsideAlways;
      } else {
        m.token = TEQ;
      }
      break;
    case ':':
      if (!statement_)
        break;
      if (next == '=' && !dialectQ_) {
        m.token = TASSIGN;
        length = 2;
      } else {
        m.token = TCOLON;
      }
      break;
    case ';':
      if (statement_) {
        m.token = TSEMICOLON;
        m.position = kStart;
        m.resets = true;
      }
      break;
    case ')':
      m.token = TRPAREN;
      m.position = kLeave;
      if (statement_)
        --lex_->parenDepth;
      break;
    case '[':
      m.token = TLBRACKET;
      m.position = kLeave;
      if (statement_)
        ++lex_->bracketDepth;
      break;
    case ']':
      m.token = TRBRACKET;
      m.position = kLeave;
      if (statement_)
        --lex_->bracketDepth;
      break;
    case '{':
      if (dialectQ_ && statement_) {
        m.token = TLBRACE;
        m.position = kLeave;
      }
      break;
    case '}':
      if (dialectQ_ && statement_) {
        m.token = TRBRACE;
        m.resets = true;
      }
      break;
    default: break;
  }
  if (m.token != kNoToken)
    Step(length);
  return m;
}

Match TokenReader::Paren() {
  Match m;
  uint32_t flags = lex_->flags;
  if (flags & kCallParenFlag) {
    m.token = TFPAREN;
  } else if (dialectQ_ && (flags & kDataParenFlag)) {
    m.token = TDPAREN;
  } else if (scanner_ == kScanOtherStatement && (flags & kOrderParenFlag)) {
    int32_t i = lex_->offset + 1;
    while (Byte(i) == ' ' || Byte(i) == '\t')
      ++i;
    m.token = Byte(i) == '"' ? TEPAREN : TLPAREN;
  } else {
    m.token = TLPAREN;
  }
  if (statement_)
    ++lex_->parenDepth;
  Step(1);
  return m;
}

Match TokenReader::Number() {
  int32_t start = lex_->offset;
  int32_t i = start;
  while (IsDigit(Byte(i)))
    ++i;
  if (Byte(i) == '.') {
    ++i;
    while (IsDigit(Byte(i)))
      ++i;
  }
  if (Byte(i) == 'e' || Byte(i) == 'E') {
    int32_t j = i + 1;
    if (Byte(j) == '+' || Byte(j) == '-')
      ++j;
    if (IsDigit(Byte(j))) {
      while (IsDigit(Byte(j)))
        ++j;
      i = j;
    }
  }
  Match m;
  m.token = TCONSTNUM;
  m.position = kInside;
  m.keepText = true;
  m.textOffset = start;
  m.textLength = i - start;
  Step(i - start);
  return m;
}

// False when the text ended inside the string (message 175; the caller ends the scan).
bool TokenReader::String(Match* match) {
  Match& m = *match;
  m.token = dialectQ_ && (lex_->flags & kPriceStringFlag) ? TCONSTSTR_PRICE : TCONSTSTR;
  m.position = kInside;
  m.keepText = true;
  int32_t start = lex_->offset;
  int32_t i = start + 1;
  int b;
  while ((b = Byte(i)) != 0 && b != '"' && b != '\r' && b != '\n')
    i += CharLength(i);
  if (b == '"' && i > start + 1) {
    m.textOffset = start + 1;
    m.textLength = i - start - 1;
    Step(i + 1 - start);
    return true;
  }
  // A string that reads on to the next quote keeps an empty text.
  m.token = TCONSTSTR;
  m.textOffset = start;
  m.textLength = 0;
  lex_->openLine = tokenLine_;
  lex_->openColumn = tokenColumn_;
  Step(1);
  for (;;) {
    b = Byte(lex_->offset);
    if (b == '"') {
      Step(1);
      return true;
    }
    if (b == 0) {
      Message(0, lex_->openLine, lex_->openColumn, kMessageStringAtEnd);
      return false;
    }
    if (int32_t n = NewlineLength(lex_->offset)) {
      if (lex_->line == lex_->openLine)
        Message(0, lex_->openLine, lex_->openColumn, kMessageStringOverLine);
      StepLine(n);
      continue;
    }
    Step(CharLength(lex_->offset));
  }
}

// False when the text ended inside the comment.
bool TokenReader::LineComment(int32_t openerLength) {
  Step(openerLength);
  for (;;) {
    if (Byte(lex_->offset) == 0)
      return false;
    if (int32_t n = NewlineLength(lex_->offset)) {
      StepLine(n);
      return true;
    }
    Step(CharLength(lex_->offset));
  }
}

bool TokenReader::ClosedComment(int32_t openerLength, const char* closer) {
  Step(openerLength);
  lex_->openLine = lex_->line;
  lex_->openColumn = lex_->column;
  const int32_t closerLength = int32_t(strlen(closer));
  for (;;) {
    int b = Byte(lex_->offset);
    if (b == 0) {
      Message(1, lex_->openLine, lex_->openColumn, kMessageCommentAtEnd);
      return false;
    }
    int32_t k = 0;
    while (k < closerLength && Byte(lex_->offset + k) == (unsigned char)closer[k])
      ++k;
    if (k == closerLength) {
      Step(closerLength);
      return true;
    }
    if (int32_t n = NewlineLength(lex_->offset))
      StepLine(n);
    else
      Step(CharLength(lex_->offset));
  }
}

Token TokenReader::NumberedName(const char* text, int32_t length) const {
  struct Prefix {
    const char* text;
    Token token;
  };
  static const Prefix kPrefixes[] = {
      {"PlotBaseLine", TPLOTBASELINENN}, {"Condition", TCONDITIONNN}, {"Value", TVALUENN},
      {"Plot", TPLOTNN},  {"Data", TDATANN}, {"Var", TVARNN},
  };
  for (const Prefix& prefix : kPrefixes) {
    if (!statement_ && prefix.token != TDATANN)
      continue;
    int32_t n = int32_t(strlen(prefix.text));
    if (StartsWithFolded(text, length, prefix.text) && IsPlotNumber(text + n, length - n))
      return prefix.token;
  }
  return TNAME;
}

// False for a skip word, which is not returned.
bool TokenReader::Name(Match* match, int* rc) {
  int32_t start = lex_->offset;
  int32_t i = start + LetterLength(start);
  for (;;) {
    int b = Byte(i);
    if (IsDigit(b) || b == '.') {
      ++i;
    } else if (int32_t n = LetterLength(i)) {
      i += n;
    } else {
      break;
    }
  }
  const char* text = reinterpret_cast<const char*>(data_ + start);
  int32_t length = i - start;
  Step(length);

  Match& m = *match;
  m.textOffset = start;
  m.textLength = length;
  int subtype = -1;
  if (scanner_ == kScanOtherExpression &&
      ((length == 3 && StartsWithFolded(text, length, "AND")) ||
       (length == 2 && StartsWithFolded(text, length, "OR")))) {
    m.token = length == 3 ? TAND : TOR;
  } else if (const Keyword* keyword = FindKeyword(scanner_, text, length)) {
    m.token = keyword->token;
    subtype = keyword->subtype;
    if (m.token == TOR && scanner_ == kScanOtherStatement && (lex_->flags & kOrderPriceFlag))
      m.token = TPRICEOR;
  } else {
    m.token = NumberedName(text, length);
  }

  bool plainName =
      m.token == TNAME || m.token == TVALUENN || m.token == TVARNN || m.token == TCONDITIONNN;
  if (statement_ && (lex_->flags & kDeclaringFlags) == kDeclaringFlags && !plainName) {
    char* copy = CopyText(start, length);
    if (!copy) {
      *rc = OutOfMemory();
      return false;
    }
    if (lex_->messages)
      AddErrorInfoAt(lex_->messages, tokenLine_, tokenColumn_, 0,
                     GetLangMessage(kMessageNotDeclarable), copy);
    m.token = TNAME;
    subtype = -1;
  }
  if (m.token == TSKIPWORD)
    return false;

  m.keepText = m.token == TNAME || m.token == TVALUENN || m.token == TVARNN ||
               m.token == TCONDITIONNN || m.token == TPLOTNN || m.token == TPLOTBASELINENN ||
               m.token == TDATANN;
  if (!statement_)
    m.keepText = m.token == TNAME || m.token == TDATANN;
  m.position = subtype == 1 ? kInsideAlways : subtype == 2 ? kStart : subtype == 3 ? kInside
                                                                                   : kLeave;
  m.resets = statement_ && m.token == TEND;
  return true;
}

int TokenReader::Next() {
  if (value_)
    *value_ = nullptr;
  if (lex_->stop || !buffer_ || buffer_->ended)
    return End();
  for (;;) {
    tokenOffset_ = lex_->offset;
    tokenLine_ = lex_->line;
    tokenColumn_ = lex_->column;
    int b = Byte(lex_->offset);
    if (b == 0)
      return End();
    if (b == ' ' || b == '\t') {
      Step(1);
      continue;
    }
    if (int32_t n = NewlineLength(lex_->offset)) {
      StepLine(n);
      continue;
    }
    if (IsDigit(b) || (b == '.' && IsDigit(Byte(lex_->offset + 1))))
      return Return(Number());
    if (b == '"') {
      Match m;
      if (!String(&m))
        return End();
      return Return(m);
    }
    if (b == '(')
      return Return(Paren());
    int next = Byte(lex_->offset + 1);
    if (b == '/' && next == '/') {
      if (!LineComment(2))
        return End();
      continue;
    }
    if (b == '/' && next == '*') {
      if (!ClosedComment(2, "*/"))
        return End();
      continue;
    }
    if (b == '#' && dialectQ_) {
      if (!LineComment(1))
        return End();
      continue;
    }
    if (b == '{' && !dialectQ_) {
      if (!ClosedComment(1, "}"))
        return End();
      continue;
    }
    if (LetterLength(lex_->offset)) {
      Match m;
      int rc = 0;
      if (Name(&m, &rc))
        return Return(m);
      if (failed_)
        return rc;
      continue;
    }
    Match m = Operator(b);
    if (m.token != kNoToken)
      return Return(m);
    if (scanner_ != kScanOtherStatement)
      Message(0, tokenLine_, tokenColumn_, kMessageBadCharacter);
    Step(1);
  }
}

}  // namespace

int ScanFormulaToken(FormulaScanner scanner, SemanticValue** value, TokenLocation* location,
                     LexState* lex) {
  TokenReader reader(FormulaScanner(scanner & 3), lex, value, location);
  return reader.Next();
}

int ScanOtherStatement(SemanticValue** value, TokenLocation* location, LexState* lex) {
  return ScanFormulaToken(kScanOtherStatement, value, location, lex);
}

int ScanOtherExpression(SemanticValue** value, TokenLocation* location, LexState* lex) {
  return ScanFormulaToken(kScanOtherExpression, value, location, lex);
}

int ScanQStatement(SemanticValue** value, TokenLocation* location, LexState* lex) {
  return ScanFormulaToken(kScanQStatement, value, location, lex);
}

int ScanQExpression(SemanticValue** value, TokenLocation* location, LexState* lex) {
  return ScanFormulaToken(kScanQExpression, value, location, lex);
}
