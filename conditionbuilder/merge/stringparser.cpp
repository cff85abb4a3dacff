// CStringParser: combination expressions to postfix (an operator stack), then an operand
// count over the postfix text. Each refusal also writes a line to standard output.
#include <string>

#include "conditionbuilder/merge.h"
#include "legacykit.h"

namespace {

constexpr UINT IDS_OPERAND_MISSING = 62717;
// The words the token buffers hold; a longer word is no token.
constexpr size_t kWordLimit = 256;

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

void Say(const char* line) { std::fputs(line, stdout); }

}  // namespace

CStringParser::CStringParser() = default;

CStringParser::~CStringParser() = default;

int CStringParser::Precedence(char code) {
  switch (code) {
    case '!': return 5;
    case '&': return 4;
    case '|': return 3;
    case '(': return 2;
    case '{': return 1;
    case '[': return 0;
    default: return 5;
  }
}

bool CStringParser::HandleOperator(char code, std::string& output) {
  while (!m_stack.empty() && Precedence(m_stack.back()) >= Precedence(code)) {
    output += m_stack.back();
    output += ' ';
    m_stack.pop_back();
  }
  m_stack.push_back(code);
  return true;
}

// Classifies the pending word as a token and handles it; an empty word is none.
bool CStringParser::Flush(std::string& word, std::string& output) {
  if (word.empty()) return true;
  const std::string token = word;
  word.clear();
  auto binary = [this](int kind) {
    if (m_nLastKind == kAnd || m_nLastKind == kOr) {
      Say("변수 어딨어~?\n");
      return false;
    }
    m_nLastKind = kind;
    return true;
  };
  if (token.size() == 1 && IsUpperLetter(token[0])) {
    if (m_nLastKind == kOperand) {
      Say("연산자 어딨어~?\n");
      return false;
    }
    m_nLastKind = kOperand;
    output += token;
    output += ' ';
    return true;
  }
  if (token == "|" || token == "OR" || token == "||") {
    if (!binary(kOr)) return false;
    if (token == "|") Say("연산자 어딨어~?\n");
    return HandleOperator('|', output);
  }
  if (token == "&" || token == "AND" || token == "&&") {
    if (!binary(kAnd)) return false;
    return HandleOperator('&', output);
  }
  if (token == "!" || token == "NOT") {
    m_nLastKind = kNot;
    return HandleOperator('!', output);
  }
  Say("수식에 이상한 문자가 들어갔나바~~~\n");
  return false;
}

int CStringParser::Parse(LPCSTR lpszText, int nLength) {
  std::string copy(lpszText ? lpszText : "", lpszText ? size_t(std::max(0, nLength)) : 0);
  copy += ' ';
  m_stack.clear();
  m_nLastKind = kNone;
  m_nNextTemporary = 128;
  std::string letters, operators, output;
  bool ok = true;
  for (size_t i = 0; ok && i < copy.size(); ++i) {
    const char c = copy[i];
    if (c == '(' || c == '[' || c == '{') {
      ok = Flush(letters, output) && Flush(operators, output);
      if (ok) m_stack.push_back(c);
    } else if (c == ')' || c == ']' || c == '}') {
      ok = Flush(letters, output) && Flush(operators, output);
      const char opening = c == ')' ? '(' : c == ']' ? '[' : '{';
      while (ok && !m_stack.empty() && m_stack.back() != opening) {
        output += m_stack.back();
        output += ' ';
        m_stack.pop_back();
      }
      if (ok && m_stack.empty()) ok = false;  // a closing bracket without its opening one
      if (ok) m_stack.pop_back();
    } else if (c == '!' || c == '&' || c == '|') {
      ok = Flush(letters, output);
      operators += c;
      if (operators.size() >= kWordLimit) ok = false;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      ok = Flush(operators, output);
      letters += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
      if (letters.size() >= kWordLimit) {
        Say("수식에 이상한 문자가 들어갔나바~~~\n");
        ok = false;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ok = Flush(letters, output) && Flush(operators, output);
    } else {
      Say("수식에 이상한 문자가 들어갔나바~~~\n");
      ok = false;
    }
  }
  while (ok && !m_stack.empty()) {
    if (m_stack.back() == '(') {
      Say("')' 가 필요해~~ \n");
      ok = false;
      break;
    }
    output += m_stack.back();
    output += ' ';
    m_stack.pop_back();
  }
  m_stack.clear();
  if (!ok) return -1;
  return SecondPass(output) ? 0 : -1;
}

bool CStringParser::SecondPass(const std::string& postfix) {
  m_stack.clear();
  auto take = [this](int count, char op) {
    if (static_cast<int>(m_stack.size()) < count) {
      CString text;
      text.Format(legacykit::LoadResString(IDS_OPERAND_MISSING), op);
      AfxMessageBox(text, MB_OK);
      return false;
    }
    for (int k = 0; k < count; ++k) m_stack.pop_back();
    const char result = static_cast<char>(m_nNextTemporary++);
    m_stack.push_back(result);
    return true;
  };
  for (const char c : postfix) {
    if (IsUpperLetter(c)) {
      m_stack.push_back(c);
    } else if (c == '!') {
      if (!take(1, c)) return false;
    } else if (c == '&' || c == '|') {
      if (!take(2, c)) return false;
    }
  }
  m_stack.clear();
  return true;
}
