// CSignalMergeWnd: one order action's items and expression, and its part of the formula.
#include "conditionbuilder/merge.h"

#include <cstdlib>

#include "conditionbuilder/window.h"
#include "legacykit.h"

namespace {

constexpr UINT IDS_EXPRESSION_ERROR = 62716;
constexpr UINT IDS_TOO_MANY_ITEMS = 62711;
constexpr UINT IDS_CLOUD_LINES = 62718;
constexpr int kCloudShift = 25;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

const CONDITION_CONTROL& ControlAt(const CConditionControlArray& controls, int index) {
  if (index < 0 || index >= controls.GetSize()) AfxThrowInvalidArgException();
  return *controls[index];
}

// "##k##" replaced by the value of control k (k read as C's atoi reads it); a lone "#" is
// kept, but a "#" that ends the text counts as a pair; a placeholder never closed is
// dropped with everything after it.
CString ExpandPlaceholders(const CString& source, const CConditionControlArray& controls) {
  CString out;
  const int n = source.GetLength();
  for (int i = 0; i < n;) {
    if (source[i] != '#') {
      out += source[i++];
      continue;
    }
    const bool opens = (i + 1 < n && source[i + 1] == '#') || i == n - 1;
    if (!opens) {
      out += source[i++];
      continue;
    }
    i += (i == n - 1) ? 1 : 2;
    int close = -1, after = -1;
    for (int j = i; j < n; ++j) {
      if (source[j] != '#') continue;
      if (j + 1 < n && source[j + 1] == '#') {
        close = j;
        after = j + 2;
        break;
      }
      if (j == n - 1) {
        close = j;
        after = j + 1;
        break;
      }
    }
    if (close < 0) break;
    out += ControlAt(controls, std::atoi(source.Mid(i, close - i))).Value;
    i = after;
  }
  return out;
}

CString JoinSeparated(const std::vector<CString>& pieces, const char* separator) {
  CString out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k) out += separator;
    out += pieces[k];
  }
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignalMergeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CSignalMergeWnd::CSignalMergeWnd() = default;

CSignalMergeWnd::~CSignalMergeWnd() {
  for (CONDITION_ITEM* item : m_items) delete item;
  delete m_pEditor;
}

BOOL CSignalMergeWnd::Create(LPCSTR lpszPrefix, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  m_strPrefix = lpszPrefix ? lpszPrefix : "";
  const char* call = m_strPrefix == "B_"    ? "Buy();"
                     : m_strPrefix == "EL_" ? "ExitLong();"
                     : m_strPrefix == "S_"  ? "Sell();"
                     : m_strPrefix == "ES_" ? "ExitShort();"
                                            : nullptr;
  m_strAction.Empty();
  if (call != nullptr) m_strAction.Format("{\n\t%s\n}", call);
  return CWnd::Create("STATIC", nullptr, dwStyle, rect, pParent, nID);
}

int CSignalMergeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  CRect rect(50, std::max(0, client.bottom - 20), std::max(50, client.right - 80), client.bottom);
  m_pEditor = new CColorEditWnd(this, &rect, IDC_EXPRESSION_EDITOR, 4, false);
  if (!::IsWindow(m_pEditor->GetSafeHwnd())) return -1;
  m_pEditor->AddCharSpacing(2);
  m_pEditor->SetColorizer(&m_colorizer);
  m_pEditor->SetSelectionColor(RGB(0, 0, 255));
  m_pEditor->m_bReadOnly = false;
  m_pEditor->ClearUndoHistory();
  m_colorizer.AddDefaultKeywords();
  m_pEditor->RecolorAll();
  m_pEditor->SetFocus();
  return 0;
}

void CSignalMergeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || m_pEditor == nullptr || !::IsWindow(m_pEditor->GetSafeHwnd())) return;
  m_pEditor->MoveWindow(50, cy - 20, std::max(0, cx - 130), 20);
}

void CSignalMergeWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  if (m_pEditor != nullptr && ::IsWindow(m_pEditor->GetSafeHwnd())) m_pEditor->SetFocus();
}

void CSignalMergeWnd::AddItem(CONDITION_ITEM* pItem) {
  if (pItem == nullptr) return;
  if (GetItemCount() >= kMaxItems) {
    AfxMessageBox(legacykit::LoadResString(IDS_TOO_MANY_ITEMS), MB_OK);
    delete pItem;
    return;
  }
  m_items.push_back(pItem);
  AppendLetter(GetItemCount() - 1);
}

void CSignalMergeWnd::AppendLetter(int nIndex) {
  if (m_pEditor == nullptr) return;
  CString text;
  m_pEditor->GetText(text);
  const char letter = static_cast<char>('A' + nIndex);
  if (text.IsEmpty()) {
    text = CString(letter, 1);
  } else {
    CString more;
    more.Format(" and %c", letter);
    text += more;
  }
  m_pEditor->SetText(text);
}

CString CSignalMergeWnd::ExpressionText() const {
  CString text;
  if (m_pEditor != nullptr) m_pEditor->GetText(text);
  return text;
}

// ---- The formula text ----

CString CSignalMergeWnd::MakeVarName(int nEntry, LPCSTR lpszName) const {
  CString name;
  name.Format("%s%c_%s", m_strPrefix.GetString(), 'A' + nEntry, lpszName ? lpszName : "");
  return name;
}

void CSignalMergeWnd::ReplaceWord(CString& text, LPCSTR lpszName, LPCSTR lpszReplacement) {
  const CString name(lpszName ? lpszName : "");
  if (name.IsEmpty()) return;
  const CString replacement(lpszReplacement ? lpszReplacement : "");
  auto isWordChar = [](char c) { return IsAsciiLetter(c) || c == '_'; };
  for (int at = text.Find(name); at >= 0;) {
    const int end = at + name.GetLength();
    const bool before = at == 0 || !isWordChar(text[at - 1]);
    const bool after = end >= text.GetLength() || !isWordChar(text[end]);
    if (before && after) {
      text = text.Left(at) + replacement + text.Mid(end);
      at = text.Find(name, at + replacement.GetLength());
    } else {
      at = text.Find(name, at + 1);
    }
  }
}

CString CSignalMergeWnd::RenameInText(int nEntry, const CString& text) const {
  CString out = text;
  const CONDITION_ITEM& item = *m_items[size_t(nEntry)];
  for (INT_PTR i = 0; i < item.Input.GetSize(); ++i)
    if (item.Input[i]->Type == 7) ReplaceWord(out, item.Input[i]->Name, MakeVarName(nEntry, item.Input[i]->Name));
  for (INT_PTR i = 0; i < item.Variables.GetSize(); ++i)
    ReplaceWord(out, item.Variables[i]->Name, MakeVarName(nEntry, item.Variables[i]->Name));
  for (INT_PTR i = 0; i < item.Condition.GetSize(); ++i)
    ReplaceWord(out, item.Condition[i]->Name, MakeVarName(nEntry, item.Condition[i]->Name));
  return out;
}

CString CSignalMergeWnd::ExpandTemplate(const CONDITION_ENTRY& entry) const {
  return ExpandPlaceholders(entry.Expression, entry.Controls);
}

CString CSignalMergeWnd::ExpandVarExpression(int nEntry, const CONDITION_VARIABLE& variable) const {
  return RenameInText(nEntry, ExpandPlaceholders(variable.Expression, m_items[size_t(nEntry)]->Input));
}

CString CSignalMergeWnd::BuildConditionText(int nEntry, const CONDITION_ENTRY& entry) const {
  CString text;
  const CString& name = entry.Name;
  auto value = [&](int k) { return ControlAt(entry.Controls, k).Value; };
  auto title = [&](int k) { return ControlAt(entry.Controls, k).Title; };
  // The cloud lines' shifts: the lagging line is read 25 bars on, a leading line 25 back.
  auto shifts = [&](int& shift0, int& shift2) {
    const CString lines = legacykit::LoadResString(IDS_CLOUD_LINES);
    CString lagging, leading1, leading2;
    AfxExtractSubString(lagging, lines, 2, '|');
    AfxExtractSubString(leading1, lines, 3, '|');
    AfxExtractSubString(leading2, lines, 4, '|');
    auto is = [](const CString& a, const CString& b) { return !b.IsEmpty() && a.CompareNoCase(b) == 0; };
    const CString t0 = title(0), t2 = title(2);
    shift0 = shift2 = 0;
    if (is(t0, lagging))
      shift2 = kCloudShift;
    else if (is(t2, lagging))
      shift0 = kCloudShift;
    if (is(t0, leading1) || is(t0, leading2)) shift0 += kCloudShift;
    if (is(t2, leading1) || is(t2, leading2)) shift2 += kCloudShift;
  };
  switch (entry.Type) {
    case 1:
      text = ExpandTemplate(entry);
      break;
    case 2: {
      const CString v0 = value(0);
      const char* pattern = std::atoi(value(1)) != 0 ? "%s = %s[2] < %s[1] and %s[1] > %s;\n"
                                                     : "%s = %s[2] > %s[1] and %s[1] < %s;\n";
      text.Format(pattern, name.GetString(), v0.GetString(), v0.GetString(), v0.GetString(), v0.GetString());
      break;
    }
    case 3: {
      const CString v0 = value(0), v1 = value(1), v2 = value(2);
      int shift0 = 0, shift2 = 0;
      shifts(shift0, shift2);
      text.Format("%s = %s[%d] %s %s[%d];\n", name.GetString(), v0.GetString(), shift0, v1.GetString(), v2.GetString(),
                  shift2);
      break;
    }
    case 4: {
      const CString v0 = value(0), v2 = value(2), v4 = value(4);
      int shift0 = 0, shift2 = 0;
      shifts(shift0, shift2);
      text.Format("%s = %s(%s[%d], %s[%d]);\n", name.GetString(), v4.GetString(), v0.GetString(), shift0,
                  v2.GetString(), shift2);
      break;
    }
    default:
      text = entry.Expression;
      break;
  }
  return RenameInText(nEntry, text);
}

CString CSignalMergeWnd::BuildInputText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_items[size_t(i)];
    if (item.Input.GetSize() == 0) continue;
    std::vector<CString> inputs;
    for (INT_PTR k = 0; k < item.Input.GetSize(); ++k) {
      const CONDITION_CONTROL& control = *item.Input[k];
      if ((control.Type != 7 && control.Type != 9) || control.Name.IsEmpty()) continue;
      CString input;
      input.Format("%s(%s)", MakeVarName(i, control.Name).GetString(), control.Value.GetString());
      inputs.push_back(input);
    }
    text += "Input : " + JoinSeparated(inputs, ", ") + ";\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildVarText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_items[size_t(i)];
    if (item.Variables.GetSize() > 0) {
      std::vector<CString> variables;
      for (INT_PTR k = 0; k < item.Variables.GetSize(); ++k) {
        CString variable;
        variable.Format("%s(%s)", MakeVarName(i, item.Variables[k]->Name).GetString(),
                        item.Variables[k]->Value.GetString());
        variables.push_back(variable);
      }
      text += "Var : " + JoinSeparated(variables, ", ") + ";\n";
    }
    CString line;
    line.Format("Var : %s(FALSE), %s(FALSE), ", MakeVarName(i, "CondResult").GetString(),
                MakeVarName(i, "TempResult").GetString());
    std::vector<CString> checked;
    for (INT_PTR k = 0; k < item.Condition.GetSize(); ++k) {
      if (item.Condition[k]->Check == 0) continue;
      checked.push_back(MakeVarName(i, item.Condition[k]->Name) + "(FALSE)");
    }
    text += line + JoinSeparated(checked, ", ") + ";\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildAssignText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_items[size_t(i)];
    for (INT_PTR k = 0; k < item.Variables.GetSize(); ++k) {
      const CString e = ExpandVarExpression(i, *item.Variables[k]);
      if (e.IsEmpty()) continue;
      CString line;
      line.Format("%s = %s;\n", MakeVarName(i, item.Variables[k]->Name).GetString(), e.GetString());
      text += line;
    }
    text += "\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildSignalText() const {
  if (m_items.empty()) return CString();
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_items[size_t(i)];
    std::vector<CString> names;
    for (INT_PTR k = 0; k < item.Condition.GetSize(); ++k) {
      const CONDITION_ENTRY& entry = *item.Condition[k];
      if (entry.Check == 0) continue;
      text += BuildConditionText(i, entry);
      names.push_back(MakeVarName(i, entry.Name));
    }
    const CString temp = MakeVarName(i, "TempResult");
    const CString cond = MakeVarName(i, "CondResult");
    text += temp + " = " + JoinSeparated(names, " and ") + ";\n";
    CString result;
    if (item.CandleKind == 1) {
      result.Format("%s = %s[%s];\n", cond.GetString(), temp.GetString(), item.PrevCandle.GetString());
    } else if (item.CandleKind == 2) {
      result.Format(
          "%s = FALSE;\nFor Value1 = 0 to %s\n{\n\tIf %s[Value1] == TRUE Then\n\t{\n\t\t%s = TRUE;\n\t\tValue1 = %s + "
          "1;\n\t}\n}\n",
          cond.GetString(), item.PrevCandle.GetString(), temp.GetString(), cond.GetString(), item.PrevCandle.GetString());
    } else {
      result.Format("%s = %s;\n", cond.GetString(), temp.GetString());
    }
    text += result + "\n";
  }
  std::vector<CString> tokens = SplitTokens(ExpressionText());
  for (CString& token : tokens)
    for (int j = 0; j < GetItemCount(); ++j)
      if (token.CompareNoCase(CString(static_cast<char>('A' + j), 1)) == 0) {
        token = MakeVarName(j, "CondResult");
        break;
      }
  CString joined = JoinSeparated(tokens, " ");
  joined.TrimRight();
  CString statement;
  statement.Format("If %s Then\n%s\n\n", joined.GetString(), m_strAction.GetString());
  return text + statement;
}

std::vector<CString> CSignalMergeWnd::SplitTokens(const CString& expression) {
  CString text = expression;
  text.Trim();
  std::vector<CString> tokens;
  CString current;
  bool previousLetter = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (!current.IsEmpty()) tokens.push_back(current);
      current.Empty();
      previousLetter = false;
      continue;
    }
    const bool letter = IsAsciiLetter(c);
    if (letter != previousLetter && !current.IsEmpty()) {
      tokens.push_back(current);
      current.Empty();
    }
    current += c;
    previousLetter = letter;
  }
  tokens.push_back(current);
  return tokens;
}

// ---- The check before saving ----

BOOL CSignalMergeWnd::CheckExpression() {
  const CString typed = ExpressionText();
  CString upper = typed;
  upper.MakeUpper();
  auto refuse = [] {
    AfxMessageBox(legacykit::LoadResString(IDS_EXPRESSION_ERROR), MB_OK);
    return FALSE;
  };
  if (upper.IsEmpty()) return m_items.empty() ? TRUE : refuse();
  for (const char* allowed : {"(", ")", "&&", "||", "AND", "OR"}) upper.Replace(allowed, " ");
  for (int i = 0; i < GetItemCount(); ++i) upper.Remove(static_cast<char>('A' + i));
  upper.Remove(' ');
  if (!upper.IsEmpty()) return refuse();
  CStringParser parser;
  if (parser.Parse(typed, typed.GetLength()) == -1) return refuse();
  return TRUE;
}
