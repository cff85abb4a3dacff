#pragma once
// The signal merge windows, one per order action (long entry "B_", long exit "EL_", short
// entry "S_", short exit "ES_"): each holds up to 26 condition items, known by the letters A
// to Z, and a combination expression over the letters in its editor. From them the wizard
// writes the signal formula's text (every name an item brings made unique per window and
// item) and checks each expression before saving (CStringParser parses it as a Boolean
// expression of single-letter operands).
#include <vector>

#include "conditionbuilder/coloredit.h"
#include "conditionbuilder/conditionfiles.h"

class CConditionCtrlView;

class CONDITIONBUILDER_API CSignalMergeWnd : public CWnd {
 public:
  enum { kMaxItems = 26, IDC_EXPRESSION_EDITOR = 11302 };

  CSignalMergeWnd();
  ~CSignalMergeWnd() override;

  // Stores the prefix with its action ("{\n\tBuy();\n}" and its kin; none for another
  // prefix) and makes the window with its expression editor.
  BOOL Create(LPCSTR lpszPrefix, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // Appends an item (owned from now on) and its letter to the expression; a 27th is refused
  // with a message and freed.
  void AddItem(CONDITION_ITEM* pItem);
  // Adds the letter of an entry to the expression.
  void AppendLetter(int nIndex);
  void SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CONDITION_ITEM* GetItem(int nIndex) const { return m_items[size_t(nIndex)]; }
  CColorEditWnd* GetEditor() const { return m_pEditor; }
  const CString& GetPrefix() const { return m_strPrefix; }
  const CString& GetAction() const { return m_strAction; }

  // ---- The formula text (lines ended by "\n") ----
  // prefix, the entry's letter, "_" and the name.
  CString MakeVarName(int nEntry, LPCSTR lpszName) const;
  // Replaces every whole-word occurrence of the name (case counts; letters and "_" are
  // word characters) and never looks into what it inserted.
  static void ReplaceWord(CString& text, LPCSTR lpszName, LPCSTR lpszReplacement);
  // The entry's input, variable and condition names made unique.
  CString RenameInText(int nEntry, const CString& text) const;
  // The entry's expression with "##k##" replaced by the value of its control k; an index
  // outside the controls throws the framework's invalid-argument exception.
  CString ExpandTemplate(const CONDITION_ENTRY& entry) const;
  CString ExpandVarExpression(int nEntry, const CONDITION_VARIABLE& variable) const;
  CString BuildConditionText(int nEntry, const CONDITION_ENTRY& entry) const;
  CString BuildInputText() const;
  CString BuildVarText() const;
  CString BuildAssignText() const;
  CString BuildSignalText() const;
  static std::vector<CString> SplitTokens(const CString& expression);

  // Nonzero when the expression may be used; otherwise the user is told why.
  BOOL CheckExpression();

 protected:
  CString ExpressionText() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  CString m_strPrefix;
  CString m_strAction;
  std::vector<CONDITION_ITEM*> m_items;
  CColorEditWnd* m_pEditor = nullptr;
  CSampleColorizer m_colorizer;
};

// The parser of combination expressions: NOT, AND, OR (in words or as "!", "&", "&&",
// "|", "||") over single-letter operands, with brackets.
class CONDITIONBUILDER_API CStringParser {
 public:
  CStringParser();
  virtual ~CStringParser();
  // 0 when the text is a valid expression, -1 otherwise.
  int Parse(LPCSTR lpszText, int nLength);

 private:
  enum TokenKind { kNone = 0, kOperand = 2, kNot = 11, kAnd = 12, kOr = 13 };
  bool Flush(std::string& word, std::string& output);
  bool HandleOperator(char code, std::string& output);
  bool SecondPass(const std::string& postfix);
  static int Precedence(char code);

  std::vector<char> m_stack;  // operator stack, top last
  int m_nLastKind = kNone;
  unsigned char m_nNextTemporary = 128;
};
