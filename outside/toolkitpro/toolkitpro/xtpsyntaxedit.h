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
//
// Member completion: typing one of the schema's opening characters after a word (outside
// comments and strings) hands the word to the control's completion hook; when the hook gives entries, the completion window
// opens under the caret. Typing goes on in the editor and selects the first entry that
// starts with what was typed after the operator; Up, Down, Page Up and Page Down move the
// selection; Return, Tab or a double click put the selected entry in place of what was
// typed; Escape, a closing character of the schema or the caret leaving the word close the
// list without a change.
#include <memory>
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
  // What the properties sheet changes; an edit control showing the schema takes it with
  // RefreshSchema.
  void SetColor(XTPSyntaxEditToken kind, COLORREF clr) { m_colors[kind] = clr; }
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  void SetLineNumberColor(COLORREF clr) { m_clrLineNumbers = clr; }
  void SetSelectionColor(COLORREF clr) { m_clrSelection = clr; }
  // Clamped to 1 .. 16 columns.
  void SetTabSize(int nTabSize) { m_nTabSize = nTabSize < 1 ? 1 : nTabSize > 16 ? 16 : nTabSize; }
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

// One entry of the completion list: its glyph (an index into the window's glyphs) and text.
struct XTP_EDIT_ACDATA {
  int m_nIcon = 0;
  CString m_strText;
};

class CXTPSyntaxEditCtrl;

// The completion window: a list of entries with glyphs, a child of its edit control that
// the control opens, moves through and closes. It never takes the focus.
class TOOLKITPRO_API CXTPSyntaxEditAutoCompleteWnd : public CWnd {
  DECLARE_DYNAMIC(CXTPSyntaxEditAutoCompleteWnd)
 public:
  // Glyphs of the window's own image list.
  enum { kGlyphKeyword = 0, kGlyphFunction, kGlyphVariable, kGlyphConstant, kGlyphProperty, kGlyphMethod, kGlyphCount };
  static constexpr int kDefaultSize = 160;
  static constexpr int kMaxVisibleRows = 10;

  CXTPSyntaxEditAutoCompleteWnd();
  ~CXTPSyntaxEditAutoCompleteWnd() override;
  // A hidden window of class "CodejockSEAutoCompleteWnd" over the edit control.
  virtual BOOL Create(CXTPSyntaxEditCtrl* pParentWnd);

  // The entries shown (the selection and the first visible row start at the top).
  void SetList(const std::vector<XTP_EDIT_ACDATA>& entries);
  const std::vector<XTP_EDIT_ACDATA>& GetList() const { return m_entries; }
  // The window's width in pixels, borders included.
  void SetWndWidth(int nWidth) { m_nWidth = nWidth; }
  int GetWndWidth() const { return m_nWidth; }
  // Opens with its top-left corner at a point of the edit control's client area; FALSE for
  // an empty list.
  virtual BOOL Open(CPoint ptTopLeft);
  virtual void Close();
  BOOL IsActive() const { return m_bActive; }
  // The selected entry (-1 none) and moves of it; the selection is kept in view.
  int GetSelected() const { return m_nSelected; }
  void SetSelected(int nEntry);
  void MoveSelection(int nDelta);
  // The first entry that starts with the text (case ignored) selected; none when no entry does.
  void SelectPrefix(const CString& strPrefix);
  int GetFirstVisible() const { return m_nFirstVisible; }
  void SetFirstVisible(int nEntry);
  // One rectangle per visible row (client coordinates).
  const std::vector<CRect>& GetRowRects() const { return m_rows; }
  int GetRowHeight() const { return m_nRowHeight; }
  int GetVisibleRowCount() const { return static_cast<int>(m_rows.size()); }
  // The entry of the visible row under a client point, or -1.
  int EntryFromPoint(CPoint point) const;
  CImageList& GetGlyphs() { return m_glyphs; }
  CXTPSyntaxEditCtrl* GetEditCtrl() const { return m_pParentWnd; }
  int GetBorderWidth() const { return m_nBorderWidth; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  // The rows of the client area and the scroll bar, after a change of size or list.
  void Layout();
  void MakeGlyphs();

  CXTPSyntaxEditCtrl* m_pParentWnd = nullptr;
  std::vector<XTP_EDIT_ACDATA> m_entries;
  std::vector<CRect> m_rows;
  CImageList m_glyphs;
  int m_nFirstVisible = 0;
  int m_nSelected = -1;
  int m_nRowHeight = 18;
  int m_nWidth = kDefaultSize;
  int m_nBorderWidth = 0;
  BOOL m_bActive = FALSE;
};

class TOOLKITPRO_API CXTPSyntaxEditCtrl : public CWnd {
  DECLARE_DYNCREATE(CXTPSyntaxEditCtrl)
 public:
  CXTPSyntaxEditCtrl();
  ~CXTPSyntaxEditCtrl() override;
  BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);

  CXTPSyntaxEditSchema& GetSchema() { return m_schema; }
  // The window drawn again after a change of the schema's colours.
  void RefreshSchema();
  // The schema's tab size changed; the caret and the selection stay at their characters.
  void SetTabSize(int nTabSize);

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
  CFont* GetTextFont() { return &m_font; }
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
  // The tokens of a line, from the state it starts in.
  void GetLineTokens(int nLine, std::vector<XTP_EDIT_TOKEN>& tokens);
  // Row height and the width of a column in pixels; the left edge of the text.
  int GetRowHeight() const { return m_nRowHeight; }
  int GetCharWidth() const { return m_nCharWidth; }
  int GetTextLeft() const;
  // The line and column under a point of the client area.
  CPoint PositionFromPoint(CPoint point) const;
  // How many lines were lexed since the last call (the colouring's work).
  int TakeLexedLines();

  // The completion window (owned; a window given replaces the one before, and is created
  // when the control has been).
  CXTPSyntaxEditAutoCompleteWnd* GetAutoCompleteWnd() const { return m_pAutoComplete.get(); }
  void SetAutoCompleteWnd(CXTPSyntaxEditAutoCompleteWnd* pWnd);
  BOOL IsCompletionOpen() const { return m_pAutoComplete != nullptr && m_pAutoComplete->IsActive(); }
  // The selected entry in place of the text typed after the operator (one undo step), and
  // the list closed; FALSE when nothing is selected.
  BOOL AcceptCompletion();
  void CancelCompletion();
  // The word before the operator at the caret's column of its line ("" when none).
  CString GetWordBefore(int nLine, int nCol) const;

 protected:
  // The member-completion hook: the word typed before the operator. TRUE when it gave the
  // completion window entries to show; the base offers none.
  virtual BOOL OnMemberCompletion(const CString& strWord);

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
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Completion after a typed character, and the list's position.
  void CompletionAfterTyping(char ch);
  BOOL OpenCompletion(const CString& strWord);
  // The keys of an open list; TRUE when taken.
  BOOL CompletionKey(UINT nChar);
  // The editing and moving keys.
  void EditKey(UINT nChar);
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
  std::unique_ptr<CXTPSyntaxEditAutoCompleteWnd> m_pAutoComplete;
  Position m_completionStart;  // just after the operator
  BOOL m_bEatChar = FALSE;     // the character of a key the list took
};

class TOOLKITPRO_API CXTPSyntaxEditDoc : public CDocument {
  DECLARE_DYNCREATE(CXTPSyntaxEditDoc)
 public:
  BOOL OnNewDocument() override;
};

// The pages of the editor's text on paper: the lines in the editor's font at the page's
// resolution and in the schema's colours, inside margins of 15 mm (20 mm at the top), long
// lines carried on below, the document's name and the page number in the foot.
class TOOLKITPRO_API CXTPSyntaxEditPrinter {
 public:
  // The layout for a page of nWidth by nHeight pixels at nDpi pixels per inch.
  CXTPSyntaxEditPrinter(CXTPSyntaxEditCtrl& edit, CDC* pDC, int nWidth, int nHeight, int nDpi);
  ~CXTPSyntaxEditPrinter();
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  // Page nPage (1-based) onto the DC, with the name in its foot, the page's pixels scaled
  // onto the target rectangle (the page itself when printing, smaller in the preview).
  void DrawPage(CDC* pDC, int nPage, LPCSTR lpszName, const CRect& target);
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

 private:
  struct Row {
    int nLine;           // the editor's line
    int nFrom, nTo;      // its bytes on this row
    int nStartColumn;    // the column the row begins at
  };
  CXTPSyntaxEditCtrl& m_edit;
  CFont m_font;
  int m_nWidth, m_nHeight, m_nDpi;
  int m_nRowHeight = 1, m_nCharWidth = 1, m_nColumns = 1;
  CRect m_text;
  std::vector<std::vector<Row>> m_pages;
};

// A view that holds the editor over its whole client area. It prints the editor's text
// (ID_FILE_PRINT through the print dialog, ID_FILE_PRINT_DIRECT on the application's
// printer) and previews it (ID_FILE_PRINT_PREVIEW: the pages in a modal window with
// 打印, 上一页, 下一页 and 关闭).
class TOOLKITPRO_API CXTPSyntaxEditView : public CView {
  DECLARE_DYNCREATE(CXTPSyntaxEditView)
 public:
  CXTPSyntaxEditView();
  // A view whose editor is made from a class derived from the editor's.
  explicit CXTPSyntaxEditView(CRuntimeClass* pEditClass);
  ~CXTPSyntaxEditView() override;
  CXTPSyntaxEditCtrl& GetEditCtrl() { return *m_pEdit; }
  void OnDraw(CDC* pDC) override;

  // The name printed in the pages' foot: the document's title.
  virtual CString GetPrintName();
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  afx_msg void OnFilePrintPreview();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  // The editor's change: the document is modified.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CXTPSyntaxEditCtrl> m_pEdit;
  std::unique_ptr<CXTPSyntaxEditPrinter> m_pPrinter;  // while a job runs
};
