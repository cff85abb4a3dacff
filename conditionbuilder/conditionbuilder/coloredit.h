#pragma once
// The syntax-colouring editor of combination expressions: CColorEditWnd keeps its text as
// lines (CLineStore), colours every byte through a colorizer (CColorizer, or the wizard's
// CSampleColorizer with the operators as keywords), draws on a fixed character grid and
// offers caret, selection, scrolling, clipboard, a context menu and multi-level undo in
// steps of one user action (CUndoFrame). A double click on an operator swaps it for its
// opposite. A multibyte character of the code page is drawn, stepped over and deleted as
// one; digits are never typed.
#include <cstdint>
#include <deque>
#include <vector>

#include "conditionbuilder/conditionbuilder.h"

class CONDITIONBUILDER_API CColorizer {
 public:
  CColorizer();
  virtual ~CColorizer();
  // One colour (COLORREF) per byte of the line.
  virtual void Colorize(const CString& line, std::vector<int32_t>& colours);
  // "AND", "OR", "NOT", "(", ")", "&", "&&", "|", "||", "!".
  virtual void AddDefaultKeywords();
  // Equal to a keyword, ignoring case.
  virtual BOOL IsKeyword(const CString& word);

  CStringArray m_arKeywords;
};

// Adds whole-line rules: comment lines ('#') and the "@-", "@+" and "@:" marker lines.
class CONDITIONBUILDER_API CSampleColorizer : public CColorizer {
 public:
  void Colorize(const CString& line, std::vector<int32_t>& colours) override;
};

enum { UNDO_INSERT_LINE = 0, UNDO_REMOVE_LINE = 1, UNDO_SET_LINE = 2 };

// One line change with the caret and anchor as they were when it was made.
struct UndoRecord {
  CString text;  // the old text (kinds 1 and 2)
  int32_t kind = UNDO_INSERT_LINE;
  int32_t line = 0;
  int32_t caretColumn = 0, caretLine = 0, anchorColumn = 0, anchorLine = 0;
};

class CONDITIONBUILDER_API CUndoFrame {
 public:
  virtual ~CUndoFrame();
  void AddRecord(const UndoRecord& record) { m_records.push_back(record); }
  bool PopRecord(UndoRecord& record);
  void Clear() { m_records.clear(); }
  bool IsEmpty() const { return m_records.empty(); }

  std::deque<UndoRecord> m_records;
};

// The lines, each with its colours; never empty once cleared.
class CONDITIONBUILDER_API CLineStore {
 public:
  CLineStore();
  int GetCount() const { return static_cast<int>(m_lines.GetSize()); }
  // Throws the framework's invalid-argument exception outside 0 to count - 1.
  CString GetLine(int index) const;
  const std::vector<int32_t>& GetColours(int index) const;
  void UpdateMaxLength();
  void SetLine(const CString& text, int index);
  void RecolorLines();
  void RemoveLine(int index);
  void InsertLine(const CString& text, int index, bool colour);
  void Clear();
  void SetColorizer(CColorizer* colorizer) { m_pColorizer = colorizer ? colorizer : &m_defaultColorizer; }
  int GetMaxLength() const { return m_nMaxLength; }

 private:
  void Check(int index) const;
  void ColourLine(int index);

  int m_nMaxLength = 0;
  CStringArray m_lines;
  CColorizer m_defaultColorizer;
  CColorizer* m_pColorizer;
  std::vector<std::vector<int32_t>> m_colours;
};

class CONDITIONBUILDER_API CColorEditWnd : public CWnd {
  DECLARE_DYNAMIC(CColorEditWnd)
 public:
  // Creates the window in pParent at pRect; none when the font cannot be made.
  CColorEditWnd(CWnd* pParent, const RECT* pRect, int nID, int nTabSize, bool bHorzBar);
  ~CColorEditWnd() override;

  void SetText(LPCSTR lpszText);
  // All lines joined with no separator.
  void GetText(CString& strText) const;
  void Reset();
  void InsertText(LPCSTR lpszText);
  void SetColorizer(CColorizer* pColorizer);
  void RecolorAll();
  void SetSelectionColor(COLORREF clr);
  void AddCharSpacing(int n);
  void ClearUndoHistory();
  void WrapSelectionInParens();
  void UnwrapSelectionParens();
  // The selected text, lines joined by CR LF.
  void GetSelectedText(CString& strText) const;
  void SetSel(int nAnchorColumn, int nAnchorLine, int nCaretColumn, int nCaretLine);

  // What the editor shows, for its hosts.
  CPoint GetCaretPosition() const { return CPoint(m_nCaretColumn, m_nCaretLine); }
  CPoint GetAnchorPosition() const { return CPoint(m_nAnchorColumn, m_nAnchorLine); }
  int GetLineCount() const { return m_text.GetCount(); }
  CString GetLine(int nLine) const { return m_text.GetLine(nLine); }
  int GetTopLine() const { return m_nTopLine; }
  int GetLeftColumn() const { return m_nLeftColumn; }
  CSize GetCellSize() const { return CSize(m_nCharWidth, m_nLineHeight); }
  size_t GetUndoDepth() const { return m_undo.size(); }
  size_t GetRedoDepth() const { return m_redo.size(); }
  HCURSOR GetAndCursor() const { return m_hAndCursor; }
  HCURSOR GetOrCursor() const { return m_hOrCursor; }
  HACCEL GetAccelerators() const { return m_hAccel; }
  BOOL HasSelection();

  BOOL PreTranslateMessage(MSG* pMsg) override;

  bool m_bUseAccel = true;
  bool m_bAutoIndent = false;
  bool m_bReadOnly = false;
  int m_nHScrollMode = 0;

 protected:
  // Editing primitives; each records into the current frame unless told not to.
  void SetLineText(const CString& text, int line, bool noRecord, bool updateBars);
  void RemoveLineAt(int line, bool noRecord, bool updateBars);
  void InsertLineAt(const CString& text, int line, bool colour, bool noRecord);
  void Record(int kind, int line, const CString& text);
  void BeginEdit();
  void CommitEdit();
  void ApplyUndoFrame(std::deque<CUndoFrame>& from, std::deque<CUndoFrame>& to);
  void InsertAtCaret(const CString& s);
  void SplitLine();
  void DeleteBack();
  void DeleteForward();
  void DeleteSelection();
  void CopySelection();
  void Cut();
  void Paste();
  void SelectAll();
  void SwapOperatorAt(int column, int line);
  CString TabSpaces(int column) const;
  // A tab as TabSpaces or a printable byte appended to the line being built, column advanced;
  // other bytes are dropped.
  void AppendLineByte(CString& line, int& column, unsigned char c) const;
  bool IsParenBalanced() const;
  void WrapSelection(bool wrap);
  void OrderedSelection(CPoint& start, CPoint& end) const;

  // Caret, geometry and scrolling.
  int VisibleLines() const;
  int VisibleColumns() const;
  void UpdateCaret(bool show);
  void EnsureCaretVisible();
  void UpdateScrollBars();
  void ScrollClient(int dx, int dy);
  void SetTop(int top);
  void InvalidateRows(int first, int last);
  void InvalidateCaretRow();
  void CollapseSelection();
  void MoveWordLeft();
  void MoveWordRight();
  CPoint PointToPosition(CPoint point) const;
  bool WordAt(int column, int line, int& start, int& end) const;
  void SetOperatorCursor(const CString& word);
  void Notify(UINT code);
  void SetLocaleOnce();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnImeSetContext(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEditCopy();
  afx_msg void OnEditCut();
  afx_msg void OnEditPaste();
  afx_msg void OnEditSelectAll();
  afx_msg void OnEditUndo();
  afx_msg void OnEditRedo();
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  bool m_bOverOperator = false;
  int m_nCharWidth = 15;
  int m_nLineHeight = 15;
  int m_nTabSize;
  HCURSOR m_hIBeam = nullptr;
  HCURSOR m_hOrCursor = nullptr;
  HCURSOR m_hAndCursor = nullptr;
  CFont m_font;
  int m_nLeftColumn = 0;
  int m_nTopLine = 0;
  int m_nAnchorColumn = 0, m_nAnchorLine = 0;
  int m_nCaretColumn = 0, m_nCaretLine = 0;
  COLORREF m_clrBack = RGB(255, 255, 255);
  COLORREF m_clrSelBack = RGB(0, 0, 0);
  COLORREF m_clrSelText = RGB(255, 255, 255);
  CLineStore m_text;
  bool m_bSelectionShown = false;
  bool m_bSelecting = false;
  bool m_bCaretCreated = false;
  int m_nPressX = 0;
  CUndoFrame m_current;
  std::deque<CUndoFrame> m_undo;
  std::deque<CUndoFrame> m_redo;
  int m_nID;
  HACCEL m_hAccel = nullptr;
  CString m_strPendingChar;  // the first bytes of a multibyte character being typed
};
