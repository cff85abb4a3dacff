#pragma once
// The signal merge windows, one per order action (long entry "B_", long exit "EL_", short
// entry "S_", short exit "ES_"): each holds up to 26 condition items, known by the letters A
// to Z, and a combination expression over the letters in its editor. From them the wizard
// writes the signal formula's text (every name an item brings made unique per window and
// item) and checks each expression before saving (CStringParser parses it as a Boolean
// expression of single-letter operands).
#include <memory>
#include <vector>

#include "conditionbuilder/coloredit.h"
#include "conditionbuilder/conditionfiles.h"
#include "platform/afxcmn.h"
#include "platform/msxml.h"
#include "toolkitex/xtlists.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/colors.h"

class CConditionCtrlView;

class CONDITIONBUILDER_API CSignalMergeWnd : public CWnd {
 public:
  enum {
    kMaxItems = 26,
    IDC_ITEM_TREE = 10000,
    IDC_EXPRESSION_CAPTION = 10001,
    IDC_EXPAND = 10003,
    IDC_CLEAR = 10004,
    IDC_BRACKET = 10005,
    IDC_UNBRACKET = 10006,
    IDC_EXPRESSION_EDITOR = 11302,
  };
  // One item of the window: its tree node, the item and the nodes of its condition lines.
  struct Entry {
    HTREEITEM node = nullptr;
    CONDITION_ITEM* item = nullptr;
    std::vector<HTREEITEM> lines;
  };

  CSignalMergeWnd();
  ~CSignalMergeWnd() override;

  // Stores the prefix with its action ("{\n\tBuy();\n}" and its kin; none for another
  // prefix) and makes the window with its tree, caption, buttons and expression editor.
  BOOL Create(LPCSTR lpszPrefix, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // Appends an item (owned from now on), its letter to the expression, and hands it to the
  // control view; a 27th is refused with a message and freed.
  void AddItem(CONDITION_ITEM* pItem);
  // The item of that node replaced (the old one freed); the expression is not touched.
  void ReplaceItem(CONDITION_ITEM* pItem, HTREEITEM hNode);
  void DeleteSelectedItem();
  // The selected condition line unchecked and removed; the item goes with its last one.
  void RemoveSelectedCondition();
  // Adds the letter of an entry to the expression.
  void AppendLetter(int nIndex);
  void ClearAll();
  // The window as a "Signal" element of the compound document, and back.
  void SaveSignal(IXMLDOMDocument* pDocument, IXMLDOMElement* pParent);
  void LoadSignal(IXMLDOMElement* pElement);
  void ApplyColors();
  void SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

  int GetItemCount() const { return static_cast<int>(m_entries.size()); }
  CONDITION_ITEM* GetItem(int nIndex) const { return m_entries[size_t(nIndex)]->item; }
  const Entry& GetEntry(int nIndex) const { return *m_entries[size_t(nIndex)]; }
  CColorEditWnd* GetEditor() const { return m_pEditor; }
  CXTTreeCtrl& GetTree() { return m_wndTree; }
  BOOL IsExpanded() const { return m_bExpanded; }
  const CString& GetPrefix() const { return m_strPrefix; }
  const CString& GetAction() const { return m_strAction; }
  // What the item's node shows: its name, its named inputs' values, the bar it looks at.
  static CString ItemTitle(const CONDITION_ITEM& item);

  // The expression after the item of letter X is removed: X and one connective next to it
  // go, later letters move down by one.
  static CString RemoveLetter(const CString& expression, char chLetter);
  static CString NormalizeExpression(const CString& expression);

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
  void InsertEntryNode(Entry& entry, int nIndex);
  void InsertItemChildren(Entry& entry);
  Entry* EntryOfNode(HTREEITEM hNode) const;
  int IndexOfEntry(const Entry* pEntry) const;
  void MarkChanged();
  void ToggleExpanded();
  void LayOut(int cx, int cy);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnTreeClicked(WPARAM wParam, LPARAM lParam);
  afx_msg void OnExpand();
  afx_msg void OnClear();
  afx_msg void OnBracket();
  afx_msg void OnUnbracket();
  DECLARE_MESSAGE_MAP()

  CXTTreeCtrl m_wndTree;
  widgetlegacy::CColorStatic m_wndCaption;
  widgetlegacy::CXTRollOverButton m_btnExpand;
  widgetlegacy::CXTRollOverButton m_btnClear;
  widgetlegacy::CXTRollOverButton m_btnBracket;
  widgetlegacy::CXTRollOverButton m_btnUnbracket;
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  CString m_strPrefix;
  CString m_strAction;
  BOOL m_bExpanded = FALSE;
  std::vector<std::unique_ptr<Entry>> m_entries;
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
