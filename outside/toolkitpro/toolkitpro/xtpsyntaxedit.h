#pragma once
// The syntax editor: a code editor of its own, drawn with GDI. The text is a buffer of lines
// in the system code page; positions are a line and a column (0-based), the column counted
// with tabs expanded to the schema's tab size and a double-byte character two columns wide.
// The schema (an ini file: colours, keywords, tab size, the characters around member
// completion) colours the text: keywords, identifiers, numbers, strings, comments and
// operators, line by line from the state a line starts in (inside a block comment or not),
// computed again only from an edited line on. Edits are undo steps, each with a name, and a
// step can be chained to the previous one so that one undo takes back both. A change of
// the text is told to the parent as WM_NOTIFY with the code XTP_EDIT_NM_EDITCHANGED.
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "toolkitpro/xtpglobals.h"

// WM_NOTIFY code of a change of the text.
constexpr int XTP_EDIT_NM_EDITCHANGED = -950;

enum XTPSyntaxEditToken {
  xtpEditTokenText = 0,
  xtpEditTokenKeyword,
  xtpEditTokenIdentifier,
  xtpEditTokenNumber,
  xtpEditTokenString,
  xtpEditTokenComment,
  xtpEditTokenOperator,
  xtpEditTokenCount
};

struct XTP_EDIT_TOKEN {
  int nStart;   // byte offset in the line
  int nLength;  // bytes
  XTPSyntaxEditToken kind;
};

class TOOLKITPRO_API CXTPSyntaxEditSchema {
 public:
  CXTPSyntaxEditSchema();
  // The schema file: [Schema] TabSize, [Colors] Name=r,g,b for Text, Keyword, Identifier,
  // Number, String, Comment, Operator, Background, LineNumbers, Selection; [Keywords] List
  // (blank-separated); [Completion] Open and Close (the characters). FALSE when the file is
  // missing; what it lacks keeps the built-in value.
  BOOL LoadFromFile(LPCSTR lpszPath);
  COLORREF GetColor(XTPSyntaxEditToken kind) const { return m_colors[kind]; }
  COLORREF GetBackColor() const { return m_clrBack; }
  COLORREF GetLineNumberColor() const { return m_clrLineNumbers; }
  COLORREF GetSelectionColor() const { return m_clrSelection; }
  int GetTabSize() const { return m_nTabSize; }
  CString GetCompletionOpen() const { return m_strOpen; }
  CString GetCompletionClose() const { return m_strClose; }
  BOOL IsKeyword(const char* p, int nLength) const;
  // The tokens of a line; bInComment says whether it starts inside a block comment and is
  // set to whether the next line does.
  void Lex(const std::string& line, bool& bInComment, std::vector<XTP_EDIT_TOKEN>& tokens) const;

 private:
  COLORREF m_colors[xtpEditTokenCount];
  COLORREF m_clrBack, m_clrLineNumbers, m_clrSelection;
  int m_nTabSize;
  CString m_strOpen, m_strClose;
  std::vector<std::string> m_keywords;  // sorted
};

class TOOLKITPRO_API CXTPSyntaxEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTPSyntaxEditCtrl)
 public:
  CXTPSyntaxEditCtrl();
  ~CXTPSyntaxEditCtrl() override;
  BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);

  CXTPSyntaxEditSchema& GetSchema() { return m_schema; }

  // The text: lines joined with CR LF; setting it empties the undo history.
  void SetText(LPCSTR lpszText);
  CString GetText() const;
  int GetLineCount() const { return static_cast<int>(m_lines.size()); }
  CString GetLineText(int nLine) const;
  // The lines as the buffer holds them, valid until the next edit.
  const std::vector<std::string>& GetLines() const { return m_lines; }
  // The font the text is drawn with (the platform substitutes a face it lacks).
  BOOL SetEditFont(const LOGFONT& font);
  BOOL GetEditFont(LOGFONT& font) const;
  // The byte offset of a column of a line, and the column of a byte offset.
  int ColumnToOffset(int nLine, int nCol) const;
  int OffsetToColumn(int nLine, int nOffset) const;
  int GetLineLength(int nLine) const;  // in columns

  // Caret and selection (the anchor is the other end).
  CPoint GetCaret() const { return CPoint(m_caret.nCol, m_caret.nLine); }
  void SetCaret(int nLine, int nCol, BOOL bSelect = FALSE);
  void SetSelection(int nLine1, int nCol1, int nLine2, int nCol2);
  BOOL HasSelection() const;
  // The selection's ends in text order, as (column, line).
  void GetSelection(CPoint& ptStart, CPoint& ptEnd) const;
  CString GetSelectedText() const;
  void SelectAll();

  // Edits at the caret (replacing the selection), as one undo step of the name; chained to
  // the previous step when bChain. FALSE when read-only.
  BOOL InsertText(LPCSTR lpszText, LPCSTR lpszStepName = nullptr, BOOL bChain = FALSE);
  BOOL DeleteSelection(LPCSTR lpszStepName = nullptr, BOOL bChain = FALSE);
  BOOL Undo();
  BOOL Redo();
  BOOL CanUndo() const { return !m_undo.empty(); }
  BOOL CanRedo() const { return !m_redo.empty(); }
  CString GetUndoName() const { return m_undo.empty() ? CString() : m_undo.back().strName; }
  CString GetRedoName() const { return m_redo.empty() ? CString() : m_redo.back().strName; }
  void EmptyUndoBuffer();
  BOOL IsModified() const { return m_bModified; }
  void SetModified(BOOL bModified) { m_bModified = bModified; }

  // Find from the selection onward (or backward); wraps around the text when asked. Selects
  // what it found.
  BOOL Find(LPCSTR lpszText, BOOL bMatchCase, BOOL bWholeWord, BOOL bForward = TRUE, BOOL bWrap = TRUE);
  // The caret to a line (1-based, clamped); a line off the page becomes the top row.
  void GoToLine(int nLine);
  int GetTopRow() const { return m_nTopRow; }
  void SetTopRow(int nRow);
  int GetRowsPerPage() const;

  void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
  BOOL IsReadOnly() const { return m_bReadOnly; }
  void SetLineNumbers(BOOL bShow);
  BOOL GetLineNumbers() const { return m_bLineNumbers; }
  void SetVirtualSpace(BOOL bVirtual) { m_bVirtualSpace = bVirtual; }
  BOOL GetVirtualSpace() const { return m_bVirtualSpace; }

  void Copy();
  void Cut();
  void Paste();
  // The selection dragged to a position: moved (one undo step) or copied; the dropped text
  // is selected. FALSE when dropped inside itself.
  BOOL DropSelection(int nLine, int nCol, BOOL bCopy);

  // The colour a line's column is drawn with (its token's), for checks of the colouring.
  XTPSyntaxEditToken GetTokenAt(int nLine, int nCol);
  // Row height and the width of a column in pixels; the left edge of the text.
  int GetRowHeight() const { return m_nRowHeight; }
  int GetCharWidth() const { return m_nCharWidth; }
  int GetTextLeft() const;
  // The line and column under a point of the client area.
  CPoint PositionFromPoint(CPoint point) const;
  // How many lines were lexed since the last call (the colouring's work).
  int TakeLexedLines();

 protected:
  struct Position {
    int nLine = 0;
    int nCol = 0;
  };
  struct Edit {
    BOOL bInsert;
    int nLine, nOffset;  // where, in bytes
    std::string text;    // inserted or deleted, lines joined with '\n'
  };
  struct Step {
    std::vector<Edit> edits;
    CString strName;
    Position caretBefore, anchorBefore, caretAfter;
    BOOL bTyping = FALSE;
  };

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  // Buffer edits, recorded into the step being built.
  void RawInsert(int nLine, int nOffset, const std::string& text, Position* pEnd);
  void RawDelete(int nLine1, int nOffset1, int nLine2, int nOffset2, std::string* pDeleted);
  void ApplyEdit(const Edit& edit, BOOL bForward, Position* pEnd);
  BOOL DoInsert(const std::string& text, LPCSTR lpszName, BOOL bChain, BOOL bTyping);
  void DeleteSelectionInto(Step& step);
  void PushStep(Step&& step, BOOL bChain);
  void Changed(int nFromLine);
  void TypeChar(const std::string& ch);
  void MoveCaret(Position to, BOOL bSelect);
  void InvalidateRows(int nFirst, int nLast);  // nLast -1: to the bottom
  Position Clamp(Position p) const;
  void EnsureVisible();
  void UpdateCaret();
  void Measure();
  void ComputeStatesTo(int nLine);
  void DrawLine(CDC* pDC, int nLine, int y, const CRect& client);

  CXTPSyntaxEditSchema m_schema;
  std::vector<std::string> m_lines;
  std::vector<unsigned char> m_startsInComment;  // per line, valid below m_nStatesValid
  int m_nStatesValid = 0;
  size_t m_nLinesBefore = 1;
  std::vector<XTP_EDIT_TOKEN> m_scratch;
  int m_nLexed = 0;
  Position m_caret, m_anchor;
  int m_nTopRow = 0;
  BOOL m_bReadOnly = FALSE;
  BOOL m_bLineNumbers = FALSE;
  BOOL m_bVirtualSpace = TRUE;
  BOOL m_bModified = FALSE;
  BOOL m_bSelecting = FALSE;
  BOOL m_bDragging = FALSE;
  std::vector<Step> m_undo, m_redo;
  std::string m_pendingLead;  // a lead byte waiting for its trail
  CFont m_font;
  int m_nRowHeight = 16;
  int m_nCharWidth = 8;
};

class TOOLKITPRO_API CXTPSyntaxEditDoc : public CDocument {
  DECLARE_DYNCREATE(CXTPSyntaxEditDoc)
 public:
  BOOL OnNewDocument() override;
};

// A view that holds the editor over its whole client area.
class TOOLKITPRO_API CXTPSyntaxEditView : public CView {
  DECLARE_DYNCREATE(CXTPSyntaxEditView)
 public:
  CXTPSyntaxEditCtrl& GetEditCtrl() { return m_wndEdit; }
  void OnDraw(CDC* pDC) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  // The editor's change: the document is modified.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  CXTPSyntaxEditCtrl m_wndEdit;
};
