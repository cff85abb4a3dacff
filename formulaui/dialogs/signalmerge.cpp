// The signal merger: renames what each signal declares and the scratch variables it uses,
// renames order names an earlier signal used, and joins the signals into one strategy text.
#include "formulaui/signalmerge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char kPrefix[] = "_Tiv_A8CC5_";
constexpr int kMaxGeneratedName = 63;
constexpr int kMaxNesting = 200;  // argument lists inside argument lists

// Generated declared names are numbered across the library; reset for every signal.
int g_nDeclaredCounter = 0;

bool IsWordStart(BYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 129 && c <= 254) || c == '_'; }
bool IsWordChar(BYTE c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsOneOf(const CString& word, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (word.CompareNoCase(n) == 0) return true;
  return false;
}

template <class T>
void FreeEntries(CPtrArray*& list) {
  if (list == nullptr) return;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<T*>(list->GetAt(i));
  list->RemoveAll();
}

}  // namespace

// The converted name, position and mode of the signal being scanned, and the part the
// scanner writes to.
struct CSignalMerge::Scan {
  CString conv;
  int position;  // 1 for the first signal
  int mode;      // 0 body, 1 inputs, 2 variables, 3 arrays
  CString* out;
};

CSignalMerge::CSignalMerge() = default;

CSignalMerge::~CSignalMerge() { CFormulaManager::WipeText(m_text); }

void CSignalMerge::ClearState() {
  m_inputNames.RemoveAll();
  m_inputValues.RemoveAll();
  m_declared.RemoveAll();
  m_generated.RemoveAll();
  m_usedOrderNames.RemoveAll();
  m_recordedOrderNames.RemoveAll();
  m_innerNames.RemoveAll();
  m_nLength = m_nPos = 0;
  CFormulaManager::WipeText(m_text);
  m_inputPart.Empty();
  m_varPart.Empty();
  m_arrayPart.Empty();
  m_body.Empty();
  m_innerPart = "Var : ";
  m_nFailure = 0;
  m_nDepth = 0;
}

int CSignalMerge::SignalMergeToStrategy(void* pStrategy, LPCSTR, LPCSTR lpszFolder) {
  ClearState();
  m_pStrategy = static_cast<STRATEGY*>(pStrategy);
  if (m_pStrategy == nullptr) return -1;
  if (m_pStrategy->internalInputs != nullptr) {
    FreeEntries<InternalInput>(m_pStrategy->internalInputs);
    delete m_pStrategy->internalInputs;
    m_pStrategy->internalInputs = nullptr;
  }

  CFormulaManager manager;
  _FORMULA_BASICINFO scratch;
  scratch.kind = KIND_SIGNAL;
  const CString extension = CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
  CPtrArray* list = m_pStrategy->signals;
  const INT_PTR count = list ? list->GetSize() : 0;
  for (INT_PTR i = 0; i < count; ++i) {
    auto* entry = static_cast<SignalNameInStrategy*>(list->GetAt(i));
    if (entry == nullptr) continue;
    m_signalName = entry->name;
    // The name becomes a file name in the signal folder: nothing that leaves it.
    if (entry->name.IsEmpty() || entry->name.FindOneOf("\\/:") >= 0 || entry->name.Find("..") >= 0)
      return kFormulaFileBadPath;
    scratch.name = entry->name;
    scratch.kind = KIND_SIGNAL;
    if (lpszFolder != nullptr)
      scratch.path = CString(lpszFolder) + "\\" + entry->name + extension;
    else
      scratch.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_SIGNAL) +
                     entry->name + extension;
    const int code = manager.LoadFormula(&scratch, FALSE, FALSE);
    if (code != 0) return code;
    auto* signal = scratch.kind == KIND_SIGNAL ? static_cast<SIGNAL*>(scratch.data) : nullptr;
    if (signal == nullptr) {
      CFormulaManager::DeleteFormulaPointer(&scratch, FALSE);
      return kFormulaFileBadKind;
    }
    CFormulaManager::SecurityTempSet(signal->body.text, 0);
    if (signal->header.verified == 0) {
      CFormulaManager::WipeText(signal->body.text);
      CFormulaManager::DeleteFormulaPointer(&scratch, FALSE);
      return -7;
    }
    for (int k = 0; k < 4; ++k) entry->orderKinds[k] = signal->orderKinds[k];
    if (entry->convertedName.IsEmpty()) ConvSignalName(entry, list, static_cast<int>(i));
    SetInputValue(signal);
    m_text = signal->body.text;
    CFormulaManager::WipeText(signal->body.text);
    CFormulaManager::DeleteFormulaPointer(&scratch, FALSE);

    const INT_PTR pairsBefore = m_pStrategy->internalInputs ? m_pStrategy->internalInputs->GetSize() : 0;
    ConvBodyString(entry->convertedName, static_cast<int>(i));
    CFormulaManager::WipeText(m_text);
    m_declared.RemoveAll();
    m_generated.RemoveAll();
    if (m_nFailure != 0) {
      // The pairs of this signal go again; those of the signals before stay.
      CPtrArray* pairs = m_pStrategy->internalInputs;
      while (pairs != nullptr && pairs->GetSize() > pairsBefore) {
        delete static_cast<InternalInput*>(pairs->GetAt(pairs->GetSize() - 1));
        pairs->RemoveAt(pairs->GetSize() - 1);
      }
      return m_nFailure;
    }
  }

  if (m_innerNames.GetSize() > 0)
    m_innerPart += ";\n\r";
  else
    m_innerPart.Empty();
  CString merged = m_inputPart + m_varPart + m_arrayPart + m_innerPart + m_body;
  m_body.Empty();
  CFormulaManager::SecurityTempSet(merged, 1);
  m_pStrategy->body.text = merged;
  m_pStrategy->header.verified = 1;
  return 0;
}

CString CSignalMerge::GetErrorSinalFile() { return m_signalName; }

void CSignalMerge::ConvSignalName(SignalNameInStrategy* pEntry, CPtrArray* pList, int nCount) {
  CString base;
  for (int i = 0; i < pEntry->name.GetLength(); ++i) {
    const BYTE c = static_cast<BYTE>(pEntry->name[i]);
    base += IsWordStart(c) ? static_cast<char>(c) : '_';  // digits too
  }
  // The next suffix no earlier entry holds, so converted names stay unique.
  CString name = base;
  for (int suffix = 1;; ++suffix) {
    bool taken = false;
    for (int k = 0; k < nCount && !taken; ++k) {
      const auto* other = static_cast<const SignalNameInStrategy*>(pList->GetAt(k));
      taken = other != nullptr && other->convertedName.CompareNoCase(name) == 0;
    }
    if (!taken) break;
    name.Format("%s%d", base.GetString(), suffix);
  }
  pEntry->convertedName = name;
}

void CSignalMerge::SetInputValue(const SIGNAL* pSignal) {
  if (pSignal->inputs == nullptr) return;
  for (INT_PTR i = 0; i < pSignal->inputs->GetSize(); ++i) {
    const auto* input = static_cast<const FormulaInput*>(pSignal->inputs->GetAt(i));
    if (input != nullptr && !input->name.IsEmpty()) m_inputValues.Add(input->value);
  }
}

void CSignalMerge::ConvBodyString(const CString& strConv, int nIndex) {
  m_nLength = m_text.GetLength();
  m_nPos = 0;
  m_nDepth = 0;
  g_nDeclaredCounter = 0;
  Scan scan{strConv, nIndex + 1, 0, &m_body};
  ConvString(scan, FALSE);
  for (INT_PTR i = 0; i < m_recordedOrderNames.GetSize(); ++i)
    if (CompareVariableStr(m_recordedOrderNames[i], m_usedOrderNames) < 0) m_usedOrderNames.Add(m_recordedOrderNames[i]);
  m_recordedOrderNames.RemoveAll();
}

CString CSignalMerge::GetString(int& nPos) const {
  const int start = nPos++;
  while (nPos < m_nLength && IsWordChar(static_cast<BYTE>(m_text[nPos]))) ++nPos;
  return m_text.Mid(start, nPos - start);
}

BOOL CSignalMerge::IsFuncName(int nPos) const {
  while (nPos < m_nLength) {
    const char c = m_text[nPos];
    if (c != '\t' && c != '\r' && c != '\n' && c != ' ') return c == '(';
    ++nPos;
  }
  return FALSE;
}

void CSignalMerge::CopyLiteral(CString& out) {
  out += m_text[m_nPos++];  // the opening quote
  while (m_nPos < m_nLength) {
    const char c = m_text[m_nPos++];
    out += c;
    if (c == '"') break;
  }
}

void CSignalMerge::DeleteComment(int& nPos, BOOL bLineComment) const {
  if (bLineComment) {
    while (nPos < m_nLength && !IsLineEnd(m_text[nPos])) ++nPos;
    if (nPos < m_nLength) ++nPos;
    if (nPos < m_nLength && IsLineEnd(m_text[nPos])) ++nPos;
    return;
  }
  nPos += 2;
  while (nPos < m_nLength && !(m_text[nPos] == '*' && nPos + 1 < m_nLength && m_text[nPos + 1] == '/')) ++nPos;
  nPos = nPos < m_nLength ? nPos + 2 : m_nLength;
}

// After a copied semicolon: with two characters or more left, up to two line ends.
void CSignalMerge::CopyLineEnds(CString& out) {
  if (IsLineEnd(m_text[m_nPos])) {
    out += m_text[m_nPos++];
    if (m_nPos < m_nLength && IsLineEnd(m_text[m_nPos])) out += m_text[m_nPos++];
  }
}

void CSignalMerge::ConvString(Scan& scan, BOOL bStopAtParenthesis) {
  if (++m_nDepth > kMaxNesting) {
    m_nFailure = -1;
    m_nPos = m_nLength;
  }
  bool parenthesis = false;
  while (m_nPos < m_nLength && m_nFailure == 0) {
    const char c = m_text[m_nPos];
    const char next = m_nPos + 1 < m_nLength ? m_text[m_nPos + 1] : '\0';
    if (IsWordStart(static_cast<BYTE>(c))) {
      const CString word = GetString(m_nPos);
      HandleWord(scan, word, parenthesis, FALSE);
    } else if (c == '"') {
      CopyLiteral(*scan.out);
    } else if ((c == '/' && next == '/') || c == '#') {
      DeleteComment(m_nPos, TRUE);
    } else if (c == '/' && next == '*') {
      DeleteComment(m_nPos, FALSE);
    } else if (c == ';') {
      *scan.out += c;
      ++m_nPos;
      if (m_nLength - m_nPos >= 2) {
        CopyLineEnds(*scan.out);
        scan.out = &m_body;
        scan.mode = 0;
      }
    } else if (c == ')' && bStopAtParenthesis) {
      *scan.out += c;
      ++m_nPos;
      break;
    } else {
      if (c == '(') parenthesis = true;
      else if (c == ')') parenthesis = false;
      *scan.out += c;
      ++m_nPos;
    }
  }
  --m_nDepth;
}

void CSignalMerge::HandleWord(Scan& scan, const CString& strWord, BOOL bParenthesis, BOOL bOrderCall) {
  const bool declaring = scan.mode >= 1 && scan.mode <= 3;
  if (declaring && (!bParenthesis || bOrderCall)) m_declared.Add(strWord);

  if (IsOneOf(strWord, {"Input", "Inputs"})) {
    m_inputPart += strWord;
    scan.out = &m_inputPart;
    scan.mode = 1;
    return;
  }
  if (IsOneOf(strWord, {"Var", "Vars", "Variable", "Variables"})) {
    m_varPart += strWord;
    scan.out = &m_varPart;
    scan.mode = 2;
    return;
  }
  if (IsOneOf(strWord, {"Array", "Arrays"})) {
    m_arrayPart += strWord;
    scan.out = &m_arrayPart;
    scan.mode = 3;
    return;
  }

  bool call = false;
  const int found = CompareVariableStr(strWord, m_declared);
  if (found >= 0) {
    if (declaring && bParenthesis && !bOrderCall) {
      *scan.out += strWord;
      return;
    }
    if (declaring) {
      CString name;
      name.Format("%s%d_%d", kPrefix, scan.position, ++g_nDeclaredCounter);
      *scan.out += name;
      m_generated.Add(name);
      if (scan.mode == 1) {
        m_inputNames.Add(scan.conv + "_" + strWord);
        SetConvInputString(name);
      }
      return;
    }
    if (!IsFuncName(m_nPos)) {
      *scan.out += found < m_generated.GetSize() ? m_generated[found] : strWord;
      return;
    }
    call = true;
  } else if (scan.mode == 0 && CompareInnerVariableStr(strWord)) {
    CString name;
    name.Format("%s%d_%s", kPrefix, scan.position, strWord.GetString());
    if (name.GetLength() <= kMaxGeneratedName) {
      InsertInnerVarString(name);
      *scan.out += name;
      return;
    }
  }

  *scan.out += strWord;
  if (!call && !IsFuncName(m_nPos)) return;
  if (IsOneOf(strWord, {"Buy", "Sell", "IsEntryName", "IsExitName", "ExitLong", "ExitShort"})) {
    SetSignalName(scan);
  } else {
    ConvString(scan, TRUE);
  }
}

void CSignalMerge::SetSignalName(Scan& scan) {
  if (++m_nDepth > kMaxNesting) {
    m_nFailure = -1;
    m_nPos = m_nLength;
  }
  int arguments = 0;
  bool open = false;
  while (m_nPos < m_nLength && m_nFailure == 0) {
    CString& out = *scan.out;
    const char c = m_text[m_nPos];
    const char next = m_nPos + 1 < m_nLength ? m_text[m_nPos + 1] : '\0';
    if (c == '(' && !open) {
      out += c;
      ++m_nPos;
      open = true;
    } else if (c == ')' && open) {
      out += c;
      ++m_nPos;
      break;
    } else if (c == ',') {
      out += c;
      ++m_nPos;
      ++arguments;
    } else if (c == '"' && (arguments == 0 || arguments == 3)) {
      // The order name, or the entry name of an exit.
      const int start = ++m_nPos;
      while (m_nPos < m_nLength && m_text[m_nPos++] != '"') {
      }
      const CString literal = m_text.Mid(start, m_nPos - start);  // closing quote included
      out += '"';
      if (CompareVariableStr(literal, m_usedOrderNames) >= 0) {
        out += scan.conv.Mid(1) + "_" + literal;
      } else {
        if (CompareVariableStr(literal, m_recordedOrderNames) < 0) m_recordedOrderNames.Add(literal);
        out += literal;
      }
    } else if (c == '"') {
      CopyLiteral(out);
    } else if ((c == '/' && next == '/') || c == '#') {
      DeleteComment(m_nPos, TRUE);
    } else if (c == '/' && next == '*') {
      DeleteComment(m_nPos, FALSE);
    } else if (c == ';') {
      out += c;
      ++m_nPos;
      if (m_nLength - m_nPos >= 2) {
        CopyLineEnds(out);
        break;
      }
    } else if (IsWordStart(static_cast<BYTE>(c))) {
      const CString word = GetString(m_nPos);
      HandleWord(scan, word, FALSE, TRUE);
    } else {
      out += c;
      ++m_nPos;
    }
  }
  --m_nDepth;
}

int CSignalMerge::CompareVariableStr(const CString& strWord, const CStringArray& list) const {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i].CompareNoCase(strWord) == 0) return static_cast<int>(i);
  return -1;
}

BOOL CSignalMerge::CompareInnerVariableStr(const CString& strWord) const {
  static const struct {
    const char* prefix;
    int minimum;
  } kKinds[] = {{"Var", 4}, {"Value", 6}, {"Condition", 10}};
  for (const auto& kind : kKinds) {
    const int length = static_cast<int>(std::strlen(kind.prefix));
    if (strWord.GetLength() < kind.minimum || strWord.Left(length).CompareNoCase(kind.prefix) != 0) continue;
    int number = 0, digits = 0;
    for (int i = length; i < strWord.GetLength() && strWord[i] >= '0' && strWord[i] <= '9'; ++i, ++digits)
      if (number <= 99) number = number * 10 + (strWord[i] - '0');
    return digits > 0 && number >= 1 && number <= 99;
  }
  return FALSE;
}

void CSignalMerge::InsertInnerVarString(const CString& strName) {
  if (CompareVariableStr(strName, m_innerNames) >= 0) return;
  if (m_innerNames.GetSize() > 0) m_innerPart += ", ";
  m_innerNames.Add(strName);
  m_innerPart += strName;
  m_innerPart += strName.Find("Condition") >= 0 ? "(FALSE)" : "(0)";
}

void CSignalMerge::SetConvInputString(const CString& strName) {
  if (m_pStrategy->internalInputs == nullptr) m_pStrategy->internalInputs = new CPtrArray;
  const INT_PTR position = m_pStrategy->internalInputs->GetSize();
  if (position >= m_inputValues.GetSize()) {
    // More declared inputs than stored values: the signal cannot be merged.
    m_nFailure = -1;
    m_nPos = m_nLength;
    return;
  }
  auto* pair = new InternalInput;
  pair->name = strName;
  pair->value = m_inputValues[position];
  m_pStrategy->internalInputs->Add(pair);
}

int CSignalMerge::WereInputVariablesChanged() {
  if (m_pStrategy == nullptr) return 1;
  const CPtrArray* inputs = m_pStrategy->inputs;
  const INT_PTR count = inputs ? inputs->GetSize() : 0;
  if (count != m_inputNames.GetSize()) return 1;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i));
    if (input == nullptr || input->name.CompareNoCase(m_inputNames[i]) != 0) return 1;
  }
  return 0;
}

int CSignalMerge::ConvInputValueString() {
  if (m_pStrategy == nullptr) return 0;
  if (m_pStrategy->inputs == nullptr) m_pStrategy->inputs = new CPtrArray;
  if (m_pStrategy->optimizeInputs == nullptr) m_pStrategy->optimizeInputs = new CPtrArray;
  FreeEntries<FormulaInput>(m_pStrategy->inputs);
  FreeEntries<OptimizeInput>(m_pStrategy->optimizeInputs);
  for (INT_PTR k = 0; k < m_inputNames.GetSize(); ++k) {
    const CString value = k < m_inputValues.GetSize() ? m_inputValues[k] : CString();
    auto* input = new FormulaInput;
    input->name = m_inputNames[k];
    input->value = value;
    m_pStrategy->inputs->Add(input);
    auto* entry = new OptimizeInput;
    entry->name = m_inputNames[k];
    entry->use = 0;
    entry->value = std::strtod(value, nullptr);
    entry->start = 1.0;
    entry->end = entry->value;
    entry->step = 1.0;
    m_pStrategy->optimizeInputs->Add(entry);
  }
  return 1;
}
