#pragma once
// The framework's wrapper of the rich edit control.
#include "platform/afxwin.h"
#include "platform/richedit.h"

// The rich edit classes are registered when the controls library loads; these remain
// for programs that call them.
PLATFORM_AFX_API BOOL AFXAPI AfxInitRichEdit();
PLATFORM_AFX_API BOOL AFXAPI AfxInitRichEdit2();

class PLATFORM_AFX_API CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  CRichEditCtrl() = default;
  ~CRichEditCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Text and lines.
  int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
  int GetLine(int nIndex, LPSTR lpszBuffer) const;
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  long LineFromChar(long nIndex) const { return static_cast<long>(Send(EM_EXLINEFROMCHAR, 0, nIndex)); }
  int LineIndex(int nLine = -1) const { return static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
  int LineLength(int nLine = -1) const { return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
  void LineScroll(int nLines, int nChars = 0) { Send(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
  int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
  long GetTextLength() const { return static_cast<long>(::GetWindowTextLength(m_hWnd)); }
  long GetTextLengthEx(DWORD dwFlags, UINT uCodePage = static_cast<UINT>(-1)) const;
  long GetTextRange(int nFirst, int nLast, CString& refString) const;
  long GetSelText(LPSTR lpBuf) const { return static_cast<long>(Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(lpBuf))); }
  CString GetSelText() const;
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    Send(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
  }
  BOOL GetModify() const { return static_cast<BOOL>(Send(EM_GETMODIFY)); }
  void SetModify(BOOL bModified = TRUE) { Send(EM_SETMODIFY, bModified); }
  void LimitText(long nChars = 0) { Send(EM_EXLIMITTEXT, 0, nChars); }
  long GetLimitText() const { return static_cast<long>(Send(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(Send(EM_SETREADONLY, bReadOnly)); }
  UINT GetTextMode() const { return static_cast<UINT>(Send(EM_GETTEXTMODE)); }
  BOOL SetTextMode(UINT fMode) { return !Send(EM_SETTEXTMODE, fMode); }

  // Selection.
  void GetSel(long& nStartChar, long& nEndChar) const;
  void GetSel(CHARRANGE& cr) const { Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  void SetSel(long nStartChar, long nEndChar);
  void SetSel(CHARRANGE& cr) { Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  WORD GetSelectionType() const { return static_cast<WORD>(Send(EM_SELECTIONTYPE)); }
  void HideSelection(BOOL bHide, BOOL bPerm);

  // Formats.
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  BOOL SetDefaultCharFormat(CHARFORMAT2& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT2& cf);
  BOOL SetWordCharFormat(CHARFORMAT& cf);
  BOOL SetWordCharFormat(CHARFORMAT2& cf);
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  DWORD GetParaFormat(PARAFORMAT2& pf) const;
  BOOL SetParaFormat(PARAFORMAT& pf);
  BOOL SetParaFormat(PARAFORMAT2& pf);
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return static_cast<COLORREF>(Send(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr)));
  }

  // Behaviour.
  long GetEventMask() const { return static_cast<long>(Send(EM_GETEVENTMASK)); }
  DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(Send(EM_SETEVENTMASK, 0, dwEventMask)); }
  UINT GetOptions() const { return static_cast<UINT>(Send(EM_GETOPTIONS)); }
  void SetOptions(WORD wOp, DWORD dwFlags) { Send(EM_SETOPTIONS, wOp, static_cast<LPARAM>(dwFlags)); }
  BOOL SetTargetDevice(HDC hDC, long lLineWidth) {
    return static_cast<BOOL>(Send(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), lLineWidth));
  }
  BOOL SetTargetDevice(CDC& dc, long lLineWidth) { return SetTargetDevice(dc.m_hDC, lLineWidth); }
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE) { return !Send(EM_AUTOURLDETECT, bEnable); }
  void RequestResize() { Send(EM_REQUESTRESIZE); }

  // Geometry.
  void GetRect(LPRECT lpRect) const { Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void SetRect(LPCRECT lpRect) { Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  CPoint GetCharPos(long lChar) const;
  CPoint PosFromChar(UINT nChar) const { return GetCharPos(static_cast<long>(nChar)); }
  int CharFromPos(CPoint pt) const;

  // Undo and the clipboard.
  BOOL CanUndo() const { return static_cast<BOOL>(Send(EM_CANUNDO)); }
  BOOL CanRedo() const { return static_cast<BOOL>(Send(EM_CANREDO)); }
  BOOL Undo() { return static_cast<BOOL>(Send(EM_UNDO)); }
  BOOL Redo() { return static_cast<BOOL>(Send(EM_REDO)); }
  void EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER); }
  UINT SetUndoLimit(UINT nLimit) { return static_cast<UINT>(Send(EM_SETUNDOLIMIT, nLimit)); }
  void StopGroupTyping() { Send(EM_STOPGROUPTYPING); }
  BOOL CanPaste(UINT nFormat = 0) const { return static_cast<BOOL>(Send(EM_CANPASTE, nFormat)); }
  void PasteSpecial(UINT nClipFormat, DWORD dvAspect = 0, HANDLE hMF = nullptr);
  void Clear() { Send(WM_CLEAR); }
  void Copy() { Send(WM_COPY); }
  void Cut() { Send(WM_CUT); }
  void Paste() { Send(WM_PASTE); }

  // Search, streams, printing.
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
    return static_cast<long>(Send(EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
  }
  long StreamIn(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(Send(EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  long StreamOut(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(Send(EM_STREAMOUT, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE) {
    return static_cast<long>(Send(EM_FORMATRANGE, bDisplay, reinterpret_cast<LPARAM>(pfr)));
  }
  BOOL DisplayBand(LPRECT pDisplayRect) {
    return static_cast<BOOL>(Send(EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(pDisplayRect)));
  }

  // OLE: the returned interface carries a reference for the caller.
  IRichEditOle* GetIRichEditOle() const;
  BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
    return static_cast<BOOL>(Send(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(pCallback)));
  }

 private:
  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessage(m_hWnd, msg, wParam, lParam); }
};
